/*
 * Expands reward lists lazily through an iterator, merges like rewards, and turns a give-reward
 * event into a call of the virtual Award. The iterator pulls one source reward at a time through
 * the expansion functor and serves the resulting batch before taking the next. It keeps a pointer
 * to its expansion, which must outlive the walk.
 */
#include "persistence/economy/VuRewardManager.h"

#include <cmath>

#include "core/events/VuEvents.h"
#include "core/reflection/TypeRegistry.h"
#include "persistence/serialization/SaveValueText.h"

namespace Hexling::Core {

// ---- lazy expansion ----

VuRewardExpansion::iterator::iterator(const VuRewardExpansion* owner) : m_owner(owner) { Fill(); }

// Runs until the current batch has an unread reward or the sources run out. The loop matters
// because a functor may return an empty batch, which drops that reward. Clearing m_owner makes the
// iterator equal to end().
void VuRewardExpansion::iterator::Fill() {
    while (m_owner && m_inBatch >= m_batch.size()) {
        if (m_source >= m_owner->m_rewards.size()) {
            m_owner = nullptr;
            m_batch.clear();
            return;
        }
        const ExpandRewardDelegate& functor =
            m_owner->m_functor ? m_owner->m_functor : ExpandRewardDelegate(&VuRewardManager::ExpandRewardByQuantity);
        m_batch = functor(m_owner->m_rewards[m_source++]);
        m_inBatch = 0;
    }
}

VuRewardExpansion::iterator& VuRewardExpansion::iterator::operator++() {
    ++m_inBatch;
    Fill();
    return *this;
}

std::vector<VuReward> VuRewardExpansion::ToList() const {
    std::vector<VuReward> list;
    for (const VuReward& reward : *this) list.push_back(reward);
    return list;
}

// ---- manager ----

VuRewardManager::VuRewardManager() : VuRewardManager(false) {}

VuRewardManager::VuRewardManager(bool registerEventListener) {
    if (registerEventListener) {
        // The handler captures this, so the destructor has to remove the listener before the
        // object is gone.
        VuEvents::RegisterEventListener(EVENT_GIVE_REWARD, *this,
                                        EventWithMessage([this](EventParamsInfo parameters) { OnGiveReward(parameters); }));
    }
}

VuRewardManager::~VuRewardManager() { VuEvents::RemoveListener(*this); }

void VuRewardManager::Award(const VuReward&) {
    throw std::logic_error(
        "VuRewardManager does not have an implementation for Award(...), inherit the class and implement it based on the "
        "requirements of your game");
}

VuRewardExpansion VuRewardManager::ExpandRewards(std::vector<VuReward> rewards, ExpandRewardDelegate expansionFunctor) {
    return VuRewardExpansion(std::move(rewards), std::move(expansionFunctor));
}

// Rewards are taken in order, and a merged entry keeps its place: coins "2", gems "1", coins "3"
// become coins "5", gems "1" with the default functors. There is no break after a merge, so a
// custom test that accepts several entries merges the reward into each of them.
std::vector<VuReward> VuRewardManager::MergeRewards(const std::vector<VuReward>& rewards, CanMergeRewardsDelegate canMerge,
                                                    MergeRewardsDelegate merge) {
    if (!canMerge) canMerge = &VuRewardManager::CanMergeByCategoryAndItem;
    if (!merge) merge = &VuRewardManager::MergeRhsIntoLhs;
    std::vector<VuReward> result;
    for (const VuReward& reward : rewards) {
        bool merged = false;
        for (VuReward& entry : result) {
            if (canMerge(reward, entry)) {
                // The incoming reward is passed as lhs, so the default merge leaves the entry with
                // the later reward's metadata map, shared with the input.
                entry = merge(reward, entry);
                merged = true;
            }
        }
        if (!merged) result.push_back(reward);
    }
    return result;
}

std::vector<VuReward> VuRewardManager::ExpandRewardByQuantity(const VuReward& reward) {
    const auto count = Serialization::SaveValueText::TryParseInvariantInt(reward.Value);
    // A value that is no integer, or is below 1, comes back as the one unchanged reward; "3" gives
    // three rewards of "1".
    if (!count || *count < 1) return {reward};
    std::vector<VuReward> single;
    single.reserve(static_cast<std::size_t>(*count));
    for (std::int32_t i = 0; i < *count; ++i) {
        // Clone gives each single its own metadata map, so a key set on one does not show in the
        // others.
        VuReward one = reward.Clone();
        one.Value = "1";
        single.push_back(std::move(one));
    }
    return single;
}

bool VuRewardManager::CanMergeByCategoryAndItem(const VuReward& lhs, const VuReward& rhs) {
    // Both values must be numbers, otherwise the sum would be NaN.
    return lhs.Category == rhs.Category && lhs.Item == rhs.Item && !std::isnan(lhs.Quantity()) && !std::isnan(rhs.Quantity());
}

VuReward VuRewardManager::MergeRhsIntoLhs(const VuReward& lhs, const VuReward& rhs) {
    VuReward merged = lhs;
    merged.SetQuantity(lhs.Quantity() + rhs.Quantity());
    return merged;
}

// Award is virtual, so the derived manager does the granting; the base version throws. The
// fallback for each parameter is an empty text, which also replaces the "0" from Empty().
void VuRewardManager::OnGiveReward(const EventParamsInfo& parameters) {
    VuReward reward = VuReward::Empty();
    reward.Category = parameters.GetParameter<std::string>("Category", std::string());
    reward.Item = parameters.GetParameter<std::string>("Item", std::string());
    reward.Value = parameters.GetParameter<std::string>("Value", std::string());
    reward.SetMetaData("SYSTEM-GENERATED", "true");
    Award(reward);
}

} // namespace Hexling::Core

ZEPH_REGISTER_TYPE(Hexling::Core::VuRewardManager, "Hexling.Core.VuRewardManager", Hexling::Core::NoFactory{});
