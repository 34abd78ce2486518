#pragma once
// The league leaderboard's list, as the leaderboard popup and the leaderboard tab both build it:
// the live build asks the backend for the player's own row and the first 100 rows (with a tier
// header before the first position each season reward tier pays), the cached build lists the
// top 100 the ranking state keeps. An owner has the template fields `leaderboardEntry`,
// `leaderboardContent`, `leaderboardRewardEntry`, `myLeaderboardEntry`, the flag
// `leaderboardLoaded`, the counters `rowsAdded` and `headersAdded`, and the hooks `OnOwnRow(row)`
// and `Finish()`. The tasks run on the owner's object, so they end with it. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/client/VuPlayFabClient.h"
#include "engine/frame/Routine.h"
#include "engine/frame/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "profile/PlayerInfo.h"
#include "pvp/operations/ServerRecords.h"
#include "pvp/ranking/PlayerRanking.h"
#include "pvp/ui/LeaderboardEntry.h"
#include "rewards/ui/UiTools.h"

namespace Zeph::LeaderboardBuild {

inline constexpr int TOP_ROWS = 100;
inline constexpr float QUERY_TIMEOUT_SECONDS = 15.0f;

inline std::string OwnId() {
    const auto client = Hexling::Unity::VuPlayFabClient::last();
    return client && client->playFabID() ? *client->playFabID() : std::string();
}

template <class Owner>
LeaderboardEntry* AddRow(Owner& owner, const Server::PlayerLeaderboardEntry& row, bool background) {
    auto* content = owner.leaderboardContent.Get();
    auto* object = content ? UiTools::Instantiate(owner.leaderboardEntry, content->sceneObject(), "Leaderboard") : nullptr;
    auto* entry = object ? object->template GetComponent<LeaderboardEntry>() : nullptr;
    if (!entry) return nullptr;
    // A row that removed itself is left alone.
    if (!entry->Setup(row, background, false)) return nullptr;
    if (!row.PlayFabId.empty() && row.PlayFabId == OwnId()) entry->Setup(row, background, true);
    ++owner.rowsAdded;
    return entry;
}

// The rows with tier headers before the positions they start paying from (ascending ranks).
template <class Owner>
void BuildList(Owner& owner, const std::vector<Server::PlayerLeaderboardEntry>& rows, std::vector<Server::LeagueSeasonReward> tiers) {
    int countdown = 0;
    int previousRank = 0;
    bool background = false;
    auto* content = owner.leaderboardContent.Get();
    for (const auto& row : rows) {
        if (countdown == 0 && !tiers.empty()) {
            const auto tier = tiers.front();
            tiers.erase(tiers.begin());
            if (auto* object = content ? UiTools::Instantiate(owner.leaderboardRewardEntry, content->sceneObject(), "Leaderboard") : nullptr)
                if (auto* header = object->template GetComponent<LeaderboardRewardHeader>()) {
                    header->SetupEntry(tier.reward, tier.appearance.rewardTitleLoc.empty() ? std::string() : UiTools::Translate(tier.appearance.rewardTitleLoc));
                    ++owner.headersAdded;
                }
            countdown = tier.rank - previousRank;
            previousRank = tier.rank;
        }
        --countdown;
        if (AddRow(owner, row, background)) background = !background;
    }
}

template <class Owner>
Engine::Routine LiveBuild(Engine::Ref<Owner> self) {
    const auto client = Hexling::Unity::VuPlayFabClient::last();
    const std::string statistic = PlayerRanking::Get().LeagueRankingName();
    auto* owner = self.Get();
    if (owner && !owner->leaderboardLoaded && client && client->isLoggedIn()) {
        auto around = std::make_shared<std::optional<std::vector<PlayFab::ClientModels::PlayerLeaderboardEntry>>>();
        auto aroundDone = std::make_shared<bool>(false);
        owner->StartCoroutine(client->GetLeaderboardAroundPlayerAsync(statistic, 1, std::nullopt, [around, aroundDone](const auto& result, const auto&) {
            if (result) *around = result->Leaderboard;
            *aroundDone = true;
        }));
        float waited = 0.0f;
        while (!*aroundDone && waited < QUERY_TIMEOUT_SECONDS) {
            waited += Engine::Time::unscaledDeltaTime();
            Engine::WaitForNextFrame frame;
            co_yield frame;
        }
        owner = self.Get();
        if (owner == nullptr) co_return;
        if (*around && !(*around)->empty() && (*around)->front().PlayFabId == OwnId()) {
            const auto row = LeaderboardRow((*around)->front());
            if (auto* own = owner->myLeaderboardEntry.Get()) own->Setup(row, true, true);
            if (auto profile = PlayerInfo::Get()) {
                profile->myLeaderboardRank = row.Position;
                profile->pvpWins = row.StatValue;
            }
            owner->OnOwnRow(row);
            UiTools::SetActive(owner->myLeaderboardEntry, true);
        }
        const auto tiers = PlayerRanking::Get().leagueInfo.seasonRewards;   // a copy: the ranking state's list stays whole
        auto top = std::make_shared<bool>(false);
        owner->StartCoroutine(client->GetLeaderboardAsync(statistic, 0, TOP_ROWS, std::nullopt, [self, tiers, top](const auto& result, const auto&) {
            *top = true;
            auto* built = self.Get();
            if (!built || !result) return;
            std::vector<Server::PlayerLeaderboardEntry> rows;
            for (const auto& row : result->Leaderboard) rows.push_back(LeaderboardRow(row));
            BuildList(*built, rows, tiers);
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
    if (auto* done = self.Get()) done->Finish();
}

template <class Owner>
Engine::Routine CachedBuild(Engine::Ref<Owner> self) {
    auto* owner = self.Get();
    if (owner && !owner->leaderboardLoaded) {
        const auto rows = PlayerRanking::Get().leagueInfo.top100;
        bool background = false;
        for (const auto& row : rows)
            if (AddRow(*owner, row, background)) background = !background;
        Engine::WaitForSeconds settle(0.1f);
        co_yield settle;
    }
    if (auto* done = self.Get()) done->Finish();
}

}  // namespace Zeph::LeaderboardBuild
