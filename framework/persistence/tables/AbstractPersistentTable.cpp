/*
 * Typed reads and writes over one map of variants, with a separate listener list per key. The
 * typed setters funnel into SetValue, which drops equal values, stores the rest and then calls the
 * virtual OnValueChanged, the hook where a derived table can add its own saving. ToJson and
 * FromJson convert the map to and from its stored form. Because FromJson keeps integers as 64-bit
 * and fractions as double, the number getters look for a second, wider kind.
 */
#include "persistence/tables/AbstractPersistentTable.h"

#include <cmath>
#include <limits>

#include "persistence/PersistenceLog.h"

namespace Hexling::Core::Serialization {

using Hexling::Core::HashedString;

namespace {

// Null means either that the key is absent or that it holds another kind; the getters treat both
// as missing. The pointer refers into the map entry, so use it before the table changes.
template <typename T>
const T* Stored(const std::map<HashedString, VuPersistentValue>& table, const HashedString& key) {
    const auto found = table.find(key);
    return found == table.end() ? nullptr : std::get_if<T>(&found->second);
}

} // namespace

bool AbstractPersistentTable::GetBool(const HashedString& key, bool fallback) const {
    const bool* value = Stored<bool>(m_table, key);
    return value ? *value : fallback;
}

std::int32_t AbstractPersistentTable::GetInt(const HashedString& key, std::int32_t fallback) const {
    if (const auto* value = Stored<std::int32_t>(m_table, key)) return *value;
    if (const auto* wide = Stored<std::int64_t>(m_table, key)) {
        // Range check before narrowing: 3000000000 read from storage gives the fallback instead of
        // a wrapped negative number.
        if (*wide >= std::numeric_limits<std::int32_t>::min() && *wide <= std::numeric_limits<std::int32_t>::max()) {
            return static_cast<std::int32_t>(*wide);
        }
    }
    return fallback;
}

float AbstractPersistentTable::GetFloat(const HashedString& key, float fallback) const {
    if (const auto* value = Stored<float>(m_table, key)) return *value;
    // A 64-bit integer is not looked for here, so a stored 2 gives the fallback while a stored 2.0
    // is read.
    if (const auto* wide = Stored<double>(m_table, key)) return static_cast<float>(*wide);
    return fallback;
}

std::string AbstractPersistentTable::GetString(const HashedString& key, std::string fallback) const {
    const std::string* value = Stored<std::string>(m_table, key);
    return value ? *value : fallback;
}

void AbstractPersistentTable::SetValue(const HashedString& key, VuPersistentValue value) {
    if (!IsValueDifferent(key, value)) return;
    // Stored before the notification, so a listener that reads the table sees the new value. This
    // line copies because the next one moves the value away.
    m_table[key] = value;
    OnValueChanged(key, std::optional<VuPersistentValue>(std::move(value)));
}

void AbstractPersistentTable::SetBool(const HashedString& key, bool value) { SetValue(key, value); }
void AbstractPersistentTable::SetInt(const HashedString& key, std::int32_t value) { SetValue(key, value); }
void AbstractPersistentTable::SetFloat(const HashedString& key, float value) { SetValue(key, value); }
void AbstractPersistentTable::SetString(const HashedString& key, std::string value) { SetValue(key, std::move(value)); }

void AbstractPersistentTable::ClearAllValues() {
    // The keys are copied out first because the map must already be empty when listeners run; each
    // former key is then reported with no value.
    std::vector<HashedString> keys;
    for (const auto& [key, value] : m_table) keys.push_back(key);
    m_table.clear();
    for (const auto& key : keys) OnValueChanged(key, std::nullopt);
}

IPersistentTable::SubscriptionId AbstractPersistentTable::SubscribeToValueChanges(const HashedString& key,
                                                                                   OnPersistentValueChanged callback) {
    return m_valueChangedListeners[key].Add(std::move(callback));
}

void AbstractPersistentTable::UnsubscribeFromValueChanges(const HashedString& key, SubscriptionId subscription) {
    // A lookup with find, since operator[] would create an empty listener list for an unknown key.
    const auto found = m_valueChangedListeners.find(key);
    if (found == m_valueChangedListeners.end()) return;
    found->second.Remove(subscription);
    if (found->second.empty()) m_valueChangedListeners.erase(found);
}

void AbstractPersistentTable::UnsubscribeFromAll() { m_valueChangedListeners.clear(); }

bool AbstractPersistentTable::IsValueDifferent(const HashedString& key, const VuPersistentValue& newValue) const {
    const auto found = m_table.find(key);
    if (found == m_table.end()) return true;
    // Variants are equal only when they hold the same kind and an equal value: a 32-bit 5 differs
    // from a 64-bit 5.
    return !(found->second == newValue);
}

void AbstractPersistentTable::OnValueChanged(const HashedString& key, const std::optional<VuPersistentValue>& value) {
    const auto found = m_valueChangedListeners.find(key);
    if (found == m_valueChangedListeners.end()) return;
    // A standard exception from a listener ends here, so an override that saves after calling this
    // method still gets to its save.
    try {
        found->second.Dispatch(key, value);   // a listener may subscribe or unsubscribe while being told
    } catch (const std::exception& failure) {
        Log::Exception(failure);
    }
}

nlohmann::json AbstractPersistentTable::ToJson() const {
    // Starts as an object rather than null, so an empty table is written as {} and not as null.
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : m_table) {
        std::visit([&object, name = key.AsString()](const auto& v) { object[name] = v; }, value);
    }
    return object;
}

std::map<HashedString, VuPersistentValue> AbstractPersistentTable::FromJson(const nlohmann::json& object) {
    std::map<HashedString, VuPersistentValue> table;
    // Anything but a JSON object, null included, yields an empty table rather than an error.
    if (!object.is_object()) return table;
    for (const auto& [name, value] : object.items()) {
        const HashedString key(name);
        // The JSON type alone picks the kind: 5 becomes a 64-bit integer, 5.0 a double. Nulls,
        // arrays and nested objects stay as JSON, and ToJson writes them back as they were.
        if (value.is_boolean()) table[key] = value.get<bool>();
        else if (value.is_number_integer()) table[key] = value.get<std::int64_t>();
        else if (value.is_number_float()) table[key] = value.get<double>();
        else if (value.is_string()) table[key] = value.get<std::string>();
        else table[key] = value;
    }
    return table;
}

} // namespace Hexling::Core::Serialization
