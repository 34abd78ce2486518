/*
 * Switches between two views and loads the top 100 on demand. Start binds the two buttons and
 * opens the ladder; GoToLeaderboards swaps the views and calls LoadLeaderBoard, which picks a live
 * build, a cached build or a request answered through ReceiveTop100. Finish sets
 * leaderboardLoaded, so later switches only change what is visible. The wait popup is held through
 * waitHandle, which Finish and OnDestroy both release.
 */
#include "pvp/ui/LeaderboardTab.h"

#include "core/events/VuEvents.h"
#include "pvp/ranking/PlayerRanking.h"
#include "pvp/ui/LeaderboardBuild.h"
#include "rewards/ui/UiTools.h"
#include "ui/manager/VuUIManager.h"

namespace Zeph {

namespace UT = UiTools;
using Hexling::Core::VuEvents;

void LeaderboardTab::Start() {
    VuBaseMonoBehaviour::Start();
    const Engine::Ref<LeaderboardTab> self(this);
    // One helper serves both buttons through a member pointer. The handler captures a Ref and
    // tests it on each click, so it does nothing once the tab is gone.
    auto bind = [this, &self](const Engine::Ref<Engine::UI::Button>& button, void (LeaderboardTab::*action)()) {
        if (auto* b = button.Get()) m_subscriptions.push_back(b->onClick.Connect([self, action] {
            if (auto* tab = self.Get()) (tab->*action)();
        }));
    };
    bind(LeaderboardButton, &LeaderboardTab::GoToLeaderboards);
    bind(ChallengeButton, &LeaderboardTab::GoToChallenges);
    UT::SetActive(myLeaderboardEntry, false);
    // Opening on the ladder means no ranking query is made until the player switches.
    GoToChallenges();
}

void LeaderboardTab::OnDestroy() {
    VuEvents::RemoveListener(*this);
    m_subscriptions.clear();
    // A tab destroyed in mid-build would otherwise leave its wait popup on screen.
    if (waitHandle && waitHandle->isAlive())
        if (auto manager = Pemble::Unity::UI::VuUIManager::Get()) manager->DespawnHandle(waitHandle);
    VuBaseMonoBehaviour::OnDestroy();
}

void LeaderboardTab::SpawnWait() {
    // A live handle is kept, since overwriting it would lose the only means of despawning the
    // first popup.
    if (waitHandle && waitHandle->isAlive()) return;
    if (auto manager = Pemble::Unity::UI::VuUIManager::Get()) waitHandle = manager->Spawn(WAIT_POPUP);
}

void LeaderboardTab::GoToLeaderboards() {
    UT::SetActive(leaderboardView, true);
    UT::SetActive(challengeLabel, true);
    UT::SetActive(ChallengeButton, true);
    UT::SetActive(challengeView, false);
    UT::SetActive(top100Label, false);
    UT::SetActive(LeaderboardButton, false);
    LoadLeaderBoard();
}

void LeaderboardTab::GoToChallenges() {
    UT::SetActive(leaderboardView, false);
    UT::SetActive(challengeLabel, false);
    UT::SetActive(ChallengeButton, false);
    UT::SetActive(challengeView, true);
    UT::SetActive(top100Label, true);
    UT::SetActive(LeaderboardButton, true);
}

void LeaderboardTab::LoadLeaderBoard() {
    if (leaderboardLoaded) return;
    VuEvents::RemoveListener(*this);
    VuEvents::RegisterEventListener(PlayerRanking::EVENT_GOT_TOP100, *this, [this](const Hexling::Core::EventParamsInfo& p) { ReceiveTop100(p); });
    auto& ranking = PlayerRanking::Get();
    auto& info = ranking.leagueInfo;
    if (ranking.pvpServerStatus() == Server::ServerStatus::online) {
        if (info.haveTop100) {
            info.top100.clear();
            info.haveTop100 = false;
        }
        // The popup comes before the build, so Finish has a handle to despawn even if the build
        // ends at once.
        SpawnWait();
        StartCoroutine(LeaderboardBuild::LiveBuild(Engine::Ref<LeaderboardTab>(this)));
        ranking.GetLeagueRewardsForSeason();
    } else if (info.haveTop100 && !info.top100.empty()) {
        StartCoroutine(LeaderboardBuild::CachedBuild(Engine::Ref<LeaderboardTab>(this)));
    } else {
        // Without a copy of the top 100 offline the tab asks for it, as the popup does, so
        // the list is not left empty for good; the answer starts the cached build.
        if (!info.haveTop100) ranking.GetTop100(LeaderboardBuild::TOP_ROWS);
        else Finish();
    }
}

void LeaderboardTab::ReceiveTop100(const Hexling::Core::EventParamsInfo&) {
    StartCoroutine(LeaderboardBuild::CachedBuild(Engine::Ref<LeaderboardTab>(this)));
}

void LeaderboardTab::Finish() {
    leaderboardLoaded = true;
    if (waitHandle && waitHandle->isAlive())
        if (auto manager = Pemble::Unity::UI::VuUIManager::Get()) manager->DespawnHandle(waitHandle);
    waitHandle = nullptr;
}

}  // namespace Zeph
