#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/TextRaster.h"
#include "engine/render/GameWindow.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/EngineTest.h"

namespace {

using Engine::Color;
using Engine::Color32;
using Engine::DrawList;
using Engine::Rect;
using Engine::Texture;

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color kBlack{0, 0, 0, 1};

std::shared_ptr<Texture> Solid(int w, int h, Color32 c) { return std::make_shared<Texture>(w, h, c); }

bool Near(Color32 a, Color32 b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

class Drawing : public ::testing::Test {
protected:
    Engine::RenderTexture target{64, 64};
    Color32 Probe(int x, int y) { return last->GetPixel32(x, y); }
    void Render(const DrawList& list) {
        target.Clear(kBlack);
        target.Draw(list);
        last = target.ReadPixels();
    }
    std::shared_ptr<Texture> last;
};

TEST_F(Drawing, MaterialsTintGrayAndBlur) {
    auto white = Solid(8, 8, kWhite);
    auto red = Solid(8, 8, kRed);
    auto tinted = Engine::Material::Create(Engine::Material::kTintedShader);
    tinted->SetColor("_Color", {1, 0.5f, 1, 1});
    tinted->SetColor("_MultiplyColor", {0, 1, 1, 1});
    auto defaultWithColor = Engine::Material::Create(Engine::Material::kDefaultShader);
    defaultWithColor->SetColor("_Color", {1, 0, 0, 1});
    defaultWithColor->SetColor("_MultiplyColor", {0, 0, 0, 1});    // only the tinted shader reads it
    auto gray = Engine::Material::Create(Engine::Material::kGrayscaleShader);
    DrawList list;
    list.DrawTexture(white, {}, {0, 0, 16, 16}, Color::white(), tinted);
    list.DrawTexture(white, {}, {16, 0, 16, 16}, Color::white(), defaultWithColor);
    list.DrawTexture(red, {}, {32, 0, 16, 16}, Color::white(), gray);
    list.DrawTexture(white, {}, {48, 0, 16, 16}, {0, 1, 0, 0.5f});    // vertex colour with half alpha over black
    Render(list);
    EXPECT_TRUE(Near(Probe(8, 8), {0, 128, 255, 255})) << int(Probe(8, 8).g);
    EXPECT_TRUE(Near(Probe(24, 8), kRed));
    EXPECT_TRUE(Near(Probe(40, 8), {76, 76, 76, 255})) << int(Probe(40, 8).r);
    EXPECT_TRUE(Near(Probe(56, 8), {0, 128, 0, 255}));

    auto stripe = Solid(16, 16, {0, 0, 0, 255});
    for (int y = 0; y < 16; ++y) stripe->SetPixel32(8, y, kWhite);
    auto blur = Engine::Material::Create(Engine::Material::kBlurShader);
    blur->SetFloat("_Radius", 2);
    DrawList blurred;
    blurred.DrawTexture(stripe, {}, {0, 0, 16, 16}, Color::white(), blur);
    blurred.DrawTexture(stripe, {}, {32, 0, 16, 16});
    Render(blurred);
    EXPECT_GT(Probe(6, 8).r, 20);              // the white line spreads to its neighbours
    EXPECT_LT(Probe(8, 8).r, 200);
    EXPECT_EQ(Probe(38, 8).r, 0);              // the same texture without the material stays sharp
    EXPECT_EQ(Probe(40, 8).r, 255);
}

// A sprite of a sheet drawn grey or blurred still shows its own part of the sheet, not the sheet.
TEST_F(Drawing, AGrayOrBlurredSpriteDrawsOnlyItsPartOfTheSheet) {
    auto sheet = Solid(16, 8, kRed);
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 16; ++x) sheet->SetPixel32(x, y, kWhite);   // the right half: the sprite
    for (const std::string_view shader : {Engine::Material::kGrayscaleShader, Engine::Material::kBlurShader}) {
        SCOPED_TRACE(std::string(shader));
        auto material = Engine::Material::Create(shader);
        material->SetFloat("_Radius", 1);
        DrawList list;
        list.DrawTexture(sheet, {8, 0, 8, 8}, {0, 0, 32, 32}, Color::white(), material);
        Render(list);
        EXPECT_TRUE(Near(Probe(16, 16), kWhite)) << int(Probe(16, 16).r) << "," << int(Probe(16, 16).g);
        EXPECT_TRUE(Near(Probe(10, 16), kWhite)) << "the sheet's other half was drawn";
    }
}

TEST_F(Drawing, AnUnknownShaderDrawsAsDefaultAndWarnsOnce) {
    Engine::LogCapture logs;
    auto odd = Engine::Material::Create("Custom/Sparkle");
    DrawList list;
    list.DrawTexture(Solid(4, 4, kBlue), {}, {0, 0, 32, 32}, Color::white(), odd);
    list.DrawTexture(Solid(4, 4, kBlue), {}, {32, 0, 32, 32}, Color::white(), odd);
    Render(list);
    Render(list);
    EXPECT_TRUE(Near(Probe(10, 10), kBlue));
    EXPECT_EQ(logs.Count(Engine::LogLevel::Warning, "Unknown shader \"Custom/Sparkle\""), 1u);
}

TEST_F(Drawing, ClipRectanglesCutDrawsAndSlicedBordersKeepTheirSize) {
    DrawList list;
    list.FillRect({0, 0, 64, 64}, {1, 0, 0, 1}, Rect{10, 10, 20, 20});
    Render(list);
    EXPECT_TRUE(Near(Probe(15, 15), kRed));
    EXPECT_TRUE(Near(Probe(5, 15), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(Probe(35, 15), {0, 0, 0, 255}));

    // A 6x6 sprite: a 2-pixel blue frame around a red centre, stretched to 60x40.
    auto frame = Solid(6, 6, kBlue);
    frame->filterMode = Engine::FilterMode::Point;
    for (int y = 2; y < 4; ++y)
        for (int x = 2; x < 4; ++x) frame->SetPixel32(x, y, kRed);
    Engine::Sprite sprite(frame, {0, 0, 6, 6}, {0.5f, 0.5f}, {2, 2, 2, 2});
    DrawList sliced;
    Engine::AppendSliced(sliced, sprite, {2, 2, 60, 40}, Color::white(), nullptr, std::nullopt);
    Render(sliced);
    EXPECT_TRUE(Near(Probe(2, 20), kBlue));       // left border, two pixels wide
    EXPECT_TRUE(Near(Probe(3, 20), kBlue));
    EXPECT_TRUE(Near(Probe(5, 20), kRed));        // the centre starts right after it
    EXPECT_TRUE(Near(Probe(32, 3), kBlue));       // top border
    EXPECT_TRUE(Near(Probe(32, 22), kRed));
    EXPECT_TRUE(Near(Probe(60, 40), kBlue));      // bottom right corner
}

TEST_F(Drawing, TextLandsInsideItsLine) {
    if (!Engine::UI::Font::Default()->usable()) GTEST_SKIP() << "no DejaVu font installed";
    DrawList list;
    list.DrawText("Hi", {4, 20}, 16, Color::white());
    Render(list);
    const auto size = Engine::MeasureTextRun(*Engine::UI::Font::Default(), "Hi", 16, Engine::UI::FontStyle::Normal);
    EXPECT_GT(size.x, 8);
    int lit = 0, outside = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool in = x >= 4 && x < 4 + size.x && y >= 20 && y < 20 + size.y;
            if (Probe(x, y).r > 128) (in ? lit : outside)++;
        }
    EXPECT_GT(lit, 20);
    EXPECT_EQ(outside, 0);
}

class SceneDrawing : public TestSupport::EngineTest {
protected:
    Engine::SpriteRenderer* Square(const char* name, Color32 color, Engine::Vector3 at, int order, const char* layer = "Default") {
        auto* o = Engine::SceneObject::Create(name);
        o->transform()->localPosition = at;
        auto* r = o->AddComponent<Engine::SpriteRenderer>();
        r->sprite = Engine::Sprite::Create(Solid(100, 100, color));    // one world unit at 100 pixels per unit
        r->sortingOrder = order;
        r->sortingLayerName = layer;
        return r;
    }
};

TEST_F(SceneDrawing, SortingLayersThenOrdersDecideWhatIsOnTop) {
    auto renderer = Engine::SceneRenderer::CreateOffscreen(200, 200);
    ASSERT_TRUE(renderer);
    renderer->camera.orthographicSize = 1.0f;    // 200 pixels tall: 100 pixels per unit
    renderer->SetSortingLayers({"Background", "Default", "Cards"});
    Square("RedHigh", kRed, {0, 0, 0}, 5, "Background");
    Square("Blue", kBlue, {0, 0, 0}, 0, "Cards");
    Square("WhiteLeft", kWhite, {-0.5f, 0, 0}, 1);
    Square("RedTall", kRed, {0, 0.6f, 0}, 0, "Background");
    auto* hidden = Square("Hidden", kRed, {0.5f, 0, 0}, 9, "Cards");
    hidden->SetEnabled(false);
    auto token = renderer->Install();
    Step();
    ASSERT_EQ(renderer->framesDrawn(), 1);
    const auto frame = renderer->ReadPixels();
    EXPECT_TRUE(Near(frame->GetPixel32(100, 100), kBlue));     // the top layer wins over a higher order below it
    EXPECT_TRUE(Near(frame->GetPixel32(25, 100), kWhite));     // the default layer sits between the two
    EXPECT_TRUE(Near(frame->GetPixel32(100, 40), kRed));       // the background shows where nothing covers it
    EXPECT_TRUE(Near(frame->GetPixel32(140, 100), kBlue));     // a disabled renderer draws nothing
    token = {};
    Step();
    EXPECT_EQ(renderer->framesDrawn(), 1);                     // uninstalled
}

TEST_F(SceneDrawing, TheSceneRendersIntoARenderTextureForSnapshots) {
    auto renderer = Engine::SceneRenderer::CreateOffscreen(100, 100);
    renderer->camera.orthographicSize = 1.0f;
    Square("Card", kRed, {0, 0, 0}, 0);
    Engine::RenderTexture snapshot(50, 50);
    renderer->RenderTo(snapshot);
    const auto pixels = snapshot.ReadPixels();
    EXPECT_EQ(pixels->width(), 50);
    EXPECT_TRUE(Near(pixels->GetPixel32(25, 25), kRed));
    EXPECT_TRUE(Near(snapshot.texture()->GetPixel32(25, 25), kRed));
    EXPECT_FALSE(Near(pixels->GetPixel32(2, 2), kRed));
}

} // namespace

namespace {

TEST(GameWindowSize, APhoneShapedWindowFitsTheDesktopWithoutGrowing) {
    struct Case { int desktopW, desktopH, w, h; };
    const Case cases[] = {
        {1920, 1080, 547, 972},     // a landscape desktop: 90% of its height
        {3840, 2160, 1080, 1920},   // large enough: never enlarged past the phone's pixels
        {800, 1280, 648, 1152},     // a portrait tablet: height bound again
        {400, 1600, 360, 640},      // a narrow screen: width bound
    };
    for (const auto& c : cases) {
        int w = 0, h = 0;
        Engine::GameWindow::FitToDesktop(1080, 1920, c.desktopW, c.desktopH, w, h);
        EXPECT_EQ(w, c.w) << c.desktopW << "x" << c.desktopH;
        EXPECT_EQ(h, c.h) << c.desktopW << "x" << c.desktopH;
    }
}

} // namespace
