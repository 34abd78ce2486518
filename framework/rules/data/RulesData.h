#pragma once

// Loading helpers the rule services share for their static data and settings assets: every
// file goes through the asset loader (so downloaded copies win), is bounded by the serializer
// before it is parsed, and a missing or malformed file is logged once and answered with none.
// Main thread.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"

namespace Pemble::Core::RulesData {

// A member of a JSON object by its exact name, then ignoring case (the serializer's
// rule); null when absent or when `object` is not an object.
const nlohmann::json* Member(const nlohmann::json& object, std::string_view name);

// Whether the asset loader has a JSON data loader that accepts this path.
bool HasJsonDataLoader(std::string_view path);

// The JSON list at `path`, element by element; none (logged as "[className] ...") when the
// file is missing, unreadable or not a list.
std::optional<std::vector<nlohmann::json>> LoadJsonList(std::string_view path, std::string_view category,
                                                        std::string_view className);

// A settings asset from the resources folder; none when it is missing or malformed.
template <class T>
std::optional<T> LoadSettingsAsset(std::string_view path) {
    try {
        if (auto asset = Engine::Resources::Load<T>(path)) return *asset;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

}  // namespace Pemble::Core::RulesData
