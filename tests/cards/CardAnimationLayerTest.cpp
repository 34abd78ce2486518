// The card widget's animation side: the skeleton layers merged into a card, their allocation
// by priority, effects stopped with their end animations, shield actions, the death animation,
// delayed actions, and the haptic and camera-shake events keyed in the skeleton.

#include "cards/ui/CardUI.h"
#include "core/events/VuEvents.h"
#include "engine/anim/SkeletonGraphic.h"
#include "platform/device/Haptics.h"
#include "tests/cards/CardKitTestSupport.h"

namespace CardKitTests {
namespace {

using Zeph::AnimLayerInfo;
using Zeph::AnimationMode;
using Zeph::CardMode;
using Zeph::CardUI;

class CardAnimationLayerTest : public CardKitTest {
protected:
    CardUI* Battler() {
        auto* widget = Make();
        widget->Initialize<ClickPointerBehaviour>(Card("kit07"), AnimationMode::SpineAnims, CardMode::Combat, {}, false, false);
        return widget;
    }
    // Layers of the given kinds, each with a graphic of its own.
    std::vector<AnimLayerInfo> Layers(std::initializer_list<std::pair<bool, bool>> kinds) {
        std::vector<AnimLayerInfo> layers;
        for (const auto& [behind, child] : kinds) {
            AnimLayerInfo layer;
            layer.id = static_cast<int>(layers.size());
            layer.IsBehind = behind;
            layer.IsChildOfCard = child;
            layer.skelGraph = TestSupport::MakeRect(canvas, "Layer")->sceneObject()->AddComponent<Engine::SkeletonGraphic>();
            layers.push_back(layer);
        }
        return layers;
    }
};

TEST_F(CardAnimationLayerTest, ACardGetsItsLayersOnceAndKeepsItsBoneThroughThePool) {
    auto* widget = Battler();
    ASSERT_TRUE(widget->SkelAnim());
    EXPECT_FALSE(widget->SkelAnim()->enabled()) << "the card skeleton only times, it does not draw";
    ASSERT_TRUE(widget->AnimBone());
    EXPECT_EQ(widget->AnimBone()->sceneObject()->name(), "Cat_Card");
    int kinds[2][2] = {};
    for (const auto& layer : widget->animLayers()) ++kinds[layer.IsBehind][layer.IsChildOfCard];
    EXPECT_EQ(kinds[0][0], 2) << "front, on the card's root";
    EXPECT_EQ(kinds[1][0], 1) << "behind, on the root";
    EXPECT_EQ(kinds[0][1], 2) << "front status layers, on the card";
    EXPECT_EQ(kinds[1][1], 1) << "behind status layers";
    EXPECT_EQ(widget->sceneObject()->GetChild(0)->name(), "SpineRootBack") << "drawn behind everything";
    const auto count = widget->animLayers().size();
    // Pooled and initialised again: the same layers, and the bone found again.
    widget->OnEnterPool();
    widget->Initialize<ClickPointerBehaviour>(Card("kit08"), AnimationMode::SpineAnims, CardMode::Combat, {}, false, false);
    EXPECT_EQ(widget->animLayers().size(), count);
    EXPECT_TRUE(widget->AnimBone()) << "a reused widget still moves its attacks along its bone";
    EXPECT_TRUE(widget->SkelAnim());
}

// The names of an object's tree, depth first, so two widgets' layouts compare as text.
std::string Tree(const Engine::SceneObject& object) {
    std::string out = object.name() + (object.activeSelf() ? "(" : "[off](");
    for (const auto& child : object.children()) out += Tree(*child) + " ";
    return out + ")";
}

TEST_F(CardAnimationLayerTest, APoolThatPreloadsBuildsTheLayersBeforeTheFirstBattleBinding) {
    // The reference: a widget whose layers are built at its first battle binding.
    auto* built = Battler();
    std::vector<std::pair<bool, bool>> expected;
    for (const auto& layer : built->animLayers()) expected.emplace_back(layer.IsBehind, layer.IsChildOfCard);
    ASSERT_FALSE(expected.empty());

    auto* holder = TestSupport::MakeRect(canvas, "Pool")->sceneObject();
    auto* pool = holder->AddComponent<CardPool>();
    pool->prefab = Engine::Resources::Load<Engine::Prototype>(CardUI::TEMPLATE_PATH);
    pool->preloadPoolCount = 2;
    for (int frame = 0; frame < 4; ++frame) Step();
    ASSERT_EQ(pool->itemsInPool(), 2);
    CardUI* widget = pool->Pop();
    ASSERT_TRUE(widget);
    std::vector<std::pair<bool, bool>> ahead;
    for (const auto& layer : widget->animLayers()) ahead.emplace_back(layer.IsBehind, layer.IsChildOfCard);
    EXPECT_EQ(ahead, expected) << "made with the widget, before any card";
    ASSERT_TRUE(widget->AnimBone());
    for (const auto& layer : widget->animLayers()) EXPECT_FALSE(layer.skelGraph->enabled()) << "nothing draws until an animation plays";

    // Bound for battle, it keeps those layers and is laid out as one built at its binding.
    widget->sceneObject()->SetParent(canvas, false);
    const auto count = widget->animLayers().size();
    widget->Initialize<ClickPointerBehaviour>(Card("kit07"), AnimationMode::SpineAnims, CardMode::Combat, {}, false, false);
    EXPECT_EQ(widget->animLayers().size(), count);
    EXPECT_EQ(Tree(*widget->sceneObject()), Tree(*built->sceneObject()));
    EXPECT_EQ(widget->AnimBone()->sceneObject()->name(), "Cat_Card");
    ASSERT_TRUE(widget->SkelAnim());
    EXPECT_FALSE(widget->SkelAnim()->enabled());

    // A widget the pool makes on demand (past what it preloaded) builds them at its binding.
    pool->Pop();
    CardUI* late = pool->Pop();
    ASSERT_TRUE(late);
    EXPECT_TRUE(late->animLayers().empty());
    late->Initialize<ClickPointerBehaviour>(Card("kit08"), AnimationMode::SpineAnims, CardMode::Combat, {}, false, false);
    EXPECT_EQ(late->animLayers().size(), count);
}

TEST_F(CardAnimationLayerTest, AHigherPriorityPushesOutTheLowestAndAnimationsNeverRunTwice) {
    auto layers = Layers({{false, false}, {false, true}, {true, false}});
    std::optional<std::string> primary;
    auto* first = CardUI::AllocateAnimLayer(layers, "REACT_Hit", 10, "card", primary);
    ASSERT_EQ(first, &layers[0]);
    EXPECT_EQ(primary, "REACT_Hit");
    EXPECT_EQ(CardUI::AllocateAnimLayer(layers, "REACT_Hit", 99, "card", primary), nullptr) << "already playing";
    auto* second = CardUI::AllocateAnimLayer(layers, "ATTACK_CardAhead", 20, "card", primary);
    EXPECT_EQ(second, &layers[0]);
    EXPECT_EQ(layers[0].AnimName(), "ATTACK_CardAhead");
    EXPECT_TRUE(logs().Contains("Anim ATTACK_CardAhead is pushing out anim REACT_Hit because it is higher priority 20>10"));
    EXPECT_EQ(CardUI::AllocateAnimLayer(layers, "REACT_Land", 15, "card", primary), nullptr);
    EXPECT_TRUE(logs().Contains("WHAT! There isn't an available AnimLayer for REACT_Land on card"));
    EXPECT_TRUE(logs().Contains("ATTACK_CardAhead front root"));
    // A status goes to a child-of-card layer and is no primary animation; "Behind" to a behind layer.
    EXPECT_EQ(CardUI::AllocateAnimLayer(layers, "STATUS_Poison", 1, "card", primary), &layers[1]);
    EXPECT_FALSE(primary);
    EXPECT_EQ(CardUI::AllocateAnimLayer(layers, "BehindFX_Boost", 1, "card", primary), &layers[2]);
    EXPECT_FALSE(primary);
    std::vector<AnimLayerInfo> none;
    EXPECT_EQ(CardUI::AllocateAnimLayer(none, "REACT_Hit", 1, "card", primary), nullptr);
    EXPECT_TRUE(logs().Contains("AllocateAnimLayer called before mAnimLayers is initialized"));
}

TEST_F(CardAnimationLayerTest, StoppingAnEffectPlaysTheEndOfWhatWasShown) {
    auto* widget = Battler();
    ASSERT_TRUE(widget->AllocateAnimLayer("BehindFX_Boost", 5));
    EXPECT_EQ(widget->CalcReactionTimeRemaining(), 0.0f) << "a behind animation is no reaction";
    widget->StopFX("FX_Boost", Zeph::AnimActionID::None, true, Zeph::AnimHint{}, "");
    bool behindEnd = false, frontEnd = false;
    for (const auto& layer : widget->animLayers()) {
        behindEnd = behindEnd || layer.AnimName() == "BehindFX_Boost_End";
        frontEnd = frontEnd || layer.AnimName() == "FX_Boost_End";
    }
    EXPECT_TRUE(behindEnd);
    EXPECT_FALSE(frontEnd) << "only the layer that held the effect plays its end";
    RunFor(1.0f);
    for (const auto& layer : widget->animLayers()) EXPECT_NE(layer.AnimName(), "BehindFX_Boost_End") << "the end animation frees its layer";
    // A front reaction sets the reaction time to its length.
    ASSERT_TRUE(widget->AllocateAnimLayer("REACT_Hit", 20));
    EXPECT_FLOAT_EQ(widget->CalcReactionTimeRemaining(), widget->CalcAnimDuration("REACT_Hit"));
}

TEST_F(CardAnimationLayerTest, ShieldActionsShowAndHideTheShield) {
    auto* widget = Battler();
    widget->HandleAction(Zeph::AnimActionID::ShieldActivate);
    EXPECT_TRUE(widget->shieldRoot->activeSelf());
    widget->StopAnimAction(Zeph::AnimActionID::ShieldActivate, Zeph::AnimHint::SkillDamageDepleted);
    RunFor(0.5f);
    EXPECT_FALSE(widget->shieldRoot->activeSelf());
    EXPECT_EQ(widget->currentAnimName(), "REACT_Forcefield_Depleted") << "the depleted reaction plays after the delay";
    widget->HandleAction(Zeph::AnimActionID::ShieldActivate);
    widget->HandleAction(Zeph::AnimActionID::ShieldFailure);
    RunFrames(2);
    EXPECT_FALSE(widget->shieldRoot->activeSelf());
    widget->StopAnimAction(Zeph::AnimActionID::ShieldPenetrated, Zeph::AnimHint{});
    EXPECT_TRUE(logs().Contains("Unhandled case StopAnimAction(ShieldPenetrated)"));
    // The landing plays on the card itself after its flight when no battle runs the animation.
    const float landing = widget->PlayLandingAnim(0.3f);
    EXPECT_NEAR(landing, 0.3f + widget->CalcAnimDuration("REACT_Land") - catalogue->GetAnimInfo(Zeph::CombatAnimID::REACT_Land)->startTime, 1e-4f);
    RunFor(0.35f);
    EXPECT_EQ(widget->currentAnimName(), "REACT_Land");
    widget->OneFrameOffScreen();
    RunFrames(1);
    EXPECT_NEAR(widget->draggableContent()->position().x, 50000.0f, 1.0f);
}

TEST_F(CardAnimationLayerTest, DeathWaitsForTheReactionAndHappensOnce) {
    auto* widget = Battler();
    ASSERT_TRUE(widget->AllocateAnimLayer("REACT_Hit", 20));
    const float reaction = widget->CalcReactionTimeRemaining();
    ASSERT_GT(reaction, 0.55f);
    widget->PerformDeadAnim(0);
    widget->PerformDeadAnim(0);
    auto* visuals = widget->draggableContent()->sceneObject()->GetChild(0);
    RunFor(reaction - 0.05f);
    EXPECT_TRUE(visuals->activeSelf()) << "the reaction still runs: the card waits";
    RunFor(0.2f);
    EXPECT_FALSE(visuals->activeSelf());
    int deaths = 0;
    for (const auto& layer : widget->animLayers()) deaths += layer.AnimName() == "REACT_Death" ? 1 : 0;
    EXPECT_EQ(deaths, 1);
}

TEST_F(CardAnimationLayerTest, PendingDelayedActionsRunShortestFirstWhenPooled) {
    auto* widget = Battler();
    std::vector<float> order;
    for (float seconds : {1.0f, 0.2f, 0.5f}) widget->PerformActionInSeconds(seconds, [&order, seconds] { order.push_back(seconds); });
    widget->OnEnterPool();
    EXPECT_EQ(order, (std::vector<float>{0.2f, 0.5f, 1.0f}));
    // Left to run, each fires once when its time is up; one added by a callback waits a frame.
    order.clear();
    widget->PerformActionInSeconds(0.1f, [&] {
        order.push_back(0.1f);
        widget->PerformActionInSeconds(0.01f, [&] { order.push_back(0.01f); });
    });
    // One frame as long as the delay: it runs at once (0 left counts as due); the new one
    // has not lost that frame's time and waits for the next.
    Step(0.1f);
    EXPECT_EQ(order, std::vector<float>{0.1f});
    Step();
    EXPECT_EQ(order, (std::vector<float>{0.1f, 0.01f}));
    RunFrames(2);
    EXPECT_EQ(order, (std::vector<float>{0.1f, 0.01f})) << "each runs once";
    EXPECT_TRUE(widget->delayedActions().empty());
}

TEST_F(CardAnimationLayerTest, SkeletonEventsTapAndShakeByTheirTable) {
    struct Listener : Hexling::Core::IEventListener {} listener;
    std::vector<Hexling::Core::EventParamsInfo> shakes;
    Hexling::Core::VuEvents::RegisterEventListener("shakeCamera", listener, [&](Hexling::Core::EventParamsInfo info) { shakes.push_back(info); });
    struct Row {
        const char* event;
        long milliseconds;   // 0: no tap
        double amount;       // 0: no shake
    } rows[] = {{"Haptic1", 3, 0}, {"Haptic2", 6, 0}, {"Strike", 6, 0.35}, {"Haptic3", 10, 2}, {"BeforeStrike", 0, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.event);
        shakes.clear();
        Zeph::VuAndroidVibrator::lastVibrationMilliseconds = 0;
        CardUI::HandleSkeletonEvent(row.event);
        EXPECT_EQ(Zeph::VuAndroidVibrator::lastVibrationMilliseconds, row.milliseconds);
        ASSERT_EQ(shakes.size(), row.amount > 0 ? 1u : 0u);
        if (row.amount > 0) {
            EXPECT_DOUBLE_EQ(shakes[0].GetParameter<double>("amount", 0), row.amount);
        }
    }
}

}  // namespace
}  // namespace CardKitTests
