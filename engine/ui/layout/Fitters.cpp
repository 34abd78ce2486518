/*
 * Two self-sizing components that act when the layout passes call their SetLayout methods.
 * Enabling or disabling either one marks its rect transform for a rebuild, and the passes then
 * write sizes straight to that transform. The content fitter handles each axis in its own pass,
 * while the aspect fitter works in only one pass, chosen by its mode. Without a RectTransform, the
 * marking and both passes do nothing.
 */
#include "engine/ui/layout/Fitters.h"

#include "engine/scene/RectTransform.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/LayoutUtility.h"

namespace Engine::UI {

namespace {

void MarkSelf(Component& c) {
    if (auto* rt = dynamic_cast<RectTransform*>(c.transform())) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

} // namespace

void ContentSizeFitter::SetDirty() { MarkSelf(*this); }
void ContentSizeFitter::OnEnable() {
    Behaviour::OnEnable();
    SetDirty();
}
// Switching the fitter off affects the layout as much as switching it on, so this end marks a
// rebuild as well.
void ContentSizeFitter::OnDisable() {
    SetDirty();
    Behaviour::OnDisable();
}
void ContentSizeFitter::SetLayoutHorizontal() { Fit(0); }
void ContentSizeFitter::SetLayoutVertical() { Fit(1); }

// Axis 0 is width and 1 is height. An unconstrained axis returns before anything is written, so
// its size stays as other code left it.
void ContentSizeFitter::Fit(int axis) {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (rt == nullptr) return;
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) return;
    const Axis a = axis == 0 ? Axis::Horizontal : Axis::Vertical;
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, a) : LayoutUtility::GetPreferredSize(*rt, a);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

void AspectRatioFitter::SetDirty() { MarkSelf(*this); }
void AspectRatioFitter::OnEnable() {
    Behaviour::OnEnable();
    SetDirty();
}
void AspectRatioFitter::OnDisable() {
    SetDirty();
    Behaviour::OnDisable();
}

void AspectRatioFitter::SetLayoutHorizontal() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    // Written as a negated comparison so that a NaN ratio is rejected along with zero and negative
    // ones; the divisions below rely on this.
    if (rt == nullptr || !(aspectRatio > 0.0f)) return;
    switch (aspectMode) {
    case AspectMode::None:
    case AspectMode::WidthControlsHeight: return;
    case AspectMode::HeightControlsWidth:
        // The horizontal pass runs first, so this reads the height as it stands before the
        // vertical pass.
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rt->rect().height * aspectRatio);
        return;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: break;
    }
    auto* parent = dynamic_cast<RectTransform*>(rt->parent());
    if (parent == nullptr) return;
    const Rect pr = parent->rect();
    // With anchors stretched over the whole parent, sizeDelta is the difference from the parent's
    // size, which is why the parent's width or height is subtracted below.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->anchoredPosition = {0, 0};
    // Fit: the side that would overflow is shrunk; envelope: the side that would fall short grows.
    const bool limitedByWidth = pr.height * aspectRatio >= pr.width;
    // For a 200x100 parent and ratio 1, limitedByWidth is false: fitting sets sizeDelta to (-100,
    // 0), giving 100x100, and enveloping sets (0, 100), giving 200x200.
    const bool setHeight = (aspectMode == AspectMode::FitInParent) == limitedByWidth;
    if (setHeight) rt->sizeDelta = {0, pr.width / aspectRatio - pr.height};
    else rt->sizeDelta = {pr.height * aspectRatio - pr.width, 0};
}

void AspectRatioFitter::SetLayoutVertical() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    // Only this mode waits for the vertical pass, because the width it divides has been settled by
    // then.
    if (rt == nullptr || !(aspectRatio > 0.0f) || aspectMode != AspectMode::WidthControlsHeight) return;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rt->rect().width / aspectRatio);
}

} // namespace Engine::UI
