#pragma once
// Sprite: a rectangle of a texture with a pivot and, for sliced images, the
// borders that stay unscaled. Rectangles are in texture pixels from the top
// left; the pivot is normalized within the rectangle (0,0 bottom left, as
// layout uses it). Sprites share their texture; several sprites of one sheet
// keep one texture alive.
//
// Resources: Load<Sprite>("Art/Icons") gives the first sprite of that sheet
// (the whole picture when it has no sidecar); Load<Sprite>("coin@Art/Icons")
// gives the sprite named "coin" of the sheet "Art/Icons".

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Math.h"
#include "engine/render/Texture.h"

namespace Engine {

// Unscaled edges of a sliced sprite, in pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    friend constexpr bool operator==(const SpriteBorder&, const SpriteBorder&) = default;
    constexpr bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

class Sprite {
public:
    Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f}, SpriteBorder border = {},
           std::string name = {});
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);   // the whole texture, named after it

    const std::shared_ptr<Texture>& texture() const { return m_texture; }
    const Rect& rect() const { return m_rect; }                          // clamped inside the texture
    Vector2 pivot;
    SpriteBorder border;
    std::string name;
    float pixelsPerUnit = 100.0f;                                        // world-space size: pixels per unit

    Vector2 size() const { return {m_rect.width, m_rect.height}; }
    Color32 Sample(float u, float v) const;                              // u, v in 0..1 of the rectangle, top left origin

    static std::shared_ptr<Sprite> LoadResource(std::string_view path);
    static constexpr char kAtlasDelimiter = '@';

private:
    std::shared_ptr<Texture> m_texture;
    Rect m_rect;
};

} // namespace Engine
