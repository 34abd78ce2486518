/*
 * Keeps an image's sprite, type and fill, and derives its preferred size, native size and covered
 * rectangle from the sprite's measurements. Those come from one installed function shared by all
 * images; without it, or without a sprite, they are zero. An override sprite takes precedence over
 * the image's own in every measurement.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/scene/RectTransform.h"

namespace Engine::UI {

namespace {
SpriteMetricsSource g_source = nullptr;
}

void SetSpriteMetricsSource(SpriteMetricsSource source) { g_source = source; }

SpriteMetrics MetricsOf(const Sprite* sprite) {
    if (sprite == nullptr || g_source == nullptr) return {};
    return g_source(*sprite);
}

void Image::setSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite == m_sprite) return;
    m_sprite = std::move(sprite);
    SetVerticesDirty();
    SetLayoutDirty();
}

void Image::setOverrideSprite(std::shared_ptr<Sprite> sprite) {
    m_override = std::move(sprite);
    SetVerticesDirty();
    SetLayoutDirty();
}

void Image::setType(Type type) {
    if (type == m_type) return;
    m_type = type;
    SetVerticesDirty();
}

void Image::setFillAmount(float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount == m_fillAmount) return;
    m_fillAmount = amount;
    SetVerticesDirty();
}

float Image::preferredWidth() const {
    const auto m = MetricsOf(overrideSprite().get());
    // Sliced and tiled images ask only for the room their borders need: borders of 12 and 8 with a
    // multiplier of 2 give 10.
    if (m_type == Type::Sliced || m_type == Type::Tiled) return (m.borderLeft + m.borderRight) / pixelsPerUnitMultiplier;
    return m.size.x;
}

float Image::preferredHeight() const {
    const auto m = MetricsOf(overrideSprite().get());
    if (m_type == Type::Sliced || m_type == Type::Tiled) return (m.borderBottom + m.borderTop) / pixelsPerUnitMultiplier;
    return m.size.y;
}

void Image::SetNativeSize() {
    auto* rt = rectTransform();
    const auto m = MetricsOf(overrideSprite().get());
    if (rt == nullptr || m.size.x <= 0 || m.size.y <= 0) return;
    // With the anchors collapsed to one point, sizeDelta is the size itself rather than an
    // addition to a stretched span.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = m.size;
    SetLayoutDirty();
}

Rect Image::drawnRect() const {
    auto* rt = rectTransform();
    if (rt == nullptr) return {};
    Rect r = rt->rect();
    const auto m = MetricsOf(overrideSprite().get());
    if (!preserveAspect || m_type != Type::Simple || m.size.x <= 0 || m.size.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float spriteRatio = m.size.x / m.size.y;
    const float rectRatio = r.width / r.height;
    // The relatively longer side of the sprite fills the rectangle and the other shrinks, with the
    // pivot sharing out the spare room. A 200x100 sprite in a 100x100 rectangle gets height 50,
    // and a pivot y of 0.5 raises y by 25.
    if (spriteRatio > rectRatio) {
        const float h = r.width / spriteRatio;
        r.y += (r.height - h) * rt->pivot.y;
        r.height = h;
    } else {
        const float w = r.height * spriteRatio;
        r.x += (r.width - w) * rt->pivot.x;
        r.width = w;
    }
    return r;
}

} // namespace Engine::UI
