/*
 * Adjusts gacha draws by rule. The entry rules receive a copy of an entry and return it with its
 * randomWeight kept, rescaled or set to 0, which takes it out of the draw; the pool's own entry
 * keeps its weight. One unsuitable shard or card is enough to drop a whole entry. The last rule
 * works on a pool instead and picks a variant by pull count. Rules that need the character
 * catalogue leave entries unchanged while there is none.
 */
#include "rewards/gachapon/GachaRules.h"

#include <cmath>

#include "cards/CharacterManager.h"
#include "cards/ParagonData.h"
#include "cards/SimplifiedCardInfo.h"
#include "core/base/VuLogger.h"
#include "profile/PlayerInfo.h"
#include "rewards/gachapon/GachaponMetaData.h"
#include "rules/gachapon/VuGachaponPuller.h"

namespace Zeph {

using Hexling::Core::VuLogger;

namespace {

constexpr const char* LOG_CATEGORY = "Gachapon";
constexpr const char* PARAGON_SHARD = "ParagonShard";
constexpr const char* CARD = "Card";

// Cuts toward zero, so 2.9 gives 2. NaN and infinity become 0 first, because converting them to
// int is undefined.
int IntegerQuantity(const Hexling::Core::VuReward& reward) {
    const double quantity = reward.Quantity();
    if (!std::isfinite(quantity)) return 0;
    return static_cast<int>(std::trunc(quantity));
}

// Without a profile the level is 0, which the rules below read as not owned.
int ParagonLevel(const std::string& paragonID) {
    auto profile = PlayerInfo::Get();
    return profile ? profile->GetParagonLevel(paragonID) : 0;
}

}  // namespace

GachaEntry GachaRuleOwnedParagonsAltWeight::ApplyRule(GachaPuller&, const GachaPool&, GachaEntry entry) {
    const auto altWeight = GachaponExtensions::GetNumber(*entry.metadata, GachaponMetaDataConstants::ENTRY_PARAGON_OWNED_ALT_WEIGHT);
    if (!altWeight || entry.GetRewards().empty() || !CharacterManager::Get()) return entry;
    auto profile = PlayerInfo::Get();
    if (!profile) return entry;
    for (const auto& reward : entry.GetRewards()) {
        // Owning the paragon is not enough: the profile must report that it was obtained from IAP.
        if (reward.Category != PARAGON_SHARD || !profile->WasParagonObtainedFromIAP(reward.Item)) continue;
        // A reference weight of 0 would divide by zero: the entry then takes the alternative weight itself.
        entry.randomWeight = entry.referenceRandomWeight != 0.0 ? entry.randomWeight * *altWeight / entry.referenceRandomWeight
                                                               : *altWeight;
        // Stops at the first match, so an entry with several such shards is rescaled once. With
        // weight 10, reference 20 and alternative 5 the result is 10 * 5 / 20 = 2.5, which keeps
        // the weight at half of its reference.
        break;
    }
    return entry;
}

GachaEntry GachaRuleMustOwnParagonsForShards::ApplyRule(GachaPuller&, const GachaPool&, GachaEntry entry) {
    auto catalogue = CharacterManager::Get();
    if (entry.GetRewards().empty() || !catalogue) return entry;
    for (const auto& reward : entry.GetRewards()) {
        if (reward.Category != PARAGON_SHARD) continue;
        const auto paragon = catalogue->GetParagonData(reward.Item);
        // A shard passes when its paragon needs no ownership or has level 1 or more. A paragon
        // unknown to the catalogue fails.
        if (paragon && (!paragon->mustOwnToGetShards() || ParagonLevel(reward.Item) > 0)) continue;
        entry.randomWeight = 0.0;
        VuLogger::LogFormat(LOG_CATEGORY,
                            "Removing the gachapon entry from the pool because the paragon \"{0}\" is illegal or not owned",
                            reward.Item);
        break;
    }
    return entry;
}

GachaEntry GachaRuleIgnoreMaxLevelParagons::ApplyRule(GachaPuller&, const GachaPool&, GachaEntry entry) {
    auto catalogue = CharacterManager::Get();
    if (entry.GetRewards().empty() || !catalogue) return entry;
    for (const auto& reward : entry.GetRewards()) {
        if (reward.Category != PARAGON_SHARD) continue;
        const auto paragon = catalogue->GetParagonData(reward.Item);
        // The length of the cost list is the maximum level: with 5 costs, level 4 still passes and
        // level 5 drops the entry. An unknown paragon drops it too.
        if (paragon && ParagonLevel(reward.Item) < static_cast<int>(paragon->cost().size())) continue;
        entry.randomWeight = 0.0;
        VuLogger::LogFormat(LOG_CATEGORY,
                            "Removing the gachapon entry from the pool because the paragon \"{0}\" is already max level",
                            reward.Item);
        break;
    }
    return entry;
}

GachaEntry GachaRuleNoIllegalCards::ApplyRule(GachaPuller&, const GachaPool&, GachaEntry entry) {
    auto catalogue = CharacterManager::Get();
    if (entry.GetRewards().empty() || !catalogue) return entry;
    for (const auto& reward : entry.GetRewards()) {
        if (reward.Category != CARD) continue;
        // The reward's quantity is handed over as the second field of the card info, so it takes
        // part in the check.
        if (catalogue->IsCardUsableInPVP(SimplifiedCardInfo{reward.Item, IntegerQuantity(reward)})) continue;
        entry.randomWeight = 0.0;
        VuLogger::LogErrorFormat(LOG_CATEGORY, "Removing the gachapon entry from the pool because the card \"{0}\" is illegal",
                                 reward.Item);
        break;
    }
    return entry;
}

// One equal reward is enough to keep the entry. An entry without rewards gets weight 0, unlike in
// the rules above.
GachaEntry GachaRuleMustMatchReward::ApplyRule(GachaPuller&, const GachaPool&, GachaEntry entry) {
    for (const auto& reward : entry.GetRewards()) {
        if (reward == rewardToMatch) return entry;
    }
    entry.randomWeight = 0.0;
    return entry;
}

std::shared_ptr<const GachaPool> GachaRuleNonConsequetiveVariant::ApplyRule(GachaPuller& puller, const GachaPool& pool) {
    // Adding as long long keeps the sum of the two counts from overflowing int.
    const long long pulled = static_cast<long long>(alreadyPulled) + static_cast<long long>(puller.pulledEntries().size());
    // A stride of 0 (or less) has no cycle: the position is the plain count.
    const long long position = stride > 0 ? pulled % stride : pulled;
    // With stride 10 and normalPulls 9, counts 0 to 8 give no pool and count 9 gives the variant;
    // count 10 wraps to position 0. When not actually pulling, the variant is looked up at any
    // position. With a stride of 0, every pull from normalPulls onward uses the variant.
    if (position < normalPulls && isActuallyPulling) return nullptr;
    return Pemble::Unity::Gachapon::FindVariantPool(pool, variantName);
}

}  // namespace Zeph
