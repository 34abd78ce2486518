// A battle card's numbers in the battle core and what the sink is told of them: damage
// to zero (health, then death), changes that change nothing, attack writes, the reset, and
// the sickness countdown of a frozen card, the effects the end of the owner's turn takes off,
// the recount there of what other rules wrote without one, and the clean-up after it.

#include <gtest/gtest.h>

#include "tests/combat/BattleCoreFixture.h"

namespace CombatTest {
namespace {

using Zeph::BattleCore::Kind;
using Zeph::BattleCore::Ref;

class CardSink final : public QuietSink {
public:
    void OnCardHealthChanged(Ref card, int previous, const Zeph::BattleCore::HealthChange& change, const Battle& b) override {
        calls.push_back("health " + std::to_string(previous) + " " + std::to_string(b.card(card).health) + " " +
                        std::string(EnumName(change.type)));
    }
    void OnCardDied(Ref, const Battle&) override { calls.push_back("died"); }
    void OnCardAttackChanged(Ref card, int previous, const Battle& b) override {
        calls.push_back("attack " + std::to_string(previous) + " " + std::to_string(b.card(card).attack));
    }
    void OnCardSicknessChanged(Ref, const Battle&) override { calls.push_back("sickness"); }
    void OnCardEffectRemoved(Ref, Skills skill, Zeph::AnimHint, const Battle&) override {
        calls.push_back("removed " + std::string(EnumName(skill)));
    }
    std::vector<std::string> calls;
};

class CoreCardTest : public BattleCoreFixture<CardSink> {
protected:
    // One card of the home side, drawn (and so reset); the sink listens from then on.
    Ref Card(int health, int attack, int sickness = 0) {
        StartCore({MakeCard("a-1", CardTeam::KIT, health, attack, sickness)}, {}, {.sink = SinkAtStart::NotTold});
        const Ref card = access->Draw(0);
        access->SetSink(&sink);
        return card;
    }
};

TEST_F(CoreCardTest, DamageToZeroTellsHealthThenDeath) {
    const Ref card = Card(3, 1);
    access->Damage(card, 5);
    EXPECT_EQ(core->card(card).health, 0);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"health 3 0 Physical", "died"}));
}

TEST_F(CoreCardTest, NoChangeRaisesNothing) {
    const Ref card = Card(10, 1);
    access->Damage(card, 0);
    access->Damage(card, -4);  // heal at full health
    access->Card(card).health = 0;
    access->Damage(card, 2);  // damage at 0
    EXPECT_TRUE(sink.calls.empty());
}

TEST_F(CoreCardTest, AttackWriteClampsAndNotifiesOnChangeOnly) {
    const Ref card = Card(10, 3);
    access->SetAttack(card, -5);
    EXPECT_EQ(core->card(card).attack, 0);
    access->SetAttack(card, 0);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"attack 3 0"}));
}

TEST_F(CoreCardTest, ResetRestoresNumbersAndDropsEffectsAndMarksButKeepsCooldowns) {
    const Ref card = Card(10, 4);
    access->Damage(card, 6);
    access->Effect(card, Skills::Pierce, 2);
    access->Reapply(card, Skills::Burn);
    access->SetAttack(card, 9);  // after the effect's recount
    access->Card(card).hasCooldown[0] = true;
    access->Card(card).cooldown[0] = 2;
    sink.calls.clear();
    access->ResetCard(card);
    EXPECT_EQ(core->card(card).health, 10);
    EXPECT_EQ(core->card(card).attack, 4);
    EXPECT_TRUE(core->card(card).effects.empty());
    EXPECT_EQ(core->card(card).reapply[0], -1);
    EXPECT_EQ(core->card(card).cooldown[0], 2);
    // The heal to full and the attack back to its base are told as they change; a reset that
    // changes neither tells nothing.
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"health 4 10 Initialized", "attack 9 4"}));
    sink.calls.clear();
    access->ResetCard(card);
    EXPECT_TRUE(sink.calls.empty());
}

TEST_F(CoreCardTest, HealOnAnUndamagedCardChangesNothingButStillRecountsTheAttack) {
    const Ref card = Card(10, 3);
    access->Effect(card, Skills::Heal, 4, Zeph::BattleCore::kNoRef, Zeph::BattleCore::CastClass::Defense);
    EXPECT_EQ(core->card(card).health, 10);
    EXPECT_TRUE(sink.calls.empty());
    // An attack written past its strengths is recounted by the heal's landing as by any other.
    access->SetAttack(card, 9);
    access->Effect(card, Skills::HealAll, 4, Zeph::BattleCore::kNoRef, Zeph::BattleCore::CastClass::Defense);
    EXPECT_EQ(core->card(card).attack, 3);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"attack 3 9", "attack 9 3"}));
    // A damaged card is healed up to its health and told so.
    sink.calls.clear();
    access->Damage(card, 6);
    access->Effect(card, Skills::Heal, 4, Zeph::BattleCore::kNoRef, Zeph::BattleCore::CastClass::Defense);
    EXPECT_EQ(core->card(card).health, 8);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"health 10 4 Physical", "health 4 8 Heal"}));
}

TEST_F(CoreCardTest, CastsAndEntriesBeyondTheRoomAFreshBattleMakes) {
    // More shields than a fresh battle has room for casts and modifier entries: the room grows
    // and every strength still equals its entries.
    const Ref card = Card(10, 3);
    access->SetSink(nullptr);
    constexpr int kShields = 9000;
    for (int i = 0; i < kShields; ++i) access->Effect(card, Skills::ForcefieldSelf, 1, card);
    EXPECT_DOUBLE_EQ(core->Strength(Kind::forceField, card), kShields);
    EXPECT_EQ(static_cast<int>(core->card(card).effects.size()), kShields);
    EXPECT_TRUE(access->StrengthsMatchEntries());
}

TEST_F(CoreCardTest, FrozenCardKeepsItsSicknessAndZeroStillNotifies) {
    const Ref card = Card(10, 4, 2);
    access->AddStrength(Kind::icebeam, card, 1);
    access->ReduceSummoningSickness(card);
    EXPECT_EQ(core->card(card).sickness, 2);
    EXPECT_TRUE(sink.calls.empty());
    access->AddStrength(Kind::icebeam, card, -1);
    access->Card(card).sickness = 0;
    access->ReduceSummoningSickness(card);
    EXPECT_EQ(core->card(card).sickness, 0);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"sickness"}));
}

TEST_F(CoreCardTest, TurnEndTakesOffItsEffectsAndTellsThemAsCollectedLastFirst) {
    // Lasting to the turn's end: Boost, Weaken; lasting while re-applied: Slime, Burn (a burn
    // stays at the turn's end). With two marks due the slime is collected twice, and each
    // collected effect is told, last first, even the second slime already gone.
    const Ref card = Card(10, 4);
    for (const Skills skill : {Skills::Boost, Skills::Slime, Skills::Pierce, Skills::Burn, Skills::Weaken})
        access->Effect(card, skill, 1);
    access->Card(card).reapply = {0, -1, 0};
    sink.calls.clear();
    access->EndOfOwnersTurn(card);
    std::vector<Skills> left;
    for (const int cast : core->card(card).effects) left.push_back(access->CastSkill(cast));
    EXPECT_EQ(left, (std::vector<Skills>{Skills::Pierce, Skills::Burn}));
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"removed Slime", "removed Slime", "removed Weaken", "removed Boost"}));
    EXPECT_FALSE(core->CardHasEffect(card, Skills::Boost));
    EXPECT_TRUE(core->CardHasEffect(card, Skills::Burn));
    // Nothing left that goes at the turn's end: the next end takes nothing off.
    sink.calls.clear();
    access->EndOfOwnersTurn(card);
    EXPECT_EQ(core->card(card).effects.size(), 2u);
    EXPECT_TRUE(sink.calls.empty());
}

// The end of the owner's turn with nobody told of card changes: attack and silence written by
// a rule that does not recount them are recounted there, and the clean-up after it takes the
// dead of both sides off.
class CoreTurnEndTest : public BattleCoreFixture<> {
protected:
    void SetUp() override {
        StartCore({MakeCard("a-1", CardTeam::KIT, 10, 3), MakeCard("b-1", CardTeam::KIT, 10, 4)},
                  {MakeCard("c-1", CardTeam::KIT, 10, 2), MakeCard("d-1", CardTeam::KIT, 10, 2)}, {.sink = SinkAtStart::NotTold});
        a = access->Place(0);
        b = access->Place(0);
        foe = access->Place(1);
        EndHomeTurn();  // the cards as drawn, recounted
    }
    // One skill event of the foe on both home cards, performed.
    void CastOnBoth(Skills skill, Zeph::BattleCore::CastClass cls, Kind kind) {
        access->SkillEventOn(skill, 2, cls, kind, foe, a);
        access->Event().AddTarget(b);
        core->PerformEvent();
    }
    void EndHomeTurn() {
        access->SetTurn(PlayerTeam::HomeTeam);
        core->DamageOverTime();
    }
    Ref a = 0, b = 0, foe = 0;
};

TEST_F(CoreTurnEndTest, RenewedMarkBecomesDueAtItsOwnersTurnEndEachTimeItIsRenewed) {
    using Marks = std::array<std::int8_t, 3>;
    access->Reapply(a, Skills::Slime);
    EXPECT_EQ(core->card(a).reapply, (Marks{-1, -1, 1}));
    access->SetTurn(PlayerTeam::AwayTeam);  // the other side's turn end leaves it renewed
    core->DamageOverTime();
    EXPECT_EQ(core->card(a).reapply, (Marks{-1, -1, 1}));
    EndHomeTurn();
    EXPECT_EQ(core->card(a).reapply, (Marks{-1, -1, 0}));
    EndHomeTurn();  // a due mark stays due
    EXPECT_EQ(core->card(a).reapply, (Marks{-1, -1, 0}));
    // Renewed again after a turn end that found nothing renewed: due again at the next.
    access->Reapply(a, Skills::Burn);
    access->Reapply(a, Skills::Slime);
    EXPECT_EQ(core->card(a).reapply, (Marks{1, -1, 1}));
    EndHomeTurn();
    EXPECT_EQ(core->card(a).reapply, (Marks{0, -1, 0}));
    // A reset card renewed once more is made due like a fresh one.
    access->ResetCard(b);
    access->Reapply(b, Skills::RandomBurn);
    EndHomeTurn();
    EXPECT_EQ(core->card(b).reapply, (Marks{-1, 0, -1}));
}

TEST_F(CoreTurnEndTest, ALoneEffectGoesAtItsOwnersTurnEndWhenItLastsToItOrItsMarkIsDue) {
    // A boost lasts to the turn's end: it goes at the first, and its bits with it.
    const int attack = core->card(a).attack;
    access->Effect(a, Skills::Boost, 2);
    EndHomeTurn();
    EXPECT_TRUE(core->card(a).effects.empty());
    EXPECT_EQ(core->card(a).effectFlags, 0u);
    EXPECT_EQ(core->card(a).attack, attack);
    // A slime lasts while re-applied: its renewed mark keeps it, bits and all, at the first turn
    // end; at the next its mark is due and it goes.
    access->Effect(b, Skills::Slime, 1);
    const std::uint32_t slimeBits = core->card(b).effectFlags;
    EXPECT_NE(slimeBits, 0u);
    EndHomeTurn();
    ASSERT_EQ(core->card(b).effects.size(), 1u);
    EXPECT_EQ(core->card(b).effectFlags, slimeBits);
    EndHomeTurn();
    EXPECT_TRUE(core->card(b).effects.empty());
    EXPECT_EQ(core->card(b).effectFlags, 0u);
}

TEST_F(CoreTurnEndTest, SilenceOfAnInstantCastIsRecountedAtTheTurnsEnd) {
    // An instant cast's landing recounts the attack only: the silence it brings shows at the turn's end.
    CastOnBoth(Skills::Scratch, Zeph::BattleCore::CastClass::Special, Kind::silence);
    EXPECT_FALSE(core->card(a).silenced);
    EndHomeTurn();
    EXPECT_TRUE(core->card(a).silenced);
    EXPECT_TRUE(core->card(b).silenced);
}

TEST_F(CoreTurnEndTest, AnEffectStrippedFromOneCardLeavesTheOtherAtTheTurnsEnd) {
    // One lasting cast on both cards: stripping it from the first takes its strength off the
    // second too, whose attack (with nothing on it that goes at the turn's end) follows at the end.
    CastOnBoth(Skills::Pierce, Zeph::BattleCore::CastClass::Special, Kind::damage);
    ASSERT_EQ(core->card(b).attack, 6);
    EndHomeTurn();  // the buff stays
    access->Effect(a, Skills::Disenchant, 1, foe, Zeph::BattleCore::CastClass::Special);
    ASSERT_FALSE(core->CardHasEffect(a, Skills::Pierce));
    EXPECT_EQ(core->card(a).attack, 3);
    EXPECT_EQ(core->card(b).attack, 6);  // not recounted by the strip
    EndHomeTurn();
    EXPECT_EQ(core->card(b).attack, 4);
    EXPECT_TRUE(core->CardHasEffect(b, Skills::Pierce));
}

TEST_F(CoreTurnEndTest, TheTurnsStartCountsDownTheRunningCooldownsOfLiveCardsOncePerTurn) {
    // A slot's cooldown on one card, only the double attack's on the other: each counts down by
    // one at the owner's turn start, the slots without a running cooldown stay as they are.
    access->Card(a).hasCooldown[1] = true;
    access->Card(a).cooldown[1] = 2;
    access->Card(b).hasDoubleAttackCooldown = true;
    access->Card(b).doubleAttackCooldown = 1;
    access->SetTurn(PlayerTeam::HomeTeam);
    core->StepPlayerDraw();
    EXPECT_EQ(core->card(a).cooldown, (std::array<int, 3>{0, 1, 0}));
    EXPECT_EQ(core->card(a).doubleAttackCooldown, 0);
    EXPECT_EQ(core->card(b).cooldown, (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(core->card(b).doubleAttackCooldown, 0);
    core->StepPlayerDraw();  // the same turn: nothing more
    EXPECT_EQ(core->card(a).cooldown[1], 1);
    EXPECT_EQ(core->card(b).doubleAttackCooldown, 0);
    // The next turn's start, with the first card dead: only the live one counts down.
    access->Damage(a, 10);
    ASSERT_FALSE(core->CheckOutcome());
    core->StepPlayerDraw();
    EXPECT_EQ(core->card(a).cooldown[1], 1);
    EXPECT_EQ(core->card(b).doubleAttackCooldown, -1);
}

TEST_F(CoreTurnEndTest, TheTurnsStartCountsDownACooldownRunningAloneInAnySlotOrTheDoubleAttack) {
    // Each of the four cooldowns running alone (the others at rest): that one counts down at the
    // owner's turn start, the others stay as they are.
    for (int running = 0; running < 4; ++running) {
        SCOPED_TRACE(running);
        auto& card = access->Card(a);
        card.hasCooldown = {running == 0, running == 1, running == 2};
        card.hasDoubleAttackCooldown = running == 3;
        card.cooldown = {3, 3, 3};
        card.doubleAttackCooldown = 3;
        ASSERT_FALSE(core->CheckOutcome());  // a turn's end: the next start counts down
        access->SetTurn(PlayerTeam::HomeTeam);
        core->StepPlayerDraw();
        const auto expected = [running](int place) { return place == running ? 2 : 3; };
        EXPECT_EQ(core->card(a).cooldown, (std::array<int, 3>{expected(0), expected(1), expected(2)}));
        EXPECT_EQ(core->card(a).doubleAttackCooldown, expected(3));
    }
}

TEST_F(CoreTurnEndTest, ThePoisonAtTheTurnsEndAndTheDeadBeforeOrAfterItAllLeaveAtTheCleanUp) {
    // The home side's two cards in lane order: one dead already, the other poisoned (lethally or
    // not), in either order. The turn end tells whether the poison killed; the clean-up after it
    // takes off every dead card of the side.
    struct Case {
        bool deadFirst;
        int poison;
        bool died;
    };
    for (const Case c : {Case{true, 3, false}, Case{false, 3, false}, Case{true, 20, true}, Case{false, 20, true}}) {
        SCOPED_TRACE(testing::Message() << "dead first " << c.deadFirst << ", poison " << c.poison);
        SetUp();
        const Ref dead = c.deadFirst ? a : b;
        const Ref poisoned = c.deadFirst ? b : a;
        access->Damage(dead, 10);
        access->Effect(poisoned, Skills::Poison, c.poison, foe);
        ASSERT_TRUE(core->CardHasEffect(poisoned, Skills::Poison));
        access->SetTurn(PlayerTeam::HomeTeam);
        EXPECT_EQ(core->DamageOverTime(), c.died);
        EXPECT_EQ(core->card(poisoned).health, c.died ? 0 : 10 - c.poison);
        core->EndTurn();
        core->StepRoundCleanup();
        const auto& field = core->side(0).field;
        EXPECT_EQ(std::vector<Ref>(field.items.begin(), field.items.begin() + field.count),
                  c.died ? std::vector<Ref>{} : std::vector<Ref>{poisoned});
    }
}

TEST_F(CoreTurnEndTest, TheCleanUpAfterTheTurnsEndTakesOffTheDeadOfBothSides) {
    // A foe killed during the home turn and a home card killed by it: both leave at the clean-up
    // that follows the home turn's end; the live home card stays.
    access->Damage(foe, 10);
    access->Damage(a, 10);
    EndHomeTurn();
    core->EndTurn();
    core->StepRoundCleanup();
    EXPECT_EQ(core->side(0).field.count, 1);
    EXPECT_EQ(core->side(0).field[0], b);
    EXPECT_TRUE(core->side(1).field.empty());
    // With no dead card on the home side, the foe's side is still looked at.
    const Ref next = access->Place(1);
    access->Damage(next, 10);
    EndHomeTurn();
    core->EndTurn();
    core->StepRoundCleanup();
    EXPECT_TRUE(core->side(1).field.empty());
    EXPECT_EQ(core->side(0).field.count, 1);
}

}  // namespace
}  // namespace CombatTest
