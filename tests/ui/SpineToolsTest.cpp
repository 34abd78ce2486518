#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/EngineTest.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/animation/SpineTools.h"
#include "ui/tween/GOTweakerKinds.h"

namespace UiTests {
namespace {

using ZephVulmar::SpineTools;

class SpineToolsTest : public TestSupport::EngineTest {
protected:
    Engine::SkeletonAnimation* MakeCat() {
        auto data = Engine::SkeletonData::FromJson(nlohmann::json::parse(R"({
          "bones": [{"name": "root"}],
          "slots": [{"name": "body", "bone": "root"}],
          "events": {"swipe": {}, "land": {}},
          "animations": {
            "attack": {"duration": 1.25, "events": [{"time": 0.5, "name": "swipe"}, {"time": 0.75, "name": "land"},
                                                    {"time": 1.0, "name": "swipe"}]},
            "idle": {"duration": 2.0}
          }})"), "Cat");
        auto* object = Engine::SceneObject::Create("Cat");
        auto* anim = object->AddComponent<Engine::SkeletonAnimation>();
        anim->Initialize(data);
        return anim;
    }
};

TEST_F(SpineToolsTest, LooksUpAnimationsAndTheirEventKeys) {
    auto* cat = MakeCat();
    EXPECT_TRUE(SpineTools::HasAnimation(cat, "attack"));
    EXPECT_FALSE(SpineTools::HasAnimation(nullptr, "attack"));
    EXPECT_EQ(SpineTools::CountTriggersInAnim(cat, "attack", "swipe"), 2);
    EXPECT_EQ(SpineTools::ExtractTriggerTimesFromAnim(cat, "attack", "swipe"), (std::vector<float>{0.5f, 1.0f}));
    EXPECT_FALSE(SpineTools::ExtractTriggerTimesFromAnim(cat, "idle", "swipe").has_value());
    EXPECT_EQ(SpineTools::ExtractTriggerNamesFromAnim(cat, "attack"), (std::vector<std::string>{"swipe", "land"}));
    EXPECT_EQ(SpineTools::ExtractAllTriggersFromAnim(cat, "attack")[3], "0.75");
    EXPECT_EQ(SpineTools::CalcAnimDuration(cat, "attack"), 1.25f);
    EXPECT_EQ(SpineTools::CalcAnimDuration(cat, "dance"), 0.0f);
    EXPECT_EQ(SpineTools::FindAnimationNames(cat).size(), 2u);
    EXPECT_EQ(SpineTools::FindSkelAnim(cat->sceneObject(), -1), cat);
}

TEST_F(SpineToolsTest, TriggerPlaysThenFollowsUpAndReportsCompletion) {
    auto* cat = MakeCat();
    int completions = 0;
    SpineTools::TriggerAnim(cat->sceneObject(), "attack", false, "idle", [&](Engine::TrackEntry&) { ++completions; }, true,
                            ZephVulmar::SpineTargetBehaviour::Animation, 0.1f);
    EXPECT_EQ(cat->state().GetCurrent(0)->animationName(), "attack");
    RunFor(1.4f);
    EXPECT_GE(completions, 1);
    EXPECT_EQ(cat->state().GetCurrent(0)->animationName(), "idle");
    SpineTools::StopAnimation(cat);
    EXPECT_EQ(cat->state().GetCurrent(0)->animationName(), "<empty>");
}

TEST_F(SpineToolsTest, AnimationLayerDefersItsStop) {
    auto* cat = MakeCat();
    Zeph::AnimLayerInfo layer;
    layer.skelGraph = cat;
    cat->state().SetAnimation(0, "idle", true);
    layer.Allocate("idle", 2, "");
    EXPECT_FALSE(layer.IsAvailable());
    layer.MakeAvailable("", false);
    EXPECT_TRUE(layer.IsAvailable());
    EXPECT_EQ(cat->state().GetCurrent(0)->animationName(), "idle") << "the stop waits";
    layer.Allocate("attack", 1, "");
    EXPECT_EQ(cat->state().GetCurrent(0)->animationName(), "<empty>") << "the deferred stop runs first";
}

TEST_F(SpineToolsTest, TweensTriggerAnimationsAndChangeLayersAfterTheirDelay) {
    auto* cat = MakeCat();
    Engine::SceneObject::Create("Shadow", cat->sceneObject())->AddComponent<Engine::SpriteRenderer>();
    Zeph::GOTweaker::TriggerAnimInSeconds(cat->sceneObject(), 0.1f, "attack", false, "idle", nullptr, 0.0f, true, 1);
    Zeph::GOTweaker::ChangeLayerInSeconds(cat->sceneObject(), 0.2f, "Front", 5, 2);
    auto* tweaker = Zeph::GOTweaker::GetTweaker(cat->sceneObject());
    RunFor(0.15f);
    EXPECT_EQ(cat->state().GetCurrent(0)->animationName(), "attack");
    EXPECT_EQ(tweaker->activeTweenCount(), 2) << "waiting for the attack to end";
    RunFor(0.2f);
    EXPECT_EQ(cat->sceneObject()->GetChild(0)->GetComponent<Engine::SpriteRenderer>()->sortingLayerName, "Front");
    RunFor(1.3f);
    EXPECT_EQ(tweaker->activeTweenCount(), 0);
    Zeph::GOTweaker::SetAnimSpeed(cat->sceneObject(), 2.0f);
    EXPECT_EQ(cat->state().GetCurrent(0)->timeScale, 2.0f);
}

} // namespace
} // namespace UiTests
