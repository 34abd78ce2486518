#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Messages.h"
#include "engine/object/Object.h"
#include "engine/object/Ref.h"
#include "engine/scene/Scene.h"

namespace Engine {

class Transform;

// A node of a scene: active flag, parent and children, components (the first
// is always its Transform), a tag, and the scene that owns it.
//
// The engine owns scene objects: create them with SceneObject::Create (or a
// template or scene builder), destroy them with Object::Destroy. Components
// are created by AddComponent and owned by their object. Main thread only.
//
// Trap: an object created inside a template or scene builder wakes (Awake,
// OnEnable) only when the whole tree is built.
class SceneObject : public Object {
public:
    // A new active object under parent (a root of the active scene when null).
    static SceneObject* Create(std::string name, SceneObject* parent = nullptr);
    static SceneObject* Find(std::string_view path);             // first active object by "Root/Child/Leaf" in the loaded scenes

    ~SceneObject() override;

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);                                  // runs enable/disable hooks over the subtree; stops routines when deactivated

    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    void SetName(std::string name) override;

    Scene scene() const;                                          // the owning scene (the kept scene when kept across loads)
    bool keptAcrossSceneLoads() const;

    // Hierarchy.
    SceneObject* parent() const { return m_parent; }
    SceneObject* root();
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return m_children; }
    int childCount() const { return static_cast<int>(m_children.size()); }
    SceneObject* GetChild(int index) const;
    SceneObject* FindChild(std::string_view path) const;          // descendant by "a/b/c" (inactive ones too)
    std::string path() const;                                     // "Root/Child/This"
    void SetParent(SceneObject* parent, bool worldPositionStays = true);   // null: a root of its scene
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

    // Components.
    Transform* transform() const { return m_transform; }
    template <class T, class... Args> T* AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(FindInactive inactive = FindInactive::Exclude) const;   // this object first, depth first
    template <class T> std::vector<T*> GetComponentsInChildren(FindInactive inactive = FindInactive::Exclude) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // Offers the message to every enabled receiving component of this object and its active
    // descendants (depth first); answers how many acted on it.
    int BroadcastMessage(std::string_view message, SendMessageOptions options = SendMessageOptions::RequireReceiver);

    Ref<SceneObject> ref() { return Ref<SceneObject>(this); }

private:
    friend class Runtime;
    friend struct Lifecycle;
    friend class Object;
    explicit SceneObject(std::string name);
    Component* Attach(std::unique_ptr<Component> component);     // the non-template part of AddComponent

    SceneObject* m_parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    Transform* m_transform = nullptr;
    std::string m_tag = "Untagged";
    int m_scene = 0;                   // handle of the owning scene
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_inConstruction = false;     // built by a template or scene builder: wakes when the build ends
};

// --- templates ---------------------------------------------------------------

template <class T, class... Args>
T* SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : m_components) {
        if (c->destroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components) {
        if (c->destroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(FindInactive inactive) const {
    if (destroyed()) return nullptr;
    if (inactive == FindInactive::Include || m_activeInHierarchy) {
        if (auto* t = GetComponent<T>()) return t;
    }
    for (const auto& child : m_children) {
        if (auto* t = child->GetComponentInChildren<T>(inactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(FindInactive inactive) const {
    std::vector<T*> out;
    if (destroyed()) return out;
    if (inactive == FindInactive::Include || m_activeInHierarchy) {
        for (auto* t : GetComponents<T>()) out.push_back(t);
    }
    for (const auto& child : m_children) {
        for (auto* t : child->GetComponentsInChildren<T>(inactive)) out.push_back(t);
    }
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o != nullptr; o = o->m_parent) {
        if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return m_sceneObject ? m_sceneObject->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
    return m_sceneObject ? m_sceneObject->GetComponentInParent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(FindInactive inactive) const {
    return m_sceneObject ? m_sceneObject->GetComponentInChildren<T>(inactive) : nullptr;
}

} // namespace Engine
