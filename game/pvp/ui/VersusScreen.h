#pragma once
// Zeph::VersusScreen: the PvP lobby ("ui_versus_screen"). It resolves the PvP server status and
// shows either the lobby or a status message in its place; asks the card catalogue for an
// opponent and shows it on its tile, with a paid refresh (paid when the new opponent arrives);
// shows the league header (name, colours, rank, progress, rewards, win streak and the season's
// countdown) and the small leaderboard; hosts the tabs. The fight road runs from the tile's
// entry call to this screen's answer handler, which starts the battle through the main scene's
// PvP entry and only then tells the backend the match is being played.
//
// Every fill waits for its data and checks the lengths of the league lists it indexes. The
// screen's watchdogs close only the wait popup this screen opened. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "cards/PVPOpponent.h"
#include "core/base/DateTime.h"
#include "core/base/Version.h"
#include "core/events/IEventListener.h"
#include "engine/object/Ref.h"
#include "engine/scene/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Slider.h"
#include "persistence/economy/VuReward.h"
#include "pvp/ui/ChallengeTab.h"
#include "pvp/ui/LeaderboardEntry.h"
#include "pvp/ui/LeagueRewardPopup.h"
#include "rewards/ui/RewardWidget.h"
#include "ui/manager/VuUIEntityInstance.h"
#include "ui/manager/VuUIHandle.h"

namespace Zeph {

class VersusEntry;

class VersusScreen final : public Pemble::Unity::UI::VuUIEntityInstance, public Hexling::Core::IEventListener {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_versus_screen";
    static constexpr const char* ARG_IS_FROM_CHALLENGE = "isFromChallenge";
    static constexpr const char* EVENT_ENTERING = "enteringVersus";
    static constexpr const char* EVENT_LEAVING = "leavingVersus";
    static constexpr const char* EVENT_CATEGORY_CHANGED = "versusScreenCategoryChanged";
    static constexpr const char* EVENT_LOAD_COMPLETED = "versusScreenLoadCompleted";
    static constexpr const char* WAIT_POPUP = "ui_simple_wait_popup";
    static constexpr float WATCHDOG_SECONDS = 10.0f;
    static constexpr float REFRESH_COOLDOWN_SECONDS = 10.0f;
    static constexpr float LEADERBOARD_TIMEOUT_SECONDS = 15.0f;
    static constexpr int HIGHEST_LEAGUE = 24;
    static constexpr const char* CHALLENGES_TAB = "Challenges";

    // One tab: its name ("Challenges" is the ladder's, "Shop" the PvP shop's), its header and the
    // objects shown only while it is open; `button` is the tab a player presses.
    struct Category {
        std::string name;
        Engine::Ref<Engine::UI::CanvasGroup> tabCanvasGroup;
        std::vector<Engine::Ref<Engine::SceneObject>> activeGameObjects;
        Engine::Ref<Engine::UI::Button> button;
    };

    // Authored with the template.
    std::vector<Category> categories;
    std::vector<Engine::Ref<VersusEntry>> preLoadedVersusEntries;
    Engine::Ref<Engine::UI::Text> connectionStatusLabel;
    Engine::Ref<Engine::SceneObject> mainContainer;
    Engine::Ref<Engine::SceneObject> tickerRoot;
    Engine::Ref<Engine::UI::Text> tickerLabel;
    Engine::Ref<Engine::UI::Button> tickerButton;
    Engine::Ref<Engine::UI::Text> leagueTitleLabel;
    Engine::Ref<Engine::UI::Text> currentRankLabel;
    Engine::Ref<Engine::UI::Text> currentRankLabelSmall;
    Engine::Ref<Engine::UI::Text> nextRankLevel;
    Engine::Ref<Engine::SceneObject> nextRankHexObj;
    std::vector<Engine::Ref<Engine::UI::Image>> leagueHexesToRecolor;
    Engine::Ref<Engine::UI::Image> nextLeagueHexesToRecolor;
    Engine::Ref<Engine::UI::Image> leagueBorderToRecolor;
    Engine::Ref<Engine::UI::Text> progressText;
    Engine::Ref<Engine::UI::Text> versusProgressWinLabel;
    Engine::Ref<Engine::UI::Slider> eosSliderProgress;
    std::vector<Engine::Ref<RewardWidget>> perBattleRewards;
    Engine::Ref<RewardWidget> stageReward;
    Engine::Ref<Engine::UI::Image> shardImage;
    Engine::Ref<Engine::SceneObject> chestObj;
    Engine::Ref<Engine::UI::Image> eosHeaderChestIcon;
    Engine::Ref<Engine::UI::Image> eosTrophyIcon;
    Engine::Ref<Engine::UI::Text> winStreak;
    Engine::Ref<Engine::UI::Text> winStreakTimer;
    std::vector<Engine::Ref<Engine::SceneObject>> flameObj;
    Engine::Ref<Engine::UI::Button> refreshButton;
    Engine::Ref<Engine::UI::Text> refreshCost;
    Engine::Ref<Engine::UI::Image> refreshImage;
    Engine::Ref<Engine::UI::Text> timeOfRankLeft;
    Engine::Ref<Engine::UI::Text> timeOfLeaderboardLeft;
    Engine::Ref<Engine::UI::Text> versusTimeLeft;
    Engine::Ref<Engine::UI::Text> challegesTimeLeft;
    Engine::Ref<Engine::UI::Text> eosTimerHeaderLabel;
    Engine::Ref<Engine::UI::Text> eosFooterTimerLabel;
    Engine::Ref<LeaderboardEntry> myLeaderboardEntry;
    Engine::Ref<Engine::UI::Text> playerPosition;
    Engine::Ref<Engine::UI::Text> playerPoints;
    std::string miniEntry;                                       // the small leaderboard's row template
    Engine::Ref<Engine::Transform> topThreeLeaderboard;
    Engine::Ref<Engine::UI::Button> leagueRewardsButton;         // SpawnLeagueRewardPopup
    Engine::Ref<Engine::UI::Button> eosRewardsButton;            // SpawnEOSRewardPopup
    Engine::Ref<Engine::UI::Button> leaderboardButton;           // SpawLeaderboardPopup
    Engine::Ref<Engine::UI::Button> nextLeagueButton;
    Engine::Ref<Engine::UI::Button> prevLeagueButton;
    Engine::Ref<Engine::UI::Button> nextEosLeagueButton;
    Engine::Ref<Engine::UI::Button> prevEosLeagueButton;
    Engine::Ref<Engine::UI::Button> rankRewardsButton;           // SpawnRankRewardPopup
    Engine::Ref<ChallengeTab> challengeTab;                      // the "Challenges" tab's ladder
    Engine::Ref<LeagueEndOfSeasonEntry> eosBrowseEntry;          // the browsed league's end-of-season rewards
    Engine::Ref<Engine::UI::Text> eosBrowseLabel;                // the browsed league's name

    // State.
    std::string currentTab;
    Pemble::Unity::UI::VuUIHandlePtr waitHandle;
    Hexling::Core::DateTime timeCreated;
    bool isReturningFromChallenge = false;
    int currentLeague = 0;
    int currentEosLeague = 0;
    Hexling::Core::DateTime dateTilReset;
    bool versusFinishLoading = false;
    bool isTickerVisible = false;
    bool eosFirstLoad = true;

    // League numbering: group = league / 5 (bronze .. diamond), rank within it = 5 - league % 5.
    static std::string GetLeagueName(int totalLeague);            // translated; empty above diamond
    static Engine::Color GetLeagueHexColor(int totalLeague);      // "leagueHexColors" of the group
    static Engine::Color GetLeagueBorderColor(int totalLeague);   // "leagueBorderColors" of the group
    std::string GetSeasonTimer() const;                           // the text of `timeOfRankLeft`

    // Controls.
    void RefreshOpponents();
    void OpenCategory(const std::string& name);
    void NextLeague();
    void PrevLeague();
    void OnEosTabClicked();
    void NextEosLeague();
    void PrevEosLeague();
    void SpawnLeagueRewardPopup();
    void SpawnEOSRewardPopup();
    void SpawLeaderboardPopup();
    void SpawnRankRewardPopup();

    // Answers.
    void OnServerStatusRefreshed();
    void HandleBadServerStatus(int status);
    void OnServerResponse(const std::optional<Hexling::Core::Version>& minimumVersion,
                          const std::optional<std::vector<Server::PVPOpponent>>& opponents, const Hexling::Core::VuReward& shard);
    void EventValidBeginFight(const Hexling::Core::EventParamsInfo& parameters);
    void UpdateTimer(const Hexling::Core::EventParamsInfo& parameters);
    void EosRewardsEvent(const Hexling::Core::EventParamsInfo& parameters);
    void InitializeLeagueAndChest();
    void InitializePerBattleRewards();
    void RefreshEosRewards(int league);
    void SetupTicker(const std::string& textId, std::function<void()> action);
    void CleanupTicker();

    void BeginInitialize() override;
    void LateTerminate() override;

    int opponentQueries() const { return m_opponentQueries; }

private:
    void SpawnWait();
    void DespawnWait();
    void QueryOpponents(bool forceNew);
    void WithdrawTiles();
    void ShowEosIcons();
    void Bind(const Engine::Ref<Engine::UI::Button>& button, void (VersusScreen::*action)());
    Engine::Routine CheckForFreezes();
    Engine::Routine FuncRefreshRank();
    Engine::Routine WaitToActivateDeckSelector();
    Engine::Routine WinStreakTimer();
    Engine::Routine DelayRefresh();
    Engine::Routine UpdateTimeTilPVPIsDown();
    Engine::Routine WaitForCallbackCachedLeaderboard();

    std::vector<Engine::Subscription> m_subscriptions;
    Engine::Subscription m_tickerClick;
    Engine::RoutineHandle m_winStreakTimerHandle;
    Engine::RoutineHandle m_loadWatchdog;
    Engine::RoutineHandle m_shutdownCountdown;
    int m_refreshPrice = 0;                          // a refresh's price, paid when its opponent arrives
    int m_opponentQueries = 0;
    bool m_queryInFlight = false;
    bool m_statusOnline = false;
    bool m_ownRowShown = false;
};

}  // namespace Zeph
