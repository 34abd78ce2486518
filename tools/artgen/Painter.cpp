/*
 * Draws filled, smooth-edged shapes into a texture. Most shape methods reduce to a bounding box
 * and an inside test; Cover samples that test within each pixel and passes the covered share to
 * Blend, which lays the colour over what the texture holds. Star is built from Triangle, while
 * VerticalGradient and Text work out their own pixels and call Blend directly. A painter keeps
 * nothing but a reference to its target, so the texture must outlive it and the order of calls
 * decides what ends up on top.
 */
#include "tools/artgen/Painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/TextRaster.h"

namespace ArtGen {

Color Hsv(float hue, float s, float v, float alpha) {
    // fmod keeps the sign of its input, hence the added turn and the second fmod: -30 becomes 330,
    // and 390 becomes 30.
    hue = std::fmod(std::fmod(hue, 360.0f) + 360.0f, 360.0f);
    const float c = v * s;
    // x is the middle channel, rising and falling once per 120 degrees. For hue 90: 90 / 60 = 1.5,
    // so x = c * (1 - 0.5), half of c, and the second sector gives r = c / 2, g = c.
    const float x = c * (1 - std::abs(std::fmod(hue / 60.0f, 2.0f) - 1));
    const float m = v - c;
    float r = 0, g = 0, b = 0;
    if (hue < 60) { r = c; g = x; }
    else if (hue < 120) { r = x; g = c; }
    else if (hue < 180) { g = c; b = x; }
    else if (hue < 240) { g = x; b = c; }
    else if (hue < 300) { r = x; b = c; }
    else { r = c; b = x; }
    return {r + m, g + m, b + m, alpha};
}

// t isn't clamped: 0 gives a, 1 gives b, and values outside that range run past them. Alpha is
// mixed as well.
Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Shade(const Color& c, float f) {
    if (f < 1) return {c.r * f, c.g * f, c.b * f, c.a};
    // Above 1 the excess is the share of the way to white: factor 1.2 turns 0.5 into 0.5 + 0.5 *
    // 0.2 = 0.6, and 2 or more gives white. Alpha is kept.
    const float k = std::min(1.0f, f - 1);
    return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

void Painter::Blend(int x, int y, const Color& c, float coverage) {
    // Pixels outside the target are dropped here, so shapes, gradients and text may hang over the
    // edge.
    if (x < 0 || y < 0 || x >= m_target.width() || y >= m_target.height() || coverage <= 0) return;
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    const Color d = m_target.GetPixel(x, y);
    const float outA = a + d.a * (1 - a);
    if (outA <= 0) return;
    // Colours are stored without alpha multiplied in, so the weighted sum is divided by the
    // resulting alpha. Over a fully clear pixel this yields the new colour itself, with no dark
    // fringe on soft edges.
    const auto mix = [&](float s, float t) { return (s * a + t * d.a * (1 - a)) / outA; };
    m_target.SetPixel(x, y, {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), outA});
}

// Tests 16 points per pixel, at offsets 0.125, 0.375, 0.625 and 0.875 each way; 8 hits give a
// coverage of 0.5. The box is rounded outwards and its ends are included, so it may take in extra
// pixels, which get no hits and which Blend skips.
template <class Inside>
void Painter::Cover(float x0, float y0, float x1, float y1, const Color& c, Inside inside) {
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int ix1 = std::min(m_target.width() - 1, static_cast<int>(std::ceil(x1)));
    const int iy1 = std::min(m_target.height() - 1, static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y <= iy1; ++y) {
        for (int x = ix0; x <= ix1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (inside(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.0f, static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f)) ++hits;
            Blend(x, y, c, static_cast<float>(hits) / 16.0f);
        }
    }
}

// Overwrites every pixel, alpha included, instead of blending.
void Painter::Fill(const Color& c) { m_target.Fill(Engine::Color32::FromColor(c)); }

void Painter::VerticalGradient(float x, float y, float w, float h, const Color& top, const Color& bottom) {
    for (int py = static_cast<int>(y); py < static_cast<int>(y + h); ++py) {
        // Dividing by h - 1 makes the last row exactly the bottom colour: with y 6 and h 116, row
        // 121 gives 115 / 115 = 1. Unlike the other shapes this one fills whole pixels, without
        // soft edges.
        const Color c = Mix(top, bottom, h > 1 ? (static_cast<float>(py) - y) / (h - 1) : 0.0f);
        for (int px = static_cast<int>(x); px < static_cast<int>(x + w); ++px) Blend(px, py, c, 1.0f);
    }
}

void Painter::Rect(float x, float y, float w, float h, const Color& c) {
    // The far edges are excluded, so two rectangles that share an edge don't both claim a sample
    // on it.
    Cover(x, y, x + w, y + h, c, [&](float px, float py) { return px >= x && px < x + w && py >= y && py < y + h; });
}

void Painter::RoundedRect(float x, float y, float w, float h, float r, const Color& c) {
    // Capping the radius at half the shorter side keeps the clamp ranges below from turning inside
    // out, which std::clamp doesn't allow. At the cap the short ends become half circles.
    r = std::min({r, w / 2, h / 2});
    Cover(x, y, x + w, y + h, c, [&](float px, float py) {
        if (px < x || px >= x + w || py < y || py >= y + h) return false;
        const float cx = std::clamp(px, x + r, x + w - r);
        const float cy = std::clamp(py, y + r, y + h - r);
        return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
    });
}

void Painter::Ellipse(float cx, float cy, float rx, float ry, const Color& c) {
    Cover(cx - rx, cy - ry, cx + rx, cy + ry, c, [&](float px, float py) {
        const float dx = (px - cx) / rx, dy = (py - cy) / ry;
        return dx * dx + dy * dy <= 1.0f;
    });
}

void Painter::Triangle(Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 c, const Color& color) {
    const auto edge = [](Engine::Vector2 p, Engine::Vector2 q, float x, float y) { return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x); };
    Cover(std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y}), color,
          [&](float x, float y) {
              const float e0 = edge(a, b, x, y), e1 = edge(b, c, x, y), e2 = edge(c, a, x, y);
              // Accepting all signs alike lets the corners come in either winding order.
              return (e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0);
          });
}

void Painter::Line(Engine::Vector2 a, Engine::Vector2 b, float width, const Color& c) {
    const float half = width / 2;
    const float dx = b.x - a.x, dy = b.y - a.y;
    // The floor keeps the division below finite when both ends coincide; the line then becomes a
    // round dot.
    const float len2 = std::max(1e-6f, dx * dx + dy * dy);
    Cover(std::min(a.x, b.x) - half, std::min(a.y, b.y) - half, std::max(a.x, b.x) + half, std::max(a.y, b.y) + half, c,
          [&](float x, float y) {
              // t picks the nearest point on the segment. Clamping it to the ends gives the line
              // round caps that reach half the width past a and b.
              const float t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0f, 1.0f);
              const float ex = a.x + dx * t - x, ey = a.y + dy * t - y;
              return ex * ex + ey * ey <= half * half;
          });
}

void Painter::Ring(float cx, float cy, float r, float width, const Color& c) {
    Cover(cx - r, cy - r, cx + r, cy + r, c, [&](float px, float py) {
        const float d = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy));
        // r is the outer radius and the width goes inwards: radius 42 with width 10 covers 32 to
        // 42.
        return d <= r && d >= r - width;
    });
}

void Painter::Star(float cx, float cy, float outer, float inner, int points, const Color& c) {
    for (int i = 0; i < points * 2; ++i) {
        const auto at = [&](int k) {
            // Starts straight up, as y grows downwards, and alternates outer and inner corners.
            // Five points make ten triangles of 36 degrees each; the last one ends at k = 10, an
            // outer corner again, which closes the star.
            const float angle = -std::numbers::pi_v<float> / 2 + static_cast<float>(k) * std::numbers::pi_v<float> / static_cast<float>(points);
            const float r = k % 2 == 0 ? outer : inner;
            return Engine::Vector2{cx + std::cos(angle) * r, cy + std::sin(angle) * r};
        };
        Triangle({cx, cy}, at(i), at(i + 1), c);
    }
}

bool Painter::Text(std::string_view utf8, float cx, float cy, int size, const Color& c, Engine::FontStyle style) {
    const auto glyphs = Engine::RasterizeText(*Engine::UI::Font::Default(), utf8, size, static_cast<Engine::UI::FontStyle>(style));
    if (!glyphs) return false;
    const int x0 = static_cast<int>(std::lround(cx - static_cast<float>(glyphs->width()) / 2));
    const int y0 = static_cast<int>(std::lround(cy - static_cast<float>(glyphs->height()) / 2));
    // The glyphs' alpha serves as coverage and their own colour is ignored.
    for (int y = 0; y < glyphs->height(); ++y)
        for (int x = 0; x < glyphs->width(); ++x) Blend(x0 + x, y0 + y, c, static_cast<float>(glyphs->GetPixel32(x, y).a) / 255.0f);
    return true;
}

} // namespace ArtGen
