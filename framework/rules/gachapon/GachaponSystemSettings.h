#pragma once

// GachaponSystemSettings: the authored settings of the gachapon engine, a JSON settings asset at
// the resources path "Hexling SDK/GachaponSettings". Values outside their documented ranges are
// clamped when the asset is read. Plain record.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "core/json/JsonRecord.h"

namespace Pemble::Unity::Gachapon {

struct GachaponSystemSettings {
    enum class RandomizerSource : std::int32_t {
        hexlingDefault = 0,  // no randomizer of its own: the active randomizer at each draw
        system = 1,          // a new seeded-from-the-clock system randomizer
        unity = 2,           // the engine's generator
        cryptoStrong = 3,    // the cryptographically strong source
    };

    static constexpr const char* RESOURCE_PATH = "Hexling SDK/GachaponSettings";
    static constexpr const char* DEFAULT_GACHAPON_POOL_PATH = "StaticData/GachaponPools";
    static constexpr const char* DEFAULT_GACHAPON_COLLECTION_PATH = "StaticData/GachaponCollections";
    static constexpr const char* DEFAULT_PULLER_TYPE = "Pemble.Unity.Gachapon.VuGachaponPuller";

    RandomizerSource randomizerSource = RandomizerSource::system;
    std::string gachaponPoolsPath = DEFAULT_GACHAPON_POOL_PATH;
    std::string gachaponCollectionsPath = DEFAULT_GACHAPON_COLLECTION_PATH;
    std::string defaultPullerType = DEFAULT_PULLER_TYPE;
    std::int32_t maximumFailedPulls = 5;     // 1 to 20: failed draws after which a pull stops
    std::int32_t persistentHistorySize = 0;  // 0 to 100: saved history of drawn entries
    std::int32_t temporaryHistorySize = 0;   // 0 to 100: unsaved history

    // Brings every bounded field into its range (authored data may hold anything).
    void Clamp();
    // Reads the settings asset (members by their names; missing ones keep their defaults), clamped.
    static GachaponSystemSettings FromJson(const nlohmann::json& json);
};

ZEPH_JSON_RECORD(GachaponSystemSettings, randomizerSource, gachaponPoolsPath, gachaponCollectionsPath, defaultPullerType,
                 maximumFailedPulls, persistentHistorySize, temporaryHistorySize)

}  // namespace Pemble::Unity::Gachapon
