#pragma once
// Shared set-up of the persistence tests: a fresh engine, the system's JSON
// serializer installed, logger entries and bus events recorded, and the
// process-wide slots (save system, live-ops statement, cipher, snapshot list)
// emptied before and after each test.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/VuLogger.h"
#include "core/events/EventParamsInfo.h"
#include "tests/support/EngineTest.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/LogRecorder.h"

namespace PersistenceTests {

class PersistenceFixture : public TestSupport::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Entries whose text contains `text` (any level when `type` is empty).
    int CountLogs(const std::string& text) const { return m_log->Count(text); }
    int CountLogs(Hexling::Core::LogType type, const std::string& text) const { return m_log->Count(type, text); }
    int CountExceptions() const { return static_cast<int>(m_log->exceptions().size()); }
    // Events of that name recorded since the test began, in dispatch order.
    std::vector<Hexling::Core::EventParamsInfo> Events(const std::string& name) const { return m_events->Of(name); }
    std::string NamedText(const Hexling::Core::EventParamsInfo& event, const std::string& name) const;
    std::string DumpLogs() const { return m_log->Dump(); }

    std::optional<TestSupport::LogRecorder> m_log;        // from SetUp to TearDown
    std::optional<TestSupport::EventRecorder> m_events;
};

} // namespace PersistenceTests
