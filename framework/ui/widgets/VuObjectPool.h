#pragma once
// VuPoolableObject and VuObjectPool: the framework's general pool, one scene
// singleton keeping several named pools of poolable widgets, built one widget
// per frame at start. Pop neither moves nor activates a widget; Push parks it
// under its pool's container and calls its OnEnterPool. A widget pushed twice
// is refused with a log line in every build. A poolable widget destroyed
// outside its pool while the game runs logs an error. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/base/HashedString.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "core/loader/VuSingletonBehaviour.h"
#include "engine/resources/Prototype.h"
#include "engine/scene/SceneObject.h"

namespace Pemble::Unity {

class VuPoolableObject : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    VuPoolableObject();
    Hexling::Core::HashedString poolID;     // the concrete type's name unless set
    bool isInPool = false;
    virtual void OnEnterPool() {}

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { isInPool = true; }
};

class VuObjectPool : public Hexling::Unity::VuSingletonBehaviour<VuObjectPool> {
public:
    struct PoolDefinition {
        std::string prefabName;                        // the pool's name
        std::shared_ptr<Engine::Prototype> prefabObjct; // the template carrying the poolable component
        int initialPoolSize = 0;
        Engine::Ref<Engine::SceneObject> poolContainer; // built at start
        std::vector<Engine::Ref<VuPoolableObject>> pooledEntries;
    };

    std::vector<PoolDefinition> objectsToPool;         // set in the scene

    template <class T>
    T* Pop(const std::string& name = {}) {
        auto* entry = PopEntry(name.empty() ? Hexling::Core::VuSingletonUtility::ShortName(typeid(T)) : name);
        return dynamic_cast<T*>(entry);
    }
    void Push(VuPoolableObject* entry);
    PoolDefinition* GetPoolDefinitionForEntry(const VuPoolableObject& entry);
    PoolDefinition* GetPoolDefinitionForEntry(const std::string& name);

protected:
    void Awake() override;

private:
    VuPoolableObject* PopEntry(const std::string& name);
    VuPoolableObject* Copy(PoolDefinition& definition);
    Engine::Routine Build(std::string name);
    std::map<Hexling::Core::HashedString, PoolDefinition> m_poolDefinitions;
};

} // namespace Pemble::Unity
