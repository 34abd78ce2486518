#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/object/Object.h"

namespace Engine {

// A weak handle to an engine object: an id with a generation. It reads as
// empty once its object is destroyed (at Destroy, not at the end of the frame).
// Copy it freely and keep it across frames; never keep the raw pointer.
template <class T>
class Ref {
    static_assert(std::is_base_of_v<Object, T> || std::is_same_v<T, Object>, "Ref<T> needs an engine object type");

public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {                                                   // empty for a null or destroyed object
        if (object != nullptr && !static_cast<const Object*>(object)->destroyed()) {
            m_index = object->slotIndex();
            m_generation = object->slotGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const {                                                   // the object, or nullptr once destroyed
        if (m_generation == 0) return nullptr;
        auto& slots = detail::ObjectSlots();
        if (m_index >= slots.size()) return nullptr;
        const auto& slot = slots[m_index];
        if (slot.generation != m_generation || slot.destroyed || slot.object == nullptr) return nullptr;
        return static_cast<T*>(slot.object);
    }
    // The object while its memory lives, even after Destroy marked it: until the
    // end of the frame for Destroy. For code that must read a dying object in
    // the frame it was destroyed (a closing dialog's result); prefer Get().
    T* GetIncludingDestroyed() const {
        if (m_generation == 0) return nullptr;
        auto& slots = detail::ObjectSlots();
        if (m_index >= slots.size()) return nullptr;
        const auto& slot = slots[m_index];
        if (slot.generation != m_generation || slot.object == nullptr) return nullptr;
        return static_cast<T*>(slot.object);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsEmpty() const { return Get() == nullptr; }
    void Reset() { m_index = 0; m_generation = 0; }

    // Identity comparison: two handles to the same object (even after it died) compare equal.
    friend bool operator==(const Ref& a, const Ref& b) { return a.m_index == b.m_index && a.m_generation == b.m_generation; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

    std::uint32_t index() const { return m_index; }
    std::uint32_t generation() const { return m_generation; }

private:
    std::uint32_t m_index = 0;
    std::uint32_t m_generation = 0; // 0: never pointed at anything
};

// Down-cast a handle; empty when the object is not a U or is gone.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& ref) {
    return Ref<U>(dynamic_cast<U*>(ref.Get()));
}

} // namespace Engine

template <class T>
struct std::hash<Engine::Ref<T>> {
    std::size_t operator()(const Engine::Ref<T>& ref) const noexcept {
        return std::hash<std::uint64_t>()((static_cast<std::uint64_t>(ref.index()) << 32) | ref.generation());
    }
};
