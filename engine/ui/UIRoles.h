#pragma once
// The roles a component plays for the UI toolkit (Component::uiRoles), and
// casts that check the role first: the toolkit walks every component of a
// screen each time it lays out or hit-tests, and most of them play no role.

#include <cstdint>

#include "engine/object/Behaviour.h"

namespace Engine::UI {

namespace Role {
enum : std::uint32_t {
    Graphic = 1u << 0,
    CanvasGroup = 1u << 1,
    Clipper = 1u << 2,
    Canvas = 1u << 3,
    LayoutElement = 1u << 4,
    LayoutController = 1u << 5,
    LayoutGroup = 1u << 6,
    LayoutSelfController = 1u << 7,
    LayoutIgnorer = 1u << 8,
};
}

// The component as I when it plays role (null otherwise, or when destroyed).
// Each role's interface is what uiInterface(role) gives: a cast through a
// virtual call, because cross-casts to interfaces cost a type-name search.
template <class I>
I* AsRole(Component* c, std::uint32_t role) {
    if (c == nullptr || (c->uiRoles() & role) == 0 || c->destroyed()) return nullptr;
    return static_cast<I*>(c->uiInterface(role));
}
template <class I>
const I* AsRole(const Component* c, std::uint32_t role) {
    return AsRole<I>(const_cast<Component*>(c), role);
}

// Enabled. Every component that plays a role is a behaviour.
inline bool EnabledComponent(const Component& c) {
    return c.uiRoles() == 0 || static_cast<const Behaviour&>(c).enabled();
}

} // namespace Engine::UI
