#pragma once

// Test access to the battle core: cards placed straight on the fields, effects and
// strengths set directly, single rules run on them.

#include <memory>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "combat/battlecore/Battle.h"

namespace Zeph::BattleCore {

// Sets up cards and effects in a battle core directly and runs single rules on them.
class BattleTestAccess {
public:
    explicit BattleTestAccess(Battle& battle) : b(battle) {}
    // Draws the side's next card and puts it on its field, ready to act; the home side moves.
    Ref Place(int side, int sickness = 0) {
        b.m_turn = side == 0 ? PlayerTeam::HomeTeam : PlayerTeam::AwayTeam;
        b.m_phase = CombatPhase::WaitingForCard;
        b.DrawCard(side);
        const Ref card = b.m_sides[static_cast<std::size_t>(side)].hand.back();
        EXPECT_TRUE(b.PlayCard(side, card));
        b.m_cards[card].sickness = sickness;
        b.m_turn = PlayerTeam::HomeTeam;
        b.m_phase = CombatPhase::Combat;
        return card;
    }
    // A cast of the skill lying on the target (cast by a card, or by the home paragon).
    // A paragon caster's cast is made as the paragon makes it.
    int Effect(Ref target, Skills skill, int intensity, Ref caster = kNoRef, CastClass cls = CastClass::Special) {
        const SlotSkill slot{.id = skill, .team = CardTeam::None, .hasTeam = false, .intensity = intensity};
        const int cast = b.MakeCast(slot, caster, cls);
        b.CastArrivesOn(target, cast);
        return cast;
    }
    void AddStrength(Kind kind, Ref card, double value) { b.m_sums[card][static_cast<std::size_t>(kind)] += value; }
    void Attack(Ref attacker, Ref defender) {
        b.m_followUpCount = b.m_followUpNext = 0;
        b.AttackCard(attacker, defender);
        while (b.PerformFollowUp()) {
        }
    }
    int FollowUpsOfAttack(Ref attacker, Ref defender) {
        b.m_followUpCount = b.m_followUpNext = 0;
        b.AttackCard(attacker, defender);
        return b.m_followUpCount;
    }
    bool PerformFollowUp() { return b.PerformFollowUp(); }
    void RunCombat() {
        b.m_phase = CombatPhase::Combat;
        b.RunPhaseStream();
    }
    void Damage(Ref card, int amount) {
        b.m_cleanSide = -1;
        b.ApplyDamageTo(card, amount, DamageType::Physical, Skills::none);
    }
    bool TakeDamageOverTime(Ref card) { return b.DamageOverTimeOf(card); }
    int CanCardAttack(Ref card) { return b.AttacksNow(card); }
    CardState& Card(Ref card) {
        b.m_cleanSide = -1;  // a health written here is looked for at the next clean-up
        return b.m_cards[card];
    }
    bool HasEffect(Ref card, Skills skill) const { return b.CardHasEffect(card, skill); }
    void RunBeforeCombat(IEventRunListener* listener = nullptr) {
        b.m_phase = CombatPhase::BeforeCombat;
        b.RunPhaseStream(listener);
    }
    void SetTurn(PlayerTeam team) { b.m_turn = team; }
    // More shuffles of the side's deck (one by default), drawn from the given randomizer (the inline
    // path when it is of exactly the system class, as at the start); the battle's own randomizer afterwards.
    void Shuffle(int side, Hexling::Core::Math::IRandomizer& randomizer, int times = 1) {
        Hexling::Core::Math::IRandomizer* const kept = b.m_randomizer;
        Hexling::Core::Math::VuSystemRandomizer* const keptSystem = b.m_system;
        b.m_randomizer = &randomizer;
        b.m_system = typeid(randomizer) == typeid(Hexling::Core::Math::VuSystemRandomizer)
                         ? static_cast<Hexling::Core::Math::VuSystemRandomizer*>(&randomizer)
                         : nullptr;
        b.Shuffle(b.m_sides[static_cast<std::size_t>(side)].deck, times);
        b.m_randomizer = kept;
        b.m_system = keptSystem;
    }
    // A paragon's cast of one skill (the side to move), of a team's cards or any: the event it makes, if any.
    bool ParagonCast(Skills skill, int intensity, int slot = 0, CardTeam team = CardTeam::None) {
        const SlotSkill cast{.id = skill, .team = team, .hasTeam = team != CardTeam::None, .intensity = intensity};
        return b.ParagonSkillBranch(cast, b.m_turn == PlayerTeam::AwayTeam ? 1 : 0, slot);
    }
    EventRecord& Event() { return b.m_event; }
    // A skill event of a card's cast aimed at the targets, as the cast frame makes it.
    void SkillEventOn(Skills skill, int intensity, CastClass cls, Kind kind, Ref caster, Ref target) {
        const SlotSkill slot{.id = skill, .team = CardTeam::None, .hasTeam = false, .intensity = intensity};
        const int cast = b.MakeCast(slot, caster, cls);
        EventRecord event;
        b.BuildSkillEvent(slot, 0, cast, kind, caster, event);
        event.AddTarget(target);
        b.m_event = event;
    }
    void Validate() { b.ValidateEvent(); }
    void PerformSkill() { b.PerformEvent(); }  // the skill event's landing on its targets
    // The side's top card into its hand (reset); none from an empty deck.
    Ref Draw(int side) {
        const int before = b.m_sides[static_cast<std::size_t>(side)].hand.count;
        b.DrawCard(side);
        const auto& hand = b.m_sides[static_cast<std::size_t>(side)].hand;
        return hand.count > before ? hand.back() : kNoRef;
    }
    bool PlayFromHand(int side, Ref card) {
        b.m_turn = side == 0 ? PlayerTeam::HomeTeam : PlayerTeam::AwayTeam;
        b.m_phase = CombatPhase::WaitingForCard;
        const bool played = b.PlayCard(side, card);
        b.m_turn = PlayerTeam::HomeTeam;
        b.m_phase = CombatPhase::Combat;
        return played;
    }
    void RemoveDeadCards(int side) { b.RemoveDeadCards(side); }
    Ref RandomFieldCard(int side, CardTeam team) { return b.RandomFieldCard(side, team); }
    int TeamCardsRequired() const { return b.m_tables.teamCardsRequired; }  // as the battle's tables hold it
    void SetAI(int side, AIType ai) { b.m_sides[static_cast<std::size_t>(side)].ai = ai; }
    void SetParagonHealth(int side, int health) { b.m_sides[static_cast<std::size_t>(side)].paragon.health = health; }
    void SetPhase(CombatPhase phase) { b.SetPhase(phase); }
    void SetAttack(Ref card, int value) { b.WriteAttack(card, value); }
    void ResetCard(Ref card) { b.ResetCard(card); }
    void Reapply(Ref card, Skills skill) { b.Reapply(card, skill); }
    void EndOfOwnersTurn(Ref card) { b.RemoveEndOfTurnSkills(card); }  // what the turn's end takes off the card
    Skills CastSkill(int cast) const { return b.m_casts[static_cast<std::size_t>(cast)].skillId(); }
    void ReduceSummoningSickness(Ref card) { b.CountDownSickness(card); }
    void SetSink(IBattleSink* sink) { b.SetSink(sink); }
    // Whether every card's running strength of every kind equals the sum of the live entries
    // of every cast, added cast by cast.
    bool StrengthsMatchEntries() const {
        std::array<std::array<double, kKinds>, kMaxCards> sums{};
        for (int c = 0; c < b.m_castCount; ++c)
            for (int i = b.m_casts[static_cast<std::size_t>(c)].firstModifier; i >= 0; i = b.m_modifiers[static_cast<std::size_t>(i)].next) {
                const ModifierEntry& e = b.m_modifiers[static_cast<std::size_t>(i)];
                sums[e.card][static_cast<std::size_t>(e.kind)] += e.flat;
            }
        for (int card = 0; card < b.m_cardCount; ++card)
            for (int kind = 0; kind < kKinds; ++kind)
                if (sums[static_cast<std::size_t>(card)][static_cast<std::size_t>(kind)] !=
                    b.m_sums[static_cast<std::size_t>(card)][static_cast<std::size_t>(kind)])
                    return false;
        return true;
    }

    // The card's level swapped for a copy whose slots carry no cast route (as a slot made
    // outside the tables' card levels): its casts then take the route of each skill's id.
    void ClearCastRoutes(Ref card) {
        auto copy = std::make_unique<CardLevel>(*b.m_cards[card].def);
        for (SlotSkill& slot : copy->slots) slot.route = CastRoute::ById;
        b.m_cards[card].def = copy.get();
        m_levels.push_back(std::move(copy));
    }

private:
    Battle& b;
    std::vector<std::unique_ptr<CardLevel>> m_levels;  // the copies ClearCastRoutes made
};

}  // namespace Zeph::BattleCore
