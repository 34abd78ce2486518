/*
 * Cuts sprites out of textures, samples them and finds them by resource path. The constructor
 * clamps the rectangle to the texture, and Sample builds on that when it maps rectangle
 * coordinates onto the sheet. LoadResource takes its sprites from a SpriteAtlas, whose one-sprite
 * sheets come from Create. Static initialisation also hands the UI toolkit a function that reports
 * a sprite's size and borders.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

#include "engine/resources/Resources.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Image.h"

namespace Engine {

namespace {

// Position is clamped before size because the size limit depends on it: on a texture 64 pixels
// wide, x 50 and width 30 become x 50 and width 14.
Rect ClampInside(Rect rect, const Texture* texture) {
    if (!texture) return {};
    const float w = static_cast<float>(texture->width());
    const float h = static_cast<float>(texture->height());
    rect.x = std::clamp(rect.x, 0.0f, w);
    rect.y = std::clamp(rect.y, 0.0f, h);
    rect.width = std::clamp(rect.width, 0.0f, w - rect.x);
    rect.height = std::clamp(rect.height, 0.0f, h - rect.y);
    return rect;
}

UI::SpriteMetrics MetricsOf(const Sprite& sprite) {
    return {sprite.size(), sprite.border.left, sprite.border.bottom, sprite.border.right, sprite.border.top};
}

// The UI toolkit measures images through this; it is in place whenever sprites exist.
const bool kMetricsInstalled = (UI::SetSpriteMetricsSource(&MetricsOf), true);

} // namespace

// m_rect is computed from m_texture, so m_texture must stay declared before it in the class.
Sprite::Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot_, SpriteBorder border_, std::string name_)
    : pivot(pivot_), border(border_), name(std::move(name_)), m_texture(std::move(texture)),
      m_rect(ClampInside(rect, m_texture.get())) {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
    if (!texture) return nullptr;
    const Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    // Copied out first, since the pointer is moved away in the next statement.
    auto name = texture->name;
    return std::make_shared<Sprite>(std::move(texture), whole, Vector2{0.5f, 0.5f}, SpriteBorder{}, std::move(name));
}

Color32 Sprite::Sample(float u, float v) const {
    if (!m_texture) return {};
    const float tw = static_cast<float>(m_texture->width());
    const float th = static_cast<float>(m_texture->height());
    // Keep bilinear taps inside the rectangle so neighbours on the sheet never bleed in.
    const float halfU = 0.5f / tw;
    const float halfV = 0.5f / th;
    float tu = (m_rect.x + u * m_rect.width) / tw;
    float tv = (m_rect.y + v * m_rect.height) / th;
    // On a sheet 64 pixels wide, a rectangle at x 16 of width 16 keeps tu between 16.5/64 and
    // 31.5/64, the centres of its outermost texels.
    tu = std::clamp(tu, m_rect.x / tw + halfU, (m_rect.x + m_rect.width) / tw - halfU);
    tv = std::clamp(tv, m_rect.y / th + halfV, (m_rect.y + m_rect.height) / th - halfV);
    return m_texture->Sample(tu, tv);
}

std::shared_ptr<Sprite> Sprite::LoadResource(std::string_view path) {
    const auto at = path.find(kAtlasDelimiter);
    if (at != std::string_view::npos) {
        const auto atlas = Resources::Load<SpriteAtlas>(path.substr(at + 1));
        return atlas ? atlas->GetSprite(path.substr(0, at)) : nullptr;
    }
    const auto atlas = Resources::Load<SpriteAtlas>(path);
    // A sidecar whose entries were all skipped gives an atlas without sprites, and front() needs
    // at least one.
    if (!atlas || atlas->sprites().empty()) return nullptr;
    return atlas->sprites().front();
}

} // namespace Engine
