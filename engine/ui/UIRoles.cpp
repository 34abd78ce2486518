/*
 * Works out a component's roles by trial casts and remembers the answer for its concrete class, so
 * the casts run once per class and not once per component.
 */
#include "engine/ui/UIRoles.h"

#include <typeindex>
#include <unordered_map>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/layout/ILayoutElement.h"

namespace Engine::UI {

std::uint32_t DetectRoles(const Component& c) {
    // Keyed by the most derived type, which typeid reports for a polymorphic reference; two
    // subclasses of Graphic therefore get separate entries.
    static std::unordered_map<std::type_index, std::uint32_t> byType;
    const std::type_index type(typeid(c));
    if (auto it = byType.find(type); it != byType.end()) return it->second;
    std::uint32_t roles = 0;
    if (dynamic_cast<const Graphic*>(&c) != nullptr) roles |= Role::Graphic;
    if (dynamic_cast<const CanvasGroup*>(&c) != nullptr) roles |= Role::CanvasGroup;
    if (dynamic_cast<const IClipper*>(&c) != nullptr) roles |= Role::Clipper;
    if (dynamic_cast<const Canvas*>(&c) != nullptr) roles |= Role::Canvas;
    if (dynamic_cast<const ILayoutElement*>(&c) != nullptr) roles |= Role::LayoutElement;
    if (dynamic_cast<const ILayoutController*>(&c) != nullptr) roles |= Role::LayoutController;
    if (dynamic_cast<const ILayoutGroup*>(&c) != nullptr) roles |= Role::LayoutGroup;
    if (dynamic_cast<const ILayoutSelfController*>(&c) != nullptr) roles |= Role::LayoutSelfController;
    if (dynamic_cast<const ILayoutIgnorer*>(&c) != nullptr) roles |= Role::LayoutIgnorer;
    // A result of zero is stored as well, so classes without any role also skip the casts next
    // time.
    byType.emplace(type, roles);
    return roles;
}

} // namespace Engine::UI
