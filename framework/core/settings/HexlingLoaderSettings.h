#pragma once
// The loader-settings asset: one record per plain module class the loader
// creates at start-up (type name, GUID, enabled flag, priority, platforms).
// At run time only a record's platform test, type name and priority matter;
// refreshing a record from its class's descriptors serves authoring tools.

#include "core/json/JsonRecord.h"

#include <optional>
#include <string>
#include <vector>

namespace Hexling::Core {

class TypeInfo;

// Descriptor data a module class carries for authoring tools.
struct VuModuleDescriptor {
    std::string guid;                        // canonical GUID text
    std::optional<std::string> name;
    std::optional<std::string> description;
    std::optional<std::string> icon;
    std::optional<std::string> symbols;      // build symbols separated by ";"
    std::optional<int> priority;             // default priority for a new record
    std::optional<std::vector<std::string>> supportedPlatforms; // empty list means {"*"}
    bool enabledByDefault = false;
};

struct VuModuleDescriptors {
    // Attaches descriptors to a class by its full name; call once per class.
    static void Register(const std::string& fullyQualifiedName, VuModuleDescriptor descriptor);
    static const VuModuleDescriptor* Find(const std::string& fullyQualifiedName);
    static const TypeInfo* FindTypeByGuid(const std::string& guid);   // from the GUID table, built on first need
    static void ResetForTests();
};

class HexlingLoaderSettings {
public:
    struct ModuleInfo {
        std::string fullyQualifiedName;
        std::string guid;
        bool isEnabled = false;
        int priority = 0;
        std::vector<std::string> enabledPlatforms;
        std::vector<std::string> supportedPlatforms;
        bool platformIOS = false;
        bool platformAndroid = false;
        bool platformEditor = false;

        // In memory only.
        const TypeInfo* moduleType = nullptr;
        std::string readableName, description, iconPath;
        std::vector<std::string> symbols;

        bool IsEnabledForCurrentPlatform() const;
        bool IsCurrentPlatformSupported() const;
        bool LoadTypeInfo();                 // true when a saved field changed
        ModuleInfo Clone() const { return *this; }

    private:
        std::string m_lastKnownType;
        std::string m_lastKnownGUID;
    };

    std::vector<ModuleInfo> modules;

    const ModuleInfo* FindModuleInfo(const TypeInfo& type) const;
    const ModuleInfo* FindModuleInfo(const std::string& fullyQualifiedName, const std::string& guid) const;

    static HexlingLoaderSettings FromJson(const nlohmann::json& json);   // settings-asset reader
};

ZEPH_JSON_RECORD(HexlingLoaderSettings::ModuleInfo, fullyQualifiedName, guid, isEnabled, priority, enabledPlatforms,
                 supportedPlatforms, platformIOS, platformAndroid, platformEditor)
ZEPH_JSON_RECORD(HexlingLoaderSettings, modules)

} // namespace Hexling::Core
