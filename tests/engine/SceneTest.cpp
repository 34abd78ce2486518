/*
 * Checks how scenes are loaded, unloaded and made active, and what that does to the objects in
 * them. The fixture registers two scenes whose builders each create one root with a recording
 * component, and listens for finished loads. Component callbacks and load events land in one
 * journal, which shows their order within a frame. Loads requested outside a frame take effect at
 * once, while those requested inside a callback or asynchronously need a frame to be stepped.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "engine/Engine.h"
#include "tests/engine/Recorder.h"
#include "tests/support/EngineTest.h"

using ::testing::ElementsAre;

namespace {

class Journaled : public EngineTests::Recorder {
public:
    // Configured in the constructor, because Awake runs as part of adding the component and
    // already has to be recorded.
    Journaled(std::vector<std::string>& j, std::string l) { Configure(j, std::move(l)); }
};

class Scenes : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The builder runs when the scene is loaded, not here. It captures the fixture to reach
        // the journal.
        Engine::SceneManager::RegisterScene("First", [this](Engine::Scene) {
            Engine::SceneObject::Create("FirstRoot")->AddComponent<Journaled>(journal, "first");
        });
        Engine::SceneManager::RegisterScene("Second", [this](Engine::Scene) {
            Engine::SceneObject::Create("SecondRoot")->AddComponent<Journaled>(journal, "second");
        });
        loaded = Engine::SceneManager::sceneLoaded().Connect([this](Engine::Scene s, Engine::LoadSceneMode) {
            journal.push_back("loaded:" + s.name());
        });
    }
    std::vector<std::string> journal;
    // Declared after the journal and so destroyed before it, while the vector its listener writes
    // to still exists.
    Engine::Subscription loaded;
};

TEST_F(Scenes, SingleLoadDestroysEverythingNotKeptAcrossLoads) {
    ASSERT_TRUE(Engine::SceneManager::LoadScene("First"));
    auto* kept = Engine::SceneObject::Create("Kept");
    Engine::Object::DontDestroyOnLoad(kept);
    auto* loose = Engine::SceneObject::Create("Loose");
    // These references turn false once their object is destroyed, so the test can ask about the
    // loose object without touching its raw pointer.
    Engine::Ref<Engine::SceneObject> keptRef(kept), looseRef(loose);
    Step();
    // Drops the first scene's start-up entries, leaving only the frame in which the load happens.
    journal.clear();

    struct Loader : Engine::Behaviour {
        bool done = false;
        void Update() override {
            // Asks for the load from inside a frame. The flag limits it to one request, since this
            // component sits on the kept object and goes on updating in the new scene.
            if (!done) Engine::SceneManager::LoadScene("Second");
            done = true;
        }
    };
    kept->AddComponent<Loader>();
    Step();
    EXPECT_TRUE(keptRef);
    EXPECT_TRUE(kept->keptAcrossSceneLoads());
    EXPECT_FALSE(looseRef);
    EXPECT_EQ(Engine::SceneObject::Find("FirstRoot"), nullptr);
    EXPECT_NE(Engine::SceneObject::Find("SecondRoot"), nullptr);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "Second");
    // The single load replaced the first scene, and the kept object adds no scene to the count.
    EXPECT_EQ(Engine::SceneManager::sceneCount(), 1);
    // The load happens in the scene stage: the old scene still ran this frame's
    // callbacks, and its objects go in the destruction stage of the same frame.
    EXPECT_THAT(journal, ElementsAre("first:Update", "first:LateUpdate", "second:Awake", "second:OnEnable", "loaded:Second",
                                     "first:OnDisable", "first:OnDestroy"));
}

TEST_F(Scenes, AdditiveLoadKeepsTheActiveSceneAndItsObjects) {
    Engine::SceneManager::LoadScene("First");
    Engine::SceneManager::LoadScene("Second", Engine::LoadSceneMode::Additive);
    EXPECT_EQ(Engine::SceneManager::sceneCount(), 2);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "First");
    EXPECT_NE(Engine::SceneObject::Find("FirstRoot"), nullptr);
    EXPECT_NE(Engine::SceneObject::Find("SecondRoot"), nullptr);

    auto second = Engine::SceneManager::GetSceneByName("Second");
    ASSERT_TRUE(second.isLoaded());
    // The unload finishes during the next frame. The scene value remains usable afterwards and
    // then reports that it is not loaded.
    auto unload = Engine::SceneManager::UnloadSceneAsync(second);
    ASSERT_NE(unload, nullptr);
    Step();
    EXPECT_TRUE(unload->isDone());
    EXPECT_FALSE(second.isLoaded());
    EXPECT_EQ(Engine::SceneObject::Find("SecondRoot"), nullptr);
}

TEST_F(Scenes, HeldActivationStopsAtNinetyPercentUntilAllowed) {
    Engine::SceneManager::LoadScene("First");
    auto operation = Engine::SceneManager::LoadSceneAsync("Second");
    ASSERT_NE(operation, nullptr);
    // Holds back the last part of the load: progress stays at 0.9 however many frames pass, and
    // the second scene's objects are not created.
    operation->SetAllowSceneActivation(false);
    RunFrames(5);
    EXPECT_FLOAT_EQ(operation->progress(), 0.9f);
    EXPECT_FALSE(operation->isDone());
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "First");
    EXPECT_EQ(Engine::SceneObject::Find("SecondRoot"), nullptr);

    bool completed = false;
    operation->OnCompleted([&](Engine::AsyncOperation&) { completed = true; });
    // Releasing the hold changes nothing by itself; the next frame activates the scene, completes
    // the operation and calls the listener.
    operation->SetAllowSceneActivation(true);
    Step();
    EXPECT_TRUE(operation->isDone());
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(operation->progress(), 1.0f);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "Second");
}

TEST_F(Scenes, RoutineWaitsForAnAsyncSceneLoad) {
    struct Waiter : Engine::Behaviour {};
    auto* w = Engine::SceneObject::Create("Waiter");
    // The load replaces the current scene, and destroying this object would end its routine before
    // it could resume.
    Engine::Object::DontDestroyOnLoad(w);
    std::string activeAfter;
    w->AddComponent<Waiter>()->StartCoroutine([](std::string& out) -> Engine::Routine {
        co_yield Engine::SceneManager::LoadSceneAsync("Second");
        // The new scene is already active when the wait ends, so its name can be read here without
        // another yield.
        out = Engine::SceneManager::GetActiveScene().name();
    }(activeAfter));
    RunFrames(3);
    EXPECT_EQ(activeAfter, "Second");
}

TEST_F(Scenes, UnknownSceneIsAnErrorNotACrash) {
    EXPECT_FALSE(Engine::SceneManager::LoadScene("Nowhere"));
    EXPECT_EQ(Engine::SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    // One error from each of the two calls, both naming the scene.
    EXPECT_EQ(logs().Count(Engine::LogLevel::Error, "Nowhere"), 2u);
}

TEST_F(Scenes, ActiveSceneChangeIsAnnounced) {
    std::vector<std::string> changes;
    auto token = Engine::SceneManager::activeSceneChanged().Connect([&](Engine::Scene from, Engine::Scene to) {
        changes.push_back(from.name() + "->" + to.name());
    });
    Engine::SceneManager::LoadScene("First");
    // An additive load leaves the active scene alone and so announces nothing; the second entry
    // comes from SetActiveScene below.
    Engine::SceneManager::LoadScene("Second", Engine::LoadSceneMode::Additive);
    Engine::SceneManager::SetActiveScene(Engine::SceneManager::GetSceneByName("Second"));
    // Before the first load there is no active scene, so the old name is empty and the entry
    // starts with the arrow.
    EXPECT_THAT(changes, ElementsAre("->First", "First->Second"));
    token.Unsubscribe();
    // This load makes the first scene active again, but the listener has left, so the count stays
    // at two.
    Engine::SceneManager::LoadScene("First");
    EXPECT_EQ(changes.size(), 2u);
}

} // namespace
