// Sliders and scrollbars.

#include "engine/ui/controls/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/RectTransform.h"

namespace Engine::UI {

namespace {

bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
bool Vertical(SliderDirection d) { return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom; }

// Sets the anchors of one axis as fractions of the parent and leaves the other axis alone. Equal
// ends shrink the anchor span to a line, which is how a slider handle is placed.
void PlaceAlong(RectTransform* rt, bool vertical, float from, float to) {
    if (rt == nullptr) return;
    if (vertical) {
        rt->anchorMin.y = from;
        rt->anchorMax.y = to;
    } else {
        rt->anchorMin.x = from;
        rt->anchorMax.x = to;
    }
}

} // namespace

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Applies the stored value again: it is clamped to limits that may have changed since, and the
    // rects are placed, without notifying.
    Set(m_value, false);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero, so it reads as 0. An inverted range works: from 10 to
    // 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    if (maxValue == minValue) return 0.0f;
    return std::clamp((m_value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value) { SetValue(minValue + (maxValue - minValue) * value); }
void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::Set(float value, bool notify) {
    // NaN would pass through the clamp and stay in m_value, so values that are not finite leave
    // the old one in place.
    if (!std::isfinite(value)) return;
    // The limits are sorted because std::clamp needs low <= high, and minValue may be the larger
    // one.
    float v = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    const bool changed = v != m_value;
    m_value = v;
    // Runs even when the value is unchanged, since the limits or direction may have changed, and
    // before the event, so that listeners find the rects already placed.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(m_value);
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const bool vertical = Vertical(direction);
    const bool reversed = Reversed(direction);
    if (auto* fill = fillRect.Get()) {
        // A reversed fill grows from the far end: at n = 0.25 it spans 0.75 to 1.
        if (reversed) PlaceAlong(fill, vertical, 1.0f - n, 1.0f);
        else PlaceAlong(fill, vertical, 0.0f, n);
    }
    if (auto* handle = handleRect.Get()) {
        const float at = reversed ? 1.0f - n : n;
        PlaceAlong(handle, vertical, at, at);
    }
}

void Slider::UpdateDrag(const PointerEventData& data) {
    RectTransform* track = nullptr;
    // The handle's anchors are relative to its parent, so that parent is the track to measure
    // against; without one the slider's own rect serves.
    if (auto* h = handleRect.Get()) track = dynamic_cast<RectTransform*>(h->parent());
    if (track == nullptr) track = dynamic_cast<RectTransform*>(transform());
    if (track == nullptr) return;
    const Rect w = track->worldRect();
    const bool vertical = Vertical(direction);
    const float length = vertical ? w.height : w.width;
    if (length <= 0) return;
    // With a track starting at x = 100 and 200 wide, a pointer at 150 gives 0.25, or 0.75 after
    // the flip for a reversed slider. The clamp lets the pointer run past either end during a
    // drag.
    float t = vertical ? (data.position.y - w.y) / length : (data.position.x - w.x) / length;
    t = std::clamp(t, 0.0f, 1.0f);
    SetNormalizedValue(Reversed(direction) ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    // The base method returns nothing to tell whether it accepted the press, so its conditions are
    // tested again before the value moves.
    if (data.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    UpdateDrag(data);
}

void Slider::OnDrag(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    UpdateDrag(data);
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    // The base OnEnable calls its own non-virtual UpdateVisuals, which only tints; this one places
    // the handle.
    UpdateVisuals();
}

void Scrollbar::SetValue(float value) { Set(value, true); }
void Scrollbar::SetValueWithoutNotify(float value) { Set(value, false); }

void Scrollbar::SetSize(float size) {
    m_size = std::clamp(size, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::Set(float value, bool notify) {
    if (!std::isfinite(value)) return;
    float v = std::clamp(value, 0.0f, 1.0f);
    // Snaps to evenly spaced values that include both ends: with 5 steps, 0.3 * 4 = 1.2 rounds to
    // 1 and gives 0.25. A single step would divide by zero, so it counts as continuous.
    if (numberOfSteps > 1) v = std::round(v * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
    const bool changed = v != m_value;
    m_value = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(m_value);
}

void Scrollbar::UpdateVisuals() {
    auto* handle = handleRect.Get();
    if (handle == nullptr) return;
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    // The handle can travel only over the part of the track it does not cover. With size 0.2 and
    // value 0.25 the movement is 0.2, so it spans 0.2 to 0.4, or 0.6 to 0.8 when reversed.
    const float movement = m_value * (1.0f - m_size);
    const float from = reversed ? 1.0f - m_size - movement : movement;
    PlaceAlong(handle, vertical, from, from + m_size);
}

void Scrollbar::OnBeginDrag(PointerEventData&) { m_dragStartValue = m_value; }

void Scrollbar::OnDrag(PointerEventData& data) {
    if (!IsInteractable()) return;
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (rt == nullptr) return;
    const Rect w = rt->worldRect();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    // Pixels the handle can move between value 0 and 1: a track 200 wide with size 0.2 leaves 160,
    // so a 40 pixel drag changes the value by 0.25. A handle that fills the track has no travel
    // and ignores the drag.
    const float travel = (vertical ? w.height : w.width) * (1.0f - m_size);
    if (travel <= 0) return;
    const float moved = (vertical ? data.position.y - data.pressPosition.y : data.position.x - data.pressPosition.x) / travel;
    // Counts from the value at the start of the drag and the whole distance since the press, not
    // from the current value; small moves would otherwise be lost to step rounding.
    SetValue(m_dragStartValue + (reversed ? -moved : moved));
}

} // namespace Engine::UI
