#pragma once

#include "engine/scene/Transform.h"

namespace Engine {

// The transform of a UI element: anchors and pivot in the parent's rectangle,
// a size delta and an anchored position. Adding a RectTransform to a scene
// object replaces its plain Transform. The layout itself belongs to the UI
// toolkit; this keeps the values and the rectangle arithmetic.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal, Vertical };

    RectTransform() = default;

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 anchoredPosition;

    Rect rect() const;                       // local rectangle, relative to the pivot, from the parent's rect
    Vector2 size() const;                    // rect().width / height
    void SetSizeWithCurrentAnchors(Axis axis, float size);
};

} // namespace Engine
