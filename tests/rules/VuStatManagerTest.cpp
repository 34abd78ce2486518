/*
 * Exercises the statistics manager: sessions that count side by side, whitelists, conditional
 * writes, goals, stat events, and saving and loading. The fixture creates a manager and loads it
 * from an empty context, which opens the sessions "lifetime" and "game"; a test then writes stats
 * directly or through events. Results are read back per session with GetStat, from the recorded
 * change events, or from the captured log.
 */
#include "rules/stats/VuStatManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/VuEvents.h"
#include "core/loader/VuSingletonUtility.h"
#include "persistence/save/VuLoadingContext.h"
#include "persistence/save/VuSavingContext.h"
#include "rules/stats/RaiseStat.h"
#include "tests/rules/RulesTestSupport.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/LogRecorder.h"

using Hexling::Core::VuEvents;
using Hexling::Core::Math::MathOperator;
using Hexling::Core::Serialization::VuLoadingContext;
using Hexling::Core::Serialization::VuSaveDatabase;
using Hexling::Core::Serialization::VuSavingContext;
using Pemble::Core::VuStatEvent;
using Pemble::Core::VuStatManager;

namespace {

// The fixture is itself the event listener, so a single RemoveListener call in TearDown detaches
// its callback.
class StatManagerTest : public ::testing::Test, public Hexling::Core::IEventListener {
protected:
    void SetUp() override {
        stats = VuStatManager::Create();
        VuLoadingContext empty;
        stats->Load(empty);  // begins "lifetime" and "game", listens to the stat events
        // The first event parameter is the stat name. One write to several sessions announces once
        // for each of them, so the same name may appear repeatedly in the list.
        VuEvents::RegisterEventListener(VuStatManager::STAT_CHANGED_EVENT, *this,
                                        Hexling::Core::EventWithMessage([this](Hexling::Core::EventParamsInfo info) {
                                            changed.push_back(info.GetParameter<std::string>(0, std::string()));
                                        }));
    }
    // The callback captures the fixture, so it has to be detached before the fixture goes away.
    // The manager is disposed while still held, then released, and only then are released
    // singletons flushed.
    void TearDown() override {
        VuEvents::RemoveListener(*this);
        stats->Dispose();
        stats.reset();
        Hexling::Core::VuSingletonUtility::FlushReleased();
    }

    // The database is shared with the caller, so it outlives the saving context and can be
    // inspected or loaded after the manager has been cleared.
    std::shared_ptr<VuSaveDatabase> SaveToDatabase() {
        auto database = std::make_shared<VuSaveDatabase>();
        VuSavingContext context(database);
        stats->Save(context);
        return database;
    }

    // The serializer and the log recorder are declared ahead of the manager, so they exist before
    // it is created and are destroyed after it.
    RulesTest::ScopedSerializer serializer;
    TestSupport::LogRecorder logs;
    std::shared_ptr<VuStatManager> stats;
    std::vector<std::string> changed;
};

}  // namespace

TEST_F(StatManagerTest, IncrementsReachEveryTrackingSessionAndAnnounceOncePerSession) {
    stats->BeginSession("battle", false);
    stats->IncrementStat("kills", 3);
    // The last argument is what GetStat answers when it has no value. Passing -1 throughout these
    // tests separates "not tracked" from a real count of 0.
    EXPECT_EQ(stats->GetStat("lifetime", "kills", -1), 3);
    EXPECT_EQ(stats->GetStat("game", "kills", -1), 3);
    EXPECT_EQ(stats->GetStat("battle", "kills", -1), 3);
    // One write, three sessions: lifetime, game and battle.
    EXPECT_EQ(changed.size(), 3u);

    changed.clear();
    stats->IncrementStat("kills", 0);  // nothing at all
    EXPECT_TRUE(changed.empty());
    // Naming a session limits the write to it, hence a single announcement.
    stats->SetStatValue(std::optional<std::string>("battle"), "kills", 3);  // unchanged value still announces
    EXPECT_EQ(changed, std::vector<std::string>{"kills"});
    EXPECT_EQ(stats->GetStat("nope", "kills", 7), 7);
}

TEST_F(StatManagerTest, NewSessionsCountFromZero) {
    stats->IncrementStat("known", 5);
    stats->BeginSession("quest", false);
    // The new session knows the stat but starts it at 0, although lifetime and game already stand
    // at 5.
    EXPECT_EQ(stats->GetStat("quest", "known", -1), 0);
    stats->IncrementStat("later", 3);  // a stat first written after the session began
    EXPECT_EQ(stats->GetStat("quest", "later", -1), 3);
    stats->EndSession("quest");
    EXPECT_FALSE(stats->DoesSessionExist("quest"));
    // Once the session has ended its values are gone and the fallback comes back.
    EXPECT_EQ(stats->GetStat("quest", "known", -1), -1);
}

TEST_F(StatManagerTest, WhitelistLimitsASession) {
    stats->BeginSession("s", false);
    stats->SetSessionStatWhitelist("s", std::vector<std::string>{"A"});
    stats->IncrementStat("A", 1);
    stats->IncrementStat("B", 1);
    EXPECT_EQ(stats->GetStat("s", "A", -1), 1);
    // A stat outside the whitelist is not tracked at all, so the fallback is returned and not 0.
    EXPECT_EQ(stats->GetStat("s", "B", -1), -1);
    stats->SetSessionStatWhitelist("s", std::nullopt);
    EXPECT_EQ(stats->GetStat("s", "B", -1), -1);  // comes back only at B's next write
    stats->IncrementStat("B", 2);
    // Only the new write counts: the 1 raised while B was shut out is not made up for, so this is
    // 2 and not 3.
    EXPECT_EQ(stats->GetStat("s", "B", -1), 2);

    // An unknown session is reported in the log; no exception is raised.
    stats->SetSessionStatWhitelist("missing", std::vector<std::string>{"A"});
    EXPECT_TRUE(logs.HasError("Could not assign a stat whitelist to the session \"missing\" because the session doesnt exist"));
}

TEST_F(StatManagerTest, ConditionalSetKeepsExtremes) {
    struct Case {
        MathOperator op;
        double value;
        double expected;
    };
    // The cases share one stat and depend on their order. Starting at 5, 10 is greater and is
    // stored, 4 is not; then 2 is less than 10 and is stored, 8 is not. Equal finds 2 and leaves
    // 2, and the unknown operator writes nothing but logs an error.
    const Case cases[] = {{MathOperator::GreaterThan, 10, 10}, {MathOperator::GreaterThan, 4, 10},
                          {MathOperator::LessThan, 2, 2},      {MathOperator::LessThan, 8, 2},
                          {MathOperator::Equal, 2, 2},         {static_cast<MathOperator>(9), 100, 2}};
    stats->SetStatValue("best", 5);
    for (const Case& c : cases) {
        stats->SetStatIf(c.op, "best", c.value);
        EXPECT_EQ(stats->GetStat("lifetime", "best", -1), c.expected) << static_cast<int>(c.op) << " " << c.value;
    }
    EXPECT_TRUE(logs.HasError("SetStatIf: unknown operator 9"));
}

TEST_F(StatManagerTest, GoalsFireInOrderAndRemoveOnFireOnce) {
    std::vector<VuStatEvent> fired;
    int owner = 0;
    // Both goals wait for wins to reach 2 and differ in the tier, which is handed back in the
    // event, and in the last argument, which removes this one after it has fired.
    const auto once = stats->RegisterGoal("game", "wins", 2, [&](const VuStatEvent& e) { fired.push_back(e); }, &owner, 7,
                                          MathOperator::GreaterThanEqual, true);
    const auto always = stats->RegisterGoal("game", "wins", 2, [&](const VuStatEvent& e) { fired.push_back(e); }, &owner, 8,
                                            MathOperator::GreaterThanEqual, false);
    stats->IncrementStat("wins", 1);
    EXPECT_TRUE(fired.empty());
    stats->IncrementStat("wins", 1);
    // Both fire on the write that reaches 2, in order of registration.
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0].goalUID, once);
    EXPECT_EQ(fired[0].tier, 7);
    EXPECT_EQ(fired[1].goalUID, always);
    EXPECT_EQ(fired[1].session, "game");
    EXPECT_EQ(fired[1].value, 2);
    // The delta is the change made by this write, not the total.
    EXPECT_EQ(fired[1].delta, 1);
    stats->IncrementStat("wins", 1);
    // At 3 the condition still holds, so the lasting goal fires again while the one-time goal is
    // gone.
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_EQ(fired[2].goalUID, always);
    // Removes all that is registered under this owner, which is why the single removal at the end
    // finds nothing and returns false.
    EXPECT_TRUE(stats->RemoveGoals(&owner));
    stats->IncrementStat("wins", 1);
    EXPECT_EQ(fired.size(), 3u);
    EXPECT_FALSE(stats->RemoveGoal(&owner, always));
}

TEST_F(StatManagerTest, AGoalMayWriteStatsWhileFiring) {
    int owner = 0;
    // The callback writes another stat while the write of "a" is still under way, and this goal is
    // also removed on firing. The manager must cope with both in the middle of its own pass over
    // goals, and the inner write must still reach both sessions.
    stats->RegisterGoal("lifetime", "a", 1, [&](const VuStatEvent&) { stats->IncrementStat("b", 1); }, &owner, 0,
                        MathOperator::GreaterThanEqual, true);
    stats->IncrementStat("a", 1);
    EXPECT_EQ(stats->GetStat("lifetime", "b", -1), 1);
    EXPECT_EQ(stats->GetStat("game", "b", -1), 1);
}

// Writes nest through goals and events; each level keeps its own stat name and sessions,
// so the outer write goes on with its own stat once the inner one is done, event after event.
TEST_F(StatManagerTest, AStatEventRaisedFromAGoalLeavesTheOuterWriteItsOwnStat) {
    int owner = 0;
    // The two names differ in length and text, so if the inner write replaced the name used by the
    // outer one, the counts would end up under the wrong stat.
    const std::string inner = "a much longer stat raised from inside the goal";
    stats->RegisterGoal("lifetime", "outer stat with a long name", 1,
                        [&](const VuStatEvent&) { VuEvents::DispatchEvent(VuStatManager::INCREMENT_STAT, inner, 1.0); }, &owner,
                        0, MathOperator::GreaterThanEqual, false);
    // The goal is not removed and its condition still holds in the second round, so it raises the
    // inner stat again and all four counts equal the round number.
    for (int round = 1; round <= 2; ++round) {
        VuEvents::DispatchEvent(VuStatManager::INCREMENT_STAT, std::string("outer stat with a long name"), 1.0);
        EXPECT_EQ(stats->GetStat("lifetime", "outer stat with a long name", -1), round);
        EXPECT_EQ(stats->GetStat("game", "outer stat with a long name", -1), round);
        EXPECT_EQ(stats->GetStat("lifetime", inner, -1), round);
        EXPECT_EQ(stats->GetStat("game", inner, -1), round);
    }
}

TEST_F(StatManagerTest, EventsRaiseStats) {
    VuEvents::DispatchEvent(VuStatManager::INCREMENT_STAT, std::string("coins"), 2.5);
    // The parameters here are operator, name, value. The stat did not exist before, and the write
    // still gives it the value 4.
    VuEvents::DispatchEvent(VuStatManager::SET_STAT_IF, MathOperator::GreaterThan, std::string("level"), 4.0);
    VuEvents::DispatchEvent(VuStatManager::INCREMENT_STAT, 3.0);  // no stat name: ignored
    EXPECT_EQ(stats->GetStat("lifetime", "coins", -1), 2.5);
    EXPECT_EQ(stats->GetStat("game", "level", -1), 4);
}

// The one helper that raises a statistic goes through the event, so it counts only while the
// manager listens, and a listener that joins later hears the next raise.
TEST_F(StatManagerTest, RaiseStatCountsThroughTheEventWhileTheManagerListens) {
    // Without an amount the helper raises by 1.
    Pemble::Core::RaiseStat("wins");
    Pemble::Core::RaiseStat("coins", 2.5);
    EXPECT_EQ(stats->GetStat("lifetime", "wins", -1), 1);
    EXPECT_EQ(stats->GetStat("game", "coins", -1), 2.5);

    // Detaches the manager from its events, so the next raise is dispatched but counted by nobody.
    VuEvents::RemoveListener(*stats);
    Pemble::Core::RaiseStat("wins");
    EXPECT_EQ(stats->GetStat("lifetime", "wins", -1), 1) << "nobody heard it";
    TestSupport::EventRecorder heard({VuStatManager::INCREMENT_STAT});
    Pemble::Core::RaiseStat("late", 3);
    ASSERT_EQ(heard.Count(VuStatManager::INCREMENT_STAT), 1);
    EXPECT_EQ(heard.events()[0].second.GetParameter<std::string>(0, ""), "late");
    // The whole number 3 travels as a double, which is the type a listener has to ask for.
    EXPECT_EQ(heard.events()[0].second.GetParameter<double>(1, 0.0), 3.0);
}

TEST_F(StatManagerTest, SaveKeepsPersistentSessionsAndLoadResetsGame) {
    // Begun with false, like the sessions of the other tests. Its values and its name stay out of
    // the save, while its whitelist is written all the same.
    stats->BeginSession("temp", false);
    stats->SetSessionStatWhitelist("temp", std::vector<std::string>{"kills"});
    stats->IncrementStat("kills", 4);
    const auto database = SaveToDatabase();
    const std::string values = database->Entries().at(VuStatManager::STAT_VALUES).get<std::string>();
    EXPECT_EQ(values.find("temp"), std::string::npos) << values;
    const std::string cache = database->Entries().at(VuStatManager::SESSION_CACHE).get<std::string>();
    EXPECT_EQ(cache, R"(["lifetime","game"])");
    const std::string whitelists = database->Entries().at(VuStatManager::SESSION_STAT_WHITELIST).get<std::string>();
    EXPECT_EQ(whitelists, R"({"temp":["kills"]})");

    // Emptied first, so what is read after loading can only come from the database.
    stats->ClearContents();
    VuLoadingContext loading(database);
    stats->Load(loading);
    EXPECT_EQ(stats->GetStat("lifetime", "kills", -1), 4);
    // Loading starts "game" afresh: the stat is known and reads 0, while "lifetime" returns with
    // its 4.
    EXPECT_EQ(stats->GetStat("game", "kills", -1), 0);
    EXPECT_FALSE(stats->DoesSessionExist("temp"));
}

TEST_F(StatManagerTest, EndingASpecialSessionWarns) {
    stats->EndSession("game");
    EXPECT_TRUE(logs.HasWarning("The special session \"game\" has been ended. This can cause unexpected behaviour"));
    // The warning does not stop the call; the session is really ended.
    EXPECT_FALSE(stats->DoesSessionExist("game"));
}
