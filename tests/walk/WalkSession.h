#pragma once
// A first session of the composed game, pressed only through what a player sees: the UI driver's
// taps and keys through the real input queue, against the local backend in the program. The walk
// is a list of legs; each leg presses its way through one area and ends at stops, where a picture
// is drawn (when pictures are on) and a few of its pixels and texts are checked. A step that
// cannot be reached fails with the path it looked for and what was clickable then.
//
// A new area's leg is one more entry of Legs() (in WalkTest.cpp), in the order a player meets it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "app/Display.h"
#include "engine/render/GameWindow.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture.h"
#include "engine/platform/Screen.h"
#include "engine/frame/Runtime.h"
#include "engine/object/Signal.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Driver.h"

namespace WalkKit {

// Where the walk draws: nowhere, off-screen, or in a window (ZEPH_WALK_WINDOW=1, under xvfb in CI).
// In the window the game takes the window's input as it does when a person plays, and the walk's
// presses are real pointer events through the window; ZEPH_WALK_WINDOW_SIZE=WxH resizes the
// window after it opens (a landscape size letterboxes the picture).
// Off-screen, a picture is drawn at a stop only: the frames between stops are simulated, never
// drawn (a 1080x1920 software frame costs far more than the frame it shows). In the window, the
// game is drawn as a watcher sees it, at most kWindowFramesPerSecond times a second of real time,
// and at every stop.
struct Pictures {
    static constexpr double kWindowFramesPerSecond = 30.0;

    std::filesystem::path folder;                      // empty: no pictures are written
    bool window = false;
    std::unique_ptr<Engine::GameWindow> gameWindow;
    std::unique_ptr<Engine::SceneRenderer> renderer;
    Engine::Subscription drawing;
    Engine::Subscription pumping;
    std::chrono::steady_clock::time_point lastDrawn{};
    std::vector<Engine::WindowPointerEvent> delivered;   // the window's pointer events since the last clear

    static std::optional<std::pair<int, int>> AskedWindowSize() {
        const char* size = std::getenv("ZEPH_WALK_WINDOW_SIZE");
        int w = 0, h = 0;
        if (!size || std::sscanf(size, "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) return std::nullopt;
        return std::make_pair(w, h);
    }

    static std::filesystem::path ConfiguredFolder() {
        const char* folder = std::getenv("ZEPH_WALK_PICTURES");
        if (folder && std::string(folder) == "off") return {};
        if (folder && *folder) return folder;
#ifdef ZEPH_WALK_OUTPUT
        return ZEPH_WALK_OUTPUT;
#else
        return {};
#endif
    }
    static bool WindowAsked() {
        const char* window = std::getenv("ZEPH_WALK_WINDOW");
        return window && std::string(window) == "1";
    }

    // Makes the renderer for the current runtime; false (with the reason) when it cannot draw.
    bool Start(std::string& error, bool wanted = true) {
        folder = wanted ? ConfiguredFolder() : std::filesystem::path();
        window = WindowAsked();
        Engine::Screen::SetResolution(1080, 1920);
        if (window) {
            gameWindow = Engine::GameWindow::Open(1080, 1920, "Zephyra walk", &error);
            if (!gameWindow) return false;
            renderer = std::make_unique<Engine::SceneRenderer>(gameWindow->TakeDevice());
            Zeph::ConnectWindowInput(*gameWindow, 1920);
            gameWindow->onPointer = [this, post = gameWindow->onPointer](const Engine::WindowPointerEvent& e) {
                delivered.push_back(e);
                post(e);
            };
            if (const auto size = AskedWindowSize()) {
                gameWindow->Resize(size->first, size->second);
                // The display server answers a resize on its own time.
                for (int i = 0; i < 200; ++i) {
                    gameWindow->PumpEvents();
                    int w = 0, h = 0;
                    gameWindow->GetSize(w, h);
                    if (w == size->first && h == size->second) break;
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            }
            pumping = Engine::Runtime::Get().AddStageHook(Engine::FrameStage::Dispatch, [this] { gameWindow->PumpEvents(); });
            drawing = Engine::Runtime::Get().AddStageHook(Engine::FrameStage::Draw, [this] {
                const auto now = std::chrono::steady_clock::now();
                if (now - lastDrawn < std::chrono::duration<double>(1.0 / kWindowFramesPerSecond)) return;
                lastDrawn = now;
                renderer->RenderFrame();
            });
        } else if (!folder.empty()) {
            renderer = Engine::SceneRenderer::CreateOffscreen(1080, 1920, &error);
            if (!renderer) return false;
        }
        if (!folder.empty()) std::filesystem::create_directories(folder);
        return true;
    }
    // The current frame drawn, and its pixels; null where the walk does not draw.
    std::shared_ptr<Engine::Texture> Draw() {
        if (!renderer) return nullptr;
        renderer->RenderFrame();
        lastDrawn = std::chrono::steady_clock::now();
        return renderer->ReadPixels();
    }
    void Stop() {
        drawing = {};
        pumping = {};
        renderer.reset();
        gameWindow.reset();
    }
};

// What a screen looked like at a stop: its picture (null without pictures) and the driver's view.
struct StopView {
    std::string name;
    std::shared_ptr<Engine::Texture> picture;
    std::vector<std::string> clickable;
};

// A share of a picture's pixels (rectangle from the top left, in the game's 1080x1920) passing `test`.
inline float Share(const Engine::Texture& picture, float x, float top, float width, float height,
                   const std::function<bool(const Engine::Color&)>& test) {
    int inside = 0, matching = 0;
    for (int y = static_cast<int>(top); y < static_cast<int>(top + height); y += 3)
        for (int px = static_cast<int>(x); px < static_cast<int>(x + width); px += 3) {
            if (px < 0 || y < 0 || px >= picture.width() || y >= picture.height()) continue;
            ++inside;
            matching += test(picture.GetPixel(px, y)) ? 1 : 0;
        }
    return inside == 0 ? 0.0f : static_cast<float>(matching) / static_cast<float>(inside);
}

inline std::string Listed(const std::vector<std::string>& paths) {
    std::ostringstream out;
    for (const auto& p : paths) out << "\n    " << p;
    return paths.empty() ? std::string(" (nothing)") : out.str();
}

} // namespace WalkKit
