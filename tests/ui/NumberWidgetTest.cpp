/*
 * Runs flying number widgets and counter labels through engine frames, checking where they are,
 * what they show and when they report completion. A flight is started by PerformStyle or
 * Initialize, moves by tweens as frames pass and then calls its completed action. The counter
 * works in two steps: setting a value shows the difference first, and the main label changes when
 * the delta is applied, either by a direct call or by an animation event.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "tests/support/EngineTest.h"
#include "ui/tween/GOTweaker.h"
#include "ui/tween/NumberUI.h"

namespace UiTests {
namespace {

using Zeph::NumberUI;

class NumberWidgetTest : public TestSupport::EngineTest {
protected:
    void TearDown() override {
        // The tween list is global, so tweens still running must go before the scene is torn down,
        // or they would carry over into the next test.
        Zeph::GOTweaker::ResetGlobalList();
        EngineTest::TearDown();
    }
    NumberUI* Make() {
        auto* object = Engine::SceneObject::Create("Number");
        object->AddComponent<Engine::RectTransform>();
        auto* widget = object->AddComponent<NumberUI>();
        widget->numberText = object->AddComponent<Engine::UI::Text>();
        return widget;
    }
};

TEST_F(NumberWidgetTest, FloatOutLeftFliesItsPathAndCompletesAfterTheLastMove) {
    auto* widget = Make();
    int completions = 0;
    widget->SetCompletedAction([&] { ++completions; });
    const float length = widget->PerformStyle(NumberUI::Style::FloatOutLeft, {0, 0, 0}, 0.0f, 1.0f);
    EXPECT_EQ(length, 1.0f);
    // The flight covers most of its path early: about 120 of 125 units in the first quarter, and
    // the last 5 in the remaining time.
    RunFor(0.26f);
    EXPECT_NEAR(widget->transform()->localPosition.x, -120.0f, 0.6f);
    EXPECT_NEAR(widget->transform()->localScale.x, 1.0f, 1e-4f);
    RunFor(0.76f);
    EXPECT_NEAR(widget->transform()->localPosition.x, -125.0f, 1e-3f);
    // Completion comes after the last move, so a few extra frames are allowed for it.
    RunFrames(2);
    EXPECT_EQ(completions, 1);
}

TEST_F(NumberWidgetTest, ReinitialisingCompletesTheOldFlightWithTheOldAction) {
    auto* widget = Make();
    std::vector<std::string> calls;
    widget->Initialize(5, NumberUI::Style::FloatOutLeft, nullptr, nullptr, 0.0f, 1.0f, [&] { calls.push_back("old"); });
    Step();
    // Starting again first completes the flight in progress, with the action it was given. That
    // happens inside this call, so "old" is recorded before another frame runs, and "new" waits
    // for its own flight.
    widget->Initialize(7, NumberUI::Style::GrowOutLeft, nullptr, nullptr, 0.0f, 1.0f, [&] { calls.push_back("new"); });
    EXPECT_EQ(calls, (std::vector<std::string>{"old"}));
    EXPECT_EQ(widget->numberText->text(), "7");
}

TEST_F(NumberWidgetTest, TheWatchdogCompletesAnOverdueWidgetOnce) {
    auto* widget = Make();
    int completions = 0;
    widget->Initialize(1, NumberUI::Style::FloatOutLeft, nullptr, nullptr, 0.0f, 0.2f, [&] { ++completions; });
    // The flight takes 0.2 s and completes by itself. The rest of the second leaves the widget
    // alive long enough for the watchdog to complete it again, and long enough to show that it
    // does so only once.
    RunFor(1.0f);   // the owner never pools it
    EXPECT_EQ(completions, 2) << "the flight's own completion, then the watchdog once";
    EXPECT_TRUE(logs().Contains("has been alive too long"));
}

TEST_F(NumberWidgetTest, UnknownStyleAndTunerDefaults) {
    auto* widget = Make();
    EXPECT_EQ(widget->PerformStyle(NumberUI::Style::None, {0, 0, 0}, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(ZephVulmar::QuickTuner::Get("numberTestTuning", 1), 1);
    // The first Get fixes the value for its name, so a different default in a later call is
    // ignored.
    EXPECT_EQ(ZephVulmar::QuickTuner::Get("numberTestTuning", 2), 1);
}

TEST_F(NumberWidgetTest, CounterLabelAnimatesDeltasAndColoursByTheInitialValue) {
    auto* object = Engine::SceneObject::Create("Counter");
    auto* counter = object->AddComponent<Zeph::NumberAnimator>();
    auto* regular = Engine::SceneObject::Create("Regular", object)->AddComponent<Engine::UI::Text>();
    auto* delta = Engine::SceneObject::Create("Delta", object)->AddComponent<Engine::UI::Text>();
    counter->regularNumberLabel = regular;
    counter->deltaNumberLabel = delta;
    // The initial value is also the reference for the colour: 7 is below 10 and gets
    // belowInitialColor.
    counter->Initialize(10);
    counter->SetNumberValue(10);
    EXPECT_EQ(delta->text(), "");
    // The difference 7 - 10 = -3 shows at once, while the main label keeps 10 until the delta is
    // applied. No animator is set here, so the test applies it by hand.
    counter->SetNumberValue(7);
    EXPECT_EQ(regular->text(), "10");
    EXPECT_EQ(delta->text(), "-3");
    counter->OnAppliedDeltaToNumber();
    EXPECT_EQ(regular->text(), "7");
    EXPECT_EQ(regular->color(), counter->belowInitialColor);
}

TEST_F(NumberWidgetTest, TheDecrementAnimationsEventAppliesTheDelta) {
    auto* object = Engine::SceneObject::Create("Counter");
    auto* animator = object->AddComponent<Engine::Animator>();
    // The event's function name must match the counter's method. It fires 0.2 s into a 0.4 s
    // state, and the checks below fall at 0.1 s and 0.3 s, one on each side of it.
    animator->SetController(Engine::AnimatorController::FromJson(nlohmann::json::parse(R"({
        "defaultState": "Idle",
        "states": [{"name": "Idle", "duration": 1.0, "loop": true},
                   {"name": "DecrementToLeft", "duration": 0.4,
                    "events": [{"time": 0.2, "function": "OnAppliedDeltaToNumber"}]}],
        "transitions": [{"from": "DecrementToLeft", "to": "Idle"}]})")));
    auto* counter = object->AddComponent<Zeph::NumberAnimator>();
    counter->numberAnimator = animator;
    auto* regular = Engine::SceneObject::Create("Regular", object)->AddComponent<Engine::UI::Text>();
    counter->regularNumberLabel = regular;
    counter->deltaNumberLabel = Engine::SceneObject::Create("Delta", object)->AddComponent<Engine::UI::Text>();
    counter->Initialize(10);
    // Going from 10 to 4 is a decrease, which plays the DecrementToLeft state.
    counter->SetNumberValue(4);
    EXPECT_EQ(regular->text(), "10");
    RunFor(0.1f);
    EXPECT_EQ(regular->text(), "10") << "not before the event";
    RunFor(0.2f);
    EXPECT_EQ(regular->text(), "4") << "the animation's event shows the new value";
    EXPECT_EQ(regular->color(), counter->belowInitialColor);
}

} // namespace
} // namespace UiTests
