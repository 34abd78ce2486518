// The PvP deck uploads against the local backend: what each record carries, which decks are
// refused, one upload per key at a time with the newest record kept, no upload of an
// unchanged deck, and the deck-power report after a successful matchmaking upload.
#include <httplib.h>

#include <chrono>
#include <memory>
#include <thread>

#include "backend/client/VuPlayFabClient.h"
#include "core/loader/HexlingLoader.h"
#include "engine/scene/SceneObject.h"
#include "services/backend/PlayFabSettings.h"
#include "cards/CardInstance.h"
#include "backend/login/VuPlayFabCloudManager.h"
#include "engine/platform/PlayerPrefs.h"
#include "profile/PlayFabMigrator.h"
#include "profile/ProfileSeams.h"
#include "tests/profile/ProfileTestSupport.h"
#include "tests/support/LocalBackend.h"

namespace ProfileTests {
namespace {

// Sent as the X-SecretKey header when a test reads a record from the backend directly, outside the
// client.
constexpr const char* kSecret = TestSupport::kBackendTestSecret;

// Keeps each reported deck power in order, so a test can check the values and also how many
// reports were made.
class RecordingRanking : public Zeph::IProfilePvpRanking {
public:
    void PVPUpdateDeckPower(int powerLevel) override { reported.push_back(powerLevel); }
    std::vector<int> reported;
};

// The two decks differ in paragon, paragon level and card count, so a record built from the wrong
// deck shows up in the comparisons. Googletest makes a new fixture for each test, so the server's
// call counts start afresh each time.
class PvpUploadTest : public ProfileTest {
protected:
    // The order matters: the backend has to be running before LogIn, and StartSession needs the
    // ticket and id which that login returns. The backend takes its root from the base fixture's
    // env(), so the base SetUp comes first.
    void SetUp() override {
        ProfileTest::SetUp();
        ASSERT_TRUE(backend.Start(env().root()));
        client = Hexling::Unity::VuPlayFabClient::Create("ZEPH");
        const auto login = LogIn("cat-1");
        ASSERT_TRUE(login.has_value());
        client->StartSession(login->SessionTicket, login->PlayFabId, Hexling::Unity::VuPlayFabClient::LoginMethod::Custom);
        client->setDisplayName("Mittens");
        // The installation is tied to the token, so it is kept in a member rather than a local.
        // TearDown assigns an empty token while the ranking object still exists.
        rankingToken = Zeph::ProfileSeams::pvpRanking().Install(ranking);
        // This is a static, so a value left by an earlier test would carry over. The failed-upload
        // test also looks for -999 to prove that nothing was written.
        Zeph::PlayerInfo::lastPowerLevel = -999;
        loaderObject = Engine::SceneObject::Create("HexlingLoader");
        loaderObject->AddComponent<Hexling::Unity::HexlingLoader>();   // uploads wait for the module loader

        profile = Zeph::PlayerInfo::Create();
        // Deck() takes cards from the front of this list by index, so the list must be at least as
        // long as the largest deck a test builds. That is 31 cards; 32 leaves one spare.
        for (int i = 0; i < 32; ++i)
            profile->cardInventory.push_back(
                std::make_shared<Zeph::CardInstance>(catalogue->GetCardData("kit01"), Zeph::PlayerTeam::HomeTeam, 0));
        // The levels of the two deck leaders differ, 1 for par_lancelurr and 2 for par_seabiscuit,
        // so a record's paragonLevel tells which deck it came from.
        profile->SetParagonLevel("par_whiskerton", 1);
        profile->SetParagonLevel("par_seabiscuit", 2);
        profile->SetParagonLevel("par_lancelurr", 1);
        // The position in this list counts: the test of illegal decks replaces the Defence deck
        // through decks[1].
        profile->decks = {{"Equipped", Deck("Equipped", "par_lancelurr", 20)}, {"Defence", Deck("Defence", "par_seabiscuit", 22)}};
        profile->currentDeckInUse = "Equipped";
        profile->currentDefendDeckInUse = "Defence";
    }
    // Undoes SetUp in reverse: the ranking is uninstalled first, then the client goes, and only
    // then does the backend it talks to stop.
    void TearDown() override {
        rankingToken = {};
        client.reset();
        backend.Stop();
        ProfileTest::TearDown();
    }

    // WaitFor is passed in as the way to wait, so the test's own loop runs while the answer is
    // outstanding. The result is only returned: callers hand its ticket and id to StartSession
    // themselves.
    std::optional<PlayFab::ClientModels::LoginResult> LogIn(const std::string& customId) {
        return backend.LogIn(customId, [this](const auto& done) { return WaitFor(done); });
    }
    // Shares the first size cards of the inventory rather than making new ones, so size must not
    // exceed the 32 cards that SetUp adds.
    Zeph::DeckInstance Deck(const std::string& id, const std::string& paragon, int size) {
        Zeph::DeckInstance deck;
        deck.id = id;
        deck.paragonID = paragon;
        deck.deckIndex = static_cast<int>(profile->decks.size());
        for (int i = 0; i < size; ++i) deck.cards.push_back(profile->cardInventory[static_cast<std::size_t>(i)]);
        return deck;
    }

    // True means only that the routine ended in time, not that its upload succeeded. A refused
    // upload also ends normally, so callers go on to check the log, the counts or the stored
    // record.
    bool Run(Engine::Routine routine) {
        auto handle = runtime().StartRoutine(std::move(routine));
        return WaitFor([&] { return !handle.isRunning(); });
    }

    // The record the backend holds under the key; null when it holds none.
    nlohmann::json Stored(const std::string& key) {
        // Asks the server directly, so the answer is what the backend holds and not what the
        // client believes it sent.
        httplib::Client http("127.0.0.1", backend.port());
        const nlohmann::json body{{"PlayFabId", *client->playFabID()}, {"Keys", {key}}};
        auto res = http.Post("/Server/GetUserData", httplib::Headers{{"X-SecretKey", kSecret}}, body.dump(), "application/json");
        // A request that got no response gives null as well, just like a missing record. Callers
        // that read fields therefore assert is_object() first where they can.
        if (!res) return nullptr;
        const auto answer = nlohmann::json::parse(res->body, nullptr, false);
        // For PVP-Deck this reads /data/Data/PVP-Deck/Value, and a missing step on the way gives
        // the empty string. The value is itself JSON text inside a string, which is why it is
        // parsed a second time.
        const auto value = answer.value("/data/Data"_json_pointer / key / "Value", std::string());
        return value.empty() ? nlohmann::json() : nlohmann::json::parse(value, nullptr, false);
    }
    // A running total for the whole test. Nothing resets it, so later expectations compare against
    // the sum so far.
    int Uploads() const { return backend.server().callCount("UpdateUserData"); }

    TestSupport::LocalBackend backend;
    std::shared_ptr<Hexling::Unity::VuPlayFabClient> client;
    // A plain pointer that the fixture does not delete. A test that destroys the object has to put
    // a new one here if later steps need the loader.
    Engine::SceneObject* loaderObject = nullptr;
    RecordingRanking ranking;
    // Declared after ranking: members are destroyed in reverse order, so the token goes before the
    // object it installed even if TearDown did not clear it.
    Engine::Subscription rankingToken;
};

TEST_F(PvpUploadTest, EachUploadedDeckCarriesItsOwnParagonAndPower) {
    ASSERT_TRUE(Run(profile->UploadPVPDeck()));
    ASSERT_TRUE(Run(profile->UploadMatchMakingDeck()));
    const auto defence = Stored("PVP-Deck");
    ASSERT_TRUE(defence.is_object()) << defence;
    EXPECT_EQ(defence["paragonID"], "par_seabiscuit");
    // 2 is the Defence leader's level from SetUp; the equipped deck's leader has 1.
    EXPECT_EQ(defence["paragonLevel"], 2);
    EXPECT_EQ(defence["deck"]["paragonID"], "par_seabiscuit");
    EXPECT_EQ(defence["powerLevel"], profile->GetDeckPowerForDeck(*profile->GetDeck("Defence")));
    // LastRequest returns the latest call, which by now is the matchmaking upload, so the
    // permission is checked on that one.
    EXPECT_EQ(nlohmann::json::parse(backend.server().LastRequest("UpdateUserData"))["Permission"], "Public");

    const int equipped = profile->GetDeckPowerForDeck(*profile->GetDeck("Equipped"));
    const int defending = profile->GetDeckPowerForDeck(*profile->GetDeck("Defence"));
    EXPECT_EQ(profile->GetDeckPowerForCurrentDeck(), equipped);
    const auto matchmaking = Stored("MatchMaking-Deck");
    ASSERT_TRUE(matchmaking.is_object());
    // The matchmaking record describes the stronger of the two decks. On equal power the defence
    // deck is expected, hence the >= in the next check.
    EXPECT_EQ(matchmaking["powerLevel"], std::max(equipped, defending));
    EXPECT_EQ(matchmaking["paragonID"], defending >= equipped ? "par_seabiscuit" : "par_lancelurr");
    // Comparing the whole vector also proves that the defence upload, which ran first, reported no
    // power of its own.
    EXPECT_EQ(ranking.reported, std::vector<int>{std::max(equipped, defending)});
    EXPECT_TRUE(Logged("[PlayerInfo] Successfully uploaded player's PVP deck"));
}

// Nothing is uploaded in any step, so the total stays 0 to the end. Each step restores what the
// previous one broke, so that only one condition is missing at a time.
TEST_F(PvpUploadTest, IllegalDecksAndMissingPreconditionsUploadNothing) {
    struct Case {
        const char* name;
        // Each row breaks one rule only: 19 and 31 cards have a permitted leader, and the row with
        // the starting paragon has 22 cards, the size of SetUp's legal Defence deck.
        std::string paragon;
        int size;
        // Searched for among the logged lines whatever their level; isWarning then tells whether
        // exactly one warning or none is expected.
        const char* warning;
        bool isWarning;   // false: an expected refusal (every new player's deck), said as information
    } cases[] = {
        {"fewer cards than the minimum", "par_seabiscuit", 19, "because it was invalid or illegal", true},
        {"more cards than the maximum", "par_seabiscuit", 31, "because it was invalid or illegal", true},
        {"led by the starting paragon", "par_whiskerton", 22, "because it was invalid or illegal", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logged->Clear();
        // The replacement keeps the id Defence, so currentDefendDeckInUse still finds it.
        profile->decks[1].second = Deck("Defence", c.paragon, c.size);
        ASSERT_TRUE(Run(profile->UploadPVPDeck()));
        EXPECT_TRUE(Logged(c.warning));
        EXPECT_EQ(logged->warnings().size(), c.isWarning ? 1u : 0u);
        EXPECT_EQ(Uploads(), 0);
    }
    // A legal deck again, so the refusals that follow can come only from the missing loader, name
    // or login.
    profile->decks[1].second = Deck("Defence", "par_seabiscuit", 22);
    Engine::Object::Destroy(loaderObject);
    // Runs a step after the destruction, so that the loader is gone before the upload looks for
    // it.
    Step();
    logged->Clear();
    ASSERT_TRUE(Run(profile->UploadPVPDeck()));
    EXPECT_TRUE(logged->lines().empty()) << "before the module loader exists: no upload and no log";
    EXPECT_EQ(Uploads(), 0);
    // Without a new loader the next uploads would stop silently at the loader check and never
    // reach the display name.
    loaderObject = Engine::SceneObject::Create("HexlingLoader");
    loaderObject->AddComponent<Hexling::Unity::HexlingLoader>();
    // Without a name, and with the backend refusing the default one, nothing is uploaded.
    client->setDisplayName("");
    // The saved name has to go too: it would otherwise be offered to the backend in place of a
    // default one.
    profile->lastKnownPlayerName.reset();
    backend.server().SetFault("UpdateUserTitleDisplayName", {.errorCode = 1000});
    logged->Clear();
    ASSERT_TRUE(Run(profile->UploadPVPDeck()));
    EXPECT_TRUE(Logged("because they do not have a display name"));
    // Comes last because no later step logs in again.
    client->Logout();
    logged->Clear();
    ASSERT_TRUE(Run(profile->UploadMatchMakingDeck()));
    EXPECT_TRUE(logged->lines().empty()) << "logged out: no upload and no log";
    EXPECT_EQ(Uploads(), 0);
}

// A new player has no display name: both uploads, started together, give the player one default
// name the backend accepts (asked once), then upload under it. A name the backend or this device
// already knows is never replaced.
TEST_F(PvpUploadTest, ANewPlayerGetsOneDefaultNameAndItsDecksUpload) {
    // Both sources of a name are emptied, the client's and the device's; either one would keep the
    // default from being made.
    client->setDisplayName("");
    profile->lastKnownPlayerName.reset();
    profile->BeginPvpUploads();
    // Waits on the server's count rather than on a routine handle. Two uploads means one for each
    // key, the defence deck and the matchmaking deck.
    ASSERT_TRUE(WaitFor([&] { return Uploads() == 2; }));
    // Attempt 0 is the first name tried. The backend accepts it here, so no later attempt is
    // needed.
    const std::string expected = Zeph::PlayerInfo::DefaultDisplayName(*client->playFabID(), 0);
    EXPECT_EQ(client->displayName(), expected);
    // Both uploads found no name, yet one request was made: the second shared the first one's
    // result instead of asking for itself.
    EXPECT_EQ(backend.server().callCount("UpdateUserTitleDisplayName"), 1);
    EXPECT_TRUE(Stored("PVP-Deck").is_object());
    EXPECT_FALSE(Logged("do not have a display name"));
    EXPECT_TRUE(Logged("[PlayerInfo] Gave the new player the display name " + expected));

    ASSERT_TRUE(Run(profile->GiveDefaultDisplayName()));
    EXPECT_EQ(backend.server().callCount("UpdateUserTitleDisplayName"), 1) << "a name the backend knows is kept";
}

// The player's name outlives a restart whose login brings none back (a backend that lost it, a
// login answered without the profile) and a change of language: the saved name is shown, sent
// back to the backend rather than replaced by a new default, and the decks upload under it.
TEST_F(PvpUploadTest, TheSavedNameIsKeptAcrossARestartAndALanguageChange) {
    profile->lastKnownPlayerName = "Cat55117";
    // From here on the profile hears the client's name changes, so the empty name set next would
    // wipe the saved one if the profile simply copied it.
    profile->ConnectBackendClient();
    client->setDisplayName("");   // the restart's login: no name in its answer
    EXPECT_EQ(profile->lastKnownPlayerName, "Cat55117") << "forgotten on a nameless login";
    EXPECT_EQ(profile->playerName(), "Cat55117");
    logged->Clear();
    profile->BeginPvpUploads();
    ASSERT_TRUE(WaitFor([&] { return Uploads() == 2; }));
    EXPECT_EQ(client->displayName(), "Cat55117") << "the saved name went back to the backend";
    // The request body is checked as well, because the client's name alone would not show what was
    // sent to the backend.
    EXPECT_EQ(nlohmann::json::parse(backend.server().LastRequest("UpdateUserTitleDisplayName"))["DisplayName"], "Cat55117");
    EXPECT_EQ(backend.server().callCount("UpdateUserTitleDisplayName"), 1);
    EXPECT_FALSE(Logged("do not have a display name"));
    EXPECT_EQ(profile->lastKnownPlayerName, "Cat55117");
    EXPECT_EQ(profile->playerName(), "Cat55117");
}

TEST_F(PvpUploadTest, DefaultNamesAreWithinWhatTheBackendAccepts) {
    // One long id is tried at three attempts to test the upper limit and the change of name. The
    // two-character and empty ids test the lower limit, where little or nothing of the id is left
    // to build on.
    const std::pair<std::string, int> cases[] = {{"1F6C208FA689E51B", 0}, {"1F6C208FA689E51B", 1}, {"1F6C208FA689E51B", 2}, {"AB", 0}, {"", 2}};
    for (const auto& [id, attempt] : cases) {
        const auto name = Zeph::PlayerInfo::DefaultDisplayName(id, attempt);
        EXPECT_GE(name.size(), 3u) << name;
        EXPECT_LE(name.size(), 25u) << name;
        // rfind with position 0 can match only at the very start, so this is a prefix test. The
        // prefix alone already has the three characters required above.
        EXPECT_EQ(name.rfind("Cat", 0), 0u) << name;
    }
    EXPECT_NE(Zeph::PlayerInfo::DefaultDisplayName("1F6C208FA689E51B", 0), Zeph::PlayerInfo::DefaultDisplayName("1F6C208FA689E51B", 1))
        << "a taken name is followed by another";
}

// The three records carry levels 2, 3 and 4. Level 2 is sent at once, level 3 waits behind it, and
// level 4 takes the place of level 3, so two requests are made and 4 is stored.
TEST_F(PvpUploadTest, UploadsOfOneKeyRunOneAtATimeAndTheNewestWins) {
    // The delay keeps the first request under way while the other two routines start. Without it
    // the first could finish early and nothing would have to wait.
    backend.server().SetFault("UpdateUserData", {.delayMilliseconds = 150});
    auto first = runtime().StartRoutine(profile->UploadPVPDeck());
    profile->SetParagonLevel("par_seabiscuit", 3);
    auto second = runtime().StartRoutine(profile->UploadPVPDeck());
    profile->SetParagonLevel("par_seabiscuit", 4);
    auto third = runtime().StartRoutine(profile->UploadPVPDeck());
    // The second routine has to end too, although its own record is never sent; a replaced upload
    // must not leave its caller waiting.
    ASSERT_TRUE(WaitFor([&] { return !first.isRunning() && !second.isRunning() && !third.isRunning(); }));
    EXPECT_EQ(Stored("PVP-Deck")["paragonLevel"], 4) << "the newest record is the one kept";
    EXPECT_EQ(Uploads(), 2) << "the waiting record replaced the older waiting one";

    // The deck still has level 4, the same as the last stored record, so the total stays at 2.
    ASSERT_TRUE(Run(profile->UploadPVPDeck()));
    EXPECT_EQ(Uploads(), 2) << "an unchanged deck is not sent again";
}

TEST_F(PvpUploadTest, AFailedMatchmakingUploadReportsThePowerOnTheNextSuccess) {
    backend.server().SetFault("UpdateUserData", {.errorCode = 1123});
    // The backend's refusal is logged, not passed on to the caller, so Run still returns true.
    ASSERT_TRUE(Run(profile->UploadMatchMakingDeck()));
    EXPECT_TRUE(Logged("[PlayerInfo] Failed to upload player's PVP deck"));
    EXPECT_TRUE(ranking.reported.empty());
    // The power is noted only after a success. Had it been noted here, the retry could take it for
    // already reported and stay silent.
    EXPECT_EQ(Zeph::PlayerInfo::lastPowerLevel, -999);

    // An empty fault replaces the earlier one, so the same request now goes through.
    backend.server().SetFault("UpdateUserData", {});
    ASSERT_TRUE(Run(profile->UploadMatchMakingDeck()));
    ASSERT_EQ(ranking.reported.size(), 1u);
    EXPECT_EQ(Zeph::PlayerInfo::lastPowerLevel, ranking.reported[0]);
    EXPECT_TRUE(Stored("MatchMaking-Deck").is_object());
}

TEST_F(PvpUploadTest, ANameChangeReportsHowTheBackendAnswered) {
    using Result = Zeph::PlayerInfo::ChangeNameResult;
    struct Case {
        const char* name;
        // With no code the fault carries no error, so the backend handles the request normally.
        std::optional<int> errorCode;
        Result expected;
    } cases[] = {{"accepted", std::nullopt, Result::Successful}, {"taken", 1058, Result::AlreadyTaken}, {"other error", 1123, Result::Unknown}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend.server().SetFault("UpdateUserTitleDisplayName", {.errorCode = c.errorCode});
        // Made anew for each row, so an earlier answer cannot end the wait. The callback writes to
        // it by reference, and the wait keeps it alive until then.
        std::optional<Result> result;
        profile->ChangePlayerName("Whiskers", [&](Result r) { result = r; });
        ASSERT_TRUE(WaitFor([&] { return result.has_value(); }));
        EXPECT_EQ(*result, c.expected);
    }
    client->Logout();
    const int calls = backend.server().callCount("UpdateUserTitleDisplayName");
    std::optional<Result> result;
    profile->ChangePlayerName("Whiskers", [&](Result r) { result = r; });
    // No WaitFor here: the callback has to run inside the call itself, and the next check shows
    // that no request was made.
    EXPECT_EQ(result, Result::Unknown) << "logged out: answered at once";
    EXPECT_EQ(backend.server().callCount("UpdateUserTitleDisplayName"), calls);
}

}  // namespace
}  // namespace ProfileTests

namespace ProfileTests {
namespace {

// Knows one item only and answers every other id with nullopt.
struct RefillCatalogue : Zeph::IInventoryItemCatalogue {
    std::optional<Zeph::InventoryItemData> FindItem(const std::string& id) const override {
        if (id != "inventory_pvp_energy_refill") return std::nullopt;
        // The reward stands for one refill. How much energy that gives comes from the
        // pvp_refill_amount variable read in the test.
        return Zeph::InventoryItemData{id, {Hexling::Core::VuReward("PVPEnergyRefill", "PVPEnergy", "1")}};
    }
};

struct RecordingRewards : Zeph::IProfileRewards {
    void Award(const Hexling::Core::VuReward& reward) override {
        // A reward without a reason would be noted as "PVPEnergyRefill/", so the comparison in the
        // test also proves that the reason was passed along.
        granted.push_back(reward.Category + "/" + reward.GetMetaData("reason").value_or(""));
    }
    std::vector<std::string> granted;
};

struct RecordingPvpEnergy : Zeph::IProfilePvpEnergy {
    // The fixed 3 makes this energy recognisable: PVPEnergy() must give 3 plus the pending amount,
    // which shows that it was read from here.
    double currentPVPEnergy() const override { return 3 + pending; }
    void AddPendingPVPEnergy(int amount) override { pending += amount; }
    void UsePVPRefill() override { ++refillsSpent; }
    int pending = 0;
    int refillsSpent = 0;
};

TEST_F(PvpUploadTest, APvpRefillItemSpendsARefillOnTheServerOnlyWhenLoggedIn) {
    RefillCatalogue items;
    RecordingRewards rewards;
    RecordingPvpEnergy energy;
    auto itemsToken = Zeph::ProfileSeams::itemCatalogue().Install(items);
    auto rewardsToken = Zeph::ProfileSeams::rewards().Install(rewards);
    auto energyToken = Zeph::ProfileSeams::pvpEnergy().Install(energy);
    std::int32_t refillAmount = 0;
    // Read from the game's variables rather than written as a number, so the test still holds when
    // the amount is tuned.
    ASSERT_TRUE(Pemble::Core::VuStaticVariables::instance()->TryGetInt("pvp_refill_amount", refillAmount, 0));
    // Two items, one for the use while logged in and one for the use without a client; the empty
    // inventory at the end shows that both were consumed.
    profile->AddInventoryItem("inventory_pvp_energy_refill", 2, "test");

    ASSERT_TRUE(profile->UseInventoryItem("inventory_pvp_energy_refill"));
    EXPECT_EQ(energy.pending, refillAmount);
    EXPECT_EQ(energy.refillsSpent, 1);
    EXPECT_EQ(profile->PVPEnergy(), 3 + refillAmount) << "the energy manager's energy, not the wallet's";

    client.reset();   // logged out
    ASSERT_TRUE(profile->UseInventoryItem("inventory_pvp_energy_refill"));
    EXPECT_EQ(energy.refillsSpent, 1) << "nothing is queued while logged out";
    EXPECT_EQ(energy.pending, refillAmount);
    EXPECT_EQ(rewards.granted, (std::vector<std::string>{"PVPEnergyRefill/InventoryItem", "PVPEnergyRefill/InventoryItem"}))
        << "the reward itself is granted either way";
    EXPECT_TRUE(profile->inventory().empty());
}

TEST_F(PvpUploadTest, TheBackendsNameChangeIsAnnouncedWithTheStoredNameAndKept) {
    profile->lastKnownPlayerName = "Old Stored";
    profile->ConnectBackendClient();
    client->setDisplayName("Whiskers");
    const auto* changed = LastEvent("nameChanged");
    ASSERT_NE(changed, nullptr);
    // The client was called Mittens in SetUp, so the two possible previous names can be told
    // apart.
    EXPECT_EQ(changed->GetParameter("previousName", ""), "Old Stored") << "the stored name, not the client's old one";
    EXPECT_EQ(changed->GetParameter("newName", ""), "Whiskers");
    EXPECT_EQ(profile->lastKnownPlayerName, "Whiskers");
    EXPECT_EQ(profile->playerName(), "Whiskers");
}

}  // namespace
}  // namespace ProfileTests

namespace ProfileTests {
namespace {

// The backend moves another account only when an operator allowed that transfer; the caller's
// own account moves nothing and succeeds; another player's account, an unknown id or none is refused.
TEST_F(PvpUploadTest, TheTransferAcceptsTheCallersOwnAccountAndRefusesOthersWithoutAnAllowance) {
    // A second real account, so that one refusal concerns an existing player and not just an id
    // the backend cannot find.
    const auto other = LogIn("cat-2");
    ASSERT_TRUE(other.has_value());
    const auto again = LogIn("cat-1");   // back to this player's own session
    ASSERT_TRUE(again.has_value());
    client->StartSession(again->SessionTicket, again->PlayFabId, Hexling::Unity::VuPlayFabClient::LoginMethod::Custom);
    // Code 2 is the answer for the caller's own account; the three refusals all answer 0.
    const std::pair<std::string, int> cases[] = {{*client->playFabID(), 2}, {other->PlayFabId, 0}, {"UNKNOWN0000", 0}, {"", 0}};
    for (const auto& [from, code] : cases) {
        SCOPED_TRACE(from);
        std::optional<nlohmann::json> answer;
        ASSERT_TRUE(Run(client->ExecuteCloudScriptAsync("Transfer", nlohmann::json{{"FromID", from}}, true,
                                                        [&answer](const auto& result, const auto& error) {
                                                            // Filled only by a result without an error, so a
                                                            // call that failed altogether is caught by
                                                            // has_value() and not mistaken for a refusal.
                                                            if (result && !error) answer = result->FunctionResult;
                                                        })));
        ASSERT_TRUE(answer.has_value());
        // The default -99 matches no expected code, so an answer without a Code fails.
        EXPECT_EQ(answer->value("Code", -99), code);
    }
}

// The two modules the migration waits for, loading at once.
class ReadyProfile : public Zeph::PlayerInfo {
public:
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override {
        context.isSuccessful = true;
        // Makes the function a coroutine although it waits for nothing; the flag is set before it
        // ends, so the loader finds the module loaded at once.
        co_return;
    }
};
class ReadyCloudManager : public Hexling::Unity::PlayFab::VuPlayFabCloudManager {
public:
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override {
        context.isSuccessful = true;
        co_return;
    }
};

// The whole migration of an old player, as the start-up runs it: once the cloud manager and
// then the profile have loaded, the old id is recorded in the new account (also after a refused
// transfer, for support) and the change of account is announced, unless the backend refused
// the transfer; without a backend client, or without a known earlier account, it is announced.
TEST_F(PvpUploadTest, AMigrationRecordsTheOldIdAndAnnouncesTheChangeUnlessTheBackendRefusedTheTransfer) {
    using Manager = Hexling::Unity::PlayFab::VuPlayFabCloudManager;
    using Zeph::PlayFabMigrator;
    const auto other = LogIn("cat-2");
    ASSERT_TRUE(other.has_value());
    const auto again = LogIn("cat-1");
    ASSERT_TRUE(again.has_value());
    client->StartSession(again->SessionTicket, again->PlayFabId, Hexling::Unity::VuPlayFabClient::LoginMethod::Custom);
    const std::string own = *client->playFabID();

    // Has no behaviour of its own. The object only identifies the registration, so that it can be
    // removed at the end.
    struct Listener : Hexling::Core::IEventListener {} listener;
    std::vector<std::pair<std::string, std::string>> announced;   // old id, new id
    Hexling::Core::VuEvents::RegisterEventListener(PlayFabMigrator::EVENT_PLAYFAB_ID_CHANGED, listener,
                                                   Hexling::Core::EventWithMessage([&](EventParamsInfo info) {
                                                       announced.emplace_back(info.GetParameter("oldPlayFabID", std::string()),
                                                                              info.GetParameter("newPlayFabID", std::string()));
                                                   }));
    // Works like Stored but uses the id saved in own, because the last row drops the client and
    // the record is still read after that.
    auto recordedOldID = [&] {
        httplib::Client http("127.0.0.1", backend.port());
        const nlohmann::json body{{"PlayFabId", own}, {"Keys", {PlayFabMigrator::OLD_ID_KEY}}};
        auto res = http.Post("/Server/GetUserData", httplib::Headers{{"X-SecretKey", kSecret}}, body.dump(), "application/json");
        const auto answer = res ? nlohmann::json::parse(res->body, nullptr, false) : nlohmann::json();
        return answer.value("/data/Data"_json_pointer / PlayFabMigrator::OLD_ID_KEY / "Value", std::string());
    };

    // The current instance is dropped before the ready one is adopted, and the fixture's pointer
    // follows, so that the test and the game use the same profile.
    Zeph::PlayerInfo::Dump();
    auto ready = std::make_shared<ReadyProfile>();
    Zeph::PlayerInfo::Adopt(ready);
    profile = ready;
    auto manager = std::make_shared<ReadyCloudManager>();
    Manager::Adopt(manager);
    auto* loader = loaderObject->GetComponent<Hexling::Unity::HexlingLoader>();
    // The manager is registered with 0 and the profile with 1, in line with the order in which the
    // migration waits for them.
    loader->Register(*manager, 0);
    loader->Register(*ready, 1);

    struct Case {
        const char* name;
        std::string storedID;   // the last account used on the device, as stored
        bool withClient;
        bool announced;
        // The rows share one account, so records carry over: the first row leaves the other
        // player's id, the second overwrites it with the own id, and the last two must leave that
        // in place. Reordering the rows changes these values.
        std::string recorded;   // the record afterwards
    } cases[] = {
        {"another player's account: refused", other->PlayFabId + "*", true, false, other->PlayFabId},
        {"the player's own account: accepted", own + "*", true, true, own},
        {"no earlier account known", "", true, true, own},   // nothing new recorded
        {"no backend client", other->PlayFabId, false, true, own},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        announced.clear();
        logged->Clear();
        // Stored before the migrator is created and started, so that it finds this row's id.
        Engine::PlayerPrefs::SetString(Manager::PREF_LAST_PLAYFAB_ID, c.storedID);
        if (!c.withClient) client.reset();   // the last case: the game runs without a backend client
        ASSERT_EQ(Hexling::Unity::VuPlayFabClient::last() != nullptr, c.withClient);
        auto migrator = PlayFabMigrator::Create();
        migrator->MarkSaveForMigration(std::make_shared<VuLoadingContext>(), Hexling::Core::Version("0.5.0"));
        // Cuts at the asterisk, so "ABC*" gives "ABC". Without an asterisk find returns npos and
        // the whole text is kept, which covers the last row and the empty one.
        const std::string oldID = c.storedID.substr(0, c.storedID.find('*'));
        if (c.announced) {
            ASSERT_TRUE(WaitFor([&] { return !announced.empty(); }));
            ASSERT_EQ(announced.size(), 1u);
            EXPECT_EQ(announced[0].first, oldID) << "the stored id without its marker";
            // Taken from the manager, since the last row has no client to ask.
            EXPECT_EQ(announced[0].second, manager->playFabID());
        } else {
            ASSERT_TRUE(WaitFor([&] { return Logged("Failed migration with code (Failed_BadRequest)"); }));
            // The record can arrive some frames after the failure was logged, so it gets a wait of
            // its own.
            ASSERT_TRUE(WaitFor([&] { return recordedOldID() == c.recorded; })) << "recorded for support";
            // An event that must not happen cannot be waited for, so some frames are run to let a
            // late announcement show itself.
            RunFrames(30);
            EXPECT_TRUE(announced.empty()) << "a refused transfer announces no change of account";
        }
        EXPECT_EQ(recordedOldID(), c.recorded);
        for (const auto& line : logged->texts()) {   // the in-process backend logs its own lines; the client's name no account
            // An empty id is left out because find("") matches every line at position 0 and would
            // fail the check for no reason.
            if (line.rfind("[PlayFabMigrator]", 0) == 0 && !oldID.empty()) {
                EXPECT_EQ(line.find(oldID), std::string::npos) << line;
            }
        }
        // Each row needs a fresh migrator, so this row's instance is dropped before the next
        // Create.
        PlayFabMigrator::Dump();
    }
    // The registered callback refers to a local list, so it must be removed before the test
    // returns.
    Hexling::Core::VuEvents::RemoveListener(listener);
    Manager::Dump();
}

// The ranking object is never none: the PvP area's source makes it once on first read, an
// installed ranking is used as it is, and without either a stand-in keeps an empty record.
class PlayerRankingReadTest : public ProfileTest {};

TEST_F(PlayerRankingReadTest, TheRankingIsMadeOnceOnFirstReadAndNeverNone) {
    profile = Zeph::PlayerInfo::Create();
    profile->playerRankingRecord.reset();
    auto& standIn = profile->playerRanking();
    // Comparing addresses shows that the second read returns the same object and does not make
    // another.
    EXPECT_EQ(&standIn, &profile->playerRanking());
    ASSERT_TRUE(profile->playerRankingRecord.has_value()) << "the read stores an empty record";
    EXPECT_TRUE(profile->playerRankingRecord->empty());
    standIn.PVPUpdateDeckPower(120);
    EXPECT_TRUE(Logged("No PvP ranking service takes the deck power 120"));

    struct Source : Zeph::IProfilePvpRankingSource {
        // Makes the ranking on the first call and installs it as well, so later reads can find it
        // either here or through the seam.
        Zeph::IProfilePvpRanking& GetOrCreate() override {
            if (!made) {
                ++creations;
                made = std::make_unique<RecordingRanking>();
                token = Zeph::ProfileSeams::pvpRanking().Install(*made);
            }
            return *made;
        }
        std::unique_ptr<RecordingRanking> made;
        // Declared after made, so it is destroyed first and the ranking is uninstalled before it
        // is deleted.
        Engine::Subscription token;
        int creations = 0;
    } source;
    auto sourceToken = Zeph::ProfileSeams::pvpRankingSource().Install(source);
    profile->playerRanking().PVPUpdateDeckPower(300);
    profile->playerRanking().PVPUpdateDeckPower(310);
    EXPECT_EQ(source.creations, 1);
    ASSERT_NE(source.made, nullptr);
    EXPECT_EQ(source.made->reported, (std::vector<int>{300, 310}));
}

}  // namespace
}  // namespace ProfileTests
