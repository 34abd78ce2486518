#pragma once
// Display: what the executable draws on. Headless runs asked for a screenshot
// draw every frame off-screen at the screen's size; window runs open a
// phone-shaped window, pump its input each frame and draw into it. Until the
// front end shows its first canvas, a splash (background, title) is drawn.
// Sound plays through the device in a window, silently otherwise. Finish
// writes the screenshot of the last frame.

#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "engine/object/Signal.h"

namespace Engine {
class GameWindow;
class SceneRenderer;
} // namespace Engine

namespace Zeph {

// The window's pointer, key and text events posted to the engine's input queue as the game
// takes them (pointer positions in screen pixels, origin bottom left).
void ConnectWindowInput(Engine::GameWindow& window, int screenHeight);

class Display {
public:
    Display();
    ~Display();
    bool Start(const CommandLine& options, std::string& error);   // false: the window cannot open (message in error)
    bool closeRequested() const;                                   // the window's close button was pressed
    bool Finish(std::string& error);                               // write the screenshot when asked; false on failure

private:
    std::filesystem::path m_screenshot;
    std::unique_ptr<Engine::GameWindow> m_window;
    std::unique_ptr<Engine::SceneRenderer> m_renderer;
    Engine::Subscription m_drawHook;
    Engine::Subscription m_inputHook;
    Engine::Subscription m_splash;
};

} // namespace Zeph
