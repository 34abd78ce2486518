/*
 * Runs a seeded random stress test over scene objects. Chaotic rolls dice in its hooks and in its
 * routine and calls Mischief, which picks a random object and creates, destroys, moves or toggles
 * something; the hooks this sets off may call Mischief again. The dice come from one generator,
 * owned by the Chaos fixture and reached through g_rng, so the seed decides the rolls. After 300
 * frames the test walks the objects left and checks their active flags against their parents.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/Engine.h"
#include "tests/support/EngineTest.h"

// Behaviours that create, destroy, move and toggle objects from inside every
// kind of callback and routine. Run under the sanitizers this catches any
// walk or free that is disturbed by changes made during it.

namespace {

// Points at the fixture's rng from SetUp to the end of TearDown and owns nothing.
std::mt19937* g_rng = nullptr;

// Without a generator (after the test) nothing happens: n - 1 never triggers mischief.
int Roll(int n) { return g_rng ? static_cast<int>((*g_rng)() % static_cast<unsigned>(n)) : n - 1; }

// Gathers the objects first and picks afterwards, so the walk is over before the caller changes
// the world. Inactive objects can be picked too; an empty world gives null.
Engine::SceneObject* RandomObject() {
    std::vector<Engine::SceneObject*> all;
    Engine::Runtime::Get().ForEachSceneObject(Engine::FindInactive::Include, [&](Engine::SceneObject& o) { all.push_back(&o); });
    return all.empty() ? nullptr : all[static_cast<std::size_t>(Roll(static_cast<int>(all.size())))];
}

// Declared ahead because Chaotic's hooks call it and it in turn adds Chaotic components.
void Mischief();

class Chaotic : public Engine::Behaviour {
protected:
    void Awake() override { if (Roll(20) == 0) Mischief(); }
    void OnEnable() override { if (Roll(20) == 0) Mischief(); }
    void Start() override {
        if (Roll(3) == 0) {
            // The lambda captures nothing on purpose: a coroutine reads captures through the
            // closure object, which here is a temporary that is gone once this statement ends.
            StartCoroutine([]() -> Engine::Routine {
                for (int i = 0; i < 5; ++i) {
                    switch (Roll(4)) {
                    case 0: co_yield nullptr; break;
                    case 1: co_yield Engine::WaitForSeconds(0.05f); break;
                    case 2: co_yield Engine::WaitForEndOfFrame(); break;
                    default: co_yield Engine::WaitForFixedUpdate(); break;
                    }
                    // Runs as the routine resumes, so the change may hit the very object whose
                    // routine is being advanced.
                    Mischief();
                }
            }());
        }
    }
    void Update() override { if (Roll(4) == 0) Mischief(); }
    void LateUpdate() override { if (Roll(8) == 0) Mischief(); }
    void FixedUpdate() override { if (Roll(8) == 0) Mischief(); }
    void OnDisable() override { if (Roll(10) == 0) Mischief(); }
    void OnDestroy() override { if (Roll(10) == 0) Mischief(); }
};

// Makes one random change to the world, often to an object whose hook is still on the call stack.
void Mischief() {
    static int depth = 0;
    // Hooks run by a change can lead back here. Depths 0 to 3 go ahead, so at most four calls are
    // nested and a fifth returns at once.
    if (depth > 3) return;
    ++depth;
    auto* target = RandomObject();
    switch (Roll(12)) {
    case 0:
    case 1: {
        auto* o = Engine::SceneObject::Create("Spawned", Roll(2) ? target : nullptr);
        o->AddComponent<Chaotic>();
        break;
    }
    case 2: Engine::Object::Destroy(target); break;
    case 3: Engine::Object::DestroyImmediate(target); break;
    case 4: if (target) target->SetActive(!target->activeSelf()); break;
    // The second pick may be the target itself or one of its descendants, so SetParent is also
    // asked for impossible parents.
    case 5: if (target) target->SetParent(Roll(2) ? RandomObject() : nullptr); break;
    case 6:
        if (target) {
            if (auto* b = target->GetComponent<Chaotic>()) b->SetEnabled(!b->enabled());
        }
        break;
    case 7:
        if (target) {
            if (auto* b = target->GetComponent<Chaotic>()) Engine::Object::Destroy(b);
        }
        break;
    case 8:
        if (target) Engine::Object::DontDestroyOnLoad(target);
        break;
    case 9:
        if (target) {
            if (auto* b = target->GetComponent<Chaotic>(); b && b->isActiveAndEnabled()) {
                b->StartCoroutine([]() -> Engine::Routine {
                    // A routine yielded from a routine, so that changes also happen while one is
                    // suspended inside another.
                    co_yield []() -> Engine::Routine {
                        co_yield nullptr;
                        Mischief();
                        co_yield Engine::WaitUntil([] { return Roll(3) == 0; });
                        Mischief();
                    }();
                    Mischief();
                }());
            }
        }
        break;
    case 10:
        // One roll in 12 comes here and one in 10 of those goes on, so about one change in 120
        // asks for a load.
        if (Roll(10) == 0) Engine::SceneManager::LoadSceneAsync("Chaos", Roll(2) ? Engine::LoadSceneMode::Additive : Engine::LoadSceneMode::Single);
        break;
    default:
        if (target) Engine::Object::DestroyImmediate(target->transform() ? static_cast<Engine::Object*>(target) : nullptr);
        break;
    }
    --depth;
}

class Chaos : public TestSupport::EngineTest, public ::testing::WithParamInterface<unsigned> {
protected:
    void SetUp() override {
        rng.seed(GetParam());
        // The generator must be in place before the base set-up and stay until its tear-down is
        // done, because hooks roll dice whenever they run.
        g_rng = &rng;
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();   // shutdown hooks still make mischief
        g_rng = nullptr;
    }
    std::mt19937 rng;
};

TEST_P(Chaos, RandomChangesFromCallbacksNeverCorruptTheWorld) {
    Engine::SceneManager::RegisterScene("Chaos", [](Engine::Scene) {
        for (int i = 0; i < 20; ++i) Engine::SceneObject::Create("Seed")->AddComponent<Chaotic>();
    });
    Engine::SceneManager::LoadScene("Chaos");
    for (int frame = 0; frame < 300; ++frame) {
        Step(Roll(3) == 0 ? 0.05f : 1.0f / 60.0f);
        // Random destruction can empty the world; refilling below five objects keeps something
        // alive to make changes.
        if (runtime().liveObjectCount() < 5) Engine::SceneObject::Create("Refill")->AddComponent<Chaotic>();
        // True in frames 99, 199 and 299.
        if (frame % 100 == 99) Engine::SceneManager::LoadScene("Chaos");
    }
    // Every live object is reachable and consistent with its parent.
    runtime().ForEachSceneObject(Engine::FindInactive::Include, [](Engine::SceneObject& o) {
        EXPECT_FALSE(o.destroyed());
        if (o.parent()) {
            // An object is active in the hierarchy exactly when its own flag is set and its parent
            // is active there too.
            EXPECT_EQ(o.activeInHierarchy(), o.activeSelf() && o.parent()->activeInHierarchy());
        }
    });
}

// The range excludes its end, so the seeds are 0 to 24, each a test of its own that can be rerun
// alone.
INSTANTIATE_TEST_SUITE_P(Seeds, Chaos, ::testing::Range(0u, 25u));

} // namespace
