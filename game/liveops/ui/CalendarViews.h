#pragma once
// The login-reward calendars on the inbox's calendar tab.
//   DailyListEntry        one calendar of the list: picture, title, its badge while a claim waits
//   WelcomeRewardContent  the chosen calendar's days: the day to claim, the claimed and the missed
//                         days, the time to the next claim, the end countdown and the claim button
//   DailyRewardEntry      one day: its reward, the markers and the press that claims it
// A claim is the backend's: the inbox sends it, the server decides (an advert day only once the
// server has counted the watched advert) and answers with what it granted, and this view grants
// exactly that, reveals it and stamps the day. Every wait here ends on its own after a time-out.
// Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/EventParamsInfo.h"
#include "core/events/IEventListener.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/anim/Animator.h"
#include "engine/object/Ref.h"
#include "engine/object/Signal.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollRect.h"
#include "liveops/calendar/ServerLoginRewardsRecords.h"
#include "rewards/ui/RewardWidget.h"

namespace Zeph {

class MailAndInventoryScreen;
class WelcomeRewardContent;

class DailyListEntry : public Hexling::Unity::VuBaseMonoBehaviour, public Hexling::Core::IEventListener {
public:
    Engine::Ref<Engine::UI::Image> backgroundImage, iconImage;
    Engine::Ref<Engine::SceneObject> notificationObj, selectedBorder;
    Engine::Ref<Engine::UI::Text> titleLabel, descLabel;
    Engine::Ref<Engine::UI::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::UI::Button> entryButton;

    CalendarInfo calenderInfo;

    void SetupEntry(const CalendarInfo& info, const std::vector<std::string>& claimable, MailAndInventoryScreen* screen);
    void GetCalendar();
    void Interactable(bool interactable);
    MailAndInventoryScreen* mailAndInventoryScreen() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine LoadPicture(std::string spriteID, std::string bundleID, Engine::Ref<Engine::UI::Image> image);
    Engine::Ref<Engine::Component> m_screen;
    Engine::Subscription m_click;
};

class DailyRewardEntry : public Hexling::Unity::VuBaseMonoBehaviour, public Engine::IAnimationEventReceiver {
public:
    static constexpr const char* EVENT_DAILY_REWARD = "eventDailyReward";
    static constexpr const char* PARAM_DAILY_REWARD = "param_daily_reward";
    static constexpr const char* PARAM_DAILY_REWARD_REASON = "param_daily_reward_reason";
    static constexpr const char* TRIGGER_REWARD_ANIM = "RewardAnim";
    static constexpr const char* ADVERT_CONTEXT = "AdEntry_dailyReward";
    static constexpr float ADVERT_TIMEOUT_SECONDS = 180.0f;   // real time; the advert service answers long before

    Engine::Ref<RewardWidget> rewardWidget;
    Engine::Ref<Engine::UI::Text> amount;
    Engine::Ref<Engine::SceneObject> nextReward, completed, failed;
    Engine::Ref<Engine::UI::Button> button;
    std::string controllerPath;                        // the day's animation controller asset
    Engine::Ref<Engine::Animator> controller;          // made from `controllerPath`

    Hexling::Core::VuReward reward;
    bool requiresAd = false;
    bool hasBeenClicked = false;

    void Setup(const Hexling::Core::VuReward& dayReward, bool isNext, WelcomeRewardContent* content, bool isCompleted, bool dayRequiresAd,
               bool isFailed);
    void Click();
    void SetClaimableReward(bool claimable);
    void ClaimAnimation();
    void DisableAnimator();
    bool HandleAnimationEvent(const std::string& functionName, const Engine::AnimationEvent& event) override;
    WelcomeRewardContent* welcomeContent() const;
    bool isAdvertRunning() const { return m_advertRunning; }

protected:
    void Awake() override;

private:
    Engine::Routine WatchAdvert();
    Engine::Ref<Engine::Component> m_content;
    Engine::Subscription m_click;
    bool m_advertRunning = false;
};

class WelcomeRewardContent : public Hexling::Unity::VuBaseMonoBehaviour, public Hexling::Core::IEventListener {
public:
    static constexpr const char* EVENT_CALANDER_CLAIMED = "calanderClaimed";
    static constexpr float AUTO_CLAIM_DELAY_SECONDS = 0.5f;
    static constexpr float LOADING_TIMEOUT_SECONDS = 20.0f;   // a loading message that never ends counts as an error
    static constexpr int ERROR_NO_ANSWER = 999;

    Engine::Ref<Engine::Transform> content;
    std::string rewardEntry;                           // template path of one day
    Engine::Ref<Engine::UI::Text> errorLabel, claimText, rewardTimer, endDateTimer;
    Engine::Ref<Engine::SceneObject> endDateObj, tvIcon;
    Engine::Ref<Engine::UI::Button> claimButton;
    Engine::Ref<Engine::UI::ScrollRect> scrollRect;

    CalendarInfo calendarInfo;
    std::string calendarId;
    std::map<int, Engine::Ref<DailyRewardEntry>> entries;
    Engine::Ref<DailyRewardEntry> currentRewardEntry;
    int rewardDay = -1;
    int rewardsCount = 0;
    bool requiresAd = false;
    bool isAuto = false;
    bool canClaim = false;
    double daysLeft = -1;
    int daysMissed = -1;
    bool isInitialized = false;
    bool finishedLoading = true;
    bool hasErrorMsg = false;

    // `requiresAdByDay` holds each day's own advert flag (a day shorter list leaves the rest false).
    void InitializeEntries(const std::vector<Hexling::Core::VuReward>& rewards, int day, const std::vector<bool>& requiresAdByDay,
                           const CalendarInfo& info, MailAndInventoryScreen* screen);
    void GetCalendarStatusEvent(const Hexling::Core::EventParamsInfo& parameters);
    void RewardsClaimed(const Hexling::Core::EventParamsInfo& parameters);
    void LoadingMessage(bool show, const std::string& textID);
    void ShowErrorMessage(int code);
    void SetNextClaimTime(const Hexling::Core::DateTime& time);
    void SetupButton(bool claimable);
    void Claim();
    void SetCurrentRewardEntry(DailyRewardEntry* entry) { currentRewardEntry = entry; }
    void CleanUp();
    MailAndInventoryScreen* mailAndInventory() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine AutoClaim();
    Engine::Routine WhenCurrentDayExists(bool claimable);
    Engine::Routine ScrollToDay(CalendarStatus status);
    Engine::Routine ShowWhenLoaded(CalendarStatus status);
    Engine::Routine StampAfterReveal(std::vector<Hexling::Core::VuReward> rewards);
    Engine::WaitUntil UntilLoadedOrTimedOut() const;

    Engine::Ref<Engine::Component> m_screen;
    Engine::Subscription m_claim;
};

}  // namespace Zeph
