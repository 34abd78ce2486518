#pragma once
// RotatingCardsRewardResolver: resolves a "RotatingCards" reward (Item "{pool}:{shop item set}",
// braces optional; Value the budget) into cards drawn from the pool once per rotation of the shop
// item set: the same rewards, in the same order, until the set rotates or the shop clears the
// picks with a paid refresh. The picks are kept in the profile's record of the pool
// (RotatingCardsInfo), ordered cards last, lower rarity first.
#include <string>
#include <vector>

#include "persistence/economy/VuRewardManager.h"
#include "rules/gachapon/VuGachaponPuller.h"

namespace Zeph {

class RotatingCardsRewardResolver : public ICustomRewardResolver {
public:
    struct Target {
        std::string poolID;
        std::string shopItemSetID;
        bool hasSeparator = false;
    };
    static Target Parse(const Hexling::Core::VuReward& reward);
    // The rules of the draw: no duplicates, then one budget variant rule per "Budget_{op}_{n}" variant.
    static Pemble::Unity::Gachapon::VuGachaponPuller::Rules ConstructRules(const Pemble::Unity::Gachapon::VuGachaponPool& pool);
    // The display order: a strict weak ordering (non-cards first, then cards by rarity; an
    // unknown card counts as rarity none).
    static bool ComesBefore(const Hexling::Core::VuReward& lhs, const Hexling::Core::VuReward& rhs);

    bool CanResolveReward(const Hexling::Core::VuReward& reward) override;
    bool IsSoldOut(const Hexling::Core::VuReward& reward) override;
    std::optional<std::vector<Hexling::Core::VuReward>> ResolveReward(const Hexling::Core::VuReward& reward) override;
};

}  // namespace Zeph
