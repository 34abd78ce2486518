#pragma once

#include <functional>

#include "engine/object/Signal.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace UI { class Canvas; class UISystem; }

// The transform of a UI element: anchors and pivot in the parent's rectangle,
// a size delta and an anchored position. Adding a RectTransform to a scene
// object replaces its plain Transform.
//
// Geometry: rect() is local (relative to the pivot, y up); worldRect() is in
// screen pixels (origin bottom-left, y up), walking the parents up to the
// root canvas, which covers the screen at its scale factor. The fields are
// plain data: code that writes them outside a layout controller marks the
// layout with LayoutRebuilder::MarkLayoutForRebuild. Dimension-change
// listeners hear in the layout stage when the rectangle's size changed.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;
    ~RectTransform() override;

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 anchoredPosition;

    Rect rect() const;                       // local rectangle, relative to the pivot, from the parent's rect
    Vector2 size() const;                    // rect().width / height
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);   // anchors to that edge, then places
    Vector2 offsetMin() const;               // lower-left corner relative to the lower-left anchor
    Vector2 offsetMax() const;               // upper-right corner relative to the upper-right anchor
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);

    Rect worldRect() const;                  // screen pixels
    Vector2 worldScale() const;              // canvas units to screen pixels
    void GetWorldCorners(Vector3 corners[4]) const;          // bottom-left, top-left, top-right, bottom-right
    Vector2 ScreenToLocal(Vector2 screenPoint) const;        // relative to the pivot, in local units
    bool ContainsScreenPoint(Vector2 screenPoint) const;

    [[nodiscard]] Subscription RegisterDimensionsChangedCallback(std::function<void()> callback);
    void NotifyIfDimensionsChanged();        // the layout stage's check; emits when the size differs from the last one

private:
    friend class UI::Canvas;
    friend class UI::UISystem;
    struct Placement {
        Vector2 pivot;                       // the pivot in screen pixels
        Vector2 scale{1, 1};
    };
    Placement WorldPlacement() const;

    float m_canvasScale = 0.0f;              // > 0: a root canvas covering the screen at this scale
    std::unique_ptr<Signal<>> m_dimensionsChanged;
    Vector2 m_lastSize{-1, -1};
    std::uint64_t m_layoutQueuedIn = 0;      // the layout stage it is queued for (UISystem's count)
};

} // namespace Engine
