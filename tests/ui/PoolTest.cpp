/*
 * Drives a prefab pool and a named object pool through real scene objects. The fixture registers
 * prototypes, and the pools make their widgets from them: Pop hands a widget out active, and Push
 * puts it back under the pool, inactive. Pools fill over several frames, so the tests advance
 * frames before they count preloaded entries. A refused push shows up as a logged error.
 */
#include <gtest/gtest.h>

#include "engine/resources/Prototype.h"
#include "tests/support/EngineTest.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/widgets/PrefabPool.h"
#include "ui/widgets/VuObjectPool.h"

namespace UiTests {
namespace {

class Chip : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    int entered = 0;
    // Counts the pool's calls, so a test can tell whether a push ran the hook.
    void OnEnterPool() { ++entered; }
};

class ChipPool : public PrefabPool<ChipPool, Chip> {};

// Declares no OnEnterPool, so using its pool shows that the hook is optional for a widget type.
class PlainChip : public Hexling::Unity::VuBaseMonoBehaviour {};
class PlainChipPool : public PrefabPool<PlainChipPool, PlainChip> {};

class PoolTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Prototypes::Register("UI/Test/Chip", [](Engine::SceneObject& root) { root.AddComponent<Chip>(); });
        Engine::Prototypes::Register("UI/Test/PlainChip", [](Engine::SceneObject& root) { root.AddComponent<PlainChip>(); });
    }
    // Fills in the prefab and the count before the next Step, because preloading begins in that
    // frame. A caller has to Step before it treats the pool as started.
    ChipPool* MakePool(int preload) {
        auto* object = Engine::SceneObject::Create("ChipPool");
        auto* pool = object->AddComponent<ChipPool>();
        pool->prefab = Engine::Prototypes::Get("UI/Test/Chip");
        pool->preloadPoolCount = preload;
        return pool;
    }
};

TEST_F(PoolTest, PreloadGrowsOnePerFrameAndPopGrowsOnDemand) {
    auto* pool = MakePool(3);
    std::vector<int> counts;
    for (int i = 0; i < 4; ++i) {
        Step();
        counts.push_back(pool->itemsInPool());
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 3}));
    // With nothing preloaded, Pop has to build the widget itself, and the new widget must not be
    // counted as pooled.
    auto* empty = MakePool(0);
    Step();
    Chip* chip = empty->Pop();
    ASSERT_NE(chip, nullptr);
    EXPECT_TRUE(chip->sceneObject()->activeSelf());
    EXPECT_EQ(empty->itemsInPool(), 0);
}

TEST_F(PoolTest, PushResetsRunsTasksOnceAndDeactivates) {
    auto* pool = MakePool(0);
    Step();
    Chip* chip = pool->Pop();
    auto* elsewhere = Engine::SceneObject::Create("Screen");
    // The widget gets another parent and position first, so the checks below fail unless Push
    // undoes both.
    chip->sceneObject()->SetParent(elsewhere, false);
    chip->transform()->localPosition = Engine::Vector3{5, 6, 0};
    std::vector<int> order;
    pool->AddPushTask(chip, [&] { order.push_back(1); });
    pool->AddPushTask(chip, [&] { order.push_back(2); });
    pool->Push(chip);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(chip->entered, 1);
    EXPECT_FALSE(chip->sceneObject()->activeSelf()) << "a pooled widget is deactivated";
    EXPECT_EQ(chip->sceneObject()->parent(), pool->sceneObject());
    EXPECT_EQ(chip->transform()->localPosition.x, 0.0f);
    // The sole entry comes back as the same object. The second Push adds no tasks, so a size still
    // at 2 shows that the first Push cleared them.
    EXPECT_EQ(pool->Pop(), chip);
    pool->Push(chip);
    EXPECT_EQ(order.size(), 2u) << "push tasks run once";
}

TEST_F(PoolTest, DoublePushAndDeadPushAreRefused) {
    TestSupport::LogRecorder log;
    auto* pool = MakePool(0);
    Step();
    Chip* chip = pool->Pop();
    pool->Push(chip);
    // A second entry for one widget would let two later Pops hand out the same object.
    pool->Push(chip);
    EXPECT_EQ(pool->itemsInPool(), 1);
    EXPECT_TRUE(log.HasError("to the prefab pool twice"));
    pool->Push(nullptr);
    EXPECT_TRUE(log.HasError("Trying to push a dead Chip into the pool"));
}

TEST_F(PoolTest, PopSkipsWidgetsDestroyedWhileInThePool) {
    auto* pool = MakePool(0);
    Step();
    Chip* a = pool->Pop();
    Chip* b = pool->Pop();
    pool->Push(a);
    pool->Push(b);
    // b is destroyed directly, without telling the pool, and the Step gives the destruction a
    // frame to take effect. Pop must then pass over b and return a.
    Engine::Object::Destroy(b->sceneObject());
    Step();
    EXPECT_EQ(pool->Pop(), a);
}

TEST_F(PoolTest, NoOnEnterPoolBeforePreloadingStartedOrForTypesWithoutIt) {
    auto* object = Engine::SceneObject::Create("ChipPool");
    auto* pool = object->AddComponent<ChipPool>();
    pool->prefab = Engine::Prototypes::Get("UI/Test/Chip");
    // No Step has run yet, so preloading has not started: the push goes through but the hook stays
    // silent.
    Chip* early = pool->InstantiateNewPrefab();
    pool->Push(early);
    EXPECT_EQ(early->entered, 0);

    auto* plainPool = Engine::SceneObject::Create("PlainPool")->AddComponent<PlainChipPool>();
    plainPool->prefab = Engine::Prototypes::Get("UI/Test/PlainChip");
    Step();
    PlainChip* plain = plainPool->Pop();
    plainPool->Push(plain);
    EXPECT_EQ(plainPool->itemsInPool(), 1);
}

class Token : public Pemble::Unity::VuPoolableObject {
public:
    int entered = 0;
    void OnEnterPool() override { ++entered; }
};

TEST_F(PoolTest, NamedPoolsBuildOverFramesAndRefuseADoublePush) {
    TestSupport::LogRecorder log;
    Engine::Prototypes::Register("UI/Test/Token", [](Engine::SceneObject& root) { root.AddComponent<Token>(); });
    auto* object = Engine::SceneObject::Create("ObjectPool");
    // The object stays inactive until objectsToPool is filled, so the pool does not start with an
    // empty list.
    object->SetActive(false);
    auto* pool = object->AddComponent<Pemble::Unity::VuObjectPool>();
    pool->objectsToPool.push_back({"Token", Engine::Prototypes::Get("UI/Test/Token"), 2, {}, {}});
    object->SetActive(true);
    RunFrames(3);
    auto* definition = pool->GetPoolDefinitionForEntry("Token");
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->pooledEntries.size(), 2u);
    auto* token = pool->Pop<Token>();
    ASSERT_NE(token, nullptr);
    EXPECT_FALSE(token->isInPool);
    // The Pop left one entry of two. The first Push brings it back to two, and the repeat changes
    // neither the entries nor the hook count.
    pool->Push(token);
    pool->Push(token);
    EXPECT_EQ(definition->pooledEntries.size(), 2u);
    EXPECT_EQ(token->entered, 1);
    EXPECT_TRUE(log.HasError("[VuObjectPool] Entry already exists in pool"));
}

} // namespace
} // namespace UiTests
