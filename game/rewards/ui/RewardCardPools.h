#pragma once
// RewardCardPools: the pool of each kind of reward card widget and the table from a reward's
// category to its pool. The pools live on one object of the running scene made from the template
// "UI/Rewards/RewardCardPools" the first time a reward card is asked for (a scene that places its
// own pools keeps them); card widgets come from the scene's CardPool, made there with the card
// kit's widget template when the scene has none. A category without a widget kind has no pool.
// Main thread only.
#include <string>

#include "rewards/ui/RewardCardWidgets.h"
#include "ui/widgets/PrefabPool.h"

namespace Zeph {

class CurrencyCardPool : public PrefabPool<CurrencyCardPool, CurrencyCardUI> {};
class InventoryCardPool : public PrefabPool<InventoryCardPool, InventoryCardUI> {};
class GachaponFragmentCardPool : public PrefabPool<GachaponFragmentCardPool, GachaponFragmentCardUI> {};
class ParagonCardShardPool : public PrefabPool<ParagonCardShardPool, ParagonShardCardUI> {};
class ParagonCardPool : public PrefabPool<ParagonCardPool, ParagonCardUI> {};
class DeckSlotCardPool : public PrefabPool<DeckSlotCardPool, DeckSlotCardUI> {};

class RewardCardPools {
public:
    static constexpr const char* POOLS_TEMPLATE = "UI/Rewards/RewardCardPools";
    static constexpr const char* CARD_WIDGET_TEMPLATE = "UI/Cards/ui_card_widget";

    // The pool of a category (none for a category without a widget kind), made in the running
    // scene when it lacks one unless `make` is false.
    static IPrefabPool* Find(const std::string& category, bool make = true);
};

}  // namespace Zeph
