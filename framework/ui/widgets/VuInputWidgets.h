#pragma once
// Small input widgets:
//   OnButtonHeld           short, long and repeating presses of a held button
//   ScrollRectIndicator    fading edge indicators and snap buttons of a scroll view
//   VuScrollRectProxy      passes drags and scrolls on to a scroll view
//   FillableImageWidget    a bar with a fill and a border
//   VuEmptyGraphic         an invisible graphic that only catches touches
// Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/events/EventHandlers.h"

namespace Pemble::Unity::UI {

class OnButtonHeld : public Hexling::Unity::VuBaseMonoBehaviour,
                     public Engine::UI::IPointerDownHandler,
                     public Engine::UI::IPointerUpHandler,
                     public Engine::UI::IBeginDragHandler,
                     public Engine::UI::IDragHandler,
                     public Engine::UI::IEndDragHandler {
public:
    using Event = std::vector<std::function<void()>>;
    static inline float DefaultHoldDuration = 0.8f;
    static inline float DefaultAutoRepeatDuration = 0.2f;

    std::string SiblingName;
    Event PointerDownEvent, LongPressEvent, ShortPressEvent, AutoRepeatPressEvent, StartDragEvent;
    float OverrideDefaultHoldDuration = -1.0f;
    float OverrideDefaultAutoRepeatDuration = -1.0f;
    bool AutoRepeatActive = false;

    float HoldDuration() const { return OverrideDefaultHoldDuration > 0.0f ? OverrideDefaultHoldDuration : DefaultHoldDuration; }
    float AutoRepeatDuration() const { return OverrideDefaultAutoRepeatDuration > 0.0f ? OverrideDefaultAutoRepeatDuration : DefaultAutoRepeatDuration; }
    void Reset();
    void CancelAutoRepeat();                 // the next release runs nothing
    void SetActiveSibling(const std::string& activeSiblingName);
    void BroadcastMessageNoReceiver(const std::string& message);   // to every receiver of this object and below; none is no error

    void OnPointerDown(Engine::UI::PointerEventData& data) override;
    void OnPointerUp(Engine::UI::PointerEventData& data) override;
    void OnBeginDrag(Engine::UI::PointerEventData& data) override;
    void OnDrag(Engine::UI::PointerEventData& data) override;
    void OnEndDrag(Engine::UI::PointerEventData& data) override;

protected:
    void Start() override;
    void Update() override;

private:
    static void Run(const Event& event);
    bool mIsAutoRepeating = false;
    bool mIgnoreNextOnPointerUp = false;
    Engine::Ref<Engine::UI::Button> mThisButton;
    float mTimer = 0.0f;
    std::vector<int> mPointerIDs;
    Engine::Ref<Engine::UI::ScrollRect> mParentScrollRect;
};

class ScrollRectIndicator : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::UI::ScrollRect> scrollRect;
    float fadeStartDisplacement = 0.0f, fadeElapseDisplacement = 1.0f;
    float snapTime = 0.3f;
    Engine::Ref<Engine::UI::CanvasGroup> topIndicatorGroup, bottomIndicatorGroup, leftIndicatorGroup, rightIndicatorGroup;
    void UpdateIndicators();
    void SnapToLeft() { Snap(0, -1); }
    void SnapToRight() { Snap(1, -1); }
    void SnapToTop() { Snap(-1, 1); }
    void SnapToBottom() { Snap(-1, 0); }

protected:
    void Start() override;
    void OnEnable() override;

private:
    void Snap(float h, float v);             // -1 keeps that axis
    Engine::Routine SnapTask(Engine::Vector2 from, Engine::Vector2 to);
    Engine::RoutineHandle m_snap;
    Engine::Subscription m_listener;
};

class VuScrollRectProxy : public Hexling::Unity::VuBaseMonoBehaviour,
                          public Engine::UI::IBeginDragHandler,
                          public Engine::UI::IDragHandler,
                          public Engine::UI::IEndDragHandler,
                          public Engine::UI::IScrollHandler {
public:
    Engine::Ref<Engine::UI::ScrollRect> scrollRect;
    void OnBeginDrag(Engine::UI::PointerEventData& data) override;
    void OnDrag(Engine::UI::PointerEventData& data) override;
    void OnEndDrag(Engine::UI::PointerEventData& data) override;
    void OnScroll(Engine::UI::PointerEventData& data) override;
};

class VuEmptyGraphic : public Engine::UI::Graphic {};   // catches touches over its rectangle, draws nothing

} // namespace Pemble::Unity::UI

namespace Zeph {

class FillableImageWidget : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::UI::Image> fillImage;
    Engine::Ref<Engine::UI::Image> Border;
    void SetFillAmount(float fraction);
    void SetFillColor(const Engine::Color& color);
    void SetBorderColor(const Engine::Color& color);
};

} // namespace Zeph
