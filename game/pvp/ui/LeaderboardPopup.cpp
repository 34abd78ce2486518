#include "pvp/ui/LeaderboardPopup.h"

#include <memory>

#include "backend/client/VuPlayFabClient.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "engine/frame/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "profile/PlayerInfo.h"
#include "pvp/ranking/PlayerRanking.h"
#include "rewards/ui/UiTools.h"

namespace Zeph {

namespace UT = UiTools;
using Hexling::Core::VuEvents;
using Hexling::Unity::VuPlayFabClient;

namespace {

std::string OwnId() {
    const auto client = VuPlayFabClient::last();
    return client && client->playFabID() ? *client->playFabID() : std::string();
}

}  // namespace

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
    VuEvents::RemoveListener(*this);
    VuEvents::RegisterEventListener(PlayerRanking::EVENT_GOT_TOP100, *this, [this](const Hexling::Core::EventParamsInfo& p) { ReceiveTop100(p); });
    auto& ranking = PlayerRanking::Get();
    auto& info = ranking.leagueInfo;
    if (ranking.pvpServerStatus() == Server::ServerStatus::online) {
        if (info.haveTop100) {
            info.top100.clear();
            info.haveTop100 = false;
        }
        StartCoroutine(LiveBuild());
        ranking.GetLeagueRewardsForSeason();
    } else if (info.haveTop100 && !info.top100.empty()) {
        StartCoroutine(CachedBuild());
    } else if (!info.haveTop100) {
        ranking.GetTop100(TOP_ROWS);
    } else {
        Finish();   // an empty copy: nothing to list
    }
}

void LeaderboardPopup::ReceiveTop100(const Hexling::Core::EventParamsInfo&) { StartCoroutine(CachedBuild()); }

LeaderboardEntry* LeaderboardPopup::AddRow(const Server::PlayerLeaderboardEntry& row, bool background) {
    auto* content = leaderboardContent.Get();
    auto* object = content ? UT::Instantiate(leaderboardEntry, content->sceneObject(), "LeaderboardPopup") : nullptr;
    auto* entry = object ? object->GetComponent<LeaderboardEntry>() : nullptr;
    if (!entry) return nullptr;
    // A row that removed itself is left alone.
    if (!entry->Setup(row, background, false)) return nullptr;
    if (!row.PlayFabId.empty() && row.PlayFabId == OwnId()) entry->Setup(row, background, true);
    ++m_rows;
    return entry;
}

void LeaderboardPopup::BuildList(const std::vector<Server::PlayerLeaderboardEntry>& rows, std::vector<Server::LeagueSeasonReward> tiers) {
    int countdown = 0;
    int previousRank = 0;
    bool background = false;
    auto* content = leaderboardContent.Get();
    for (const auto& row : rows) {
        if (countdown == 0 && !tiers.empty()) {
            const auto tier = tiers.front();
            tiers.erase(tiers.begin());
            if (auto* object = content ? UT::Instantiate(leaderboardRewardEntry, content->sceneObject(), "LeaderboardPopup") : nullptr)
                if (auto* header = object->GetComponent<LeaderboardRewardHeader>()) {
                    header->SetupEntry(tier.reward, tier.appearance.rewardTitleLoc.empty() ? std::string() : UT::Translate(tier.appearance.rewardTitleLoc));
                    ++m_headers;
                }
            countdown = tier.rank - previousRank;
            previousRank = tier.rank;
        }
        --countdown;
        if (AddRow(row, background)) background = !background;
    }
}

Engine::Routine LeaderboardPopup::LiveBuild() {
    const auto client = VuPlayFabClient::last();
    const std::string statistic = PlayerRanking::Get().LeagueRankingName();
    if (!leaderboardLoaded && client && client->isLoggedIn()) {
        auto around = std::make_shared<std::optional<std::vector<PlayFab::ClientModels::PlayerLeaderboardEntry>>>();
        auto aroundDone = std::make_shared<bool>(false);
        StartCoroutine(client->GetLeaderboardAroundPlayerAsync(statistic, 1, std::nullopt, [around, aroundDone](const auto& result, const auto&) {
            if (result) *around = result->Leaderboard;
            *aroundDone = true;
        }));
        float waited = 0.0f;
        while (!*aroundDone && waited < QUERY_TIMEOUT_SECONDS) {
            waited += Engine::Time::unscaledDeltaTime();
            Engine::WaitForNextFrame frame;
            co_yield frame;
        }
        if (*around && !(*around)->empty() && (*around)->front().PlayFabId == OwnId()) {
            const auto row = LeaderboardRow((*around)->front());
            if (auto* own = myLeaderboardEntry.Get()) own->Setup(row, true, true);
            if (auto profile = PlayerInfo::Get()) {
                profile->myLeaderboardRank = row.Position;
                profile->pvpWins = row.StatValue;
            }
            UT::SetActive(myLeaderboardEntry, true);
        }
        const auto tiers = PlayerRanking::Get().leagueInfo.seasonRewards;   // a copy: the ranking state's list stays whole
        auto top = std::make_shared<bool>(false);
        const Engine::Ref<LeaderboardPopup> self(this);
        StartCoroutine(client->GetLeaderboardAsync(statistic, 0, TOP_ROWS, std::nullopt, [self, tiers, top](const auto& result, const auto&) {
            *top = true;
            auto* popup = self.Get();
            if (!popup || !result) return;
            std::vector<Server::PlayerLeaderboardEntry> rows;
            for (const auto& row : result->Leaderboard) rows.push_back(LeaderboardRow(row));
            popup->BuildList(rows, tiers);
        }));
        waited = 0.0f;
        while (!*top && waited < QUERY_TIMEOUT_SECONDS) {
            waited += Engine::Time::unscaledDeltaTime();
            Engine::WaitForNextFrame frame;
            co_yield frame;
        }
        Engine::WaitForSeconds settle(0.1f);
        co_yield settle;
    }
    Finish();
}

Engine::Routine LeaderboardPopup::CachedBuild() {
    if (!leaderboardLoaded) {
        const auto rows = PlayerRanking::Get().leagueInfo.top100;
        bool background = false;
        for (const auto& row : rows)
            if (AddRow(row, background)) background = !background;
        Engine::WaitForSeconds settle(0.1f);
        co_yield settle;
    }
    Finish();
}

void LeaderboardPopup::Finish() {
    leaderboardLoaded = true;
    UT::SetActive(pleaseWaitObj, false);
}

}  // namespace Zeph
