// VuGachaponPuller
//   creation        rule sorting (stable by priority), markers
//   expansion       pool -> weighted, affordable options
//   draw            the weighted choice and its failure accounting
//   finalising      budget, drawn lists, finite set and histories
//   diagnostics     PrintDebugStatistics

#include "rules/gachapon/VuGachaponPuller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/base/VuLogger.h"
#include "core/math/VuRandomizer.h"
#include "rules/gachapon/VuGachaponSystem.h"

namespace Pemble::Unity::Gachapon {

using Hexling::Core::VuLogger;
using Hexling::Core::Math::IRandomizer;

namespace {
constexpr const char* kCategory = "Gachapon";
}

// ---- creation ----

VuGachaponPuller::VuGachaponPuller(std::shared_ptr<const GachaponSystemSettings> settings,
                                   std::shared_ptr<const VuGachaponPool> pool, double budget, Rules rules)
    : remainingBudget(budget),
      m_settings(settings ? std::move(settings) : std::make_shared<const GachaponSystemSettings>()),
      m_initialPool(std::move(pool)),
      m_initialBudget(budget),
      m_rules(std::move(rules)) {
    // Sorts the rules by kind once, so that draws need no casts. The else-if chain files a rule
    // under the first kind it matches, and null rules are skipped. Of several custom randomizers,
    // the first one that is not null is used.
    for (const auto& rule : m_rules) {
        if (!rule) continue;
        if (auto mutating = std::dynamic_pointer_cast<VuGachaponEntryMutatingRule>(rule))
            m_mutatingEntryRules.push_back(std::move(mutating));
        else if (auto variant = std::dynamic_pointer_cast<VuGachaponPoolVariantRule>(rule))
            m_poolVariantRules.push_back(std::move(variant));
        else if (std::dynamic_pointer_cast<VuGachaRuleImmutablePull>(rule))
            m_isImmutable = true;
        else if (auto custom = std::dynamic_pointer_cast<VuGachaRuleCustomRandomizer>(rule); custom && !customRandomizer)
            customRandomizer = custom->randomizer;
        // Tested outside the chain, so a rule already filed under another kind can also mark the
        // pull as finite.
        if (std::dynamic_pointer_cast<VuGachaRuleFinitePool>(rule)) m_isFinite = true;
    }
    // Stable: rules of equal priority keep the order in which they were given.
    std::stable_sort(m_mutatingEntryRules.begin(), m_mutatingEntryRules.end(),
                     [](const auto& a, const auto& b) { return a->priority < b->priority; });
    // Ascending order matters here because the first variant rule that returns a pool ends the
    // search.
    std::stable_sort(m_poolVariantRules.begin(), m_poolVariantRules.end(),
                     [](const auto& a, const auto& b) { return a->priority < b->priority; });
}

// Once the settings are gone, IsStillPulling sees a limit of 0 and returns false, so a loop
// guarded by it ends.
void VuGachaponPuller::Dispose() {
    m_rules.clear();
    m_settings.reset();
    m_initialPool.reset();
    m_mutatingEntryRules.clear();
    m_poolVariantRules.clear();
    m_usableEntriesCache.clear();
    m_usableEntriesCache.shrink_to_fit();
}

// A budget of exactly 0 ends the pull, so even free entries are not drawn after the budget is
// spent. The draw count is a separate cap that holds even when no draw fails and the budget hardly
// shrinks.
bool VuGachaponPuller::IsStillPulling() const {
    const std::int32_t limit = m_settings ? m_settings->maximumFailedPulls : 0;
    return remainingBudget > 0 && failedPullAttempts < limit && m_drawCount < kMaximumDrawsPerPull;
}

// ---- expansion ----

std::shared_ptr<const VuGachaponPool> VuGachaponPuller::SubstitutePoolForVariant() {
    if (!m_initialPool) return nullptr;
    // The rules all receive the initial pool, not one another's result; null means the rule does
    // not apply. If none applies, the caller uses the initial pool.
    for (const auto& rule : m_poolVariantRules)
        if (auto pool = rule->ApplyRule(*this, *m_initialPool)) return pool;
    return nullptr;
}

// Rebuilt on each call, because the remaining budget and the rules' answers may have changed since
// the last draw. The returned reference is to the shared cache, so the next call overwrites what
// it shows.
const std::vector<VuGachaponEntry>& VuGachaponPuller::GetPullOptions() {
    m_usableEntriesCache.clear();
    std::shared_ptr<const VuGachaponPool> pool = SubstitutePoolForVariant();
    if (!pool) pool = m_initialPool;
    if (pool)
        ExpandPoolIntoEntries(*pool, [this](VuGachaponEntry&& option) { m_usableEntriesCache.push_back(std::move(option)); });
    return m_usableEntriesCache;
}

void VuGachaponPuller::ExpandPoolIntoEntries(const VuGachaponPool& pool,
                                             const std::function<void(VuGachaponEntry&&)>& sink) {
    auto system = VuGachaponSystem::GetAsIs();
    if (!system) return;

    // Small pools are the rule; a fixed buffer on the stack would not help readability here.
    std::vector<CollectionInfo> usable;
    usable.reserve(pool.collections.size());
    double totalCollectionWeight = 0.0;
    for (const auto& [collectionID, weight] : pool.collections) {
        // Written as a negated comparison so that a NaN weight is skipped along with zero and
        // negative ones.
        if (!(weight > 0)) continue;
        const std::vector<VuGachaponEntry>* entries = system->GetGachaponCollection(collectionID);
        if (!entries || entries->empty()) continue;
        double total = 0.0;
        for (const auto& e : *entries) total += e.referenceRandomWeight;
        usable.push_back({collectionID, total, weight, std::span<const VuGachaponEntry>(*entries)});
        // Only collections that can be used count towards the total, so the share of a missing or
        // empty one is spread over the rest. Any usable collection has a positive weight, so the
        // division below never has a zero divisor.
        totalCollectionWeight += weight;
    }

    for (const CollectionInfo& info : usable) {
        const double odds = info.collectionWeight / totalCollectionWeight;
        for (const VuGachaponEntry& source : info.collection) {
            VuGachaponEntry option = source;
            option.cost = source.referenceCost;
            // The entry's share of its collection is scaled by the collection's share of the pool.
            // With collection weights 1 and 3, an entry of weight 2 out of 8 in the first gets
            // 0.25 * (0.25 * 100) * 100 = 625. Before rules and filtering, the options add up to
            // about 10000. A collection whose weights are all 0 yields NaN here.
            option.randomWeight = odds * ((source.referenceRandomWeight / info.totalReferenceWeightOfCollection) * 100) * 100;
            // Rules run before the filter, so a rule can make an entry affordable by lowering its
            // cost, or withdraw it by setting its weight to 0.
            option = ModifyGachaponEntry(pool, info, std::move(option));
            // NaN weights and costs fail these comparisons and are not offered.
            if (option.randomWeight > 0 && option.cost <= remainingBudget) sink(std::move(option));
        }
    }
}

VuGachaponEntry VuGachaponPuller::ModifyGachaponEntry(const VuGachaponPool& pool, const CollectionInfo&,
                                                      VuGachaponEntry entry) {
    // Each rule receives the previous one's result, so with the ascending sort the highest
    // priority number has the last word.
    for (const auto& rule : m_mutatingEntryRules) entry = rule->ApplyRule(*this, pool, std::move(entry));
    return entry;
}

// ---- draw ----

std::optional<VuGachaponEntry> VuGachaponPuller::PullNext(IRandomizer* randomizer) {
    // Counted before anything can fail, so draws without a result also use up the cap. This method
    // neither spends budget nor records the entry; FinalizePull does both.
    ++m_drawCount;
    const std::vector<VuGachaponEntry>& options = GetPullOptions();

    double total = 0.0;
    for (const auto& option : options) total += option.randomWeight;
    // Running out of affordable options is an ordinary failed draw and stays silent. Only a total
    // that is not finite is logged, since it points to bad weights.
    if (options.empty() || !(total > 0) || !std::isfinite(total)) {
        if (!options.empty() && !std::isfinite(total))
            VuLogger::LogError(kCategory, "[VuGachaponPuller] PullNext: the options' total weight is not finite");
        ++failedPullAttempts;
        return std::nullopt;
    }

    // A custom randomizer from the rules goes before the caller's, and the active one is the last
    // resort. The shared pointer keeps that one alive until the draw is done.
    IRandomizer* source = customRandomizer ? customRandomizer.get() : randomizer;
    std::shared_ptr<IRandomizer> active;
    if (!source) {
        active = Hexling::Core::Math::VuRandomizer::activeRandomizer();
        source = active.get();
    }

    // r falls in [0, total); option i owns the half-open stretch [sum before i, sum through i),
    // so each option is chosen with exactly its weight over the total and a weight of 0 owns
    // nothing. A randomizer whose fraction can reach 1 gives r = total: the last option takes it.
    const double r = source->Range(0.0, total);
    // With weights 10, 30 and 60 and r = 40, the sums are 10, 40 and 100. Since 40 is not below
    // 40, the third option is chosen.
    double running = 0.0;
    for (const auto& option : options) {
        running += option.randomWeight;
        if (r < running) return option;
    }
    return options.back();
}

// ---- finalising ----

VuGachaponEntry VuGachaponPuller::FinalizePull(VuGachaponEntry entry) {
    remainingBudget -= entry.cost;
    if (remainingBudget < 0)
        VuLogger::LogWarning(kCategory,
                             "[VuGachaponPuller] FinalizePull: Finalizing the pull resulted in a negative budget. "
                             "This will not break anything but may not be the intended result");
    // An entry that costs nothing does not bring the pull closer to its end; count it like a
    // failed draw so that a pool of free entries still ends.
    if (!(entry.cost > 0)) ++failedPullAttempts;

    // The pull's own lists are filled even for an immutable pull; what that rule suppresses is the
    // change to the system's finite set and history.
    m_pulledEntries.push_back(entry);
    for (const auto& reward : entry.GetRewards()) m_pulledRewards.push_back(reward);

    if (!m_isImmutable) {
        if (auto system = VuGachaponSystem::GetAsIs()) {
            // The set is shared through the system, so the GUID stays recorded there after this
            // puller has been disposed of. A system may have no such set, hence the null check.
            if (m_isFinite && system->pulledFiniteGUIDs()) system->pulledFiniteGUIDs()->insert(entry.guid);
            system->AddPulledEntryToHistory(entry);
        }
    }
    return entry;
}

// ---- diagnostics ----

std::string VuGachaponPuller::PrintDebugStatistics(std::span<const VuGachaponEntry> usableEntries,
                                                   double totalRandomWeight, double randomWeight) const {
    auto fixed2 = [](double v) {
        char buffer[64];
        // snprintf is bounded by the buffer, so a huge weight is cut to 63 characters rather than
        // written past the end.
        std::snprintf(buffer, sizeof buffer, "%.2f", v);
        return std::string(buffer);
    };
    std::string text = "Total Weight: " + fixed2(totalRandomWeight) + "\n";
    text += "Random Number: " + fixed2(randomWeight) + "\n";
    text += "-----------------------------------\n";
    text += "Possible Entries: " + std::to_string(usableEntries.size()) + "\n";
    double running = 0.0;
    bool picked = false;
    for (const auto& entry : usableEntries) {
        running += entry.randomWeight;
        // The flag limits the mark to the first entry whose running sum reaches the number. With
        // weights 10 and 30 and the number 25, the sums are 10 and 40, so the second entry is
        // marked.
        const bool isPick = !picked && randomWeight - running <= 0;
        picked = picked || isPick;
        text += "-- " + entry.guid.ToString() + ": \tWeight " + fixed2(entry.randomWeight) + ",\t To Entry " +
                fixed2(running) + ",\t Picked " + (isPick ? "True" : "False") + "\n";
    }
    VuLogger::Debug(kCategory, text);
    return text;
}

}  // namespace Pemble::Unity::Gachapon
