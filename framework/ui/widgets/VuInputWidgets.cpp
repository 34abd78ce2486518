/*
 * Turns pointer events into press, hold and repeat callbacks, and keeps a scroll view's edge
 * indicators in step with its position. A press passes from OnPointerDown, which records the
 * pointer, through Update, which times it, to OnPointerUp, which decides whether it was short; the
 * three share the timer and the pointer list. A drag ends the press and goes on to the parent
 * scroll view, so buttons inside a list do not block scrolling. The indicators are recomputed on
 * value changes, and snapping moves the view over several frames in a coroutine.
 */
#include "ui/widgets/VuInputWidgets.h"

#include <algorithm>

#include "engine/frame/Time.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/layout/LayoutRebuilder.h"

namespace Pemble::Unity::UI {

// --- held button --------------------------------------------------------------------------

void OnButtonHeld::Run(const Event& event) {
    // Iterates over a copy, so a listener may add or remove entries in the event it is called from
    // without invalidating the loop.
    const auto listeners = event;
    for (const auto& listener : listeners)
        if (listener) listener();
}

void OnButtonHeld::Start() {
    mThisButton = sceneObject()->GetComponent<Engine::UI::Button>();
    mParentScrollRect = sceneObject()->GetComponentInParent<Engine::UI::ScrollRect>();
}

void OnButtonHeld::Reset() {
    mTimer = 0.0f;
    mIsAutoRepeating = false;
    mPointerIDs.clear();
}

void OnButtonHeld::CancelAutoRepeat() {
    Reset();
    // The finger is usually still down here, and its release would otherwise reach the short-press
    // test in OnPointerUp with a timer of zero.
    mIgnoreNextOnPointerUp = true;
}

// Works on the OnButtonHeld components of this one object: those whose SiblingName matches are
// enabled, the others disabled. Only components that change state are reset, so a press under way
// on the one already active keeps its timer.
void OnButtonHeld::SetActiveSibling(const std::string& activeSiblingName) {
    for (auto* sibling : sceneObject()->GetComponents<OnButtonHeld>()) {
        const bool enable = sibling->SiblingName == activeSiblingName;
        if (sibling->enabled() == enable) continue;
        sibling->SetEnabled(enable);
        sibling->Reset();
    }
}

void OnButtonHeld::BroadcastMessageNoReceiver(const std::string& message) {
    sceneObject()->BroadcastMessage(message, Engine::SendMessageOptions::DontRequireReceiver);
}

void OnButtonHeld::OnPointerDown(Engine::UI::PointerEventData& data) {
    // A pointer is listed once however often it reports down. A second finger joins the press
    // without restarting the timer, and PointerDownEvent runs in either case.
    if (std::find(mPointerIDs.begin(), mPointerIDs.end(), data.pointerId) == mPointerIDs.end()) {
        mPointerIDs.push_back(data.pointerId);
        data.Use();
    }
    Run(PointerDownEvent);
}

void OnButtonHeld::Update() {
    auto* button = mThisButton.Get();
    // Time counts only while a pointer is down and the button can be used; a button that turns
    // non-interactable in mid-press pauses the timer rather than clearing it.
    if (mPointerIDs.empty() || !button || !button->IsInteractable()) return;
    const float dt = Engine::Time::deltaTime();
    if (mIsAutoRepeating) {
        if (mTimer < AutoRepeatDuration()) {
            mTimer += dt;
            if (mTimer >= AutoRepeatDuration()) {
                Run(AutoRepeatPressEvent);
                mTimer = 0.0f;
            }
        }
        return;
    }
    // The long press fires on the frame the timer crosses the limit. Without auto repeat the timer
    // then stays at or above it, which keeps this branch from firing again and tells OnPointerUp
    // that the press was not short. With auto repeat it restarts from zero and the branch above
    // takes over: at the defaults, first at 0.8 s and then about every 0.2 s.
    if (mTimer < HoldDuration()) {
        mTimer += dt;
        if (mTimer >= HoldDuration()) {
            Run(LongPressEvent);
            mIsAutoRepeating = AutoRepeatActive;
            if (mIsAutoRepeating) mTimer = 0.0f;
        }
    }
}

void OnButtonHeld::OnPointerUp(Engine::UI::PointerEventData& data) {
    if (mIgnoreNextOnPointerUp) {
        mIgnoreNextOnPointerUp = false;
        return;
    }
    auto it = std::find(mPointerIDs.begin(), mPointerIDs.end(), data.pointerId);
    // A release whose pointer is not listed, as after Reset cleared the list in a drag, runs no
    // event and is not consumed.
    if (it == mPointerIDs.end()) return;
    mPointerIDs.erase(it);
    // The press ends with the last finger; lifting one of two only shortens the list.
    if (mPointerIDs.empty()) {
        if (mTimer < HoldDuration()) Run(ShortPressEvent);
        Reset();
    }
    data.Use();
}

void OnButtonHeld::OnBeginDrag(Engine::UI::PointerEventData& data) {
    Run(StartDragEvent);
    // Forgets the pointers before the scroll view takes over, so the release that ends the drag is
    // no short press.
    Reset();
    if (auto* scroll = mParentScrollRect.Get()) scroll->OnBeginDrag(data);
}

void OnButtonHeld::OnDrag(Engine::UI::PointerEventData& data) {
    if (auto* scroll = mParentScrollRect.Get()) scroll->OnDrag(data);
}

void OnButtonHeld::OnEndDrag(Engine::UI::PointerEventData& data) {
    if (auto* scroll = mParentScrollRect.Get()) scroll->OnEndDrag(data);
}

// --- scroll indicators ------------------------------------------------------------------------

void ScrollRectIndicator::Start() {
    auto* scroll = scrollRect.Get();
    if (!scroll) return;
    // UpdateIndicators compares the content's size with the view's, so the layout has to be
    // settled first.
    if (auto* content = scroll->content.Get()) Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    UpdateIndicators();
    Engine::Ref<ScrollRectIndicator> self(this);
    m_listener = scroll->onValueChanged.Connect([self](Engine::Vector2) {
        // The indicator is looked up through the Ref at each call, and nothing happens once it
        // yields null.
        if (auto* indicator = self.Get()) indicator->UpdateIndicators();
    });
}

void ScrollRectIndicator::OnEnable() { UpdateIndicators(); }

void ScrollRectIndicator::UpdateIndicators() {
    auto* scroll = scrollRect.Get();
    if (!scroll) return;
    auto* view = dynamic_cast<Engine::RectTransform*>(scroll->sceneObject()->transform());
    auto* content = scroll->content.Get();
    if (!view || !content) return;
    const float vw = view->size().x, vh = view->size().y, cw = content->size().x, ch = content->size().y;
    const float h = scroll->horizontalNormalizedPosition(), v = scroll->verticalNormalizedPosition();
    // Maps a hidden length to an opacity. With a start of 100 and an elapse of 100, 150 hidden
    // units give (150 - 100) / 100 = 0.5. fadeElapseDisplacement is a divisor and must not be
    // zero.
    auto alpha = [&](float hidden) { return std::clamp((hidden - fadeStartDisplacement) / fadeElapseDisplacement, 0.0f, 1.0f); };
    auto apply = [](Engine::UI::CanvasGroup* group, float a) {
        if (!group) return;
        group->alpha = a;
        group->blocksRaycasts = a >= 0.05f;
    };
    // The normalized position splits the overflow between both edges: content 1000 wide in a view
    // of 400 at h = 0.25 hides 150 on the left and 450 on the right. Vertically 1 is the top,
    // hence the swapped factors.
    apply(leftIndicatorGroup.Get(), alpha(h * (cw - vw)));
    apply(rightIndicatorGroup.Get(), alpha((1 - h) * (cw - vw)));
    apply(topIndicatorGroup.Get(), alpha((1 - v) * (ch - vh)));
    apply(bottomIndicatorGroup.Get(), alpha(v * (ch - vh)));
}

void ScrollRectIndicator::Snap(float h, float v) {
    auto* scroll = scrollRect.Get();
    if (!scroll) return;
    // Two snaps running together would both write the position each frame, and leftover scroll
    // velocity would work against the new one.
    if (m_snap) StopCoroutine(m_snap);
    scroll->StopMovement();
    const auto from = scroll->normalizedPosition();
    const Engine::Vector2 to{h < 0 ? from.x : h, v < 0 ? from.y : v};
    m_snap = StartCoroutine(SnapTask(from, to));
}

Engine::Routine ScrollRectIndicator::SnapTask(Engine::Vector2 from, Engine::Vector2 to) {
    float elapsed = 0.0f;
    while (true) {
        // Fetched again on every pass, because the scroll view may have gone away while the
        // coroutine was suspended.
        auto* scroll = scrollRect.Get();
        if (!scroll) co_return;
        // The last step writes the target itself, so the end position carries no rounding error. A
        // snapTime of zero or less jumps there at once and never reaches the division.
        if (elapsed >= snapTime || snapTime <= 0.0f) {
            scroll->SetNormalizedPosition(to);
            co_return;
        }
        const float t = std::min(elapsed / snapTime, 1.0f);
        scroll->SetNormalizedPosition(Engine::Vector2{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
        elapsed += Engine::Time::deltaTime();
    }
}

void VuScrollRectProxy::OnBeginDrag(Engine::UI::PointerEventData& data) {
    if (auto* s = scrollRect.Get()) s->OnBeginDrag(data);
}
void VuScrollRectProxy::OnDrag(Engine::UI::PointerEventData& data) {
    if (auto* s = scrollRect.Get()) s->OnDrag(data);
}
void VuScrollRectProxy::OnEndDrag(Engine::UI::PointerEventData& data) {
    if (auto* s = scrollRect.Get()) s->OnEndDrag(data);
}
void VuScrollRectProxy::OnScroll(Engine::UI::PointerEventData& data) {
    if (auto* s = scrollRect.Get()) s->OnScroll(data);
}

} // namespace Pemble::Unity::UI

namespace Zeph {

void FillableImageWidget::SetFillAmount(float fraction) {
    if (auto* image = fillImage.Get()) image->setFillAmount(fraction);
}
void FillableImageWidget::SetFillColor(const Engine::Color& color) {
    if (auto* image = fillImage.Get()) image->setColor(color);
}
void FillableImageWidget::SetBorderColor(const Engine::Color& color) {
    if (auto* image = Border.Get()) image->setColor(color);
}

} // namespace Zeph
