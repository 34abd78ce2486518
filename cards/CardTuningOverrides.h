#pragma once
// Tuning values set in code, looked up before the tuning table (tests and tools).

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Zeph::TuningOverrides {

void Set(const std::string& key, nlohmann::json value);
void Clear();
std::optional<nlohmann::json> Find(const std::string& key);

}  // namespace Zeph::TuningOverrides
