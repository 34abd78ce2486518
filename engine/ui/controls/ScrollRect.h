#pragma once
// A scroll view: its content moves inside the viewport when dragged or
// scrolled. Elastic movement lets the content overshoot while dragged and
// springs it back (elasticity seconds); clamped movement never lets an edge
// of the content come inside the viewport; inertia keeps a released drag
// moving, slowing by decelerationRate per second. Normalized positions run
// 0..1 (0: the left or bottom end of the content is shown). Scrollbars,
// when set, follow the position and move it.

#include "engine/object/Ref.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/events/EventHandlers.h"

#include "engine/scene/RectTransform.h"
#include "engine/ui/controls/Slider.h"

namespace Engine::UI {

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    std::uint32_t uiRoles() const override { return 0; }   // plays no layout or drawing role
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;                           // this rect when unset
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    UIEvent<Vector2> onValueChanged;

    Vector2 velocity() const { return m_velocity; }
    void SetVelocity(Vector2 v) { m_velocity = v; }
    void StopMovement() { m_velocity = {}; }
    bool dragging() const { return m_dragging; }
    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    void SetVerticalNormalizedPosition(float value);

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

protected:
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RectTransform* View() const;
    Rect ViewBounds() const;                               // screen pixels
    Rect ContentBounds() const;                            // screen pixels, grown to the view when smaller (by the content's pivot)
    Vector2 CalculateOffset(Vector2 deltaPixels) const;    // pixels that bring the content back within bounds
    float PixelScale(int axis) const;                      // screen pixels per unit of the content's anchored position
    void SetContentPosition(Vector2 anchored);
    void SetNormalized(float value, int axis);
    void UpdateScrollbars();

    Vector2 m_velocity;
    bool m_dragging = false;
    bool m_scrolling = false;
    Vector2 m_pointerStart;
    Vector2 m_contentStart;
    Vector2 m_previousPosition;
    Subscription m_hBar, m_vBar;
    bool m_updatingBars = false;
};

} // namespace Engine::UI
