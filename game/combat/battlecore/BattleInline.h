/*
 * Carries a battle through its turns, picks, casts and landings on flat arrays, where cards, casts
 * and modifiers refer to one another by index. CastByRoute chooses how a skill is cast, NewCast
 * records the cast, and SkillEvent and TargetsOf fill m_event, the single event record that the
 * attack, validation and telling steps share. On arrival, AddSkillsCastedOnMe either puts the cast
 * on the card's effect list or applies it at once. Strengths are kept as running sums, and each
 * card's effectFlags answer many questions without a walk of that list. Listeners are optional, so
 * telling them hangs on m_cardSink, m_heardEvents and the kMayTell template argument.
 */
#pragma once

// The battle core's inline bodies: the rules the core makes at nearly every step, kept in line
// where they are called. Included only by the core's own sources (combat/battlecore/*.cpp); the
// core's interface is Battle.h.

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "combat/battlecore/Battle.h"
#include "core/math/Randomizers.h"

namespace Zeph::BattleCore {

// A plain cast's class and the modifier kind of its event, by its skill: the skills a card or a
// paragon casts straight onto its definition's targets (each caller asks only of its own).
struct PlainCastShape {
    CastClass cls = CastClass::Special;
    Kind kind = Kind::bulletProof;
};
constexpr PlainCastShape PlainCastShapeOf(Skills id) {
    switch (id) {
        case Skills::Forcefield:
        case Skills::ForcefieldSelf:
        case Skills::ForcefieldAll: return {CastClass::Special, Kind::forceField};
        case Skills::Scratch:
        case Skills::ScratchAll:
        case Skills::HealAll:
        case Skills::Smash: return {CastClass::Defense, Kind::health};
        case Skills::BoostAll: return {CastClass::Attack, Kind::damage};
        case Skills::Weaken:
        case Skills::WeakenAll: return {CastClass::Special, Kind::bewitch};
        case Skills::Stealth: return {CastClass::Special, Kind::invisible};
        case Skills::Burn:
        case Skills::RandomBurn: return {CastClass::Special, Kind::scorch};
        case Skills::RandomPoison: return {CastClass::Special, Kind::poison};
        case Skills::DisenchantAll: return {CastClass::Special, Kind::disenchantAll};
        default: return {};  // Bulletproof
    }
}
// The same read from a table made of it once (one load at a cast, no jump).
constexpr int kShapedSkills = static_cast<int>(Skills::RandomBurn) + 1;
// Built at compile time from the switch above. The table ends at RandomBurn, so a skill with a
// higher value reads as the default shape from PlainCastShapeAt, even if the switch gives it a
// case; the size has to grow with such a case.
inline constexpr std::array<PlainCastShape, kShapedSkills> kPlainCastShapes = [] {
    std::array<PlainCastShape, kShapedSkills> shapes{};
    for (int id = 0; id < kShapedSkills; ++id) shapes[static_cast<std::size_t>(id)] = PlainCastShapeOf(static_cast<Skills>(id));
    return shapes;
}();
inline PlainCastShape PlainCastShapeAt(Skills id) {
    // As an unsigned number a negative id becomes a very large one, so the single comparison below
    // covers both ends of the table.
    const auto index = static_cast<unsigned>(id);
    return index < static_cast<unsigned>(kShapedSkills) ? kPlainCastShapes[index] : PlainCastShape{};
}

// --- skill landings and casts ---
// A set of enumerators as a mask: bit n for the value n (every value below the mask's width).
template <class Mask, class E>
constexpr Mask BitsOf(std::initializer_list<E> values) {
    Mask bits = 0;
    // Values 0 and 3 give binary 1001, which is 9. The shifted one has the mask's own type, since
    // a plain int could not reach the upper bits of a 64-bit mask.
    for (const E value : values) bits |= Mask{1} << static_cast<unsigned>(value);
    return bits;
}
// The modifier kinds whose running strength a rule reads. An entry of any other kind (a heal's
// or a damage's health entry, a burn's, a poison's, a cleanse's...) changes nothing a rule
// sees, so a skill event makes none.
constexpr std::uint32_t kReadKinds = BitsOf<std::uint32_t>({Kind::damage, Kind::bulletProof, Kind::forceField, Kind::icebeam,
                                                              Kind::bewitch, Kind::invisible, Kind::pierce, Kind::silence});
inline bool IsReadKind(Kind kind) { return (kReadKinds >> static_cast<int>(kind) & 1u) != 0; }
// NewCastInRoom uses the class value itself as the index into landing, so reordering the
// enumerators would give casts the wrong landing without any other error.
static_assert(static_cast<int>(CastClass::Attack) == 0 && static_cast<int>(CastClass::Defense) == 1 &&
                  static_cast<int>(CastClass::Special) == 2,
              "SkillEntry::landing is indexed by cast class");

// The team skills a paragon casts straight onto their definition's targets (no test of their own).
inline constexpr std::uint64_t kParagonPlainSkills = BitsOf<std::uint64_t>(
    {Skills::Bulletproof, Skills::Forcefield, Skills::Scratch, Skills::ScratchAll, Skills::HealAll, Skills::BoostAll,
     Skills::Weaken, Skills::WeakenAll, Skills::Stealth, Skills::Burn, Skills::RandomBurn, Skills::RandomPoison,
     Skills::DisenchantAll});

// The other team skills a paragon's branch casts (each with a test or a pick of its own); it
// casts nothing of any skill in neither set.
inline constexpr std::uint64_t kParagonOtherSkills =
    BitsOf<std::uint64_t>({Skills::Boost, Skills::Leadership, Skills::Freeze, Skills::Heal, Skills::Smash, Skills::Silence,
                           Skills::Cleanse, Skills::Disenchant, Skills::Inspire, Skills::Declaw, Skills::DeclawAll});

inline constexpr int kAnyEntry = -1, kNoEntry = 0, kReadKindEntry = 1, kShieldEntry = 2;

// --- the battle's inline rules ---

// The sink attached (SetSink's body, for the core's own runs).
inline void Battle::AttachSink(IBattleSink* sink) {
    if (sink == m_sink) return;  // attached again as it is: not asked again
    m_sink = sink;
    // Stays null for a sink that does not hear card changes, so the card-level rules test one
    // pointer and need not ask the sink again.
    m_cardSink = sink && sink->HearsCardChanges() ? sink : nullptr;
    // The zero mask for no sink is what keeps TellEvent from calling through a null m_sink.
    m_heardEvents = sink ? sink->HeardEvents() : 0u;
}

// CheckOutcome's body, in line in the core's own loop.
inline bool Battle::DecideAtTurnEnd() {
    m_doCoolDowns = false;
    m_cleanSide = -1;
    m_sides[0].hasPlayedCard = false;
    m_sides[1].hasPlayedCard = false;
    // Both sides are judged before either result is used, so two sides beaten in the same turn end
    // in a tie and not in a win for whichever was checked first.
    const bool homeBeaten = IsBeaten(m_sides[0]);
    const bool awayBeaten = IsBeaten(m_sides[1]);
    if (!homeBeaten && !awayBeaten) return false;
    FinishWith(homeBeaten && awayBeaten ? CombatPhase::GameTied : homeBeaten ? CombatPhase::AwayTeamWon : CombatPhase::HomeTeamWon);
    return true;
}

// EndTurn's body, in line in the core's own loop.
inline void Battle::HandTurnOver() {
    const PlayerTeam ended = m_turn;
    m_turn = ended == PlayerTeam::HomeTeam ? PlayerTeam::AwayTeam : PlayerTeam::HomeTeam;
    // A round is the home turn followed by the away turn: in round 3 the home side's end leaves
    // the count at 3, and the away side's end makes it 4.
    if (ended == PlayerTeam::AwayTeam) ++m_round;
    SetPhase(CombatPhase::RoundCleanup);
}

inline void Battle::RunNotes::Reputation(int sideIndex, CardTeam team, int reputation) {
    const auto side = static_cast<std::size_t>(sideIndex);
    reputations[side][static_cast<std::size_t>(team)] = reputation;
    // The bit marks which entries of reputations have been written. A second call for the same
    // side and team replaces the number and leaves the bit set.
    reputationTeams[side] |= std::uint32_t{1} << static_cast<unsigned>(team);
}

// Draws a starting place and walks once round the row from there, returning the first card that
// fits: in a row of 4 with start 2, the places tried are 2, 3, 0, 1. The draw is over places, not
// over fitting cards. If only places 0 and 1 fit, starts 2, 3 and 0 all lead to place 0. An empty
// row returns before drawing.
template <class Fits>
inline Ref Battle::PickInRow(int sideIndex, Fits&& fits) {
    const RefList& row = m_sides[static_cast<std::size_t>(sideIndex)].field;
    const int n = row.count;
    if (n == 0) return kNoRef;
    const int start = Range(0, n);
    for (int step = 0; step < n; ++step) {
        const Ref ref = row[(start + step) % n];
        if (fits(ref, m_cards[ref])) return ref;
    }
    return kNoRef;
}

// A paragon's skill sees through invisibility, but no other test here is relaxed for it.
// CardTeam::None asks for no particular team. A castable target needs at least one skill and no
// silence on it.
inline bool Battle::OpponentFits(OpponentPickFilter filter, CardTeam team, bool isParagonSkill, Ref ref, const CardState& c) const {
    if (c.invisibility >= 1 && !isParagonSkill) return false;
    if (c.health < 1 || c.sickness > filter.sickness) return false;
    if (!filter.canTargetFrozen && Strength(Kind::icebeam, ref) > 0) return false;
    if (team != CardTeam::None && c.def->team != team) return false;
    if (filter.requiresBuff && !HasBuffs(ref)) return false;
    if (c.attack < filter.attackRequired) return false;
    return !(filter.requireCastable && (c.def->skillCount == 0 || Strength(Kind::silence, ref) > 0));
}

inline bool Battle::EntersKind(Kind kind) const { return (m_entryKinds >> static_cast<unsigned>(kind) & 1u) != 0; }

// Frozen counts the same as silenced here: a strength above zero of either kind is enough.
inline bool Battle::Muted(Ref caster) const { return Strength(Kind::silence, caster) > 0 || Strength(Kind::icebeam, caster) > 0; }

inline void Battle::ValidateSkillEvent() { ValidateSkillTargets<false>(); }

inline void Battle::PerformSkillAction() { PerformSkillActionOf<false>(); }

// The bound is tested first, so a ref that names no card answers false before m_cards is read.
inline bool Battle::IsAliveOnField(Ref card) const { return card < kMaxCards && m_cards[card].onField && m_cards[card].health >= 1; }

inline bool Battle::OnField(Ref card) const { return card < kMaxCards && m_cards[card].onField; }

// True when at least one of the given flags is set, not only when all are, which is how HasBuffs
// asks for Buff or Rage in one call. There is no bound test, so the ref must name a card.
inline bool Battle::Carries(Ref card, std::uint32_t flags) const { return (m_cards[card].effectFlags & flags) != 0; }

// The flag spares the search for a card without a shield; -1 stands for no shield, as cast indexes
// start at 0.
inline int Battle::ShieldEffect(Ref card) const { return Carries(card, EffectFlag::Shield) ? LastShield(card) : -1; }

inline bool Battle::HasDebuff(Ref card) const { return Carries(card, EffectFlag::Debuff); }

inline bool Battle::HasBuffs(Ref card) const { return Carries(card, EffectFlag::Buff | EffectFlag::Rage); }

inline bool Battle::HasCastableSkill(Ref card) const { return m_cards[card].def->castable; }

inline bool Battle::TakeDamageOverTime(Ref card) { return Carries(card, EffectFlag::OverTime) && TakeDamageOverTimeOf(card); }

inline int Battle::SideOf(PlayerTeam team) const { return team == PlayerTeam::AwayTeam ? 1 : 0; }

inline int Battle::Current() const { return SideOf(m_turn); }

inline int Battle::Opposing() const { return 1 - SideOf(m_turn); }

inline const SkillEntry& Battle::Skill(Skills s) const { return m_tables.Skill(s); }


// A side loses with its paragon, or with a healthy paragon once deck, hand and field are all
// empty. One card left in any of the three keeps it in the battle.
inline bool Battle::IsBeaten(const SideState& side) const {
    if (!side.paragon.present || side.paragon.health < 1) return true;
    return side.deck.empty() && side.hand.empty() && side.field.empty();
}

inline int Battle::Range(int lo, int hi) {
    // An empty range takes no draw, so it leaves the random sequence where it was. Range(0, 1)
    // does take one, even though a row of one card leaves nothing to choose.
    if (hi <= lo) return lo;
    return m_system ? m_system->DrawRange(lo, hi) : m_randomizer->Range(lo, hi);
}

inline void Battle::PerformAttack() {
    // Set before the attack, so that whatever AttackCard leads to already finds this lane.
    m_directCard = m_event.lane;
    AttackCard(m_event.attacker, m_event.defender);
}

inline void Battle::ValidateParagonAttack() {
    // An attacker that died after the event was made cancels it: the record stays, but its action
    // becomes None.
    if (m_cards[m_event.attacker].health < 1) m_event.action = Action::None;
}

inline void Battle::TellEvent() {
    if ((m_heardEvents >> static_cast<unsigned>(m_event.action) & 1u) != 0) m_sink->OnEvent(m_event, *this);
}

// Gives a slot its cooldown entry the first time it is seen, at 0. Later passes find hasCooldown
// set and leave the running count alone; the full count is written by CastAfterEvent.
inline void Battle::CastPrologue(const SlotSkill& skill, Ref caster, int slot) {
    CardState& self = m_cards[caster];
    const auto s = static_cast<std::size_t>(slot);
    if (skill.coolDown >= 1 && !self.hasCooldown[s]) {
        self.hasCooldown[s] = true;
        self.cooldown[s] = 0;
    }
}

inline bool Battle::CastStep(const SlotSkill& skill, Ref caster, int slot, CastCursor& cursor) {
    return CastByRoute(skill.route, skill, caster, slot, cursor);
}

inline bool Battle::CastByRoute(CastRoute route, const SlotSkill& skill, Ref caster, int slot, CastCursor& cursor) {
    switch (route) {
        case CastRoute::ById: return CastBranch(skill, caster, slot, cursor);
        case CastRoute::Bulletproof:
            // A card already bulletproof casts nothing of Bulletproof (the cast a card tries
            // most often without an event).
            if (Strength(Kind::bulletProof, caster) > 0) {
                // The step moves on although nothing is cast, just as it does on the Plain and
                // NoCast routes.
                ++cursor.step;
                return false;
            }
            // A card without the effect goes on as a plain cast, which advances the step itself,
            // so it must not be advanced here too.
            [[fallthrough]];
        case CastRoute::Plain:
            ++cursor.step;
            return PlainCast(skill, caster, slot);
        case CastRoute::NoCast: ++cursor.step; return false;
        case CastRoute::Leadership:
            if (cursor.step == 0) {  // its first step, as LeadershipCast takes it
                cursor.step = 1;
                return LeadershipFirstNeighbour(skill, caster, slot, cursor);
            }
            return LeadershipCast(skill, caster, slot, cursor);
        case CastRoute::Heal: return HealCast(skill, caster, slot, cursor);
        case CastRoute::Cleanse: return CleanseCast(skill, caster, slot, cursor);
        case CastRoute::Challenge: return ChallengeCast(skill, caster, slot, cursor);
        case CastRoute::Other: break;
    }
    return OtherCastBranch(skill, caster, slot, cursor);
}

inline void Battle::CastEpilogue(const SlotSkill& skill) {
    // One offensive skill wears down the stealth of the opposing side, whatever its targets were.
    if (skill.offensive) ReduceOpposingStealth();
}

inline void Battle::CastAfterEvent(const SlotSkill& skill, Ref caster, int slot) {
    if (skill.afterEvent == 0) return;
    CardState& self = m_cards[caster];
    if (skill.afterEvent & SlotSkill::kStartsCooldown) {
        // A skill with coolDown 3 has 3 written over the 0 that CastPrologue put there.
        self.hasCooldown[static_cast<std::size_t>(slot)] = true;
        self.cooldown[static_cast<std::size_t>(slot)] = skill.coolDown;
    }
    if (skill.afterEvent & SlotSkill::kChallenged) self.hasChallenged = true;
}

// Returns an index and not a reference; callers look the cast up again by it, as NewParagonCast
// does.
inline int Battle::NewCast(const SlotSkill& skill, Ref caster, CastClass cls) {
    if (m_castCount == m_castRoom) GrowCasts();
    return NewCastInRoom(skill, caster, cls);
}

// Needs m_castCount below m_castRoom. NewCast sees to that, and a direct caller has to have made
// the room beforehand.
inline int Battle::NewCastInRoom(const SlotSkill& skill, Ref caster, CastClass cls) {
    const int index = m_castCount;
    m_castCount = index + 1;
    Cast& cast = m_casts[static_cast<std::size_t>(index)];  // room of an earlier battle: every field set
    const SkillEntry& definition = skill.definition ? *skill.definition : Skill(skill.id);
    cast.Define(definition);
    cast.cls = cls;
    // The same skill can land differently by class, so the landing is chosen here from the class
    // given and not from the skill alone.
    cast.landing = definition.landing[static_cast<std::size_t>(cls)];
    cast.intensity = skill.intensity;
    cast.coolDown = skill.coolDown;
    cast.team = skill.team;
    cast.caster = caster;
    // -1 ends the modifier list. An index left from an earlier battle would tie this cast to
    // entries that are not its own.
    cast.firstModifier = -1;
    return index;
}

inline int Battle::NewParagonCast(const SlotSkill& skill, Ref caster, CastClass cls) {
    const int index = NewCast(skill, caster, cls);
    Cast& cast = m_casts[static_cast<std::size_t>(index)];
    // The flag goes on this cast's own flags, not on the shared definition, and reaches the card's
    // effectFlags when the cast is placed as a lasting effect.
    if (cast.id == Skills::Leadership) cast.flags |= EffectFlag::ParagonLeadership;
    return index;
}

inline bool Battle::TargetsOf(int castIndex, bool isParagon, EventRecord& e) {
    const Cast& cast = m_casts[static_cast<std::size_t>(castIndex)];
    if (!cast.entry) return false;
    const SkillEntry& def = *cast.entry;
    // A definition activated in Setup passes in every phase, and a paragon's cast is not held to a
    // phase at all. For the rest, a wrong phase means no targets.
    if (m_phase != def.activation && def.activation != CombatPhase::Setup && !isParagon) return false;
    switch (def.target) {
        case SkillTarget::self:
        case SkillTarget::passiveSelf:
            // A caster that is not a card has no self to target.
            if (cast.caster >= kMaxCards) return false;
            e.targets[0] = cast.caster;
            e.targetCount = 1;
            return true;
        case SkillTarget::opponent: return PickTargetOn(Opposing(), cast, e);
        case SkillTarget::directOpponent: return DirectOpponentTarget(e);
        case SkillTarget::closeOpponent: return CloseOpponentTargets(e);
        case SkillTarget::opponentAll: return OpponentAllTargets(e);
        case SkillTarget::ally: return PickTargetOn(Current(), cast, e);
        case SkillTarget::allyAll: return AllyAllTargets(cast, e);
        case SkillTarget::closeTeam: return CloseTeamTargets(cast, e);
        default: return false;
    }
}

// The order matters: SkillEvent empties the target list and TargetsOf then fills it. m_event is
// overwritten even when the answer is false.
inline bool Battle::CastOnTargets(const SlotSkill& skill, int slot, int cast, Kind kind, Ref caster, bool isParagon) {
    SkillEvent(skill, slot, cast, kind, caster);
    return TargetsOf(cast, isParagon, m_event);
}

inline void Battle::SkillEvent(const SlotSkill& skill, int slot, int cast, Kind kind, Ref caster) {
    EventRecord& e = m_event;
    e.action = Action::Skill;
    e.caster = caster;
    e.skill = skill.id;
    e.cast = cast;
    e.modifierKind = kind;
    e.skillTeam = skill.team;
    e.targetCount = 0;
    // When nobody reads the records, the fields below keep the values of an earlier event, so a
    // new rule must not rely on them without moving them above this line.
    if (m_skillRecordsUnread) return;
    // What only those who read the record see (no rule reads them).
    e.kind = EventKind::Skill;
    e.attacker = e.defender = kNoRef;
    e.lane = -1;
    e.slot = static_cast<std::int8_t>(slot);
    e.amount = 0;
}

// With kMadeOnField the caller promises that the caster and the targets are on the field, and only
// health is tested. Without it every ref also gets its bound and field tests. A dead caster ends
// the work before any target is replaced.
template <bool kMadeOnField>
inline void Battle::ValidateSkillTargets() {
    EventRecord& e = m_event;
    const auto alive = [this](Ref card) { return kMadeOnField ? m_cards[card].health >= 1 : IsAliveOnField(card); };
    if (!Skill(e.skill).retargets || !alive(e.caster)) return;
    // ReplaceDeadTarget says which place to look at next, and targetCount is read afresh on each
    // pass, so the list may change during the walk.
    for (int i = 0; i < e.targetCount;) i = alive(e.targets[static_cast<std::size_t>(i)]) ? i + 1 : ReplaceDeadTarget(i);
}

// The same walk as PickInRow, over the current side's own row. The drawn start is used as an index
// without wrapping, so it has to be below the row's count.
inline Ref Battle::PickPlayerCard(PlayerPickFilter filter, CardTeam team, Ref self) {
    const RefList& row = m_sides[static_cast<std::size_t>(Current())].field;
    const int n = row.count;
    if (n == 0) return kNoRef;
    const int start = Range(0, n);
    // The walk's operands by value: none of them needs a place in memory, so the tests a
    // constant filter leaves out are folded away.
    const auto walk = [this, &row, n, start, filter, self](auto ofTeam) {
        int i = start;
        for (int step = 0; step < n; ++step) {
            const Ref ref = row[i];
            // Advanced before the tests, because each continue below would otherwise look at the
            // same card again.
            i = i + 1 == n ? 0 : i + 1;  // from the drawn place round the row
            const CardState& c = m_cards[ref];
            if (c.health < 1 || !ofTeam(c) || c.sickness > filter.sickness) continue;
            if (filter.requireDebuff && !HasDebuff(ref)) continue;
            if (filter.noInspireOnMe && HasEffect(ref, Skills::Inspire)) continue;
            if (filter.noRageSkill && c.def->hasRage) continue;
            if (filter.requireDamaged && !(c.health < c.maxHealth)) continue;
            if (ref == self) continue;  // a field card is never kNoRef
            return ref;
        }
        return kNoRef;
    };
    // The team question is settled once here, so with no team asked for, the walk makes no team
    // test per card.
    if (team == CardTeam::None) return walk([](const CardState&) { return true; });
    return walk([team](const CardState& c) { return c.def->team == team; });
}

inline Ref Battle::PickDebuffedCard(CardTeam team) {
    const RefList& row = m_sides[static_cast<std::size_t>(Current())].field;
    std::uint32_t carried = 0;
    // Joins the flags of the whole row, so one test tells whether any card carries a debuff. It
    // counts dead cards and other teams too, so the walk can still come back with nothing.
    for (int i = 0; i < row.count; ++i) carried |= m_cards[row[i]].effectFlags;
    if (carried & EffectFlag::Debuff) return PickPlayerCard({.requireDebuff = true}, team, kNoRef);
    // Without this draw, later picks would get different numbers depending on whether a debuff was
    // present.
    if (row.count > 0) Range(0, row.count);  // the draw the walk would have started from
    return kNoRef;
}

// True means the card is to be skipped. With kOnField the ref is promised to be a card on the
// field; breaking that promise is undefined behaviour, not a false answer.
template <bool kOnField>
inline bool Battle::PassesBy(Ref card) const {
    if constexpr (kOnField) {
        if (card >= kMaxCards) __builtin_unreachable();
        return false;
    } else {
        return !OnField(card);
    }
}

template <bool kRoomMade>
inline void Battle::AddModifier(int cast, Kind kind, Ref card, double flat, bool inGroup) {
    if (!inGroup || card >= kMaxCards) return;  // an entry outside the group changes no strength
    const int index = m_modifierCount;
    // With kRoomMade the room is the caller's promise and is not checked.
    if (!kRoomMade && index == m_modifierRoom) GrowModifiers();
    m_modifierCount = index + 1;
    // The newest entry first on its cast's list: the flats are whole numbers, so taking a cast
    // off leaves the same sums in any order.
    Cast& c = m_casts[static_cast<std::size_t>(cast)];
    m_modifiers[static_cast<std::size_t>(index)] = ModifierEntry{flat, c.firstModifier, kind, card};
    // If one cast adds entries 5 and 6, firstModifier is 6, entry 6 points to 5, and entry 5 to
    // -1. Flats of 2 and 3 on the same card and kind bring the sum to 5.
    c.firstModifier = index;
    double& sum = m_sums[card][static_cast<std::size_t>(kind)];
    sum = sum + flat;
}

template <bool kMayTell>
inline void Battle::ApplyDamage(Ref ref, int damage, DamageType type, Skills skill) {
    CardState& card = m_cards[ref];
    const int previous = card.health;
    const int maximum = card.maxHealth;
    // Health 5 of 8 with damage 7 gives 0, and with damage -4 it gives 8, not 9. The inner max
    // keeps the upper bound from falling below the lower one, which clamp does not allow.
    const int next = std::clamp(previous - damage, 0, std::max(maximum, 0));
    if (next == previous || next > maximum) return;
    card.health = next;
    // Reports the damage asked for, not the health lost: damage 7 on 5 health is told as 7.
    if (kMayTell && m_cardSink) TellHealthChanged(ref, previous, HealthChange{type, skill, skill != Skills::none, damage});
}

template <bool kMayTell>
inline void Battle::ApplyHeal(Ref ref, int amount, DamageType type, Skills skill) {
    CardState& card = m_cards[ref];
    const int previous = card.health;
    const int maximum = card.maxHealth;
    if (maximum < 0) return;
    const int next = std::min(previous + amount, maximum);
    if (!kMayTell) {
        card.health = next;  // the same health when nothing changes
        return;
    }
    if (next == previous) return;
    card.health = next;
    // A HealthChange counts damage as positive, so a heal of 3 is told as -3.
    if (m_cardSink) TellHealthChanged(ref, previous, HealthChange{type, skill, skill != Skills::none, -amount});
}

template <bool kMayTell>
inline void Battle::SetAttack(Ref ref, int value) {
    CardState& card = m_cards[ref];
    if (value == card.attack) return;
    const int previous = card.attack;
    // Attack is never stored below zero: base 2 with a strength of -5 arrives as -3 and is kept as
    // 0.
    card.attack = std::max(value, 0);
    if (kMayTell && m_cardSink) m_cardSink->OnCardAttackChanged(ref, previous, *this);
}

template <bool kMayTell>
inline void Battle::RecomputeAttack(Ref ref) {
    // Rebuilt from the base each time and not adjusted from the present attack, so running it
    // twice gives the same result.
    SetAttack<kMayTell>(ref, m_cards[ref].baseAttack + static_cast<int>(Strength(Kind::damage, ref)));
}

template <bool kMayTell>
inline void Battle::RecomputeSilence(Ref ref) {
    m_cards[ref].silenced = Strength(Kind::silence, ref) > 0;
    if (kMayTell && m_cardSink) m_cardSink->OnCardSilenceChanged(ref, m_cards[ref].silenced, *this);
}

// Returns how many attacks the card has, not just whether it may attack: 0 while it is sick or
// frozen, otherwise 1, or what DoubleAttacks answers for a card with double attack.
inline int Battle::CanCardAttack(Ref ref) {
    const CardState& card = m_cards[ref];
    if (card.sickness >= 1) return 0;
    if (Carries(ref, EffectFlag::Freeze) && Strength(Kind::icebeam, ref) > 0) return 0;
    return card.def->hasDoubleAttack ? DoubleAttacks(ref) : 1;
}

inline void Battle::GrowFromInspire(Ref card) {
    if (Carries(card, EffectFlag::Inspire)) GrowFromInspireEffects(card);
}

// A dead card takes nothing. The full-health shortcut asks for an intensity of at least 0, because
// a negative heal does damage and has to go through the ordinary path.
inline void Battle::AddSkillsCastedOnMe(Ref ref, int castIndex) {
    if (!CastArrives(ref, castIndex)) return;
    const Cast& cast = m_casts[static_cast<std::size_t>(castIndex)];
    if (IsLasting(cast.landing))
        AddLastingEffect(ref, castIndex);
    else if (cast.landing == Landing::Heal && cast.intensity >= 0 && m_cards[ref].health == m_cards[ref].maxHealth)
        RecomputeAttack(ref);  // a heal on an undamaged card changes nothing but the recount
    else
        ActivateInstantSkills(ref, castIndex);
}

inline bool Battle::CastArrives(Ref ref, int castIndex) {
    if (m_cards[ref].health < 1) return false;
    if (m_cardSink) {
        const Cast& cast = m_casts[static_cast<std::size_t>(castIndex)];
        // Told before anything is applied, so the listener still sees the card as it was when the
        // cast reached it.
        m_cardSink->OnCastReceived(ref, cast, *this);
        if (cast.skillId() == Skills::Freeze) StatusIcon(ref, castIndex);
    }
    return true;
}

inline void Battle::AddLastingEffect(Ref card, int cast) {
    const Cast& c = m_casts[static_cast<std::size_t>(cast)];
    // The rule runs before the cast joins the card's list, so it finds the card without this
    // effect.
    if ((c.lasting & LastingBit::Rule) || c.ruleCarried) LastingRule(card, cast);
    PlaceLastingEffect(card, cast);
}

inline void Battle::PlaceLastingEffect(Ref ref, int castIndex) {
    const Cast& cast = m_casts[static_cast<std::size_t>(castIndex)];
    PlaceLastingEffect(ref, castIndex, cast.lasting, cast.flags, cast.intensity);
}

// The strengths and flags go in first and the recounts follow, so attack and silence already
// include what this call added.
template <bool kMayTell, bool kRoomMade>
inline void Battle::PlaceLastingEffect(Ref ref, int castIndex, std::uint8_t lasting, std::uint32_t flags, int intensity) {
    CardState& card = m_cards[ref];
    if (lasting & LastingBit::Shield) {
        AddModifier<kRoomMade>(castIndex, Kind::forceField, ref, intensity);
        if (kMayTell) StatusIcon(ref, castIndex);
    }
    if (kRoomMade && card.effects.size() == card.effects.capacity()) __builtin_unreachable();
    // The list holds the cast's index and not a copy, so the cast's record must stay in place as
    // long as the card carries it.
    card.effects.push_back(castIndex);
    card.effectFlags |= flags;
    RecomputeAttack<kMayTell>(ref);
    RecomputeSilence<kMayTell>(ref);
    // Lifts a card out of zero attack: if the recount ends at 0 and the boost's intensity is 3,
    // attack becomes 3. Only the attack field is set, so the next RecomputeAttack works it out
    // from the base again.
    if (card.attack <= 0 && (lasting & LastingBit::Boost)) SetAttack<kMayTell>(ref, intensity);
}

inline void Battle::DamageLanding(Ref ref, int castIndex) {
    const int amount = m_casts[static_cast<std::size_t>(castIndex)].intensity;
    if (amount > 0) InstantDamage(ref, castIndex, amount);
}

inline void Battle::HealLanding(Ref ref, int castIndex) {
    const Cast& cast = m_casts[static_cast<std::size_t>(castIndex)];
    HealLanding(ref, castIndex, cast.intensity, cast.entry->damageType, cast.id);
}

template <bool kMayTell>
inline void Battle::HealLanding(Ref ref, int castIndex, int intensity, DamageType type, Skills skill) {
    // A heal is passed as negative damage: intensity 4 on health 3 of 10 gives 7, and the listener
    // is told -4.
    ApplyDamage<kMayTell>(ref, -intensity, type, skill);
    if (intensity < 0) InstantDamage(ref, castIndex, -static_cast<double>(intensity));  // a heal of less than nothing is damage
}

inline bool Battle::HasEffect(Ref card, Skills skill) const {
    // These two skills have flags of their own and are answered from them; the others need the
    // list.
    if (skill == Skills::Leadership) return Carries(card, EffectFlag::Leadership);
    if (skill == Skills::Inspire) return Carries(card, EffectFlag::Inspire);
    return HasEffectOnList(card, skill);
}

template <bool kMayTell>
inline void Battle::ReduceSummoningSickness(Ref card) {
    // With a listener the step goes on even at 0, so the listener hears of it each time.
    if (m_cards[card].sickness == 0 && !(kMayTell && m_cardSink)) return;  // nothing to count down, nobody to tell
    // Being frozen stops the countdown: sickness stays as it is, and nothing is told.
    if (Strength(Kind::icebeam, card) > 0) return;
    m_cards[card].sickness = std::max(m_cards[card].sickness - 1, 0);
    if (kMayTell && m_cardSink) m_cardSink->OnCardSicknessChanged(card, *this);
}

inline void Battle::RemoveStartOfTurnSkills(Ref card) {
    // Nothing to take off, however many marks are due.
    if (Carries(card, EffectFlag::StartOfTurn | EffectFlag::RequireReapply)) RemoveStartOfTurnEffects(card);
}

inline void Battle::ReduceInvisibilityCounter(Ref card) {
    if (Carries(card, EffectFlag::Stealth))
        ReduceStealth(card);
    else
        m_cards[card].invisibility = static_cast<int>(Strength(Kind::invisible, card));
}

inline void Battle::Announce(Ref caster, const SlotSkill& skill) {
    if (m_cardSink) m_cardSink->OnCastAnnounced(caster, skill, *this);
}

inline void Battle::StatusIcon(Ref card, int cast) {
    if (m_cardSink) m_cardSink->OnCardStatusIcon(card, m_casts[static_cast<std::size_t>(cast)].skillId(),
                                         m_casts[static_cast<std::size_t>(cast)].intensity, *this);
}

}  // namespace Zeph::BattleCore
