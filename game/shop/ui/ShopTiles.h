#pragma once
// The small pieces around the shop tile. Main thread only; none keeps state of its own beyond a
// daily pack's saved cycle.
//   RefreshingShopEntryWidget  the redraw button of a daily rotating card pack, at a price that
//                              doubles with each redraw in one rotation (1x, 2x, 4x ...)
//   ShopOfferwallItemEntry     a tile that opens an offerwall placement instead of buying
//   SimpleYesNoShopItemEntry   a tile that asks yes or no before it buys
//   ShopShowcaseController     the slide of the shop item the current offer promotes
//   BoxPromotionEntry          a gachapon box's promotion tile, its own shop context
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "campaign/ui/IBoxPromotionEntry.h"
#include "core/events/IEventListener.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "rewards/handlers/RotatingCardsInfo.h"
#include "rules/gachapon/VuGachaponPool.h"
#include "shop/BasicShop.h"
#include "shop/ui/ShopEntryWidget.h"
#include "shop/ui/ShopItemEntry.h"

namespace Zeph {

class ShopItemSet;

class RefreshingShopEntryWidget final : public ShopEntryWidget, public Hexling::Core::IEventListener {
public:
    Engine::Ref<Engine::SceneObject> refreshButtonRoot;
    Engine::Ref<Engine::UI::Text> refreshButtonLabel;
    Engine::Ref<Engine::UI::Button> refreshButton;

    std::optional<RotatingCardsInfo> rotatingCardsInfo;
    std::shared_ptr<const Pemble::Unity::Gachapon::VuGachaponPool> gachaponPool;
    std::shared_ptr<ShopItemSet> shopItemSet;

    void Refresh() override;
    // The refresh's purchase item ("baseDailyRefreshCost") and its scale, 2 to the power of the refreshes so far.
    std::pair<std::shared_ptr<Hexling::Core::Store::VuPurchaseItem>, double> GetRefreshPurchaseItem() const;
    UiTools::Numbers GetNumberReplacements() const;   // "cost" + currency: the scaled price
    std::string GetRefreshCostString() const;
    void RefreshShopItem();                           // asks, then buys a redraw
    void OnItemPurchased(const Hexling::Core::EventParamsInfo& info);

protected:
    void Initialize() override;

private:
    std::string m_poolID;
    std::vector<Engine::Subscription> m_subscriptions;
};

class ShopOfferwallItemEntry final : public ShopItemEntry {
public:
    static constexpr const char* EVENT_OFFERWALL_OPENED_WITH_CONTEXT = "offerwallOpenedWithContext";
    static constexpr const char* PARAM_ORIGIN = "origin";

    Engine::Ref<Engine::SceneObject> offerwallNotReadyRoot;

    std::string placementID() const;   // the advert campaign of the item's price
    void Initialize(std::shared_ptr<ShopItemData> entry, IShop* shopContext, ItemInitialized callback = {},
                    Hexling::Unity::Store::VuOfferManager::StatePtr withOffer = nullptr) override;
    void Refresh() override;
    void RefreshCost() override;
    void Purchase() override;
    void OnOfferwallOpened(const Hexling::Core::EventParamsInfo& info);
    std::optional<std::string> GetAndConsumeOfferwallContext();

private:
    Engine::Routine RefreshSoon();
};

class SimpleYesNoShopItemEntry final : public ShopItemEntry {
public:
    void CalculateScaler() override { scaler = 1; }
    void Purchase() override;
};

class ShopShowcaseController final : public Hexling::Unity::VuBaseMonoBehaviour, public Hexling::Core::IEventListener {
public:
    std::string shopName = "Showcase";
    Engine::Ref<Engine::Transform> showcaseContainer;
    std::unique_ptr<BasicShop> shopController;
    Engine::Ref<ShopItemEntry> currentShopItemEntry;

    // The "Shop Slide" of the last active shop-variant offer that has one, or none.
    static std::shared_ptr<ShopItemData> GetCurrentShopShowcaseData();
    void Refresh();

protected:
    void Start() override;
};

class BoxPromotionEntry final : public Hexling::Unity::VuBaseMonoBehaviour, public IShop, public IBoxPromotionEntry {
public:
    Engine::Ref<Engine::UI::Image> boxImage;
    Engine::Ref<Engine::UI::Image> lockImage;
    Engine::Ref<Engine::UI::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::UI::Text> dealTitleLabel;
    Engine::Ref<Engine::UI::Image> flagImage;
    Engine::Ref<Engine::UI::Text> flagLabel;
    Engine::Ref<Engine::UI::Button> button;
    std::shared_ptr<Engine::Sprite> flagFallback;
    std::string flagLabelFallbackKey;

    std::shared_ptr<const Pemble::Unity::Gachapon::VuGachaponPool> boxData;
    std::shared_ptr<ShopItemData> shopItem;

    void Initialize(std::shared_ptr<ShopItemData> item, bool isUnlocked) override;
    void OnPurchaseButtonClicked();

    std::string analyticPurchaseContext() const override { return "BoxPromotion"; }
    void Purchase(const std::shared_ptr<ShopItemData>& item) override;

private:
    std::vector<Engine::Subscription> m_subscriptions;
};

}  // namespace Zeph
