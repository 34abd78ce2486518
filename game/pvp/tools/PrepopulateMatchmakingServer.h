#pragma once
// PrepopulateMatchmakingServer: an operator tool that refreshes the matchmaking statistics of
// many accounts. It collects account ids (the fake users of the internal title data
// "fakeUsers", then the members of one player segment), and for each in turn reads its
// uploaded "PVP-Deck" and its "league" statistic, recomputes the deck power with the game's
// card rules and the league power from "leaguePerStageInfo", and writes both statistics.
// The title id, segment id and server secret are settings given to the component (never
// built in); one backend call is in flight at a time. Operator builds only; main thread.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/json/JsonRecord.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/frame/Routine.h"
#include "services/backend/PlayFabError.h"

namespace Zeph::Server {

class PrepopulateMatchmakingServer : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    struct LeagueMatchmakingRules {
        bool BotsOnly = false;
        bool IgnoreHistory = false;
        int MinLeaguePower = 0;
        int MaxLeaguePower = 0;
        int LeagueLossValue = 0;
    };
    struct LeagueInfo {
        int id = 0;
        std::string name;
        LeagueMatchmakingRules MatchMaking;
    };

    std::string deckPowerStatistic;
    std::string opponentPowerStatistic;
    std::string titleID;        // settings of the tool scene
    std::string segmentID;
    std::string serverSecret;
    std::vector<std::string> usersToPopulate;
    std::vector<LeagueInfo> leagues;
    bool finished = false;      // the run has refreshed every collected account

    Engine::Routine Run();                                                          // the whole run; started by Start
    void FindFreelanceBots(std::function<void()> callback);
    void FindUsersFromSegment(std::string segment, std::function<void(const std::vector<std::string>&)> callback);
    void PartiallyFindUsersFromSegment(std::string segment, std::optional<std::string> continuationToken,
                                       std::function<void(const std::optional<std::string>&)> callbackWithContinuationToken);
    Engine::Routine AsyncRepopulateUsersInServer();
    void RepopulateUserInServer(std::string playFabID, std::function<void()> callback);
    static void HandleError(const PlayFab::PlayFabError& error, const std::string& actionBeingPerformed);
    static int LeaguePower(const std::vector<LeagueInfo>& leagues, int league);     // 100 at least

protected:
    void Start() override;
};

ZEPH_JSON_RECORD(PrepopulateMatchmakingServer::LeagueMatchmakingRules, BotsOnly, IgnoreHistory, MinLeaguePower, MaxLeaguePower, LeagueLossValue)
ZEPH_JSON_RECORD(PrepopulateMatchmakingServer::LeagueInfo, id, name, MatchMaking)

}  // namespace Zeph::Server
