#pragma once
// VuUIManager: the single owner of every screen and popup. It keeps the entity
// definitions by id, the content-blocker templates by id, the top-level layers
// by id and the ordered list of live handles. Spawn returns a handle at once:
// an entity without an in-animation is complete (Visible or Hidden, spawned
// event sent) before Spawn returns; one with an in-animation completes in the
// frame its animation ends. DespawnHandle is the only way an entity ends. The
// manager resolves "ui://" addresses, builds blockers on first use and runs the
// visibility pass after every spawn and despawn. A plain module: its routines
// run on the module loader's object, so without a loader nothing is spawned.
// Trap: a despawn without out-animation finishes (and unlists its handle)
// inside the call.
//
// Kept entities (off unless a caller asks, per id): an entity of a kept id is not
// destroyed at its despawn but waits, inactive, under a keeper object below the
// holder its caller gave, and the next spawn of the id shows that same instance
// again with the new arguments and a new handle, through the same calls as a new
// one (after the entity's PrepareToShowAgain). The waiting instance goes with its
// holder: a scene's object holds it for that scene's life. A despawned handle lets
// go of a kept entity when its despawn ends (after onDespawned), so an old handle
// never sees the next show. Main thread only.
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/base/HashedString.h"
#include "core/events/EventParamsInfo.h"
#include "core/loader/ILoadableModule.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"
#include "engine/resources/Prototype.h"
#include "ui/manager/VuUIEntityData.h"
#include "ui/manager/VuUIEntityInstance.h"
#include "ui/manager/VuUIHandle.h"

namespace Pemble::Unity::UI {

class VuUILayer;
class VuUIContentBlocker;
class VuUIResource;

class VuUIManager final : public Hexling::Core::VuNonBehaviourSingletonModule<VuUIManager> {
public:
    static constexpr const char* LOG_CATEGORY = "UI";
    static constexpr const char* UI_ENTITY_SPAWNED = "vuUIEntityInstanceSpawned";
    static constexpr const char* UI_ENTITY_DESPAWNED = "vuUIEntityInstanceDespawned";

    VuUIManager();

    // Registration and module.
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;
    void InitializeLayers();                                       // registers the live top-level layers of the loaded scenes
    void OnEditorAwake() override { InitializeLayers(); }
    void InitializeWithSettings();                                 // "UISettings", then its JSON entity list
    void RegisterEntityData(const VuUIEntityData& entityData);     // throws std::invalid_argument on a duplicate id
    void RegisterContentBlocker(std::shared_ptr<Engine::Prototype> blockerTemplate);   // id: the template's name
    void AddLayer(VuUILayer* layer);                               // layers only; top-level ones are registered
    void RemoveLayer(VuUILayer* layer);
    std::vector<VuUILayer*> rootLayers() const;
    std::vector<VuUIEntityData> registeredEntities() const;

    // Spawning: the handle at once.
    VuUIHandlePtr Spawn(const std::string& entityID, const Hexling::Core::EventParamsInfo& arguments = {});
    VuUIHandlePtr Spawn(const VuUIEntityData& entityData, const Hexling::Core::EventParamsInfo& arguments = {});
    template <class TEntity>
    VuUIHandleOf<TEntity> Spawn(const std::string& entityID, const Hexling::Core::EventParamsInfo& arguments = {});
    template <class TEntity>
    VuUIHandleOf<TEntity> Spawn(const VuUIEntityData& entityData, const Hexling::Core::EventParamsInfo& arguments = {});

    // Despawning.
    void DespawnHandle(const VuUIHandlePtr& handle);               // warns for Invalid, Terminating, Terminated
    void DespawnID(const std::string& id);                         // the oldest live handle with the id
    void DespawnAllIDs(const std::string& id);
    void DespawnCategory(const std::string& category);
    void DespawnID(const std::string& id, const std::string& layerUID);
    void DespawnAllIDs(const std::string& id, const std::string& layerUID);
    void DespawnLayer(const std::string& layerUID);
    void DespawnCategory(const std::string& category, const std::string& layerUID);

    // Kept entities. KeepEntity builds the waiting instance at once (the scene's set-up is the
    // time for it); false, and no keeping, when the id, its template or the holder is missing.
    // A second call for a kept id changes nothing. ReleaseKeptEntity destroys the waiting
    // instance and ends the keeping; a shown one is destroyed at its despawn.
    bool KeepEntity(const std::string& entityID, Engine::SceneObject& holder);
    void ReleaseKeptEntity(const std::string& entityID);
    bool IsEntityKept(std::string_view entityID) const;

    // Lookups.
    // The lookups make no text of their own: frames may ask them every frame.
    bool IsIDSpawned(std::string_view id) const;                   // initialising and terminating ones count
    bool IsIDSpawned(std::string_view id, std::string_view layerUID);
    VuUIHandlePtr GetHandleForID(std::string_view id) const;       // the oldest, or none
    VuUIHandlePtr GetHandleForID(std::string_view id, std::string_view layerUID);
    VuUIResource* GetResource(std::string_view resourceURI);       // a layer, entity or blocker, or none
    const std::list<VuUIHandlePtr>& uiHandles() const { return m_uiHandles; }

    // Layers, visibility and blockers.
    void ChangeVisibilities();                                     // applies every live entity's visibility rule
    VuUIContentBlocker* ConstructContentBlocker(const std::string& blockerID, VuUILayer* parentLayer);

private:
    void StartConstruction(const VuUIEntityData& entityData, const Hexling::Core::EventParamsInfo& arguments,
                           const VuUIHandlePtr& handle);
    static Engine::Routine ConstructEntityInstanceCoroutine(VuUIEntityData entityData,
                                                            Hexling::Core::EventParamsInfo arguments, VuUIHandlePtr handle);
    static Engine::Routine DestroyHandleCoroutine(VuUIHandlePtr handle);
    VuUILayer* ResolveLayer(std::string_view layerUID);
    VuUIResource* FindResource(const std::string& resourceURI);
    std::vector<VuUIEntityInstance*> LayerSnapshot(const std::string& layerUID);
    void Unlist(const VuUIHandlePtr& handle);
    VuUIEntityInstance* TakeKeptEntity(const std::string& entityID, VuUILayer& layer);   // the waiting one, under the layer
    bool PutBackKeptEntity(VuUIEntityInstance& entity);   // false: the id is not kept (any more), destroy it

    std::unordered_map<Hexling::Core::HashedString, VuWeakLink<VuUILayer>, Hexling::Core::HashedStringHasher> m_topLevelLayers;
    std::unordered_map<Hexling::Core::HashedString, VuUIEntityData, Hexling::Core::HashedStringHasher> m_entityDataLookup;
    std::vector<Hexling::Core::HashedString> m_entityOrder;        // registration order of the definitions
    std::unordered_map<Hexling::Core::HashedString, std::shared_ptr<Engine::Prototype>, Hexling::Core::HashedStringHasher>
        m_contentBlockerPrefabs;
    std::list<VuUIHandlePtr> m_uiHandles;                          // oldest first

    // Few ids are kept: a list looked through by text, which makes no text of its own.
    struct KeptEntity {
        std::string id;
        VuWeakLink<Engine::SceneObject> keeper;                    // inactive, under the caller's holder
        VuWeakLink<VuUIEntityInstance> instance;                   // the one kept instance
        bool waiting = false;                                      // under the keeper, not shown
    };
    std::vector<KeptEntity> m_keptEntities;
    KeptEntity* FindKept(std::string_view entityID);

    // Layers found by address, kept while nothing in the scene changed (Engine::HierarchyVersion)
    // and no top-level layer came or went: screens ask for the same layers every frame.
    struct KeptLayer {
        VuWeakLink<VuUILayer> layer;
        std::string id;                                            // the layer's id when found
        std::uint64_t hierarchyVersion = 0;
        std::uint64_t layersVersion = 0;
    };
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, KeptLayer, TextHash, std::equal_to<>> m_keptLayers;
    std::uint64_t m_layersVersion = 0;
};

template <class TEntity>
VuUIHandleOf<TEntity> VuUIManager::Spawn(const std::string& entityID, const Hexling::Core::EventParamsInfo& arguments) {
    auto it = m_entityDataLookup.find(Hexling::Core::HashedString(entityID));
    if (it == m_entityDataLookup.end()) return std::make_shared<VuUIHandle<TEntity>>();
    return Spawn<TEntity>(it->second, arguments);
}

template <class TEntity>
VuUIHandleOf<TEntity> VuUIManager::Spawn(const VuUIEntityData& entityData, const Hexling::Core::EventParamsInfo& arguments) {
    auto handle = std::make_shared<VuUIHandle<TEntity>>();
    StartConstruction(entityData, arguments, handle);
    return handle;
}

} // namespace Pemble::Unity::UI
