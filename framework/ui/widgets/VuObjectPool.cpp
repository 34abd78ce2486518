/*
 * Keeps named stocks of ready-made widgets so that they are reused rather than created on demand.
 * Awake files each definition in a map under its name and starts a coroutine that fills it, one
 * widget per frame. PopEntry takes from the stock or makes a new copy, and Push brings the widget
 * back to the pool its poolID names. The isInPool flag follows the widget through this cycle and
 * lets OnDestroy tell an orderly end from a lost widget.
 */
#include "ui/widgets/VuObjectPool.h"

#include <algorithm>

#include "core/base/VuLogger.h"
#include "engine/platform/Application.h"

namespace Pemble::Unity {

using Hexling::Core::HashedString;
using Hexling::Core::VuLogger;

VuPoolableObject::VuPoolableObject() = default;

void VuPoolableObject::Awake() {
    // The concrete type is known only once construction is over.
    if (poolID.AsString().empty()) poolID = Hexling::Core::HashedString(Hexling::Core::VuSingletonUtility::ShortName(typeid(*this)));
}

void VuPoolableObject::OnDestroy() {
    // The name is read before the base class tears down, for use in the message afterwards.
    const std::string name = sceneObject() ? sceneObject()->name() : this->name();
    VuBaseMonoBehaviour::OnDestroy();
    if (Engine::Application::isPlaying() && !Engine::Application::isQuitting() && !isInPool)
        VuLogger::LogError("[VuPoolableObject] Object destroyed outside of pool \"" + name + "\"");
}

void VuObjectPool::Awake() {
    VuSingletonBehaviour::Awake();
    for (auto& definition : objectsToPool) {
        // The map holds its own copy of the definition; from here on the pool works on that copy,
        // and objectsToPool stays as it was set.
        m_poolDefinitions[HashedString(definition.prefabName)] = definition;
        StartCoroutine(Build(definition.prefabName));
    }
}

// The name is taken by value because the coroutine outlives the call that started it and needs the
// string after each wait.
Engine::Routine VuObjectPool::Build(std::string name) {
    auto* definition = GetPoolDefinitionForEntry(name);
    if (!definition) co_return;
    auto* container = Engine::SceneObject::Create(name + "Pool", sceneObject());
    container->SetParent(sceneObject(), false);
    // Widgets parked under an inactive container are inactive in the hierarchy, whatever their own
    // state.
    container->SetActive(false);
    definition->poolContainer = container;
    for (int i = 0; i < definition->initialPoolSize; ++i) {
        // Looked up anew after each wait instead of trusting a pointer held across frames.
        definition = GetPoolDefinitionForEntry(name);
        if (!definition) co_return;
        if (auto* entry = Copy(*definition)) {
            entry->isInPool = true;
            definition->pooledEntries.emplace_back(entry);
        }
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
    }
}

VuPoolableObject* VuObjectPool::Copy(PoolDefinition& definition) {
    if (!definition.prefabObjct) return nullptr;
    auto* object = definition.prefabObjct->Instantiate(definition.poolContainer.Get());
    return object ? object->GetComponent<VuPoolableObject>() : nullptr;
}

VuPoolableObject* VuObjectPool::PopEntry(const std::string& name) {
    auto* definition = GetPoolDefinitionForEntry(name);
    if (!definition) return nullptr;
    VuPoolableObject* entry = nullptr;
    // Takes the most recently stored widget first and drops references whose widget no longer
    // exists. An empty stock is no failure: a fresh copy is made, so a pool can grow past
    // initialPoolSize, and popping works while Build is still filling it.
    while (!entry && !definition->pooledEntries.empty()) {
        entry = definition->pooledEntries.back().Get();
        definition->pooledEntries.pop_back();
    }
    if (!entry) entry = Copy(*definition);
    if (entry) entry->isInPool = false;
    return entry;
}

void VuObjectPool::Push(VuPoolableObject* entry) {
    if (!entry) return;
    // The pool is found by the widget's poolID, not by the name it was popped under. A pool whose
    // name differs from the widget's type therefore needs poolID set to that name.
    auto* definition = GetPoolDefinitionForEntry(*entry);
    if (!definition) return;
    const Engine::Ref<VuPoolableObject> ref(entry);
    if (std::find(definition->pooledEntries.begin(), definition->pooledEntries.end(), ref) != definition->pooledEntries.end()) {
        VuLogger::LogError("[VuObjectPool] Entry already exists in pool");
        return;
    }
    entry->sceneObject()->SetParent(definition->poolContainer.Get(), false);
    definition->pooledEntries.push_back(ref);
    entry->isInPool = true;
    // Runs last, so an override sees the widget already parked, listed and flagged.
    entry->OnEnterPool();
}

VuObjectPool::PoolDefinition* VuObjectPool::GetPoolDefinitionForEntry(const VuPoolableObject& entry) {
    HashedString id = entry.poolID;
    // Covers a widget whose Awake has not set the ID yet; typeid on the reference gives the
    // concrete type, as Awake does.
    if (id.AsString().empty()) id = HashedString(Hexling::Core::VuSingletonUtility::ShortName(typeid(entry)));
    auto it = m_poolDefinitions.find(id);
    return it == m_poolDefinitions.end() ? nullptr : &it->second;
}

VuObjectPool::PoolDefinition* VuObjectPool::GetPoolDefinitionForEntry(const std::string& name) {
    auto it = m_poolDefinitions.find(HashedString(name));
    return it == m_poolDefinitions.end() ? nullptr : &it->second;
}

} // namespace Pemble::Unity
