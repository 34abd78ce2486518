#pragma once
// Zeph::LeaderboardPopup: the league leaderboard ("ui_leaderboard_popup"): the player's own row
// on top, below it the first 100 rows of the league ranking statistic with a header row before
// the first position each season reward tier pays. Online it asks the backend's leaderboard;
// otherwise it shows the top 100 the ranking state keeps (asking the ladder for them when none
// is held). It reads the season tiers from a copy, so the ranking state's list stays whole, and
// its wait indicator hides however the build ends (a failed query leaves the list empty).
// Main thread only.
#include <string>
#include <vector>

#include "core/events/IEventListener.h"
#include "engine/object/Ref.h"
#include "pvp/operations/ServerRecords.h"
#include "pvp/ui/LeaderboardEntry.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

class LeaderboardPopup final : public Pemble::Unity::UI::VuUIEntityInstance, public Hexling::Core::IEventListener {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_leaderboard_popup";
    static constexpr int TOP_ROWS = 100;
    static constexpr float QUERY_TIMEOUT_SECONDS = 15.0f;

    // Authored with the template.
    std::string leaderboardEntry;                      // the row template
    Engine::Ref<LeaderboardEntry> myLeaderboardEntry;
    Engine::Ref<Engine::Transform> leaderboardContent;
    std::string leaderboardRewardEntry;                // the tier header template
    Engine::Ref<Engine::SceneObject> pleaseWaitObj;

    bool leaderboardLoaded = false;

    void BeginInitialize() override;
    void LateTerminate() override;
    void LoadLeaderBoard();
    void ReceiveTop100(const Hexling::Core::EventParamsInfo& parameters);

    // The rows with tier headers before the positions they start paying from (ascending ranks).
    void BuildList(const std::vector<Server::PlayerLeaderboardEntry>& rows, std::vector<Server::LeagueSeasonReward> tiers);
    int rowsShown() const { return rowsAdded; }
    int headersShown() const { return headersAdded; }

    // The shared build's counters and hooks.
    int rowsAdded = 0;
    int headersAdded = 0;
    void OnOwnRow(const Server::PlayerLeaderboardEntry&) {}
    void Finish();
};

}  // namespace Zeph
