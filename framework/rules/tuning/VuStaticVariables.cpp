/*
 * Keeps a table of tuning values that arrive as text and are read by key as numbers, booleans,
 * strings or string lists. AddPair parses each text once into a map per type, so the scalar
 * getters only look up; string lists are deserialised again on each call. The Get methods log a
 * miss and return a default or nullopt, while the TryGet methods report a miss through their
 * result. Each accepted pair also gives the table a new generation number, and the Installed
 * helpers read from whatever table instance() returns.
 */
#include "rules/tuning/VuStaticVariables.h"

#include <atomic>
#include <charconv>

#include "rules/tuning/VuInvariantNumber.h"

namespace Pemble::Core {

using Hexling::Core::VuLogger;

void VuStaticVariables::LogUnknownKey(std::string_view key) {
    VuLogger::LogError("[StaticVariable] Unknown key \"" + std::string(key) + "\"");
}

void VuStaticVariables::LogUnableToConvert(std::string_view text, std::string_view typeName) {
    VuLogger::LogError("[StaticVariable] Unable to convert \"" + std::string(text) + "\" to a " + std::string(typeName));
}

// Stricter than ParseIntRule: the whole text must be a number that fits 64 bits. "1.5" and "12abc"
// give nullopt here, where the integer rule would give 1 and 12. Only spaces are trimmed, and the
// "+" is removed because std::from_chars does not accept it.
std::optional<std::int64_t> VuStaticVariables::ParseWholeNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

namespace {
// One counter for every table, so two tables never share a value.
std::uint64_t NextGeneration() {
    // The atomic increment keeps numbers distinct even when tables are built on several threads.
    // The first number handed out is 1.
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}
}  // namespace

VuStaticVariables::VuStaticVariables() : m_generation(NextGeneration()) {}

// The first value of a key wins; a duplicate returns false and leaves the maps and the generation
// untouched. A text enters only the maps it parses for: "1.5" is stored as float, double, int 1
// and string but not as bool, while "true" is stored as bool, int 0 and string.
bool VuStaticVariables::AddPair(const std::string& key, const std::string& value) {
    // The string map can stand for the whole table in this test because every accepted pair is
    // stored there, whatever its text.
    if (m_stringVariables.contains(key)) return false;
    m_generation = NextGeneration();
    if (auto f = VuInvariantNumber::ParseFloat(value)) m_floatVariables.emplace(key, *f);
    if (auto d = VuInvariantNumber::ParseDouble(value)) m_doubleVariables.emplace(key, *d);
    if (auto b = VuInvariantNumber::ParseBool(value)) m_boolVariables.emplace(key, *b);
    m_intVariables.emplace(key, VuInvariantNumber::ParseIntRule(value));
    m_stringVariables.emplace(key, value);
    return true;
}

// Without an installed table the default comes back with no log entry; with one, a miss is logged
// by GetInt.
std::int32_t VuStaticVariables::InstalledInt(std::string_view key) {
    const auto table = instance();
    return table ? table->GetInt(key) : DEFAULT_INT;
}

float VuStaticVariables::InstalledFloat(std::string_view key) {
    const auto table = instance();
    return table ? table->GetFloat(key) : DEFAULT_FLOAT;
}

// AddPair stores an int for every key, so a miss here means the key itself is absent. Text that is
// not a number, such as "abc", gives 0 with no error.
std::int32_t VuStaticVariables::GetInt(std::string_view key) const {
    if (const auto* v = Find(m_intVariables, key)) return *v;
    LogUnknownKey(key);
    return DEFAULT_INT;
}

// A miss has two causes: the key is absent, or its text did not parse as a float, as with "true".
// Both log the same message. GetDouble and GetBool work the same way with their own maps.
float VuStaticVariables::GetFloat(std::string_view key) const {
    if (const auto* v = Find(m_floatVariables, key)) return *v;
    LogUnknownKey(key);
    return DEFAULT_FLOAT;
}

double VuStaticVariables::GetDouble(std::string_view key) const {
    if (const auto* v = Find(m_doubleVariables, key)) return *v;
    LogUnknownKey(key);
    return DEFAULT_DOUBLE;
}

bool VuStaticVariables::GetBool(std::string_view key) const {
    if (const auto* v = Find(m_boolVariables, key)) return *v;
    LogUnknownKey(key);
    return DEFAULT_BOOL;
}

std::optional<std::string> VuStaticVariables::GetString(std::string_view key) const {
    if (const auto* v = Find(m_stringVariables, key)) return *v;
    LogUnknownKey(key);
    return std::nullopt;
}

std::optional<std::vector<std::string>> VuStaticVariables::GetStringList(std::string_view key) const {
    const std::string* text = Find(m_stringVariables, key);
    if (!text) {
        LogUnknownKey(key);
        return std::nullopt;
    }
    bool malformed = false;
    auto list = ReadStringList(key, *text, malformed);
    // The malformed flag prevents a second log entry, since ReadStringList has already reported
    // that case. A missing serializer also arrives here as no list without the flag.
    if (!list && !malformed) LogUnknownKey(key);  // a text that reads as null
    return list;
}

// The list is cleared first, so a failed call never leaves the caller with old entries. An absent
// key is silent, but malformed text is still logged by ReadStringList. An empty JSON list counts
// as success.
bool VuStaticVariables::TryGetStringList(std::string_view key, std::optional<std::vector<std::string>>& list) const {
    list.reset();
    const std::string* text = Find(m_stringVariables, key);
    if (!text) return false;
    bool malformed = false;
    list = ReadStringList(key, *text, malformed);
    return list.has_value();
}

std::optional<std::vector<std::string>> VuStaticVariables::ReadStringList(std::string_view key, const std::string& text,
                                                                          bool& malformed) {
    malformed = false;
    const auto& serializer = Hexling::Core::VuTextTools::jsonSerializer;
    if (!serializer) return std::nullopt;
    try {
        // The optional inside the call lets a JSON null come back as no list without an exception,
        // which keeps it distinct from malformed text.
        return serializer->Deserialize<std::optional<std::vector<std::string>>>(text);
    } catch (const std::exception& failure) {
        // A malformed list is a data fault: report it and answer as absent rather than
        // failing the caller, which is usually UI or battle code with no way to recover.
        malformed = true;
        VuLogger::LogError("[StaticVariable] The value of \"" + std::string(key) +
                           "\" is not a JSON list of texts: " + failure.what());
        return std::nullopt;
    }
}

// The output is written on both paths, so it never keeps its earlier value. Only the return value
// tells a stored number from an equal fallback. The other scalar TryGet methods follow the same
// pattern.
bool VuStaticVariables::TryGetInt(std::string_view key, std::int32_t& value, std::int32_t fallback) const {
    const auto* v = Find(m_intVariables, key);
    value = v ? *v : fallback;
    return v != nullptr;
}

bool VuStaticVariables::TryGetFloat(std::string_view key, float& value, float fallback) const {
    const auto* v = Find(m_floatVariables, key);
    value = v ? *v : fallback;
    return v != nullptr;
}

bool VuStaticVariables::TryGetDouble(std::string_view key, double& value, double fallback) const {
    const auto* v = Find(m_doubleVariables, key);
    value = v ? *v : fallback;
    return v != nullptr;
}

// Only the words true and false are stored as bool, so a key whose text is "1" returns false here
// and yields the fallback.
bool VuStaticVariables::TryGetBool(std::string_view key, bool& value, bool fallback) const {
    const auto* v = Find(m_boolVariables, key);
    value = v ? *v : fallback;
    return v != nullptr;
}

bool VuStaticVariables::TryGetString(std::string_view key, std::string& value, std::string fallback) const {
    const auto* v = Find(m_stringVariables, key);
    value = v ? *v : std::move(fallback);
    return v != nullptr;
}

}  // namespace Pemble::Core
