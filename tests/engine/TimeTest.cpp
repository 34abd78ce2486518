/*
 * Checks the engine's clocks, its fixed steps, the headless loop with its stage hooks, and the
 * signals that connect listeners to events. Tests that need frames use the engine fixture, whose
 * time moves only as they step it, so exact step counts and times can be expected. The signal
 * tests need no engine. They concentrate on listeners that join, leave or are destroyed while an
 * emit is running, where the order of calls and the lifetime of captures matter most.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "tests/support/EngineTest.h"

namespace {

// Counts fixed steps and, in each Update, records how many ran since the previous one. This works
// because a frame's fixed steps come before its Update.
class StepCounter : public Engine::Behaviour {
public:
    int fixedSteps = 0;
    std::vector<int> perFrame;
    void FixedUpdate() override {
        ++fixedSteps;
        // Within a fixed step deltaTime is the step length, whatever the frame's own duration is.
        EXPECT_FLOAT_EQ(Engine::Time::deltaTime(), 0.02f);
    }
    void Update() override {
        perFrame.push_back(fixedSteps - last);
        last = fixedSteps;
    }

private:
    int last = 0;
};

struct FixedCase {
    float frameTime;
    std::vector<int> expectedPerFrame;   // fixed steps run in each of the first frames
};

class FixedSteps : public TestSupport::EngineTest, public ::testing::WithParamInterface<FixedCase> {};

TEST_P(FixedSteps, RunsEveryStepDueByTheFrameTime) {
    const auto& param = GetParam();
    auto* counter = Engine::SceneObject::Create("Counter")->AddComponent<StepCounter>();
    // Runs as many frames as the case lists, so the two vectors can be compared whole.
    RunFrames(static_cast<int>(param.expectedPerFrame.size()), param.frameTime);
    EXPECT_EQ(counter->perFrame, param.expectedPerFrame);
    // Over many frames the count matches the elapsed scaled time.
    RunFrames(100, param.frameTime);
    const double elapsed = static_cast<double>(param.frameTime) * (100.0 + static_cast<double>(param.expectedPerFrame.size()));
    // One step of slack covers the part of a step still pending: 107 frames of 0.016 s make 1.712
    // s, or 85.6 steps, of which only whole ones can have run.
    EXPECT_NEAR(counter->fixedSteps, elapsed / 0.02, 1.0);
}

// The expected counts follow from total time divided by 0.02 s, rounded down. Frames of 0.016 s
// end at 0.016, 0.032, 0.048, 0.064, 0.080, 0.096 and 0.112 s, with 0, 1, 2, 3, 4, 4 and 5 steps
// run in total. The remainder carries over, which is why 0.05 s frames alternate between 2 and 3.
INSTANTIATE_TEST_SUITE_P(FrameTimes, FixedSteps,
                         ::testing::Values(FixedCase{0.016f, {0, 1, 1, 1, 1, 0, 1}},
                                           FixedCase{0.05f, {2, 3, 2, 3}},
                                           FixedCase{0.2f, {10, 10, 10}}),
                         [](const ::testing::TestParamInfo<FixedCase>& info) {
                             // The cast cuts off decimals, so adding a half rounds to the nearest
                             // millisecond and a product just below 50 still gives Frame50ms.
                             return "Frame" + std::to_string(static_cast<int>(info.param.frameTime * 1000 + 0.5f)) + "ms";
                         });

class Clocks : public TestSupport::EngineTest {};

TEST_F(Clocks, TimeScaleScalesTimeButNotUnscaledOrRealTime) {
    Engine::Time::SetTimeScale(0.5f);
    // Ten frames of 0.1 s give 1.0 s unscaled but 0.5 s scaled. Time since startup also follows
    // the simulated frames here, not the time the test takes to run.
    RunFrames(10, 0.1f);
    EXPECT_NEAR(Engine::Time::time(), 0.5f, 1e-4f);
    EXPECT_NEAR(Engine::Time::unscaledTime(), 1.0f, 1e-4f);
    EXPECT_NEAR(Engine::Time::realtimeSinceStartup(), 1.0f, 1e-4f);
    EXPECT_NEAR(Engine::Time::deltaTime(), 0.05f, 1e-6f);
    EXPECT_NEAR(Engine::Time::unscaledDeltaTime(), 0.1f, 1e-6f);
    EXPECT_EQ(Engine::Time::frameCount(), 10);
}

TEST_F(Clocks, ZeroTimeScaleStopsFixedSteps) {
    auto* counter = Engine::SceneObject::Create("Counter")->AddComponent<StepCounter>();
    // With a scale of 0 the scaled clock stands still, so no fixed step ever falls due although
    // frames go on.
    Engine::Time::SetTimeScale(0.0f);
    RunFrames(10, 0.1f);
    EXPECT_EQ(counter->fixedSteps, 0);
    EXPECT_FLOAT_EQ(Engine::Time::time(), 0.0f);
}

TEST_F(Clocks, LongFrameIsCappedForScaledTime) {
    auto* counter = Engine::SceneObject::Create("Counter")->AddComponent<StepCounter>();
    // The scaled part of the frame is cut to a third of a second, which holds 16 whole steps of
    // 0.02 s (1/3 / 0.02 = 16.7). Without the cap 5 s would demand 250. The unscaled delta keeps
    // the full 5 s.
    Step(5.0f);
    EXPECT_NEAR(Engine::Time::deltaTime(), 1.0f / 3.0f, 1e-4f);
    EXPECT_EQ(counter->fixedSteps, 16);
    EXPECT_NEAR(Engine::Time::unscaledDeltaTime(), 5.0f, 1e-4f);
}

TEST_F(Clocks, RunUntilStopsWhenThePredicateHoldsOrAtTheLimit) {
    EXPECT_TRUE(RunUntil([] { return Engine::Time::frameCount() >= 5; }));
    EXPECT_EQ(Engine::Time::frameCount(), 5);
    // The predicate never holds, so the limit of 3 frames ends the run and the result is false;
    // the counter goes from 5 to 8.
    EXPECT_FALSE(RunUntil([] { return false; }, 3));
    EXPECT_EQ(Engine::Time::frameCount(), 8);
}

class WallClockTest : public TestSupport::EngineTest {};

TEST_F(WallClockTest, FixtureClockIsSimulatedAndMovesOnlyWhenAdvanced) {
    using Engine::WallClock;
    EXPECT_TRUE(WallClock::isSimulated());
    EXPECT_EQ(WallClock::UtcNowTicks(), TestSupport::EngineEnvironment::kDefaultUtcNow);
    // Stepping frames moves the frame clocks but not the wall clock, which changes only through
    // AdvanceWallClock.
    RunFrames(30);
    EXPECT_EQ(WallClock::UtcNowTicks(), TestSupport::EngineEnvironment::kDefaultUtcNow);
    AdvanceWallClock(90.0);
    EXPECT_EQ(WallClock::UtcNowTicks(), TestSupport::EngineEnvironment::kDefaultUtcNow + 90 * WallClock::TicksPerSecond);
    // The offset applies to local time alone, so the difference between the two clocks is exactly
    // minus five hours.
    env().SetLocalOffsetHours(-5.0);
    EXPECT_EQ(WallClock::LocalNowTicks() - WallClock::UtcNowTicks(), -5 * WallClock::TicksPerHour);
}

TEST(WallClockReal, RealClockIsCloseToTheSystemClock) {
    using Engine::WallClock;
    // The fixture's tests run on a simulated clock and this test has no fixture, so it selects the
    // real one itself.
    WallClock::UseRealClock();
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The two clocks are read one after the other, so they are compared with a second of
    // tolerance.
    EXPECT_NEAR(static_cast<double>(WallClock::ToUnixMilliseconds(WallClock::UtcNowTicks())), static_cast<double>(now), 1000.0);
    EXPECT_EQ(WallClock::FromUnixMilliseconds(0), WallClock::UnixEpochTicks);
    EXPECT_FALSE(WallClock::isSimulated());
}

TEST(SignalTest, ListenerThatEndsItsOwnSubscriptionKeepsItsCapturesUntilItReturns) {
    Engine::Signal<int> signal;
    Engine::Subscription self;
    auto captured = std::make_shared<std::vector<int>>();
    std::weak_ptr<std::vector<int>> watch = captured;
    std::vector<int> seen;
    // The vector is captured by value, giving the callback its own share of it, while the rest is
    // captured by reference.
    self = signal.Connect([&, captured](int v) {
        self.Unsubscribe();           // destroys the stored callback once the emit is past it
        captured->push_back(v);       // the capture must still be alive here
        seen = *captured;
    });
    // Leaves the callback as the only owner, so the weak pointer expires exactly when the stored
    // callback is destroyed.
    captured.reset();
    signal.Emit(7);
    // Nobody is subscribed any more; a second call would have changed what was seen.
    signal.Emit(8);
    EXPECT_EQ(seen, (std::vector<int>{7}));
    EXPECT_TRUE(watch.expired());
}

} // namespace

namespace {

class Loops : public TestSupport::EngineTest {};

TEST_F(Loops, HeadlessRunsTheFramesAtTheTargetRateWithoutSleeping) {
    Engine::Application::SetTargetFrameRate(30);
    // Fifteen frames at 30 per second advance the clock by 15 / 30 = 0.5 s. The run returns 0.
    EXPECT_EQ(runtime().RunHeadless(15), 0);
    EXPECT_EQ(Engine::Time::frameCount(), 15);
    EXPECT_NEAR(Engine::Time::unscaledTime(), 0.5f, 1e-4f);
    int stopAt = Engine::Time::frameCount() + 3;
    // The predicate ends the run after 3 more frames, at frame 18, long before the limit of 100.
    runtime().RunHeadless(100, [&] { return Engine::Time::frameCount() >= stopAt; });
    EXPECT_EQ(Engine::Time::frameCount(), stopAt);
}

TEST_F(Loops, StageHooksRunInTheirStageUntilTheTokenGoes) {
    std::vector<std::string> order;
    struct Probe : Engine::Behaviour {
        std::vector<std::string>* order = nullptr;
        void Update() override { order->push_back("Update"); }
    };
    // The order pointer is set before the first frame because Update uses it unchecked.
    Engine::SceneObject::Create("P")->AddComponent<Probe>()->order = &order;
    // The hook stays registered through its token. Hooks of different stages run in stage order
    // around the component's Update.
    auto input = runtime().AddStageHook(Engine::FrameStage::Input, [&] { order.push_back("Input"); });
    auto draw = runtime().AddStageHook(Engine::FrameStage::Draw, [&] { order.push_back("Draw"); });
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"Input", "Update", "Draw"}));
    input.Unsubscribe();
    order.clear();
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"Update", "Draw"}));
}

// Hooks that come and go while a stage's hooks run: one added is first called the next frame,
// one removed is not called afterwards, and one ending its own subscription keeps its captures
// until it returns.
TEST_F(Loops, StageHooksAddedOrRemovedWhileTheyRunActFromTheNextCall) {
    std::vector<std::string> calls;
    // Declared ahead of the hooks, because the lambdas refer to these subscriptions before they
    // are assigned.
    Engine::Subscription second, third, added, self;
    auto captured = std::make_shared<std::string>("self");
    std::weak_ptr<std::string> watch = captured;
    auto first = runtime().AddStageHook(Engine::FrameStage::Draw, [&] {
        calls.push_back("first");
        second.Unsubscribe();
        // The check keeps this hook from registering another one in each frame; without it the
        // second frame would replace the subscription.
        if (!added.active()) added = runtime().AddStageHook(Engine::FrameStage::Draw, [&] { calls.push_back("added"); });
    });
    second = runtime().AddStageHook(Engine::FrameStage::Draw, [&] { calls.push_back("second"); });
    self = runtime().AddStageHook(Engine::FrameStage::Draw, [&, captured] {
        self.Unsubscribe();
        calls.push_back(*captured);
    });
    captured.reset();
    Step();
    // The second hook was removed before its turn and the added one has to wait a frame, so two
    // calls remain. The hook that ended itself could still read its captured string afterwards.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "self"}));
    EXPECT_TRUE(watch.expired());
    calls.clear();
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(SignalTest, ListenerRemovedDuringAnEmitIsNotCalledAfterwards) {
    Engine::Signal<int> signal;
    std::vector<int> calls;
    Engine::Subscription second;
    auto first = signal.Connect([&](int v) {
        calls.push_back(v);
        second.Unsubscribe();
    });
    // Connected after the first listener and so due after it. The first emit already removes it,
    // and neither 10 nor 20 ever appears.
    second = signal.Connect([&](int v) { calls.push_back(v * 10); });
    signal.Emit(1);
    signal.Emit(2);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    first.Unsubscribe();
    EXPECT_EQ(signal.listenerCount(), 0u);
}

// A listener joining during an emit is first called by the next emit, also when the list grows
// past its storage meanwhile; one leaving is no longer counted, even while the emit still runs.
TEST(SignalTest, ListenerJoiningDuringAnEmitIsCalledFromTheNextEmit) {
    Engine::Signal<int> signal;
    std::vector<int> calls;
    std::vector<Engine::Subscription> joined;
    std::size_t countInside = 0;
    // Connected first, so it has already been called with 1 when the next listener ends it: hence
    // the leading -1.
    Engine::Subscription leaving = signal.Connect([&](int v) { calls.push_back(-v); });
    auto first = signal.Connect([&](int v) {
        calls.push_back(v);
        if (v == 1) {
            // The index is captured by value, since the loop variable is gone when the listener
            // runs. Each listener adds it to a hundred times the value, so the entries show their
            // order of joining.
            for (int k = 0; k < 20; ++k) joined.push_back(signal.Connect([&calls, k](int w) { calls.push_back(w * 100 + k); }));
            leaving.Unsubscribe();
            countInside = signal.listenerCount();
        }
    });
    signal.Emit(1);
    EXPECT_EQ(calls, (std::vector<int>{-1, 1}));
    // The current listener plus the 20 new ones; the one that just left is not counted.
    EXPECT_EQ(countInside, 21u);
    EXPECT_EQ(signal.listenerCount(), 21u);
    calls.clear();
    // A value of 2 skips the branch that connects more. The calls are 2 from the old listener and
    // then 200 to 219 from the new ones, in the order they joined.
    signal.Emit(2);
    ASSERT_EQ(calls.size(), 21u);
    EXPECT_EQ(calls.front(), 2);
    EXPECT_EQ(calls[1], 200);
    EXPECT_EQ(calls.back(), 219);
}

// An emit from inside a listener calls the listeners subscribed by then; a listener the inner
// emit's listeners end is called by neither emit afterwards, and the outer emit goes on in order.
TEST(SignalTest, NestedEmitsCallEachListenerOnceAndSkipThoseThatLeft) {
    Engine::Signal<int> signal;
    std::vector<std::string> calls;
    Engine::Subscription last, late;
    auto outer = signal.Connect([&](int depth) {
        calls.push_back("outer" + std::to_string(depth));
        // Only the outermost emit connects and emits again; without this condition the nesting
        // would never end.
        if (depth == 0) {
            late = signal.Connect([&](int d) { calls.push_back("late" + std::to_string(d)); });
            signal.Emit(1);
        }
    });
    auto middle = signal.Connect([&](int depth) {
        calls.push_back("middle" + std::to_string(depth));
        if (depth == 1) last.Unsubscribe();
    });
    last = signal.Connect([&](int depth) { calls.push_back("last" + std::to_string(depth)); });
    signal.Emit(0);
    // The inner emit calls outer, middle and late, and middle ends the last listener on the way.
    // Back in the outer emit, middle is next; last has gone, and late joined after this emit
    // began, so neither is called.
    EXPECT_EQ(calls, (std::vector<std::string>{"outer0", "outer1", "middle1", "late1", "middle0"}));
    EXPECT_EQ(signal.listenerCount(), 3u);
    calls.clear();
    signal.Emit(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer2", "middle2", "late2"}));
}

// Listeners that end subscriptions from their callbacks' destruction, and a signal destroyed by
// one of its own listeners: the emit finishes without touching what is gone.
TEST(SignalTest, SubscriptionsEndedByADyingCallbackOrTheSignalGoingStaySafe) {
    // Held by pointer so that a listener can destroy the signal during its own emit.
    auto signal = std::make_unique<Engine::Signal<>>();
    int calls = 0;
    Engine::Subscription other = signal->Connect([&] { ++calls; });
    // Ends another subscription when destroyed. Copying is deleted so that this happens once per
    // object, and the subscription it points to must outlive it.
    struct EndsOnDestruction {
        explicit EndsOnDestruction(Engine::Subscription* ends) : other(ends) {}
        EndsOnDestruction(const EndsOnDestruction&) = delete;
        EndsOnDestruction& operator=(const EndsOnDestruction&) = delete;
        ~EndsOnDestruction() { other->Unsubscribe(); }
        Engine::Subscription* other;
    };
    auto ender = std::make_shared<EndsOnDestruction>(&other);
    Engine::Subscription self;
    // The shared pointer lets the closure be copied while the destructor above runs only when the
    // last owner goes.
    self = signal->Connect([&, ender] { self.Unsubscribe(); });
    // Now the callback alone keeps the object alive, so destroying the callback ends the other
    // subscription.
    ender.reset();
    signal->Emit();                 // `self` leaves; its callback's death ends `other`
    // The other listener was connected first and had its call before it was removed; the next emit
    // finds nobody and leaves the count at 1.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(other.active());
    EXPECT_EQ(signal->listenerCount(), 0u);
    signal->Emit();
    EXPECT_EQ(calls, 1);

    Engine::Subscription destroyer = signal->Connect([&] { signal.reset(); });
    Engine::Subscription after = signal->Connect([&] { ++calls; });
    signal->Emit();                 // the listener after the destroyer still runs: the emit holds the list
    EXPECT_EQ(calls, 2);
    // Both subscriptions have outlived their signal, so these calls exercise ending one whose
    // signal no longer exists.
    destroyer.Unsubscribe();
    after.Unsubscribe();
}

} // namespace
