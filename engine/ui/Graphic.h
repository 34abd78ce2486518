#pragma once
// The common base of the UI toolkit's drawable elements. A graphic marks its
// geometry dirty when what it shows changes (a text's content, an image's
// sprite); listeners registered for that hear about it at once, and the
// layout is marked for rebuild when its preferred size may have changed.
// A graphic with raycastTarget set is what the event system's raycast hits.

#include "engine/ui/UIRoles.h"
#include <memory>

#include "engine/object/Behaviour.h"
#include "engine/scene/Math.h"
#include "engine/object/Signal.h"

namespace Engine {
class Material;
class RectTransform;
}

namespace Engine::UI {

class Canvas;

class Graphic : public Behaviour {
public:
    std::uint32_t uiRoles() const override { return Role::Graphic; }
    const Color& color() const { return m_color; }
    void setColor(const Color& color) {
        if (color == m_color) return;
        m_color = color;
        SetVerticesDirty();
    }
    const Color& tint() const { return m_tint; }                          // a control's state colour, multiplied in when drawn
    void SetTint(const Color& tint) {
        if (tint == m_tint) return;
        m_tint = tint;
        SetVerticesDirty();
    }
    bool raycastTarget = true;                                            // receives pointer events
    std::shared_ptr<Material> material;                                   // null: the default material

    RectTransform* rectTransform() const;                                 // null when the object has a plain Transform
    Canvas* canvas() const;                                               // the nearest canvas above, or null
    virtual bool Raycast(Vector2 screenPoint) const;                      // the point falls on this graphic (its rectangle by default)

    void SetVerticesDirty() { ++m_version; m_onDirtyVertices.Emit(); }    // the geometry must be rebuilt
    void SetLayoutDirty();                                                // its preferred size may have changed
    std::uint32_t version() const { return m_version; }                   // grows on every change the renderer must see
    [[nodiscard]] Subscription RegisterDirtyVerticesCallback(std::function<void()> callback) {
        return m_onDirtyVertices.Connect(std::move(callback));
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Color m_color;
    Color m_tint;
    std::uint32_t m_version = 0;
    Signal<> m_onDirtyVertices;
};

} // namespace Engine::UI
