/*
 * Checks the screenshot backdrop from capture to clean-up, and the texture resizing on its own.
 * The capture test renders offscreen, asks for a picture, lets a frame pass and then inspects the
 * texture, the blur material and the hidden group. The resize test needs no scene.
 */
#include <gtest/gtest.h>

#include "engine/render/SceneRenderer.h"
#include "engine/scene/RectTransform.h"
#include "tests/support/EngineTest.h"
#include "ui/widgets/VuScreenshotUtil.h"

namespace UiTests {
namespace {

using Pemble::Unity::UI::VuScreenshotUtil;

class ScreenshotTest : public TestSupport::EngineTest {};

TEST_F(ScreenshotTest, CaptureShowsAnEighthSizedBlurredBackdrop) {
    struct Case { int w, h, expectedW, expectedH; };
    // Sizes are divided by 8 and rounded down: 1001 / 8 = 125.125 becomes 125.
    for (const Case c : {Case{2400, 1080, 300, 135}, Case{1000, 1001, 125, 125}}) {
        std::string error;
        auto renderer = Engine::SceneRenderer::CreateOffscreen(c.w, c.h, &error);
        ASSERT_NE(renderer, nullptr) << error;
        auto installed = renderer->Install();
        auto* object = Engine::SceneObject::Create("Backdrop");
        object->AddComponent<Engine::RectTransform>();
        auto* image = object->AddComponent<Engine::UI::Image>();
        auto* hidden = Engine::SceneObject::Create("Hud")->AddComponent<Engine::UI::CanvasGroup>();
        auto* util = object->AddComponent<VuScreenshotUtil>();
        util->canvasGroupToHide = hidden;
        Step();
        util->CaptureScreen(false);
        // The request is followed by a whole frame before the texture is read.
        Step();
        ASSERT_NE(util->tex, nullptr);
        EXPECT_EQ(util->tex->width(), c.expectedW);
        EXPECT_EQ(util->tex->height(), c.expectedH);
        EXPECT_EQ(image->material, util->blurMaterial);
        // A missing property counts as 0 and fails the check.
        EXPECT_EQ(util->blurMaterial->GetFloat("_Size").value_or(0), 0.75f);
        EXPECT_EQ(hidden->alpha, 0.0f);
        util->SetEnabled(false);
        EXPECT_EQ(hidden->alpha, 1.0f) << "disabling shows the hidden part again";
        Engine::Object::Destroy(object);
        Step();
    }
}

TEST_F(ScreenshotTest, ResamplingFilters) {
    Engine::Texture source(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) source.SetPixel(x, y, Engine::Color{x / 3.0f, y / 3.0f, 0, 1});
    auto nearest = VuScreenshotUtil::ResizeTexture(source, VuScreenshotUtil::ImageFilterMode::Nearest, 0.5f);
    ASSERT_EQ(nearest->width(), 2);
    EXPECT_NEAR(nearest->GetPixel(1, 0).r, 2 / 3.0f, 0.01f) << "x = 2 reads column 2";
    auto average = VuScreenshotUtil::ResizeTexture(source, VuScreenshotUtil::ImageFilterMode::Average, 0.5f);
    EXPECT_GT(average->GetPixel(1, 1).r, 1 / 3.0f);
    EXPECT_LT(average->GetPixel(1, 1).r, 1.0f);
    auto grown = VuScreenshotUtil::ResizeTexture(source, VuScreenshotUtil::ImageFilterMode::Biliner, 2.0f);
    EXPECT_EQ(grown->width(), 8);
    // At twice the size, pixel 1 reads from x = 0.5, halfway between red 0 and 1/3.
    EXPECT_NEAR(grown->GetPixel(1, 0).r, 0.5f / 3.0f, 0.01f);
}

} // namespace
} // namespace UiTests
