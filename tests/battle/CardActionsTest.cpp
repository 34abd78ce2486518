// The card actions an animation carries and what a reaction leaves behind: a skill icon's pulse,
// the number style, an action bound to an animation's event, and the status loop after a
// reaction. On a field card of a paused battle.
#include <algorithm>
#include <cmath>

#include "battle/anim/CardAnimation.h"
#include "battle/field/CardFieldUI.h"
#include "cards/EnumText.h"
#include "cards/ui/CardUI.h"
#include "cards/ui/SkillWidget.h"
#include "combat/CombatInstance.h"
#include "core/events/VuEvents.h"
#include "engine/platform/Screen.h"
#include "battle/hud/CombatUI.h"
#include "tests/battle/BattleStage.h"
#include "tests/support/LogRecorder.h"
#include "ui/animation/SpineTools.h"

namespace BattleTests {
namespace {

using Zeph::CardAnimation;
using Zeph::CardFieldUI;
using Zeph::CardUI;

class CardActionsTest : public BattleStage {
protected:
    void SetUp() override {
        BattleStage::SetUp();
        ASSERT_TRUE(EnterMission("story_alley_b_m1"));
        Controller()->ToggleAutoPlay();
        // A home card with a skill, landed and standing still.
        ASSERT_TRUE(RunUntil([&] {
            auto* field = CardFieldUI::instance();
            if (!field) return false;
            for (const auto& ref : field->cards(Zeph::PlayerTeam::HomeTeam)) {
                auto* widget = ref.Get();
                auto* content = widget ? widget->draggableContent() : nullptr;
                if (widget && content && widget->instance() && widget->instance()->skillCount() > 0 && !widget->AttackAnimationRunning &&
                    std::hypot(content->anchoredPosition.x, content->anchoredPosition.y) < 0.5f) {
                    card = widget;
                    return true;
                }
            }
            return false;
        }, 20000));
        Hexling::Core::VuEvents::DispatchEvent("pauseCombat");
        RunFor(3.0f);   // the battle's own animations on the card run out
    }
    Zeph::Skills FirstSkill() const { return card->instance()->GetCardSkill(0).skillID; }
    CardUI* card = nullptr;
    TestSupport::LogRecorder log;
};

TEST_F(CardActionsTest, APulseGrowsTheSkillsIconAndShrinksItBack) {
    auto* icon = card->FindSkillWidget(FirstSkill(), 0);
    ASSERT_NE(icon, nullptr);
    std::string name = Zeph::EnumName(FirstSkill());
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_FLOAT_EQ(CardAnimation::PerformFXActionOnCard(*card, "PulseIcon" + name, {}), 0.6f) << "the name's case does not matter";
    RunFor(0.3f);
    const float grown = icon->sceneObject()->transform()->localScale.x;
    EXPECT_GE(grown, 1.9f);
    EXPECT_LE(grown, 2.25f);
    RunFor(1.0f);
    EXPECT_NEAR(icon->sceneObject()->transform()->localScale.x, 1.0f, 1e-3f) << "back to its size";

    struct Case {
        const char* command;
        const char* logged;   // a fragment of the error, or none
    };
    const Case failures[] = {{"PulseIconNoSuchSkill", "Could not parse NoSuchSkill"}, {"PulseIconnone", nullptr}};
    for (const auto& c : failures) {
        EXPECT_FLOAT_EQ(CardAnimation::PerformFXActionOnCard(*card, c.command, {}), 0.0f) << c.command;
        if (c.logged) {
            const auto errors = log.Texts(Hexling::Core::LogType::Error);
            EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(c.logged) != std::string::npos; })) << c.command;
        }
    }
    EXPECT_FLOAT_EQ(CardAnimation::PerformFXActionOnCard(*card, "PulseIcon" + name, {{"skillIndex", "9"}}), 0.0f) << "no skill in that slot";
}

TEST_F(CardActionsTest, ANumberStyleWaitsForTheAnimationsEventWhenItHasOne) {
    EXPECT_FLOAT_EQ(CardAnimation::PerformFXActionOnCard(*card, "NumberStyleGrowBeforeMinus", {}), 0.0f);
    EXPECT_EQ(card->numberStyle(), "NumberStyleGrowBeforeMinus") << "at once without an event";
    card->SetNumberAnimStyle("NumberStyleDefault");

    const std::string strike = "ME_ATTACK_CardAhead";
    auto* skeleton = card->SkelAnim();
    ASSERT_TRUE(ZephVulmar::SpineTools::HasTriggerInAnim(skeleton, strike, "Strike"));
    // As an animation body does: the strike plays, then its action waits for the event.
    skeleton->SetEnabled(true);
    card->TriggerAnimAndTrack(strike, 0.0f);
    const float seconds = CardAnimation::TriggerActionOnCard(*card, strike, "NumberStyleGrowBeforeMinus", "Strike", {});
    EXPECT_FLOAT_EQ(seconds, card->CalcAnimDuration(strike) + 1.0f);
    EXPECT_EQ(card->numberStyle(), "NumberStyleDefault") << "not before the event";
    const float at = ZephVulmar::SpineTools::ExtractTriggerTimesFromAnim(skeleton, strike, "Strike")->front();
    RunFor(at + 0.1f);
    EXPECT_EQ(card->numberStyle(), "NumberStyleGrowBeforeMinus") << "on the strike";

    card->SetNumberAnimStyle("NumberStyleDefault");
    EXPECT_FLOAT_EQ(CardAnimation::TriggerActionOnCard(*card, strike, "NumberStyleGrowBeforeMinus", "NoSuchEvent", {}), 0.0f);
    EXPECT_EQ(card->numberStyle(), "NumberStyleGrowBeforeMinus") << "an event the animation lacks: at once";
    const auto warnings = log.warnings();
    EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [](const std::string& w) {
        return w.find("on the 'NoSuchEvent' event, but anim 'ME_ATTACK_CardAhead' does not have that event") != std::string::npos;
    }));
}

TEST_F(CardActionsTest, AReactionWithAStatusLeavesItLoopingOneFrameBeforeItsEnd) {
    auto* skeleton = card->SkelAnim();
    ASSERT_TRUE(ZephVulmar::SpineTools::HasAnimation(skeleton, "REACT_Burn"));
    ASSERT_TRUE(ZephVulmar::SpineTools::HasAnimation(skeleton, "STATUS_Burn"));
    ASSERT_FALSE(ZephVulmar::SpineTools::HasAnimation(skeleton, "STATUS_Hit"));
    const auto holds = [&](const std::string& name) {
        return std::any_of(card->animLayers().begin(), card->animLayers().end(), [&](const auto& layer) { return layer.AnimName() == name; });
    };
    const auto react = [&](const std::string& name) {
        auto animation = Zeph::MakeCardAnimation<CardAnimation>(card->team(), card, [name] { return name; }, 1, -1.0f, Zeph::AnimActionID::None,
                                                                 std::string(), std::string(), std::string(), std::string(), std::string(),
                                                                 std::string(), -1, std::map<std::string, std::string>(), 0, "test");
        animation->Start(0.0f);
        return animation;
    };
    const float length = card->CalcAnimDuration("REACT_Burn");
    auto burn = react("REACT_Burn");
    RunFrames(2);
    EXPECT_TRUE(holds("STATUS_Burn")) << "the status's layer is taken with the reaction";
    ASSERT_TRUE(RunUntil([&] { return burn->hasFinished(); }, 600));
    RunFor(5.0f);
    EXPECT_TRUE(holds("STATUS_Burn")) << "and keeps looping after the reaction";
    EXPECT_GT(length, 1.0f / 30.0f);

    auto hit = react("REACT_Hit");
    ASSERT_TRUE(RunUntil([&] { return hit->hasFinished(); }, 600));
    EXPECT_FALSE(holds("STATUS_Hit")) << "no status of that name: no loop";
    EXPECT_FLOAT_EQ(card->draggableContent()->localScale.x, 1.0f) << "the card at its size after any body";
}

TEST_F(CardActionsTest, AParagonShiftDrawsTheStrikeAboveTheFieldAndPutsItsLayerBack) {
    const std::string name = "ME_ATTACK_Paragon";
    ASSERT_TRUE(ZephVulmar::SpineTools::HasAnimation(card->SkelAnim(), name));
    auto* hud = Controller()->combatUI.Get();
    ASSERT_TRUE(hud && hud->foregroundRoot.Get());
    auto shift = Zeph::MakeCardAnimation<CardAnimation>(card->team(), card, [name] { return name; }, 1, -1.0f, Zeph::AnimActionID::None,
                                                         std::string("ParagonShift"), std::string(), std::string(), std::string(), std::string(),
                                                         std::string(), -1, std::map<std::string, std::string>(), 0, "test");
    shift->Start(0.0f);
    RunFrames(2);
    const Zeph::AnimLayerInfo* layer = nullptr;
    for (const auto& candidate : card->animLayers())
        if (candidate.AnimName() == name) layer = &candidate;
    ASSERT_NE(layer, nullptr);
    auto* holder = layer->skelGraph->sceneObject()->transform()->parent();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->parent(), hud->foregroundRoot.Get()) << "drawn above the field";
    EXPECT_NEAR(holder->position().x, 0.3f * static_cast<float>(Engine::Screen::width()), 1.0f) << "at the shift's place";
    ASSERT_TRUE(RunUntil([&] { return shift->hasFinished(); }, 600));
    RunFrames(2);
    EXPECT_NE(holder->parent(), hud->foregroundRoot.Get()) << "back on its card";
    bool onCard = false;
    for (auto* at = holder->parent(); at != nullptr && !onCard; at = at->parent()) onCard = at == card->transform();
    EXPECT_TRUE(onCard) << "under the card's own objects";
}

}  // namespace
}  // namespace BattleTests
