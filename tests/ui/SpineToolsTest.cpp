/*
 * Exercises the SpineTools helpers, together with AnimLayerInfo and the GOTweaker tweens that
 * build on them, against tiny skeletons parsed from inline JSON. A test triggers an animation,
 * moves the engine clock with RunFor, then reads the current entry of track 0, the listener counts
 * or the log. Expected values follow from the key times and durations in MakeCat, so changing that
 * data shifts the waits and counts in the tests. The world skeleton and the UI skeleton go through
 * parallel overloads, and both are checked.
 */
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
    // Adds "attack", 1.25 s long with swipe at 0.5, land at 0.75 and swipe again at 1.0, and
    // "idle", 2.0 s long without events. The repeated swipe lets tests tell counting keys from
    // listing distinct names. Every call creates a new object named "Cat".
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
    // Exact float comparison works here because 0.5, 1.0 and, below, 1.25 are all representable in
    // binary without rounding.
    EXPECT_EQ(SpineTools::ExtractTriggerTimesFromAnim(cat, "attack", "swipe"), (std::vector<float>{0.5f, 1.0f}));
    // An animation without a matching key gives no value at all, not an empty list.
    EXPECT_FALSE(SpineTools::ExtractTriggerTimesFromAnim(cat, "idle", "swipe").has_value());
    // Names are listed once, in order of first appearance: the keys swipe, land, swipe give swipe,
    // land.
    EXPECT_EQ(SpineTools::ExtractTriggerNamesFromAnim(cat, "attack"), (std::vector<std::string>{"swipe", "land"}));
    // The index fits a flat list of name and time strings in key order: swipe, 0.5, land, 0.75.
    EXPECT_EQ(SpineTools::ExtractAllTriggersFromAnim(cat, "attack")[3], "0.75");
    EXPECT_EQ(SpineTools::CalcAnimDuration(cat, "attack"), 1.25f);
    // An unknown animation name gives a duration of zero.
    EXPECT_EQ(SpineTools::CalcAnimDuration(cat, "dance"), 0.0f);
    EXPECT_EQ(SpineTools::FindAnimationNames(cat).size(), 2u);
    EXPECT_EQ(SpineTools::FindSkelAnim(cat->sceneObject(), -1), cat);
}

TEST_F(SpineToolsTest, TriggerPlaysThenFollowsUpAndReportsCompletion) {
    auto* cat = MakeCat();
    int completions = 0;
    // The skeleton is found through its scene object here. The last argument is the blend time,
    // and "idle" is the follow-up once the unlooped attack ends.
    SpineTools::TriggerAnim(cat->sceneObject(), "attack", false, "idle", [&](Engine::TrackEntry&) { ++completions; }, true,
                            ZephVulmar::SpineTargetBehaviour::Animation, 0.1f);
    EXPECT_EQ(cat->state().GetCurrent(0)->animationName(), "attack");
    // 1.4 s is past the attack's 1.25 s, so idle has taken over, and too short for idle's own 2.0
    // s to run out.
    RunFor(1.4f);
    EXPECT_GE(completions, 1);
    EXPECT_EQ(cat->state().GetCurrent(0)->animationName(), "idle");
    SpineTools::StopAnimation(cat);
    // Stopping leaves Spine's empty animation on the track rather than no entry, so GetCurrent(0)
    // can still be read.
    EXPECT_EQ(cat->state().GetCurrent(0)->animationName(), "<empty>");
}

TEST_F(SpineToolsTest, EventListenersAreListsAndBlendTimesReachTheState) {
    auto* cat = MakeCat();
    std::vector<std::string> heard;
    // The returned id is the key for removing this one listener later.
    const auto first = SpineTools::AddEventHandlerToSkelAnim(cat, [&](Engine::TrackEntry&, const Engine::SkeletonEvent& e) { heard.push_back("a:" + e.data->name); });
    SpineTools::AddEventHandlerToSkelAnim(cat, [&](Engine::TrackEntry&, const Engine::SkeletonEvent& e) { heard.push_back("b:" + e.data->name); });
    SpineTools::TriggerAnim(cat, "attack", -1.0f, false, "", nullptr, false, 0.0f);
    // 0.6 s passes the swipe at 0.5 but not the land at 0.75, so one key has fired for two
    // listeners.
    RunFor(0.6f);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:swipe", "b:swipe"})) << "both listeners hear the key, in the order added";
    SpineTools::RemoveEventHandlerFromSkelAnim(cat, first);
    // The clock is now at 0.8 s: land at 0.75 has fired, the second swipe at 1.0 has not. With the
    // first listener removed, the list is a:swipe, b:swipe, b:land.
    RunFor(0.2f);
    EXPECT_EQ(heard.back(), "b:land");
    EXPECT_EQ(heard.size(), 3u);
    SpineTools::SetEventHandlerToSkelAnim(cat, [&](Engine::TrackEntry&, const Engine::SkeletonEvent& e) { heard.push_back("c:" + e.data->name); });
    EXPECT_EQ(cat->state().eventListenerCount(), 1u) << "set replaces every listener";

    // A listener only for skeletons that have one of the events at all.
    auto* plain = Engine::SceneObject::Create("Plain")->AddComponent<Engine::SkeletonAnimation>();
    plain->Initialize(Engine::SkeletonData::FromJson(nlohmann::json::parse(R"({"bones": [{"name": "root"}], "animations": {"idle": {"duration": 1}}})"), "Plain"));
    // Zero is the answer when no listener was added, so a real id is never zero in these checks.
    EXPECT_EQ(SpineTools::AddEventHandlerToSkelAnimIfEvent(plain, {"swipe"}, [](Engine::TrackEntry&, const Engine::SkeletonEvent&) {}), 0u);
    // One known name is enough: no animation has "jump", but attack has "land". The count of two
    // below is this listener plus the "c" one.
    EXPECT_NE(SpineTools::AddEventHandlerToSkelAnimIfEvent(cat, {"jump", "land"}, [](Engine::TrackEntry&, const Engine::SkeletonEvent&) {}), 0u);
    EXPECT_EQ(cat->state().eventListenerCount(), 2u) << "added once although two animations match";

    // The blend asked for when one animation replaces another.
    SpineTools::TriggerAnim(cat, "idle", -1.0f, true, "", nullptr, false, 0.3f);
    // The attack was only 0.8 s into its 1.25 s, so idle replaces a running animation and there is
    // something to blend from.
    EXPECT_FLOAT_EQ(cat->state().GetCurrent(0)->mixDuration, 0.3f);
}

TEST_F(SpineToolsTest, CompletionListenersAccumulateAndLoopsQueueNothing) {
    auto* cat = MakeCat();
    int completions = 0;
    auto done = [&](Engine::TrackEntry&) { ++completions; };
    SpineTools::TriggerAnim(cat, "idle", -1.0f, true, "attack", done, false, 0.0f);
    // 2.1 s completes one full 2.0 s loop of idle, so a completion listener, had one been
    // attached, would already have been called.
    RunFor(2.1f);
    EXPECT_EQ(completions, 0) << "a looping animation neither queues the follow-up nor listens for completion";
    EXPECT_EQ(cat->state().GetCurrent(0)->animationName(), "idle");
    SpineTools::TriggerAnim(cat, "attack", -1.0f, false, "", done, false, 0.0f);
    // Triggered again before any time passes, so the 1.3 s below hold a single completion at 1.25
    // s. The count of two comes from the listener being registered twice.
    SpineTools::TriggerAnim(cat, "attack", -1.0f, false, "", done, false, 0.0f);
    RunFor(1.3f);
    EXPECT_EQ(completions, 2) << "triggering twice with one listener calls it twice per completion";
}

TEST_F(SpineToolsTest, FindWarnsOnSeveralSkeletonsAndMaterialsChangeAlphaAndColour) {
    auto* cat = MakeCat();
    // The second skeleton sits on a child, which shows that the search covers descendants. It is
    // never initialized, which the last check of this test relies on.
    auto* second = Engine::SceneObject::Create("Tail", cat->sceneObject())->AddComponent<Engine::SkeletonAnimation>();
    // Index -1 asks for the one skeleton there should be: with several it warns and still returns
    // the first. An explicit index out of range is an error and returns null.
    EXPECT_EQ(SpineTools::FindSkelAnim(cat->sceneObject(), -1), cat);
    EXPECT_TRUE(logs().Contains(Engine::LogLevel::Warning, "FindSkelAnim called on Cat that has 2 skelAnims, not 1"));
    EXPECT_EQ(SpineTools::FindSkelAnim(cat->sceneObject(), 5), nullptr);
    EXPECT_TRUE(logs().Contains(Engine::LogLevel::Error, "FindSkelAnim called on Cat with index 5 that has 2 skelAnims"));

    SpineTools::SetSkeletonAnimationMaterialAlpha(cat, 0.5f);
    EXPECT_TRUE(logs().Contains(Engine::LogLevel::Error, "Cat does not have any materials"));
    SpineTools::SaturateSkeletonMaterial(cat, false);
    EXPECT_FALSE(SpineTools::SkeletonSaturateState(cat));
    // After this, a colour or saturation change made through one skeleton can be read through the
    // other.
    second->material = cat->material;   // shared
    SpineTools::SetSkeletonMaterialAlpha(cat->sceneObject(), ZephVulmar::SpineTargetBehaviour::Animation, 0.25f);
    EXPECT_FLOAT_EQ(second->material->GetColor("_Color")->a, 0.25f);
    SpineTools::SaturateSkeletonMaterial(cat, true);
    EXPECT_TRUE(SpineTools::SkeletonSaturateState(second));

    // Text that is already there is returned unchanged. Both nullopt and an empty string make the
    // function describe the current animation instead.
    EXPECT_EQ(SpineTools::OnGUI_Events(std::string("kept"), cat), "kept");
    SpineTools::TriggerAnim(cat, "attack", -1.0f, true, "", nullptr, false, 0.0f);
    EXPECT_EQ(SpineTools::OnGUI_Events(std::nullopt, cat), "attack has events 'swipe' and 'land'");
    SpineTools::TriggerAnim(cat, "idle", -1.0f, true, "", nullptr, false, 0.0f);
    EXPECT_EQ(SpineTools::OnGUI_Events(std::string(), cat), "idle has no events");
    // Nothing was ever played on this skeleton, so there is no animation to describe and no text.
    EXPECT_FALSE(SpineTools::OnGUI_Events(std::nullopt, second).has_value());
}

TEST_F(SpineToolsTest, AnimationLayerDefersItsStop) {
    auto* cat = Engine::SceneObject::Create("Layer")->AddComponent<Engine::SkeletonGraphic>();
    cat->Initialize(MakeCat()->skeleton().sharedData());
    Zeph::AnimLayerInfo layer;
    layer.skelGraph = cat;
    // Played directly on the state, because Allocate claims the layer without starting an
    // animation, as the last check shows.
    cat->state().SetAnimation(0, "idle", true);
    layer.Allocate("idle", 2, "");
    EXPECT_FALSE(layer.IsAvailable());
    // The layer is free for the next user at once, while the stop of the old animation stays
    // pending until the next Allocate.
    layer.MakeAvailable("", false);
    EXPECT_TRUE(layer.IsAvailable());
    EXPECT_EQ(cat->state().GetCurrent(0)->animationName(), "idle") << "the stop waits";
    layer.Allocate("attack", 1, "");
    EXPECT_EQ(cat->state().GetCurrent(0)->animationName(), "<empty>") << "the deferred stop runs first";
}

TEST_F(SpineToolsTest, TweensTriggerAnimationsAndChangeLayersAfterTheirDelay) {
    auto* cat = MakeCat();
    // The sprite is on a child, so the layer change, asked for on the parent, has to reach
    // descendants.
    Engine::SceneObject::Create("Shadow", cat->sceneObject())->AddComponent<Engine::SpriteRenderer>();
    Zeph::GOTweaker::TriggerAnimInSeconds(cat->sceneObject(), 0.1f, "attack", false, "idle", nullptr, 0.0f, true, 1);
    Zeph::GOTweaker::ChangeLayerInSeconds(cat->sceneObject(), 0.2f, "Front", 5, 2);
    auto* tweaker = Zeph::GOTweaker::GetTweaker(cat->sceneObject());
    // At 0.15 s the trigger tween is past its 0.1 s delay but still active, and the layer tween is
    // waiting for 0.2 s, which makes two.
    RunFor(0.15f);
    EXPECT_EQ(cat->state().GetCurrent(0)->animationName(), "attack");
    EXPECT_EQ(tweaker->activeTweenCount(), 2) << "waiting for the attack to end";
    RunFor(0.2f);
    EXPECT_EQ(cat->sceneObject()->GetChild(0)->GetComponent<Engine::SpriteRenderer>()->sortingLayerName, "Front");
    // The clock reaches 1.65 s. The attack began at about 0.1 s and ends near 1.35 s, so both
    // tweens are finished.
    RunFor(1.3f);
    EXPECT_EQ(tweaker->activeTweenCount(), 0);
    Zeph::GOTweaker::SetAnimSpeed(cat->sceneObject(), 2.0f);
    EXPECT_EQ(cat->state().GetCurrent(0)->timeScale, 2.0f);
}

TEST_F(SpineToolsTest, TheUiFormPlaysBlendsAndReportsLikeTheWorldForm) {
    auto* holder = Engine::SceneObject::Create("Popup");
    EXPECT_EQ(SpineTools::FindSkelGraph(holder, -1), nullptr);
    EXPECT_TRUE(logs().Contains(Engine::LogLevel::Error, "FindSkelGraph called on Popup that has 0 skeGraphs, not 1"));
    auto* graph = Engine::SceneObject::Create("Paragon", holder)->AddComponent<Engine::SkeletonGraphic>();
    graph->Initialize(MakeCat()->skeleton().sharedData());
    ASSERT_EQ(SpineTools::FindSkelGraph(holder, -1), graph);
    EXPECT_EQ(SpineTools::CalcAnimDuration(graph, "attack"), 1.25f);
    EXPECT_EQ(SpineTools::FindAnimationNames(graph).size(), 2u);

    int completions = 0;
    SpineTools::TriggerAnim(holder, "attack", false, "idle", [&](Engine::TrackEntry&) { ++completions; }, false,
                            ZephVulmar::SpineTargetBehaviour::Graphic, 0.2f);
    EXPECT_EQ(graph->state().GetCurrent(0)->animationName(), "attack");
    RunFor(1.4f);
    // Exactly one: the attack completes at 1.25 s, and idle, started then, would need 2.0 s more
    // to complete.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(graph->state().GetCurrent(0)->animationName(), "idle");
    // Idle is still on the track, so this trigger has an animation to blend from, and the blend is
    // logged with both names.
    SpineTools::TriggerAnim(graph, "attack", -1.0f, false, "", nullptr, false, 0.2f);
    EXPECT_TRUE(logs().Contains("Mixing from 'idle' to 'attack'"));
    EXPECT_FLOAT_EQ(graph->state().GetCurrent(0)->mixDuration, 0.2f);

    SpineTools::SetSkeletonMaterialAlpha(holder, ZephVulmar::SpineTargetBehaviour::Graphic, 0.4f);
    EXPECT_FLOAT_EQ(graph->material->GetColor("_Color")->a, 0.4f);
    // The cast names the UI overload, which a bare nullptr could not do. A null skeleton is logged
    // as an error and otherwise tolerated.
    SpineTools::TriggerAnim(static_cast<Engine::SkeletonGraphic*>(nullptr), "attack", -1.0f, false, "", nullptr, false, 0.0f);
    EXPECT_TRUE(logs().Contains(Engine::LogLevel::Error, "TriggerAnim called with NULL skelAnim"));
}

} // namespace
} // namespace UiTests
