/*
 * Checks that an event quest follows its recurring time window: listed while the window is open,
 * reset once it has passed, listed afresh in the next one, and unchanged by a save and load. The
 * fixture fixes the clock, binds the window to the quest by name and loads the quest with no
 * progress. The tests then move the clock with SetNow, add wins through the stat manager and call
 * allEventQuestInstances, which is where the manager reacts to the new time.
 */
#include "tests/campaign/CampaignTestSupport.h"

#include "engine/frame/WallClock.h"
#include "rules/time/TimeRestrictions.h"
#include "rules/time/VuTimeRestrictionGroup.h"

namespace CampaignTests {
namespace {

using Hexling::Core::DateTime;
using Hexling::Core::TimeSpan;
using ::QuestsManager;

// An event quest bound to a weekly window: open from Monday 00:00 for two days.
class EventQuestTest : public CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        // With a zero offset local time equals UTC, which SetNow relies on when it passes local
        // ticks to SetUtcNow.
        Engine::WallClock::SetLocalOffset(0);
        SetNow(monday.AddHours(10));
        // Two days open and five closed make a cycle of seven: open from 28 December to 30
        // December 00:00, then again from 4 January. The clock starts ten hours into the first
        // window.
        Hexling::Core::Time::VuTimeRestrictionGroup::Restrictions windows{
            std::make_shared<Hexling::Core::Time::TRRecurringPeriod>(monday, TimeSpan::FromDays(2), TimeSpan::FromDays(5))};
        group = std::make_unique<Hexling::Core::Time::VuTimeRestrictionGroup>(Hexling::Core::Time::EventStartTimeKind::None, windows);
        // One win reaches the goal of "ev". The second quest names a window for which the lookup
        // below returns null.
        auto events = nlohmann::ordered_json::parse(R"([{"id": "ev", "timeRestrictionGroupID": "week", "subquests": [
            {"actionListenerInits": [{"isResultFixed": true, "actionType": 1, "actionTarget": "Wins", "goalType": 0, "goalTarget": "1"}],
             "rewards": [{"Category": "Currency", "Item": "Soft", "Value": "9"}]}]},
            {"id": "unknown_window", "timeRestrictionGroupID": "nope", "subquests": []}])");
        auto& manager = LoadQuests({{QuestsManager::EVENT_QUESTS_PATH, events}}, false);
        // The lookup hands out a raw pointer to group. That holds because CampaignTest::TearDown
        // drops the quests manager before the fixture's members are destroyed.
        manager.timeGroupLookup = [this](const std::string& name) { return name == "week" ? group.get() : nullptr; };
        VuLoadingContext empty(std::make_shared<VuSaveDatabase>(nlohmann::json::object()));
        manager.Load(empty);
    }
    void TearDown() override {
        // The clock is shared by the whole process, so a fixed time left here would reach the
        // tests that follow.
        Engine::WallClock::UseRealClock();
        CampaignTest::TearDown();
    }
    static void SetNow(DateTime local) { Engine::WallClock::SetUtcNow(local.Ticks()); }

    const DateTime monday{2026, 12, 28};
    std::unique_ptr<Hexling::Core::Time::VuTimeRestrictionGroup> group;
};

TEST_F(EventQuestTest, RunsInItsWindowAndRestartsFreshInTheNext) {
    auto running = quests->allEventQuestInstances();
    ASSERT_EQ(running.size(), 1u);   // the quest with an unknown window is never listed
    // Kept over the later calls, to show that the reset happens on the instance already handed
    // out.
    const auto instance = running[0];
    EXPECT_EQ(instance->id, "ev");
    EXPECT_EQ(instance->lastKnownExpiration, monday.AddDays(2));
    stats->IncrementStat("Wins", 1);
    EXPECT_TRUE(instance->IsSubquestCompleted(0));
    EXPECT_EQ(quests->allEventQuestInstances().size(), 1u);   // a completed quest stays listed until its window ends

    SetNow(monday.AddDays(3));   // past the window: its progress is reset, then it leaves the list
    // Called for its effect: this call notices that the window closed on Wednesday 00:00 and
    // clears the progress. The next call checks the list itself.
    quests->allEventQuestInstances();
    EXPECT_FALSE(instance->IsSubquestCompleted(0));
    EXPECT_TRUE(quests->allEventQuestInstances().empty());
    // MinValue stands for no known window end while the quest is closed.
    EXPECT_EQ(instance->lastKnownExpiration, DateTime::MinValue());

    // This is 4 January 01:00, so the new window ends two days after its own start, on day 9
    // counted from the first Monday.
    SetNow(monday.AddDays(7).AddHours(1));   // the next window: listed again, with a new end
    running = quests->allEventQuestInstances();
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(running[0]->lastKnownExpiration, monday.AddDays(9));
    EXPECT_FALSE(running[0]->IsSubquestCompleted(0));
    stats->IncrementStat("Wins", 1);
    EXPECT_TRUE(running[0]->IsSubquestCompleted(0));
}

TEST_F(EventQuestTest, ProgressAndWindowEndSurviveASave) {
    quests->allEventQuestInstances();
    stats->IncrementStat("Wins", 1);
    auto database = std::make_shared<VuSaveDatabase>();
    VuSavingContext saving(database);
    quests->Save(saving);
    // Only this copy of the saved entries passes to the second manager, through a new database, so
    // the progress found later has to come from the save.
    const auto entries = database->Entries();
    // The same id, window and goal as in the fixture, so the saved progress finds its quest.
    // Rewards are left out because nothing here checks them.
    auto& again = LoadQuests({{QuestsManager::EVENT_QUESTS_PATH, nlohmann::ordered_json::parse(R"([{"id": "ev", "timeRestrictionGroupID": "week", "subquests": [
            {"actionListenerInits": [{"isResultFixed": true, "actionType": 1, "actionTarget": "Wins", "goalType": 0, "goalTarget": "1"}]}]}])")}},
                             false);
    again.timeGroupLookup = [this](const std::string& name) { return name == "week" ? group.get() : nullptr; };
    VuLoadingContext loading(std::make_shared<VuSaveDatabase>(entries));
    again.Load(loading);
    const auto running = again.allEventQuestInstances();
    ASSERT_EQ(running.size(), 1u);
    EXPECT_TRUE(running[0]->IsSubquestCompleted(0));
    // The clock has not moved, so the end is still that of the first window.
    EXPECT_EQ(running[0]->lastKnownExpiration, monday.AddDays(2));
}

}  // namespace
}  // namespace CampaignTests
