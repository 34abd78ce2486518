// The scroll view. Sections: bounds and offsets; dragging and scrolling; the
// per-frame spring and inertia; normalized positions and scrollbars.

#include "engine/ui/controls/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/frame/Time.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/controls/Slider.h"

namespace Engine::UI {

namespace {

// Axis 0 is x and any other value is y; Get and Put let the code below treat both directions in
// one loop.
float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Put(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

// Turns the distance dragged past an edge into the distance shown, which grows ever more slowly
// and stays below viewSize. With a view of 100, an overshoot of 100 shows as about 35.5.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    const float sign = overStretching < 0 ? -1.0f : 1.0f;
    return (1.0f - (1.0f / ((std::fabs(overStretching) * 0.55f / viewSize) + 1.0f))) * viewSize * sign;
}

// Moves current towards target like a damped spring. The velocity is carried between calls through
// the reference, so the caller must keep it per axis.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float originalTo = target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float output = (current - change) + (change + temp) * e;
    // True when the step has passed the target, from either side. The result then snaps to the
    // target and the velocity becomes zero, so the spring does not swing back.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = dt > 0 ? (output - originalTo) / dt : 0.0f;
    }
    return output;
}

} // namespace

// --- bounds and offsets -------------------------------------------------------------

RectTransform* ScrollRect::View() const {
    // Without a viewport, the scroll view's own rectangle serves as the window.
    if (auto* v = viewport.Get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

Rect ScrollRect::ViewBounds() const {
    auto* v = View();
    return v != nullptr ? v->worldRect() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
    auto* c = content.Get();
    if (c == nullptr) return {};
    Rect b = c->worldRect();
    const Rect view = ViewBounds();
    // Content smaller than the view behaves as if it were the view's size, placed by its pivot.
    if (b.width < view.width) {
        const float excess = view.width - b.width;
        // A content 100 wide in a view of 300 has an excess of 200: pivot 0 leaves its left edge
        // in place, pivot 0.5 moves the edge 100 to the left.
        b.x -= excess * c->pivot.x;
        b.width = view.width;
    }
    if (b.height < view.height) {
        const float excess = view.height - b.height;
        b.y -= excess * c->pivot.y;
        b.height = view.height;
    }
    return b;
}

// Gives the correction, in screen pixels, that closes any gap between content and view edges after
// the content moves by delta. With a view from 0 to 100 and content from 0 to 300, a delta of 20
// yields -20 and a delta of -250 yields 50. ContentBounds is at least as large as the view, so an
// axis has a gap on one side at most.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    const Rect view = ViewBounds();
    const Rect c = ContentBounds();
    if (horizontal) {
        const float min = c.x + delta.x, max = c.x + c.width + delta.x;
        if (min > view.x) offset.x = view.x - min;
        else if (max < view.x + view.width) offset.x = view.x + view.width - max;
    }
    if (vertical) {
        const float min = c.y + delta.y, max = c.y + c.height + delta.y;
        if (max < view.y + view.height) offset.y = view.y + view.height - max;
        else if (min > view.y) offset.y = view.y - min;
    }
    return offset;
}

// Screen pixels per unit of anchoredPosition on this axis. Callers divide by it, so a zero scale
// is replaced by 1.
float ScrollRect::PixelScale(int axis) const {
    auto* c = content.Get();
    auto* parent = c != nullptr ? dynamic_cast<RectTransform*>(c->parent()) : nullptr;
    const float s = parent != nullptr ? Get(parent->worldScale(), axis) : 1.0f;
    return s != 0.0f ? s : 1.0f;
}

void ScrollRect::SetContentPosition(Vector2 anchored) {
    auto* c = content.Get();
    if (c == nullptr) return;
    // An axis that may not scroll keeps its present position, whatever the caller computed.
    if (!horizontal) anchored.x = c->anchoredPosition.x;
    if (!vertical) anchored.y = c->anchoredPosition.y;
    if (anchored == c->anchoredPosition) return;
    c->anchoredPosition = anchored;
    // The bars are brought up to date before listeners hear of the move.
    UpdateScrollbars();
    onValueChanged.Invoke(normalizedPosition());
}

// --- dragging and scrolling ---------------------------------------------------------

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { m_velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || content.Get() == nullptr) return;
    // From where the finger went down, so the content stays under it although the drag began past the threshold.
    m_pointerStart = data.pressPosition;
    m_contentStart = content->anchoredPosition;
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!m_dragging || data.button != PointerEventData::InputButton::Left || !isActiveAndEnabled()) return;
    auto* c = content.Get();
    if (c == nullptr) return;
    // Measured from the start of the drag and not from the last event, so the elastic resistance
    // below is not applied on top of itself. At a scale of 2, 40 pixels of pointer travel move the
    // content 20 units.
    const Vector2 pointerDelta = data.position - m_pointerStart;
    Vector2 position{m_contentStart.x + pointerDelta.x / PixelScale(0), m_contentStart.y + pointerDelta.y / PixelScale(1)};
    // CalculateOffset starts from where the content is now, so the wanted position is expressed as
    // a move from there.
    const Vector2 deltaPixels{(position.x - c->anchoredPosition.x) * PixelScale(0), (position.y - c->anchoredPosition.y) * PixelScale(1)};
    const Vector2 offset = CalculateOffset(deltaPixels);
    const Rect view = ViewBounds();
    for (int axis = 0; axis < 2; ++axis) {
        const float off = Get(offset, axis);
        if (off == 0) continue;
        const float scale = PixelScale(axis);
        if (movementType == MovementType::Clamped) {
            // Takes back the whole overshoot, so the content stops at the edge.
            Put(position, axis, Get(position, axis) + off / scale);
        } else if (movementType == MovementType::Elastic) {
            const float viewSize = axis == 0 ? view.width : view.height;
            // Takes back only part of it. In a view of 100, an offset of -100 has a rubber part of
            // about -35.5, so -64.5 is applied and the content stays 35.5 past the edge.
            Put(position, axis, Get(position, axis) + (off - RubberDelta(off, viewSize)) / scale);
        }
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left) return;
    // The velocity is left alone, so LateUpdate can let the content glide on.
    m_dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!isActiveAndEnabled() || content.Get() == nullptr) return;
    Vector2 delta = data.scrollDelta;
    delta.y *= -1.0f;   // a wheel turned up shows what lies above
    if (vertical && !horizontal) {
        // In a view that scrolls one way only, the stronger wheel direction drives that axis: a
        // delta of (3, -1) becomes (0, 3) here.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = content->anchoredPosition + delta * scrollSensitivity;
    // Only clamped movement is limited at once; in elastic mode LateUpdate's spring brings the
    // content back.
    if (movementType == MovementType::Clamped) {
        const Vector2 deltaPixels{(position.x - content->anchoredPosition.x) * PixelScale(0),
                                  (position.y - content->anchoredPosition.y) * PixelScale(1)};
        const Vector2 offset = CalculateOffset(deltaPixels);
        position = {position.x + offset.x / PixelScale(0), position.y + offset.y / PixelScale(1)};
    }
    // Makes the next LateUpdate use a spring time three times as long, then is cleared there.
    m_scrolling = true;
    SetContentPosition(position);
}

// --- the per-frame spring and inertia ------------------------------------------------

void ScrollRect::LateUpdate() {
    auto* c = content.Get();
    if (c == nullptr) return;
    const float dt = static_cast<float>(Time::unscaledDeltaTime());
    // The velocity below is a division by dt, so a frame without elapsed time is skipped whole.
    if (dt <= 0) return;
    const Vector2 offset = CalculateOffset({});
    if (!m_dragging && (offset != Vector2{} || m_velocity != Vector2{})) {
        Vector2 position = c->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            // The offset is in pixels while positions and velocities are in the content's units,
            // hence the division.
            const float off = Get(offset, axis) / PixelScale(axis);
            float speed = Get(m_velocity, axis);
            if (movementType == MovementType::Elastic && off != 0) {
                const float smooth = m_scrolling ? elasticity * 3.0f : elasticity;
                const float current = Get(c->anchoredPosition, axis);
                Put(position, axis, SmoothDamp(current, current + off, speed, smooth, dt));
                if (std::fabs(speed) < 1.0f) speed = 0;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of frame rate: a rate of 0.25
                // halves the speed in half a second.
                speed *= std::pow(decelerationRate, dt);
                // Ends the glide once it is slower than one unit per second; otherwise it would
                // creep on for a long time.
                if (std::fabs(speed) < 1.0f) speed = 0;
                Put(position, axis, Get(position, axis) + speed * dt);
            } else {
                speed = 0;
            }
            Put(m_velocity, axis, speed);
        }
        // A glide may carry clamped content past an edge within this frame, so the new position is
        // corrected before it is applied.
        if (movementType == MovementType::Clamped) {
            const Vector2 deltaPixels{(position.x - c->anchoredPosition.x) * PixelScale(0), (position.y - c->anchoredPosition.y) * PixelScale(1)};
            const Vector2 back = CalculateOffset(deltaPixels);
            position = {position.x + back.x / PixelScale(0), position.y + back.y / PixelScale(1)};
        }
        SetContentPosition(position);
    }
    if (m_dragging && inertia) {
        const Vector2 newVelocity = (c->anchoredPosition - m_previousPosition) * (1.0f / dt);
        // The measured speed is blended in gradually: a frame of 0.02 s takes a fifth of the
        // difference, one of 0.1 s or more takes all of it. One jerky frame thus has less effect
        // on the glide.
        const float t = std::min(1.0f, dt * 10.0f);
        m_velocity = m_velocity + (newVelocity - m_velocity) * t;
    }
    // Saved after all movement, as next frame's drag velocity is measured from here.
    m_previousPosition = c->anchoredPosition;
    m_scrolling = false;
}

void ScrollRect::OnEnable() {
    Behaviour::OnEnable();
    auto connect = [this](Ref<Scrollbar>& bar, Subscription& token, int axis) {
        if (auto* b = bar.Get()) {
            token = b->onValueChanged.Connect([this, axis](float v) {
                // UpdateScrollbars sets the bars itself; without this test its changes would come
                // back as scroll requests and stop the glide.
                if (!m_updatingBars) SetNormalized(v, axis);
            });
        }
    };
    connect(horizontalScrollbar, m_hBar, 0);
    connect(verticalScrollbar, m_vBar, 1);
    // Gives the first drag velocity a true starting point instead of a stale one.
    if (auto* c = content.Get()) m_previousPosition = c->anchoredPosition;
}

// Drops the bar subscriptions made on enable and forgets any drag or glide, so neither resumes
// when the view is enabled again.
void ScrollRect::OnDisable() {
    m_hBar.Unsubscribe();
    m_vBar.Unsubscribe();
    m_dragging = false;
    m_velocity = {};
    Behaviour::OnDisable();
}

// --- normalized positions and scrollbars ---------------------------------------------

float ScrollRect::horizontalNormalizedPosition() const {
    const Rect view = ViewBounds();
    const Rect c = ContentBounds();
    const float hidden = c.width - view.width;
    // With nothing hidden there is no range to divide by, so the answer is one end or the other.
    if (hidden <= 0.001f) return view.x > c.x ? 1.0f : 0.0f;
    // 0 is the content's left edge and 1 its right. With the view at 0, the content at -50 and 200
    // hidden, the result is 0.25.
    return (view.x - c.x) / hidden;
}

// The same measure upwards: 0 shows the bottom of the content and 1 its top.
float ScrollRect::verticalNormalizedPosition() const {
    const Rect view = ViewBounds();
    const Rect c = ContentBounds();
    const float hidden = c.height - view.height;
    if (hidden <= 0.001f) return view.y > c.y ? 1.0f : 0.0f;
    return (view.y - c.y) / hidden;
}

void ScrollRect::SetNormalized(float value, int axis) {
    auto* c = content.Get();
    if (c == nullptr || !std::isfinite(value)) return;
    const Rect view = ViewBounds();
    const Rect b = ContentBounds();
    const float hidden = axis == 0 ? b.width - view.width : b.height - view.height;
    const float viewMin = axis == 0 ? view.x : view.y;
    const float contentMin = axis == 0 ? b.x : b.y;
    // The inverse of the normalized position: for 0.25 with 200 hidden and the view at 0, the
    // content's edge belongs at -50. Values outside 0 to 1 are not limited here.
    const float targetMin = viewMin - value * hidden;
    Vector2 position = c->anchoredPosition;
    Put(position, axis, Get(position, axis) + (targetMin - contentMin) / PixelScale(axis));
    // SetContentPosition holds an axis that may not scroll, so the requested axis is opened for
    // this one call and the settings are then restored.
    const bool keepH = horizontal, keepV = vertical;
    horizontal = horizontal || axis == 0;
    vertical = vertical || axis == 1;
    SetContentPosition(position);
    horizontal = keepH;
    vertical = keepV;
    // Stops any glide, which would otherwise carry the content away from the position just set.
    m_velocity = {};
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalized(value, 0); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalized(value, 1); }
void ScrollRect::SetNormalizedPosition(Vector2 value) {
    // The axes are set one after the other, so onValueChanged may be raised twice, the first time
    // with only x moved.
    SetNormalized(value.x, 0);
    SetNormalized(value.y, 1);
}

void ScrollRect::UpdateScrollbars() {
    m_updatingBars = true;
    const Rect view = ViewBounds();
    const Rect c = ContentBounds();
    if (auto* bar = horizontalScrollbar.Get()) {
        // The handle's share of the bar is the visible share of the content: a view of 100 over
        // content of 300 gives a third.
        bar->SetSize(c.width > 0 ? std::clamp(view.width / c.width, 0.0f, 1.0f) : 1.0f);
        bar->SetValue(horizontalNormalizedPosition());
    }
    if (auto* bar = verticalScrollbar.Get()) {
        bar->SetSize(c.height > 0 ? std::clamp(view.height / c.height, 0.0f, 1.0f) : 1.0f);
        bar->SetValue(verticalNormalizedPosition());
    }
    m_updatingBars = false;
}

} // namespace Engine::UI
