#pragma once
// VuSingletonBase<TSelf>: the base of plain (non-scene, non-module) singletons.
//
// The constructor makes the object the instance and adds it to the disposal registry; a
// second object of the same type while one exists is refused with
// SingletonAlreadyExistsException. Make instances with Create() or GetOrConstruct(): the
// static slot then owns the object, as the instance lives for the whole run. Dump() (and
// Dispose(), and the soft reset's purge) forget the instance; the object itself is
// destroyed at the next flush of released singletons, never inside the call.
// Main thread only; the static slot is not synchronised.

#include <memory>
#include <string_view>
#include <utility>

#include "core/loader/IDisposable.h"
#include "core/loader/SingletonAlreadyExistsException.h"
#include "core/loader/VuSingletonUtility.h"

namespace Hexling::Core {

template <class TSelf>
class VuSingletonBase : public IDisposable {
public:
    template <class... Args>
    static std::shared_ptr<TSelf> Create(Args&&... args) {   // constructs, and the slot owns it
        auto created = std::make_shared<TSelf>(std::forward<Args>(args)...);
        s_owned = created;
        return created;
    }
    static std::shared_ptr<TSelf> GetOrConstruct() {         // the instance; made with the default constructor when none
        if (!s_self) return Create();
        return instance();
    }
    static std::shared_ptr<TSelf> instance() {               // the instance or null
        if (!s_self) return nullptr;
        TSelf* raw = static_cast<TSelf*>(s_self);
        if (s_owned.get() == raw) return s_owned;
        return std::shared_ptr<TSelf>(std::shared_ptr<TSelf>(), raw);  // not owned by the slot
    }
    static bool exists() { return s_self != nullptr; }
    static void Dump() {                                      // forgets the instance
        s_self = nullptr;
        VuSingletonUtility::ReleaseLater(std::exchange(s_owned, nullptr));
    }

    void Dispose() override { Dump(); }

    VuSingletonBase(const VuSingletonBase&) = delete;
    VuSingletonBase& operator=(const VuSingletonBase&) = delete;

protected:
    VuSingletonBase() {
        if (s_self && s_self != this) throw SingletonAlreadyExistsException(typeid(TSelf));
        s_self = this;
        VuSingletonUtility::RegisterSingleton(m_registration);
    }
    ~VuSingletonBase() override {
        if (s_self == this) s_self = nullptr;
    }

private:
    // The registry's weak view of this object; it expires when the object is destroyed.
    std::shared_ptr<IDisposable> m_registration{static_cast<IDisposable*>(this), [](IDisposable*) {}};
    static inline VuSingletonBase* s_self = nullptr;  // converted to TSelf only once complete
    static inline std::shared_ptr<TSelf> s_owned;
};

}  // namespace Hexling::Core
