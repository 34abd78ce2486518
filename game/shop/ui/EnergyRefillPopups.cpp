// The energy refill popups.
//   set-up              listeners, the refill tile, energy and item texts (both kinds, then the PvP extras)
//   each frame          the countdown, the fill, the PvP status refresh and purchase cool-down
//   UseInventoryItem    a refill item after a yes/no question
//   Purchase            the instant refill: bought at once, or through its confirmation
//   OnPurchaseResult    closes the wait, reports a failure, redraws the energy
//
// The instant PvP refill priced in gems is bought on the server, which takes the gems and adds
// the energy to its own count; this device then takes the same gems from its wallet and shows
// the server's count, so the energy survives every later status answer.
#include "shop/ui/EnergyRefillPopups.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "backend/client/VuPlayFabClient.h"
#include "backend/login/VuPlayFabCloudManager.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/unity/UnityTimeMonitor.h"
#include "engine/platform/Application.h"
#include "persistence/save/VuSaveSystem.h"
#include "persistence/store/Cost.h"
#include "persistence/store/VuPurchaseItem.h"
#include "profile/PlayerInfo.h"
#include "rewards/RewardManager.h"
#include "rewards/ui/UiTools.h"
#include "rules/tuning/VuStaticVariables.h"
#include "shop/PurchaseManager.h"
#include "shop/ads/AdRefillClock.h"
#include "shop/ads/AdWatchControl.h"
#include "shop/catalogue/ShopItemData.h"
#include "shop/energy/EnergyManager.h"
#include "shop/store/VuPurchaseManager.h"
#include "ui/manager/VuUILayer.h"
#include "ui/manager/VuUIManager.h"
#include "ui/manager/VuUISimpleDialogs.h"
#include "ui/widgets/VuRenderTools.h"

namespace Zeph {

namespace UT = UiTools;
using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuEvents;
using Hexling::Core::Store::VuPurchaseInit;
using Hexling::Core::Store::VuPurchaseResult;
using Pemble::Unity::UI::VuUIManager;

namespace {

std::string TuningText(const char* key) {
    auto tuning = Pemble::Core::VuStaticVariables::instance();
    return tuning ? tuning->GetString(key).value_or("") : std::string();
}

int TuningInt(const char* key) {
    auto tuning = Pemble::Core::VuStaticVariables::instance();
    std::int32_t value = 0;
    return tuning && tuning->TryGetInt(key, value, 0) ? value : 0;
}

bool LoggedIn() {
    auto client = Hexling::Unity::VuPlayFabClient::last();
    return client && client->isLoggedIn();
}

bool HasTag(const Hexling::Core::Store::VuPurchaseItem* item, const char* tag) {
    return item && std::find(item->Tags.begin(), item->Tags.end(), tag) != item->Tags.end();
}

// A PvP refill priced in one virtual currency: the server sells it.
bool SoldByServer(const Hexling::Core::Store::VuPurchaseItem& item) {
    using Hexling::Core::Store::Cost;
    return item.UnmodifiedCost && item.UnmodifiedCost->kind() == Cost::Kind::VirtualCurrency && item.UnmodifiedCost->currencies().size() == 1 &&
           item.Rewards && !item.Rewards->empty() && item.Rewards->front().Category == "PVPEnergyRefill";
}

// A button usable and in full colour, or not usable and greyed.
void SetUsable(const Engine::Ref<Engine::UI::Button>& button, bool usable) {
    auto* b = button.Get();
    if (b == nullptr) return;
    b->SetInteractable(usable);
    if (auto* graphic = b->GetComponent<Engine::UI::Image>()) Pemble::Unity::UI::VuImageTools::SetGraphicSaturation(graphic, usable, true);
}

}  // namespace

// ---- set-up -----------------------------------------------------------------------------

void AdPopup::ListenAndSetUpRefill() {
    VuEvents::RegisterEventListener(VuUIManager::UI_ENTITY_SPAWNED, *this,
                                    Hexling::Core::EventWithMessage([this](EventParamsInfo info) { OnUIEntitySpawned(info); }));
    VuEvents::RegisterEventListener("currencyUpdated", *this, Hexling::Core::EventWithoutMessage([this] { UpdateEnergy(); }));
    VuEvents::RegisterEventListener("inventoryItemConsumed", *this, Hexling::Core::EventWithoutMessage([this] { UpdateInventoryItem(); }));
    if (isPvp())
        VuEvents::RegisterEventListener(AdWatchControl::EVENT_AWC_STATUS, *this, Hexling::Core::EventWithoutMessage([this] { UpdateEnergy(); }));
    // The buttons: the advert, the refill item (either of the PvP popup's use buttons).
    const Engine::Ref<AdPopup> self(this);
    auto connect = [&](Engine::UI::Button* button, auto action) {
        if (button) m_subscriptions.push_back(button->onClick.Connect([self, action] {
            if (auto* popup = self.Get()) action(*popup);
        }));
    };
    if (auto* ad = entry.Get()) {
        ad->isPvpAdEntry = isPvp();
        connect(ad->adButton.Get(), [](AdPopup& popup) {
            if (auto* e = popup.entry.Get()) popup.isPvp() ? e->WatchThePVPAd() : e->WatchTheAd();
        });
    }
    connect(inventoryButton.Get(), [](AdPopup& popup) { popup.UseInventoryItem(); });
    if (auto* pvp = dynamic_cast<PVPAdPopup*>(this); pvp && pvp->useInventoryItemButton.Get() != inventoryButton.Get())
        connect(pvp->useInventoryItemButton.Get(), [](AdPopup& popup) { popup.UseInventoryItem(); });
}

void AdPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    ListenAndSetUpRefill();
    if (LoggedIn()) AdWatchControl::Shared()->GetStatus(false);
    auto profile = PlayerInfo::GetAsIs();
    if (auto* ad = entry.Get(); ad && profile && profile->energyAdsWatchedToday >= TuningInt("maxEnergyAdsPerDay")) ad->LockAd();
    UT::SetText(howlerText, UT::Translate("media_ad_watch_currency_howler"));
    if (auto* tile = refillEntry.Get()) {
        auto manager = PurchaseManager::Get();
        tile->Initialize(manager ? manager->GetShopItemData(TuningText(refillShopItemKey())) : nullptr, this);
    }
    DrawEnergy();
    SetUsable(inventoryButton, RefillQuantity() > 0);
    AdRefillClock::GiveRefilledAds();
    RedrawItemCount("ui_inventory_pve_energy_remaining");
}

void PVPAdPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    ListenAndSetUpRefill();
    auto profile = PlayerInfo::GetAsIs();
    const bool loggedIn = LoggedIn();
    if (loggedIn && profile && !profile->pendingListOfReasonsForRewards.empty())
        AdWatchControl::Shared()->Claim(profile->pendingListOfReasonsForRewards);
    if (!loggedIn) {
        UT::SetActive(offlineObj, true);
        UT::SetActive(timer, false);
    }
    if (auto* tile = refillEntry.Get()) {
        auto manager = PurchaseManager::Get();
        tile->Initialize(manager ? manager->GetShopItemData(TuningText(refillShopItemKey())) : nullptr, this);
    }
    DrawEnergy();
    SetUsable(inventoryButton, RefillQuantity() > 0);
    m_numbers["amount"] = RefillQuantity();
    const bool canUse = loggedIn && isOnline();
    if (auto* use = useInventoryItemButton.Get()) {
        use->SetInteractable(canUse);
        UT::SetActive(useInventoryItemButton, canUse);
    }
    UT::SetActive(cantUseInventoryItemButton, !canUse);
    UT::SetActive(cantPurchaseButton, !canUse);
    UT::SetActive(purchaseButton, canUse);
    RedrawItemCount("ui_inventory_ticket_remaining");
    UT::SetText(howlerText, UT::Translate("media_ad_watch_currency_howler"));
}

void AdPopup::LateInitialize() {
    VuUIEntityInstance::LateInitialize();
    if (auto* group = adEntryCanvasGroup.Get()) group->alpha = 1.0f;
}

void AdPopup::LateTerminate() {
    CloseWait();
    m_subscriptions.clear();
    VuEvents::RemoveListener(*this);
    VuUIEntityInstance::LateTerminate();
}

bool PVPAdPopup::isOnline() { return Engine::Application::internetReachability() != Engine::NetworkReachability::NotReachable; }

// ---- texts --------------------------------------------------------------------------------

int AdPopup::RefillQuantity() const {
    auto profile = PlayerInfo::GetAsIs();
    return profile ? profile->GetQuantityOfInventoryItem(refillCategory()) : 0;
}

void AdPopup::DrawEnergy() {
    auto energy = EnergyManager::GetAsIs();
    m_numbers["maxEnergy"] = energy ? (isPvp() ? energy->maxPVPEnergy() : energy->maxEnergy()) : 0;
    m_numbers["curEnergy"] = energy ? (isPvp() ? energy->currentPVPEnergy() : energy->currentEnergy()) : 0;
    UT::SetText(currentEnergy, UT::Translate("ui_energy_left_with_max", {}, UT::Numbers(m_numbers.begin(), m_numbers.end())));
}

void AdPopup::RedrawItemCount(const char* key) {
    m_numbers["amount"] = RefillQuantity();
    UT::SetText(amountOfBattery, UT::Translate(key, {}, UT::Numbers(m_numbers.begin(), m_numbers.end())));
}

void PVPAdPopup::RedrawItemCount(const char* key) {
    m_numbers["amount"] = RefillQuantity();
    UT::SetText(amountOfTicket, UT::Translate(key, {}, UT::Numbers(m_numbers.begin(), m_numbers.end())));
}

void AdPopup::UpdateEnergy() { DrawEnergy(); }

void AdPopup::UpdateInventoryItem() {
    RedrawItemCount("ui_inventory_ticket_remaining");
    SetUsable(inventoryButton, RefillQuantity() > 0);
}

std::string AdPopup::TwoDigitSpan(double totalSeconds) {
    const auto whole = static_cast<long long>(std::max(totalSeconds, 0.0));
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld", (whole / 60) % 60, whole % 60);
    return text;
}

void AdPopup::OnUIEntitySpawned(const EventParamsInfo& info) {
    const auto handle = info.GetParameter<Pemble::Unity::UI::VuUIHandlePtr>(0, nullptr);
    auto* spawned = handle ? handle->entity() : nullptr;
    auto* layer = spawned ? spawned->parentLayer() : nullptr;
    if (layer && layer->id() == "Tutorial") Despawn();
}

// ---- each frame -------------------------------------------------------------------------

void AdPopup::Update() {
    auto energy = EnergyManager::GetAsIs();
    auto profile = PlayerInfo::GetAsIs();
    if (!energy || !profile) return;
    const double left = energy->timeUntilNextEnergy().TotalSeconds();
    if (left < 1) {
        if (energy->currentEnergy() >= energy->maxEnergy()) UT::SetActive(timer, false);
    } else {
        UT::SetText(timer, TwoDigitSpan(left));
    }
    const int maximum = TuningInt("maxEnergy");
    if (auto* image = fill.Get(); image && maximum > 0) image->setFillAmount(static_cast<float>(profile->Energy() / maximum));
    AdRefillClock::GiveRefilledAds();
}

void PVPAdPopup::Update() {
    auto energy = EnergyManager::GetAsIs();
    auto profile = PlayerInfo::GetAsIs();
    if (!energy || !profile) return;
    // The count also moves with the PvP calls' answers, which announce nothing: drawn again when it did.
    const auto drawn = [this](const char* key) { const auto it = m_numbers.find(key); return it == m_numbers.end() ? -1.0 : it->second; };
    if (drawn("curEnergy") != energy->currentPVPEnergy() || drawn("maxEnergy") != energy->maxPVPEnergy()) DrawEnergy();
    const double left = energy->currentPVPEnergy() >= energy->maxPVPEnergy() ? 0.0 : energy->timeUntilNextPVPEnergy().TotalSeconds();
    if (left > 0) UT::SetText(timer, TwoDigitSpan(left));
    if (left >= 0 && left <= 5 && !m_isMakingServerCall) {
        m_isMakingServerCall = true;
        StartCoroutine(RefreshStatus(), "PVPAdPopup.RefreshStatus");
    }
    if (energy->currentPVPEnergy() >= energy->maxPVPEnergy()) UT::SetActive(timer, false);
    const double cool = energy->timeUntilNextDiamondPVPEnergyPurchase().TotalSeconds();
    UT::SetActive(normalPurchaseObj, cool <= 0);
    UT::SetActive(delayTimer, cool > 0);
    if (cool > 0) {
        UT::SetText(delayTimer, TwoDigitSpan(cool));
        if (!m_isPurchaseButtonDisabled) {
            SetUsable(purchaseButton, false);
            m_isPurchaseButtonDisabled = true;
        }
    } else if (m_isPurchaseButtonDisabled) {
        SetUsable(purchaseButton, true);
        m_isPurchaseButtonDisabled = false;
    }
    const int maximum = TuningInt("maxPvpEnergy");
    if (auto* image = fill.Get(); image && maximum > 0) image->setFillAmount(static_cast<float>(profile->PVPEnergy() / maximum));
}

// Near (or at) the next PvP energy point the popup asks the backend for a fresh count, at most
// once every five seconds.
Engine::Routine PVPAdPopup::RefreshStatus() {
    auto wait = Engine::WaitForSeconds(5.0f);
    co_yield wait;
    if (LoggedIn()) AdWatchControl::Shared()->GetStatus(true);
    m_isMakingServerCall = false;
}

// ---- a refill item ------------------------------------------------------------------------

void AdPopup::UseInventoryItem() {
    auto profile = PlayerInfo::GetAsIs();
    auto manager = VuUIManager::Get();
    const std::string id = TuningText(inventoryItemKey());
    if (!profile || !manager || id.empty()) return;
    const auto& items = profile->inventory();
    if (std::none_of(items.begin(), items.end(), [&](const auto& item) { return item.id == id; })) return;
    auto rewards = RewardManager::instance();
    const auto* display = rewards ? rewards->GetInventoryItemDisplay(id) : nullptr;
    EventParamsInfo args;
    args.Set(Pemble::Unity::UI::VuUISimpleYesNo::ARG_TITLE_TEXT, UT::Translate("inventory_item_warning_title"));
    args.Set(Pemble::Unity::UI::VuUISimpleYesNo::ARG_DESCRIPTION_TEXT,
             UT::Translate("inventory_item_warning_desc", {{"item", UT::Translate(display ? display->description : id)}}));
    auto handle = manager->Spawn("ui_simple_yesno_popup", args);
    if (!handle) return;
    const Engine::Ref<AdPopup> self(this);
    handle->AddOnDespawned([self, id](Pemble::Unity::UI::VuUIHandleBase& h) {
        auto* dialog = dynamic_cast<Pemble::Unity::UI::VuUISimpleYesNo*>(h.entity());
        auto* popup = self.Get();
        auto profile = PlayerInfo::GetAsIs();
        if (!dialog || !dialog->result || !popup || !profile) return;
        auto rewards = RewardManager::instance();
        const auto* data = rewards ? rewards->GetInventoryItemData(id) : nullptr;
        if (data)
            for (const auto& reward : data->rewards)
                if (reward.Category == popup->refillCategory() || (reward.Category == "Currency" && reward.Item == "Energy")) {
                    VuEvents::DispatchEvent("eventPlayOneShot", std::string("UI_Button_Energy"));
                    break;
                }
        if (!profile->UseInventoryItem(id)) return;
        if (data && !data->rewards.empty() && RewardManager::ContainsImportantRewards(data->rewards))
            RewardManager::PresentRewards(&data->rewards, false, true);
        popup->Despawn();
    });
}

// ---- the instant refill ---------------------------------------------------------------------

void AdPopup::Purchase(const std::shared_ptr<ShopItemData>& shopItem) {
    sEntry.reset();
    const auto item = shopItem ? shopItem->purchaseItem() : nullptr;
    if (!item) return;
    sEntry = shopItem;
    if (shopItem->confirmDescriptionLocalizationKey.value_or("").empty()) {
        auto manager = VuUIManager::Get();
        if (item->UnmodifiedCost && item->UnmodifiedCost->kind() == Hexling::Core::Store::Cost::Kind::IAP && manager) {
            CloseWait();
            EventParamsInfo args;
            args.Set("title", UT::Translate("shop_popup_title"));
            waitHandle = manager->Spawn("ui_simple_wait_popup", args);
        }
        if (HasTag(item.get(), "CardFan")) RewardManager::ClearLast();
        auto purchases = Hexling::Unity::Store::VuPurchaseManager::GetAsIs();
        if (!purchases) {
            CloseWait();
            return;
        }
        const VuPurchaseInit init(item, 1, analyticPurchaseContext(), ShopPurchasePipeline::GetReasonForPurchase(shopItem), shopItem);
        if (isPvp() && SoldByServer(*item)) {
            BuyRefillOnServer(init);
            return;
        }
        const Engine::Ref<AdPopup> self(this);
        purchases->PurchaseItem(init,
                                [self](const VuPurchaseInit& init, const VuPurchaseResult& result) {
                                    if (auto* popup = self.Get()) popup->OnPurchaseResult(init, result);
                                    else if (!result.isSuccessful()) ShopPurchasePipeline::ProcessPurchaseFailure(init.purchaseItem.get(), result);
                                });
        return;
    }
    if (auto manager = VuUIManager::Get()) {
        EventParamsInfo args;
        args.Set("Shop", static_cast<IShop*>(this));
        args.Set("ShopItemData", shopItem);
        manager->Spawn(shopItem->useRolodex ? "ui_cards_preview_popup" : "ui_confirm_purchase_popup", args);
    }
}

void AdPopup::CloseWait() {
    if (!waitHandle) return;
    if (waitHandle->isAlive())
        if (auto manager = VuUIManager::Get()) manager->DespawnHandle(waitHandle);
    waitHandle.reset();
}

void AdPopup::OnPurchaseResult(const VuPurchaseInit& init, const VuPurchaseResult& result) {
    CloseWait();
    if (!result.isSuccessful()) {
        ShopPurchasePipeline::ProcessPurchaseFailure(init.purchaseItem.get(), result);
        return;
    }
    if (isPvp())
        if (auto* monitor = Hexling::Unity::UnityTimeMonitor::Get())
            if (const auto now = monitor->currentTime(); now && EnergyManager::GetAsIs())
                if (auto* pvp = EnergyManager::GetAsIs()->GetEnergyController(EnergyType::PVP)) pvp->lastTimePurchasedPvpEnergy = *now;
    if (HasTag(init.purchaseItem.get(), "CardFan") && init.purchaseItem->Rewards)
        RewardManager::PresentRewards(&*init.purchaseItem->Rewards, false, true);
    const auto item = sEntry ? sEntry->purchaseItem() : nullptr;
    // The server's answer already holds the refill's energy (nothing pending to add here).
    if (isPvp() && item && item->Rewards && !item->Rewards->empty() && item->Rewards->front().Category == "PVPEnergyRefill") {
        VuEvents::DispatchEvent("currencyUpdated");
        DrawEnergy();
    }
    RewardManager::ClearLast();
    AfterPurchase();
}

// Ends as the purchase manager ends a purchase: the popup's result handling, then
// "COMPLETEDPURCHASE" (which saves, and closes a confirmation).
void AdPopup::BuyRefillOnServer(const VuPurchaseInit& init) {
    using Hexling::Core::Store::PurchaseResultConstants;
    using Hexling::Unity::Store::VuPurchaseManager;
    const Engine::Ref<AdPopup> self(this);
    auto finish = [self](const VuPurchaseInit& request, const VuPurchaseResult& result) {
        if (auto* popup = self.Get()) popup->OnPurchaseResult(request, result);
        else if (!result.isSuccessful()) ShopPurchasePipeline::ProcessPurchaseFailure(request.purchaseItem.get(), result);
        VuEvents::DispatchEvent(VuPurchaseManager::COMPLETED_PURCHASE, request.purchaseItem, result, request.costScalar, request);
    };
    auto purchases = VuPurchaseManager::GetAsIs();
    if (!purchases || !purchases->HasEnoughCurrency(init.purchaseItem.get())) {
        VuPurchaseResult refused;
        refused.resultCode = PurchaseResultConstants::RESULT_NOT_ENOUGH_CURRENCY;
        finish(init, refused);
        return;
    }
    // The server checks the gems of the cloud save: the wallet as it stands goes up first, and
    // the purchase is sent once that upload has been answered (the two could race otherwise,
    // and the server would see the gems of an older save).
    if (Hexling::Core::Serialization::VuSaveSystem::exists()) Hexling::Core::Serialization::VuSaveSystem::instance()->Save();
    auto buy = [init, finish] {
        AdWatchControl::Shared()->BuyPVPRefill([init, finish](const AdWatchControl::RefillPurchase& answer) {
            VuPurchaseResult result;
            if (!answer.answered) {
                result.resultCode = PurchaseResultConstants::RESULT_SERVER_DENIED;
            } else if (answer.status == AdWatchControl::AdWatchControlStatus::NotEnoughCurrency) {
                result.resultCode = PurchaseResultConstants::RESULT_NOT_ENOUGH_CURRENCY;
            } else if (answer.status != AdWatchControl::AdWatchControlStatus::Good) {
                result.resultCode = PurchaseResultConstants::RESULT_SERVER_DENIED;
            } else if (auto manager = VuPurchaseManager::GetAsIs()) {
                // What the server took, in the item's one currency, and the purchase counted as the
                // server numbered it.
                const auto price = init.purchaseItem->UnmodifiedCost->currencies();
                result.currencySpent.Set(price.begin()->first, answer.gemsSpent);
                manager->DeductCurrency(&result.currencySpent);
                if (auto context = manager->GetPurchaseItemContext(init.purchaseItem.get())) {
                    ++context->timesPurchased;
                    context->lastTimePurchased = Hexling::Core::DateTime::Now();
                }
            }
            finish(init, result);
        });
    };
    if (auto cloud = Hexling::Unity::PlayFab::VuPlayFabCloudManager::GetAsIs()) cloud->AfterCloudUploads(std::move(buy));
    else buy();
}

void AdPopup::AfterPurchase() { Despawn(); }

void PVPAdPopup::AfterPurchase() {}

}  // namespace Zeph
