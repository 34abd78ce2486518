#pragma once
// PlayerRanking: the player's PvP ranking client and the holder of the league state. One per
// run, reached through `PlayerRanking::Get()`, which builds it from the profile's stored
// record "pvpPlayerRanking" on first use and writes its stored form back into the profile
// after every change, so the profile's next save carries it.
//
// Its calls go through the server operation queue (the handlers are registered while the
// object lives), except the match result, the league-active probe and the statistics read,
// which are direct. Answers fill `leagueInfo` and raise the events the PvP screens listen to.
//
// Construction reads the leaderboard names and the retry limit from the live-ops statement
// and resolves the server status, but only once the module loader has finished loading, so
// a ranking restored during the save load starts no network refresh mid-load. Results that
// could not be sent (logged out, no answer) are kept and sent before the next one.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/base/DateTime.h"
#include "core/base/Version.h"
#include "engine/frame/Routine.h"
#include "engine/object/Signal.h"
#include "profile/ProfileSeams.h"
#include "pvp/ranking/PVPLeagueData.h"
#include "pvp/operations/PlayFabControl.h"
#include "pvp/operations/ServerUpdateMarker.h"

namespace Zeph {

class PlayerRanking : public IProfilePvpRanking {
public:
    static constexpr double UPDATE_WITH_SERVER_MY_SEASON_END_REWARDS_TIME = 300.0;
    static constexpr double UPDATE_WITH_SERVER_WHEN_SEASON_END_TIME = 200.0;
    static constexpr const char* EVENT_CLIENT_TO_OLD = "rankingClientToOld";
    static constexpr const char* EVENT_RANKING_GOT_LEADERBOARD = "ranking_got_leaderboard";
    static constexpr const char* EVENT_RANKING_ERROR = "ranking_error";
    static constexpr const char* EVENT_RANKING_GOT_NEW_RANK = "ranking_new_rank";
    static constexpr const char* EVENT_RANK_UP_REWARD = "rankUpReward";
    static constexpr const char* EVENT_ENTER_PVP_MATCH = "enterPvpMatch";
    static constexpr const char* EVENT_PLAYING_PVP_MATCH = "playingPvpMatch";
    static constexpr const char* EVENT_ALL_LEAGUE_REWARD_INFO = "rankingAllLeagueRewardInfo";
    static constexpr const char* EVENT_LEAGUE_REWARD_INFO = "rankingLeagueRewardInfo";
    static constexpr const char* EVENT_MY_STAGE_REWARDS = "rankingStageRewards";
    static constexpr const char* EVENT_SEASON_LEADERBOARD_REWARDS = "rankingSeasonLeaderboard";
    static constexpr const char* EVENT_SEASON_LEAGUE_REWARDS = "rankingSeasonLeague";
    static constexpr const char* EVENT_MY_SEASON_REWARDS = "rankingMySeasonRewards";
    static constexpr const char* PARAM_LEADERBOARD_REWARDS = "leaderboardRewards";
    static constexpr const char* PARAM_LEAGUE_REWARDS = "leagueRewards";
    static constexpr const char* PARAM_LEAGUE_APPEARANCE = "leagueAppearance";
    static constexpr const char* PARAM_LEAGUE_REFERENCE_NAME = "leagueReferenceName";
    static constexpr const char* PARAM_LEAGUE_BOARD_PLACEMENT = "leagueLeaderboardPlacement";
    static constexpr const char* PARAM_LEAGUE_INDEX = "leagueIndex";
    static constexpr const char* EVENT_WINS_PER_STAGE = "rankingWinsPerStage";
    static constexpr const char* EVENT_PER_MATCH_REWARDS = "rankingPerMatchRewards";
    static constexpr const char* EVENT_SEASONS_ENDS = "rankingSeasonEnds";
    static constexpr const char* EVENT_EOS_REWARDS_FOR_STAGE = "rankingEOSRewardsInfo";
    static constexpr const char* PARAM_LEADERBOARD_EOS_INFO = "eosInfo";
    static constexpr const char* EVENT_LEAGUE_ACTIVE = "rankingLeagueActive";
    static constexpr const char* EVENT_SERVER_STATUS_UPDATED = "serverStatusUpdated";
    static constexpr const char* PARAM_PVP_SERVER_STATUS = "pvpServerStatus";
    static constexpr const char* PARAM_CALENDAR_SERVER_STATUS = "calendarServerStatus";
    static constexpr const char* EVENT_LADDER_GET = "ladderGet";
    static constexpr const char* EVENT_LADDER_GET_PLAYER = "ladderGetPlayer";
    static constexpr const char* EVENT_GOT_TOP100 = "gotTop100LastEvent";
    static constexpr const char* EVENT_COMPLETED_SHARDS = "completedShardsEvents";
    static constexpr const char* EVENT_SHARD_REWARDS = "pvpMatchRewards";
    static constexpr const char* EVENT_POSSIBLE_SHARD_LIST = "pvpMatchPossibleShards";
    static constexpr const char* EVENT_SHARD_LIST = "pvpShardList";
    static constexpr const char* TITLE_DATA_MINIMUM_VERSION = "minimumPVPVersion";
    static constexpr const char* TITLE_DATA_PREFERRED_VERSION = "preferredPVPVersion";
    static constexpr const char* STAT_CHALLENGES = "DailyChallengeCount";
    static constexpr const char* SAVE_KEY = "pvpPlayerRanking";
    static constexpr float STATUS_POLL_TIMEOUT_SECONDS = 15.0f;   // the league-active probe's longest wait
    static constexpr int LEAGUE_ACTIVE_ATTEMPTS = 3;

    PlayerRanking();
    ~PlayerRanking() override;
    PlayerRanking(const PlayerRanking&) = delete;
    PlayerRanking& operator=(const PlayerRanking&) = delete;

    static PlayerRanking& Get();                                       // the run's ranking; built from the profile's record on first use
    static void Reset();                                               // drops it (a new profile, a test)
    static void Release();                                             // forgets it; destroyed at the next flush of released singletons (the soft reset's purge)
    static void InstallProfileSource();                                // the profile's `playerRanking` makes it on first read
    static void ReleaseProfileSource();

    // ---- stored form ----
    nlohmann::json ToJson() const;                                     // every public field, as saved
    void Restore(const nlohmann::json& stored);                        // the stored members over this object
    void Store() const;                                                // into the profile's record

    // ---- state ----
    Server::ServerStatus pvpServerStatus() const { return m_pvpServerStatus; }
    Server::ServerStatus calendarServerStatus() const { return m_calendarServerStatus; }
    const std::optional<Hexling::Core::Version>& serverPreferredGameVersion() const { return m_serverPreferredGameVersion; }
    const std::string& RankingName() const { return leaderBoardInfo.RankingName; }
    const std::string& LeagueRankingName() const { return leaderBoardInfo.LeagueRankingName; }
    const std::string& WinsName() const { return leaderBoardInfo.WinsName; }
    const std::string& LosesName() const { return leaderBoardInfo.LosesName; }
    bool Waiting() const { return waiting; }
    void SetWinStreak(int streak) { leagueInfo.winStreak = streak; }
    int GetWinStreak() const { return leagueInfo.winStreak; }
    void SetStreakTimer(std::int64_t timer) { leagueInfo.streakTimer = timer; }
    Hexling::Core::DateTime GetStreakTimer() const;                    // the lapse time (UTC); ten minutes from now when none
    bool StreakTimerValid() const { return leagueInfo.streakTimer != 0; }
    bool haveServerEnds() const { return m_haveServerEnds; }
    Hexling::Core::DateTime serverEnds() const { return m_serverEnds; }
    Hexling::Core::DateTime serverTime() const { return m_serverTime; }
    const std::vector<Server::PVPRecordResultRequest>& pendingResults() const { return m_pendingResults; }

    // ---- match calls ----
    void DoEnterPVP(std::string opponent, bool isChallengeMatch);      // queues "DoEnterPVP"; an error raises "ranking_error"
    void PlayingPVP(std::string opponent, bool isChallengeMatch);      // queues "PlayingPVP"
    const std::string& GetLastOpponent() const { return leagueInfo.lastOpponent; }
    bool GetPvpType() const { return leagueInfo.isPVPChallenge; }
    // Reports a finished battle (direct); kept when it cannot be sent. A forfeit (the player gave
    // up, or a skip ran past its time limit) is a loss the backend records without replaying it.
    void Calc(bool isWin, std::string otherPlayer, bool isChallenge, bool isForfeit = false);
    void SendPendingResults();                                         // the oldest kept result, when logged in and none is in flight
    void PVPUpdateDeckPower();                                         // queues "UpdateDeckPower"
    void PVPUpdateDeckPower(int powerLevel) override;                  // the profile's report after a matchmaking upload
    void ResetRetriesCounter() { leagueInfo.Retries = 0; }
    void IncreaseRetriesCount() { ++leagueInfo.Retries; }
    bool ForceBot() const { return leagueInfo.RetryCount < leagueInfo.Retries; }

    // ---- league, season, ladder and shard calls ----
    void GetLeagueWinsPerStage();
    void GetLeagueAllRewards();
    void GetLeagueRewardsCurrent();
    void GetLeagueRewardsForSeason();
    void GetWhenSeasonEnds();                                          // throttled 200 s while the season has not ended
    void GetLeaguePerMatchRewards();
    void GetMyLeagueSeasonEndRewards();                                // throttled 300 s; its answer grants and saves
    // Grants the season's leaderboard and league rewards and saves: the answer that carries
    // them is the season's one claim, so nothing waits for a screen to show them.
    void GrantSeasonRewards(const std::vector<Hexling::Core::VuReward>& leaderboardRewards,
                            const std::vector<Hexling::Core::VuReward>& leagueRewards);
    void GetEndOfSeasonLeagueRewardsFor(int stage);
    void GetLeagueStageRewardsForSeason();
    void GetLeagueRewardsAroundStage(int stage);
    void GetTop100(int howManyToGet);
    void SetOwnedAndUnowned();                                         // the paragon lists for shard drops
    void SetShardList(std::vector<std::string> owned, std::vector<std::string> notOwned, bool reset);
    void SetShardList(const std::vector<Hexling::Core::VuReward>& owned, const std::vector<Hexling::Core::VuReward>& notOwned, bool reset);
    void GetLadder(int size);
    void GetLadderPlayer(std::string playFabId);
    void DebugEndMySeason(bool dryRun, int myPosition, int myLeague); // queued; the backend refuses it for ordinary players
    void TestEndOfSeason(int forcePosition, int forceLeague);         // direct; the backend refuses it for ordinary players
    void GetOpponents();                                               // the leaderboard around the player (direct); errors raise "ranking_error"

    // ---- server status and statistics ----
    void RefreshServerStatus(std::function<void()> callback);
    Engine::Routine AsyncPollServerForStatus(std::function<void()> callback);
    void GetIfLeagueActive(std::function<void(std::optional<bool>)> callback);   // none: the probe failed
    void GetPlayerStatistics();

    PVPLeagueData leagueInfo;
    LeaderboardData leaderBoardInfo;
    int ranking = 0;
    int delta = 0;
    bool waiting = true;
    int battleSeed = 0;                 // the seed the backend handed out with the last entered match
    int lastSeasonRewardsSeen = 0;      // the last season whose end rewards were reported

private:
    void RegisterHandlers();
    void RegisterLeagueHandlers();
    void ReadLiveOps();
    void StartInitialRefreshAfterLoad();
    void InitialRefresh();
    void Queue(Hexling::Server::SERVER_OP op);
    template <class Request>
    void Queue(Hexling::Server::SERVER_OP op, Request request) {
        Hexling::Server::PlayFabControl::Instance().Add(Hexling::Server::ServerOperation(op, std::move(request)));
    }
    void CalcResult(const nlohmann::json& functionResult);
    void ApplyEnergy(int energy, std::int64_t nextAdd) const;

    Server::ServerStatus m_pvpServerStatus = Server::ServerStatus::resolving;
    Server::ServerStatus m_calendarServerStatus = Server::ServerStatus::resolving;
    std::optional<Hexling::Core::Version> m_serverPreferredGameVersion;
    std::optional<int> m_liveOpsRetryCount;   // the statement's "PvpRetryCount", when it had a readable one
    std::unique_ptr<Hexling::Server::ServerUpdateMarker> getRewardsMarker;
    std::unique_ptr<Hexling::Server::ServerUpdateMarker> whenSeasonEnds;
    bool m_haveServerEnds = false;
    Hexling::Core::DateTime m_serverEnds;
    Hexling::Core::DateTime m_serverTime;
    std::vector<Server::PVPRecordResultRequest> m_pendingResults;
    bool m_resultInFlight = false;
    std::vector<Engine::Subscription> m_handlers;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace Zeph
