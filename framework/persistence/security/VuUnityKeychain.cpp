/*
 * Looks up and edits named text entries in a flat list and converts that list to and from its
 * settings JSON.
 */
#include "persistence/security/VuUnityKeychain.h"

namespace Hexling::Unity::Security {

std::optional<std::string> VuUnityKeychain::GetKey(std::string_view name) const {
    for (const Entry& entry : keys) {
        // With duplicate names the first entry wins, as in SetKey. An entry with an empty value
        // returns an empty string, not none.
        if (entry.name == name) return entry.value;
    }
    return std::nullopt;
}

void VuUnityKeychain::SetKey(std::string_view name, std::string value) {
    for (Entry& entry : keys) {
        if (entry.name == name) {
            entry.value = std::move(value);
            return;
        }
    }
    keys.push_back(Entry{std::string(name), std::move(value)});
}

// Clears the list first, so JSON of another shape leaves the keychain empty. Elements that are not
// objects are skipped; a missing or non-string field stays empty but its entry is kept.
void from_json(const nlohmann::json& json, VuUnityKeychain& keychain) {
    keychain.keys.clear();
    if (!json.is_object()) return;
    const auto found = json.find("keys");
    if (found == json.end() || !found->is_array()) return;
    for (const auto& item : *found) {
        if (!item.is_object()) continue;
        VuUnityKeychain::Entry entry;
        if (auto name = item.find("name"); name != item.end() && name->is_string()) entry.name = name->get<std::string>();
        if (auto value = item.find("value"); value != item.end() && value->is_string()) entry.value = value->get<std::string>();
        keychain.keys.push_back(std::move(entry));
    }
}

// Writes the array even when there are no entries, giving {"keys":[]}.
void to_json(nlohmann::json& json, const VuUnityKeychain& keychain) {
    json = nlohmann::json::object();
    auto& keys = json["keys"] = nlohmann::json::array();
    for (const auto& entry : keychain.keys) keys.push_back({{"name", entry.name}, {"value", entry.value}});
}

} // namespace Hexling::Unity::Security
