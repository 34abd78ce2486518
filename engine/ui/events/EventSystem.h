#pragma once
// The event system: turns pointer input into pointer events on UI objects.
//
// Each pointer event is raycast against every visible graphic with
// raycastTarget set, top-most in draw order first (canvases by sorting order,
// later siblings on top); a graphic under a canvas group that does not block
// raycasts, or outside a mask above it, is passed through. Events bubble: a
// press goes to the first object up from the hit with a down handler (or a
// click handler), a click fires when the pointer is released over the object
// that took the press, and a drag starts once the pointer moved
// pixelDragThreshold pixels from where it was pressed, after which the press
// gets no click unless it is the dragged object itself. While disabled,
// pointer events are dropped (Input still sees them). The draw order walked
// for a raycast is kept for the rest of the frame and walked again in the
// next one, or as soon as the hierarchy, a sibling order, an object's
// activity or a component's presence or enabling changes (HierarchyVersion).
// One per runtime, owned by the UI system; main thread.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/scene/Math.h"
#include "engine/object/Ref.h"
#include "engine/ui/events/EventHandlers.h"

namespace Engine { struct InputEvent; class SceneObject; }

namespace Engine::UI {

class Graphic;
struct DrawnGraphic;

struct RaycastResult {
    SceneObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    int sortingOrder = 0;
};

class EventSystem {
public:
    EventSystem();
    ~EventSystem();

    static EventSystem* current();                                   // the current runtime's; null without one

    bool enabled = true;
    int pixelDragThreshold = 10;

    SceneObject* currentSelectedGameObject() const { return m_selected.Get(); }
    void SetSelectedGameObject(SceneObject* object);                 // deselect handlers, then select handlers
    bool IsPointerOverGameObject(int pointerId = -1) const;          // a pointer is over a raycast target
    SceneObject* RaycastTop(Vector2 screenPoint) const;              // the top-most hit, or null
    void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out) const;   // every hit, top-most first

    void Handle(const InputEvent& event);                            // the input stage's work for one event
    void EndInputStage() {}

private:
    struct PointerState {
        int id = 0;
        bool inUse = false;
        bool pressed = false;
        bool dragging = false;
        bool eligibleForClick = false;
        Vector2 position, pressPosition;
        Ref<SceneObject> enter, press, rawPress, drag;
        int clickCount = 0;
    };
    PointerState& State(int pointerId);
    PointerEventData Data(PointerState& s, Vector2 position, SceneObject* current) const;
    void EnterExit(PointerState& s, PointerEventData& data, SceneObject* target);
    void Down(PointerState& s, Vector2 position);
    void Move(PointerState& s, Vector2 position);
    void Up(PointerState& s, Vector2 position);
    const DrawnGraphic* Hit(Vector2 screenPoint, std::size_t before) const;
    void Refresh() const;

    std::array<PointerState, 16> m_pointers{};
    Ref<SceneObject> m_selected;
    mutable std::vector<DrawnGraphic> m_drawn;
    mutable std::uint64_t m_drawnVersion = 0;          // HierarchyVersion() when m_drawn was walked; 0: never
    mutable int m_drawnFrame = -1;
};

} // namespace Engine::UI
