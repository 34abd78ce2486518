#pragma once
// AbstractDragOverlay: the base of the overlays that show a finger dragging
// from one point to another (the tutorial's drag indicator, the battle's card
// hint). A subclass sets the two world positions; StartDragAnimation then
// loops for ever: the finger appears at the start, is pressed, moves to the
// stop position (on unscaled time, so a paused or slowed game still shows the
// hint at its pace), lifts, and starts over, until StopDragAnimation or the
// overlay's destruction.
//
// FindTaggedObject picks one of the live objects carrying a tag, through the
// object-tag registry the front end installs in `TaggedObjects()`; without one
// nothing is found.

#include <memory>
#include <string>
#include <vector>

#include "core/base/Seam.h"
#include "engine/frame/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

// The live objects carrying a tag, in the registry's order, without duplicates.
class ITaggedObjectSource {
public:
    virtual ~ITaggedObjectSource() = default;
    virtual std::vector<Engine::SceneObject*> TaggedObjects(const std::string& tag) const = 0;
};

Hexling::Core::Seam<ITaggedObjectSource>& TaggedObjects();

class AbstractDragOverlay : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    Engine::Ref<Engine::UI::Image> fingerImage;
    Engine::Ref<Engine::Transform> lerpTransform;
    std::shared_ptr<Engine::Sprite> fingerSpritePressed;
    std::shared_ptr<Engine::Sprite> fingerSpriteReleased;
    Engine::Vector3 startWorldPosition;
    Engine::Vector3 stopWorldPosition;
    float startDuration = 0.5f;
    float moveDuration = 1.0f;
    float finishDuration = 0.5f;
    bool isAnimatingDrag = false;

    void StartDragAnimation();
    void StopDragAnimation();

    // index >= 0 counts from the first, -1 is the last, -count the first; anything else finds nothing.
    static Engine::SceneObject* FindTaggedObject(const std::string& tag, int index);

private:
    Engine::Routine DragLoop();
    Engine::Routine Stage(float duration, std::shared_ptr<Engine::Sprite> sprite);
    Engine::Routine Move();
    void ShowSprite(const std::shared_ptr<Engine::Sprite>& sprite);
    Engine::RoutineHandle m_loop;
};

} // namespace Zeph
