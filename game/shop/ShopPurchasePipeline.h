#pragma once
// The standard purchase pipeline every shop tile runs: refuse a gachapon pack that has no
// card left to give, ask for confirmation when the catalogue entry wants it, build the
// purchase request (origin = the shop's context, reason = the active offer's context or
// "ShopConfirmationPopup"), hand it to the purchase manager and, when the answer comes,
// close the wait popup, tell the player of a pull its box could not fill, count fused pulls,
// take bought cards out of the finite pools, reveal the pulled cards and then offer a re-buy
// or an advert re-roll, or explain a failure. It never grants or takes anything itself.
// What the player sees goes through `IShopPresenter`, which the shop's screens implement
// (the screen class forwards its static pipeline operations here). Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/Seam.h"
#include "persistence/economy/VuReward.h"
#include "shop/catalogue/ShopItemData.h"
#include "shop/store/VuPurchaseManager.h"

namespace Zeph {
class CardInstance;
class ParagonView;
}

class IShop {
public:
    virtual ~IShop() = default;
    virtual std::string analyticPurchaseContext() const = 0;
    virtual void Purchase(const std::shared_ptr<ShopItemData>& shopItem) = 0;
};

// What the reveal of a card pull shows: the bought item's rewards, the cards the pull made
// and the header texts. `onRewardDropAnimationFinished` is called once the cards have landed.
struct ShopCardReveal {
    std::vector<Hexling::Core::VuReward> rewards;
    std::vector<std::shared_ptr<Zeph::CardInstance>> cards;
    std::string header;                          // empty below uncommon
    std::optional<std::string> delayedHeader;    // the header, only for a single card
    std::function<void()> onRewardDropAnimationFinished;
};

// What a confirmation popup is opened with besides the shop and the entry: for a paragon skin,
// the paragon shown with that skin ("paragonView").
struct ShopConfirmationArguments {
    std::shared_ptr<Zeph::ParagonView> paragonView;
};

// The screens' side of the pipeline. Without one nothing is shown and purchases run unconfirmed.
class IShopPresenter {
public:
    virtual ~IShopPresenter() = default;
    virtual void ShowConfirmation(const std::string& prototypeID, IShop& shop, const std::shared_ptr<ShopItemData>& entry,
                                  const ShopConfirmationArguments& arguments) = 0;
    virtual void ShowWait(bool shown) = 0;
    virtual void ShowFailure(const std::string& localizationKey) = 0;
    virtual void OfferUserToBuyMoreCurrency(const std::string& currency) = 0;
    virtual void ShowMessage(const std::string& titleKey, const std::string& descriptionKey) = 0;   // a plain okay popup
    // Queues the reveal on the open reveal popup, or opens one.
    virtual void RevealCards(ShopCardReveal reveal) = 0;
    // The reveal popup's re-buy button (replacing earlier handlers) and advert re-roll button.
    virtual void SetupRebuyButton(const std::shared_ptr<Hexling::Core::Store::VuPurchaseItem>& item, int quantity, std::function<void()> onClicked) = 0;
    virtual void SetupRerollButton(const std::string& placement, std::function<void()> onAdWatched) = 0;
};

class ShopPurchasePipeline {
public:
    using Callback = Hexling::Unity::Store::VuPurchaseManager::PurchaseCompleteCallbackWithInit;
    static Hexling::Core::Seam<IShopPresenter>& presenter();

    static inline bool canReroll = false;

    // `confirmed` is true for the tile inside a confirmation popup; `scaler` the tile's quantity.
    static void PerformStandardPurchasePipeline(IShop& shop, const std::shared_ptr<ShopItemData>& entry, Callback callback = {},
                                                bool confirmed = false, double scaler = 1.0);
    static Callback OnPurchaseResult(IShop& shop, std::shared_ptr<ShopItemData> entry, Callback callback);
    static void ProcessPurchaseFailure(const Hexling::Core::Store::VuPurchaseItem* purchaseItem, const Hexling::Core::Store::VuPurchaseResult& result);
    static std::string GetReasonForPurchase(const std::shared_ptr<ShopItemData>& entry);
    static bool IsItemOwned(const Hexling::Core::Store::VuPurchaseItem* purchaseItem);
    static bool IsItemSoldOut(const ShopItemData& entry);
    static bool IsItemSoldOut(const Hexling::Core::Store::IShopItem* shopItem);
    static bool IsItemSoldOut(const Hexling::Core::Store::VuPurchaseItem* purchaseItem);
    // A pack of a gachapon pull with no option left to draw; such a purchase is refused before it starts.
    static bool IsAnyGachaponPackEmpty(const Hexling::Core::Store::VuPurchaseItem& item);
    static void TrackFusedGachaponPulls(const Hexling::Core::Store::VuPurchaseInit& request, const Hexling::Core::Store::VuPurchaseResult& result);
    static void RemoveFiniteGachaponPulls(const Hexling::Core::Store::VuPurchaseInit& request, const Hexling::Core::Store::VuPurchaseResult& result);
    // The purchase item an "AdjustCostToMax" tile buys at its scaler: cost and quantities scaled, cards repeated.
    static std::shared_ptr<Hexling::Core::Store::VuPurchaseItem> AdjustedItem(const Hexling::Core::Store::VuPurchaseItem& item, double scaler);
    // The advert re-roll of a pull: the pulled cards leave the inventory and the pull is bought again for free, once.
    static void RevealCards(IShop& shop, const std::shared_ptr<ShopItemData>& entry, const Hexling::Core::Store::VuPurchaseInit& request,
                            bool offerWasActive, const Callback& callback);
    static bool Reroll(IShop& shop, const Hexling::Core::Store::VuPurchaseInit& request,
                       const std::vector<std::shared_ptr<Zeph::CardInstance>>& pulledCards, Callback callback = {});
};
