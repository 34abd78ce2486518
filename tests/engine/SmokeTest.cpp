/*
 * Checks the basic frame loop: a component added before three simulated frames is updated once in
 * each, and the frame counter agrees.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "tests/support/EngineTest.h"

namespace {

class Counter : public Engine::Behaviour {
public:
    int updates = 0;
protected:
    void Update() override { ++updates; }
};

class EngineSmoke : public TestSupport::EngineTest {};

TEST_F(EngineSmoke, RunsFramesAndUpdates) {
    auto* o = Engine::SceneObject::Create("A");
    auto* c = o->AddComponent<Counter>();
    RunFrames(3);
    EXPECT_EQ(c->updates, 3);
    EXPECT_EQ(Engine::Time::frameCount(), 3);
}

} // namespace
