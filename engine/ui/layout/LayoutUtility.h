#pragma once
// Sizes of a rect transform as its layout elements report them: for each
// property the enabled element with the highest priority that has a value
// (>= 0) wins, the largest value among equals. Preferred is never below min.

#include "engine/ui/layout/ILayoutElement.h"

namespace Engine { class RectTransform; }

namespace Engine::UI {

class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, Axis axis);
    static float GetPreferredSize(const RectTransform& rect, Axis axis);
    static float GetFlexibleSize(const RectTransform& rect, Axis axis);
    static float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, Axis::Horizontal); }
    static float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, Axis::Horizontal); }
    static float GetFlexibleWidth(const RectTransform& rect) { return GetFlexibleSize(rect, Axis::Horizontal); }
    static float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, Axis::Vertical); }
    static float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, Axis::Vertical); }
    static float GetFlexibleHeight(const RectTransform& rect) { return GetFlexibleSize(rect, Axis::Vertical); }
    static bool IgnoresLayout(const RectTransform& rect);           // an enabled ignorer says so
};

} // namespace Engine::UI
