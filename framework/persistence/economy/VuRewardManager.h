#pragma once
// VuRewardManager: the base of the game's reward manager.
//
// A plain singleton whose grant (Award) has no behaviour of its own: the
// game's reward manager derives from it, overrides Award and decides per
// category what a reward does to the player. The base supplies what every
// user of reward lists shares: expanding rewards into single rewards, merging
// like rewards, and granting the reward a "giveReward" event describes
// (named parameters Category, Item and Value) when created with
// registerEventListener. Main thread only.
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/events/EventParamsInfo.h"
#include "core/events/IEventListener.h"
#include "core/loader/VuSingletonBase.h"
#include "persistence/economy/VuReward.h"

namespace Hexling::Core {

// A lazy expansion of a reward list: nothing is expanded until it is walked,
// and every walk expands again.
class VuRewardExpansion {
public:
    using ExpandRewardDelegate = std::function<std::vector<VuReward>(const VuReward&)>;

    VuRewardExpansion(std::vector<VuReward> rewards, ExpandRewardDelegate functor)
        : m_rewards(std::move(rewards)), m_functor(std::move(functor)) {}

    class iterator {
    public:
        using value_type = VuReward;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        const VuReward& operator*() const { return m_batch[m_inBatch]; }
        const VuReward* operator->() const { return &m_batch[m_inBatch]; }
        iterator& operator++();
        void operator++(int) { ++*this; }
        bool operator==(const iterator& other) const { return m_owner == other.m_owner; }

    private:
        friend class VuRewardExpansion;
        explicit iterator(const VuRewardExpansion* owner);
        void Fill();
        const VuRewardExpansion* m_owner = nullptr;   // null at the end
        std::size_t m_source = 0;
        std::vector<VuReward> m_batch;
        std::size_t m_inBatch = 0;
    };

    iterator begin() const { return iterator(this); }
    iterator end() const { return iterator(); }
    std::vector<VuReward> ToList() const;            // walks once into a list

private:
    std::vector<VuReward> m_rewards;
    ExpandRewardDelegate m_functor;
};

class VuRewardManager : public VuSingletonBase<VuRewardManager>, public IEventListener {
public:
    using ExpandRewardDelegate = VuRewardExpansion::ExpandRewardDelegate;
    using CanMergeRewardsDelegate = std::function<bool(const VuReward& lhs, const VuReward& rhs)>;
    using MergeRewardsDelegate = std::function<VuReward(const VuReward& lhs, const VuReward& rhs)>;

    static constexpr const char* EVENT_GIVE_REWARD = "giveReward";

    VuRewardManager();                                   // does not listen to "giveReward"
    explicit VuRewardManager(bool registerEventListener);
    ~VuRewardManager() override;

    // Grants one reward. The base throws std::logic_error: every usable manager overrides it.
    virtual void Award(const VuReward& reward);
    // Each reward replaced by what the functor (ExpandRewardByQuantity when empty) yields for it, lazily.
    virtual VuRewardExpansion ExpandRewards(std::vector<VuReward> rewards, ExpandRewardDelegate expansionFunctor = {});
    // A new list where every reward accepted by the test is merged into each matching earlier entry.
    virtual std::vector<VuReward> MergeRewards(const std::vector<VuReward>& rewards,
                                               CanMergeRewardsDelegate canMergeFunctor = {},
                                               MergeRewardsDelegate mergeFunctor = {});

    static std::vector<VuReward> ExpandRewardByQuantity(const VuReward& reward);   // n rewards of value "1"
    static bool CanMergeByCategoryAndItem(const VuReward& lhs, const VuReward& rhs);
    static VuReward MergeRhsIntoLhs(const VuReward& lhs, const VuReward& rhs);

protected:
    void OnGiveReward(const EventParamsInfo& parameters);
};

} // namespace Hexling::Core

namespace Zeph {

// A pluggable grant of one kind of reward, used by the game's reward manager.
class IRewardHandler {
public:
    virtual ~IRewardHandler() = default;
    virtual bool CanHandleReward(const Hexling::Core::VuReward& reward) = 0;              // this handler grants this kind
    virtual void Award(const Hexling::Core::VuReward& reward) = 0;                        // the whole grant
    virtual std::optional<int> GetAmountOwned(const Hexling::Core::VuReward& reward) = 0; // none when it does not apply
    virtual std::optional<int> GetAmountNeeded(const Hexling::Core::VuReward& reward) = 0;
};

// Turns placeholder rewards into real ones.
class ICustomRewardResolver {
public:
    virtual ~ICustomRewardResolver() = default;
    virtual bool CanResolveReward(const Hexling::Core::VuReward& reward) = 0;
    virtual bool IsSoldOut(const Hexling::Core::VuReward& reward) = 0;
    // The real rewards the placeholder stands for now; none means the resolution failed.
    virtual std::optional<std::vector<Hexling::Core::VuReward>> ResolveReward(const Hexling::Core::VuReward& reward) = 0;
};

} // namespace Zeph
