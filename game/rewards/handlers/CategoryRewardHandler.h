#pragma once
// CategoryRewardHandler: a reward handler for exactly one reward category; the subclass grants.
// It reports no owned or needed amounts unless the subclass knows them.
#include <optional>
#include <string>

#include "persistence/economy/VuRewardManager.h"

namespace Zeph {

class CategoryRewardHandler : public IRewardHandler {
public:
    explicit CategoryRewardHandler(std::string category) : handledRewardCategory(std::move(category)) {}
    bool CanHandleReward(const Hexling::Core::VuReward& reward) override { return reward.Category == handledRewardCategory; }
    std::optional<int> GetAmountOwned(const Hexling::Core::VuReward&) override { return std::nullopt; }
    std::optional<int> GetAmountNeeded(const Hexling::Core::VuReward&) override { return std::nullopt; }

    const std::string handledRewardCategory;
};

}  // namespace Zeph
