// The end of a battle: progress and its events, the rewards and their grant, the statistics,
// the delayed save, the win/lose screen's reward entries, pity gold and replay, and the way back.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "battle/BattleSetup.h"
#include "campaign/CampaignData.h"
#include "cards/CharacterManager.h"
#include "core/math/Randomizers.h"
#include "core/math/VuRandomizer.h"
#include "frontend/mainscene/MainScene.h"
#include "pvp/ranking/PlayerRanking.h"
#include "persistence/save/VuDiskSaveDestination.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "rewards/ui/RewardWidget.h"
#include "rules/stats/VuStatManager.h"
#include "shop/ads/AdWatchControl.h"
#include "shop/energy/EnergyManager.h"
#include "tests/battle/BattleStage.h"

namespace BattleTests {
namespace {

using Pemble::Unity::VuDebugger;

// Battles are brought to an end by a debug button, a forfeit or a skip, and the tests then follow
// what that leaves behind: the event log, the profile's money and queues, the statistics, the save
// on disk and the win/lose screen. Balances and counters add up, so a test notes them before the
// end and compares afterwards. The helpers read these places or set up a PvP match, and the Step
// after a debug press lets the battle act on it before anything is checked.
class EndOfBattleTest : public BattleStage {
protected:
    // A missing manager and a statistic that was never written both read as 0.0, so a check for
    // zero says more when the value was set to something else beforehand.
    double Stat(const std::string& name) {
        const auto stats = Pemble::Core::VuStatManager::instance();
        return stats ? stats->GetStat("game", name, 0.0) : 0.0;
    }
    // Call this only after "combatFinished" has been logged: the index is used without a check.
    // The result refers into the event log and is no copy.
    const Hexling::Core::EventParamsInfo& Finished() { return events.events()[static_cast<std::size_t>(events.IndexOf("combatFinished"))].second; }
    // The save on disk, as the next start would read it.
    nlohmann::json SavedEntries() {
        // Binary mode hands the bytes to DecodeSave as they are on disk, without any newline
        // translation.
        std::ifstream file(Hexling::Unity::Serialization::VuDiskSaveDestination::GetSavePath(), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return Hexling::Unity::Serialization::VuDiskSaveDestination::DecodeSave(text.str())->Entries();
    }
    // A PvP battle against a generated rival with another paragon than the player's.
    // A battle's seed is drawn from the active randomizer when the battle is built, so it differs
    // from run to run unless it is given; with a given seed every draw of the active randomizer
    // answers it until the battle runs (the battle then draws from its own randomizer).
    void EnterPvpBattle(std::optional<std::int32_t> seed = std::nullopt) {
        auto record = profile->CreatePVPProfile(nullptr);
        const auto start = Pemble::Core::VuStaticVariables::instance()->GetString("startParagon").value_or("");
        // The loop does not stop at a match, so the last usable paragon that has a skin and is not
        // the starting one wins. If none qualifies, the record keeps the paragon it was created
        // with.
        for (const auto& paragon : Zeph::CharacterManager::Get()->GetAllPlayerParagonData())
            if (paragon && paragon->id != start && paragon->isPlayerUsable && !paragon->skins().empty()) record.paragonID = paragon->id;
        record.paragonLevel = 1;
        // The forfeit test looks for this ID in the result reported to the ranking.
        record.playFabID = "RIVAL";
        auto setup = Zeph::BattleSetup::FromPVP(record, false);
        ASSERT_TRUE(setup);
        // GoPVP takes no setup of its own, so the match has to be in the campaign's combatInfo
        // before the call.
        campaign->combatInfo = std::move(*setup);
        if (seed) {
            auto fixed = std::make_shared<Hexling::Core::Math::VuFixedResultRandomizer>();
            // The int, long and double answers are all set, so the seed comes out the same
            // whichever integer width it is drawn with.
            fixed->valueInt = *seed;
            fixed->valueLong = *seed;
            fixed->valueDouble = 0.5;
            Hexling::Core::Math::VuRandomizer::SetActiveRandomizer(fixed);
        }
        ASSERT_TRUE(Zeph::MainScene::GoPVP());
        // The outcome is kept and asserted only after the randomizer has been reset. An assertion
        // returns from the helper at once, so a wait that timed out would otherwise leave the
        // fixed randomizer active for later tests.
        const bool running = RunUntil([&] { return Controller() != nullptr && Controller()->isGameRunning; }, 600);
        if (seed) Hexling::Core::Math::VuRandomizer::SetActiveRandomizer(nullptr);
        ASSERT_TRUE(running);
        if (seed) {
            // Proves that the given number really became the battle's seed. The cast matches the
            // unsigned field: 7 stays 7, while -1 would be compared as 4294967295.
            ASSERT_EQ(Controller()->battleSeed, static_cast<std::uint32_t>(*seed));
        }
    }
    // The pictures of the portraits the win/lose screen draws, and its drawn images that have
    // neither a picture nor a colour of their own (the blank square a portrait without art leaves).
    struct Drawn {
        std::vector<std::string> portraits, blank;
    };
    // Without a win/lose screen both lists come back empty. An empty blank list therefore means
    // something only together with a check of the portraits, as the callers make it.
    Drawn DrawnOnTheScreen() {
        Drawn drawn;
        auto* screen = ui().Find(kWinLose);
        if (!screen) return drawn;
        for (auto* image : screen->GetComponentsInChildren<Engine::UI::Image>()) {
            if (!image->isActiveAndEnabled()) continue;
            const auto& sprite = image->overrideSprite();
            // A portrait without a picture is still listed, under an empty name, so the number of
            // portraits stays right and the comparison of names fails.
            if (image->sceneObject()->name() == "Paragon") drawn.portraits.push_back(sprite ? sprite->name : "");
            // A tinted image without a picture is an intended plain panel and is left out; only
            // untouched white counts as blank. A portrait without art can appear in both lists.
            if (!sprite && image->color() == Engine::Color::white()) drawn.blank.push_back(image->sceneObject()->name());
        }
        return drawn;
    }
    double Soft() { return profile->SoftCurrency(); }
    // Adds up soft currency only. Rewards of 50 soft, 25 soft and one item give 75, which is what
    // the profile's balance should rise by.
    static double SoftOf(const std::vector<Hexling::Core::VuReward>& rewards) {
        double soft = 0;
        for (const auto& r : rewards)
            if (r.Category == "Currency" && r.Item == "Soft") soft += r.Quantity();
        return soft;
    }
};

TEST_F(EndOfBattleTest, AFirstWinCompletesTheMissionReportsItPaysAndSavesASecondLater) {
    const auto* mission = campaign->GetMissionData("story_alley_b_m1");
    ASSERT_TRUE(mission);
    ASSERT_TRUE(EnterMission(mission->id));
    const double soft = Soft();
    const int saves = events.Count("gameSavedSuccessfully");
    ASSERT_EQ(VuDebugger::Press("Force Win"), VuDebugger::Pressed::done);
    Step();
    ASSERT_FALSE(Controller()->isGameRunning);
    // The event for a first win comes before the one shared with replays, and the end of the
    // battle is reported last.
    EXPECT_LT(events.IndexOf("missionCompleted"), events.IndexOf("missionCompletedOrReplayed"));
    EXPECT_LT(events.IndexOf("missionCompletedOrReplayed"), events.IndexOf("combatFinished"));
    EXPECT_EQ(events.Count("replayedMissionCompleted"), 0);
    EXPECT_EQ(Finished().GetParameter<std::string>("reason", ""), "won");
    const auto reported = Finished().GetParameter<std::vector<Hexling::Core::VuReward>>("rewards", {});
    EXPECT_EQ(reported.size(), mission->rewards.size());
    // The expected gain comes from the mission's own reward list and not from the event, so a
    // correct report without a grant would still fail here.
    EXPECT_DOUBLE_EQ(Soft(), soft + SoftOf(mission->rewards)) << "granted after the report";
    EXPECT_NE(std::find(profile->missionsCompleted.begin(), profile->missionsCompleted.end(), mission->id), profile->missionsCompleted.end());
    EXPECT_EQ(Stat("WonPVE"), 1.0);
    EXPECT_EQ(Stat("LostStreakCombat"), 0.0);

    // The two waits bracket the delay: nothing may be saved after 0.9 seconds, and exactly one
    // save must have happened 0.2 seconds later.
    RunFor(0.9f);
    EXPECT_EQ(events.Count("gameSavedSuccessfully"), saves) << "not yet";
    RunFor(0.2f);
    EXPECT_EQ(events.Count("gameSavedSuccessfully"), saves + 1);
    EXPECT_EQ(Controller()->combatInstance(), nullptr) << "disposed half a second after the end";
    // Read only once the save event has been counted; before that the file could not yet hold this
    // win.
    const auto entries = SavedEntries();
    ASSERT_TRUE(entries.contains("missionInstances"));
    // Searches the entry's JSON as text, so the check does not depend on how the mission instances
    // are arranged inside it.
    EXPECT_NE(entries["missionInstances"].dump().find(mission->id), std::string::npos) << "the won mission is in the save on disk";

    // The win/lose screen leads back to the main scene.
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kWinLose) != nullptr; }, 120));
    EXPECT_NE(ui().Find(std::string(kWinLose) + "/Window/WinBanner"), nullptr);
    EXPECT_EQ(ui().Find(std::string(kWinLose) + "/Window/LoseBanner"), nullptr);
    EXPECT_EQ(ui().Find(std::string(kWinLose) + "/Window/RewardLabel"), nullptr) << "a campaign win reveals its rewards afterwards";
    const auto drawn = DrawnOnTheScreen();
    EXPECT_EQ(drawn.portraits, std::vector<std::string>{profile->paragonInUse() + "_full"}) << "one portrait: the player's paragon";
    EXPECT_TRUE(drawn.blank.empty()) << "a blank square: " << ::testing::PrintToString(drawn.blank);
    const int loads = events.Count("mainSceneLoaded");
    int claims = 0;
    // LeaveTheBattle reports through its last argument how many reveals were claimed on the way; a
    // first win needs at least one.
    ASSERT_TRUE(LeaveTheBattle([&] { return events.Count("mainSceneLoaded") == loads + 1; }, 1200, &claims));
    EXPECT_GE(claims, 1) << "the mission's rewards are revealed and claimed on the way back";
    EXPECT_EQ(Controller(), nullptr);
    EXPECT_TRUE(Zeph::MainScene::fromCombatScreen == false) << "the main scene took the way back";
}

TEST_F(EndOfBattleTest, AWonReplayPaysNothingAndTurnsTheStorysRotation) {
    const auto* mission = campaign->GetMissionData("story_alley_b_m2");
    ASSERT_TRUE(mission);
    // Listing the mission as completed before it is entered is what turns this win into a replay.
    profile->missionsCompleted.push_back(mission->id);
    profile->campaignReplayIndex["story_alley"] = 2;
    ASSERT_TRUE(EnterMission(mission->id));
    const double soft = Soft();
    ASSERT_EQ(VuDebugger::Press("Force Win"), VuDebugger::Pressed::done);
    Step();
    EXPECT_EQ(events.Count("missionCompleted"), 0);
    EXPECT_EQ(events.Count("replayedMissionCompleted"), 1);
    EXPECT_LT(events.IndexOf("replayedMissionCompleted"), events.IndexOf("missionCompletedOrReplayed"));
    EXPECT_TRUE(Finished().GetParameter<std::vector<Hexling::Core::VuReward>>("rewards", {}).empty());
    EXPECT_DOUBLE_EQ(Soft(), soft);
    EXPECT_EQ(profile->campaignReplayIndex["story_alley"], 0) << "(2 + 1) modulo the campaign's three missions";
}

TEST_F(EndOfBattleTest, AForfeitCountsAsALossEndingTheWinStreaks) {
    ASSERT_TRUE(EnterMission("story_alley_b_m1"));
    // Starting the streak at 4 gives the zero expected below a meaning, since an untouched
    // statistic would read as zero as well.
    if (auto stats = Pemble::Core::VuStatManager::instance()) stats->SetStatValue("WonStreakCombat", 4);
    const double lost = Stat("LostCombat");
    // The event only opens the yes/no popup; the battle goes on until Yes is tapped.
    Hexling::Core::VuEvents::DispatchEvent("forfeitBattle");
    ASSERT_TRUE(RunUntil([&] { return ui().Find("UIRoot/Fullscreen/Popups/ui_simple_yesno_popup") != nullptr; }, 60));
    Tap("UIRoot/Fullscreen/Popups/ui_simple_yesno_popup/Yes");
    ASSERT_TRUE(RunUntil([&] { return !Controller()->isGameRunning; }, 120));
    EXPECT_EQ(Finished().GetParameter<std::string>("reason", ""), "forfeit");
    EXPECT_EQ(Stat("LostCombat"), lost + 1);
    EXPECT_EQ(Stat("WonStreakCombat"), 0.0);
    EXPECT_EQ(Stat("LostPVE"), 1.0);
}

TEST_F(EndOfBattleTest, AWonPvpBattleListsItsRewardsOnTheScreenInOrderAndRevealsNothingAfter) {
    // An assertion that fails inside the helper ends only the helper. This wrapper stops the test
    // too, so that it does not go on without a battle.
    ASSERT_NO_FATAL_FAILURE(EnterPvpBattle());
    ASSERT_EQ(VuDebugger::Press("Force Win"), VuDebugger::Pressed::done);
    Step();
    const auto rewards = Finished().GetParameter<std::vector<Hexling::Core::VuReward>>("rewards", {});
    ASSERT_FALSE(rewards.empty()) << "a PvP win pays";
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kWinLose) != nullptr; }, 120));
    auto* content = ui().Find(std::string(kWinLose) + "/Window/Rewards");
    ASSERT_NE(content, nullptr);
    const auto& entries = content->children();
    // Checked before the loop, because both lists are then read with the same index.
    ASSERT_EQ(entries.size(), rewards.size());
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        auto* widget = entries[i]->GetComponent<Zeph::RewardWidget>();
        ASSERT_NE(widget, nullptr) << i;
        EXPECT_EQ(widget->reward().Category, rewards[i].Category) << i;
        EXPECT_EQ(widget->reward().Item, rewards[i].Item) << i;
        EXPECT_DOUBLE_EQ(widget->reward().Quantity(), rewards[i].Quantity()) << i;
    }
    const int loads = events.Count("mainSceneLoaded");
    // Starts at -1 so that the zero expected below must have been written by LeaveTheBattle.
    int claims = -1;
    ASSERT_TRUE(LeaveTheBattle([&] { return events.Count("mainSceneLoaded") == loads + 1; }, 1200, &claims));
    EXPECT_EQ(claims, 0) << "the screen showed the PvP rewards; the reveal has nothing left";
}

// The battle's end knows the PvP energy count the match's entry left; the result's answer (or a
// status) that follows says what the backend holds now, and a prompt it made pointless goes.
TEST_F(EndOfBattleTest, APvpEnergyPromptQueuedAtTheEndGoesOnceTheBackendsCountHasEnergy) {
    ASSERT_NE(EnergyManager::GetAsIs(), nullptr);
    // Counts only the PvP prompt, so other popups waiting in the same queue do not disturb the
    // numbers.
    const auto prompts = [&] {
        int n = 0;
        for (const auto& queued : profile->delayedPopupQueue) n += queued.prototypeID == "ui_pvp_ad_popup" ? 1 : 0;
        return n;
    };
    // Has to come before the end of the battle, as that is when the count is looked at and the
    // prompt is queued.
    AdWatchControl::Shared()->UpdateStatus(0, 0);   // the entry took the last point
    ASSERT_NO_FATAL_FAILURE(EnterPvpBattle());
    ASSERT_EQ(VuDebugger::Press("Force Lose"), VuDebugger::Pressed::done);
    Step();
    ASSERT_EQ(prompts(), 1) << "out of PvP energy when the battle ended";
    // Repeating the same empty count may neither remove the prompt nor add a second one.
    AdWatchControl::Shared()->UpdateStatus(0, 0);
    EXPECT_EQ(prompts(), 1) << "still out of energy: the prompt stays";
    AdWatchControl::Shared()->UpdateStatus(1, 0);   // a point came back while the battle ran
    EXPECT_EQ(prompts(), 0) << "the player has PvP energy again: no prompt to show";
}

TEST_F(EndOfBattleTest, ALostPvpBattlePaysGoldForEveryOpponentCardThatLeftTheField) {
    // About one battle of this deck against itself in thirty ends before the opponent loses a
    // card; the opponent of this seed loses ten in twenty rounds.
    ASSERT_NO_FATAL_FAILURE(EnterPvpBattle(7));
    Controller()->ToggleAutoPlay();
    auto* battle = Controller()->combatInstance();
    // Cards played minus cards still on the field: with six played and four standing, two have
    // fallen. It reads the battle instance, which is disposed of soon after the end, so it is used
    // only up to the forced loss.
    const auto destroyed = [&] { return static_cast<int>(battle->awayTeam()->allCardsPlayed().size() - battle->awayTeam()->fieldCards().size()); };
    // The wait also stops when the battle ends by itself; the next assertion tells the two cases
    // apart.
    ASSERT_TRUE(RunUntil([&] { return destroyed() >= 1 || !Controller()->isGameRunning; }, 30000));
    ASSERT_TRUE(Controller()->isGameRunning) << "an opponent card fell before the end";
    // Taken with no step between here and the forced loss. Auto-play is still on, and another
    // fallen card would change the amount expected below.
    const int fallen = destroyed();
    const double soft = Soft();
    ASSERT_EQ(VuDebugger::Press("Force Lose"), VuDebugger::Pressed::done);
    Step();
    EXPECT_EQ(Finished().GetParameter<std::string>("reason", ""), "lost");
    const auto pity = Finished().GetParameter<std::vector<Hexling::Core::VuReward>>("pityRewards", {});
    ASSERT_EQ(pity.size(), 1u);
    // Three fallen cards give 3 * 10.0 = 30, paid as one single reward entry.
    EXPECT_DOUBLE_EQ(pity.front().Quantity(), fallen * 10.0) << "\"defeatVersusGold\" is 10 per fallen card";
    EXPECT_DOUBLE_EQ(Soft(), soft + fallen * 10.0);
    EXPECT_EQ(Stat("LostPVP"), 1.0);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kWinLose) != nullptr; }, 120));
    // The product is an int here, so the label is expected to read "30 gold" without decimals.
    EXPECT_EQ(ReadText(std::string(kWinLose) + "/Window/Pity/Label"), std::to_string(fallen * 10) + " gold for the cats you defeated");
    // The whole line is drawn inside its box: no line cut at the bottom, none wider than the box.
    auto* pityObject = ui().Find(std::string(kWinLose) + "/Window/Pity/Label");
    ASSERT_NE(pityObject, nullptr);
    auto* pityText = pityObject->GetComponent<Engine::UI::Text>();
    ASSERT_NE(pityText, nullptr);
    const auto& pityLayout = pityText->layout();
    EXPECT_FALSE(pityLayout.truncated) << "the consolation line is cut off at " << pityText->drawnFontSize() << " pt";
    // The half unit allows for rounding in the measured text width.
    EXPECT_LE(pityLayout.contentWidth, pityText->rectTransform()->rect().width + 0.5f);
    EXPECT_EQ(ui().Find(std::string(kWinLose) + "/Window/BrokenStreak"), nullptr) << "no streak to break";
    EXPECT_EQ(ui().Find(std::string(kWinLose) + "/Window/ReplayButton"), nullptr) << "no replay of a PvP battle";
}

TEST_F(EndOfBattleTest, ALostCampaignBattleCanBeReplayedWithItsScriptedDeckInOrder) {
    ASSERT_TRUE(EnterMission("story_tutorial_b_m1"));
    ASSERT_TRUE(campaign->combatInfo.playerDeck->isOrderFixed) << "the tutorial's predefined deck keeps its order";
    // Energy is taken away after the entry and before the loss, so the battle can start but its
    // end finds none left.
    profile->SetEnergy(0);
    ASSERT_EQ(VuDebugger::Press("Force Lose"), VuDebugger::Pressed::done);
    Step();
    EXPECT_EQ(profile->delayedPopupQueue.Count(), 0u) << "a tutorial mission queues no energy prompt";
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kWinLose) != nullptr; }, 120));
    EXPECT_EQ(ui().Find(std::string(kWinLose) + "/Window/ReplayButton"), nullptr) << "no energy, no replay";
    const auto drawn = DrawnOnTheScreen();
    // A reference into the live combatInfo, used only before the mission is entered again.
    const auto& opponent = campaign->combatInfo.opponentParagonInstance;
    ASSERT_TRUE(opponent && opponent->paragonData);
    ASSERT_EQ(drawn.portraits.size(), 1u) << "one portrait";
    // rfind with position 0 tests for a prefix: the picture's name has to begin with the
    // opponent's paragon ID, whatever suffix follows.
    EXPECT_EQ(drawn.portraits[0].rfind(opponent->paragonData->id, 0), 0u) << "the opponent's, not " << drawn.portraits[0];
    EXPECT_TRUE(drawn.blank.empty()) << "a blank square: " << ::testing::PrintToString(drawn.blank);
    Tap(std::string(kWinLose) + "/Window/ContinueButton");
    const int loads = events.Count("mainSceneLoaded");
    ASSERT_TRUE(RunUntil([&] { return events.Count("mainSceneLoaded") == loads + 1; }, 1200));

    // With energy available again, the second loss has to offer the replay button that was missing
    // after the first.
    profile->SetEnergy(5);
    ASSERT_TRUE(EnterMission("story_tutorial_b_m1"));
    // This handle becomes null when the first battle's controller is destroyed. Waiting for that
    // ensures that the running controller found afterwards belongs to the replay and not to the
    // battle just lost.
    const Engine::Ref<Zeph::MainCombatBehaviour> first(Controller());
    ASSERT_EQ(VuDebugger::Press("Force Lose"), VuDebugger::Pressed::done);
    Step();
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kWinLose) != nullptr; }, 120));
    ASSERT_EQ(Tap(std::string(kWinLose) + "/Window/ReplayButton"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return first.Get() == nullptr && Controller() != nullptr && Controller()->isGameRunning; }, 1200));
    EXPECT_EQ(campaign->combatInfo.mission->id, "story_tutorial_b_m1");
    EXPECT_TRUE(campaign->combatInfo.playerDeck->isOrderFixed) << "the replay plays the scripted deck in its order";
}


// A PvP skip its time limit cuts short is the player's forfeit: a loss in every statistic, the
// win streaks ended, and the result reported to the ranking as a forfeit (kept until it can
// be sent: this game is offline).
TEST_F(EndOfBattleTest, ATimedOutPvpSkipIsReportedAsAForfeit) {
    // A limit of zero makes any skip run out of time at once. It is set before the battle is
    // entered.
    Retune({{"combatSimulationInterrupt", "0"}});
    ASSERT_NO_FATAL_FAILURE(EnterPvpBattle());
    auto& ranking = Zeph::PlayerRanking::Get();
    // Results from earlier may still be waiting to be sent, so the test counts from the present
    // size.
    const std::size_t pending = ranking.pendingResults().size();
    // A streak of 4 has to fall to zero, which an unset statistic could not show.
    if (auto stats = Pemble::Core::VuStatManager::instance()) stats->SetStatValue("WonStreakPVP", 4);
    const double lost = Stat("LostPVP");
    // Skips the rest of the battle; with the limit at zero the skip is cut short instead of being
    // played to a result.
    Controller()->CompleteGame();
    Step();
    ASSERT_FALSE(Controller()->isGameRunning);
    EXPECT_EQ(Finished().GetParameter<std::string>("reason", ""), "forfeit");
    EXPECT_EQ(Stat("LostPVP"), lost + 1);
    EXPECT_EQ(Stat("WonStreakPVP"), 0.0);
    // An assertion rather than an expectation, because the lines below read the last element,
    // which must exist and be the one this battle added.
    ASSERT_EQ(ranking.pendingResults().size(), pending + 1) << "the result is reported";
    EXPECT_TRUE(ranking.pendingResults().back().isForfeit);
    EXPECT_FALSE(ranking.pendingResults().back().isWin);
    EXPECT_EQ(ranking.pendingResults().back().opponentID, "RIVAL");
}

}  // namespace
}  // namespace BattleTests
