#pragma once
// The game's gachapon rules. Entry-mutating rules run on every candidate entry of a draw in
// ascending priority; pool-variant rules are asked in ascending priority and the first pool
// named wins. Built fresh for every pull or prediction; they hold nothing beyond their
// parameters. Without the card catalogue the entry rules leave entries unchanged.
#include <cstdint>

#include "core/base/HashedString.h"
#include "persistence/economy/VuReward.h"
#include "rules/gachapon/VuGachaponRule.h"

namespace Zeph {

using GachaEntry = Pemble::Unity::Gachapon::VuGachaponEntry;
using GachaPool = Pemble::Unity::Gachapon::VuGachaponPool;
using GachaPuller = Pemble::Unity::Gachapon::VuGachaponPuller;

// A paragon-shard entry for a paragon bought with real money takes its alternative weight.
class GachaRuleOwnedParagonsAltWeight : public Pemble::Unity::Gachapon::VuGachaponEntryMutatingRule {
public:
    GachaRuleOwnedParagonsAltWeight() : VuGachaponEntryMutatingRule(-1100) {}
    GachaEntry ApplyRule(GachaPuller& puller, const GachaPool& pool, GachaEntry entry) override;
};

// Shards of a paragon that must be owned first are not drawn while it is not owned.
class GachaRuleMustOwnParagonsForShards : public Pemble::Unity::Gachapon::VuGachaponEntryMutatingRule {
public:
    GachaRuleMustOwnParagonsForShards() : VuGachaponEntryMutatingRule(-1000) {}
    GachaEntry ApplyRule(GachaPuller& puller, const GachaPool& pool, GachaEntry entry) override;
};

// Shards of a paragon already at its top level are not drawn.
class GachaRuleIgnoreMaxLevelParagons : public Pemble::Unity::Gachapon::VuGachaponEntryMutatingRule {
public:
    GachaRuleIgnoreMaxLevelParagons() : VuGachaponEntryMutatingRule(-1000) {}
    GachaEntry ApplyRule(GachaPuller& puller, const GachaPool& pool, GachaEntry entry) override;
};

// Cards not usable in PvP (unknown, not player-usable or without that level) are not drawn.
class GachaRuleNoIllegalCards : public Pemble::Unity::Gachapon::VuGachaponEntryMutatingRule {
public:
    GachaRuleNoIllegalCards() : VuGachaponEntryMutatingRule(-1000) {}
    GachaEntry ApplyRule(GachaPuller& puller, const GachaPool& pool, GachaEntry entry) override;
};

// Only entries with a reward equal to the given one are drawn.
class GachaRuleMustMatchReward : public Pemble::Unity::Gachapon::VuGachaponEntryMutatingRule {
public:
    explicit GachaRuleMustMatchReward(Hexling::Core::VuReward rewardToMatch)
        : VuGachaponEntryMutatingRule(0), rewardToMatch(std::move(rewardToMatch)) {}
    GachaEntry ApplyRule(GachaPuller& puller, const GachaPool& pool, GachaEntry entry) override;
    Hexling::Core::VuReward rewardToMatch;
};

// Across pulls, in each cycle of `stride` entries the first `normalPulls` come from the pool and
// the rest from the variant pool; predictions always name the variant pool.
class GachaRuleNonConsequetiveVariant : public Pemble::Unity::Gachapon::VuGachaponPoolVariantRule {
public:
    GachaRuleNonConsequetiveVariant(bool isActuallyPulling, std::int32_t priority, std::int32_t normalPulls,
                                    std::int32_t stride, std::int32_t alreadyPulled, Hexling::Core::HashedString variantName)
        : VuGachaponPoolVariantRule(priority), isActuallyPulling(isActuallyPulling), normalPulls(normalPulls),
          stride(stride), alreadyPulled(alreadyPulled), variantName(std::move(variantName)) {}
    std::shared_ptr<const GachaPool> ApplyRule(GachaPuller& puller, const GachaPool& pool) override;
    bool isActuallyPulling;
    std::int32_t normalPulls;
    std::int32_t stride;
    std::int32_t alreadyPulled;
    Hexling::Core::HashedString variantName;
};

}  // namespace Zeph
