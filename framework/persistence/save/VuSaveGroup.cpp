/*
 * Splits the flat database into groups and compares groups by content. ConstructSaveGroups uses
 * the assignments made by RegisterSaveKey and copies each value, so changing a group leaves the
 * database as it was.
 */
#include "persistence/save/VuSaveGroup.h"

namespace Hexling::Core::Serialization {

bool VuSaveGroup::Equals(const VuSaveGroup& other) const {
    // This compares pointers: groups sharing one map, or both without a map, are equal even if
    // their keys differ.
    if (this == &other || data == other.data) return true;
    if (!data || !other.data) return false;
    // With equal sizes, finding every entry of one map in the other is enough.
    if (data->size() != other.data->size() || saveGroupKey != other.saveGroupKey) return false;
    for (const auto& [key, value] : data->items()) {
        const auto found = other.data->find(key);
        if (found == other.data->end() || *found != value) return false;
    }
    return true;
}

void VuSaveGroupFactory::RegisterSaveKey(const std::string& saveKey, const std::string& groupKey) {
    // Moving a key from "g1" to "g2" leaves "g1" in registeredGroupKeys.
    saveKeyToGroupKey[saveKey] = groupKey;
    registeredGroupKeys.insert(groupKey);
}

bool VuSaveGroupFactory::IsGroupKeyRegistered(const std::string& groupKey) const {
    return groupKey == miscSaveKey || registeredGroupKeys.contains(groupKey);
}

std::vector<std::string> VuSaveGroupFactory::GetRegisteredKeys() const {
    return {registeredGroupKeys.begin(), registeredGroupKeys.end()};
}

std::map<std::string, VuSaveGroup> VuSaveGroupFactory::ConstructSaveGroups(const VuSaveDatabase* data) const {
    std::map<std::string, VuSaveGroup> groups;
    if (!data || data->Empty()) return groups;
    for (const auto& [key, value] : data->Entries().items()) {
        const auto assigned = saveKeyToGroupKey.find(key);
        const std::string& groupKey = assigned == saveKeyToGroupKey.end() ? miscSaveKey : assigned->second;
        // Only a new group key creates a group, so groups without entries do not appear in the
        // result.
        auto [group, created] = groups.try_emplace(groupKey);
        if (created) group->second.saveGroupKey = groupKey;
        (*group->second.data)[key] = value;
    }
    return groups;
}

} // namespace Hexling::Core::Serialization
