#pragma once

// VuStaticVariables: the tuning table of the whole game (energy limits, deck sizes, battle
// timings, rewards, notification delays...). Every value is authored as text under a name in
// "StaticData/StaticVariables" and read by name through typed getters at the moment of use.
// A missing name never stops the caller: it is logged and answered with a fixed neutral value.
// Numbers are read in the invariant form (a dot decimal mark) whatever the device language.
// A plain singleton filled by VuStaticVariablesModule; main thread. Trap: never cache the
// table object: a module reload or the soft reset replaces it.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "core/json/IJsonSerializer.h"
#include "core/base/VuLogger.h"
#include "core/text/VuTextTools.h"
#include "core/json/JsonRecord.h"
#include "core/loader/VuSingletonBase.h"

namespace Pemble::Core {

// One authored pair of the data file.
struct VuStaticVariableData {
    std::string key;    // compared exactly (ordinal, case-sensitive)
    std::string value;  // the value as text; lists and records as JSON text inside the text
};
ZEPH_JSON_RECORD(VuStaticVariableData, key, value)

class VuStaticVariables : public Hexling::Core::VuSingletonBase<VuStaticVariables> {
public:
    static constexpr std::int32_t DEFAULT_INT = -842150451;  // 0xCDCDCDCD
    static constexpr float DEFAULT_FLOAT = std::numeric_limits<float>::quiet_NaN();
    static constexpr double DEFAULT_DOUBLE = std::numeric_limits<double>::quiet_NaN();
    static constexpr bool DEFAULT_BOOL = false;

    VuStaticVariables();

    // Changes with every pair added (and differs between tables): what was read from the
    // table under one value still holds.
    std::uint64_t generation() const { return m_generation; }

    // Adds a pair; false (and nothing changes) when the name is already present: the first wins.
    bool AddPair(const std::string& key, const std::string& value);
    bool AddPair(const VuStaticVariableData& pair) { return AddPair(pair.key, pair.value); }

    // The installed table's value, or the missing-value answer while no table is installed.
    static std::int32_t InstalledInt(std::string_view key);
    static float InstalledFloat(std::string_view key);

    std::int32_t GetInt(std::string_view key) const;           // DEFAULT_INT when missing
    float GetFloat(std::string_view key) const;                // NaN when missing or not a float
    double GetDouble(std::string_view key) const;              // NaN when missing or not a double
    bool GetBool(std::string_view key) const;                  // false when missing or not a boolean
    std::optional<std::string> GetString(std::string_view key) const;  // none when missing
    // The text read as a JSON list of texts; none when missing, null or malformed (logged).
    std::optional<std::vector<std::string>> GetStringList(std::string_view key) const;
    // The text read as a JSON list of T; none when missing (logged) or unreadable (not logged).
    template <class T>
    std::optional<std::vector<T>> GetList(std::string_view key) const;
    // The member named by the text (any letter case) or given by its number; the zero value
    // when missing or unknown (both logged).
    template <class E>
    E GetEnum(std::string_view key) const;

    bool TryGetInt(std::string_view key, std::int32_t& value, std::int32_t fallback = 0) const;
    bool TryGetFloat(std::string_view key, float& value, float fallback = 0) const;
    bool TryGetDouble(std::string_view key, double& value, double fallback = 0) const;
    bool TryGetBool(std::string_view key, bool& value, bool fallback = false) const;
    bool TryGetString(std::string_view key, std::string& value, std::string fallback = {}) const;
    // False when missing, null or malformed (malformed text is logged); nothing else logged.
    bool TryGetStringList(std::string_view key, std::optional<std::vector<std::string>>& list) const;
    template <class T>
    bool TryGetType(std::string_view key, T& value, T fallback = T{}) const;

    std::size_t size() const { return m_stringVariables.size(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
    };
    template <class V>
    using Map = std::unordered_map<std::string, V, Hash, std::equal_to<>>;

    template <class V>
    static const V* Find(const Map<V>& map, std::string_view key) {
        const auto it = map.find(key);
        return it == map.end() ? nullptr : &it->second;
    }
    static void LogUnknownKey(std::string_view key);
    static void LogUnableToConvert(std::string_view text, std::string_view typeName);
    static std::optional<std::int64_t> ParseWholeNumber(std::string_view text);
    template <class T>
    static std::optional<T> ReadJson(const std::string& text);
    static std::optional<std::vector<std::string>> ReadStringList(std::string_view key, const std::string& text,
                                                                  bool& malformed);

    std::uint64_t m_generation = 0;
    Map<std::string> m_stringVariables;
    Map<std::int32_t> m_intVariables;
    Map<float> m_floatVariables;
    Map<double> m_doubleVariables;
    Map<bool> m_boolVariables;
};

// ---- templates ----

template <class T>
std::optional<T> VuStaticVariables::ReadJson(const std::string& text) {
    const auto& serializer = Hexling::Core::VuTextTools::jsonSerializer;
    if (!serializer) return std::nullopt;
    try {
        return serializer->Deserialize<T>(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

template <class T>
std::optional<std::vector<T>> VuStaticVariables::GetList(std::string_view key) const {
    const std::string* text = Find(m_stringVariables, key);
    if (!text) {
        LogUnknownKey(key);
        return std::nullopt;
    }
    return ReadJson<std::vector<T>>(*text);
}

template <class E>
E VuStaticVariables::GetEnum(std::string_view key) const {
    static_assert(std::is_enum_v<E>, "GetEnum reads enumerations");
    const std::string* text = Find(m_stringVariables, key);
    if (!text) {
        LogUnknownKey(key);
        return E{};
    }
    if (auto named = Hexling::Core::Json::EnumFromName<E>(*text)) return *named;
    if (auto number = ParseWholeNumber(*text)) return static_cast<E>(*number);
    LogUnableToConvert(*text, Hexling::Core::Json::TypeNameOf<E>());
    return E{};
}

template <class T>
bool VuStaticVariables::TryGetType(std::string_view key, T& value, T fallback) const {
    const std::string* text = Find(m_stringVariables, key);
    if (text) {
        if (auto read = ReadJson<T>(*text)) {
            value = std::move(*read);
            return true;
        }
    }
    value = std::move(fallback);
    return false;
}

}  // namespace Pemble::Core
