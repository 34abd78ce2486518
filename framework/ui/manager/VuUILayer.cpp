/*
 * Keeps one layer's place in the layer tree and its lists of child layers, entities and content
 * blockers, all held as weak links. Start and RelinkLayers connect the layer to its nearest
 * ancestor layer or, when there is none, to the manager; OnDestroy undoes this.
 * GetRelativeResource walks the child lists to resolve an address, one layer name per step.
 * Readers skip dead links, so destroyed objects may stay listed without being returned.
 */
#include "ui/manager/VuUILayer.h"

#include <algorithm>

#include "core/base/VuLogger.h"
#include "engine/scene/SceneObject.h"
#include "ui/manager/VuResourceUtility.h"
#include "ui/manager/VuUIContentBlocker.h"
#include "ui/manager/VuUIEntityInstance.h"
#include "ui/manager/VuUIManager.h"

namespace Pemble::Unity::UI {

using Hexling::Core::VuLogger;

namespace {

// Copies the live objects in list order; dead links are skipped but stay in the list. The result
// is a snapshot, so callers can change the layer while they walk it.
template <class T>
std::vector<T*> Live(const std::vector<VuWeakLink<T>>& refs) {
    std::vector<T*> out;
    out.reserve(refs.size());
    for (const auto& ref : refs) {
        if (auto* object = ref.Get()) out.push_back(object);
    }
    return out;
}

// An empty piece is returned early because find would match it at the same place without end. With
// the piece "Popups/", "Popups/Shop" becomes "Shop".
std::string RemoveAll(std::string text, const std::string& piece) {
    if (piece.empty()) return text;
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at)) text.erase(at, piece.size());
    return text;
}

} // namespace

std::vector<VuUILayer*> VuUILayer::childrenLayers() const { return Live(m_childrenLayers); }
std::vector<VuUIEntityInstance*> VuUILayer::entities() const { return Live(m_entities); }

bool VuUILayer::hasEntities() const {
    return std::any_of(m_entities.begin(), m_entities.end(), [](const auto& ref) { return ref.Get() != nullptr; });
}

VuUIEntityInstance* VuUILayer::FindEntity(std::string_view id) const {
    for (const auto& ref : m_entities)
        if (auto* entity = ref.Get(); entity && entity->id() == id) return entity;
    return nullptr;
}
std::vector<VuUIContentBlocker*> VuUILayer::contentBlockers() const { return Live(m_contentBlockers); }

Engine::Transform* VuUILayer::containerTransform() {
    if (auto* container = entityContainer.Get()) return container;
    return sceneObject()->transform();
}

bool VuUILayer::AddUIEntity(VuUIEntityInstance* entity, bool) {
    if (!entity) {
        VuLogger::LogError("UI", "[VuUILayer] AddUIEntity: provided entity is null");
        return false;
    }
    auto* object = entity->sceneObject();
    object->SetParent(containerTransform()->sceneObject(), false);
    // The index is childCount() - 1 because the entity is already a child here: with four children
    // it gets index 3, the last place.
    object->SetSiblingIndex(object->parent()->childCount() - 1);
    m_entities.emplace_back(entity);
    return true;
}

bool VuUILayer::RemoveUIEntity(VuUIEntityInstance* entity, bool) {
    if (!entity) {
        VuLogger::LogError("UI", "[VuUILayer] RemoveUIEntity: provided entity is null");
        return false;
    }
    const VuWeakLink<VuUIEntityInstance> ref(entity);
    // Compared through GetIncludingDestroyed, so an entity that is already marked destroyed can
    // still be taken off the list.
    auto it = std::find_if(m_entities.begin(), m_entities.end(),
                           [&](const auto& listed) { return listed.GetIncludingDestroyed() == entity; });
    if (it == m_entities.end()) return false;
    m_entities.erase(it);
    return true;
}

void VuUILayer::AddContentBlocker(VuUIContentBlocker* blocker) { m_contentBlockers.emplace_back(blocker); }

VuUIResource* VuUILayer::GetRelativeResource(const std::string& relativeURI) {
    if (relativeURI.empty()) return nullptr;
    const auto parsed = Pemble::Core::VuResourceUtility::ParseResourceURI(relativeURI);
    if (parsed.scheme != std::string(SCHEME)) {
        VuLogger::LogError("UI", "[VuUILayer] Unknown scheme `" + relativeURI + "`");
        return nullptr;
    }
    // A leading layer name hands the search to the child with that id; when no child matches, the
    // search ends without a log entry.
    if (parsed.layers && !parsed.layers->empty()) {
        const std::string& first = parsed.layers->front();
        for (auto* child : childrenLayers()) {
            if (child->id() != first) continue;
            return child->GetRelativeResource(*parsed.scheme + "://" + RemoveAll(*parsed.uriWithoutScheme, child->id() + "/"));
        }
        return nullptr;
    }
    if (!parsed.resourceID || parsed.resourceID->empty()) return nullptr;
    const std::string& id = *parsed.resourceID;
    const std::string extension = parsed.extension.value_or("");
    // The extension picks the list to search, so a layer and an entity may share an id. The first
    // match wins.
    if (extension == VuUILayer::EXTENSION) {
        for (auto* child : childrenLayers())
            if (child->id() == id) return child;
    } else if (extension == VuUIEntityInstance::EXTENSION) {
        for (auto* entity : entities())
            if (entity->id() == id) return entity;
    } else if (extension == VuUIContentBlocker::EXTENSION) {
        for (auto* blocker : contentBlockers())
            if (blocker->id() == id) return blocker;
    } else {
        VuLogger::LogError("UI", "[VuUILayer] Unknown resource scheme `" + parsed.scheme.value_or("") + "` for resource `" +
                                     relativeURI + "`");
    }
    return nullptr;
}

void VuUILayer::RelinkLayers() {
    auto manager = VuUIManager::Get();
    // Unregistered before the parent changes, since a layer that was top-level may now be nested,
    // and AddLayer ignores nested layers.
    if (manager) manager->RemoveLayer(this);
    if (auto* oldParent = parentLayer()) {
        std::erase_if(oldParent->m_childrenLayers, [this](const auto& ref) { return ref.Get() == this; });
    }
    m_parentLayer.Reset();
    m_childrenLayers.clear();
    for (auto* ancestor = sceneObject()->parent(); ancestor != nullptr; ancestor = ancestor->parent()) {
        if (auto* layer = ancestor->GetComponent<VuUILayer>()) {
            m_parentLayer = layer;
            const bool listed = std::any_of(layer->m_childrenLayers.begin(), layer->m_childrenLayers.end(),
                                            [this](const auto& ref) { return ref.Get() == this; });
            if (!listed) layer->m_childrenLayers.emplace_back(this);
            break;
        }
    }
    // Runs after the parent link is set and before the layers below relink, since an address is
    // built from the layers above.
    RecalculateURI();
    // Registers the layer only if no parent was found; AddLayer throws when another live top-level
    // layer has the same id.
    if (manager) manager->AddLayer(this);
    // m_childrenLayers was cleared above and is filled again by the layers below, each adding
    // itself to its nearest ancestor. Skipping this layer avoids endless recursion.
    for (auto* below : sceneObject()->GetComponentsInChildren<VuUILayer>()) {
        if (below != this) below->RelinkLayers();
    }
}

void VuUILayer::Awake() {
    VuUIResource::Awake();
    m_state = UIResourceState::Initializing;
}

void VuUILayer::Start() {
    RelinkLayers();
    m_state = UIResourceState::Visible;
}

void VuUILayer::OnDestroy() {
    if (auto manager = VuUIManager::Get()) manager->RemoveLayer(this);
    if (auto* parent = parentLayer()) {
        std::erase_if(parent->m_childrenLayers, [this](const auto& ref) { return ref.Get() == this; });
    }
    m_parentLayer.Reset();
    m_childrenLayers.clear();
    m_entities.clear();
    m_contentBlockers.clear();
    m_state = UIResourceState::Terminated;
    VuUIResource::OnDestroy();
}

} // namespace Pemble::Unity::UI
