/*
 * Picks one value from a list written inside the reward, using the number of purchases made under
 * a tag. Parse splits the rule text, and ResolveReward turns the purchase count into an index and
 * puts the chosen value into a clone of the reward.
 */
#include "rewards/handlers/IndexedByTagRewardResolver.h"

#include <algorithm>

#include "core/text/TextSplit.h"
#include "rewards/RewardSeams.h"

namespace Zeph {

IndexedByTagRewardResolver::Rule IndexedByTagRewardResolver::Parse(const Hexling::Core::VuReward& reward) {
    std::string value = reward.Value;
    std::erase(value, '{');
    std::erase(value, '}');
    const auto parts = Hexling::Core::SplitText(value, ";");
    // Another identifier or fewer than three parts gives an empty rule, which callers take as
    // unreadable. "{indexedByTag;boxA;100,50}" gives tag "boxA" and values "100" and "50".
    if (parts.size() < 3 || parts[0] != IDENTIFIER) return {};
    return Rule{parts[1], Hexling::Core::SplitText(parts[2], ",")};
}

std::optional<std::vector<Hexling::Core::VuReward>> IndexedByTagRewardResolver::ResolveReward(const Hexling::Core::VuReward& reward) {
    const Rule rule = Parse(reward);
    if (rule.tag.empty() || rule.values.empty()) return std::nullopt;
    const std::size_t last = rule.values.size() - 1;
    std::size_t index = last;
    if (auto* shop = RewardSeams::shop().get()) {
        const int bought = std::max(0, shop->GetTimesTagHasBeenPurchased(rule.tag));
        // With two values, 0 purchases pick index 0, while 1 or 5 purchases both pick index 1. The
        // count is raised to at least 0 first, as a negative one would become a huge unsigned
        // index.
        index = std::min(static_cast<std::size_t>(bought), last);
    }
    const std::string& pick = rule.values[index];
    // An empty list means resolved to nothing, unlike nullopt, which means the rule could not be
    // resolved.
    if (pick.empty()) return std::vector<Hexling::Core::VuReward>{};
    Hexling::Core::VuReward resolved = reward.Clone();
    resolved.Value = pick;
    resolved.SetMetaData("isCustom", "false");
    return std::vector<Hexling::Core::VuReward>{resolved};
}

}  // namespace Zeph
