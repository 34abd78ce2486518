/*
 * Fits UI to the screen's shape: it measures the safe area, moves or sizes elements by it, adds
 * pillar borders, and picks parents, cell sizes and aspect ratios. The calculator polls canvas
 * size and the device's safe area, writes each edge as a fraction and in canvas units, then
 * dispatches an event. Appliers listen for that event and read the edges from their calculator, so
 * the values must be complete before it is sent. The scaler, pillar and mover classes work apart
 * from this, from the screen's width divided by its height.
 */
#include "ui/widgets/VuSafeArea.h"

#include <algorithm>
#include <cmath>

#include "core/events/VuEvents.h"
#include "engine/platform/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/ui/layout/LayoutRebuilder.h"

namespace Hexling::Unity::UI {

// --- calculator --------------------------------------------------------------------------

Engine::RectTransform* VuSafeAreaCalculator::CanvasRect() {
    // An assigned canvas wins; otherwise the nearest one among the parents is looked up on each
    // call. The result is null if there is no canvas or its transform is not a RectTransform.
    auto* c = canvas.Get();
    if (!c) c = sceneObject()->GetComponentInParent<Engine::UI::Canvas>();
    return c ? dynamic_cast<Engine::RectTransform*>(c->sceneObject()->transform()) : nullptr;
}

// Centres the largest area of the given ratio in w by h and splits the rest evenly between two
// opposite edges. For ratio 2 in 2400 by 1000, the width is too large, so left and right each get
// (1 - 2000 / 2400) / 2, about 0.083, or 200 units. For ratio 0.5 in 1000 by 2500, top and bottom
// each get (1 - 2000 / 2500) / 2 = 0.1.
void VuSafeAreaCalculator::CalculatePercentFromAspectRatio(float ratio, float w, float h) {
    if (w / h > ratio) {
        safeAreaLeftEdgePercent = safeAreaRightEdgePercent = (1.0f - h * ratio / w) * 0.5f;
        safeAreaTopEdgePercent = safeAreaBottomEdgePercent = 0.0f;
    } else {
        safeAreaTopEdgePercent = safeAreaBottomEdgePercent = (1.0f - (w / ratio) / h) * 0.5f;
        safeAreaLeftEdgePercent = safeAreaRightEdgePercent = 0.0f;
    }
}

// Landscape and square shapes are limited only by widestAspectRatio, portrait ones only by
// tallestAspectRatio. A shape within its limit gets zero edges, which also clears values left from
// an earlier calculation.
void VuSafeAreaCalculator::CalculatePercentFromConstraints(float w, float h) {
    const float a = w / h;
    if (a >= 1.0f && widestAspectRatio < a) {
        CalculatePercentFromAspectRatio(widestAspectRatio, w, h);
    } else if (a < 1.0f && a < tallestAspectRatio) {
        CalculatePercentFromAspectRatio(tallestAspectRatio, w, h);
    } else {
        safeAreaTopEdgePercent = safeAreaBottomEdgePercent = safeAreaLeftEdgePercent = safeAreaRightEdgePercent = 0.0f;
    }
}

void VuSafeAreaCalculator::RecalculateSafeArea() {
    auto* rect = CanvasRect();
    const float W = static_cast<float>(Engine::Screen::width());
    const float H = static_cast<float>(Engine::Screen::height());
    // With no usable canvas size there is nothing to convert to, so the whole screen counts as
    // safe and all edges become zero.
    if (!rect || rect->size().x <= 0.0f || rect->size().y <= 0.0f) {
        safeArea = Engine::Rect{0, 0, W, H};
        safeAreaTopEdgePoints = safeAreaBottomEdgePoints = safeAreaRightEdgePoints = safeAreaLeftEdgePoints = 0;
        safeAreaTopEdgePercent = safeAreaBottomEdgePercent = safeAreaRightEdgePercent = safeAreaLeftEdgePercent = 0;
    } else {
        safeArea = Engine::Screen::safeArea();
        const float w = rect->size().x;
        const float h = rect->size().y;
        CalculatePercentFromConstraints(w, h);
        // Each edge takes the larger of the aspect limit and the device inset, not their sum. The
        // safe area is in screen pixels measured from the bottom left: on a screen 2000 high, y
        // 100 and height 1800 give 0.05 at the top and 0.05 at the bottom.
        safeAreaTopEdgePercent = std::max(safeAreaTopEdgePercent, 1.0f - (safeArea.y + safeArea.height) / H);
        safeAreaBottomEdgePercent = std::max(safeAreaBottomEdgePercent, safeArea.y / H);
        safeAreaLeftEdgePercent = std::max(safeAreaLeftEdgePercent, safeArea.x / W);
        safeAreaRightEdgePercent = std::max(safeAreaRightEdgePercent, 1.0f - (safeArea.x + safeArea.width) / W);
        // Fractions are scaled by the canvas size, not the screen size, so points are in canvas
        // units: 0.05 of a canvas 1000 high is 50.
        safeAreaTopEdgePoints = safeAreaTopEdgePercent * h;
        safeAreaBottomEdgePoints = safeAreaBottomEdgePercent * h;
        safeAreaLeftEdgePoints = safeAreaLeftEdgePercent * w;
        safeAreaRightEdgePoints = safeAreaRightEdgePercent * w;
    }
    // Sent last and from both branches, because listeners read the edge fields while handling it.
    Hexling::Core::VuEvents::DispatchEvent(EVENT_SAFE_AREA_CHANGED);
}

// Compares canvas size and safe area with the last ones seen, so the recalculation and its event
// happen only on a change. A missing canvas counts as the default size.
void VuSafeAreaCalculator::Update() {
    auto* rect = CanvasRect();
    const Engine::Vector2 size = rect ? rect->size() : Engine::Vector2{};
    const Engine::Rect area = Engine::Screen::safeArea();
    if (size.x == m_lastSize.x && size.y == m_lastSize.y && area == m_lastSafeArea) return;
    m_lastSize = size;
    m_lastSafeArea = area;
    RecalculateSafeArea();
}

// Answers for one edge at a time; a value that is none of the four cases, such as a combination,
// gives 0.
float VuSafeAreaCalculator::GetSafeAreaPoints(ScreenEdge edge) const {
    switch (edge) {
    case ScreenEdge::top: return safeAreaTopEdgePoints;
    case ScreenEdge::bottom: return safeAreaBottomEdgePoints;
    case ScreenEdge::left: return safeAreaLeftEdgePoints;
    case ScreenEdge::right: return safeAreaRightEdgePoints;
    default: return 0.0f;
    }
}

float VuSafeAreaCalculator::GetSafeAreaPercent(ScreenEdge edge) const {
    switch (edge) {
    case ScreenEdge::top: return safeAreaTopEdgePercent;
    case ScreenEdge::bottom: return safeAreaBottomEdgePercent;
    case ScreenEdge::left: return safeAreaLeftEdgePercent;
    case ScreenEdge::right: return safeAreaRightEdgePercent;
    default: return 0.0f;
    }
}

// --- appliers ---------------------------------------------------------------------------------

void VuSafeAreaApplier::Awake() {
    if (!calculator) calculator = sceneObject()->GetComponentInParent<VuSafeAreaCalculator>();
    // The starting position is taken before the listener is registered, so no recalculation can
    // have moved the element yet. Offsets are later measured from it.
    if (auto* r = rect()) initialAnchoredPosition = r->anchoredPosition;
    Hexling::Core::VuEvents::RegisterEventListener(VuSafeAreaCalculator::EVENT_SAFE_AREA_CHANGED, *this, [this] { Recalculate(); });
}

void VuSafeAreaApplier::OnDestroy() {
    // The registered callback captures this object, so it has to be removed before the object goes
    // away.
    Hexling::Core::VuEvents::RemoveListener(*this);
    VuBaseMonoBehaviour::OnDestroy();
}

Engine::RectTransform* VuSafeAreaApplier::rect() const {
    return sceneObject() ? dynamic_cast<Engine::RectTransform*>(sceneObject()->transform()) : nullptr;
}

void VuSafeAreaAnchors::Recalculate() {
    auto* c = calculator.Get();
    auto* r = rect();
    if (!c || !r) return;
    if (HasEdge(edge, ScreenEdge::top)) r->anchorMax.y = 1.0f - c->safeAreaTopEdgePercent;
    if (HasEdge(edge, ScreenEdge::bottom)) r->anchorMin.y = c->safeAreaBottomEdgePercent;
    if (HasEdge(edge, ScreenEdge::right)) r->anchorMax.x = 1.0f - c->safeAreaRightEdgePercent;
    if (HasEdge(edge, ScreenEdge::left)) r->anchorMin.x = c->safeAreaLeftEdgePercent;
    // With zero size delta and position, the rectangle coincides with its anchors and so fills the
    // area between them.
    if (fillAnchors) {
        r->sizeDelta = Engine::Vector2{};
        r->anchoredPosition = Engine::Vector2{};
    }
}

// Pushes the element inwards from a single edge; a combination of edges falls to the default case
// and moves nothing.
void VuSafeAreaOffset::Recalculate() {
    auto* c = calculator.Get();
    auto* r = rect();
    if (!c || !r) return;
    Engine::Vector2 shift;
    switch (edge) {
    case ScreenEdge::top: shift = {0, -c->safeAreaTopEdgePoints}; break;
    case ScreenEdge::bottom: shift = {0, c->safeAreaBottomEdgePoints}; break;
    case ScreenEdge::left: shift = {c->safeAreaLeftEdgePoints, 0}; break;
    case ScreenEdge::right: shift = {-c->safeAreaRightEdgePoints, 0}; break;
    default: return;
    }
    // Adding to the initial position, not the current one, keeps repeated events from
    // accumulating: 50 points at the top always means 50 below the start.
    r->anchoredPosition = Engine::Vector2{initialAnchoredPosition.x + shift.x, initialAnchoredPosition.y + shift.y};
}

// Makes the element as thick as the inset of its edge: 50 points at the top or bottom set
// sizeDelta.y to 50 and leave x alone. Left and right do the same for x.
void VuSafeAreaSize::Recalculate() {
    auto* c = calculator.Get();
    auto* r = rect();
    if (!c || !r) return;
    switch (edge) {
    case ScreenEdge::top:
    case ScreenEdge::bottom: r->sizeDelta.y = c->GetSafeAreaPoints(edge); break;
    case ScreenEdge::left:
    case ScreenEdge::right: r->sizeDelta.x = c->GetSafeAreaPoints(edge); break;
    default: return;
    }
    r->anchoredPosition = initialAnchoredPosition;
}

// Only requests a layout pass; the sizes themselves are worked out in Compute.
void VuSafeAreaLayoutElement::Recalculate() {
    if (auto* r = rect()) Engine::UI::LayoutRebuilder::MarkLayoutForRebuild(*r);
}

// Reports the inset as height for top and bottom and as width for left and right. The value -1
// marks a size this element does not ask for, which covers the other axis and any option that is
// switched off. Without a calculator, or with another edge value, the previous sizes stay.
void VuSafeAreaLayoutElement::Compute() {
    auto* c = calculator.Get();
    if (!c) return;
    const float points = c->GetSafeAreaPoints(edge);
    switch (edge) {
    case ScreenEdge::top:
    case ScreenEdge::bottom:
        m_minWidth = -1;
        m_minHeight = useMinimum ? points : -1;
        m_preferredWidth = -1;
        m_preferredHeight = usePreferred ? points : -1;
        break;
    case ScreenEdge::left:
    case ScreenEdge::right:
        m_minHeight = -1;
        m_minWidth = useMinimum ? points : -1;
        m_preferredHeight = -1;
        m_preferredWidth = usePreferred ? points : -1;
        break;
    default: break;
    }
}

} // namespace Hexling::Unity::UI

// --- canvas scaler and pillars --------------------------------------------------------------

namespace {
// The cast to float matters, since integer division would turn 1920 / 1080 into 1.
float ScreenAspect() { return static_cast<float>(Engine::Screen::width()) / static_cast<float>(Engine::Screen::height()); }
} // namespace

// From activationRatio upwards the canvas scales by height alone, as a match value of 1 means
// height. Below it the scaler is left as it is.
void CanvasScalerChanger::UpdateScaler() {
    auto* scaler = canvasScaler.Get();
    if (!scaler || ScreenAspect() < activationRatio) return;
    scaler->screenMatchMode = Engine::UI::ScreenMatchMode::MatchWidthOrHeight;
    scaler->matchWidthOrHeight = 1.0f;
}

// Polls the screen and rebuilds the pillars only when the ratio differs from the last one handled;
// an exact float comparison works because equal sizes give equal quotients.
void PillarBoxer::Update() {
    const float a = ScreenAspect();
    if (a == lastKnownAspectRatio) return;
    lastKnownAspectRatio = a;
    UpdatePillars();
}

void PillarBoxer::UpdatePillars() {
    const float a = ScreenAspect();
    if (auto* scaler = canvasScaler.Get()) {
        scaler->screenMatchMode = Engine::UI::ScreenMatchMode::MatchWidthOrHeight;
        // Wider than scalerRatio matches height, anything else matches width. This is set before
        // the layout is rebuilt and the sizes below are read.
        scaler->matchWidthOrHeight = a > scalerRatio ? 1.0f : 0.0f;
    }
    auto* fitter = aspectRatioFitter.Get();
    if (!fitter) return;
    auto* fitterRect = dynamic_cast<Engine::RectTransform*>(fitter->sceneObject()->transform());
    auto borders = {pillarBoxLeftBorder.Get(), pillarBoxRightBorder.Get()};
    if (a >= pillarRatio) {
        fitter->SetEnabled(true);
        // The fitter has just been enabled, so its rectangle is rebuilt at once; otherwise the
        // height read below could still be the old one.
        if (fitterRect) Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*fitterRect);
        float scalerWidth = 0.0f;
        if (auto* scaler = canvasScaler.Get())
            if (auto* r = dynamic_cast<Engine::RectTransform*>(scaler->sceneObject()->transform())) scalerWidth = r->size().x;
        const float height = fitterRect ? fitterRect->size().y : 0.0f;
        // Half of the width the fitted content leaves free. With a canvas 2400 wide, a fitter
        // ratio of 2 and a height of 1000, each border is (2400 - 2000) / 2 = 200.
        const float border = (scalerWidth - fitter->aspectRatio * height) * 0.5f;
        for (auto* b : borders) {
            if (!b) continue;
            b->sizeDelta = Engine::Vector2{border, 0.0f};
            b->sceneObject()->SetActive(true);
        }
    } else {
        fitter->SetEnabled(false);
        // The fitter drives the size while enabled, so its last result is cleared here, giving the
        // rectangle the size of its anchors again.
        if (fitterRect) fitterRect->sizeDelta = Engine::Vector2{};
        for (auto* b : borders)
            if (b) b->sceneObject()->SetActive(false);
    }
}

// --- aspect mover and grid ------------------------------------------------------------------------

namespace Pemble::Unity::UI {

// Ratios are width divided by height, so portrait entries are below 1. A value not in the table,
// Invalid included, gives 0.
float AspectRatioMover::RatioOf(AspectRatio aspect) {
    static const std::map<AspectRatio, float> table = {
        {AspectRatio::Landscape_16_9, 1.7777778f}, {AspectRatio::Landscape_16_10, 1.6f}, {AspectRatio::Landscape_3_2, 1.5f},
        {AspectRatio::Landscape_4_3, 1.3333334f}, {AspectRatio::Landscape_5_4, 1.25f}, {AspectRatio::Portrait_5_4, 0.8f},
        {AspectRatio::Portrait_4_3, 0.75f}, {AspectRatio::Portrait_3_2, 0.6666667f}, {AspectRatio::Portrait_16_10, 0.625f},
        {AspectRatio::Portrait_16_9, 0.5625f}};
    auto it = table.find(aspect);
    return it == table.end() ? 0.0f : it->second;
}

// An argument of 0 stands for the current screen. For 0.46 the nearest entry is Portrait_16_9 at
// 0.5625.
AspectRatio AspectRatioMover::CalcClosestAspect(float aspectRatio) {
    if (aspectRatio == 0.0f) aspectRatio = ScreenAspect();
    AspectRatio best = AspectRatio::Invalid;
    float bestDifference = 0.0f;
    // Relies on the ten table entries having enum values 1 to 10, so a new ratio needs both a
    // table row and a wider loop. The strict comparison lets the lower value win a tie.
    for (int i = 1; i <= 10; ++i) {
        const auto member = static_cast<AspectRatio>(i);
        const float difference = std::fabs(RatioOf(member) - aspectRatio);
        if (best == AspectRatio::Invalid || difference < bestDifference) {
            best = member;
            bestDifference = difference;
        }
    }
    return best;
}

void AspectRatioMover::Move() {
    const float ratio = ScreenAspect();
    if (ratio == mAspectRatio || Locations.empty()) return;
    // Stored before the search, so each new ratio is handled once, even when no usable location is
    // found.
    mAspectRatio = ratio;
    const AspectLocation* best = nullptr;
    float bestDifference = 0.0f;
    for (const auto& location : Locations) {
        if (location.aspectRatio == AspectRatio::Invalid) continue;
        const float difference = std::fabs(RatioOf(location.aspectRatio) - ratio);
        if (!best || difference < bestDifference) {
            best = &location;
            bestDifference = difference;
        }
    }
    // Only the closest entry is considered; if it has no location, the object stays where it is
    // and the next closest is not tried.
    if (!best || !best->location) return;
    mBestLoc = best->location;
    // The parent is changed only if it differs, which avoids needless hierarchy updates.
    if (sceneObject()->parent() != best->location->sceneObject()) sceneObject()->SetParent(best->location->sceneObject(), false);
}

// Derives the cell size from the space left after padding and gaps. In column mode, a width of 340
// with padding 20, spacing 10 and 3 columns gives (340 - 20 - 20) / 3 = 100, with the height taken
// from m_Height. Row mode swaps the axes.
void AutoGridLayout::CalculateLayoutInputHorizontal() {
    GridLayoutGroup::CalculateLayoutInputHorizontal();
    const auto size = rectTransform().size();
    float cellWidth;
    float cellHeight;
    if (m_IsColumn) {
        // A count of zero or less is treated as one, which also keeps the division below from
        // dividing by zero.
        const int columns = std::max(m_Column, 1);
        cellWidth = (size.x - static_cast<float>(columns - 1) * spacing.x - static_cast<float>(padding.horizontal())) / static_cast<float>(columns);
        cellHeight = m_Height;
    } else {
        const int rows = std::max(m_Row, 1);
        cellWidth = m_Width;
        cellHeight = (size.y - static_cast<float>(rows - 1) * spacing.y - static_cast<float>(padding.vertical())) / static_cast<float>(rows);
    }
    // A maximum of 0 means no limit on that axis.
    if (m_MaxWidth != 0.0f) cellWidth = std::min(cellWidth, m_MaxWidth);
    if (m_MaxHeight != 0.0f) cellHeight = std::min(cellHeight, m_MaxHeight);
    cellSize = Engine::Vector2{cellWidth, cellHeight};
}

} // namespace Pemble::Unity::UI

namespace Pemble::Unity::UI {

void AutoAspectRatioFitter::Awake() {
    RefreshAspectRatio();
    if (auto* rect = sceneObject()->GetComponent<Engine::RectTransform>())
        m_sizeChanged = rect->RegisterDimensionsChangedCallback([this] { RefreshAspectRatio(); });
}

void AutoAspectRatioFitter::OnEnable() {
    RefreshAspectRatio();
    Engine::UI::AspectRatioFitter::OnEnable();
}

// The ratio is refreshed before the base class runs, because the base step fits the rectangle with
// the aspectRatio it finds.
void AutoAspectRatioFitter::SetLayoutHorizontal() {
    RefreshAspectRatio();
    Engine::UI::AspectRatioFitter::SetLayoutHorizontal();
}

void AutoAspectRatioFitter::SetLayoutVertical() {
    RefreshAspectRatio();
    Engine::UI::AspectRatioFitter::SetLayoutVertical();
}

// Takes the ratio from the sprite's own size, so a 200 by 100 sprite gives 2. The image is
// searched for only while none is set, on the parent or on this object depending on
// useParentImage. Without an image or sprite, or with a height of zero, the previous ratio stays.
void AutoAspectRatioFitter::RefreshAspectRatio() {
    if (!parentImage) {
        auto* owner = useParentImage ? sceneObject()->parent() : sceneObject();
        if (owner) parentImage = owner->GetComponent<Engine::UI::Image>();
    }
    auto* image = parentImage.Get();
    if (!image || !image->sprite()) return;
    const auto size = image->sprite()->size();
    if (size.y > 0.0f) aspectRatio = size.x / size.y;
}

} // namespace Pemble::Unity::UI
