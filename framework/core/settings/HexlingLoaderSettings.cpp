/*
 * Keeps the descriptors that module classes register and refreshes saved loader records from them.
 * LoadTypeInfo resolves a record's class by name in the type registry, falls back to the GUID
 * table, then copies the class's descriptor data over the record. The GUID table is built from the
 * descriptors on first need and dropped by each registration, so later look-ups include the
 * newcomer. The platform tests compare a record's own lists with the current platform name.
 */
#include "core/settings/HexlingLoaderSettings.h"

#include "core/base/HashedString.h"
#include "core/base/VuLogger.h"
#include "core/reflection/TypeRegistry.h"
#include "core/settings/VuPlatformConstants.h"

#include <algorithm>
#include <map>

namespace Hexling::Core {

namespace {
// An unset guidTable means "not built yet", which differs from a built table that happens to be
// empty. Its type pointers are borrowed from the registry.
struct DescriptorState {
    std::vector<std::pair<std::string, VuModuleDescriptor>> descriptors;   // registration order
    std::optional<std::map<std::string, const TypeInfo*>> guidTable;
};

// A function-local static is constructed on first call, so registrations made during static
// initialisation find it ready.
DescriptorState& descriptors() {
    static DescriptorState state;
    return state;
}

// A missing value matches nothing, so an unmapped platform fails the test instead of matching some
// entry.
bool Contains(const std::vector<std::string>& list, const std::optional<std::string>& value) {
    return value && std::find(list.begin(), list.end(), *value) != list.end();
}

// Descriptors without a GUID, and classes that are unregistered or abstract, get no entry. When
// two classes share a GUID, the one registered first keeps it and the second is only logged.
void BuildGuidLookupTable() {
    auto& state = descriptors();
    if (state.guidTable) return;
    state.guidTable.emplace();
    for (const auto& [name, descriptor] : state.descriptors) {
        if (descriptor.guid.empty()) continue;
        const TypeInfo* type = TypeRegistry::Instance().FindByFullName(name);
        if (!type || type->isAbstract()) continue;
        auto [it, added] = state.guidTable->emplace(descriptor.guid, type);
        if (!added) VuLogger::LogError("The type `" + name + "` is reusing the GUID `" + descriptor.guid + "`");
    }
}
} // namespace

void VuModuleDescriptors::Register(const std::string& fullyQualifiedName, VuModuleDescriptor descriptor) {
    // An empty list becomes {"*"}, while an absent one stays absent, which makes LoadTypeInfo
    // leave the record's own list alone.
    if (descriptor.supportedPlatforms && descriptor.supportedPlatforms->empty())
        descriptor.supportedPlatforms = std::vector<std::string>{VuPlatformConstants::ANY};
    descriptors().descriptors.emplace_back(fullyQualifiedName, std::move(descriptor));
    descriptors().guidTable.reset();
}

// The result points into the vector, so a later Register may invalidate it; use it at once.
const VuModuleDescriptor* VuModuleDescriptors::Find(const std::string& fullyQualifiedName) {
    for (const auto& [name, descriptor] : descriptors().descriptors)
        if (name == fullyQualifiedName) return &descriptor;
    return nullptr;
}

const TypeInfo* VuModuleDescriptors::FindTypeByGuid(const std::string& guid) {
    BuildGuidLookupTable();
    auto it = descriptors().guidTable->find(guid);
    return it == descriptors().guidTable->end() ? nullptr : it->second;
}

void VuModuleDescriptors::ResetForTests() { descriptors() = DescriptorState{}; }

// An empty enabledPlatforms list enables nothing, unlike supportedPlatforms below. With {"iOS"} on
// Android neither the name nor "*" is found, so the answer is false even when isEnabled is set.
bool HexlingLoaderSettings::ModuleInfo::IsEnabledForCurrentPlatform() const {
    if (Contains(enabledPlatforms, VuPlatformConstants::GetCurrentPlatform(true))) return isEnabled;
    return isEnabled && Contains(enabledPlatforms, std::string(VuPlatformConstants::ANY));
}

// Both platform names are tried because in the editor they differ: "Unknown" and "Editor".
bool HexlingLoaderSettings::ModuleInfo::IsCurrentPlatformSupported() const {
    return supportedPlatforms.empty() || Contains(supportedPlatforms, std::string(VuPlatformConstants::ANY)) ||
           Contains(supportedPlatforms, VuPlatformConstants::GetCurrentPlatform(false)) ||
           Contains(supportedPlatforms, VuPlatformConstants::GetCurrentPlatform(true));
}

bool HexlingLoaderSettings::ModuleInfo::LoadTypeInfo() {
    BuildGuidLookupTable();
    // Nothing to do while name and GUID are those of the last refresh. An unresolved type is
    // looked up again on each call.
    if (moduleType && m_lastKnownGUID == guid && m_lastKnownType == fullyQualifiedName) return false;
    description.clear();
    iconPath.clear();
    readableName = fullyQualifiedName.empty() ? "Unknown" : fullyQualifiedName;
    symbols.clear();
    moduleType = TypeRegistry::Instance().FindByFullName(fullyQualifiedName);
    // The GUID still finds a class whose name has changed since the record was saved.
    if (!moduleType && !guid.empty()) moduleType = VuModuleDescriptors::FindTypeByGuid(guid);
    const VuModuleDescriptor* descriptor = moduleType ? VuModuleDescriptors::Find(moduleType->fullName()) : nullptr;
    if (!moduleType || !descriptor) {
        m_lastKnownType = fullyQualifiedName;
        m_lastKnownGUID = guid;
        return false;
    }
    bool changed = false;
    if (fullyQualifiedName != moduleType->fullName()) {
        VuLogger::LogWarning("Updating module `" + fullyQualifiedName + "` to new fully qualified name `" +
                             moduleType->fullName() + "`");
        fullyQualifiedName = moduleType->fullName();
        changed = true;
    }
    if (descriptor->name) readableName = *descriptor->name;
    if (descriptor->description) description = *descriptor->description;
    if (descriptor->icon) iconPath = *descriptor->icon;
    // Empty pieces are kept: "A;B" gives {"A", "B"} and "A;" gives {"A", ""}.
    if (descriptor->symbols && !descriptor->symbols->empty()) {
        std::string current;
        for (char c : *descriptor->symbols) {
            if (c == ';') { symbols.push_back(current); current.clear(); }
            else current += c;
        }
        // The last piece has no ";" after it, so the loop has not stored it.
        symbols.push_back(current);
    }
    if (!descriptor->guid.empty()) guid = descriptor->guid;
    if (descriptor->supportedPlatforms && *descriptor->supportedPlatforms != supportedPlatforms) {
        VuLogger::LogWarning("Updating module `" + fullyQualifiedName + "` supported platform list");
        supportedPlatforms = *descriptor->supportedPlatforms;
        changed = true;
    }
    // Remembered after the updates above, so the next call compares against the corrected name and
    // GUID.
    m_lastKnownType = fullyQualifiedName;
    m_lastKnownGUID = guid;
    return changed;
}

const HexlingLoaderSettings::ModuleInfo* HexlingLoaderSettings::FindModuleInfo(const TypeInfo& type) const {
    for (const auto& module : modules)
        if (module.fullyQualifiedName == type.fullName()) return &module;
    return nullptr;
}

const HexlingLoaderSettings::ModuleInfo* HexlingLoaderSettings::FindModuleInfo(const std::string& fullyQualifiedName,
                                                                               const std::string& guid) const {
    const HashedString name(fullyQualifiedName), id(guid);
    for (const auto& module : modules)
        if (HashedString(module.fullyQualifiedName) == name && HashedString(module.guid) == id) return &module;
    return nullptr;
}

HexlingLoaderSettings HexlingLoaderSettings::FromJson(const nlohmann::json& json) {
    HexlingLoaderSettings settings;
    Json::Read(json, settings);
    return settings;
}

} // namespace Hexling::Core
