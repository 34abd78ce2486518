#pragma once

#include <cstdint>

#include "engine/object/Object.h"
#include "engine/object/Ref.h"

namespace Engine {

class SceneObject;
class Transform;

enum class FindInactive { Exclude, Include };

// A part attached to a scene object. The scene object owns it; it lives until
// it or its object is destroyed. Plain components have no hooks: see Behaviour.
class Component : public Object {
public:
    SceneObject* sceneObject() const { return m_sceneObject; }   // the owner; null only before attachment
    Transform* transform() const;                                // the owner's transform
    const std::string& tag() const;                              // the owner's tag

    template <class T> T* GetComponent() const;                  // on the same scene object
    template <class T> T* GetComponentInParent() const;          // this object or its ancestors
    template <class T> T* GetComponentInChildren(FindInactive inactive = FindInactive::Exclude) const;

    // Which UI toolkit roles this component plays (UI::Role bits), so the
    // toolkit's per-frame walks skip other components without a cast. A class
    // that does not say is examined once per type (see UI::RolesOf).
    static constexpr std::uint32_t kUiRolesUndeclared = 1u << 31;
    virtual std::uint32_t uiRoles() const { return kUiRolesUndeclared; }
    virtual void* uiInterface(std::uint32_t role) { (void)role; return nullptr; }   // this as the interface of one role, or null

protected:
    Component() = default;

private:
    friend class SceneObject;
    friend class Runtime;
    friend struct Lifecycle;
    SceneObject* m_sceneObject = nullptr;
};

} // namespace Engine
