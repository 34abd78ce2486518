#pragma once
// VuUnityKeychain: the authored settings asset that carries key material as
// named text entries ("Key" and "IV", each the Base64 text of raw bytes).
// The values are project data read from the settings; the code holds none.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Hexling::Unity::Security {

class VuUnityKeychain {
public:
    struct Entry {
        std::string name;
        std::string value;
    };

    std::vector<Entry> keys;   // ordered entries as authored

    std::optional<std::string> GetKey(std::string_view name) const;   // value of the first entry of that name
    void SetKey(std::string_view name, std::string value);             // replaces the first such entry or appends
};

// Settings JSON form: {"keys":[{"name":"Key","value":"..."}, ...]}.
void from_json(const nlohmann::json& json, VuUnityKeychain& keychain);
void to_json(nlohmann::json& json, const VuUnityKeychain& keychain);

} // namespace Hexling::Unity::Security
