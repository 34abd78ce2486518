#pragma once
// The shipped card data for combat tests and benchmarks: where it is, and
// sample card ids from its catalogue. No test framework here, so benchmark
// programs include it too.

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace CombatTest {

inline std::string ResourcesFolder() {
    const char* env = std::getenv("ZEPH_RESOURCES_DIR");
    return env ? std::string(env) : std::string(ZEPH_SOURCE_DIR) + "/data/Resources";
}

// The first `count` card ids of the shipped catalogue whose id begins with one of the prefixes.
inline std::vector<std::string> SampleIds(const std::vector<std::string>& prefixes, std::size_t count) {
    std::ifstream file(ResourcesFolder() + "/StaticData/CardDataCatalogue.json");
    const auto doc = nlohmann::ordered_json::parse(file, nullptr, false);
    std::vector<std::string> ids;
    if (doc.is_discarded()) return ids;
    for (auto it = doc["catalogue"].begin(); it != doc["catalogue"].end() && ids.size() < count; ++it)
        for (const auto& p : prefixes)
            if (it.key().rfind(p, 0) == 0) {
                ids.push_back(it.key());
                break;
            }
    return ids;
}

}  // namespace CombatTest
