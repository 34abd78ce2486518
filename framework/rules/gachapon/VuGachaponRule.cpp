/*
 * Adjusts candidate weights and swaps pools for a running pull. Entry rules take a candidate by
 * value and hand it back, at most with a different randomWeight; variant rules return a
 * replacement pool, or null to keep the current one. Conditions come from the puller (drawn
 * entries, remaining budget, finite flag) and from the gachapon system (histories, finite set,
 * pools), which is fetched anew on each call. Where a rule needs the system and there is none, the
 * entry passes unchanged or no variant is found.
 */
#include "rules/gachapon/VuGachaponRule.h"

#include "rules/gachapon/VuGachaponPuller.h"
#include "rules/gachapon/VuGachaponSystem.h"

namespace Pemble::Unity::Gachapon {

using Hexling::Core::Guid;
using Hexling::Core::HashedString;
using Hexling::Core::Math::MathOperator;
using Hexling::Core::Math::VuMathTools;

VuGachaponEntryComparisonRule::VuGachaponEntryComparisonRule(std::int32_t priority)
    : VuGachaponEntryMutatingRule(priority),
      equalityComparison([](const VuGachaponEntry& a, const VuGachaponEntry& b) { return a.guid == b.guid; }) {}

VuGachaponEntry VuGachaRuleNoDuplicates::ApplyRule(VuGachaponPuller& puller, const VuGachaponPool&,
                                                   VuGachaponEntry entry) {
    for (const auto& drawn : puller.pulledEntries()) {
        if (equalityComparison(drawn, entry)) {
            entry.randomWeight = 0;
            break;
        }
    }
    return entry;
}

VuGachaRuleEntryReduceRepeats::VuGachaRuleEntryReduceRepeats(bool usePersistent, std::vector<double> weights)
    : VuGachaponEntryMutatingRule(0),
      usePersistentHistory(usePersistent),
      modifiers(std::move(weights)),
      equalityComparison([](const Guid& a, const Guid& b) { return a == b; }) {}

VuGachaponEntry VuGachaRuleEntryReduceRepeats::ApplyRule(VuGachaponPuller&, const VuGachaponPool&,
                                                         VuGachaponEntry entry) {
    auto system = VuGachaponSystem::GetAsIs();
    if (!system || modifiers.empty()) return entry;
    const auto* history = usePersistentHistory ? system->persistentEntryHistory() : system->nonPersistentEntryHistory();
    if (!history) return entry;
    // Position 0 is the newest entry, because the system pushes to the front. With modifiers
    // {0.25, 0.5}, a weight of 8 becomes 2 if the entry was recorded last and 4 if one before;
    // from position 2 on it stays 8. The first match ends the loop, so older repeats do not scale
    // the weight again.
    std::size_t position = 0;
    for (const Guid& guid : *history) {
        if (equalityComparison(guid, entry.guid)) {
            if (position < modifiers.size()) entry.randomWeight *= modifiers[position];
            break;
        }
        ++position;
    }
    return entry;
}

VuGachaponEntry VuGachaRuleFinitePool::ApplyRule(VuGachaponPuller& puller, const VuGachaponPool&,
                                                 VuGachaponEntry entry) {
    if (!puller.isFinite()) return entry;
    auto system = VuGachaponSystem::GetAsIs();
    if (!system || !system->pulledFiniteGUIDs()) return entry;
    if (system->pulledFiniteGUIDs()->contains(entry.guid)) entry.randomWeight = 0;
    return entry;
}

// Resolves in two steps, variant name to pool id and id to pool; a miss in either gives null,
// which leaves the pull on its current pool.
std::shared_ptr<const VuGachaponPool> FindVariantPool(const VuGachaponPool& pool, const HashedString& variantName) {
    const std::string* id = pool.FindVariant(variantName);
    if (!id || id->empty()) return nullptr;
    auto system = VuGachaponSystem::GetAsIs();
    if (!system) return nullptr;
    return system->GetGachaponPool(HashedString(*id));
}

VuGachaRulePoolVariantForBudget::VuGachaRulePoolVariantForBudget(bool actuallyPulling, std::int32_t rulePriority,
                                                                 std::int32_t goal, MathOperator op,
                                                                 HashedString variant)
    : VuGachaponPoolVariantRule(rulePriority),
      isActuallyPulling(actuallyPulling),
      budgetGoal(goal),
      budgetOperator(op),
      variantName(std::move(variant)) {}

std::shared_ptr<const VuGachaponPool> VuGachaRulePoolVariantForBudget::ApplyRule(VuGachaponPuller& puller,
                                                                                 const VuGachaponPool& pool) {
    // With the flag off the budget is not looked at. Otherwise it is the left operand: 30 left
    // against a goal of 50 evaluates op(30.0, 50.0).
    if (isActuallyPulling) {
        const auto comparator = VuMathTools::GetMathOperator(budgetOperator);
        // An operator outside the known five has no comparison: the condition never holds.
        if (!comparator || !(*comparator)(puller.remainingBudget, static_cast<double>(budgetGoal))) return nullptr;
    }
    return FindVariantPool(pool, variantName);
}

VuGachaRulePoolVariantForStride::VuGachaRulePoolVariantForStride(bool actuallyPulling, std::int32_t rulePriority,
                                                                 std::int32_t stride, HashedString variant)
    : VuGachaponPoolVariantRule(rulePriority),
      isActuallyPulling(actuallyPulling),
      minimumStride(stride),
      variantName(std::move(variant)) {}

std::shared_ptr<const VuGachaponPool> VuGachaRulePoolVariantForStride::ApplyRule(VuGachaponPuller& puller,
                                                                                 const VuGachaponPool& pool) {
    // With a stride of 3 the pool stays for 0, 1 and 2 drawn entries and changes from 3 on. The
    // signed cast matters for a negative stride, which an unsigned comparison would turn into a
    // huge number.
    if (isActuallyPulling && static_cast<std::int64_t>(puller.pulledEntries().size()) < minimumStride) return nullptr;
    return FindVariantPool(pool, variantName);
}

}  // namespace Pemble::Unity::Gachapon
