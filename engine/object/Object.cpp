/*
 * Gives each object a slot in one global table and a generation number, so a kept slot and
 * generation can be checked against the present occupant. Construction claims a slot,
 * MarkDestroyed flags it and the destructor frees it for reuse. All three steps move the hierarchy
 * version, and destruction requests go on to Lifecycle.
 */
#include "engine/object/Object.h"

#include "engine/object/HierarchyVersion.h"

#include "engine/platform/Log.h"
#include "engine/internal/RuntimeState.h"

namespace Engine {

namespace detail {

// Built on first use, so it is ready even for an object constructed during static initialisation.
std::vector<ObjectSlot>& ObjectSlots() {
    static std::vector<ObjectSlot> slots;
    return slots;
}

namespace {
std::vector<std::uint32_t>& FreeSlots() {
    static std::vector<std::uint32_t> free;
    return free;
}
int g_nextInstanceId = 0;
std::uint64_t g_hierarchyVersion = 1;
} // namespace

} // namespace detail

std::uint64_t HierarchyVersion() { return detail::g_hierarchyVersion; }
void HierarchyChangedSomewhere() { ++detail::g_hierarchyVersion; }

Object::Object(std::string name) : m_name(std::move(name)) {
    auto& slots = detail::ObjectSlots();
    auto& free = detail::FreeSlots();
    if (!free.empty()) {
        m_slot = free.back();
        free.pop_back();
    } else {
        m_slot = static_cast<std::uint32_t>(slots.size());
        slots.push_back({});
    }
    // Taken only after push_back, which may move the whole table.
    auto& slot = slots[m_slot];
    slot.object = this;
    slot.destroyed = false;
    m_generation = slot.generation;
    m_instanceId = ++detail::g_nextInstanceId;
    HierarchyChangedSomewhere();
}

Object::~Object() {
    auto& slots = detail::ObjectSlots();
    auto& slot = slots[m_slot];
    slot.object = nullptr;
    slot.destroyed = false;
    // Anyone holding the old number now mismatches, even once the slot is reused. On wrap-around 0
    // is skipped, so no freed slot carries generation 0.
    if (++slot.generation == 0) slot.generation = 1;
    detail::FreeSlots().push_back(m_slot);
    HierarchyChangedSomewhere();
}

bool Object::destroyed() const {
    return detail::ObjectSlots()[m_slot].destroyed;
}

// Only flags the slot; the object stays reachable there until its destructor runs.
void Object::MarkDestroyed() {
    detail::ObjectSlots()[m_slot].destroyed = true;
    HierarchyChangedSomewhere();
}

void Object::Destroy(Object* object) {
    if (object == nullptr || object->destroyed()) return;
    Lifecycle::Destroy(CurrentState(), *object, false);
}

void Object::DestroyImmediate(Object* object) {
    // Unlike Destroy, an object already marked destroyed is still passed on.
    if (object == nullptr) return;
    Lifecycle::Destroy(CurrentState(), *object, true);
}

void Object::DontDestroyOnLoad(Object* object) {
    if (object == nullptr || object->destroyed()) return;
    Lifecycle::KeepAcrossLoads(CurrentState(), *object);
}

} // namespace Engine
