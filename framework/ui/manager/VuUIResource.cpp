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

std::string VuUIResource::RecalculateURI() {
    std::string address = id() + "." + extension();
    for (VuUILayer* layer = parentLayer(); layer != nullptr; layer = layer->parentLayer()) {
        address = layer->id() + "/" + address;
    }
    m_uri = std::string(SCHEME) + "://" + address;
    return m_uri;
}

// The state is left as it was, so it can still be read afterwards.
void VuUIResource::DropResourceLinks() {
    m_uri.clear();
    m_parentLayer.Reset();
    m_canvasGroup.Reset();
}

} // namespace Pemble::Unity::UI
