/*
 * Answers how large a rect wants to be by asking the layout elements on its object. The size
 * queries share one selection routine and differ in the getter they hand it, with 0 as the answer
 * when no element has a value. Nothing is cached, so the result reflects what the elements hold at
 * the time of the call, which for groups means after their input pass for that axis.
 */
#include "engine/ui/layout/LayoutUtility.h"

#include <algorithm>

#include "engine/object/Behaviour.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UIRoles.h"

namespace Engine::UI {

namespace {

// With elements reporting -1 at priority 5, 40 at priority 1 and 60 at priority 0, the result is
// 40: the first has no value and the last is outranked.
template <class Get>
float Property(const RectTransform& rect, float fallback, Get&& get) {
    float best = fallback;
    // Starts far below ordinary priorities so that the first real value replaces the fallback,
    // even when its own priority is negative.
    int bestPriority = -1000000;
    if (rect.sceneObject() == nullptr) return fallback;
    for (const auto& c : rect.sceneObject()->components()) {
        auto* e = AsRole<ILayoutElement>(static_cast<const Component*>(c.get()), Role::LayoutElement);
        if (e == nullptr || !EnabledComponent(*c)) continue;
        const float v = get(*e);
        // This test must precede the priority comparison, otherwise an element without a value
        // would hide lower-priority ones that have one.
        if (v < 0) continue;
        const int p = e->layoutPriority();
        if (p > bestPriority) {
            best = v;
            bestPriority = p;
        } else if (p == bestPriority && v > best) {
            best = v;
        }
    }
    return best;
}

} // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, Axis axis) {
    if (axis == Axis::Horizontal) return Property(rect, 0, [](const ILayoutElement& e) { return e.minWidth(); });
    return Property(rect, 0, [](const ILayoutElement& e) { return e.minHeight(); });
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, Axis axis) {
    if (axis == Axis::Horizontal) {
        // Min and preferred can come from different elements, so they can disagree: min 50 with
        // preferred 30 gives 50.
        return std::max(GetMinSize(rect, axis), Property(rect, 0, [](const ILayoutElement& e) { return e.preferredWidth(); }));
    }
    return std::max(GetMinSize(rect, axis), Property(rect, 0, [](const ILayoutElement& e) { return e.preferredHeight(); }));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, Axis axis) {
    if (axis == Axis::Horizontal) return Property(rect, 0, [](const ILayoutElement& e) { return e.flexibleWidth(); });
    return Property(rect, 0, [](const ILayoutElement& e) { return e.flexibleHeight(); });
}

// Priority plays no part here: a single enabled ignorer returning true decides, and one returning
// false does not cancel it.
bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
    if (rect.sceneObject() == nullptr) return false;
    for (const auto& c : rect.sceneObject()->components()) {
        auto* ig = AsRole<ILayoutIgnorer>(static_cast<const Component*>(c.get()), Role::LayoutIgnorer);
        if (ig == nullptr || !EnabledComponent(*c)) continue;
        if (ig->ignoreLayout()) return true;
    }
    return false;
}

} // namespace Engine::UI
