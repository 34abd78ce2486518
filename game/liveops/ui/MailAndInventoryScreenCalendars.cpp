// The inbox screen: the calendar tab.
//   Showing     ShowCalendarTab, the server status wait
//   The list    the calendar list and the claimable calendars, each wait with its time-out
//   Selection   SelectCalendarList, its wait, the days, the background
//   Claims      ClaimCalendar, RefreshCurrentCalendar, failed calls
#include <algorithm>

#include "core/base/VuLogger.h"
#include "engine/frame/Time.h"
#include "liveops/calendar/ServerLoginRewards.h"
#include "liveops/ui/InboxTools.h"
#include "liveops/ui/MailAndInventoryScreen.h"
#include "pvp/ranking/PlayerRanking.h"
#include "pvp/ranking/PvpSeams.h"
#include "rewards/ui/UiTools.h"
#include "rules/tuning/VuStaticVariables.h"

namespace Zeph {

namespace UT = UiTools;
using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuLogger;

namespace {
constexpr const char* kLog = "LiveOps";

// Time-outs in this file are measured as differences on this one clock, so start and check times
// must both come from here.
float Now() { return Engine::Time::realtimeSinceStartup(); }
}  // namespace

// Returns null when the registered login-rewards service is of another type, or when no client
// exists even after the renewal. Callers must check the result each time. Asking for the client
// may also create it, so a call here is not a pure read.
ServerLoginRewards* MailAndInventoryScreen::calendarClient() {
    auto* provider = dynamic_cast<ServerLoginRewardsProvider*>(PvpSeams::loginRewards().get());
    if (provider == nullptr) return nullptr;
    if (provider->current() == nullptr) provider->RenewAndInitialize();
    return provider->current();
}

// Looks the component up anew on each call. Coroutines and event handlers should call this after
// every wait and not keep the pointer, because choosing another calendar destroys the content.
// Null means there is no content or it lacks the component.
WelcomeRewardContent* MailAndInventoryScreen::currentContentView() const {
    auto* view = currentRewardContent.Get();
    return view ? view->GetComponent<WelcomeRewardContent>() : nullptr;
}

// The code fills the "code" placeholder of the translated text. The same label also carries the
// wait text, so an error replaces "please wait" and the next selection hides both.
void MailAndInventoryScreen::ShowTabError(const char* key, int code) {
    UT::SetActive(errorLabel, true);
    UT::SetText(errorLabel, UT::Translate(key, {}, {{"code", code}}));
}

// ---- showing the tab ----

void MailAndInventoryScreen::ShowCalendarTab() {
    // The flag is set when the list requests go out, not when answers arrive. The re-initialize
    // request is used up by one opening, so later openings keep the content already on display.
    if (hasLoadedCalendarList) {
        SelectCalendarList(currentCalenderInfo, reinitializeCalendarList);
        reinitializeCalendarList = false;
        return;
    }
    InitializeDailyRewards();
}

void MailAndInventoryScreen::InitializeDailyRewards() {
    // Spent checks keep the error text until the next opening; a check in flight is not repeated.
    if (refreshTries >= MAX_STATUS_CHECKS || m_checkingStatus) return;
    m_checkingStatus = true;
    StartCoroutine(WaitForCalendarStatus(), "MailAndInventoryScreen.WaitForCalendarStatus");
}

// Starts the first status check and returns at once; the rest of the work happens in
// OnServerStatusRefreshed.
Engine::Routine MailAndInventoryScreen::WaitForCalendarStatus() {
    auto& ranking = PlayerRanking::Get();
    UT::SetActive(errorLabel, true);
    UT::SetText(errorLabel, UT::Translate("popup_wait"));
    // The answer may come after the screen is gone. The weak pointer is tested before anything
    // touches this: a failed lock means the screen was destroyed, and a false flag stops the
    // callback too.
    const std::weak_ptr<bool> alive = m_alive;
    ranking.RefreshServerStatus([this, alive] {
        if (const auto live = alive.lock(); live && *live) OnServerStatusRefreshed();
    });
    InboxTools::AddDebugButton("Server", "Daily Next Day", [alive, this] {
        const auto live = alive.lock();
        if (!live || !*live || currentCalenderInfo.ID.empty()) return;
        if (auto* calendars = calendarClient()) calendars->DebugMoveTime(currentCalenderInfo.ID, 0, -1);
    });
    // There is nothing to yield for, but this statement is what makes the function a coroutine
    // that StartCoroutine can take.
    co_return;
}

// Runs once per status answer and repeats the check itself until the service is online or the
// tries are spent. With a limit of 4, the first check and three repeats may fail; the fourth
// failure stops the chain. m_checkingStatus stays true across the repeats, so reopening the tab
// cannot start a second chain.
void MailAndInventoryScreen::OnServerStatusRefreshed() {
    const auto status = PlayerRanking::Get().calendarServerStatus();
    if (status != Server::ServerStatus::online) {
        ++refreshTries;
        ShowTabError(status == Server::ServerStatus::gameOutOfDate ? "versus_status_version_too_old" : "daily_error_label", static_cast<int>(status));
        if (refreshTries >= MAX_STATUS_CHECKS) {
            m_checkingStatus = false;
            return;
        }
        const std::weak_ptr<bool> alive = m_alive;
        PlayerRanking::Get().RefreshServerStatus([this, alive] {
            if (const auto live = alive.lock(); live && *live) OnServerStatusRefreshed();
        });
        return;
    }
    m_checkingStatus = false;
    if (hasLoadedCalendarList) return;
    auto* calendars = calendarClient();
    // hasLoadedCalendarList is still false here, so the next opening of the tab runs the check
    // again.
    if (calendars == nullptr) {
        ShowTabError("daily_error_label", ERROR_NO_LIST);
        return;
    }
    // Both requests go out together and their answers arrive as separate events in either order.
    // WaitForClaimableCalendar brings them together.
    calendars->GetCalendarList();
    calendars->GetClaimableCalendars();
    StartCoroutine(WaitForCalendarList(), "MailAndInventoryScreen.WaitForCalendarList");
    hasLoadedCalendarList = true;
}

// ---- the list ----

Engine::Routine MailAndInventoryScreen::WaitForCalendarList() {
    // hasGottenList turns true only after the wait for claimable calendars as well. If the list
    // arrives at 3 seconds and the claimable answer never does, the error text appears at 10
    // seconds and the list replaces it at 13.
    const float until = Now() + CALENDAR_LIST_TIMEOUT_SECONDS;
    auto wait = Engine::WaitUntil([this, until] { return hasGottenList || Now() >= until; });
    co_yield wait;
    if (!hasGottenList) ShowTabError("daily_error_label", ERROR_NO_LIST);   // a list that comes later is still shown
}

void MailAndInventoryScreen::GetClaimableList(const EventParamsInfo& parameters) {
    // An answer without a list counts as an empty one, and still ends the wait.
    claimableCalendar = parameters.GetParameter<std::vector<std::string>>(1, {});
    hasGottenClaimableCalendars = true;
}

void MailAndInventoryScreen::GetCalendarListEvent(const EventParamsInfo& parameters) {
    calendarInfos = parameters.GetParameter<std::vector<CalendarInfo>>(1, {});
    // A newer list restarts the wait, so only one pass at a time builds entries from
    // calendarInfos. If the claimable answer is already in, the new wait ends at its first check.
    if (m_claimableWait.isRunning()) StopCoroutine(m_claimableWait);
    m_claimableWait = StartCoroutine(WaitForClaimableCalendar(), "MailAndInventoryScreen.WaitForClaimableCalendar");
}

Engine::Routine MailAndInventoryScreen::WaitForClaimableCalendar() {
    const float until = Now() + CLAIMABLE_LIST_TIMEOUT_SECONDS;
    auto wait = Engine::WaitUntil([this, until] { return hasGottenClaimableCalendars || Now() >= until; });
    co_yield wait;
    if (!hasGottenClaimableCalendars) VuLogger::LogWarning(kLog, "[MailAndInventoryScreen] No claimable calendars came in time; the list shows without badges");
    if (calendarInfos.empty()) {
        ShowTabError("daily_error_label", ERROR_NO_LIST);
        co_return;
    }
    hasGottenList = true;
    auto table = Pemble::Core::VuStaticVariables::instance();
    const std::string first = table ? table->GetString("firstDailyListID").value_or("") : std::string();
    bool matched = false;
    for (const auto& info : calendarInfos) {
        // A repeated answer with the same number of calendars adds no entries: with 3 shown and 3
        // received, 3 < 3 is false.
        if (dailyList.size() < calendarInfos.size()) {
            auto* made = UT::Instantiate(welcomeListEntry, welcomeListContainer.Get() ? welcomeListContainer->sceneObject() : nullptr, "MailAndInventoryScreen");
            auto* entry = made ? made->GetComponent<DailyListEntry>() : nullptr;
            if (entry != nullptr) {
                entry->SetupEntry(info, claimableCalendar, this);
                dailyList.emplace_back(entry);
            } else if (made) {
                // A template without the entry component is removed, so it does not stay in the
                // container as an entry nobody tracks.
                Engine::Object::Destroy(made);
            }
        }
        // The loop goes on after a match because the remaining calendars still need their entries.
        if (!first.empty() && info.ID == first) {
            currentCalenderInfo = info;
            matched = true;
        }
    }
    // No calendar named first: the first of the list (or the one already shown).
    if (!matched && currentCalenderInfo.ID.empty()) currentCalenderInfo = calendarInfos.front();
    // The forced flag is needed because the calendar is compared with itself here; without it,
    // existing content would be kept and a new list would not reload the days.
    SelectCalendarList(currentCalenderInfo, true);
    UT::SetActive(errorLabel, false);
}

// ---- selection ----

void MailAndInventoryScreen::SelectCalendarList(CalendarInfo info, bool ReInitialize) {
    UT::SetActive(errorLabel, false);
    // Content must exist for the shortcut, so choosing a calendar whose content could not be made
    // tries again.
    if (info.ID == currentCalenderInfo.ID && !ReInitialize && currentRewardContent.Get()) return;
    // The content cleans up while it still exists, then is destroyed. Clearing the reference makes
    // currentContentView return null until the new content is in place.
    if (auto* view = currentContentView()) view->CleanUp();
    if (auto* old = currentRewardContent.Get()) Engine::Object::Destroy(old);
    currentRewardContent = nullptr;
    // Set before the requests, since the handler of the answer takes the calendar from this field
    // and not from the event.
    currentCalenderInfo = info;
    if (info.ID.empty()) return;
    auto* made = UT::Instantiate(rewardContentFolder + info.View.rewardContentPrefab,
                                 welcomeContentContainer.Get() ? welcomeContentContainer->sceneObject() : nullptr, "MailAndInventoryScreen");
    if (made != nullptr && made->GetComponent<WelcomeRewardContent>() != nullptr) {
        currentRewardContent = made;
    } else {
        if (made) Engine::Object::Destroy(made);
        ShowTabError("daily_error_label", ERROR_NO_LIST);   // a calendar whose days cannot be shown
        return;
    }
    // Without a client no request goes out, and the wait below ends on its time-out with the
    // no-answer message.
    if (auto* calendars = calendarClient()) {
        calendars->GetCalendarStatus(info.ID);
        calendars->GetCalendar(info.ID);
    }
    // A stopped wait never reaches its end, where the list entries are unlocked. The new wait
    // locks them again and unlocks them when it finishes.
    if (m_selectWait.isRunning()) StopCoroutine(m_selectWait);
    m_selectWait = StartCoroutine(WaitToSelectList(), "MailAndInventoryScreen.WaitToSelectList");
}

Engine::Routine MailAndInventoryScreen::WaitToSelectList() {
    for (auto& listed : dailyList) {
        if (auto* entry = listed.Get()) {
            UT::SetActive(entry->selectedBorder, entry->calenderInfo.ID == currentCalenderInfo.ID);
            // The entries stay locked during the wait, so the player cannot switch calendars while
            // the days are loading.
            entry->Interactable(false);
        }
    }
    if (auto* view = currentContentView()) view->LoadingMessage(true, "popup_wait");
    const float started = Now();
    auto wait = Engine::WaitUntil([this, started] {
        auto* view = currentContentView();
        const float elapsed = Now() - started;
        // Days that arrive after 0.5 seconds are held behind the loading message until just past 2
        // seconds, which avoids a flicker. An error ends the wait at once, vanished content does
        // too, and silence ends it at 20 seconds.
        return view == nullptr || (view->isInitialized && elapsed > SELECT_MIN_SECONDS) || view->hasErrorMsg || elapsed >= SELECT_TIMEOUT_SECONDS;
    });
    co_yield wait;
    if (auto* view = currentContentView()) {
        // An error already on display is more exact than the general one, so it is kept.
        if (!view->isInitialized && !view->hasErrorMsg) view->ShowErrorMessage(WelcomeRewardContent::ERROR_NO_ANSWER);
        view->LoadingMessage(false, "popup_wait");
    }
    // Runs even when the content is gone; otherwise the list would stay locked.
    for (auto& listed : dailyList)
        if (auto* entry = listed.Get()) entry->Interactable(true);
}

void MailAndInventoryScreen::GetCalendarRewardEvent(const EventParamsInfo& parameters) {
    // A missing status reads as 0 and so counts as a failure. Zero and negative values are passed
    // on as the error code.
    const int status = parameters.GetParameter<int>(0, 0);
    auto* view = currentContentView();
    if (status <= 0) {
        if (view) view->ShowErrorMessage(status);
        return;
    }
    if (view == nullptr) return;
    const int day = parameters.GetParameter<int>(1, 0);
    const auto days = parameters.GetParameter<std::vector<CalendarEntry>>(2, {});
    std::vector<Hexling::Core::VuReward> rewards;
    std::vector<bool> requiresAd;
    for (const auto& entry : days) {
        // Shows only the first reward of a day. A day without rewards gets an empty one, so both
        // vectors keep one element per day: three days with the second empty still give three
        // rewards and three flags.
        rewards.push_back(entry.rewards.empty() ? Hexling::Core::VuReward{} : entry.rewards.front());
        requiresAd.push_back(entry.requiresAd);
    }
    if (view->isInitialized) view->CleanUp();   // a second answer replaces the days
    view->InitializeEntries(rewards, day, requiresAd, currentCalenderInfo, this);
    StartCoroutine(LoadContentBackground(currentCalenderInfo.View.calendarBackground, currentCalenderInfo.View.assetBundleID),
                   "MailAndInventoryScreen.ContentBackground");
}

// The strings are taken by value because the coroutine outlives the call, and currentCalenderInfo
// may change while the sprite loads.
Engine::Routine MailAndInventoryScreen::LoadContentBackground(std::string spriteID, std::string bundleID) {
    std::shared_ptr<Engine::Sprite> sprite;
    // The callback writes into a local by reference. That local lives in the coroutine's frame, so
    // it stays valid across the yield.
    Engine::YieldInstruction load(InboxTools::LoadSpriteFromBundleOrResources(spriteID, bundleID, [&sprite](auto s) { sprite = std::move(s); }));
    co_yield load;
    UT::SetSprite(contentBg, sprite);
}

// ---- claims ----

void MailAndInventoryScreen::ClaimCalendar() {
    if (currentCalenderInfo.ID.empty()) return;
    if (auto* calendars = calendarClient()) calendars->Claim(currentCalenderInfo.ID);
}

void MailAndInventoryScreen::RefreshCurrentCalendar(const std::string& calendar) {
    if (calendar.empty()) return;
    // Only asks for the status; the days are not requested again.
    if (auto* calendars = calendarClient()) calendars->GetCalendarStatus(calendar);
}

// Sorts failures by the name of the operation; other names are ignored. A failed day or status
// request shows an error only while no days are on display, so a later failure leaves the shown
// days in place.
void MailAndInventoryScreen::OnCalendarRequestFailed(const EventParamsInfo& parameters) {
    const std::string operation = parameters.GetParameter<std::string>(0, "");
    auto* view = currentContentView();
    if (operation == "GetCalendarList") {
        ShowTabError("daily_error_label", ERROR_NO_LIST);
    } else if ((operation == "GetCalendar" || operation == "GetCalendarStatus") && view && !view->isInitialized) {
        view->ShowErrorMessage(WelcomeRewardContent::ERROR_NO_ANSWER);
    } else if (operation == "Claim" && view) {
        RefreshCurrentCalendar(view->calendarId);   // the day stays claimable; its button comes back with the status
    } else if (operation == "GetClaimableCalendars") {
        // A failure counts as an answer, so the list appears without its badges at once and not
        // after the full 10 seconds.
        hasGottenClaimableCalendars = true;
    }
}

}  // namespace Zeph
