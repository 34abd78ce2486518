// The battle core's casts and targets: making a cast, the targets of its definition's target
// kind, the skill event records, re-choosing dead targets before a skill event runs, the
// skill's effect on its targets (an instant cast by the landing resolved when it was made) and
// the random picks on either field (each with the draws of
// CombatInstance's picks).

#include <algorithm>
#include <cstring>

#include "combat/battlecore/BattleInline.h"
#include "core/math/IRandomizer.h"

namespace Zeph::BattleCore {

void Battle::SelfBuffEvent(const SlotSkill& skill, int slot, int cast, Ref caster, int amount) {
    SkillEvent(skill, slot, cast, Kind::damage, caster);
    m_event.action = Action::SelfBuff;
    m_event.amount = amount;
    m_event.AddTarget(caster);
}


bool Battle::PickTargetOn(int sideIndex, const Cast& cast, EventRecord& e) {
    if (m_sides[static_cast<std::size_t>(sideIndex)].field.empty()) return false;
    const Ref pick = RandomFieldCard(sideIndex, cast.team);
    if (pick == kNoRef) return false;
    e.targets[0] = pick;
    e.targetCount = 1;
    return true;
}

bool Battle::DirectOpponentTarget(EventRecord& e) {
    const RefList& other = m_sides[static_cast<std::size_t>(Opposing())].field;
    const int lane = m_directCard;
    if (lane < 0 || lane >= other.count || m_cards[other[lane]].health < 1) return false;
    e.targets[0] = other[lane];
    e.targetCount = 1;
    return true;
}

bool Battle::CloseOpponentTargets(EventRecord& e) {
    const RefList& other = m_sides[static_cast<std::size_t>(Opposing())].field;
    const int lane = m_directCard;
    int n = 0;
    for (int index : {lane, lane - 1, lane + 1})
        if (index >= 0 && index < other.count && m_cards[other[index]].invisibility < 1)
            e.targets[static_cast<std::size_t>(n++)] = other[index];
    e.targetCount = static_cast<std::uint8_t>(n);
    return n > 0;
}

bool Battle::OpponentAllTargets(EventRecord& e) {
    const RefList& other = m_sides[static_cast<std::size_t>(Opposing())].field;
    int n = 0;  // at most the row's count, within the event's room
    for (int i = 0; i < other.count; ++i)
        if (m_cards[other[i]].health >= 1 && m_cards[other[i]].invisibility < 1) e.targets[static_cast<std::size_t>(n++)] = other[i];
    e.targetCount = static_cast<std::uint8_t>(n);
    return n > 0;
}

bool Battle::AllyAllTargets(const Cast& cast, EventRecord& e) {
    const RefList& own = m_sides[static_cast<std::size_t>(Current())].field;
    const CardTeam team = cast.team;
    static_assert(sizeof(e.targets) == sizeof(own.items), "a row fills an event's targets");
    if (team == CardTeam::None) {
        // Every own card, in field order: the whole row copied at once (what lies past its count
        // is never read).
        std::memcpy(e.targets.data(), own.items.data(), sizeof(e.targets));
        e.targetCount = static_cast<std::uint8_t>(own.count);
        return own.count > 0;
    }
    // Each card written at the end and counted when of the team.
    int n = 0;
    for (int i = 0; i < own.count; ++i) {
        const Ref card = own[i];
        e.targets[static_cast<std::size_t>(n)] = card;
        n += m_cards[card].def->team == team ? 1 : 0;
    }
    e.targetCount = static_cast<std::uint8_t>(n);
    return n > 0;
}

bool Battle::CloseTeamTargets(const Cast& cast, EventRecord& e) {
    const RefList& own = m_sides[static_cast<std::size_t>(Current())].field;
    const CardTeam team = cast.team;
    const int ownLane = cast.caster < kMaxCards ? m_cards[cast.caster].directCardNumber : -1;
    const auto fits = [&](int index) {
        return index >= 0 && index < own.count && (team == CardTeam::None || m_cards[own[index]].def->team == team);
    };
    int n = 0;
    if (fits(ownLane - 1)) e.targets[static_cast<std::size_t>(n++)] = own[ownLane - 1];
    if (fits(ownLane + 1)) e.targets[static_cast<std::size_t>(n++)] = own[ownLane + 1];
    e.targetCount = static_cast<std::uint8_t>(n);
    return n > 0;
}

// The dead target at i of the event's list chosen again (an opponent skill), dropped (a close or
// all-opponent one) or kept; the index the walk goes on at.
int Battle::ReplaceDeadTarget(int i) {
    EventRecord& e = m_event;
    const SkillEntry& def = Skill(e.skill);
    const SkillTarget target = def.defined ? def.target : SkillTarget::None;
    const auto erase = [&] {
        for (int k = i; k + 1 < e.targetCount; ++k) e.targets[static_cast<std::size_t>(k)] = e.targets[static_cast<std::size_t>(k + 1)];
        --e.targetCount;
        return i;
    };
    if (target == SkillTarget::opponent) {
        const Ref pick = RandomFieldCard(Opposing(), e.skillTeam);
        if (pick == kNoRef) return erase();
        e.targets[static_cast<std::size_t>(i)] = pick;
        return i + 1;
    }
    if (target == SkillTarget::closeOpponent || target == SkillTarget::opponentAll) return erase();
    return i + 1;
}

// A skill event lands on all its targets by its cast's landing: a jump to the landing's loop,
// each loop a routine of its own with the frame it needs (the lasting and heal loops' choice
// made here, by the one byte the cast's making resolved).
template <bool kMadeOnField>
void Battle::PerformSkillActionOf() {
    const Cast& c = m_casts[static_cast<std::size_t>(m_event.cast)];
    switch (c.landing) {
        case Landing::LastingShield: return LandLasting<kMadeOnField>(true);
        case Landing::LastingPlain: return LandLasting<kMadeOnField>(false);
        case Landing::Heal:
            if (c.intensity >= 0) return LandHeal<kMadeOnField>();
            break;
        case Landing::Damage: return m_cardSink ? LandDamageOf<true>() : LandDamageOf<false, kMadeOnField>();
        case Landing::Lasting:
        case Landing::Recount:
        case Landing::Strip: break;
    }
    return LandEach();
}
template void Battle::PerformSkillActionOf<false>();
template void Battle::PerformSkillActionOf<true>();

// A shield's entry is made where it lands; an entry of a kind no rule reads is made only
// outside RunToOutcome (where nobody can read it: see SetEntriesOfEveryKind).
bool Battle::MakesEntry(const Cast& c, Kind kind) const { return !(c.lasting & LastingBit::Shield) && EntersKind(kind); }

// A lasting cast without a rule that changes it: what lands is the same for every target
// (nothing on the way changes the cast or the event), so it is read once.
// The loop made from one source with a sink hearing card changes, and without (the skipped
// battle's), where none of the sink's tests is made per target; without, once for each
// entry a target takes (a shield's strength, a read kind's, none), so the loop tests none
// of that per target and keeps fewer of the event's numbers live. Those loops make no call
// (room for one entry a target made first; a target needing a call goes on in the other).
// Run through, an event of one target (most of the shields', a self cast's) takes the loop made
// for one: straight code, with fewer values kept and fewer registers saved.
template <bool kMadeOnField>
inline void Battle::LandLasting(bool shield) {
    if (m_cardSink) return LandLastingOf<true, kAnyEntry>(0);
    if (m_modifierRoom - m_modifierCount < m_event.targetCount) return LandLastingGrown();
    const bool one = kMadeOnField && m_event.targetCount == 1;
    if (shield) return one ? LandLastingOf<false, kShieldEntry, true, true>(0) : LandLastingOf<false, kShieldEntry, kMadeOnField>(0);
    if (EntersKind(m_event.modifierKind))
        return one ? LandLastingOf<false, kReadKindEntry, true, true>(0) : LandLastingOf<false, kReadKindEntry, kMadeOnField>(0);
    return LandLastingOf<false, kNoEntry, kMadeOnField>(0);
}

void Battle::LandLastingGrown() {
    GrowModifiers();
    PerformSkillAction();
}

template <bool kMayTell, int kEntry, bool kOnField, bool kOne>
void Battle::LandLastingOf(int first) {
    constexpr bool kCalls = kEntry == kAnyEntry;  // the loop for any entry, which may call out
    const EventRecord& e = m_event;
    const int cast = e.cast;
    const Cast& c = m_casts[static_cast<std::size_t>(cast)];
    const bool entry = kCalls ? MakesEntry(c, e.modifierKind) : kEntry == kReadKindEntry;
    const Kind kind = e.modifierKind;
    const int amount = c.intensity;
    const double intensity = amount;
    const std::uint16_t carried = c.ruleCarried;
    // The shield's bit as the loop was chosen for (a constant there).
    const std::uint8_t lasting =
        kCalls ? c.lasting
               : static_cast<std::uint8_t>(kEntry == kShieldEntry ? c.lasting | LastingBit::Shield : c.lasting & ~LastingBit::Shield);
    const std::uint32_t flags = c.flags;
    const int count = kOne ? 1 : e.targetCount;
    for (int i = kOne ? 0 : first; i < count; ++i) {
        const Ref card = e.targets[static_cast<std::size_t>(i)];
        if (PassesBy<kOnField>(card)) continue;
        if (!kCalls && ((carried && Carries(card, carried)) || m_cards[card].effects.size() == m_cards[card].effects.capacity()))
            return LandLastingOf<false, kAnyEntry>(i);
        if (entry) AddModifier<!kCalls>(cast, kind, card, intensity);
        // Without a sink, a cast arrives on any living card (nothing to tell).
        if (kMayTell ? !CastArrives(card, cast) : m_cards[card].health < 1) continue;
        // A rule acting only on a card carrying its kind does nothing on another (but for a sink's icons).
        if (kCalls && carried && ((kMayTell && m_cardSink) || Carries(card, carried))) LastingRule(card, cast);
        PlaceLastingEffect<kMayTell, !kCalls>(card, cast, lasting, flags, amount);
    }
}

// A heal (of nothing or more): likewise. A card at full health takes none of it (the heal
// changes nothing there) and is recounted as every other.
// Each loop a routine of its own: the unheard one's frame is its own (the heard one's calls
// keep more registers).
// Unheard, a heal whose targets take no modifier entry (a heal's kind is no read kind) has a
// loop that makes no call at all.
template <bool kMadeOnField>
inline void Battle::LandHeal() {
    if (m_cardSink) return LandHealOf<true, kAnyEntry>();
    if (MakesEntry(m_casts[static_cast<std::size_t>(m_event.cast)], m_event.modifierKind)) return LandHealOf<false, kAnyEntry>();
    return LandHealOf<false, kNoEntry, kMadeOnField>();
}

template <bool kMayTell, int kEntry, bool kOnField>
void Battle::LandHealOf() {
    const EventRecord& e = m_event;
    const int cast = e.cast;
    const Cast& c = m_casts[static_cast<std::size_t>(cast)];
    const bool entry = kEntry != kNoEntry && MakesEntry(c, e.modifierKind);
    const Kind kind = e.modifierKind;
    const int amount = c.intensity;
    const double intensity = amount;
    const DamageType type = c.entry->damageType;
    const Skills skill = c.id;
    const int count = e.targetCount;
    for (int i = 0; i < count; ++i) {
        const Ref card = e.targets[static_cast<std::size_t>(i)];
        if (PassesBy<kOnField>(card)) continue;
        if (entry) AddModifier(cast, kind, card, intensity);
        if (kMayTell ? !CastArrives(card, cast) : m_cards[card].health < 1) continue;
        // A heal of nothing or more is the health change alone (no damage through the shield).
        if (m_cards[card].health != m_cards[card].maxHealth) ApplyHeal<kMayTell>(card, amount, type, skill);
        RecomputeAttack<kMayTell>(card);
    }
}

// Instant damage through the shield: likewise, the damage then the recount (unheard, none of
// the sink's tests per target).
template <bool kMayTell, bool kOnField>
void Battle::LandDamageOf() {
    const EventRecord& e = m_event;
    const int cast = e.cast;
    const Cast& c = m_casts[static_cast<std::size_t>(cast)];
    const bool entry = MakesEntry(c, e.modifierKind);
    const Kind kind = e.modifierKind;
    const int amount = c.intensity;
    const int count = e.targetCount;
    for (int i = 0; i < count; ++i) {
        const Ref card = e.targets[static_cast<std::size_t>(i)];
        if (PassesBy<kOnField>(card)) continue;
        if (entry) AddModifier(cast, kind, card, amount);
        if (kMayTell ? !CastArrives(card, cast) : m_cards[card].health < 1) continue;
        if (amount > 0) InstantDamage<kMayTell>(card, cast, amount);  // damage of more than nothing
        RecomputeAttack<kMayTell>(card);
    }
}

// Any other landing, the cast read again for each target (a rule may change it on the way).
void Battle::LandEach() {
    const EventRecord& e = m_event;
    const int cast = e.cast;
    const bool entry = MakesEntry(m_casts[static_cast<std::size_t>(cast)], e.modifierKind);
    for (int i = 0; i < e.targetCount; ++i) {
        const Ref card = e.targets[static_cast<std::size_t>(i)];
        if (!OnField(card)) continue;
        if (entry) AddModifier(cast, e.modifierKind, card, m_casts[static_cast<std::size_t>(cast)].intensity);
        AddSkillsCastedOnMe(card, cast);
    }
}

// An instant cast on a living card, by the landing its definition and class resolved to when it
// was made; the attack is recounted after each. (A heal on an undamaged card changes nothing
// but that recount: the arrival takes the short way and does not come here.)
void Battle::ActivateInstantSkills(Ref ref, int castIndex) {
    const Cast& cast = m_casts[static_cast<std::size_t>(castIndex)];
    switch (cast.landing) {
        case Landing::Heal: HealLanding(ref, castIndex); break;
        case Landing::Damage: DamageLanding(ref, castIndex); break;
        case Landing::Strip: StripEffects(ref, cast.id); break;
        case Landing::Recount:
        case Landing::Lasting:
        case Landing::LastingShield:
        case Landing::LastingPlain: break;
    }
    RecomputeAttack(ref);
}

// The shield takes what it can of an instant cast's damage (and goes when it is used up); the
// rest reaches the card, and the caster has dealt damage this round.
template <bool kMayTell>
void Battle::InstantDamage(Ref ref, int castIndex, double damage) {
    const double ff = Strength(Kind::forceField, ref);
    const int shield = ShieldEffect(ref);
    const double f = std::max(ff, 0.0);
    const double rest = damage - f;
    if (shield >= 0 && rest >= 0) {
        AddModifier(shield, Kind::forceField, ref, -f);
        RemoveEffects(ref, &shield, 1, AnimHint::SkillDamageDepleted);
    } else if (shield >= 0) {
        AddModifier(shield, Kind::forceField, ref, -damage);
    }
    if (rest <= 0) return;
    const Cast& cast = m_casts[static_cast<std::size_t>(castIndex)];
    ApplyDamage<kMayTell>(ref, static_cast<int>(rest), cast.entry->damageType, cast.id);
    if (cast.caster < kMaxCards) m_cards[cast.caster].dealtDamageThisRound = true;
}
template void Battle::InstantDamage<true>(Ref ref, int castIndex, double damage);

void Battle::GrowCasts() {
    m_casts.resize(std::max<std::size_t>(4096, 2 * m_casts.size()));
    m_castRoom = static_cast<int>(m_casts.size());
}

void Battle::GrowModifiers() {
    m_modifiers.resize(std::max<std::size_t>(8192, 2 * m_modifiers.size()));
    m_modifierRoom = static_cast<int>(m_modifiers.size());
}

// --- random picks ---------------------------------------------------------------------------------

Ref Battle::RandomFieldCard(int sideIndex, CardTeam team) {
    return PickInRow(sideIndex, [team](Ref, const CardState& card) {
        return card.health >= 1 && card.invisibility <= 0 && (team == CardTeam::None || card.def->team == team);
    });
}

Ref Battle::RandomOpponentCard(OpponentPickFilter filter, CardTeam team) {
    return PickInRow(Opposing(), [&](Ref ref, const CardState& c) { return OpponentFits(filter, team, false, ref, c); });
}

Ref Battle::RandomPlayerCard(PlayerPickFilter filter, CardTeam team, Ref self) {
    return PickPlayerCard(filter, team, self);
}

}  // namespace Zeph::BattleCore
