#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <SDL.h>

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

// A change to a drawn scene, named for the failure message.
struct SceneChange {
    const char* what;
    std::function<void()> apply;
};

// An off-screen renderer drawing `draw` as its overlay, its first frame drawn.
struct DrawnScene {
    std::unique_ptr<Engine::SceneRenderer> renderer;
    Engine::Subscription pass;
};
DrawnScene DrawScene(int width, int height, const Engine::OverlayPass& draw) {
    DrawnScene drawn;
    drawn.renderer = Engine::SceneRenderer::CreateOffscreen(width, height);
    if (drawn.renderer) {
        drawn.pass = drawn.renderer->AddOverlayPass(draw);
        drawn.renderer->RenderFrame();
    }
    return drawn;
}

// How many pixels of the renderer's last frame differ from a full drawing of the same pass by a
// fresh renderer of its size on its background.
int PixelsUnlikeAFullDrawing(const Engine::SceneRenderer& renderer, const Engine::OverlayPass& draw) {
    auto fresh = Engine::SceneRenderer::CreateOffscreen(renderer.width(), renderer.height());
    if (!fresh) {
        ADD_FAILURE() << "no renderer for the full drawing";
        return -1;
    }
    fresh->backgroundColor = renderer.backgroundColor;
    const auto pass = fresh->AddOverlayPass(draw);
    fresh->RenderFrame();
    const auto seen = renderer.ReadPixels();
    const auto full = fresh->ReadPixels();
    int differing = 0;
    for (int y = 0; y < renderer.height(); ++y)
        for (int x = 0; x < renderer.width(); ++x) differing += seen->GetPixel32(x, y) != full->GetPixel32(x, y);
    return differing;
}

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

// A cleared list keeps its commands' storage for the next build, but nothing of their content:
// their pictures and fonts are let go, and a command built again has only what it was given.
TEST(DrawLists, AClearedListLetsItsPicturesGoAndRebuildsFromScratch) {
    DrawList list;
    auto picture = Solid(4, 4, kRed);
    std::weak_ptr<Texture> watch = picture;
    list.DrawTexture(picture, {}, {0, 0, 8, 8}, Color::white(), {}, Rect{1, 1, 2, 2});
    list.DrawText("a text longer than the small string", {1, 2}, 20, Color::white(), Engine::FontStyle::Bold);
    Engine::DrawCommand& fan = list.Next();
    fan.kind = Engine::DrawCommand::Kind::Triangles;
    fan.vertices.assign(3, Engine::Vertex{{1, 1}, Color::white(), {0, 0}});
    picture.reset();
    list.Clear();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(list.size(), 0u);

    DrawList fresh;
    for (DrawList* l : {&list, &fresh}) {
        l->FillRect({2, 2, 4, 4}, {0, 1, 0, 1});
        Engine::DrawCommand whole;    // a whole command into the slot of the long text: no text of it stays
        whole.kind = Engine::DrawCommand::Kind::Triangles;
        whole.vertices.assign(6, Engine::Vertex{{2, 3}, Color::white(), {1, 0}});
        l->Add(std::move(whole));
        l->DrawText("short", {3, 4}, 12, Color::white());   // into the slot of the fan: no vertex of it stays
        l->Next().destination = {5, 5, 1, 1};
    }
    ASSERT_EQ(list.size(), fresh.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& a = list.commands()[i];
        const auto& b = fresh.commands()[i];
        EXPECT_TRUE(a.kind == b.kind && a.texture == b.texture && a.destination == b.destination && a.clip == b.clip &&
                    a.text == b.text && a.vertices == b.vertices && a.fontSize == b.fontSize && a.fontStyle == b.fontStyle &&
                    a.color == b.color && a.font == b.font && a.material == b.material)
            << "command " << i;
    }
}

// A text drawn after others have come and gone (their cache entries and pictures reused) shows
// its own glyphs, as a device that never drew anything else draws them.
TEST(TextPictures, ATextDrawnIntoWhatAnotherLeftShowsItsOwnGlyphs) {
    if (!Engine::UI::Font::Default()->usable()) GTEST_SKIP() << "no DejaVu font installed";
    const auto drawText = [](Engine::RenderDevice& device, const char* text) {
        device.BeginFrame();
        device.Clear(kBlack);
        DrawList list;
        list.DrawText(text, {4, 4}, 24, Color::white());
        device.Draw(list);
        return device.ReadPixels();
    };
    auto fresh = Engine::RenderDevice::CreateOffscreen(96, 48);
    auto used = Engine::RenderDevice::CreateOffscreen(96, 48);
    ASSERT_TRUE(fresh && used);
    for (const char* text : {"12", "34", "88", "12"}) {
        drawText(*used, text);
        for (int frame = 0; frame < 130; ++frame) used->BeginFrame();   // no longer drawn: let go
    }
    const auto expected = drawText(*fresh, "57");
    const auto shown = drawText(*used, "57");
    int lit = 0, unlike = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 96; ++x) {
            if (expected->GetPixel32(x, y).r > 128) ++lit;
            if (expected->GetPixel32(x, y) != shown->GetPixel32(x, y)) ++unlike;
        }
    EXPECT_GT(lit, 20);
    EXPECT_EQ(unlike, 0);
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
    // Equal layers and orders draw in the order the scene holds them: the last one is on top.
    for (int i = 0; i < 41; ++i) Square(("Equal" + std::to_string(i)).c_str(), i % 2 == 0 ? kWhite : kRed, {0, -0.7f, 0}, 3);
    auto token = renderer->Install();
    Step();
    ASSERT_EQ(renderer->framesDrawn(), 1);
    const auto frame = renderer->ReadPixels();
    EXPECT_TRUE(Near(frame->GetPixel32(100, 100), kBlue));     // the top layer wins over a higher order below it
    EXPECT_TRUE(Near(frame->GetPixel32(25, 100), kWhite));     // the default layer sits between the two
    EXPECT_TRUE(Near(frame->GetPixel32(100, 40), kRed));       // the background shows where nothing covers it
    EXPECT_TRUE(Near(frame->GetPixel32(140, 100), kBlue));     // a disabled renderer draws nothing
    EXPECT_TRUE(Near(frame->GetPixel32(100, 185), kWhite));    // the last of the equal ones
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

// The window opened on SDL's display-less driver, chosen on purpose (the variable put back after).
struct DummyVideo {
    DummyVideo() {
        const char* old = SDL_getenv("SDL_VIDEODRIVER");
        if (old) saved = old, had = true;
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    ~DummyVideo() {
        if (had) SDL_setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
        else unsetenv("SDL_VIDEODRIVER");
    }
    std::string saved;
    bool had = false;
};

// Real mouse and touch events pushed into the window at a window pixel reach the game at the
// logical pixel drawn there, once mapped: at a scale of 1, 0.9 and 0.5, letterboxed in a
// landscape window, and after resizes back and forth.
TEST(GameWindowPointer, AnEventAtAWindowPixelReachesTheLogicalPixelDrawnThere) {
    DummyVideo video;
    std::string error;
    auto window = Engine::GameWindow::Open(1080, 1920, "pointer", &error);
    ASSERT_TRUE(window) << error;
    std::vector<Engine::WindowPointerEvent> seen;
    window->onPointer = [&seen](const Engine::WindowPointerEvent& e) { seen.push_back(e); };
    struct Case {
        const char* what;
        int width, height;        // the window
        float x, y;               // the window pixel pressed
        float logicalX, logicalY; // the game's pixel drawn there
    };
    const Case cases[] = {
        {"scale 1", 1080, 1920, 540, 960, 540, 960},
        {"scale 1, a corner", 1080, 1920, 10, 1900, 10, 1900},
        {"scale 0.9", 972, 1728, 486, 946, 540, 1051.1f},
        {"scale 0.9, off centre", 972, 1728, 90, 180, 100, 200},
        {"scale 0.5", 540, 960, 100, 50, 200, 100},
        {"landscape, letterboxed (bars left and right)", 1280, 720, 475, 150, 100, 400},
        {"landscape, the picture's centre", 1280, 720, 640, 360, 540, 960},
        {"wider than tall the other way (bars above and below)", 1080, 2400, 540, 1200, 540, 960},
        {"back to scale 0.5 after a resize", 540, 960, 270, 480, 540, 960},
        {"back to scale 1", 1080, 1920, 300, 700, 300, 700},
    };
    int finger = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window->Resize(c.width, c.height);
        window->PumpEvents();
        int w = 0, h = 0;
        window->GetSize(w, h);
        ASSERT_EQ(w, c.width);
        ASSERT_EQ(h, c.height);
        seen.clear();
        SDL_Event mouse{};
        mouse.type = SDL_MOUSEBUTTONDOWN;
        mouse.button.windowID = window->id();
        mouse.button.button = SDL_BUTTON_LEFT;
        mouse.button.state = SDL_PRESSED;
        mouse.button.x = static_cast<int>(c.x);
        mouse.button.y = static_cast<int>(c.y);
        ASSERT_EQ(SDL_PushEvent(&mouse), 1);
        SDL_Event touch{};
        touch.type = SDL_FINGERDOWN;
        touch.tfinger.windowID = window->id();
        touch.tfinger.touchId = 1;
        touch.tfinger.fingerId = ++finger;
        touch.tfinger.x = c.x / static_cast<float>(c.width);
        touch.tfinger.y = c.y / static_cast<float>(c.height);
        ASSERT_EQ(SDL_PushEvent(&touch), 1);
        window->PumpEvents();
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].phase, Engine::WindowPointerEvent::Phase::Down);
        EXPECT_EQ(seen[0].pointer, 0);
        // Mouse events arrive in whole pixels: within a window pixel of the point.
        const float slack = 1.5f * 1920.0f / static_cast<float>(std::min(c.height, c.width * 1920 / 1080));
        EXPECT_NEAR(seen[0].position.x, c.logicalX, slack) << "the mouse";
        EXPECT_NEAR(seen[0].position.y, c.logicalY, slack) << "the mouse";
        EXPECT_GE(seen[1].pointer, 100);
        EXPECT_NEAR(seen[1].position.x, c.logicalX, slack) << "the finger";
        EXPECT_NEAR(seen[1].position.y, c.logicalY, slack) << "the finger";
        // The window's own transform finds the pixel again.
        const auto back = window->ToWindow({c.logicalX, c.logicalY});
        EXPECT_NEAR(back.x, c.x, 1.5f);
        EXPECT_NEAR(back.y, c.y, 1.5f);
    }
}

} // namespace

namespace {

// A frame equal to the one shown is not drawn again; every kind of change is.
TEST_F(SceneDrawing, AnUnchangedFrameIsNotRedrawnAndEveryChangeShows) {
    auto renderer = Engine::SceneRenderer::CreateOffscreen(64, 64);
    ASSERT_TRUE(renderer);
    renderer->backgroundColor = kBlack;
    auto picture = Solid(8, 8, kRed);
    auto material = Engine::Material::Create(Engine::Material::kDefaultShader);
    Rect where{0, 0, 32, 32};
    std::string caption = "A";
    auto overlay = renderer->AddOverlayPass([&](DrawList& list, int, int) {
        list.DrawTexture(picture, {}, where, Color::white(), material);
        list.DrawText(caption, {40, 40}, 12, Color::white());
    });
    auto token = renderer->Install();
    Step();
    ASSERT_EQ(renderer->framesRepainted(), 1);
    Step();
    Step();
    EXPECT_EQ(renderer->framesDrawn(), 3);
    EXPECT_EQ(renderer->framesRepainted(), 1);                  // nothing changed: the target still shows it
    EXPECT_TRUE(Near(renderer->ReadPixels()->GetPixel32(16, 16), kRed));

    struct Change {
        const char* what;
        std::function<void()> apply;
        int x, y;
        Color32 expected;
    };
    const std::vector<Change> changes = {
        {"pixels of a texture in the list", [&] { for (auto& p : picture->pixels()) p = kWhite; picture->MarkChanged(); }, 16, 16, kWhite},
        {"a material's colour", [&] { material->SetColor("_Color", {0, 1, 0, 1}); }, 16, 16, {0, 255, 0, 255}},
        {"a material's shader", [&] { material->shader = std::string(Engine::Material::kGrayscaleShader); }, 16, 16, {150, 150, 150, 255}},
        {"a command's rectangle", [&] { where = {32, 0, 32, 32}; }, 8, 8, {0, 0, 0, 255}},
        {"another texture", [&] { picture = Solid(8, 8, kBlue); material->shader = std::string(Engine::Material::kDefaultShader);
                                  material->SetColor("_Color", Color::white()); }, 48, 16, kBlue},
        {"the background", [&] { renderer->backgroundColor = {0, 1, 0, 1}; }, 8, 8, {0, 255, 0, 255}},
        {"a picture drawn straight on the device", [&] { DrawList red; red.FillRect({0, 0, 64, 64}, {1, 0, 0, 1});
                                                         renderer->device().Draw(red); }, 8, 8, {0, 255, 0, 255}},
    };
    int repainted = renderer->framesRepainted();
    for (const auto& change : changes) {
        change.apply();
        Step();
        EXPECT_EQ(renderer->framesRepainted(), ++repainted) << change.what;
        EXPECT_TRUE(Near(renderer->ReadPixels()->GetPixel32(change.x, change.y), change.expected, 3)) << change.what;
        Step();
        EXPECT_EQ(renderer->framesRepainted(), repainted) << change.what << ": the frame after it is the same";
    }
    if (Engine::UI::Font::Default()->usable()) {
        const auto before = renderer->ReadPixels();
        caption = "W";
        Step();
        EXPECT_EQ(renderer->framesRepainted(), ++repainted);
        const auto after = renderer->ReadPixels();
        bool differs = false;
        for (int y = 40; y < 64; ++y)
            for (int x = 40; x < 64; ++x) differs = differs || before->GetPixel32(x, y).r != after->GetPixel32(x, y).r;
        EXPECT_TRUE(differs) << "a changed text shows";
    }
}

} // namespace

namespace {

// A frame drawn again in part shows exactly what a full drawing of it shows, whatever sits
// across the edge of the part: scaled pictures (smooth and point filtered, flipped), a rotated
// one, triangles, text and clipped commands; and when commands come or go.
TEST_F(SceneDrawing, AFrameDrawnInPartMatchesAFullDrawing) {
    auto gradient = std::make_shared<Texture>(37, 23);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x)
            gradient->SetPixel32(x, y, {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 11), 120, 255});
    auto points = std::make_shared<Texture>(*gradient);
    points->filterMode = Engine::FilterMode::Point;
    auto backdrop = std::make_shared<Texture>(256, 256);    // drawn at its own size
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) backdrop->SetPixel32(x, y, {static_cast<std::uint8_t>(x), 60, static_cast<std::uint8_t>(y), 255});
    auto seeThrough = Solid(5, 5, {40, 200, 90, 140});
    struct Scene {
        Color spot{1, 1, 1, 1};
        Rect moving{60, 60, 10, 10};
        std::string caption = "Paws";
        float angle = 30.0f;
        bool badge = false;
    } scene;
    const auto draw = [&](DrawList& list, int, int) {
        list.DrawTexture(backdrop, {}, {0, 0, 256, 256});
        list.DrawTexture(gradient, {}, {0, 0, 40, 128});
        list.DrawTexture(points, {3, 2, 20, 15}, {10, 10, 90, 70});
        list.DrawTexture(seeThrough, {}, {20, 50, 70, 50}, Color::white(), {}, Rect{25, 55, 41.5f, 30.3f});
        if (scene.badge) list.DrawTexture(seeThrough, {}, {100, 140, 31, 23});
        Engine::DrawCommand mirrored;
        mirrored.texture = gradient;
        mirrored.destination = {120, 100, 53, 61};
        mirrored.flipX = true;
        list.Add(mirrored);
        Engine::DrawCommand turned;
        turned.texture = points;
        turned.destination = {70, 20, 40, 30};
        turned.center = {20, 15};
        turned.rotation = scene.angle;
        list.Add(turned);
        Engine::DrawCommand triangles;
        triangles.kind = Engine::DrawCommand::Kind::Triangles;
        triangles.texture = gradient;
        triangles.vertices = {{{5, 120}, Color::white(), {0, 0}}, {{60, 90}, {1, 0.5f, 0.5f, 0.8f}, {1, 0}}, {{40, 127}, Color::white(), {0, 1}}};
        list.Add(triangles);
        list.FillRect({50, 40, 12, 12}, scene.spot);
        list.FillRect(scene.moving, {0.2f, 0.3f, 0.9f, 0.6f});
        list.DrawText(scene.caption, {30, 95}, 14, Color::white());
    };
    auto drawn = DrawScene(256, 256, draw);
    ASSERT_TRUE(drawn.renderer);
    auto& renderer = drawn.renderer;

    const std::vector<SceneChange> cases = {
        {"a small fill's colour", [&] { scene.spot = {1, 0, 0, 1}; }},
        {"a see-through fill moved across scaled pictures", [&] { scene.moving = {44, 30, 14, 9}; }},
        {"a rotated picture turned", [&] { scene.angle = 41.0f; }},
        {"a text changed", [&] { scene.caption = "Claws"; }},
        {"a picture added between others, over a flipped one", [&] { scene.badge = true; }},
        {"the picture taken away again", [&] { scene.badge = false; }},
    };
    for (const auto& c : cases) {
        c.apply();
        const int inPart = renderer->framesRepaintedInPart();
        renderer->RenderFrame();
        EXPECT_EQ(renderer->framesRepaintedInPart(), inPart + 1) << c.what;
        EXPECT_EQ(PixelsUnlikeAFullDrawing(*renderer, draw), 0) << c.what;
    }
    // Most of the target changed: drawn in full.
    backdrop->SetPixel32(0, 0, kWhite);
    backdrop->MarkChanged();
    const int inPart = renderer->framesRepaintedInPart();
    const int repainted = renderer->framesRepainted();
    renderer->RenderFrame();
    EXPECT_EQ(renderer->framesRepainted(), repainted + 1);
    EXPECT_EQ(renderer->framesRepaintedInPart(), inPart);
}

} // namespace

namespace {

// A picture drawn at another size shows what SDL's own scaled copy shows (smooth and point
// filtered, see-through and tinted), flipped pictures mirror it, and a clip cuts it without
// changing a pixel inside the clip.
TEST(ScaledPictures, LookAsSdlScalesThemAndCutExactly) {
    auto picture = std::make_shared<Texture>(29, 17);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 29; ++x)
            picture->SetPixel32(x, y, {static_cast<std::uint8_t>(x * 8), static_cast<std::uint8_t>(y * 15), 90,
                                       static_cast<std::uint8_t>(120 + x * 4)});
    struct Case {
        const char* what;
        Engine::FilterMode filter;
        Rect source, destination;
        Color color;
    };
    const Case cases[] = {
        {"smooth, enlarged", Engine::FilterMode::Bilinear, {}, {3, 5, 101, 67}, Color::white()},
        {"smooth, part of the sheet, shrunk and tinted", Engine::FilterMode::Bilinear, {4, 2, 20, 13}, {10, 7, 11, 9}, {1, 0.5f, 0.8f, 0.7f}},
        {"point filtered, enlarged", Engine::FilterMode::Point, {}, {0, 0, 87, 51}, Color::white()},
    };
    for (const auto& c : cases) {
        picture->filterMode = c.filter;
        picture->MarkChanged();
        DrawList list;
        list.DrawTexture(picture, c.source, c.destination, c.color);
        Engine::RenderTexture ours(128, 96);
        ours.Clear(kBlack);
        ours.Draw(list);
        const auto drawn = ours.ReadPixels();

        // The same copy through SDL's software renderer.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 128, 96, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 29, 17);
        SDL_UpdateTexture(texture, nullptr, picture->pixels().data(), 29 * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, c.filter == Engine::FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        const auto byte = [](float v) { return static_cast<Uint8>(std::lround(v * 255.0f)); };
        SDL_SetTextureColorMod(texture, byte(c.color.r), byte(c.color.g), byte(c.color.b));
        SDL_SetTextureAlphaMod(texture, byte(c.color.a));
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        const SDL_Rect src = c.source.width > 0 ? SDL_Rect{static_cast<int>(c.source.x), static_cast<int>(c.source.y),
                                                            static_cast<int>(c.source.width), static_cast<int>(c.source.height)}
                                                : SDL_Rect{0, 0, 29, 17};
        const SDL_Rect dst{static_cast<int>(c.destination.x), static_cast<int>(c.destination.y), static_cast<int>(c.destination.width),
                           static_cast<int>(c.destination.height)};
        SDL_RenderCopy(renderer, texture, &src, &dst);
        auto expected = std::make_shared<Texture>(128, 96);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, expected->pixels().data(), 128 * 4);
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        int differing = 0;
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 128; ++x) differing += !Near(drawn->GetPixel32(x, y), expected->GetPixel32(x, y));    // SDL's blenders round apart
        EXPECT_EQ(differing, 0) << c.what;

        // Mirrored: the same pixels the other way round.
        for (const bool horizontal : {true, false}) {
            Engine::DrawCommand flipped = list.commands().front();
            flipped.flipX = horizontal;
            flipped.flipY = !horizontal;
            DrawList mirrored;
            mirrored.Add(flipped);
            ours.Clear(kBlack);
            ours.Draw(mirrored);
            const auto seen = ours.ReadPixels();
            const int x0 = static_cast<int>(c.destination.x), y0 = static_cast<int>(c.destination.y);
            const int w = static_cast<int>(c.destination.width), h = static_cast<int>(c.destination.height);
            int wrong = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int mx = horizontal ? x0 + w - 1 - x : x0 + x, my = horizontal ? y0 + y : y0 + h - 1 - y;
                    wrong += seen->GetPixel32(x0 + x, y0 + y) != drawn->GetPixel32(mx, my);
                }
            EXPECT_EQ(wrong, 0) << c.what << (horizontal ? ", flipped across" : ", flipped upside down");
        }

        // Cut by a clip: inside it, exactly the uncut pixels; outside, the background.
        const Rect clip{c.destination.x + 3.0f, c.destination.y + 2.0f, c.destination.width / 2.0f, c.destination.height / 3.0f};
        DrawList cut;
        cut.DrawTexture(picture, c.source, c.destination, c.color, {}, clip);
        ours.Clear(kBlack);
        ours.Draw(cut);
        const auto clipped = ours.ReadPixels();
        int wrong = 0;
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 128; ++x) {
                const bool inside = x >= clip.x && x < clip.x + clip.width && y >= clip.y && y < clip.y + clip.height;
                wrong += clipped->GetPixel32(x, y) != (inside ? drawn->GetPixel32(x, y) : Color32{0, 0, 0, 255});
            }
        EXPECT_EQ(wrong, 0) << c.what << ", clipped";
    }
}

// Scaled pictures are kept within their budget, follow their texture's changes and go with it.
TEST(ScaledPictures, AreKeptWithinTheirBudgetAndFollowTheirTexture) {
    auto device = Engine::RenderDevice::CreateOffscreen(1080, 1920);
    ASSERT_TRUE(device);
    std::vector<std::shared_ptr<Texture>> pictures;
    for (int i = 0; i < 12; ++i) pictures.push_back(Solid(16, 16, {static_cast<std::uint8_t>(i * 20), 0, 0, 255}));
    for (const auto& p : pictures) {    // each kept at 8 MB: more than the budget in all
        device->BeginFrame();
        DrawList list;
        list.DrawTexture(p, {}, {0, 0, 1080, 1920});
        device->Draw(list);
    }
    device->BeginFrame();
    EXPECT_LE(device->scaledBytes(), Engine::RenderDevice::kScaledBudgetBytes);
    EXPECT_GT(device->scaledBytes(), 0u);

    // A changed texture draws its new pixels.
    {
        // Drawn again unchanged: copied from what was kept, not scaled again.
        auto& last = pictures.back();
        const int made = device->scaledMade();
        DrawList same;
        same.DrawTexture(last, {}, {0, 0, 1080, 1920});
        device->Draw(same);
        EXPECT_EQ(device->scaledMade(), made);
        last->Fill(kBlue);
        last->MarkChanged();
        DrawList again;
        again.DrawTexture(last, {}, {0, 0, 1080, 1920});
        device->Draw(again);
        EXPECT_EQ(device->scaledMade(), made + 1);
        EXPECT_TRUE(Near(device->ReadPixels()->GetPixel32(500, 900), kBlue));
    }

    pictures.clear();
    device->BeginFrame();
    EXPECT_EQ(device->scaledBytes(), 0u);
}

} // namespace

namespace {

// What an opaque picture covering the target hides is left undrawn, and shows again as soon as
// the picture stops hiding it: every frame matches a full drawing of it by a fresh renderer.
TEST_F(SceneDrawing, WhatAnOpaquePictureHidesShowsAgainWhenItStopsHiding) {
    auto cover = std::make_shared<Texture>(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) cover->SetPixel32(x, y, {static_cast<std::uint8_t>(x * 16), 90, static_cast<std::uint8_t>(y * 16), 255});
    struct Scene {
        Color below{1, 0, 0, 1};
        Color tint = Color::white();
        Rect where{0, 0, 96, 96};
    } scene;
    const auto draw = [&](DrawList& list, int, int) {
        list.FillRect({10, 10, 50, 50}, scene.below);
        list.DrawTexture(cover, {}, scene.where, scene.tint);
        list.FillRect({30, 30, 20, 20}, {0, 0, 1, 0.5f});
    };
    auto drawn = DrawScene(96, 96, draw);
    ASSERT_TRUE(drawn.renderer);
    auto& renderer = drawn.renderer;
    const std::vector<SceneChange> cases = {
        {"the hidden fill changed", [&] { scene.below = {0, 1, 0, 1}; }},
        {"the cover drawn see-through", [&] { scene.tint = {1, 1, 1, 0.5f}; }},
        {"the cover opaque again", [&] { scene.tint = Color::white(); }},
        {"the cover moved off a corner", [&] { scene.where = {8, 0, 96, 96}; }},
        {"the cover's pixels holed", [&] { cover->SetPixel32(0, 0, {0, 0, 0, 0}); cover->MarkChanged(); scene.where = {0, 0, 96, 96}; }},
        {"the background changed under a hole", [&] { renderer->backgroundColor = {0, 0.5f, 0.5f, 1}; }},
    };
    for (const auto& c : cases) {
        c.apply();
        renderer->RenderFrame();
        EXPECT_EQ(PixelsUnlikeAFullDrawing(*renderer, draw), 0) << c.what;
    }
}

} // namespace
