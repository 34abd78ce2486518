#pragma once
// Persistent tables: small typed key/value stores for settings, with change
// listeners per key.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "core/base/HashedString.h"

namespace Hexling::Core::Serialization {

// A table value: what the setters store (true/false, 32-bit integer, float,
// text) or what the JSON reader gave back from storage (64-bit integers,
// doubles, other JSON values).
using VuPersistentValue = std::variant<bool, std::int32_t, float, std::string, std::int64_t, double, nlohmann::json>;

// Told the key and the new value (none when the value was cleared).
using OnPersistentValueChanged = std::function<void(const Hexling::Core::HashedString& key, const std::optional<VuPersistentValue>& value)>;

class IPersistentTable {
public:
    using SubscriptionId = std::uint64_t;

    virtual ~IPersistentTable() = default;
    virtual bool GetBool(const Hexling::Core::HashedString& key, bool fallback) const = 0;
    virtual std::int32_t GetInt(const Hexling::Core::HashedString& key, std::int32_t fallback) const = 0;
    virtual float GetFloat(const Hexling::Core::HashedString& key, float fallback) const = 0;
    virtual std::string GetString(const Hexling::Core::HashedString& key, std::string fallback) const = 0;
    virtual void SetBool(const Hexling::Core::HashedString& key, bool value) = 0;
    virtual void SetInt(const Hexling::Core::HashedString& key, std::int32_t value) = 0;
    virtual void SetFloat(const Hexling::Core::HashedString& key, float value) = 0;
    virtual void SetString(const Hexling::Core::HashedString& key, std::string value) = 0;
    virtual void ClearAllValues() = 0;
    virtual SubscriptionId SubscribeToValueChanges(const Hexling::Core::HashedString& key, OnPersistentValueChanged callback) = 0;
    virtual void UnsubscribeFromValueChanges(const Hexling::Core::HashedString& key, SubscriptionId subscription) = 0;
    virtual void UnsubscribeFromAll() = 0;
};

} // namespace Hexling::Core::Serialization
