/*
 * Reads tuning values by key from the current table, which is fetched anew at each call so that a
 * replaced table takes effect at once. Without a table the miss is logged and the caller gets the
 * default int, an empty string or no JSON.
 */
#include "cards/CardTuning.h"

#include "core/base/VuLogger.h"
#include "rules/tuning/VuStaticVariables.h"

namespace Zeph::CardTuning {

using Pemble::Core::VuStaticVariables;

namespace {
// The tuning table, or none (logged) before it has been created.
std::shared_ptr<VuStaticVariables> Table(const char* key) {
    auto table = VuStaticVariables::instance();
    if (!table) {
        Hexling::Core::VuLogger::LogErrorFormat("Character", "[CharacterManager] No tuning table to read \"{0}\" from", key);
    }
    return table;
}
}  // namespace

int GetInt(const char* key) {
    auto table = Table(key);
    return table ? table->GetInt(key) : VuStaticVariables::DEFAULT_INT;
}

std::string GetString(const char* key) {
    auto table = Table(key);
    if (!table) return {};
    // An absent value and an empty one look the same to the caller.
    return table->GetString(key).value_or(std::string());
}

std::optional<nlohmann::json> GetJson(const char* key) {
    auto table = Table(key);
    if (!table) return std::nullopt;
    auto text = table->GetString(key);
    if (!text) return std::nullopt;
    // The false argument turns parse exceptions off; broken text comes back as a discarded value,
    // tested next.
    auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded()) {
        Hexling::Core::VuLogger::LogErrorFormat("Character", "[CharacterManager] The tuning value \"{0}\" is not valid JSON", key);
        return std::nullopt;
    }
    return parsed;
}

}  // namespace Zeph::CardTuning
