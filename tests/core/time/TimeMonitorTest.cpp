/*
 * Checks how a monitor turns the answers of its time source into a known or unknown current time.
 * Fixed and relative sources answer within the request, so results can be read at once. A manual
 * source keeps the callbacks until the test answers, which makes the states before and after an
 * answer visible and allows an answer to arrive too late.
 */
#include "core/time/VuTimeMonitor.h"

#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

using namespace Hexling::Core;
using namespace Hexling::Core::Time;

namespace {
class TimeMonitorTest : public TestSupport::EngineTest {};

// Answers only when told to, like a network source.
class ManualSource : public ITimeSource {
public:
    void RequestCurrentTime(RequestTimeCallback callback) override { pending.push_back(std::move(callback)); }
    void Answer(DateTime t) {
        // The list is moved out before the calls, so a callback that asks again adds to an empty
        // list and not to the one being walked.
        auto callbacks = std::move(pending);
        for (auto& c : callbacks) c(t);
    }
    std::vector<RequestTimeCallback> pending;
};
} // namespace

TEST_F(TimeMonitorTest, FixedSourceWithoutTimeLeavesTimeUnknown) {
    auto monitor = VuTimeMonitor::Create(std::make_shared<VuFixedTimeSource>());
    EXPECT_FALSE(monitor->isCurrentTimeKnown());
    EXPECT_EQ(monitor->currentTime(), DateTime::None());
}

TEST_F(TimeMonitorTest, CurrentTimeIsLocalClockPlusOffset) {
    auto source = std::make_shared<VuFixedTimeSource>();
    source->currentTime = DateTime(2020, 1, 1, 12, 0, 0, 0, DateTimeKind::Utc);
    auto monitor = VuTimeMonitor::Create(source);
    ASSERT_TRUE(monitor->isCurrentTimeKnown());
    // Only the wall clock moves and nothing is asked again, so the ten seconds must come from the
    // local clock.
    AdvanceWallClock(10);
    EXPECT_EQ(monitor->currentTime(), DateTime(2020, 1, 1, 12, 0, 10, 0, DateTimeKind::Local));
    EXPECT_EQ(monitor->currentTime().Kind(), DateTimeKind::Local);
}

TEST_F(TimeMonitorTest, LastIsTheNewestMonitor) {
    // A monitor can be created without a source.
    auto first = VuTimeMonitor::Create(nullptr);
    auto second = VuTimeMonitor::Create(nullptr);
    EXPECT_EQ(VuTimeMonitor::last(), second);
}

TEST_F(TimeMonitorTest, AnswersForgettingAndReplacingTheSource) {
    auto source = std::make_shared<ManualSource>();
    auto monitor = VuTimeMonitor::Create(source);
    int forgot = 0;
    std::vector<DateTime> received;
    // The request made at creation is still pending, so listeners added now will hear its answer.
    monitor->AddForgotTimeListener([&] { ++forgot; });
    monitor->AddReceivedTimeListener([&](DateTime t) { received.push_back(t); });
    ASSERT_EQ(source->pending.size(), 1u);          // creation asks at once

    source->Answer(DateTime(2021, 6, 1, 0, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_TRUE(monitor->isCurrentTimeKnown());
    ASSERT_EQ(received.size(), 1u);

    monitor->RequestCurrentTime();
    source->Answer(DateTime::None());               // a source that cannot tell
    EXPECT_FALSE(monitor->isCurrentTimeKnown());
    EXPECT_EQ(received.back(), DateTime::None());

    // The counter has run since the start, so the None answer and the change of source together
    // may give just one forgetting.
    monitor->setTimeSource(std::make_shared<VuRelativeTimeSource>());
    EXPECT_EQ(forgot, 1);
    EXPECT_TRUE(monitor->isCurrentTimeKnown());     // the relative source answers at once
}

TEST_F(TimeMonitorTest, LateAnswerAfterTheMonitorIsGoneIsIgnored) {
    auto source = std::make_shared<ManualSource>();
    {
        auto monitor = VuTimeMonitor::Create(source);
    }
    // The source still holds the callback of a monitor whose last handle here is gone.
    source->Answer(DateTime(2021, 6, 1, 0, 0, 0, 0, DateTimeKind::Utc)); // must not crash
    SUCCEED();
}
