// The card kit's art (see CardArt.h). Everything follows from the static data's ids, teams and
// rarities, so a second run writes the same pixels.
//
//   1. Shapes: rounded frames, hexagons and discs with soft edges
//   2. The card atlas
//   3. Card art and portraits
//   4. Paragon pictures
//   5. Avatars, backgrounds and the event atlas
//   6. The card skeleton
//   7. Bundles and the entry point

#include "tools/artgen/CardArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <set>

#include "engine/resources/AssetBundle.h"
#include "tools/artgen/Painter.h"

namespace ArtGen {

namespace {

// Paints card pictures pixel by pixel and stores them through one or two outputs. DrawCardKit
// drives it all: it first writes the loose card atlas, the avatar, portrait and background sheets
// and the skeleton JSON, and, when a second output is given, packs card, paragon and event art
// into asset bundles. Drawing functions receive a texture and lay shapes over one another, so the
// order of calls inside them decides what stays visible. The skins read by ParagonSkins feed both
// halves, while BundleSet gathers finished assets under their bundle names until its Write builds
// each bundle and then the manifest.
constexpr float kPi = std::numbers::pi_v<float>;

// ---- 1. shapes -------------------------------------------------------------------------------

// Covers the pixels where dist(x, y) < 0, sampled 4 x 4 per pixel.
void Shape(Painter& p, const std::function<float(float, float)>& dist, const Color& c) {
    // Each call tests the whole texture, however small the shape: on a 128 by 128 cell that is
    // 16384 pixels times 16 samples, or 262144 calls of dist.
    const int w = p.target().width(), h = p.target().height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int hits = 0;
            // The samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel on both axes, so they
            // are evenly spread and none lies on a pixel border.
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (dist(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.0f, static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f) < 0)
                        ++hits;
            // The share of samples inside becomes the blend weight, which makes the soft edge: 8
            // hits of 16 blend at 0.5. Pixels without a hit are left as they were.
            if (hits) p.Blend(x, y, c, static_cast<float>(hits) / 16.0f);
        }
}

// Signed distance to a rounded rectangle: negative inside, zero on the outline, positive outside.
// Shape depends on that sign, and RoundFrame also on the depth inside.
float RoundRectDistance(float px, float py, float x, float y, float w, float h, float r) {
    const float cx = x + w / 2, cy = y + h / 2;
    // Folds the point into one quadrant and measures it against the rectangle shrunk by the corner
    // radius, so one formula serves all four corners.
    const float qx = std::fabs(px - cx) - (w / 2 - r), qy = std::fabs(py - cy) - (h / 2 - r);
    // The hypot term counts outside the shrunken rectangle and the min term inside it. For a 10 by
    // 10 square with r = 2, the centre gives qx = qy = -3, so 0 - 3 - 2 = -5, which is the
    // distance to the nearest side.
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// A pointy-topped hexagon of circumradius r around (cx, cy).
float HexDistance(float px, float py, float cx, float cy, float r) {
    const float x = std::fabs(px - cx), y = std::fabs(py - cy);
    // Half the square root of three, about 0.866, turns the circumradius into the distance from
    // the centre to a flat side.
    const float k = std::sqrt(3.0f) / 2.0f;
    // The larger of two half-plane distances wins: the first is the upright side, the second the
    // slanted one. At the top point x = 0 and y = r, so the second term is r * k - r * k = 0, on
    // the outline.
    return std::max(x - r * k, (x * 0.5f + y * k) - r * k);
}

// Draws a band that lies wholly inside the outline, so the frame never grows beyond the given
// rectangle.
void RoundFrame(Painter& p, float x, float y, float w, float h, float r, float width, const Color& c) {
    // The result is negative only while the distance is between -width and 0. With width 14, a
    // point 7 deep gives -7 and is painted, while one 20 deep gives |-20 + 7| - 7 = 6 and is not.
    Shape(p, [=](float px, float py) { return std::fabs(RoundRectDistance(px, py, x, y, w, h, r) + width / 2) - width / 2; }, c);
}

// Fills the hexagon; r reaches to the points, so the shape is 2r high but only about 1.73r wide.
void Hexagon(Painter& p, float cx, float cy, float r, const Color& c) {
    Shape(p, [=](float px, float py) { return HexDistance(px, py, cx, cy, r); }, c);
}

// Uses the same inward band as RoundFrame. The width is measured at right angles to the sides, so
// the band reaches further in at the points.
void HexRing(Painter& p, float cx, float cy, float r, float width, const Color& c) {
    Shape(p, [=](float px, float py) { return std::fabs(HexDistance(px, py, cx, cy, r) + width / 2) - width / 2; }, c);
}

// A soft disc fading out from the centre (glows, bubbles).
void Glow(Painter& p, float cx, float cy, float r, const Color& c) {
    const int w = p.target().width(), h = p.target().height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Distance from the pixel's centre as a fraction of r: 0 in the middle, 1 at the rim.
            const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy) / r;
            // Squaring makes the glow drop quickly and end without a visible edge: halfway out the
            // weight is 0.25, not 0.5. One sample per pixel is enough because there is no hard
            // edge to smooth.
            if (d < 1) p.Blend(x, y, c, (1 - d) * (1 - d));
        }
}

// ---- 2. the card atlas ------------------------------------------------------------------------

void DrawCardFrame(Texture& t, const Color& c) {
    Painter p(t);
    const float s = static_cast<float>(t.width());
    // The dark band covers 1 to 15 pixels from the edge and the coloured one 3 to 13, so a dark
    // rim of 2 pixels remains on either side. Drawing them the other way round would hide the
    // colour.
    RoundFrame(p, 1, 1, s - 2, s - 2, 18, 14, Shade(c, 0.45f));
    RoundFrame(p, 3, 3, s - 6, s - 6, 16, 10, c);
    RoundFrame(p, 5, 5, s - 10, s - 10, 14, 3, Shade(c, 1.55f));
    // Darkens the inner rim, 13 to 15 pixels in, exactly where the first band still shows.
    RoundFrame(p, 13, 13, s - 26, s - 26, 8, 2, Color{0, 0, 0, 0.55f});
    // A gem at the top of the frame.
    Hexagon(p, s / 2, 8, 8, Shade(c, 0.5f));
    // The smaller, lighter hexagon leaves 2 pixels of the dark one as its outline. The dark gem
    // spans y = 0 to 16 and so covers the frame's full thickness.
    Hexagon(p, s / 2, 8, 6, Shade(c, 1.4f));
}

void DrawBacking(Texture& t) {
    Painter p(t);
    const float s = static_cast<float>(t.width());
    Shape(p, [=](float x, float y) { return RoundRectDistance(x, y, 2, 2, s - 4, s - 4, 16); }, Color{0.13f, 0.11f, 0.19f, 1});
    // A lighter panel over the lower part, from 0.55 to 0.95 of the height; it is translucent, so
    // the dark backing shows through.
    Shape(p, [=](float x, float y) { return RoundRectDistance(x, y, 6, s * 0.55f, s - 12, s * 0.4f, 12); }, Color{0.22f, 0.19f, 0.30f, 0.6f});
}

void DrawPlaceholder(Texture& t) {
    Painter p(t);
    const float s = static_cast<float>(t.width());
    p.VerticalGradient(0, 0, s, s, Color{0.42f, 0.42f, 0.48f, 1}, Color{0.25f, 0.25f, 0.3f, 1});
    const Color shadow{0.18f, 0.18f, 0.22f, 1};
    // The head reaches up to 0.36 of the height, and the ears' lower corners at 0.5 and 0.4 fall
    // inside it, so the three shapes join into one silhouette.
    p.Ellipse(s / 2, s * 0.6f, s * 0.26f, s * 0.24f, shadow);
    p.Triangle({s * 0.28f, s * 0.5f}, {s * 0.34f, s * 0.22f}, {s * 0.46f, s * 0.4f}, shadow);
    // Mirrors the other ear about the middle: 0.28, 0.34 and 0.46 become 0.72, 0.66 and 0.54.
    p.Triangle({s * 0.72f, s * 0.5f}, {s * 0.66f, s * 0.22f}, {s * 0.54f, s * 0.4f}, shadow);
}

void DrawCardBack(Texture& t) {
    Painter p(t);
    const float s = static_cast<float>(t.width());
    p.VerticalGradient(0, 0, s, s, Color{0.16f, 0.22f, 0.48f, 1}, Color{0.07f, 0.09f, 0.24f, 1});
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            // Places the paws in the middle of a 4 by 4 grid's squares: at 128 pixels the centres
            // are 16, 48, 80 and 112, with half a step left at each side.
            const float x = s * (0.125f + 0.25f * static_cast<float>(i)), y = s * (0.125f + 0.25f * static_cast<float>(j));
            // Neighbouring paws alternate between two opacities, like a chessboard.
            const Color paw{0.45f, 0.55f, 0.95f, (i + j) % 2 ? 0.25f : 0.45f};
            p.Ellipse(x, y + s * 0.025f, s * 0.045f, s * 0.035f, paw);
            for (int k = -1; k <= 1; ++k) p.Circle(x + static_cast<float>(k) * s * 0.035f, y - s * 0.035f, s * 0.016f, paw);
        }
    RoundFrame(p, 4, 4, s - 8, s - 8, 10, 4, Color{0.85f, 0.72f, 0.3f, 1});
}

void DrawBanner(Texture& t) {
    Painter p(t);
    const float s = static_cast<float>(t.width());
    // The banner fills only the middle half of the cell's height, y = 32 to 96 at 128 pixels. The
    // radius of 0.2 stays under half that height, 0.25, so the ends keep a short straight piece.
    Shape(p, [=](float x, float y) { return RoundRectDistance(x, y, 2, s * 0.25f, s - 4, s * 0.5f, s * 0.2f); }, Color{0.1f, 0.08f, 0.14f, 0.92f});
    RoundFrame(p, 2, s * 0.25f, s - 4, s * 0.5f, s * 0.2f, 3, Color{0.85f, 0.72f, 0.3f, 1});
}

// A round badge with a faint mark behind its number.
void DrawBadge(Texture& t, const Color& base, int mark) {
    Painter p(t);
    const float s = static_cast<float>(t.width()), c = s / 2;
    // The shadow is painted first and 3 pixels lower. On a 128-pixel cell it ends at 64 + 3 +
    // 60.16 = 127.16, still inside.
    p.Circle(c, c + 3, s * 0.47f, Color{0, 0, 0, 0.45f});
    p.Circle(c, c, s * 0.47f, Shade(base, 0.45f));
    p.Circle(c, c, s * 0.42f, base);
    // This lighter disc is mostly covered by the next one. What stays visible is a crescent at the
    // top, from 0.32 to 0.42 of the size above the centre.
    p.Circle(c, c - s * 0.12f, s * 0.3f, Shade(base, 1.2f));
    p.Circle(c, c, s * 0.32f, base);
    const Color faint = Shade(base, 0.7f);
    if (mark == 0) {   // claw marks
        // Three parallel slanting strokes, each shifted sideways by 0.13 of the size.
        for (int i = -1; i <= 1; ++i)
            p.Line({c - s * 0.2f + static_cast<float>(i) * s * 0.13f, c - s * 0.3f}, {c + s * 0.1f + static_cast<float>(i) * s * 0.13f, c + s * 0.3f}, s * 0.05f, faint);
    } else if (mark == 1) {   // a heart
        // Two discs form the lobes and the triangle below them the point; they overlap so that no
        // gap shows.
        p.Circle(c - s * 0.12f, c - s * 0.06f, s * 0.14f, faint);
        p.Circle(c + s * 0.12f, c - s * 0.06f, s * 0.14f, faint);
        p.Triangle({c - s * 0.25f, c}, {c + s * 0.25f, c}, {c, c + s * 0.3f}, faint);
    } else {   // an hourglass
        // Both triangles have their tip at the centre, which forms the narrow waist. Any mark
        // other than 0 or 1 ends up here.
        p.Triangle({c - s * 0.2f, c - s * 0.28f}, {c + s * 0.2f, c - s * 0.28f}, {c, c}, faint);
        p.Triangle({c - s * 0.2f, c + s * 0.28f}, {c + s * 0.2f, c + s * 0.28f}, {c, c}, faint);
    }
}

// Both states stand on the same dark disc, so a pip keeps its size when a filled one replaces an
// empty one.
void DrawPip(Texture& t, bool filled) {
    Painter p(t);
    const float s = static_cast<float>(t.width()), c = s / 2;
    p.Circle(c, c, s * 0.45f, Color{0.05f, 0.04f, 0.08f, 1});
    if (filled) {
        p.Star(c, c, s * 0.42f, s * 0.2f, 5, Color{0.99f, 0.8f, 0.2f, 1});
        p.Circle(c - s * 0.08f, c - s * 0.1f, s * 0.07f, Color{1, 1, 0.9f, 0.9f});
    } else {
        p.Circle(c, c, s * 0.3f, Color{0.3f, 0.28f, 0.36f, 1});
    }
}

void DrawHex(Texture& t, const Color& base, bool doubleRing) {
    Painter p(t);
    const float s = static_cast<float>(t.width()), c = s / 2;
    // Each hexagon covers the middle of the one before, leaving a shadow, a dark rim, a coloured
    // band from 0.34 to 0.42 and a dark centre. The shadow's lowest point, 64 + 2 + 61.44 =
    // 127.44, still fits a 128-pixel cell.
    Hexagon(p, c, c + 2, s * 0.48f, Color{0, 0, 0, 0.4f});
    Hexagon(p, c, c, s * 0.48f, Shade(base, 0.5f));
    Hexagon(p, c, c, s * 0.42f, base);
    Hexagon(p, c, c, s * 0.34f, Color{0.1f, 0.09f, 0.14f, 1});
    // The pale second ring falls within the dark rim, so it reads as separate from the coloured
    // band.
    if (doubleRing) HexRing(p, c, c, s * 0.47f, s * 0.03f, Color{1, 0.95f, 0.7f, 1});
}

void DrawCooldownHex(Texture& t) {
    // The hexagon must come first, since the ticks are drawn over its band and rim.
    DrawHex(t, Color{0.95f, 0.55f, 0.15f, 1}, false);
    Painter p(t);
    const float s = static_cast<float>(t.width()), c = s / 2;
    for (int i = 0; i < 12; ++i) {
        // Steps of 30 degrees, so twelve ticks close the circle. They lie on a circle, not on the
        // hexagon: those towards the points fall on the coloured band, those towards the flat
        // sides on the dark rim.
        const float a = static_cast<float>(i) * kPi / 6;
        p.Line({c + std::cos(a) * s * 0.36f, c + std::sin(a) * s * 0.36f}, {c + std::cos(a) * s * 0.41f, c + std::sin(a) * s * 0.41f}, 2, Color{1, 0.9f, 0.7f, 1});
    }
}

void DrawNumberBadge(Texture& t, const Color& c) {
    Painter p(t);
    const float s = static_cast<float>(t.width());
    // The pale disc shows only as a rim, from 0.38 to 0.46 of the size, around the coloured one.
    p.Circle(s / 2, s / 2, s * 0.46f, Color{0.95f, 0.88f, 0.7f, 1});
    p.Circle(s / 2, s / 2, s * 0.38f, c);
}

void DrawSilenced(Texture& t) {
    Painter p(t);
    const float s = static_cast<float>(t.width());
    p.Ring(s / 2, s / 2, s * 0.4f, s * 0.08f, Color{0.9f, 0.15f, 0.15f, 0.95f});
    // The bar's ends lie 0.28 * 1.414 = 0.396 of the size from the centre, so they meet the ring's
    // radius of 0.4.
    p.Line({s * 0.22f, s * 0.22f}, {s * 0.78f, s * 0.78f}, s * 0.08f, Color{0.9f, 0.15f, 0.15f, 0.95f});
}

void DrawTeamRing(Texture& t) {
    Painter p(t);
    const float s = static_cast<float>(t.width());
    p.Ring(s / 2, s / 2, s * 0.45f, s * 0.06f, Color{0.85f, 0.72f, 0.3f, 1});
}

void DrawFuse(Texture& t, bool plate) {
    Painter p(t);
    const float s = static_cast<float>(t.width()), c = s / 2;
    if (plate) {
        Shape(p, [=](float x, float y) { return RoundRectDistance(x, y, 4, 4, s - 8, s - 8, 12); }, Color{0.08f, 0.07f, 0.12f, 0.9f});
        RoundFrame(p, 4, 4, s - 8, s - 8, 12, 3, Color{0.85f, 0.72f, 0.3f, 1});
    } else {
        // The two halves share the upright line through the centre, and their different shades
        // make the diamond look faceted.
        p.Triangle({c, s * 0.05f}, {s * 0.95f, c}, {c, s * 0.95f}, Color{0.99f, 0.75f, 0.25f, 1});
        p.Triangle({c, s * 0.05f}, {s * 0.05f, c}, {c, s * 0.95f}, Color{1.0f, 0.88f, 0.45f, 1});
    }
}

void DrawSparkle(Texture& t) {
    Painter p(t);
    const float s = static_cast<float>(t.width()), c = s / 2;
    Glow(p, c, c, s * 0.5f, Color{1, 1, 1, 0.7f});
    // The inner radius is a sixth of the outer one, which gives four thin spikes over the soft
    // glow.
    p.Star(c, c, s * 0.48f, s * 0.08f, 4, Color{1, 1, 1, 1});
}

void DrawBubble(Texture& t) {
    Painter p(t);
    const float s = static_cast<float>(t.width()), c = s / 2;
    Glow(p, c, c, s * 0.5f, Color{0.55f, 0.8f, 1, 0.35f});
    p.Ring(c, c, s * 0.46f, s * 0.03f, Color{0.75f, 0.92f, 1, 0.9f});
    p.Ellipse(c - s * 0.18f, c - s * 0.22f, s * 0.1f, s * 0.05f, Color{1, 1, 1, 0.6f});
}

void DrawInspireGlow(Texture& t) {
    Painter p(t);
    const float s = static_cast<float>(t.width());
    // Six bands 2 pixels wide lie edge to edge, from the border to 12 pixels in, with opacity
    // falling from 0.8 to 0.2 in steps of 0.12.
    for (int i = 0; i < 6; ++i)
        RoundFrame(p, static_cast<float>(i) * 2, static_cast<float>(i) * 2, s - static_cast<float>(i) * 4, s - static_cast<float>(i) * 4, 18, 2,
                   Color{1, 0.85f, 0.3f, 0.8f - static_cast<float>(i) * 0.12f});
}

bool DrawCardAtlas(Output& out) {
    struct Entry {
        std::string name;
        std::function<void(Texture&)> draw;
        // One value used for all four sides; entries that leave it out get 0.
        float border = 0;
    };
    // The names are what other data refers to, such as "sparkle" in CardSkeleton, so renaming an
    // entry means changing its users too. The sheet's size follows from this list's length.
    const std::vector<Entry> entries = {
        {"card_green", [](Texture& t) { DrawCardFrame(t, RarityColor("uncommon")); }, 40},
        {"card_blue", [](Texture& t) { DrawCardFrame(t, RarityColor("rare")); }, 40},
        {"card_purple", [](Texture& t) { DrawCardFrame(t, RarityColor("epic")); }, 40},
        {"card_orange", [](Texture& t) { DrawCardFrame(t, RarityColor("legendary")); }, 40},
        {"card_silver", [](Texture& t) { DrawCardFrame(t, RarityColor("common")); }, 40},
        {"card_backing", DrawBacking, 40},
        {"card_placeholder", DrawPlaceholder},
        {"card_back", DrawCardBack},
        {"name_banner", DrawBanner, 40},
        {"badge_attack", [](Texture& t) { DrawBadge(t, Color{0.85f, 0.22f, 0.2f, 1}, 0); }},
        {"badge_health", [](Texture& t) { DrawBadge(t, Color{0.2f, 0.66f, 0.3f, 1}, 1); }},
        {"badge_delay", [](Texture& t) { DrawBadge(t, Color{0.25f, 0.45f, 0.85f, 1}, 2); }},
        {"pip_empty", [](Texture& t) { DrawPip(t, false); }},
        {"pip_filled", [](Texture& t) { DrawPip(t, true); }},
        {"fuse_mark", [](Texture& t) { DrawFuse(t, false); }},
        {"fuse_base", [](Texture& t) { DrawFuse(t, true); }, 30},
        {"team_ring", DrawTeamRing},
        {"hex_original", [](Texture& t) { DrawHex(t, Color{0.62f, 0.64f, 0.72f, 1}, false); }},
        {"hex_all", [](Texture& t) { DrawHex(t, Color{0.98f, 0.76f, 0.2f, 1}, true); }},
        {"hex_team", [](Texture& t) { DrawHex(t, Color{0.2f, 0.75f, 0.75f, 1}, false); }},
        {"hex_self", [](Texture& t) { DrawHex(t, Color{0.66f, 0.4f, 0.9f, 1}, false); }},
        {"hex_cooldown", DrawCooldownHex},
        {"hex_shade", [](Texture& t) {
             Painter p(t);
             // Written for the 128-pixel cell. Radius 40 stays inside DrawHex's dark centre, whose
             // radius is 0.34 * 128 = 43.5, so the shade leaves the coloured band free.
             Hexagon(p, 64, 64, 40, Color{1, 1, 1, 1});
         }},
        {"number_badge", [](Texture& t) { DrawNumberBadge(t, Color{0.12f, 0.1f, 0.16f, 1}); }},
        {"number_badge_cooldown", [](Texture& t) { DrawNumberBadge(t, Color{0.85f, 0.45f, 0.1f, 1}); }},
        {"silenced", DrawSilenced},
        {"status_frame", [](Texture& t) { DrawNumberBadge(t, Color{0.12f, 0.1f, 0.16f, 0.9f}); }},
        {"inspire_glow", DrawInspireGlow, 40},
        {"shield_bubble", DrawBubble},
        {"sparkle", DrawSparkle},
        {"white", [](Texture& t) { Painter(t).Fill(Color{1, 1, 1, 1}); }, 8},
    };
    Sheet sheet(128, 128, static_cast<int>(entries.size()), 8);
    for (const auto& entry : entries) {
        auto cell = sheet.Cell();
        entry.draw(cell);
        sheet.Add(entry.name, cell, {entry.border, entry.border, entry.border, entry.border});
    }
    // The hologram's colour ramp, scrolled across epic and legendary art.
    Texture ramp(128, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 128; ++x) {
            // One full turn of hue fits the 128-pixel width, so the right edge continues into the
            // left without a seam when scrolled. Each row shifts by one pixel, which slants the
            // stripes: x = 127, y = 31 gives 444.4, wrapped to 84.4 degrees.
            const float hue = std::fmod(static_cast<float>(x + y) * 360.0f / 128.0f, 360.0f);
            ramp.SetPixel(x, y, Hsv(hue, 0.55f, 1.0f, 0.75f));
        }
    // The ramp is written only when the atlas was saved; a failure of either gives false.
    return sheet.Save(out, "Art/Atlases/Card_Atlas") && out.Picture("Art/Cards/HoloRamp", ramp);
}

// ---- 3. card art and portraits ------------------------------------------------------------------

struct CardArtEntry {
    // Together with the bundle this identifies an entry; the same image name in two bundles gives
    // two pictures.
    std::string image;     // the card's picture (shared by its fusion levels)
    std::string team;
    std::string rarity;
    std::string bundle;
    // Never empty once CardPictures has run. The first ID seeds the cat's face and names the
    // portrait, and the others become aliases of it.
    std::vector<std::string> cardIDs;
};

std::vector<CardArtEntry> CardPictures(const fs::path& data) {
    // Maps each card ID to the data file holding it, as a path without the .json ending.
    const auto catalogue = ReadJson(data / "StaticData/CardDataCatalogue.json").at("catalogue");
    std::map<std::string, nlohmann::json> files;
    std::vector<CardArtEntry> pictures;
    for (const auto& [id, file] : catalogue.items()) {
        const std::string path = file.get<std::string>();
        // Many cards can share a file, so each is parsed once and kept for the rest of the loop.
        if (!files.contains(path)) files[path] = ReadJson(data / (path + ".json"));
        const auto& card = files[path].at(id);
        const std::string image = card.value("imageSubAssetID", std::string());
        const std::string bundle = card.value("cardImageAssetBundleID", std::string());
        // A card lacking either name gets no art and no portrait.
        if (image.empty() || bundle.empty()) continue;
        // A linear search keeps the pictures in the order they are first met, which also fixes
        // their order in the portrait sheet.
        auto found = std::find_if(pictures.begin(), pictures.end(), [&](const CardArtEntry& e) { return e.image == image && e.bundle == bundle; });
        if (found == pictures.end()) {
            // Team and rarity come from the first card that uses the picture; later cards only add
            // their ID.
            pictures.push_back({image, card.value("team", std::string()), card.value("rarity", std::string("common")), bundle, {}});
            // Adding to the vector may move its elements, so the iterator has to be taken again
            // before it is used below.
            found = std::prev(pictures.end());
        }
        found->cardIDs.push_back(id);
    }
    return pictures;
}

void DrawCardArt(Texture& t, const CardArtEntry& card) {
    // The face is painted before the sparkles, which would otherwise be covered. Passing the first
    // ID gives all the fusion levels one face.
    DrawCat(t, card.cardIDs.front(), card.team);
    Painter p(t);
    const float s = static_cast<float>(t.width());
    if (card.rarity == "epic" || card.rarity == "legendary") {
        const Color gleam = card.rarity == "epic" ? Color{0.85f, 0.7f, 1, 0.9f} : Color{1, 0.92f, 0.55f, 0.95f};
        for (int i = 0; i < 4; ++i) {
            // Hashing the image name with the index scatters the four stars but repeats their
            // places on each run. As positions are fractions of the size, the large art and the
            // small portrait match.
            const std::uint32_t k = Hash(card.image, static_cast<std::uint32_t>(i));
            p.Star(s * (0.1f + 0.8f * Unit(k, 0)), s * (0.08f + 0.25f * Unit(k, 8)), s * 0.05f, s * 0.015f, 4, gleam);
        }
    }
}

// ---- 4. paragon pictures --------------------------------------------------------------------

struct ParagonSkin {
    std::string paragonID, bundle, rankAsset, fullImage, iconImage, background, shard, slider;
    // Position within the paragon's own list, counted from 0; DrawAtlases takes 0 as the skin that
    // stands for the paragon.
    int skin = 0;
};

std::vector<ParagonSkin> ParagonSkins(const fs::path& data) {
    std::vector<ParagonSkin> skins;
    for (const char* file : {"StaticData/ParagonData.json", "StaticData/CampaignParagonData.json"}) {
        const auto paragons = ReadJson(data / file);
        for (const auto& [id, paragon] : paragons.items()) {
            // Starts again for each paragon, so every paragon with skins has a number 0.
            int number = 0;
            for (const auto& skin : paragon.at("skins")) {
                // Missing fields fall back to names built from the ID: for "abc" the bundle is
                // "paragons_abc" and the full picture "abc_full". The rank sheet's fallback has no
                // ID in it, so the name can recur across paragons.
                skins.push_back({id, skin.value("paragonImageAssetBundleID", "paragons_" + id), skin.value("paragonRankAssetBundleID", std::string("paragon_ranks")),
                                 skin.value("fullImageID", id + "_full"), skin.value("iconImageID", id + "_icon"), skin.value("backgroundID", id + "_bg"),
                                 skin.value("paragonShard", id + "_shard"), skin.value("paragonSlider", id + "_slider"), number++});
            }
        }
    }
    return skins;
}

// A paragon wears its skin as another team's colours: the same face, another backdrop and hat.
std::string SkinTeam(const ParagonSkin& skin) {
    const auto& hues = TeamHues();
    // Neighbouring skins get neighbouring teams, wrapping at the end: with five teams and a hash
    // leaving 3, skins 0, 1 and 2 take places 3, 4 and 0. The team table must not be empty, as its
    // size is the divisor.
    const auto index = (Hash(skin.paragonID) + static_cast<std::uint32_t>(skin.skin)) % hues.size();
    return std::next(hues.begin(), static_cast<long>(index))->first;
}

// Goes through the team name so that frames, shields and shards match the team given to DrawCat.
float SkinHue(const ParagonSkin& skin) { return TeamHue(SkinTeam(skin)); }

void DrawParagonFull(Texture& t, const ParagonSkin& skin) {
    DrawCat(t, skin.paragonID, SkinTeam(skin));
    Painter p(t);
    const float s = static_cast<float>(t.width());
    RoundFrame(p, 1, 1, s - 2, s - 2, 14, 5, Hsv(SkinHue(skin), 0.5f, 1.0f));
}

void DrawParagonIcon(Texture& t, const ParagonSkin& skin) {
    // The face is drawn on a separate texture because only its round middle is wanted; pixels
    // outside the circle of t stay untouched.
    Texture face(t.width(), t.height());
    DrawCat(face, skin.paragonID, SkinTeam(skin));
    const float s = static_cast<float>(t.width()), r = s * 0.46f;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - s / 2, static_cast<float>(y) + 0.5f - s / 2);
            // Pixels are copied whole, without smoothing, and the gold ring drawn at the same
            // radius afterwards covers the stepped edge.
            if (d <= r) t.SetPixel32(x, y, face.GetPixel32(x, y));
        }
    Painter(t).Ring(s / 2, s / 2, r, s * 0.05f, Color{0.98f, 0.8f, 0.25f, 1});
}

void DrawParagonOffer(Texture& t, const ParagonSkin& skin) {
    // Starts from the finished full picture, so the red band also runs across its frame.
    DrawParagonFull(t, skin);
    Painter p(t);
    const float s = static_cast<float>(t.width());
    p.Rect(0, s * 0.78f, s, s * 0.14f, Color{0.9f, 0.2f, 0.25f, 0.95f});
    // Centred at 0.85, the middle of the band from 0.78 to 0.92.
    p.Star(s * 0.5f, s * 0.85f, s * 0.06f, s * 0.025f, 5, Color{1, 0.95f, 0.6f, 1});
}

void DrawParagonRank(Texture& t, const ParagonSkin& skin) {
    Painter p(t);
    const float s = static_cast<float>(t.width());
    const Color base = Hsv(SkinHue(skin), 0.65f, 0.8f);
    // Rectangle and triangle overlap, the one ending at 0.58 and the other starting at 0.5, so the
    // shield has no seam. The same pair, smaller and brighter, follows and leaves the dark one as
    // an outline.
    p.RoundedRect(s * 0.15f, s * 0.08f, s * 0.7f, s * 0.5f, s * 0.1f, Shade(base, 0.5f));
    p.Triangle({s * 0.15f, s * 0.5f}, {s * 0.85f, s * 0.5f}, {s * 0.5f, s * 0.95f}, Shade(base, 0.5f));
    p.RoundedRect(s * 0.2f, s * 0.13f, s * 0.6f, s * 0.42f, s * 0.08f, base);
    p.Triangle({s * 0.2f, s * 0.48f}, {s * 0.8f, s * 0.48f}, {s * 0.5f, s * 0.88f}, base);
    p.Star(s * 0.5f, s * 0.42f, s * 0.2f, s * 0.09f, 5, Color{1, 0.85f, 0.3f, 1});
}

void DrawParagonSquare(Texture& t, const ParagonSkin& skin) {
    DrawCat(t, skin.paragonID, SkinTeam(skin));
    Painter p(t);
    const float s = static_cast<float>(t.width());
    RoundFrame(p, 0, 0, s, s, 6, 4, Color{0.98f, 0.8f, 0.25f, 1});
}

void DrawParagonSlider(Texture& t, const ParagonSkin& skin) {
    Painter p(t);
    const float w = static_cast<float>(t.width()), h = static_cast<float>(t.height());
    const float hue = SkinHue(skin);
    p.VerticalGradient(0, 0, w, h, Hsv(hue, 0.55f, 0.8f), Hsv(hue + 25, 0.7f, 0.35f));
    // A square as tall as the strip, since the face is drawn at full height and then moved into
    // place.
    Texture face(static_cast<int>(h), static_cast<int>(h));
    DrawCat(face, skin.paragonID, SkinTeam(skin));
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x) t.SetPixel32(x + 8, y, face.GetPixel32(x, y));
    // The first star is centred at h + 30, which is 102 for a height of 72, with its left point at
    // 90, clear of the face that ends at 80.
    for (int i = 0; i < 5; ++i) p.Star(h + 30 + static_cast<float>(i) * 36, h / 2, 12, 5, 5, Hsv(hue + 40, 0.3f, 1.0f, 0.6f));
}

void DrawShard(Texture& t, const ParagonSkin& skin) {
    Painter p(t);
    const float s = static_cast<float>(t.width());
    const float hue = SkinHue(skin);
    // The darker right half and the lighter left half share the line from top to bottom, like two
    // facets of a crystal.
    p.Triangle({s * 0.5f, s * 0.05f}, {s * 0.78f, s * 0.6f}, {s * 0.5f, s * 0.95f}, Hsv(hue, 0.7f, 0.7f));
    p.Triangle({s * 0.5f, s * 0.05f}, {s * 0.22f, s * 0.6f}, {s * 0.5f, s * 0.95f}, Hsv(hue, 0.45f, 0.95f));
    p.Circle(s * 0.42f, s * 0.35f, s * 0.05f, Color{1, 1, 1, 0.8f});
}

// ---- 5. avatars, backgrounds and the event atlas ------------------------------------------------

void DrawBonusIcon(Texture& t, const std::string& icon) {
    Painter p(t);
    const float s = static_cast<float>(t.width()), c = s / 2;
    // The colour follows from the whole name, so icons with the same mark can still differ in hue.
    const float hue = static_cast<float>(Hash(icon) % 360);
    p.Circle(c, c, s * 0.47f, Hsv(hue, 0.6f, 0.45f));
    p.Circle(c, c, s * 0.41f, Hsv(hue, 0.55f, 0.9f));
    const Color mark{1, 1, 1, 0.95f};
    // The first match wins: a name with both "attack" and "upgrade" gets the sword, not the arrow.
    // The search is case-sensitive, and names matching nothing get a star.
    if (icon.find("attack") != std::string::npos) {
        p.Line({c - s * 0.2f, c + s * 0.2f}, {c + s * 0.2f, c - s * 0.2f}, s * 0.08f, mark);
        // A short stroke across the lower part of the blade, as the hilt.
        p.Line({c - s * 0.05f, c + s * 0.1f}, {c - s * 0.18f, c - s * 0.03f}, s * 0.06f, mark);
    } else if (icon.find("health") != std::string::npos) {
        p.Rect(c - s * 0.06f, c - s * 0.22f, s * 0.12f, s * 0.44f, mark);
        p.Rect(c - s * 0.22f, c - s * 0.06f, s * 0.44f, s * 0.12f, mark);
    } else if (icon.find("upgrade") != std::string::npos) {
        p.Triangle({c, c - s * 0.25f}, {c - s * 0.22f, c + s * 0.02f}, {c + s * 0.22f, c + s * 0.02f}, mark);
        p.Rect(c - s * 0.08f, c, s * 0.16f, s * 0.22f, mark);
    } else {
        p.Star(c, c, s * 0.26f, s * 0.11f, 5, mark);
    }
    // Tested apart from the chain above, so a name such as "battle_health" gets both the cross and
    // the gold ring.
    if (icon.find("battle") != std::string::npos) p.Ring(c, c, s * 0.44f, s * 0.04f, Color{0.98f, 0.8f, 0.25f, 1});
}

bool DrawAtlases(const fs::path& data, const std::vector<ParagonSkin>& skins, Output& out) {
    bool ok = true;
    const auto avatars = ReadJson(data / "StaticData/PlayerAvatars.json");
    // Asks for at least one cell, so an empty avatar list still gives a valid sheet size.
    Sheet avatarSheet(96, 96, std::max<int>(1, static_cast<int>(avatars.size())), 8);
    for (const auto& [id, avatar] : avatars.items()) {
        (void)avatar;
        auto cell = avatarSheet.Cell();
        // An avatar has no team of its own here, so the hash of its ID picks one, the same on each
        // run.
        DrawCat(cell, id, std::next(TeamHues().begin(), static_cast<long>(Hash(id) % TeamHues().size()))->first);
        Painter(cell).Ring(48, 48, 46, 4, Color{0.98f, 0.8f, 0.25f, 1});
        avatarSheet.Add(id, cell);
    }
    // The save stands before the && so that it runs even after an earlier failure; the same holds
    // for the sheets below.
    ok = avatarSheet.Save(out, "Art/Atlases/Player_Avatar_Atlas") && ok;

    std::vector<const ParagonSkin*> firstSkins;
    for (const auto& skin : skins)
        if (skin.skin == 0) firstSkins.push_back(&skin);
    Sheet portraitSheet(96, 96, static_cast<int>(firstSkins.size()), 8);
    for (const auto* skin : firstSkins) {
        auto cell = portraitSheet.Cell();
        DrawParagonIcon(cell, *skin);
        portraitSheet.Add(skin->paragonID, cell);
    }
    ok = portraitSheet.Save(out, "Art/Atlases/Paragon_Portrait_Atlas") && ok;

    std::set<std::string> backgrounds;
    // Keeps the part before '@', so "wood@some/atlas" becomes "wood"; without an '@' the whole
    // name is kept. The set drops repeats and sorts the names, which fixes the cell order.
    for (const auto& skin : skins) backgrounds.insert(skin.background.substr(0, skin.background.find('@')));
    Sheet backgroundSheet(90, 160, static_cast<int>(backgrounds.size()), 8);
    for (const auto& name : backgrounds) {
        // Each name came from the start of some skin's background, so the search always finds one.
        // The first match lends its hue.
        const auto skin = std::find_if(skins.begin(), skins.end(), [&](const ParagonSkin& s) { return s.background.rfind(name, 0) == 0; });
        auto cell = backgroundSheet.Cell();
        Painter p(cell);
        const float hue = SkinHue(*skin);
        p.VerticalGradient(0, 0, 90, 160, Hsv(hue, 0.5f, 0.6f), Hsv(hue + 30, 0.7f, 0.18f));
        for (int i = 0; i < 10; ++i) {
            // Seeded by the background's name, not the skin, so the pale spots differ between
            // backgrounds and repeat between runs.
            const std::uint32_t k = Hash(name, static_cast<std::uint32_t>(i));
            p.Circle(Unit(k, 0) * 90, Unit(k, 8) * 160, 3 + Unit(k, 16) * 14, Hsv(hue + 40, 0.3f, 1.0f, 0.1f));
        }
        backgroundSheet.Add(name, cell);
    }
    ok = backgroundSheet.Save(out, "Art/Paragons/Backgrounds") && ok;
    return ok;
}

// ---- 6. the card skeleton ---------------------------------------------------------------------

nlohmann::json Key(float time, nlohmann::json values) {
    values["time"] = time;
    return values;
}

// One animation: the glow slot shown for its length in a colour, pulsing on the fx bone, the card
// bone lifted for attacks, and its events.
nlohmann::json Animation(float duration, const std::string& colour, bool attack, const std::vector<std::pair<float, std::string>>& events) {
    nlohmann::json a;
    a["duration"] = duration;
    // The null name at the end removes the glow; without it the picture would stay attached after
    // the animation.
    a["slots"]["glow"]["attachment"] = nlohmann::json::array({Key(0, {{"name", "glow"}}), Key(duration, {{"name", nullptr}})});
    // The colour must be six hex digits, because two more are added here for opacity: "ffd24a"
    // runs from "ffd24a00" to "ffd24aff" and back.
    a["slots"]["glow"]["color"] = nlohmann::json::array({Key(0, {{"color", colour + "00"}}), Key(duration * 0.3f, {{"color", colour + "ff"}}),
                                                          Key(duration, {{"color", colour + "00"}})});
    a["bones"]["fx"]["scale"] = nlohmann::json::array({Key(0, {{"x", 0.4}, {"y", 0.4}}), Key(duration * 0.4f, {{"x", 1.1}, {"y", 1.1}}),
                                                        Key(duration, {{"x", 0.8}, {"y", 0.8}})});
    if (attack)
        a["bones"]["Cat_Card"]["translate"] = nlohmann::json::array({Key(0, {{"x", 0}, {"y", 0}}), Key(duration * 0.5f, {{"x", 0}, {"y", 120}}),
                                                                      Key(duration, {{"x", 0}, {"y", 0}})});
    auto list = nlohmann::json::array();
    // Events keep the order given, so callers list them by rising time.
    for (const auto& [time, name] : events) list.push_back({{"time", time}, {"name", name}});
    if (!list.empty()) a["events"] = list;
    return a;
}

nlohmann::json CardSkeleton(const fs::path& data) {
    nlohmann::json s;
    // Parents stand before their children. The card and fx bones are siblings, so lifting the card
    // for an attack does not move the glow.
    s["bones"] = nlohmann::json::array({{{"name", "root"}}, {{"name", "Cat_Card"}, {"parent", "root"}}, {{"name", "fx"}, {"parent", "root"}}});
    s["slots"] = nlohmann::json::array({{{"name", "glow"}, {"bone", "fx"}, {"color", "ffffffff"}}});
    // The keys are slot, then attachment name, and that name is the one Animation switches on. The
    // sprite is white, which lets the slot's colour keys tint it.
    s["skins"]["default"]["glow"]["glow"] = {{"image", "sparkle@Art/Atlases/Card_Atlas"}, {"width", 260}, {"height", 260}};
    // Declares the event names that the animations below may use; a new name there has to be added
    // here as well.
    for (const char* event : {"Strike", "BeforeStrike", "AfterStrike", "Haptic1", "Haptic2", "Haptic3"}) s["events"][event] = nlohmann::json::object();
    auto& animations = s["animations"];
    auto both = [&](const std::string& name, const nlohmann::json& animation) {
        animations[name] = animation;
        // Any name beginning with "ME_" is stored a second time for the other side: "ME_ATTACK_X"
        // also becomes "THEM_ATTACK_X".
        if (name.rfind("ME_", 0) == 0) animations["THEM_" + name.substr(3)] = animation;
    };
    const auto table = ReadJson(data / "StaticData/CombatAnimIDs.json");
    for (const auto& [id, entry] : table.items()) {
        const std::string name = entry.value("animName", id);
        if (name.rfind("ATTACK_", 0) == 0) {
            const auto attack = Animation(0.9f, "ffd24a", true, {{0.3f, "BeforeStrike"}, {0.45f, "Strike"}, {0.45f, "Haptic2"}, {0.6f, "AfterStrike"}});
            both(name, attack);
            // With the call above, "ATTACK_X" ends up under three names: itself, "ME_ATTACK_X" and
            // "THEM_ATTACK_X".
            both("ME_" + name, attack);
        } else if (name == "REACT_Death") {
            both(name, Animation(0.8f, "ff5a4a", false, {{0.2f, "Haptic3"}}));
        } else if (name == "REACT_Land") {
            both(name, Animation(0.5f, "ffffff", false, {{0.1f, "Haptic1"}}));
        } else if (name == "UI_Upgrade") {
            both(name, Animation(1.0f, "7dffb0", false, {}));
        } else {
            // Every remaining entry still fires "Strike", early at 0.15 seconds; damage reactions
            // differ only in colour.
            both(name, Animation(0.6f, entry.value("isDamageReaction", false) ? "ff7a5a" : "8ad8ff", false, {{0.15f, "Strike"}}));
        }
    }
    const auto skillData = ReadJson(data / "StaticData/SkillData.json");
    for (const auto& [id, skill] : skillData.items()) {
        const std::string type = skill.value("type", std::string());
        const std::string colour = type == "Buff" ? "6dff7a" : type == "Debuff" ? "c77dff" : type == "Heal" ? "ff8ad0" : "ffa04a";
        const std::string cast = skill.value("combatActionAnim", std::string());
        // Skills are handled after the combat table, so a cast animation replaces any earlier one
        // of the same name.
        if (!cast.empty()) both(cast, Animation(0.8f, colour, false, {{0.4f, "Strike"}}));
        // A skill without an effect name still gets its status effect: ID "x" yields "STATUS_x",
        // "STATUS_x_End", "BehindSTATUS_x" and "BehindSTATUS_x_End".
        for (const std::string& fx : {skill.value("FXName", std::string()), "STATUS_" + id}) {
            if (fx.empty()) continue;
            animations[fx] = Animation(1.2f, colour, false, {});
            animations[fx + "_End"] = Animation(0.4f, colour, false, {});
            animations["Behind" + fx] = Animation(1.2f, colour, false, {});
            animations["Behind" + fx + "_End"] = Animation(0.4f, colour, false, {});
        }
        const std::string react = skill.value("reactFXName", std::string());
        // Unlike the effects above, a reaction is added only when its name is free, so an
        // animation from the combat table or an earlier skill is kept.
        if (!react.empty() && !animations.contains(react)) animations[react] = Animation(0.6f, colour, false, {{0.2f, "Strike"}});
    }
    return s;
}

// ---- 7. bundles and the entry point -------------------------------------------------------------

using Asset = Engine::AssetBundle::AssetSource;

Asset Picture(const std::string& name, const Texture& t) {
    const auto png = t.EncodeToPng();
    // The length is passed along with the pointer because PNG data contains zero bytes, at which a
    // plain C string would stop.
    return {name, "texture", std::string(reinterpret_cast<const char*>(png.data()), png.size())};
}

void AddSheet(std::vector<Asset>& assets, const std::string& name, const Sheet& sheet) {
    assets.push_back({name, "texture", sheet.Png()});
    // The sidecar carries the sheet's name plus a fixed ending and goes into the same bundle, so
    // picture and sprite data stay together.
    assets.push_back({name + std::string(Engine::SpriteAtlas::kSidecarExtension), "text", sheet.Sidecar()});
}

class BundleSet {
public:
    // Creates the bundle on first use. The map keeps references valid as bundles are added, and
    // its sorted order makes Write's output repeatable.
    std::vector<Asset>& operator[](const std::string& name) { return m_bundles[name]; }
    bool Write(Output& out) {
        bool ok = true;
        std::map<std::string, std::vector<std::string>> dependencies;
        for (const auto& [name, assets] : m_bundles) {
            // Bundles are listed with no dependencies, so each must hold everything its assets
            // need.
            dependencies[name] = {};
            Engine::AssetBundle::Contents contents;
            contents.name = name;
            contents.assets = assets;
            ok = out.Write(name, Engine::AssetBundle::Build(contents)) && ok;
        }
        Engine::AssetBundle::Contents main;
        main.name = "StreamingAssets";
        // Built after the loop because the manifest needs every bundle's name. This main bundle is
        // not listed in it.
        main.assets.push_back({std::string(Engine::AssetBundleManifest::ASSET_NAME), "text", Engine::AssetBundleManifest::Build(dependencies)});
        return out.Write("StreamingAssets", Engine::AssetBundle::Build(main)) && ok;
    }

private:
    std::map<std::string, std::vector<Asset>> m_bundles;
};

}  // namespace

bool DrawCardKit(const fs::path& data, Output& out, Output* bundles) {
    bool ok = DrawCardAtlas(out);
    const auto skins = ParagonSkins(data);
    ok = DrawAtlases(data, skins, out) && ok;
    ok = out.Write("Art/Skeletons/CardSkeleton.json", CardSkeleton(data).dump() + "\n") && ok;
    // Without a bundle output only the loose files are written, and none of the work below is
    // done.
    if (!bundles) return ok;

    BundleSet set;
    // Card art by team bundle, and the portrait atlas of every card.
    const auto pictures = CardPictures(data);
    Sheet portraits(96, 96, static_cast<int>(pictures.size()), 8);
    std::set<std::string> paragonPictures;   // a paragon's card form shows the paragon's own picture
    // Bundle and image name together form the key, as for the entries of CardPictures.
    for (const auto& skin : skins) paragonPictures.insert(skin.bundle + "/" + skin.fullImage);
    for (const auto& picture : pictures) {
        // The paragon loop below adds an asset of this name to the same bundle, so adding card art
        // too would put two under one name.
        if (!paragonPictures.contains(picture.bundle + "/" + picture.image)) {
            Texture art(192, 192);
            DrawCardArt(art, picture);
            set[picture.bundle].push_back(Picture(picture.image, art));
        }
        // The portrait is drawn for every picture, including those whose large art was skipped
        // just above.
        auto cell = portraits.Cell();
        DrawCardArt(cell, picture);
        portraits.Add(picture.cardIDs.front(), cell);
        // Starts at 1 because the first ID already owns the sprite. For IDs a, b and c one cell is
        // drawn, and b and c point to a.
        for (std::size_t i = 1; i < picture.cardIDs.size(); ++i) portraits.Alias(picture.cardIDs[i], picture.cardIDs.front());
    }
    AddSheet(set["card_portraits"], "CatPortraits", portraits);

    // Paragons: per skin a sheet of its full picture, icon and offer; its slider; the rank sheet; shards.
    std::set<std::string> ranked;
    for (const auto& skin : skins) {
        // Exactly three cells, for the pictures taken from it on the next line.
        Sheet pictureSheet(160, 160, 3, 3);
        auto full = pictureSheet.Cell(), icon = pictureSheet.Cell(), offer = pictureSheet.Cell();
        DrawParagonFull(full, skin);
        DrawParagonIcon(icon, skin);
        DrawParagonOffer(offer, skin);
        pictureSheet.Add(skin.fullImage, full);
        pictureSheet.Add(skin.iconImage, icon);
        pictureSheet.Add(skin.paragonID + "_offer", offer);
        AddSheet(set[skin.bundle], skin.fullImage, pictureSheet);
        // The insert succeeds only the first time, so skins sharing a slider in one bundle get a
        // single one, in the first skin's colours.
        if (ranked.insert(skin.bundle + "/" + skin.slider).second) {
            Texture slider(240, 72);
            DrawParagonSlider(slider, skin);
            set[skin.bundle].push_back(Picture(skin.slider, slider));
        }
        if (ranked.insert(skin.bundle + "/" + skin.rankAsset).second) {
            Sheet rankSheet(96, 96, 2, 2);
            auto rank = rankSheet.Cell(), square = rankSheet.Cell();
            DrawParagonRank(rank, skin);
            DrawParagonSquare(square, skin);
            rankSheet.Add(skin.paragonID + "_rank", rank);
            rankSheet.Add(skin.paragonID + "_square", square);
            AddSheet(set[skin.bundle], skin.rankAsset, rankSheet);
        }
        // The key leaves out the skin's bundle because all shards go into one common bundle.
        if (ranked.insert("shard/" + skin.shard).second) {
            Texture shard(64, 64);
            DrawShard(shard, skin);
            set["paragons/shards"].push_back(Picture(skin.shard, shard));
        }
    }

    // The main menu's event badges, one icon per timed bonus.
    std::set<std::string> icons;
    const auto bonuses = ReadJson(data / "StaticData/Bonuses.json");
    // Entries whose icon is absent, not a string or empty are passed over, and the set keeps one
    // of each name.
    for (const auto& bonus : bonuses)
        if (bonus.contains("iconID") && bonus["iconID"].is_string() && !bonus["iconID"].get<std::string>().empty()) icons.insert(bonus["iconID"].get<std::string>());
    // As with the avatars, one cell is the least, so the event sheet exists even without bonuses.
    Sheet eventSheet(64, 64, std::max<int>(1, static_cast<int>(icons.size())), 8);
    for (const auto& icon : icons) {
        auto cell = eventSheet.Cell();
        DrawBonusIcon(cell, icon);
        eventSheet.Add(icon, cell);
    }
    AddSheet(set["eventatlas"], "eventatlas", eventSheet);
    // Write comes first, so the bundles are stored even if a loose file failed; the result is true
    // only when everything was written.
    return set.Write(*bundles) && ok;
}

} // namespace ArtGen
