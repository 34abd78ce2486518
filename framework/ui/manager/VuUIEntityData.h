#pragma once
// VuUIEntityData: the definition of one screen or popup kind, registered with
// the UI manager by id and copied wherever it is passed. Read from the JSON
// entity list ("StaticData/Prototypes") and the "UISettings" asset.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/json/JsonRecord.h"

namespace Pemble::Unity::UI {

struct VuUIEntityData {
    enum class Visibility : std::int32_t { Ignore = 0, Always = 1, Newest = 2, FrontOfLayer = 3, Never = 4 };
    ZEPH_JSON_NESTED_ENUM(Visibility, Ignore, Always, Newest, FrontOfLayer, Never)

    std::string id;                                           // "ui_simple_yesno_popup"; an empty id is never registered
    std::string category;                                     // group name for DespawnCategory
    Visibility visibility = Visibility::Ignore;               // the visibility rule
    std::string prefabPath;                                   // the object template's path
    std::string layerURI;                                     // "ui://Fullscreen/Popups.layer"
    std::string contentBlockerURI;                            // "ui://Fullscreen/Popups/Shade.blocker" or empty
    std::optional<std::map<std::string, std::string>> metaData;   // free pairs, unread by the framework
};

// The "UISettings" settings asset.
struct VuUIManagerSettings {
    static constexpr const char* RESOURCE_PATH = "UISettings";
    static constexpr const char* DEFAULT_ASSET_PATH = "Assets/Resources/UISettings.asset";

    std::string entityListResourceID = "StaticData/Prototypes";   // the JSON entity list; empty for none
    std::vector<VuUIEntityData> entitiesToRegister;               // authored definitions
    std::vector<std::string> blockersToRegister;                  // template paths of content blockers

    static VuUIManagerSettings FromJson(const nlohmann::json& json);
};

ZEPH_JSON_RECORD(VuUIEntityData, id, category, visibility, prefabPath, layerURI, contentBlockerURI, metaData)
ZEPH_JSON_RECORD(VuUIManagerSettings, entityListResourceID, entitiesToRegister, blockersToRegister)

} // namespace Pemble::Unity::UI
