/*
 * Takes a test from an empty environment to a player who can enter, fight and report PvP matches
 * over real requests to an in-process backend. Set-up starts the backend, writes title data, logs
 * in, builds the profile and uploads it, so the server judges the same cards and deck the client
 * fights with. The asynchronous helpers start a request and then pump WaitFor until its callback
 * or event arrives; those that wait on a repeated event compare its count with one taken
 * beforehand. The ranking, the request queue and the build constants are shared static state,
 * which is why the tear-down resets the ranking and the constants.
 */
#pragma once
// The PvP tests' set-up: the profile test services (shipped tuning and cards, a save system),
// the local backend in-process with its seeded bots, a logged-in player with a display name
// and a 20-card deck, PvP replays on the test's main thread, and a recorder of PvP events.
#include <httplib.h>

#include <optional>
#include <string>
#include <vector>

#include "backend/client/VuPlayFabClient.h"
#include "cards/CardInstance.h"
#include "core/base/HexlingConstants.h"
#include "core/text/VuTextTools.h"
#include "persistence/save/VuSavingContext.h"
#include "pvp/ranking/PlayerRanking.h"
#include "pvp/ranking/PvpHeadlessBattle.h"
#include "pvp/operations/PlayFabControl.h"
#include "server/LocalBackendServer.h"
#include "server/pvp/BattleReplay.h"
#include "services/backend/PlayFabClientAPI.h"
#include "services/backend/PlayFabHttp.h"
#include "services/backend/PlayFabSettings.h"
#include "tests/profile/ProfileTestSupport.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/LocalBackend.h"

namespace PvpTests {

// A null parameter yields a value-initialised T (false, 0 or an empty container) and the error
// text is dropped. A caller therefore can't tell a missing parameter from a real value of that
// kind.
template <class T>
T ParamOf(const Hexling::Core::EventParam* param) {
    T out{};
    std::string error;
    if (param) param->TryGet(out, error);
    return out;
}

constexpr const char* kSecret = TestSupport::kBackendTestSecret;

class PvpBackendTest : public ProfileTests::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        Hexling::Core::HexlingConstants::SetGameVersion(Hexling::Core::Version("1.4.2.7"));
        Hexling::Core::HexlingConstants::isProductionBuild = false;
        // The subscription is kept in a member so that it lasts for the whole test. Replays are
        // handled through this runtime's dispatch queue, so a test has to wait by pumping frames;
        // a plain blocking wait would hold up the thread the replay needs.
        replays = Zeph::Server::BattleReplay::RunOnMainThread(runtime().dispatchQueue());
        TestSupport::LocalBackendOptions options;
        options.contentFolder = Fixtures::ResourcesFolder();   // the shipped cards the bots are built from
        options.timeoutSeconds = 10.0;
        ASSERT_TRUE(backend.Start(env().root(), options));
        // Title data goes in before the login and before any PvP request, so a derived fixture has
        // to fill the map before it calls this SetUp.
        for (const auto& [key, value] : titleData) SetTitleData(key, value);
        client = Hexling::Unity::VuPlayFabClient::Create("ZEPH");
        const auto login = backend.LogIn("pvp-player", [this](const auto& done) { return WaitFor(done); });
        ASSERT_TRUE(login.has_value());
        playerId = login->PlayFabId;
        sessionTicket = login->SessionTicket;
        // The client gets the same ticket and id that are stored in the fixture, so requests made
        // through the client and those made with ClientCall act for one player.
        client->StartSession(login->SessionTicket, login->PlayFabId, Hexling::Unity::VuPlayFabClient::LoginMethod::Custom);
        client->setDisplayName("Mittens");

        profile = Zeph::PlayerInfo::Create();
        // Odd indices take kit01 and even ones kit02, which gives ten copies of each.
        for (int i = 0; i < 20; ++i)
            profile->cardInventory.push_back(std::make_shared<Zeph::CardInstance>(catalogue->GetCardData(i % 2 ? "kit01" : "kit02"),
                                                                                 Zeph::PlayerTeam::HomeTeam, 2));
        profile->SetParagonLevel("par_lancelurr", 3);
        Zeph::DeckInstance deck;
        deck.id = "Equipped";
        deck.paragonID = "par_lancelurr";
        for (const auto& card : profile->cardInventory) deck.cards.push_back(card);
        profile->decks = {{"Equipped", deck}};
        profile->currentDeckInUse = "Equipped";
        profile->currentDefendDeckInUse = "Equipped";
        // The upload is a snapshot of the collection filled in above. A test that changes cards or
        // paragons afterwards has to upload again before the backend can see the change.
        UploadCloudSave();

        // Created last, so events raised by the earlier set-up steps are not in its counts.
        pvpEvents.emplace(std::vector<std::string>{"enterPvpMatch", "playingPvpMatch", "PVPRankChange", "ranking_error", "rankingSeasonEnds",
                                                   "rankingMySeasonRewards", "serverStatusUpdated", "rankingStageRewards"});
    }

    // Also runs after a failed assertion in SetUp, when the recorder and the client may still be
    // empty; resetting either is harmless then. The ranking goes before the client and the
    // backend, and the replay subscription is released only after the backend has stopped.
    void TearDown() override {
        pvpEvents.reset();
        Zeph::PlayerRanking::Reset();
        client.reset();
        backend.Stop();
        replays = {};
        Hexling::Core::HexlingConstants::ResetGameVersion();
        Hexling::Core::HexlingConstants::isProductionBuild = true;
        ProfileTest::TearDown();
    }

    nlohmann::json ServerCall(const std::string& name, const nlohmann::json& body) { return backend.ServerCall(name, body); }
    // Needs the ticket stored by the login, unlike ServerCall, which SetUp already uses before
    // there is a player.
    nlohmann::json ClientCall(const std::string& name, const nlohmann::json& body) { return backend.ClientCall(name, body, sessionTicket); }
    // The player's cloud save as the game uploads it, with the collection under the profile's
    // own keys: the record the backend checks decks and shards against.
    void UploadCloudSave() {
        auto database = std::make_shared<Hexling::Core::Serialization::VuSaveDatabase>();
        Hexling::Core::Serialization::VuSavingContext context(database);
        context.SaveObject("cardInventory", Zeph::CardInstance::SerializeMultipleCards(profile->cardInventory));
        context.SaveObject("ownedParagons", profile->paragonsOwned);
        context.SaveObject("paragonOwnedSkins", profile->paragonsOwnedSkins);
        const auto zipped = Hexling::Core::VuTextTools::Zip(database->Entries().dump());
        // The whole save travels as one zipped string under a single key. A failed assertion here
        // leaves only this helper, so a test that calls it directly runs on with the failure
        // recorded.
        ASSERT_EQ(ClientCall("UpdateUserData", {{"Data", {{"save-data", zipped}}}, {"Permission", "Private"}})["code"], 200);
    }
    void SetTitleData(const std::string& key, const std::string& value) {
        ASSERT_EQ(ServerCall("SetTitleData", {{"Key", key}, {"Value", value}})["code"], 200);
    }

    // Runs one cloud function as the player, pumping frames (the replay checks run on this
    // thread); an empty object when it failed.
    nlohmann::json Cloud(const std::string& function, const nlohmann::json& parameter) {
        std::optional<nlohmann::json> answer;
        bool done = false;
        Engine::Routine call = client->ExecuteCloudScriptAsync(function, parameter, true, [&](const auto& result, const auto&) {
            if (result && !result->FunctionResult.is_null()) answer = result->FunctionResult;
            // Set on failure too, so a failed call ends the wait at once instead of using up its
            // time limit.
            done = true;
        });
        Hexling::Server::PlayFabControl::Instance().StartCoroutine(std::move(call), "cloud");
        EXPECT_TRUE(WaitFor([&] { return done; }));
        // A function that succeeds with a null result also comes back as an empty object.
        return answer.value_or(nlohmann::json::object());
    }

    int CountPvp(const std::string& name) const { return pvpEvents->Count(name); }
    const Hexling::Core::EventParamsInfo* LastPvp(const std::string& name) const { return pvpEvents->Last(name); }

    bool QueueIdle() {
        auto& queue = Hexling::Server::PlayFabControl::Instance();
        return !queue.isWaiting() && queue.waitingCount() == 0;
    }

    // The ranking, with its first status resolution and initial refresh answered.
    Zeph::PlayerRanking& ReadyRanking() {
        auto& ranking = Zeph::PlayerRanking::Get();
        // The status event alone is not enough: the refresh may still be queued or in flight, and
        // a match entered then would mix with its answer.
        EXPECT_TRUE(WaitFor([&] { return CountPvp("serverStatusUpdated") > 0 && QueueIdle() && !ranking.Waiting(); }, 20));
        return ranking;
    }

    std::vector<Zeph::Server::PVPOpponent> QueryOpponents() {
        std::optional<std::vector<Zeph::Server::PVPOpponent>> found;
        bool answered = false;
        Zeph::PlayerRanking::Get();
        Hexling::Server::PlayFabControl::Instance().StartCoroutine(catalogue->GetPVPOpponentsAsync(
            [&](const auto&, const auto& opponents, const auto&) {
                found = opponents;
                answered = true;
            },
            false, false));
        EXPECT_TRUE(WaitFor([&] { return answered; }));
        // An unanswered query gives an empty list, so callers check for one before they take an
        // opponent.
        return found.value_or(std::vector<Zeph::Server::PVPOpponent>{});
    }

    struct Round {
        bool fought = false;
        bool won = false;
        int rankingBefore = 0;
    };
    // Enters and plays a match against the opponent, fights it headless with the handed-out
    // seed and reports `claimWin` (the real outcome when none); waits for the answer.
    Round PlayRound(const Zeph::Server::PVPOpponent& opponent, std::optional<bool> claimWin = std::nullopt) {
        auto& ranking = Zeph::PlayerRanking::Get();
        Round round;
        round.rankingBefore = ranking.ranking;
        // Counts from earlier rounds stay in the recorder. With two entries already seen, only a
        // third one ends the wait below.
        const int enters = CountPvp("enterPvpMatch"), plays = CountPvp("playingPvpMatch");
        ranking.DoEnterPVP(opponent.playFabID, false);
        EXPECT_TRUE(WaitFor([&] { return CountPvp("enterPvpMatch") > enters; }));
        // Covers both a time-out and a refused entry. The count is compared first, so that the
        // event of an earlier round is not read as this round's answer.
        if (CountPvp("enterPvpMatch") == enters || !ParamOf<bool>(LastPvp("enterPvpMatch")->Get(0))) return round;
        ranking.PlayingPVP(ranking.GetLastOpponent(), ranking.GetPvpType());
        EXPECT_TRUE(WaitFor([&] { return CountPvp("playingPvpMatch") > plays; }));
        const auto won = Zeph::FightHeadlessPvp(profile->CreatePVPProfile(nullptr), opponent, ranking.battleSeed);
        EXPECT_TRUE(won.has_value());
        round.fought = true;
        round.won = won.value_or(false);
        // A claim changes only what is reported; round.won keeps the fought outcome. A test can
        // thus claim a win for a battle that was lost and compare the two.
        ranking.Calc(claimWin.value_or(round.won), opponent.playFabID, false);
        EXPECT_TRUE(WaitFor([&] { return ranking.pendingResults().empty(); }));
        return round;
    }

    std::map<std::string, std::string> titleData;   // set before SetUp
    TestSupport::LocalBackend backend;
    std::shared_ptr<Hexling::Unity::VuPlayFabClient> client;
    std::string playerId;
    std::string sessionTicket;
    Engine::Subscription replays;
    std::optional<TestSupport::EventRecorder> pvpEvents;   // from SetUp to TearDown
};

}  // namespace PvpTests
