#pragma once
// The login module's settings asset "PlayFab/VuPlayFabSettings": the backend
// title, the authentication sources in the order the login cycle tries them, and
// the module's switches. Each source is an entry with its type name, its asset
// name and its policy flags. An entry of an unknown type is logged and left out.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/login/VuAuthenticationSource.h"

namespace Hexling::Unity::PlayFab {

struct VuPlayFabSettings {
    static constexpr const char* RESOURCE_PATH = "PlayFab/VuPlayFabSettings";

    std::optional<std::string> titleID;
    bool preventIDChangeOnLogin = false;
    std::vector<std::shared_ptr<VuAuthenticationSource>> authenticationSources;
    bool downloadLiveOpsStatement = false;
    bool downloadCatalogueOnStart = true;
    bool reconnectIfLostConnect = true;
    bool allowCloudSavesInEditor = false;
    float reconnectDelay = 30.0f;

    static std::shared_ptr<VuPlayFabSettings> FromJson(const nlohmann::json& json);   // null when it is not an object
    static std::shared_ptr<VuPlayFabSettings> Load();                                 // from the resources; null when missing or malformed
};

} // namespace Hexling::Unity::PlayFab
