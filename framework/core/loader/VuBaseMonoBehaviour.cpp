#include "core/loader/VuBaseMonoBehaviour.h"

#include "core/events/VuEvents.h"
#include "engine/platform/Application.h"

namespace Hexling::Unity {

Engine::Transform* VuBaseMonoBehaviour::transform() {
    if (m_destroyedFlag) return nullptr;
    if (!m_transform) m_transform = Engine::Component::transform();
    return m_transform;
}

Engine::SceneObject* VuBaseMonoBehaviour::gameObject() {
    if (m_destroyedFlag) return nullptr;
    if (!m_gameObject) m_gameObject = sceneObject();
    return m_gameObject;
}

void VuBaseMonoBehaviour::InvokeFunction(VuBaseMonoBehaviour* instance, std::string_view name) {
    if (!instance) return;
    if (name == "ResetData") instance->ResetData();
    else if (name == "OnEditorAwake") instance->OnEditorAwake();
}

void VuBaseMonoBehaviour::OnDestroy() {
    if (Engine::Application::isPlaying()) {
        if (m_gameObject && !m_gameObject->destroyed()) Engine::Object::Destroy(m_gameObject);
        m_gameObject = nullptr;
        m_transform = nullptr;
        if (!m_destroyedFlag && !Engine::Object::destroyed()) Engine::Object::Destroy(this);
        m_destroyedFlag = true;
    }
    if (auto* listener = dynamic_cast<Hexling::Core::IEventListener*>(this))
        Hexling::Core::VuEvents::RemoveListener(*listener);
}

void VuDontDestroyOnLoad::Start() { Engine::Object::DontDestroyOnLoad(sceneObject()); }

}  // namespace Hexling::Unity
