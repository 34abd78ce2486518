#pragma once
// SpriteRenderer: draws a sprite in world space at its transform (position,
// scale, rotation about z), around the sprite's pivot. Simple mode draws the
// sprite at its own size (pixels / pixelsPerUnit); sliced mode draws it at
// `size` world units keeping the sprite's borders unscaled.

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldDrawable.h"

namespace Engine {

enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer : public WorldDrawable {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vector2 size{1.0f, 1.0f};                    // sliced mode: world units
    std::shared_ptr<Material> material;          // null: default

    void Draw(DrawList& list, const WorldView& view) const override;
};

// Appends the nine parts of a sliced sprite drawn over `destination` (target
// pixels); the borders keep their pixel size times borderScale, the centre and
// edges stretch. Borders wider than the destination shrink to fit. With
// SliceCentre::Hollow the middle part is left out (frames drawn around content).
enum class SliceCentre { Filled, Hollow };
void AppendSliced(DrawList& list, const Sprite& sprite, const Rect& destination, const Color& color,
                  std::shared_ptr<const Material> material, std::optional<Rect> clip, float borderScale = 1.0f,
                  SliceCentre centre = SliceCentre::Filled);

} // namespace Engine
