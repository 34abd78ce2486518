#pragma once
// PrefabPool<ST, BT>: one scene-singleton pool per pooled widget type (ST is
// the concrete pool, BT the pooled component). Pop hands out a live, active
// widget (growing the pool by one when it is empty); Push takes it back under
// the pool's container, deactivated and reset: its pending push tasks run and
// its type's OnEnterPool is called when the type defines one. Preloading makes
// one widget per frame, and calls its type's OnPreloaded (when the type defines
// one) while the new widget is still live, so the work of its first use can be
// done ahead. A widget pushed twice or pushed dead is refused with a
// log line. Main thread only.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/VuLogger.h"
#include "core/loader/VuSingletonBehaviour.h"
#include "engine/resources/Prototype.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

class IPrefabPool {
public:
    virtual ~IPrefabPool() = default;
    virtual Engine::SceneObject* PopObject() = 0;             // the scene object of Pop()
    virtual void PushObject(Engine::SceneObject* object) = 0; // pushes the object's pooled component
};

template <class ST, class BT>
class PrefabPool : public Hexling::Unity::VuSingletonBehaviour<ST>, public IPrefabPool {
public:
    std::shared_ptr<Engine::Prototype> prefab;     // the template carrying BT at its root; set in the scene
    Engine::Ref<Engine::Transform> container;      // parent of every pooled widget; the pool's own object when empty
    int preloadPoolCount = 0;                      // widgets made before first use, one per frame

    int itemsInPool() const { return static_cast<int>(m_poolStack.size()); }

    BT* Pop() {
        while (true) {
            if (m_poolStack.empty()) CreateAndAddToPool();
            if (m_poolStack.empty()) return nullptr;   // the template has no BT
            auto ref = m_poolStack.back();
            m_poolStack.pop_back();
            if (BT* item = ref.Get(); item && item->sceneObject() && !item->sceneObject()->destroyed()) {
                item->sceneObject()->SetActive(true);
                return item;
            }
        }
    }

    void Push(BT* item) {
        if (!item || item->destroyed() || !item->sceneObject() || item->sceneObject()->destroyed()) {
            Hexling::Core::VuLogger::LogError("Trying to push a dead " + ShortName() + " into the pool");
            return;
        }
        const Engine::Ref<BT> ref(item);
        if (std::find(m_poolStack.begin(), m_poolStack.end(), ref) != m_poolStack.end()) {
            std::ostringstream hex;
            hex << std::uppercase << std::hex << item->sceneObject()->instanceId();
            Hexling::Core::VuLogger::LogError("Adding the object " + item->sceneObject()->name() + "_" + hex.str() +
                                              " to the prefab pool twice");
            return;
        }
        if (auto it = m_pushActions.find(item->instanceId()); it != m_pushActions.end()) {
            auto actions = std::move(it->second);
            m_pushActions.erase(it);
            for (auto& action : actions)
                if (action) action();
        }
        if constexpr (requires(BT& b) { b.OnEnterPool(); }) {
            if (m_preloadStarted) item->OnEnterPool();
        }
        auto* object = item->sceneObject();
        object->SetParent(ContainerObject(), false);
        object->transform()->localPosition = Engine::Vector3{};
        object->transform()->localScale = Engine::Vector3::one();
        object->transform()->localRotationZ = 0.0f;
        // A pooled widget is out of sight and out of the frame's callbacks.
        object->SetActive(false);
        m_poolStack.push_back(ref);
    }

    void AddPushTask(BT* item, std::function<void()> action) {
        if (item) m_pushActions[item->instanceId()].push_back(std::move(action));
    }

    BT* InstantiateNewPrefab() {
        if (!prefab) return nullptr;
        auto* object = prefab->Instantiate(ContainerObject());
        if (!object) return nullptr;
        object->SetParent(ContainerObject(), false);
        return object->template GetComponent<BT>();
    }

    void CreateAndAddToPool() { CreateAndAddToPool(false); }

    void CreateAndAddToPool(bool preloading) {
        BT* item = InstantiateNewPrefab();
        if (!item) return;
        if constexpr (requires(BT& b) { b.OnPreloaded(); }) {
            if (preloading) item->OnPreloaded();
        }
        item->sceneObject()->SetActive(false);
        m_poolStack.emplace_back(item);
    }

    Engine::SceneObject* PopObject() override {
        BT* item = Pop();
        return item ? item->sceneObject() : nullptr;
    }
    void PushObject(Engine::SceneObject* object) override { Push(object ? object->template GetComponent<BT>() : nullptr); }

protected:
    void Start() override { this->StartCoroutine(Preload()); }

private:
    Engine::Routine Preload() {
        if (!prefab) co_return;
        m_preloadStarted = true;
        for (int i = 0; i < preloadPoolCount; ++i) {
            CreateAndAddToPool(true);
            auto frame = Engine::WaitForNextFrame{};
            co_yield frame;
        }
    }
    Engine::SceneObject* ContainerObject() {
        if (auto* t = container.Get()) return t->sceneObject();
        return this->sceneObject();
    }
    static std::string ShortName() { return Hexling::Core::VuSingletonUtility::ShortName(typeid(BT)); }

    std::vector<Engine::Ref<BT>> m_poolStack;                       // last in, first out
    std::map<int, std::vector<std::function<void()>>> m_pushActions; // by the widget's instance id
    bool m_preloadStarted = false;                                   // OnEnterPool only once preloading began
};
