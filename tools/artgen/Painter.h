#pragma once
// Painter: simple anti-aliased shapes blended onto an engine Texture, for the
// art generator. Coverage is sampled 4×4 per pixel, so edges are smooth and
// the result depends only on the inputs (no randomness, no clock).

#include <string_view>

#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace ArtGen {

using Engine::Color;

class Painter {
public:
    explicit Painter(Engine::Texture& target) : m_target(target) {}

    void Fill(const Color& c);
    void VerticalGradient(float x, float y, float w, float h, const Color& top, const Color& bottom);
    void Rect(float x, float y, float w, float h, const Color& c);
    void RoundedRect(float x, float y, float w, float h, float radius, const Color& c);
    void Ellipse(float cx, float cy, float rx, float ry, const Color& c);
    void Circle(float cx, float cy, float r, const Color& c) { Ellipse(cx, cy, r, r, c); }
    void Triangle(Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 c, const Color& color);
    void Line(Engine::Vector2 a, Engine::Vector2 b, float width, const Color& c);
    void Ring(float cx, float cy, float r, float width, const Color& c);
    void Star(float cx, float cy, float outer, float inner, int points, const Color& c);
    // Text centred on a point, drawn with the engine's font; false when no font is installed.
    bool Text(std::string_view utf8, float cx, float cy, int size, const Color& c, Engine::FontStyle style = Engine::FontStyle::Bold);

    Engine::Texture& target() { return m_target; }
    void Blend(int x, int y, const Color& c, float coverage);   // one pixel, colour over what is there

private:
    template <class Inside>
    void Cover(float x0, float y0, float x1, float y1, const Color& c, Inside inside);
    Engine::Texture& m_target;
};

Color Hsv(float hue, float saturation, float value, float alpha = 1.0f);   // hue in degrees
Color Mix(const Color& a, const Color& b, float t);
Color Shade(const Color& c, float factor);                                  // darker below 1, lighter above

} // namespace ArtGen
