#pragma once
// An owning pointer to a module from inside it. The module loader creates modules by type
// name and owns them without `enable_shared_from_this` knowing, so the loader's owner
// (kept by the module base) stands in when the module was not made shared itself.
#include <memory>

namespace Hexling::Unity::Store {

template <class T>
auto ModuleSelf(T* self) -> decltype(self->weak_from_this().lock()) {
    using Pointer = decltype(self->weak_from_this().lock());
    if (auto own = self->weak_from_this().lock()) return own;
    if (auto owner = self->sharedOwner()) return Pointer(owner, static_cast<typename Pointer::element_type*>(self));
    return Pointer();
}

} // namespace Hexling::Unity::Store
