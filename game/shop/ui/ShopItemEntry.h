#pragma once
// Zeph::ShopItemEntry: one shop tile. It shows a catalogue entry (ShopItemData) with its title,
// description, picture, price, flag, sale bubble and sold-out state, keeps them current when a
// purchase completes, and hands a tap on its buy button to its shop context (IShop). Tiles are
// made from the template the entry names (`prefabPath`, else the shop's default tile); a
// template chooses which parts it has and the code fills only those present.
// `ConfirmShopItemEntry` is the tile inside a purchase confirmation popup: its purchase runs
// unconfirmed, at the popup's quantity, and reports its own completion. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/IEventListener.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "rewards/ui/UiTools.h"
#include "shop/ShopPurchasePipeline.h"
#include "shop/offers/VuOfferManager.h"
#include "shop/ui/ShopEntryWidget.h"
#include "shop/ui/VuCostComponent.h"

class ShopItemData;

namespace Zeph {

class ShopItemSet;

class ShopItemEntry : public Hexling::Unity::VuBaseMonoBehaviour, public Hexling::Core::IEventListener {
public:
    using ItemInitialized = std::function<void(ShopItemEntry&)>;
    static constexpr const char* ITEM_TAG_ADJUST_COST_TO_MAX = "AdjustCostToMax";
    static constexpr const char* MACRO_VANITY_TEXT = "VANITY_TEXT";
    static constexpr const char* MACRO_VANITY_QUANTITY = "VANITY_QUANTITY";

    // Authored with the template (each part optional).
    Engine::Ref<Engine::UI::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::UI::Image> backgroundImage;
    Engine::Ref<Engine::UI::Image> mainImage;
    Engine::Ref<Engine::UI::Text> titleLabel;
    Engine::Ref<Engine::UI::Text> descriptionLabel;
    Engine::Ref<Engine::UI::Text> quantityLabel;
    Engine::Ref<Pemble::Unity::UI::VuCostComponent> costComponent;
    Engine::Ref<Engine::SceneObject> flagRoot;
    Engine::Ref<Engine::UI::Text> flagText;
    Engine::Ref<Engine::SceneObject> saleBubbleRoot;
    Engine::Ref<Engine::UI::Text> saleBubbleLabel;
    Engine::Ref<Engine::SceneObject> soldOutRoot;
    Engine::Ref<Engine::UI::Text> expirationLabel;
    Engine::Ref<Engine::UI::Button> purchaseButton;
    bool considerGachaInReplacements = true;
    std::vector<Engine::Ref<ShopEntryWidget>> widgets;  // add-ons initialised and refreshed with the tile

    // State.
    IShop* shop = nullptr;
    std::shared_ptr<ShopItemData> shopItemData;
    std::shared_ptr<ShopItemSet> itemSet;             // given by the shop screen for a set's member
    Hexling::Unity::Store::VuOfferManager::StatePtr offer;   // the offer the tile came with, else the entry's active one
    double scaler = 1.0;
    int loadProcessesRunning = 0;

    virtual bool isOwned() const;
    virtual bool isSoldOut() const;
    virtual void Initialize(std::shared_ptr<ShopItemData> entry, IShop* shopContext, ItemInitialized callback = {},
                            Hexling::Unity::Store::VuOfferManager::StatePtr withOffer = nullptr);
    void Reinitialize() { Initialize(shopItemData, shop, {}, offer); }   // the same entry, shop and offer, anew
    // Seconds left on the countdown: the entry's time window, else the offer's expiry, else the
    // next rotation of the tile's item set (or the set its rewards come from); 0 without one.
    virtual double GetTimeUntilExpired();
    virtual std::shared_ptr<ShopItemSet> GetShopItemSetFromRewards();
    virtual void RefreshCost();
    virtual void Refresh();
    virtual void Purchase();
    virtual void CalculateScaler();
    virtual void ConstructLocalizationReplacements(UiTools::Replacements& replacements, UiTools::Numbers& numbers,
                                                   UiTools::Macros& macros) const;

    // How many units of an "AdjustCostToMax" entry the player can afford, capped by the tuning
    // "maxGachaponPulls"; 1 for every other entry.
    static double CalculateScalerForShopItem(const ShopItemData* entry);
    // The countdown text of `remaining` seconds ("expiration_label_days" from one day on, else
    // "expiration_label_hours"); `numbers` gets the totals and components it was written with.
    static std::string ExpirationText(double remaining, std::map<std::string, double>& numbers);
    static void ConstructLocalizationReplacementsForShopItem(const ShopItemData* entry, bool considerGachaponContent,
                                                             UiTools::Replacements& replacements, UiTools::Numbers& numbers,
                                                             UiTools::Macros& macros);

    bool isShown() const { return m_shown; }          // false while an adjusted tile cannot be afforded

protected:
    void Update() override;
    void OnDestroy() override;
    void FinishLoadProcess();

private:
    std::shared_ptr<ShopItemSet> m_itemSetFromRewards;
    std::vector<Engine::Subscription> m_subscriptions;
    bool m_shown = true;
    long long m_shownExpirationSecond = -1;   // the countdown second the label shows; -1: none yet
};

// The tile inside a confirmation popup. Its purchase skips the confirmation and runs at the
// popup's quantity; `onPurchaseComplete` hears its own purchase's answer only.
// Its wallet shows for prices in currency (not for in-app products), and its odds button group
// for packs with a gachapon pull.
class ConfirmShopItemEntry final : public ShopItemEntry {
public:
    Engine::Ref<Engine::SceneObject> showOddsButtonRoot;
    Engine::Ref<Hexling::Unity::VuBaseMonoBehaviour> wallet;   // the popup's WalletWidget
    std::function<void(const Hexling::Core::Store::VuPurchaseInit&, const Hexling::Core::Store::VuPurchaseResult&)> onPurchaseComplete;
    void Purchase() override;
    void Refresh() override;
    void ShowOdds();
};

}  // namespace Zeph
