/*
 * Forwards clears and draws to an off-screen device it owns, and copies that device's pixels into
 * one lasting texture on request.
 */
#include "engine/render/RenderTexture.h"

#include <stdexcept>
#include <string>

namespace Engine {

RenderTexture::RenderTexture(int width, int height) {
    std::string error;
    m_device = RenderDevice::CreateOffscreen(width, height, &error);
    if (!m_device) throw std::runtime_error("cannot create a render texture: " + error);
    // Sized from the device, since the arguments may have been clamped; the copy in ReadPixels
    // relies on equal sizes.
    m_texture = std::make_shared<Texture>(m_device->width(), m_device->height());
}

void RenderTexture::Clear(const Color& color) { m_device->Clear(color); }

void RenderTexture::Draw(const DrawList& list) {
    m_device->BeginFrame();
    m_device->Draw(list);
}

std::shared_ptr<Texture> RenderTexture::ReadPixels() {
    auto pixels = m_device->ReadPixels();
    std::copy(pixels->pixels().begin(), pixels->pixels().end(), m_texture->pixels().begin());
    m_texture->MarkChanged();
    return pixels;
}

} // namespace Engine
