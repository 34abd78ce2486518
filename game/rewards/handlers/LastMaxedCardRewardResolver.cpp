/*
 * Swaps a rarity placeholder in a reward's Item for the base ID of a card recorded in the profile.
 * FindRarity decides which rarity is meant, the profile supplies the last maxed card of that
 * rarity, and the catalogue supplies its flags and top level. ResolveReward works on a clone and
 * gives none if any of these is missing.
 */
#include "rewards/handlers/LastMaxedCardRewardResolver.h"

#include <algorithm>
#include <cmath>

#include "cards/CardData.h"
#include "cards/CharacterManager.h"
#include "profile/PlayerInfo.h"

namespace Zeph {

const std::vector<Rarity>& LastMaxedCardRewardResolver::raritiesToCheck() {
    static const std::vector<Rarity> rarities{Rarity::common, Rarity::uncommon, Rarity::rare, Rarity::epic, Rarity::legendary};
    return rarities;
}

std::string LastMaxedCardRewardResolver::Placeholder(Rarity rarity) {
    // Indexed by the numeric value of Rarity, so the names must stay in the enum's order. Values
    // outside 0 to 5 fall back to "none".
    static const char* names[] = {"none", "common", "uncommon", "rare", "epic", "legendary"};
    const int index = static_cast<int>(rarity);
    const char* name = index >= 0 && index <= 5 ? names[index] : "none";
    return std::string("{") + name + "LastMaxedCardID}";
}

std::optional<Rarity> LastMaxedCardRewardResolver::FindRarity(const Hexling::Core::VuReward& reward) {
    for (Rarity rarity : raritiesToCheck()) {
        // The opening brace is part of the search text. Without it, the common placeholder would
        // also be found inside "{uncommonLastMaxedCardID}".
        if (reward.Item.find(Placeholder(rarity)) != std::string::npos) return rarity;
    }
    return std::nullopt;
}

std::optional<std::vector<Hexling::Core::VuReward>> LastMaxedCardRewardResolver::ResolveReward(const Hexling::Core::VuReward& reward) {
    const auto rarity = FindRarity(reward);
    auto profile = PlayerInfo::Get();
    auto catalogue = CharacterManager::Get();
    if (!rarity || !profile || !catalogue) return std::nullopt;
    const auto maxed = profile->lastMaxedOutCardsByRarity.find(*rarity);
    if (maxed == profile->lastMaxedOutCardsByRarity.end()) return std::nullopt;
    const auto definition = catalogue->GetCardData(maxed->second.id);
    if (!definition || definition->flags != CardDataFlags::upgradeOfferCandidate) return std::nullopt;

    Hexling::Core::VuReward resolved = reward.Clone();
    const std::string placeholder = Placeholder(*rarity);
    // FindRarity has already found this placeholder in the Item, so find cannot miss here. Only
    // its first occurrence is replaced.
    resolved.Item.replace(resolved.Item.find(placeholder), placeholder.size(), CharacterManager::GetCardBaseID(definition->id));
    const double quantity = reward.Quantity();
    // The clamp to a billion either way keeps the conversion within int range; a quantity that is
    // not finite becomes level 0.
    const int level = std::isfinite(quantity) ? static_cast<int>(std::clamp(std::trunc(quantity), -1.0e9, 1.0e9)) : 0;
    // A quantity of 12.7 on a card with top level 9 becomes 12, then "9". The inner max keeps the
    // upper bound from falling below 0, which std::clamp requires.
    resolved.Value = std::to_string(std::clamp(level, 0, std::max(0, definition->maxUpgradeLevel())));
    resolved.SetMetaData("isCustom", "false");
    return std::vector<Hexling::Core::VuReward>{resolved};
}

}  // namespace Zeph
