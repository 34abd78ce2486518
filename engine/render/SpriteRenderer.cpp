/*
 * Turns a sprite in world space into draw commands in target pixels. Draw works out the
 * destination from the transform, the view and the pivot, then adds either one command that
 * carries rotation and flips or, for a sliced sprite with borders, the parts made by AppendSliced.
 * AppendSliced works purely in pixels and knows nothing of transforms, so its caller supplies the
 * border scale.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Engine {

void AppendSliced(DrawList& list, const Sprite& sprite, const Rect& destination, const Color& color,
                  std::shared_ptr<const Material> material, std::optional<Rect> clip, float borderScale, SliceCentre centre) {
    const Rect& r = sprite.rect();
    const SpriteBorder& b = sprite.border;
    // Source columns and rows (texture pixels, top left origin: the top border comes first).
    const float sx[4] = {r.x, r.x + b.left, r.x + r.width - b.right, r.x + r.width};
    const float sy[4] = {r.y, r.y + b.top, r.y + r.height - b.bottom, r.y + r.height};
    float left = b.left * borderScale, right = b.right * borderScale;
    float top = b.top * borderScale, bottom = b.bottom * borderScale;
    // Only the destination borders shrink, both by the same factor; the source columns stay as
    // they are. With borders of 10 and 10 over a width of 10, k is 0.5, each side gets 5 and the
    // middle column gets 0.
    if (left + right > destination.width && left + right > 0) {
        const float k = destination.width / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > destination.height && top + bottom > 0) {
        const float k = destination.height / (top + bottom);
        top *= k;
        bottom *= k;
    }
    const float dx[4] = {destination.x, destination.x + left, destination.x + destination.width - right, destination.x + destination.width};
    const float dy[4] = {destination.y, destination.y + top, destination.y + destination.height - bottom, destination.y + destination.height};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && centre == SliceCentre::Hollow) continue;
            const Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            const Rect dst{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            // A zero border or a squeezed-out middle leaves parts with no area, which are dropped
            // here, so fewer than nine commands may be added.
            if (src.width <= 0 || src.height <= 0 || dst.width <= 0 || dst.height <= 0) continue;
            list.DrawTexture(sprite.texture(), src, dst, color, material, clip);
        }
    }
}

void SpriteRenderer::Draw(DrawList& list, const WorldView& view) const {
    if (!sprite || !sprite->texture()) return;
    const Transform& t = *transform();
    const Vector3 scale = t.lossyScale();
    const float ppu = view.pixelsPerUnit();
    const Vector2 unitSize = drawMode == SpriteDrawMode::Sliced
                                 ? size
                                 : Vector2{sprite->size().x / sprite->pixelsPerUnit, sprite->size().y / sprite->pixelsPerUnit};
    // The size uses the absolute scale so it is not mirrored by a negative one; the sign is turned
    // into a flip further down.
    const float w = unitSize.x * std::abs(scale.x) * ppu;
    const float h = unitSize.y * std::abs(scale.y) * ppu;
    const Vector2 at = view.ToPixels(t.position());
    // The pivot counts y from the bottom while pixels count from the top, hence 1 - y. With pivot
    // (0, 0) and h 100 this is (0, 100), which puts the bottom left corner at the transform's
    // position.
    const Vector2 pivotPx{sprite->pivot.x * w, (1.0f - sprite->pivot.y) * h};
    const Rect dst{at.x - pivotPx.x, at.y - pivotPx.y, w, h};
    if (drawMode == SpriteDrawMode::Sliced && !sprite->border.empty()) {
        // Converts border pixels to target pixels: at 100 sprite pixels per unit and 50 view
        // pixels per unit the scale is 0.5, so a 10 pixel border is drawn 5 wide.
        AppendSliced(list, *sprite, dst, color, material, std::nullopt, ppu / sprite->pixelsPerUnit);
        return;
    }
    DrawCommand c;
    c.texture = sprite->texture();
    c.source = sprite->rect();
    c.destination = dst;
    c.rotation = -t.localRotationZ;
    c.center = pivotPx;
    // A flip and a negative scale cancel each other out.
    c.flipX = flipX != (scale.x < 0);
    c.flipY = flipY != (scale.y < 0);
    c.color = color;
    c.material = material;
    list.Add(std::move(c));
}

} // namespace Engine
