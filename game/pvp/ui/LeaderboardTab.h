#pragma once
// Zeph::LeaderboardTab: the league leaderboard as a tab inside the versus screen's challenges
// view, with a switch between the challenge ladder and the top 100. It builds the list the way
// the leaderboard popup does (LeaderboardBuild), once per lifetime, the first time the player
// switches to it; while a live build runs it holds the wait popup, which goes however the build
// ends. Main thread only.
#include <string>
#include <vector>

#include "core/events/EventParamsInfo.h"
#include "core/events/IEventListener.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/Signal.h"
#include "engine/ui/controls/Button.h"
#include "pvp/operations/ServerRecords.h"
#include "pvp/ui/LeaderboardEntry.h"
#include "ui/manager/VuUIHandle.h"

namespace Zeph {

class LeaderboardTab final : public Hexling::Unity::VuBaseMonoBehaviour, public Hexling::Core::IEventListener {
public:
    static constexpr const char* WAIT_POPUP = "ui_simple_wait_popup";

    // Authored with the template.
    std::string leaderboardEntry;                      // the row template
    Engine::Ref<Engine::SceneObject> leaderboardView;
    Engine::Ref<LeaderboardEntry> myLeaderboardEntry;
    Engine::Ref<Engine::Transform> leaderboardContent;
    std::string leaderboardRewardEntry;                // the tier header template
    Engine::Ref<Engine::SceneObject> challengeView, challengeLabel, top100Label;
    Engine::Ref<Engine::UI::Button> ChallengeButton, LeaderboardButton;

    int myPlacement = -1;
    bool leaderboardLoaded = false;
    int rankValue = 0;
    Pemble::Unity::UI::VuUIHandlePtr waitHandle;

    void LoadLeaderBoard();
    void ReceiveTop100(const Hexling::Core::EventParamsInfo& parameters);
    void GoToLeaderboards();           // the top 100 in place of the ladder; builds the list the first time
    void GoToChallenges();             // the ladder again
    void SetRankValue(int value) { rankValue = value; }

    // The shared build's counters and hooks.
    int rowsAdded = 0;
    int headersAdded = 0;
    void OnOwnRow(const Server::PlayerLeaderboardEntry& row) { myPlacement = row.Position; }
    void Finish();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SpawnWait();
    std::vector<Engine::Subscription> m_subscriptions;
};

}  // namespace Zeph
