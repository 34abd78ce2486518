/*
 * Drives HexlingLoader frame by frame with fake modules and checks the order, timing and counts of
 * what it starts. A ModulePlan describes how one fake behaves; the fake writes its start and end
 * frames into a Journal owned by the fixture, and tests compare that with the loader's own
 * counters. Parameterised scenarios cover the scheduling rules of the primary pass, while separate
 * tests cover logging, later registrations, the overlay and modules with waits of their own. The
 * fixture also listens for LOADING_COMPLETE, since a finished primary pass is recognised by both
 * the loader's flag and that event.
 */
#include "core/loader/HexlingLoader.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/HexlingConstants.h"
#include "core/events/VuEvents.h"
#include "engine/ui/Gui.h"
#include "engine/scene/SceneObject.h"
#include "engine/frame/Time.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/EngineTest.h"

using namespace Hexling::Core;
using Hexling::Unity::HexlingLoader;

namespace {

// What a fake module does when loaded.
struct ModulePlan {
    // Chooses the Fake class in MakeFake, so two modules in one loader need different ids from 0
    // to 8.
    int id = 0;
    // Lower values start earlier: -5 goes before 0, and 0 before 10.
    int priority = 0;
    int frames = 0;                          // frames its routine runs before ending
    bool succeed = true;
    std::optional<std::string> error = std::nullopt;
    // Has to be at most frames + 1 to have any effect, as the routine has no later step.
    int throwOnStep = -1;                    // the step (1 = first) that throws
    bool throwOnLoad = false;                // LoadModule throws before returning a routine
    bool block = false;                      // blockNewModulesUntilDone
    bool wait = false;                       // waitForNoModulesBeforeStarting
};

struct Journal {
    std::vector<std::pair<int, int>> starts;  // (module id, frame)
    std::vector<std::pair<int, int>> ends;
    std::vector<int> startOrder() const {
        std::vector<int> ids;
        for (const auto& s : starts) ids.push_back(s.first);
        return ids;
    }
    // Gives the first recorded start, or -1 if the module has not started, which tests use to show
    // that it is still held back.
    int startFrame(int id) const {
        for (const auto& s : starts)
            if (s.first == id) return s.second;
        return -1;
    }
    // Stays -1 for a routine that threw, because Run records the end only after its last step.
    int endFrame(int id) const {
        for (const auto& e : ends)
            if (e.first == id) return e.second;
        return -1;
    }
};

// Implements both the module interface and the one with scheduling settings, so the plan can set
// blocking and waiting. The journal is held by reference and must outlive the module.
class FakeModuleBase : public ILoadableModule, public ILoadableModuleWithSettings {
public:
    FakeModuleBase(ModulePlan plan, Journal& journal) : m_plan(std::move(plan)), m_journal(journal) {}
    bool blockNewModulesUntilDone() const override { return m_plan.block; }
    bool waitForNoModulesBeforeStarting() const override { return m_plan.wait; }
    // Not a coroutine itself, so the planned exception leaves this call directly; thrown inside
    // Run it would belong to the routine instead.
    Engine::Routine LoadModule(LoadModuleContext& context) override {
        if (m_plan.throwOnLoad) throw std::runtime_error("cannot start");
        return Run(context);
    }
    int loadCalls = 0;

private:
    Engine::Routine Run(LoadModuleContext& context) {
        // Counted in the routine body, so a LoadModule call that throws leaves it at zero.
        ++loadCalls;
        m_journal.starts.emplace_back(m_plan.id, Engine::Time::frameCount());
        // One step more than frames: with frames = 2 it yields after steps 1 and 2 and finishes in
        // step 3. With frames = 5 and throwOnStep = 3 it yields twice and then throws.
        for (int step = 1; step <= m_plan.frames + 1; ++step) {
            if (step == m_plan.throwOnStep) throw std::runtime_error("step failed");
            if (step <= m_plan.frames) co_yield nullptr;
        }
        context.isSuccessful = m_plan.succeed;
        context.errorMessage = m_plan.error;
        m_journal.ends.emplace_back(m_plan.id, Engine::Time::frameCount());
    }
    ModulePlan m_plan;
    Journal& m_journal;
};

// Distinct classes, since the loader tells modules apart by their short type name.
template <int N> class Fake : public FakeModuleBase {
public:
    using FakeModuleBase::FakeModuleBase;
};

std::shared_ptr<FakeModuleBase> MakeFake(const ModulePlan& plan, Journal& journal) {
    // A template argument must be a compile-time constant, hence the switch. Ids outside 0 to 7
    // share the last class, and two of them would look like the same module to the loader.
    switch (plan.id) {
        case 0: return std::make_shared<Fake<0>>(plan, journal);
        case 1: return std::make_shared<Fake<1>>(plan, journal);
        case 2: return std::make_shared<Fake<2>>(plan, journal);
        case 3: return std::make_shared<Fake<3>>(plan, journal);
        case 4: return std::make_shared<Fake<4>>(plan, journal);
        case 5: return std::make_shared<Fake<5>>(plan, journal);
        case 6: return std::make_shared<Fake<6>>(plan, journal);
        case 7: return std::make_shared<Fake<7>>(plan, journal);
        default: return std::make_shared<Fake<8>>(plan, journal);
    }
}

struct CompletionListener : IEventListener {
    int count = 0;
};

class HexlingLoaderTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        TestSupport::EngineTest::SetUp();
        VuEvents::Shutdown();
        VuEvents::RegisterEventListener(HexlingLoader::LOADING_COMPLETE, completion, [this] { ++completion.count; });
    }
    void TearDown() override {
        // The listener is a member of the fixture, so events are shut down before it is destroyed.
        VuEvents::Shutdown();
        // Hooks are static and may capture locals of the test, as the configured-module test does,
        // so they must not outlive it.
        HexlingLoader::hooks() = {};
        TestSupport::EngineTest::TearDown();
    }
    HexlingLoader* MakeLoader(int maxParallel = 25) {
        auto* object = Engine::SceneObject::Create("HexlingLoader");
        auto* loader = object->AddComponent<HexlingLoader>();
        loader->maxParallelLoadables = maxParallel;
        return loader;
    }
    // Registers in the order of the plans, which decides between equal priorities, and returns the
    // modules in that order so that index and plan match.
    std::vector<std::shared_ptr<FakeModuleBase>> RegisterAll(HexlingLoader& loader, const std::vector<ModulePlan>& plans) {
        std::vector<std::shared_ptr<FakeModuleBase>> modules;
        for (const auto& plan : plans) {
            modules.push_back(MakeFake(plan, journal));
            loader.Register(modules.back(), plan.priority);
        }
        return modules;
    }
    bool RunUntilComplete(HexlingLoader& loader, int maxFrames = 500) {
        // Waits for both signs of the end; a false result means that maxFrames passed without
        // them.
        return RunUntil([&] { return loader.hasCompletedPrimaryLoad() && completion.count > 0; }, maxFrames);
    }

    Journal journal;
    CompletionListener completion;
};

// ---- scheduling scenarios ----

struct Scenario {
    const char* name;
    std::vector<ModulePlan> modules;
    int maxParallel;
    // Holds only modules whose routine actually ran; one that throws in LoadModule is missing here
    // and in both counts.
    std::vector<int> startOrder;
    int succeeded;
    int failed;
    // Each pair (a, b): module b starts only after module a has ended.
    std::vector<std::pair<int, int>> startsAfterEnd;
    // Each pair (a, b): module b starts exactly one frame after module a.
    std::vector<std::pair<int, int>> nextFrame;
};

class LoaderScenarios : public HexlingLoaderTest, public ::testing::WithParamInterface<Scenario> {};

TEST_P(LoaderScenarios, RunsThePrimaryPassAsScheduled) {
    const Scenario& s = GetParam();
    HexlingLoader* loader = MakeLoader(s.maxParallel);
    auto modules = RegisterAll(*loader, s.modules);
    ASSERT_TRUE(RunUntilComplete(*loader)) << s.name;

    EXPECT_EQ(journal.startOrder(), s.startOrder) << s.name;
    EXPECT_EQ(loader->loadablesSucceeded(), s.succeeded) << s.name;
    EXPECT_EQ(loader->loadablesFailed(), s.failed) << s.name;
    EXPECT_EQ(completion.count, 1) << s.name;
    EXPECT_FALSE(loader->isLoading());
    // The first module of a pair must be one that ends: a missing end is -1, and any start frame
    // would exceed it.
    for (const auto& [a, b] : s.startsAfterEnd)
        EXPECT_GT(journal.startFrame(b), journal.endFrame(a)) << s.name << ": " << b << " started before " << a << " ended";
    for (const auto& [a, b] : s.nextFrame)
        EXPECT_EQ(journal.startFrame(b), journal.startFrame(a) + 1) << s.name << ": " << a << " then " << b;
    // Nothing starts twice.
    EXPECT_EQ(journal.starts.size(), s.startOrder.size());
    RunFrames(10);
    EXPECT_EQ(completion.count, 1) << "the completion event is dispatched once";
}

// Priorities 10, -5 and 0 start as modules 1, 2, 0 on consecutive frames. With a cap of 2, modules
// 0 and 1 take both places for 10 frames, so module 2 waits for module 0 to end. Among the
// failures, a throw and two unsuccessful results make 3 failed, while the module with only a soft
// error is the 1 success. A loader without modules still completes and dispatches its event.
INSTANTIATE_TEST_SUITE_P(
    Scheduling, LoaderScenarios,
    ::testing::Values(
        Scenario{"no modules", {}, 25, {}, 0, 0, {}, {}},
        Scenario{"ascending priority, one start per frame",
                 {{.id = 0, .priority = 10}, {.id = 1, .priority = -5}, {.id = 2, .priority = 0}},
                 25, {1, 2, 0}, 3, 0, {}, {{1, 2}, {2, 0}}},
        Scenario{"equal priorities keep registration order",
                 {{.id = 0, .priority = 1}, {.id = 1, .priority = 1}, {.id = 2, .priority = 0}},
                 25, {2, 0, 1}, 3, 0, {}, {}},
        Scenario{"a blocking module holds back every later start",
                 {{.id = 0, .priority = 0, .frames = 6, .block = true}, {.id = 1, .priority = 1}, {.id = 2, .priority = 2}},
                 25, {0, 1, 2}, 3, 0, {{0, 1}, {0, 2}}, {}},
        Scenario{"a waiting module starts when none runs and the queue waits behind it",
                 {{.id = 0, .priority = 0, .frames = 8}, {.id = 1, .priority = 1, .wait = true}, {.id = 2, .priority = 2}},
                 25, {0, 1, 2}, 3, 0, {{0, 1}, {0, 2}}, {}},
        Scenario{"the parallel cap",
                 {{.id = 0, .frames = 10}, {.id = 1, .frames = 10}, {.id = 2, .frames = 1}},
                 2, {0, 1, 2}, 3, 0, {{0, 2}}, {{0, 1}}},
        Scenario{"failures are counted and never stop the pass",
                 {{.id = 0, .priority = 0, .frames = 5, .throwOnStep = 3},
                  {.id = 1, .priority = 1, .succeed = false},
                  {.id = 2, .priority = 2, .error = "soft"},
                  {.id = 3, .priority = 3, .succeed = false, .error = "hard"}},
                 25, {0, 1, 2, 3}, 1, 3, {}, {}},
        Scenario{"a module whose LoadModule throws is dropped uncounted",
                 {{.id = 0, .priority = 0, .throwOnLoad = true}, {.id = 1, .priority = 1}},
                 25, {1}, 1, 0, {}, {}}));

// ---- behaviours around the scenarios ----

TEST_F(HexlingLoaderTest, FailuresAreLoggedWithTheModuleName) {
    TestSupport::LogRecorder log;
    HexlingLoader* loader = MakeLoader();
    RegisterAll(*loader, {{.id = 0, .succeed = false},
                          {.id = 1, .priority = 1, .error = "soft"},
                          {.id = 2, .priority = 2, .succeed = false, .error = "hard"}});
    ASSERT_TRUE(RunUntilComplete(*loader));
    EXPECT_TRUE(log.HasError("Module `Fake<0>` failed but did not report an error"));
    EXPECT_TRUE(log.HasWarning("Module `Fake<1>` completed successfully but reported an error:\nsoft"));
    EXPECT_TRUE(log.HasError("Module `Fake<2>` failed and reported an error:\nhard"));
    EXPECT_EQ(loader->completedLoadables().size(), 3u);
}

TEST_F(HexlingLoaderTest, AThrowingRoutineIsWrittenToTheEngineLogAndCountedOnce) {
    HexlingLoader* loader = MakeLoader();
    RegisterAll(*loader, {{.id = 0, .frames = 5, .throwOnStep = 3}});
    ASSERT_TRUE(RunUntilComplete(*loader));
    EXPECT_EQ(loader->loadablesFailed(), 1);
    EXPECT_TRUE(logs().Contains("[HexlingLoader] Failed in loader <b>Fake<0>.LoadModule</b>\nReason: <i>step failed</i>"));
    // The exception leaves the routine before the line that records its end.
    EXPECT_EQ(journal.ends.size(), 0u);
}

TEST_F(HexlingLoaderTest, FinishedNeighboursAreReapedInTheSameResume) {
    HexlingLoader* loader = MakeLoader();
    // Starts are one frame apart, so with a first start in frame F module 0 ends at F + 3 and
    // module 1 at F + 1 + 2. Module 2 runs for 30 frames and keeps the pass going.
    RegisterAll(*loader, {{.id = 0, .frames = 3}, {.id = 1, .frames = 2}, {.id = 2, .frames = 30, .block = false}});
    // 0 and 1 end in the same frame; the next resume reaps both.
    ASSERT_TRUE(RunUntil([&] { return journal.ends.size() == 2; }));
    ASSERT_EQ(journal.endFrame(0), journal.endFrame(1));
    RunFrames(1);
    EXPECT_EQ(loader->completedLoadables().size(), 2u);
    EXPECT_EQ(loader->inProgressCount(), 1);
}

TEST_F(HexlingLoaderTest, ABlockedPassStillReapsAndCounts) {
    HexlingLoader* loader = MakeLoader();
    RegisterAll(*loader, {{.id = 0, .frames = 1}, {.id = 1, .frames = 20, .block = true}, {.id = 2}});
    ASSERT_TRUE(RunUntil([&] { return journal.endFrame(0) > 0; }));
    RunFrames(2);
    EXPECT_EQ(loader->loadablesSucceeded(), 1) << "module 0 is reaped while module 1 blocks";
    // Priorities are equal, so module 2 is behind module 1 in the queue and cannot start until the
    // blocker ends.
    EXPECT_EQ(journal.startFrame(2), -1);
    ASSERT_TRUE(RunUntilComplete(*loader));
    EXPECT_EQ(loader->loadablesSucceeded(), 3);
}

TEST_F(HexlingLoaderTest, AModuleRegisteredMidPassJoinsTheEndOfTheQueue) {
    HexlingLoader* loader = MakeLoader();
    RegisterAll(*loader, {{.id = 0, .priority = 0}, {.id = 1, .priority = 5}, {.id = 2, .priority = 6}});
    // One start proves that the queue has been built. From then on priority no longer counts: -100
    // would otherwise put module 3 ahead of 1 and 2.
    ASSERT_TRUE(RunUntil([&] { return journal.starts.size() == 1; }));
    auto late = MakeFake({.id = 3, .priority = -100}, journal);
    loader->Register(late, -100);
    ASSERT_TRUE(RunUntilComplete(*loader));
    EXPECT_EQ(journal.startOrder(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(loader->TotalManagers(), 4);
}

TEST_F(HexlingLoaderTest, AModuleRegisteredBeforeTheQueueIsBuiltTakesItsPriority) {
    HexlingLoader* loader = MakeLoader();
    RegisterAll(*loader, {{.id = 0, .priority = 0}});
    RunFrames(1);  // started, waiting for its fixed step
    ASSERT_TRUE(journal.starts.empty());
    // The queue does not exist yet, so the new module is sorted in with the rest and its -1 beats
    // the 0.
    loader->Register(MakeFake({.id = 1, .priority = -1}, journal), -1);
    ASSERT_TRUE(RunUntilComplete(*loader));
    EXPECT_EQ(journal.startOrder(), (std::vector<int>{1, 0}));
}

TEST_F(HexlingLoaderTest, ARegistrationAfterThePrimaryPassStartsASilentPass) {
    HexlingLoader* loader = MakeLoader();
    // Module 0 fails by its result and module 1 by throwing in LoadModule; only the first is
    // counted and marked as loaded, which decides which of them the second pass takes up again.
    auto first = RegisterAll(*loader, {{.id = 0, .succeed = false}, {.id = 1, .priority = 1, .throwOnLoad = true}});
    ASSERT_TRUE(RunUntilComplete(*loader));
    EXPECT_EQ(loader->loadablesFailed(), 1);
    EXPECT_FALSE(loader->IsLoaded(first[1].get()));
    EXPECT_TRUE(loader->IsLoaded(first[0].get())) << "a failed module counts as loaded";

    loader->Register(MakeFake({.id = 2}, journal), 0);
    EXPECT_TRUE(loader->isLoading());
    // RunUntilComplete would tell nothing here, because the first pass has already satisfied it.
    ASSERT_TRUE(RunUntil([&] { return !loader->isLoading(); }));
    EXPECT_EQ(completion.count, 1) << "later passes dispatch nothing";
    EXPECT_EQ(first[0]->loadCalls, 1) << "a failed module is not retried";
    // The module that threw in LoadModule is queued again; it throws again and stays uncounted.
    EXPECT_EQ(loader->loadablesSucceeded(), 1);
    EXPECT_EQ(loader->loadablesFailed(), 1);
}

TEST_F(HexlingLoaderTest, ARoutineThatNeverEndsHoldsBackCompletion) {
    HexlingLoader* loader = MakeLoader();
    RegisterAll(*loader, {{.id = 0, .frames = 100000}});
    RunFrames(300);
    EXPECT_TRUE(loader->isLoading());
    EXPECT_EQ(completion.count, 0);
}

TEST_F(HexlingLoaderTest, AnotherLoaderInTheSceneStaysIdle) {
    // Created before the loaders so that the warning about the second one is caught whenever it is
    // logged.
    TestSupport::LogRecorder log;
    HexlingLoader* first = MakeLoader();
    HexlingLoader* second = MakeLoader();
    EXPECT_EQ(HexlingLoader::Get(), first);
    ASSERT_TRUE(RunUntilComplete(*first));
    EXPECT_TRUE(log.HasWarning("[HexlingLoader] There is already another HexlingLoader in the scene."));
    EXPECT_FALSE(second->hasCompletedPrimaryLoad());
}

TEST_F(HexlingLoaderTest, TheOverlayIsDrawnWhileLoadingOutsideProductionOnly) {
    // The flag is global, so the test saves it here and puts it back at the end for the tests that
    // follow.
    const bool production = HexlingConstants::isProductionBuild.load();
    HexlingLoader* loader = MakeLoader();
    RegisterAll(*loader, {{.id = 0, .frames = 50}});
    HexlingConstants::isProductionBuild = false;
    RunFrames(10);
    auto labels = Engine::Gui::Texts(Engine::GuiCommandKind::Label);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "In Progress: 1"), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Fake<0>"), labels.end());

    // The module is still running, so the labels disappear because of the flag and not because
    // loading ended.
    HexlingConstants::isProductionBuild = true;
    RunFrames(1);
    EXPECT_TRUE(Engine::Gui::Texts(Engine::GuiCommandKind::Label).empty());
    HexlingConstants::isProductionBuild = production;
}

TEST_F(HexlingLoaderTest, ConfiguredModulesRegisterThroughTheStartHook) {
    std::shared_ptr<FakeModuleBase> configured = MakeFake({.id = 4}, journal);
    // Set before the loader exists, because the hook is called when it starts.
    HexlingLoader::hooks().registerConfiguredModules = [&](HexlingLoader& l) { l.Register(configured, 0); };
    HexlingLoader* loader = MakeLoader();
    ASSERT_TRUE(RunUntilComplete(*loader));
    EXPECT_EQ(journal.startOrder(), (std::vector<int>{4}));
}

}  // namespace

namespace {

TEST_F(HexlingLoaderTest, VerboseLoggingNamesSkippedAndTimedModules) {
    TestSupport::LogRecorder log;
    HexlingLoader* loader = MakeLoader();
    loader->verboseLogging = true;
    auto modules = RegisterAll(*loader, {{.id = 0, .frames = 2}});
    ASSERT_TRUE(RunUntilComplete(*loader));
    EXPECT_TRUE(log.HasInfo("[HexlingLoader] Module `<b>Fake<0></b>` finished within <b>"));

    // The same module registered again is skipped by the pass it starts.
    loader->Register(modules[0], 1);
    ASSERT_TRUE(RunUntil([&] { return !loader->isLoading(); }));
    EXPECT_TRUE(log.HasInfo("Skipping the loader \""));
    EXPECT_TRUE(log.HasInfo("Fake<0>\" because it has already been loaded"));
    EXPECT_EQ(journal.starts.size(), 1u);
}

}  // namespace

namespace {

// A module whose routine waits as the engine would run it: scaled seconds, then a nested routine.
class WaitingModule : public ILoadableModule {
public:
    int startFrame = -1, afterSeconds = -1, afterNested = -1;
    Engine::Routine LoadModule(LoadModuleContext& context) override { return Load(context); }

private:
    static Engine::Routine Nested(int frames) {
        for (int i = 0; i < frames; ++i) co_yield nullptr;
    }
    Engine::Routine Load(LoadModuleContext& context) {
        startFrame = Engine::Time::frameCount();
        co_yield Engine::WaitForSeconds(0.5f);
        afterSeconds = Engine::Time::frameCount();
        // Yielding a routine hands over to it until it ends, so afterNested is at least 10 frames
        // later.
        co_yield Nested(10);
        afterNested = Engine::Time::frameCount();
        context.isSuccessful = true;
    }
};

TEST_F(HexlingLoaderTest, AModulesOwnWaitsArePassedThrough) {
    HexlingLoader* loader = MakeLoader();
    auto module = std::make_shared<WaitingModule>();
    loader->Register(module, 0);
    ASSERT_TRUE(RunUntilComplete(*loader));
    // At 60 frames per second 0.5 seconds is 30 frames; 29 leaves one frame of tolerance.
    EXPECT_GE(module->afterSeconds - module->startFrame, 29) << "half a second at 60 frames per second";
    EXPECT_GE(module->afterNested - module->afterSeconds, 10) << "the nested routine ran to its end first";
    EXPECT_EQ(loader->loadablesSucceeded(), 1);
}

}  // namespace
