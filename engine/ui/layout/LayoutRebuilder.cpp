/*
 * Finds which rect has to be laid out again after a change and runs the passes over its subtree.
 * Marking climbs from the changed rect through enabled groups and queues the topmost one with the
 * UISystem, which also knows whether a rebuild is under way. Rebuild alternates two recursive
 * walks, Calculate with children before their parent and Control with the parent before its
 * children. Both walks pass over inactive objects, destroyed children and disabled components.
 */
#include "engine/ui/layout/LayoutRebuilder.h"

#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRoles.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/layout/ILayoutElement.h"

namespace Engine::UI {

namespace {

// One matching bit is enough, so role may combine several. Destroyed components can still be in
// the list and are skipped.
bool HasEnabled(const SceneObject& o, std::uint32_t role) {
    for (const auto& c : o.components()) {
        if ((RolesOf(*c) & role) == 0 || c->destroyed()) continue;
        if (EnabledComponent(*c)) return true;
    }
    return false;
}

RectTransform* ParentRect(const RectTransform& rt) { return dynamic_cast<RectTransform*>(rt.parent()); }

// An inactive object or a disabled group does not count, so it ends the climb in
// MarkLayoutForRebuild.
bool IsLayoutGroup(const RectTransform* rt) { return rt != nullptr && rt->sceneObject()->activeInHierarchy() && HasEnabled(*rt->sceneObject(), Role::LayoutGroup); }

// A canvas counts as well, so marking a canvas rect queues it even when it has no layout
// controller.
bool IsController(const RectTransform& rt) {
    return HasEnabled(*rt.sceneObject(), Role::LayoutController | Role::Canvas);
}

template <class Fn>
void Calculate(RectTransform& rt, Fn&& fn) {
    auto& o = *rt.sceneObject();
    if (!o.activeInHierarchy()) return;
    // Children first: a group's totals need its children's sizes. The whole
    // subtree is visited, so groups below plain rects are covered too.
    for (const auto& child : o.children()) {
        if (child->destroyed()) continue;
        if (auto* crt = dynamic_cast<RectTransform*>(child->transform())) Calculate(*crt, fn);
    }
    for (const auto& c : o.components()) {
        auto* element = AsRole<ILayoutElement>(c.get(), Role::LayoutElement);
        if (element == nullptr || !EnabledComponent(*c)) continue;
        fn(*element);
    }
}

template <class Fn>
void Control(RectTransform& rt, Fn&& fn) {
    auto& o = *rt.sceneObject();
    if (!o.activeInHierarchy()) return;
    // Self controllers first (a fitter sizes the rect a group then fills), then groups.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& c : o.components()) {
            const auto roles = RolesOf(*c);
            if ((roles & Role::LayoutController) == 0) continue;
            const bool self = (roles & Role::LayoutSelfController) != 0;
            // Pass 0 takes the components with the self-controller bit and pass 1 the others,
            // whatever their order on the object.
            if (self != (pass == 0)) continue;
            auto* controller = AsRole<ILayoutController>(c.get(), Role::LayoutController);
            if (controller == nullptr || !EnabledComponent(*c)) continue;
            fn(*controller);
        }
    }
    // Children come after the object's own controllers, because those may have just set the child
    // sizes that the children's controllers work from.
    for (const auto& child : o.children()) {
        if (child->destroyed()) continue;
        if (auto* crt = dynamic_cast<RectTransform*>(child->transform())) Control(*crt, fn);
    }
}

} // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    auto* ui = UISystem::Current();
    // Controllers write rects during a rebuild, and without the rebuilding() test those writes
    // would queue more work. The sceneObject() test protects the dereference in IsController.
    if (ui == nullptr || ui->rebuilding() || rect.destroyed() || rect.sceneObject() == nullptr) return;
    RectTransform* root = &rect;
    // For a text in a row in a column under a plain panel, the climb ends at the column. A group
    // above the panel is not reached, since the first parent that is no group stops the loop.
    while (auto* parent = ParentRect(*root)) {
        if (!IsLayoutGroup(parent)) break;
        root = parent;
    }
    if (root == &rect && !IsController(rect)) return;   // nothing lays this rect out
    ui->QueueLayoutRoot(*root);
}

void LayoutRebuilder::HierarchyChanged(SceneObject& object) {
    // The parent is marked rather than the object, since it is the parent's set of children that
    // changed. A top-level object has no parent and marks nothing.
    auto* parent = object.parent();
    if (parent == nullptr) return;
    if (auto* rt = dynamic_cast<RectTransform*>(parent->transform())) MarkLayoutForRebuild(*rt);
}

// Widths are final before any height is calculated, because a height can depend on the width:
// wrapped text gets taller as its rect gets narrower. Merging the two axes into one walk would
// measure heights against old widths.
void LayoutRebuilder::Rebuild(RectTransform& root) {
    Calculate(root, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    Control(root, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
    Calculate(root, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    Control(root, [](ILayoutController& c) { c.SetLayoutVertical(); });
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    auto* ui = UISystem::Current();
    // With no UI system there is no queue or rebuilding state to respect, so the passes run
    // directly.
    if (ui == nullptr) return Rebuild(rect);
    ui->RebuildNow(rect);
}

} // namespace Engine::UI
