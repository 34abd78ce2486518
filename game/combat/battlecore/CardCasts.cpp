// A card's cast of one slot skill, step by step, in the order CombatInstance's cast frame
// runs it: the prologue (silence and frost, the cooldown entry, the caster's lane), the
// skill's branch one event at a time (the step after an event runs once the event has been
// resolved, so later picks see its effects), and the epilogue (the opposing row's stealth
// countdown after an offensive cast). Plain functions, so the phase stream's one coroutine
// frame is all a cast takes.

#include "combat/battlecore/BattleInline.h"

namespace Zeph::BattleCore {

void Battle::ReduceOpposingStealth() {
    // A copy: the walk must not see the row change under it.
    const RefList row = m_sides[static_cast<std::size_t>(Opposing())].field;
    for (int i = 0; i < row.count; ++i) ReduceInvisibilityCounter(row[i]);
}

bool Battle::PlainCast(const SlotSkill& skill, Ref caster, int slot) {
    if (m_cardSink || m_castCount == m_castRoom) return PlainCastCalling(skill, caster, slot);
    return PlainCastInRoom(skill, caster, slot);
}

// A sink to tell of the announcement, or the casts' room to grow: both made before the cast,
// in a frame of their own.
bool Battle::PlainCastCalling(const SlotSkill& skill, Ref caster, int slot) {
    Announce(caster, skill);
    if (m_castCount == m_castRoom) GrowCasts();
    return PlainCastInRoom(skill, caster, slot);
}

inline bool Battle::PlainCastInRoom(const SlotSkill& skill, Ref caster, int slot) {
    const PlainCastShape shape = PlainCastShapeAt(skill.id);
    const CastClass cls = shape.cls;
    const Kind kind = shape.kind;
    // The event first: its kind is then written and need not be kept while the cast is made.
    const int cast = m_castCount;
    SkillEvent(skill, slot, cast, kind, caster);
    NewCastInRoom(skill, caster, cls);
    return TargetsOf(cast, false, m_event);
}

// A slot whose route was not chosen where its card level was made: the route of its skill's id.
// The most frequent skills of the branch have routines of their own (each with the frame it
// needs), the rest share the big one.
bool Battle::CastBranch(const SlotSkill& skill, Ref caster, int slot, CastCursor& cursor) {
    return CastByRoute(CastRouteOf(skill.id), skill, caster, slot, cursor);
}

// Up to two events, one per fitting neighbour of the lane the cast began at; the second
// neighbour is looked at once the first one's event has been resolved. The first step (the
// announcement, the cast) has a routine of its own; the later ones make no call but the
// targets' walk, their last step.
bool Battle::LeadershipCast(const SlotSkill& skill, Ref caster, int slot, CastCursor& cursor) {
    const int step = cursor.step++;
    if (step == 0) return LeadershipFirstNeighbour(skill, caster, slot, cursor);
    if (step == 1) return LeadershipSecondNeighbour(skill, caster, slot, cursor);
    return false;
}

bool Battle::LeadershipFirstNeighbour(const SlotSkill& skill, Ref caster, int slot, CastCursor& cursor) {
    Announce(caster, skill);
    cursor.lane = m_directCard;
    cursor.cast = NewCast(skill, caster, CastClass::Attack);
    if (LeadershipFits(skill, cursor.lane - 1) && CastOnTargets(skill, slot, cursor.cast, Kind::damage, caster, false)) return true;
    return LeadershipSecondNeighbour(skill, caster, slot, cursor);
}

inline bool Battle::LeadershipSecondNeighbour(const SlotSkill& skill, Ref caster, int slot, CastCursor& cursor) {
    cursor.step = 2;
    if (!LeadershipFits(skill, cursor.lane + 1)) return false;
    return CastOnTargets(skill, slot, cursor.cast, Kind::damage, caster, false);
}

// The own card at the index exists, carries no leadership, and is of the skill's team if it has one.
inline bool Battle::LeadershipFits(const SlotSkill& skill, int index) const {
    const RefList& row = m_sides[static_cast<std::size_t>(Current())].field;
    if (index < 0 || index >= row.count) return false;
    const Ref card = row[index];
    if (HasEffect(card, Skills::Leadership)) return false;
    return !skill.hasTeam || m_cards[card].def->team == skill.team;
}

// One event on a damaged own card (the cast made only once one is found).
bool Battle::HealCast(const SlotSkill& skill, Ref caster, int slot, CastCursor& cursor) {
    ++cursor.step;
    Announce(caster, skill);
    const Ref pick = PickPlayerCard({.requireDamaged = true}, skill.team, kNoRef);
    if (pick == kNoRef) return false;
    SkillEvent(skill, slot, NewCast(skill, caster, CastClass::Defense), Kind::health, caster);
    m_event.AddTarget(pick);
    return true;
}

// One event on a debuffed own card once the slot's cooldown allows, which then starts.
bool Battle::CleanseCast(const SlotSkill& skill, Ref caster, int slot, CastCursor& cursor) {
    ++cursor.step;
    CardState& self = m_cards[caster];
    const auto s = static_cast<std::size_t>(slot);
    if (self.hasCooldown[s] && self.cooldown[s] >= 1) return false;
    Announce(caster, skill);
    const Ref pick = PickDebuffedCard(skill.team);
    if (pick == kNoRef) return false;
    self.hasCooldown[s] = true;
    self.cooldown[s] = skill.coolDown;
    SkillEvent(skill, slot, NewCast(skill, caster, CastClass::Special), Kind::clease, caster);
    m_event.AddTarget(pick);
    return true;
}

// A self buff up to the rival's attack when the card in the opposing lane is alive and stronger;
// else the card has challenged once it has no sickness. The buff's event (its announcement and
// cast, seldom made) in a routine of its own, so the test alone takes no frame.
bool Battle::ChallengeCast(const SlotSkill& skill, Ref caster, int slot, CastCursor& cursor) {
    ++cursor.step;
    CardState& self = m_cards[caster];
    const RefList& row = m_sides[static_cast<std::size_t>(Opposing())].field;
    const int index = self.directCardNumber;
    const Ref rival = index >= 0 && index < row.count ? row[index] : kNoRef;
    if (rival != kNoRef && m_cards[rival].health >= 1 && m_cards[rival].attack > self.attack)
        return ChallengeBuff(skill, caster, slot, rival);
    if (self.sickness < 1) self.hasChallenged = true;
    return false;
}

bool Battle::ChallengeBuff(const SlotSkill& skill, Ref caster, int slot, Ref rival) {
    Announce(caster, skill);
    const int cast = NewCast(skill, caster, CastClass::Attack);
    int attackToAdd = m_cards[rival].attack - m_cards[caster].baseAttack;
    if (skill.intensity < attackToAdd) attackToAdd = skill.intensity;
    m_casts[static_cast<std::size_t>(cast)].intensity = attackToAdd;
    SelfBuffEvent(skill, slot, cast, caster, attackToAdd);
    return true;
}

bool Battle::OtherCastBranch(const SlotSkill& skill, Ref caster, int slot, CastCursor& cursor) {
    CardState& self = m_cards[caster];
    const auto s = static_cast<std::size_t>(slot);
    const auto ready = [&] { return !self.hasCooldown[s] || self.cooldown[s] < 1; };
    const auto start = [&] {
        self.hasCooldown[s] = true;
        self.cooldown[s] = skill.coolDown;
    };
    const auto byKind = [&](int cast, Kind kind) { return CastOnTargets(skill, slot, cast, kind, caster, false); };
    const auto one = [&](int cast, Ref target, Kind kind) {
        SkillEvent(skill, slot, cast, kind, caster);
        m_event.AddTarget(target);
        return true;
    };
    // A branch of one event: the walk runs CastAfterEvent itself after it.
    ++cursor.step;

    // The plain casts (Bulletproof on a card not yet bulletproof: CastStep answers for one that
    // is); CastStep takes these there itself.
    if (const CastRoute route = CastRouteOf(skill.id); route == CastRoute::Plain || route == CastRoute::Bulletproof)
        return PlainCast(skill, caster, slot);
    switch (skill.id) {
        case Skills::Boost: {
            Announce(caster, skill);
            const int cast = NewCast(skill, caster, CastClass::Attack);
            const Ref pick = PickPlayerCard({.sickness = 0}, skill.team, kNoRef);
            return pick != kNoRef && m_cards[pick].sickness <= 0 && m_cards[pick].health >= 1 && one(cast, pick, Kind::damage);
        }
        case Skills::Freeze: {
            if (!ready()) return false;
            Announce(caster, skill);
            const int cast = NewCast(skill, caster, CastClass::Special);
            const Ref pick = RandomOpponentCard({.sickness = 99}, CardTeam::None);
            if (pick == kNoRef) return false;
            start();
            return one(cast, pick, Kind::icebeam);
        }
        case Skills::Stealth:
            Announce(caster, skill);
            if (Strength(Kind::invisible, caster) > 0) return false;
            self.invisibility = skill.intensity;
            return byKind(NewCast(skill, caster, CastClass::Special), Kind::invisible);
        case Skills::Pierce:
            if (Strength(Kind::pierce, caster) > 0) return false;
            Announce(caster, skill);
            return byKind(NewCast(skill, caster, CastClass::Special), Kind::pierce);
        case Skills::Silence: {
            if (self.sickness > 0 || !ready()) return false;
            Announce(caster, skill);
            const int cast = NewCast(skill, caster, CastClass::Special);
            SkillEvent(skill, slot, cast, Kind::silence, caster);
            const RefList& row = m_sides[static_cast<std::size_t>(Opposing())].field;
            for (int i = 0; i < row.count; ++i)
                if (m_cards[row[i]].sickness <= 1 && HasCastableSkill(row[i])) m_event.AddTarget(row[i]);
            return m_event.targetCount > 0;
        }
        case Skills::Disenchant: {
            if (!ready()) return false;
            Announce(caster, skill);
            const int cast = NewCast(skill, caster, CastClass::Special);
            const Ref pick = RandomOpponentCard({.requiresBuff = true, .sickness = 1}, skill.team);
            if (pick == kNoRef) return false;
            start();
            return one(cast, pick, Kind::disenchant);
        }
        case Skills::DisenchantAll: {
            if (!ready()) return false;
            Announce(caster, skill);
            if (byKind(NewCast(skill, caster, CastClass::Special), Kind::disenchantAll)) return true;
            start();  // the branch goes on after its (empty) event
            return false;
        }
        case Skills::Inspire: {
            Announce(caster, skill);
            const int cast = NewCast(skill, caster, CastClass::Special);
            const Ref pick = PickPlayerCard({.noInspireOnMe = true, .noRageSkill = true}, skill.team, caster);
            return pick != kNoRef && one(cast, pick, Kind::inspire);
        }
        case Skills::Teamwork: {
            Announce(caster, skill);
            const int cast = NewCast(skill, caster, CastClass::Attack);
            int count = 0;
            const CardTeam own = self.def->team;
            if (own != CardTeam::None) {
                const RefList& row = m_sides[static_cast<std::size_t>(Current())].field;
                std::array<std::uint32_t, kMaxSideCards + 1> seen;  // the first seenCount are read
                int seenCount = 0;
                seen[static_cast<std::size_t>(seenCount++)] = self.def->baseKey;
                const auto isSeen = [&](std::uint32_t base) {
                    for (int k = 0; k < seenCount; ++k)
                        if (seen[static_cast<std::size_t>(k)] == base) return true;
                    return false;
                };
                for (int i = self.directCardNumber + 1; i < row.count; ++i) {
                    const CardLevel& c = *m_cards[row[i]].def;
                    if (c.team == CardTeam::None || c.team != own) break;
                    if (isSeen(c.baseKey)) continue;
                    if (seenCount <= kMaxSideCards) seen[static_cast<std::size_t>(seenCount++)] = c.baseKey;
                    ++count;
                }
                for (int i = self.directCardNumber - 1; i >= 0 && i < row.count; --i) {
                    const CardLevel& c = *m_cards[row[i]].def;
                    if (c.team == CardTeam::None || c.team != own) break;
                    if (isSeen(c.baseKey)) continue;
                    ++count;
                }
            }
            count *= skill.intensity;
            if (count < 1) return false;
            SelfBuffEvent(skill, slot, cast, caster, count);
            return true;
        }
        case Skills::Declaw: {
            Announce(caster, skill);
            const int cast = NewCast(skill, caster, CastClass::Attack);
            const Ref pick = RandomOpponentCard({.canTargetFrozen = true, .sickness = 1, .attackRequired = 1}, skill.team);
            if (pick == kNoRef) return false;
            m_casts[static_cast<std::size_t>(cast)].intensity = -m_casts[static_cast<std::size_t>(cast)].intensity;
            return one(cast, pick, Kind::damage);
        }
        case Skills::DeclawAll: {
            Announce(caster, skill);
            const int cast = NewCast(skill, caster, CastClass::Attack);
            SkillEvent(skill, slot, cast, Kind::damage, caster);
            TargetsOf(cast, false, m_event);
            if (m_event.targetCount == 0) return false;
            m_casts[static_cast<std::size_t>(cast)].intensity = -m_casts[static_cast<std::size_t>(cast)].intensity;
            return true;
        }
        default:
            // Rage, DoubleAttack, Poison, Slime, Leech, Counterattack, FirstStrike, Adapt,
            // RandomPoison and RandomBurn act elsewhere or not at all.
            return false;
    }
}

}  // namespace Zeph::BattleCore
