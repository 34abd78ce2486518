/*
 * Finds the pool for a reward's category and, if allowed, builds it in the running scene when it
 * is missing. The card factory both takes and returns widgets through Find, so a category has to
 * lead to the same kind of pool each time. The six small pools come together from one template,
 * while CardWidgets makes the card pool on its own. Null is a normal answer for a category outside
 * the table.
 */
#include "rewards/ui/RewardCardPools.h"

#include "cards/ui/CardUI.h"
#include "core/base/VuLogger.h"
#include "engine/resources/Prototype.h"
#include "engine/resources/Resources.h"
#include "rewards/RewardManager.h"

namespace Zeph {

namespace {

// The scene's pools object, made once per scene when one of its pools is missing.
void MakeScenePools() {
    if (CurrencyCardPool::Get() && InventoryCardPool::Get() && GachaponFragmentCardPool::Get() && ParagonCardShardPool::Get() &&
        ParagonCardPool::Get() && DeckSlotCardPool::Get())
        return;
    auto pools = Engine::Resources::Load<Engine::Prototype>(RewardCardPools::POOLS_TEMPLATE);
    if (!pools || !pools->Instantiate(nullptr))
        Hexling::Core::VuLogger::LogError("UI", std::string("[RewardCardPools] No template \"") + RewardCardPools::POOLS_TEMPLATE + "\"");
}

template <class Pool>
IPrefabPool* PoolOf(bool make) {
    if (!Pool::Get() && make) MakeScenePools();
    // Asked again after the making: if the template could not be loaded, this is still null and
    // the caller gets no pool.
    return Pool::Get();
}

IPrefabPool* CardWidgets(bool make) {
    if (auto* pool = CardPool::Get()) return pool;
    if (!make) return nullptr;
    auto* pool = CardPool::GetOrConstruct();
    // Only a newly obtained pool without a prefab gets this one; a pool found by Get above is
    // returned as it is.
    if (pool && !pool->prefab) pool->prefab = Engine::Resources::Load<Engine::Prototype>(RewardCardPools::CARD_WIDGET_TEMPLATE);
    return pool;
}

}  // namespace

IPrefabPool* RewardCardPools::Find(const std::string& category, bool make) {
    using M = RewardManager;
    if (category == M::CATEGORY_CARD) return CardWidgets(make);
    // Refills share the currency widget, which tells the three apart by category.
    if (category == M::CATEGORY_CURRENCY || category == M::CATEGORY_ENERGY_REFILL || category == M::CATEGORY_PVP_ENERGY_REFILL)
        return PoolOf<CurrencyCardPool>(make);
    if (category == M::CATEGORY_INVENTORY_ITEM || category == M::CATEGORY_OFFLINE_PVP_REFILL) return PoolOf<InventoryCardPool>(make);
    if (category == M::CATEGORY_GACHAPON_FRAGMENT) return PoolOf<GachaponFragmentCardPool>(make);
    if (category == M::CATEGORY_PARAGON_SHARD) return PoolOf<ParagonCardShardPool>(make);
    if (category == M::CATEGORY_PARAGON || category == M::CATEGORY_PARAGON_SKIN) return PoolOf<ParagonCardPool>(make);
    if (category == M::CATEGORY_DECK_SLOT) return PoolOf<DeckSlotCardPool>(make);
    return nullptr;
}

}  // namespace Zeph
