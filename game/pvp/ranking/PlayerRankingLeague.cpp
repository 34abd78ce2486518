// League, season, ladder and shard calls: each public operation queues its code; the handler
// runs the backend function and the answer fills the league record and raises its event.
#include <algorithm>

#include "backend/client/VuPlayFabClient.h"
#include "cards/CharacterManager.h"
#include "cards/ParagonData.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "persistence/save/VuSaveSystem.h"
#include "profile/PlayerInfo.h"
#include "pvp/ranking/PlayerRanking.h"
#include "pvp/ranking/PvpSeams.h"
#include "pvp/ranking/RankingCalls.h"
#include "pvp/operations/ServerJson.h"
#include "rules/tuning/VuStaticVariables.h"
#include "ui/localization/VuLocalizer.h"

namespace Zeph {

using Hexling::Core::DateTime;
using Hexling::Core::VuEvents;
using Hexling::Core::VuReward;
using Hexling::Server::PlayFabControl;
using Hexling::Server::ReadResult;
using Hexling::Server::SERVER_OP;
using Hexling::Server::ServerOperation;

// These six calls queue no request object, so the handler registered for the operation sends the
// default request given at its registration.
void PlayerRanking::GetLeagueWinsPerStage() { Queue(SERVER_OP::PLR_GetLeagueWinsPerStage); }
void PlayerRanking::GetLeagueAllRewards() { Queue(SERVER_OP::PLR_GetLeagueAllRewards); }
void PlayerRanking::GetLeagueRewardsCurrent() { Queue(SERVER_OP::PLR_GetLeagueRewardsCurrent); }
void PlayerRanking::GetLeagueRewardsForSeason() { Queue(SERVER_OP::PLR_GetLeagueRewardsForSeason); }
void PlayerRanking::GetLeaguePerMatchRewards() { Queue(SERVER_OP::PLR_GetLeaguePerMatchRewards); }
void PlayerRanking::GetLeagueStageRewardsForSeason() { Queue(SERVER_OP::PLR_GetLeagueStageRewardsForSeason); }

// The stage is needed twice: the backend receives it, and the handler gets the queued request back
// with the answer, so it can record which stage the rewards belong to.
void PlayerRanking::GetEndOfSeasonLeagueRewardsFor(int stage) {
    Server::LeagueGetSeasonEndRewardsForRequest request;
    request.stage = stage;
    Queue(SERVER_OP::PLR_GetEndOfSeasonLeagueRewardsFor, request);
}

// Its answer raises the same event as GetLeagueRewardsCurrent but is not stored, so
// leagueInfo.stageRewards keeps describing the player's current stage.
void PlayerRanking::GetLeagueRewardsAroundStage(int stage) {
    Server::LeagueGetRewardsForStageRequest request;
    request.stage = stage;
    Queue(SERVER_OP::PLR_GetLeagueRewardsAroundStage, request);
}

void PlayerRanking::GetTop100(int howManyToGet) {
    Server::Top100Request request;
    request.Count = howManyToGet;
    Queue(SERVER_OP::PLR_Top100, request);
}

void PlayerRanking::GetLadder(int size) {
    // Asking for a ladder restarts the count that ForceBot compares with RetryCount. With a
    // RetryCount of 3, ForceBot stays false for three increases and turns true at the fourth. The
    // reset happens when the call is made, not when the answer arrives.
    leagueInfo.Retries = 0;
    Server::LadderGetRequest request;
    request.Size = size;
    Queue(SERVER_OP::LDR_Get, request);
}

void PlayerRanking::GetLadderPlayer(std::string playFabId) {
    leagueInfo.Retries = 0;
    Server::LadderGetPlayerRequest request;
    request.PlayFabId = std::move(playFabId);
    Queue(SERVER_OP::LDR_GetPlayer, request);
}

// Either queues a server request, whose answer raises the event later, or raises the event at once
// from the times already held. Callers therefore listen for EVENT_SEASONS_ENDS in both cases.
void PlayerRanking::GetWhenSeasonEnds() {
    if (!whenSeasonEnds) {
        whenSeasonEnds = std::make_unique<Hexling::Server::ServerUpdateMarker>(UPDATE_WITH_SERVER_WHEN_SEASON_END_TIME);
        m_haveServerEnds = false;
    }
    // A known season end that has passed overrides the throttle, so a new season's end is fetched
    // without waiting out the 200 seconds. Both sides of the subtraction are local times, because
    // the handler converts the server's value before storing it.
    const bool ended = whenSeasonEnds->valid && m_haveServerEnds && (m_serverEnds - DateTime::Now()).Ticks() < 0;
    // Kept in its own variable so that the marker is consulted on every call; written inside the
    // condition after `ended ||`, it would be skipped whenever the season had ended.
    const bool due = whenSeasonEnds->ShouldUpdate();
    if (ended || due) {
        Queue(SERVER_OP::PLR_GetWhenSeasonEnds);
        return;
    }
    // The stored server time is moved forward by the time passed, so a countdown stays right
    // between requests. If the answer said 12:00:00 and TimePassed gives 90 seconds, listeners get
    // 12:01:30. The stored value itself is left unchanged, so repeated calls do not add up.
    VuEvents::DispatchEvent(EVENT_SEASONS_ENDS, m_serverEnds, m_serverTime + whenSeasonEnds->TimePassed());
}

// Grants whatever it is given, each time it is called. The check against granting a season twice
// is in the GetMyLeagueSeasonEndRewards handler, through lastSeasonRewardsSeen, so another caller
// needs a check of its own.
void PlayerRanking::GrantSeasonRewards(const std::vector<VuReward>& leaderboardRewards, const std::vector<VuReward>& leagueRewards) {
    const auto profile = PlayerInfo::Get();
    if (!profile) {
        Hexling::Core::VuLogger::LogError("PVP", "[PlayerRanking] No profile takes the season rewards");
        return;
    }
    // Looping over pointers to the two lists avoids copying the vectors into the initializer list.
    for (const auto* list : {&leaderboardRewards, &leagueRewards}) {
        for (const auto& reward : *list) profile->AwardReward(reward);
    }
    // One save follows both lists, so the leaderboard and league rewards reach the same save
    // instead of being written reward by reward.
    if (const auto saveSystem = Hexling::Core::Serialization::VuSaveSystem::instance()) saveSystem->Save();
}

// A call inside the throttle window does nothing and raises no event, unlike GetWhenSeasonEnds,
// which repeats what it knows. The rewards themselves are handled in the operation's handler.
void PlayerRanking::GetMyLeagueSeasonEndRewards() {
    if (!getRewardsMarker) getRewardsMarker = std::make_unique<Hexling::Server::ServerUpdateMarker>(UPDATE_WITH_SERVER_MY_SEASON_END_REWARDS_TIME);
    if (getRewardsMarker->ShouldUpdate()) Queue(SERVER_OP::PLR_GetMyLeagueSeasonEndRewards);
}

// Builds the two lists in an order that matters. Take a catalogue of A, B, C, D, with A owned,
// event paragons C and D, and current event C. The unowned list starts as A, B, C, D, loses A as
// owned, then loses C and D as event paragons, and finally regains C. The result is owned A,
// unowned B and C.
void PlayerRanking::SetOwnedAndUnowned() {
    std::vector<std::string> owned, notOwned;
    const auto tuning = Pemble::Core::VuStaticVariables::instance();
    // With no tuning, or no such entry in it, the list is empty and the matching step below
    // changes nothing.
    const auto eventParagons = tuning ? tuning->GetStringList("eventParagonIDs").value_or(std::vector<std::string>{}) : std::vector<std::string>{};
    const auto currentEvent =
        tuning ? tuning->GetStringList("currentEventParagonIDs").value_or(std::vector<std::string>{}) : std::vector<std::string>{};
    if (const auto catalogue = CharacterManager::Get())
        for (const auto& paragon : catalogue->GetAllPlayerParagonData())
            if (paragon) notOwned.push_back(paragon->id);
    if (const auto profile = PlayerInfo::Get())
        for (const auto& [id, level] : profile->paragonsOwned) {
            owned.push_back(id);
            // Erasing an id that the catalogue does not list is harmless, and the id still stays
            // in the owned list.
            std::erase(notOwned, id);
        }
    // Must run before the current event's paragons are added, or it would take them out again.
    // Only the unowned list is filtered, so an event paragon the player already has remains in the
    // owned list.
    for (const auto& id : eventParagons) std::erase(notOwned, id);
    // Checking both lists keeps an id from appearing twice: an owned paragon is not also offered
    // as unowned, and one that is repeated in the tuning or was never filtered out is not added
    // again.
    for (const auto& id : currentEvent)
        if (std::find(owned.begin(), owned.end(), id) == owned.end() && std::find(notOwned.begin(), notOwned.end(), id) == notOwned.end())
            notOwned.push_back(id);
    SetShardList(std::move(owned), std::move(notOwned), true);
}

void PlayerRanking::SetShardList(std::vector<std::string> owned, std::vector<std::string> notOwned, bool reset) {
    Server::SetShardListRequest request;
    request.Reset = reset;
    request.Owned = std::move(owned);
    request.NotOwned = std::move(notOwned);
    Queue(SERVER_OP::PLR_SetShardList, std::move(request));
}

// Reduces each reward to its Item id and drops the rest, then passes on to the overload that takes
// strings.
void PlayerRanking::SetShardList(const std::vector<VuReward>& owned, const std::vector<VuReward>& notOwned, bool reset) {
    std::vector<std::string> ownedIds, notOwnedIds;
    for (const auto& reward : owned) ownedIds.push_back(reward.Item);
    for (const auto& reward : notOwned) notOwnedIds.push_back(reward.Item);
    SetShardList(std::move(ownedIds), std::move(notOwnedIds), reset);
}

void PlayerRanking::DebugEndMySeason(bool dryRun, int myPosition, int myLeague) {
    Server::DebugEndMySeasonRequest request;
    request.League = myLeague;
    request.Position = myPosition;
    // Write is a set of bits: 1 when a position is given, 2 when a league is given, 4 for a dry
    // run. Zero counts as given; a negative number leaves its bit clear. Position 5, league -1 and
    // a dry run give 1 + 0 + 4 = 5.
    request.Write = (myPosition >= 0 ? 1 : 0) + (myLeague >= 0 ? 2 : 0) + (dryRun ? 4 : 0);
    Queue(SERVER_OP::DEBUG_EndMySeason, request);
}

// Once the backend call succeeds, it asks for the season rewards through the usual path, so the
// 300 second throttle still applies and the follow-up request may be held back.
void PlayerRanking::TestEndOfSeason(int forcePosition, int forceLeague) {
    const auto client = Hexling::Unity::VuPlayFabClient::last();
    if (!client) return;
    Server::TestEndOfSeasonRequest request;
    request.ForcePosition = forcePosition;
    request.ForceLeague = forceLeague;
    // The answer can arrive after Reset or Release has dropped this object. The callback holds
    // only a weak pointer to the flag and must check it before it touches `this`.
    const auto alive = std::weak_ptr<bool>(m_alive);
    Engine::Routine call = client->ExecuteCloudScriptAsync("TestEndOfSeason", Hexling::Server::ToJson(request), false, [this, alive](const auto&, const auto& error) {
        const auto live = alive.lock();
        if (!live || !*live || error) return;
        GetMyLeagueSeasonEndRewards();
    });
    PlayFabControl::Instance().StartCoroutine(std::move(call), "TestEndOfSeason");
}

// The callback captures nothing from this object, so it needs no liveness check and can still
// raise the error event after the ranking is gone.
void PlayerRanking::GetOpponents() {
    const auto client = Hexling::Unity::VuPlayFabClient::last();
    if (!client) return;
    Engine::Routine call = client->GetLeaderboardAroundPlayerAsync(leaderBoardInfo.RankingName, 20, std::nullopt, [](const auto&, const auto& error) {
        if (!error) return;
        Hexling::Core::VuLogger::Debug("PVP", error->GenerateErrorReport());
        VuEvents::DispatchEvent(EVENT_RANKING_ERROR);
    });
    PlayFabControl::Instance().StartCoroutine(std::move(call), "GetOpponents");
}

// ---- handlers ----------------------------------------------------------------------

namespace {

// An opponent's name reaches rich text; markup in it is shown as text.
void EscapeName(Server::PVPOpponent& opponent) { opponent.opponentName = Pemble::Core::Localization::VuLocalizer::EscapeMarkup(opponent.opponentName); }

}  // namespace

// Binds each operation code to a backend function and to the code that applies its answer. The
// local `serve` holds the shared steps: pick the request, run the function, and apply the answer
// if the object is still alive. To add an operation, give it a public method that queues the code
// and a `serve` call here.
void PlayerRanking::RegisterLeagueHandlers() {
    const auto alive = std::weak_ptr<bool>(m_alive);
    // A handler whose answer is applied only while this object lives.
    auto serve = [this, alive](SERVER_OP op, const char* function, const char* prefix, auto apply, auto request) {
        // Keeping the subscription in m_handlers ties the registration to this object's lifetime.
        m_handlers.push_back(PlayFabControl::RegisterHandler(
            op, [alive, function, prefix, apply, request](const ServerOperation& operation, PlayFabControl::Completion done) {
                using Request = decltype(request);
                // Request is the type of the last argument given to `serve`, so that argument must
                // have the same type as the request the public method queues for this operation.
                const auto* queued = operation.request<Request>();
                // The request is copied into the answer callback, because `operation` is only a
                // reference and the callback must not depend on it still existing when the answer
                // comes.
                RankingCalls::Run(function, Hexling::Server::ToJson(queued ? *queued : request), prefix,
                                  [alive, apply, queued = queued ? *queued : request](const nlohmann::json& result) {
                                      // The locked pointer is held while `apply` runs, and `apply`
                                      // may use `this` only behind this check. `done` is handed to
                                      // Run separately, so it does not hang on the object being
                                      // alive.
                                      if (const auto live = alive.lock(); live && *live) apply(result, queued);
                                  },
                                  done);
            }));
    };
    serve(SERVER_OP::PLR_GetLeagueWinsPerStage, "LeagueGetWinsNeededPerStage", "GetLeagueWinsPerStage",
          [this](const nlohmann::json& result, const auto&) {
              Server::LeagueGetWinsNeededPerStageResponse answer;
              if (!ReadResult(result, answer) || !answer.valid) return;
              // Raised before leagueInfo takes the new value, so listeners should use the event's
              // argument and not read leagueInfo. The next three handlers that store rewards keep
              // the same order.
              VuEvents::DispatchEvent(EVENT_WINS_PER_STAGE, answer.winsPerStage);
              leagueInfo.winsPerStage = answer.winsPerStage;
              Store();
          },
          Server::LeagueGetWinsNeededPerStageRequest{});
    serve(SERVER_OP::PLR_GetLeagueAllRewards, "LeagueGetLeagueAllRewards", "GetLeagueAllRewards",
          [this](const nlohmann::json& result, const auto&) {
              Server::LeagueGetLeagueAllRewardsResponse answer;
              if (!ReadResult(result, answer) || !answer.valid) return;
              VuEvents::DispatchEvent(EVENT_ALL_LEAGUE_REWARD_INFO, answer.stageRewards);
              leagueInfo.allStageRewards = answer.stageRewards;
              Store();
          },
          Server::LeagueGetLeagueAllRewardsRequest{});
    serve(SERVER_OP::PLR_GetLeagueRewardsCurrent, "LeagueGetCurrentStageRewards", "GetLeagueRewardsCurrent",
          [this](const nlohmann::json& result, const auto&) {
              Server::LeagueGetCurrentStageRewardsResponse answer;
              if (!ReadResult(result, answer) || !answer.valid) return;
              VuEvents::DispatchEvent(EVENT_LEAGUE_REWARD_INFO, answer.stageRewards);
              leagueInfo.stageRewards = answer.stageRewards;
              Store();
          },
          Server::LeagueGetCurrentStageRewardsRequest{});
    // The names cross over here: this operation fetches the leaderboard rewards and fills
    // seasonRewards, while GetLeagueStageRewardsForSeason, registered next, fetches the league
    // rewards and fills crateRewards.
    serve(SERVER_OP::PLR_GetLeagueRewardsForSeason, "LeagueGetLeaderboardRewardsForSeason", "GetLeagueRewardsForSeason",
          [this](const nlohmann::json& result, const auto&) {
              Server::LeagueGetRewardsForSeasonResponse answer;
              if (!ReadResult(result, answer) || !answer.valid) return;
              VuEvents::DispatchEvent(EVENT_SEASON_LEADERBOARD_REWARDS, answer.seasonRewards);
              leagueInfo.seasonRewards = answer.seasonRewards;
              Store();
          },
          Server::LeagueGetRewardsForSeasonRequest{});
    serve(SERVER_OP::PLR_GetLeagueStageRewardsForSeason, "LeagueGetLeagueRewardsForSeason", "GetLeagueRewardsForSeason",
          [this](const nlohmann::json& result, const auto&) {
              Server::LeagueGetStageRewardsForSeasonResponse answer;
              if (!ReadResult(result, answer) || !answer.valid) return;
              VuEvents::DispatchEvent(EVENT_SEASON_LEAGUE_REWARDS, answer.seasonRewards);
              leagueInfo.crateRewards = answer.seasonRewards;
              Store();
          },
          Server::LeagueGetStageRewardsForSeasonRequest{});
    serve(SERVER_OP::PLR_GetLeaguePerMatchRewards, "LeagueGetPerMatchRewards", "GetLeaguePerMatchRewards",
          [this](const nlohmann::json& result, const auto&) {
              Server::LeagueGetPerMatchRewardsResponse answer;
              if (!ReadResult(result, answer) || !answer.valid) return;
              // Stored before the event, unlike in the handlers above. The event carries only the
              // per-match rewards, so a listener that also needs defaultReward has to find it
              // already in leagueInfo.
              leagueInfo.perBattleRewards = answer.perMatchRewards;
              leagueInfo.defaultReward = answer.defaultReward;
              Store();
              VuEvents::DispatchEvent(EVENT_PER_MATCH_REWARDS, answer.perMatchRewards);
          },
          Server::LeagueGetPerMatchRewardsRequest{});
    serve(SERVER_OP::PLR_GetLeagueRewardsAroundStage, "LeagueGetRewardsForStage", "GetLeagueRewardsAroundStage",
          [](const nlohmann::json& result, const auto&) {
              Server::LeagueGetRewardsForStageResponse answer;
              if (!ReadResult(result, answer) || !answer.valid) return;
              VuEvents::DispatchEvent(EVENT_LEAGUE_REWARD_INFO, answer.stageRewards);
          },
          Server::LeagueGetRewardsForStageRequest{});
    serve(SERVER_OP::PLR_GetMyLeagueSeasonEndRewards, "LeagueGetMySeasonRewards", "GetMyLeagueSeasonEndRewards",
          [this](const nlohmann::json& result, const auto&) {
              Server::LeagueGetMySeasonRewardsResponse answer;
              if (!ReadResult(result, answer) || !answer.haveRewards) return;
              // A repeated answer for a season already reported grants nothing more.
              if (answer.Season != 0 && answer.Season <= lastSeasonRewardsSeen) return;
              // If the last season seen is 7, answers for 6 or 7 have stopped above, while 8 goes
              // on and becomes the new mark. A Season of 0 passes the check and leaves the mark as
              // it was.
              if (answer.Season != 0) lastSeasonRewardsSeen = answer.Season;
              leagueInfo.seasonLeaderboardRewards = answer.leaderboardReward;
              leagueInfo.seasonLeagueRewards = answer.leagueReward;
              leagueInfo.seasonLeagueAppearance = answer.leagueAppearance;
              // Must come before the grant: GrantSeasonRewards ends with a save, and that save
              // should hold the new season mark together with the rewards.
              Store();
              // The backend marked the season claimed with this answer: the rewards are granted
              // and saved here, whether or not a screen is there to show them.
              GrantSeasonRewards(answer.leaderboardReward, answer.leagueReward);
              // "DNP" is sent as an empty parameter, so listeners must allow for a league name
              // without a value.
              const Hexling::Core::EventParam name =
                  answer.EndLeagueName == "DNP" ? Hexling::Core::EventParam() : Hexling::Core::EventParam(answer.EndLeagueName);
              // By now the rewards are already in the profile, so listeners should only display
              // them; granting from this event would pay them twice.
              VuEvents::DispatchEventWithNamedParameters(EVENT_MY_SEASON_REWARDS, PARAM_LEADERBOARD_REWARDS, answer.leaderboardReward,
                                                         PARAM_LEAGUE_REWARDS, answer.leagueReward, PARAM_LEAGUE_APPEARANCE, answer.leagueAppearance,
                                                         PARAM_LEAGUE_INDEX, answer.EndLeague, PARAM_LEAGUE_REFERENCE_NAME, name,
                                                         PARAM_LEAGUE_BOARD_PLACEMENT, answer.EndPosition);
          },
          Server::LeagueGetMySeasonRewardsRequest{});
    serve(SERVER_OP::PLR_GetEndOfSeasonLeagueRewardsFor, "LeagueGetSeasonEndRewardsFor", "LeagueGetSeasonEndRewardsFor",
          [this](const nlohmann::json& result, const Server::LeagueGetSeasonEndRewardsForRequest& request) {
              Server::LeagueGetSeasonEndRewardsForResponse answer;
              if (!ReadResult(result, answer)) return;
              // There is a single slot, overwritten by each answer. The stage comes from the
              // request so that a reader can tell which stage the stored rewards are for.
              leagueInfo.eosData = {request.stage, answer.leagueReward, answer.leagueAppearance};
              Store();
              VuEvents::DispatchEventWithNamedParameters(EVENT_EOS_REWARDS_FOR_STAGE, PARAM_LEADERBOARD_EOS_INFO, leagueInfo.eosData);
          },
          Server::LeagueGetSeasonEndRewardsForRequest{});
    serve(SERVER_OP::PLR_GetWhenSeasonEnds, "GetEndofSeasonTime", "GetEndofSeasonTime",
          [this](const nlohmann::json& result, const auto&) {
              Server::LeagueGetWhenSeasonEndsResponse answer;
              if (!ReadResult(result, answer)) return;
              // Converted to local time to match DateTime::Now() in GetWhenSeasonEnds. These times
              // are not put into the stored form, so a new object has to ask the server again.
              m_serverEnds = DateTime::FromUnixTimeMilliseconds(answer.value).ToLocalTime();
              m_serverTime = DateTime::FromUnixTimeMilliseconds(answer.currentTime).ToLocalTime();
              m_haveServerEnds = true;
              VuEvents::DispatchEvent(EVENT_SEASONS_ENDS, m_serverEnds, m_serverTime);
          },
          Server::LeagueGetWhenSeasonEndsRequest{});
    serve(SERVER_OP::PLR_Top100, "LeagueGetTop100", "GetTop100",
          [this](const nlohmann::json& result, const auto&) {
              Server::Top100Response answer;
              if (!ReadResult(result, answer)) return;
              // Names are escaped before they are stored, so leagueInfo and the saved record
              // already hold display-ready text. Escaping them again on screen would show the
              // escape characters.
              for (auto& entry : answer.Top100) entry.DisplayName = Pemble::Core::Localization::VuLocalizer::EscapeMarkup(entry.DisplayName);
              leagueInfo.top100 = answer.Top100;
              // The list is replaced whatever the status; haveTop100 tells readers whether the
              // backend reported a usable one.
              leagueInfo.haveTop100 = answer.Status > 0;
              Store();
              // Carries no data, so leagueInfo must be filled first for listeners to read.
              VuEvents::DispatchEvent(EVENT_GOT_TOP100);
          },
          Server::Top100Request{});
    serve(SERVER_OP::LDR_Get, "GetPVPLadder", "GetLadder",
          [this](const nlohmann::json& result, const auto&) {
              Server::LadderGetResult answer;
              if (!ReadResult(result, answer)) return;
              // A client the backend considers too old gets only this event: the ladder and energy
              // in the answer are ignored, and EVENT_LADDER_GET is not raised.
              if (answer.Status == Server::LadderGetStatus::ClientToOld) {
                  VuEvents::DispatchEvent(EVENT_CLIENT_TO_OLD);
                  return;
              }
              for (auto& entry : answer.Ladder) entry.Name = Pemble::Core::Localization::VuLocalizer::EscapeMarkup(entry.Name);
              // Applied before the event, so that a screen reacting to the ladder does not run
              // ahead of the energy that came with it.
              ApplyEnergy(answer.energy, answer.NextAdd);
              VuEvents::DispatchEvent(EVENT_LADDER_GET, answer);
          },
          Server::LadderGetRequest{});
    serve(SERVER_OP::LDR_GetPlayer, "GetPVPDeck", "GetLadderPlayer",
          [](const nlohmann::json& result, const auto&) {
              Server::LadderGetPlayerResult answer;
              if (!ReadResult(result, answer)) return;
              // The opponent is not kept in leagueInfo, so the event is the only way to receive it
              // and the name has to be escaped before it goes out.
              EscapeName(answer.Opponent);
              VuEvents::DispatchEvent(EVENT_LADDER_GET_PLAYER, answer);
          },
          Server::LadderGetPlayerRequest{});
    serve(SERVER_OP::PLR_SetShardList, "SetShardList", "SetShardList",
          [](const nlohmann::json& result, const auto&) {
              Server::SetShardListResponse answer;
              if (!ReadResult(result, answer)) return;
              // Tells listeners only that a readable answer came back; the lists that were sent
              // are not repeated in it.
              VuEvents::DispatchEvent(EVENT_SHARD_LIST);
          },
          Server::SetShardListRequest{});
    serve(SERVER_OP::DEBUG_EndMySeason, "MonthlyLeagueResetPlayerTest", "MonthlyLeagueResetPlayerTest",
          [](const nlohmann::json& result, const auto&) {
              Server::DebugEndMySeasonResponse answer;
              // The answer is read but raises no event and stores nothing. Unlike TestEndOfSeason,
              // this path does not ask for the season rewards afterwards.
              ReadResult(result, answer);
          },
          Server::DebugEndMySeasonRequest{});
}

}  // namespace Zeph
