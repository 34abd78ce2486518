/*
 * Drives the engine's coroutines through simulated frames and checks when they start, wait, resume
 * and end. The fixture gives each test a scene object with a component to own routines, and a
 * journal of strings. The routines write entries stamped with the frame number into that journal
 * or store the frame they resumed in, so a test can step frames and compare the exact order and
 * timing. Routines hold references to the test's locals, which therefore have to outlive each step
 * that can still resume them.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <limits>
#include <stdexcept>
#include <thread>

#include "engine/Engine.h"
#include "engine/frame/Workers.h"
#include "tests/support/EngineTest.h"

using ::testing::ElementsAre;
using Engine::Routine;

namespace {

// Adds nothing to the base class; it exists so that routines have a component, and through it an
// object, to belong to.
class Host : public Engine::Behaviour {};

class Routines : public TestSupport::EngineTest {
protected:
    // The base set-up comes first, before any scene object is created.
    void SetUp() override {
        EngineTest::SetUp();
        object = Engine::SceneObject::Create("Host");
        host = object->AddComponent<Host>();
    }
    Engine::SceneObject* object = nullptr;
    Host* host = nullptr;
    std::vector<std::string> journal;
};

// Waits the given number of frames between two entries: started at frame 0 with frames = 2 it
// writes begin@0 and end@2. With 0 it never suspends and writes both at once. The label is taken
// by value because the coroutine frame outlives the caller's temporary; the journal is a reference
// and must stay alive.
Routine Mark(std::vector<std::string>& journal, std::string label, int frames) {
    journal.push_back(label + ":begin@" + std::to_string(Engine::Time::frameCount()));
    for (int i = 0; i < frames; ++i) co_yield nullptr;
    journal.push_back(label + ":end@" + std::to_string(Engine::Time::frameCount()));
}

Routine Outer(std::vector<std::string>& journal) {
    journal.push_back("outer:begin@" + std::to_string(Engine::Time::frameCount()));
    // Yielding a routine runs it as a nested one and suspends this routine until it has ended.
    co_yield Mark(journal, "inner", 2);
    journal.push_back("outer:resumed@" + std::to_string(Engine::Time::frameCount()));
}

TEST_F(Routines, StartRunsAtOnceToTheFirstWait) {
    // The body runs up to its first co_yield inside StartCoroutine, so the begin entry exists
    // before any frame is stepped.
    auto handle = host->StartCoroutine(Mark(journal, "r", 1));
    EXPECT_THAT(journal, ElementsAre("r:begin@0"));
    EXPECT_TRUE(handle.isRunning());
    Step();
    EXPECT_THAT(journal, ElementsAre("r:begin@0", "r:end@1"));
    EXPECT_FALSE(handle.isRunning());
}

// The inner routine starts in frame 0 and waits two frames. The outer one has to resume in frame 2
// as well; a hand-over through the next frame would show as outer:resumed@3.
TEST_F(Routines, WaitingForANestedRoutineResumesInTheFrameItEnds) {
    host->StartCoroutine(Outer(journal));
    RunFrames(3);
    EXPECT_THAT(journal, ElementsAre("outer:begin@0", "inner:begin@0", "inner:end@2", "outer:resumed@2"));
}

TEST_F(Routines, WaitingForAStartedRoutineByHandle) {
    auto worker = host->StartCoroutine(Mark(journal, "worker", 3));
    // The lambda captures nothing and takes its data as parameters. Parameters are copied into the
    // coroutine frame, while captures would stay in the temporary closure, which is gone once this
    // statement ends. The other lambda routines here follow the same rule.
    host->StartCoroutine([](std::vector<std::string>& j, Engine::RoutineHandle h) -> Routine {
        co_yield h;
        j.push_back("waiter@" + std::to_string(Engine::Time::frameCount()));
    }(journal, worker));
    RunFrames(4);
    EXPECT_THAT(journal, ElementsAre("worker:begin@0", "worker:end@3", "waiter@3"));
}

TEST_F(Routines, NestedRoutineThatEndsAtOnceDoesNotCostAFrame) {
    host->StartCoroutine(Outer(journal).Named("outer"));
    // Drops the entries the first Outer wrote while starting. That routine stays suspended, since
    // this test steps no frame.
    journal.clear();
    host->StartCoroutine([](std::vector<std::string>& j) -> Routine {
        // With zero frames the nested routine ends without suspending, so the waiter goes on
        // inside the same StartCoroutine call and all entries carry frame 0.
        co_yield Mark(j, "instant", 0);
        j.push_back("after@" + std::to_string(Engine::Time::frameCount()));
    }(journal));
    EXPECT_THAT(journal, ElementsAre("instant:begin@0", "instant:end@0", "after@0"));
}

struct SecondsCase {
    // A wait of one scaled second takes 1 / timeScale unscaled seconds: 2 s at 0.5, and no end at
    // 0.
    float timeScale;
    float scaledWaitEndsAfter;   // seconds of unscaled time; negative: never within the run
};

class ScaledWaits : public Routines, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(ScaledWaits, ScaledWaitFollowsTimeScaleWhileRealtimeWaitDoesNot) {
    const auto param = GetParam();
    Engine::Time::SetTimeScale(param.timeScale);
    // A value of -1 means not resumed yet; at time scale 0 the scaled wait has to leave it that
    // way.
    float scaledDoneAt = -1, realDoneAt = -1;
    host->StartCoroutine([](float& doneAt) -> Routine {
        co_yield Engine::WaitForSeconds(1.0f);
        doneAt = Engine::Time::unscaledTime();
    }(scaledDoneAt));
    host->StartCoroutine([](float& doneAt) -> Routine {
        co_yield Engine::WaitForSecondsRealtime(1.0f);
        doneAt = Engine::Time::unscaledTime();
    }(realDoneAt));
    // Three seconds leave room for the longest finite case, 2 s at half speed. Waits can end only
    // on a frame, so the tolerance of 0.11 is just over one 0.1 s step.
    RunFor(3.0f, 0.1f);
    EXPECT_NEAR(realDoneAt, 1.0f, 0.11f);
    if (param.scaledWaitEndsAfter < 0) {
        EXPECT_LT(scaledDoneAt, 0.0f);
    } else {
        EXPECT_NEAR(scaledDoneAt, param.scaledWaitEndsAfter, 0.11f);
    }
}

INSTANTIATE_TEST_SUITE_P(TimeScale, ScaledWaits,
                         ::testing::Values(SecondsCase{1.0f, 1.0f}, SecondsCase{0.5f, 2.0f}, SecondsCase{0.0f, -1.0f}),
                         [](const ::testing::TestParamInfo<SecondsCase>& info) {
                             // Test names may not contain a decimal point, so the scale is written
                             // as a whole percentage: 0.5 gives Scale50Percent.
                             return "Scale" + std::to_string(static_cast<int>(info.param.timeScale * 100)) + "Percent";
                         });

// Counts resumptions: one tick at the start and one in each of two frames make 3, although the
// behaviour is disabled. Deactivating the object ends the routine at once, and activating it again
// does not bring it back, so the count stays at 3.
TEST_F(Routines, StoppedWhenItsObjectIsDeactivatedButNotWhenTheBehaviourIsDisabled) {
    int ticks = 0;
    auto loop = [](int& t) -> Routine {
        for (;;) {
            ++t;
            co_yield nullptr;
        }
    };
    auto a = host->StartCoroutine(loop(ticks));
    host->SetEnabled(false);
    RunFrames(2);
    EXPECT_TRUE(a.isRunning());
    EXPECT_EQ(ticks, 3);
    object->SetActive(false);
    EXPECT_FALSE(a.isRunning());
    object->SetActive(true);
    RunFrames(2);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(runtime().liveRoutineCount(), 0);
}

TEST_F(Routines, StoppedWhenItsObjectIsDestroyed) {
    bool cleanedUp = false;
    // Lives inside the coroutine frame, so its destructor shows when that frame is destroyed. The
    // loop below never ends by itself, which leaves destruction of the suspended frame as the way
    // to set the flag.
    struct Guard {
        bool* flag;
        ~Guard() { *flag = true; }
    };
    auto handle = host->StartCoroutine([](bool* flag) -> Routine {
        Guard guard{flag};
        for (;;) co_yield nullptr;
    }(&cleanedUp));
    // Both results are checked before the next frame: the routine and its locals have to go within
    // this call, without waiting for a later stage.
    Engine::Object::Destroy(object);
    EXPECT_FALSE(handle.isRunning());
    EXPECT_TRUE(cleanedUp);
    Step();
}

TEST_F(Routines, StartingOnAnInactiveObjectRunsNothing) {
    object->SetActive(false);
    // Calling Mark only creates the routine; its body waits for the first step. The refused start
    // therefore leaves the journal empty and returns a handle that is not running, along with a
    // warning.
    auto handle = host->StartCoroutine(Mark(journal, "r", 1));
    EXPECT_FALSE(handle.isRunning());
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(logs().Contains(Engine::LogLevel::Warning, "inactive"));
}

TEST_F(Routines, StopByHandleAlsoStopsTheNestedRoutineItStarted) {
    auto outer = host->StartCoroutine(Outer(journal));
    // Stops in frame 1, halfway through the inner routine's two frames. Had the inner routine
    // survived, inner:end@2 would turn up during the frames run below.
    Step();
    host->StopCoroutine(outer);
    RunFrames(3);
    EXPECT_THAT(journal, ElementsAre("outer:begin@0", "inner:begin@0"));
    EXPECT_EQ(runtime().liveRoutineCount(), 0);
}

TEST_F(Routines, ARoutineCanStopItself) {
    Engine::RoutineHandle self;
    int after = 0;
    // The routine receives a pointer to the handle because the handle is assigned only after
    // StartCoroutine returns. The first co_yield puts off its use until the next frame, when it is
    // set.
    self = host->StartCoroutine([](Host* h, Engine::RoutineHandle* me, int& a) -> Routine {
        co_yield nullptr;
        h->StopCoroutine(*me);
        ++a;            // the current step still finishes
        // The stop takes effect at this suspension, so the second increment is never reached and
        // the count stays at 1.
        co_yield nullptr;
        ++a;
    }(host, &self, after));
    RunFrames(3);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(self.isRunning());
}

TEST_F(Routines, ExceptionIsLoggedWithTheRoutineNameAndEndsIt) {
    auto handle = host->StartCoroutine(
        []() -> Routine {
            co_yield nullptr;
            co_yield nullptr;
            // Thrown in frame 2, after two single-frame waits, and so out of a resumed step and
            // not out of StartCoroutine. The log has to carry both the quoted routine name and the
            // exception's text.
            throw std::runtime_error("bad data");
        }(),
        "LoadCatalogue");
    RunFrames(3);
    EXPECT_FALSE(handle.isRunning());
    EXPECT_TRUE(logs().Contains(Engine::LogLevel::Exception, "\"LoadCatalogue\""));
    EXPECT_TRUE(logs().Contains(Engine::LogLevel::Exception, "bad data"));
}

TEST_F(Routines, WaitUntilAndWhileCheckEachFrame) {
    bool flag = false;
    int untilAt = -1, whileAt = -1;
    host->StartCoroutine([](bool& f, int& at) -> Routine {
        co_yield Engine::WaitUntil([&f] { return f; });
        at = Engine::Time::frameCount();
    }(flag, untilAt));
    host->StartCoroutine([](bool& f, int& at) -> Routine {
        // The negated predicate makes this the mirror image of the WaitUntil above, so both
        // routines must resume in the same frame.
        co_yield Engine::WaitWhile([&f] { return !f; });
        at = Engine::Time::frameCount();
    }(flag, whileAt));
    RunFrames(3);
    EXPECT_EQ(untilAt, -1);
    // Set between frames, after three checks that found it false. The next frame is number 4, and
    // both waits end there.
    flag = true;
    Step();
    EXPECT_EQ(untilAt, 4);
    EXPECT_EQ(whileAt, 4);
}

TEST_F(Routines, FixedStepAndEndOfFrameWaitsResumeAtTheirStages) {
    struct Probe : Engine::Behaviour {
        std::vector<std::string>* journal = nullptr;
        void FixedUpdate() override { journal->push_back("FixedUpdate"); }
        void Update() override { journal->push_back("Update"); }
        void LateUpdate() override { journal->push_back("LateUpdate"); }
    };
    auto* probe = Engine::SceneObject::Create("Probe")->AddComponent<Probe>();
    // The callbacks use this pointer without a check, so it has to be set before the first frame.
    probe->journal = &journal;
    // A fixed step is 0.02 s. Starting with half of one makes the later frames end at 0.03 s and
    // 0.05 s, so each passes exactly one step, at 0.02 s and then at 0.04 s.
    Step(0.01f);   // start, no fixed step yet
    journal.clear();
    host->StartCoroutine([](std::vector<std::string>& j) -> Routine {
        co_yield Engine::WaitForFixedUpdate();
        j.push_back("afterFixed");
        co_yield Engine::WaitForEndOfFrame();
        j.push_back("endOfFrame");
        co_yield nullptr;
        j.push_back("nextFrame");
    }(journal));
    Step(0.02f);
    // The fixed wait resumes after the FixedUpdate callbacks and the end-of-frame wait after
    // LateUpdate, both within one frame.
    EXPECT_THAT(journal, ElementsAre("FixedUpdate", "afterFixed", "Update", "LateUpdate", "endOfFrame"));
    journal.clear();
    Step(0.02f);
    // A plain yield resumes between Update and LateUpdate. As it was made at the end of the
    // previous frame, it still waits for this one.
    EXPECT_THAT(journal, ElementsAre("FixedUpdate", "Update", "nextFrame", "LateUpdate"));
}

TEST_F(Routines, WaitsForAnAsyncOperation) {
    auto operation = std::make_shared<Engine::AsyncOperation>();
    int doneAt = -1;
    host->StartCoroutine([](std::shared_ptr<Engine::AsyncOperation> op, int& at) -> Routine {
        co_yield op;
        at = Engine::Time::frameCount();
    }(operation, doneAt));
    RunFrames(2);
    EXPECT_EQ(doneAt, -1);
    // Completed between frames 2 and 3, so the waiting routine resumes in frame 3.
    operation->Complete();
    Step();
    EXPECT_EQ(doneAt, 3);
}

TEST_F(Routines, EnumeratorStepsAndPassesOnWhatTheInnerRoutineYielded) {
    // A runner that steps another routine and yields exactly what it yielded,
    // so the inner routine's waits behave as if the engine ran it directly.
    auto runner = [](Routine inner, bool& failed) -> Routine {
        for (;;) {
            bool more = false;
            try {
                // An exception thrown by the inner body comes out of this call, which lets the
                // runner handle it before the engine sees it.
                more = inner.MoveNext();
            } catch (const std::exception&) {
                failed = true;
                co_return;
            }
            if (!more) co_return;
            // Current is read only after MoveNext returned true, when the inner routine is
            // suspended at a yield. It stands outside the try block because a coroutine cannot
            // suspend inside a catch handler.
            co_yield inner.Current();
        }
    };
    bool failed = false;
    float doneAt = -1;
    host->StartCoroutine(runner(
        [](float& at) -> Routine {
            co_yield Engine::WaitForSeconds(0.5f);
            co_yield Engine::WaitForFixedUpdate();
            // Inside a fixed step the clock reads that step's own time. The half-second wait ends
            // in the frame at 0.5 s, and the next frame's first step is at 0.52 s.
            at = Engine::Time::time();
            throw std::runtime_error("third step");
        }(doneAt),
        failed));
    RunFor(1.0f, 0.1f);
    EXPECT_NEAR(doneAt, 0.52f, 0.011f);   // the first fixed step after the frame at 0.5 s
    EXPECT_TRUE(failed);
    // The runner caught the exception and ended normally, so the engine has nothing to log.
    EXPECT_EQ(logs().Count(Engine::LogLevel::Exception), 0u);
}

// Each odd duration costs one frame, so two of them end in frame 2. NaN is the harder case:
// ordered comparisons with it are false, so a plain check for a reached deadline would never
// succeed.
TEST_F(Routines, NegativeOrNotANumberWaitsLastOneFrame) {
    int resumedAt = -1;
    host->StartCoroutine([](int& at) -> Routine {
        co_yield Engine::WaitForSeconds(-3.0f);
        co_yield Engine::WaitForSecondsRealtime(std::numeric_limits<float>::quiet_NaN());
        at = Engine::Time::frameCount();
    }(resumedAt));
    RunFrames(3);
    EXPECT_EQ(resumedAt, 2);
}

// Steps a routine by hand with no owner and no frames. MoveNext runs to the next yield and Current
// describes it; the durations are not waited for. Once the body has ended, further calls keep
// returning false.
TEST_F(Routines, PlainEnumeratorReportsEachYield) {
    auto r = []() -> Routine {
        co_yield Engine::WaitForSeconds(2.0f);
        co_yield Engine::WaitForEndOfFrame();
    }();
    ASSERT_TRUE(r.MoveNext());
    EXPECT_EQ(r.Current().kind(), Engine::YieldInstruction::Kind::Seconds);
    EXPECT_FLOAT_EQ(r.Current().seconds(), 2.0f);
    ASSERT_TRUE(r.MoveNext());
    EXPECT_EQ(r.Current().kind(), Engine::YieldInstruction::Kind::EndOfFrame);
    EXPECT_FALSE(r.MoveNext());
    EXPECT_FALSE(r.MoveNext());
    EXPECT_TRUE(r.done());
}

// Ended routines give their records back for later starts: nothing of an ended routine
// (its wait, owner, nested routine or handle) may reach a routine started after it.
TEST_F(Routines, RoutinesStartedAfterOthersEndedStartCleanAndOldHandlesReachNothing) {
    auto* other = Engine::SceneObject::Create("Other")->AddComponent<Host>();
    bool flag = false;
    auto waiting = host->StartCoroutine([](bool& f) -> Routine { co_yield Engine::WaitUntil([&f] { return f; }); }(flag));
    auto outer = host->StartCoroutine(Outer(journal));
    // Ends both of the host's routines, while their handles stay in the test to serve as stale
    // ones.
    object->SetActive(false);
    ASSERT_FALSE(waiting.isRunning());
    ASSERT_FALSE(outer.isRunning());
    journal.clear();

    auto fresh = other->StartCoroutine(Mark(journal, "fresh", 3));
    auto unowned = runtime().StartRoutine(Mark(journal, "unowned", 1), "unowned");
    auto nested = other->StartCoroutine(Outer(journal));
    // The old handles must not match the routines started since, even if those took over the same
    // records.
    host->StopCoroutine(waiting);
    host->StopCoroutine(outer);
    object->SetActive(true);
    // Would satisfy the first routine's condition if that wait were still being checked.
    flag = true;
    object->SetActive(false);   // the host's routines ended before: this stops none of the new ones
    EXPECT_TRUE(fresh.isRunning());
    EXPECT_TRUE(unowned.isRunning());
    EXPECT_TRUE(nested.isRunning());
    EXPECT_EQ(unowned.name(), "unowned");
    EXPECT_THAT(waiting.name(), ::testing::MatchesRegex("Host\\.Routine#[0-9]+"));   // unnamed: the object's name and a number
    EXPECT_THAT(fresh.name(), ::testing::MatchesRegex("Other\\.Routine#[0-9]+"));
    // Cutting off "Other." (6 characters) and "Host." (5) leaves Routine# and the number, which
    // must differ between the ended routine and the new one.
    EXPECT_NE(fresh.name().substr(6), waiting.name().substr(5));
    RunFrames(3);
    EXPECT_THAT(journal, ElementsAre("fresh:begin@0", "unowned:begin@0", "outer:begin@0", "inner:begin@0", "unowned:end@1",
                                     "inner:end@2", "outer:resumed@2", "fresh:end@3"));
    EXPECT_FALSE(waiting.isRunning());
    EXPECT_EQ(runtime().liveRoutineCount(), 0);
}

TEST_F(Routines, RuntimeRoutineWithoutOwnerRunsUntilItEnds) {
    auto handle = runtime().StartRoutine(Mark(journal, "free", 2), "free");
    // The routine was started through the runtime and belongs to no object, so destroying the host
    // leaves it running. Its name can still be read after it has ended.
    Engine::Object::Destroy(object);
    RunFrames(3);
    EXPECT_THAT(journal, ElementsAre("free:begin@0", "free:end@2"));
    EXPECT_EQ(handle.name(), "free");
}

} // namespace

// A routine waiting on a worker's job resumes on the next simulated frame however long the
// job takes in real time: what a simulated run does by a frame does not depend on the machine.
TEST_F(Routines, AWorkersJobIsDoneByTheNextSimulatedFrame) {
    auto job = Engine::Workers::Async([] {
        // Sleeps in real time, far longer than simulated frames need, so the test passes only if
        // the frame waits for the job.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return 7;
    });
    int resumedAt = -1;
    auto waiting = [](std::shared_ptr<std::future<int>> pending, int& at) -> Routine {
        // The predicate holds its own shared pointer, so the future stays alive for as long as the
        // wait is checked.
        Engine::WaitUntil ready([pending] { return Engine::Workers::Ready(*pending); });
        co_yield ready;
        // A std::future gives its value only once, so get is called here and nowhere else. The -2
        // tells a wrong result from -1, which means never resumed.
        at = pending->get() == 7 ? Engine::Time::frameCount() : -2;
    };
    const int started = Engine::Time::frameCount();
    host->StartCoroutine(waiting(job, resumedAt));
    // One frame more than needed, so a late resumption would show as started + 2.
    RunFrames(2);
    EXPECT_EQ(resumedAt, started + 1);
    EXPECT_EQ(Engine::Workers::RunningJobs(), 0);
}
