#include "ui/manager/VuUIResource.h"

#include "engine/scene/SceneObject.h"
#include "ui/manager/VuUILayer.h"

namespace Pemble::Unity::UI {

const char* ToString(UIResourceState state) {
    switch (state) {
    case UIResourceState::Invalid: return "Invalid";
    case UIResourceState::WaitingToSpawn: return "WaitingToSpawn";
    case UIResourceState::Spawning: return "Spawning";
    case UIResourceState::Initializing: return "Initializing";
    case UIResourceState::Visible: return "Visible";
    case UIResourceState::Hidden: return "Hidden";
    case UIResourceState::Terminating: return "Terminating";
    case UIResourceState::Terminated: return "Terminated";
    }
    return "Unknown";
}

VuUILayer* VuUIResource::parentLayer() const { return m_parentLayer.Get(); }

void VuUIResource::SetParentLayer(VuUILayer* layer) { m_parentLayer = layer; }

void VuUIResource::Awake() {
    auto* group = sceneObject()->GetComponent<Engine::UI::CanvasGroup>();
    if (!group) group = sceneObject()->AddComponent<Engine::UI::CanvasGroup>();
    m_canvasGroup = group;
}

const std::string& VuUIResource::RecalculateURI() {
    // Written in place: an entity shown again fills the text it had, without new ones.
    m_uri.clear();
    m_uri.append(id()).append(".").append(extension());
    for (VuUILayer* layer = parentLayer(); layer != nullptr; layer = layer->parentLayer()) {
        m_uri.insert(0, "/");
        m_uri.insert(0, layer->id());
    }
    m_uri.insert(0, "://");
    m_uri.insert(0, SCHEME);
    return m_uri;
}

void VuUIResource::DropResourceLinks() {
    m_uri.clear();
    m_parentLayer.Reset();
    m_canvasGroup.Reset();
}

} // namespace Pemble::Unity::UI
