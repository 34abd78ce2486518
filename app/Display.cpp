#include "app/Display.h"

#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"
#include "engine/frame/Runtime.h"
#include "engine/platform/Screen.h"
#include "engine/render/Font.h"
#include "engine/render/GameWindow.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Sprite.h"

namespace Zeph {

namespace {

void DrawSplash(Engine::DrawList& list, int width, int height) {
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    if (auto background = Engine::Resources::Load<Engine::Sprite>("Art/Backgrounds/bg_main")) {
        list.DrawTexture(background->texture(), background->rect(), {0, 0, w, h});
    } else {
        list.FillRect({0, 0, w, h}, {0.16f, 0.12f, 0.28f, 1});
    }
    if (auto emblem = Engine::Resources::Load<Engine::Sprite>("Art/Logo")) {
        const float size = w * 0.5f;
        list.DrawTexture(emblem->texture(), emblem->rect(), {(w - size) / 2, h * 0.22f, size, size});
    }
    const int titleSize = std::max(8, width / 9);
    const auto title = Engine::Font::Measure("Zephyra", titleSize, Engine::FontStyle::Bold);
    list.DrawText("Zephyra", {(w - title.x) / 2 + 4, h * 0.55f + 4}, titleSize, {0, 0, 0, 0.5f}, Engine::FontStyle::Bold);
    list.DrawText("Zephyra", {(w - title.x) / 2, h * 0.55f}, titleSize, {1.0f, 0.85f, 0.35f, 1}, Engine::FontStyle::Bold);
    const int subtitleSize = std::max(6, width / 28);
    const auto subtitle = Engine::Font::Measure("Loading...", subtitleSize);
    list.DrawText("Loading...", {(w - subtitle.x) / 2, h * 0.55f + title.y * 1.3f}, subtitleSize, {1, 1, 1, 0.9f});
}

} // namespace

Display::Display() = default;

Display::~Display() {
    m_splash = {};
    m_drawHook = {};
    m_inputHook = {};
    m_renderer.reset();    // its device draws into the window: it goes first
    m_window.reset();
}

bool Display::Start(const CommandLine& options, std::string& error) {
    m_screenshot = options.screenshot;
    const int width = Engine::Screen::width();
    const int height = Engine::Screen::height();
    if (options.window) {
        m_window = Engine::GameWindow::Open(width, height, "Zephyra", &error);
        if (!m_window) return false;
        m_renderer = std::make_unique<Engine::SceneRenderer>(m_window->TakeDevice());
        m_window->onKey = [](const Engine::WindowKeyEvent& key) {
            if (key.back && key.down) Engine::Log::Info("[Zephyra] Back");
        };
        m_inputHook = Engine::Runtime::Get().AddStageHook(Engine::FrameStage::Input, [this] { m_window->PumpEvents(); });
    } else if (!options.screenshot.empty()) {
        m_renderer = Engine::SceneRenderer::CreateOffscreen(width, height, &error);
        if (!m_renderer) return false;
    } else {
        return true;
    }
    m_splash = m_renderer->AddOverlayPass(DrawSplash, Engine::OverlayPlacement::BelowCanvases);
    m_drawHook = m_renderer->Install();
    return true;
}

bool Display::closeRequested() const { return m_window && m_window->closeRequested(); }

bool Display::Finish(std::string& error) {
    if (m_screenshot.empty()) return true;
    if (!m_renderer || m_renderer->framesDrawn() == 0) {
        error = "no frame was drawn for the screenshot";
        return false;
    }
    if (!m_renderer->ReadPixels()->SavePng(m_screenshot, &error)) return false;
    Engine::Log::Info("[Zephyra] Wrote the screenshot " + m_screenshot.string());
    return true;
}

} // namespace Zeph
