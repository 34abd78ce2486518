// The calls around one PvP battle: entering and playing a match, the result report with its
// rank-up rewards, the deck power update, and the handlers the queue runs for every code
// this object serves.
#include <exception>

#include "backend/client/VuPlayFabClient.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "persistence/save/VuSaveSystem.h"
#include "profile/PlayerInfo.h"
#include "pvp/ranking/PlayerRanking.h"
#include "pvp/ranking/PvpSeams.h"
#include "pvp/ranking/RankingCalls.h"
#include "pvp/operations/ServerJson.h"

namespace Zeph {

using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
using Hexling::Core::VuReward;
using Hexling::Server::PlayFabControl;
using Hexling::Server::ReadResult;
using Hexling::Server::SERVER_OP;
using Hexling::Server::ServerOperation;

// Energy is not kept in the ranking state, which is why this can be const: the numbers go straight
// to the advert-watch client. CalcResult and the enter and playing handlers share this path.
void PlayerRanking::ApplyEnergy(int energy, std::int64_t nextAdd) const {
    if (auto* adWatch = PvpSeams::adWatch().get()) adWatch->UpdateStatus(energy, nextAdd);
}

// Notes the opponent and the mode in leagueInfo, stores them, then queues the entry. The backend
// call is made by the PVP_EnterMatch handler in RegisterHandlers, whose answer brings the
// battleSeed that Calc later puts in the result report.
void PlayerRanking::DoEnterPVP(std::string opponent, bool isChallengeMatch) {
    // Copied before the string is moved into the request below; after that move its value is
    // unspecified.
    leagueInfo.lastOpponent = opponent;
    leagueInfo.isPVPChallenge = isChallengeMatch;
    Server::EnterPVPRequest request;
    request.isChallenge = isChallengeMatch;
    request.opponentID = std::move(opponent);
    if (const auto profile = PlayerInfo::Get()) request.deck = profile->CreatePVPProfile(nullptr);
    Store();
    Queue(SERVER_OP::PVP_EnterMatch, std::move(request));
}

void PlayerRanking::PlayingPVP(std::string opponent, bool isChallengeMatch) {
    Server::PlayingPVPRequest request;
    request.isChallenge = isChallengeMatch;
    request.opponentID = std::move(opponent);
    Queue(SERVER_OP::PVP_PlayingMatch, std::move(request));
}

void PlayerRanking::PVPUpdateDeckPower() { Queue(SERVER_OP::PLR_PVPUpdateDeckPower); }

void PlayerRanking::PVPUpdateDeckPower(int) { PVPUpdateDeckPower(); }

// Appends the report to m_pendingResults and stores before looking at the login, so a match
// finished offline stays in the list until a later SendPendingResults gets an answer for it.
void PlayerRanking::Calc(bool isWin, std::string otherPlayer, bool isChallenge, bool isForfeit) {
    leagueInfo.Retries = 0;
    Server::PVPRecordResultRequest request;
    // A forfeit is never a win: isWin true with isForfeit true is sent as isWin false, isForfeit
    // true.
    request.isWin = isWin && !isForfeit;
    request.isForfeit = isForfeit;
    request.isChallenge = isChallenge;
    request.opponentID = std::move(otherPlayer);
    request.battleSeed = battleSeed;
    m_pendingResults.push_back(std::move(request));
    Store();
    const auto client = Hexling::Unity::VuPlayFabClient::last();
    if (!client || !client->isLoggedIn()) {
        VuLogger::Debug("PVP", "Calc Not Called.");
        return;
    }
    SendPendingResults();
}

// The oldest kept result goes out; an answer (whatever it says) retires it, a failed call
// keeps it for the next try.
void PlayerRanking::SendPendingResults() {
    // One report at a time: while A is in flight, a Calc that appends B stops here, and A's answer
    // callback then sends B. Two calls at once would both send the front entry.
    if (m_resultInFlight || m_pendingResults.empty()) return;
    const auto client = Hexling::Unity::VuPlayFabClient::last();
    if (!client || !client->isLoggedIn()) return;
    m_resultInFlight = true;
    // The callback may run after this object has gone, so it locks this weak reference and reads
    // the flag before it touches a member.
    const auto alive = std::weak_ptr<bool>(m_alive);
    Engine::Routine call = client->ExecuteCloudScriptAsync(
        "PVPRecordResult050New", Hexling::Server::ToJson(m_pendingResults.front()), true, [this, alive](const auto& result, const auto& error) {
            const auto live = alive.lock();
            if (!live || !*live) return;
            m_resultInFlight = false;
            // Nothing is resent from here. The in-flight flag is already cleared and the entry is
            // still at the front, so the next call to SendPendingResults sends the same report
            // again.
            if (error) {
                VuLogger::Debug("PVP", error->GenerateErrorReport());
                VuEvents::DispatchEvent(EVENT_RANKING_ERROR);
                return;
            }
            // Calc appends at the back, so the front entry is still the one just answered. It has
            // to go before the SendPendingResults below, or the same match would be reported
            // twice.
            if (!m_pendingResults.empty()) m_pendingResults.erase(m_pendingResults.begin());
            Store();
            if (result && !result->FunctionResult.is_null()) CalcResult(result->FunctionResult);
            SendPendingResults();
        });
    PlayFabControl::Instance().StartCoroutine(std::move(call), "PVPRecordResult050New");
}

// Applies one answer to the ranking state. An answer that does not read is thrown to the catch
// below, which logs it and raises EVENT_RANKING_ERROR; the report has left the pending list by
// then and is not sent again.
void PlayerRanking::CalcResult(const nlohmann::json& functionResult) {
    try {
        Server::PVPRecordResultResponse answer;
        if (!ReadResult(functionResult, answer)) throw std::runtime_error("[PlayerRanking] The match result answer does not read");
        // The backend recorded nothing (no such match being played): nothing to apply.
        if (!answer.complete) {
            VuLogger::LogWarning("PVP", "[PlayerRanking] The backend recorded no result for this match");
            return;
        }
        leagueInfo.winStreak = answer.WinStreak;
        leagueInfo.streakTimer = answer.StreakTimer;
        ApplyEnergy(answer.Energy, answer.NextAdd);
        // Taken before ranking is overwritten: going from 1200 to 1185 gives a delta of -15, while
        // the other order would always give 0.
        delta = answer.ranking - ranking;
        ranking = answer.ranking;
        VuLogger::Debug("PVP", "New Player Ranking " + std::to_string(ranking));
        leagueInfo.wins = answer.leagueWins;
        leagueInfo.rank = answer.leagueRanking;
        leagueInfo.league = answer.league;
        leagueInfo.ChallengesPlayed = answer.ChallengeCount;
        Store();
        // Shard rewards do not depend on a rank-up, so they are announced before the return below.
        if (!answer.ShardRewards.empty()) VuEvents::DispatchEvent(EVENT_SHARD_REWARDS, answer.ShardRewards);
        if (!answer.rankedUp) return;
        if (!answer.rewards.empty()) {
            leaderBoardInfo.LeagueRankingName = answer.Leaderboard;
            VuEvents::DispatchEvent(EVENT_MY_STAGE_REWARDS, answer.rewards);
            // Appended, not assigned, so rewards still waiting in the list are granted along with
            // the new ones. With one waiting and two in the answer, three are granted, while
            // EVENT_MY_STAGE_REWARDS above carries just the two.
            leagueInfo.claimableRewards.insert(leagueInfo.claimableRewards.end(), answer.rewards.begin(), answer.rewards.end());
        }
        // Granted once: the pending list is emptied before the save that follows the grant,
        // so neither a later answer nor a reload grants it again.
        std::vector<VuReward> granted = std::move(leagueInfo.claimableRewards);
        leagueInfo.claimableRewards.clear();
        if (const auto profile = PlayerInfo::Get())
            for (const auto& reward : granted) profile->AwardReward(reward);
        Store();
        if (Hexling::Core::Serialization::VuSaveSystem::exists()) Hexling::Core::Serialization::VuSaveSystem::instance()->Save();
        // Passes the local granted list, since claimableRewards is empty by now.
        VuEvents::DispatchEventWithNamedParameters("PVPRankChange", EVENT_RANK_UP_REWARD, granted, EVENT_RANKING_GOT_NEW_RANK, leagueInfo.league,
                                                   PARAM_LEAGUE_REFERENCE_NAME, answer.LeagueName);
    } catch (const std::exception& failure) {
        VuLogger::LogException(failure);
        VuEvents::DispatchEvent(EVENT_RANKING_ERROR);
    }
}

// ---- handlers ----------------------------------------------------------------------

void PlayerRanking::RegisterHandlers() {
    const auto alive = std::weak_ptr<bool>(m_alive);
    // Puts a liveness check in front of the handler and keeps the registration in m_handlers. When
    // the object has gone, done() is still called, so the operation is completed instead of left
    // open.
    auto serve = [this, alive](SERVER_OP op, auto&& handler) {
        m_handlers.push_back(PlayFabControl::RegisterHandler(
            op, [alive, handler = std::forward<decltype(handler)>(handler)](const ServerOperation& operation, PlayFabControl::Completion done) {
                const auto live = alive.lock();
                if (!live || !*live) return done();
                handler(operation, done);
            }));
    };
    serve(SERVER_OP::PVP_EnterMatch, [this, alive](const ServerOperation& op, PlayFabControl::Completion done) {
        // The pointer is null when the operation carries no request of this type; a default
        // request is sent then.
        const auto* request = op.request<Server::EnterPVPRequest>();
        const Server::EnterPVPRequest body = request ? *request : Server::EnterPVPRequest{};
        RankingCalls::Run(
            "DoEnterPVP", Hexling::Server::ToJson(body), "DoEnterPVP",
            [this, alive](const nlohmann::json& result) {
                if (const auto live = alive.lock(); !live || !*live) return;
                Server::EnterPVPResponse answer;
                if (!ReadResult(result, answer)) return;
                leagueInfo.streakTimer = answer.StreakTimer;
                leagueInfo.winStreak = answer.WinStreak;
                battleSeed = answer.BattleSeed;
                // An Energy of -1 is not passed on, so the advert-watch client keeps what it has;
                // 0 is passed on as a real count.
                if (answer.Energy != -1) ApplyEnergy(answer.Energy, answer.NextAdd);
                Store();
                VuEvents::DispatchEvent(EVENT_ENTER_PVP_MATCH, answer.CanPlay);
            },
            done, [] { VuEvents::DispatchEvent(EVENT_RANKING_ERROR); });
    });
    serve(SERVER_OP::PVP_PlayingMatch, [this, alive](const ServerOperation& op, PlayFabControl::Completion done) {
        const auto* request = op.request<Server::PlayingPVPRequest>();
        RankingCalls::Run("PlayingPVP", Hexling::Server::ToJson(request ? *request : Server::PlayingPVPRequest{}), "PlayingPVP",
                          [this, alive](const nlohmann::json& result) {
                              if (const auto live = alive.lock(); !live || !*live) return;
                              Server::PlayingPVPResponse answer;
                              if (!ReadResult(result, answer)) return;
                              if (answer.Energy != -1) ApplyEnergy(answer.Energy, answer.NextAdd);
                              VuEvents::DispatchEvent(EVENT_PLAYING_PVP_MATCH, answer.CanPlay);
                          },
                          done);
    });
    // The answer is ignored and no member is touched, so this handler captures nothing.
    serve(SERVER_OP::PLR_PVPUpdateDeckPower, [](const ServerOperation&, PlayFabControl::Completion done) {
        RankingCalls::Run("UpdateDeckPower", Hexling::Server::ToJson(Server::PVPUpdateDeckPowerRequest{}), "UpdateDeckPower", [](const nlohmann::json&) {}, done);
    });
    RegisterLeagueHandlers();
}

}  // namespace Zeph
