#pragma once

// VuGachaponPuller: one pull of the gachapon engine. From a pool and a budget it draws entries
// one at a time, each a weighted random choice among the options the pool's collections offer
// and the budget still affords, until the budget is spent or too many draws failed. Before
// every draw the pool is expanded afresh: the variant, the rules' effects and the affordable
// options are re-evaluated. Built by VuGachaponSystem per pull or prediction, not shared,
// main thread. Trap: every option is drawn with exactly its weight over the total; an option
// of weight 0 is never drawn; a drawn entry that costs nothing counts as a failed draw, so a
// pull of free entries still ends after settings.maximumFailedPulls of them.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/base/HashedString.h"
#include "core/math/IRandomizer.h"
#include "rules/gachapon/GachaponSystemSettings.h"
#include "rules/gachapon/VuGachaponEntry.h"
#include "rules/gachapon/VuGachaponPool.h"
#include "rules/gachapon/VuGachaponRule.h"

namespace Pemble::Unity::Gachapon {

class VuGachaponPuller {
public:
    using Rules = std::vector<std::shared_ptr<VuGachaponRule>>;

    struct CollectionInfo {
        Hexling::Core::HashedString collectionID;
        double totalReferenceWeightOfCollection = 0.0;  // sum of referenceRandomWeight of all entries
        double collectionWeight = 0.0;                  // the collection's weight in the pool
        std::span<const VuGachaponEntry> collection;    // the collection's entries
    };

    // Upper bound on the draws of one pull, whatever the data says (tiny costs, huge budgets).
    static constexpr std::int32_t kMaximumDrawsPerPull = 1000;

    VuGachaponPuller(std::shared_ptr<const GachaponSystemSettings> settings,
                     std::shared_ptr<const VuGachaponPool> pool, double budget, Rules rules);
    virtual ~VuGachaponPuller() = default;
    VuGachaponPuller(const VuGachaponPuller&) = delete;
    VuGachaponPuller& operator=(const VuGachaponPuller&) = delete;

    virtual void Dispose();                        // drops rules, settings, pool and caches; drawn lists stay
    virtual bool IsStillPulling() const;           // budget left and failures below the limit
    // The candidate entries of the current draw, collected into the reused option cache.
    virtual const std::vector<VuGachaponEntry>& GetPullOptions();
    // One draw; the entry, or nothing (counted as a failed draw).
    virtual std::optional<VuGachaponEntry> PullNext(Hexling::Core::Math::IRandomizer* randomizer);
    virtual VuGachaponEntry FinalizePull(VuGachaponEntry entry);  // charges and records a drawn entry
    virtual std::shared_ptr<const VuGachaponPool> SubstitutePoolForVariant();  // first variant a rule gives
    // Produces the options of a pool, in order, to the sink.
    virtual void ExpandPoolIntoEntries(const VuGachaponPool& pool, const std::function<void(VuGachaponEntry&&)>& sink);
    virtual VuGachaponEntry ModifyGachaponEntry(const VuGachaponPool& pool, const CollectionInfo& collectionInfo,
                                                VuGachaponEntry entry);

    template <class R>
    std::shared_ptr<R> FindFirstRule() const {
        for (const auto& rule : m_rules)
            if (auto typed = std::dynamic_pointer_cast<R>(rule)) return typed;
        return nullptr;
    }

    // The text a developer reads when checking a draw by hand; nothing calls it.
    std::string PrintDebugStatistics(std::span<const VuGachaponEntry> usableEntries, double totalRandomWeight,
                                     double randomWeight) const;

    const GachaponSystemSettings* settings() const { return m_settings.get(); }
    const std::shared_ptr<const VuGachaponPool>& initialPool() const { return m_initialPool; }
    double initialBudget() const { return m_initialBudget; }
    const Rules& rules() const { return m_rules; }
    bool isImmutable() const { return m_isImmutable; }
    bool isFinite() const { return m_isFinite; }
    const std::vector<Hexling::Core::VuReward>& pulledRewards() const { return m_pulledRewards; }
    const std::vector<VuGachaponEntry>& pulledEntries() const { return m_pulledEntries; }

    double remainingBudget = 0.0;                       // writable by derived pullers
    std::int32_t failedPullAttempts = 0;                // never reset; writable by derived pullers
    std::shared_ptr<Hexling::Core::Math::IRandomizer> customRandomizer;  // from the first custom-randomizer rule

protected:
    std::shared_ptr<const GachaponSystemSettings> m_settings;
    std::shared_ptr<const VuGachaponPool> m_initialPool;
    double m_initialBudget = 0.0;
    Rules m_rules;
    bool m_isImmutable = false;
    bool m_isFinite = false;
    std::int32_t m_drawCount = 0;
    std::vector<Hexling::Core::VuReward> m_pulledRewards;
    std::vector<VuGachaponEntry> m_pulledEntries;
    std::vector<std::shared_ptr<VuGachaponEntryMutatingRule>> m_mutatingEntryRules;
    std::vector<std::shared_ptr<VuGachaponPoolVariantRule>> m_poolVariantRules;
    std::vector<VuGachaponEntry> m_usableEntriesCache;
};

}  // namespace Pemble::Unity::Gachapon
