// Statistic submissions and the four leaderboard kinds, each cached whole.
#include "backend/client/VuPlayFabClient.h"
#include "backend/client/VuPlayFabClientLog.h"
#include "core/base/VuLogger.h"

namespace Hexling::Unity {

using namespace PlayFab::ClientModels;
using Core::VuLogger;

// Sends one score or fetches one page of ranking entries. Each operation builds a request, passes
// it to Frame with a success and a failure handler, and returns the resulting routine. On success
// a fetch overwrites its own member of the client before it runs the caller's callback, so the
// callback already finds the new entries there. On failure the handler built by Failure logs and
// calls the same callback with an empty result and the error, and the members keep their earlier
// entries.
Engine::Routine VuPlayFabClient::SubmitScoreAsync(std::string leaderboardName, int score, SubmitScoreCallback callback) {
    UpdatePlayerStatisticsRequest request;
    request.Statistics.push_back(StatisticUpdate{std::move(leaderboardName), score, std::nullopt});
    return Frame<UpdatePlayerStatisticsResult>(
        shared_from_this(), "UpdatePlayerStatistics", std::move(request),
        [callback](const UpdatePlayerStatisticsResult& result) {
            VuLogger::Log(kCategory, "[VuPlayFabClient] Score submitted");
            if (callback) callback(result, std::nullopt);
        },
        Failure(callback, "[VuPlayFabClient]Score failed to submit. Error {0}, \"{1}\""));
}

Engine::Routine VuPlayFabClient::GetLeaderboardAsync(std::string leaderboardName, int startingPosition, int maxCount, std::optional<int> leaderboardVersion,
                                                     GetLeaderboardCallback callback) {
    // The success handler captures self as an owning pointer, so the client still exists when the
    // answer arrives and its member is written. shared_from_this needs a client already owned by a
    // shared_ptr and throws std::bad_weak_ptr otherwise.
    auto self = shared_from_this();
    return Frame<GetLeaderboardResult>(
        self, "GetLeaderboard", GetLeaderboardRequest{std::move(leaderboardName), startingPosition, maxCount, leaderboardVersion},
        [self, callback](const GetLeaderboardResult& result) {
            VuLogger::Log(kCategory, "[VuPlayFabClient] Leaderboard data retrieved");
            // The page replaces the former one and is not merged with it: after a request for 10
            // entries from position 0 and another for 10 from position 10, only the second page is
            // held. The board's name is not stored beside it.
            self->m_leaderboard = result.Leaderboard;
            if (callback) callback(result, std::nullopt);
        },
        Failure(callback, "[VuPlayFabClient] Failed to retrieve leaderboard. Error {0}, \"{1}\""));
}

Engine::Routine VuPlayFabClient::GetLeaderboardAroundPlayerAsync(std::string leaderboardName, int maxCount, std::optional<int> leaderboardVersion,
                                                                 GetLeaderboardAroundPlayerCallback callback) {
    auto self = shared_from_this();
    // callback is copied, not moved, into both handlers: the order in which arguments are
    // evaluated is unspecified, so a move into one could leave the other with an empty function.
    return Frame<GetLeaderboardAroundPlayerResult>(
        self, "GetLeaderboardAroundPlayer", GetLeaderboardAroundPlayerRequest{std::move(leaderboardName), maxCount, leaderboardVersion, std::nullopt},
        [self, callback](const GetLeaderboardAroundPlayerResult& result) {
            VuLogger::Log(kCategory, "[VuPlayFabClient] Leaderboard data around player retrieved");
            self->m_leaderboardAroundUser = result.Leaderboard;
            if (callback) callback(result, std::nullopt);
        },
        Failure(callback, "[VuPlayFabClient] Failed to retrieve leaderboard around player. Error {0}, \"{1}\""));
}

Engine::Routine VuPlayFabClient::GetFriendLeaderboardAsync(std::string leaderboardName, int startingPosition, int maxCount,
                                                           std::optional<int> leaderboardVersion, bool includeFacebookFriends, bool includeSteamFriends,
                                                           GetFriendLeaderboardCallback callback) {
    auto self = shared_from_this();
    // The fields are filled by position, in an order unlike the parameters': the version comes
    // last here, after the two flags. Swapping the two ints or the two bools would still compile.
    GetFriendLeaderboardRequest request{std::move(leaderboardName), startingPosition, maxCount, includeFacebookFriends, includeSteamFriends, leaderboardVersion};
    return Frame<GetLeaderboardResult>(
        self, "GetFriendLeaderboard", std::move(request),
        [self, callback](const GetLeaderboardResult& result) {
            VuLogger::Log(kCategory, "[VuPlayFabClient] Friend Leaderboard data retrieved");
            // The answer type is the one GetLeaderboardAsync gets, so it is the separate member
            // that keeps friend entries apart from the general ones.
            self->m_friendLeaderboard = result.Leaderboard;
            if (callback) callback(result, std::nullopt);
        },
        Failure(callback, "[VuPlayFabClient] Failed to retrieve friend leaderboard. Error {0}, \"{1}\""));
}

Engine::Routine VuPlayFabClient::GetFriendLeaderboardAroundPlayerAsync(std::string leaderboardName, int maxCount, std::optional<int> leaderboardVersion,
                                                                       bool includeFacebookFriends, bool includeSteamFriends,
                                                                       GetFriendLeaderboardAroundPlayerCallback callback) {
    auto self = shared_from_this();
    GetFriendLeaderboardAroundPlayerRequest request{std::move(leaderboardName), maxCount, includeFacebookFriends, includeSteamFriends, leaderboardVersion,
                                                    std::nullopt};
    return Frame<GetFriendLeaderboardAroundPlayerResult>(
        self, "GetFriendLeaderboardAroundPlayer", std::move(request),
        [self, callback](const GetFriendLeaderboardAroundPlayerResult& result) {
            VuLogger::Log(kCategory, "[VuPlayFabClient] Friend Leaderboard around player data retrieved");
            self->m_friendLeaderboardAroundUser = result.Leaderboard;
            if (callback) callback(result, std::nullopt);
        },
        Failure(callback, "[VuPlayFabClient] Failed to retrieve friend leaderboard around player. Error {0}, \"{1}\""));
}

} // namespace Hexling::Unity
