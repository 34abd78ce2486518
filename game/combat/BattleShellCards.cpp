// The battle cards' observers (the card widgets) told what the core changes on a card, at
// the moment the rule changes it and with what the engine's cards tell: health with its
// damage type and the last frame's value, deaths, attack, the sickness countdown, silence,
// status icons, effects taken off, the inspire mark, and the cooldowns shown.

#include <string>

#include "cards/CombatAnimInfo.h"
#include "combat/CombatServices.h"
#include "combat/BattleShell.h"
#include "combat/battlecore/BattleTexts.h"

namespace Zeph {

CombatCardInstance* BattleShell::WatchedCard(BattleCore::Ref card) const {
    if (m_unshownRest) return nullptr;
    CombatCardInstance* shown = CardOf(card);
    return shown && !shown->cardObservers().empty() ? shown : nullptr;
}

void BattleShell::ShowHealthChange(BattleCore::Ref ref, int previous, const BattleCore::HealthChange& change) {
    CombatCardInstance* card = WatchedCard(ref);
    if (!card) return;
    card->m_health = previous;
    card->StampHealth();
    card->m_health = m_core.card(ref).health;
    card->NotifyObservers([&](ICardObserver& o) { o.OnHealthChanged(*card, previous, card->m_healthLastTick, change.type); });
}

void BattleShell::ShowDeath(BattleCore::Ref ref) {
    if (CombatCardInstance* card = WatchedCard(ref)) card->NotifyObservers([&](ICardObserver& o) { o.OnDied(*card); });
}

void BattleShell::OnCardAttackChanged(BattleCore::Ref ref, int previous, const BattleCore::Battle&) {
    CombatCardInstance* card = WatchedCard(ref);
    if (!card) return;
    // Told even when the stored value stays (an attack asked below zero stays at zero).
    card->m_attack = previous;
    card->StampAttack();
    card->m_attack = m_core.card(ref).attack;
    card->NotifyObservers([&](ICardObserver& o) { o.OnAttackChanged(*card, card->m_attackLastTick, previous); });
}

void BattleShell::OnCardSicknessChanged(BattleCore::Ref ref, const BattleCore::Battle&) {
    CombatCardInstance* card = WatchedCard(ref);
    if (!card) return;
    card->m_summoningSickness = m_core.card(ref).sickness;
    card->NotifyObservers([&](ICardObserver& o) { o.OnSummoningSicknessChanged(*card); });
}

void BattleShell::OnCardSilenceChanged(BattleCore::Ref ref, bool silenced, const BattleCore::Battle&) {
    CombatCardInstance* card = WatchedCard(ref);
    if (!card) return;
    card->m_silenced = silenced;
    card->NotifyObservers([&](ICardObserver& o) { o.OnSilencedStatusChanged(*card, silenced); });
}

void BattleShell::OnCardStatusIcon(BattleCore::Ref ref, Skills skill, int amount, const BattleCore::Battle&) {
    CombatCardInstance* card = WatchedCard(ref);
    if (!card) return;
    if (const auto icon = BattleCore::StatusIconName(m_kept->SkillDefinition(skill)))
        card->NotifyObservers([&](ICardObserver& o) { o.StatusIcon(*icon, amount, true); });
}

void BattleShell::OnCardEffectRemoved(BattleCore::Ref ref, Skills skill, AnimHint hint, const BattleCore::Battle&) {
    CombatCardInstance* card = WatchedCard(ref);
    if (!card) return;
    const CombatAnimInfo* poisoned = skill == Skills::Poison ? m_kept->AnimInfo(CombatAnimID::REACT_Poisoned) : nullptr;
    if (const auto text = BattleCore::StopEffect(m_kept->SkillDefinition(skill), skill, poisoned))
        card->NotifyObservers([&](ICardObserver& o) { o.StopFX(text->fx, text->action, true, hint, text->statusIcon); });
}

void BattleShell::OnCardHasSkill(BattleCore::Ref ref, Skills skill, bool has, const BattleCore::Battle&) {
    if (CombatCardInstance* card = WatchedCard(ref)) card->NotifyObservers([&](ICardObserver& o) { o.HasSkill(skill, has); });
}

std::vector<CombatReactionPair> BattleShell::PredictAttack(CombatCardInstance& attacker, CombatCardInstance& defender) {
    using BattleCore::Kind;
    const BattleCore::Ref a = RefOf(&attacker);
    const BattleCore::Ref d = RefOf(&defender);
    if (a == BattleCore::kNoRef || d == BattleCore::kNoRef) return {};
    // As the battle's own prediction: the defender shows its silence recounted.
    defender.setSilenced(m_core.Strength(Kind::silence, d) > 0);
    const bool frozen = m_core.Strength(Kind::icebeam, d) > 0;
    const bool poisoned = m_core.CardHasEffect(d, Skills::Poison) || m_core.CardHasEffect(d, Skills::RandomPoison);
    const TargetMark marks = (frozen ? TargetMark::Frozen : TargetMark::None) | (poisoned ? TargetMark::Poisoned : TargetMark::None);
    return CombatCardInstance::CombatSimulation(attacker, defender, m_core.card(d).health, m_core.Strength(Kind::bulletProof, d),
                                                m_core.Strength(Kind::forceField, d), marks, m_core.Strength(Kind::pierce, a),
                                                &CombatCardInstance::CalcCombatSimulationSortOrder);
}

// Each slot skill against its own cooldown (the double attack's is its own), as the cards
// show them at the turn's start and while the turn's phases run.
void BattleShell::RefreshCooldowns() {
    const BattleCore::RefList& field = m_core.side(m_core.turn() == PlayerTeam::AwayTeam ? 1 : 0).field;
    for (int i = 0; i < field.count; ++i) {
        CombatCardInstance* card = WatchedCard(field[i]);
        if (!card) continue;
        const BattleCore::CardState& state = m_core.card(field[i]);
        card->ForEachSlotSkill([&](int slot, const CardSkill& skill) {
            const bool doubleAttack = skill.skillID == Skills::DoubleAttack;
            const std::size_t index = static_cast<std::size_t>(slot);
            if (doubleAttack ? !state.hasDoubleAttackCooldown : (index >= state.hasCooldown.size() || !state.hasCooldown[index]))
                return;
            const int value = doubleAttack ? state.doubleAttackCooldown : state.cooldown[index];
            card->NotifyObservers([&](ICardObserver& o) { o.OnSkillCooldownChanged(skill.skillID, value, true); });
        });
    }
}

}  // namespace Zeph
