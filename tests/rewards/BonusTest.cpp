// The bonus manager: kinds of bonuses, extending instead of stacking, the battle countdown,
// time windows, aggregation and the saved instances.
#include "persistence/save/VuSavingContext.h"
#include "rules/time/SOTimeRestrictionGroup.h"
#include "rules/time/VuContinuousTimeTracker.h"
#include "tests/rewards/RewardsTestSupport.h"

using namespace RewardsTests;
using Hexling::Core::TimeSpan;
using Pemble::Core::VuModifier;
using Zeph::BonusData;
using Zeph::BonusValidityType;

namespace {

// Awards bonuses as ordinary rewards and reads the effect back from the bonus manager as
// aggregated modifiers, instance lists and saved text. Bonus builds a definition in code, where 0
// battles, a zero duration and an empty window leave that limit out. The fixture loads the
// play-time clock and the manager, installs one shared set of definitions, then registers the time
// groups that some of them name by id. From there a test moves a bonus along by the battle event
// for countdowns or by the clock for durations.
BonusData Bonus(const char* id, const char* modifierID, VuModifier modifier, int battles, TimeSpan duration = TimeSpan::Zero(),
                const char* window = "") {
    BonusData data;
    data.id = id;
    data.modifierID = modifierID;
    data.modifier = modifier;
    data.battlesToPlay = battles;
    data.bonusDuration = duration;
    data.timeWindowID = window;
    return data;
}

class BonusTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        clock = Engine::SceneObject::Create("Clock")->AddComponent<Pemble::Unity::VuContinuousTimeTracker>();
        // The two time groups the tests need are registered by hand at the end of SetUp.
        clock->shouldLoadTimeGroups = false;
        Hexling::Core::LoadModuleContext clockContext;
        Engine::Routine clockLoad = clock->LoadModule(clockContext);
        // The load routine is drained in place: MoveNext runs it step by step until it reports the
        // end, so the clock is loaded before the bonus manager starts its own load.
        while (clockLoad.MoveNext()) {
        }
        Hexling::Core::LoadModuleContext context;
        Engine::Routine load = bonuses->LoadModule(context);
        while (load.MoveNext()) {
        }
        ASSERT_TRUE(context.isSuccessful);
        // "battles2" has a battle count and a duration, so it also shows which of the two limits
        // wins. Three times the 3,000,000 days of "ages" is about 24,600 years. "nothing" has no
        // limit of any kind, and the window "nope" is left unregistered below.
        bonuses->SetBonusData({
            Bonus("battles2", "Currency_Soft", VuModifier::FromPercentIncremental(0.5), 2, TimeSpan(1, 0, 0)),
            Bonus("battles2_other", "Currency_Soft", VuModifier::FromPercentIncremental(0.25), 2),
            Bonus("hour", "CombatCardAttack_KIT", VuModifier::FromFlat(3), 0, TimeSpan(1, 0, 0)),
            Bonus("ages", "CombatCardAttack_DOG", VuModifier::FromFlat(1), 0, TimeSpan::FromDays(3'000'000)),
            Bonus("nothing", "Currency_Hard", VuModifier::FromFlat(1), 0),
            Bonus("open_window", "Currency_Upgrade", VuModifier::FromPercentCompounding(2), 0, TimeSpan::Zero(), "always"),
            Bonus("closed_window", "Currency_Upgrade", VuModifier::FromPercentCompounding(3), 0, TimeSpan::Zero(), "past"),
            Bonus("unknown_window", "Currency_Upgrade", VuModifier::FromPercentCompounding(5), 0, TimeSpan::Zero(), "nope"),
        });
        // An empty JSON object sets no bounds, which makes "always" an open window; "past" closed
        // at the start of the year 2000.
        clock->RegisterTimeGroups({Pemble::Unity::TimeWrappers::SOTimeRestrictionGroup::FromJson(nlohmann::json::object(), "always"),
                                   Pemble::Unity::TimeWrappers::SOTimeRestrictionGroup::FromJson(
                                       nlohmann::json::parse(R"({"noLaterThan": {"isRelative": false, "time": "2000-01-01T00:00:00"}})"),
                                       "past")});
    }
    // Goes through the reward manager rather than the bonus manager, so the handling of the
    // "Bonus" category is covered too.
    void Give(const char* id) { manager->Award(Reward("Bonus", id, "1")); }
    VuModifier Aggregate(const char* id) const { return bonuses->GetAggregatedModifier(HashedString(id)); }
    // The tests read the counters right after this call, so they rely on the event being handled
    // during the dispatch.
    void FinishBattle() { Hexling::Core::VuEvents::DispatchEvent("combatFinished"); }

    Pemble::Unity::VuContinuousTimeTracker* clock = nullptr;
};

}  // namespace

TEST_F(BonusTest, ValidityFollowsBattlesThenDuration) {
    struct Case {
        int battles;
        TimeSpan duration;
        BonusValidityType type;
    };
    // With 2 battles and an hour the battle count decides; with 0 battles even one second makes
    // the bonus timed. Negative values count as no limit, just like zero.
    const Case cases[] = {{2, TimeSpan(1, 0, 0), BonusValidityType::battlesPlayed}, {0, TimeSpan(0, 0, 1), BonusValidityType::continuousTime},
                          {0, TimeSpan::Zero(), BonusValidityType::invalid}, {-1, TimeSpan(-1, 0, 0), BonusValidityType::invalid}};
    for (const Case& c : cases) {
        EXPECT_EQ(Bonus("x", "y", VuModifier(), c.battles, c.duration).validityType(), c.type);
    }
}

TEST_F(BonusTest, PerBattleBonusExtendsAndCountsDown) {
    Give("battles2");
    Give("battles2");
    // The second award adds its 2 battles to the running instance, 2 + 2 = 4, and sends no second
    // "bonusAdded" event.
    ASSERT_EQ(bonuses->bonusInstances().size(), 1u);
    EXPECT_EQ(bonuses->bonusInstances()[0]->battlesRemaining, 4);
    EXPECT_EQ(CountEvents("bonusAdded"), 1);
    // Three battles leave 4 - 3 = 1, and the modifier still applies at full strength; the fourth
    // brings the count to 0 and ends it.
    for (int i = 0; i < 3; ++i) FinishBattle();
    EXPECT_EQ(Aggregate("Currency_Soft"), VuModifier::FromPercentIncremental(0.5));
    FinishBattle();
    EXPECT_EQ(Aggregate("Currency_Soft"), VuModifier::Identity());
    // One battle more than was granted: the used-up instance stays in the list and its count stops
    // at 0 instead of going to -1.
    FinishBattle();
    EXPECT_EQ(bonuses->bonusInstances()[0]->battlesRemaining, 0);
}

TEST_F(BonusTest, DifferentEffectsOnOneModifierStack) {
    Give("battles2");
    Give("battles2_other");
    // Extending goes by bonus id, not by modifier id: two ids on "Currency_Soft" give two
    // instances, whose increments add up, 0.5 + 0.25 = 0.75.
    EXPECT_EQ(bonuses->bonusInstances().size(), 2u);
    EXPECT_DOUBLE_EQ(Aggregate("Currency_Soft").percentIncrementing, 0.75);
    EXPECT_EQ(Aggregate("Currency_Hard"), VuModifier::Identity());
}

TEST_F(BonusTest, TimedBonusExtendsItsEnd) {
    Give("hour");
    Give("hour");
    ASSERT_EQ(bonuses->bonusInstances().size(), 1u);
    EXPECT_EQ(bonuses->bonusInstances()[0]->timeRemaining(), TimeSpan(2, 0, 0));
    // 30 of the 120 minutes are left. The modifier is still a flat 3, not 6: a second award buys
    // time, not strength.
    clock->AddTimeSpan(TimeSpan(1, 30, 0));
    EXPECT_EQ(Aggregate("CombatCardAttack_KIT"), VuModifier::FromFlat(3));
    // The clock now stands exactly on the end, 1:30 + 0:30 = 2:00, and the bonus is already over
    // at that moment.
    clock->AddTimeSpan(TimeSpan(0, 30, 0));
    EXPECT_EQ(bonuses->bonusInstances()[0]->timeRemaining(), TimeSpan::Zero());
    EXPECT_EQ(Aggregate("CombatCardAttack_KIT"), VuModifier::Identity());
}

TEST_F(BonusTest, ExtendingPastTheLastDateOfThePlayTimeClockStopsThere) {
    Give("ages");
    Give("ages");
    Give("ages");   // 24,000 years of play time from the clock's zero: beyond the last date
    ASSERT_EQ(bonuses->bonusInstances().size(), 1u);
    // More than one award's worth must remain, which shows that the end was moved as far as the
    // clock allows rather than wrapped round or left at the first award's date.
    EXPECT_GT(bonuses->bonusInstances()[0]->timeRemaining(), TimeSpan::FromDays(3'000'000));
    EXPECT_EQ(Aggregate("CombatCardAttack_DOG"), VuModifier::FromFlat(1));
}

TEST_F(BonusTest, AnInvalidBonusIsAddedButNeverRunsOrSaves) {
    Give("nothing");
    EXPECT_EQ(CountEvents("bonusAdded"), 1);
    // The award is announced, yet with no battles, no duration and no window there is nothing that
    // could keep the bonus active.
    EXPECT_TRUE(bonuses->activeBonuses().empty());
    EXPECT_EQ(Aggregate("Currency_Hard"), VuModifier::Identity());
    auto database = std::make_shared<Hexling::Core::Serialization::VuSaveDatabase>();
    Hexling::Core::Serialization::VuSavingContext saving(database);
    bonuses->Save(saving);
    EXPECT_EQ(database->Entries().at("bonusInstances"), "[]");
}

TEST_F(BonusTest, TimeWindowsApplyWithoutAnInstanceOnlyWhileOpen) {
    // Nothing was awarded here. Had the three windows all counted, the factors would compound to 2
    // * 3 * 5 = 30, so 2 shows that the closed and the unregistered one are left out.
    EXPECT_DOUBLE_EQ(Aggregate("Currency_Upgrade").percentCompounding, 2.0);
    ASSERT_TRUE(bonuses->GetValidTimeEvent());
    EXPECT_EQ(bonuses->GetValidTimeEvent()->id, "open_window");
    // The open window also acts on a real grant: 10 * 2 = 20.
    manager->Award(Reward("Currency", "Upgrade", "10"));
    EXPECT_EQ(profile->UpgradeCurrency(), 20);
}

TEST_F(BonusTest, SavedInstancesRoundTripAndUnknownIdsAreDropped) {
    Give("battles2");
    Give("hour");
    auto database = std::make_shared<Hexling::Core::Serialization::VuSaveDatabase>();
    {
        Hexling::Core::Serialization::VuSavingContext saving(database);
        bonuses->Save(saving);
    }
    // Swapping the definitions between saving and loading leaves the saved "battles2" without one,
    // as after a content change.
    bonuses->SetBonusData({Bonus("hour", "CombatCardAttack_KIT", VuModifier::FromFlat(3), 0, TimeSpan(1, 0, 0))});
    Hexling::Core::Serialization::VuLoadingContext loading(database);
    bonuses->Load(loading);
    // Load replaces the two instances already in the manager; appending would give four. The one
    // without a definition stays in the list but is neither active nor written by the next save.
    ASSERT_EQ(bonuses->bonusInstances().size(), 2u);
    EXPECT_EQ(bonuses->activeBonuses().size(), 1u);   // "battles2" no longer has a definition
    EXPECT_EQ(bonuses->activeBonuses()[0]->bonusID, "hour");
    // The clock has not moved since the award, so the full hour comes back.
    EXPECT_EQ(bonuses->activeBonuses()[0]->timeRemaining(), TimeSpan(1, 0, 0));
    auto again = std::make_shared<Hexling::Core::Serialization::VuSaveDatabase>();
    Hexling::Core::Serialization::VuSavingContext saving(again);
    bonuses->Save(saving);
    // The entry is a JSON string that itself holds JSON text, so it has to be taken out as a
    // string and parsed again.
    const auto saved = nlohmann::json::parse(again->Entries().at("bonusInstances").get<std::string>());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].at("bonusID"), "hour");
}

TEST_F(BonusTest, DuplicateDefinitionsKeepTheFirst) {
    bonuses->SetBonusData({Bonus("dup", "Currency_Soft", VuModifier::FromFlat(1), 1), Bonus("dup", "Currency_Hard", VuModifier::FromFlat(2), 1)});
    ASSERT_TRUE(bonuses->GetBonusData(HashedString("dup")));
    // The modifier id tells the two definitions apart: keeping the later one would give
    // "Currency_Hard".
    EXPECT_EQ(bonuses->GetBonusData(HashedString("dup"))->modifierID, "Currency_Soft");
    EXPECT_TRUE(Logged("Duplicate bonus id \"dup\""));
}
