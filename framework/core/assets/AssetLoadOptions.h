#pragma once
// Load options that modify an asset request. Made by the caller, read-only once made.
//
//   {std::make_shared<SkipCacheLoadOption>(), MakeFallbackOption(std::vector<Entry>{})}

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/assets/AssetType.h"

namespace Hexling::Core {

class AssetLoadOption {
public:
    virtual ~AssetLoadOption() = default;
};

using AssetLoadOptions = std::vector<std::shared_ptr<const AssetLoadOption>>;

// The request must not be served from any on-device cache.
class SkipCacheLoadOption : public AssetLoadOption {};

// An external asset downloaded for this request may be kept in the file cache.
class CacheExternalAssetOption : public AssetLoadOption {};

// The untyped view of a fallback option.
class IFallbackLoadOption {
public:
    virtual ~IFallbackLoadOption() = default;
    virtual std::type_index fallbackType() const = 0;
    virtual AssetObject fallbackObject() const = 0;
};

// The value a failed load gives instead of none.
template <class T>
class FallbackLoadOption : public AssetLoadOption, public IFallbackLoadOption {
public:
    explicit FallbackLoadOption(std::shared_ptr<T> value) : fallback(std::move(value)) {}
    explicit FallbackLoadOption(T value) : fallback(std::make_shared<T>(std::move(value))) {}

    const std::shared_ptr<T> fallback;

    std::type_index fallbackType() const override { return typeid(T); }
    AssetObject fallbackObject() const override { return AssetObject::Of<T>(fallback); }
};

template <class T>
std::shared_ptr<const AssetLoadOption> MakeFallbackOption(T value) {
    return std::make_shared<const FallbackLoadOption<T>>(std::move(value));
}

}  // namespace Hexling::Core
