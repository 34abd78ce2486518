#pragma once
// The base of interactive controls: interactable (combined with the canvas
// groups above), a selection state (normal, highlighted, pressed, selected,
// disabled) driven by pointer events and selection, and a colour-tint
// transition on its target graphic. A control that is not interactable still
// catches raycasts (it blocks what lies below) but does nothing with them.

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/scene/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/events/EventHandlers.h"

namespace Engine::UI {

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
enum class Transition { None, ColorTint, SpriteSwap, Animation };

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    std::uint32_t uiRoles() const override { return 0; }   // plays no layout or drawing role
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool value);
    bool IsInteractable() const;                          // own flag, and every canvas group above allows it
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;                           // the graphic on the same object when unset
    SelectionState currentSelectionState() const;
    void Select();                                        // become the event system's selection

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void UpdateVisuals();
    bool isPointerDown() const { return m_pointerDown; }

private:
    bool m_interactable = true;
    bool m_pointerDown = false;
    bool m_pointerInside = false;
    bool m_selected = false;
};

} // namespace Engine::UI
