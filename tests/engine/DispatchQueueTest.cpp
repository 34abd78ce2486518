/*
 * Checks how work handed over from other threads reaches the main thread. The Dispatch tests post
 * to the runtime's own queue and let Step run it, while the DispatchQueueAlone tests drive a
 * separate queue by hand through RunUrgent, RunPending and Close. Callbacks append to a vector or
 * raise a counter, which gives both their order and their number.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "tests/support/EngineTest.h"

namespace {

class Dispatch : public TestSupport::EngineTest {};

TEST_F(Dispatch, CallbackPostedFromAWorkerRunsOnTheMainThreadInTheNextFrame) {
    const auto mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    int ranInFrame = -1;
    auto queue = runtime().dispatchQueue();
    std::thread worker([queue, &ranOn, &ranInFrame] {
        queue->Post([&ranOn, &ranInFrame] {
            ranOn = std::this_thread::get_id();
            ranInFrame = Engine::Time::frameCount();
        });
    });
    // Joining first makes sure the callback has been posted, so the -1 below shows that posting
    // alone does not run it. It also lets this thread read the variables without a race.
    worker.join();
    EXPECT_EQ(ranInFrame, -1);
    Step();
    EXPECT_EQ(ranOn, mainThread);
    EXPECT_EQ(ranInFrame, 1);
}

TEST_F(Dispatch, CallbacksRunInPostingOrderAndOnesPostedWhileRunningWaitAFrame) {
    std::vector<int> order;
    auto queue = runtime().dispatchQueue();
    // The inner post happens while the queue is being run. Had it joined the same run, 3 would
    // already be in the order after the first Step.
    queue->Post([&] { order.push_back(1); queue->Post([&] { order.push_back(3); }); });
    // Sits between two good callbacks: its exception must be logged and must not keep the one
    // pushing 2 from running.
    queue->Post([&] { throw std::runtime_error("callback failed"); });
    queue->Post([&] { order.push_back(2); });
    Step();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(logs().Contains(Engine::LogLevel::Exception, "callback failed"));
    Step();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(Dispatch, ManyWorkersPostingConcurrentlyLoseNothing) {
    std::atomic<int> posted{0};
    int ran = 0;
    auto queue = runtime().dispatchQueue();
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&, queue] {
            for (int i = 0; i < 250; ++i) {
                // A plain int is enough for ran, since the callbacks run on the main thread inside
                // Step; the workers only post them.
                queue->Post([&ran] { ++ran; });
                ++posted;
            }
        });
    }
    for (auto& w : workers) w.join();
    Step();
    // 4 workers times 250 posts, run by a single Step.
    EXPECT_EQ(ran, 1000);
}

// Urgent work (another thread blocks until the main thread has done it) runs where the main
// thread waits, before the frame's dispatch; otherwise first in that dispatch; never after Close.
TEST(DispatchQueueAlone, UrgentWorkRunsWhereTheMainThreadWaitsAndFirstInTheDispatch) {
    Engine::DispatchQueue queue;
    std::vector<int> order;
    queue.Post([&] { order.push_back(2); });
    queue.PostUrgent([&] { order.push_back(1); });
    // The count covers ordinary and urgent work together.
    EXPECT_EQ(queue.pendingCount(), 2u);
    EXPECT_EQ(queue.RunUrgent(), 1u);
    EXPECT_EQ(order, (std::vector<int>{1}));
    EXPECT_EQ(queue.RunUrgent(), 0u) << "once only";
    queue.PostUrgent([&] { order.push_back(3); });
    // Runs what is left of both kinds: the new urgent 3, then the ordinary 2, although 2 was
    // posted first.
    EXPECT_EQ(queue.RunPending(), 2u);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 2})) << "the urgent ahead of the frame's callbacks";
    queue.PostUrgent([&] { order.push_back(4); });
    queue.Close();
    queue.PostUrgent([&] { order.push_back(5); });
    // Close drops the urgent callback that was already waiting (4) as well as the one posted
    // afterwards (5).
    EXPECT_EQ(queue.RunUrgent(), 0u);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 2}));
}

TEST(DispatchQueueAlone, PostsAfterCloseAreDropped) {
    Engine::DispatchQueue queue;
    int ran = 0;
    // Posted before Close but not yet run, so it is dropped too.
    queue.Post([&] { ++ran; });
    queue.Close();
    queue.Post([&] { ++ran; });
    EXPECT_EQ(queue.RunPending(), 0u);
    EXPECT_EQ(ran, 0);
}

} // namespace
