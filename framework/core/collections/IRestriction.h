#pragma once
// IRestriction<T>: anything that decides whether an item may be used (time restrictions,
// inventory and repeatable-reward limits, card filters).

namespace Hexling::Core {

template <class T>
class IRestriction {
public:
    virtual ~IRestriction() = default;
    virtual bool CanUseItem(const T& item) const = 0;   // true when the item is acceptable
};

}  // namespace Hexling::Core
