#pragma once
// VuWeakLink<T>: an Engine::Ref to an engine object whose class may still be
// incomplete where the link is declared (layers, entities and blockers refer
// to each other). Reads empty once the object is destroyed.
#include "engine/object/Ref.h"
#include "ui/manager/VuWeakLink.h"

namespace Pemble::Unity::UI {

template <class T>
class VuWeakLink {
public:
    VuWeakLink() = default;
    VuWeakLink(std::nullptr_t) {}
    VuWeakLink(T* object) : m_ref(ToObject(object)) {}
    T* Get() const { return static_cast<T*>(m_ref.Get()); }
    T* GetIncludingDestroyed() const { return static_cast<T*>(m_ref.GetIncludingDestroyed()); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { m_ref.Reset(); }
    friend bool operator==(const VuWeakLink& a, const VuWeakLink& b) { return a.m_ref == b.m_ref; }

private:
    static Engine::Object* ToObject(T* object) { return object; }
    Engine::Ref<Engine::Object> m_ref;
};

} // namespace Pemble::Unity::UI
