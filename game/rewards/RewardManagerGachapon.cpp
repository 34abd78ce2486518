// The rule set of every gachapon pull and prediction of the game, the finite-box refill and the
// variant-name conventions of the pools.
#include <algorithm>
#include <string_view>

#include "core/base/HashedString.h"
#include "core/text/TextSplit.h"
#include "persistence/serialization/SaveValueText.h"
#include "profile/PlayerInfo.h"
#include "rewards/RewardManager.h"
#include "rewards/gachapon/GachaRules.h"
#include "rewards/gachapon/GachaponMetaData.h"
#include "rules/gachapon/VuGachaponSystem.h"
#include "rules/tuning/VuStaticVariables.h"

namespace Zeph {

using Hexling::Core::HashedString;
using namespace Pemble::Unity::Gachapon;
namespace SaveValueText = Hexling::Core::Serialization::SaveValueText;

namespace {

// substr clamps the length, so a text shorter than the prefix compares unequal instead of reading
// past its end. An empty prefix would match any name.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// A whole number, or none (texts such as "2.5" or "x" do not read).
std::optional<int> ReadWholeNumber(std::string_view text) { return SaveValueText::TryParseInvariantInt(text); }

// The profile's uniform randomizer of a name, lent to one pull (the profile keeps it).
std::shared_ptr<Hexling::Core::Math::IRandomizer> BorrowUniformRandomizer(const std::string& name) {
    // Uses the aliasing form of shared_ptr: the result points at the randomizer but shares
    // ownership of the profile. The randomizer is part of the profile, so the rule holding this
    // pointer keeps the profile alive for as long as it may draw. Without a profile the result is
    // null and the caller adds no randomizer rule.
    auto profile = PlayerInfo::Get();
    if (!profile) return nullptr;
    UniformRandomizer& randomizer = profile->GetUniformRandomizer(name);
    return std::shared_ptr<Hexling::Core::Math::IRandomizer>(profile, &randomizer);
}

}  // namespace

// Builds the list in a fixed order: the caller's extra rules, the three paragon rules, the
// finite-box rule, and for a real pull the randomizer, duplicate, repeat and variant rules. With
// isActuallyPulling false the last group is left out, so a prediction neither touches the
// profile's randomizer nor reads the pull counter. A null pool still yields the extra and paragon
// rules.
RewardManager::GachaponRules RewardManager::ConstructGachaponRules(const std::shared_ptr<const GachaponPool>& pool,
                                                                   bool isActuallyPulling, const GachaponRules* extraRules) {
    GachaponRules rules;
    if (extraRules) rules = *extraRules;
    rules.push_back(std::make_shared<GachaRuleOwnedParagonsAltWeight>());
    rules.push_back(std::make_shared<GachaRuleMustOwnParagonsForShards>());
    rules.push_back(std::make_shared<GachaRuleIgnoreMaxLevelParagons>());
    if (pool && GachaponExtensions::IsFinite(*pool)) {
        // The caller's extra rules may already hold a finite-pool rule, perhaps with its own
        // set-up. The list is searched by dynamic type so that a second one is not stacked on top
        // of it.
        const bool hasFiniteRule = std::any_of(rules.begin(), rules.end(), [](const auto& rule) {
            return std::dynamic_pointer_cast<VuGachaRuleFinitePool>(rule) != nullptr;
        });
        if (!hasFiniteRule) rules.push_back(std::make_shared<VuGachaRuleFinitePool>());
    }
    if (isActuallyPulling && pool) {
        if (auto randomizer = BorrowUniformRandomizer(pool->id)) {
            rules.push_back(std::make_shared<VuGachaRuleCustomRandomizer>(std::move(randomizer)));
        }
        auto noDuplicates = std::make_shared<VuGachaRuleNoDuplicates>();
        // Two entries count as duplicates when they share a guid and the first reward of that
        // entry is a card. An entry that leads with currency, for instance, may therefore come up
        // repeatedly in one pull. The empty test has to stay ahead of front(), which is undefined
        // on an empty list.
        noDuplicates->equalityComparison = [](const VuGachaponEntry& a, const VuGachaponEntry& b) {
            return a.guid == b.guid && !a.GetRewards().empty() && a.GetRewards().front().Category == CATEGORY_CARD;
        };
        rules.push_back(std::move(noDuplicates));
        // The list stays empty when there is no tuning or the key is missing. The repeat rule is
        // added either way and receives the empty list.
        std::vector<double> modifiers;
        if (auto tuning = Pemble::Core::VuStaticVariables::instance()) {
            if (auto list = tuning->GetList<double>("recentlyPulledModifiers")) modifiers = std::move(*list);
        }
        rules.push_back(std::make_shared<VuGachaRuleEntryReduceRepeats>(true, std::move(modifiers)));
        GachaponRules consecutive = ConstructGachaponRulesForConsequetivePulls(pool, true);
        rules.insert(rules.end(), consecutive.begin(), consecutive.end());
    }
    return rules;
}

// Passes true for isActuallyPulling so that the duplicate, repeat and variant rules of a real pull
// also shape the prediction. With false they would be missing and the predicted options could
// differ from those of the pull itself.
RewardManager::GachaponRules RewardManager::ConstructNextPullRules(const std::shared_ptr<const GachaponPool>& pool) {
    GachaponRules rules = ConstructGachaponRules(pool, true, nullptr);
    // The pull's randomizer decides which option is drawn, not the options' weights; leaving it
    // out keeps the profile's randomizer untouched by predictions and simulations.
    std::erase_if(rules, [](const auto& rule) { return std::dynamic_pointer_cast<VuGachaRuleCustomRandomizer>(rule) != nullptr; });
    rules.push_back(std::make_shared<VuGachaRuleImmutablePull>());
    return rules;
}

// Turns the pool's variant names into rules. The text after the first prefix is one number: a rest
// of "10" gives a stride rule built with -10 and 10. The text after the second prefix is two
// numbers joined by an underscore: "3_10" gives a rule built with -3, 3 and a stride of 10, plus
// the player's stored pull count. Names with neither prefix add nothing, and a null pool gives an
// empty list.
RewardManager::GachaponRules RewardManager::ConstructGachaponRulesForConsequetivePulls(
    const std::shared_ptr<const GachaponPool>& pool, bool isActuallyPulling) {
    GachaponRules rules;
    if (!pool) return rules;
    for (const auto& [variantName, variantPool] : pool->variants) {
        const std::string& name = variantName.AsString();
        if (StartsWith(name, GachaponMetaDataConstants::CONSEQUETIVE_PULL_PREFIX)) {
            const auto stride = ReadWholeNumber(std::string_view(name).substr(std::string_view(GachaponMetaDataConstants::CONSEQUETIVE_PULL_PREFIX).size()));
            // A stride that does not read, or is zero or negative, drops this variant and leaves
            // the others in force.
            if (!stride || *stride < 1) continue;
            rules.push_back(std::make_shared<VuGachaRulePoolVariantForStride>(isActuallyPulling, -*stride, *stride, variantName));
        } else if (StartsWith(name, GachaponMetaDataConstants::NON_CONSEQUETIVE_PULL_PREFIX)) {
            const auto parts = Hexling::Core::SplitText(std::string_view(name).substr(std::string_view(GachaponMetaDataConstants::NON_CONSEQUETIVE_PULL_PREFIX).size()), "_");
            if (parts.size() < 2) continue;
            const auto normalPulls = ReadWholeNumber(parts[0]);
            const auto stride = ReadWholeNumber(parts[1]);
            if (!normalPulls || !stride) continue;   // authored data that does not read disables the variant
            auto profile = PlayerInfo::Get();
            // This counter is written back by AwardGachaponPull after a pull, reduced modulo the
            // stride. Without a profile the rule starts from 0.
            const int alreadyPulled = profile ? profile->GetNumberOfNormalGachaponPulls(pool->id) : 0;
            rules.push_back(std::make_shared<GachaRuleNonConsequetiveVariant>(isActuallyPulling, -*normalPulls, *normalPulls,
                                                                             *stride, alreadyPulled, variantName));
        }
    }
    return rules;
}

// Returns the second number of the variant name, so a rest of "3_10" gives 10. If several variants
// qualify, the last one visited wins. The result is -1 when none does, and AwardGachaponPull then
// leaves the pull counter alone.
int RewardManager::GetNonConsequetivePullStride(const GachaponPool& pool) {
    int stride = -1;
    for (const auto& [variantName, variantPool] : pool.variants) {
        const std::string& name = variantName.AsString();
        if (!StartsWith(name, GachaponMetaDataConstants::NON_CONSEQUETIVE_PULL_PREFIX)) continue;
        const auto parts = Hexling::Core::SplitText(std::string_view(name).substr(std::string_view(GachaponMetaDataConstants::NON_CONSEQUETIVE_PULL_PREFIX).size()), "_");
        if (parts.size() < 2) continue;
        if (const auto value = ReadWholeNumber(parts[1])) stride = *value;
    }
    return stride;
}

// Asks the system what could still be drawn under the prediction rules, and starts the box over
// when the answer is empty. The rules are built with isActuallyPulling false, so the duplicate,
// repeat and variant rules cannot be what empties the list. A pool that is not finite is left as
// it is.
void RewardManager::RefillGachaponIfFiniteAndEmpty(const std::shared_ptr<const GachaponPool>& pool) {
    if (!pool || !GachaponExtensions::IsFinite(*pool)) return;
    auto system = VuGachaponSystem::Get();
    if (!system) return;
    const auto options = system->PredictGachaponOptions(pool, 1.0, ConstructGachaponRules(pool, false, nullptr));
    if (options.empty()) ForgetFiniteGachaponPulls(*pool);
}

// The record of pulled guids belongs to the system, not to one pool, so just the guids found in
// this pool's own collections are erased and the progress of other boxes stays. An entry that
// another finite pool also lists becomes available there again too.
void RewardManager::ForgetFiniteGachaponPulls(const GachaponPool& pool) {
    auto system = VuGachaponSystem::Get();
    if (!system) return;
    auto* pulled = system->pulledFiniteGUIDs();
    if (!pulled) return;
    for (const auto& [collectionID, weight] : pool.collections) {
        const auto* entries = system->GetGachaponCollection(collectionID);
        if (!entries) continue;
        for (const auto& entry : *entries) pulled->erase(entry.guid);
    }
}

}  // namespace Zeph
