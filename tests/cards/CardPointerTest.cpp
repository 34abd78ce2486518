// Card gestures pressed through the real input queue and event system: taps, holds, long
// clicks, hard presses and drags of the draggable content, and the widget's one pointer
// behaviour.

#include "cards/ui/CardPointerBehaviour.h"
#include "core/events/VuEvents.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/controls/ScrollRect.h"
#include "tests/cards/CardKitTestSupport.h"

namespace CardKitTests {
namespace {

using Zeph::AnimationMode;
using Zeph::CardMode;
using Zeph::CardUI;

// Each press callback appends its name to one list in firing order, so a test compares the whole
// sequence and an unexpected extra gesture fails it as surely as a missing one.
class CardPointerTest : public CardKitTest {
protected:
    template <class Behaviour>
    CardUI* Widget(Engine::SceneObject* parent = nullptr) {
        // The press events are emptied before the recorders are added below. In the other order
        // the recorders would be removed with the rest and every list would stay empty.
        auto* widget = Make(CardUI::TEMPLATE_PATH, parent);
        widget->Initialize<Behaviour>(Card("kit04"), AnimationMode::NoSpineAnims, CardMode::Inactive, {}, false, false);
        widget->RemoveAllPressEvents();
        // The pairs hold the addresses of the widget's own events, so += subscribes to the widget
        // and not to a copy. The lambdas keep the fixture's this, so these events may fire only
        // while the fixture lives.
        for (auto [callback, name] : {std::pair{&widget->onShortClick(), "short"}, {&widget->onLongClick(), "long"},
                                      {&widget->onHoldStart(), "hold start"}, {&widget->onHoldEnd(), "hold end"},
                                      {&widget->onHardPress(), "hard"}})
            *callback += [this, name] { gestures.push_back(name); };
        widget->onDragEnd() += [this](Engine::Vector2 offset) { drops.push_back(offset); };
        RunFrames(2);   // the behaviour starts
        return widget;
    }
    // Measured from the draggable content, not from the widget, so it has to be asked again
    // whenever the content may have moved.
    Engine::Vector2 Centre(CardUI* widget) { return ui().CenterOf(*widget->draggableContent()->sceneObject()); }
    // This only queues the event. The widget reacts when a later frame runs, which is why the
    // tests follow a Post with RunFor or RunFrames. Pressure counts relative to the maximum, so
    // the pressure test passes both.
    void Post(Engine::InputEvent::Kind kind, Engine::Vector2 at, int pointer = 0, float pressure = 1, float maximum = 1) {
        Engine::InputEvent event;
        event.kind = kind;
        event.pointer = pointer;
        event.position = at;
        event.pressure = pressure;
        event.maximumPossiblePressure = maximum;
        Engine::Input::Post(event);
    }

    // A test that presses more than once clears this between presses, otherwise earlier names
    // would stay in the comparison.
    std::vector<std::string> gestures;
    // One entry per drop. The drag test does not clear it, so its sizes add up: 1 after the first
    // drop, 2 after the second.
    std::vector<Engine::Vector2> drops;
};

// The rows bracket the limits: 0.2 s is a click after 3 px of movement but nothing after 8 px,
// 0.35 s is too long for a click and too short for a hold, and 0.6 s gives the full hold sequence.
TEST_F(CardPointerTest, TapsHoldsAndLongClicksFollowTheirTimesAndDistances) {
    auto* widget = Widget<ClickPointerBehaviour>();
    struct Row {
        float holdSeconds;
        float movePixels;
        std::vector<std::string> expected;
    } rows[] = {
        {0.2f, 3, {"short"}},
        {0.2f, 8, {}},
        {0.35f, 0, {}},
        {0.6f, 0, {"hold start", "long", "hold end"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.holdSeconds) + " s, " + std::to_string(row.movePixels) + " px");
        gestures.clear();
        const auto at = Centre(widget);
        Post(Engine::InputEvent::Kind::PointerDown, at);
        // The pointer rests for the whole time. Move and release are posted together afterwards,
        // so the movement can only spoil the click on release and cannot interrupt a hold that is
        // building up.
        RunFor(row.holdSeconds);
        const Engine::Vector2 to{at.x + row.movePixels, at.y};
        Post(Engine::InputEvent::Kind::PointerMove, to);
        Post(Engine::InputEvent::Kind::PointerUp, to);
        RunFrames(2);
        EXPECT_EQ(gestures, row.expected);
    }
    // Disabled, a card takes no gesture at all.
    widget->DisableCardUI();
    gestures.clear();
    ui().Tap(widget->sceneObject()->path());
    // One second outlasts the 0.6 s of the hold row, so a gesture that came late would still be
    // recorded.
    RunFor(1.0f);
    EXPECT_TRUE(gestures.empty());
}

// The same touch is pressed at full force with pressure support off, then lightly and hard with it
// on, so the difference comes from the device's ability and not from the numbers sent.
TEST_F(CardPointerTest, AHardPressNeedsADeviceThatReportsPressure) {
    auto* widget = Widget<ClickPointerBehaviour>();
    // Read from the tuning values, so the test follows the configured threshold instead of
    // repeating it.
    const float threshold = (*Pemble::Core::VuStaticVariables::instance()).GetFloat("hardPressPressureThreshold");
    const auto at = Centre(widget);
    const int touch = Engine::InputEvent::kFirstTouch;
    // A desktop reports none: pressing hard does nothing special.
    Post(Engine::InputEvent::Kind::PointerDown, at, touch, 4, 4);
    RunFor(0.1f);
    Post(Engine::InputEvent::Kind::PointerUp, at, touch, 4, 4);
    RunFrames(2);
    EXPECT_EQ(gestures, std::vector<std::string>{"short"});

    // The support flag belongs to Input and not to the fixture, so it would reach later tests if
    // it were not set back at the end. The checks up to there are EXPECTs, which do not leave the
    // function; a failing ASSERT would skip the reset.
    Engine::Input::SetTouchPressureSupported(true);
    gestures.clear();
    // 1 of 4 is a quarter of the maximum, which has to lie below the tuned threshold for the light
    // touch to be one.
    Post(Engine::InputEvent::Kind::PointerDown, at, touch, 1, 4);
    RunFor(0.1f);
    EXPECT_TRUE(gestures.empty()) << "a light touch is no hard press";
    // The ratio sent is exactly the threshold: a threshold of 0.5 would send 2 of 4. Nothing is
    // checked at this edge. Full pressure follows, and the list must hold one "hard" whichever of
    // the two moves sets it off.
    Post(Engine::InputEvent::Kind::PointerMove, at, touch, 4 * threshold, 4);
    RunFrames(2);
    Post(Engine::InputEvent::Kind::PointerMove, at, touch, 4, 4);
    // 0.8 s is longer than the 0.6 s that made a hold in the timing test, so a hold left running
    // would add its names here.
    RunFor(0.8f);
    EXPECT_EQ(gestures, std::vector<std::string>{"hard"}) << "once, and the hold it would have become ends";
    // The release must add nothing either: no short click and no hold end.
    Post(Engine::InputEvent::Kind::PointerUp, at, touch, 4, 4);
    RunFrames(2);
    EXPECT_EQ(gestures, std::vector<std::string>{"hard"});
    Engine::Input::SetTouchPressureSupported(false);
}

// The card sits inside a horizontal scroller, so a drag has two possible takers. The test makes
// three drags: a flat one for the carousel, a steep one that snaps back, and a steep one that does
// not.
TEST_F(CardPointerTest, OnlyASteepEnoughDragLiftsTheCardAndDropsIt) {
    // Nothing here passes this object to the behaviour, so its name has to stay as it is. A lifted
    // card's content becomes its child.
    Engine::SceneObject::Create("DraggingCardRoot", canvas)->AddComponent<Engine::RectTransform>();
    auto* scroller = TestSupport::MakeRect(canvas, "Carousel", {0, 0}, {1, 1}, {0, 0});
    auto* content = TestSupport::MakeRect(scroller->sceneObject(), "Content", {0, 0}, {1, 1}, {0, 0});
    auto* scroll = scroller->sceneObject()->AddComponent<Engine::UI::ScrollRect>();
    scroll->content = content;
    scroll->vertical = false;
    auto* widget = Widget<ClickAndDragPointerBehaviour>(content->sceneObject());
    auto* behaviour = dynamic_cast<ClickAndDragPointerBehaviour*>(widget->pointerBehaviour());
    ASSERT_TRUE(behaviour);
    auto* slot = widget->draggableContent();
    const float height = static_cast<float>(Engine::Screen::height()), width = static_cast<float>(Engine::Screen::width());
    // The minimum distance is a fraction of the screen height: 0.05 on a screen 1000 px high would
    // be 50 px. The check below rules out a distance near zero, with which half and three times
    // the lift would hardly differ.
    const float lift = behaviour->minimumDragDistance * height;
    ASSERT_GT(lift, 1.0f);

    // Sideways, however far: not a drag. The card stays in its slot and the carousel scrolls.
    const auto at = Centre(widget);
    ui().Drag(at, {at.x - 300, at.y + lift * 0.5f}, 10);
    RunFrames(2);
    EXPECT_TRUE(drops.empty());
    EXPECT_EQ(slot->parent(), widget->transform());
    // Only a clear move to the left is asked for, not the full 300 px of the drag.
    EXPECT_LT(content->anchoredPosition.x, -100.0f) << "the carousel received the forwarded drag";

    // Steeply up past the distance: a drop with the offset as screen fractions; the card snaps back.
    content->anchoredPosition = {};
    RunFrames(2);
    const auto start = Centre(widget);
    ui().Drag(start, {start.x + 20, start.y + lift * 3}, 10);
    RunFrames(2);
    // An ASSERT, because the next lines read the first element.
    ASSERT_EQ(drops.size(), 1u);
    // On a screen 1000 px wide, 20 px gives 0.02, and the tolerance of 0.002 allows 2 px.
    EXPECT_NEAR(drops[0].x, 20 / width, 0.002f);
    EXPECT_NEAR(drops[0].y, lift * 3 / height, 0.002f);
    EXPECT_EQ(slot->parent(), widget->transform());
    EXPECT_FALSE(behaviour->GetIsDraggingCard());

    // Without the snap back the card stays where it was dropped.
    behaviour->snapBackOnEndDrag = false;
    // The old start point still hits the card, because the previous drop put it back in its slot.
    ui().Drag(start, {start.x, start.y + lift * 3}, 10);
    RunFrames(2);
    EXPECT_EQ(drops.size(), 2u);
    EXPECT_EQ(slot->parent(), ClickAndDragPointerBehaviour::draggingCardRoot());
    // With the snap back turned off the content stays under the dragging root until someone makes
    // this call, which returns it to the widget.
    behaviour->StopDragging(true);
    EXPECT_EQ(slot->parent(), widget->transform());
}

// The handlers are called directly instead of through the input queue, so the first drag stays
// open while a second card tries to start and an event arrives.
TEST_F(CardPointerTest, OneCardDragsAtATimeAndAScreenChangePutsItBack) {
    Engine::SceneObject::Create("DraggingCardRoot", canvas)->AddComponent<Engine::RectTransform>();
    auto* first = Widget<ClickAndDragPointerBehaviour>();
    auto* second = Widget<ClickAndDragPointerBehaviour>();
    // Moved aside so that the two cards do not lie on top of each other.
    dynamic_cast<Engine::RectTransform*>(second->transform())->anchoredPosition = {380, 0};
    RunFrames(2);
    auto* dragging = dynamic_cast<ClickAndDragPointerBehaviour*>(first->pointerBehaviour());
    Engine::UI::PointerEventData data;
    data.position = Centre(first);
    // Press, begin and drag come in the order the event system sends them. The movement is 400 px
    // straight up, so no sideways part can make it too flat to lift the card.
    dragging->OnPointerDown(data);
    dragging->OnBeginDrag(data);
    data.position.y += 400;
    dragging->OnDrag(data);
    EXPECT_EQ(ClickAndDragPointerBehaviour::currentDraggingBehaviour(), dragging);
    EXPECT_EQ(first->draggableContent()->parent(), ClickAndDragPointerBehaviour::draggingCardRoot());
    auto* other = dynamic_cast<ClickAndDragPointerBehaviour*>(second->pointerBehaviour());
    Engine::UI::PointerEventData second_data;
    second_data.position = Centre(second);
    other->OnBeginDrag(second_data);
    EXPECT_FALSE(other->GetIsDraggingCard()) << "a second card does not start while one is dragged";
    // The state is checked with no frame in between, so the listener has to put the card back
    // during the dispatch itself.
    Hexling::Core::VuEvents::DispatchEvent("vuUIEntityInstanceSpawned");
    EXPECT_FALSE(dragging->GetIsDraggingCard());
    EXPECT_EQ(first->draggableContent()->parent(), first->transform()) << "a popup puts the dragged card back";
    // The current dragger is a single static value for all cards, so it must be cleared when a
    // drag is broken off and not only on a drop.
    EXPECT_EQ(ClickAndDragPointerBehaviour::currentDraggingBehaviour(), nullptr);
}

// Sizes are compared as world rectangles, which include the scale of the parents. At a slot scale
// of 0.56 a content 100 wide shows 56 wide, and it must still show 56 under a root that is not
// scaled.
TEST_F(CardPointerTest, ALiftedCardKeepsItsSizeOnScreenAndGetsItsSlotBackOnTheDrop) {
    // The dragging root covers the screen in the screens that have one; a small one shows the
    // size is not taken from it either. Carousel slots scale their cards down.
    struct Row {
        const char* name;
        bool fullScreenRoot;
        float slotScale;
    } rows[] = {{"full-screen root, unscaled slot", true, 1.0f},
                {"full-screen root, scaled slot", true, 0.56f},
                {"small root, scaled slot", false, 0.56f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Anchors from 0 to 1 stretch the root over the canvas. Anchors in the middle with a size
        // of 100 by 100 make it smaller than the slot of 360 by 500.
        auto* root = row.fullScreenRoot ? TestSupport::MakeRect(canvas, "DraggingCardRoot", {0, 0}, {1, 1}, {0, 0})
                                        : TestSupport::MakeRect(canvas, "DraggingCardRoot", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100});
        auto* slot = TestSupport::MakeRect(canvas, "Slot", {0.5f, 0.5f}, {0.5f, 0.5f}, {360, 500});
        slot->anchoredPosition = {-200, -300};
        slot->localScale = {row.slotScale, row.slotScale, 1.0f};
        auto* widget = Widget<ClickAndDragPointerBehaviour>(slot->sceneObject());
        auto* behaviour = dynamic_cast<ClickAndDragPointerBehaviour*>(widget->pointerBehaviour());
        ASSERT_TRUE(behaviour);
        auto* content = widget->draggableContent();
        // Both values are taken before the press: the rectangle on screen and the content's own
        // size, which the lift may change and the drop has to restore.
        const Engine::Rect before = content->worldRect();
        const Engine::Vector2 slotSize = content->sizeDelta;

        Engine::UI::PointerEventData data;
        data.position = Centre(widget);
        behaviour->OnPointerDown(data);
        behaviour->OnBeginDrag(data);
        data.position.y += 300;
        behaviour->OnDrag(data);
        ASSERT_EQ(content->parent(), root->transform());
        const Engine::Rect lifted = content->worldRect();
        EXPECT_NEAR(lifted.width, before.width, 0.5f);
        EXPECT_NEAR(lifted.height, before.height, 0.5f);
        EXPECT_NEAR(lifted.x, before.x, 0.5f) << "the card follows the finger, straight up";
        EXPECT_NEAR(lifted.y, before.y + 300, 0.5f);

        behaviour->StopDragging(true);
        EXPECT_EQ(content->parent(), widget->transform());
        const Engine::Rect back = content->worldRect();
        EXPECT_NEAR(back.x, before.x, 0.5f);
        EXPECT_NEAR(back.y, before.y, 0.5f);
        EXPECT_NEAR(back.width, before.width, 0.5f);
        EXPECT_NEAR(back.height, before.height, 0.5f);
        // Checked apart from the rectangle, because a wrong size made up for by a wrong scale
        // would give the same rectangle on screen.
        EXPECT_EQ(content->sizeDelta, slotSize);
        EXPECT_EQ(content->localScale, Engine::Vector3::one());
        // The widget is a child of the slot and goes with it. Both objects are destroyed at once,
        // so the next row does not find a second root of the same name.
        Engine::Object::DestroyImmediate(slot->sceneObject());
        Engine::Object::DestroyImmediate(root->sceneObject());
        RunFrames(1);
    }
}

// Asking for the same kind returns the same object, asking for another kind exchanges it, and
// removing only disables.
TEST_F(CardPointerTest, AWidgetKeepsOnePointerBehaviourOfTheKindLastAskedFor) {
    auto* widget = Make();
    auto* first = widget->SetPointerBehaviour<ClickPointerBehaviour>();
    EXPECT_EQ(widget->SetPointerBehaviour<ClickPointerBehaviour>(), first) << "the same kind is kept, with its state";
    auto* drag = widget->SetPointerBehaviour<ClickAndDragPointerBehaviour>();
    EXPECT_NE(static_cast<CardPointerBehaviour*>(drag), static_cast<CardPointerBehaviour*>(first));
    // The count is taken after a step, so it says nothing about how many behaviours are attached
    // between the exchange and the next frame.
    Step();
    EXPECT_EQ(widget->sceneObject()->GetComponents<CardPointerBehaviour>().size(), 1u);
    widget->RemovePointerBehaviour();
    EXPECT_FALSE(drag->isEnabled());
    EXPECT_EQ(widget->pointerBehaviour(), drag) << "a removed behaviour stays attached, disabled";
    // A reward widget's base only stores the reward and calls back.
    int called = 0;
    // The qualified name calls the base version directly, past any override in the widget. The
    // second call replaces the stored reward and passes no callback, which is accepted, so the
    // counter stays at 1.
    widget->AbstractRewardCardUI::InitializeWithReward(Hexling::Core::VuReward("Card", "kit01", "1"), [&](IRewardCardUI&) { ++called; });
    widget->AbstractRewardCardUI::InitializeWithReward(Hexling::Core::VuReward("Card", "kit02", "1"), nullptr);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(widget->rewardInitializedWith().Item, "kit02");
}

}  // namespace
}  // namespace CardKitTests
