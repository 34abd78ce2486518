#pragma once
// VuSingletonBehaviour<T>: the base of scene-component singletons.
//
// The component that wakes first becomes the instance of T; a second one logs an error
// and stays in the scene unregistered. Destroying the instance releases the registration.
// Get() returns the live instance or null (a destroyed component counts as none); never
// keep the pointer across frames, ask again.
// Trap: subclasses that override Awake or OnDestroy call this base's version first
// (Awake) or last (OnDestroy), or the instance is never registered or released.

#include <string>

#include "core/base/VuLogger.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "core/loader/VuSingletonUtility.h"
#include "engine/object/Ref.h"
#include "engine/scene/SceneObject.h"

namespace Hexling::Unity {

template <class T>
class VuSingletonBehaviour : public VuBaseMonoBehaviour {
public:
    static T* Get() { return GetAsIs(); }                 // the registered instance or null
    static T* GetAsIs() { return s_ref.Get() ? s_raw : nullptr; }
    static bool Exists() { return GetAsIs() != nullptr; }
    // The instance; when none, adds a T to `host`, or to a new object "Singleton - {T}".
    static T* GetOrConstruct(Engine::SceneObject* host = nullptr) {
        if (T* existing = GetAsIs()) return existing;
        if (!host) host = Engine::SceneObject::Create("Singleton - " + Hexling::Core::VuSingletonUtility::ShortName(typeid(T)));
        T* created = host->AddComponent<T>();
        if (!GetAsIs()) Register(created);  // an inactive object has not woken yet
        return GetAsIs();
    }
    static void Dump() {                                  // ResetData on the instance, then forget it
        if (T* instance = GetAsIs()) instance->ResetData();
        s_ref.Reset();
        s_raw = nullptr;
    }

protected:
    VuSingletonBehaviour() = default;

    void Awake() override {
        if (T* registered = GetAsIs(); registered && registered != static_cast<T*>(this)) {
            Hexling::Core::VuLogger::LogError(
                "Appears to be two instances of " + Hexling::Core::VuSingletonUtility::ShortName(typeid(T)) + " (" +
                ObjectName(registered) + " and " + ObjectName(this) + "). Only one is allowed and the first one will be used");
            return;
        }
        Register(static_cast<T*>(this));
    }

    void OnDestroy() override {
        if (s_raw == static_cast<T*>(this)) {
            s_ref.Reset();
            s_raw = nullptr;
        }
        VuBaseMonoBehaviour::OnDestroy();
    }

private:
    static void Register(T* instance) {
        s_raw = instance;
        s_ref = Engine::Ref<Engine::Object>(static_cast<Engine::Object*>(instance));
    }
    static std::string ObjectName(const Engine::Component* c) {
        return c->sceneObject() ? c->sceneObject()->name() : c->name();
    }

    static inline Engine::Ref<Engine::Object> s_ref;
    static inline T* s_raw = nullptr;
};

}  // namespace Hexling::Unity
