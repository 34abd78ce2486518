/*
 * Checks that a player's group in a test is drawn by weight once, announced once through the event
 * system, and then kept, even through a save and load. The fixture registers its listener before
 * it builds the manager, so every announcement lands in a shared list that the tests count. Its
 * manager knows three tests: one with weights 1 and 3, one without groups and one whose only
 * weight is zero. Two tests build managers of their own, to act as many players or as a later run
 * of the game.
 */
#include "persistence/abtests/VuABManager.h"

#include "core/events/VuEvents.h"
#include "core/math/VuRandomizer.h"
#include "persistence/save/VuLoadingContext.h"
#include "persistence/save/VuSaveDatabase.h"
#include "persistence/save/VuSavingContext.h"
#include "tests/persistence/PersistenceFixture.h"

#include <gtest/gtest.h>

using namespace Hexling::Core;
using namespace Hexling::Core::Serialization;

namespace {
class ABManagerTest : public PersistenceTests::PersistenceFixture {
protected:
    // Holds no state; the event system uses it as the identity under which the callback is
    // registered and later removed.
    struct Listener : IEventListener {};
    void SetUp() override {
        PersistenceFixture::SetUp();
        VuEvents::RegisterEventListener(VuABManager::EVENT_AB_GROUP_ASSIGNED, listener,
                                        EventWithMessage([this](EventParamsInfo info) { assigned.push_back(info); }));
        manager = std::make_shared<VuABManager>();
        ASSERT_TRUE(manager->SetTests({{HashedString("onboarding"), {{"A", 1.0f}, {"B", 3.0f}}},
                                       {HashedString("empty"), {}},
                                       {HashedString("zero"), {{"A", 0.0f}}}}));
    }
    // The callback captures this fixture, so it must be removed before the fixture is destroyed,
    // or a later event would reach a dead object.
    void TearDown() override {
        VuEvents::RemoveListener(listener);
        PersistenceFixture::TearDown();
    }
    // The name is ignored, which works because the fixture listens to a single event. The result
    // is a copy, so later announcements do not appear in it.
    std::vector<EventParamsInfo> Events(const std::string&) const { return assigned; }
    std::shared_ptr<VuABManager> manager;
    Listener listener;
    std::vector<EventParamsInfo> assigned;
};
} // namespace

TEST_F(ABManagerTest, AssignsOnceAndAnnounces) {
    const auto group = manager->ResolveABGroup(HashedString("onboarding"));
    ASSERT_TRUE(group);
    const auto events = Events(VuABManager::EVENT_AB_GROUP_ASSIGNED);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(NamedText(events[0], "testID"), "onboarding");
    EXPECT_EQ(NamedText(events[0], "groupID"), *group);
    // Further calls return the stored group and do not draw again, so the event count below stays
    // at 1.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(manager->ResolveABGroup(HashedString("onboarding")), group);
    EXPECT_EQ(Events(VuABManager::EVENT_AB_GROUP_ASSIGNED).size(), 1u);
}

TEST_F(ABManagerTest, UnknownEmptyAndZeroWeightTestsGiveNothing) {
    // Each id is asked for twice to show that a failed draw is not remembered as an assignment.
    for (const char* id : {"missing", "empty", "zero"}) {
        EXPECT_FALSE(manager->ResolveABGroup(HashedString(id))) << id;
        EXPECT_FALSE(manager->ResolveABGroup(HashedString(id))) << id;
    }
    EXPECT_TRUE(Events(VuABManager::EVENT_AB_GROUP_ASSIGNED).empty());
    EXPECT_TRUE(manager->assignedGroups().empty());
}

TEST_F(ABManagerTest, WeightsDecideTheShareOfPlayers) {
    // A fixed seed makes the 4000 draws repeatable, so the share cannot drift out of tolerance
    // from run to run.
    Math::VuRandomizer::Seed(12345);
    int b = 0;
    const int players = 4000;
    for (int i = 0; i < players; ++i) {
        // One manager keeps its first draw, so each simulated player needs a new one.
        VuABManager fresh;
        fresh.SetTests({{HashedString("onboarding"), {{"A", 1.0f}, {"B", 3.0f}}}});
        if (fresh.ResolveABGroup(HashedString("onboarding")) == std::string("B")) ++b;
    }
    // B has 3 of the total weight 4, so 0.75 is expected. For 4000 draws the standard deviation of
    // the share is about 0.007, which puts the 0.03 tolerance more than four deviations away.
    EXPECT_NEAR(static_cast<double>(b) / players, 0.75, 0.03);
}

TEST_F(ABManagerTest, AssignmentSurvivesASaveAndLoadAndOutlivesItsTest) {
    const auto group = manager->ResolveABGroup(HashedString("onboarding"));
    auto database = std::make_shared<VuSaveDatabase>();
    VuSavingContext saving(database);
    manager->Save(saving);

    auto nextRun = std::make_shared<VuABManager>();
    // With no tests defined nothing can be drawn, so the group returned below can come only from
    // the loaded assignment.
    nextRun->SetTests({});                                   // the test was removed from the data since
    VuLoadingContext loading(database);
    nextRun->Load(loading);
    EXPECT_EQ(nextRun->ResolveABGroup(HashedString("onboarding")), group);
    EXPECT_EQ(Events(VuABManager::EVENT_AB_GROUP_ASSIGNED).size(), 1u);   // only the first draw announced
}

TEST_F(ABManagerTest, DuplicateTestIdsAreRefused) {
    std::string error;
    EXPECT_FALSE(manager->SetTests({{HashedString("x"), {}}, {HashedString("x"), {}}}, &error));
    EXPECT_NE(error.find("Duplicate"), std::string::npos);
    // A refused list changes nothing: the three tests set by the fixture are still there, not the
    // two from the failed call.
    EXPECT_EQ(manager->abTests().size(), 3u);
}
