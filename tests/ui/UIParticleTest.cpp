/*
 * Tests particles that fly from a start to an end point, first through a spawned system that takes
 * them from a pool, then through the path function alone. The pool and its prefab must exist
 * before the system emits, which SetUp takes care of.
 */
#include "tests/ui/UiTestSupport.h"

#include <cmath>

#include "ui/animation/UIParticleSystem.h"

namespace UiTests {
namespace {

using Zeph::UIParticleSystem;

class UIParticleTest : public UiStage {
protected:
    void SetUp() override {
        // The base has to run first, because Register below needs the stage it builds.
        UiStage::SetUp();
        Engine::Prototypes::Register("UI/Test/Particle", [](Engine::SceneObject& root) {
            root.AddComponent<Engine::RectTransform>();
            auto* p = root.AddComponent<Zeph::UIParticle>();
            p->image = root.AddComponent<Engine::UI::Image>();
        });
        Engine::Prototypes::Register("UI/Test/ParticleSystem", [](Engine::SceneObject& root) {
            root.AddComponent<Engine::RectTransform>();
            root.AddComponent<UIParticleSystem>();
        });
        // The particle prototype must be registered before the pool fetches it as its prefab.
        auto* pool = Engine::SceneObject::Create("ParticlePool")->AddComponent<Zeph::UIParticlePool>();
        pool->prefab = Engine::Prototypes::Get("UI/Test/Particle");
        Register("ui_particle_system", "", Visibility::Ignore, "UI/Test/ParticleSystem", "ui://Fullscreen/Overlays.layer");
        Step();
    }
};

TEST_F(UIParticleTest, ParticlesFlyToTheWalletAndReturnToThePool) {
    EXPECT_EQ(UIParticleSystem::instance(), nullptr);
    auto handle = manager->Spawn("ui_particle_system");
    auto* system = UIParticleSystem::instance();
    ASSERT_NE(system, nullptr);
    // Ten particles over 0.5 s make one every 0.05 s.
    auto spawning = system->StartCoroutine(system->SpawnParticlesCoroutine(nullptr, 10, 0.5f, {0, 0, 0}, {300, 400, 0}));
    EXPECT_EQ(system->particles.size(), 1u) << "the first particle at once";
    RunFor(0.26f);
    // One at the start and five more by 0.25 s make 6; the tolerance allows for frame timing.
    EXPECT_NEAR(static_cast<double>(system->particles.size()), 6.0, 1.0) << "one every 0.05 s";
    RunFor(2.0f);
    EXPECT_TRUE(system->particles.empty());
    // All ten have landed and come back, so none was lost or returned twice.
    EXPECT_EQ(Zeph::UIParticlePool::Get()->itemsInPool(), 10);
    manager->DespawnHandle(handle);
    EXPECT_EQ(UIParticleSystem::instance(), nullptr);
}

TEST(UIParticlePathTest, HalfWavesCrossTheLineAndEndExactly) {
    UIParticleSystem::DOD_Particle p;
    p.initialPosition = {0, 0, 0};
    p.finalPosition = {100, 0, 0};
    p.routeVector = {100, 0, 0};
    p.distanceFromStartToEnd = 100;
    // Two half waves give sin(2 * pi * t) * 50: zero at t = 0.5 and the full 50 at t = 0.25.
    p.halfSinStrides = 2;
    p.sinMagnitude = 50;
    EXPECT_NEAR(UIParticleSystem::PositionAt(p, 0.5f).y, 0.0f, 1e-3f) << "two half waves cross the line at half way";
    EXPECT_GT(UIParticleSystem::PositionAt(p, 0.25f).y, 49.0f);
    EXPECT_NEAR(UIParticleSystem::PositionAt(p, 1.0f).x, 100.0f, 1e-3f);
    // The route vector still says 100, yet x stays 0 once the distance is zero. A single half wave
    // peaks half way, so y is 50.
    p.distanceFromStartToEnd = 0;
    p.halfSinStrides = 1;
    EXPECT_EQ(UIParticleSystem::PositionAt(p, 0.5f).x, 0.0f) << "no route: it swings along the up axis only";
    EXPECT_NEAR(UIParticleSystem::PositionAt(p, 0.5f).y, 50.0f, 1e-3f);
}

} // namespace
} // namespace UiTests
