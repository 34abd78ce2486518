#pragma once
// CameraCanvasMatcher: keeps an orthographic world camera framing a canvas
// exactly, every frame: the camera sits over the canvas's centre (canvas
// size times its scale, halved) and its orthographic size is half the
// canvas's height, so world-space effects drawn behind or over the UI line up
// with it at any resolution. Missing references are logged every frame, since
// the effects would silently be drawn in the wrong place.

#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"
#include "engine/render/WorldView.h"
#include "engine/ui/Canvas.h"

namespace Zeph {

class CameraCanvasMatcher : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::UI::Canvas> canvasToMatch;
    Engine::WorldView* cameraToMatch = nullptr;     // the camera of a scene renderer; not owned

    void Match();                                   // the per-frame fit

protected:
    void Update() override { Match(); }
};

} // namespace Zeph
