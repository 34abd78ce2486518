#pragma once
// The tuning values the card model reads ("teamCardsRequired", "deckPowerBaseTurns",
// "powerAlgorithm", "skillColourThresholds", ...), through the rule services' tuning table.
// A missing key gives the table's neutral value (and its log line).

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Zeph::CardTuning {

int GetInt(const char* key);
std::string GetString(const char* key);
// The key's text read as a JSON document (lists are stored as JSON text); none when missing
// or unreadable.
std::optional<nlohmann::json> GetJson(const char* key);

}  // namespace Zeph::CardTuning
