/*
 * Gives the engine's frames somewhere to go and feeds window events back as input. Start picks a
 * window, an off-screen renderer or no drawing at all, then hooks the renderer and splash into the
 * frame. From then on the work happens in those hooks, which the Display's subscriptions keep in
 * place, so the Display has to live as long as frames are drawn. Finish reads the picture back
 * once the frames have run.
 */
#include "app/Display.h"

#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"
#include "engine/frame/Runtime.h"
#include "engine/platform/Screen.h"
#include "engine/render/TextRaster.h"
#include "engine/render/GameWindow.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UISystem.h"

namespace Zeph {

namespace {

// Runs as an overlay pass and returns at once as soon as any canvas exists. Positions and sizes
// follow the screen, so a width of 1080 gives an emblem 540 wide starting at x 270, a title size
// of 120 and a subtitle size of 38.
void DrawSplash(Engine::DrawList& list, int width, int height) {
    if (auto* ui = Engine::UI::UISystem::Current(); ui && !ui->canvases().empty()) return;    // the game shows its own screens
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    if (auto background = Engine::Resources::Load<Engine::Sprite>("Art/Backgrounds/bg_main")) {
        list.DrawTexture(background->texture(), background->rect(), {0, 0, w, h});
    } else {
        // A plain colour stands in when the background sprite does not load.
        list.FillRect({0, 0, w, h}, {0.16f, 0.12f, 0.28f, 1});
    }
    if (auto emblem = Engine::Resources::Load<Engine::Sprite>("Art/Logo")) {
        const float size = w * 0.5f;
        list.DrawTexture(emblem->texture(), emblem->rect(), {(w - size) / 2, h * 0.22f, size, size});
    }
    // The lower limit keeps the text size from reaching zero on very small screens.
    const int titleSize = std::max(8, width / 9);
    const auto& font = *Engine::UI::Font::Default();
    const auto title = Engine::MeasureTextRun(font, "Zephyra", titleSize, Engine::UI::FontStyle::Bold);
    // The half-transparent copy, shifted by 4 pixels, is drawn first so that the title covers it
    // and it shows as a shadow.
    list.DrawText("Zephyra", {(w - title.x) / 2 + 4, h * 0.55f + 4}, titleSize, {0, 0, 0, 0.5f}, Engine::FontStyle::Bold);
    list.DrawText("Zephyra", {(w - title.x) / 2, h * 0.55f}, titleSize, {1.0f, 0.85f, 0.35f, 1}, Engine::FontStyle::Bold);
    const int subtitleSize = std::max(6, width / 28);
    const auto subtitle = Engine::MeasureTextRun(font, "Loading...", subtitleSize, Engine::UI::FontStyle::Normal);
    list.DrawText("Loading...", {(w - subtitle.x) / 2, h * 0.55f + title.y * 1.3f}, subtitleSize, {1, 1, 1, 0.9f});
}

// The window's events become the engine's input events (screen pixels, origin bottom left).
void PostPointer(const Engine::WindowPointerEvent& e, int screenHeight) {
    Engine::InputEvent event;
    using Phase = Engine::WindowPointerEvent::Phase;
    // Any phase other than down, up or move is posted as a scroll.
    event.kind = e.phase == Phase::Down ? Engine::InputEvent::Kind::PointerDown
               : e.phase == Phase::Up   ? Engine::InputEvent::Kind::PointerUp
               : e.phase == Phase::Move ? Engine::InputEvent::Kind::PointerMove
                                        : Engine::InputEvent::Kind::Scroll;
    event.pointer = e.pointer;
    // The window counts y from the top and the engine from the bottom: on a screen 1920 high, y
    // 100 becomes 1820.
    event.position = {e.position.x, static_cast<float>(screenHeight) - e.position.y};
    event.scroll = e.scroll;
    Engine::Input::Post(std::move(event));
}

// The back flag wins over the key code. The cast relies on KeyCode using the same numbers for the
// codes let through; others, including upper-case letters, become None and are not posted.
Engine::KeyCode KeyFor(const Engine::WindowKeyEvent& key) {
    if (key.back) return Engine::KeyCode::Escape;
    const int k = key.keycode;
    if (k == 8 || k == 9 || k == 13 || k == 32 || k == 127 || (k >= '0' && k <= '9') || (k >= 'a' && k <= 'z'))
        return static_cast<Engine::KeyCode>(k);
    return Engine::KeyCode::None;
}

} // namespace

void ConnectWindowInput(Engine::GameWindow& window, int screenHeight) {
    // The height is copied into the handler, so the flip keeps using the value given when the
    // input was connected.
    window.onPointer = [screenHeight](const Engine::WindowPointerEvent& e) { PostPointer(e, screenHeight); };
    window.onKey = [](const Engine::WindowKeyEvent& key) {
        const auto code = KeyFor(key);
        if (code == Engine::KeyCode::None) return;
        Engine::InputEvent event;
        event.kind = key.down ? Engine::InputEvent::Kind::KeyDown : Engine::InputEvent::Kind::KeyUp;
        event.key = code;
        Engine::Input::Post(std::move(event));
    };
    window.onText = [](const std::string& text) {
        Engine::InputEvent event;
        event.kind = Engine::InputEvent::Kind::Text;
        event.text = text;
        Engine::Input::Post(std::move(event));
    };
}

Display::Display() = default;

Display::~Display() {
    // The subscriptions are dropped before the objects their callbacks use: the input hook pumps
    // m_window, and the draw hook belongs to the renderer.
    m_splash = {};
    m_drawHook = {};
    m_inputHook = {};
    m_renderer.reset();    // its device draws into the window: it goes first
    m_window.reset();
    Engine::AudioSystem::Close();
}

// Call this once the engine's screen size is set, as the window or off-screen target takes its
// size from it. A false return can leave audio open, which the destructor closes.
bool Display::Start(const CommandLine& options, std::string& error) {
    m_screenshot = options.screenshot;
    Engine::AudioSystem::Open(options.window ? Engine::AudioOutput::Device : Engine::AudioOutput::Dummy);
    const int width = Engine::Screen::width();
    const int height = Engine::Screen::height();
    // The window is tested first, so a window run that also wants a screenshot draws in the window
    // and Finish reads from that renderer.
    if (options.window) {
        m_window = Engine::GameWindow::Open(width, height, "Zephyra", &error);
        if (!m_window) return false;
        Engine::Log::Info("[Zephyra] Playing in a window");
        m_renderer = std::make_unique<Engine::SceneRenderer>(m_window->TakeDevice());
        ConnectWindowInput(*m_window, height);
        // Pumped just before the input stage, so what happened reaches this frame's input.
        m_inputHook = Engine::Runtime::Get().AddStageHook(Engine::FrameStage::Dispatch, [this] { m_window->PumpEvents(); });
    } else if (!options.screenshot.empty()) {
        m_renderer = Engine::SceneRenderer::CreateOffscreen(width, height, &error);
        if (!m_renderer) return false;
    } else {
        // With neither a window nor a screenshot there is no renderer, and frames run without
        // being drawn.
        return true;
    }
    // Placed below the canvases so the splash cannot cover the game's own screens.
    m_splash = m_renderer->AddOverlayPass(DrawSplash, Engine::OverlayPlacement::BelowCanvases);
    m_drawHook = m_renderer->Install();
    return true;
}

bool Display::closeRequested() const { return m_window && m_window->closeRequested(); }

bool Display::Finish(std::string& error) {
    if (m_screenshot.empty()) return true;
    // A run of zero frames ends here with an error, since there is no picture to save.
    if (!m_renderer || m_renderer->framesDrawn() == 0) {
        error = "no frame was drawn for the screenshot";
        return false;
    }
    if (!m_renderer->ReadPixels()->SavePng(m_screenshot, &error)) return false;
    Engine::Log::Info("[Zephyra] Wrote the screenshot " + m_screenshot.string());
    return true;
}

} // namespace Zeph
