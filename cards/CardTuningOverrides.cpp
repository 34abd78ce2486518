/*
 * Keeps the overrides in one static map, created on first use; setting a key again replaces its
 * value, and a lookup returns a copy, or nullopt.
 */
#include "cards/CardTuningOverrides.h"

#include <map>

namespace Zeph::TuningOverrides {

namespace {
std::map<std::string, nlohmann::json>& Table() {
    static std::map<std::string, nlohmann::json> table;
    return table;
}
}  // namespace

void Set(const std::string& key, nlohmann::json value) { Table()[key] = std::move(value); }
void Clear() { Table().clear(); }

std::optional<nlohmann::json> Find(const std::string& key) {
    auto it = Table().find(key);
    if (it == Table().end()) return std::nullopt;
    return it->second;
}

}  // namespace Zeph::TuningOverrides
