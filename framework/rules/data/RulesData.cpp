/*
 * Gives the rule services a tolerant member lookup and a list loader that turns failures into an
 * empty optional plus a log entry, so callers need no exception handling of their own for
 * unreadable data.
 */
#include "rules/data/RulesData.h"

#include "core/json/JsonCodec.h"

#include "core/json/IJsonSerializer.h"
#include "core/base/VuLogger.h"
#include "core/assets/VuAssetLoader.h"

namespace Pemble::Core::RulesData {

// The result points into the given object and is valid only while that object lives unchanged. If
// both "ID" and "id" exist, asking for "id" finds the exact one.
const nlohmann::json* Member(const nlohmann::json& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    if (auto it = object.find(std::string(name)); it != object.end()) return &*it;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (Hexling::Core::Json::EqualsIgnoreCase(it.key(), name)) return &*it;
    return nullptr;
}

using List = std::vector<nlohmann::json>;

bool HasJsonDataLoader(std::string_view path) {
    return Hexling::Core::VuAssetLoader::GetJsonDataLoaderForRequest<List>(path, {}) != nullptr;
}

std::optional<List> LoadJsonList(std::string_view path, std::string_view category, std::string_view className) {
    try {
        // An empty result is logged as not loaded, while an exception is logged with its own
        // reason; both end in nullopt below.
        if (auto list = Hexling::Core::VuAssetLoader::LoadJsonData<List>(path)) return *list;
        Hexling::Core::VuLogger::LogError(category, "[" + std::string(className) + "] Could not load the static data \"" +
                                                        std::string(path) + "\"");
    } catch (const std::exception& failure) {
        Hexling::Core::VuLogger::LogError(category, "[" + std::string(className) + "] Could not read the static data \"" +
                                                        std::string(path) + "\": " + failure.what());
    }
    return std::nullopt;
}

}  // namespace Pemble::Core::RulesData
