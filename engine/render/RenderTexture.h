#pragma once
// RenderTexture: an off-screen target code can draw into and read back (a
// blurred copy of the screen behind a popup, a snapshot of a card). Drawing
// goes through its own software device; texture() is the latest read-back,
// a plain Texture any sprite, raw image or material can show.

#include <memory>

#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"

namespace Engine {

class RenderTexture {
public:
    RenderTexture(int width, int height);                  // sizes clamped to 1..Texture::kMaxDimension

    int width() const { return m_device->width(); }
    int height() const { return m_device->height(); }
    void Clear(const Color& color);
    void Draw(const DrawList& list);
    std::shared_ptr<Texture> ReadPixels();                 // a fresh copy of the pixels; also updates texture()
    const std::shared_ptr<Texture>& texture() const { return m_texture; }
    RenderDevice& device() { return *m_device; }

private:
    std::unique_ptr<RenderDevice> m_device;
    std::shared_ptr<Texture> m_texture;
};

} // namespace Engine
