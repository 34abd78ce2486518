/*
 * Computes the screen rectangle that a mask leaves visible, either whole or less its padding.
 */
#include "engine/ui/Mask.h"

#include "engine/scene/RectTransform.h"

namespace Engine::UI {

Rect Mask::ClipRect(const RectTransform& rect) const { return rect.worldRect(); }

Rect RectMask2D::ClipRect(const RectTransform& rect) const {
    const Rect w = rect.worldRect();
    // Padding is in local units: 10 at scale 2 takes off 20 pixels.
    const Vector2 s = rect.worldScale();
    return {w.x + paddingLeft * s.x, w.y + paddingBottom * s.y, w.width - (paddingLeft + paddingRight) * s.x,
            w.height - (paddingBottom + paddingTop) * s.y};
}

} // namespace Engine::UI
