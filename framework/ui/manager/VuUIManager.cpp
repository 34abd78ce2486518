// The UI manager.
//   Registration and module   LoadModule, InitializeLayers, InitializeWithSettings, Register*
//   Spawning                  Spawn, the construction routine
//   Despawning                DespawnHandle and the whole-list / layer-scoped forms, the destroy routine
//   Lookups and addresses     IsIDSpawned, GetHandleForID, GetResource
//   Visibility and blockers   ChangeVisibilities, ConstructContentBlocker
#include "ui/manager/VuUIManager.h"

#include <algorithm>
#include <stdexcept>

#include "core/base/VuLogger.h"
#include "core/assets/VuAssetLoader.h"
#include "core/events/VuEvents.h"
#include "core/reflection/TypeRegistry.h"
#include "engine/object/HierarchyVersion.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "ui/manager/VuResourceUtility.h"
#include "ui/manager/VuUIContentBlocker.h"
#include "ui/manager/VuUILayer.h"
#include "ui/manager/VuUILayerEntitiesNumber.h"

ZEPH_REGISTER_TYPE(Pemble::Unity::UI::VuUIManager, "Pemble.Unity.UI.VuUIManager",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});

namespace Pemble::Unity::UI {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::HashedString;
using Hexling::Core::VuAssetLoader;
using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;

namespace {

// Callers reach this before they change their tables, so a refused registration leaves the first
// entry in place. InitializeWithSettings catches the exception and logs it; AddLayer passes it on.
[[noreturn]] void ThrowDuplicate(const std::string& id) {
    throw std::invalid_argument("An item with the same key has already been added. Key: " + id);
}

std::string RemoveAll(std::string text, const std::string& piece) {
    if (piece.empty()) return text;
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at)) text.erase(at, piece.size());
    return text;
}

// The front of a container is its last child that is an entity. Content blockers sit
// in the same container; counting them would keep a popup hidden for good once the
// blocker, hidden behind nobody, stays on top after the popup above it left.
bool IsFrontOfContainer(VuUIEntityInstance* entity) {
    auto* parent = entity->sceneObject()->parent();
    if (!parent) return false;
    // Walks down from the topmost child and lets the first live entity decide: with the children
    // A, B and a blocker on top, the blocker is skipped and B is the front.
    for (int i = parent->childCount() - 1; i >= 0; --i) {
        auto* child = parent->GetChild(i);
        if (child->destroyed() || !child->GetComponent<VuUIEntityInstance>()) continue;
        return child == entity->sceneObject();
    }
    return false;
}

} // namespace

VuUIManager::VuUIManager() { VuUILayerEntitiesNumber::RegisterNumberType(); }

// --- registration and module ---------------------------------------------------

Engine::Routine VuUIManager::LoadModule(Hexling::Core::LoadModuleContext& context) {
    InitializeLayers();
    InitializeWithSettings();
    context.isSuccessful = true;
    co_return;
}

void VuUIManager::InitializeLayers() {
    for (int i = 0; i < Engine::SceneManager::sceneCount(); ++i) {
        for (auto* root : Engine::SceneManager::GetSceneAt(i).GetRootSceneObjects()) {
            for (auto* layer : root->GetComponentsInChildren<VuUILayer>()) {
                // Starts at layers without a parent, because RelinkLayers goes on to those below.
                // Once relinked, a nested layer has its parent and is passed over.
                if (!layer->parentLayer()) layer->RelinkLayers();
            }
        }
    }
}

void VuUIManager::InitializeWithSettings() {
    auto settings = VuAssetLoader::LoadAsset<VuUIManagerSettings>(VuUIManagerSettings::RESOURCE_PATH);
    // Without a settings asset nothing is registered, and LoadModule still reports success.
    if (!settings) return;
    // One bad entry must not take the rest of the game's screens with it.
    auto registerOne = [this](const VuUIEntityData& data) {
        try {
            RegisterEntityData(data);
        } catch (const std::exception& error) {
            VuLogger::LogError(LOG_CATEGORY, "[VuUIManager] Skipped the entity definition `" + data.id + "`: " + error.what());
        }
    };
    for (const auto& data : settings->entitiesToRegister) registerOne(data);
    for (const auto& path : settings->blockersToRegister) {
        auto blockerTemplate = VuAssetLoader::LoadAsset<Engine::Prototype>(path);
        if (!blockerTemplate) {
            VuLogger::LogError(LOG_CATEGORY, "[VuUIManager] Could not load the content blocker template `" + path + "`");
            continue;
        }
        try {
            RegisterContentBlocker(blockerTemplate);
        } catch (const std::exception& error) {
            VuLogger::LogError(LOG_CATEGORY, "[VuUIManager] Skipped the content blocker `" + path + "`: " + error.what());
        }
    }
    if (settings->entityListResourceID.empty()) return;
    auto list = VuAssetLoader::LoadJsonData<std::vector<VuUIEntityData>>(settings->entityListResourceID);
    if (!list) return;
    // The list comes after the settings asset, and the first definition of an id wins: when both
    // define "shop", the settings' one stays and the list's is logged and skipped.
    for (const auto& data : *list) registerOne(data);
}

void VuUIManager::RegisterEntityData(const VuUIEntityData& entityData) {
    if (entityData.id.empty()) return;
    HashedString key(entityData.id);
    if (m_entityDataLookup.contains(key)) ThrowDuplicate(entityData.id);
    m_entityDataLookup.emplace(key, entityData);
    // Keeps the registration order for registeredEntities, which calls at() on the lookup; a key
    // listed here must stay in the lookup, or at() throws.
    m_entityOrder.push_back(key);
}

void VuUIManager::RegisterContentBlocker(std::shared_ptr<Engine::Prototype> blockerTemplate) {
    if (!blockerTemplate || blockerTemplate->name().empty()) return;
    // The template's name is the key, and ConstructContentBlocker looks it up with the resource id
    // of the blocker's address, so the two must match.
    HashedString key(blockerTemplate->name());
    if (m_contentBlockerPrefabs.contains(key)) ThrowDuplicate(blockerTemplate->name());
    m_contentBlockerPrefabs.emplace(key, std::move(blockerTemplate));
}

void VuUIManager::AddLayer(VuUILayer* layer) {
    if (!layer || layer->parentLayer()) return;
    HashedString key(layer->id());
    if (auto it = m_topLevelLayers.find(key); it != m_topLevelLayers.end()) {
        // Adding the same layer again changes nothing. A dead entry may be replaced, but another
        // live layer with the same id is refused.
        if (it->second.Get() == layer) return;
        if (it->second.Get() != nullptr) ThrowDuplicate(layer->id());
    }
    m_topLevelLayers.insert_or_assign(key, VuWeakLink<VuUILayer>(layer));
    // A changed version makes the layers remembered by GetResource count as outdated.
    ++m_layersVersion;
}

void VuUIManager::RemoveLayer(VuUILayer* layer) {
    if (!layer || layer->id().empty()) return;
    // Only the layer's own entry: a nested layer may share a top-level layer's id.
    auto it = m_topLevelLayers.find(HashedString(layer->id()));
    // GetIncludingDestroyed lets a layer remove itself from its own OnDestroy. An entry whose
    // layer is dead is cleared as well.
    if (it != m_topLevelLayers.end() && (it->second.GetIncludingDestroyed() == layer || it->second.Get() == nullptr)) {
        m_topLevelLayers.erase(it);
        ++m_layersVersion;
    }
}

std::vector<VuUILayer*> VuUIManager::rootLayers() const {
    std::vector<VuUILayer*> out;
    for (const auto& [key, layer] : m_topLevelLayers)
        if (auto* l = layer.Get()) out.push_back(l);
    return out;
}

std::vector<VuUIEntityData> VuUIManager::registeredEntities() const {
    std::vector<VuUIEntityData> out;
    out.reserve(m_entityOrder.size());
    for (const auto& key : m_entityOrder) out.push_back(m_entityDataLookup.at(key));
    return out;
}

// --- spawning ------------------------------------------------------------------

VuUIHandlePtr VuUIManager::Spawn(const std::string& entityID, const EventParamsInfo& arguments) {
    return Spawn<VuUIEntityInstance>(entityID, arguments);
}

VuUIHandlePtr VuUIManager::Spawn(const VuUIEntityData& entityData, const EventParamsInfo& arguments) {
    return Spawn<VuUIEntityInstance>(entityData, arguments);
}

void VuUIManager::StartConstruction(const VuUIEntityData& entityData, const EventParamsInfo& arguments,
                                    const VuUIHandlePtr& handle) {
    StartCoroutine(ConstructEntityInstanceCoroutine(entityData, arguments, handle).Named("VuUIManager.Construct"));
}

// The parameters are copies because the routine can outlive its caller while it waits. Until the
// handle is listed, a failure only has to log and set it to Invalid.
Engine::Routine VuUIManager::ConstructEntityInstanceCoroutine(VuUIEntityData entityData, EventParamsInfo arguments,
                                                              VuUIHandlePtr handle) {
    auto self = Get();
    if (!self) co_return;
    handle->SetState(UIResourceState::Spawning);
    // Looked up before the prefab because a kept instance needs the layer; a missing layer is
    // reported after the prefab has loaded.
    auto* layer = dynamic_cast<VuUILayer*>(self->GetResource(entityData.layerURI));
    // A kept entity waiting for this id is shown again instead of a new one.
    VuUIEntityInstance* entity = layer ? self->TakeKeptEntity(entityData.id, *layer) : nullptr;
    if (!entity) {
        auto prefab = VuAssetLoader::LoadAsset<Engine::Prototype>(entityData.prefabPath);
        if (!prefab) {
            VuLogger::LogError(LOG_CATEGORY, "[VuUIManager] Could not load prefab for entity at path: `" + entityData.prefabPath + "`");
            handle->SetState(UIResourceState::Invalid);
            co_return;
        }
        if (!layer) {
            VuLogger::LogError(LOG_CATEGORY, "[VuUIManager] Could not find the entity's parent layer: `" + entityData.layerURI + "`");
            handle->SetState(UIResourceState::Invalid);
            co_return;
        }
        auto* object = prefab->Instantiate(layer->sceneObject());
        entity = object ? object->GetComponent<VuUIEntityInstance>() : nullptr;
        if (!entity) {
            VuLogger::LogError(LOG_CATEGORY,
                               "[VuUIManager] Could not find a VuUIEntityInstance attached to the prefab: `" + entityData.prefabPath + "`");
            // The new object already sits under the layer, so it would stay in the scene if it
            // were not destroyed here.
            if (object) Engine::Object::Destroy(object);
            handle->SetState(UIResourceState::Invalid);
            co_return;
        }
    }

    // Appended at the back, which makes it the newest for ChangeVisibilities, and before the
    // entity initialises, so a despawn by id can already find it during the in-animation.
    self->m_uiHandles.push_back(handle);
    // Set before the entity is linked, so this changes the handle's own state alone; after
    // SetEntity, state() reads the entity's.
    handle->SetState(UIResourceState::Initializing);
    handle->SetEntity(entity);
    entity->SetParentLayer(layer);
    entity->entityData = entityData;
    entity->handle = handle;
    entity->arguments = arguments;
    entity->BeginInitialize();

    if (!entityData.contentBlockerURI.empty()) {
        // GetResource builds the blocker if the layer has none yet. A blocker that cannot be found
        // is logged and the spawn goes on without it.
        auto* blocker = dynamic_cast<VuUIContentBlocker*>(self->GetResource(entityData.contentBlockerURI));
        entity->contentBlocker = blocker;
        if (blocker) {
            blocker->AddUIEntity(entity, true);
        } else {
            VuLogger::LogError(LOG_CATEGORY,
                               "[VuUIManager] Could not find find the content blocker: `" + entityData.contentBlockerURI + "`");
        }
    }

    if (entity->doesRequireInitializeCoroutine()) {
        auto initializing = StartCoroutine(entity->Initialize().Named("VuUIEntityInstance.Initialize"));
        co_yield initializing;
        // A despawn during the in-animation wins: no late initialisation, no spawned event.
        const auto now = handle->state();
        // Checks the handle's state, its link and the instance itself, since the entity may have
        // been destroyed or, if kept, put back under its keeper during the wait.
        if (now == UIResourceState::Terminating || now == UIResourceState::Terminated || handle->entity() != entity ||
            VuWeakLink<VuUIEntityInstance>(entity).Get() == nullptr)
            co_return;
        // The manager can go away during the wait, so the pointer is fetched again before use.
        self = Get();
        if (!self) co_return;
    }

    entity->LateInitialize();
    // Passing the entity's own state through SetState is what raises onSpawned, if that state is
    // Visible. The visibility rules and the event follow, so listeners of UI_ENTITY_SPAWNED see
    // the rules already applied.
    handle->SetState(entity->state());
    self->ChangeVisibilities();
    VuEvents::DispatchEvent(UI_ENTITY_SPAWNED, handle);
}

// --- despawning ----------------------------------------------------------------

void VuUIManager::DespawnHandle(const VuUIHandlePtr& handle) {
    // A second despawn of the same handle stops here with a warning, so the closing steps run
    // once. A null handle goes on to the routine, which then just applies the visibility rules.
    if (handle) {
        const auto s = handle->state();
        if (s == UIResourceState::Invalid || s == UIResourceState::Terminating || s == UIResourceState::Terminated) {
            VuLogger::LogWarning(LOG_CATEGORY, std::string("[VuUIManager] Trying to destory an invalid handle with the state ") +
                                                   ToString(s));
            return;
        }
    }
    StartCoroutine(DestroyHandleCoroutine(handle).Named("VuUIManager.Destroy"));
}

void VuUIManager::Unlist(const VuUIHandlePtr& handle) {
    m_uiHandles.remove(handle);
}

Engine::Routine VuUIManager::DestroyHandleCoroutine(VuUIHandlePtr handle) {
    auto self = Get();
    if (!self) co_return;
    VuUIEntityInstance* entity = handle ? handle->entity() : nullptr;
    // entity() also returns a destroyed instance, so the weak link is asked whether it is still
    // live.
    if (!handle || !entity || VuWeakLink<VuUIEntityInstance>(entity).Get() == nullptr) {
        if (handle) self->Unlist(handle);
        self->ChangeVisibilities();
        co_return;
    }
    // Also written to the entity, so from here DespawnHandle refuses the handle and
    // ChangeVisibilities passes over it at the end of the list when it looks for the newest.
    handle->SetState(UIResourceState::Terminating);
    entity->BeginTerminate();

    if (!entity->entityData.contentBlockerURI.empty()) {
        if (auto* blocker = dynamic_cast<VuUIContentBlocker*>(self->GetResource(entity->entityData.contentBlockerURI))) {
            blocker->RemoveUIEntity(entity, true);
            auto* entityObject = entity->sceneObject();
            auto* blockerObject = blocker->sceneObject();
            // Sibling indices compare only within one parent. If the blocker now lies above the
            // closing entity, the entity takes its place and stays on top of it: at 1 with the
            // blocker at 3, it moves to 3 and the blocker slides to 2.
            if (entityObject->parent() == blockerObject->parent() &&
                entityObject->GetSiblingIndex() < blockerObject->GetSiblingIndex())
                entityObject->SetSiblingIndex(blockerObject->GetSiblingIndex());
        }
    }

    if (entity->doesRequireTerminateCoroutine()) {
        auto terminating = StartCoroutine(entity->Terminate().Named("VuUIEntityInstance.Terminate"));
        co_yield terminating;
        self = Get();
        if (!self) co_return;
        if (VuWeakLink<VuUIEntityInstance>(entity).Get() == nullptr) {
            // Destroyed from outside meanwhile: finish the handle's side only.
            handle->SetState(UIResourceState::Terminated);
            self->Unlist(handle);
            co_return;
        }
    }

    // A kept entity waits under its keeper for the next spawn of its id; any other goes.
    const bool kept = self->PutBackKeptEntity(*entity);
    // The entity leaves its container before the rules are applied; otherwise it would still count
    // as the front and the popup below it would stay hidden.
    if (!kept) entity->sceneObject()->SetParent(nullptr, true);
    self->ChangeVisibilities();
    entity->LateTerminate();
    // Comes before the move to Terminated; the handle can still reach the entity until the end of
    // the frame, so onDespawned callbacks can read its result.
    if (!kept) Engine::Object::Destroy(entity->sceneObject());
    handle->SetState(UIResourceState::Terminated);
    VuEvents::DispatchEvent(UI_ENTITY_DESPAWNED, handle);
    // Unlisted last: while onDespawned and UI_ENTITY_DESPAWNED run, lookups by id can still return
    // this handle.
    self->Unlist(handle);
    // The instance lives on for its next show, which this handle must not see.
    if (kept) handle->SetEntity(nullptr);
}

// --- kept entities ---------------------------------------------------------------

VuUIManager::KeptEntity* VuUIManager::FindKept(std::string_view entityID) {
    // Matches by id alone, even if the keeper or the instance is gone. The pointer leads into
    // m_keptEntities and must not be used once its entry is erased.
    for (auto& kept : m_keptEntities)
        if (kept.id == entityID) return &kept;
    return nullptr;
}

bool VuUIManager::IsEntityKept(std::string_view entityID) const {
    for (const auto& kept : m_keptEntities)
        if (kept.id == entityID && kept.keeper.Get() != nullptr) return true;
    return false;
}

// Builds an instance ahead of its first spawn and parks it under an inactive child of the holder.
// Returns true without building when the id is already kept with a live keeper, and false when the
// id is unregistered or its prefab fails.
bool VuUIManager::KeepEntity(const std::string& entityID, Engine::SceneObject& holder) {
    if (IsEntityKept(entityID)) return true;
    std::erase_if(m_keptEntities, [&](const KeptEntity& kept) { return kept.id == entityID; });   // its holder went
    const auto data = m_entityDataLookup.find(HashedString(entityID));
    if (data == m_entityDataLookup.end()) {
        VuLogger::LogError(LOG_CATEGORY, "[VuUIManager] Cannot keep the unregistered entity `" + entityID + "`");
        return false;
    }
    auto prefab = VuAssetLoader::LoadAsset<Engine::Prototype>(data->second.prefabPath);
    if (!prefab) {
        VuLogger::LogError(LOG_CATEGORY, "[VuUIManager] Could not load prefab for entity at path: `" + data->second.prefabPath + "`");
        return false;
    }
    // Built under an active keeper, so that it wakes now rather than at its first show.
    auto* keeper = Engine::SceneObject::Create(entityID + " (kept)", &holder);
    auto* object = prefab->Instantiate(keeper);
    auto* entity = object ? object->GetComponent<VuUIEntityInstance>() : nullptr;
    if (!entity) {
        VuLogger::LogError(LOG_CATEGORY,
                           "[VuUIManager] Could not find a VuUIEntityInstance attached to the prefab: `" + data->second.prefabPath + "`");
        Engine::Object::Destroy(keeper);
        return false;
    }
    entity->entityData = data->second;
    entity->PrepareAhead();
    // Switched off after PrepareAhead, so the preparation runs on an active instance.
    keeper->SetActive(false);
    // The links are weak because the scene owns the keeper and the instance; destroying the holder
    // ends the keeping.
    m_keptEntities.push_back(KeptEntity{entityID, VuWeakLink<Engine::SceneObject>(keeper), VuWeakLink<VuUIEntityInstance>(entity), true});
    return true;
}

// An instance that is being shown is not under the keeper and stays; with its entry gone,
// PutBackKeptEntity declines it at its despawn and it is destroyed like any other.
void VuUIManager::ReleaseKeptEntity(const std::string& entityID) {
    auto* kept = FindKept(entityID);
    if (!kept) return;
    if (auto* keeper = kept->keeper.Get()) Engine::Object::Destroy(keeper);   // with the waiting instance
    std::erase_if(m_keptEntities, [&](const KeptEntity& k) { return k.id == entityID; });
}

VuUIEntityInstance* VuUIManager::TakeKeptEntity(const std::string& entityID, VuUILayer& layer) {
    auto* kept = FindKept(entityID);
    if (!kept) return nullptr;
    if (kept->keeper.Get() == nullptr || kept->instance.Get() == nullptr) {
        // The holder went, and the waiting instance with it (or the instance was destroyed from
        // outside): the keeping ends here.
        std::erase_if(m_keptEntities, [&](const KeptEntity& k) { return k.id == entityID; });
        return nullptr;
    }
    // One instance is kept per id. If "shop" is spawned twice, the first spawn takes it and clears
    // waiting, the second gets null here and builds a new one, which PutBackKeptEntity later
    // declines.
    auto* entity = kept->waiting ? kept->instance.Get() : nullptr;
    if (!entity) return nullptr;   // it is shown: a second one is made anew
    kept->waiting = false;
    entity->sceneObject()->SetParent(layer.sceneObject(), false);
    entity->PrepareToShowAgain();
    return entity;
}

// False tells the despawn routine to detach and destroy the entity itself.
bool VuUIManager::PutBackKeptEntity(VuUIEntityInstance& entity) {
    auto* kept = FindKept(entity.id());
    if (!kept || kept->instance.Get() != &entity) return false;   // not kept, or a second one made while it was shown
    auto* keeper = kept->keeper.Get();
    if (!keeper) return false;
    auto* object = entity.sceneObject();
    if (object->destroyed()) return false;
    object->SetParent(keeper, false);   // inactive there: its routines stop
    kept->waiting = true;
    return true;
}

// Despawns the oldest entity with the id, as the list is searched from the front.
void VuUIManager::DespawnID(const std::string& id) {
    if (auto handle = GetHandleForID(id)) DespawnHandle(handle);
}

void VuUIManager::DespawnAllIDs(const std::string& id) {
    // A copy is walked because a despawn can take handles out of m_uiHandles.
    const std::vector<VuUIHandlePtr> snapshot(m_uiHandles.begin(), m_uiHandles.end());
    for (const auto& handle : snapshot) {
        auto* entity = handle->entity();
        if (entity && entity->id() == id) DespawnHandle(handle);
    }
}

void VuUIManager::DespawnCategory(const std::string& category) {
    const std::vector<VuUIHandlePtr> snapshot(m_uiHandles.begin(), m_uiHandles.end());
    for (const auto& handle : snapshot) {
        auto* entity = handle->entity();
        if (entity && entity->entityData.category == category) DespawnHandle(handle);
    }
}

VuUILayer* VuUIManager::ResolveLayer(std::string_view layerUID) { return dynamic_cast<VuUILayer*>(GetResource(layerUID)); }

std::vector<VuUIEntityInstance*> VuUIManager::LayerSnapshot(const std::string& layerUID) {
    auto* layer = ResolveLayer(layerUID);
    if (!layer) return {};
    return layer->entities();
}

void VuUIManager::DespawnID(const std::string& id, const std::string& layerUID) {
    for (auto* entity : LayerSnapshot(layerUID)) {
        if (entity->id() == id) {
            DespawnHandle(entity->handle);
            return;
        }
    }
}

void VuUIManager::DespawnAllIDs(const std::string& id, const std::string& layerUID) {
    // The handles are collected first: a despawn can run hooks that destroy other entities in the
    // layer, and the shared handles stay valid where the raw entity pointers might not.
    std::vector<VuUIHandlePtr> matching;
    for (auto* entity : LayerSnapshot(layerUID))
        if (entity->id() == id) matching.push_back(entity->handle);
    for (const auto& handle : matching) DespawnHandle(handle);
}

void VuUIManager::DespawnLayer(const std::string& layerUID) {
    std::vector<VuUIHandlePtr> matching;
    for (auto* entity : LayerSnapshot(layerUID)) matching.push_back(entity->handle);
    for (const auto& handle : matching) DespawnHandle(handle);
}

void VuUIManager::DespawnCategory(const std::string& category, const std::string& layerUID) {
    std::vector<VuUIHandlePtr> matching;
    for (auto* entity : LayerSnapshot(layerUID))
        if (entity->entityData.category == category) matching.push_back(entity->handle);
    for (const auto& handle : matching) DespawnHandle(handle);
}

// --- lookups and addresses -------------------------------------------------------

bool VuUIManager::IsIDSpawned(std::string_view id) const {
    for (const auto& handle : m_uiHandles) {
        auto* entity = handle->entity();
        if (entity && entity->id() == id) return true;
    }
    return false;
}

bool VuUIManager::IsIDSpawned(std::string_view id, std::string_view layerUID) {
    auto* layer = ResolveLayer(layerUID);
    auto* entity = layer ? layer->FindEntity(id) : nullptr;
    // An entity listed in the layer counts only if it has a handle.
    return entity && entity->handle != nullptr;
}

VuUIHandlePtr VuUIManager::GetHandleForID(std::string_view id) const {
    // Asked every frame by screens: the ids are compared in place, not copied.
    for (const auto& handle : m_uiHandles) {
        auto* entity = handle->entity();
        if (entity && entity->entityData.id == id) return handle;
    }
    return nullptr;
}

VuUIHandlePtr VuUIManager::GetHandleForID(std::string_view id, std::string_view layerUID) {
    auto* layer = ResolveLayer(layerUID);
    auto* entity = layer ? layer->FindEntity(id) : nullptr;
    return entity ? entity->handle : nullptr;
}

VuUIResource* VuUIManager::GetResource(std::string_view resourceURI) {
    // A layer asked for again in a scene that has not changed since is the one found before.
    const bool layerAddress = resourceURI.ends_with(".layer");
    auto kept = layerAddress ? m_keptLayers.find(resourceURI) : m_keptLayers.end();
    // Both versions and the id must match. If an entry was stored at layers version 2 and AddLayer
    // has raised it to 3, the address is searched again and the entry rewritten. Failed searches
    // are not remembered.
    if (kept != m_keptLayers.end() && kept->second.hierarchyVersion == Engine::HierarchyVersion() &&
        kept->second.layersVersion == m_layersVersion) {
        auto* layer = kept->second.layer.Get();
        if (layer && layer->id() == kept->second.id) return layer;
    }
    auto* found = FindResource(std::string(resourceURI));
    auto* layer = layerAddress ? dynamic_cast<VuUILayer*>(found) : nullptr;
    if (layer) {
        if (kept == m_keptLayers.end()) kept = m_keptLayers.emplace(std::string(resourceURI), KeptLayer{}).first;
        kept->second.layer = VuWeakLink<VuUILayer>(layer);
        kept->second.id = layer->id();
        kept->second.hierarchyVersion = Engine::HierarchyVersion();
        kept->second.layersVersion = m_layersVersion;
    }
    return found;
}

VuUIResource* VuUIManager::FindResource(const std::string& resourceURI) {
    const auto parsed = Pemble::Core::VuResourceUtility::ParseResourceURI(resourceURI);
    if (parsed.scheme != std::string(VuUIResource::SCHEME)) {
        VuLogger::LogError(LOG_CATEGORY, "[VuUIManager] Unknown scheme `" + parsed.scheme.value_or("") + "`");
        return nullptr;
    }
    if (!parsed.layers || parsed.layers->empty()) {
        if (!parsed.resourceID || parsed.resourceID->empty()) return nullptr;
        auto it = m_topLevelLayers.find(HashedString(*parsed.resourceID));
        return it == m_topLevelLayers.end() ? nullptr : it->second.Get();
    }
    const std::string& first = parsed.layers->front();
    auto top = m_topLevelLayers.find(HashedString(first));
    VuUILayer* topLayer = top == m_topLevelLayers.end() ? nullptr : top->second.Get();
    if (!topLayer) {
        VuLogger::LogError(LOG_CATEGORY, "[VuUIManager] Unknown top level layer `" + first + "`");
        return nullptr;
    }
    const std::string relative = *parsed.scheme + "://" + RemoveAll(*parsed.uriWithoutScheme, topLayer->id() + "/") + "." +
                                 parsed.extension.value_or("");
    if (auto* found = topLayer->GetRelativeResource(relative)) return found;

    if (parsed.extension == std::string(VuUIContentBlocker::EXTENSION)) {
        std::string layerAddress = std::string(VuUIResource::SCHEME) + "://";
        for (std::size_t i = 0; i < parsed.layers->size(); ++i) {
            if (i > 0) layerAddress += "/";
            layerAddress += (*parsed.layers)[i];
        }
        layerAddress += ".layer";
        if (auto* layer = dynamic_cast<VuUILayer*>(FindResource(layerAddress)))
            return ConstructContentBlocker(parsed.resourceID.value_or(""), layer);
        VuLogger::LogError(LOG_CATEGORY, "[VuUIManager] Could not find parent layer for content blocker `" + resourceURI + "`");
    }
    return nullptr;
}

// --- visibility and blockers -----------------------------------------------------

void VuUIManager::ChangeVisibilities() {
    // Hooks of SetVisiblity may spawn or despawn: walk a copy.
    const std::vector<VuUIHandlePtr> snapshot(m_uiHandles.begin(), m_uiHandles.end());
    // Also guards the next line, where size() - 1 would wrap around for an empty list.
    if (snapshot.empty()) return;
    std::size_t newest = snapshot.size() - 1;
    // Handles that are closing at the end of the list give up the newest place: with three handles
    // and the last one Terminating, newest becomes 1. It stops at 0 even if that one is closing
    // too.
    auto terminating = [](const VuUIHandlePtr& h) {
        auto* e = h->entity();
        return e && e->state() == UIResourceState::Terminating;
    };
    while (newest > 0 && terminating(snapshot[newest])) --newest;

    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        auto* entity = snapshot[i]->entity();
        // Destroyed entities stay reachable through their handles for a while and are skipped.
        if (!entity || VuWeakLink<VuUIEntityInstance>(entity).Get() == nullptr) continue;
        switch (entity->entityData.visibility) {
        case VuUIEntityData::Visibility::Ignore: break;
        case VuUIEntityData::Visibility::Always: entity->ApplyVisibilityRule(true); break;
        case VuUIEntityData::Visibility::Newest: entity->ApplyVisibilityRule(i == newest); break;
        case VuUIEntityData::Visibility::FrontOfLayer: {
            entity->ApplyVisibilityRule(IsFrontOfContainer(entity));
            break;
        }
        case VuUIEntityData::Visibility::Never: entity->ApplyVisibilityRule(false); break;
        }
    }
}

VuUIContentBlocker* VuUIManager::ConstructContentBlocker(const std::string& blockerID, VuUILayer* parentLayer) {
    auto it = m_contentBlockerPrefabs.find(HashedString(blockerID));
    if (it == m_contentBlockerPrefabs.end()) {
        VuLogger::LogError(LOG_CATEGORY, "[VuUIManager] No content blocker has been registered with the ID: `" + blockerID + "`");
        return nullptr;
    }
    auto* object = it->second->Instantiate(parentLayer->sceneObject());
    auto* blocker = object ? object->GetComponent<VuUIContentBlocker>() : nullptr;
    if (!blocker) {
        if (object) Engine::Object::Destroy(object);
        return nullptr;
    }
    // Listed in the layer so that GetRelativeResource can find it for the next entity that names
    // it.
    parentLayer->AddContentBlocker(blocker);
    blocker->SetParentLayer(parentLayer);
    blocker->Initialize();
    return blocker;
}

} // namespace Pemble::Unity::UI
