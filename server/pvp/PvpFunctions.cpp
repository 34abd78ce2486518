// The PvP cloud functions of the local backend.
//
//   1. matchmaking: "GetPVPs050"
//   2. a match: "DoEnterPVP", "PlayingPVP", "PVPRecordResult050New" (replayed), "UpdateDeckPower"
//   3. league tables, seasons and standings
//   4. ladder, top 100, shards
//   5. operator-only season functions
//   6. registration
#include <algorithm>
#include <set>

#include "core/base/VuLogger.h"
#include "engine/platform/Log.h"
#include "profile/ChallengePrice.h"
#include "server/ServerExtensions.h"
#include "server/pvp/BattleReplay.h"
#include "server/pvp/PvpBots.h"
#include "server/pvp/PvpRewardTables.h"
#include "server/pvp/PvpStore.h"
#include "server/pvp/SavedHoldings.h"

namespace Zeph::Server::Pvp {

namespace {

constexpr const char* kDefendingDeck = "PVP-Deck";
// Only the first 20 ids of the client's history are looked at; later ones count as not met.
constexpr std::size_t kMaxHistory = 20;
constexpr std::size_t kOffered = 3;
// This and the length limit below bound the id lists that SetShardList stores for a client.
constexpr std::size_t kMaxIds = 64;
constexpr std::size_t kMaxIdLength = 64;

// Through the game's logger when it has sinks (embedded), else the engine's log.
void Log(const std::string& text) {
    if (Hexling::Core::VuLogger::onLogWarning().Empty()) Engine::Log::Warning("[PvpServer] " + text);
    else Hexling::Core::VuLogger::LogWarning("PVP", "[PvpServer] " + text);
}

// The mask keeps the seed between 0 and 2147483647, so it fits the signed integer in which the
// client sends it back to RecordResult.
std::uint32_t NewSeed() {
    const auto hex = RandomHex(4);
    return static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16) & 0x7fffffffu);
}

// With no minimum version set, or an empty one, no client is too old. Matchmaking and the ladder
// calls answer Status -99 for an old client, while DoEnterPVP leaves CanPlay false.
bool TooOld(CallContext& c, const nlohmann::json& parameter) {
    const auto minimum = TitleData(c.db, "minimumPVPVersion");
    return minimum && !minimum->empty() && VersionLower(TextOf(parameter, "clientVersion"), *minimum);
}

// Wins to leave a league: the title's "pvpWinsPerLeague" when set (a short league for events
// and tests), else the league table's.
int NeededWins(CallContext& c, int league) {
    // A text that is no number, or one too large for an int, makes stoi throw and falls through to
    // the table. A number out of range is pulled in: "0" counts as 1 and "250" as 100.
    if (const auto text = TitleData(c.db, "pvpWinsPerLeague")) {
        try {
            return std::clamp(std::stoi(*text), 1, 100);
        } catch (const std::exception&) {
        }
    }
    return WinsNeeded(league);
}

// The league is on unless the title value is exactly "false"; a missing value or another spelling
// leaves it on.
bool LeagueIsActive(CallContext& c) {
    const auto flag = TitleData(c.db, "pvpLeagueActive");
    return !flag || *flag != "false";
}

// The opponent record other players fight: the defending deck with the owner's public facts.
std::optional<nlohmann::json> OpponentRecord(CallContext& c, const std::string& playerId) {
    // A player without a public defending deck gives no record, and callers treat that as no such
    // opponent. The four owner fields are overwritten on every call, so values uploaded inside the
    // deck do not reach other players and the ranking is the one of this moment.
    auto record = PublicRecord(c.db, playerId, kDefendingDeck);
    if (!record) return std::nullopt;
    const auto state = LoadPlayer(c.db, playerId, c.nowMs);
    (*record)["opponentName"] = DisplayName(c.db, playerId);
    (*record)["playFabID"] = playerId;
    (*record)["rankValue"] = state.ranking;
    (*record)["rewards"] = DefaultMatchReward();
    return record;
}

// ---- 1. matchmaking ----------------------------------------------------------

nlohmann::json GetPVPs(CallContext& c, const nlohmann::json& parameter) {
    // The returned season is not used here. The call stands before LoadPlayer so that a season
    // change it makes is already in the state loaded next.
    CurrentSeason(c.db, c.nowMs);
    auto self = LoadPlayer(c.db, c.playerId, c.nowMs);
    nlohmann::json answer{{"minimumVersion", TitleData(c.db, "minimumPVPVersion").value_or("")},
                          {"Status", 1},
                          {"energy", self.energy},
                          {"NextAdd", NextEnergyAt(self)},
                          {"opponents", nlohmann::json::array()},
                          {"StreakTimer", self.streakTimer},
                          {"WinStreak", self.winStreak}};
    // An old client still gets its energy and streak, but with an empty opponent list.
    if (TooOld(c, parameter)) {
        answer["Status"] = -99;
        return answer;
    }
    std::set<std::string> history;
    if (auto list = TextListOf(parameter, "history"))
        for (std::size_t i = 0; i < list->size() && i < kMaxHistory; ++i) history.insert((*list)[i]);
    const bool easy = BoolOf(parameter, "ForceGood");
    // Nearest rankings first, looked up through the ranking index in a widening window; when
    // the player has failed to find a fightable opponent too often, the weakest bots.
    std::vector<std::string> fresh, seen;
    // Each call starts both lists afresh, so the result of a wider window replaces that of the
    // narrower one and nobody is listed twice. Rows keep their query order within each list.
    auto collect = [&](Statement& s) {
        fresh.clear();
        seen.clear();
        while (s.Step()) (history.count(s.Text(0)) ? seen : fresh).push_back(s.Text(0));
    };
    if (easy) {
        // The join on the deck key leaves out bots without a defending deck, as they could not be
        // offered anyway.
        auto s = c.db.Prepare("SELECT u.player_id FROM pvp_players p JOIN user_data u ON u.player_id = p.player_id AND u.kind = 0 AND u.key = ? "
                              "WHERE p.is_bot = 1 AND p.player_id != ? ORDER BY p.ranking ASC, p.player_id LIMIT 40");
        s.Bind(1, kDefendingDeck).Bind(2, c.playerId);
        collect(s);
    } else {
        // For a player at 1000 the windows are 900 to 1100, 600 to 1400 and -600 to 2600. The
        // search stops at the first one with three opponents who are not in the history. The limit
        // of 40 counts recent opponents too, but the history holds at most 20 ids, so with one row
        // per player a full result still has at least 20 fresh ones.
        for (int window : {100, 400, 1600}) {
            auto s = c.db.Prepare("SELECT u.player_id FROM pvp_players p JOIN user_data u ON u.player_id = p.player_id AND u.kind = 0 AND u.key = ? "
                                  "WHERE p.ranking BETWEEN ? AND ? AND p.player_id != ? ORDER BY ABS(p.ranking - ?), p.player_id LIMIT 40");
            s.Bind(1, kDefendingDeck).Bind(2, self.ranking - window).Bind(3, self.ranking + window).Bind(4, c.playerId).Bind(5, self.ranking);
            collect(s);
            if (fresh.size() >= kOffered) break;
        }
        // Last resort without a ranking window: the left join also brings in deck owners who have
        // no league row.
        if (fresh.size() < kOffered) {
            // Decks of players the league has not met yet count at the opening ranking.
            auto s = c.db.Prepare("SELECT u.player_id FROM user_data u LEFT JOIN pvp_players p ON p.player_id = u.player_id "
                                  "WHERE u.kind = 0 AND u.key = ? AND u.player_id != ? "
                                  "ORDER BY ABS(COALESCE(p.ranking, 1000) - ?), u.player_id LIMIT 40");
            s.Bind(1, kDefendingDeck).Bind(2, c.playerId).Bind(3, self.ranking);
            collect(s);
        }
    }
    fresh.insert(fresh.end(), seen.begin(), seen.end());   // recent opponents only when nobody else is left
    // Candidates beyond the third are a reserve: one whose record cannot be read is passed over
    // and the next takes its place.
    for (const auto& id : fresh) {
        if (answer["opponents"].size() >= kOffered) break;
        if (auto record = OpponentRecord(c, id)) answer["opponents"].push_back(*record);
    }
    // The shard shown belongs to the first opponent's paragon, so without opponents the field is
    // absent.
    if (!answer["opponents"].empty())
        answer["shard"] = {{"Category", "ParagonShard"}, {"Item", answer["opponents"][0].value("paragonID", std::string())}, {"Value", "1"}};
    return answer;
}

// ---- 2. a match --------------------------------------------------------------

// The PvP energy a match costs: a matched battle the one point, a challenge the price the
// challenge popup shows, by the player's own place on the league ranking (the game's formula
// and tuning lists; a player not on it yet is at the lowest rank), never above a full bar.
int MatchPrice(CallContext& c, bool isChallenge) {
    if (!isChallenge) return kMatchCost;
    // The -1 stands for a player with no place on the ranking.
    return ChallengePrice::ForPosition(LeaderboardPosition(c.db, c.playerId, "LeagueRanking").value_or(-1), kEnergyMaximum);
}

nlohmann::json EnterAnswer(const PlayerState& self, bool leagueActive, bool canPlay, int cost) {
    return {{"LeagueActive", leagueActive}, {"CanPlay", canPlay}, {"Cost", cost}, {"Energy", self.energy},
            {"NextAdd", NextEnergyAt(self)}, {"StreakTimer", self.streakTimer}, {"WinStreak", self.winStreak}};
}

// Prepares a match: checks both decks, fixes the seed and stores everything for PlayingPVP and
// RecordResult. No energy is taken here; PlayingPVP does that when the battle starts.
nlohmann::json DoEnterPVP(CallContext& c, const nlohmann::json& parameter) {
    CurrentSeason(c.db, c.nowMs);
    auto self = LoadPlayer(c.db, c.playerId, c.nowMs);
    const bool active = LeagueIsActive(c);
    const auto opponentId = TextOf(parameter, "opponentID");
    const bool isChallenge = BoolOf(parameter, "isChallenge");
    const int cost = MatchPrice(c, isChallenge);
    // CanPlay starts as false, so each early return below is a refusal without further work.
    auto answer = EnterAnswer(self, active, false, cost);
    answer["Opponent"] = opponentId;
    if (!active || TooOld(c, parameter) || opponentId.empty() || opponentId == c.playerId) return answer;
    auto away = OpponentRecord(c, opponentId);
    // The player attacks with the deck the request names, checked here; without one, the
    // player's own defending deck.
    std::optional<nlohmann::json> home;
    // A deck that is not an object or is larger than kMaxRecordBytes is ignored, not refused; the
    // stored defending deck is then used as if none had been sent.
    if (auto deck = parameter.find("deck"); deck != parameter.end() && deck->is_object() && deck->dump().size() <= kMaxRecordBytes)
        home = *deck;
    else
        home = PublicRecord(c.db, c.playerId, kDefendingDeck);
    // Both decks must pass before the match exists, because RecordResult counts a battle that
    // cannot be replayed as a loss for the player.
    if (!away || !home || !BattleReplay::IsFightable(*away) || !BattleReplay::IsFightable(*home)) {
        Log("Refused a match of " + c.playerId + " against " + opponentId + ": a deck cannot be fought");
        return answer;
    }
    // The player fights only with what the cloud save says the player owns.
    const auto holdings = ReadSavedHoldings(c.db, c.playerId);
    if (!holdings) {
        Log("Refused a match of " + c.playerId + " against " + opponentId + ": no readable cloud save to check the deck against");
        return answer;
    }
    // Refusal returns the reason as text when the save does not cover the deck, and nothing when
    // it does.
    if (const auto refusal = holdings->Refusal(*home)) {
        Log("Refused a match of " + c.playerId + " against " + opponentId + ": " + *refusal);
        return answer;
    }
    const auto skins = holdings->paragonSkins.find(home->value("paragonID", std::string()));
    const int skin = home->value("paragonSkinID", 0);
    // A skin the save does not list is replaced by skin 0 instead of refusing the match. Skin 0
    // needs no entry.
    if (skin != 0 && (skins == holdings->paragonSkins.end() || !skins->second.count(skin))) (*home)["paragonSkinID"] = 0;
    Match match;
    match.opponentId = opponentId;
    // A seed set in the server options wins over a random one, which makes matches repeatable; it
    // gets the same 31-bit mask as NewSeed.
    match.seed = c.options.pvpMatchSeed ? *c.options.pvpMatchSeed & 0x7fffffffu : NewSeed();
    match.isChallenge = isChallenge;
    // The match keeps its own copies of both decks, so a deck uploaded during the battle does not
    // change what the replay fights.
    match.home = *home;
    match.away = *away;
    SaveMatch(c.db, c.playerId, match, c.nowMs);
    // The match is stored even when energy is short. CanPlay only reports that, and PlayingPVP
    // compares energy and cost again before charging.
    answer["CanPlay"] = self.energy >= cost;
    answer["BattleSeed"] = match.seed;
    return answer;
}

// Starts the match that DoEnterPVP stored and charges for it. Without a stored match, or with
// another opponent named, CanPlay is false and nothing is written.
nlohmann::json PlayingPVP(CallContext& c, const nlohmann::json& parameter) {
    auto self = LoadPlayer(c.db, c.playerId, c.nowMs);
    const bool active = LeagueIsActive(c);
    auto match = LoadMatch(c.db, c.playerId);
    // The kind of match is the one entered, whatever this request says.
    const int cost = MatchPrice(c, match && match->isChallenge);
    const bool canPlay = active && match && match->opponentId == TextOf(parameter, "opponentID") && self.energy >= cost;
    // The playing flag makes the charge happen once: a repeated request for the same match finds
    // it set and takes no more energy.
    if (canPlay && !match->playing) {
        self.energy -= cost;
        // The left side is the energy before payment. Paying out of a full bar starts the refill
        // clock now; below full, the clock already running is kept so that the time waited so far
        // is not lost.
        if (self.energy + cost >= kEnergyMaximum) self.energyUpdated = c.nowMs;
        match->playing = true;
        SaveMatch(c.db, c.playerId, *match, c.nowMs);
        SavePlayer(c.db, self, c.nowMs);
    }
    return {{"LeagueActive", active}, {"CanPlay", canPlay}, {"Cost", cost}, {"Energy", self.energy}, {"NextAdd", NextEnergyAt(self)}};
}

// Builds the answer with the values of a refused or lost match; RecordResult then sets rankedUp,
// rewards and isWin. League and wins are packed into leagueRanking, so league 2 with 3 wins gives
// 203.
nlohmann::json ResultAnswer(const PlayerState& self, bool complete) {
    return {{"complete", complete}, {"ranking", self.ranking}, {"otherLeague", false}, {"leagueActive", true},
            {"leagueRanking", self.league * 100 + self.leagueWins}, {"league", self.league}, {"leagueWins", self.leagueWins},
            {"rankedUp", false}, {"rewards", nlohmann::json::array()}, {"Leaderboard", "LeagueRanking"},
            {"LeagueName", LeagueName(self.league)}, {"Energy", self.energy}, {"NextAdd", NextEnergyAt(self)}, {"Cost", kMatchCost},
            {"ChallengeCount", self.challengeCount}, {"WinStreak", self.winStreak}, {"ShardRewards", nlohmann::json::array()},
            {"StreakTimer", self.streakTimer}, {"isWin", false}};
}

nlohmann::json RecordResult(CallContext& c, const nlohmann::json& parameter) {
    CurrentSeason(c.db, c.nowMs);
    auto self = LoadPlayer(c.db, c.playerId, c.nowMs);
    const auto match = LoadMatch(c.db, c.playerId);
    const auto opponentId = TextOf(parameter, "opponentID");
    const auto seed = IntOf(parameter, "battleSeed");
    // The result must name the opponent and the seed of the stored match, and PlayingPVP must have
    // started it. A refusal leaves the match and the player's state as they are, so the right
    // result can still follow.
    if (!match || !match->playing || match->opponentId != opponentId || !seed || static_cast<std::uint32_t>(*seed) != match->seed) {
        Log("Refused a result of " + c.playerId + ": no match against " + opponentId + " with that seed is being played");
        return ResultAnswer(self, false);
    }
    DeleteMatch(c.db, c.playerId);   // one result per match
    // A forfeit (the player gave up, or the client's skip ran past its time limit) is the
    // player's own loss: recorded as one, with nothing to replay.
    const bool forfeit = BoolOf(parameter, "isForfeit");
    const bool claimed = BoolOf(parameter, "isWin") && !forfeit;
    bool won = false;
    if (forfeit) {
        Log("Recorded " + c.playerId + "'s forfeit of the match against " + opponentId + " as a loss");
    } else {
        // The replay alone decides. The client's claim is only logged and stored, so a claimed
        // loss that the replay shows as a win is recorded as a win. An outcome of Unfightable
        // counts as not won.
        const ReplayOutcome outcome = BattleReplay::Run({match->home, match->away}, match->seed);
        won = outcome == ReplayOutcome::HomeWon;
        if (claimed != won)
            Log("The replay of " + c.playerId + "'s match against " + opponentId + " does not confirm the claimed " + (claimed ? "win" : "loss") +
                "; recorded a " + (won ? "win" : "loss"));
    }
    // Claim and recorded outcome are kept side by side. A forfeit is stored with 0 in both,
    // whatever isWin said.
    auto insert = c.db.Prepare(
        "INSERT INTO pvp_results(player_id, opponent_id, seed, claimed_win, recorded_win, recorded) VALUES(?, ?, ?, ?, ?, ?)");
    insert.Bind(1, c.playerId).Bind(2, opponentId).Bind(3, static_cast<std::int64_t>(match->seed)).Bind(4, claimed ? 1 : 0).Bind(5, won ? 1 : 0);
    insert.Bind(6, c.nowMs).Run();

    bool rankedUp = false;
    nlohmann::json rewards = nlohmann::json::array();
    // Losses and forfeits count as games too, not only wins.
    ++self.gamesThisSeason;
    if (match->isChallenge) ++self.challengeCount;
    if (won) {
        self.ranking += 20;
        ++self.winStreak;
        self.streakTimer = c.nowMs + kStreakLifetimeMs;
        // The increment stands first in the condition so that it happens on every win, also in the
        // last league, where wins go on counting without a move up. If 3 wins are needed, the
        // third one raises the league and sets the count back to 0.
        if (++self.leagueWins >= NeededWins(c, self.league) && self.league < kLeagueCount - 1) {
            ++self.league;
            self.leagueWins = 0;
            rankedUp = true;
            // The league has already been raised here, so this is the reward of the league
            // entered, not of the one left.
            rewards = StageReward(self.league)["reward"];
        }
    } else {
        // A loss costs 15 points but stops at 0, so 10 becomes 0. League and league wins stay as
        // they were; only the streak is cleared.
        self.ranking = std::max(0, self.ranking - 15);
        self.winStreak = 0;
        self.streakTimer = 0;
    }
    SavePlayer(c.db, self, c.nowMs);
    auto answer = ResultAnswer(self, true);
    answer["rankedUp"] = rankedUp;
    answer["rewards"] = rewards;
    answer["isWin"] = won;
    return answer;
}

// Takes the power from the uploaded matchmaking deck, not from the request, so the deck has to be
// uploaded before this call.
nlohmann::json UpdateDeckPower(CallContext& c, const nlohmann::json&) {
    auto self = LoadPlayer(c.db, c.playerId, c.nowMs);
    if (auto record = PublicRecord(c.db, c.playerId, "MatchMaking-Deck")) {
        // The clamp works on the 64-bit number before the cast to int, so a huge value becomes
        // 1000000 instead of wrapping. A missing or fractional power keeps the old one.
        if (const auto power = record->find("powerLevel"); power != record->end())
            if (const auto number = WholeNumber<std::int64_t>(*power)) self.deckPower = static_cast<int>(std::clamp<std::int64_t>(*number, 0, 1000000));
    }
    SavePlayer(c.db, self, c.nowMs);
    return nlohmann::json::object();
}

// ---- 3. league tables, seasons and standings ---------------------------------

nlohmann::json WinsNeededPerStage(CallContext&, const nlohmann::json&) { return {{"valid", true}, {"winsPerStage", WinsPerStage()}}; }
nlohmann::json LeagueAllRewards(CallContext&, const nlohmann::json&) { return {{"valid", true}, {"stageRewards", AllStageRewards()}}; }

nlohmann::json CurrentStageRewards(CallContext& c, const nlohmann::json&) {
    const auto self = LoadPlayer(c.db, c.playerId, c.nowMs);
    nlohmann::json list = nlohmann::json::array();
    // Lists the player's own league and up to two above it; in the last league the list has a
    // single entry.
    for (int league = self.league; league < std::min(kLeagueCount, self.league + 3); ++league) list.push_back(StageReward(league));
    return {{"valid", true}, {"stageRewards", list}};
}

nlohmann::json RewardsForStage(CallContext&, const nlohmann::json& parameter) {
    const int stage = std::clamp(IntOf(parameter, "stage").value_or(0), 0, kLeagueCount - 1);
    nlohmann::json list = nlohmann::json::array();
    // Gives the asked stage with its neighbours, cut off at both ends: stage 0 yields stages 0 and
    // 1. A missing stage counts as 0, and one beyond the table as the last.
    for (int league = std::max(0, stage - 1); league <= std::min(kLeagueCount - 1, stage + 1); ++league) list.push_back(StageReward(league));
    return {{"valid", true}, {"stageRewards", list}};
}

nlohmann::json LeaderboardRewardsForSeason(CallContext&, const nlohmann::json&) {
    return {{"valid", true}, {"seasonRewards", LeaderboardSeasonRewards()}};
}
nlohmann::json LeagueRewardsForSeason(CallContext&, const nlohmann::json&) { return {{"valid", true}, {"seasonRewards", LeagueSeasonRewards()}}; }
nlohmann::json PerMatchRewardTable(CallContext&, const nlohmann::json&) {
    return {{"valid", true}, {"defaultReward", DefaultMatchReward()}, {"perMatchRewards", PerMatchRewards()}};
}

nlohmann::json SeasonEndRewardsFor(CallContext&, const nlohmann::json& parameter) {
    const int stage = std::clamp(IntOf(parameter, "stage").value_or(0), 0, kLeagueCount - 1);
    const auto reward = LeagueSeasonReward(stage);
    return {{"leagueReward", reward["reward"]}, {"leagueAppearance", reward["appearance"]}};
}

nlohmann::json EndOfSeasonTime(CallContext& c, const nlohmann::json&) {
    const auto season = CurrentSeason(c.db, c.nowMs);
    return {{"time", IsoTime(season.ends)}, {"currentTime", c.nowMs}, {"value", season.ends}};
}

// The standing of the latest closed season the player has not been rewarded for; answered
// once per season, so a repeated ask grants nothing more.
nlohmann::json MySeasonRewards(CallContext& c, const nlohmann::json&) {
    CurrentSeason(c.db, c.nowMs);
    auto s = c.db.Prepare("SELECT season, league, position, games FROM pvp_standings WHERE player_id = ? AND claimed = 0 ORDER BY season DESC LIMIT 1");
    s.Bind(1, c.playerId);
    if (!s.Step()) return {{"haveRewards", false}};
    const int season = static_cast<int>(s.Int(0));
    const int league = static_cast<int>(s.Int(1));
    const int position = static_cast<int>(s.Int(2));
    const bool played = s.Int(3) > 0;
    // Marks older seasons along with the one answered. With seasons 3, 4 and 5 open, season 5 is
    // answered and 3 and 4 lapse. The mark is set before the check for games, so a season without
    // any is not looked at again either.
    auto claim = c.db.Prepare("UPDATE pvp_standings SET claimed = 1 WHERE player_id = ? AND season <= ?");
    claim.Bind(1, c.playerId).Bind(2, season).Run();
    if (!played) return {{"haveRewards", false}, {"Season", season}};
    const auto reward = LeagueSeasonReward(league);
    return {{"haveRewards", true}, {"leaderboardReward", LeaderboardRewardFor(position)}, {"leagueReward", reward["reward"]},
            {"leagueAppearance", nlohmann::json::array({reward["appearance"]})}, {"EndLeague", league}, {"EndLeagueName", LeagueName(league)},
            {"EndPosition", position}, {"Season", season}};
}

nlohmann::json LeagueActive(CallContext& c, const nlohmann::json&) { return {{"leagueActive", LeagueIsActive(c)}}; }

// ---- 4. ladder, top 100, shards ----------------------------------------------

nlohmann::json Top100(CallContext& c, const nlohmann::json& parameter) {
    CurrentSeason(c.db, c.nowMs);
    const int count = std::clamp(IntOf(parameter, "Count").value_or(100), 1, 100);
    // League comes first, then wins in it, then ranking; the player id settles ties, so equal
    // players keep a fixed order. The join drops anyone without an account row.
    auto s = c.db.Prepare("SELECT p.player_id, pl.display_name, p.league FROM pvp_players p JOIN players pl ON pl.id = p.player_id "
                          "ORDER BY p.league DESC, p.league_wins DESC, p.ranking DESC, p.player_id LIMIT ?");
    s.Bind(1, count);
    nlohmann::json list = nlohmann::json::array();
    while (s.Step())
        list.push_back({{"PlayFabId", s.Text(0)}, {"DisplayName", s.Text(1)}, {"Position", static_cast<int>(list.size())},
                        {"StatValue", s.Int(2)}, {"Profile", {{"PlayerId", s.Text(0)}, {"DisplayName", s.Text(1)}}}});
    return {{"Status", 1}, {"Top100", list}};
}

nlohmann::json Ladder(CallContext& c, const nlohmann::json& parameter) {
    auto self = LoadPlayer(c.db, c.playerId, c.nowMs);
    if (TooOld(c, parameter)) return {{"Status", -99}};
    const auto size = IntOf(parameter, "Size");
    // A missing Size is refused just like one outside 1 to 50, but the energy fields are still
    // sent.
    if (!size || *size < 1 || *size > 50) return {{"Status", -2}, {"energy", self.energy}, {"NextAdd", NextEnergyAt(self)}};
    std::vector<std::pair<std::string, int>> everyone;
    auto s = c.db.Prepare("SELECT player_id, ranking FROM pvp_players ORDER BY ranking DESC, player_id");
    while (s.Step()) everyone.emplace_back(s.Text(0), static_cast<int>(s.Int(1)));
    const auto at = std::find_if(everyone.begin(), everyone.end(), [&](const auto& row) { return row.first == c.playerId; });
    // A player without a league row is placed one past the end, so the ladder shows the
    // lowest-ranked players.
    const int position = at == everyone.end() ? static_cast<int>(everyone.size()) : static_cast<int>(at - everyone.begin());
    nlohmann::json ladder = nlohmann::json::array();
    const int cost = MatchPrice(c, true);   // what challenging any of them costs
    // Offers the players directly above: at position 7 with Size 3 these are 4, 5 and 6. The
    // player at position 0 gets an empty ladder.
    for (int i = std::max(0, position - *size); i < position && i < static_cast<int>(everyone.size()); ++i)
        ladder.push_back({{"PlayFabId", everyone[i].first}, {"Position", i}, {"Value", everyone[i].second}, {"Cost", cost},
                          {"Name", DisplayName(c.db, everyone[i].first)}});
    return {{"Status", 1}, {"PlayerPosition", position}, {"energy", self.energy}, {"NextAdd", NextEnergyAt(self)}, {"Ladder", ladder}};
}

// Status tells the refusals apart: -1 for no id, -5 for the player's own id and -2 for a player
// without a defending deck.
nlohmann::json LadderPlayer(CallContext& c, const nlohmann::json& parameter) {
    if (TooOld(c, parameter)) return {{"Status", -99}};
    const auto id = TextOf(parameter, "PlayFabId");
    if (id.empty()) return {{"Status", -1}};
    if (id == c.playerId) return {{"Status", -5}};
    auto record = OpponentRecord(c, id);
    if (!record) return {{"Status", -2}};
    return {{"Status", 1}, {"Opponent", *record}};
}

// Empty and overlong ids are dropped one by one instead of failing the request, and ids after the
// 64th kept one are ignored. A missing list gives an empty one.
std::vector<std::string> BoundedIds(const nlohmann::json& parameter, const char* key) {
    std::vector<std::string> ids;
    for (auto& id : TextListOf(parameter, key).value_or(std::vector<std::string>{}))
        if (ids.size() < kMaxIds && !id.empty() && id.size() <= kMaxIdLength) ids.push_back(std::move(id));
    return ids;
}

// The paragons the backend knows the player owns: those of the cloud save, those leading the
// decks it uploaded, and those the backend granted (read-only "ownedParagons").
std::set<std::string> KnownOwnedParagons(CallContext& c) {
    std::set<std::string> owned;
    // This assigns the whole set, so it has to come before the inserts below or it would wipe
    // them.
    if (const auto holdings = ReadSavedHoldings(c.db, c.playerId)) owned = holdings->OwnedParagons();
    for (const char* key : {kDefendingDeck, "MatchMaking-Deck"})
        if (auto record = PublicRecord(c.db, c.playerId, key)) {
            const auto paragon = record->find("paragonID");
            if (paragon != record->end() && paragon->is_string()) owned.insert(paragon->get<std::string>());
        }
    if (const auto stored = ReadUserValue(c.db, c.playerId, DataKind::ReadOnly, "ownedParagons")) {
        // A stored value that does not parse to an array adds nothing, and entries that are not
        // text are passed over.
        const auto list = ParseBounded(*stored);
        if (list.is_array())
            for (const auto& id : list)
                if (id.is_string()) owned.insert(id.get<std::string>());
    }
    return owned;
}

nlohmann::json SetShardList(CallContext& c, const nlohmann::json& parameter) {
    auto owned = BoundedIds(parameter, "Owned");
    auto notOwned = BoundedIds(parameter, "NotOwned");
    const auto known = KnownOwnedParagons(c);
    // A paragon the client says it owns but the backend cannot confirm counts as not owned.
    std::vector<std::string> confirmed;
    // The unconfirmed ids join those the client reported as not owned, so that list can grow to
    // 128 entries, 64 from each side.
    for (auto& id : owned) (known.count(id) ? confirmed : notOwned).push_back(std::move(id));
    // A new request replaces the player's earlier row instead of adding to it.
    auto s = c.db.Prepare("INSERT OR REPLACE INTO pvp_shards(player_id, owned, not_owned) VALUES(?, ?, ?)");
    s.Bind(1, c.playerId).Bind(2, nlohmann::json(confirmed).dump()).Bind(3, nlohmann::json(notOwned).dump()).Run();
    nlohmann::json weights = nlohmann::json::array();
    // One weight for each id, in the same order and all equal, so no shard is favoured over
    // another.
    for (std::size_t i = 0; i < notOwned.size(); ++i) weights.push_back(1);
    return {{"IDs", notOwned}, {"Weight", weights}};
}

// ---- 5. operator-only season functions ---------------------------------------

void RequireOperator(CallContext& c, const char* function) {
    // Throws for anyone else, so callers run it as their first statement, before reading or
    // writing.
    if (!IsOperator(c.db, c.playerId)) {
        Log(std::string("Refused ") + function + " for " + c.playerId + ": not an operator");
        throw ApiError::NotAuthorized(std::string(function) + " is for operators only");
    }
}

nlohmann::json DebugEndMySeason(CallContext& c, const nlohmann::json& parameter) {
    RequireOperator(c, "MonthlyLeagueResetPlayerTest");
    auto self = LoadPlayer(c.db, c.playerId, c.nowMs);
    // Write is a set of bits: 1 takes Position from the request, 2 takes League, and 4 only
    // answers without storing. So 3 stores both given values, 6 previews a league, and 0 stores
    // the player's own league at position 0.
    const int write = IntOf(parameter, "Write").value_or(0);
    const int league = (write & 2) ? std::clamp(IntOf(parameter, "League").value_or(0), 0, kLeagueCount - 1) : self.league;
    const int position = (write & 1) ? std::max(0, IntOf(parameter, "Position").value_or(0)) : 0;
    if (!(write & 4)) {
        const auto season = CurrentSeason(c.db, c.nowMs);
        // The standing goes under the season before the current one, with one game and unclaimed,
        // which is what MySeasonRewards needs to pay it out. An existing standing for that season
        // is replaced, even a claimed one.
        auto s = c.db.Prepare("INSERT OR REPLACE INTO pvp_standings(season, player_id, league, position, games, claimed) VALUES(?, ?, ?, ?, 1, 0)");
        s.Bind(1, season.number - 1).Bind(2, c.playerId).Bind(3, league).Bind(4, position).Run();
    }
    return {{"League", league}, {"Name", LeagueName(league)}, {"Position", position}};
}

nlohmann::json TestEndOfSeason(CallContext& c, const nlohmann::json&) {
    RequireOperator(c, "TestEndOfSeason");
    const auto season = CurrentSeason(c.db, c.nowMs);
    auto s = c.db.Prepare("UPDATE pvp_seasons SET ends = ? WHERE season = ?");
    s.Bind(1, c.nowMs).Bind(2, season.number).Run();
    // With the end moved to now, asking again lets CurrentSeason meet the ended season within this
    // request instead of in some later one.
    CurrentSeason(c.db, c.nowMs);
    return nlohmann::json::object();
}

// ---- 6. registration ---------------------------------------------------------

// The player's own statistics, at their current versions; all of them when no names are given.
void AddClientCalls(CallTable& calls) {
    calls["GetPlayerStatistics"] = [](CallContext& c) {
        // A player new to PvP starts with the league's opening values.
        auto exists = c.db.Prepare("SELECT 1 FROM pvp_players WHERE player_id = ?");
        exists.Bind(1, c.playerId);
        // The row is saved before the query below runs, so that a first request already works on a
        // stored player.
        if (!exists.Step()) SavePlayer(c.db, LoadPlayer(c.db, c.playerId, c.nowMs), c.nowMs);
        const auto names = TextListOf(c.request, "StatisticNames");
        // A statistic without a version row counts as version 0. Once a version is raised, values
        // stored under the old one are no longer listed.
        auto s = c.db.Prepare(
            "SELECT s.name, s.value, s.version FROM statistics s LEFT JOIN statistic_versions v ON v.name = s.name "
            "WHERE s.player_id = ? AND s.version = COALESCE(v.version, 0) ORDER BY s.name");
        s.Bind(1, c.playerId);
        nlohmann::json list = nlohmann::json::array();
        while (s.Step())
            if (!names || std::find(names->begin(), names->end(), s.Text(0)) != names->end())
                list.push_back({{"StatisticName", s.Text(0)}, {"Value", s.Int(1)}, {"Version", s.Int(2)}});
        return nlohmann::json{{"Statistics", list}};
    };
}

// The constant exists for its initializer, which registers the extension while the program's
// static objects are set up. The strings are the names clients call, so a handler can be renamed
// freely but its string cannot.
const bool kRegistered = RegisterExtension({
    .name = "pvp",
    .schema = kSchema,
    .addClientCalls = AddClientCalls,
    .cloudFunctions = {{"GetPVPs050", GetPVPs},
                       {"DoEnterPVP", DoEnterPVP},
                       {"PlayingPVP", PlayingPVP},
                       {"PVPRecordResult050New", RecordResult},
                       {"UpdateDeckPower", UpdateDeckPower},
                       {"LeagueGetWinsNeededPerStage", WinsNeededPerStage},
                       {"LeagueGetLeagueAllRewards", LeagueAllRewards},
                       {"LeagueGetCurrentStageRewards", CurrentStageRewards},
                       {"LeagueGetRewardsForStage", RewardsForStage},
                       {"LeagueGetLeaderboardRewardsForSeason", LeaderboardRewardsForSeason},
                       {"LeagueGetLeagueRewardsForSeason", LeagueRewardsForSeason},
                       {"LeagueGetPerMatchRewards", PerMatchRewardTable},
                       {"LeagueGetMySeasonRewards", MySeasonRewards},
                       {"LeagueGetSeasonEndRewardsFor", SeasonEndRewardsFor},
                       {"GetEndofSeasonTime", EndOfSeasonTime},
                       {"LeagueActive", LeagueActive},
                       {"LeagueGetTop100", Top100},
                       {"GetPVPLadder", Ladder},
                       {"GetPVPDeck", LadderPlayer},
                       {"SetShardList", SetShardList},
                       {"MonthlyLeagueResetPlayerTest", DebugEndMySeason},
                       {"TestEndOfSeason", TestEndOfSeason}},
    .seed = SeedBots,
});

}  // namespace

}  // namespace Zeph::Server::Pvp
