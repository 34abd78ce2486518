// The calendar views.
//   List entry   SetupEntry, pictures, the badge, the press
//   Day          Setup, claimable state, the press, the advert, the animation
//   Content      InitializeEntries, status, texts, the claim and its answer
#include "liveops/ui/CalendarViews.h"

#include <cmath>

#include "backend/client/VuPlayFabClient.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/time/VuTimeMonitor.h"
#include "engine/frame/Time.h"
#include "engine/platform/Application.h"
#include "engine/resources/Resources.h"
#include "liveops/ui/InboxTools.h"
#include "liveops/ui/MailAndInventoryScreen.h"
#include "persistence/save/VuSaveSystem.h"
#include "platform/VuIronSourceAPI.h"
#include "profile/PlayerInfo.h"
#include "rewards/RewardManager.h"
#include "rewards/presentation/RewardPresentationRequest.h"
#include "rewards/ui/RewardWidget.h"
#include "rewards/ui/UiTools.h"
#include "rules/tuning/VuStaticVariables.h"
#include "shop/ads/AdEntry.h"
#include "ui/manager/VuUIManager.h"
#include "ui/widgets/VuRenderTools.h"

namespace Zeph {

namespace UT = UiTools;
using Hexling::Core::DateTime;
using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
using Hexling::Core::VuReward;

namespace {
constexpr const char* kLog = "LiveOps";
constexpr const char* kRecordAdWatch = "LoginRewardsRecordAdWatch";

// Without a profile the content counts as locked, so presses made before the player is loaded do
// nothing.
bool Unlocked(const char* content) {
    auto profile = PlayerInfo::Get();
    return profile && profile->IsContentUnlocked(content, true);
}

// Changes only the colour of the button's graphic. Whether it can be pressed is set separately by
// the callers.
void Grey(const Engine::Ref<Engine::UI::Button>& button, bool inColour) {
    if (auto* b = button.Get())
        if (auto* graphic = b->targetGraphic.Get()) Pemble::Unity::UI::VuImageTools::SetGraphicSaturation(graphic, inColour, false);
}
}  // namespace

// ---- the list entry ----

void DailyListEntry::Awake() {
    VuBaseMonoBehaviour::Awake();
    if (auto* b = entryButton.Get()) {
        // The handler holds an engine reference instead of `this`, and Get() gives null once the
        // entry is destroyed, so a late click does nothing.
        const Engine::Ref<Engine::Component> self(this);
        m_click = b->onClick.Connect([self] {
            if (auto* entry = static_cast<DailyListEntry*>(self.Get())) entry->GetCalendar();
        });
    }
    // The event goes to each list entry, so the entry compares the calendar ID and takes away only
    // its own badge.
    VuEvents::RegisterEventListener(WelcomeRewardContent::EVENT_CALANDER_CLAIMED, *this, [this](const EventParamsInfo& p) {
        if (p.GetParameter<std::string>(0, "") == calenderInfo.ID) UT::SetActive(notificationObj, false);
    });
}

void DailyListEntry::OnDestroy() {
    m_click = {};
    VuEvents::RemoveListener(*this);
    VuBaseMonoBehaviour::OnDestroy();
}

MailAndInventoryScreen* DailyListEntry::mailAndInventoryScreen() const { return static_cast<MailAndInventoryScreen*>(m_screen.Get()); }

void DailyListEntry::SetupEntry(const CalendarInfo& info, const std::vector<std::string>& claimable, MailAndInventoryScreen* screen) {
    // The pictures load on their own while the texts below appear at once. The IDs are passed by
    // value because the coroutines outlive this call.
    StartCoroutine(LoadPicture(info.View.backgroundSprite, info.View.assetBundleID, backgroundImage), "DailyListEntry.Background");
    StartCoroutine(LoadPicture(info.View.iconSprite, info.View.assetBundleID, iconImage), "DailyListEntry.Icon");
    UT::SetText(titleLabel, UT::Translate(info.View.titleLoc));
    UT::SetText(descLabel, UT::Translate(info.View.descLoc));
    calenderInfo = info;
    // This only switches the badge on. An entry that is not in the claimable list keeps the state
    // it had.
    if (std::find(claimable.begin(), claimable.end(), info.ID) != claimable.end()) UT::SetActive(notificationObj, true);
    m_screen = screen;
}

Engine::Routine DailyListEntry::LoadPicture(std::string spriteID, std::string bundleID, Engine::Ref<Engine::UI::Image> image) {
    std::shared_ptr<Engine::Sprite> sprite;
    // The callback writes into a local of this coroutine, which stays alive while the load is
    // awaited; the sprite is read only after that.
    Engine::YieldInstruction load(InboxTools::LoadSpriteFromBundleOrResources(spriteID, bundleID, [&sprite](auto s) { sprite = std::move(s); }));
    co_yield load;
    UT::SetSprite(image, sprite);
}

void DailyListEntry::GetCalendar() {
    if (auto* screen = mailAndInventoryScreen()) screen->SelectCalendarList(calenderInfo, false);
}

void DailyListEntry::Interactable(bool interactable) {
    // The group and the button are switched together, so neither one alone leaves the entry
    // pressable.
    if (auto* group = canvasGroup.Get()) group->interactable = interactable;
    if (auto* b = entryButton.Get()) b->SetInteractable(interactable);
}

// ---- one day ----

void DailyRewardEntry::Awake() {
    VuBaseMonoBehaviour::Awake();
    if (auto* b = button.Get()) {
        const Engine::Ref<Engine::Component> self(this);
        m_click = b->onClick.Connect([self] {
            if (auto* entry = static_cast<DailyRewardEntry*>(self.Get())) entry->Click();
        });
    }
    // Only when the scene gave no animator: one is added to this object with the controller from
    // the path. It starts disabled, and Setup enables it for the next day alone.
    if (!controller.Get() && !controllerPath.empty()) {
        if (auto asset = Engine::Resources::Load<Engine::AnimatorController>(controllerPath)) {
            controller = sceneObject()->AddComponent<Engine::Animator>();
            controller->SetController(std::move(asset));
            controller->SetEnabled(false);
        }
    }
}

WelcomeRewardContent* DailyRewardEntry::welcomeContent() const { return static_cast<WelcomeRewardContent*>(m_content.Get()); }

void DailyRewardEntry::Setup(const VuReward& dayReward, bool isNext, WelcomeRewardContent* content, bool isCompleted, bool dayRequiresAd,
                             bool isFailed) {
    // The reward is copied into the entry, so the widget and the label use the entry's own copy
    // and not the caller's list.
    reward = dayReward;
    requiresAd = dayRequiresAd;
    m_content = content;
    if (auto* widget = rewardWidget.Get()) widget->Initialize(reward);
    UT::SetText(amount, reward.Value);
    UT::SetActive(nextReward, isNext);
    // Only the next day can be pressed. A status answer may correct this later through
    // SetClaimableReward.
    if (auto* b = button.Get()) b->SetInteractable(isNext);
    if (auto* animator = controller.Get()) animator->SetEnabled(isNext);
    UT::SetActive(completed, isCompleted);
    UT::SetActive(failed, isFailed);
}

void DailyRewardEntry::SetClaimableReward(bool claimable) {
    // After a click the animator is left alone, so a status that arrives late cannot switch off a
    // running claim animation. The marker and the button still follow the status.
    if (!hasBeenClicked)
        if (auto* animator = controller.Get()) animator->SetEnabled(claimable);
    UT::SetActive(nextReward, claimable);
    if (auto* b = button.Get()) b->SetInteractable(claimable);
}

void DailyRewardEntry::Click() {
    // A second press while an advert is running is dropped; otherwise two videos and two claims
    // could overlap.
    if (!Unlocked(MailAndInventoryScreen::CONTENT_LOCK) || m_advertRunning) return;
    auto* content = welcomeContent();
    if (requiresAd) {
        // The music stops before the advert, and WatchAdvert must send BGMEnable on each of its
        // ways out.
        VuEvents::DispatchEvent("BGMDisable");
        StartCoroutine(WatchAdvert(), "DailyRewardEntry.Advert");
    } else if (auto* screen = content ? content->mailAndInventory() : nullptr) {
        screen->ClaimCalendar();
    }
    hasBeenClicked = true;
    // Makes this entry the current one, the one StampAfterReveal later plays the claim animation
    // on.
    if (content) content->SetCurrentRewardEntry(this);
}

Engine::Routine DailyRewardEntry::WatchAdvert() {
    // Sets the running flag for the life of the coroutine and clears it on each co_return as well
    // as when the frame is destroyed, so the day can be pressed again afterwards.
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(m_advertRunning);
    auto adverts = VuIronSourceAPI::Get();
    const bool reachable = Engine::Application::internetReachability() != Engine::NetworkReachability::NotReachable;
    if (!adverts || !adverts->isRewardedVideoAvailable() || !reachable) {
        VuEvents::DispatchEvent("BGMEnable");   // the music comes back on every path
        AdEntry::ShowAdFailurePopup();
        co_return;
    }
    // Shared with the advert callback, which may still answer after the timeout when this
    // coroutine has ended. It then writes into memory it keeps alive itself.
    auto state = std::make_shared<std::pair<bool, bool>>(true, false);   // waiting, successful
    auto table = Pemble::Core::VuStaticVariables::instance();
    const std::string placement = table ? table->GetString("ironsourcePlacement").value_or("") : std::string();
    auto manager = Pemble::Unity::UI::VuUIManager::Get();
    if (manager) manager->Spawn(InboxTools::WAIT_POPUP);
    adverts->ShowRewardedVideo(
        [state](bool successful) {
            state->first = false;
            state->second = successful;
        },
        placement, ADVERT_CONTEXT);
    // Measured in real time, so a paused or slowed game clock does not stretch the timeout.
    const float until = Engine::Time::realtimeSinceStartup() + ADVERT_TIMEOUT_SECONDS;
    auto wait = Engine::WaitWhile([state, until] { return state->first && Engine::Time::realtimeSinceStartup() < until; });
    // The advert may have answered already inside ShowRewardedVideo, and then there is nothing to
    // wait for.
    if (state->first) co_yield wait;
    VuEvents::DispatchEvent("BGMEnable");
    if (state->first) VuLogger::LogWarning(kLog, "[DailyRewardEntry] The advert did not answer in time; counted as not watched");
    // Watched means both answered and successful. A timeout leaves `first` true and so counts as
    // not watched.
    const bool watched = !state->first && state->second;
    if (!watched) {
        if (manager) manager->DespawnID(InboxTools::WAIT_POPUP);
        AdEntry::ShowAdFailurePopup();
        co_return;
    }
    // The server counts the watched advert first: it refuses an advert day's claim without it.
    auto* content = welcomeContent();
    // Read after the wait, since the view may have gone while the video played. An empty ID skips
    // the recording below.
    const std::string calendar = content ? content->calendarId : std::string();
    auto client = Hexling::Unity::VuPlayFabClient::last();
    bool recorded = false;
    // Without a logged-in client or a calendar ID no record is sent, and `recorded` stays false.
    if (client && client->isLoggedIn() && !calendar.empty()) {
        // Both flags are shared with the answer callback, which may outlive this frame. They start
        // false, so a request that ends without an answer counts as not recorded.
        auto answered = std::make_shared<bool>(false);
        auto ok = std::make_shared<bool>(false);
        Engine::YieldInstruction record(client->ExecuteCloudScriptAsync(
            kRecordAdWatch, nlohmann::json{{"Calendar", calendar}}, false,
            [answered, ok](const auto& result, const auto& error) {
                *answered = true;
                *ok = result && !error && !result->Error && result->FunctionResult.value("Status", 0) > 0;
            }));
        co_yield record;
        recorded = *answered && *ok;
    }
    // The wait popup stays up through the recording as well, so the player cannot press on between
    // the video and the claim.
    if (manager) manager->DespawnID(InboxTools::WAIT_POPUP);
    if (!recorded) VuLogger::LogWarning(kLog, "[DailyRewardEntry] The backend did not count the advert; the claim is sent and it decides");
    if (auto* screen = content ? content->mailAndInventory() : nullptr) screen->ClaimCalendar();
    // Counted for a fully watched advert even if the backend did not record it, and saved directly
    // afterwards so the count survives a quit.
    if (auto profile = PlayerInfo::Get()) profile->adsWatchedToday += 1;
    if (Hexling::Core::Serialization::VuSaveSystem::exists()) Hexling::Core::Serialization::VuSaveSystem::instance()->Save();
}

void DailyRewardEntry::ClaimAnimation() {
    auto* animator = controller.Get();
    // Without an animator no animation events would arrive, so the end state is set directly: the
    // marker goes off and the completed sign comes on.
    if (animator == nullptr) {
        DisableAnimator();
        UT::SetActive(completed, true);
        return;
    }
    // Setup may have left the animator disabled, so it is enabled before the trigger is set. The
    // clip then calls back through HandleAnimationEvent.
    animator->SetEnabled(true);
    animator->SetTrigger(TRIGGER_REWARD_ANIM);
}

void DailyRewardEntry::DisableAnimator() { UT::SetActive(nextReward, false); }

// The clips name their events by text. Returning true says the event was handled here; an unknown
// name returns false.
bool DailyRewardEntry::HandleAnimationEvent(const std::string& functionName, const Engine::AnimationEvent&) {
    if (functionName == "DisableAnimator") {
        DisableAnimator();
        return true;
    }
    if (functionName == "ShowCompleted") {
        UT::SetActive(completed, true);
        return true;
    }
    return false;
}

// ---- the content view ----

void WelcomeRewardContent::Awake() {
    VuBaseMonoBehaviour::Awake();
    if (auto* b = claimButton.Get()) {
        const Engine::Ref<Engine::Component> self(this);
        m_claim = b->onClick.Connect([self] {
            if (auto* view = static_cast<WelcomeRewardContent*>(self.Get())) view->Claim();
        });
    }
    // From creation on: the inbox asks for the status right after making the view.
    VuEvents::RegisterEventListener("slr_calendarStatus", *this, [this](const EventParamsInfo& p) { GetCalendarStatusEvent(p); });
    VuEvents::RegisterEventListener("slr_calendarClaimed", *this, [this](const EventParamsInfo& p) { RewardsClaimed(p); });
}

void WelcomeRewardContent::OnDestroy() {
    m_claim = {};
    // Takes away both status listeners, whose handlers hold a bare `this` and must not run after
    // the view is gone.
    VuEvents::RemoveListener(*this);
    VuBaseMonoBehaviour::OnDestroy();
}

MailAndInventoryScreen* WelcomeRewardContent::mailAndInventory() const { return static_cast<MailAndInventoryScreen*>(m_screen.Get()); }

void WelcomeRewardContent::InitializeEntries(const std::vector<VuReward>& rewards, int day, const std::vector<bool>& requiresAdByDay,
                                             const CalendarInfo& info, MailAndInventoryScreen* screen) {
    m_screen = screen;
    calendarInfo = info;
    rewardsCount = static_cast<int>(rewards.size());
    calendarId = info.ID;
    // A day outside the list needs no advert, so a short or empty list is allowed.
    const auto dayNeedsAd = [&requiresAdByDay](int k) { return k >= 0 && k < static_cast<int>(requiresAdByDay.size()) && requiresAdByDay[k]; };
    requiresAd = dayNeedsAd(day);
    isAuto = info.View.isAutomaticClaim;
    if (claimButton.Get()) {
        if (!isAuto) {
            // The button starts grey and locked, with the claimed text. Only a status answer
            // through SetupButton can open it.
            UT::SetText(claimText, UT::Translate("ui_claimed"));
            Grey(claimButton, false);
            claimButton->SetInteractable(false);
        } else {
            UT::SetActive(claimButton, false);
        }
    }
    // Missed days of a calendar that restarts after a missed day; only once the end is known.
    if (info.Type == "MissRepeat" && daysLeft >= 0) {
        // Counts the days that can no longer be reached. With 7 rewards, day 2, 3 days left and
        // today claimable, a = 7 - 2 - 3 + 0 = 2, so marking starts at index 5. If today is
        // already claimed, one more day is lost and a is 3.
        const int a = rewardsCount - day - static_cast<int>(daysLeft) + (canClaim ? 0 : 1);
        daysMissed = a >= 1 ? rewardsCount - a : -1;
    }
    auto table = Pemble::Core::VuStaticVariables::instance();
    const bool crossOut = table && table->GetBool("calendarHasCrossOut");
    for (int k = 0; k < rewardsCount; ++k) {
        auto* made = UT::Instantiate(rewardEntry, content.Get() ? content->sceneObject() : nullptr, "WelcomeRewardContent");
        auto* entry = made ? made->GetComponent<DailyRewardEntry>() : nullptr;
        if (entry == nullptr) {
            // A prefab without the entry component is destroyed again, so no empty tile stays in
            // the list.
            if (made) Engine::Object::Destroy(made);
            continue;
        }
        bool isFailed = false;
        // daysMissed moves along with k, so once the first missed day is reached the rest follow:
        // from 5 it marks 5 and 6 of 7. With the cross-out tuning off it still moves, but nothing
        // is shown as failed.
        if (k == daysMissed) {
            isFailed = crossOut;
            ++daysMissed;
        }
        // With day 2 of 7, tiles 0 and 1 are completed, tile 2 is next and pressable, and tiles 3
        // to 6 are neither.
        entry->Setup(rewards[static_cast<std::size_t>(k)], k == day, this, k < day, dayNeedsAd(k), isFailed);
        entries[k] = entry;
        if (k == day) {
            currentRewardEntry = entry;
            rewardDay = day;
        }
    }
    isInitialized = true;
    // An automatic claim is only started while the view is active in the scene; a hidden view
    // claims nothing by itself.
    if (isAuto && gameObject() && gameObject()->activeInHierarchy()) StartCoroutine(AutoClaim(), "WelcomeRewardContent.AutoClaim");
}

Engine::Routine WelcomeRewardContent::AutoClaim() {
    auto delay = Engine::WaitForSeconds(AUTO_CLAIM_DELAY_SECONDS);
    co_yield delay;
    // An automatic calendar claims only a day without an advert: a video never starts on its own.
    auto* day = currentRewardEntry.Get();
    // The current day is looked up after the delay, because CleanUp may have removed the entries
    // in the meantime.
    if (day != nullptr && !day->requiresAd) day->Click();
}

void WelcomeRewardContent::GetCalendarStatusEvent(const EventParamsInfo& parameters) {
    const int status = parameters.GetParameter<int>(0, 0);
    // A status below 1 is an error code. It is shown as text, and no field of the answer is read.
    if (status < 1) {
        ShowErrorMessage(status);
        return;
    }
    const auto calendarStatus = parameters.GetParameter<CalendarStatus>(1, CalendarStatus{});
    if (auto monitor = Hexling::Core::Time::VuTimeMonitor::last()) {
        const DateTime serverNow = monitor->currentTime();
        // Rounded up, so a part of a day still counts as one: 2.3 days become 3. Without a server
        // time the old value stays.
        if (!serverNow.IsNone())
            daysLeft = std::ceil(static_cast<float>((calendarStatus.EndTime.ToUniversalTime() - serverNow.ToUniversalTime()).TotalDays()));
    }
    // The status can arrive before the day tiles exist. If so, a coroutine waits for the current
    // day and passes the answer on then.
    if (auto* day = currentRewardEntry.Get()) day->SetClaimableReward(calendarStatus.CanClaim);
    else StartCoroutine(WhenCurrentDayExists(calendarStatus.CanClaim), "WelcomeRewardContent.CurrentDay");
    canClaim = calendarStatus.CanClaim;
    if (scrollRect.Get()) StartCoroutine(ScrollToDay(calendarStatus), "WelcomeRewardContent.Scroll");
    StartCoroutine(ShowWhenLoaded(calendarStatus), "WelcomeRewardContent.Load");
}

Engine::WaitUntil WelcomeRewardContent::UntilLoadedOrTimedOut() const {
    const float until = Engine::Time::realtimeSinceStartup() + LOADING_TIMEOUT_SECONDS;
    // The condition holds an engine reference and ends the wait once the view is destroyed. It
    // ends on success, error or timeout alike, so callers must check finishedLoading afterwards.
    const Engine::Ref<Engine::Component> self(const_cast<WelcomeRewardContent*>(this));
    return Engine::WaitUntil([self, until] {
        auto* view = static_cast<const WelcomeRewardContent*>(self.Get());
        return view == nullptr || view->finishedLoading || view->hasErrorMsg || Engine::Time::realtimeSinceStartup() >= until;
    });
}

Engine::Routine WelcomeRewardContent::WhenCurrentDayExists(bool claimable) {
    const float until = Engine::Time::realtimeSinceStartup() + LOADING_TIMEOUT_SECONDS;
    auto wait = Engine::WaitUntil([this, until] { return currentRewardEntry.Get() != nullptr || Engine::Time::realtimeSinceStartup() >= until; });
    // Waits only if the tile is missing. After the timeout it may still be missing, hence the
    // second check.
    if (!currentRewardEntry.Get()) co_yield wait;
    if (auto* day = currentRewardEntry.Get()) day->SetClaimableReward(claimable);
}

Engine::Routine WelcomeRewardContent::ScrollToDay(CalendarStatus status) {
    auto loaded = UntilLoadedOrTimedOut();
    co_yield loaded;
    if (!finishedLoading) co_return;
    UT::SetActive(claimText, true);
    if (auto* c = content.Get()) c->sceneObject()->SetActive(true);
    auto delay = Engine::WaitForSeconds(0.2f);
    co_yield delay;
    if (auto* scroll = scrollRect.Get()) {
        const float y = rewardDay < 7 ? 1.0f : static_cast<float>(rewardsCount > 0 ? rewardDay / rewardsCount : 0);
        scroll->SetNormalizedPosition(Engine::Vector2{0.0f, y});
    }
    SetNextClaimTime(status.NextClaim);
    SetupButton(status.CanClaim);
}

Engine::Routine WelcomeRewardContent::ShowWhenLoaded(CalendarStatus status) {
    auto loaded = UntilLoadedOrTimedOut();
    co_yield loaded;
    if (!finishedLoading) co_return;   // an error or no answer: the error text stays
    if (auto* c = content.Get()) c->sceneObject()->SetActive(true);
    UT::SetActive(claimText, true);
    SetNextClaimTime(status.NextClaim);
    SetupButton(status.CanClaim);
    if (!endDateObj.Get()) co_return;
    // An end date wins over the calendar type. The advert hint is shown only for a MissRepeat
    // calendar without an end date.
    if (status.HaveEndDate) {
        UT::SetActive(endDateObj, true);
        // Both times are local, so the difference is the true time left. With 2 days and 5 hours
        // to go, TotalDays is about 2.2 and its floor gives 2 days next to 5 hours.
        const auto left = status.EndTime.ToLocalTime() - DateTime::Now();
        UT::SetText(endDateTimer, UT::Translate("daily_event_countdown", {},
                                                {{"Days", std::floor(static_cast<float>(left.TotalDays()))}, {"Hours", left.Hours()}, {"Minutes", left.Minutes()}}));
    } else if (calendarInfo.Type == "MissRepeat") {
        UT::SetActive(endDateObj, true);
        UT::SetText(endDateTimer, UT::Translate("ui_watch_ad_for_daily"));
    }
}

void WelcomeRewardContent::LoadingMessage(bool show, const std::string& textID) {
    // Once an error is shown, loading messages no longer touch the label, so the error text stays
    // readable.
    if (hasErrorMsg) return;
    UT::SetActive(errorLabel, show);
    UT::SetText(errorLabel, UT::Translate(textID));
    // The claim button is hidden while loading and comes back afterwards, except for an automatic
    // calendar, which shows none.
    UT::SetActive(claimButton, !show && !isAuto);
    // The coroutines in UntilLoadedOrTimedOut wait for this flag, so hiding the message is what
    // lets the day list and the button appear.
    finishedLoading = !show;
}

void WelcomeRewardContent::ShowErrorMessage(int code) {
    const bool outdated = code == static_cast<int>(LoginRewardStatus::ErrorOutdatedClient);
    UT::SetText(errorLabel, UT::Translate(outdated ? "versus_status_version_too_old" : "daily_error_label", {}, {{"code", code}}));
    UT::SetActive(errorLabel, true);
    UT::SetActive(rewardTimer, false);
    // Ends the waits in UntilLoadedOrTimedOut early while finishedLoading stays false, so the
    // waiting coroutines stop without showing content.
    hasErrorMsg = true;
}

void WelcomeRewardContent::SetNextClaimTime(const DateTime& time) {
    const auto span = time.ToLocalTime() - DateTime::Now();
    const UT::Numbers numbers{{"hours", span.Hours()}, {"minutes", span.Minutes()}};
    // With one second or less to go, or a time already past, the text changes from the countdown
    // to the claim text.
    UT::SetText(rewardTimer, UT::Translate(span.TotalSeconds() > 1.0 ? "monthly_reward_in_time" : "daily_timer_claim", {}, numbers));
    UT::SetActive(rewardTimer, true);
}

void WelcomeRewardContent::SetupButton(bool claimable) {
    auto* b = claimButton.Get();
    if (b == nullptr) return;
    b->SetInteractable(claimable);
    if (claimable) {
        // The label and the TV icon follow the advert need of the current day: "watch" with the
        // icon, or "claim" without it.
        UT::SetActive(tvIcon, requiresAd);
        UT::SetText(claimText, UT::Translate(requiresAd ? "ui_watch" : "ui_claim"));
        Grey(claimButton, true);
    } else {
        UT::SetText(claimText, UT::Translate("ui_claimed"));
        Grey(claimButton, false);
    }
}

void WelcomeRewardContent::Claim() {
    // Goes through the day's own Click, so the button and the tile share the unlock check and the
    // advert path.
    if (auto* day = currentRewardEntry.Get(); day && canClaim) day->Click();
}

void WelcomeRewardContent::CleanUp() {
    // An entry may already be destroyed, and then its reference gives null and is skipped. The map
    // is cleared afterwards so no dead references stay.
    for (auto& [day, entry] : entries)
        if (auto* e = entry.Get()) Engine::Object::Destroy(e->sceneObject());
    entries.clear();
    currentRewardEntry = nullptr;
}

void WelcomeRewardContent::RewardsClaimed(const EventParamsInfo& parameters) {
    const auto claim = parameters.GetParameter<CalendarClaim>(1, CalendarClaim{});
    // The server decided the claim and answered with what it granted; exactly that is granted
    // here and revealed, nothing when it refused.
    if (claim.Claimed && !claim.Rewards.empty()) {
        if (auto manager = RewardManager::GetOrConstruct()) {
            for (const auto& granted : claim.Rewards) {
                // Works on a copy, because the reason is added to the reward and the answer's own
                // list is used again for the event and the reveal.
                VuReward reward = granted;
                reward.SetMetaData("reason", "LoginCalendar");
                manager->Award(reward);
            }
        }
        auto* screen = mailAndInventory();
        VuEvents::DispatchEventWithNamedParameters(DailyRewardEntry::EVENT_DAILY_REWARD, DailyRewardEntry::PARAM_DAILY_REWARD, claim.Rewards.front(),
                                                   DailyRewardEntry::PARAM_DAILY_REWARD_REASON,
                                                   screen ? screen->GetCalendarAnalyticContext() : calendarInfo.AnalyticContext);
        StartCoroutine(StampAfterReveal(claim.Rewards), "WelcomeRewardContent.Stamp");
    } else if (!claim.Claimed) {
        // A refusal grants nothing and asks the screen for the calendar's state again, so the view
        // shows what the backend holds.
        VuLogger::Log(kLog, "[WelcomeRewardContent] The backend refused the claim of \"" + calendarId + "\"; nothing was granted");
        if (auto* screen = mailAndInventory()) screen->RefreshCurrentCalendar(calendarId);
    }
    VuEvents::DispatchEvent(EVENT_CALANDER_CLAIMED, calendarId);
}

Engine::Routine WelcomeRewardContent::StampAfterReveal(std::vector<VuReward> rewards) {
    RewardPresentationRequest request;
    request.priority = 101;   // dailyLogin
    // Takes the address of the parameter, which lives in this coroutine's frame and so stays valid
    // through the waits below.
    request.animationData.push_back(RewardManager::ConstructGachaponRewardAnimation(
        &rewards, false, !rewards.empty() && rewards.front().Category == "GachaponPull", UT::Translate("ui_seven_day_reward_gacha_title")));
    request.subquestIndex = -1;
    // Shown at once: the queue of the main menu waits for the menu, which the inbox has closed.
    auto handle = request.Spawn();
    if (handle) {
        // An upper limit of 600 seconds, ten minutes, so that a presentation that never reports
        // its end cannot hold back the stamp and the refresh.
        const float until = Engine::Time::realtimeSinceStartup() + 600.0f;
        auto gone = Engine::WaitUntil([handle, until] {
            const auto state = handle->state();
            return state == Pemble::Unity::UI::UIResourceState::Invalid || state == Pemble::Unity::UI::UIResourceState::Terminated ||
                   Engine::Time::realtimeSinceStartup() >= until;
        });
        co_yield gone;
    }
    // The stamp comes only after the reveal has closed, so the player sees it on the calendar.
    // Without a handle it follows at once.
    if (auto* day = currentRewardEntry.Get()) day->ClaimAnimation();
    UT::SetText(rewardTimer, UT::Translate("ui_claimed"));
    if (claimButton.Get()) {
        UT::SetText(claimText, UT::Translate("ui_claimed"));
        Grey(claimButton, false);
        claimButton->SetInteractable(false);
    }
    // Last step: the refresh may rebuild the day tiles, so it comes after the animation has been
    // started and the button locked.
    if (auto* screen = mailAndInventory()) screen->RefreshCurrentCalendar(calendarId);
}

}  // namespace Zeph
