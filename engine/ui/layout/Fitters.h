/*
 * Both fitters present themselves to the layout system through a role mask and a matching
 * interface pointer, and are then driven through ILayoutController. Their settings are plain
 * public fields, so assigning one does not mark the layout; call SetDirty afterwards to have the
 * change picked up.
 */
#pragma once
// Fitters size their own rect transform: to its content's minimum or
// preferred size, or to an aspect ratio against itself or its parent.

#include "engine/ui/UIRoles.h"
#include "engine/object/Behaviour.h"
#include "engine/ui/layout/ILayoutElement.h"

namespace Engine { class RectTransform; }

namespace Engine::UI {

class ContentSizeFitter : public Behaviour, public ILayoutSelfController {
public:
    std::uint32_t uiRoles() const override { return Role::LayoutController | Role::LayoutSelfController; }
    // The result is untyped, so the cast must pick the ILayoutController base first, and the
    // caller must cast back to exactly that type. Any other role gets null, LayoutSelfController
    // included.
    void* uiInterface(std::uint32_t role) override { return role == Role::LayoutController ? static_cast<ILayoutController*>(this) : nullptr; }
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void SetDirty();
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fit(int axis);
};

class AspectRatioFitter : public Behaviour, public ILayoutSelfController {
public:
    std::uint32_t uiRoles() const override { return Role::LayoutController | Role::LayoutSelfController; }
    void* uiInterface(std::uint32_t role) override { return role == Role::LayoutController ? static_cast<ILayoutController*>(this) : nullptr; }
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
    AspectMode aspectMode = AspectMode::None;
    // Values that are not above zero turn both layout passes into no-ops.
    float aspectRatio = 1.0f;                   // width / height
    void SetDirty();
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine::UI
