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
// The roles a component plays: its declared ones, or for a class that does
// not declare them, what casts find, worked out once per type.
std::uint32_t DetectRoles(const Component& c);
inline std::uint32_t RolesOf(const Component& c) {
    const auto declared = c.uiRoles();
    return declared != Component::kUiRolesUndeclared ? declared : DetectRoles(c);
}

// The component as interface I of one role (null when it does not play it, or is destroyed).
// A declared role's interface comes from uiInterface: a virtual call, where a
// cross-cast to an interface costs a search by type name.
template <class I>
I* AsRole(Component* c, std::uint32_t role) {
    if (c == nullptr || c->destroyed()) return nullptr;
    const auto declared = c->uiRoles();
    if (declared == Component::kUiRolesUndeclared) return (DetectRoles(*c) & role) != 0 ? dynamic_cast<I*>(c) : nullptr;
    return (declared & role) != 0 ? static_cast<I*>(c->uiInterface(role)) : nullptr;
}
template <class I>
const I* AsRole(const Component* c, std::uint32_t role) {
    return AsRole<I>(const_cast<Component*>(c), role);
}

// The component as class T (a Component subclass) of one role.
template <class T>
T* AsClass(Component* c, std::uint32_t role) {
    if (c == nullptr || c->destroyed()) return nullptr;
    const auto declared = c->uiRoles();
    if (declared == Component::kUiRolesUndeclared) return (DetectRoles(*c) & role) != 0 ? dynamic_cast<T*>(c) : nullptr;
    return (declared & role) != 0 ? static_cast<T*>(c) : nullptr;
}
template <class T>
const T* AsClass(const Component* c, std::uint32_t role) {
    return AsClass<T>(const_cast<Component*>(c), role);
}

// Enabled. A component that declares roles is a behaviour.
inline bool EnabledComponent(const Component& c) {
    const auto declared = c.uiRoles();
    if (declared == 0) return true;
    if (declared != Component::kUiRolesUndeclared) return static_cast<const Behaviour&>(c).enabled();
    auto* b = dynamic_cast<const Behaviour*>(&c);
    return b == nullptr || b->enabled();
}

} // namespace Engine::UI
