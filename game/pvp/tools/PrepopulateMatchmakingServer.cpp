/*
 * Recomputes the matchmaking power statistics of a set of players and writes them to the backend.
 * Start launches one coroutine that waits for the game to load, sets the server credentials,
 * gathers IDs from the title's fake users and from a player segment into one list, and then
 * refreshes the users one at a time. The league table read along with the fake users is used later
 * to turn a player's league into a power value. Backend errors are logged and the callbacks still
 * run, so the coroutine moves on to its next stage after a failure.
 */
#include "pvp/tools/PrepopulateMatchmakingServer.h"

#include <algorithm>

#include "cards/CardInstance.h"
#include "cards/CharacterManager.h"
#include "cards/DeckInstance.h"
#include "cards/ParagonInstance.h"
#include "core/base/VuLogger.h"
#include "core/loader/HexlingLoader.h"
#include "engine/platform/Log.h"
#include "profile/PVPOpponent.h"
#include "pvp/operations/ServerJson.h"
#include "services/backend/operator/PlayFabServerAPI.h"

namespace Zeph::Server {

using Hexling::Core::VuLogger;
using PlayFab::PlayFabServerAPI;

void PrepopulateMatchmakingServer::Start() {
    VuBaseMonoBehaviour::Start();
    StartCoroutine(Run(), "PrepopulateMatchmakingServer");
}

Engine::Routine PrepopulateMatchmakingServer::Run() {
    auto frame = Engine::WaitForNextFrame{};
    co_yield frame;
    // Without a loader the game counts as loaded and the wait ends.
    auto loading = Engine::WaitWhile([] {
        const auto* loader = Hexling::Unity::HexlingLoader::Get();
        return loader && loader->isLoading();
    });
    co_yield loading;
    // Both values must be in place before the first server call below, since the requests that
    // follow rely on these global settings.
    PlayFab::PlayFabServerSettings::TitleId = titleID;
    PlayFab::PlayFabServerSettings::DeveloperSecretKey = serverSecret;
    bool bots = false;
    FindFreelanceBots([&bots] { bots = true; });
    // The callback also runs after a failed download, so this wait ends either way and the segment
    // is still read.
    auto botsDone = Engine::WaitUntil([&bots] { return bots; });
    co_yield botsDone;
    bool segment = false;
    FindUsersFromSegment(segmentID, [&segment](const auto&) { segment = true; });
    auto segmentDone = Engine::WaitUntil([&segment] { return segment; });
    co_yield segmentDone;
    VuLogger::LogFormat("PVP", "There are {0} users in the segment", usersToPopulate.size());
    // The refresh runs as a nested routine, and finished is set only after it has gone through the
    // whole list. It says that the pass is over, not that each user was updated.
    Engine::Routine refresh = AsyncRepopulateUsersInServer();
    co_yield std::move(refresh);
    finished = true;
}

// Logs and nothing more; the caller has to run its own callback afterwards or the coroutine would
// keep waiting.
void PrepopulateMatchmakingServer::HandleError(const PlayFab::PlayFabError& error, const std::string& actionBeingPerformed) {
    Engine::Log::Error("[VuPlayFabClient] Error while " + actionBeingPerformed + ". Error (" + error.ErrorName + ") \"" + error.ErrorMessage + "\"");
}

void PrepopulateMatchmakingServer::FindFreelanceBots(std::function<void()> callback) {
    PlayFabServerAPI::Call<nlohmann::json>(
        "GetTitleInternalData", nlohmann::json{{"Keys", {"fakeUsers", "leaguePerStageInfo"}}},
        [this, callback](const nlohmann::json& answer) {
            try {
                const auto& data = answer.at("Data");
                // Both entries are JSON texts stored as strings, so they are parsed a second time.
                // In fakeUsers the keys are the player IDs and the values are ignored.
                const auto fake = nlohmann::json::parse(data.at("fakeUsers").get<std::string>());
                if (!fake.is_object()) throw std::runtime_error("[PrepopulateMatchmakingServer] fakeUsers is not an object");
                std::vector<LeagueInfo> read;
                const auto table = nlohmann::json::parse(data.at("leaguePerStageInfo").get<std::string>());
                if (!table.is_array()) throw std::runtime_error("[PrepopulateMatchmakingServer] leaguePerStageInfo is not a list");
                for (const auto& entry : table) {
                    LeagueInfo league;
                    Hexling::Core::Json::Read(entry, league);
                    read.push_back(std::move(league));
                }
                // The members are changed only after both texts were read, so a broken league
                // table adds no bots and leaves the earlier leagues in place.
                for (const auto& [id, value] : fake.items()) usersToPopulate.push_back(id);
                leagues = std::move(read);
            } catch (const std::exception& failure) {
                VuLogger::LogException(failure);
            }
            // Placed after the try block so that it runs for readable and unreadable data alike.
            if (callback) callback();
        },
        [callback](const PlayFab::PlayFabError& error) {
            HandleError(error, "downloading freelance bots list");
            if (callback) callback();
        });
}

// Walks the segment page by page. The stored function is called with each answer's token and asks
// for the next page while there is one. If the answers carry the tokens A, B and then none, three
// requests are sent before callback gets the full list. The function holds a share of itself,
// which keeps it alive between answers.
void PrepopulateMatchmakingServer::FindUsersFromSegment(std::string segment, std::function<void(const std::vector<std::string>&)> callback) {
    auto next = std::make_shared<std::function<void(const std::optional<std::string>&)>>();
    *next = [this, segment, callback, next](const std::optional<std::string>& token) {
        if (token && !token->empty()) {
            PartiallyFindUsersFromSegment(segment, token, *next);
            return;
        }
        // A failed page also arrives here as a missing token, so callback then gets the IDs
        // gathered so far. The list includes those from FindFreelanceBots if that ran first.
        if (callback) callback(usersToPopulate);
        *next = nullptr;   // the walk is over; release the loop of copies
    };
    // No token here means the first page, while inside the walk it means the end. The function is
    // passed by value, so clearing the stored one at the end does not destroy the copy that is
    // running.
    PartiallyFindUsersFromSegment(std::move(segment), std::nullopt, *next);
}

void PrepopulateMatchmakingServer::PartiallyFindUsersFromSegment(std::string segment, std::optional<std::string> continuationToken,
                                                                 std::function<void(const std::optional<std::string>&)> callbackWithContinuationToken) {
    nlohmann::json request{{"SegmentId", segment}};
    if (continuationToken) request["ContinuationToken"] = *continuationToken;
    PlayFabServerAPI::Call<nlohmann::json>(
        "GetPlayersInSegment", request,
        [this, callbackWithContinuationToken](const nlohmann::json& answer) {
            const auto profiles = answer.value("PlayerProfiles", nlohmann::json::array());
            usersToPopulate.reserve(usersToPopulate.size() + profiles.size());
            // Entries without a PlayerId are skipped, so the list can grow by less than was
            // reserved.
            for (const auto& profile : profiles)
                if (profile.is_object() && profile.contains("PlayerId")) usersToPopulate.push_back(profile.value("PlayerId", std::string()));
            std::optional<std::string> token;
            if (const auto it = answer.find("ContinuationToken"); it != answer.end() && it->is_string()) token = it->get<std::string>();
            callbackWithContinuationToken(token);
        },
        [callbackWithContinuationToken](const PlayFab::PlayFabError& error) {
            HandleError(error, "retrieving players in segment");
            // Reporting no token ends the walk; without this call FindUsersFromSegment would never
            // finish.
            callbackWithContinuationToken(std::nullopt);
        });
}

Engine::Routine PrepopulateMatchmakingServer::AsyncRepopulateUsersInServer() {
    // Iterating over a copy keeps the loop valid if usersToPopulate changes during one of the
    // waits.
    const auto users = usersToPopulate;
    for (const auto& id : users) {
        // Each user gets a new flag, shared with the callback so that it outlives either side. The
        // next user starts only after this one's callback, so a path in RepopulateUserInServer
        // that skipped it would stop the walk for good.
        auto done = std::make_shared<bool>(false);
        RepopulateUserInServer(id, [done] { *done = true; });
        auto wait = Engine::WaitUntil([done] { return *done; });
        co_yield wait;
    }
}

// Gives at least 100, also for a league outside the table or an empty table. With minimum powers
// of 50 and 300, league 0 gives 100, league 1 gives 300, and leagues -1 and 2 give 100. The
// negative check has to come before the cast to an unsigned index.
int PrepopulateMatchmakingServer::LeaguePower(const std::vector<LeagueInfo>& leagues, int league) {
    if (league < 0 || league >= static_cast<int>(leagues.size())) return 100;
    return std::max(100, leagues[static_cast<std::size_t>(league)].MatchMaking.MinLeaguePower);
}

// Chains three requests: the stored deck, the league statistic, then the write of both powers. The
// handlers run after this method has returned, so they carry copies of the ID, the callback and
// the deck answer. Each way out runs the callback once, which AsyncRepopulateUsersInServer depends
// on.
void PrepopulateMatchmakingServer::RepopulateUserInServer(std::string playFabID, std::function<void()> callback) {
    PlayFabServerAPI::Call<nlohmann::json>(
        "GetUserData", nlohmann::json{{"PlayFabId", playFabID}, {"Keys", {"PVP-Deck"}}},
        [this, playFabID, callback](const nlohmann::json& data) {
            PlayFabServerAPI::Call<nlohmann::json>(
                "GetPlayerStatistics", nlohmann::json{{"PlayFabId", playFabID}, {"StatisticNames", {"league"}}},
                [this, playFabID, callback, data](const nlohmann::json& statistics) {
                    // A player without the statistic is treated as being in league 0.
                    int league = 0;
                    for (const auto& statistic : statistics.value("Statistics", nlohmann::json::array()))
                        if (statistic.is_object() && statistic.value("StatisticName", std::string()) == "league") league = statistic.value("Value", 0);
                    VuLogger::Log("PVP", "Player league is " + std::to_string(league));
                    int deckPower = 0, storedPower = 0;
                    try {
                        // The deck is JSON text inside the Value field. A player who never
                        // uploaded one makes at() throw, which leads to the catch below.
                        const auto text = data.at("Data").at("PVP-Deck").at("Value").get<std::string>();
                        PVPOpponent record;
                        if (!Hexling::Server::ReadResult(nlohmann::json::parse(text), record)) throw std::runtime_error("[PrepopulateMatchmakingServer] Unreadable PVP-Deck");
                        // Kept only for the log line at the end; the power written is computed
                        // anew from the cards and the paragon.
                        storedPower = record.powerLevel;
                        const auto catalogue = CharacterManager::Get();
                        if (!catalogue) throw std::runtime_error("[PrepopulateMatchmakingServer] No card catalogue");
                        const auto deck = record.deck.Deserialize(PlayerTeam::NotApplicable);
                        const auto paragon = catalogue->GetParagonData(record.paragonID);
                        if (!paragon) throw std::runtime_error("[PrepopulateMatchmakingServer] Unknown paragon " + record.paragonID);
                        const ParagonInstance instance(PlayerTeam::NotApplicable, paragon, record.paragonLevel, record.paragonSkinID);
                        // The floor matches the one in LeaguePower: a computed 64 becomes 100,
                        // while 250 stays 250.
                        deckPower = std::max(100, catalogue->GetDeckPowerLevel(&instance, deck.cards));
                    } catch (const std::exception& failure) {
                        VuLogger::LogException(failure);
                        if (callback) callback();
                        // Leaving here keeps the player's statistics as they were; going on would
                        // write a deck power of 0.
                        return;
                    }
                    // This value comes from the league alone and not from the deck, and is written
                    // as the second statistic in the same request.
                    const int leaguePower = LeaguePower(leagues, league);
                    PlayFabServerAPI::Call<nlohmann::json>(
                        "UpdatePlayerStatistics",
                        nlohmann::json{{"PlayFabId", playFabID},
                                       {"Statistics", {{{"StatisticName", deckPowerStatistic}, {"Value", deckPower}},
                                                       {{"StatisticName", opponentPowerStatistic}, {"Value", leaguePower}}}}},
                        [playFabID, storedPower, deckPower, callback](const nlohmann::json&) {
                            // Logged only once the backend has accepted the update. The power
                            // inside the stored PVP-Deck record is not changed.
                            VuLogger::LogFormat("PVP", "Player {0} power changed from {1} to {2}", playFabID, storedPower, deckPower);
                            if (callback) callback();
                        },
                        [callback](const PlayFab::PlayFabError& error) {
                            HandleError(error, "updating player deck power statistic");
                            if (callback) callback();
                        });
                },
                [callback](const PlayFab::PlayFabError& error) {
                    HandleError(error, "downloading user's statistics");
                    if (callback) callback();
                });
        },
        [callback](const PlayFab::PlayFabError& error) {
            HandleError(error, "downloading user's PVP deck");
            if (callback) callback();
        });
}

}  // namespace Zeph::Server
