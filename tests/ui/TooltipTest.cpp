#include "tests/ui/UiTestSupport.h"

#include "engine/platform/Screen.h"
#include "ui/localization/tooltip/VuTooltip.h"

namespace UiTests {
namespace {

using namespace Pemble::Unity::Tooltip;

class TooltipTest : public UiStage {
protected:
    void SetUp() override {
        UiStage::SetUp();
        Engine::Screen::SetResolution(1080, 1920);
        VuTooltipModule::SetSettings(nullptr);   // the shipped settings
        Engine::Prototypes::Register("UI/Tooltips/Plain", [](Engine::SceneObject& root) {
            root.AddComponent<Engine::RectTransform>();
            root.AddComponent<VuTooltip>();
        });
    }
    void TearDown() override {
        VuTooltipModule::SetSettings(nullptr);
        UiStage::TearDown();
    }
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
    const Case cases[] = {
        {900, 1850, PointerPosition::UpperRight},   // upper right, inside the top band (portrait: vertical)
        {900, 1200, PointerPosition::RightUpper},   // upper right, outside the band
        {100, 100, PointerPosition::BottomLeft},
        {100, 500, PointerPosition::LeftBottom},
        {540, 960, PointerPosition::RightUpper},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VuTooltipUtility::PointerFromScreenSpace({c.x, c.y}), c.expected) << c.x << "," << c.y;
    EXPECT_EQ(VuTooltipUtility::RotationFromPointerPosition(PointerPosition::RightUpper).z, -90.0f);
    EXPECT_EQ(VuTooltipUtility::AnchorFromPointerPosition(static_cast<PointerPosition>(9)), (Engine::Vector2{0, 0}));
}

TEST_F(TooltipTest, TapShowsOneTooltipWithItsTextInTheTooltipLayer) {
    auto* activator = Activator();
    Engine::UI::PointerEventData press;
    activator->OnPointerDown(press);
    activator->OnPointerUp(press);
    ASSERT_NE(activator->handle(), nullptr);
    auto handle = activator->handle();
    EXPECT_TRUE(manager->IsIDSpawned("tooltip_plain", "ui://Fullscreen/Overlays.layer"));
    RunFor(0.2f);
    EXPECT_EQ(handle->state(), UIResourceState::Visible);
    auto* second = Activator();
    second->ShowTooltip();
    EXPECT_EQ(handle->state(), UIResourceState::Terminating) << "showing a tooltip closes the open one";
}

TEST_F(TooltipTest, AHideDuringTheInAnimationClosesItOnceVisible) {
    auto* activator = Activator();
    activator->ShowTooltip();
    auto handle = activator->handle();
    ASSERT_EQ(handle->state(), UIResourceState::Initializing) << "the default pop-in is playing";
    activator->HideTooltip();
    RunFor(0.6f);
    EXPECT_EQ(handle->state(), UIResourceState::Terminated);
}

TEST_F(TooltipTest, ADragIsNoTap) {
    auto* activator = Activator();
    Engine::UI::PointerEventData press;
    press.position = {10, 10};
    activator->OnPointerDown(press);
    Engine::UI::PointerEventData release;
    release.position = {12, 10};
    activator->OnPointerUp(release);
    EXPECT_EQ(activator->handle(), nullptr);
}

} // namespace
} // namespace UiTests
