/*
 * Exercises the stack of back actions behind the back key and the popups that put entries on it.
 * An action is a callback whose true result consumes the press, while false hands it to the entry
 * below. The tests press in two ways: NotifyBackKeyDown followed by a Step, which obeys a minimum
 * interval between presses, or ForceBackAction, which acts within the call. Time moves only
 * through RunFor and Step, so waits before a press are part of each scenario.
 */
#include "tests/ui/UiTestSupport.h"

#include "engine/frame/WallClock.h"
#include "engine/input/Input.h"

namespace UiTests {
namespace {

using Hexling::Core::VuEvents;
using BackStackTest = UiStage;

TEST_F(BackStackTest, PressesCloserThanTheIntervalRunOneAction) {
    struct Case { float gap; int expectedRuns; };
    // The second press comes 0.1 s after the first and is dropped, leaving one run; after 0.25 s
    // it counts, giving two.
    for (const Case c : {Case{0.1f, 1}, Case{0.25f, 2}}) {
        int runs = 0;
        const auto guid = backListener->EnqueueAction([&] { ++runs; return true; });
        // Lets the interval since the previous case's last press run out, or this case's first
        // press could be dropped too.
        RunFor(0.5f);
        VuBackActionListener::NotifyBackKeyDown();
        Step();
        RunFor(c.gap);
        VuBackActionListener::NotifyBackKeyDown();
        Step();
        EXPECT_EQ(runs, c.expectedRuns) << "gap " << c.gap;
        // The callback refers to this round's counter, which dies with the round, so it must leave
        // the stack here.
        backListener->Dequeue(guid);
    }
}

TEST_F(BackStackTest, SettingTheDeviceClockBackDoesNotBlockPresses) {
    int runs = 0;
    backListener->EnqueueAction([&] { ++runs; return true; });
    backListener->ForceBackAction();
    // The first press is now an hour in the future by the wall clock. A timer measured on that
    // clock would see about -3600 s elapsed and refuse presses, while 0.3 s of frame time is
    // enough.
    Engine::WallClock::AdvanceSeconds(-3600.0);
    RunFor(0.3f);
    EXPECT_TRUE(VuBackActionListener::IsBackActionPossible());
    backListener->InvokeBackActionIfPossible();
    EXPECT_EQ(runs, 2);
}

TEST_F(BackStackTest, AnEmptyStackPressStillResetsTheTimerAndTheEventIgnoresIt) {
    RunFor(0.5f);
    backListener->ForceBackAction();
    // The press found no action to run, yet it started the interval again.
    EXPECT_FALSE(VuBackActionListener::IsBackActionPossible());
    int runs = 0;
    backListener->EnqueueAction([&] { ++runs; return true; });
    VuEvents::DispatchEvent(VuBackActionListener::ARTIFICATIALLY_CLICK_BACK_ACTION);
    EXPECT_EQ(runs, 1) << "the simulated press skips the interval";
}

TEST_F(BackStackTest, PressRunsFromTheTopUntilOneConsumes) {
    std::vector<std::string> order;
    backListener->EnqueueAction([&] { order.push_back("bottom"); return true; });
    // An empty action is allowed on the stack: the press passes over it to "bottom", yet it counts
    // as an entry.
    backListener->EnqueueAction(nullptr);
    const auto middle = backListener->EnqueueAction([&] { order.push_back("middle"); return false; });
    backListener->EnqueueAction([&] { order.push_back("top"); return false; });
    backListener->ForceBackAction();
    EXPECT_EQ(order, (std::vector<std::string>{"top", "middle", "bottom"}));
    EXPECT_TRUE(backListener->Dequeue(middle));
    EXPECT_FALSE(backListener->Dequeue(middle));
    // Four entries less the middle one; the empty action is among the three.
    EXPECT_EQ(backListener->ActionCount(), 3);
    EXPECT_TRUE(backListener->Dequeue());
    // Dequeue without an id returns false once the stack is empty, which ends the loop.
    while (backListener->Dequeue()) {}
    EXPECT_FALSE(backListener->Dequeue());
    EXPECT_FALSE(static_cast<bool>(backListener->CurrentBackAction()));
}

TEST_F(BackStackTest, BackKeyDespawnsTheTopPopupWhichRemovesItsOwnEntry) {
    auto lower = manager->Spawn("ui_demo_popup");
    auto upper = manager->Spawn("ui_demo_popup");
    // Spawning each popup added its entry; nothing was enqueued by hand.
    EXPECT_EQ(backListener->ActionCount(), 2);
    RunFor(0.5f);
    VuBackActionListener::NotifyBackKeyDown();
    Step();
    EXPECT_EQ(upper->state(), UIResourceState::Terminated);
    EXPECT_TRUE(lower->isAlive());
    EXPECT_EQ(backListener->ActionCount(), 1);
}

TEST_F(BackStackTest, TheEscapeKeyOfTheEngineInputIsTheBackKey) {
    auto popup = manager->Spawn("ui_demo_popup");
    RunFor(0.5f);
    Engine::InputEvent key;
    key.kind = Engine::InputEvent::Kind::KeyDown;
    key.key = Engine::KeyCode::Escape;
    // Posting only queues the event; the Step that follows lets the input and then the popup
    // react.
    Engine::Input::Post(key);
    Step();
    EXPECT_EQ(popup->state(), UIResourceState::Terminated);
}

TEST_F(BackStackTest, APressDuringTheTopEntitysInAnimationIsConsumed) {
    auto lower = manager->Spawn("ui_demo_popup");
    auto upper = manager->Spawn("ui_demo_popup_animated");
    // Stops here if the animation is not running, since the rest would then prove nothing.
    ASSERT_EQ(upper->state(), UIResourceState::Initializing);
    RunFor(0.3f);
    backListener->ForceBackAction();
    EXPECT_TRUE(lower->isAlive()) << "the popup below must not close behind the one appearing";
    EXPECT_TRUE(upper->isAlive());
}

TEST_F(BackStackTest, CloseButtonActsOnTheTopOfTheStack) {
    auto lower = manager->Spawn("ui_demo_popup");
    auto upper = manager->Spawn("ui_demo_popup");
    RunFor(0.5f);
    // The call is made on the lower popup, but it goes through the shared stack, so the upper one
    // closes.
    Popup(lower)->InvokeBackAction();
    EXPECT_EQ(upper->state(), UIResourceState::Terminated);
    EXPECT_TRUE(lower->isAlive());
}

TEST_F(BackStackTest, BackActionsOfAnEntityByKind) {
    using BA = VuUIEntityInstance::BackAction;
    // `consumed` is the expected result of OnBackButtonPressed and `after` the state left behind.
    // A hidden entity returns false and lets the press through, unless consumeIfHidden is set:
    // then it returns true and stays hidden.
    struct Case { BA action; bool hidden; bool consumeIfHidden; bool consumed; UIResourceState after; };
    const Case cases[] = {
        {BA::DoNothing, false, false, true, UIResourceState::Visible},
        {BA::Despawn, false, false, true, UIResourceState::Terminated},
        {BA::HideEntity, false, false, true, UIResourceState::Hidden},
        {BA::HideEntity, true, false, false, UIResourceState::Hidden},
        {BA::DoNothing, true, true, true, UIResourceState::Hidden},
        {BA::Custom, false, false, true, UIResourceState::Visible},
    };
    TestSupport::LogRecorder log;
    for (const auto& c : cases) {
        auto handle = manager->Spawn("ui_demo_tooltip");
        auto* popup = Popup(handle);
        popup->backAction = c.action;
        popup->consumeIfHidden = c.consumeIfHidden;
        if (c.hidden) popup->SetVisiblity(false);
        EXPECT_EQ(popup->OnBackButtonPressed(), c.consumed) << static_cast<int>(c.action);
        EXPECT_EQ(handle->state(), c.after) << static_cast<int>(c.action);
        // The Despawn case has already ended its entity; the others are removed so that the next
        // round spawns a fresh one.
        if (handle->isAlive()) manager->DespawnHandle(handle);
    }
    EXPECT_TRUE(log.HasError("[VuUIEntityInstance] Back button action is set to `Custom` but no override was provided"));
}

TEST_F(BackStackTest, DespawnWithoutAnimationFinishesInsideTheCall) {
    auto handle = manager->Spawn("ui_demo_popup_animated");
    // Waits out the in animation, since a press during it is consumed without closing the popup.
    RunFor(0.6f);
    Popup(handle)->backAction = VuUIEntityInstance::BackAction::DespawnWithoutAnimation;
    EXPECT_TRUE(Popup(handle)->OnBackButtonPressed());
    // No frame runs between the press and this check, so an out animation would still be showing
    // here.
    EXPECT_EQ(handle->state(), UIResourceState::Terminated);
}

} // namespace
} // namespace UiTests
