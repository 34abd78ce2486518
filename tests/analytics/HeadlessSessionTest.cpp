/*
 * Drives the analytics destinations from a game event to the record the backend keeps, and
 * engagement requests from the call to the letter, parameters or failure that comes back. Tests
 * either dispatch VuEvents, which AnalyticsManager turns into reports, or call the DeltaDNA
 * destination directly. Backend answers and batches arrive later than the calls that cause them,
 * so tests wait on queue sizes or callback counts before comparing anything. The session ticket
 * and the production flag are static and outlive a test, so the fixture resets them in TearDown.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include "analytics/AnalyticsManager.h"
#include "analytics/destinations/ServiceDestinations.h"
#include "analytics/destinations/VuAppsFlyerAPI.h"
#include "analytics/destinations/VuDeltaDnaAPI.h"
#include "core/base/HexlingConstants.h"
#include "core/events/VuEvents.h"
#include "engine/frame/WallClock.h"
#include "engine/scene/SceneObject.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace {

using Hexling::Core::EventParam;
using Hexling::Core::VuEvents;
using Hexling::Core::VuReward;
using Hexling::Unity::LiveOps::VuDeltaDnaAPI;

// Stands in for the game's inbox and stores each letter's title and options in order of arrival,
// so a test can compare them after the call has returned.
class RecordingMailbox : public Hexling::Unity::LiveOps::IEngagementMailbox {
public:
    void AddEngagementLetter(const std::string& title, const nlohmann::json& options) override { letters.emplace_back(title, options); }
    std::vector<std::pair<std::string, nlohmann::json>> letters;
};

// A play session with every destination loaded against the in-process
// backend; afterwards the backend's collectors hold what the game reported.
class HeadlessSessionTest : public AnalyticsTesting::CollectorTest {
protected:
    void SetUp() override {
        CollectorTest::SetUp();
        Hexling::Core::HexlingConstants::isProductionBuild = false;
    }
    // Undoes the static state before the base fixture's own tear-down, the reverse of the order in
    // SetUp. Without this a ticket or a destination from one test would still be there for the
    // next.
    void TearDown() override {
        VuDeltaDnaAPI::Dump();
        Hexling::Unity::Analytics::VuFirebaseAnalyticsDestination::Dump();
        Hexling::Unity::Analytics::VuAppCenterAnalyticsDestination::Dump();
        Hexling::Unity::Analytics::VuAppsFlyerAPI::Reset();
        PlayFab::PlayFabSettings::ClientSessionTicket.clear();
        Hexling::Core::HexlingConstants::isProductionBuild = true;
        CollectorTest::TearDown();
    }
    // This destination is a component, so it is added to a scene object instead of going through
    // Load. The check is an EXPECT because gtest's ASSERT macros cannot be used in a function that
    // returns a value; a failed load is reported and the module still returned.
    VuDeltaDnaAPI* LoadDeltaDna() {
        auto* module = Engine::SceneObject::Create("DeltaDNA")->AddComponent<VuDeltaDnaAPI>();
        Hexling::Core::LoadModuleContext context;
        auto routine = runtime().StartRoutine(module->LoadModule(context));
        RunUntilDone(routine);
        EXPECT_TRUE(context.isSuccessful);
        return module;
    }
    // Fits a Module with a static Create and a LoadModule that takes a context. The context is a
    // local that carries the outcome, so the routine has to be run to its end before the flag is
    // read and the function returns.
    template <class Module> std::shared_ptr<Module> Load() {
        auto module = Module::Create();
        Hexling::Core::LoadModuleContext context;
        auto routine = runtime().StartRoutine(module->LoadModule(context));
        RunUntilDone(routine);
        EXPECT_TRUE(context.isSuccessful);
        return module;
    }
    // Keeps the events' order and count: an event without a name gives an empty string instead of
    // being skipped, so it shows up as a mismatch when the lists are compared.
    static std::vector<std::string> Names(const std::vector<nlohmann::json>& events) {
        std::vector<std::string> names;
        for (const auto& e : events) names.push_back(e.value("name", ""));
        return names;
    }
};

TEST_F(HeadlessSessionTest, ASessionsEventsCanBeReadBackFromTheCollectors) {
    auto* ddna = LoadDeltaDna();
    auto firebase = Load<Hexling::Unity::Analytics::VuFirebaseAnalyticsDestination>();
    auto appCenter = Load<Hexling::Unity::Analytics::VuAppCenterAnalyticsDestination>();
    auto appsFlyer = Hexling::Unity::Analytics::VuAppsFlyerAPI::Get();
    appsFlyer->Start();
    auto* manager = Engine::SceneObject::Create("Analytics")->AddComponent<Zeph::AnalyticsManager>();
    manager->InstallCallbacks();
    manager->RegisterGameEvents();

    // Five dispatches yield six reports, because the level-up carrying a reward is reported as
    // playerLevelUp and as economyReward. The deck event becomes deckCreated here, with isNewDeck
    // set to true.
    VuEvents::DispatchEventWithNamedParameters("bootstrapCompleted", "secondsSinceStart", 3.0f);
    VuEvents::DispatchEventWithNamedParameters("playerLevelUp", "newLevel", 2, "levelUpReward",
                                               std::vector<VuReward>{VuReward("Currency", "Soft", "100")});
    VuEvents::DispatchEventWithNamedParameters("deckEditedOrCreated", "isNewDeck", true);
    VuEvents::DispatchEventWithNamedParameters("inventoryItemAdded", "itemID", "potion", "quantity", 2);
    VuEvents::DispatchEvent("userRequestedAppQuit");

    Engine::WallClock::AdvanceSeconds(10.0);   // past every batch's flush interval
    // Waits for all four queues to drain. A timeout stops the test, since comparing half-delivered
    // lists would only add misleading failures.
    ASSERT_TRUE(WaitFor([&] {
        return ddna->collector().queuedCount() == 0 && firebase->collector().queuedCount() == 0 &&
               appCenter->collector().queuedCount() == 0 && appsFlyer->collector().queuedCount() == 0;
    }));

    const std::vector<std::string> session = {"loadComplete", "playerLevelUp", "economyReward", "deckCreated", "inventoryItemAdded", "gameEnded"};
    EXPECT_EQ(Names(Collected("deltadna")), session);
    EXPECT_EQ(Names(Collected("appcenter")), session);
    auto firebaseNames = Names(Collected("firebase"));
    // The list must hold something before front and erase touch it. Firebase puts app_open ahead
    // of the game's events; with that entry removed, the rest has to match the common session
    // exactly.
    ASSERT_FALSE(firebaseNames.empty());
    EXPECT_EQ(firebaseNames.front(), "app_open");
    firebaseNames.erase(firebaseNames.begin());
    EXPECT_EQ(firebaseNames, session);
    // This collector is only searched for one name, so other events may surround it.
    const auto attribution = Names(Collected("appsflyer"));
    EXPECT_NE(std::find(attribution.begin(), attribution.end(), "af_player_level_up"), attribution.end());

    // Index 2 is economyReward, after loadComplete at 0 and playerLevelUp at 1. The reward's
    // amount was given as the text "100" but must arrive as a number, as JSON text would not equal
    // 100.
    const auto reward = Collected("deltadna")[2]["parameters"];
    EXPECT_EQ(reward["currency_soft_received"], 100);
    EXPECT_EQ(reward["reason"], "Player level up");
    EXPECT_EQ(reward["gameID"], "Zephyra");
    // Index 1 is loadComplete here, because app_open still holds index 0 in the collector.
    EXPECT_TRUE(Collected("firebase")[1]["parameters"].contains("game_version"));

    // The same, over HTTP, as a developer's tool reads it.
    httplib::Client http(server().url());
    httplib::Headers headers{{"X-SecretKey", AnalyticsTesting::kSecret}};
    const auto answer = http.Post("/Server/GetCollectedEvents", headers, R"({"collector":"deltadna"})", "application/json");
    ASSERT_TRUE(answer);
    EXPECT_EQ(nlohmann::json::parse(answer->body)["data"]["events"].size(), session.size());
}

TEST_F(HeadlessSessionTest, EngagementsAreAnsweredByTheBackendAndBecomeLettersWithoutRewards) {
    httplib::Client http(server().url());
    const auto login = http.Post("/Client/LoginWithCustomID", R"({"TitleId":"ZEPH","CustomId":"cat-1","CreateAccount":true})", "application/json");
    // A true result only means that some HTTP answer came, whatever its status. Without a ticket
    // in the answer, the conversion from JSON to text below would throw and fail the test.
    ASSERT_TRUE(login);
    PlayFab::PlayFabSettings::ClientSessionTicket = nlohmann::json::parse(login->body)["data"]["SessionTicket"];
    auto* ddna = LoadDeltaDna();
    RecordingMailbox mailbox;
    // The token is declared after the mailbox and so is destroyed before it.
    auto token = VuDeltaDnaAPI::mailbox().Install(mailbox);
    int failed = 0;
    std::vector<nlohmann::ordered_json> parameters;
    ddna->onEngagementFailedOrEmpty.Add([&] { ++failed; });
    ddna->onParameterEngagement.Add([&](const auto& p) { parameters.push_back(p); });

    ddna->RequestEngagement({"gameLoaded"});
    ddna->RequestEngagement({"deckEdited"});
    ddna->RequestEngagement({"unknownPoint"});
    // The three answers may come in any order, so the wait asks for all three outcomes together:
    // one letter, one set of parameters and one failure.
    ASSERT_TRUE(WaitFor([&] { return mailbox.letters.size() == 1 && parameters.size() == 1 && failed == 1; }));
    EXPECT_EQ(mailbox.letters[0].first, "Welcome");
    EXPECT_EQ(mailbox.letters[0].second, nlohmann::json({{"body", "Hello"}}));
    EXPECT_EQ(parameters[0]["currency_soft"], 50);
    // The request named only a decision point, so gameID was added by the destination itself.
    EXPECT_EQ(nlohmann::json::parse(server().LastRequest("GetEngagement"))["parameters"]["gameID"], "Zephyra");

    // With a ticket the backend never issued, the request must end in the failure callback, taking
    // the count from 1 to 2.
    PlayFab::PlayFabSettings::ClientSessionTicket = "not-a-ticket";
    ddna->RequestEngagement({"gameLoaded"});
    EXPECT_TRUE(WaitFor([&] { return failed == 2; }));
}

TEST_F(HeadlessSessionTest, RecordedEventsFireTheCampaignsTheBackendsConfigTriggers) {
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the module loads and the configuration is asked for.
    std::ofstream(seed() / "Engagements.json") << R"({
        "config": {"triggers": [
            {"eventName": "missionCompleted", "priority": 1, "response": {"parameters": {"offer": "small"}}},
            {"eventName": "missionCompleted", "priority": 5, "response": {"parameters": {"offer": "big"}}},
            {"eventName": "deckEdited", "response": {}},
            {"response": {"parameters": {"offer": "nameless"}}}]}})";
    httplib::Client http(server().url());
    const auto login = http.Post("/Client/LoginWithCustomID", R"({"TitleId":"ZEPH","CustomId":"cat-2","CreateAccount":true})", "application/json");
    ASSERT_TRUE(login);
    PlayFab::PlayFabSettings::ClientSessionTicket = nlohmann::json::parse(login->body)["data"]["SessionTicket"];
    auto* ddna = LoadDeltaDna();
    ASSERT_TRUE(WaitFor([&] { return ddna->eventTriggers().size() == 3; })) << "the nameless trigger is dropped";
    std::vector<nlohmann::ordered_json> parameters;
    ddna->onParameterEngagement.Add([&](const auto& p) { parameters.push_back(p); });

    using Hexling::Core::Analytics::AnalyticParameters;
    // No wait follows these calls, so a campaign has to fire inside LogCustomEvent.
    // missionCompleted matches priorities 1 and 5 but yields one callback, and cardUpgraded
    // matches no trigger, which leaves a single entry.
    ddna->LogCustomEvent("missionCompleted", AnalyticParameters::object());
    ddna->LogCustomEvent("deckEdited", AnalyticParameters::object());     // its campaign has nothing a handler takes
    ddna->LogCustomEvent("cardUpgraded", AnalyticParameters::object());
    ASSERT_EQ(parameters.size(), 1u);
    EXPECT_EQ(parameters[0]["offer"], "big") << "the highest priority fires";

    // Repeats the event that fired above, so an unchanged count of 1 can only come from the
    // switch.
    ddna->handleEventTriggeredCampaigns = false;
    ddna->LogCustomEvent("missionCompleted", AnalyticParameters::object());
    EXPECT_EQ(parameters.size(), 1u);
    PlayFab::PlayFabSettings::ClientSessionTicket.clear();
}

} // namespace
