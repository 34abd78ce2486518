// The advert entry: start, per-frame lock and countdown, the two advert tasks, the status
// poll, the count check, the re-activation, the pending-reward wait and the grant listeners.
#include "shop/ads/AdEntry.h"

#include <cmath>

#include "core/events/VuEvents.h"
#include "core/unity/VuUnityImporter.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "persistence/save/VuSaveSystem.h"
#include "rules/stats/RaiseStat.h"
#include "rules/tuning/VuStaticVariables.h"
#include "shop/ads/AdManager.h"
#include "shop/ads/AdRefillClock.h"
#include "shop/ads/AdWatchControl.h"
#include "shop/ads/IRewardedVideos.h"
#include "ui/localization/VuLocalizationManager.h"
#include "ui/manager/VuUIManager.h"

ZEPH_REGISTER_COMPONENT(Zeph::AdEntry, "Zeph.AdEntry");

namespace Zeph {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuEvents;
using Pemble::Unity::UI::VuUIManager;

namespace {

// A missing tuning object and a failed lookup both read as 0.
int TuningInt(const char* key) {
    auto tuning = Pemble::Core::VuStaticVariables::instance();
    std::int32_t value = 0;
    return tuning && tuning->TryGetInt(key, value, 0) ? value : 0;
}

std::string TuningText(const char* key) {
    auto tuning = Pemble::Core::VuStaticVariables::instance();
    auto text = tuning ? tuning->GetString(key) : std::nullopt;
    return text.value_or("");
}

// Without a localizer the key itself is returned, so labels show the raw key instead of staying
// empty.
std::string Translate(const std::string& key, const std::map<std::string, std::string>& replacements, const std::map<std::string, double>& numbers) {
    auto localizer = Pemble::Unity::VuLocalizationManager::localizer();
    if (!localizer) return key;
    return localizer->Translate(key, {replacements.begin(), replacements.end()}, {numbers.begin(), numbers.end()});
}

void SetShown(const Engine::Ref<Engine::SceneObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

void DespawnWaitPopup() {
    if (auto ui = VuUIManager::Get()) ui->DespawnID(AdEntry::WAIT_POPUP);
}

// Returns a copy of the last known status without asking the backend. A copy held across a
// co_yield goes stale, which is why the loops below call this again each round.
AdWatchControl::AWC_Status Cached() { return AdWatchControl::Shared()->GetLastStatus(); }

} // namespace

// An uninstalled video seam counts as no advert available, the same as having no network.
bool AdEntry::canWatchAds() {
    const auto* videos = RewardedVideos::seam().get();
    return videos && videos->isRewardedVideoAvailable() && Engine::Application::internetReachability() != Engine::NetworkReachability::NotReachable;
}

int AdEntry::CachedCount() const {
    const auto status = Cached();
    return isPvpAdEntry ? status.PVP.Count : status.PVE.Count;
}

int AdEntry::totalAdsWatchedRemaining() const { return CachedCount(); }

// Serves both failures of the advert task: no advert could be started, or one was shown and ended
// unsuccessfully.
void AdEntry::ShowAdFailurePopup() {
    auto ui = VuUIManager::Get();
    if (!ui) return;
    Hexling::Core::EventNamedParameters named;
    named.Set("titleLocalizationKey", std::string("ad_unavailable_title"));
    named.Set("descriptionLocalizationKey", std::string("ad_unavailable_desc"));
    ui->Spawn(OKAY_POPUP, EventParamsInfo(OKAY_POPUP, std::move(named)));
}

void AdEntry::Start() {
    const int remaining = totalAdsWatchedRemaining();
    VuEvents::RegisterEventListener(AdWatchControl::EVENT_AWC_PVE, *this, Hexling::Core::EventWithoutMessage([this] { OnEntryGrant(false); }));
    VuEvents::RegisterEventListener(AdWatchControl::EVENT_AWC_PVP, *this, Hexling::Core::EventWithoutMessage([this] { OnEntryGrant(true); }));
    VuEvents::RegisterEventListener(AdWatchControl::EVENT_AWC_STATUS, *this, Hexling::Core::EventWithMessage([this](EventParamsInfo info) { OnStatus(info); }));
    VuEvents::RegisterEventListener(AdManager::EVENT_AD_REWARDED_VIDEO_REWARD_GIVEN, *this, Hexling::Core::EventWithoutMessage([this] { OnRewardGiven(); }));
    // The button's own material has to be remembered before LockAd below can swap in the grayscale
    // one; SetBusy(false) restores it from here.
    if (auto* button = adButton.Get())
        if (auto* image = button->GetComponent<Engine::UI::Image>()) m_normalMaterial = image->material;
    m_numbers["remaining"] = remaining;
    m_numbers["max"] = TuningInt("maxEnergyAdsPerDay");
    if (remaining < 1) LockAd();
    else SetShown(ReadInText, false);
    // A reward still pending from before keeps the PvP button busy until the backend has settled
    // it.
    if (isPvpAdEntry && Cached().AdRewardPending) StartCoroutine(PendingRewardWait(), "AdEntry.PendingRewardWait");
    Redraw();
}

void AdEntry::Update() {
    // The countdown runs only while locked. The cached count is read every frame, so the entry
    // unlocks itself once a refill shows up there, without needing an event.
    if (timeTilRefresh.Get() && m_isLocked) {
        const auto span = AdRefillClock::timeUntilNextAdRefill();
        const int remaining = totalAdsWatchedRemaining();
        m_numbers["hours"] = span.TotalHours();
        m_numbers["minutes"] = span.Minutes();
        m_numbers["seconds"] = span.Seconds();
        m_numbers["remaining"] = remaining;
        if (remaining < 1) timeTilRefresh->setText(Translate("ad_timer", m_replacements, m_numbers));
        else Unlock();
    }
    // Depends on advert availability alone and is refreshed each frame, whether or not the entry
    // is locked.
    const bool can = canWatchAds();
    SetShown(canWatchRoot, can);
    SetShown(cantWatchRoot, !can);
}

// Redraw uses the "remaining" number that Update has just stored. This is the one place that
// clears m_isLocked, which also stops the countdown.
void AdEntry::Unlock() {
    Redraw();
    if (auto* text = timeTilRefresh.Get()) text->setText("");
    SetBusy(false);
    SetShown(pleaseWaitLabel, false);
    m_isLocked = false;
    if (watchObj.Get()) {
        SetShown(watchObj, true);
        SetShown(ReadInText, false);
    }
}

void AdEntry::Redraw() {
    m_remainingText = Translate("energy_ads_remaining", m_replacements, m_numbers);
    if (auto* text = adsRemaining.Get()) text->setText(m_remainingText);
}

// Busy is a temporary state, separate from the lock: it swaps the watch object for the wait label
// and leaves m_isLocked alone.
void AdEntry::SetBusy(bool busy) {
    if (auto* button = adButton.Get()) {
        button->SetInteractable(!busy);
        if (auto* image = button->GetComponent<Engine::UI::Image>()) image->material = busy ? grayscale : m_normalMaterial;
    }
    SetShown(watchObj, !busy);
    SetShown(pleaseWaitLabel, busy);
}

// Looks like the busy state but shows ReadInText instead of the wait label. Setting m_isLocked is
// what makes Update start drawing the refill countdown.
void AdEntry::LockAd() {
    SetShown(pleaseWaitLabel, false);
    if (auto* button = adButton.Get()) {
        button->SetInteractable(false);
        if (auto* image = button->GetComponent<Engine::UI::Image>()) image->material = grayscale;
    }
    m_isLocked = true;
    SetShown(ReadInText, true);
    SetShown(watchObj, false);
}

void AdEntry::WatchTheAd() {
    // The wait popup stays up while an advert is being answered, so a further click during that
    // time starts no second task.
    if (auto ui = VuUIManager::Get(); ui && ui->IsIDSpawned(WAIT_POPUP)) return;
    VuEvents::DispatchEvent("BGMDisable");
    if (auto* button = adButton.Get()) button->SetInteractable(false);
    StartCoroutine(WatchAdTask(false), "AdEntry.WatchAd");
}

void AdEntry::WatchThePVPAd() {
    VuEvents::DispatchEvent("BGMDisable");
    if (auto* button = adButton.Get()) button->SetInteractable(false);
    StartCoroutine(WatchAdTask(true), "AdEntry.WatchPvpAd");
}

// Shows the advert, suspends until the video callback answers, then reports the use and starts
// polling. The button is not released on success; that is left to the chain OnStatus, CountCheck,
// DelayedReactivation.
Engine::Routine AdEntry::WatchAdTask(bool pvp) {
    if (auto* button = adButton.Get()) button->SetInteractable(false);
    auto* videos = RewardedVideos::seam().get();
    if (!canWatchAds() || !videos) {
        ShowAdFailurePopup();
        co_return;
    }
    SetBusy(true);
    m_onClick = true;
    m_wasAdSuccessful = false;
    // Shared with the callback, which may run after this coroutine or its entry is gone; `self` is
    // a weak handle checked for the same reason.
    auto waiting = std::make_shared<bool>(true);
    Engine::Ref<AdEntry> self(this);
    videos->ShowRewardedVideo(
        [self, waiting](bool successful) {
            *waiting = false;
            if (auto* entry = self.Get()) entry->m_wasAdSuccessful = successful;
            if (!successful) return;
            Pemble::Core::RaiseStat("MediaScreenAdsWatched");
            VuEvents::DispatchEvent("BGMEnable");
        },
        TuningText("ironsourcePlacement"), std::string("AdEntry") + (isPvpAdEntry ? "_PVPenergy" : "_PVEenergy"));
    // The count the backend should report once this view is booked: a cached 3 makes the target 2.
    // CountCheck polls until it sees that number.
    m_amountOfAdsLeft = (pvp ? Cached().PVP.Count : Cached().PVE.Count) - 1;
    if (auto ui = VuUIManager::Get()) ui->Spawn(WAIT_POPUP);
    auto untilAnswered = Engine::WaitWhile([waiting] { return *waiting; });
    co_yield untilAnswered;
    DespawnWaitPopup();
    if (m_wasAdSuccessful) {
        if (pvp) {
            // The poll's first forced status call is queued ahead of the use.
            StartCoroutine(AdWatchUpdate(), "AdEntry.AdWatchUpdate");
            AdWatchControl::Shared()->UsePVP();
        } else {
            // Here the use goes out first, so the poll's first status call is queued behind it,
            // the reverse of the PvP order.
            AdWatchControl::Shared()->UsePVE();
            StartCoroutine(AdWatchUpdate(), "AdEntry.AdWatchUpdate");
        }
    } else {
        ShowAdFailurePopup();
        SetBusy(false);
    }
    if (pvp) DespawnWaitPopup();
}

// Asks twice, two seconds apart, so a use the backend books slightly late can still be picked up.
// It leaves the button busy when it ends.
Engine::Routine AdEntry::AdWatchUpdate() {
    SetBusy(true);
    AdWatchControl::Shared()->GetStatus(true);
    auto pause = Engine::WaitForSeconds(2.0f);
    co_yield pause;
    AdWatchControl::Shared()->GetStatus(true);
}

// Only the first status after a click can start the count check, and only if it is Good, because
// m_onClick is cleared on every status. Later ones, including those CountCheck asks for, just
// close the wait popup.
void AdEntry::OnStatus(const EventParamsInfo& info) {
    const auto status = info.GetParameter<AdWatchControl::AWC_Status>(0, AdWatchControl::AWC_Status());
    if (status.Status == AdWatchControl::AdWatchControlStatus::Good && m_onClick) {
        const int remaining = isPvpAdEntry ? status.PVP.Count : status.PVE.Count;
        m_numbers["remaining"] = remaining;
        Redraw();
        if (remaining < 1) LockAd();
        else StartCoroutine(CountCheck(), "AdEntry.CountCheck");
    }
    DespawnWaitPopup();
    m_onClick = false;
}

Engine::Routine AdEntry::CountCheck() {
    // One loop at a time; a second start while polling ends at once.
    if (m_isStatusRefreshing) co_return;
    m_isStatusRefreshing = true;
    int count = CachedCount();
    for (int polls = 0;; ++polls) {
        // With a target of 2 and a cached 3, the rounds continue until a 2 has been read or
        // maxCountChecks is reached. A cached 0 at watch time gives a target of -1, which the
        // count >= 0 test rejects, so that case runs to the limit.
        if ((count == m_amountOfAdsLeft && count >= 0) || polls >= maxCountChecks) {
            // Given up: the backend's last count is the truth the button shows.
            if (count != m_amountOfAdsLeft || count < 0) count = std::max(CachedCount(), 0);
            m_isStatusRefreshing = false;
            m_numbers["remaining"] = count;
            Redraw();
            StartCoroutine(DelayedReactivation(count), "AdEntry.DelayedReactivation");
            co_return;
        }
        // Read before the pause, so the next round compares a value about two seconds old and a
        // new count is noticed one round late.
        count = CachedCount();
        auto pause = Engine::WaitForSeconds(2.0f);
        co_yield pause;
        AdWatchControl::Shared()->GetStatus(true);
    }
}

// Holds the button busy for two more seconds, then locks it at a count of 0 or releases it
// otherwise.
Engine::Routine AdEntry::DelayedReactivation(int adsLeft) {
    auto pause = Engine::WaitForSeconds(2.0f);
    co_yield pause;
    if (adsLeft < 1) {
        LockAd();
        co_return;
    }
    SetBusy(false);
}

Engine::Routine AdEntry::PendingRewardWait() {
    SetBusy(true);
    // Has no round limit: it ends only when a cached status no longer has the reward pending. The
    // PvP count is read directly afterwards because Start launches this for PvP entries alone.
    while (Cached().AdRewardPending) {
        AdWatchControl::Shared()->GetStatus(false);
        auto frame = Engine::WaitForNextFrame();
        co_yield frame;
    }
    const int count = Cached().PVP.Count;
    m_numbers["remaining"] = count;
    Redraw();
    if (count < 1) LockAd();
    else SetBusy(false);
}

void AdEntry::OnEntryGrant(bool pvp) {
    const int count = pvp ? Cached().PVP.Count : Cached().PVE.Count;
    if (count < 1) LockAd();
    // The save is requested before the reward event below goes out.
    if (auto saves = Hexling::Core::Serialization::VuSaveSystem::instance()) saves->Save();
    if (pvp) {
        std::vector<Hexling::Core::VuReward> rewards{{"Currency", "PVPEnergy", "5"}, {"Currency", "Ad", "1"}};
        // This entry listens to the same event, so OnRewardGiven runs for it too.
        VuEvents::DispatchEventWithNamedParameters(AdManager::EVENT_AD_REWARDED_VIDEO_REWARD_GIVEN, std::string(AdManager::PARAM_ANALYTIC_CONTEXT),
                                                   std::string("PVP ad"), std::string(AdManager::PARAM_REWARDS), rewards);
    }
    m_numbers["remaining"] = count;
    Redraw();
}

// Can only lock; unlocking is left to Update.
void AdEntry::OnRewardGiven() {
    if (CachedCount() < 1) LockAd();
}

}  // namespace Zeph
