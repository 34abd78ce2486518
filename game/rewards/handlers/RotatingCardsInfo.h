#pragma once
// RotatingCardsInfo: the saved state of one rotating-cards pool, kept by the profile per pool id
// in `rotatingCardLists` (as its JSON form). The rotating-cards resolver draws its cards once per
// shop rotation; the shop marks it sold out and clears the picks on a paid refresh.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/json/JsonRecord.h"
#include "persistence/economy/VuReward.h"

namespace Zeph {

struct RotatingCardsInfo {
    bool isSoldOut = false;
    std::int32_t timesRefreshed = 0;
    std::int32_t lastCycleNumber = 0;
    std::optional<std::vector<Hexling::Core::VuReward>> lastPickedRewards;

    // The record of a pool in the profile; a new empty record (stored) when it has none or its
    // stored form does not read (logged). None without a profile.
    static std::optional<RotatingCardsInfo> LoadFromProfile(const std::string& poolID);
    static void StoreInProfile(const std::string& poolID, const RotatingCardsInfo& info);
    nlohmann::json ToJson() const;
    static std::optional<RotatingCardsInfo> FromJson(const nlohmann::json& json);   // none when it does not read
};
ZEPH_JSON_RECORD(RotatingCardsInfo, isSoldOut, timesRefreshed, lastCycleNumber, lastPickedRewards)

}  // namespace Zeph
