/*
 * Freezes the battle-reward bonuses when a battle is set up and works out its rewards from that
 * frozen copy. The capture has to come first: reward scaling looks up the same kind and target
 * names under which the capture stored its modifiers. The reward list also depends on the
 * profile's completed missions at the moment of the call.
 */
#include "campaign/CampaignCombatInfo.h"

#include <algorithm>
#include <array>

#include "campaign/CampaignData.h"
#include "core/json/JsonCodec.h"
#include "profile/CurrencyType.h"
#include "profile/PlayerInfo.h"
#include "rewards/bonuses/ModifierManager.h"

namespace Zeph {

using Hexling::Core::HashedString;
using Pemble::Core::VuModifier;
using Pemble::Core::VuTargetedModifier;

void CampaignCombatInfo::ConstructModifiers() {
    modifiers = Pemble::Core::VuModifierGroup();
    const auto* bonuses = ModifierManager::Get();
    for (const auto& [currency, name] : ZephJsonEnumNames(static_cast<const CurrencyType*>(nullptr))) {
        // The kind is the prefix plus the currency's name, so Experience is kept under
        // "CombatRewardCurrency_Experience".
        const HashedString kind(std::string(REWARD_MODIFIER_PREFIX) + std::string(name));
        const VuModifier strength = bonuses ? bonuses->GetAggregatedModifier(kind) : VuModifier::Identity();
        modifiers.AddModifier(VuTargetedModifier(kind, HashedString(MODIFIER_TARGET_ANY), strength));   // a fresh GUID, no origin
    }
    hasEventModifiers = bonuses && bonuses->GetValidTimeEvent() != nullptr;
}

void CampaignCombatInfo::ModifyRewards(std::vector<Hexling::Core::VuReward>& rewards) const {
    if (modifiers.modifierTables().empty()) return;
    const std::array<HashedString, 1> targets{HashedString(MODIFIER_TARGET_ANY)};
    for (auto& reward : rewards) {
        if (reward.Category != "Currency") continue;
        const HashedString kind(REWARD_MODIFIER_PREFIX + reward.Item);
        // The present quantity goes in as the flat base, so a second call on the same list would
        // scale it again.
        reward.SetQuantity(modifiers.GetModifierStrength(kind, VuModifier::FromFlat(reward.Quantity()), targets));
    }
}

std::vector<Hexling::Core::VuReward> CampaignCombatInfo::GetRewards() const {
    std::vector<Hexling::Core::VuReward> rewards;
    if (combatType != CombatType::PVE) return rewards;
    if (mission) {
        // Clones take the scaling, so the mission's static record keeps its authored quantities.
        for (const auto& reward : mission->rewards) rewards.push_back(reward.Clone());
        ModifyRewards(rewards);
    }
    const auto profile = PlayerInfo::Get();
    if (campaign && profile) {
        const auto& done = profile->missionsCompleted;
        // A campaign without missions passes this test and yields its rewards.
        const bool complete = std::all_of(campaign->missionID.begin(), campaign->missionID.end(),
                                          [&done](const std::string& id) { return std::find(done.begin(), done.end(), id) != done.end(); });
        if (complete) rewards.insert(rewards.end(), campaign->rewards.begin(), campaign->rewards.end());
    }
    return rewards;
}

}  // namespace Zeph
