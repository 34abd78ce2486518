#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "engine/ui/Driver.h"
#include "tests/support/EngineEnvironment.h"

namespace TestSupport {

// GoogleTest fixture around EngineEnvironment. Override Configure to change
// the runtime's options. When a test fails its captured log is printed.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Change the runtime's options before it starts. env() is not set yet here;
    // ConfigureWith also gets the environment (its temporary folders exist).
    virtual void Configure(Engine::RuntimeOptions&) {}
    virtual void ConfigureWith(Engine::RuntimeOptions& options, const EngineEnvironment&) { Configure(options); }

    EngineEnvironment& env() { return *m_env; }
    Engine::Runtime& runtime() { return m_env->runtime(); }
    Engine::LogCapture& logs() { return m_env->logs(); }

    void Step(float seconds = 1.0f / 60.0f) { m_env->Step(seconds); }
    void RunFrames(int frames, float seconds = 1.0f / 60.0f) { m_env->RunFrames(frames, seconds); }
    void RunFor(float seconds, float frame = 1.0f / 60.0f) { m_env->RunFor(seconds, frame); }
    bool RunUntil(const std::function<bool()>& predicate, int maxFrames = 10000) { return m_env->RunUntil(predicate, maxFrames); }
    void AdvanceWallClock(double seconds) { m_env->AdvanceWallClock(seconds); }
    void RestartRuntime() { m_env->RestartRuntime(); }
    void WriteResource(const std::string& relativePath, const std::string& contents) { m_env->WriteResource(relativePath, contents); }
    // The UI, pressed and read the way a player would (see Engine::UI::Driver).
    Engine::UI::Driver ui() { return Engine::UI::Driver(runtime()); }
    Engine::UI::TapResult Tap(std::string_view path) { return ui().Tap(path); }
    std::string ReadText(std::string_view path) { return ui().ReadText(path).value_or(std::string()); }
    bool RunUntilDone(const Engine::RoutineHandle& routine, int maxFrames = 10000) { return m_env->RunUntilDone(routine, maxFrames); }

    // Steps frames in real time until the predicate holds or the seconds pass: for work
    // that happens off the simulated clock (HTTP transfers, a server on another thread).
    bool WaitFor(const std::function<bool()>& predicate, double seconds = 10.0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            if (predicate()) return true;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return predicate();
    }

private:
    std::unique_ptr<EngineEnvironment> m_env;
};

} // namespace TestSupport
