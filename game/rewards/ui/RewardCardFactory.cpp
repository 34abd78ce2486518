// The reward card factory.
//   Batch         ConstructMultipleRewardCards (expand, merge, cap), the build task, the reports
//   Expansion     the default expansion, ExpandGachaponIntoRewards with its variants
//   One card      ConstructRewardCard, CanCreateCardUIForReward, the pool table, ReturnRewardCardToPool
#include "rewards/ui/RewardCardFactory.h"

#include <algorithm>

#include "cards/ui/AbstractRewardCardUI.h"
#include "cards/ui/CardUI.h"
#include "core/base/HashedString.h"
#include "core/base/VuLogger.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"
#include "persistence/economy/VuRewardManager.h"
#include "rewards/RewardManager.h"
#include "rewards/ui/RewardCardPools.h"
#include "rules/gachapon/VuGachaponSystem.h"

namespace Zeph {

using Hexling::Core::VuLogger;
using Hexling::Core::VuReward;
using Pemble::Unity::Gachapon::VuGachaponPool;
using Pemble::Unity::Gachapon::VuGachaponSystem;

namespace {

constexpr const char* kLog = "UI";

}  // namespace

// What the build task needs after the call that started it: the rewards still to build and
// the factory, which the task keeps alive until the batch has been handed out.
struct RewardCardFactory::Batch {
    std::weak_ptr<bool> alive;   // the factory's token
    RewardCardFactory* factory = nullptr;
    Rewards rewards;
    std::size_t next = 0;
};

// The default expansion calls back into this object and reads its flags at that moment, so flags
// set after construction still count. m_alive is the sole owning reference to the token; batches
// and widget callbacks hold weak ones.
RewardCardFactory::RewardCardFactory()
    : defaultExpandFunctor([this](const VuReward& reward) { return ExpandReward(reward); }),
      defaultMergeFunctor(&Hexling::Core::VuRewardManager::MergeRhsIntoLhs),
      defaultCanMergeFunctor(&RewardManager::CanMergeStandardFunctor),
      m_alive(std::make_shared<bool>(true)) {}

// Destroying m_alive expires the token, which is all it takes to stop a pending build.
RewardCardFactory::~RewardCardFactory() = default;

// ---- batch ----

void RewardCardFactory::ConstructMultipleRewardCards(const Rewards& rewards, InitializedCallback initializeCallback) {
    // 1. Expand.
    const ExpandFunctor expand = customExpandFunctor ? customExpandFunctor : defaultExpandFunctor;
    Rewards list = Hexling::Core::VuRewardExpansion(rewards, expand).ToList();
    // 2. Merge.
    if (shouldMergeSimilarRewards) {
        // With no RewardManager the list goes on unmerged.
        if (auto manager = RewardManager::instance())
            list = manager->MergeRewards(list, customCanMergeFunctor ? customCanMergeFunctor : defaultCanMergeFunctor,
                                         customMergeFunctor ? customMergeFunctor : defaultMergeFunctor);
    }
    // 3. Cap.
    const std::size_t cap = static_cast<std::size_t>(std::max<std::int32_t>(0, maximumCardsCanSpawn));
    // With a cap of 3 and five rewards, the last two go to overflowRewards and three stay. A
    // negative cap counts as 0, so the whole list overflows. When nothing is beyond the cap,
    // overflowRewards is not touched.
    if (list.size() > cap) {
        overflowRewards = Rewards(list.begin() + static_cast<std::ptrdiff_t>(cap), list.end());
        list.resize(cap);
    }
    // 4. The count to wait for and the caller's callback.
    rewardsInitializing = static_cast<int>(list.size());
    // The full count stands before any widget is built, as a widget may report during BuildNext.
    // Counting up one by one would reach zero after the first report and drop the callback too
    // early.
    m_initialized = std::move(initializeCallback);
    if (list.empty()) {
        Dispose();
        return;
    }
    // 5. The first widget now, each further one a frame later on the loader's object.
    auto batch = std::make_shared<Batch>();
    batch->alive = m_alive;
    batch->factory = this;
    batch->rewards = std::move(list);
    BuildNext(*batch);
    if (batch->next >= batch->rewards.size()) return;
    auto handle = Hexling::Core::VuPlainModuleBase::StartCoroutine(Build(batch));
    if (!handle.IsValid()) {
        // No loader to host the task: the rest at once.
        while (!batch->alive.expired() && batch->next < batch->rewards.size()) BuildNext(*batch);
    }
}

void RewardCardFactory::BuildNext(Batch& batch) {
    if (batch.alive.expired() || batch.next >= batch.rewards.size()) return;
    const VuReward reward = batch.rewards[batch.next++];
    // Copies of the token and the pointer, not the batch, go into the callback: a widget can
    // become ready after the batch object is gone.
    const std::weak_ptr<bool> alive = batch.alive;
    RewardCardFactory* factory = batch.factory;
    ConstructRewardCard(reward, [alive, factory](AbstractRewardCardUI* widget) {
        if (!alive.expired()) {
            factory->Report(widget);
        } else if (widget) {
            ReturnRewardCardToPool(widget);   // nobody is waiting for it any more
        }
    });
}

// Static, with the batch passed by value, so the coroutine's frame shares ownership of it and
// needs no live factory. Of four rewards, the starting call built the first, and this loop builds
// the others over the next three frames.
Engine::Routine RewardCardFactory::Build(std::shared_ptr<Batch> batch) {
    while (!batch->alive.expired() && batch->next < batch->rewards.size()) {
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
        // The factory may have gone during the wait, so the token is tested again before its
        // pointer is used.
        if (batch->alive.expired()) co_return;
        batch->factory->BuildNext(*batch);
    }
}

// The counters change first, so the callback sees its own widget included: at the first of three
// widgets it reads 2 still initializing and 1 initialized. A null widget only raises the failure
// count.
void RewardCardFactory::Report(AbstractRewardCardUI* widget) {
    --rewardsInitializing;
    if (widget) {
        ++rewardsInitialized;
        if (m_initialized) {
            const auto callback = m_initialized;   // the callback may dispose of the factory's functions
            callback(*widget);
        }
    } else {
        ++rewardsFailedToInitialize;
    }
    if (rewardsInitializing <= 0) Dispose();
}

// The constructor alone sets the defaults, so after this the factory has no functions left for
// another batch. ConstructRewardCard and ExpandGachaponIntoRewards do not use them and still work.
void RewardCardFactory::Dispose() {
    m_initialized = {};
    defaultExpandFunctor = {};
    customExpandFunctor = {};
    defaultMergeFunctor = {};
    customMergeFunctor = {};
    defaultCanMergeFunctor = {};
    customCanMergeFunctor = {};
}

// ---- expansion ----

RewardCardFactory::Rewards RewardCardFactory::ExpandReward(const VuReward& reward) {
    if (reward.Category == RewardManager::CATEGORY_GACHAPON_PULL && shouldExpandGachapons) {
        auto system = VuGachaponSystem::Get();
        auto pool = system ? system->GetGachaponPool(Hexling::Core::HashedString(reward.Item)) : nullptr;
        if (pool) return ExpandGachaponIntoRewards(pool, reward.Quantity());
    }
    // Also reached when the gachapon system or the pool is missing. The pull then stays a pull,
    // for which the pool table has no entry, and ends up among the failed rewards.
    return {reward};
}

RewardCardFactory::Rewards RewardCardFactory::ExpandGachaponIntoRewards(const std::shared_ptr<const VuGachaponPool>& pool, double budget) {
    Rewards out;
    std::set<std::string> visited;
    ExpandInto(pool, budget, out, visited);
    return out;
}

// Depth first: the pool's own options, then those of each variant, all with the same undivided
// budget. If A lists B and B lists A, the second visit to A fails the insert and returns. Alike
// rewards from different pools stay separate entries.
void RewardCardFactory::ExpandInto(const std::shared_ptr<const VuGachaponPool>& pool, double budget, Rewards& out,
                                   std::set<std::string>& visited) {
    auto system = VuGachaponSystem::Get();
    if (!pool || !system || !visited.insert(pool->id).second) return;   // each pool once: a loop of variants ends
    const auto rules = RewardManager::ConstructGachaponRules(pool, false, nullptr);
    for (const auto& entry : system->PredictGachaponOptions(pool, budget, rules))
        for (const auto& reward : entry.GetRewards()) out.push_back(reward);
    if (!shouldExpandGachaponVariants) return;
    for (const auto& [variant, poolID] : pool->variants) {
        (void)variant;
        if (auto other = system->GetGachaponPool(Hexling::Core::HashedString(poolID))) ExpandInto(other, budget, out, visited);
    }
}

// ---- one card ----

bool RewardCardFactory::CanCreateCardUIForReward(const VuReward& reward) {
    if (!reward.GetMetaData<bool>("visible", true)) return false;
    // Find runs with its default `make` here, so merely asking can create the scene's pools. A
    // pull is accepted although the table has no pool for it; it yields cards only through
    // expansion.
    return reward.Category == RewardManager::CATEGORY_GACHAPON_PULL || RewardCardPools::Find(reward.Category) != nullptr;
}

IPrefabPool* RewardCardFactory::GetPrefabPoolForReward(const VuReward& reward) { return RewardCardPools::Find(reward.Category); }

// The pointer comes back once initialisation has been started. A picture may still be loading
// then, so only the callback tells that the widget is ready.
AbstractRewardCardUI* RewardCardFactory::ConstructRewardCard(const VuReward& reward, CardCallback callback) {
    IPrefabPool* pool = CanCreateCardUIForReward(reward) ? GetPrefabPoolForReward(reward) : nullptr;
    Engine::SceneObject* object = pool ? pool->PopObject() : nullptr;
    AbstractRewardCardUI* widget = object ? object->GetComponent<AbstractRewardCardUI>() : nullptr;
    if (object && !widget) {
        VuLogger::LogError(kLog, "[RewardCardFactory] The pooled object " + object->name() + " carries no reward card widget");
        // Without this the pool would lose the popped object.
        pool->PushObject(object);
    }
    if (!widget) {
        VuLogger::LogWarningFormat(kLog, "The reward [{0}, {1}, {2}] does not support Reward Card UIs", reward.Category, reward.Item, reward.Value);
        if (callback) callback(nullptr);
        return nullptr;
    }
    if (auto* card = dynamic_cast<CardUI*>(widget)) card->setCanLoadCardImage(canCardsInitImage);
    auto shared = std::make_shared<CardCallback>(std::move(callback));
    widget->InitializeWithReward(reward, [shared](IRewardCardUI& ready) {
        if (*shared) (*shared)(dynamic_cast<AbstractRewardCardUI*>(&ready));
    });
    return widget;
}

void RewardCardFactory::ReturnRewardCardToPool(AbstractRewardCardUI* widget) {
    if (widget == nullptr || widget->destroyed() || !widget->sceneObject()) return;
    // `make` is false, so returning a card never builds new pools in a scene that has none. The
    // pool is chosen by the reward the widget has recorded, not by where it was popped from.
    if (IPrefabPool* pool = RewardCardPools::Find(widget->rewardInitializedWith().Category, false)) {
        pool->PushObject(widget->sceneObject());
        return;
    }
    // Its pool has gone with its scene (or it never had one): the card goes too.
    Engine::Object::Destroy(widget->sceneObject());
}

}  // namespace Zeph
