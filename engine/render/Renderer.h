#pragma once
// Renderer: what draws a frame of the scene into a target and reads it back.
// SceneRenderer is the implementation; tests and tools hold this interface.

#include <memory>

#include "engine/render/Texture.h"

namespace Engine {

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void RenderFrame() = 0;                                   // draw the scene now
    virtual std::shared_ptr<Texture> ReadPixels() const = 0;          // the last frame, RGBA
    virtual int width() const = 0;
    virtual int height() const = 0;
};

} // namespace Engine
