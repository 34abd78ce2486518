/*
 * Checks which object a pointer at a given screen point reaches, what that object then hears, and
 * how posted key and touch events become per-frame state. Each test builds a small scene in code,
 * drives it by a tap, a direct raycast or a posted event, and compares results, click counters or
 * a log. Points are pixels on a 1080 by 1920 screen with y growing upwards, so a box at offset {0,
 * 0} is centred on (540, 960). Posted input is read after Step() has run a frame, so the order of
 * posting, stepping and checking matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/input/Input.h"
#include "engine/ui/Mask.h"
#include "engine/ui/events/EventSystem.h"
#include "tests/support/EngineTest.h"
#include "tests/support/UiBuilders.h"

namespace {

using Engine::Vector2;
using namespace Engine::UI;
using TestSupport::MakeBox;
using TestSupport::MakeButton;
using TestSupport::MakeCanvas;

class Events : public TestSupport::EngineTest {};

// Records the pointer events an object hears, in order.
class Listener : public Engine::Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
public:
    // Not owned: the vector has to outlive the events written to it. While it is null, events are
    // dropped, so the component can be added before its log is set.
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }

private:
    void Note(const char* what) {
        if (log != nullptr) log->push_back(sceneObject()->name() + ":" + what);
    }
};

TEST_F(Events, TheTopMostTargetInDrawOrderTakesTheTapUnlessGroupsOrMasksLetItThrough) {
    struct Case {
        const char* name;
        // The cases pass generic lambdas, which makes the type of overlay dependent; that is why
        // they must write "->template" before AddComponent and GetComponent.
        std::function<void(Engine::SceneObject* overlay, Engine::SceneObject* back)> arrange;
        TapResult expected;
    };
    const Case cases[] = {
        {"an overlay canvas on top blocks", [](auto*, auto*) {}, TapResult::Blocked},
        {"an overlay that does not block raycasts", [](auto* overlay, auto*) { overlay->template AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         TapResult::Tapped},
        {"an overlay image that is no raycast target",
         [](auto* overlay, auto*) { overlay->FindChild("Backdrop")->template GetComponent<Graphic>()->raycastTarget = false; }, TapResult::Tapped},
        {"an overlay drawn below", [](auto* overlay, auto*) { overlay->template GetComponent<Canvas>()->sortingOrder = -1; }, TapResult::Tapped},
        {"an inactive overlay", [](auto* overlay, auto*) { overlay->SetActive(false); }, TapResult::Tapped},
    };
    for (const auto& c : cases) {
        // Every case builds canvases with the same names, so each needs a fresh start: a
        // full-screen overlay left from the case before could take the tap, and "Screen/Back"
        // would no longer name one button.
        RestartRuntime();
        auto* screen = MakeCanvas("Screen", 0);
        int clicks = 0;
        MakeButton(screen, "Back", {0, 0}, {200, 100}, &clicks);
        auto* overlay = MakeCanvas("Overlay", 10);
        auto* backdrop = MakeBox(overlay, "Backdrop", {0, 0}, {1080, 1920});
        backdrop->sceneObject()->AddComponent<Image>();
        // Runs after the whole scene is built, because a case may look up "Backdrop" or change the
        // overlay canvas. With no change the backdrop, on sorting order 10, covers the button on
        // order 0.
        c.arrange(overlay, screen->FindChild("Back"));
        EXPECT_EQ(Tap("Screen/Back"), c.expected) << c.name;
        // The counter is checked beside the result, so a tap reported as blocked that still
        // clicked the button would fail.
        EXPECT_EQ(clicks, c.expected == TapResult::Tapped ? 1 : 0) << c.name;
    }
}

TEST_F(Events, LaterSiblingsAreOnTopAndMasksClipWhatLiesOutsideThem) {
    auto* canvas = MakeCanvas();
    int under = 0, over = 0;
    MakeButton(canvas, "Under", {0, 0}, {200, 200}, &under);
    MakeButton(canvas, "Over", {50, 0}, {200, 200}, &over);
    auto driver = ui();
    // Under spans x 440 to 640 and Over, shifted by 50, spans 490 to 690. So x = 460 lies on Under
    // alone and x = 560 on both.
    driver.TapPoint({540 - 80, 960});   // only Under is here
    driver.TapPoint({540 + 20, 960});   // both: Over is drawn later
    EXPECT_EQ(under, 1);
    EXPECT_EQ(over, 1);

    // The mask spans x 440 to 640 and y 510 to 610, well below Under and Over, which end at y =
    // 860. The button inside it is wider, from x = 240 to 840, so x = 790 is on the button but
    // clipped, and x = 590 is on both.
    auto* viewport = MakeBox(canvas, "Viewport", {0, -400}, {200, 100});
    viewport->sceneObject()->AddComponent<RectMask2D>();
    int clipped = 0;
    MakeButton(viewport->sceneObject(), "Wide", {0, 0}, {600, 100}, &clipped);
    driver.TapPoint({540 + 250, 560});   // on the button, outside the mask
    EXPECT_EQ(clipped, 0);
    driver.TapPoint({540 + 50, 560});
    EXPECT_EQ(clipped, 1);
}

// Raycasts within a frame reuse the walked draw order; every structural change
// in between must still be seen by the very next raycast.
TEST_F(Events, ARaycastAfterAHierarchyChangeHitsWhatIsOnTopNow) {
    auto* canvas = MakeCanvas();
    auto* a = MakeBox(canvas, "A", {0, 0}, {200, 200})->sceneObject();
    a->AddComponent<Image>();
    auto* b = MakeBox(canvas, "B", {0, 0}, {200, 200})->sceneObject();
    auto* bImage = b->AddComponent<Image>();
    // Last sibling and over the same point, yet it has no Image, so the raycasts below pass it by
    // and find B.
    auto* holder = MakeBox(canvas, "Holder", {0, 0}, {200, 200})->sceneObject();
    RunFrames(2);
    auto* es = EventSystem::current();
    const Vector2 at{540, 960};
    ASSERT_EQ(es->RaycastTop(at), b);
    ASSERT_EQ(es->RaycastTop(at), b);   // kept: the same answer

    Engine::SceneObject* c = nullptr;
    // The expected object is a function rather than a pointer because c is still null when the
    // table is built; it is read only after the step has run. Inside this test the type's name
    // hides the Step() that other tests call.
    struct Step {
        const char* change;
        std::function<void()> apply;
        std::function<Engine::SceneObject*()> expected;
    };
    // The steps build on each other and can't be reordered freely: B has to sit under Holder
    // before Holder is switched off, and nothing may touch bImage once it is destroyed.
    const Step steps[] = {
        {"B moved below A", [&] { b->SetSiblingIndex(0); }, [&] { return a; }},
        {"B reparented under the last sibling", [&] { b->SetParent(holder, false); }, [&] { return b; }},
        {"B's parent deactivated", [&] { holder->SetActive(false); }, [&] { return a; }},
        {"B's parent active again", [&] { holder->SetActive(true); }, [&] { return b; }},
        {"B's image disabled", [&] { bImage->SetEnabled(false); }, [&] { return a; }},
        {"B's image enabled", [&] { bImage->SetEnabled(true); }, [&] { return b; }},
        {"B's image destroyed", [&] { Engine::Object::DestroyImmediate(bImage); }, [&] { return a; }},
        {"a new image on top",
         [&] {
             c = MakeBox(canvas, "C", {0, 0}, {200, 200})->sceneObject();
             c->AddComponent<Image>();
         },
         [&] { return c; }},
        {"the new image destroyed", [&] { Engine::Object::DestroyImmediate(c); }, [&] { return a; }},
    };
    // No frame runs between a change and its raycast, so a kept draw order has to be dropped by
    // the change itself, not by the start of the next frame.
    for (const auto& step : steps) {
        step.apply();
        EXPECT_EQ(es->RaycastTop(at), step.expected()) << step.change;
    }
}

TEST_F(Events, EventsBubbleToTheFirstAncestorWithAHandlerAndEnterExitPairUp) {
    auto* canvas = MakeCanvas();
    std::vector<std::string> log;
    auto* card = MakeBox(canvas, "Card", {0, 0}, {300, 300});
    card->sceneObject()->AddComponent<Listener>()->log = &log;
    auto* art = MakeBox(card->sceneObject(), "Art", {0, 0}, {100, 100});
    // Art has the image but no handler, and Card has the handler but no image. The tap therefore
    // lands on Art, and the log can fill only if the events climb to Card.
    art->sceneObject()->AddComponent<Image>();
    ui().TapPoint({540, 960});
    const std::vector<std::string> expected = {"Card:enter", "Card:down", "Card:up", "Card:click", "Card:exit"};
    EXPECT_EQ(log, expected);
}

TEST_F(Events, ANonInteractableButtonSwallowsTheTapWithoutClicking) {
    auto* canvas = MakeCanvas();
    int clicks = 0;
    auto* button = MakeButton(canvas, "Buy", {0, 0}, {200, 100}, &clicks);
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->interactable = false;
    // Tapped means that the pointer reached the button, not that it clicked: the count stays 0
    // while the group on the canvas is not interactable.
    EXPECT_EQ(Tap("Canvas/Buy"), TapResult::Tapped);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Disabled);
    EXPECT_TRUE(ui().ListClickable().empty());
    group->interactable = true;
    EXPECT_EQ(ui().ListClickable(), std::vector<std::string>{"Canvas/Buy"});
    Tap("Canvas/Buy");
    EXPECT_EQ(clicks, 1);
}

TEST_F(Events, DriverReportsWhatItCannotFindOrReach) {
    auto* canvas = MakeCanvas();
    MakeButton(canvas, "Hidden", {0, 0}, {200, 100})->sceneObject()->SetActive(false);
    EXPECT_EQ(Tap("Canvas/Missing"), TapResult::NotFound);
    EXPECT_EQ(Tap("Canvas/Hidden"), TapResult::Inactive);
    TestSupport::MakeText(canvas, "Title", "<b>Daily</b> Quests");
    EXPECT_EQ(ReadText("Canvas/Title"), "Daily Quests");
    const auto visible = ui().ListVisible();
    EXPECT_NE(std::find(visible.begin(), visible.end(), "Canvas/Title"), visible.end());
}

TEST_F(Events, InputHoldsDownsAndUpsForExactlyOneFrame) {
    Engine::InputEvent down;
    down.kind = Engine::InputEvent::Kind::KeyDown;
    down.key = Engine::KeyCode::Escape;
    Engine::Input::Post(down);
    Step();
    EXPECT_TRUE(Engine::Input::GetKeyDown(Engine::KeyCode::Escape));
    EXPECT_TRUE(Engine::Input::backKeyDown());
    EXPECT_TRUE(Engine::Input::GetKey(Engine::KeyCode::Escape));
    // The second frame parts the edge from the state: GetKeyDown falls back to false, while GetKey
    // stays true until a KeyUp arrives.
    Step();
    EXPECT_FALSE(Engine::Input::GetKeyDown(Engine::KeyCode::Escape));
    EXPECT_TRUE(Engine::Input::GetKey(Engine::KeyCode::Escape));
    auto up = down;
    up.kind = Engine::InputEvent::Kind::KeyUp;
    Engine::Input::Post(up);
    Step();
    EXPECT_TRUE(Engine::Input::GetKeyUp(Engine::KeyCode::Escape));
    EXPECT_FALSE(Engine::Input::GetKey(Engine::KeyCode::Escape));

    Engine::InputEvent touch;
    touch.kind = Engine::InputEvent::Kind::PointerDown;
    touch.pointer = Engine::InputEvent::kFirstTouch;
    touch.position = {10, 20};
    Engine::Input::Post(touch);
    Step();
    ASSERT_EQ(Engine::Input::touchCount(), 1);
    EXPECT_EQ(Engine::Input::GetTouch(0).phase, Engine::TouchPhase::Began);
    // The same event is reused, so the release carries the same pointer as the press and ends that
    // touch.
    touch.kind = Engine::InputEvent::Kind::PointerUp;
    Engine::Input::Post(touch);
    // An ended touch is still listed for one frame, with phase Ended, and is gone in the frame
    // after.
    Step();
    EXPECT_EQ(Engine::Input::GetTouch(0).phase, Engine::TouchPhase::Ended);
    Step();
    EXPECT_EQ(Engine::Input::touchCount(), 0);
}

} // namespace

namespace {

TEST_F(Events, WhatAMaskHidesIsNotListedAsVisible) {
    auto* canvas = MakeCanvas();
    auto* viewport = MakeBox(canvas, "Viewport", {0, 0}, {200, 200});
    viewport->sceneObject()->AddComponent<RectMask2D>();
    MakeBox(viewport->sceneObject(), "Inside", {0, 0}, {50, 50})->sceneObject()->AddComponent<Image>();
    // Spans 375 to 425 above the mask's centre, while the mask reaches only 100, so no part of it
    // shows.
    MakeBox(viewport->sceneObject(), "Outside", {0, 400}, {50, 50})->sceneObject()->AddComponent<Image>();
    const auto visible = ui().ListVisible();
    EXPECT_NE(std::find(visible.begin(), visible.end(), "Canvas/Viewport/Inside"), visible.end());
    EXPECT_EQ(std::find(visible.begin(), visible.end(), "Canvas/Viewport/Outside"), visible.end());
}

} // namespace
