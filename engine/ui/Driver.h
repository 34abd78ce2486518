#pragma once
// Drives the UI the way a player would, for tests, scripted runs and the
// developer tools: it finds objects by path, and presses, drags and types
// through the real input queue and event system, running the frames that
// deliver them. A widget covered by something else (a popup's backdrop, a
// canvas group that blocks) stays blocked: the tap lands on whatever is on
// top, exactly as a finger would.
//
// Paths: "Canvas/Popups/ui_simple_okay_popup/OkButton" from a scene root, or
// relative to any root canvas. Main thread, between frames.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Math.h"

namespace Engine {
class Runtime;
class SceneObject;
}

namespace Engine::UI {

enum class TapResult { Tapped, Blocked, NotFound, Inactive };

class Driver {
public:
    explicit Driver(Runtime& runtime);

    SceneObject* Find(std::string_view path) const;                     // active objects only; null when none
    Vector2 CenterOf(const SceneObject& object) const;                  // screen pixels
    TapResult Tap(std::string_view path);                               // press and release at its centre, then one frame
    SceneObject* TapPoint(Vector2 screenPoint);                         // what the tap hit (null: nothing), after one frame
    void Drag(Vector2 from, Vector2 to, int steps = 8);                 // press, move in steps (a frame each), release
    bool Type(std::string_view path, std::string_view text);            // focus the input field there and type; false when none
    void PressKey(KeyCode key);                                         // down and up, one frame
    std::optional<std::string> ReadText(std::string_view path) const;   // the text shown there (tags stripped), or in its first text child
    std::vector<std::string> ListVisible() const;                       // paths of drawn graphics with some alpha on screen
    std::vector<std::string> ListClickable() const;                     // paths of interactable controls a tap at their centre reaches

private:
    void Settle() const;                                                // lay out what is pending so positions are current
    Runtime& m_runtime;
};

} // namespace Engine::UI
