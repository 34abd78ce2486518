// The bot creator popup driven the way an operator uses it (operator builds only): it opens
// with the account's best ranking, the typed name and ranking make a bot on the in-process
// backend, a ranking that is not a number makes a bot of ranking 0, and a production build
// makes nothing.
#ifdef ZEPH_OPERATOR_TOOLS

#include "engine/resources/Prototype.h"
#include "pvp/tools/BotBuilderPopup.h"
#include "tests/pvp/PvpBackendTest.h"
#include "tests/support/UiBuilders.h"
#include "tests/support/UiLayers.h"
#include "ui/manager/VuUIFrameworkTemplates.h"
#include "ui/manager/VuUIManager.h"

namespace PvpTests {
namespace {

using Pemble::Unity::UI::VuUIManager;
using Zeph::BotBuilderPopup;
using Zeph::PlayFabBotCreator;

// Drives the popup by its scene paths: Open spawns it, Create types into its fields and presses
// its button, and Statistic reads what the backend then holds for the bot. The creator leaves the
// new account's id in the static lastCreatedPlayFabID, which links the press to the server-side
// checks and has to be cleared before a creation is judged. The popup's settings and the
// production flag are shared in the same way and are put back after use.
constexpr const char* kPopup = "Canvas/Fullscreen/Popups/ui_bot_creator_popup";

class BotBuilderPopupTest : public PvpBackendTest {
protected:
    void SetUp() override {
        PvpBackendTest::SetUp();
        auto* loader = TestSupport::StartResourceLoader();
        // The primary load has to be over before the blocker and the popups are looked up by their
        // prototype paths.
        ASSERT_TRUE(WaitFor([&] { return loader->hasCompletedPrimaryLoad(); }));
        manager = VuUIManager::Create();
        auto* canvas = TestSupport::MakeCanvas("Canvas");
        // The inner call runs first and makes Fullscreen, and Popups goes beneath it; together
        // they give the path that kPopup spells out.
        TestSupport::AddUiLayer("Popups", TestSupport::AddUiLayer("Fullscreen", canvas)->sceneObject());
        RunFrames(1);
        Pemble::Unity::UI::VuUIFrameworkTemplates::Register();
        manager->RegisterContentBlocker(Engine::Prototypes::Get("UI/Blockers/Shade"));
        TestSupport::RegisterPopup(*manager, "ui_simple_wait_popup", "UI/Dialogs/ui_simple_wait_popup");
        BotBuilderPopup::Register();
        BotBuilderPopup::settings = {"https://example.invalid/bot.png", kSecret};
        PlayFabBotCreator::lastCreatedPlayFabID.reset();
    }
    void TearDown() override {
        BotBuilderPopup::settings = {};
        // The fixture's own reference goes before Dump, and the base class is torn down last,
        // after the UI.
        manager.reset();
        VuUIManager::Dump();
        PvpBackendTest::TearDown();
    }
    void SetRanking(const std::string& id, int ranking) {
        ASSERT_EQ(ServerCall("UpdatePlayerStatistics", {{"PlayFabId", id}, {"Statistics", {{{"StatisticName", "Ranking2"}, {"Value", ranking}}}}})["code"], 200);
    }
    void Open() {
        manager->Spawn(BotBuilderPopup::PROTOTYPE_ID);
        ASSERT_TRUE(WaitFor([&] { return ui().Find(kPopup) != nullptr; }));
    }
    std::string RankingShown() { return ReadText(std::string(kPopup) + "/Ranking"); }
    // Types the name and ranking, presses create and waits for the creation to end.
    void Create(const std::string& name, const std::string& ranking) {
        auto driver = ui();
        for (const auto& [path, typed] : {std::pair{"/DisplayName", name}, std::pair{"/Ranking", ranking}}) {
            auto* object = driver.Find(std::string(kPopup) + path);
            ASSERT_NE(object, nullptr) << path;
            // The ranking field opens already filled with the account's ranking; cleared first, it
            // holds just what is typed.
            object->GetComponent<Engine::UI::InputField>()->SetTextWithoutNotify("");
            ASSERT_TRUE(driver.Type(std::string(kPopup) + path, typed)) << path;
        }
        ASSERT_EQ(driver.Tap(std::string(kPopup) + "/Create"), Engine::UI::TapResult::Tapped);
        ASSERT_TRUE(WaitFor([&] { return ui().Find("Canvas/Fullscreen/Popups/ui_simple_wait_popup") == nullptr; }, 30));
        RunFor(0.2f);
    }
    // -1 marks a statistic the account does not have, so it cannot be confused with the ranking 0
    // expected for unreadable input.
    int Statistic(const std::string& id, const std::string& name) {
        const auto answer = ServerCall("GetPlayerStatistics", {{"PlayFabId", id}});
        for (const auto& s : answer["data"]["Statistics"])
            if (s["StatisticName"] == name) return s["Value"].get<int>();
        return -1;
    }

    std::shared_ptr<VuUIManager> manager;
};

TEST_F(BotBuilderPopupTest, OpensWithTheAccountsBestRankingAndMakesTheTypedBot) {
    SetRanking(playerId, 1300);   // "Ranking" is the league's opening 1000
    Open();
    EXPECT_TRUE(WaitFor([&] { return RankingShown() == "1300"; })) << "the larger of Ranking and Ranking2, not " << RankingShown();
    EXPECT_EQ(ui().Find(std::string(kPopup) + "/ServerAPIsNotEnabled"), nullptr) << "the notice is hidden while a secret is set";

    struct Case {
        const char* name;
        const char* ranking;
        int expected;
    };
    for (const Case c : {Case{"Robo Cat", "1500", 1500}, Case{"Robo Two", "lots", 0}}) {
        SCOPED_TRACE(c.ranking);
        // Cleared for each case; otherwise the first bot's id would satisfy the check below even
        // if the second creation failed.
        PlayFabBotCreator::lastCreatedPlayFabID.reset();
        Create(c.name, c.ranking);
        ASSERT_TRUE(PlayFabBotCreator::lastCreatedPlayFabID);
        const auto bot = *PlayFabBotCreator::lastCreatedPlayFabID;
        EXPECT_EQ(Statistic(bot, "Ranking"), c.expected);
        EXPECT_EQ(Statistic(bot, "Ranking2"), c.expected);
        const auto profileOf = ServerCall("GetPlayerProfile", {{"PlayFabId", bot}, {"ProfileConstraints", {{"ShowDisplayName", true}}}})["data"];
        EXPECT_EQ(profileOf["PlayerProfile"].value("DisplayName", std::string()), c.name);
    }
    EXPECT_EQ(Statistic(playerId, "Ranking2"), 1300) << "the player's own account is untouched";
    // A creation must not leave the save lock held once it is over.
    EXPECT_FALSE(ProfileTests::VuSaveSystem::instance()->saveLock().IsLocked());
}

TEST_F(BotBuilderPopupTest, ARankingTheBackendCannotAnswerShowsZeroAndAProductionBuildMakesNothing) {
    client->Logout();
    PlayFab::PlayFabSettings::ClientSessionTicket.clear();
    // The backend holds 300 for the player, so the 0 shown below comes from the refused call and
    // not from the data.
    SetRanking(playerId, 300);
    Open();
    // The condition is never true, so this simply lets half a second pass.
    WaitFor([] { return false; }, 0.5);   // the refused statistics call answers
    EXPECT_EQ(RankingShown(), "0");

    // Raised after the popup has opened, so what is tested is the press of Create: neither an
    // account nor a wait popup may come of it.
    Hexling::Core::HexlingConstants::isProductionBuild = true;
    auto driver = ui();
    ASSERT_EQ(driver.Tap(std::string(kPopup) + "/Create"), Engine::UI::TapResult::Tapped);
    RunFor(0.5f);
    Hexling::Core::HexlingConstants::isProductionBuild = false;
    EXPECT_FALSE(PlayFabBotCreator::lastCreatedPlayFabID) << "no account was registered";
    EXPECT_EQ(ui().Find("Canvas/Fullscreen/Popups/ui_simple_wait_popup"), nullptr);
    EXPECT_FALSE(ProfileTests::VuSaveSystem::instance()->saveLock().IsLocked());

    ASSERT_EQ(driver.Tap(std::string(kPopup) + "/Close"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(WaitFor([&] { return ui().Find(kPopup) == nullptr; }));
}

}  // namespace
}  // namespace PvpTests

#endif
