/*
 * Turns the JSON settings asset into a VuPlayFabSettings object. Load fetches the resource and
 * hands it to FromJson, which fills a default-constructed object field by field through Read, so a
 * missing or mistyped switch costs only that one value. Authentication sources are created from
 * their type names and then filled the same way.
 */
#include "backend/login/VuPlayFabSettings.h"

#include "core/base/VuLogger.h"
#include "engine/resources/Resources.h"

namespace Hexling::Unity::PlayFab {

namespace {
// Leaves the field untouched when the key is absent or null, so the value it already holds acts as
// the default. A whole number converts to a float field: "reconnectDelay": 5 gives 5.0, while "5"
// in quotes is logged and 30 stays.
template <class T>
void Read(const nlohmann::json& json, const char* key, T& field) {
    auto it = json.find(key);
    if (it == json.end() || it->is_null()) return;
    try {
        it->get_to(field);
    } catch (const nlohmann::json::exception&) {
        Hexling::Core::VuLogger::LogErrorFormat("PlayFab", "[VuPlayFabSettings] The field \"{0}\" has the wrong type; keeping its default", key);
    }
}
} // namespace

std::shared_ptr<VuPlayFabSettings> VuPlayFabSettings::FromJson(const nlohmann::json& json) {
    // Without this check an array or a plain value would pass as settings made of defaults alone.
    if (!json.is_object()) return nullptr;
    auto settings = std::make_shared<VuPlayFabSettings>();
    // Only a string is taken; anything else leaves the title unset without a log line.
    if (auto it = json.find("titleID"); it != json.end() && it->is_string()) settings->titleID = it->get<std::string>();
    Read(json, "preventIDChangeOnLogin", settings->preventIDChangeOnLogin);
    Read(json, "downloadLiveOpsStatement", settings->downloadLiveOpsStatement);
    Read(json, "downloadCatalogueOnStart", settings->downloadCatalogueOnStart);
    Read(json, "reconnectIfLostConnect", settings->reconnectIfLostConnect);
    Read(json, "allowCloudSavesInEditor", settings->allowCloudSavesInEditor);
    Read(json, "reconnectDelay", settings->reconnectDelay);
    const auto sources = json.find("authenticationSources");
    if (sources == json.end() || !sources->is_array()) return settings;
    for (const auto& entry : *sources) {
        if (!entry.is_object()) {
            settings->authenticationSources.push_back(nullptr);   // a missing source: the cycle skips it
            continue;
        }
        const std::string type = entry.value("type", std::string());
        auto source = VuAuthenticationSource::CreateByTypeName(type);
        if (!source) {
            Hexling::Core::VuLogger::LogErrorFormat("PlayFab", "[VuPlayFabSettings] Unknown authentication source type \"{0}\"", type);
            // The null holds the entry's place: a list of known, unknown, known gives three
            // elements with a null in the middle.
            settings->authenticationSources.push_back(nullptr);
            continue;
        }
        // Flags missing from the entry keep the values the new source was created with.
        Read(entry, "name", source->name);
        Read(entry, "allowAccountCreation", source->allowAccountCreation);
        Read(entry, "allowCloudSaves", source->allowCloudSaves);
        Read(entry, "canAbortFromCloudConflict", source->canAbortFromCloudConflict);
        Read(entry, "allowInDevelopmentBuilds", source->allowInDevelopmentBuilds);
        Read(entry, "allowFallThroughIfFailed", source->allowFallThroughIfFailed);
        Read(entry, "relinkToNewAccounts", source->relinkToNewAccounts);
        Read(entry, "connectTimeoutSeconds", source->connectTimeoutSeconds);
        settings->authenticationSources.push_back(std::move(source));
    }
    return settings;
}

std::shared_ptr<VuPlayFabSettings> VuPlayFabSettings::Load() {
    auto json = Engine::Resources::Load<nlohmann::json>(RESOURCE_PATH);
    return json ? FromJson(*json) : nullptr;
}

} // namespace Hexling::Unity::PlayFab
