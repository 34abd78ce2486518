/*
 * Feeds pointer events to a held button and counts which of its callbacks run. Make wires four
 * counters to a fresh button, then a test presses, lets engine time pass and releases, so the time
 * between the two calls decides the kind of press. The last test leaves pointers aside and checks
 * how a message spreads from the button to the objects below it.
 */
#include <gtest/gtest.h>

#include "engine/scene/RectTransform.h"
#include "tests/support/EngineTest.h"
#include "ui/widgets/VuInputWidgets.h"

namespace UiTests {
namespace {

using Pemble::Unity::UI::OnButtonHeld;

class InputWidgetTest : public TestSupport::EngineTest {
protected:
    // The button's callbacks hold a reference to this struct, so it must outlive the button or at
    // least its last event.
    struct Counts { int down = 0, shortPress = 0, longPress = 0, repeats = 0; };
    OnButtonHeld* Make(Counts& counts) {
        auto* object = Engine::SceneObject::Create("HeldButton");
        object->AddComponent<Engine::RectTransform>();
        object->AddComponent<Engine::UI::Button>();
        auto* held = object->AddComponent<OnButtonHeld>();
        held->PointerDownEvent.push_back([&counts] { ++counts.down; });
        held->ShortPressEvent.push_back([&counts] { ++counts.shortPress; });
        held->LongPressEvent.push_back([&counts] { ++counts.longPress; });
        held->AutoRepeatPressEvent.push_back([&counts] { ++counts.repeats; });
        // Runs a frame so that the new components are set up before the first pointer event
        // arrives.
        Step();
        return held;
    }
    static Engine::UI::PointerEventData Pointer(int id) {
        Engine::UI::PointerEventData data;
        data.pointerId = id;
        return data;
    }
};

TEST_F(InputWidgetTest, HoldDurationsDecideShortLongAndRepeatingPresses) {
    // A negative overrideHold, like 0, leaves the default hold in force: the second row's 1 s
    // press with -1 is long.
    struct Case { float hold; bool autoRepeat; float overrideHold; int shortPress, longPress, minRepeats; };
    const Case cases[] = {
        {0.5f, false, -1.0f, 1, 0, 0},
        {1.0f, false, -1.0f, 0, 1, 0},
        {1.0f, false, 0.0f, 0, 1, 0},       // 0 keeps the default 0.8 s
        {1.0f, false, 1.5f, 1, 0, 0},       // 1.5 s hold: a 1 s press is short
        {1.3f, true, -1.0f, 1, 1, 2},       // long at 0.8, repeats at 1.0 and 1.2; the release counts as short too
    };
    for (const auto& c : cases) {
        Counts counts;
        auto* held = Make(counts);
        held->AutoRepeatActive = c.autoRepeat;
        held->OverrideDefaultHoldDuration = c.overrideHold;
        auto down = Pointer(0);
        held->OnPointerDown(down);
        RunFor(c.hold);
        // The release is a new event object; the shared pointer id 0 is what ties it to the press.
        auto up = Pointer(0);
        held->OnPointerUp(up);
        EXPECT_EQ(counts.shortPress, c.shortPress) << c.hold << " " << c.autoRepeat << " " << c.overrideHold;
        EXPECT_EQ(counts.longPress, c.longPress) << c.hold << " " << c.autoRepeat << " " << c.overrideHold;
        EXPECT_GE(counts.repeats, c.minRepeats);
        // The button goes before counts leaves scope at the end of this pass, and the extra frame
        // lets the destruction take effect.
        Engine::Object::Destroy(held->sceneObject());
        Step();
    }
}

// One button and one set of counts serve all three parts, so the expected totals carry over: 0, 1,
// still 1, then 2.
TEST_F(InputWidgetTest, TwoFingersCancelAndANonInteractableButton) {
    Counts counts;
    auto* held = Make(counts);
    auto a = Pointer(1), b = Pointer(2);
    held->OnPointerDown(a);
    held->OnPointerDown(b);
    held->OnPointerUp(a);
    EXPECT_EQ(counts.shortPress, 0) << "one finger is still down";
    held->OnPointerUp(b);
    EXPECT_EQ(counts.shortPress, 1);

    held->OnPointerDown(a);
    held->CancelAutoRepeat();
    held->OnPointerUp(a);
    EXPECT_EQ(counts.shortPress, 1) << "the release after a cancel runs nothing";

    held->sceneObject()->GetComponent<Engine::UI::Button>()->SetInteractable(false);
    held->OnPointerDown(a);
    // 1 s is past the 0.8 s default, so an interactable button would report a long press here.
    RunFor(1.0f);
    held->OnPointerUp(a);
    EXPECT_EQ(counts.longPress, 0);
    EXPECT_EQ(counts.shortPress, 2) << "a button that counts no time releases as a short press";
}

class ResetReceiver : public Engine::Behaviour, public Engine::IMessageReceiver {
public:
    int resets = 0;
    bool ReceiveMessage(std::string_view message) override {
        // Returning false reports the message as not handled, which is what the "Unknown"
        // broadcast below relies on.
        if (message != "ResetCounter") return false;
        ++resets;
        return true;
    }
};

TEST_F(InputWidgetTest, ABroadcastReachesTheButtonsReceiversAndNeedsNone) {
    Counts counts;
    auto* held = Make(counts);
    // The receiver sits on a child of the button, so a count of 1 shows that the broadcast travels
    // down the hierarchy.
    auto* below = Engine::SceneObject::Create("Counter", held->sceneObject())->AddComponent<ResetReceiver>();
    held->BroadcastMessageNoReceiver("ResetCounter");
    EXPECT_EQ(below->resets, 1);
    held->BroadcastMessageNoReceiver("Unknown");
    EXPECT_FALSE(logs().Contains(Engine::LogLevel::Error, "has no receiver"));
}

} // namespace
} // namespace UiTests
