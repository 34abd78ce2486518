#pragma once
// Save groups: named parts of the flat save database, for destinations that
// keep each part as its own text. With no registered save key every entry
// falls into the one group "bulk-save-data".
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "persistence/save/VuSaveDatabase.h"

namespace Hexling::Core::Serialization {

class VuSaveGroup {
public:
    std::optional<std::string> saveGroupKey;                              // the group's key
    std::shared_ptr<nlohmann::json> data = std::make_shared<nlohmann::json>(nlohmann::json::object());  // its entries

    // Same object, same entry map, or equal key and entries of equal value.
    bool Equals(const VuSaveGroup& other) const;
    bool operator==(const VuSaveGroup& other) const { return Equals(other); }
    std::string ToString() const { return "[VuSaveGroup]"; }
};

class VuSaveGroupFactory {
public:
    std::map<std::string, std::string> saveKeyToGroupKey;   // registered assignments
    std::set<std::string> registeredGroupKeys;              // every group key named by a registration
    std::string miscSaveKey = "bulk-save-data";             // the group of every unassigned key

    void RegisterSaveKey(const std::string& saveKey, const std::string& groupKey);  // a later one replaces
    bool IsGroupKeyRegistered(const std::string& groupKey) const;                    // misc key included
    std::vector<std::string> GetRegisteredKeys() const;                              // misc key excluded
    // Every entry of `data` in exactly one group; empty for none or an empty database.
    std::map<std::string, VuSaveGroup> ConstructSaveGroups(const VuSaveDatabase* data) const;
};

} // namespace Hexling::Core::Serialization
