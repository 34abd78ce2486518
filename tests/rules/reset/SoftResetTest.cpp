/*
 * Checks that loading the reset scene tears down the running game and boots it again exactly once.
 * The fixture registers a "Bootstrap" scene that builds a loader, a service object and an overlay,
 * all kept across scene loads, and boots it in SetUp. Each test then loads the reset scene, runs
 * frames or seconds, and counts what was destroyed and rebuilt.
 */
#include "rules/reset/VuRividar.h"

#include "core/events/VuEvents.h"
#include "core/ids/HexlingID.h"
#include "core/loader/HexlingLoader.h"
#include "core/loader/VuBehaviourSingletonModule.h"
#include "core/loader/VuSingletonBase.h"
#include "core/loader/VuSingletonUtility.h"

#include "engine/frame/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/frame/Time.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

using namespace Hexling::Core;
using Hexling::Unity::HexlingLoader;
using Pemble::Unity::DestroyOnRivida;
using Pemble::Unity::VuRividar;

namespace {
// A scene module that registers itself with the loader (two per object in one test).
class SceneModule : public Hexling::Unity::VuBaseMonoBehaviour, public ILoadableModule {
public:
    // Passes the context on by reference, so it has to stay alive until the routine has run.
    Engine::Routine LoadModule(LoadModuleContext& context) override { return Done(context); }

private:
    // The co_return makes this a coroutine; it never waits, so a module reports success as soon as
    // its routine runs.
    static Engine::Routine Done(LoadModuleContext& context) {
        context.isSuccessful = true;
        co_return;
    }
};

// Exists only to be constructed before a reset and found missing after it.
class PlainService : public VuSingletonBase<PlainService> {};

struct Listener : IEventListener {};

class SoftResetTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The builder runs on each load of the scene, so the counter tells how often the game has
        // booted.
        Engine::SceneManager::RegisterScene("Bootstrap", [this](Engine::Scene) {
            ++boots;
            auto* loaderObject = Engine::SceneObject::Create("HexlingLoader");
            loaderObject->AddComponent<HexlingLoader>();
            // Kept objects survive an ordinary scene load, so unless the reset destroys them a
            // second boot would leave two loaders.
            Engine::Object::DontDestroyOnLoad(loaderObject);
            auto* services = Engine::SceneObject::Create("Services");
            services->AddComponent<SceneModule>();
            services->AddComponent<SceneModule>();
            Engine::Object::DontDestroyOnLoad(services);
            auto* marked = Engine::SceneObject::Create("Overlay");
            marked->AddComponent<DestroyOnRivida>();
            marked->AddComponent<SceneModule>();
            Engine::Object::DontDestroyOnLoad(marked);
        });
        // The reset has to know which scene to return to before it is triggered; the frames below
        // then let the first boot proceed.
        VuRividar::RegisterResetScene("Bootstrap");
        Engine::SceneManager::LoadScene("Bootstrap");
        RunFrames(3);
    }
    int boots = 0;
};
} // namespace

TEST_F(SoftResetTest, TearsDownAndBootsOneCleanLauncher) {
    Listener listener;
    int heardReset = 0;
    // -1 means the event was never heard, apart from 0, which means the services were already
    // gone.
    int servicesAliveWhenHeard = -1;
    VuEvents::RegisterEventListener(VuRividar::RIVIDAR_RESET_GAME, listener, [&] {
        ++heardReset;
        servicesAliveWhenHeard = Engine::SceneObject::Find("Services") != nullptr;
    });
    VuEvents::RegisterEventListener("somethingElse", listener, [] {});
    PlainService::GetOrConstruct();
    HexlingID::RegisterIDChangedListener(HexlingID::COMMON_ID_SESSION, [](const std::string&, const std::optional<std::string>&) {});
    HexlingLoader* oldLoader = HexlingLoader::Get();
    ASSERT_NE(oldLoader, nullptr);

    Engine::SceneManager::LoadScene(VuRividar::RESET_SCENE);
    RunFrames(2);
    EXPECT_EQ(heardReset, 1);
    EXPECT_EQ(servicesAliveWhenHeard, 1);     // heard before anything was destroyed

    // Long enough for the teardown and the second boot to finish.
    RunFor(2.0f);
    EXPECT_EQ(boots, 2);
    EXPECT_EQ(VuEvents::ListenerCount("somethingElse"), 0);
    EXPECT_FALSE(PlainService::exists());
    const auto loaders = Engine::Runtime::Get().FindObjectsOfType<HexlingLoader>();
    ASSERT_EQ(loaders.size(), 1u);
    EXPECT_NE(HexlingLoader::Get(), nullptr);
    // Two modules on the services and one on the overlay; leftovers of the first boot would raise
    // the count to 6.
    EXPECT_EQ(Engine::Runtime::Get().FindObjectsOfType<SceneModule>().size(), 3u);   // the fresh boot's
}

TEST_F(SoftResetTest, EachObjectIsDestroyedOnceAndPausedGamesStillReset) {
    // With the time scale at 0 scaled time stands still, so a reset that waited on it would never
    // go on.
    Engine::Time::SetTimeScale(0);
    Engine::SceneManager::LoadScene(VuRividar::RESET_SCENE);
    RunFrames(2);
    auto* rividar = Engine::Runtime::Get().FindObjectOfType<VuRividar>();
    ASSERT_NE(rividar, nullptr);
    // Stops after the teardown but ahead of the second boot, while the count can still be read
    // from this object.
    RunFor(0.6f);
    // Services (two modules), Overlay (marked and a module) and the loader: three objects.
    EXPECT_EQ(rividar->destroyedCount(), 3);
    RunFor(1.5f);
    EXPECT_EQ(boots, 2);
    // The time scale is shared static state, so it is put back to normal once the test is done.
    Engine::Time::SetTimeScale(1);
}
