/*
 * Plain data with default values, each struct paired with a JSON field list; the one piece of
 * behaviour is stamping a request with the client version. A request travels as the "request"
 * entry of a ServerOperation and can be fetched back by its exact type. ReadResult fills the
 * response records, and a member missing from the answer keeps its default, so the defaults decide
 * what an incomplete answer means. The reward, appearance and PlayerLeaderboardEntry records are
 * also held in PVPLeagueData, which makes their member names part of the save format.
 */
#pragma once
// The bodies of the game's PvP, ladder, league and season cloud functions: request records
// handed to the backend as the function parameter, response records read from the function
// result. Every request carries the running game's version as "x.y.z". The opponent record
// (also the uploaded deck format) is the profile's `Zeph::Server::PVPOpponent`.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/json/JsonRecord.h"
#include "persistence/economy/VuReward.h"
#include "profile/PVPOpponent.h"

namespace Zeph::Server {

using Hexling::Core::VuReward;

// PlayerRanking::ToJson writes this to the save as its number, though Restore does not read it
// back. InitialRefresh goes ahead on online and on no other value.
enum class ServerStatus : std::int32_t {
    online = 0,
    resolving = 1,
    deviceOffline = 100,
    deviceBanned = 101,
    gameOutOfDate = 102,
    downForMaintanence = 200,
    unknown = 201,
};
const char* ServerStatusName(ServerStatus status);

// Success is the one positive code, failures are negative, and 0 names nothing. The numbers do not
// carry over to LadderGetPlayerStatus: -1 is InvalidPlayerInTop100 here but InvalidBadArguments
// there, so compare a status with its own enum.
enum class LadderGetStatus : std::int32_t {
    ClientToOld = -99,
    InvalidLeagueIsReseting = -3,
    InvalidBadArguments = -2,
    InvalidPlayerInTop100 = -1,
    Success = 1,
};

enum class LadderGetPlayerStatus : std::int32_t {
    ErrorOutdatedClient = -99,
    ErrorAskingForThisPlayersDeck = -5,
    ErrorLeagueIsReseting = -4,
    InvalidParagon = -3,
    FailedToGetDeck = -2,
    InvalidBadArguments = -1,
    Success = 1,
};

// The same number as ClientToOld and ErrorOutdatedClient above. Being a plain int, it also
// compares directly with a status that is no enum, such as Top100Response::Status.
constexpr int kStatusClientTooOld = -99;

// ---- requests ----------------------------------------------------------------

class ServerBaseRequest {
public:
    // Set on construction, so a derived request has its version without the caller filling it. A
    // request read from the save is constructed first too: the running version stands unless the
    // stored JSON brings its own.
    ServerBaseRequest() : clientVersion(ClientVersionText()) {}
    std::string clientVersion;
};
ZEPH_JSON_RECORD(ServerBaseRequest, clientVersion)

struct EnterPVPRequest : ServerBaseRequest {
    bool isChallenge = false;
    std::string opponentID;
    // Unset is a different state from a default-constructed PVPOpponent; whoever builds the
    // request must assign the deck for one to be sent.
    std::optional<PVPOpponent> deck;   // the deck the player attacks with; the backend checks it and replays the result with it
};
ZEPH_JSON_RECORD_DERIVED(EnterPVPRequest, ServerBaseRequest, isChallenge, opponentID, deck)

struct PlayingPVPRequest : ServerBaseRequest {
    bool isChallenge = false;
    std::string opponentID;
};
ZEPH_JSON_RECORD_DERIVED(PlayingPVPRequest, ServerBaseRequest, isChallenge, opponentID)

struct PVPRecordResultRequest : ServerBaseRequest {
    // The client's claim. PVPRecordResultResponse::isWin is the server's finding and may differ
    // from it.
    bool isWin = false;
    bool isChallenge = false;
    std::string opponentID;
    int battleSeed = 0;   // the seed the server handed out for this match; the result is replayed from it
    bool isForfeit = false;   // the player gave up (or the skip ran past its limit): a loss, not replayed
};
// Results waiting to be sent are also saved in this form, under "pendingResults", so renaming a
// member affects existing saves as well as the backend. Restore reads the entries one by one: an
// unreadable entry is dropped and the rest are kept, and an entry without isForfeit counts as no
// forfeit.
ZEPH_JSON_RECORD_DERIVED(PVPRecordResultRequest, ServerBaseRequest, isWin, isChallenge, opponentID, battleSeed, isForfeit)

struct PVPUpdateDeckPowerRequest : ServerBaseRequest {};
// A request with no fields of its own still needs its own type. ServerOperation::request matches
// the stored type exactly, so asking for LeagueActiveRequest, or even ServerBaseRequest, when this
// one was queued gives nullptr.
ZEPH_JSON_RECORD_DERIVED(PVPUpdateDeckPowerRequest, ServerBaseRequest)

struct LadderGetRequest : ServerBaseRequest { int Size = 0; };
ZEPH_JSON_RECORD_DERIVED(LadderGetRequest, ServerBaseRequest, Size)
struct LadderGetPlayerRequest : ServerBaseRequest { std::string PlayFabId; };
ZEPH_JSON_RECORD_DERIVED(LadderGetPlayerRequest, ServerBaseRequest, PlayFabId)
struct Top100Request : ServerBaseRequest { int Count = 0; };
ZEPH_JSON_RECORD_DERIVED(Top100Request, ServerBaseRequest, Count)

struct LeagueGetWinsNeededPerStageRequest : ServerBaseRequest {};
ZEPH_JSON_RECORD_DERIVED(LeagueGetWinsNeededPerStageRequest, ServerBaseRequest)
struct LeagueGetLeagueAllRewardsRequest : ServerBaseRequest {};
ZEPH_JSON_RECORD_DERIVED(LeagueGetLeagueAllRewardsRequest, ServerBaseRequest)
struct LeagueGetCurrentStageRewardsRequest : ServerBaseRequest {};
ZEPH_JSON_RECORD_DERIVED(LeagueGetCurrentStageRewardsRequest, ServerBaseRequest)
struct LeagueGetRewardsForStageRequest : ServerBaseRequest { int stage = 0; };
ZEPH_JSON_RECORD_DERIVED(LeagueGetRewardsForStageRequest, ServerBaseRequest, stage)
struct LeagueGetRewardsForSeasonRequest : ServerBaseRequest {};
ZEPH_JSON_RECORD_DERIVED(LeagueGetRewardsForSeasonRequest, ServerBaseRequest)
struct LeagueGetStageRewardsForSeasonRequest : ServerBaseRequest {};
ZEPH_JSON_RECORD_DERIVED(LeagueGetStageRewardsForSeasonRequest, ServerBaseRequest)
struct LeagueGetPerMatchRewardsRequest : ServerBaseRequest {};
ZEPH_JSON_RECORD_DERIVED(LeagueGetPerMatchRewardsRequest, ServerBaseRequest)
struct LeagueGetMySeasonRewardsRequest : ServerBaseRequest {};
ZEPH_JSON_RECORD_DERIVED(LeagueGetMySeasonRewardsRequest, ServerBaseRequest)
struct LeagueGetSeasonEndRewardsForRequest : ServerBaseRequest { int stage = 0; };
ZEPH_JSON_RECORD_DERIVED(LeagueGetSeasonEndRewardsForRequest, ServerBaseRequest, stage)
struct LeagueGetWhenSeasonEndsRequest : ServerBaseRequest {};
ZEPH_JSON_RECORD_DERIVED(LeagueGetWhenSeasonEndsRequest, ServerBaseRequest)
struct LeagueActiveRequest : ServerBaseRequest {};
ZEPH_JSON_RECORD_DERIVED(LeagueActiveRequest, ServerBaseRequest)
struct SetShardListRequest : ServerBaseRequest {
    bool Reset = false;
    std::vector<std::string> Owned;
    std::vector<std::string> NotOwned;
};
ZEPH_JSON_RECORD_DERIVED(SetShardListRequest, ServerBaseRequest, Reset, Owned, NotOwned)
struct TestEndOfSeasonRequest : ServerBaseRequest {
    int ForcePosition = 0;
    int ForceLeague = 0;
};
ZEPH_JSON_RECORD_DERIVED(TestEndOfSeasonRequest, ServerBaseRequest, ForcePosition, ForceLeague)
struct DebugEndMySeasonRequest : ServerBaseRequest {
    int Write = 0;
    int Position = 0;
    int League = 0;
};
ZEPH_JSON_RECORD_DERIVED(DebugEndMySeasonRequest, ServerBaseRequest, Write, Position, League)
struct CompletedShardsRequest : ServerBaseRequest { std::vector<std::string> List; };
ZEPH_JSON_RECORD_DERIVED(CompletedShardsRequest, ServerBaseRequest, List)
struct RewardShardListRequest : ServerBaseRequest {};
ZEPH_JSON_RECORD_DERIVED(RewardShardListRequest, ServerBaseRequest)
struct AllowShardRequest : ServerBaseRequest { std::vector<std::string> List; };
ZEPH_JSON_RECORD_DERIVED(AllowShardRequest, ServerBaseRequest, List)

// ---- league reward records ---------------------------------------------------

struct Appearance {
    std::string rewardTitleLoc;
    std::string trophyName;
    std::string chestName;
    std::string prefab;
    std::string bundle;
    std::string backgroundImage;
};
ZEPH_JSON_RECORD(Appearance, rewardTitleLoc, trophyName, chestName, prefab, bundle, backgroundImage)

struct LeagueStageReward {
    // The reward records here differ in their key: stage, rank, league or after. The key's name is
    // what the JSON is matched on, so an entry that lacks it still reads, with the key left at 0.
    int stage = 0;
    std::vector<VuReward> reward;
    Appearance appearance;
};
ZEPH_JSON_RECORD(LeagueStageReward, stage, reward, appearance)
struct LeagueSeasonReward {
    int rank = 0;
    std::vector<VuReward> reward;
    Appearance appearance;
};
ZEPH_JSON_RECORD(LeagueSeasonReward, rank, reward, appearance)
struct LeagueLeagueSeasonReward {
    int league = 0;
    std::vector<VuReward> reward;
    Appearance appearance;
};
ZEPH_JSON_RECORD(LeagueLeagueSeasonReward, league, reward, appearance)
struct LeagueRewardPerMatch {
    int after = 0;
    std::vector<VuReward> reward;
};
ZEPH_JSON_RECORD(LeagueRewardPerMatch, after, reward)

// ---- responses ---------------------------------------------------------------

struct EnterPVPResponse {
    // Both flags start false, so an answer that leaves them out reads as no active league and no
    // permission to play.
    bool LeagueActive = false;
    bool CanPlay = false;
    int Cost = 0;
    int Energy = 0;
    std::int64_t NextAdd = 0;
    std::string Opponent;
    std::int64_t StreakTimer = 0;
    int WinStreak = 0;
    // Belongs in PVPRecordResultRequest::battleSeed when the result is reported, since the replay
    // starts from it. PlayerRanking saves and restores a battleSeed of its own, so the number can
    // outlast a restart.
    int BattleSeed = 0;   // the seed the battle must be fought with
};
ZEPH_JSON_RECORD(EnterPVPResponse, LeagueActive, CanPlay, Cost, Energy, NextAdd, Opponent, StreakTimer, WinStreak, BattleSeed)

struct PlayingPVPResponse {
    bool LeagueActive = false;
    bool CanPlay = false;
    int Cost = 0;
    int Energy = 0;
    std::int64_t NextAdd = 0;
};
ZEPH_JSON_RECORD(PlayingPVPResponse, LeagueActive, CanPlay, Cost, Energy, NextAdd)

struct PVPRecordResultResponse {
    bool complete = false;
    int ranking = 0;
    bool otherLeague = false;
    bool leagueActive = false;
    int leagueRanking = 0;
    int league = 0;
    int leagueWins = 0;
    bool rankedUp = false;
    std::vector<VuReward> rewards;
    std::string Leaderboard;
    std::string LeagueName;
    int Energy = 0;
    std::int64_t NextAdd = 0;
    int Cost = 0;
    int ChallengeCount = 0;
    int WinStreak = 0;
    std::vector<VuReward> ShardRewards;
    std::int64_t StreakTimer = 0;
    bool isWin = false;          // the outcome the server recorded (its replay of the battle)
};
// Reading ignores case, so the mixed spelling of these members does no harm, but two members must
// not differ by case alone: a new League next to league would answer to the same JSON name.
ZEPH_JSON_RECORD(PVPRecordResultResponse, complete, ranking, otherLeague, leagueActive, leagueRanking, league, leagueWins, rankedUp,
                 rewards, Leaderboard, LeagueName, Energy, NextAdd, Cost, ChallengeCount, WinStreak, ShardRewards, StreakTimer, isWin)

struct LadderEntry {
    std::string PlayFabId;
    int Position = 0;
    int Value = 0;
    int Cost = 0;
    std::string Name;
};
ZEPH_JSON_RECORD(LadderEntry, PlayFabId, Position, Value, Cost, Name)
struct LadderGetResult {
    // Starts as Success, so an answer without a Status passes for a good one with an empty Ladder.
    // Look at ReadResult's return value first: after a failed read this may still say Success.
    LadderGetStatus Status = LadderGetStatus::Success;
    int PlayerPosition = 0;
    int energy = 0;
    std::int64_t NextAdd = 0;
    std::vector<LadderEntry> Ladder;
};
ZEPH_JSON_RECORD(LadderGetResult, Status, PlayerPosition, energy, NextAdd, Ladder)
struct LadderGetPlayerResult {
    LadderGetPlayerStatus Status = LadderGetPlayerStatus::Success;
    // Stays a default-constructed opponent when the answer brings none, so check Status before
    // using it.
    PVPOpponent Opponent;
};
ZEPH_JSON_RECORD(LadderGetPlayerResult, Status, Opponent)

// The client library's leaderboard entry, in the fields the league top 100 carries.
struct PlayerLeaderboardEntry {
    std::string DisplayName;
    std::string PlayFabId;
    int Position = 0;
    // Kept as raw JSON, null when absent. PVPLeagueData::top100 holds these entries, so whatever
    // the backend puts here is written to the save too.
    nlohmann::json Profile;
    int StatValue = 0;
};
ZEPH_JSON_RECORD(PlayerLeaderboardEntry, DisplayName, PlayFabId, Position, Profile, StatValue)
struct Top100Response {
    // Starts at 0, which is neither the Success (1) of the ladder enums nor kStatusClientTooOld,
    // so a missing status cannot pass for either.
    int Status = 0;
    std::vector<PlayerLeaderboardEntry> Top100;
};
ZEPH_JSON_RECORD(Top100Response, Status, Top100)

struct LeagueGetWinsNeededPerStageResponse { bool valid = false; std::vector<int> winsPerStage; };
// The valid flag, here and in the reward answers below, separates an empty list the server meant
// from an answer without data; when it is missing it reads false.
ZEPH_JSON_RECORD(LeagueGetWinsNeededPerStageResponse, valid, winsPerStage)
struct LeagueGetLeagueAllRewardsResponse { bool valid = false; std::vector<LeagueStageReward> stageRewards; };
ZEPH_JSON_RECORD(LeagueGetLeagueAllRewardsResponse, valid, stageRewards)
struct LeagueGetCurrentStageRewardsResponse { bool valid = false; std::vector<LeagueStageReward> stageRewards; };
ZEPH_JSON_RECORD(LeagueGetCurrentStageRewardsResponse, valid, stageRewards)
struct LeagueGetRewardsForStageResponse { bool valid = false; std::vector<LeagueStageReward> stageRewards; };
ZEPH_JSON_RECORD(LeagueGetRewardsForStageResponse, valid, stageRewards)
struct LeagueGetRewardsForSeasonResponse { bool valid = false; std::vector<LeagueSeasonReward> seasonRewards; };
ZEPH_JSON_RECORD(LeagueGetRewardsForSeasonResponse, valid, seasonRewards)
struct LeagueGetStageRewardsForSeasonResponse { bool valid = false; std::vector<LeagueLeagueSeasonReward> seasonRewards; };
// The list has the same JSON name as in LeagueGetRewardsForSeasonResponse, but its entries are
// keyed by league instead of rank. Mixing up the two responses would leave those keys at 0.
ZEPH_JSON_RECORD(LeagueGetStageRewardsForSeasonResponse, valid, seasonRewards)
struct LeagueGetPerMatchRewardsResponse {
    bool valid = false;
    std::vector<VuReward> defaultReward;
    std::vector<LeagueRewardPerMatch> perMatchRewards;
};
ZEPH_JSON_RECORD(LeagueGetPerMatchRewardsResponse, valid, defaultReward, perMatchRewards)
struct LeagueGetMySeasonRewardsResponse {
    bool haveRewards = false;
    std::vector<VuReward> leaderboardReward;
    std::vector<VuReward> leagueReward;
    // A list, whereas LeagueGetSeasonEndRewardsForResponse carries a single Appearance.
    std::vector<Appearance> leagueAppearance;
    int EndLeague = 0;
    std::string EndLeagueName;
    int EndPosition = 0;
    // PlayerRanking saves and restores lastSeasonRewardsSeen, so the record of a season already
    // handled survives a restart.
    int Season = 0;   // the season these rewards close; a repeated answer for it grants nothing
};
ZEPH_JSON_RECORD(LeagueGetMySeasonRewardsResponse, haveRewards, leaderboardReward, leagueReward, leagueAppearance, EndLeague, EndLeagueName,
                 EndPosition, Season)
struct LeagueGetSeasonEndRewardsForResponse {
    // There is no valid flag in this answer: an empty list can mean no rewards or a member that
    // was missing.
    std::vector<VuReward> leagueReward;
    Appearance leagueAppearance;
};
ZEPH_JSON_RECORD(LeagueGetSeasonEndRewardsForResponse, leagueReward, leagueAppearance)
struct LeagueGetWhenSeasonEndsResponse {
    std::string time;
    std::int64_t currentTime = 0;
    std::int64_t value = 0;
};
ZEPH_JSON_RECORD(LeagueGetWhenSeasonEndsResponse, time, currentTime, value)
struct LeagueActiveResponse { bool leagueActive = false; };
ZEPH_JSON_RECORD(LeagueActiveResponse, leagueActive)
struct SetShardListResponse { std::vector<std::string> IDs; std::vector<int> Weight; };
// The two lists are filled independently and nothing here makes their lengths equal, so code that
// pairs them by index must check both sizes.
ZEPH_JSON_RECORD(SetShardListResponse, IDs, Weight)
struct DebugEndMySeasonResponse { int League = 0; std::string Name; int Position = 0; };
ZEPH_JSON_RECORD(DebugEndMySeasonResponse, League, Name, Position)
struct CompletedShardsResponse { std::vector<std::string> IDs; std::vector<std::string> Allowed; };
ZEPH_JSON_RECORD(CompletedShardsResponse, IDs, Allowed)
struct RewardShardListResponse { std::vector<std::string> IDs; std::vector<std::string> Blocked; };
// The second list is Blocked here but Allowed in the answers on either side. All are string lists,
// so the compiler will not notice one used for another.
ZEPH_JSON_RECORD(RewardShardListResponse, IDs, Blocked)
struct AllowShardResponse { std::vector<std::string> IDs; std::vector<std::string> Allowed; };
ZEPH_JSON_RECORD(AllowShardResponse, IDs, Allowed)

}  // namespace Zeph::Server
