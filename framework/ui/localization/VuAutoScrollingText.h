#pragma once
// VuAutoScrollingText: a credits-style text that scrolls along its own up (or
// down) axis, wraps back to repeatPosition once it has passed the limit line,
// and snaps back to its start (or to repeatPosition after the first wrap) when
// the player drags it the wrong way through its scroll view.
//
// For a UI element the layout ignores the plain local position, so the text is
// moved through its drawn position (Transform::position() / SetPosition()); its
// "local position" is its pivot relative to the parent's pivot in the parent's
// units, which is what initialPosition and repeatPosition are given in. Set up
// on templates; main thread only.
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/scene/Transform.h"
#include "engine/ui/controls/ScrollRect.h"

namespace Pemble::Unity::UI {

class VuAutoScrollingText : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    bool upwards = true;                             // along the object's own up axis, else down
    float speed = 5.0f;                              // distance per second of scaled time
    Engine::Ref<Engine::Transform> limit;            // the line the text scrolls past (its world y)
    float offset = 0.0f;                             // extra distance above the limit before an upward text wraps
    Engine::Ref<Engine::UI::ScrollRect> scrollRect;  // stopped when the text is snapped back
    Engine::Vector3 initialPosition;                 // captured before the first frame
    Engine::Vector3 repeatPosition;
    bool isFirstScroll = true;

    Engine::Vector3 localPosition();                 // in the parent's units, from the drawn position
    void SetLocalPosition(Engine::Vector3 local);

protected:
    void Start() override;
    void Update() override;
};

} // namespace Pemble::Unity::UI

// The same component under its second name; only the default speed differs.
class AutoScrollingText : public Pemble::Unity::UI::VuAutoScrollingText {
public:
    AutoScrollingText() { speed = 50.0f; }
};
