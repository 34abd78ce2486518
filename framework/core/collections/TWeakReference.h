#pragma once
// TWeakReference<T>: a typed weak link to a shared object; it never keeps the target alive.

#include <memory>

namespace Hexling::Core {

template <class T>
class TWeakReference {
public:
    TWeakReference() = default;
    explicit TWeakReference(const std::shared_ptr<T>& target) : _reference(target) {}

    std::shared_ptr<T> Target() const { return _reference.lock(); }        // the target, or null once destroyed
    void SetTarget(const std::shared_ptr<T>& target) { _reference = target; }
    bool IsAlive() const noexcept { return !_reference.expired(); }         // whether the target still exists
    std::shared_ptr<T> TargetOrDefault() const { return _reference.lock(); }

private:
    std::weak_ptr<T> _reference;
};

}  // namespace Hexling::Core
