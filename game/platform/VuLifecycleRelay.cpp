/*
 * Forwards the engine's focus and pause callbacks to two handlers stored on a persistent scene
 * object; an empty handler is skipped, so an owner may pass null for either.
 */
#include "platform/VuLifecycleRelay.h"

#include "engine/scene/SceneObject.h"

VuLifecycleRelay* VuLifecycleRelay::Create(const char* name, std::function<void(bool)> onFocus, std::function<void(bool)> onPause) {
    auto* object = Engine::SceneObject::Create(name);
    Engine::Object::DontDestroyOnLoad(object);
    auto* relay = object->AddComponent<VuLifecycleRelay>();
    relay->m_onFocus = std::move(onFocus);
    relay->m_onPause = std::move(onPause);
    return relay;
}

void VuLifecycleRelay::DestroyRelay(Engine::Ref<VuLifecycleRelay>& relay) {
    // The whole scene object goes, not just the component; a ref that is already dead is merely
    // cleared.
    if (auto* live = relay.Get()) Engine::Object::Destroy(live->sceneObject());
    relay = {};
}

void VuLifecycleRelay::OnApplicationFocus(bool hasFocus) {
    if (m_onFocus) m_onFocus(hasFocus);
}

void VuLifecycleRelay::OnApplicationPause(bool paused) {
    if (m_onPause) m_onPause(paused);
}
