#pragma once
// VuGhostContainer: lifts a tagged widget out of its layout into one of two containers (one that
// takes touches, one that does not), leaving a same-sized placeholder (the ghost) in its old
// place, and later puts it back where the ghost stands. Tutorials use it to show one widget
// above a dimmer. Driven by direct calls or by the four showcase events. A widget whose ghost
// is gone is not destroyed: it moves beside the container (under the parent of the container's
// object) and stays on screen. Destroying the container (or anything above it) first puts every
// lifted widget back in its old place, before the engine marks the container's children, so a
// screen never loses a widget to a tutorial that ended badly. Main thread.
#include <functional>
#include <string>
#include <unordered_map>

#include "core/events/EventParamsInfo.h"
#include "core/events/IEventListener.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"
#include "engine/scene/SceneObject.h"

namespace Pemble::Unity::UI {

class VuGhostContainer : public Hexling::Unity::VuBaseMonoBehaviour, public Hexling::Core::IEventListener {
public:
    using ObjectCallback = std::function<void(Engine::SceneObject*)>;
    static constexpr const char* CREATE_SHOWCASE_GAMEOBJECT = "createShowcaseGameObject";
    static constexpr const char* CREATE_SHOWCASE_GAMEOBJECTS_ALL = "createShowcaseGameObjectsAll";
    static constexpr const char* RESTORE_SHOWCASE_GAMEOBJECT = "restoreShowcaseGameObject";
    static constexpr const char* RESTORE_ALL_SHOWCASE_GAMEOBJECTS = "restoreAllShowcaseGameObjects";

    Engine::Ref<Engine::Transform> uninteractableContainer;
    Engine::Ref<Engine::Transform> interactableContainer;

    void Start() override;
    void OnDestroying() override;

    virtual void OnCreateShowcaseGameObject(const Hexling::Core::EventParamsInfo& args);
    virtual void OnCreateShowcaseGameObjectsAll(const Hexling::Core::EventParamsInfo& args);
    virtual void OnRestoreShowcaseGameObject(const Hexling::Core::EventParamsInfo& args);
    virtual bool CreateShowcaseGameObject(Engine::SceneObject* object, bool interactable);
    virtual void CreateShowcaseGameObject(const std::string& tag, int index, bool interactable, const ObjectCallback& callback);
    virtual void CreateShowcaseGameObjectsAll(const std::string& tag, bool interactable);
    virtual void RestoreShowcaseGameObject(const std::string& tag, int index, bool reparent, const ObjectCallback& callback);
    virtual void RestoreShowcaseGameObject(Engine::SceneObject* object, bool reparent, const ObjectCallback& callback);
    virtual void RestoreAllShowcaseGameObjects();
    virtual void OnBeforeRestoreGameObject(Engine::SceneObject* object) { (void)object; }

    static Engine::SceneObject* GetObjectWithTag(const std::string& tag, int index);
    std::size_t showcasedCount() const { return m_ghostLookup.size(); }
    Engine::SceneObject* GhostOf(Engine::SceneObject* object) const;
    static VuGhostContainer* FindInScene();        // the first live container, or none

private:
    struct Record {
        Engine::Ref<Engine::SceneObject> object;
        Engine::Ref<Engine::SceneObject> ghost;
    };
    std::unordered_map<int, Record> m_ghostLookup;   // by the showcased object's instance id
};

}  // namespace Pemble::Unity::UI

namespace Zeph {

// The game's container: a showcased widget can pulse while it is lifted ("animate").
class GhostContainer final : public Pemble::Unity::UI::VuGhostContainer {
public:
    void OnCreateShowcaseGameObject(const Hexling::Core::EventParamsInfo& args) override;
    void OnBeforeRestoreGameObject(Engine::SceneObject* object) override;
    // The pulse of a lifted widget (scale 1 to 1.1 over a second); nothing for no object.
    static void AnimateShowcasedGameObject(Engine::SceneObject* object);
};

}  // namespace Zeph
