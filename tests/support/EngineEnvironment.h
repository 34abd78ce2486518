#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/Log.h"
#include "engine/frame/Runtime.h"

namespace TestSupport {

// A fresh engine for one test: a Runtime with a simulated clock (1/60 s
// frames), temporary persistent-data, cache and preferences folders, a
// simulated wall clock standing at kDefaultUtcNow with a zero local offset,
// and captured logs. The destructor shuts the runtime down, removes the
// folders and puts the real wall clock back, so nothing leaks between tests.
class EngineEnvironment {
public:
    // 2025-01-15T12:00:00Z in 100-nanosecond ticks since 0001-01-01.
    static constexpr std::int64_t kDefaultUtcNow = 638'725'392'000'000'000;

    using Configure = std::function<void(Engine::RuntimeOptions&, const EngineEnvironment&)>;
    explicit EngineEnvironment(Configure configure = {});
    ~EngineEnvironment();
    EngineEnvironment(const EngineEnvironment&) = delete;
    EngineEnvironment& operator=(const EngineEnvironment&) = delete;

    Engine::Runtime& runtime() { return *m_runtime; }
    Engine::LogCapture& logs() { return *m_logs; }

    void Step(float seconds = 1.0f / 60.0f) { m_runtime->Step(seconds); }
    void RunFrames(int frames, float seconds = 1.0f / 60.0f) { m_runtime->RunFrames(frames, seconds); }
    void RunFor(float seconds, float frame = 1.0f / 60.0f) { m_runtime->RunFor(seconds, frame); }
    bool RunUntil(const std::function<bool()>& predicate, int maxFrames = 10000) { return m_runtime->RunUntil(predicate, maxFrames); }

    void SetUtcNow(std::int64_t ticks);
    void AdvanceWallClock(double seconds);                 // move the simulated wall clock
    void SetLocalOffsetHours(double hours);

    // Point the resources folder at an empty temporary folder of this test and
    // write files into it (paths with their extension: "StaticData/Cards.json").
    std::filesystem::path UseTemporaryResources();
    void WriteResource(const std::string& relativePath, const std::string& contents);
    bool RunUntilDone(const Engine::RoutineHandle& routine, int maxFrames = 10000);   // true when it ended within the limit

    // Shut the runtime down (quit, save preferences, destroy everything) and
    // start a new one on the same folders, as a restart of the game would.
    void RestartRuntime();

    const std::filesystem::path& root() const { return m_root; }              // the temporary folder of this test
    std::filesystem::path persistentDataPath() const { return m_root / "persistent"; }
    std::filesystem::path temporaryCachePath() const { return m_root / "cache"; }
    std::filesystem::path preferencesFolder() const { return m_root / "config"; }

private:
    void StartRuntime();

    Configure m_configure;
    std::filesystem::path m_root;
    std::unique_ptr<Engine::LogCapture> m_logs;
    std::unique_ptr<Engine::Runtime> m_runtime;
};

} // namespace TestSupport
