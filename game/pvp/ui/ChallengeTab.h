#pragma once
// The challenge ladder of the versus screen.
//
// Zeph::ChallengeTab is its "Challenges" tab: it asks the backend for the ladder, shows the
// player's own leaderboard row and one row per ladder entry (rebuilt from scratch on every
// answer), and opens the challenge popup for the row the player chose. An answer that carries an
// error and no ladder shows a message in place of the rows.
//
// Zeph::ChallengeInfoPopup ("ui_challenge_popup") shows the chosen opponent: paragon art and
// health, the deck on a carousel, the points a win pays, the player's PvP energy and the price
// (the price the battle start charges), and starts the challenge battle. An opponent record that
// fails the checks (paragon level, card counts, unknown cards) closes the popup at once. Names are
// plain text. Main thread only.
#include <string>
#include <vector>

#include "cards/PVPOpponent.h"
#include "cards/ParagonData.h"
#include "cards/ui/CardUI.h"
#include "cards/ui/RolodexUI.h"
#include "core/events/IEventListener.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "pvp/operations/ServerRecords.h"
#include "pvp/ui/LeaderboardEntry.h"
#include "ui/manager/VuUIEntityInstance.h"
#include "ui/manager/VuUIHandle.h"

namespace Zeph {

class ChallengeTab final : public Hexling::Unity::VuBaseMonoBehaviour, public Hexling::Core::IEventListener {
public:
    static constexpr const char* EVENT_LOAD_COMPLETED = "challengeScreenLoadCompleted";
    static constexpr const char* POPUP = "ui_challenge_popup";
    static constexpr float QUERY_TIMEOUT_SECONDS = 15.0f;
    static constexpr float WAIT_TIMEOUT_SECONDS = 10.0f;

    // Authored with the template.
    Engine::Ref<LeaderboardEntry> myLeaderboardEntry;
    std::string leaderboardEntry;                       // the ladder row template
    Engine::Ref<Engine::Transform> challengeContent;
    Engine::Ref<Engine::SceneObject> numberOneObj;      // shown when the ladder has no entries
    Engine::Ref<Engine::UI::Text> statusLabel;          // the message of an answer without a ladder
    Engine::Ref<Engine::UI::Button> refreshButton;      // asks for the ladder again

    // State.
    bool hasChallengeLoaded = false;
    int rankValue = 0;
    int myPlacement = -1;
    int opponentPosition = -1;
    Pemble::Unity::UI::VuUIHandlePtr waitHandle;

    void GetChallengeList();
    void SetRankValue(int value, int position);
    // The wait popup while the ladder or a player's deck is asked for; it goes with the answer,
    // or after WAIT_TIMEOUT_SECONDS when none comes.
    void ShowWait();
    void CloseWait();   // the versus screen's closing takes the tab's wait popup with it
    void ReceiveChallengeList(const Server::LadderGetResult& result);
    void ReceiveChallenger(const Server::LadderGetPlayerResult& result);

    int rowsShown() const { return m_rows; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine SetupChallenges(std::vector<Server::LadderEntry> ladder);
    Engine::Routine ChallengePopupFailed(int status);
    Engine::Routine WaitWatchdog();
    void DespawnWait();
    Engine::RoutineHandle m_watchdog;
    bool m_listening = false;
    int m_rows = 0;
    Engine::Subscription m_refreshClick;
};

class ChallengeInfoPopup final : public Pemble::Unity::UI::VuUIEntityInstance, public Hexling::Core::IEventListener {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_challenge_popup";
    static constexpr const char* ARG_OPPONENT = "pvpOpponent";
    static constexpr const char* ARG_RANK_AMOUNT = "rankAmount";
    static constexpr const char* ARG_MY_POSITION = "myLeaderboardPosition";
    static constexpr const char* ARG_OPPONENT_POSITION = "opponentPosition";

    // Authored with the template.
    Engine::Ref<Engine::UI::Text> missionTitle;
    Engine::Ref<Engine::UI::Text> rewardText;
    Engine::Ref<Engine::UI::Image> paragonImage;
    Engine::Ref<Engine::UI::Text> paragonHealth;
    Engine::Ref<Engine::UI::Text> challengeEnergyText;
    Engine::Ref<Engine::UI::Text> battleCost;
    Engine::Ref<Engine::UI::Button> challengeButton;
    Engine::Ref<Engine::UI::Image> buttonImage;
    Engine::Ref<Engine::SceneObject> challengeLabel;
    Engine::Ref<Engine::UI::Text> loadingLabel;
    Engine::Ref<RolodexUI> rolodex;
    std::string rewardPositionPrefab;                   // the holder of one card on the carousel
    Engine::Ref<Engine::Transform> rewardPositionContainer;
    Engine::Ref<Engine::UI::Image> backgroundImage;
    Engine::Ref<Engine::UI::Button> mediaButton;        // GoToMediaScreen

    // State.
    Server::PVPOpponent opponent;
    ParagonDataPtr paragonData;
    int rankAmount = 0;
    int myLeaderboardPosition = 0;
    int opponentPosition = 0;
    bool fightable = false;
    bool busy = false;

    // The points a win shows: never below "challenge_minimum_point".
    static int Points(int opponentRank, int rankAmount, int myRank);

    void BeginInitialize() override;
    void LateTerminate() override;
    void Battle();
    void GoToMediaScreen();
    void SetBackgroundImage(const std::shared_ptr<Engine::Sprite>& sprite);
    void ReceiveServerEvent();

    int cardsShown() const { return static_cast<int>(m_cards.size()); }
    int price() const { return m_price; }

private:
    Engine::Routine LoadCards();
    void SetBusy(bool waiting);
    void DespawnWait();
    Pemble::Unity::UI::VuUIHandlePtr m_wait;
    std::vector<Engine::Ref<CardUI>> m_cards;
    std::vector<Engine::Subscription> m_clicks;
    int m_price = 0;
};

}  // namespace Zeph
