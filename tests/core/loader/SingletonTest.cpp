/*
 * Checks the rules for one-per-type objects in four forms: plain singletons, plain modules, scene
 * singletons and scene modules. The plain kinds go through Create, Dump, FlushReleased and Purge,
 * where dropping an instance and destroying it are separate steps; the scene kinds come and go
 * with their scene objects. The module tests add a HexlingLoader, which takes modules in, runs
 * their load routines and hosts coroutines for plain modules. Registry, event bus and disposal log
 * are process-wide, so the fixture purges around each test and shuts the bus down afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/VuEvents.h"
#include "core/loader/HexlingLoader.h"
#include "core/loader/VuBehaviourSingletonModule.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"
#include "core/loader/VuSingletonBase.h"
#include "core/loader/VuSingletonUtility.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/EngineTest.h"

using namespace Hexling::Core;
using namespace Hexling::Unity;

namespace {

// Filled by the Dispose overrides below, in call order, so a test can compare the order of
// disposal as well as the fact of it.
std::vector<std::string> g_disposed;

// ---- plain singletons ----

class Settings : public VuSingletonBase<Settings> {
public:
    // Logs the call first and then runs the base Dispose, so the override adds to the normal
    // disposal instead of replacing it.
    void Dispose() override {
        g_disposed.push_back("Settings");
        VuSingletonBase<Settings>::Dispose();
    }
};

class Catalogue : public VuSingletonBase<Catalogue> {
public:
    void Dispose() override {
        g_disposed.push_back("Catalogue");
        VuSingletonBase<Catalogue>::Dispose();
    }
};

class SingletonTest : public TestSupport::EngineTest {
protected:
    // Purge comes before the clear because purging a leftover singleton runs its Dispose override,
    // which would write a name into the log of the new test.
    void SetUp() override {
        TestSupport::EngineTest::SetUp();
        VuSingletonUtility::Purge();
        g_disposed.clear();
    }
    void TearDown() override {
        VuSingletonUtility::Purge();
        VuEvents::Shutdown();
        TestSupport::EngineTest::TearDown();
    }
};

// The refusal comes from the constructor, so a stack object is refused just as a second Create
// would be. The failed attempt must leave the first instance in place, and after Dump a new one is
// accepted.
TEST_F(SingletonTest, ASecondPlainSingletonIsRefusedUntilTheFirstIsDumped) {
    auto first = Settings::Create();
    try {
        Settings second;
        FAIL() << "a second instance was accepted";
    } catch (const SingletonAlreadyExistsException& e) {
        EXPECT_STREQ(e.what(), "The singleton type `(anonymous namespace).Settings` already exists");
    }
    EXPECT_EQ(Settings::instance(), first);
    Settings::Dump();
    EXPECT_FALSE(Settings::exists());
    EXPECT_NO_THROW(Settings::Create());
}

TEST_F(SingletonTest, GetOrConstructMakesExactlyOneInstance) {
    auto a = Settings::GetOrConstruct();
    auto b = Settings::GetOrConstruct();
    EXPECT_EQ(a, b);
    EXPECT_TRUE(Settings::exists());
}

// Settings is made first and the surviving Catalogue last, which gives the expected order. The log
// holds just two names, so neither Dump nor the end of shortLived ran the Dispose override; Purge
// did that for the two live instances.
TEST_F(SingletonTest, PurgeDisposesLiveSingletonsInConstructionOrder) {
    Settings::Create();
    {
        Catalogue shortLived;  // destroyed before the purge: drops out of the registry
        // Gives up the Catalogue slot, so the Create after this block is not refused.
        Catalogue::Dump();
    }
    Catalogue::Create();
    VuSingletonUtility::Purge();
    EXPECT_EQ(g_disposed, (std::vector<std::string>{"Settings", "Catalogue"}));
    EXPECT_EQ(VuSingletonUtility::RegisteredCount(), 0);
    EXPECT_FALSE(Settings::exists());
    EXPECT_FALSE(Catalogue::exists());
}

// The shared pointer returned by Create dies at the end of its statement, so the weak pointer
// shows whether anything else still owns the instance. Dump ends the singleton's registration but
// keeps the object alive; FlushReleased drops that last ownership.
TEST_F(SingletonTest, ADumpedSingletonLivesUntilTheFlush) {
    auto weak = std::weak_ptr<Settings>(Settings::Create());
    Settings::Dump();
    EXPECT_FALSE(weak.expired()) << "never destroyed inside Dump";
    VuSingletonUtility::FlushReleased();
    EXPECT_TRUE(weak.expired());
}

// ---- plain modules ----

class PlainService : public VuNonBehaviourSingletonModule<PlainService>, public IEventListener {
public:
    // Reports success and finishes without yielding, so loading this module takes no extra frames.
    Engine::Routine LoadModule(LoadModuleContext& context) override {
        context.isSuccessful = true;
        co_return;
    }
    void ResetData() override { ++resets; }
    int resets = 0;
};

// Never ends by itself and counts one per resume. The counter is held by reference, so it must
// outlive the last resume of the routine.
Engine::Routine CountFrames(int& frames) {
    for (;;) {
        ++frames;
        co_yield nullptr;
    }
}

// Unlike a plain singleton, a second Create neither throws nor returns the first instance. The
// local pointer keeps the second one alive after Dump, which is why its reset counter can still be
// read.
TEST_F(SingletonTest, APlainModuleSilentlyReplacesTheEarlierInstance) {
    auto first = PlainService::Create();
    auto second = PlainService::Create();
    EXPECT_EQ(PlainService::Get(), second);
    EXPECT_NE(first, second);
    PlainService::Dump();
    EXPECT_EQ(second->resets, 1) << "Dump runs ResetData";
    EXPECT_FALSE(PlainService::Exists());
}

TEST_F(SingletonTest, APlainModuleHeldByTheLoaderIsHandedOutOwned) {
    auto* loader = Engine::SceneObject::Create("HexlingLoader")->AddComponent<HexlingLoader>();
    std::weak_ptr<PlainService> weak;
    {
        auto made = std::make_shared<PlainService>();  // as a factory creating by type name does
        weak = made;
        // The loader becomes the sole owner once made leaves this scope; the instance did not come
        // from Create, yet Get must still find it.
        loader->Register(made, 0);
    }
    auto got = PlainService::Get();
    // Both counts come from the same control block if Get returns real ownership. A bare pointer
    // wrapped without ownership would show a different count.
    EXPECT_EQ(got.use_count(), weak.use_count()) << "the accessor shares the loader's ownership";
    EXPECT_FALSE(weak.expired());
}

// With no loader the returned handle is invalid and the routine body does not run at all, so
// frames stays 0. With a loader, three frames give at least three steps; the check leaves room for
// a step taken at the start itself.
TEST_F(SingletonTest, APlainModuleRunsRoutinesOnTheLoaderOnly) {
    int frames = 0;
    EXPECT_FALSE(PlainService::StartCoroutine(CountFrames(frames)).IsValid());
    RunFrames(3);
    EXPECT_EQ(frames, 0);

    Engine::SceneObject::Create("HexlingLoader")->AddComponent<HexlingLoader>();
    EXPECT_TRUE(PlainService::StartCoroutine(CountFrames(frames)).IsValid());
    RunFrames(3);
    EXPECT_GE(frames, 3);
}

TEST_F(SingletonTest, ADestroyedPlainModuleLeavesTheBus) {
    int calls = 0;
    {
        auto service = PlainService::Create();
        VuEvents::RegisterEventListener("ping", *service, [&] { ++calls; });
        PlainService::Dump();
        // After this the local service is the last owner, so the object is destroyed at the
        // closing brace, and its destruction is what takes the callback off the bus.
        VuSingletonUtility::FlushReleased();
    }
    VuEvents::DispatchEvent("ping");
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(VuEvents::ListenerCount("ping"), 0);
}

// ---- scene singletons ----

class Hub : public VuSingletonBehaviour<Hub>, public IEventListener {};

// The second component logs an error naming both scene objects but does not take over, and
// destroying it leaves the first in place. Once the first is destroyed, Exists turns false before
// a frame has run, while the stored pointer is checked for null after one.
TEST_F(SingletonTest, TheFirstSceneSingletonToWakeWins) {
    TestSupport::LogRecorder log;
    auto* firstObject = Engine::SceneObject::Create("First");
    Hub* first = firstObject->AddComponent<Hub>();
    auto* secondObject = Engine::SceneObject::Create("Second");
    secondObject->AddComponent<Hub>();
    EXPECT_EQ(Hub::Get(), first);
    EXPECT_TRUE(log.HasError("Appears to be two instances of Hub (First and Second). Only one is allowed and the first one will be used"));

    Engine::Object::Destroy(secondObject);
    RunFrames(1);
    EXPECT_EQ(Hub::Get(), first);
    Engine::Object::Destroy(firstObject);
    EXPECT_FALSE(Hub::Exists()) << "a destroyed instance counts as none at once";
    RunFrames(1);
    EXPECT_EQ(Hub::GetAsIs(), nullptr);
}

TEST_F(SingletonTest, GetOrConstructAddsTheComponentToANamedObject) {
    Hub* hub = Hub::GetOrConstruct();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->sceneObject()->name(), "Singleton - Hub");
    EXPECT_EQ(Hub::GetOrConstruct(), hub);
}

// The frame after Destroy lets the deferred destruction finish, so the dispatch must find no
// callback for the component.
TEST_F(SingletonTest, ADestroyedSceneListenerLeavesTheBus) {
    Hub* hub = Hub::GetOrConstruct();
    int calls = 0;
    VuEvents::RegisterEventListener("ping", *hub, [&] { ++calls; });
    Engine::Object::Destroy(hub->sceneObject());
    RunFrames(1);
    VuEvents::DispatchEvent("ping");
    EXPECT_EQ(calls, 0);
}

// ---- scene modules ----

class SceneService : public VuBehaviourSingletonModule<SceneService> {
public:
    Engine::Routine LoadModule(LoadModuleContext& context) override {
        ++loads;
        context.isSuccessful = true;
        co_return;
    }
    int loadPriority() const override { return 3; }
    int loads = 0;
};

// Registration is tried again when the service starts, which covers a service enabled before the
// loader exists. Switching it off and on must not queue it twice: one manager and one load remain.
TEST_F(SingletonTest, ASceneModuleRegistersOnceWhenALoaderExists) {
    auto* object = Engine::SceneObject::Create("Service");
    SceneService* service = object->AddComponent<SceneService>();
    EXPECT_FALSE(service->hasRegisteredLoader()) << "enabled before any loader existed";

    auto* loader = Engine::SceneObject::Create("HexlingLoader")->AddComponent<HexlingLoader>();
    RunFrames(1);  // the service starts and finds the loader
    EXPECT_TRUE(service->hasRegisteredLoader());
    service->SetEnabled(false);
    service->SetEnabled(true);
    EXPECT_EQ(loader->TotalManagers(), 1);
    ASSERT_TRUE(RunUntil([&] { return loader->hasCompletedPrimaryLoad(); }));
    EXPECT_EQ(service->loads, 1);
    EXPECT_TRUE(loader->IsLoaded(service));
}

// The service registers during the first frame and is destroyed before its turn. It must count
// neither as a success nor as a failure, and the primary load must still complete instead of
// waiting for it.
TEST_F(SingletonTest, ASceneModuleDestroyedWhileQueuedIsNotLoaded) {
    auto* loader = Engine::SceneObject::Create("HexlingLoader")->AddComponent<HexlingLoader>();
    auto* object = Engine::SceneObject::Create("Service");
    object->AddComponent<SceneService>();
    RunFrames(1);
    Engine::Object::Destroy(object);
    ASSERT_TRUE(RunUntil([&] { return loader->hasCompletedPrimaryLoad(); }));
    EXPECT_EQ(loader->loadablesSucceeded() + loader->loadablesFailed(), 0);
}

}  // namespace
