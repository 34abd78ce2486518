/*
 * Checks how animation curves evaluate and how the animator moves through its states. The curve
 * tests use the builders and the JSON reader directly, while the animator tests share a fixture
 * that puts an animator and a recording component on one scene object. Time is pushed by hand
 * through Advance, which takes transitions and hands events to the recorder; only the end of the
 * last test lets engine frames drive it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "tests/support/EngineTest.h"

namespace {

using Engine::AnimationCurve;

TEST(AnimationCurve, EvaluatesBetweenAndBeyondItsKeys) {
    const auto linear = AnimationCurve::Linear(0, 0, 2, 10);
    // The ease follows 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625, and at 0.5 exactly
    // half.
    const auto ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    auto looped = AnimationCurve::Linear(0, 0, 1, 1);
    looped.wrapMode = Engine::CurveWrapMode::Loop;
    auto pingPong = AnimationCurve::Linear(0, 0, 1, 1);
    pingPong.wrapMode = Engine::CurveWrapMode::PingPong;
    struct Case { const AnimationCurve* curve; float time; float expected; };
    // Outside its keys the linear curve holds its end values. Looping wraps negative times as
    // well, so -0.25 reads as 0.75. Ping-pong runs backwards on the second pass (1.25 gives 0.75)
    // and forwards again on the third (2.5 gives 0.5).
    const Case cases[] = {
        {&linear, 1.0f, 5.0f}, {&linear, -1.0f, 0.0f}, {&linear, 3.0f, 10.0f},
        {&ease, 0.5f, 0.5f}, {&ease, 0.25f, 0.15625f},          // slow start: below the straight line
        {&looped, 1.25f, 0.25f}, {&looped, -0.25f, 0.75f},
        {&pingPong, 1.25f, 0.75f}, {&pingPong, 2.5f, 0.5f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.time), c.expected, 1e-4) << c.time;
}

TEST(AnimationCurve, ReadsJsonAndSurvivesBadDocuments) {
    Engine::LogCapture logs;
    const auto curve = AnimationCurve::FromJson(nlohmann::json::parse(
        R"({"keys": [{"time": 1, "value": 4}, {"time": 0, "value": 2}, {"value": 9}], "wrapMode": "Clamp"})"));
    ASSERT_EQ(curve.length(), 2);                  // sorted, the key without a time dropped
    EXPECT_FLOAT_EQ(curve.keys().front().value, 2);
    EXPECT_FLOAT_EQ(curve.Evaluate(5), 4);
    // A document that is not an object yields an empty curve and a logged error, and an empty
    // curve evaluates to 0.
    EXPECT_EQ(AnimationCurve::FromJson(nlohmann::json::parse("[1, 2]")).length(), 0);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "needs a \"keys\" list"));
}

struct Journal : Engine::Behaviour, Engine::IAnimationEventReceiver {
    std::vector<std::string> calls;
    bool HandleAnimationEvent(const std::string& function, const Engine::AnimationEvent& e) override {
        // Returning false reports the event as unhandled, which is what makes "Nobody" raise its
        // warning.
        if (function != "OnHit" && function != "OnLand") return false;
        calls.push_back(function + ":" + e.stringParameter);
        return true;
    }
};

class AnimatorRun : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Transitions without a trigger are taken when their state ends, and "Any" matches
        // whichever state is current. The one to the undeclared "Nowhere" is dropped on loading,
        // so nothing leads out of Stunned.
        controller = Engine::AnimatorController::FromJson(nlohmann::json::parse(R"({
            "defaultState": "Idle",
            "states": [
              {"name": "Idle", "duration": 1.0, "loop": true},
              {"name": "Attack", "duration": 0.5,
               "events": [{"time": 0.2, "function": "OnHit", "string": "a"}, {"time": 0.5, "function": "OnLand", "string": "b"},
                          {"time": 0.3, "function": "Nobody"}]},
              {"name": "Recover", "duration": 0.25},
              {"name": "Stunned", "duration": 0}
            ],
            "transitions": [
              {"from": "Idle", "to": "Attack", "trigger": "attack", "exitTime": 0.5},
              {"from": "Attack", "to": "Recover"},
              {"from": "Recover", "to": "Idle"},
              {"from": "Any", "to": "Stunned", "trigger": "stun"},
              {"from": "Stunned", "to": "Nowhere"}
            ]})"), "Cat");
        auto* o = Engine::SceneObject::Create("Cat");
        journal = o->AddComponent<Journal>();
        animator = o->AddComponent<Engine::Animator>();
        animator->SetController(controller);
    }
    std::shared_ptr<Engine::AnimatorController> controller;
    Engine::Animator* animator = nullptr;
    Journal* journal = nullptr;
};

TEST_F(AnimatorRun, TriggersWaitForTheirExitTimeAndStatesEndIntoTheNext) {
    EXPECT_TRUE(logs().Contains("dropping the transition \"Stunned\" -> \"Nowhere\""));
    EXPECT_TRUE(animator->IsInState("Idle"));
    animator->SetTrigger("attack");
    animator->Advance(0.4f);
    EXPECT_TRUE(animator->IsInState("Idle"));          // exit time 0.5 not reached
    animator->Advance(0.2f);
    EXPECT_TRUE(animator->IsInState("Attack"));
    EXPECT_FALSE(animator->IsTriggerSet("attack"));    // consumed
    // The triggered change left Attack at time 0; the 0.1 s past the exit time was not carried
    // over. A state that runs out does carry its remainder, so these 0.6 s are 0.5 of Attack and
    // 0.1 of Recover.
    animator->Advance(0.6f);                           // Attack ends, Recover runs 0.1 s of its 0.25
    EXPECT_TRUE(animator->IsInState("Recover"));
    EXPECT_NEAR(animator->stateTime(), 0.1f, 1e-4);
    animator->Advance(0.2f);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorRun, EventsFireOnceAtTheirTimesAcrossFrames) {
    animator->Play("Attack");
    // 60 frames per second through the state: each event exactly once, in time order, the end event included.
    for (int i = 0; i < 30 && animator->IsInState("Attack"); ++i) {
        const auto before = journal->calls.size();
        const float t0 = animator->stateTime();
        animator->Advance(1.0f / 60.0f);
        // 0.2 s is the border between the 12th and 13th steps of 1/60 s, so both ends of the range
        // are inclusive. The size check skips later steps, where OnHit is still the last entry.
        if (journal->calls.size() > before && journal->calls.back() == "OnHit:a") {
            EXPECT_LE(t0, 0.2f);
            EXPECT_GE(t0 + 1.0f / 60.0f, 0.2f);
        }
    }
    EXPECT_EQ(journal->calls, (std::vector<std::string>{"OnHit:a", "OnLand:b"}));
    EXPECT_EQ(logs().Count(Engine::LogLevel::Warning, "handles the event \"Nobody\""), 1u);
}

TEST_F(AnimatorRun, AnyStateTriggersAndPlayByName) {
    animator->Play("Recover");
    animator->SetTrigger("stun");
    animator->Advance(0.01f);
    EXPECT_TRUE(animator->IsInState("Stunned"));
    animator->Play("Missing");
    EXPECT_TRUE(animator->IsInState("Stunned"));
    EXPECT_TRUE(logs().Contains(Engine::LogLevel::Error, "No state \"Missing\""));
    // The second argument is where in the state to start. Thirty frames then add about 0.5 s,
    // bringing the 1 s Idle to the end of its pass.
    animator->Play("Idle", 0.5f);
    EXPECT_NEAR(animator->stateTime(), 0.5f, 1e-5);
    // Driven by the engine's frames, the animator advances by the frame time.
    RunFrames(30);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_NEAR(animator->normalizedTime(), 1.0f, 0.02f);
}

} // namespace
