// The server operation queue: one call in flight, first in first out, the pump's frame
// checks, refusal of codes nothing serves, the time-out of a call that never answers, and
// the refresh throttle.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/base/DateTime.h"
#include "engine/frame/Time.h"
#include "pvp/operations/PlayFabControl.h"
#include "pvp/operations/ServerUpdateMarker.h"
#include "tests/support/EngineTest.h"

namespace PvpTests {
namespace {

using Hexling::Server::PlayFabControl;
using Hexling::Server::SERVER_OP;
using Hexling::Server::ServerOperation;

// Records which operation a handler was given and the frame in which it started, so that tests can
// check both order and timing.
struct Call {
    SERVER_OP op;
    int frame;
};

// The handlers only note the call and keep its completion. A call therefore stays in flight until
// the test answers it, which gives the test control over every step of the queue.
class ServerQueueTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Only these four codes are served. A test that needs another one registers its own
        // handler, and the rest are refused.
        for (SERVER_OP op : {SERVER_OP::PLR_Top100, SERVER_OP::LDR_Get, SERVER_OP::AWC_Status, SERVER_OP::SLR_Claim})
            tokens.push_back(PlayFabControl::RegisterHandler(op, [this](const ServerOperation& operation, PlayFabControl::Completion done) {
                started.push_back({operation.operation, Engine::Time::frameCount()});
                pending.push_back(done);
            }));
    }
    void TearDown() override {
        // The handlers capture this fixture, so they are unregistered before the engine is taken
        // down.
        tokens.clear();
        EngineTest::TearDown();
    }
    // Ends the call that has waited longest. Its completion is then removed, so that the front of
    // the list is again the oldest open call.
    void AnswerOldest() {
        ASSERT_FALSE(pending.empty());
        pending.front()();
        pending.erase(pending.begin());
    }

    std::vector<Engine::Subscription> tokens;
    std::vector<Call> started;
    std::vector<PlayFabControl::Completion> pending;
};

TEST_F(ServerQueueTest, AnIdleQueueStartsTheOperationInsideAdd) {
    auto& queue = PlayFabControl::Instance();
    EXPECT_TRUE(PlayFabControl::Initialized());
    EXPECT_TRUE(queue.Add(ServerOperation(SERVER_OP::PLR_Top100)));
    // No frame has run yet, so the handler must have been called from within Add.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_TRUE(queue.isWaiting());
}

TEST_F(ServerQueueTest, OperationsRunInOrderOneAtATime) {
    auto& queue = PlayFabControl::Instance();
    for (SERVER_OP op : {SERVER_OP::LDR_Get, SERVER_OP::AWC_Status, SERVER_OP::SLR_Claim}) queue.Add(ServerOperation(op));
    ASSERT_EQ(started.size(), 1u);
    RunFrames(3);
    EXPECT_EQ(started.size(), 1u) << "the second waits while the first is in flight";
    // The first two answers each release the next operation after one frame; the third leaves
    // nothing to start, hence the check on answered.
    for (int answered = 1; answered <= 3; ++answered) {
        AnswerOldest();
        const int frameOfAnswer = Engine::Time::frameCount();
        RunFrames(1);
        if (answered < 3) {
            ASSERT_EQ(started.size(), static_cast<std::size_t>(answered + 1));
            EXPECT_GT(started.back().frame, frameOfAnswer) << "the next starts at the pump's next check";
        }
    }
    std::vector<SERVER_OP> order;
    for (const auto& call : started) order.push_back(call.op);
    EXPECT_EQ(order, (std::vector<SERVER_OP>{SERVER_OP::LDR_Get, SERVER_OP::AWC_Status, SERVER_OP::SLR_Claim}));
    // These extra frames let the pump notice the empty queue and stop. Only then does the Add
    // below start its operation at once.
    RunFrames(2);
    EXPECT_FALSE(queue.isPumping());
    queue.Add(ServerOperation(SERVER_OP::PLR_Top100));
    EXPECT_EQ(started.size(), 4u) << "an idle queue starts at once again";
}

TEST_F(ServerQueueTest, AnOperationAddedInTheFrameOfTheLastAnswerWaitsForThePump) {
    auto& queue = PlayFabControl::Instance();
    queue.Add(ServerOperation(SERVER_OP::LDR_Get));
    RunFrames(1);
    AnswerOldest();
    queue.Add(ServerOperation(SERVER_OP::AWC_Status));
    // The answer has emptied the queue, but the pump is still running in this frame, so the new
    // operation is left to its next check.
    EXPECT_EQ(started.size(), 1u);
    RunFrames(1);
    EXPECT_EQ(started.size(), 2u);
}

TEST_F(ServerQueueTest, CodesWithoutAHandlerAreRefusedWhenQueued) {
    auto& queue = PlayFabControl::Instance();
    for (SERVER_OP op : {SERVER_OP::PLR_RewardShardList, SERVER_OP::PLR_CompletedShards, SERVER_OP::PLR_AllowShards}) {
        EXPECT_FALSE(queue.Add(ServerOperation(op)));
        // A refused operation leaves nothing behind, so it cannot block the valid one added
        // afterwards.
        EXPECT_FALSE(queue.isWaiting());
    }
    EXPECT_TRUE(queue.Add(ServerOperation(SERVER_OP::LDR_Get)));
    EXPECT_EQ(started.size(), 1u);
}

TEST_F(ServerQueueTest, ACallThatNeverAnswersTimesOutAndItsLateAnswerChangesNothing) {
    auto& queue = PlayFabControl::Instance();
    // Shortened before the first Add, so that the time-out can be reached in a few simulated
    // seconds.
    queue.operationTimeoutSeconds = 2.0f;
    queue.Add(ServerOperation(SERVER_OP::LDR_Get));
    queue.Add(ServerOperation(SERVER_OP::AWC_Status));
    queue.Add(ServerOperation(SERVER_OP::SLR_Claim));
    RunFor(1.0f);
    EXPECT_EQ(started.size(), 1u);
    // Now 2.5 seconds have passed. The first call ran out at 2, and the second has been in flight
    // for only about half a second, well inside its own limit.
    RunFor(1.5f);
    ASSERT_EQ(started.size(), 2u) << "the silent call was given up";
    // The completions stay in the list here, so index 0 is the call given up and index 1 the one
    // now in flight.
    pending.front()();   // the first call's answer arrives late
    EXPECT_TRUE(queue.isWaiting()) << "a late answer must not end the call now in flight";
    pending[1]();
    RunFrames(1);
    EXPECT_EQ(started.size(), 3u);
}

TEST_F(ServerQueueTest, AThrowingHandlerEndsLikeAFailedCall) {
    // The token keeps this handler registered and must live until the test ends.
    auto token = PlayFabControl::RegisterHandler(SERVER_OP::LDR_GetPlayer, [](const ServerOperation&, PlayFabControl::Completion) {
        throw std::runtime_error("request could not be built");
    });
    auto& queue = PlayFabControl::Instance();
    queue.Add(ServerOperation(SERVER_OP::LDR_GetPlayer));
    // The exception neither leaves Add nor keeps the queue occupied.
    EXPECT_FALSE(queue.isWaiting());
    queue.Add(ServerOperation(SERVER_OP::LDR_Get));
    RunFrames(1);
    EXPECT_EQ(started.size(), 1u);
}

TEST_F(ServerQueueTest, RemoveInstancesDropsOnlyWaitingOperationsOfTheCode) {
    auto& queue = PlayFabControl::Instance();
    queue.Add(ServerOperation(SERVER_OP::LDR_Get));
    queue.Add(ServerOperation(SERVER_OP::LDR_Get));
    queue.Add(ServerOperation(SERVER_OP::AWC_Status));
    queue.Add(ServerOperation(SERVER_OP::LDR_Get));
    // The first LDR_Get is already in flight and two more are waiting around AWC_Status. Both
    // waiting ones go, so one operation is left. The result is false even though operations were
    // dropped.
    EXPECT_FALSE(queue.RemoveInstances(SERVER_OP::LDR_Get));
    EXPECT_EQ(queue.waitingCount(), 1u);
    EXPECT_TRUE(queue.isWaiting()) << "the call in flight is untouched";
    AnswerOldest();
    RunFrames(1);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1].op, SERVER_OP::AWC_Status);
}

TEST_F(ServerQueueTest, TheRequestEntryReachesTheHandlerTyped) {
    // A type known only to this test shows that the queue carries any request and hands it back by
    // its type.
    struct Probe { int Count = 0; };
    // Stays empty if the handler is not called or finds no Probe, which a plain 0 could not show.
    std::optional<int> seen;
    auto token = PlayFabControl::RegisterHandler(SERVER_OP::PLR_GetLeagueRewardsAroundStage,
                                                 [&](const ServerOperation& op, PlayFabControl::Completion done) {
                                                     if (const auto* request = op.request<Probe>()) seen = request->Count;
                                                     done();
                                                 });
    PlayFabControl::Instance().Add(ServerOperation(SERVER_OP::PLR_GetLeagueRewardsAroundStage, Probe{7}));
    EXPECT_EQ(seen, 7);
}

TEST_F(ServerQueueTest, TransferWhileLoggedOutAnswersPlayFabError) {
    std::optional<PlayFabControl::TransferDataCode> code;
    // The answer arrives while the coroutine is being started, so no frames are run before the
    // check.
    auto handle = PlayFabControl::Instance().StartCoroutine(
        PlayFabControl::Instance().TransferData("ABC", [&](PlayFabControl::TransferDataCode c) { code = c; }));
    EXPECT_EQ(code, PlayFabControl::TransferDataCode::Failed_PlayFabError);
}

TEST_F(ServerQueueTest, TheUpdateMarkerAnswersOncePerStrictlyExceededInterval) {
    Hexling::Server::ServerUpdateMarker marker(200);
    struct Step { double advance; bool expected; };
    // The first question is answered with true. After 100 + 100 seconds the interval of 200 is
    // reached but not exceeded, so it takes another 0.5. That true restarts the count: 199 is too
    // little, and 199 + 2 = 201 is enough.
    const Step steps[] = {{0, true}, {100, false}, {100, false}, {0.5, true}, {0, false}, {199, false}, {2, true}};
    for (const auto& step : steps) {
        AdvanceWallClock(step.advance);
        EXPECT_EQ(marker.ShouldUpdate(), step.expected) << "after advancing " << step.advance;
    }
}

}  // namespace
}  // namespace PvpTests
