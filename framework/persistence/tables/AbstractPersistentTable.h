#pragma once
// AbstractPersistentTable: a persistent table over a map in memory; the
// concrete tables decide where the map is stored.
//
// Reads give the stored value only when it is of the asked kind (a true/false
// value is never read as a number); numbers read back from storage (64-bit
// integers, doubles) are accepted by GetInt when they fit and by GetFloat.
// Setting a value equal to the present one does nothing at all. A failing
// listener is logged and ends that notification. Main thread only.
#include <map>

#include "core/base/ListenerList.h"
#include "persistence/tables/IPersistentTable.h"

namespace Hexling::Core::Serialization {

class AbstractPersistentTable : public IPersistentTable {
public:
    bool GetBool(const Hexling::Core::HashedString& key, bool fallback) const override;
    std::int32_t GetInt(const Hexling::Core::HashedString& key, std::int32_t fallback) const override;
    float GetFloat(const Hexling::Core::HashedString& key, float fallback) const override;
    std::string GetString(const Hexling::Core::HashedString& key, std::string fallback) const override;
    void SetBool(const Hexling::Core::HashedString& key, bool value) override;
    void SetInt(const Hexling::Core::HashedString& key, std::int32_t value) override;
    void SetFloat(const Hexling::Core::HashedString& key, float value) override;
    void SetString(const Hexling::Core::HashedString& key, std::string value) override;
    void ClearAllValues() override;
    SubscriptionId SubscribeToValueChanges(const Hexling::Core::HashedString& key, OnPersistentValueChanged callback) override;
    void UnsubscribeFromValueChanges(const Hexling::Core::HashedString& key, SubscriptionId subscription) override;
    void UnsubscribeFromAll() override;

    const std::map<Hexling::Core::HashedString, VuPersistentValue>& table() const { return m_table; }

protected:
    virtual bool IsValueDifferent(const Hexling::Core::HashedString& key, const VuPersistentValue& newValue) const;
    virtual void OnValueChanged(const Hexling::Core::HashedString& key, const std::optional<VuPersistentValue>& value);
    void SetValue(const Hexling::Core::HashedString& key, VuPersistentValue value);

    // The stored form: one member per entry, named by the key's text.
    nlohmann::json ToJson() const;
    static std::map<Hexling::Core::HashedString, VuPersistentValue> FromJson(const nlohmann::json& object);

    std::map<Hexling::Core::HashedString, VuPersistentValue> m_table;

private:
    using ValueListeners = Hexling::Core::ListenerList<const Hexling::Core::HashedString&, const std::optional<VuPersistentValue>&>;
    std::map<Hexling::Core::HashedString, ValueListeners> m_valueChangedListeners;
};

} // namespace Hexling::Core::Serialization
