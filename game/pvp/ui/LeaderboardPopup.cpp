/*
 * Chooses where the popup's rows come from and tracks when the list is done. Opening it runs
 * LoadLeaderBoard, which starts a live build, builds from held rows, or requests rows and lets
 * EVENT_GOT_TOP100 start the cached build. Finish marks the list as loaded, after which
 * LoadLeaderBoard returns at once.
 */
#include "pvp/ui/LeaderboardPopup.h"

#include "core/events/VuEvents.h"
#include "pvp/ranking/PlayerRanking.h"
#include "pvp/ui/LeaderboardBuild.h"
#include "rewards/ui/UiTools.h"

namespace Zeph {

namespace UT = UiTools;
using Hexling::Core::VuEvents;

void LeaderboardPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    UT::SetActive(myLeaderboardEntry, false);
    LoadLeaderBoard();
}

void LeaderboardPopup::LateTerminate() {
    VuEvents::RemoveListener(*this);
    VuUIEntityInstance::LateTerminate();
}

void LeaderboardPopup::LoadLeaderBoard() {
    if (leaderboardLoaded) return;
    // Dropping earlier registrations keeps a repeated call before Finish from handling one event
    // twice.
    VuEvents::RemoveListener(*this);
    VuEvents::RegisterEventListener(PlayerRanking::EVENT_GOT_TOP100, *this, [this](const Hexling::Core::EventParamsInfo& p) { ReceiveTop100(p); });
    auto& ranking = PlayerRanking::Get();
    auto& info = ranking.leagueInfo;
    if (ranking.pvpServerStatus() == Server::ServerStatus::online) {
        // Rows and flag are cleared together, because a set flag with an empty list means an empty
        // ranking, on which the last branch below simply finishes.
        if (info.haveTop100) {
            info.top100.clear();
            info.haveTop100 = false;
        }
        StartCoroutine(LeaderboardBuild::LiveBuild(Engine::Ref<LeaderboardPopup>(this)));
        ranking.GetLeagueRewardsForSeason();
    } else if (info.haveTop100 && !info.top100.empty()) {
        StartCoroutine(LeaderboardBuild::CachedBuild(Engine::Ref<LeaderboardPopup>(this)));
    } else if (!info.haveTop100) {
        ranking.GetTop100(TOP_ROWS);
    } else {
        Finish();   // an empty copy: nothing to list
    }
}

void LeaderboardPopup::ReceiveTop100(const Hexling::Core::EventParamsInfo&) {
    StartCoroutine(LeaderboardBuild::CachedBuild(Engine::Ref<LeaderboardPopup>(this)));
}

void LeaderboardPopup::BuildList(const std::vector<Server::PlayerLeaderboardEntry>& rows, std::vector<Server::LeagueSeasonReward> tiers) {
    LeaderboardBuild::BuildList(*this, rows, std::move(tiers));
}

void LeaderboardPopup::Finish() {
    leaderboardLoaded = true;
    UT::SetActive(pleaseWaitObj, false);
}

}  // namespace Zeph
