#pragma once
// Safe area and aspect layout:
//   VuSafeAreaCalculator    one per canvas: the device's safe area and the accepted aspect range
//                           become four edge insets; "uiSafeAreaChanged" follows every recalculation
//   VuSafeAreaAnchors, VuSafeAreaOffset, VuSafeAreaSize, VuSafeAreaLayoutElement
//                           apply one edge each from the nearest calculator above them
//   CanvasScalerChanger     wide screens match the canvas by height
//   PillarBoxer             pillar-box borders on very wide screens
//   AspectRatioMover        moves an object under the parent drawn for the nearest aspect ratio
//   AutoGridLayout          sizes grid cells to fill the grid by columns or rows
// Main thread only.
#include <cstdint>
#include <map>
#include <vector>

#include "core/events/IEventListener.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/scene/Math.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/layout/Fitters.h"
#include "engine/ui/layout/ILayoutElement.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace Hexling::Unity::UI {

enum class ScreenEdge : std::uint32_t { none = 0, top = 1, bottom = 2, left = 4, right = 8 };
constexpr ScreenEdge operator|(ScreenEdge a, ScreenEdge b) { return static_cast<ScreenEdge>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b)); }
constexpr bool HasEdge(ScreenEdge set, ScreenEdge edge) { return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(edge)) != 0; }

class VuSafeAreaCalculator : public VuBaseMonoBehaviour {
public:
    static constexpr const char* EVENT_SAFE_AREA_CHANGED = "uiSafeAreaChanged";

    float widestAspectRatio = 2.0f;         // wider screens get side insets
    float tallestAspectRatio = 0.45f;       // narrower screens get top and bottom insets
    Engine::Ref<Engine::UI::Canvas> canvas; // its own canvas when empty

    float safeAreaTopEdgePoints = 0, safeAreaBottomEdgePoints = 0, safeAreaRightEdgePoints = 0, safeAreaLeftEdgePoints = 0;
    float safeAreaTopEdgePercent = 0, safeAreaBottomEdgePercent = 0, safeAreaRightEdgePercent = 0, safeAreaLeftEdgePercent = 0;
    Engine::Rect safeArea;

    void RecalculateSafeArea();
    float GetSafeAreaPoints(ScreenEdge edge) const;    // one edge only; 0 for combined flags
    float GetSafeAreaPercent(ScreenEdge edge) const;
    // The percents that fit a w x h rectangle to the ratio (side insets on a wider one, top and
    // bottom ones otherwise), and those of the accepted range of ratios.
    void CalculatePercentFromAspectRatio(float ratio, float w, float h);
    void CalculatePercentFromConstraints(float w, float h);

protected:
    void Update() override;                             // recalculates when the canvas or the safe area changed

private:
    Engine::RectTransform* CanvasRect();
    Engine::Vector2 m_lastSize{-1, -1};
    Engine::Rect m_lastSafeArea{-1, -1, -1, -1};
};

// The appliers' shared part: the calculator above, the rectangle, the event.
class VuSafeAreaApplier : public VuBaseMonoBehaviour, public Hexling::Core::IEventListener {
public:
    ScreenEdge edge = ScreenEdge::top;
    Engine::Ref<VuSafeAreaCalculator> calculator;
    virtual void Recalculate() = 0;
protected:
    void Awake() override;
    void OnDestroy() override;
    Engine::RectTransform* rect() const;
    Engine::Vector2 initialAnchoredPosition;
};

class VuSafeAreaAnchors : public VuSafeAreaApplier {
public:
    bool fillAnchors = true;
    void Recalculate() override;
};

class VuSafeAreaOffset : public VuSafeAreaApplier {
public:
    void Recalculate() override;
};

class VuSafeAreaSize : public VuSafeAreaApplier {
public:
    void Recalculate() override;
};

class VuSafeAreaLayoutElement : public VuSafeAreaApplier, public Engine::UI::ILayoutElement {
public:
    bool useMinimum = false;
    bool usePreferred = true;
    int priority = 1;
    float m_minWidth = -1, m_minHeight = -1, m_preferredWidth = -1, m_preferredHeight = -1;
    void Recalculate() override;                        // marks the rectangle for a layout rebuild
    void CalculateLayoutInputHorizontal() override { Compute(); }
    void CalculateLayoutInputVertical() override { Compute(); }
    float minWidth() const override { return m_minWidth; }
    float preferredWidth() const override { return m_preferredWidth; }
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return m_minHeight; }
    float preferredHeight() const override { return m_preferredHeight; }
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return priority; }
private:
    void Compute();
};

} // namespace Hexling::Unity::UI

class CanvasScalerChanger : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::UI::CanvasScaler> canvasScaler;
    float activationRatio = 1.78f;
    void UpdateScaler();
protected:
    void Start() override { UpdateScaler(); }
};

class PillarBoxer : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::UI::AspectRatioFitter> aspectRatioFitter;
    Engine::Ref<Engine::UI::CanvasScaler> canvasScaler;
    float pillarRatio = 2.0f;
    float scalerRatio = 1.78f;
    Engine::Ref<Engine::RectTransform> pillarBoxLeftBorder;
    Engine::Ref<Engine::RectTransform> pillarBoxRightBorder;
    float lastKnownAspectRatio = -1.0f;
    void UpdatePillars();
protected:
    void Update() override;
};

namespace Pemble::Unity::UI {

enum class AspectRatio : std::int32_t {
    Invalid = 0, Landscape_16_9 = 1, Landscape_16_10 = 2, Landscape_3_2 = 3, Landscape_4_3 = 4, Landscape_5_4 = 5,
    Portrait_5_4 = 6, Portrait_4_3 = 7, Portrait_3_2 = 8, Portrait_16_10 = 9, Portrait_16_9 = 10,
};

struct AspectLocation {
    AspectRatio aspectRatio = AspectRatio::Invalid;
    Engine::Ref<Engine::Transform> location;
};

class AspectRatioMover : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    std::vector<AspectLocation> Locations;
    void Move();
    static AspectRatio CalcClosestAspect(float aspectRatio);    // 0: the screen's ratio
    static float RatioOf(AspectRatio aspect);                   // 0 for Invalid
protected:
    void Start() override { Move(); }
    void Update() override { Move(); }
private:
    Engine::Ref<Engine::Transform> mBestLoc;
    float mAspectRatio = 0.0f;
};

// An aspect-ratio fitter whose ratio follows a sprite: its own image's, or its parent's with
// useParentImage. The ratio is refreshed on creation, when enabled, when its rectangle changes
// size and before each of the fitter's layout passes.
class AutoAspectRatioFitter : public Engine::UI::AspectRatioFitter {
public:
    bool useParentImage = false;
    void RefreshAspectRatio();
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Engine::Ref<Engine::UI::Image> parentImage;     // found on first use, then kept
    Engine::Subscription m_sizeChanged;
};

class AutoGridLayout : public Engine::UI::GridLayoutGroup {
public:
    bool m_IsColumn = true;
    int m_Column = 1;
    int m_Row = 1;
    float m_Width = 100, m_Height = 100, m_MaxWidth = 0, m_MaxHeight = 0;
    void CalculateLayoutInputHorizontal() override;
};

} // namespace Pemble::Unity::UI
