/*
 * Fits root canvases to the screen and answers questions about canvas nesting and group state.
 * Enabling a canvas registers it with the UISystem and places it; UpdateScreenPlacement then takes
 * the scale from an active CanvasScaler, writes the rectangle and asks for a layout rebuild only
 * if something changed. Nesting is looked up through the parent objects on each call, so
 * reparenting needs no bookkeeping here. CombinedGroupState is separate and folds the CanvasGroup
 * settings from an object upwards.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/RectTransform.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/layout/LayoutRebuilder.h"

namespace Engine::UI {

namespace {

// Starts at the parent object because GetComponentInParent includes the object it is called on,
// and a canvas would find itself. A disabled canvas above still counts.
Canvas* ParentCanvas(const Canvas& c) {
    auto* parent = c.sceneObject()->parent();
    return parent != nullptr ? parent->GetComponentInParent<Canvas>() : nullptr;
}

} // namespace

void Canvas::Awake() {
    Behaviour::Awake();
    // Adding a RectTransform replaces the plain transform and keeps its local placement.
    if (rectTransform() == nullptr) sceneObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    Behaviour::OnEnable();
    if (auto* ui = UISystem::Current()) ui->RegisterCanvas(this);
    UpdateScreenPlacement();
}

void Canvas::OnDisable() {
    if (auto* ui = UISystem::Current()) ui->UnregisterCanvas(this);
    // Zero never equals a valid scale factor, so a root's next placement sees a difference and
    // marks the layout again.
    if (auto* rt = rectTransform()) rt->m_canvasScale = 0.0f;
    Behaviour::OnDisable();
}

void Canvas::SetScaleFactor(float scale) {
    // Written as a negated comparison so that NaN is refused too. A refused value keeps the old
    // factor, so m_scaleFactor stays above zero for the divisions in UpdateScreenPlacement.
    if (!(scale > 0.0f) || !std::isfinite(scale)) return;
    m_scaleFactor = scale;
}

bool Canvas::isRootCanvas() const { return ParentCanvas(*this) == nullptr; }

Canvas* Canvas::rootCanvas() const {
    const Canvas* at = this;
    while (auto* p = ParentCanvas(*at)) at = p;
    return const_cast<Canvas*>(at);
}

int Canvas::effectiveSortingOrder() const {
    if (isRootCanvas() || overrideSorting) return sortingOrder;
    // ParentCanvas cannot be null here, since the root case has already returned.
    return ParentCanvas(*this)->effectiveSortingOrder();
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Rect Canvas::pixelRect() const {
    auto* rt = rectTransform();
    return rt != nullptr ? rt->worldRect() : Rect{};
}

void Canvas::UpdateScreenPlacement() {
    auto* rt = rectTransform();
    if (rt == nullptr) return;
    if (!isRootCanvas()) {
        // A nested canvas has no screen scale of its own, and the rest of its rectangle is left
        // untouched.
        rt->m_canvasScale = 0.0f;
        return;
    }
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler != nullptr && scaler->isActiveAndEnabled()) {
        SetScaleFactor(scaler->ComputeScale({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}, Screen::dpi()));
    }
    // Size in canvas units: a 1920x1080 screen at factor 2 gives 960x540.
    const Vector2 size{static_cast<float>(Screen::width()) / m_scaleFactor, static_cast<float>(Screen::height()) / m_scaleFactor};
    // Nothing is marked when all values already match, so repeated calls do not cause repeated
    // rebuilds.
    if (rt->m_canvasScale == m_scaleFactor && rt->sizeDelta == size && rt->anchorMin == Vector2{0.5f, 0.5f} &&
        rt->anchorMax == Vector2{0.5f, 0.5f} && rt->pivot == Vector2{0.5f, 0.5f}) {
        return;
    }
    rt->m_canvasScale = m_scaleFactor;
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {};
    rt->sizeDelta = size;
    LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

// With a reference of 800x600 and a screen of 1600x600 the ratios are 2 and 1: Expand gives 1,
// Shrink gives 2, and a match of 0.5 gives about 1.41. A density or reference size that is not
// positive falls back to 1.
float CanvasScaler::ComputeScale(Vector2 screen, float dpi) const {
    switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize: return scaleFactor;
    case ScaleMode::ConstantPhysicalSize: return dpi > 0.0f ? dpi / physicalUnitsPerInch : 1.0f;
    case ScaleMode::ScaleWithScreenSize: break;
    }
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    const float sx = screen.x / referenceResolution.x;
    const float sy = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
    case ScreenMatchMode::Expand: return std::min(sx, sy);
    case ScreenMatchMode::Shrink: return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    // Interpolated in log space, so a match of 0.5 treats width and height alike.
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWeighted = (1.0f - m) * std::log2(sx) + m * std::log2(sy);
    return std::pow(2.0f, logWeighted);
}

GroupState CombinedGroupState(const SceneObject& object) {
    GroupState state;
    for (const SceneObject* o = &object; o != nullptr; o = o->parent()) {
        bool stop = false;
        for (const auto& c : o->components()) {
            auto* group = AsClass<CanvasGroup>(c.get(), Role::CanvasGroup);
            if (group == nullptr || !group->enabled()) continue;
            state.alpha *= group->alpha;
            state.interactable = state.interactable && group->interactable;
            state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
            // Only a flag, so other groups on the same object still count before the walk ends. A
            // disabled group was skipped above and cannot stop it.
            if (group->ignoreParentGroups) stop = true;
        }
        if (stop) break;
    }
    return state;
}

} // namespace Engine::UI
