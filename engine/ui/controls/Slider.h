#pragma once
// A slider and a scrollbar: a value set by pressing or dragging along the
// control's rectangle; the fill and handle rects follow the value through
// their anchors. A scrollbar's handle covers `size` of the track.

#include "engine/object/Ref.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/controls/Selectable.h"

#include "engine/scene/RectTransform.h"

namespace Engine::UI {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UIEvent<float> onValueChanged;

    float value() const { return m_value; }
    void SetValue(float value);                            // clamped (and rounded for whole numbers); notifies on change
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float value);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override { (void)data; }

protected:
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    void UpdateDrag(const PointerEventData& data);
    void UpdateVisuals();
    float m_value = 0.0f;
};

class Scrollbar : public Selectable, public IBeginDragHandler, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> handleRect;
    int numberOfSteps = 0;                                 // 0: continuous
    UIEvent<float> onValueChanged;

    float value() const { return m_value; }
    void SetValue(float value);                            // 0..1
    void SetValueWithoutNotify(float value);
    float size() const { return m_size; }
    void SetSize(float size);                              // 0..1: the handle's share of the track

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override { (void)data; }

protected:
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    float m_value = 0.0f;
    float m_size = 0.2f;
    float m_dragStartValue = 0.0f;
};

} // namespace Engine::UI
