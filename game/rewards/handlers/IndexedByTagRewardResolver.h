#pragma once
// IndexedByTagRewardResolver: resolves a reward whose Value holds the rule
// "indexedByTag;{tag};{v0},{v1},..." (braces optional) into the same reward with the value picked
// by how often the player bought an item with that tag: v0 before the first purchase, v1 after
// one, the last value from then on (and without a shop). An empty pick grants nothing.
#include <string>
#include <vector>

#include "persistence/economy/VuRewardManager.h"

namespace Zeph {

class IndexedByTagRewardResolver : public ICustomRewardResolver {
public:
    static constexpr const char* IDENTIFIER = "indexedByTag";

    struct Rule {
        std::string tag;
        std::vector<std::string> values;
    };
    static Rule Parse(const Hexling::Core::VuReward& reward);   // empty tag and values when it does not read

    bool CanResolveReward(const Hexling::Core::VuReward& reward) override { return !Parse(reward).values.empty(); }
    bool IsSoldOut(const Hexling::Core::VuReward&) override { return false; }
    std::optional<std::vector<Hexling::Core::VuReward>> ResolveReward(const Hexling::Core::VuReward& reward) override;
};

}  // namespace Zeph
