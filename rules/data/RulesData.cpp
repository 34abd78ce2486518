/*
 * Loads static rules data as lists of JSON values through the asset loader, and turns a failed
 * load into a logged error and an empty optional.
 */
#include "rules/data/RulesData.h"

#include "core/IJsonSerializer.h"
#include "core/VuLogger.h"
#include "core/assets/VuAssetLoader.h"

namespace Pemble::Core::RulesData {

using List = std::vector<nlohmann::json>;

bool HasJsonDataLoader(std::string_view path) {
    return Hexling::Core::VuAssetLoader::GetJsonDataLoaderForRequest<List>(path, {}) != nullptr;
}

// A missing result and a thrown std::exception both end in nullopt, with different log texts. A
// list that loads but has no entries is still returned as a list.
std::optional<List> LoadJsonList(std::string_view path, std::string_view category, std::string_view className) {
    try {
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
