// The pieces around the shop tile.
//   RefreshingShopEntryWidget   the daily pack's redraw: its price, question, purchase and sold-out state
//   ShopOfferwallItemEntry      the offerwall tile: readiness, opening, the origin it reports
//   SimpleYesNoShopItemEntry    the question before a purchase
//   ShopShowcaseController      the promoted slide
//   BoxPromotionEntry           the box promotion tile
#include "shop/ui/ShopTiles.h"

#include <cmath>

#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "persistence/save/VuSaveSystem.h"
#include "persistence/store/Cost.h"
#include "persistence/store/VuPurchaseItem.h"
#include "platform/VuTapjoyAPI.h"
#include "rewards/gachapon/GachaponMetaData.h"
#include "rewards/handlers/RotatingCardsRewardResolver.h"
#include "rewards/ui/RewardBundles.h"
#include "rules/gachapon/VuGachaponSystem.h"
#include "rules/tuning/VuStaticVariables.h"
#include "shop/PurchaseManager.h"
#include "shop/catalogue/ShopItemData.h"
#include "shop/catalogue/ShopItemSet.h"
#include "shop/offers/VuOfferManager.h"
#include "shop/store/VuPurchaseManager.h"
#include "ui/manager/VuUIHandle.h"
#include "ui/manager/VuUIManager.h"
#include "ui/manager/VuUISimpleDialogs.h"
#include "ui/widgets/VuRenderTools.h"

namespace Zeph {

namespace UT = UiTools;
using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuEvents;
using Hexling::Core::Store::VuPurchaseInit;
using Hexling::Core::Store::VuPurchaseItem;
using Hexling::Core::Store::VuPurchaseResult;
using Pemble::Unity::UI::VuUIManager;

namespace {

// Asks yes or no with already translated texts; `onYes` runs only for yes.
void AskYesNo(const std::string& title, const std::string& description, std::function<void()> onYes) {
    auto manager = VuUIManager::Get();
    // Without a UI manager, or when the dialog can't be spawned, the question is dropped and
    // `onYes` doesn't run, so callers must treat silence as no.
    if (!manager) return;
    EventParamsInfo args;
    args.Set(Pemble::Unity::UI::VuUISimpleYesNo::ARG_TITLE_TEXT, title);
    args.Set(Pemble::Unity::UI::VuUISimpleYesNo::ARG_DESCRIPTION_TEXT, description);
    auto handle = manager->Spawn("ui_simple_yesno_popup", args);
    if (!handle) return;
    // The answer is read as the dialog goes away, from its own `result`. An entity of another type
    // counts as no. `onYes` therefore runs some time after AskYesNo has returned, when the object
    // that asked may be gone; callers capture a Ref for that reason.
    handle->AddOnDespawned([onYes = std::move(onYes)](Pemble::Unity::UI::VuUIHandleBase& h) {
        auto* dialog = dynamic_cast<Pemble::Unity::UI::VuUISimpleYesNo*>(h.entity());
        if (dialog && dialog->result && onYes) onYes();
    });
}

// Gives null in three cases: no purchase manager, an unknown ID, or an entry that isn't a
// ShopItemData, which the cast turns into null.
std::shared_ptr<ShopItemData> CatalogueEntry(const std::string& id) {
    auto manager = PurchaseManager::Get();
    return manager ? std::dynamic_pointer_cast<ShopItemData>(manager->GetShopItemData(id)) : nullptr;
}

}  // namespace

// ---- the daily pack's redraw ----------------------------------------------------------------

void RefreshingShopEntryWidget::Initialize() {
    // Initialize can run again on the same widget. Dropping the old listener and click connection
    // first keeps one purchase or one click from being handled twice.
    VuEvents::RemoveListener(*this);
    m_subscriptions.clear();
    VuEvents::RegisterEventListener(Hexling::Unity::Store::VuPurchaseManager::COMPLETED_PURCHASE, *this,
                                    Hexling::Core::EventWithMessage([this](EventParamsInfo info) { OnItemPurchased(info); }));
    const auto raw = shopItemData ? shopItemData->rawPurchaseItem() : nullptr;
    RotatingCardsRewardResolver resolver;
    if (raw && raw->Rewards)
        for (const auto& reward : *raw->Rewards) {
            // Rewards of other kinds are passed over, and there is no break, so with two rotating
            // card rewards the later one sets the pool. With none, a new widget keeps
            // `rotatingCardsInfo` empty, and Refresh, RefreshShopItem and OnItemPurchased all
            // return early on that.
            if (!resolver.CanResolveReward(reward)) continue;
            const auto target = RotatingCardsRewardResolver::Parse(reward);
            m_poolID = target.poolID;
            // The profile is the source of the cycle's state. Whatever changes `rotatingCardsInfo`
            // has to store it under `m_poolID` before the widget is initialised again, or this
            // load brings the old state back.
            rotatingCardsInfo = RotatingCardsInfo::LoadFromProfile(target.poolID);
            auto system = Pemble::Unity::Gachapon::VuGachaponSystem::GetAsIs();
            gachaponPool = system ? system->GetGachaponPool(Hexling::Core::HashedString(target.poolID)) : nullptr;
            auto manager = PurchaseManager::Get();
            shopItemSet = manager ? manager->GetShopItemSet(target.shopItemSetID) : nullptr;
        }
    if (auto* button = refreshButton.Get()) {
        // The handler holds a Ref rather than `this`, so a click that arrives after the widget is
        // destroyed finds nothing and does nothing.
        const Engine::Ref<RefreshingShopEntryWidget> self(this);
        m_subscriptions.push_back(button->onClick.Connect([self] {
            if (auto* widget = self.Get()) widget->RefreshShopItem();
        }));
    }
    Refresh();
}

void RefreshingShopEntryWidget::Refresh() {
    if (!rotatingCardsInfo) return;
    // A sold-out pack can't be redrawn, so the button goes and its price label is left alone. The
    // other path switches the button back on, which matters once a new cycle has cleared the flag.
    if (rotatingCardsInfo->isSoldOut) {
        UT::SetActive(refreshButtonRoot, false);
        return;
    }
    UT::SetActive(refreshButtonRoot, true);
    UT::SetText(refreshButtonLabel, GetRefreshCostString());
}

// The same pair feeds the button label, the question and the purchase, so shown and charged price
// come from one calculation. The item is null when the tuning value, the purchase manager or the
// item itself can't be found.
std::pair<std::shared_ptr<VuPurchaseItem>, double> RefreshingShopEntryWidget::GetRefreshPurchaseItem() const {
    auto tuning = Pemble::Core::VuStaticVariables::instance();
    auto purchases = Hexling::Unity::Store::VuPurchaseManager::GetAsIs();
    const auto id = tuning ? tuning->GetString("baseDailyRefreshCost") : std::nullopt;
    // The count comes from the saved profile, so it is bounded: a negative one acts as 0 and one
    // above 60 as 60. The scale is 2 to that power: 0 redraws give 1, 1 gives 2, 3 give 8. Up to
    // 60 a double holds it exactly.
    const int times = rotatingCardsInfo ? std::clamp(rotatingCardsInfo->timesRefreshed, 0, 60) : 0;
    return {purchases && id ? purchases->GetPurchaseItem(*id) : nullptr, std::ldexp(1.0, times)};
}

UT::Numbers RefreshingShopEntryWidget::GetNumberReplacements() const {
    UT::Numbers numbers;
    const auto [item, scale] = GetRefreshPurchaseItem();
    if (!item || !item->UnmodifiedCost) return numbers;
    // One number per currency of the scaled cost. With a base cost of 50 Soft and two redraws
    // done, the scale is 4 and the texts get "costSoft" = 200. Without an item or a cost the list
    // stays empty.
    for (const auto& [currency, amount] : (*item->UnmodifiedCost * scale).currencies()) numbers["cost" + currency] = amount;
    return numbers;
}

std::string RefreshingShopEntryWidget::GetRefreshCostString() const { return UT::Translate("daily_bundle_refresh", {}, GetNumberReplacements()); }

// Three steps, each finishing later than the one before: the question, the purchase on yes, then
// the new cycle state on success. Nothing is captured by raw pointer between them; each step finds
// the widget again through `self`.
void RefreshingShopEntryWidget::RefreshShopItem() {
    if (!rotatingCardsInfo || !shopItemData) return;
    const Engine::Ref<RefreshingShopEntryWidget> self(this);
    AskYesNo(UT::Translate(shopItemData->titleLocalizationKey.value_or("")),
             UT::Translate("shop_daily_rotation_pack_refresh_confirmation", {}, GetNumberReplacements()), [self] {
                 auto* widget = self.Get();
                 auto purchases = Hexling::Unity::Store::VuPurchaseManager::GetAsIs();
                 if (!widget || !purchases) return;
                 // The price is worked out again at the moment of the yes, from the count the
                 // widget holds then, and not carried over from the question's text.
                 const auto [item, scale] = widget->GetRefreshPurchaseItem();
                 if (!item) return;
                 auto* tile = widget->shopItemEntry();
                 // The purchase is reported under the shop that shows this tile; "TopLevelShop"
                 // stands in when the widget has no tile or the tile has no shop.
                 const std::string origin = tile && tile->shop ? tile->shop->analyticPurchaseContext() : std::string("TopLevelShop");
                 // What is bought here is the redraw's item, not the pack, although the reason is
                 // taken from the pack. OnItemPurchased compares purchase IDs, so a redraw doesn't
                 // mark the pack sold out as long as the two IDs differ.
                 purchases->PurchaseItem(VuPurchaseInit(item, scale, origin, ShopPurchasePipeline::GetReasonForPurchase(widget->shopItemData)),
                                         [self](const VuPurchaseInit& init, const VuPurchaseResult& result) {
                                             auto* widget = self.Get();
                                             // Failure is handled before the widget is looked at,
                                             // so the player still gets the explanation if the
                                             // tile has gone in the meantime.
                                             if (!result.isSuccessful()) {
                                                 // Each failure is explained by its own code, not always as too little currency.
                                                 ShopPurchasePipeline::ProcessPurchaseFailure(init.purchaseItem.get(), result);
                                                 return;
                                             }
                                             if (!widget || !widget->rotatingCardsInfo) return;
                                             // The order counts: change the state in memory, store
                                             // it in the profile, save, then rebuild the tile.
                                             // Initialize reads the profile, so a rebuild before
                                             // the store could show the old count and price.
                                             widget->rotatingCardsInfo->lastPickedRewards.reset();
                                             widget->rotatingCardsInfo->timesRefreshed += 1;
                                             RotatingCardsInfo::StoreInProfile(widget->m_poolID, *widget->rotatingCardsInfo);
                                             if (auto saves = Hexling::Core::Serialization::VuSaveSystem::instance()) saves->Save();
                                             if (auto* tile = widget->shopItemEntry()) tile->Reinitialize();
                                         });
             });
}

void RefreshingShopEntryWidget::OnItemPurchased(const EventParamsInfo& info) {
    const auto item = info.GetParameter<std::shared_ptr<VuPurchaseItem>>(0, nullptr);
    const auto result = info.GetParameter<VuPurchaseResult>(1, VuPurchaseResult{});
    // The event reports purchases of other items too, so the ID has to match this pack's purchase
    // item. A failed purchase changes nothing.
    if (!item || !result.isSuccessful() || !rotatingCardsInfo || !shopItemData || item->ID != shopItemData->purchaseItemID) return;
    rotatingCardsInfo->isSoldOut = true;
    // Stored before the tile is rebuilt, for the same reason as after a redraw: Initialize would
    // otherwise load a cycle that isn't sold out.
    RotatingCardsInfo::StoreInProfile(m_poolID, *rotatingCardsInfo);
    if (auto* tile = shopItemEntry()) tile->Reinitialize();
}

// ---- the offerwall tile -----------------------------------------------------------------------

std::string ShopOfferwallItemEntry::placementID() const {
    // The placement is named by the price: the cost's `adCampaign` holds it. Without an item, a
    // cost or a campaign the result is an empty string.
    const auto item = shopItemData ? shopItemData->purchaseItem() : nullptr;
    return item && item->UnmodifiedCost ? item->UnmodifiedCost->adCampaign.value_or("") : std::string();
}

void ShopOfferwallItemEntry::Initialize(std::shared_ptr<ShopItemData> entry, IShop* shopContext, ItemInitialized callback,
                                        Hexling::Unity::Store::VuOfferManager::StatePtr withOffer) {
    // The base goes first because placementID reads `shopItemData`. The arguments are moved into
    // this call, so `entry`, `callback` and `withOffer` must not be used below it.
    ShopItemEntry::Initialize(std::move(entry), shopContext, std::move(callback), std::move(withOffer));
    if (auto tapjoy = VuTapjoyAPI::GetAsIs()) tapjoy->RequestPlacement(placementID());
    VuEvents::RegisterEventListener(VuTapjoyAPI::EVENT_TAPJOY_PLACEMENT_READY, *this,
                                    Hexling::Core::EventWithoutMessage([this] { StartCoroutine(RefreshSoon(), "ShopOfferwallItemEntry.Refresh"); }));
    VuEvents::RegisterEventListener(VuTapjoyAPI::EVENT_TAPJOY_PLACEMENT_SHOWN, *this,
                                    Hexling::Core::EventWithMessage([this](EventParamsInfo info) { OnOfferwallOpened(info); }));
    // A placement that became ready earlier sends no new event for this tile, so the state is
    // asked for once here.
    Refresh();
}

// Readiness is asked for again after a tenth of a second, not inside the event itself. The result
// comes from IsPlacementReady at that later moment, so an event for another placement just leads
// to a harmless redraw.
Engine::Routine ShopOfferwallItemEntry::RefreshSoon() {
    auto wait = Engine::WaitForSeconds(0.1f);
    co_yield wait;
    Refresh();
}

void ShopOfferwallItemEntry::Refresh() {
    // The base refresh comes first so that readiness has the last word on whether the tile can be
    // pressed.
    ShopItemEntry::Refresh();
    auto tapjoy = VuTapjoyAPI::GetAsIs();
    // Without Tapjoy the tile counts as not ready: the not-ready marker shows, and both the group
    // and the button are blocked.
    const bool ready = tapjoy && tapjoy->IsPlacementReady(placementID());
    UT::SetActive(offerwallNotReadyRoot, !ready);
    if (auto* group = canvasGroup.Get()) group->interactable = ready;
    if (auto* button = purchaseButton.Get()) button->SetInteractable(ready);
}

void ShopOfferwallItemEntry::RefreshCost() {
    // The tile has no amount to show, so the button's text takes the place of the price. The
    // second argument is the text "null", not a null pointer.
    if (auto* cost = costComponent.Get()) cost->SetCost(UT::Translate("offerwall_buy_button"), "null", false);
}

void ShopOfferwallItemEntry::Purchase() {
    // Neither the purchase pipeline nor a confirmation is involved. What follows is driven by the
    // placement-shown event, which leads to OnOfferwallOpened.
    if (auto tapjoy = VuTapjoyAPI::GetAsIs()) tapjoy->ShowPlacement(placementID());
}

std::optional<std::string> ShopOfferwallItemEntry::GetAndConsumeOfferwallContext() {
    if (!offer) return std::nullopt;
    // The context is copied out before the offer is consumed, so the returned text doesn't depend
    // on what consuming does to the offer. No offer gives nullopt, which differs from an offer
    // whose context is empty.
    const std::string context = offer->analyticContext;
    offer->ConsumeOffer();
    return context;
}

void ShopOfferwallItemEntry::OnOfferwallOpened(const EventParamsInfo& info) {
    const std::string placement = info.GetParameter<std::string>(VuTapjoyAPI::PARAM_PLACEMENT_ID, std::string());
    // Each offerwall tile hears about each placement shown, so others' placements are sorted out
    // first. The offer is thus consumed when its own placement has really opened, not when the
    // button is pressed.
    if (placement != placementID()) return;
    auto origin = GetAndConsumeOfferwallContext();
    // The item's category is the origin only when there was no offer. An offer with an empty
    // context still counts and reports an empty origin.
    if (!origin) origin = shopItemData ? shopItemData->category.value_or("") : std::string();
    VuEvents::DispatchEventWithNamedParameters(EVENT_OFFERWALL_OPENED_WITH_CONTEXT, VuTapjoyAPI::PARAM_PLACEMENT_ID, placement, PARAM_ORIGIN, *origin);
}

// ---- the yes/no tile ----------------------------------------------------------------------

void SimpleYesNoShopItemEntry::Purchase() {
    if (!shopItemData) return;
    // Sets the scaler to 1 before the texts are built, so the question speaks of a single
    // purchase.
    CalculateScaler();
    UT::Replacements replacements;
    UT::Numbers numbers;
    UT::Macros macros;
    ConstructLocalizationReplacements(replacements, numbers, macros);
    const Engine::Ref<SimpleYesNoShopItemEntry> self(this);
    AskYesNo(UT::Translate(shopItemData->titleLocalizationKey.value_or(""), replacements, numbers, macros),
             UT::Translate(shopItemData->descriptionLocalizationKey.value_or(""), replacements, numbers, macros), [self] {
                 // The qualified call is essential. A plain `tile->Purchase()` is virtual, would
                 // land in this method again and ask the same question after each yes.
                 if (auto* tile = self.Get()) tile->ShopItemEntry::Purchase();
             });
}

// ---- the showcase -------------------------------------------------------------------------

void ShopShowcaseController::Start() {
    VuBaseMonoBehaviour::Start();
    // Must exist before the first Refresh, which hands its raw pointer to the tile it makes. The
    // controller owns it, so the tile must not use it after the controller is gone.
    shopController = std::make_unique<BasicShop>(shopName);
    Refresh();
    // These events can change which offer is promoted or how the slide reads. Refresh copes with
    // both: it replaces the slide for another item and redraws it for the same one.
    for (const char* event : {"COMPLETEDPURCHASE", "offerAdded", "offerRemoved", "offerConsumed", "LanguageChanged"})
        VuEvents::RegisterEventListener(event, *this, [this] { Refresh(); });
}

std::shared_ptr<ShopItemData> ShopShowcaseController::GetCurrentShopShowcaseData() {
    auto offers = Hexling::Unity::Store::VuOfferManager::GetAsIs();
    if (!offers) return nullptr;
    std::shared_ptr<ShopItemData> shown;
    for (const auto& state : offers->GetActiveOfferStates()) {
        const auto definition = state ? state->definition() : nullptr;
        if (!definition) continue;
        const auto slide = definition->promotionalShopItems.find(ShopItemData::PROMOTIONAL_SHOP_ITEM_SLIDE);
        if (slide == definition->promotionalShopItems.end()) continue;
        // A slide whose item isn't in the catalogue doesn't displace an earlier find. With offers
        // promoting A, nothing and an unknown ID, in that order, A is shown.
        if (auto item = CatalogueEntry(slide->second)) shown = item;   // the last one wins
    }
    return shown;
}

void ShopShowcaseController::Refresh() {
    const auto item = GetCurrentShopShowcaseData();
    auto* slide = currentShopItemEntry.Get();
    // Items are compared by pointer, so a new catalogue object replaces the slide even if its ID
    // is the same. Clearing both the Ref and `slide` lets the block below make the new tile in the
    // same call.
    if (slide && (!item || slide->shopItemData != item)) {
        Engine::Object::Destroy(slide->gameObject());
        currentShopItemEntry = {};
        slide = nullptr;
    }
    if (item && slide == nullptr) {
        auto* container = showcaseContainer.Get();
        auto* made = container ? UT::Instantiate(item->prefabPath.value_or(""), container->sceneObject(), "ShopShowcaseController") : nullptr;
        if (auto* tile = made ? made->GetComponent<ShopItemEntry>() : nullptr) {
            currentShopItemEntry = Engine::Ref<ShopItemEntry>(tile);
            tile->Initialize(item, shopController.get(), {}, nullptr);
        }
    } else if (slide) {
        slide->Refresh();
    }
}

// ---- the box promotion tile ---------------------------------------------------------------

void BoxPromotionEntry::Initialize(std::shared_ptr<ShopItemData> item, bool isUnlocked) {
    // The tile can be given another item, so the former box is forgotten first; otherwise an item
    // without a gachapon reward would show the old box's art.
    boxData.reset();
    shopItem = std::move(item);
    auto* group = canvasGroup.Get();
    const auto purchase = shopItem ? shopItem->purchaseItem() : nullptr;
    if (!purchase) {
        // An item with nothing to buy hides the tile through its alpha and blocks input; the
        // object itself stays active.
        if (group) {
            group->alpha = 0;
            group->interactable = false;
        }
        return;
    }
    // Input stays blocked until `show` runs, which may be after the box art has loaded.
    if (group) group->interactable = false;
    UT::SetActive(boxImage, true);
    UT::SetActive(lockImage, !isUnlocked);
    if (auto* b = button.Get()) {
        b->SetInteractable(isUnlocked);
        // Connected once for the tile's lifetime. The handler reads `shopItem` when pressed, so it
        // also fits items set by later calls.
        if (m_subscriptions.empty()) {
            const Engine::Ref<BoxPromotionEntry> self(this);
            m_subscriptions.push_back(b->onClick.Connect([self] {
                if (auto* tile = self.Get()) tile->OnPurchaseButtonClicked();
            }));
        }
    }
    auto system = Pemble::Unity::Gachapon::VuGachaponSystem::GetAsIs();
    if (system && purchase->Rewards)
        for (const auto& reward : *purchase->Rewards)
            if (reward.Category == "GachaponPull")
                if ((boxData = system->GetGachaponPool(Hexling::Core::HashedString(reward.Item)))) break;
    UT::SetText(dealTitleLabel, UT::Translate(shopItem->titleLocalizationKey.value_or("")));
    if (auto* flag = flagImage.Get()) {
        const std::string id = shopItem->flagSpriteID.value_or("");
        const auto ats = std::count(id.begin(), id.end(), '@');
        // An ID may hold one "@" at most, as in "sprite@atlas". With two or more the flag keeps
        // its present image. An empty ID, or one that doesn't load, takes `flagFallback`, and
        // failing that the sprite already there.
        if (ats <= 1) {
            std::shared_ptr<Engine::Sprite> sprite = id.empty() ? nullptr : UT::LoadSprite(id);
            if (!sprite) sprite = flagFallback ? flagFallback : flag->sprite();
            flag->setSprite(sprite);
        }
    }
    const std::string flagKey = shopItem->flagLocalizationKey.value_or("");
    UT::SetText(flagLabel, UT::Translate(flagKey.empty() ? flagLabelFallbackKey : flagKey));
    // Runs now or after the art has loaded, so it carries a Ref and does nothing once the tile is
    // gone. It reveals the tile, also undoing the alpha of 0 an item without a purchase left
    // behind.
    auto show = [self = Engine::Ref<BoxPromotionEntry>(this), isUnlocked] {
        auto* tile = self.Get();
        if (tile == nullptr) return;
        if (auto* image = tile->boxImage.Get()) Pemble::Unity::UI::VuImageTools::SetGraphicSaturation(image, isUnlocked, true);
        if (auto* g = tile->canvasGroup.Get()) {
            g->alpha = 1;
            g->interactable = isUnlocked;
        }
    };
    if (!boxData) {
        show();
        return;
    }
    const auto sprite = GachaponExtensions::GetBoxSprite(*boxData);
    // `show` runs with or without art, so a failed load still reveals the tile with its present
    // image. The sprite is set first, so the saturation is then applied to the image that stays.
    RewardBundles::LoadSprite("boxes/boxes", sprite.value_or(""), [self = Engine::Ref<BoxPromotionEntry>(this), show](std::shared_ptr<Engine::Sprite> art) {
        if (auto* tile = self.Get(); tile && art) UT::SetSprite(tile->boxImage, art);
        show();
    });
}

void BoxPromotionEntry::OnPurchaseButtonClicked() {
    auto manager = VuUIManager::Get();
    if (!manager || !shopItem) return;
    EventParamsInfo args;
    // The cast matters: the argument is stored as an `IShop*`, the type ShopPresenter also passes
    // to its popups. With several base classes, `this` is another type and can be another address.
    args.Set("Shop", static_cast<IShop*>(this));
    args.Set("ShopItemData", shopItem);
    manager->Spawn(shopItem->useRolodex ? "ui_cards_preview_popup" : "ui_confirm_purchase_popup", args);
}

// The tile passes itself as the shop, so such a purchase is reported as "BoxPromotion".
void BoxPromotionEntry::Purchase(const std::shared_ptr<ShopItemData>& item) { ShopPurchasePipeline::PerformStandardPurchasePipeline(*this, item); }

}  // namespace Zeph
