// The card hint of a hesitating player: after the tuned wait in real time the finger drags the
// hand card the standard AI would play straight up, until the battle moves on or the hints are
// turned off; the hint never moves the battle's own random draws.
#include "battle/hud/CombatCardHintOverlay.h"
#include "battle/hud/CombatUI.h"
#include "cards/ui/CardUI.h"
#include "combat/CombatInstance.h"
#include "combat/PlayerInstance.h"
#include "core/events/VuEvents.h"
#include "engine/frame/Time.h"
#include "engine/scene/RectTransform.h"
#include "tests/battle/BattleStage.h"

namespace BattleTests {
namespace {

using Zeph::CombatCardHintOverlay;

constexpr const char* kHint = "UIRoot/Fullscreen/Overlays/ui_combat_card_hint_overlay";

class CardHintTest : public BattleStage {
protected:
    void SetUp() override {
        BattleStage::SetUp();
        Retune({{"combatHintWaitDuration", "1.5"}, {"combatHintScreenDistance", "240"}, {"combatHintMoveDuration", "0.5"},
                {"combatHintHoldDuration", "0.5"}});
        ASSERT_TRUE(EnterMission("story_alley_b_m1"));
        auto* object = ui().Find(kHint);
        ASSERT_NE(object, nullptr) << "the battle spawned the hint with the profile's hints on";
        overlay = object->GetComponent<CombatCardHintOverlay>();
        ASSERT_NE(overlay, nullptr);
        battle = Controller()->combatInstance();
        ASSERT_TRUE(RunUntil([&] { return Waiting(); }, 3000)) << "the battle waits for the player's card";
    }
    bool Waiting() const {
        return battle->phase() == Zeph::CombatPhase::WaitingForCard && battle->turn() == Zeph::PlayerTeam::HomeTeam &&
               !battle->homeTeam()->handCards().empty();
    }
    // The centre of the hand widget showing `card`, in the world; none when no widget shows it.
    std::optional<Engine::Vector3> CentreOf(const Zeph::CombatCardPtr& card) {
        for (const auto& widget : Controller()->combatUI->handCards()) {
            auto* w = widget.Get();
            if (w == nullptr || w->instance().get() != card.get()) continue;
            auto* rect = dynamic_cast<Engine::RectTransform*>(w->sceneObject()->transform());
            const auto scale = overlay->transform()->lossyScale();
            return rect->position() + Engine::Vector3{rect->size().x * (0.5f - rect->pivot.x) * scale.x,
                                                      rect->size().y * (0.5f - rect->pivot.y) * scale.y, 0.0f};
        }
        return std::nullopt;
    }
    CombatCardHintOverlay* overlay = nullptr;
    Zeph::CombatInstance* battle = nullptr;
    Hexling::Core::Math::VuFixedResultRandomizer fixed;   // outlives the overlay
};

TEST_F(CardHintTest, AfterTheWaitInRealTimeTheFingerDragsTheAIsCardStraightUp) {
    // The deal is random and may tie the standard AI's every criterion, leaving the pick to its
    // randomizer: the hint's AI and the one below draw the same fixed first index.
    fixed.valueDouble = 0.0;
    overlay->hintAI->randomizer = &fixed;
    Engine::Time::SetTimeScale(3.0f);   // a faster battle does not shorten the wait
    RunFrames(84);                      // 1.4 s of real time
    ASSERT_TRUE(Waiting());
    EXPECT_FALSE(overlay->isAnimatingDrag) << "still within the wait";
    RunFrames(12);
    ASSERT_TRUE(overlay->isAnimatingDrag) << "the wait is over";
    EXPECT_FLOAT_EQ(overlay->timeSinceLastAction, 0.0f) << "the timer starts over with the finger";

    const auto& hand = battle->homeTeam()->handCards();
    Zeph::StandardAI ai;
    ai.randomizer = &fixed;
    const auto choice = ai.PlayCard(hand, battle->homeTeam()->fieldCards(), battle->awayTeam()->fieldCards());
    const auto centre = CentreOf(choice);
    ASSERT_TRUE(centre);
    const auto picked = overlay->PickCardToHint();
    ASSERT_TRUE(picked);
    EXPECT_NEAR(overlay->startWorldPosition.x, centre->x, 0.5f);
    EXPECT_NEAR(overlay->startWorldPosition.y, centre->y, 0.5f);
    const auto up = overlay->stopWorldPosition - overlay->startWorldPosition;
    EXPECT_FLOAT_EQ(up.x, 0.0f) << "straight up";
    EXPECT_NEAR(up.y, 240.0f * overlay->transform()->lossyScale().y, 0.01f);
    EXPECT_FLOAT_EQ(overlay->startDuration, 0.0f);
    EXPECT_FLOAT_EQ(overlay->moveDuration, 0.5f);
    EXPECT_FLOAT_EQ(overlay->finishDuration, 0.5f);
    EXPECT_TRUE(overlay->lerpTransform->sceneObject()->activeSelf()) << "the finger shows";
    Engine::Time::SetTimeScale(1.0f);
}

TEST_F(CardHintTest, TurningTheHintsOffStopsTheFingerAtOnceUntilTheyAreBackOn) {
    RunFrames(100);
    ASSERT_TRUE(overlay->isAnimatingDrag);
    Hexling::Core::VuEvents::DispatchEvent(CombatCardHintOverlay::EVENT_DISABLE_COMBAT_CARD_HINTS);
    EXPECT_FALSE(overlay->isAnimatingDrag) << "stopped at once";
    EXPECT_FALSE(overlay->lerpTransform->sceneObject()->activeSelf());
    RunFrames(200);
    EXPECT_FALSE(overlay->isAnimatingDrag) << "and kept away";
    Hexling::Core::VuEvents::DispatchEvent(CombatCardHintOverlay::EVENT_ENABLE_COMBAT_CARD_HINTS);
    RunFrames(80);
    EXPECT_FALSE(overlay->isAnimatingDrag) << "the wait starts over";
    RunFrames(20);
    EXPECT_TRUE(overlay->isAnimatingDrag);
}

TEST_F(CardHintTest, PlayingOnEndsTheHintAndTheEndOfBattleTakesItAway) {
    RunFrames(100);
    ASSERT_TRUE(overlay->isAnimatingDrag);
    Controller()->ToggleAutoPlay();   // the battle moves on: the hint goes at once
    ASSERT_TRUE(RunUntil([&] { return !Waiting(); }, 600));
    Step();
    EXPECT_FALSE(overlay->isAnimatingDrag);
    EXPECT_FALSE(overlay->lerpTransform->sceneObject()->activeSelf());
    ASSERT_TRUE(RunToOutcome());
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kHint) == nullptr; }, 120)) << "the end of battle takes the hint away";
}

}  // namespace
}  // namespace BattleTests
