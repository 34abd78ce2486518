#pragma once
// LastMaxedCardRewardResolver: resolves a reward whose Item holds a rarity placeholder
// ("{epicLastMaxedCardID}") into the card of that rarity the player most recently upgraded to its
// top level, at the reward's level clamped to the card's levels. Rarities are tried from common
// to legendary; the first placeholder found decides. Only cards flagged as upgrade-offer
// candidates resolve.
#include <string>
#include <vector>

#include "cards/CardEnums.h"
#include "persistence/economy/VuRewardManager.h"

namespace Zeph {

class LastMaxedCardRewardResolver : public ICustomRewardResolver {
public:
    static const std::vector<Rarity>& raritiesToCheck();          // common .. legendary
    static std::string Placeholder(Rarity rarity);                // "{" + name + "LastMaxedCardID}"
    static std::optional<Rarity> FindRarity(const Hexling::Core::VuReward& reward);

    bool CanResolveReward(const Hexling::Core::VuReward& reward) override { return FindRarity(reward).has_value(); }
    bool IsSoldOut(const Hexling::Core::VuReward&) override { return false; }
    std::optional<std::vector<Hexling::Core::VuReward>> ResolveReward(const Hexling::Core::VuReward& reward) override;
};

}  // namespace Zeph
