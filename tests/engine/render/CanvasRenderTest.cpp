/*
 * Builds small UI canvases, draws them off screen and probes single pixels to check sorting, group
 * alpha, clipping, sliced and filled images, and text. The fixture makes the screen and the render
 * target the same size, so one canvas unit covers one target pixel. Boxes are placed from the
 * canvas centre with y up, while probes count from the top left with y down: a centre of (cx, cy)
 * lands on pixel (100 + cx, 100 - cy). Each test builds its objects first and then takes a frame,
 * which steps the engine before drawing.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineTest.h"
#include "tests/support/UiBuilders.h"

namespace {

using Engine::Color32;
using Engine::UI::Image;
using TestSupport::MakeBox;
using TestSupport::MakeCanvas;

// Alpha is not compared. The tolerance absorbs rounding in blending, such as half of 255 coming
// out as 127 or 128.
bool Near(Color32 a, Color32 b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

constexpr Color32 kBlack{0, 0, 0, 255};

// A 200x200 screen; target pixels (x right, y down) are what the probes read.
class CanvasDrawing : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        // The base fixture comes first, as the screen, the renderer and the sprite are set up on
        // top of it.
        EngineTest::SetUp();
        Engine::Screen::SetResolution(200, 200);
        renderer = Engine::SceneRenderer::CreateOffscreen(200, 200);
        renderer->backgroundColor = {0, 0, 0, 1};
        // An all-white sprite times the image's colour gives exactly that colour, so probes can
        // expect the tint itself.
        white = Engine::Sprite::Create(std::make_shared<Engine::Texture>(8, 8, Color32{255, 255, 255, 255}));
    }
    Image* Box(Engine::SceneObject* parent, const char* name, Engine::Vector2 centre, Engine::Vector2 size, Engine::Color color) {
        auto* image = MakeBox(parent, name, centre, size)->sceneObject()->AddComponent<Image>();
        image->setSprite(white);
        image->setColor(color);
        return image;
    }
    std::shared_ptr<Engine::Texture> Frame() {
        // The step lets the engine process the new objects before they are drawn. The renderer is
        // not installed into the engine loop here, so the frame has to be asked for explicitly.
        Step();
        renderer->RenderFrame();
        return renderer->ReadPixels();
    }
    std::unique_ptr<Engine::SceneRenderer> renderer;
    std::shared_ptr<Engine::Sprite> white;
};

// Red spans x 50..150 and green 70..170, so both cover the centre pixel and the canvas order
// decides. Red's canvas is created first yet wins with order 5 over 0, which rules out creation
// order as the reason.
TEST_F(CanvasDrawing, SortingOrderTintAndGroupAlpha) {
    auto* back = MakeCanvas("Back", 5);
    auto* front = MakeCanvas("Front", 0);
    Box(back, "Red", {0, 0}, {100, 100}, {1, 0, 0, 1});          // higher order: drawn over the other canvas
    Box(front, "Green", {20, 0}, {100, 100}, {0, 1, 0, 1});
    auto* faded = MakeCanvas("Faded", 9);
    // The alpha sits on the canvas object while the blue box itself is opaque, so the half blue
    // proves that the group reaches its children.
    faded->AddComponent<Engine::UI::CanvasGroup>()->alpha = 0.5f;
    Box(faded, "Blue", {0, 80}, {40, 20}, {0, 0, 1, 1});          // screen y up: near the top of the picture
    const auto frame = Frame();
    EXPECT_TRUE(Near(frame->GetPixel32(100, 100), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(frame->GetPixel32(160, 100), {0, 255, 0, 255}));   // only the green box reaches there
    EXPECT_TRUE(Near(frame->GetPixel32(100, 20), {0, 0, 128, 255}));    // half the blue over black
    EXPECT_TRUE(Near(frame->GetPixel32(5, 5), kBlack));
}

TEST_F(CanvasDrawing, MasksClipTheirChildren) {
    auto* canvas = MakeCanvas();
    auto* viewport = MakeBox(canvas, "Viewport", {0, 0}, {60, 60});
    viewport->sceneObject()->AddComponent<Engine::UI::RectMask2D>();
    // The content alone would span 10..190 both ways, so the two black probes below would be
    // yellow without the mask. The viewport keeps 70..130.
    Box(viewport->sceneObject(), "Content", {0, 0}, {180, 180}, {1, 1, 0, 1});
    const auto frame = Frame();
    EXPECT_TRUE(Near(frame->GetPixel32(100, 100), {255, 255, 0, 255}));
    EXPECT_TRUE(Near(frame->GetPixel32(128, 100), {255, 255, 0, 255}));
    EXPECT_TRUE(Near(frame->GetPixel32(135, 100), kBlack));          // past the viewport's edge at 130
    EXPECT_TRUE(Near(frame->GetPixel32(100, 20), kBlack));
}

TEST_F(CanvasDrawing, SlicedAndFilledImages) {
    auto frameTexture = std::make_shared<Engine::Texture>(6, 6, Color32{0, 0, 255, 255});
    // Point filtering keeps the stretched texels pure blue or red; smooth filtering would mix the
    // two near the border and upset the probes.
    frameTexture->filterMode = Engine::FilterMode::Point;
    for (int y = 2; y < 4; ++y)
        for (int x = 2; x < 4; ++x) frameTexture->SetPixel32(x, y, {255, 0, 0, 255});
    auto bordered = std::make_shared<Engine::Sprite>(frameTexture, Engine::Rect{0, 0, 6, 6}, Engine::Vector2{0.5f, 0.5f},
                                                     Engine::SpriteBorder{2, 2, 2, 2});
    auto* canvas = MakeCanvas();
    auto* panel = MakeBox(canvas, "Panel", {-50, 0}, {80, 120})->sceneObject()->AddComponent<Image>();
    panel->setSprite(bordered);
    panel->setType(Image::Type::Sliced);
    auto* bar = Box(canvas, "Bar", {50, 0}, {80, 20}, {1, 1, 1, 1});
    bar->setType(Image::Type::Filled);
    bar->fillMethod = Image::FillMethod::Horizontal;
    // A quarter of 80 pixels is 20, so the fill covers x 110..130: the probe at 115 is lit and the
    // one at 135 is not.
    bar->setFillAmount(0.25f);
    const auto frame = Frame();
    // The panel spans x 10..90: its border stays two pixels wide however far it is stretched.
    EXPECT_TRUE(Near(frame->GetPixel32(11, 100), {0, 0, 255, 255}));
    // The border covers x 10 and 11, so 13 is already centre. Stretched as a whole, the 2 of 6
    // border texels would take about 27 of the 80 pixels and this probe would be blue.
    EXPECT_TRUE(Near(frame->GetPixel32(13, 100), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(frame->GetPixel32(50, 41), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(frame->GetPixel32(50, 100), {255, 0, 0, 255}));
    // The bar spans x 110..190; a quarter of it is filled from the left.
    EXPECT_TRUE(Near(frame->GetPixel32(115, 100), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(frame->GetPixel32(135, 100), kBlack));
}

// Sliced pieces on fractional pixels still meet: no dark seam between the middle and a border.
TEST_F(CanvasDrawing, ASlicedImageOnFractionalPixelsHasNoSeams) {
    // Everything is white over a black background, so any darker pixel in the scanned lines is a
    // gap between two pieces.
    auto plain = std::make_shared<Engine::Sprite>(std::make_shared<Engine::Texture>(6, 6, Color32{255, 255, 255, 255}), Engine::Rect{0, 0, 6, 6},
                                                  Engine::Vector2{0.5f, 0.5f}, Engine::SpriteBorder{2, 2, 2, 2});
    const float offsets[] = {0.0f, 0.3f, 0.5f, 0.6f, 0.96f};
    for (const float offset : offsets) {
        auto* canvas = MakeCanvas();
        auto* panel = MakeBox(canvas, "Panel", {offset, offset}, {97.3f, 41.7f})->sceneObject()->AddComponent<Image>();
        panel->setSprite(plain);
        panel->setType(Image::Type::Sliced);
        const auto frame = Frame();
        // At offset 0 the panel spans about x 51.35..148.65 and y 79.15..120.85, and at 0.96 it
        // shifts by almost a pixel. The scanned ranges stay inside it for each offset, clear of
        // the partly covered outer edge, yet still cross both borders.
        for (int x = 54; x <= 146; ++x) EXPECT_TRUE(Near(frame->GetPixel32(x, 100), {255, 255, 255, 255})) << "x " << x << ", offset " << offset;
        for (int y = 82; y <= 118; ++y) EXPECT_TRUE(Near(frame->GetPixel32(100, y), {255, 255, 255, 255})) << "y " << y << ", offset " << offset;
        // Removed before the next round, or the earlier white panel would lie under the next one
        // and hide its seams.
        Engine::Object::DestroyImmediate(canvas);
    }
}

TEST_F(CanvasDrawing, ASlicedImageWithoutItsCentreShowsWhatIsBehindIt) {
    auto frameTexture = std::make_shared<Engine::Texture>(6, 6, Color32{0, 0, 255, 255});
    frameTexture->filterMode = Engine::FilterMode::Point;
    for (int y = 2; y < 4; ++y)
        for (int x = 2; x < 4; ++x) frameTexture->SetPixel32(x, y, {255, 0, 0, 255});
    auto bordered = std::make_shared<Engine::Sprite>(frameTexture, Engine::Rect{0, 0, 6, 6}, Engine::Vector2{0.5f, 0.5f},
                                                     Engine::SpriteBorder{2, 2, 2, 2});
    auto* canvas = MakeCanvas();
    // Added before the frame, so it is drawn beneath it; it fills the whole screen, which makes
    // green the colour of every opening.
    Box(canvas, "Behind", {0, 0}, {200, 200}, {0, 1, 0, 1});
    auto* frameImage = MakeBox(canvas, "Frame", {0, 0}, {80, 120})->sceneObject()->AddComponent<Image>();
    frameImage->setSprite(bordered);
    frameImage->setType(Image::Type::Sliced);
    frameImage->fillCenter = false;
    const auto frame = Frame();
    // The frame spans x 60..140, y 40..160: borders drawn, the middle left to the green behind.
    EXPECT_TRUE(Near(frame->GetPixel32(61, 100), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(frame->GetPixel32(100, 41), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(frame->GetPixel32(139, 159), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(frame->GetPixel32(100, 100), {0, 255, 0, 255}));
    // Two pixels past the border's inner edge at 62, to show that the opening starts right there
    // and not just near the middle.
    EXPECT_TRUE(Near(frame->GetPixel32(64, 100), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(frame->GetPixel32(30, 100), {0, 255, 0, 255}));
}

TEST_F(CanvasDrawing, TextIsDrawnInsideItsRectangle) {
    auto* canvas = MakeCanvas();
    auto* text = TestSupport::MakeText(canvas, "Label", "Meow <b>meow</b>", {160, 40});
    text->setFontSize(18);
    const auto frame = Frame();
    int inside = 0, outside = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            // Faint antialiased edges fall below the threshold and count neither as inside nor as
            // outside.
            if (frame->GetPixel32(x, y).r < 128) continue;
            (x >= 20 && x < 180 && y >= 80 && y < 120 ? inside : outside)++;
        }
    // A lower bound on the lit pixels, since a blank frame would also have none outside.
    EXPECT_GT(inside, 60);
    EXPECT_EQ(outside, 0);
}

TEST_F(CanvasDrawing, TextIsDrawnWithItsOwnFont) {
    // A font whose face cannot be opened measures with fixed metrics and draws nothing:
    // the renderer takes the text's font, not a default of its own.
    Engine::LogCapture logs;
    auto* canvas = MakeCanvas();
    auto* text = TestSupport::MakeText(canvas, "Label", "Meow", {160, 40});
    text->setFontSize(18);
    text->setFont(std::make_shared<Engine::UI::Font>(Engine::UI::Font::Files{"/nonexistent/Missing.ttf", {}, {}, {}}, "Missing"));
    const auto frame = Frame();
    int lit = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) lit += frame->GetPixel32(x, y).r >= 128 ? 1 : 0;
    EXPECT_EQ(lit, 0);
    // The count is exact: the failure is reported once, not again for each use of the font.
    EXPECT_EQ(logs.Count(Engine::LogLevel::Error, "Could not open the font \"Missing\""), 1u);
}

} // namespace
