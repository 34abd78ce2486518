#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Object;

namespace detail {

// One slot per live engine object. A slot is reused after its object is freed,
// with a new generation, so a stale handle never finds the new occupant.
struct ObjectSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
    bool destroyed = false; // marked for destruction: handles read empty from then on
};

// Process-wide table behind every Engine::Ref. Main thread only.
std::vector<ObjectSlot>& ObjectSlots();

} // namespace detail

// The base of every engine object: scene objects and their components.
//
// The engine owns every Object; code keeps Engine::Ref<T> handles. An object
// counts as none from the moment Destroy is called on it, although its memory
// and hooks live until the end of the frame. Main thread only.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    int instanceId() const { return m_instanceId; }              // unique for the run, never reused
    const std::string& name() const { return m_name; }
    virtual void SetName(std::string name) { m_name = std::move(name); }
    bool destroyed() const;                                       // true once Destroy or DestroyImmediate was called

    static void Destroy(Object* object);                          // mark now (and children); hooks and free at the end of the frame
    static void DestroyImmediate(Object* object);                 // run the hooks and free at once
    static void DontDestroyOnLoad(Object* object);                // keep the object's root across single scene loads

    // Slot identity used by Ref<T>; stable for the object's lifetime.
    std::uint32_t slotIndex() const { return m_slot; }
    std::uint32_t slotGeneration() const { return m_generation; }

protected:
    explicit Object(std::string name = {});

private:
    friend class Runtime;
    friend struct Lifecycle;
    friend class SceneObject;
    void MarkDestroyed();

    std::string m_name;
    int m_instanceId = 0;
    std::uint32_t m_slot = 0;
    std::uint32_t m_generation = 0;
};

} // namespace Engine
