// The energy refill popups.
//   set-up              listeners, the refill tile, energy and item texts (both kinds, then the PvP extras)
//   each frame          the countdown, the fill, the PvP status refresh and purchase cool-down
//   UseInventoryItem    a refill item after a yes/no question
//   Purchase            the instant refill: bought at once, or through its confirmation
//   OnPurchaseResult    closes the wait, reports a failure, accounts a PvP refill
#include "shop/ui/EnergyRefillPopups.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "backend/client/VuPlayFabClient.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/unity/UnityTimeMonitor.h"
#include "engine/platform/Application.h"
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
        const Engine::Ref<AdPopup> self(this);
        purchases->PurchaseItem(VuPurchaseInit(item, 1, analyticPurchaseContext(), ShopPurchasePipeline::GetReasonForPurchase(shopItem), shopItem),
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
    if (isPvp() && item && item->Rewards && !item->Rewards->empty() && item->Rewards->front().Category == "PVPEnergyRefill")
        if (auto energy = EnergyManager::GetAsIs()) {
            energy->AddPendingEnergy(TuningInt("pvp_refill_amount"));
            VuEvents::DispatchEvent("currencyUpdated");
            DrawEnergy();
        }
    RewardManager::ClearLast();
    AfterPurchase();
}

void AdPopup::AfterPurchase() { Despawn(); }

void PVPAdPopup::AfterPurchase() {}

}  // namespace Zeph
