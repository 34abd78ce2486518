#pragma once
// A canvas: the root of a UI tree drawn in screen space. A root canvas covers
// the whole screen at its scale factor (set by a CanvasScaler on the same
// object, else 1); a nested canvas is laid out like any child and may
// override the sorting order it draws and receives input with. Canvases draw
// by sorting order (ties in hierarchy order), their graphics depth first, so
// later siblings are on top; the event system hits the top-most first.

#include "engine/ui/UIRoles.h"
#include "engine/object/Behaviour.h"
#include "engine/scene/Math.h"

namespace Engine { class RectTransform; }

namespace Engine::UI {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Behaviour {
public:
    std::uint32_t uiRoles() const override { return Role::Canvas; }
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    bool overrideSorting = false;                          // a nested canvas with its own order
    int sortingOrder = 0;
    float referencePixelsPerUnit = 100.0f;

    float scaleFactor() const { return m_scaleFactor; }
    void SetScaleFactor(float scale);                      // CanvasScaler sets it; > 0
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    int effectiveSortingOrder() const;                     // own when root or overriding, else the parent canvas's
    RectTransform* rectTransform() const;
    Rect pixelRect() const;                                // screen pixels covered

    void UpdateScreenPlacement();                          // a root covers the screen: layout stage work; marks the layout when it changed

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float m_scaleFactor = 1.0f;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

// Sets its canvas's scale factor from the screen each layout stage.
class CanvasScaler : public Behaviour {
public:
    std::uint32_t uiRoles() const override { return 0; }   // plays no layout or drawing role
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;                              // ConstantPixelSize
    Vector2 referenceResolution{800.0f, 600.0f};           // ScaleWithScreenSize
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;                       // 0 width, 1 height
    float referencePixelsPerUnit = 100.0f;
    float physicalUnitsPerInch = 160.0f;                   // ConstantPhysicalSize: reference density

    float ComputeScale(Vector2 screenSize, float dpi) const;
};

// Alpha, interactable and blocks-raycasts for a subtree; they combine down
// the tree (alphas multiply, a false wins) unless ignoreParentGroups is set.
class CanvasGroup : public Behaviour {
public:
    std::uint32_t uiRoles() const override { return Role::CanvasGroup; }
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// What the groups above an object allow, combined.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState CombinedGroupState(const SceneObject& object);

} // namespace Engine::UI
