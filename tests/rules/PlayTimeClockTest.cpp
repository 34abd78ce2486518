/*
 * Tests a play-time clock that advances with engine frames, is saved and resumed, and owns the
 * time restriction groups built from JSON assets. The fixture steps a simulated engine and
 * collects the time spans that the clock sends out with its adjustment event. Clocks are created
 * through their module-loading routine, which has to run to its end before use. Groups are
 * registered before a save is loaded, so that saved states can find the asset they belong to. The
 * last test needs no engine and checks the assets alone.
 */
#include "rules/time/VuContinuousTimeTracker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "core/events/VuEvents.h"
#include "core/loader/VuSingletonUtility.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "persistence/save/VuLoadingContext.h"
#include "persistence/save/VuSaveSystem.h"
#include "persistence/save/VuSavingContext.h"
#include "rules/conditions/VuDynamicNumber.h"
#include "tests/rules/RulesTestSupport.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/EngineTest.h"

using Hexling::Core::DateTime;
using Hexling::Core::TimeSpan;
using Hexling::Core::VuEvents;
using Hexling::Core::Serialization::VuLoadingContext;
using Hexling::Core::Serialization::VuSaveDatabase;
using Hexling::Core::Serialization::VuSavingContext;
using Hexling::Core::Time::EventStartTimeKind;
using Pemble::Unity::VuContinuousTimeTracker;
using Pemble::Unity::TimeWrappers::SOTimeRestrictionGroup;

namespace {

// The name is used when the JSON has none of its own, as with the weekend group below.
std::shared_ptr<SOTimeRestrictionGroup> GroupAsset(const char* json, const char* name) {
    return SOTimeRestrictionGroup::FromJson(nlohmann::json::parse(json), name);
}

// The window opens on Saturday, 4 January 2020, stays open for 2 days and closed for 5, and so
// repeats weekly. The upper bound is relative: it lies 7 days after the group's own start time,
// not on a fixed date.
constexpr const char* kWeekend = R"({
    "eventStartTimeKind": 3,
    "restrictionWrappers": [{"type": "SORecurringPeriod", "isRelative": false, "time": "2020-01-04T00:00:00",
                             "offset": "00:00:00", "periodOnTime": "2.00:00:00", "periodOffTime": "5.00:00:00"}],
    "noLaterThan": {"isRelative": true, "offset": "7.00:00:00"}
})";

class PlayTimeClockTest : public TestSupport::EngineTest, public Hexling::Core::IEventListener {
protected:
    void SetUp() override {
        TestSupport::EngineTest::SetUp();
        VuEvents::RegisterEventListener(VuContinuousTimeTracker::TIME_ADJUSTED, *this,
                                        Hexling::Core::EventWithMessage([this](Hexling::Core::EventParamsInfo info) {
                                            // A missing parameter would be recorded as the
                                            // smallest time span, which no test expects, so it
                                            // cannot pass for a real adjustment.
                                            adjustments.push_back(info.GetParameter<TimeSpan>(0, TimeSpan::MinValue()));
                                        }));
    }
    void TearDown() override {
        // The callback captures this fixture, so it is removed first, before the rest of the
        // teardown can raise another event.
        VuEvents::RemoveListener(*this);
        Hexling::Core::Serialization::VuSaveSystem::Dump();
        Hexling::Core::VuSingletonUtility::FlushReleased();
        TestSupport::EngineTest::TearDown();
    }

    VuContinuousTimeTracker* MakeClock() {
        auto* clock = Engine::SceneObject::Create("Clock")->AddComponent<VuContinuousTimeTracker>();
        // Keeps the clock from reading group assets from the resources folder, so tests register
        // just the groups they need.
        clock->shouldLoadTimeGroups = false;
        Hexling::Core::LoadModuleContext context;
        Engine::Routine routine = clock->LoadModule(context);
        // The module loads as a routine; its result in the context means something only once the
        // routine has run to the end.
        while (routine.MoveNext()) {
        }
        EXPECT_TRUE(context.isSuccessful);
        return clock;
    }
    std::shared_ptr<VuSaveDatabase> Save(VuContinuousTimeTracker& clock) {
        auto database = std::make_shared<VuSaveDatabase>();
        VuSavingContext context(database);
        clock.Save(context);
        return database;
    }

    RulesTest::ScopedSerializer serializer;
    TestSupport::LogRecorder logs;
    std::vector<TimeSpan> adjustments;
};

}  // namespace

// The half second before the load is discarded: for an empty save, the count begins at Load(),
// which also makes this session number 1.
TEST_F(PlayTimeClockTest, NewPlayerCountsOnlyWhatFollowsTheLoad) {
    VuContinuousTimeTracker* clock = MakeClock();
    RunFor(0.5f);
    VuLoadingContext empty;
    clock->Load(empty);
    EXPECT_EQ(clock->totalSessions(), 1);
    EXPECT_EQ(clock->appOpenTime(), TimeSpan::Zero());
    RunFor(1.0f);
    EXPECT_NEAR(clock->appOpenTime().TotalSeconds(), 1.0, 0.021);
}

TEST_F(PlayTimeClockTest, ResumesFromTheSaveAndReportsTheAdjustment) {
    auto database = std::make_shared<VuSaveDatabase>();
    {
        VuSavingContext saving(database);
        // The clock's position is stored as a date whose ticks count play time from zero, so ten
        // minutes of play is a date ten minutes after the earliest one.
        saving.SaveDateTime(VuContinuousTimeTracker::LAST_ADJUSTED_TIME, DateTime(TimeSpan(0, 10, 0).Ticks()));
        saving.SaveInt(VuContinuousTimeTracker::TOTAL_SESSIONS, 4);
    }
    VuContinuousTimeTracker* clock = MakeClock();
    RunFor(0.2f);
    // Taken before Load(), which overwrites it. The reported adjustment is the difference between
    // the saved ten minutes and this value, not the full ten minutes.
    const TimeSpan before = clock->appOpenTime();
    EXPECT_GT(before, TimeSpan::Zero());
    VuLoadingContext loading(database);
    clock->Load(loading);
    EXPECT_EQ(clock->adjustedTime(), DateTime(TimeSpan(0, 10, 0).Ticks()));
    EXPECT_EQ(clock->totalSessions(), 5);
    ASSERT_FALSE(adjustments.empty());
    EXPECT_EQ(adjustments.back(), TimeSpan(0, 10, 0) - before);

    // Fifty steps of 0.02 make one second. The comparison is exact, so rounding errors from the
    // float steps must not build up.
    for (int i = 0; i < 50; ++i) Step(0.02f);
    EXPECT_EQ(clock->adjustedTime(), DateTime(TimeSpan(0, 10, 1).Ticks()));

    // Adjustments are signed and each is reported by itself: +2 h and -1 h move 0:10:01 to
    // 1:10:01, and the last event carries -1 h.
    clock->AddTimeSpan(TimeSpan(2, 0, 0));
    clock->AddTimeSpan(-TimeSpan(1, 0, 0));
    EXPECT_EQ(adjustments.back(), -TimeSpan(1, 0, 0));
    EXPECT_EQ(clock->adjustedTime(), DateTime(TimeSpan(1, 10, 1).Ticks()));

    // Round trip.
    const auto saved = Save(*clock);
    VuLoadingContext again(saved);
    // Moves the clock away from the saved position, so the check shows that Load() sets the time
    // instead of adding to it. The five hours are lost, and the session count goes from 5 to 6.
    clock->AddTimeSpan(TimeSpan(5, 0, 0));
    clock->Load(again);
    EXPECT_EQ(clock->adjustedTime(), DateTime(TimeSpan(1, 10, 1).Ticks()));
    EXPECT_EQ(clock->totalSessions(), 6);
}

TEST_F(PlayTimeClockTest, GroupStatesSurviveASaveAndUnfitOrOrphanStatesAreHandled) {
    VuContinuousTimeTracker* clock = MakeClock();
    const auto weekend = GroupAsset(kWeekend, "weekend");
    clock->RegisterTimeGroups({weekend});
    ASSERT_NE(clock->GetTimeRestrictionGroup("weekend"), nullptr);
    EXPECT_EQ(clock->GetTimeRestrictionGroup("missing"), nullptr);
    EXPECT_EQ(clock->GetTimeRestrictionGroup(std::nullopt), nullptr);
    auto* group = clock->GetTimeRestrictionGroup("weekend");
    group->IsValid(DateTime(2020, 1, 4));  // first evaluation captures the start time
    const DateTime captured = group->stateData().eventStartTime;
    ASSERT_FALSE(captured.IsNone());

    auto database = Save(*clock);
    // Add an orphan state, and a state that no longer fits its asset.
    {
        // Writes the group states again under the same key. "gone" has no asset at all, and the
        // kind saved for "custom" differs from the one its asset declares below.
        std::map<std::string, Hexling::Core::Time::VuTimeRestrictionGroup::StateData> states;
        states["weekend"] = group->stateData();
        states["gone"] = {EventStartTimeKind::Now, DateTime()};
        states["custom"] = {EventStartTimeKind::FirstCreated, DateTime(2019, 1, 1)};
        VuSavingContext saving(database);
        saving.SaveObject(VuContinuousTimeTracker::TIME_RESTRICTION_GROUPS, states);
    }

    // The states are already in the database by now, so nothing after this line uses the old clock
    // or its group.
    Engine::Object::DestroyImmediate(clock->sceneObject());
    VuContinuousTimeTracker* next = MakeClock();
    // Registration comes before Load(), because a saved state without a registered group is
    // reported as an error and dropped.
    next->RegisterTimeGroups({GroupAsset(kWeekend, "weekend"),
                              GroupAsset(R"({"eventStartTimeKind": 1000, "customEventStartTime": "2021-05-01T00:00:00"})",
                                         "custom")});
    VuLoadingContext loading(database);
    next->Load(loading);
    ASSERT_NE(next->GetTimeRestrictionGroup("weekend"), nullptr);
    EXPECT_EQ(next->GetTimeRestrictionGroup("weekend")->stateData().eventStartTime.Ticks() / 10000,
              captured.Ticks() / 10000);  // saved to the millisecond
    EXPECT_TRUE(logs.HasError("Unable to recover time group \"gone\" because no matching SOTimeRestrictionGroup could be found"));
    EXPECT_TRUE(logs.HasWarning("does not fit its asset"));
    ASSERT_NE(next->GetTimeRestrictionGroup("custom"), nullptr);
    // The start time is the asset's 2021 date and not the saved 2019 one: when the kinds disagree,
    // the asset wins.
    EXPECT_EQ(next->GetTimeRestrictionGroup("custom")->eventStartTime(), DateTime(2021, 5, 1));
}

TEST_F(PlayTimeClockTest, GroupAssetsLoadFromTheResourcesFolder) {
    const auto folder = std::filesystem::temp_directory_path() / "zeph-rules-time-groups";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "TimeRestrictionGroups" / "events");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // clock reads it. The subfolder shows that the search goes deeper than the top level.
    std::ofstream(folder / "TimeRestrictionGroups" / "events" / "weekend.json") << kWeekend;
    std::ofstream(folder / "TimeRestrictionGroups" / "broken.json") << "[1, 2";
    const auto previous = Engine::Resources::folder();
    Engine::Resources::SetFolder(folder);

    // Created by hand because MakeClock() switches off the asset loading tested here. The
    // malformed file costs only its own group; the module still loads successfully.
    auto* clock = Engine::SceneObject::Create("Clock")->AddComponent<VuContinuousTimeTracker>();
    Hexling::Core::LoadModuleContext context;
    Engine::Routine routine = clock->LoadModule(context);
    while (routine.MoveNext()) {
    }
    EXPECT_TRUE(context.isSuccessful);
    EXPECT_NE(clock->GetTimeRestrictionGroup("weekend"), nullptr);
    EXPECT_EQ(clock->GetTimeRestrictionGroup("broken"), nullptr);

    // The folder setting is global, so it is put back for later tests before the temporary files
    // are removed.
    Engine::Resources::SetFolder(previous);
    std::filesystem::remove_all(folder);
}

TEST_F(PlayTimeClockTest, PlayTimeNumberFollowsTheClockOnceASecond) {
    VuContinuousTimeTracker* clock = MakeClock();
    auto number = Pemble::Core::VuDynamicNumber::InstantiateDynamicNumber(2);
    ASSERT_TRUE(number);
    number->Initialize("");
    RunFor(0.5f);
    EXPECT_EQ(number->value(), 0);
    RunFor(1.0f);
    EXPECT_NEAR(number->value(), 1.0, 0.05);
    clock->AddTimeSpan(TimeSpan(0, 1, 0));  // the clock, not the wall clock, is what it follows
    RunFor(1.0f);
    EXPECT_NEAR(number->value(), 62.0, 0.1);
    number->Dispose();
    const double last = number->value();
    RunFor(2.0f);
    EXPECT_EQ(number->value(), last);
}

TEST(TimeRestrictionAssets, RuleAndGroupAssetsBuildIndependentLiveObjects) {
    const auto asset = SOTimeRestrictionGroup::FromJson(nlohmann::json::parse(R"({
        "name": "launch", "eventStartTimeKind": 1000, "customEventStartTime": "2021-05-01T00:00:00",
        "noLaterThan": {"isRelative": true, "offset": "7.00:00:00"},
        "restrictionWrappers": [null, {"type": "SOUnknown"}]
    })"), "fallback");
    EXPECT_EQ(asset->name, "launch");
    // Null wrappers and those of an unknown type are skipped without failing the asset, which
    // leaves this list empty.
    EXPECT_TRUE(asset->restrictionWrappers.empty());
    auto first = asset->GetTimeRestrictionGroup();
    auto second = asset->GetTimeRestrictionGroup();
    EXPECT_EQ(first->eventStartTime(), DateTime(2021, 5, 1));
    EXPECT_FALSE(first->validTimeRestrictions.has_value());  // no windows: only the bounds decide
    // The bound is inclusive. Starting on 1 May, 7 days lead to 8 May at midnight, which is still
    // valid; one tick later is not.
    EXPECT_TRUE(first->IsValid(DateTime(2021, 5, 8)));
    EXPECT_FALSE(first->IsValid(DateTime(DateTime(2021, 5, 8).Ticks() + 1)));
    EXPECT_EQ(first->noLaterThanRestriction->comparisonTime(), DateTime(2021, 5, 8));
    // Moving the start of one live group must not reach the other through the shared asset.
    first->SetEventStartTime(DateTime(2022, 1, 1));
    EXPECT_EQ(second->eventStartTime(), DateTime(2021, 5, 1));

    // Rebuilt from a saved Custom state, the authored start time still applies.
    auto rebuilt = asset->GetTimeRestrictionGroup({EventStartTimeKind::Custom, DateTime(2000, 1, 1)});
    EXPECT_EQ(rebuilt->eventStartTime(), DateTime(2021, 5, 1));
}
