// The lean battle's phase streams, in the order CombatInstance walks them: the BeforeCombat
// phase's team-skill stream then each field card's casts; the Combat phase's lanes, each a
// card's casts then its attacks; the cast frame and the branch of every card skill; the
// paragon's team skills and their casts. Each stream fills the battle's event record and
// yields; the record is run before the stream goes on, so later picks see its effects.

#include "combat/core/LeanBattle.h"
#include "core/math/IRandomizer.h"

namespace Zeph::BattleCore {

// --- running one event ---------------------------------------------------------------------

void LeanBattle::RunEvent() {
    EventRecord& e = m_event;
    // The event is counted and shown to the sink before any effect is applied, so the sink sees
    // the battle as it stood. The record can still change below, when an attack turns to the
    // paragon.
    ++m_eventsRun;
    if (e.kind == CombatEvent::Kind::Attack) ++m_attacksRun;
    if (m_sink) m_sink->OnEvent(e, *this);
    switch (e.action) {
        case Action::Attack: {
            if (m_cards[e.attacker].health < 1) return;
            const Ref target = e.targetCount ? e.targets[0] : kNoRef;
            if (!OnField(target) || m_cards[target].health < 1) {
                // The defender is gone: the attack goes to the paragon (with a new animation draw).
                if (m_tables.paragonAttackAnimKnown) Range(1, m_tables.paragonAttackVariants);
                m_directCard = e.lane;
                if (!m_sides[static_cast<std::size_t>(Opposing())].paragon.present) return;
                if (e.targetCount == 0) e.targetCount = 1;
                e.targets[0] = static_cast<Ref>(kParagonRef + Opposing());
                AttackParagon(e.attacker, Opposing());
                return;
            }
            m_directCard = e.lane;
            AttackCard(e.attacker, e.defender);
            return;
        }
        case Action::ParagonAttack:
            // If a card dies between its own attacks, CombatStream still yields one paragon attack
            // for each attack left, and this test makes those do nothing.
            if (m_cards[e.attacker].health < 1) return;
            m_directCard = e.lane;
            if (!m_sides[static_cast<std::size_t>(Opposing())].paragon.present) return;
            e.targetCount = 0;
            e.AddTarget(static_cast<Ref>(kParagonRef + Opposing()));
            AttackParagon(e.attacker, Opposing());
            return;
        case Action::Skill:
            ValidateSkillEvent();
            PerformSkillAction();
            return;
        case Action::SelfBuff: {
            if (e.targetCount == 0 || !OnField(e.targets[0])) return;
            const Ref card = e.targets[0];
            AddModifier(e.cast, Kind::damage, card, e.amount);
            const Ref self = m_casts[static_cast<std::size_t>(e.cast)].caster;
            if (self < kMaxCards) AddSkillsCastedOnMe(self, e.cast);
            return;
        }
        // This event only announces the set. It has been counted and reported above, and the
        // skills that find a target follow as events of their own.
        case Action::TeamSkill: return;
    }
}

// --- the phase streams ----------------------------------------------------------------------

Generator<bool> LeanBattle::BeforeCombatStream() {
    const int sideIndex = Current();
    SideState& side = m_sides[static_cast<std::size_t>(sideIndex)];
    // A local copy, so the lanes walked below stay those of the phase's start even if an event run
    // between two yields changes the side's row.
    const RefList field = side.field;
    bool teamStream = false;
    if (!field.empty()) {
        const CardState& last = m_cards[field.back()];
        const CardTeam T = last.def->team;
        int count = 0;
        if (const int* unique = side.UniqueCount(T)) count = *unique;
        int adapt = 0;
        for (const SlotSkill& s : last.def->slots)
            if (s.id == Skills::Adapt) adapt = s.intensity;
        // Adapt lets the last card count for another team when that team has more unique cards.
        // With 1 card of its own team and 2 of the other, count becomes 2 + 1 = 3.
        if (adapt > 0) {
            const CardTeam T2 = LastTeamAttackTeam(sideIndex, T);
            if (const int* other = side.UniqueCount(T2); other && count < *other) count = *other + 1;
        }
        // TeamSkillStream does not test for a paragon or a teamless card itself, yet it reads the
        // paragon's level and indexes it by team, so both are settled here.
        teamStream = count >= m_tables.teamCardsRequired && T != CardTeam::None && side.paragon.present;
    }
    // All lanes are numbered before the first yield, because the team skill events run ahead of
    // the lane loop that would otherwise set them.
    for (int lane = 0; lane < field.count; ++lane) m_cards[field[lane]].directCardNumber = lane;
    if (teamStream) {
        // The inner stream's events are passed on one at a time: each yield lets the caller run
        // m_event before the inner stream resumes and overwrites it.
        auto stream = TeamSkillStream(sideIndex, field.back());
        while (stream.MoveNext()) co_yield true;
    }
    for (int lane = 0; lane < field.count; ++lane) {
        const Ref card = field[lane];
        // Every slot is looked at, so a skill behind an empty slot is still cast.
        for (int slot = 0; slot < 3; ++slot) {
            const SlotSkill& skill = m_cards[card].def->slots[static_cast<std::size_t>(slot)];
            // Both tests are made when the slot is reached, after the events of earlier casts have
            // run. A cast refused by CastPrologue gets no CastEpilogue either.
            if (!CastsNow(card, skill) || !CastPrologue(skill, card, slot, lane)) continue;
            // The cursor lives for one slot's cast and carries its progress across yields;
            // CastStep fills m_event each time it returns true and ends the cast with false.
            for (CastCursor cursor; CastStep(skill, card, slot, cursor);) co_yield true;
            CastEpilogue(skill);
        }
    }
}

// The lanes one after the other, each the card's casts then its attacks.
Generator<bool> LeanBattle::CombatStream() {
    const RefList own = m_sides[static_cast<std::size_t>(Current())].field;
    const RefList other = m_sides[static_cast<std::size_t>(Opposing())].field;
    for (int lane = 0; lane < own.count; ++lane) {
        const Ref attacker = own[lane];
        // Lanes face each other by index. With three own cards against two, lane 2 has no defender
        // and its attacks go to the paragon.
        const Ref defender = lane < other.count ? other[lane] : kNoRef;
        m_directCard = lane;
        for (int slot = 0; slot < 3; ++slot) {
            const SlotSkill& skill = m_cards[attacker].def->slots[static_cast<std::size_t>(slot)];
            if (!CastsNow(attacker, skill) || !CastPrologue(skill, attacker, slot, lane)) continue;
            for (CastCursor cursor; CastStep(skill, attacker, slot, cursor);) co_yield true;
            CastEpilogue(skill);
        }
        // Asked after the lane's casts have run, so their effects can change the number of
        // attacks, but only once: the number stays fixed while the attacks are made.
        const int attacks = CanCardAttack(attacker);
        for (int k = 0; k < attacks; ++k) {
            // The one shared record still holds the previous event, so an attack overwrites the
            // cast fields too: slot and cast become -1 and the target list starts empty.
            EventRecord& e = m_event;
            e.kind = CombatEvent::Kind::Attack;
            e.caster = e.attacker = attacker;
            e.lane = static_cast<std::int8_t>(lane);
            e.skill = Skills::none;
            e.slot = -1;
            e.cast = -1;
            e.targetCount = 0;
            // Health is read again for each attack. If the first of two attacks kills the
            // defender, the second is built as a paragon attack.
            if (defender != kNoRef && m_cards[defender].health > 0 && m_cards[attacker].health > 0) {
                e.action = Action::Attack;
                e.defender = defender;
                e.AddTarget(defender);
                // The drawn number is not used, but the call must stay: Range also picks the
                // centre of Smash, and a missing draw would shift the random picks that come
                // later.
                if (m_tables.attackAnimKnown) Range(1, m_tables.attackVariants);
            } else {
                e.action = Action::ParagonAttack;
                e.defender = kNoRef;
                if (m_tables.paragonAttackAnimKnown) Range(1, m_tables.paragonAttackVariants);
            }
            co_yield true;
        }
    }
}

// --- the paragon's team skills ------------------------------------------------------------

CardTeam LeanBattle::LastTeamAttackTeam(int sideIndex, CardTeam team) const {
    // The history is searched from the newest entry back for a team other than the given one.
    // Without such an entry the team with the most unique cards wins, and a tie keeps the earlier
    // entry: counts of 2, 3 and 3 give the second. None means there is no candidate.
    const SideState& side = m_sides[static_cast<std::size_t>(sideIndex)];
    for (auto it = side.lastTeamAttackUsed.rbegin(); it != side.lastTeamAttackUsed.rend(); ++it)
        if (*it != team && *it != CardTeam::None) return *it;
    CardTeam best = CardTeam::None;
    int bestCount = 0;
    for (int i = 0; i < side.uniqueTeamCount; ++i) {
        const auto& [t, count] = side.uniqueTeam[static_cast<std::size_t>(i)];
        if (t == team) continue;
        if (count > 0 && count > bestCount) {
            best = t;
            bestCount = count;
        }
    }
    return best;
}

int LeanBattle::TotalUniqueIfPlayed(int sideIndex, Ref ref, int adaptValue) const {
    const SideState& side = m_sides[static_cast<std::size_t>(sideIndex)];
    const CardLevel& card = *m_cards[ref].def;
    // The last lane is left out because it is taken to hold the card being asked about; the same
    // base card in an earlier lane makes the total 0.
    for (int lane = 0; lane + 1 < side.field.count; ++lane)
        if (m_cards[side.field[lane]].def->baseKey == card.baseKey) return 0;
    const CardTeam T = card.team;
    int a = 0;
    if (T != CardTeam::None) {
        if (const int* count = side.UniqueCount(T)) {
            a = *count;
            // The unique count is used as it is when this card was the latest one played.
            // Otherwise one is taken off if its base card is found among the cards played, and
            // only once however many copies there are: 3 becomes 2.
            const bool isMostRecent = !side.allPlayed.empty() && side.allPlayed.back() == ref;
            if (!isMostRecent) {
                for (int i = 0; i < side.allPlayed.count; ++i)
                    if (m_cards[side.allPlayed[i]].def->baseKey == card.baseKey) {
                        a -= 1;
                        break;
                    }
            }
        }
    }
    if (adaptValue >= 1) {
        const CardTeam L = LastTeamAttackTeam(sideIndex, T);
        // The card is counted as one more member of the other team, so 2 unique cards there give
        // 3. L can equal T only when both are None, and then the own total is returned.
        if (const int* count = side.UniqueCount(L); count && L != T) return *count + 1;
    }
    return a;
}

Generator<bool> LeanBattle::TeamSkillStream(int sideIndex, Ref C) {
    SideState& side = m_sides[static_cast<std::size_t>(sideIndex)];
    ParagonState& paragon = side.paragon;
    const RefList& field = side.field;
    const std::uint32_t base = m_cards[C].def->baseKey;
    // Being in an earlier lane is the whole test here; the health of that card is not read.
    bool sameBaseAlive = false;
    for (int i = 0; i + 1 < field.count; ++i)
        if (m_cards[field[i]].def->baseKey == base) sameBaseAlive = true;
    // Team skills go off at most once in a row for the same card: lastCard is set on this path and
    // again before the first yield, so a card that stays last in later turns is turned away here.
    if (sameBaseAlive || paragon.lastCard == C || !m_sides[static_cast<std::size_t>(Current())].hasPlayedCard) {
        paragon.lastCard = C;
        co_return;
    }
    paragon.lastCard = C;
    const CardTeam T = m_cards[C].def->team;
    // The card's own team is totalled without Adapt. This can fall short of R even though the
    // stream was started, since BeforeCombatStream may have let it in on the other team's count.
    const int total = TotalUniqueIfPlayed(sideIndex, C, 0);
    int A = 0;
    for (const SlotSkill& s : m_cards[C].def->slots)
        if (s.id == Skills::Adapt) {
            A = s.intensity;
            break;
        }
    const int R = m_tables.teamCardsRequired;
    const Ref caster = static_cast<Ref>(kParagonRef + sideIndex);
    const auto teamEvent = [&] {
        EventRecord& e = m_event;
        e.kind = CombatEvent::Kind::TeamSkill;
        e.action = Action::TeamSkill;
        e.caster = caster;
        e.skill = Skills::none;
        e.slot = -1;
        e.cast = -1;
        e.targetCount = 0;
    };

    bool ownRan = false;
    if (total >= R) {
        ownRan = true;
        // Reaching the requirement exactly gives 1 and each further unique card adds 1. With R =
        // 3, a total of 4 and a team level of 5, b is 2 and the set is looked up at 7.
        int b = 1;
        if (T != CardTeam::None) b = total - R + 1;
        const int p = paragon.level->teamLevel[static_cast<std::size_t>(T)];
        const TeamSkillSet S = m_tables.TeamSkills(b + p, T);
        if (!S.empty()) {
            teamEvent();
            co_yield true;
            for (std::size_t i = 0; i < S.size(); ++i) {
                const TeamSkill& t = S[i];
                const SlotSkill skill{t.skillID, t.myTeam.value_or(CardTeam::None), t.myTeam.has_value(), t.intensity, 0, CombatPhase::Setup};
                // A branch may have begun to fill m_event before finding no target. Yielding only
                // on true keeps such a half-filled record from being run.
                if (ParagonSkillBranch(skill, sideIndex, static_cast<int>(i))) co_yield true;
            }
        }
        // With Adapt the entry is put off until the second set has run, so T is recorded once on
        // either path. The team adapted to is not recorded.
        if (A == 0) side.lastTeamAttackUsed.push_back(T);
    }
    if (A < 1) {
        paragon.lastCard = C;
        co_return;
    }
    const CardTeam L = LastTeamAttackTeam(sideIndex, T);
    if (L != CardTeam::None && L != T) {
        const int size = TotalUniqueIfPlayed(sideIndex, C, A);
        if (size >= R) {
            // The Adapt value takes the place of the 1 added for the own team. With R = 3, a size
            // of 3 and Adapt 2, b is 3 - 3 + 2 = 2.
            const int b = size - R + A;
            const int p = paragon.level->teamLevel[static_cast<std::size_t>(L)];
            // Testing p makes a difference only for a negative level, which is ignored here
            // instead of lowering the lookup.
            const TeamSkillSet S = m_tables.TeamSkills(p >= 1 ? b + p : b, L);
            if (!S.empty()) {
                teamEvent();
                co_yield true;
                for (std::size_t i = 0; i < S.size(); ++i) {
                    const TeamSkill& t = S[i];
                    const SlotSkill skill{t.skillID, t.myTeam.value_or(CardTeam::None), t.myTeam.has_value(), t.intensity, 0, CombatPhase::Setup};
                    if (ParagonSkillBranch(skill, sideIndex, static_cast<int>(i))) co_yield true;
                }
            }
        }
    }
    if (ownRan && A > 0) side.lastTeamAttackUsed.push_back(T);
    paragon.lastCard = C;
}

// A paragon's cast of one team skill: at most one event.
bool LeanBattle::ParagonSkillBranch(const SlotSkill& skill, int sideIndex, int slot) {
    const Ref caster = static_cast<Ref>(kParagonRef + sideIndex);
    const auto byKind = [&](CastClass cls, Kind kind) {
        return CastOnTargets(skill, slot, NewCast(skill, caster, cls), kind, caster, true);
    };
    const auto one = [&](int cast, Ref target, Kind kind) {
        SkillEvent(skill, slot, cast, kind, caster);
        m_event.AddTarget(target);
        return true;
    };
    // The targets come from Opposing(), not from sideIndex. The two agree because
    // BeforeCombatStream passes Current() down as sideIndex.
    const RefList& opposingRow = m_sides[static_cast<std::size_t>(Opposing())].field;
    switch (skill.id) {
        case Skills::Bulletproof: return byKind(CastClass::Special, Kind::bulletProof);
        case Skills::Forcefield: return byKind(CastClass::Special, Kind::forceField);
        case Skills::Scratch:
        case Skills::ScratchAll:
        case Skills::HealAll: return byKind(CastClass::Defense, Kind::health);
        case Skills::Boost: {
            const int cast = NewCast(skill, caster, CastClass::Attack);
            const Ref pick = RandomPlayerCard(false, false, false, false, 0, skill.team, kNoRef);
            // The fitness test comes after the pick, so an unfit card ends the skill without an
            // event and no second card is tried. The cast made above stays registered.
            if (pick != kNoRef && m_cards[pick].sickness < 1 && m_cards[pick].health > 0) return one(cast, pick, Kind::damage);
            return false;
        }
        case Skills::BoostAll:
        case Skills::Leadership: return byKind(CastClass::Attack, Kind::damage);
        case Skills::Freeze: {
            const int cast = NewCast(skill, caster, CastClass::Special);
            const Ref pick = RandomOpponentCard(false, false, 99, 0, CardTeam::None, false);
            return pick != kNoRef && one(cast, pick, Kind::icebeam);
        }
        case Skills::Heal: {
            // Heal picks first and makes its cast only when there is a target, unlike Boost or
            // Cleanse, which register a cast even when nothing is picked.
            const Ref pick = RandomPlayerCard(false, false, true, false, 99, skill.team, kNoRef);
            if (pick == kNoRef) return false;
            return one(NewCast(skill, caster, CastClass::Defense), pick, Kind::health);
        }
        case Skills::Weaken:
        case Skills::WeakenAll: return byKind(CastClass::Special, Kind::bewitch);
        case Skills::Stealth: return byKind(CastClass::Special, Kind::invisible);
        case Skills::Burn:
        case Skills::RandomBurn: return byKind(CastClass::Special, Kind::scorch);
        case Skills::RandomPoison: return byKind(CastClass::Special, Kind::poison);
        case Skills::DisenchantAll: return byKind(CastClass::Special, Kind::disenchantAll);
        case Skills::Smash: {
            const int cast = NewCast(skill, caster, CastClass::Defense);
            const int n = opposingRow.count;
            // Rows of one or two cards are hit at index 0, a row of three in the middle, and
            // longer rows at a drawn index that is at least 1.
            int centre = 0;
            if (n >= 4)
                centre = Range(1, n - 1);
            else if (n == 3)
                centre = 1;
            // Only the centre has to be alive; its neighbours are added without a health test. In
            // a row of five with centre 2 the targets are 2, 1, 3, and in a row of two they are 0,
            // 1.
            if (n > 0 && m_cards[opposingRow[centre]].health >= 1) {
                SkillEvent(skill, slot, cast, Kind::health, caster);
                m_event.AddTarget(opposingRow[centre]);
                if (centre - 1 >= 0) m_event.AddTarget(opposingRow[centre - 1]);
                if (centre + 1 < n) m_event.AddTarget(opposingRow[centre + 1]);
                return true;
            }
            return false;
        }
        case Skills::Silence: {
            const int cast = NewCast(skill, caster, CastClass::Special);
            // The record is opened before the targets are known because the loop adds them
            // straight to it; the final count then decides whether there is an event.
            SkillEvent(skill, slot, cast, Kind::silence, caster);
            for (int i = 0; i < opposingRow.count; ++i)
                if (m_cards[opposingRow[i]].sickness <= 1 && HasCastableSkill(opposingRow[i])) m_event.AddTarget(opposingRow[i]);
            return m_event.targetCount > 0;
        }
        case Skills::Cleanse: {
            const int cast = NewCast(skill, caster, CastClass::Special);
            const Ref pick = RandomPlayerCard(false, false, false, true, 99, skill.team, kNoRef);
            return pick != kNoRef && one(cast, pick, Kind::clease);
        }
        case Skills::Disenchant: {
            const int cast = NewCast(skill, caster, CastClass::Special);
            const Ref pick = RandomOpponentCard(true, false, 1, 0, skill.team, false);
            return pick != kNoRef && one(cast, pick, Kind::disenchant);
        }
        case Skills::Inspire: {
            const int cast = NewCast(skill, caster, CastClass::Special);
            const Ref pick = RandomPlayerCard(true, true, false, false, 99, skill.team, kNoRef);
            return pick != kNoRef && one(cast, pick, Kind::inspire);
        }
        case Skills::Declaw: {
            const int cast = NewCast(skill, caster, CastClass::Attack);
            const Ref pick = RandomOpponentCard(false, true, 1, 1, skill.team, true);
            if (pick == kNoRef) return false;
            // The sign is turned on the stored cast, not on the skill, so an intensity of 3 is
            // applied to damage as -3. It must happen before the event is yielded and run.
            m_casts[static_cast<std::size_t>(cast)].intensity = -m_casts[static_cast<std::size_t>(cast)].intensity;
            return one(cast, pick, Kind::damage);
        }
        case Skills::DeclawAll: {
            const int cast = NewCast(skill, caster, CastClass::Attack);
            m_casts[static_cast<std::size_t>(cast)].intensity = -m_casts[static_cast<std::size_t>(cast)].intensity;
            SkillEvent(skill, slot, cast, Kind::damage, caster);
            for (int i = 0; i < opposingRow.count; ++i) m_event.AddTarget(opposingRow[i]);
            return m_event.targetCount > 0;
        }
        // A skill without a branch here yields nothing, and the stream goes on to the next skill
        // of the set.
        default: return false;
    }
}

}  // namespace Zeph::BattleCore
