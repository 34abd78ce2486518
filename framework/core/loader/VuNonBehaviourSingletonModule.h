#pragma once
// VuNonBehaviourSingletonModule<T>: the base of plain modules, services without a scene
// object that the module loader brings up.
//
// Constructing one makes it the instance of T, silently replacing an earlier one, and
// adds it to the disposal registry; it does not register it with the loader (the loader
// does that for modules listed in the loader settings; other owners call
// HexlingLoader::Register). Create() makes one owned by the static slot. Routines run on
// the loader's scene object through StartCoroutine (empty handle when there is no loader).
// Dump()/Dispose() call ResetData() and forget the instance; the object is destroyed at
// the next flush of released singletons. A plain module that is an event listener leaves
// the bus when destroyed. Main thread only.

#include <memory>
#include <string_view>
#include <utility>

#include "core/loader/IDisposable.h"
#include "core/loader/ILoadableModule.h"
#include "core/loader/VuSingletonUtility.h"
#include "engine/frame/Routine.h"

namespace Hexling::Core {

// The non-template part: the loader's routine host and the name conventions.
class VuPlainModuleBase : public ILoadableModule, public IDisposable {
public:
    static Engine::RoutineHandle StartCoroutine(Engine::Routine routine);  // on the loader's object; empty without a loader
    virtual void ResetData() {}       // run by Dump (so also by the soft reset)
    virtual void OnEditorAwake() {}   // run when an editor-time accessor creates the instance
    // Calls the named convention operation ("ResetData", "OnEditorAwake") when the object has it.
    static void InvokeFunction(VuPlainModuleBase* instance, std::string_view name);
    // Remembers a shared owner (the loader calls it when it registers the module), so the
    // accessors hand out owning pointers also for modules the slot does not own.
    void RememberSharedOwner(const std::shared_ptr<void>& owner) { m_sharedOwner = owner; }
    std::shared_ptr<void> sharedOwner() const { return m_sharedOwner.lock(); }

protected:
    VuPlainModuleBase() = default;
    std::weak_ptr<void> m_sharedOwner;
    std::shared_ptr<IDisposable> m_registration{static_cast<IDisposable*>(this), [](IDisposable*) {}};
};

template <class T>
class VuNonBehaviourSingletonModule : public VuPlainModuleBase {
public:
    template <class... Args>
    static std::shared_ptr<T> Create(Args&&... args) {   // constructs, and the slot owns it
        auto created = std::make_shared<T>(std::forward<Args>(args)...);
        s_owned = created;
        return created;
    }
    // Makes `module` (already the instance, e.g. created by type name) owned by the slot.
    static void Adopt(const std::shared_ptr<T>& module) {
        if (module && module.get() == raw()) s_owned = module;
    }
    static std::shared_ptr<T> Get() { return GetAsIs(); }   // the instance or null
    static std::shared_ptr<T> GetAsIs() {
        T* instance = raw();
        if (!instance) return nullptr;
        if (s_owned.get() == instance) return s_owned;
        if (auto owner = static_cast<VuPlainModuleBase*>(instance)->sharedOwner())
            return std::shared_ptr<T>(owner, instance);
        return std::shared_ptr<T>(std::shared_ptr<T>(), instance);  // owned elsewhere, not shared
    }
    static bool Exists() { return s_self != nullptr; }
    static void Dump() {
        T* instance = raw();
        s_self = nullptr;
        auto owned = std::exchange(s_owned, nullptr);
        if (instance) instance->ResetData();
        VuSingletonUtility::ReleaseLater(std::move(owned));
    }

    void Dispose() override { Dump(); }

    VuNonBehaviourSingletonModule(const VuNonBehaviourSingletonModule&) = delete;
    VuNonBehaviourSingletonModule& operator=(const VuNonBehaviourSingletonModule&) = delete;

protected:
    VuNonBehaviourSingletonModule() {
        s_self = this;
        // The earlier instance is no longer the slot's; keep it alive until the next flush.
        if (s_owned) VuSingletonUtility::ReleaseLater(std::exchange(s_owned, nullptr));
        VuSingletonUtility::RegisterSingleton(m_registration);
    }
    ~VuNonBehaviourSingletonModule() override {
        if (s_self == this) s_self = nullptr;
    }

private:
    // The instance as its base: converted to T only once the object is complete.
    static T* raw() { return static_cast<T*>(s_self); }
    static inline VuNonBehaviourSingletonModule* s_self = nullptr;
    static inline std::shared_ptr<T> s_owned;
};

}  // namespace Hexling::Core
