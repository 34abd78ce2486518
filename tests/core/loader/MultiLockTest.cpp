/*
 * Checks the rules of MultiLock: it is locked while at least one key is held, and a key is held
 * either once or not at all. Lock reports whether the key was added, Unlock whether the last key
 * has gone. The first tests show this on one thread; the last two add contention, where each
 * writing thread works with a key of its own so that the expected results do not depend on timing.
 */
#include "core/locks/MultiLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/LogRecorder.h"

using namespace Hexling::Core;

namespace {

TEST(MultiLock, CountsAKeyOnce) {
    MultiLock lock;
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_TRUE(lock.GetLockNames().empty());
    EXPECT_TRUE(lock.Lock("saveInProgress"));
    // The repeated call is not counted, so a single Unlock frees the lock again.
    EXPECT_FALSE(lock.Lock("saveInProgress"));
    EXPECT_TRUE(lock.Unlock("saveInProgress"));
    EXPECT_FALSE(lock.IsLocked());
}

TEST(MultiLock, UnlockTellsWhetherTheLockBecameFree) {
    MultiLock lock;
    NamedLock a("a"), b("b");
    lock.Lock(a);
    lock.Lock(b);
    EXPECT_FALSE(lock.Unlock(a));
    EXPECT_TRUE(lock.IsLocked());
    EXPECT_TRUE(lock.Unlock(b));
}

TEST(MultiLock, UnlockingAKeyNotHeldLogsAndKeepsTheOthers) {
    TestSupport::LogRecorder log;
    MultiLock lock;
    NamedLock a("a"), c("c");
    lock.Lock(a);
    EXPECT_FALSE(lock.Unlock(c));
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0], "Unable to remove lock `[Lock:c]` since it's not in the lock list");
    EXPECT_TRUE(lock.IsLocked());
}

TEST(MultiLock, NamedLocksAreKeysByIdentityAndCopiesShareIt) {
    MultiLock lock;
    NamedLock first("save"), second("save");
    EXPECT_TRUE(lock.Lock(first));
    // Equal names do not make equal keys, so this second lock is added, while the copy made below
    // releases the entry of first.
    EXPECT_TRUE(lock.Lock(second));
    EXPECT_EQ(lock.GetLockNames(), (std::vector<std::string>{"[Lock:save]", "[Lock:save]"}));
    NamedLock copy = first;
    EXPECT_FALSE(lock.Unlock(copy));
    EXPECT_TRUE(lock.Unlock(second));
}

TEST(MultiLock, ConcurrentLockAndUnlockNeverLoseOrDuplicateAKey) {
    MultiLock lock;
    constexpr int kThreads = 8, kRounds = 2000;
    std::vector<NamedLock> keys;
    for (int i = 0; i < kThreads; ++i) keys.emplace_back("k" + std::to_string(i));
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while the threads are running.
        threads.emplace_back([&, t] {
            for (int r = 0; r < kRounds; ++r) {
                // A key left over from the previous round would make Lock return false. The result
                // of Unlock is not checked, as it depends on the keys other threads hold at that
                // moment.
                if (!lock.Lock(keys[t])) ++failures;
                lock.Unlock(keys[t]);
            }
            lock.Lock(keys[t]);
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(lock.GetLockNames().size(), static_cast<std::size_t>(kThreads));
}

TEST(MultiLock, AnotherThreadSeesTheLockHeldWhileAnyKeyIsAndFreeOnceNoneIs) {
    // One key is held throughout while other threads take and give back theirs: a reader on
    // its own thread never sees the lock free, and sees it free once every key is gone.
    MultiLock lock;
    NamedLock held("held");
    ASSERT_TRUE(lock.Lock(held));
    std::atomic<bool> done{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            NamedLock own("k" + std::to_string(t));
            for (int r = 0; r < 3000; ++r) {
                lock.Lock(own);
                lock.Unlock(own);
            }
        });
    std::atomic<int> seenFree{0};
    std::thread reader([&] {
        while (!done.load()) seenFree += lock.IsLocked() ? 0 : 1;
    });
    for (auto& th : threads) th.join();
    // Set only after the writers have joined, so the reader keeps polling for as long as they
    // compete.
    done = true;
    reader.join();
    EXPECT_EQ(seenFree.load(), 0);
    EXPECT_TRUE(lock.IsLocked());
    EXPECT_TRUE(lock.Unlock(held));
    EXPECT_FALSE(lock.IsLocked());
}

}  // namespace
