#pragma once
// Zeph::RewardCardFactory: turns a batch of reward records into card-shaped reward widgets for
// the reveal, the campaign panels and the cards preview. It expands gachapon pulls into what
// their pools can give (variant pools too, each pool once per expansion, so a table of variants
// that loops back ends), merges alike rewards, keeps what is beyond its cap aside, takes one
// widget per reward from the pool of the reward's category and initialises it. The widgets go
// back through ReturnRewardCardToPool. One factory serves one batch: it lets go of the caller's
// callback and its functions once the last widget has reported; its counters and the overflow
// stay readable. Construction runs on the SDK loader's object, one widget per frame, so it
// outlives the screen that started it (the callback checks that its target still exists).
// Main thread only.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/frame/Routine.h"
#include "persistence/economy/VuReward.h"

class IPrefabPool;

namespace Pemble::Unity::Gachapon {
struct VuGachaponPool;
}

namespace Zeph {

class AbstractRewardCardUI;

class RewardCardFactory {
public:
    using Reward = Hexling::Core::VuReward;
    using Rewards = std::vector<Reward>;
    using ExpandFunctor = std::function<Rewards(const Reward&)>;
    using MergeFunctor = std::function<Reward(const Reward&, const Reward&)>;
    using CanMergeFunctor = std::function<bool(const Reward&, const Reward&)>;
    using InitializedCallback = std::function<void(AbstractRewardCardUI&)>;
    using CardCallback = std::function<void(AbstractRewardCardUI*)>;   // none: the reward got no widget

    RewardCardFactory();
    ~RewardCardFactory();
    RewardCardFactory(const RewardCardFactory&) = delete;
    RewardCardFactory& operator=(const RewardCardFactory&) = delete;

    // Configuration, before the batch starts.
    bool shouldMergeSimilarRewards = true;
    bool shouldExpandGachapons = true;
    bool shouldExpandGachaponVariants = true;
    std::int32_t maximumCardsCanSpawn = std::numeric_limits<std::int32_t>::max();
    bool canCardsInitImage = true;   // may card widgets load their art at once
    ExpandFunctor defaultExpandFunctor, customExpandFunctor;
    MergeFunctor defaultMergeFunctor, customMergeFunctor;
    CanMergeFunctor defaultCanMergeFunctor, customCanMergeFunctor;

    // Read by the callers.
    int rewardsInitializing = 0;
    int rewardsInitialized = 0;
    int rewardsFailedToInitialize = 0;
    std::optional<Rewards> overflowRewards;

    // Expands, merges and caps at once, then builds the first widget before returning and each
    // further one a frame later. `initializeCallback` gets each widget that becomes ready.
    void ConstructMultipleRewardCards(const Rewards& rewards, InitializedCallback initializeCallback);
    // The rewards a pull of the pool with this budget could give, then those of its variant pools.
    Rewards ExpandGachaponIntoRewards(const std::shared_ptr<const Pemble::Unity::Gachapon::VuGachaponPool>& pool, double budget);
    // One widget initialised with the reward, or none (logged; the callback then gets none).
    AbstractRewardCardUI* ConstructRewardCard(const Reward& reward, CardCallback callback);
    void Dispose();   // drops the callback and the six functions

    static bool CanCreateCardUIForReward(const Reward& reward);
    static IPrefabPool* GetPrefabPoolForReward(const Reward& reward);   // none for a category without one
    static void ReturnRewardCardToPool(AbstractRewardCardUI* widget);   // to the pool of the reward it shows

private:
    struct Batch;
    Rewards ExpandReward(const Reward& reward);
    void ExpandInto(const std::shared_ptr<const Pemble::Unity::Gachapon::VuGachaponPool>& pool, double budget, Rewards& out,
                    std::set<std::string>& visited);
    void BuildNext(Batch& batch);
    void Report(AbstractRewardCardUI* widget);
    static Engine::Routine Build(std::shared_ptr<Batch> batch);

    InitializedCallback m_initialized;
    std::shared_ptr<bool> m_alive;   // a build still running after the factory is gone stops
};

}  // namespace Zeph
