#pragma once
// Shared set-up of the persistence tests: a fresh engine, the system's JSON
// serializer installed, logger entries and bus events recorded, and the
// process-wide slots (save system, live-ops statement, cipher, snapshot list)
// emptied before and after each test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/base/VuLogger.h"
#include "core/events/EventParamsInfo.h"
#include "core/events/IEventListener.h"
#include "tests/support/EngineTest.h"

namespace PersistenceTests {

struct LoggedEntry {
    Hexling::Core::LogType type;
    std::string text;
};

class PersistenceFixture : public TestSupport::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Entries whose text contains `text` (any level when `type` is empty).
    int CountLogs(const std::string& text) const;
    int CountLogs(Hexling::Core::LogType type, const std::string& text) const;
    int CountExceptions() const { return m_exceptions; }
    // Events of that name recorded since the test began, in dispatch order.
    std::vector<Hexling::Core::EventParamsInfo> Events(const std::string& name) const;
    std::string NamedText(const Hexling::Core::EventParamsInfo& event, const std::string& name) const;
    std::string DumpLogs() const;

    std::vector<LoggedEntry> m_logs;

private:
    struct Recorder : Hexling::Core::IEventListener {};
    Recorder m_recorder;
    std::vector<std::pair<std::string, Hexling::Core::EventParamsInfo>> m_events;
    std::vector<std::uint64_t> m_sinks;
    std::uint64_t m_exceptionSink = 0;
    int m_exceptions = 0;
};

} // namespace PersistenceTests
