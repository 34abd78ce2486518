#pragma once

// Gachapon rules. Entry-mutating rules change each candidate entry of a draw (usually its
// weight), pool-variant rules replace the pull's pool by one of its variants, and marker rules
// set the pull's randomizer or make it leave no trace. Rules are shared, immutable objects
// (the game's rules derive from the kinds below); the puller orders them by priority, keeping
// registration order among equal priorities.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/base/Guid.h"
#include "core/base/HashedString.h"
#include "core/math/IRandomizer.h"
#include "core/math/VuMathTools.h"
#include "rules/gachapon/VuGachaponEntry.h"
#include "rules/gachapon/VuGachaponPool.h"

namespace Pemble::Unity::Gachapon {

class VuGachaponPuller;

class VuGachaponRule {
public:
    virtual ~VuGachaponRule() = default;
};

class VuGachaponEntryMutatingRule : public VuGachaponRule {
public:
    explicit VuGachaponEntryMutatingRule(std::int32_t priority = 0) : priority(priority) {}
    // The entry, changed or not.
    virtual VuGachaponEntry ApplyRule(VuGachaponPuller& puller, const VuGachaponPool& pool, VuGachaponEntry entry) = 0;
    std::int32_t priority;
};

class VuGachaponEntryComparisonRule : public VuGachaponEntryMutatingRule {
public:
    using EqualityComparison = std::function<bool(const VuGachaponEntry&, const VuGachaponEntry&)>;
    explicit VuGachaponEntryComparisonRule(std::int32_t priority = 0);
    EqualityComparison equalityComparison;  // equal GUIDs by default
};

class VuGachaponPoolVariantRule : public VuGachaponRule {
public:
    explicit VuGachaponPoolVariantRule(std::int32_t priority = 0) : priority(priority) {}
    // A replacement pool, or null to keep the pool.
    virtual std::shared_ptr<const VuGachaponPool> ApplyRule(VuGachaponPuller& puller, const VuGachaponPool& pool) = 0;
    std::int32_t priority;
};

// A candidate equal to any entry already drawn in this pull gets weight 0.
class VuGachaRuleNoDuplicates : public VuGachaponEntryComparisonRule {
public:
    VuGachaRuleNoDuplicates() : VuGachaponEntryComparisonRule(0) {}
    VuGachaponEntry ApplyRule(VuGachaponPuller& puller, const VuGachaponPool& pool, VuGachaponEntry entry) override;
};

// Scales a candidate's weight by modifiers[position] of its newest occurrence in a history.
class VuGachaRuleEntryReduceRepeats : public VuGachaponEntryMutatingRule {
public:
    using GuidComparison = std::function<bool(const Hexling::Core::Guid&, const Hexling::Core::Guid&)>;
    VuGachaRuleEntryReduceRepeats(bool usePersistentHistory, std::vector<double> modifiers);
    VuGachaponEntry ApplyRule(VuGachaponPuller& puller, const VuGachaponPool& pool, VuGachaponEntry entry) override;

    bool usePersistentHistory;
    std::vector<double> modifiers;
    GuidComparison equalityComparison;  // GUID equality by default
};

// A candidate already drawn in a finite pull (the system's finite set) gets weight 0.
class VuGachaRuleFinitePool : public VuGachaponEntryMutatingRule {
public:
    VuGachaRuleFinitePool() : VuGachaponEntryMutatingRule(0) {}
    VuGachaponEntry ApplyRule(VuGachaponPuller& puller, const VuGachaponPool& pool, VuGachaponEntry entry) override;
};

// Substitutes the variant while the remaining budget compared with budgetGoal holds.
class VuGachaRulePoolVariantForBudget : public VuGachaponPoolVariantRule {
public:
    VuGachaRulePoolVariantForBudget(bool isActuallyPulling, std::int32_t priority, std::int32_t budgetGoal,
                                    Hexling::Core::Math::MathOperator budgetOperator,
                                    Hexling::Core::HashedString variantName);
    std::shared_ptr<const VuGachaponPool> ApplyRule(VuGachaponPuller& puller, const VuGachaponPool& pool) override;

    bool isActuallyPulling;
    std::int32_t budgetGoal;
    Hexling::Core::Math::MathOperator budgetOperator;
    Hexling::Core::HashedString variantName;
};

// Substitutes the variant once at least minimumStride entries were drawn in this pull.
class VuGachaRulePoolVariantForStride : public VuGachaponPoolVariantRule {
public:
    VuGachaRulePoolVariantForStride(bool isActuallyPulling, std::int32_t priority, std::int32_t minimumStride,
                                    Hexling::Core::HashedString variantName);
    std::shared_ptr<const VuGachaponPool> ApplyRule(VuGachaponPuller& puller, const VuGachaponPool& pool) override;

    bool isActuallyPulling;
    std::int32_t minimumStride;
    Hexling::Core::HashedString variantName;
};

// Marker: the pull draws with this randomizer.
class VuGachaRuleCustomRandomizer : public VuGachaponRule {
public:
    explicit VuGachaRuleCustomRandomizer(std::shared_ptr<Hexling::Core::Math::IRandomizer> randomizer)
        : randomizer(std::move(randomizer)) {}
    std::shared_ptr<Hexling::Core::Math::IRandomizer> randomizer;
};

// Marker: the pull records nothing outside itself (no finite set, no histories).
class VuGachaRuleImmutablePull : public VuGachaponRule {};

// The variant pool a variant rule names, looked up in the gachapon system; null when missing.
std::shared_ptr<const VuGachaponPool> FindVariantPool(const VuGachaponPool& pool,
                                                      const Hexling::Core::HashedString& variantName);

}  // namespace Pemble::Unity::Gachapon
