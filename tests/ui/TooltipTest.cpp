/*
 * Tests tooltips from pointer input to the shown entity: which corner the pointer takes, which
 * options apply, and when a VuTooltipActivator opens, closes or withholds its tooltip. Activators
 * are driven by calling OnPointerDown and OnPointerUp directly, while RunFor carries the tooltip
 * through its animations and handle() gives access to its state. The last tests put an activator
 * on a Button, whose click event it can take over and hand back. Settings are shared by the whole
 * tooltip module, so the fixture resets them before and after every test.
 */
#include "tests/ui/UiTestSupport.h"

#include "engine/platform/Screen.h"
#include "engine/ui/controls/Button.h"
#include "ui/localization/tooltip/VuTooltip.h"

namespace UiTests {
namespace {

using namespace Pemble::Unity::Tooltip;

class TooltipTest : public UiStage {
protected:
    void SetUp() override {
        UiStage::SetUp();
        // The portrait size fixes the coordinates used below: the centre is at 540, 960.
        Engine::Screen::SetResolution(1080, 1920);
        VuTooltipModule::SetSettings(nullptr);   // the shipped settings
        // A bare tooltip without box or label, enough for testing state and position.
        Engine::Prototypes::Register("UI/Tooltips/Plain", [](Engine::SceneObject& root) {
            root.AddComponent<Engine::RectTransform>();
            root.AddComponent<VuTooltip>();
        });
    }
    void TearDown() override {
        VuTooltipModule::SetSettings(nullptr);
        UiStage::TearDown();
    }
    // With overrideShowOptions set, the activator's own tapShow counts and not the one of its
    // kind.
    VuTooltipActivator* Activator() {
        auto* object = Engine::SceneObject::Create("CardButton");
        object->AddComponent<Engine::RectTransform>();
        auto* activator = object->AddComponent<VuTooltipActivator>();
        activator->entityData.id = "plain";
        activator->entityData.prefabPath = "UI/Tooltips/Plain";
        activator->tooltipText = "Tap a card";
        activator->overrideShowOptions = true;
        activator->tapShow = true;
        return activator;
    }
};

TEST_F(TooltipTest, PointerCornerFollowsTheQuadrantAndTheEdgeBands) {
    ASSERT_NE(VuTooltipModule::Settings(), nullptr);
    struct Case { float x, y; PointerPosition expected; };
    // With bands of 10%, the top one starts at 1728 and the bottom one ends at 192. So 1850 and
    // 100 lie in a band and give an upper or bottom corner, while 1200 and 500 give a right or
    // left one. The exact centre counts as upper right.
    const Case cases[] = {
        {900, 1850, PointerPosition::UpperRight},   // upper right, inside the top band (portrait: vertical)
        {900, 1200, PointerPosition::RightUpper},   // upper right, outside the band
        {100, 100, PointerPosition::BottomLeft},
        {100, 500, PointerPosition::LeftBottom},
        {540, 960, PointerPosition::RightUpper},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VuTooltipUtility::PointerFromScreenSpace({c.x, c.y}), c.expected) << c.x << "," << c.y;
    // World points are projected by the camera first (100 pixels a unit, its centre at the screen's).
    const Engine::WorldView camera;
    // 540 + 3.6 * 100 = 900 and 960 + 8.9 * 100 = 1850, the first screen case again. The next
    // point works out to 100, 100, the third.
    EXPECT_EQ(VuTooltipUtility::PointerFromWorldSpace({3.6f, 8.9f, 0.0f}, camera), PointerPosition::UpperRight);
    EXPECT_EQ(VuTooltipUtility::PointerFromWorldSpace({-4.4f, -8.6f, 0.0f}, camera), PointerPosition::BottomLeft);
    EXPECT_EQ(VuTooltipUtility::RotationFromPointerPosition(PointerPosition::RightUpper).z, -90.0f);
    // A value outside the enumeration falls back to the zero anchor.
    EXPECT_EQ(VuTooltipUtility::AnchorFromPointerPosition(static_cast<PointerPosition>(9)), (Engine::Vector2{0, 0}));
}

TEST_F(TooltipTest, TheKindsDefaultsBecomeTheActivatorsOwnOptions) {
    auto* activator = Activator();
    activator->entityData.showTime = 4.0f;
    activator->entityData.holdShow = true;
    activator->entityData.tapHide = true;
    activator->entityData.bypassAnimation = true;
    // Copies the kind's options over the activator's own, including the tapShow that Activator()
    // had set: the kind leaves it off, hence the false for TapShow below.
    activator->SetDefaultEntityValues();
    activator->overrideAnimations = activator->overrideTimeOptions = activator->overrideShowOptions = activator->overrideHideOptions = true;
    activator->entityData = {};   // the kind changes afterwards: the activator keeps what it copied
    EXPECT_EQ(activator->ShowTime(), 4.0f);
    EXPECT_TRUE(activator->HoldShow());
    EXPECT_FALSE(activator->TapShow());
    EXPECT_TRUE(activator->TapHide());
    EXPECT_TRUE(activator->BypassAnimation());
    // Without the override the getter reads the kind again, which has been reset, so the copied
    // true no longer counts.
    activator->overrideAnimations = false;
    EXPECT_FALSE(activator->BypassAnimation());
    activator->DebugUIElement("pressed the card");
    EXPECT_TRUE(logs().Contains("pressed the card"));
}

TEST_F(TooltipTest, TapShowsOneTooltipWithItsTextInTheTooltipLayer) {
    auto* activator = Activator();
    Engine::UI::PointerEventData press;
    // The same event data for press and release means the pointer did not move, which makes it a
    // tap.
    activator->OnPointerDown(press);
    activator->OnPointerUp(press);
    ASSERT_NE(activator->handle(), nullptr);
    auto handle = activator->handle();
    EXPECT_TRUE(manager->IsIDSpawned("tooltip_plain", "ui://Fullscreen/Overlays.layer"));
    RunFor(0.2f);
    EXPECT_EQ(handle->state(), UIResourceState::Visible);
    auto* second = Activator();
    second->ShowTooltip();
    // No time has passed since the second tooltip was shown, so the first one is still on its way
    // out.
    EXPECT_EQ(handle->state(), UIResourceState::Terminating) << "showing a tooltip closes the open one";
}

TEST_F(TooltipTest, AHideDuringTheInAnimationClosesItOnceVisible) {
    auto* activator = Activator();
    activator->ShowTooltip();
    auto handle = activator->handle();
    // The hide has to arrive before the tooltip is visible, otherwise the test would cover an
    // ordinary close.
    ASSERT_EQ(handle->state(), UIResourceState::Initializing) << "the default pop-in is playing";
    activator->HideTooltip();
    // Long enough for the rest of the pop-in and for the closing that was held back until then.
    RunFor(0.6f);
    EXPECT_EQ(handle->state(), UIResourceState::Terminated);
}

TEST_F(TooltipTest, ADragIsNoTap) {
    auto* activator = Activator();
    Engine::UI::PointerEventData press;
    press.position = {10, 10};
    activator->OnPointerDown(press);
    Engine::UI::PointerEventData release;
    // Two units of movement already rule out a tap.
    release.position = {12, 10};
    activator->OnPointerUp(release);
    EXPECT_EQ(activator->handle(), nullptr);
}

TEST_F(TooltipTest, ATooltipShowsOnItsButtonWhereverTheButtonIsLaidOut) {
    // Anchor, pivot and offset vary together, so a position taken from the offset alone would be
    // right for some layouts and wrong for others.
    struct Case { const char* name; Engine::Vector2 anchor, pivot, anchoredPosition; };
    const Case cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}},
        {"lower left", {0, 0}, {0, 0}, {60, 120}},
        {"upper right, pivot at a corner", {1, 1}, {1, 1}, {-40, -300}},
    };
    for (const auto& c : cases) {
        auto* activator = Activator();
        auto* button = static_cast<Engine::RectTransform*>(activator->transform());
        // Parented without keeping the world position; the anchors and offset set next decide
        // where the button lies.
        activator->sceneObject()->SetParent(screens->sceneObject(), false);
        button->anchorMin = button->anchorMax = c.anchor;
        button->pivot = c.pivot;
        button->sizeDelta = {200, 80};
        button->anchoredPosition = c.anchoredPosition;
        activator->ShowTooltip();
        RunFor(0.6f);
        auto handle = activator->handle();
        ASSERT_NE(handle, nullptr) << c.name;
        ASSERT_EQ(handle->state(), UIResourceState::Visible) << c.name;
        const Engine::Rect target = button->worldRect();
        const auto* tip = static_cast<Engine::RectTransform*>(handle->entity()->transform());
        const Engine::Rect drawn = tip->worldRect();
        // The tooltip's centre has to be on the button's pivot point, not its middle. For the
        // pivot 1, 1 that is the upper right corner of the 200 by 80 button.
        EXPECT_NEAR(drawn.x + drawn.width / 2, target.x + target.width * c.pivot.x, 0.5f) << c.name;
        EXPECT_NEAR(drawn.y + drawn.height / 2, target.y + target.height * c.pivot.y, 0.5f) << c.name;
        // Closes this tooltip before the next case shows its own.
        activator->HideTooltip();
        RunFor(0.6f);
    }
}

struct ButtonWithTooltip {
    Engine::UI::Button* button;
    VuTooltipActivator* activator;
    int clicks = 0;
};

TEST_F(TooltipTest, AHoldTooltipOnAButtonClicksOnAShortPressAndShowsOnALongOne) {
    auto* object = Engine::SceneObject::Create("ShopButton");
    object->AddComponent<Engine::RectTransform>();
    // The activator is filled in later, because the click listener has to be on the button before
    // the activator takes the event over.
    ButtonWithTooltip b{object->AddComponent<Engine::UI::Button>(), nullptr};
    b.button->onClick.AddListener([&b] { ++b.clicks; });
    b.activator = object->AddComponent<VuTooltipActivator>();
    b.activator->entityData.id = "plain";
    b.activator->entityData.prefabPath = "UI/Tooltips/Plain";
    b.activator->overrideShowOptions = true;
    b.activator->holdShow = true;
    b.activator->overrideTimeOptions = true;
    b.activator->showTime = 0.3f;
    // The options were set after the component was added, so enabling it again makes it act on
    // them.
    b.activator->SetEnabled(false);
    b.activator->SetEnabled(true);   // takes the button's event when enabled

    b.button->onClick.Invoke();
    EXPECT_EQ(b.clicks, 0) << "the button's own event is held by the activator";

    Engine::UI::PointerEventData press;
    b.activator->OnPointerDown(press);
    // 0.1 s is below the show time of 0.3 s, so the release counts as a click, which the activator
    // passes on to the held event.
    RunFor(0.1f);
    b.activator->OnPointerUp(press);
    EXPECT_EQ(b.clicks, 1) << "a short press is a click";
    EXPECT_EQ(b.activator->handle(), nullptr);

    b.activator->OnPointerDown(press);
    // 0.5 s is past the 0.3 s, so the tooltip appears while the pointer is still down.
    RunFor(0.5f);
    ASSERT_NE(b.activator->handle(), nullptr) << "holding past the show time shows the tooltip";
    b.activator->OnPointerUp(press);
    EXPECT_EQ(b.clicks, 1) << "releasing after the tooltip showed does not click";

    // Deactivating the object disables the activator along with it, without calling SetEnabled.
    object->SetActive(false);
    b.button->onClick.Invoke();
    EXPECT_EQ(b.clicks, 2) << "disabled, the activator hands the button its event back";
    object->SetActive(true);
    b.button->onClick.Invoke();
    EXPECT_EQ(b.clicks, 2) << "and takes it over again when enabled";
}

TEST_F(TooltipTest, ADynamicTooltipShowsOnlyWhileItsButtonIsNotInteractable) {
    auto* object = Engine::SceneObject::Create("LockedButton");
    object->AddComponent<Engine::RectTransform>();
    auto* button = object->AddComponent<Engine::UI::Button>();
    int clicks = 0;
    button->onClick.AddListener([&clicks] { ++clicks; });
    button->SetInteractable(false);
    auto* activator = object->AddComponent<VuTooltipActivator>();
    activator->entityData.id = "plain";
    activator->entityData.prefabPath = "UI/Tooltips/Plain";
    // Neither tapShow nor holdShow is set here: being dynamic on a locked button is what lets the
    // tap show the tooltip.
    activator->isDynamic = true;
    activator->SetEnabled(false);
    activator->SetEnabled(true);

    Engine::UI::PointerEventData press;
    activator->OnPointerDown(press);
    activator->OnPointerUp(press);
    ASSERT_NE(activator->handle(), nullptr) << "a tap on the locked button explains why";
    // Time for the first tooltip to go away, so that the null handle expected later speaks for the
    // second tap.
    RunFor(2.0f);

    button->SetInteractable(true);
    // One frame lets the activator notice that the button has become interactable.
    Step();
    activator->OnPointerDown(press);
    activator->OnPointerUp(press);
    EXPECT_EQ(activator->handle(), nullptr);
    // Invoked directly, the button reaches its own listener again, so the activator no longer
    // holds its event.
    button->onClick.Invoke();
    EXPECT_EQ(clicks, 1) << "an interactable button keeps clicking";
}

} // namespace
} // namespace UiTests
