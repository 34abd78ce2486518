#pragma once
// VuBaseMonoBehaviour: the base of the system's scene components.
//
// It caches its transform and scene object on first read (none once destroyed). When the
// engine destroys the component while the application plays, it destroys its scene object
// too. A component that is an event listener leaves the bus when destroyed.
// Subclasses that override OnDestroy call VuBaseMonoBehaviour::OnDestroy() (or their
// direct base's) at the end. Main thread only.

#include <string_view>

#include "engine/object/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Hexling::Unity {

class VuBaseMonoBehaviour : public Engine::Behaviour {
public:
    Engine::Transform* transform();      // none once destroyed
    Engine::SceneObject* gameObject();   // none once destroyed
    bool destroyed() const { return m_destroyedFlag; }

    virtual void ResetData() {}       // run by a singleton's Dump
    virtual void OnEditorAwake() {}   // run when an editor-time accessor finds the instance
    // Calls the named convention operation ("ResetData", "OnEditorAwake") when the object has it.
    static void InvokeFunction(VuBaseMonoBehaviour* instance, std::string_view name);

protected:
    VuBaseMonoBehaviour() = default;
    void OnDestroy() override;

private:
    Engine::Transform* m_transform = nullptr;
    Engine::SceneObject* m_gameObject = nullptr;
    bool m_destroyedFlag = false;
};

// Keeps its scene object (its root) across scene loads once the object starts.
class VuDontDestroyOnLoad : public Engine::Behaviour {
protected:
    void Start() override;
};

}  // namespace Hexling::Unity
