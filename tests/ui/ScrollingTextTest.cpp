// The credits-style scrolling text: it moves where it is drawn (and clipped by
// its viewport), wraps past its limit line, snaps back when dragged beyond its
// start and stops the scroll view then. A picture mid-scroll is kept under
// ZEPH_TEST_PICTURES.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/Screen.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/ScrollRect.h"
#include "tests/support/EngineTest.h"
#include "ui/localization/VuAutoScrollingText.h"

namespace UiTests {
namespace {

using Pemble::Unity::UI::VuAutoScrollingText;

constexpr int kWidth = 1080, kHeight = 1920;
constexpr float kSpeed = 120.0f;
constexpr float kFrame = 1.0f / 60.0f;

// A root canvas with an 800x600 viewport in the middle of the screen (y 660 to 1260), a
// 600x200 text in it at the viewport's centre, and a limit line at the viewport's top
// (upwards) or bottom (downwards).
class ScrollingTextTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Screen::SetResolution(kWidth, kHeight);
        auto* canvas = Engine::SceneObject::Create("Canvas");
        canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Engine::UI::Canvas>();
        viewport = Engine::SceneObject::Create("Viewport", canvas);
        Rect(viewport, {800, 600}, {0, 0});
        viewport->AddComponent<Engine::UI::RectMask2D>();
        limitLine = Rect(Engine::SceneObject::Create("Limit", canvas), {800, 0}, {0, 300});
        auto* textObject = Engine::SceneObject::Create("Credits", viewport);
        text = Rect(textObject, {600, 200}, {0, 0});
        auto* label = textObject->AddComponent<Engine::UI::Text>();
        label->setFontSize(40);
        label->setText("Made by the Zephyra team\nwith thanks to every cat");
        scroller = textObject->AddComponent<VuAutoScrollingText>();
        scroller->speed = kSpeed;
        scroller->limit = limitLine;
        scroller->repeatPosition = Engine::Vector3{0, -400, 0};
        Step();   // the scroller starts and captures its start position
    }
    static Engine::RectTransform* Rect(Engine::SceneObject* object, Engine::Vector2 size, Engine::Vector2 at) {
        auto* rect = object->AddComponent<Engine::RectTransform>();
        rect->sizeDelta = size;
        rect->anchoredPosition = at;
        return rect;
    }
    void Downwards() {
        scroller->upwards = false;
        limitLine->anchoredPosition = Engine::Vector2{0, -300};
        scroller->repeatPosition = Engine::Vector3{0, 400, 0};
    }
    float SecondsUntilWrap() {
        float seconds = 0.0f;
        while (scroller->isFirstScroll && seconds < 20.0f) {
            Step(kFrame);
            seconds += kFrame;
        }
        return seconds;
    }

    Engine::SceneObject* viewport = nullptr;
    Engine::RectTransform* limitLine = nullptr;
    Engine::RectTransform* text = nullptr;
    VuAutoScrollingText* scroller = nullptr;
};

TEST_F(ScrollingTextTest, ItMovesWhereItIsDrawnAndWrapsPastTheLimit) {
    struct Case {
        const char* name;
        bool upwards;
        float offset;
        float wrapSeconds;   // the distance to the wrap over the speed
    };
    const Case cases[] = {
        {"up", true, 0.0f, 400.0f / kSpeed},              // the bottom (860) passes the limit (1260)
        {"up_with_offset", true, 50.0f, 450.0f / kSpeed},  // 50 further
        {"down", false, 0.0f, 400.0f / kSpeed},           // the top (1060) passes below the limit (660)
        {"down_offset_ignored", false, 50.0f, 400.0f / kSpeed},
    };
    for (const auto& c : cases) {
        text->anchoredPosition = Engine::Vector2{0, 0};
        scroller->isFirstScroll = true;
        scroller->upwards = true;
        limitLine->anchoredPosition = Engine::Vector2{0, 300};
        scroller->repeatPosition = Engine::Vector3{0, -400, 0};
        if (!c.upwards) Downwards();
        scroller->offset = c.offset;

        const float drawnBefore = text->worldRect().y;
        RunFor(1.0f, kFrame);
        EXPECT_NEAR(text->worldRect().y - drawnBefore, c.upwards ? kSpeed : -kSpeed, 3.0f) << c.name << ": drawn one second further";
        EXPECT_NEAR(scroller->localPosition().y, c.upwards ? kSpeed : -kSpeed, 3.0f) << c.name;

        const float wrappedAfter = 1.0f + SecondsUntilWrap();
        EXPECT_NEAR(wrappedAfter, c.wrapSeconds, 2 * kFrame) << c.name;
        EXPECT_FALSE(scroller->isFirstScroll) << c.name;
        EXPECT_NEAR(text->anchoredPosition.y, scroller->repeatPosition.y, 0.01f) << c.name << ": restarts from the repeat position";
    }
}

TEST_F(ScrollingTextTest, AfterAWrapAnUpwardTextIsOnItsFirstScrollAgainOnceBackAtItsStartHeight) {
    SecondsUntilWrap();
    ASSERT_FALSE(scroller->isFirstScroll);
    RunFor(300.0f / kSpeed, kFrame);
    EXPECT_FALSE(scroller->isFirstScroll) << "still below its start (-100)";
    RunFor(150.0f / kSpeed, kFrame);
    EXPECT_TRUE(scroller->isFirstScroll) << "climbed past its start";
}

TEST_F(ScrollingTextTest, DraggedBeyondItsStartItSnapsBackAndStopsTheScrollView) {
    auto* view = viewport->AddComponent<Engine::UI::ScrollRect>();
    view->content = text;
    view->movementType = Engine::UI::ScrollRect::MovementType::Unrestricted;
    scroller->scrollRect = view;

    text->anchoredPosition = Engine::Vector2{0, -150};   // the player pulled it down on its first pass
    view->SetVelocity({0, -900});
    Step(kFrame);
    EXPECT_NEAR(text->anchoredPosition.y, 0.0f, 0.01f) << "back at its start";
    EXPECT_EQ(view->velocity(), (Engine::Vector2{0, 0}));

    SecondsUntilWrap();
    text->anchoredPosition = Engine::Vector2{0, -550};   // pulled below the repeat position after the wrap
    view->SetVelocity({0, -900});
    Step(kFrame);
    EXPECT_NEAR(text->anchoredPosition.y, -400.0f, 0.01f) << "after a wrap the repeat position is the snapping point";
    EXPECT_EQ(view->velocity(), (Engine::Vector2{0, 0}));

    text->anchoredPosition = Engine::Vector2{0, -300};   // above the snapping point: left alone
    view->SetVelocity({0, 0});
    Step(kFrame);
    EXPECT_NEAR(text->anchoredPosition.y, -300.0f + kSpeed * kFrame, 0.01f);
}

TEST_F(ScrollingTextTest, ItScrollsAlongItsOwnUpAxis) {
    text->localRotationZ = 90.0f;   // its up axis points left
    const Engine::Rect before = text->worldRect();
    RunFor(0.5f, kFrame);
    const Engine::Rect after = text->worldRect();
    EXPECT_NEAR(after.x - before.x, -kSpeed * 0.5f, 2.0f);
    EXPECT_NEAR(after.y, before.y, 0.01f);
}

TEST_F(ScrollingTextTest, TheScrolledTextIsDrawnClippedToItsViewport) {
    std::string error;
    auto renderer = Engine::SceneRenderer::CreateOffscreen(kWidth, kHeight, &error);
    ASSERT_NE(renderer, nullptr) << error;
    auto installed = renderer->Install();
    RunFor(2.2f, kFrame);   // the text's top (1060 + 264) is past the viewport's top (1260)
    const Engine::Rect drawn = text->worldRect();
    ASSERT_GT(drawn.y + drawn.height, 1300.0f);
    Step(kFrame);
    auto pixels = renderer->ReadPixels();
    ASSERT_NE(pixels, nullptr);
    if (const char* folder = std::getenv("ZEPH_TEST_PICTURES"); folder && *folder)
        pixels->SavePng(std::filesystem::path(folder) / "scrolling_text.png");
    auto lit = [&](int x, int yUp) {
        const auto p = pixels->GetPixel(x, kHeight - 1 - yUp);
        return p.r + p.g + p.b > 1.5f;
    };
    int inside = 0, outside = 0;
    const Engine::Rect now = text->worldRect();
    for (int y = static_cast<int>(now.y); y < static_cast<int>(now.y + now.height); ++y)
        for (int x = static_cast<int>(now.x); x < static_cast<int>(now.x + now.width); ++x)
            (y < 1260 ? inside : outside) += lit(x, y) ? 1 : 0;
    EXPECT_GT(inside, 200) << "the text is drawn where it scrolled to";
    EXPECT_EQ(outside, 0) << "nothing of it above the viewport";
}

} // namespace
} // namespace UiTests
