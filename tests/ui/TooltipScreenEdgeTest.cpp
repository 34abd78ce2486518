// A tooltip whose box is too big for the room beside its anchor stays on the
// screen, a margin from the edge, with its pointer still on the anchor along
// the box's edge. A picture of each case is kept under ZEPH_TEST_PICTURES.
#include "tests/ui/UiTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/platform/Screen.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/localization/tooltip/VuTooltip.h"
#include "ui/localization/tooltip/VuTooltipBubble.h"

namespace UiTests {
namespace {

using namespace Pemble::Unity::Tooltip;

constexpr int kWidth = 1080, kHeight = 1920;
constexpr float kMargin = 16.0f;
const Engine::Color kBoxColour{0.2f, 0.4f, 0.9f, 1.0f};
const Engine::Color kPointerColour{0.9f, 0.3f, 0.2f, 1.0f};

// The game's bubble in plain colours, so the pictures show the box and the pointer apart.
void BuildBubble(Engine::SceneObject& root) {
    VuTooltipBubbleStyle style;
    style.boxColour = kBoxColour;
    style.pointerColour = kPointerColour;
    BuildTooltipBubble(root, style);
}

class TooltipScreenEdgeTest : public UiStage {
protected:
    void SetUp() override {
        UiStage::SetUp();
        Engine::Screen::SetResolution(kWidth, kHeight);
        VuTooltipModule::SetSettings(nullptr);   // the shipped settings: automatic orientation, 10% bands
        Engine::Prototypes::Register("UI/Tooltips/Bubble", &BuildBubble);
        CoverScreenWithCanvas();
    }
    void TearDown() override {
        VuTooltipModule::SetSettings(nullptr);
        UiStage::TearDown();
    }
    VuTooltip* Show(Engine::Vector2 anchor, const std::string& text, std::optional<PointerPosition> corner) {
        VuTooltipEntityData kind;
        kind.id = "bubble";
        kind.prefabPath = "UI/Tooltips/Bubble";
        Hexling::Core::EventParamsInfo args;
        args.Add(VuTooltip::ARG_ANCHOR, anchor);
        args.Add(VuTooltip::ARG_TEXT, text);
        args.Add(VuTooltip::ARG_OVERRIDE_ORIENTATION, corner.has_value());
        if (corner) args.Add(VuTooltip::ARG_ORIENTATION, static_cast<int>(*corner));
        manager->DespawnCategory("tooltip");
        auto handle = manager->Spawn<VuTooltip>(kind.data(), args);
        RunFor(0.4f);   // past the pop-in
        return handle && handle->state() == UIResourceState::Visible ? handle->entity() : nullptr;
    }
    static Engine::Rect Drawn(Engine::Component* c) {
        return static_cast<Engine::RectTransform*>(c->transform())->worldRect();
    }
};

const char* kLong = "Tap Play to start a battle against the next cat of the campaign; win it to earn paw coins.";

TEST_F(TooltipScreenEdgeTest, ABoxStaysInsideTheScreenWithItsPointerOnTheAnchor) {
    struct Case {
        const char* name;
        Engine::Vector2 anchor;
        const char* text;
        std::optional<PointerPosition> corner;   // forced by the caller
        PointerPosition expectedCorner;
        float tipSlack;                          // how far the tip may miss the anchor
    };
    const Case cases[] = {
        // Short texts fit where the quadrant rule puts them.
        {"short_middle", {540, 960}, "Deck", std::nullopt, PointerPosition::RightUpper, 0.5f},
        {"short_top_left", {60, 1880}, "Deck", std::nullopt, PointerPosition::UpperLeft, 0.5f},
        // Too wide for the room beside the anchor: the box goes below (or above) and slides in.
        {"wide_middle", {540, 960}, kLong, std::nullopt, PointerPosition::UpperRight, 0.5f},
        {"wide_low_left", {500, 700}, kLong, std::nullopt, PointerPosition::BottomLeft, 0.5f},
        {"wide_top_band_right_edge", {1040, 1880}, kLong, std::nullopt, PointerPosition::UpperRight, 0.5f},
        // A corner the caller forced is kept; the box still slides in along the pointer's edge.
        {"forced_upper_left_at_right", {900, 1000}, kLong, PointerPosition::UpperLeft, PointerPosition::UpperLeft, 0.5f},
        // An anchor inside the margin: the pointer can only reach the box's end.
        {"anchor_in_margin", {1075, 1000}, kLong, PointerPosition::UpperLeft, PointerPosition::UpperLeft, 60.0f},
    };
    std::string error;
    auto renderer = Engine::SceneRenderer::CreateOffscreen(kWidth, kHeight, &error);
    ASSERT_NE(renderer, nullptr) << error;
    auto installed = renderer->Install();
    for (const auto& c : cases) {
        auto* tooltip = Show(c.anchor, c.text, c.corner);
        ASSERT_NE(tooltip, nullptr) << c.name;
        EXPECT_EQ(tooltip->currentOrientation, c.expectedCorner) << c.name;
        const Engine::Rect box = Drawn(tooltip->tooltipBackground.Get());
        EXPECT_GE(box.x, kMargin - 0.5f) << c.name;
        EXPECT_GE(box.y, kMargin - 0.5f) << c.name;
        EXPECT_LE(box.x + box.width, kWidth - kMargin + 0.5f) << c.name;
        EXPECT_LE(box.y + box.height, kHeight - kMargin + 0.5f) << c.name;
        const auto tip = tooltip->TipPosition();
        EXPECT_NEAR(tip.x, c.anchor.x, c.tipSlack) << c.name;
        EXPECT_NEAR(tip.y, c.anchor.y, 0.5f) << c.name;
        // The pointer sits on the box's edge, within the edge's length.
        const Engine::Rect pointer = Drawn(tooltip->pointerImage.Get());
        const bool onSide = pointer.x >= box.x + box.width - 0.5f || pointer.x + pointer.width <= box.x + 0.5f;
        const bool onTopOrBottom = pointer.y >= box.y + box.height - 0.5f || pointer.y + pointer.height <= box.y + 0.5f;
        ASSERT_NE(onSide, onTopOrBottom) << c.name << ": the pointer is outside the box on exactly one edge";
        if (onSide) {
            EXPECT_GE(pointer.y, box.y - 0.5f) << c.name;
            EXPECT_LE(pointer.y + pointer.height, box.y + box.height + 0.5f) << c.name;
        } else {
            EXPECT_GE(pointer.x, box.x - 0.5f) << c.name;
            EXPECT_LE(pointer.x + pointer.width, box.x + box.width + 0.5f) << c.name;
        }
        EXPECT_LE(std::abs(onSide ? pointer.x - box.x - box.width : pointer.y - box.y - box.height) *
                      std::abs(onSide ? pointer.x + pointer.width - box.x : pointer.y + pointer.height - box.y),
                  1.0f) << c.name << ": the pointer touches the box";

        Step();
        auto pixels = renderer->ReadPixels();
        ASSERT_NE(pixels, nullptr);
        if (const char* folder = std::getenv("ZEPH_TEST_PICTURES"); folder && *folder)
            pixels->SavePng(std::filesystem::path(folder) / (std::string("tooltip_") + c.name + ".png"));
        // The box's colour is drawn at its middle (row 0 is the top of the picture).
        const auto middle = pixels->GetPixel(static_cast<int>(box.x + box.width / 2), kHeight - 1 - static_cast<int>(box.y + 4));
        EXPECT_NEAR(middle.b, kBoxColour.b, 0.05f) << c.name;
    }
}

TEST_F(TooltipScreenEdgeTest, OnAScreenNarrowerThanTheMaximumWidthTheBoxWrapsWithinTheMargins) {
    Engine::Screen::SetResolution(480, 854);
    Step();   // the canvas takes the new screen size
    auto* tooltip = Show({240, 427}, kLong, std::nullopt);
    ASSERT_NE(tooltip, nullptr);
    const Engine::Rect box = Drawn(tooltip->tooltipBackground.Get());
    EXPECT_NEAR(box.x, kMargin, 0.5f);
    EXPECT_NEAR(box.x + box.width, 480 - kMargin, 0.5f);
    EXPECT_FALSE(static_cast<Engine::UI::Text*>(tooltip->tooltipLabel.textComponent())->layout().truncated);
    const auto tip = tooltip->TipPosition();
    EXPECT_NEAR(tip.x, 240.0f, 0.5f);
    EXPECT_NEAR(tip.y, 427.0f, 0.5f);
}

TEST_F(TooltipScreenEdgeTest, ATooltipThatPopsInFromAnActivatorEndsInsideTheScreenToo) {
    auto* object = Engine::SceneObject::Create("PlayButton", screens->sceneObject());
    auto* button = object->AddComponent<Engine::RectTransform>();
    button->sizeDelta = {300, 120};
    button->anchoredPosition = {0, 40};   // the screen's middle, a little higher
    auto* activator = object->AddComponent<VuTooltipActivator>();
    activator->entityData.id = "bubble";
    activator->entityData.prefabPath = "UI/Tooltips/Bubble";
    activator->tooltipText = kLong;
    activator->ShowTooltip();   // with the shipped pop-in
    RunFor(0.6f);
    auto handle = activator->handle();
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(handle->state(), UIResourceState::Visible);
    auto* tooltip = handle->entity();
    const Engine::Rect box = Drawn(tooltip->tooltipBackground.Get());
    EXPECT_GE(box.x, kMargin - 0.5f);
    EXPECT_LE(box.x + box.width, kWidth - kMargin + 0.5f);
    const auto tip = tooltip->TipPosition();
    EXPECT_NEAR(tip.x, 540.0f, 0.5f);
    EXPECT_NEAR(tip.y, 1000.0f, 0.5f);
}

} // namespace
} // namespace UiTests
