// CanvasPass. Sections: coordinates, images (simple, sliced, tiled, filled),
// raw images, texts, the walk.

#include "engine/render/CanvasPass.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace Engine {

namespace {

// ---- coordinates ----

struct Frame {
    // Target height in pixels. ToTarget flips a rectangle measured from the bottom left into one
    // measured from the top left: on a height of 1920, y 100 with height 50 becomes y 1770.
    float height = 0;
    Rect ToTarget(const Rect& screen) const { return {screen.x, height - (screen.y + screen.height), screen.width, screen.height}; }
};

// Colour and tint multiply channel by channel, while the alpha argument scales opacity only.
Color Modulate(const UI::Graphic& g, float alpha) {
    const Color& c = g.color();
    const Color& t = g.tint();
    return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a * alpha};
}

std::optional<Rect> ClipOf(const UI::DrawnGraphic& d, const Frame& frame) {
    // A clip this wide counts as no clip at all.
    if (d.clip.width > 1e29f) return std::nullopt;
    return frame.ToTarget(d.clip);
}

// ---- images ----

Rect SourceOf(const Sprite& s) { return s.rect(); }

// Straight fills crop the source and the destination by the same share, so the picture is
// uncovered rather than squeezed. Radial fills build a triangle fan instead.
void AppendFilled(DrawList& list, const UI::Image& image, const Sprite& sprite, const Rect& dst, const Color& color,
                  std::shared_ptr<const Material> material, std::optional<Rect> clip) {
    const float amount = image.fillAmount();
    if (amount <= 0) return;
    const Rect src = SourceOf(sprite);
    using Method = UI::Image::FillMethod;
    if (image.fillMethod == Method::Horizontal || image.fillMethod == Method::Vertical) {
        Rect s = src;
        Rect d = dst;
        if (image.fillMethod == Method::Horizontal) {
            const bool fromRight = image.fillOrigin == static_cast<int>(UI::Image::OriginHorizontal::Right);
            s.width *= amount;
            d.width *= amount;
            // A quarter of a 200 pixel wide target is 50 pixels, moved right by 150 to stay on the
            // right edge. The source moves by the same share, so the picture stays in place.
            if (fromRight) {
                s.x += src.width - s.width;
                d.x += dst.width - d.width;
            }
        } else {
            const bool fromTop = image.fillOrigin == static_cast<int>(UI::Image::OriginVertical::Top);
            s.height *= amount;
            d.height *= amount;
            if (!fromTop) {    // from the bottom: the lower part of both
                s.y += src.height - s.height;
                d.y += dst.height - d.height;
            }
        }
        list.DrawTexture(sprite.texture(), s, d, color, std::move(material), clip);
        return;
    }
    // Radial fills: a fan around a centre (the middle, an edge's middle or a
    // corner), from the origin's direction, swept by the amount.
    float sweep = 360.0f;
    // The middle serves Radial360; the other two radial methods replace it with a point on the
    // edge.
    Vector2 centre{dst.x + dst.width / 2, dst.y + dst.height / 2};
    float start = 90.0f;    // degrees, screen convention with y down: 90 points down
    const int origin = image.fillOrigin;
    if (image.fillMethod == Method::Radial360) {
        const float starts[4] = {90.0f, 0.0f, 270.0f, 180.0f};   // bottom, right, top, left
        start = starts[std::clamp(origin, 0, 3)];
    } else if (image.fillMethod == Method::Radial180) {
        sweep = 180.0f;
        // Edge middles in the order bottom, left, top, right, each paired with the angle where a
        // clockwise half turn begins. For the bottom, 180 points left and the sweep passes up to
        // the right. The clamp keeps an origin outside 0 to 3 within the tables.
        const Vector2 centres[4] = {{centre.x, dst.y + dst.height}, {dst.x, centre.y}, {centre.x, dst.y}, {dst.x + dst.width, centre.y}};
        const float starts[4] = {180.0f, 270.0f, 0.0f, 90.0f};
        centre = centres[std::clamp(origin, 0, 3)];
        start = starts[std::clamp(origin, 0, 3)];
    } else {
        sweep = 90.0f;
        // Corners in the order bottom left, top left, top right, bottom right. From the bottom
        // left a clockwise quarter runs from 270, up, to 360, right.
        const Vector2 corners[4] = {{dst.x, dst.y + dst.height}, {dst.x, dst.y}, {dst.x + dst.width, dst.y}, {dst.x + dst.width, dst.y + dst.height}};
        const float starts[4] = {270.0f, 0.0f, 90.0f, 180.0f};
        centre = corners[std::clamp(origin, 0, 3)];
        start = starts[std::clamp(origin, 0, 3)];
    }
    // With y down, growing angles turn clockwise on the screen.
    const float direction = image.fillClockwise ? 1.0f : -1.0f;
    const auto onEdge = [&](float degrees) {
        // Where a ray from the centre leaves the rectangle.
        const float r = degrees * std::numbers::pi_v<float> / 180.0f;
        const float dx = std::cos(r), dy = std::sin(r);
        // Each test measures how far the ray goes to the side it heads for, and the smallest
        // distance is the side it meets first. From the middle of a 200 by 100 rectangle at 45
        // degrees, the right side is 141 away and the bottom 71, so the bottom wins. Nearly zero
        // components are left out to avoid dividing by them.
        float t = 1e9f;
        if (dx > 1e-6f) t = std::min(t, (dst.x + dst.width - centre.x) / dx);
        if (dx < -1e-6f) t = std::min(t, (dst.x - centre.x) / dx);
        if (dy > 1e-6f) t = std::min(t, (dst.y + dst.height - centre.y) / dy);
        if (dy < -1e-6f) t = std::min(t, (dst.y - centre.y) / dy);
        return Vector2{centre.x + dx * t, centre.y + dy * t};
    };
    const auto vertex = [&](Vector2 p) {
        // A point keeps its relative place: halfway across the target reads halfway across the
        // sprite's source rectangle. Dividing by the texture size then gives coordinates for the
        // whole texture.
        const float u = (src.x + (p.x - dst.x) / dst.width * src.width) / static_cast<float>(sprite.texture()->width());
        const float v = (src.y + (p.y - dst.y) / dst.height * src.height) / static_cast<float>(sprite.texture()->height());
        return Vertex{p, color, {u, v}};
    };
    DrawCommand& c = list.Next();   // the fan is written in place: the slot's vertex storage is reused
    c.kind = DrawCommand::Kind::Triangles;
    c.texture = sprite.texture();
    c.material = std::move(material);
    c.clip = clip;
    // Each step covers at most 3 degrees: half of a full circle is 180 degrees, so 60 triangles.
    const int steps = std::max(2, static_cast<int>(std::ceil(sweep * amount / 3.0f)));
    // Room for the whole sweep at once: the slot keeps it for a fill that grows frame by frame.
    const int fullSteps = std::max(2, static_cast<int>(std::ceil(sweep / 3.0f)));
    c.vertices.reserve(static_cast<std::size_t>(std::max(steps, fullSteps)) * 3u);
    Vector2 previous = onEdge(start);
    for (int i = 1; i <= steps; ++i) {
        // The angle is worked out from i instead of being added up, so rounding does not build up
        // and the last step lands on the end of the fill.
        const Vector2 next = onEdge(start + direction * sweep * amount * static_cast<float>(i) / static_cast<float>(steps));
        c.vertices.push_back(vertex(centre));
        c.vertices.push_back(vertex(previous));
        c.vertices.push_back(vertex(next));
        previous = next;
    }
}

void AppendImage(DrawList& list, const UI::Image& image, const UI::DrawnGraphic& d, const Frame& frame) {
    const auto& sprite = image.overrideSprite();
    auto* rt = image.rectTransform();
    // Without a rectangle transform there is no place to draw, so the image is skipped.
    if (!rt) return;
    const Color color = Modulate(image, d.alpha);
    const auto clip = ClipOf(d, frame);
    const Rect world = rt->worldRect();
    const Vector2 scale = rt->worldScale();
    // drawnRect is local (relative to the pivot, y up); scaled to screen pixels around the rectangle's pivot.
    const Rect local = image.drawnRect();
    const Rect full = rt->rect();
    // The offset between the drawn and the full rectangle is scaled and added to the world corner.
    // With the corner at 300, local x -40, full x -50 and scale 2, the left edge is 320.
    const Rect screen{world.x + (local.x - full.x) * scale.x, world.y + (local.y - full.y) * scale.y, local.width * scale.x,
                      local.height * scale.y};
    const Rect dst = frame.ToTarget(screen);
    if (!sprite || !sprite->texture()) {
        list.FillRect(dst, color, clip);    // no sprite: a plain rectangle, as graphics without a picture draw
        return;
    }
    // This cast is unchecked, so the field must hold a Material or be null.
    const auto material = std::static_pointer_cast<const Material>(image.material);
    switch (image.type()) {
    case UI::Image::Type::Sliced:
        // A sprite without a border has nothing to slice and is stretched like a simple image.
        if (!sprite->border.empty()) {
            // The border scale follows the horizontal scale, and a multiplier of 2 halves it. The
            // floor of 0.01 keeps the division away from zero.
            AppendSliced(list, *sprite, dst, color, material, clip, scale.x / std::max(0.01f, image.pixelsPerUnitMultiplier),
                         image.fillCenter ? SliceCentre::Filled : SliceCentre::Hollow);
            return;
        }
        break;
    case UI::Image::Type::Tiled: {
        const float tw = sprite->size().x * scale.x / std::max(0.01f, image.pixelsPerUnitMultiplier);
        const float th = sprite->size().y * scale.y / std::max(0.01f, image.pixelsPerUnitMultiplier);
        // Tiles under a pixel would need a huge number of draws, and a zero step would never end
        // the loops, so the sprite is stretched once instead.
        if (tw < 1 || th < 1) break;
        // Tiles are drawn at full size and this clip cuts the overhang: a 100 pixel width with 40
        // pixel tiles starts them at 0, 40 and 80, and the last loses 20. DrawTexture takes one
        // clip, so the graphic's own clip is intersected into it.
        Rect tileClip = dst;
        if (clip) {
            const float x0 = std::max(dst.x, clip->x), y0 = std::max(dst.y, clip->y);
            const float x1 = std::min(dst.x + dst.width, clip->x + clip->width), y1 = std::min(dst.y + dst.height, clip->y + clip->height);
            // When the two do not overlap the size becomes zero instead of negative.
            tileClip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
        // y runs down here, so the pattern starts at the top left and partial tiles fall on the
        // right and bottom.
        for (float y = dst.y; y < dst.y + dst.height; y += th)
            for (float x = dst.x; x < dst.x + dst.width; x += tw) list.DrawTexture(sprite->texture(), SourceOf(*sprite), {x, y, tw, th}, color, material, tileClip);
        return;
    }
    case UI::Image::Type::Filled:
        AppendFilled(list, image, *sprite, dst, color, material, clip);
        return;
    case UI::Image::Type::Simple:
        break;
    }
    // Reached by simple images, by sliced ones without a border and by tiled ones with too small a
    // tile.
    list.DrawTexture(sprite->texture(), SourceOf(*sprite), dst, color, material, clip);
}

// ---- raw images ----

void AppendRawImage(DrawList& list, const UI::RawImage& raw, const UI::DrawnGraphic& d, const Frame& frame) {
    auto* rt = raw.rectTransform();
    if (!rt) return;
    const Rect dst = frame.ToTarget(rt->worldRect());
    const auto material = std::static_pointer_cast<const Material>(raw.material);
    const auto& texture = raw.texture();
    if (!texture) {
        DrawCommand c;
        c.destination = dst;
        c.color = Modulate(raw, d.alpha);
        c.material = material;    // a material's _MainTex shows when the raw image has no texture
        c.clip = ClipOf(d, frame);
        list.Add(std::move(c));
        return;
    }
    const float w = static_cast<float>(texture->width());
    const float h = static_cast<float>(texture->height());
    const Rect uv = raw.uvRect;    // y up from the bottom of the texture
    // Turns the y-up uv rectangle into texture pixels counted from the top: y 0 with height 0.25
    // on a 100 pixel high texture gives source y 75, the bottom quarter.
    const Rect src{uv.x * w, (1.0f - uv.y - uv.height) * h, uv.width * w, uv.height * h};
    list.DrawTexture(texture, src, dst, Modulate(raw, d.alpha), material, ClipOf(d, frame));
}

// ---- texts ----

void AppendText(DrawList& list, const UI::Text& text, const UI::DrawnGraphic& d, const Frame& frame) {
    auto* rt = text.rectTransform();
    if (!rt) return;
    const auto& layout = text.layout();
    const Rect box = frame.ToTarget(rt->worldRect());
    const Vector2 scale = rt->worldScale();
    const auto& font = text.font();
    const auto clip = ClipOf(d, frame);
    const Color& tint = text.tint();
    for (const auto& run : layout.runs) {
        if (run.text.empty()) continue;
        // The layout gives a baseline, while the text is placed by its top, so the ascent at the
        // unscaled size is taken off. Without a font the font size stands in for it.
        const float ascent = font ? font->Face(run.fontSize, run.style).ascent : static_cast<float>(run.fontSize);
        // The vertical scale sets the drawn size, rounded and at least 1: size 20 at scale 1.28 is
        // drawn at 26.
        const int drawnSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(run.fontSize) * scale.y)));
        // Offsets are scaled after the subtraction: baseline 40 and ascent 30 at scale 2 put the
        // text 20 pixels below the box's top.
        const Vector2 at{box.x + run.x * scale.x, box.y + (run.baseline - ascent) * scale.y};
        // Each run carries its own colour, which takes the place of the graphic's colour here;
        // tint and alpha still apply.
        const Color color{run.color.r * tint.r, run.color.g * tint.g, run.color.b * tint.b, run.color.a * tint.a * d.alpha};
        list.DrawText(run.text, at, drawnSize, color, static_cast<FontStyle>(run.style), clip, font);
    }
}

} // namespace

// ---- the walk ----

void AppendCanvases(DrawList& list, int width, int height) {
    (void)width;
    auto* ui = UI::UISystem::Current();
    // Without a UI system the list is left as it was.
    if (!ui) return;
    // The draw order is kept between frames (capacity kept) and emptied before this returns,
    // so it never holds a graphic past the frame; a walk inside another has its own.
    static std::vector<UI::DrawnGraphic> kept;
    // Marks that kept is in use. A nested walk filling the same vector would disturb the one being
    // iterated. Neither static is locked, so walks must stay on one thread.
    static bool walking = false;
    std::vector<UI::DrawnGraphic> local;
    const bool outer = !walking;
    auto& drawn = outer ? kept : local;
    walking = true;
    // Cleans up on every way out, exceptions included, and is set up before the collecting so that
    // a throw there is covered too. Only the outer walk lowers the flag; an inner one doing so
    // would let a third walk take the vector still in use.
    struct Done {
        std::vector<UI::DrawnGraphic>& drawn;
        bool outer;
        ~Done() {
            drawn.clear();
            if (outer) walking = false;
        }
    } done{drawn, outer};
    ui->CollectDrawOrder(drawn);
    const Frame frame{static_cast<float>(height)};
    // Commands are appended in the collected order, so that order carries over to the list.
    for (const auto& d : drawn) {
        if (d.alpha <= 0 || !d.graphic) continue;
        // The first matching type draws, and a graphic of none of these types adds nothing. A
        // skeleton gets a function that flips single points instead of a rectangle: on a height of
        // 1920, y 100 becomes 1820.
        if (const auto* image = dynamic_cast<const UI::Image*>(d.graphic)) AppendImage(list, *image, d, frame);
        else if (const auto* raw = dynamic_cast<const UI::RawImage*>(d.graphic)) AppendRawImage(list, *raw, d, frame);
        else if (const auto* text = dynamic_cast<const UI::Text*>(d.graphic)) AppendText(list, *text, d, frame);
        else if (const auto* skeleton = dynamic_cast<const SkeletonGraphic*>(d.graphic))
            skeleton->AppendTo(list, d.alpha, [&frame](Vector2 p) { return Vector2{p.x, frame.height - p.y}; }, ClipOf(d, frame));
    }
}

} // namespace Engine
