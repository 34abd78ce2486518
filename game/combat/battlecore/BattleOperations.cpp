// The battle core's rules one at a time, for a caller between two steps (Battle.h, "between
// steps"): a card's numbers and effects, casts and their modifier entries, attacks, picks. Each
// is the rule the steps run, on the same cards, casts and strengths, telling the sink as the
// steps do; the walk's own event and follow-ups are left as they were.
//
// Sections: a card's numbers and effects; casts and modifier entries; attacks; picks.

#include <algorithm>
#include <bit>

#include "combat/battlecore/BattleInline.h"

namespace Zeph::BattleCore {

// --- a card's numbers and effects -----------------------------------------------------------------

void Battle::ApplyDamageTo(Ref card, int damage, DamageType type, Skills skillSource) {
    if (card >= kMaxCards) return;
    m_cleanSide = -1;  // a card may die here: the next clean-up looks at both fields
    ApplyDamage(card, damage, type, skillSource);
}

CardState& Battle::cardToWrite(Ref card) {
    m_cleanSide = -1;  // a health written here is looked for at the next clean-up
    return m_cards[card];
}

void Battle::WriteAttack(Ref card, int value) {
    if (card < kMaxCards) SetAttack(card, value);
}

void Battle::CountDownSickness(Ref card) {
    if (card < kMaxCards) ReduceSummoningSickness(card);
}

void Battle::RemoveStartOfTurnEffectsOf(Ref card) {
    if (card < kMaxCards) RemoveStartOfTurnSkills(card);
}

void Battle::RemoveEndOfTurnEffectsOf(Ref card) {
    if (card < kMaxCards) RemoveEndOfTurnSkills(card);
}

bool Battle::DamageOverTimeOf(Ref card) {
    if (card >= kMaxCards) return false;
    m_cleanSide = -1;
    return TakeDamageOverTime(card);
}

void Battle::ReduceStealthOf(Ref card) {
    if (card < kMaxCards) ReduceInvisibilityCounter(card);
}

void Battle::RenewMark(Ref card, Skills skill) {
    if (card < kMaxCards) Reapply(card, skill);
}

// Every mark present becomes due (an absent one stays absent).
void Battle::MarksDue(Ref card) {
    if (card >= kMaxCards) return;
    CardState& state = m_cards[card];
    for (auto& mark : state.reapply) mark = std::min<std::int8_t>(mark, 0);
    state.marksRenewed = false;
}

void Battle::TakeEffectsOff(Ref card, const int* casts, int count, AnimHint hint) {
    if (card < kMaxCards && count > 0) RemoveEffects(card, casts, count, hint);
}

void Battle::TakeEffectEntriesOut(Ref card, bool buffsOnly) {
    if (card >= kMaxCards) return;
    for (const int e : m_cards[card].effects)
        if (!buffsOnly || m_casts[static_cast<std::size_t>(e)].type == SkillType::Buff) RemoveCast(e);
}

// --- casts and modifier entries ---------------------------------------------------------------------

int Battle::MakeCast(const SlotSkill& skill, Ref caster, CastClass cls) {
    return IsParagonRef(caster) ? NewParagonCast(skill, caster, cls) : NewCast(skill, caster, cls);
}

void Battle::SetCastIntensity(int cast, int intensity) {
    if (cast >= 0 && cast < m_castCount) m_casts[static_cast<std::size_t>(cast)].intensity = intensity;
}

void Battle::CastArrivesOn(Ref card, int cast) {
    if (card < kMaxCards && cast >= 0 && cast < m_castCount) AddSkillsCastedOnMe(card, cast);
}

void Battle::ActivateInstantOn(Ref card, int cast) {
    if (card < kMaxCards && cast >= 0 && cast < m_castCount && m_cards[card].health >= 1) ActivateInstantSkills(card, cast);
}

int Battle::TargetsOfCast(int cast, bool isParagon, std::array<Ref, kMaxTargets>& targets) {
    if (cast < 0 || cast >= m_castCount) return 0;
    EventRecord found;
    if (!TargetsOf(cast, isParagon, found)) return 0;
    std::copy_n(found.targets.begin(), found.targetCount, targets.begin());
    return found.targetCount;
}

void Battle::TakeCastOut(int cast) {
    if (cast >= 0 && cast < m_castCount) RemoveCast(cast);
}

// An entry of a cast joins the front of its list, as the rules make them; one of no cast is on
// no list (taken out only by RemoveEntry, or with a cast that adopts it).
int Battle::AddEntry(Kind kind, Ref card, double flat, int cast) {
    if (card >= kMaxCards) return -1;
    if (cast >= 0 && cast < m_castCount) {
        AddModifier(cast, kind, card, flat);
        return m_casts[static_cast<std::size_t>(cast)].firstModifier;
    }
    if (m_modifierCount == m_modifierRoom) GrowModifiers();
    const int index = m_modifierCount++;
    m_modifiers[static_cast<std::size_t>(index)] = ModifierEntry{flat, -1, kind, card};
    double& sum = m_sums[card][static_cast<std::size_t>(kind)];
    sum = sum + flat;
    return index;
}

// The entry stays where it is, with nothing left to take out: a cast's list walked later passes it by.
void Battle::RemoveEntry(int entry) {
    if (entry < 0 || entry >= m_modifierCount) return;
    ModifierEntry& e = m_modifiers[static_cast<std::size_t>(entry)];
    double& sum = m_sums[e.card][static_cast<std::size_t>(e.kind)];
    sum = sum - e.flat;
    e.flat = 0;
}

void Battle::AdoptEntry(int cast, int entry) {
    if (cast < 0 || cast >= m_castCount || entry < 0 || entry >= m_modifierCount) return;
    ModifierEntry& e = m_modifiers[static_cast<std::size_t>(entry)];
    if (e.next != -1) return;  // already on a list (or the last of one)
    for (int i = m_casts[static_cast<std::size_t>(cast)].firstModifier; i >= 0; i = m_modifiers[static_cast<std::size_t>(i)].next)
        if (i == entry) return;
    e.next = m_casts[static_cast<std::size_t>(cast)].firstModifier;
    m_casts[static_cast<std::size_t>(cast)].firstModifier = entry;
}

void Battle::SetEntriesOfEveryKind(bool every) { m_entryKinds = every ? ~0u : kReadKinds; }

// --- attacks -------------------------------------------------------------------------------------------

int Battle::AttacksNow(Ref card) { return card < kMaxCards ? CanCardAttack(card) : 0; }

int Battle::AttackBetweenSteps(Ref attacker, Ref defender, std::array<FollowUp, 4>& followUps) {
    if (attacker >= kMaxCards || defender >= kMaxCards) return 0;
    const std::array<FollowUp, 4> walked = m_followUps;
    const int walkedCount = m_followUpCount;
    const int walkedNext = m_followUpNext;
    m_followUpCount = m_followUpNext = 0;
    m_cleanSide = -1;
    AttackCard(attacker, defender);
    const int made = m_followUpCount;
    followUps = m_followUps;
    m_followUps = walked;
    m_followUpCount = walkedCount;
    m_followUpNext = walkedNext;
    return made;
}

void Battle::AttackParagonBetweenSteps(Ref attacker, int sideIndex) {
    if (attacker < kMaxCards && m_sides[static_cast<std::size_t>(sideIndex)].paragon.present) AttackParagon(attacker, sideIndex);
}

int Battle::DrawAttackVariant(bool onParagon) {
    if (onParagon) return m_tables.paragonAttackAnimKnown ? Range(1, m_tables.paragonAttackVariants) : 1;
    return m_tables.attackAnimKnown ? Range(1, m_tables.attackVariants) : 1;
}

// --- casts' events ---------------------------------------------------------------------------------

void Battle::BuildSkillEvent(const SlotSkill& skill, int slot, int cast, Kind kind, Ref caster, EventRecord& event) {
    const EventRecord walked = m_event;
    SkillEvent(skill, slot, cast, kind, caster);
    event = m_event;
    m_event = walked;
}

void Battle::ValidateRecord(EventRecord& event) {
    const EventRecord walked = m_event;
    m_event = event;
    ValidateEvent();
    event = m_event;
    m_event = walked;
}

void Battle::PerformRecord(const EventRecord& event) {
    const EventRecord walked = m_event;
    const std::array<FollowUp, 4> followUps = m_followUps;
    const int followUpCount = m_followUpCount;
    const int followUpNext = m_followUpNext;
    m_event = event;
    m_cleanSide = -1;
    PerformEvent();
    m_event = walked;
    m_followUps = followUps;
    m_followUpCount = followUpCount;
    m_followUpNext = followUpNext;
}

// --- picks -------------------------------------------------------------------------------------------

int Battle::DrawRange(int lo, int hi) { return Range(lo, hi); }

Ref Battle::PickFieldCard(int sideIndex, CardTeam team, bool isParagon) {
    if (!isParagon || team != CardTeam::None) return RandomFieldCard(sideIndex, team);
    // A paragon's pick without a team takes hidden cards too.
    return PickInRow(sideIndex, [](Ref, const CardState& c) { return c.health >= 1; });
}

Ref Battle::PickOpponentCard(OpponentPickFilter filter, CardTeam team, bool isParagonSkill, std::uint64_t unusable) {
    return PickInRow(Opposing(), [&](Ref ref, const CardState& c) {
        return OpponentFits(filter, team, isParagonSkill, ref, c) && ((unusable >> ref) & 1u) == 0;
    });
}

Ref Battle::PickOwnCard(PlayerPickFilter filter, std::uint64_t noEffectsOf, std::uint64_t noSlotSkillsOf, CardTeam team, Ref self) {
    if (noEffectsOf == 0 && noSlotSkillsOf == 0) return PickPlayerCard(filter, team, self);
    return PickInRow(Current(), [&](Ref ref, const CardState& c) {
        if (c.health < 1 || (team != CardTeam::None && c.def->team != team) || c.sickness > filter.sickness) return false;
        if (filter.requireDebuff && !HasDebuff(ref)) return false;
        if (filter.noInspireOnMe && HasEffect(ref, Skills::Inspire)) return false;
        if (filter.noRageSkill && c.def->hasRage) return false;
        for (std::uint64_t left = noEffectsOf; left; left &= left - 1)
            if (HasEffect(ref, static_cast<Skills>(std::countr_zero(left)))) return false;
        for (const SlotSkill& slot : c.def->slots)
            if (slot.id != Skills::none && static_cast<unsigned>(slot.id) < 64 && ((noSlotSkillsOf >> static_cast<unsigned>(slot.id)) & 1u))
                return false;
        if (filter.requireDamaged && !(c.health < c.maxHealth)) return false;
        return ref != self;
    });
}

}  // namespace Zeph::BattleCore
