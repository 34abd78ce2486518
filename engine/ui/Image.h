#pragma once
// Images: a sprite drawn simple, sliced (borders unscaled), tiled or filled
// (a fill amount from an origin, horizontally, vertically or radially), with
// its aspect preserved on request; a raw image draws a texture's uv rectangle.
// An image reports its sprite's size as its preferred size.

#include "engine/ui/UIRoles.h"
#include <memory>
#include <string>

#include "engine/scene/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/layout/ILayoutElement.h"

namespace Engine {
class Sprite;
class Texture;
}

namespace Engine::UI {

// What the toolkit needs of a sprite. The renderer installs the source; until
// then sprites measure as empty.
struct SpriteMetrics {
    Vector2 size;
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
};
using SpriteMetricsSource = SpriteMetrics (*)(const Sprite&);
void SetSpriteMetricsSource(SpriteMetricsSource source);
SpriteMetrics MetricsOf(const Sprite* sprite);

class Image : public Graphic, public ILayoutElement {
public:
    std::uint32_t uiRoles() const override { return Role::Graphic | Role::LayoutElement; }
    void* uiInterface(std::uint32_t role) override { return role == Role::LayoutElement ? static_cast<ILayoutElement*>(this) : nullptr; }
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    enum class OriginHorizontal { Left, Right };
    enum class OriginVertical { Bottom, Top };

    const std::shared_ptr<Sprite>& sprite() const { return m_sprite; }
    void setSprite(std::shared_ptr<Sprite> sprite);
    const std::shared_ptr<Sprite>& overrideSprite() const { return m_override ? m_override : m_sprite; }
    void setOverrideSprite(std::shared_ptr<Sprite> sprite);
    Type type() const { return m_type; }
    void setType(Type type);
    float fillAmount() const { return m_fillAmount; }
    void setFillAmount(float amount);                      // clamped to 0..1
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;                                    // per method: an OriginHorizontal, OriginVertical or corner/edge index
    bool fillClockwise = true;
    bool fillCenter = true;
    bool preserveAspect = false;
    float pixelsPerUnitMultiplier = 1.0f;
    std::string spritePath;                                // the resources path the sprite came from, when known

    void SetNativeSize();                                  // the rect takes the sprite's size
    Rect drawnRect() const;                                // local rect actually covered (preserveAspect letterboxes)

    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }

private:
    std::shared_ptr<Sprite> m_sprite, m_override;
    Type m_type = Type::Simple;
    float m_fillAmount = 1.0f;
};

class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture>& texture() const { return m_texture; }
    void setTexture(std::shared_ptr<Texture> texture) {
        m_texture = std::move(texture);
        SetVerticesDirty();
    }
    Rect uvRect{0, 0, 1, 1};
    std::string texturePath;                               // the resources path the texture came from, when known

private:
    std::shared_ptr<Texture> m_texture;
};

} // namespace Engine::UI
