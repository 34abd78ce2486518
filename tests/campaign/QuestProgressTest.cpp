/*
 * Runs the quests manager on small quest files built in code and checks progress, payment, saving,
 * the daily draw and acknowledgements. Tests of ordinary quests call LoadQuests, then Load with a
 * save, and then fetch the instance; the daily tests skip Load and let todaysDailyQuestInstance
 * make the draw. Progress comes from IncrementStat, whose effects on the instance and the profile
 * can be read as soon as the call returns, so nothing waits or polls. The profile belongs to the
 * fixture, so balances are compared with a value read beforehand.
 */
#include "tests/campaign/CampaignTestSupport.h"

#include "engine/frame/WallClock.h"

namespace CampaignTests {
namespace {

using ::QuestsManager;

// The goal is written as text, the form the quest files use, so StatCondition("Wins", 2) carries
// "2" and not the number.
nlohmann::ordered_json StatCondition(const std::string& target, int goal) {
    return {{"isResultFixed", true}, {"actionType", 1}, {"actionTarget", target}, {"mathOperator", 0}, {"goalType", 0},
            {"goalTarget", std::to_string(goal)}};
}
// The value is text here too, which is why the earned list is later compared with "11" and not 11.
nlohmann::ordered_json Reward(const std::string& item, int value) {
    return {{"Category", "Currency"}, {"Item", item}, {"Value", std::to_string(value)}};
}

// One quest: subquest 0 wins, subquest 1 (after 0) wins more, with rewards on each and on the quest.
nlohmann::ordered_json WinsQuest(const std::string& id) {
    // Amounts 7, 11 and 13 all differ, so a balance shows which reward was paid. The second
    // subquest requires index 0 of this same quest id, which makes the two steps run in order.
    return nlohmann::ordered_json::array({{
        {"id", id},
        {"rewards", {Reward("Hard", 7)}},
        {"subquests",
         {{{"completionLogic", 0}, {"actionListenerInits", {StatCondition("Wins", 1)}}, {"rewards", {Reward("Soft", 11)}}},
          {{"completionLogic", 0},
           {"actionListenerInits", {StatCondition("Wins", 2)}},
           {"requiredQuestIDs", {{{"questID", id}, {"subquestIndex", 0}}}},
           {"rewards", {Reward("Soft", 13)}}}}},
    }});
}

TEST_F(CampaignTest, QuestProgressesThroughStatisticsAndPaysEachStep) {
    auto& manager = LoadQuests({{QuestsManager::QUESTS_PATH, WinsQuest("q")}, {QuestsManager::DAILY_QUESTS_PATH, nlohmann::ordered_json::array()},
                                {QuestsManager::EVENT_QUESTS_PATH, nlohmann::ordered_json::array()}}, false);
    // An empty object as the save means no earlier progress, so both subquests start open.
    VuLoadingContext empty(std::make_shared<VuSaveDatabase>(nlohmann::json::object()));
    manager.Load(empty);
    const auto instance = manager.GetQuestInstanceFromAnySource("q");
    ASSERT_TRUE(instance);
    const double soft = profile->SoftCurrency(), hard = profile->HardCurrency();

    // Total wins 1: this meets the first goal of 1 and also lifts the second subquest's
    // requirement.
    stats->IncrementStat("Wins", 1);
    EXPECT_TRUE(instance->IsSubquestCompleted(0));
    EXPECT_FALSE(instance->IsSubquestCompleted(1));
    // The 11 is paid inside the IncrementStat call; no separate claim is made.
    EXPECT_DOUBLE_EQ(profile->SoftCurrency(), soft + 11);
    // The second subquest's listener began counting when it activated, after the first win.
    stats->IncrementStat("Wins", 1);
    // The total is now 2, equal to the second goal, yet only one win counts for this listener
    // because it started at 1.
    EXPECT_FALSE(instance->isCompleted());
    stats->IncrementStat("Wins", 1);
    // Total 3 less the 1 at activation gives 2, so the second subquest and with it the quest are
    // complete.
    EXPECT_TRUE(instance->isCompleted());
    EXPECT_TRUE(instance->isClaimed);
    // Both Soft rewards are in: 11 + 13 = 24. The quest's own reward is in Hard and is checked
    // apart.
    EXPECT_DOUBLE_EQ(profile->SoftCurrency(), soft + 24);
    EXPECT_DOUBLE_EQ(profile->HardCurrency(), hard + 7);
    ASSERT_TRUE(instance->rewardsEarnedFromQuestLine());
    // The quest's list holds its own Hard reward alone; the two Soft rewards stay with their
    // subquests.
    ASSERT_EQ(instance->rewardsEarnedFromQuestLine()->size(), 1u);
    EXPECT_EQ(instance->rewardsEarnedFromQuestLine()->at(0).GetMetaData("reason"), std::optional<std::string>("Quest"));
    // Each earned set is presented once, the quest's own with the full reveal.
    const auto& acknowledged = profile->acknowledgedSubQuestIDs;
    // A subquest is acknowledged as the quest id, a dash and its index; the quest itself goes by
    // its bare id.
    EXPECT_NE(std::find(acknowledged.begin(), acknowledged.end(), "q-0"), acknowledged.end());
    EXPECT_NE(std::find(acknowledged.begin(), acknowledged.end(), "q"), acknowledged.end());
    EXPECT_TRUE(manager.GetUnacknowledgedQuestData().empty());
}

TEST_F(CampaignTest, CompletionRulesOfEmptyConditionLists) {
    // Logic 0 asks that all conditions hold, which is true of an empty list. Logic 1 asks for at
    // least one, which an empty list can't give. A quest without subquests has nothing left to do
    // and counts as complete.
    auto quests = nlohmann::ordered_json::array({
        {{"id", "and"}, {"subquests", {{{"completionLogic", 0}}}}},
        {{"id", "or"}, {"subquests", {{{"completionLogic", 1}}}}},
        {{"id", "none"}},
    });
    auto& manager = LoadQuests({{QuestsManager::QUESTS_PATH, quests}}, false);
    VuLoadingContext empty(std::make_shared<VuSaveDatabase>(nlohmann::json::object()));
    manager.Load(empty);
    const struct { const char* id; bool complete; } cases[] = {{"and", true}, {"or", false}, {"none", true}};
    for (const auto& c : cases) {
        const auto instance = manager.GetQuestInstanceFromAnySource(c.id);
        ASSERT_TRUE(instance) << c.id;
        EXPECT_EQ(instance->isCompleted(), c.complete) << c.id;
    }
}

TEST_F(CampaignTest, SavedProgressRoundTripsAndSurvivesAMissingDefinition) {
    auto& manager = LoadQuests({{QuestsManager::QUESTS_PATH, WinsQuest("q")}}, false);
    VuLoadingContext empty(std::make_shared<VuSaveDatabase>(nlohmann::json::object()));
    manager.Load(empty);
    // One win leaves the quest half done: subquest 0 is complete and subquest 1 is open, so the
    // save has partial progress to carry.
    stats->IncrementStat("Wins", 1);
    auto database = std::make_shared<VuSaveDatabase>();
    VuSavingContext saving(database);
    manager.Save(saving);
    // A copy of the entries, taken before the manager is replaced. Both reloads below start from
    // this same content, each in a database of its own.
    const auto saved = database->Entries();

    // Reloaded with the definition: the first subquest is still done.
    auto& again = LoadQuests({{QuestsManager::QUESTS_PATH, WinsQuest("q")}}, false);
    VuLoadingContext loading(std::make_shared<VuSaveDatabase>(saved));
    again.Load(loading);
    const auto instance = again.GetQuestInstanceFromAnySource("q");
    ASSERT_TRUE(instance);
    EXPECT_TRUE(instance->IsSubquestCompleted(0));
    // The earned rewards come back from the save as well, since no win is recorded after the
    // reload.
    ASSERT_TRUE(instance->GetRewardsEarnedFromSubquest(0));
    EXPECT_EQ(instance->GetRewardsEarnedFromSubquest(0)->at(0).Value, "11");

    // Reloaded without it: nothing takes part, but the next save still holds the progress.
    auto& without = LoadQuests({{QuestsManager::QUESTS_PATH, nlohmann::ordered_json::array()}}, false);
    VuLoadingContext loadingAgain(std::make_shared<VuSaveDatabase>(saved));
    without.Load(loadingAgain);
    EXPECT_FALSE(without.GetQuestInstanceFromAnySource("q"));
    auto database2 = std::make_shared<VuSaveDatabase>();
    VuSavingContext saving2(database2);
    without.Save(saving2);
    // The entry is itself a string of JSON text, so the checks search it. The quotes around q keep
    // the search from matching a stray letter, and the second pattern relies on the text having no
    // spaces.
    const auto text = database2->Entries()[QuestsManager::SAVE_KEY_QUEST_INSTANCES].get<std::string>();
    EXPECT_NE(text.find("\"q\""), std::string::npos);
    EXPECT_NE(text.find("\"completedSubquests\":[0]"), std::string::npos);
}

TEST_F(CampaignTest, DailySubquestsMayWaitForEachOther) {
    // Daily quests sit behind a content lock, so it is opened before the first read asks for one.
    profile->UnlockContent(QuestsManager::DAILY_QUESTS_LOCK);
    // The second step names its own quest's id in its requirement, and both steps ask for one win.
    auto daily = nlohmann::ordered_json::array({{{"id", "daily_chain"},
                                                 {"subquests",
                                                  {{{"actionListenerInits", {StatCondition("Wins", 1)}}},
                                                   {{"actionListenerInits", {StatCondition("Wins", 1)}},
                                                    {"requiredQuestIDs", {{{"questID", "daily_chain"}, {"subquestIndex", 0}}}}}}}}});
    auto& manager = LoadQuests({{QuestsManager::DAILY_QUESTS_PATH, daily}}, false);
    const auto today = manager.todaysDailyQuestInstance();
    ASSERT_TRUE(today);
    EXPECT_FALSE(today->AreSubquestRequirementsMet(1));
    stats->IncrementStat("Wins", 1);
    EXPECT_TRUE(today->IsSubquestCompleted(0));
    EXPECT_TRUE(today->AreSubquestRequirementsMet(1));
    // The total of 1 would meet this goal too, but the win that opened the step is not counted for
    // it, so one win can't finish both.
    EXPECT_FALSE(today->IsSubquestCompleted(1));
    stats->IncrementStat("Wins", 1);
    EXPECT_TRUE(today->isCompleted());
    // Finishing the quest does not bring a new draw on the same day: the same instance is
    // returned.
    EXPECT_EQ(manager.todaysDailyQuestInstance(), today);
}

// Daily quests on clocks east and west of UTC: the day turns at local midnight.
class DailyRolloverTest : public CampaignTest, public ::testing::WithParamInterface<int> {};

TEST_P(DailyRolloverTest, TheDailyQuestTurnsAtLocalMidnight) {
    const int offsetHours = GetParam();
    const std::int64_t hour = Engine::WallClock::TicksPerHour;
    Engine::WallClock::SetLocalOffset(offsetHours * hour);
    // 2026-12-26 22:30 local time.
    const auto localEvening = Hexling::Core::DateTime(2026, 12, 26, 22, 30, 0);
    // The local time is the same in each run and UTC is derived from it. With offset 13 it is
    // 09:30 UTC on the 26th, with offset -8 it is 06:30 UTC on the 27th.
    Engine::WallClock::SetUtcNow(localEvening.Ticks() - offsetHours * hour);
    profile->UnlockContent(QuestsManager::DAILY_QUESTS_LOCK);
    // A goal of 5 lets the single increment of 5 further down complete the quest if it were still
    // listening.
    auto daily = nlohmann::ordered_json::array({
        {{"id", "daily_a"}, {"subquests", {{{"actionListenerInits", {StatCondition("Wins", 5)}}}}}},
        {{"id", "daily_b"}, {"subquests", {{{"actionListenerInits", {StatCondition("Wins", 5)}}}}}},
    });
    auto& manager = LoadQuests({{QuestsManager::DAILY_QUESTS_PATH, daily}}, false);
    const auto first = manager.todaysDailyQuestInstance();
    ASSERT_TRUE(first);
    EXPECT_EQ(manager.todaysDailyQuestInstance(), first);
    EXPECT_EQ(first->lastDateUsed.Date(), localEvening.Date());

    Engine::WallClock::AdvanceSeconds(60 * 60);   // 23:30 local: the same day
    EXPECT_EQ(manager.todaysDailyQuestInstance(), first);
    Engine::WallClock::AdvanceSeconds(60 * 60);   // 00:30 local: a new day
    stats->IncrementStat("Wins", 5);              // yesterday's quest, not read again yet, records nothing
    EXPECT_FALSE(first->IsSubquestCompleted(0));
    // This read makes the new draw. It has to follow the increment, or the wins would fall after
    // yesterday's quest was already replaced.
    const auto second = manager.todaysDailyQuestInstance();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    // The stored date is the local one, the 27th, for each offset.
    EXPECT_EQ(second->lastDateUsed.Date(), localEvening.Date().AddDays(1));
    // The clock is set through static calls, so a fixed time would carry over into later tests.
    Engine::WallClock::UseRealClock();
}

// Over the two hours the UTC date changes only for offset 0. For -8, 9 and 13 it stays the same,
// so a turn based on UTC would fail there.
INSTANTIATE_TEST_SUITE_P(Offsets, DailyRolloverTest, ::testing::Values(-8, 0, 9, 13));

TEST_F(CampaignTest, DailyQuestConditionAlreadyTrueAtTheDrawCounts) {
    profile->UnlockContent(QuestsManager::DAILY_QUESTS_LOCK);
    // The mission is complete before the quest is drawn, so no later event will report it; the
    // condition has to be evaluated at the draw.
    profile->missionsCompleted.push_back("story_tutorial_b_m1");
    LoadCampaign();
    auto daily = nlohmann::ordered_json::array({{{"id", "daily_done"},
                                                 {"subquests",
                                                  {{{"actionListenerInits",
                                                     {{{"actionType", 15}, {"actionTarget", "story_tutorial_b_m1"}, {"goalType", 0}, {"goalTarget", "1"}}}},
                                                    {"rewards", {Reward("Soft", 5)}}}}}}});
    auto& manager = LoadQuests({{QuestsManager::DAILY_QUESTS_PATH, daily}}, false);
    // Read before the draw, because the draw itself completes the step and pays the 5.
    const double soft = profile->SoftCurrency();
    const auto today = manager.todaysDailyQuestInstance();
    ASSERT_TRUE(today);
    EXPECT_TRUE(today->IsSubquestCompleted(0));
    EXPECT_DOUBLE_EQ(profile->SoftCurrency(), soft + 5);   // granted once, not by the discarded candidates
}

TEST_F(CampaignTest, StoppingAnEventQuestClearsOnlyItsOwnAcknowledgements) {
    auto& manager = LoadQuests({{QuestsManager::EVENT_QUESTS_PATH, nlohmann::ordered_json::array({{{"id", "ev"}}})}}, false);
    // Removed are the id alone and the id with a dash and a number, of one digit or more. The
    // others are near misses: a longer word, a suffix that is no number, and the id inside another
    // quest's id.
    profile->acknowledgedSubQuestIDs = {"ev", "ev-0", "ev-12", "event", "ev-x", "daily_ev-0"};
    ::QuestInstance instance;
    instance.id = "ev";
    manager.StopEventQuest(instance);
    // Comparing whole vectors also checks that the remaining entries keep their order.
    EXPECT_EQ(profile->acknowledgedSubQuestIDs, (std::vector<std::string>{"event", "ev-x", "daily_ev-0"}));
}

}  // namespace
}  // namespace CampaignTests
