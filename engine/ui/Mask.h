#pragma once
// Masks clip what their subtree draws and receives: a Mask by its graphic's
// rectangle (the graphic itself shown or not), a RectMask2D by its own
// rectangle less padding. A point outside a mask's rectangle hits nothing
// below it.

#include "engine/ui/UIRoles.h"
#include "engine/object/Behaviour.h"
#include "engine/scene/Math.h"

namespace Engine { class RectTransform; }

namespace Engine::UI {

class IClipper {
public:
    virtual ~IClipper() = default;
    virtual bool clipping() const = 0;                        // enabled and active
    virtual Rect ClipRect(const RectTransform& rect) const = 0;   // screen pixels left visible
};

class Mask : public Behaviour, public IClipper {
public:
    std::uint32_t uiRoles() const override { return Role::Clipper; }
    void* uiInterface(std::uint32_t role) override { return role == Role::Clipper ? static_cast<IClipper*>(this) : nullptr; }
    bool showMaskGraphic = true;
    bool clipping() const override { return isActiveAndEnabled(); }
    Rect ClipRect(const RectTransform& rect) const override;
};

class RectMask2D : public Behaviour, public IClipper {
public:
    std::uint32_t uiRoles() const override { return Role::Clipper; }
    void* uiInterface(std::uint32_t role) override { return role == Role::Clipper ? static_cast<IClipper*>(this) : nullptr; }
    float paddingLeft = 0, paddingBottom = 0, paddingRight = 0, paddingTop = 0;   // local units
    bool clipping() const override { return isActiveAndEnabled(); }
    Rect ClipRect(const RectTransform& rect) const override;
};

} // namespace Engine::UI
