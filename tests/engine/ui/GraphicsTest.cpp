/*
 * Checks the sizes that images and texts report and how those sizes reach their rectangles. Image
 * values are read straight after each setter, without running a frame. The text test goes through
 * layout instead: a ContentSizeFitter turns the preferred size into the rectangle, so Step() has
 * to run before the rectangle is read.
 */
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/layout/Fitters.h"
#include "engine/ui/layout/LayoutUtility.h"
#include "tests/support/EngineTest.h"
#include "tests/support/UiBuilders.h"

namespace {

using Engine::Rect;
using namespace Engine::UI;

class Graphics : public TestSupport::EngineTest {};

// The sprite covers its whole texture and has a centred pivot. The casts drop fractions, so pass
// whole numbers to keep the texture and the sprite the same size.
std::shared_ptr<Engine::Sprite> MakeSprite(float w, float h, Engine::SpriteBorder border = {}) {
    auto texture = std::make_shared<Engine::Texture>(static_cast<int>(w), static_cast<int>(h));
    return std::make_shared<Engine::Sprite>(texture, Rect{0, 0, w, h}, Engine::Vector2{0.5f, 0.5f}, border);
}

TEST_F(Graphics, ImagesReportTheirSpriteSizeSliceBordersAndNativeSize) {
    auto* canvas = TestSupport::MakeCanvas();
    auto* rt = TestSupport::MakeBox(canvas, "Icon", {}, {10, 10});
    auto* image = rt->sceneObject()->AddComponent<Image>();
    // The first and third border values are the horizontal ones, 4 + 8 = 12, and the second and
    // fourth the vertical ones, 6 + 10 = 16.
    image->setSprite(MakeSprite(64, 32, {4, 6, 8, 10}));
    EXPECT_FLOAT_EQ(image->preferredWidth(), 64);
    EXPECT_FLOAT_EQ(image->preferredHeight(), 32);
    image->setType(Image::Type::Sliced);
    EXPECT_FLOAT_EQ(image->preferredWidth(), 12);     // the borders: left + right
    EXPECT_FLOAT_EQ(image->preferredHeight(), 16);    // bottom + top
    // Native size comes from the sprite, 64 by 32, even while the sliced type prefers just its
    // borders.
    image->SetNativeSize();
    EXPECT_FLOAT_EQ(rt->rect().width, 64);
    EXPECT_FLOAT_EQ(rt->rect().height, 32);

    image->setType(Image::Type::Simple);
    image->preserveAspect = true;
    rt->sizeDelta = {100, 100};
    // The width of 100 at 2:1 gives a height of 50. The square runs from -50 to 50 around its
    // pivot, so centring leaves 25 below and y is -50 + 25 = -25.
    const Rect drawn = image->drawnRect();             // a 2:1 sprite letterboxed in a square
    EXPECT_FLOAT_EQ(drawn.width, 100);
    EXPECT_FLOAT_EQ(drawn.height, 50);
    EXPECT_FLOAT_EQ(drawn.y, -25);

    image->setFillAmount(1.5f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
    image->setFillAmount(-1);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);
}

TEST_F(Graphics, ATextFittedToItsContentFollowsItsWordsWithRealMetrics) {
    auto* canvas = TestSupport::MakeCanvas();
    auto* text = TestSupport::MakeText(canvas, "Title", "Hi");
    text->setFontSize(40);
    text->setHorizontalOverflow(HorizontalWrapMode::Overflow);
    auto* fitter = text->sceneObject()->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Step();
    auto* rt = text->rectTransform();
    const float shortWidth = rt->rect().width;
    // Must match the text's font size, as the width measured here is compared with the fitted one.
    TextSettings settings;
    settings.fontSize = 40;
    EXPECT_FLOAT_EQ(shortWidth, TextLayout::PreferredWidth("Hi", settings, *Font::Default()));
    EXPECT_NEAR(rt->rect().height, Font::Default()->Face(40, FontStyle::Normal).lineHeight, 1.0f);
    // 18 characters against 2, so even with narrow letters the width should pass three times the
    // old one; the text must stay on one line for that, hence the Overflow mode.
    text->setText("Hi there, Whiskers");
    Step();
    EXPECT_GT(rt->rect().width, shortWidth * 3);
    // The laid-out runs fit the fitted rectangle on one line.
    const auto& layout = text->layout();
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_FALSE(layout.truncated);
    EXPECT_LE(layout.lines[0].width, rt->rect().width);
}

} // namespace
