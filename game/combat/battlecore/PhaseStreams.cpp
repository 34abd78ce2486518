// The battle core's phase streams, in the order CombatInstance walks them: the BeforeCombat
// phase's team-skill stream then each field card's casts; the Combat phase's lanes, each a
// card's casts then its attacks; the paragon's team skills and their casts. A stream is a
// cursor: each step fills the battle's event record and returns, and the record is run
// before the next step, so later picks see its effects.

#include <bit>

#include "combat/battlecore/BattleInline.h"
#include "core/math/IRandomizer.h"

namespace Zeph::BattleCore {

// --- running one event ---------------------------------------------------------------------

void Battle::CountEvent() {
    ++m_eventsRun;
    if (m_event.kind == EventKind::Attack) ++m_attacksRun;
    TellEvent();
}

void Battle::RunEvent() {
    ++m_eventsRun;
    if (m_event.kind == EventKind::Attack) ++m_attacksRun;
    TellEvent();
    ValidateEvent();
    PerformEvent();
    while (m_followUpNext < m_followUpCount) PerformFollowUp();
}

void Battle::ValidateEvent() {
    EventRecord& e = m_event;
    switch (e.action) {
        case Action::Attack: {
            if (m_cards[e.attacker].health < 1) {
                e.action = Action::None;
                return;
            }
            const Ref target = e.targetCount ? e.targets[0] : kNoRef;
            if (!OnField(target) || m_cards[target].health < 1) {
                // The defender is gone: the attack goes to the paragon (with a new animation draw).
                if (m_tables.paragonAttackAnimKnown) e.animVariant = Range(1, m_tables.paragonAttackVariants);
                e.action = Action::ParagonAttack;
            }
            return;
        }
        case Action::ParagonAttack: ValidateParagonAttack(); return;
        case Action::Skill: ValidateSkillEvent(); return;
        default: return;
    }
}

void Battle::PerformEvent() {
    m_followUpCount = m_followUpNext = 0;
    switch (m_event.action) {
        case Action::Attack: PerformAttack(); return;
        case Action::ParagonAttack: PerformParagonAttack(); return;
        case Action::Skill: PerformSkillAction(); return;
        case Action::SelfBuff: PerformSelfBuff(); return;
        case Action::TeamSkill:
        case Action::None: return;
    }
}

void Battle::PerformParagonAttack() {
    EventRecord& e = m_event;
    m_directCard = e.lane;
    if (!m_sides[static_cast<std::size_t>(Opposing())].paragon.present) return;
    e.targetCount = 0;
    e.AddTarget(static_cast<Ref>(kParagonRef + Opposing()));
    AttackParagon(e.attacker, Opposing());
}

// An attack the walk has just made, run where it is made. What its validation checks holds by
// construction: an Attack is made only with its attacker and defender alive on the fields and
// nothing runs between (the sink only hears it), so only a paragon attack's attacker is looked at.
template <Battle::Walk kWalk>
void Battle::RunMadeAttack() {
    ++m_eventsRun;
    ++m_attacksRun;
    TellEvent();
    m_followUpCount = m_followUpNext = 0;
    if (m_event.action == Action::Attack) {
        PerformAttack();
        while (m_followUpNext < m_followUpCount) PerformFollowUp();
    } else {
        ValidateParagonAttack();
        if (m_event.action == Action::ParagonAttack) PerformParagonAttack();
    }
    if constexpr (kWalk == Walk::RunTold) m_runListener->OnEventRun(m_event, *this);
}

// A team-skill stream's event the walk has just made, run where it is made: an announcement
// does nothing when run, a team skill's cast is a skill event. Its caster is the paragon, not a
// card on a field, so its validation keeps every target: none is made.
template <Battle::Walk kWalk>
void Battle::RunMadeTeamEvent() {
    ++m_eventsRun;
    TellEvent();
    m_followUpCount = m_followUpNext = 0;
    if (m_event.action == Action::Skill) PerformSkillActionOf<true>();
    if constexpr (kWalk == Walk::RunTold) m_runListener->OnEventRun(m_event, *this);
}

// A card's cast event the walk has just made (a skill or a self buff) of the slot's skill, run
// where it is made: no attack, so no follow-ups. Its caster and targets are cards on the fields
// (no card leaves a field while a phase runs), so its validation asks only their health, and
// only for a skill whose dead targets are chosen again (the card level's slot keeps it).
template <Battle::Walk kWalk>
void Battle::RunMadeCast(const SlotSkill& skill) {
    ++m_eventsRun;
    TellEvent();
    m_followUpCount = m_followUpNext = 0;
    if (m_event.action == Action::Skill) {
        if (skill.retargets) ValidateSkillTargets<true>();
        PerformSkillActionOf<true>();
    } else {
        PerformSelfBuff();
    }
    if constexpr (kWalk == Walk::RunTold) m_runListener->OnEventRun(m_event, *this);
}

// A self buff's event: the attack modifier on the card the event names, the cast arriving on
// its caster (out of the event's switch: the arrival is a long inline routine).
void Battle::PerformSelfBuff() {
    const EventRecord& e = m_event;
    if (e.targetCount == 0 || !OnField(e.targets[0])) return;
    const Ref card = e.targets[0];
    AddModifier(e.cast, Kind::damage, card, e.amount);
    const Ref self = m_casts[static_cast<std::size_t>(e.cast)].caster;
    if (self < kMaxCards) AddSkillsCastedOnMe(self, e.cast);
}

bool Battle::PerformFollowUp() {
    if (m_followUpNext >= m_followUpCount) return false;
    RunFollowUp(m_followUps[static_cast<std::size_t>(m_followUpNext++)]);
    return true;
}

// A follow-up's effect: the counter-attack's damage to a living attacker, a leech's heal (a leech
// of 0 does nothing and is not told).
inline void Battle::RunFollowUp(const FollowUp& f) {
    if (f.kind == FollowUp::Kind::Counterattack) {
        if (m_cards[f.attacker].health >= 1 && Skill(Skills::Counterattack).defined)
            ApplyDamage(f.attacker, f.amount, Skill(Skills::Counterattack).damageType, Skills::Counterattack);
        if (m_cardSink) m_cardSink->OnFollowUp(f, *this);
    } else if (f.amount != 0) {
        if (Skill(Skills::Leech).defined) ApplyDamage(f.attacker, -f.amount, Skill(Skills::Leech).damageType, Skills::Leech);
        if (m_cardSink) m_cardSink->OnFollowUp(f, *this);
    }
}

// --- the phase streams ----------------------------------------------------------------------

void Battle::BeginPhaseStream() {
    PhaseCursor& c = m_cursor;
    // The fields each stage reads before writing, stepping (the team cursor's skills and index
    // are set before they are read).
    c.lane = 0;
    c.stage = PhaseCursor::Stage::Start;
    c.slot = 0;
    c.inCast = false;
    c.cast = CastCursor{};
    c.attacks = c.attack = 0;
    StartPhaseStream();
}

void Battle::StartPhaseStream() {
    PhaseCursor& c = m_cursor;
    const int sideIndex = Current();
    const SideState& side = m_sides[static_cast<std::size_t>(sideIndex)];
    c.own = &side.field;
    // The opposing field is read by the combat lanes' attacks, the team stream only before combat.
    if (m_phase != CombatPhase::BeforeCombat) {
        c.other = &m_sides[static_cast<std::size_t>(1 - sideIndex)].field;
        return;
    }
    c.teamStream = false;
    c.team.stage = TeamCursor::Stage::Start;
    c.team.ownRan = false;
    c.team.index = 0;
    if (!c.own->empty()) {
        const CardState& last = m_cards[c.own->back()];
        const CardTeam T = last.def->team;
        int count = 0;
        if (const int* unique = side.UniqueCount(T)) count = *unique;
        if (last.def->lastAdapt > 0) {
            const CardTeam T2 = LastTeamAttackTeam(sideIndex, T);
            if (const int* other = side.UniqueCount(T2); other && count < *other) count = *other + 1;
        }
        c.teamStream = count >= m_tables.teamCardsRequired && T != CardTeam::None && side.paragon.present;
    }
}

// The next slot cast event of the card at the lane; false once its slots are done. The walk
// keeps its slot in a local and writes the cursor back only where it stops: a cast with an
// event ready (to go on with when the walk is entered again) or the end of the card's slots.
// Running through, each event is run where it is made and the cast goes on as a re-entry would
// take it (the same steps in the same order); the walk then answers false at the end.
template <Battle::Walk kWalk>
bool Battle::NextSlotEvent(Ref card, unsigned casting, bool resume) {
    PhaseCursor& c = m_cursor;
    const CardLevel& def = *m_cards[card].def;
    int slot = 0;
    if constexpr (kWalk == Walk::Step) {
        if (resume) slot = c.slot;
        if (resume && c.inCast) {
            // The running cast's event has been resolved: its next step, or its end.
            const SlotSkill& skill = def.slots[static_cast<std::size_t>(slot)];
            if (c.cast.step > 0 && skill.id != Skills::Leadership) {
                ++c.cast.step;  // the branch's one event has run
                CastAfterEvent(skill, card, slot);
            } else if (CastStep(skill, card, slot, c.cast)) {
                return true;
            }
            CastEpilogue(skill);
            c.inCast = false;
            ++slot;
        }
    }
    // The slots left to visit as bits, the lowest taken off after each visit; each slot's skill
    // found from the first slot's place (one address per visit).
    const SlotSkill* const slots = def.slots.data();
    for (unsigned left = casting >> slot << slot; left != 0; left &= left - 1) {
        slot = std::countr_zero(left);
        const SlotSkill& skill = slots[slot];
        CastPrologue(skill, card, slot);
        if constexpr (kWalk != Walk::Step) {
            // Running through, a cast of at most one event needs no cursor but its step count,
            // which its routine only counts up: its event, if any, runs here, then what the
            // slot does after it (none of the Plain, Bulletproof or NoCast slots does anything).
            // Leadership's steps are taken here too; the other routes take the cast step.
            bool made = false;
            bool stepped = false;  // a slot of the other routes
            switch (skill.route) {
                case CastRoute::Bulletproof:
                    if (Strength(Kind::bulletProof, card) > 0) break;
                    [[fallthrough]];
                case CastRoute::Plain:
                    if (PlainCast(skill, card, slot)) RunMadeCast<kWalk>(skill);
                    break;
                case CastRoute::NoCast: break;
                case CastRoute::Heal: c.cast.step = 0; made = HealCast(skill, card, slot, c.cast); break;
                case CastRoute::Cleanse: c.cast.step = 0; made = CleanseCast(skill, card, slot, c.cast); break;
                case CastRoute::Challenge: c.cast.step = 0; made = ChallengeCast(skill, card, slot, c.cast); break;
                case CastRoute::Leadership:
                    // Its first step (which sets the cursor's lane and cast), then its later
                    // steps after each event, as the cast step takes them.
                    c.cast.step = 1;
                    if (LeadershipFirstNeighbour(skill, card, slot, c.cast)) {
                        RunMadeCast<kWalk>(skill);
                        while (LeadershipCast(skill, card, slot, c.cast)) RunMadeCast<kWalk>(skill);
                    }
                    break;
                default: stepped = true; break;
            }
            if (!stepped) {
                if (made) {
                    RunMadeCast<kWalk>(skill);
                    CastAfterEvent(skill, card, slot);
                }
                CastEpilogue(skill);
                continue;
            }
        }
        c.cast = CastCursor{};
        if (CastStep(skill, card, slot, c.cast)) {
            if constexpr (kWalk == Walk::Step) {
                c.slot = slot;
                c.inCast = true;
                return true;
            } else {
                for (;;) {
                    RunMadeCast<kWalk>(skill);
                    if (c.cast.step > 0 && skill.id != Skills::Leadership) {
                        // The branch's one event has run (its step count is not read again: a
                        // walk running through starts the next slot's cast afresh).
                        CastAfterEvent(skill, card, slot);
                        break;
                    }
                    if (!CastStep(skill, card, slot, c.cast)) break;
                }
            }
        }
        CastEpilogue(skill);
    }
    return false;
}

// BeforeCombat: the team-skill stream, then each field card's casts in lane order.
// Combat: lane by lane, the card's casts then its attacks.
bool Battle::NextPhaseEvent() { return WalkPhase<Walk::Step>(); }

// Every event of the phase, each run where the walk makes it, then the phase's end.
void Battle::RunPhaseStream(IEventRunListener* listener) {
    if (!listener && m_phase == CombatPhase::Combat && !m_tables.combatCasts &&
        (m_heardEvents & (IBattleSink::EventBit(Action::Attack) | IBattleSink::EventBit(Action::ParagonAttack))) == 0) {
        // The combat phase with no card of the battle casting in it, nobody told of its attacks
        // and nobody reading their records: lane by lane, each attack made and run in place, as
        // the walk would make and run it (the same draws, checks and calls), without its record
        // or the cursor.
        const int opposing = Opposing();
        const RefList& own = m_sides[static_cast<std::size_t>(Current())].field;
        const SideState& otherSide = m_sides[static_cast<std::size_t>(opposing)];
        for (int lane = 0; lane < own.count; ++lane) {
            const Ref attacker = own[lane];
            for (int left = CanCardAttack(attacker); left > 0; --left) {
                const Ref defender = lane < otherSide.field.count ? otherSide.field[lane] : kNoRef;
                ++m_eventsRun;
                ++m_attacksRun;
                m_followUpCount = m_followUpNext = 0;
                if (defender != kNoRef && m_cards[defender].health > 0 && m_cards[attacker].health > 0) {
                    if (m_tables.attackAnimKnown) Range(1, m_tables.attackVariants);
                    m_directCard = lane;
                    AttackLiveCard(attacker, defender);  // both living, the attacker without sickness (CanCardAttack)
                    while (m_followUpNext < m_followUpCount) PerformFollowUp();
                } else {
                    // On the paragon; its attacker fallen: cancelled.
                    if (m_tables.paragonAttackAnimKnown) Range(1, m_tables.paragonAttackVariants);
                    if (m_cards[attacker].health < 1) continue;
                    m_directCard = lane;
                    if (otherSide.paragon.present) AttackParagon(attacker, opposing);
                }
            }
        }
        FinishPhaseStream();
        return;
    }
    m_runListener = listener;
    StartPhaseStream();
    if (listener) {
        WalkPhase<Walk::RunTold>();
    } else {
        m_skillRecordsUnread =
            (m_heardEvents & (IBattleSink::EventBit(Action::Skill) | IBattleSink::EventBit(Action::SelfBuff))) == 0;
        WalkPhase<Walk::Run>();
        m_skillRecordsUnread = false;
    }
    m_runListener = nullptr;
    FinishPhaseStream();
}

template <Battle::Walk kWalk>
bool Battle::WalkPhase() {
    PhaseCursor& c = m_cursor;
    // The walk keeps its place in locals and writes the cursor back only where it stops with an
    // event ready (stepping) or at the phase's end; running through, it stops only at the end.
    const RefList& own = *c.own;
    constexpr bool kStepping = kWalk == Walk::Step;
    int lane = kStepping ? c.lane : 0;
    unsigned casting = kStepping ? c.casting : 0u;
    if (m_phase == CombatPhase::BeforeCombat) {
        if (c.teamStream) {
            if (NextTeamEvent<kWalk>()) return true;  // stepping: an event is ready
            c.teamStream = false;
        }
        // Every slot is looked at, so a skill behind an empty slot is still cast. A card's
        // sickness does not change within a phase, so the slots it casts are known as its lane begins.
        bool resume = kStepping && c.stage == PhaseCursor::Stage::Slots;
        for (; lane < own.count; ++lane) {
            const Ref card = own[lane];
            if (!resume) {
                CardState& state = m_cards[card];
                state.directCardNumber = lane;
                casting = state.sickness < 1 ? state.def->beforeCombatSlots : state.def->everyPhaseSlots;
                if (casting) {
                    if (Muted(card))
                        casting = 0;
                    else
                        m_directCard = lane;
                }
            }
            if (casting && NextSlotEvent<kWalk>(card, casting, resume)) {
                c.lane = lane;
                c.casting = casting;
                c.stage = PhaseCursor::Stage::Slots;
                return true;
            }
            resume = false;
        }
        if constexpr (kStepping) {
            c.lane = lane;
            c.stage = PhaseCursor::Stage::Start;
        }
        return false;
    }
    PhaseCursor::Stage stage = kStepping ? c.stage : PhaseCursor::Stage::Start;
    int attack = kStepping ? c.attack : 0;
    int attacks = kStepping ? c.attacks : 0;
    // Whether anybody reads an attack's record beyond what its run reads (its action, attacker,
    // defender and lane): the sink, when it hears attacks, a run listener, or the stepping caller.
    const bool recordRead =
        kWalk != Walk::Run ||
        (m_heardEvents & (IBattleSink::EventBit(Action::Attack) | IBattleSink::EventBit(Action::ParagonAttack))) != 0;
    for (; lane < own.count; ++lane, stage = PhaseCursor::Stage::Start) {
        const Ref attacker = own[lane];
        bool resume = true;
        if (stage == PhaseCursor::Stage::Start) {
            m_directCard = lane;
            const CardState& state = m_cards[attacker];
            casting = state.sickness < 1 && m_phase == CombatPhase::Combat ? state.def->combatSlots : state.def->everyPhaseSlots;
            if (casting && Muted(attacker)) casting = 0;
            stage = PhaseCursor::Stage::Slots;
            resume = false;
            if (!casting) {  // most lanes: no slot to visit, straight to the attacks
                attacks = CanCardAttack(attacker);
                attack = 0;
                stage = PhaseCursor::Stage::Attacks;
            }
        }
        if (stage == PhaseCursor::Stage::Slots) {
            if (casting && NextSlotEvent<kWalk>(attacker, casting, resume)) {
                c.lane = lane;
                c.casting = casting;
                c.stage = PhaseCursor::Stage::Slots;
                return true;
            }
            attacks = CanCardAttack(attacker);
            attack = 0;
            stage = PhaseCursor::Stage::Attacks;
        }
        while (attack < attacks) {
            ++attack;
            const RefList& other = *c.other;
            const Ref defender = lane < other.count ? other[lane] : kNoRef;
            EventRecord& e = m_event;
            e.attacker = attacker;
            e.lane = static_cast<std::int8_t>(lane);
            const bool onCard = defender != kNoRef && m_cards[defender].health > 0 && m_cards[attacker].health > 0;
            if (recordRead) {
                e.kind = EventKind::Attack;
                e.caster = attacker;
                e.skill = Skills::none;
                e.slot = -1;
                e.cast = -1;
                e.targetCount = 0;
                if (onCard) e.AddTarget(defender);
            }
            if (onCard) {
                e.action = Action::Attack;
                e.defender = defender;
                e.animVariant = m_tables.attackAnimKnown ? Range(1, m_tables.attackVariants) : 1;
            } else {
                e.action = Action::ParagonAttack;
                e.defender = kNoRef;
                e.animVariant = m_tables.paragonAttackAnimKnown ? Range(1, m_tables.paragonAttackVariants) : 1;
            }
            if constexpr (kWalk == Walk::Step) {
                c.lane = lane;
                c.stage = PhaseCursor::Stage::Attacks;
                c.attack = attack;
                c.attacks = attacks;
                return true;
            }
            RunMadeAttack<kWalk>();
        }
    }
    if constexpr (kStepping) {
        c.lane = lane;
        c.stage = PhaseCursor::Stage::Start;
    }
    return false;
}

// --- the paragon's team skills ------------------------------------------------------------

CardTeam Battle::LastTeamAttackTeam(int sideIndex, CardTeam team) const {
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

int Battle::TotalUniqueIfPlayed(int sideIndex, Ref ref, int adaptValue) const {
    const SideState& side = m_sides[static_cast<std::size_t>(sideIndex)];
    const CardLevel& card = *m_cards[ref].def;
    for (int lane = 0; lane + 1 < side.field.count; ++lane)
        if (m_cards[side.field[lane]].def->baseKey == card.baseKey) return 0;
    return UniqueIfPlayed(sideIndex, ref, adaptValue);
}

int Battle::UniqueIfPlayed(int sideIndex, Ref ref, int adaptValue) const {
    const SideState& side = m_sides[static_cast<std::size_t>(sideIndex)];
    const CardLevel& card = *m_cards[ref].def;
    const CardTeam T = card.team;
    int a = 0;
    if (T != CardTeam::None) {
        if (const int* count = side.UniqueCount(T)) {
            a = *count;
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
        if (const int* count = side.UniqueCount(L); count && L != T) return *count + 1;
    }
    return a;
}

// The paragon's team skills for the last played card, one event at a time: the team's own
// skill set (its announcement, then each skill's cast), then the set of the team the card
// adapts to. Running through, each event is run where it is made and the stream goes on as a
// re-entry would take it.
template <Battle::Walk kWalk>
bool Battle::NextTeamEvent() {
    TeamCursor& t = m_cursor.team;
    const int sideIndex = Current();
    SideState& side = m_sides[static_cast<std::size_t>(sideIndex)];
    ParagonState& paragon = side.paragon;
    const Ref caster = static_cast<Ref>(kParagonRef + sideIndex);
    const auto teamEvent = [&](CardTeam team, int level, int proficiency, int size, int adapt) {
        EventRecord& e = m_event;
        e.team = team;
        e.teamSkillLevel = level;
        e.proficiency = proficiency;
        e.teamSize = size;
        e.adaptLevel = adapt;
        e.kind = EventKind::TeamSkill;
        e.action = Action::TeamSkill;
        e.caster = caster;
        m_notes.teamsFired[static_cast<std::size_t>(sideIndex)] |= std::uint32_t{1} << static_cast<unsigned>(team);
        e.skill = Skills::none;
        e.slot = -1;
        e.cast = -1;
        e.targetCount = 0;
    };
    // An event made: stepping, the stream stops with it ready; running through, it runs here.
    const auto made = [&]() __attribute__((always_inline)) {
        if constexpr (kWalk == Walk::Step) {
            return true;
        } else {
            RunMadeTeamEvent<kWalk>();
            return false;
        }
    };
    const auto nextCast = [&] {
        if constexpr (kWalk == Walk::Step) {
            while (t.index < t.skills->count) {
                const int slot = t.index++;
                if (ParagonSkillBranch(t.skills->slots[static_cast<std::size_t>(slot)], sideIndex, slot) && made()) return true;
            }
        } else {
            // Running through, the set's casts one after another from the first, each run where it
            // is made (the cursor's index is neither read nor kept).
            const BattleTables::KeptTeamSkills& kept = *t.skills;
            for (int slot = 0; slot < kept.count; ++slot)
                if (ParagonSkillBranch(kept.slots[static_cast<std::size_t>(slot)], sideIndex, slot)) RunMadeTeamEvent<kWalk>();
        }
        return false;
    };
    const int R = m_tables.teamCardsRequired;
    switch (t.stage) {
        case TeamCursor::Stage::Start: {
            const RefList& field = *m_cursor.own;
            t.card = field.back();
            const std::uint32_t base = m_cards[t.card].def->baseKey;
            bool sameBaseAlive = false;
            for (int i = 0; i + 1 < field.count && !sameBaseAlive; ++i) sameBaseAlive = m_cards[field[i]].def->baseKey == base;
            const bool repeat = paragon.lastCard == t.card;
            paragon.lastCard = t.card;
            if (sameBaseAlive || repeat || !side.hasPlayedCard) {
                t.stage = TeamCursor::Stage::Done;
                return false;
            }
            t.team = m_cards[t.card].def->team;
            t.adapt = m_cards[t.card].def->adapt;
            // No other field card shares the card's base (just walked), as TotalUniqueIfPlayed asks
            // first; the field keeps its cards while the stream runs.
            const int total = UniqueIfPlayed(sideIndex, t.card, 0);
            if (total >= R) {
                t.ownRan = true;
                if (t.team != CardTeam::None) {
                    m_notes.Reputation(sideIndex, t.team, total - R);
                    if (m_sink) m_sink->OnTeamReputation(side.team, t.team, total - R, *this);
                }
                const int b = t.team != CardTeam::None ? total - R + 1 : 1;
                const int p = paragon.level->teamLevel[static_cast<std::size_t>(t.team)];
                t.skills = &m_tables.KeptSkills(b + p, t.team);
                t.index = 0;
                if (!t.skills->set.empty()) {
                    t.stage = TeamCursor::Stage::OwnCasts;
                    teamEvent(t.team, b + p, p, total, 0);
                    if (made()) return true;
                }
            }
            [[fallthrough]];
        }
        case TeamCursor::Stage::OwnCasts: {
            if (t.stage == TeamCursor::Stage::OwnCasts && nextCast()) return true;
            if (t.ownRan && t.adapt == 0) side.lastTeamAttackUsed.push_back(t.team);
            if (t.adapt < 1) {
                t.stage = TeamCursor::Stage::Done;
                return false;
            }
            const CardTeam L = LastTeamAttackTeam(sideIndex, t.team);
            t.stage = TeamCursor::Stage::AdaptCasts;
            t.skills = &m_tables.KeptSkills(0, CardTeam::None);  // none
            t.index = 0;
            if (L != CardTeam::None && L != t.team) {
                const int size = UniqueIfPlayed(sideIndex, t.card, t.adapt);
                if (size >= R) {
                    const int b = size - R + t.adapt;
                    const int p = paragon.level->teamLevel[static_cast<std::size_t>(L)];
                    t.skills = &m_tables.KeptSkills(p >= 1 ? b + p : b, L);
                    if (!t.skills->set.empty()) {
                        teamEvent(L, b + p, p, size, t.adapt);
                        if (made()) return true;
                    }
                }
            }
            [[fallthrough]];
        }
        case TeamCursor::Stage::AdaptCasts:
            if (nextCast()) return true;
            if (t.ownRan && t.adapt > 0) side.lastTeamAttackUsed.push_back(t.team);
            paragon.lastCard = t.card;
            t.stage = TeamCursor::Stage::Done;
            return false;
        case TeamCursor::Stage::Done: return false;
    }
    return false;
}

Battle::TeamSkillPreview Battle::TeamSkillsIfPlayed(int sideIndex, Ref ref) const {
    TeamSkillPreview preview;
    const SideState& side = m_sides[static_cast<std::size_t>(sideIndex)];
    if (!side.paragon.present) return preview;
    const CardLevel& card = *m_cards[ref].def;
    for (int i = 0; i < side.field.count; ++i)
        if (m_cards[side.field[i]].def->baseKey == card.baseKey) return preview;
    const int R = m_tables.teamCardsRequired;
    const CardTeam T = card.team;
    const auto add = [&](const TeamSkillSet& set, CardTeam team) {
        for (const TeamSkill& s : set)
            if (preview.count < static_cast<int>(preview.skills.size()))
                preview.skills[static_cast<std::size_t>(preview.count++)] = {s, team};
    };
    const int u = TotalUniqueIfPlayed(sideIndex, ref, 0);
    int A = 0;
    for (const SlotSkill& s : card.slots)
        if (s.id == Skills::Adapt) {
            A = s.intensity;
            break;
        }
    const auto& levels = side.paragon.level->teamLevel;
    if (u + 1 >= R) {
        const TeamSkillSet& S = m_tables.TeamSkills(u + 2 - R + levels[static_cast<std::size_t>(T)], T);
        if (!S.empty() && side.UniqueCount(T)) add(S, T);
    }
    if (A >= 1) {
        const int a = TotalUniqueIfPlayed(sideIndex, ref, 1);
        const CardTeam L = LastTeamAttackTeam(sideIndex, T);
        if (a >= R && L != CardTeam::None && L != T) add(m_tables.TeamSkills(a - R + levels[static_cast<std::size_t>(L)] + A, L), L);
    }
    return preview;
}

// A paragon's cast of one team skill: at most one event. A skill cast straight onto its
// definition's targets, with room for its cast, makes no call but the targets' walk (its last
// step), so it takes no frame, and a skill the branch casts nothing of answers at once; any
// other skill takes the routine with the branch's frame.
bool Battle::ParagonSkillBranch(const SlotSkill& skill, int sideIndex, int slot) {
    const auto id = static_cast<unsigned>(skill.id);
    const std::uint64_t bit = id < 64 ? 1ull << id : 0;
    if (!(bit & (kParagonPlainSkills | kParagonOtherSkills))) return false;
    if (!(bit & kParagonPlainSkills) || m_castCount == m_castRoom) return ParagonOtherCast(skill, sideIndex, slot);
    const PlainCastShape shape = PlainCastShapeAt(skill.id);
    const CastClass cls = shape.cls;
    const Kind kind = shape.kind;
    // The event first (the cast's index known ahead): its kind is then written and need not be
    // kept while the cast is made.
    const Ref caster = static_cast<Ref>(kParagonRef + sideIndex);
    const int cast = m_castCount;
    SkillEvent(skill, slot, cast, kind, caster);
    NewCastInRoom(skill, caster, cls);
    return TargetsOf(cast, true, m_event);
}

bool Battle::ParagonOtherCast(const SlotSkill& skill, int sideIndex, int slot) {
    const Ref caster = static_cast<Ref>(kParagonRef + sideIndex);
    // Inline at every use: a copy kept out of line gives the captured operands places on the
    // stack, filled at every call whichever skill it casts.
    const auto byKind = [&](CastClass cls, Kind kind) __attribute__((always_inline)) {
        return CastOnTargets(skill, slot, NewCast(skill, caster, cls), kind, caster, true);
    };
    const auto one = [&](int cast, Ref target, Kind kind) __attribute__((always_inline)) {
        SkillEvent(skill, slot, cast, kind, caster);
        m_event.AddTarget(target);
        return true;
    };
    // The opposing row, found only by the skills that walk it.
    const auto opposing = [this]() __attribute__((always_inline)) -> const RefList& {
        return m_sides[static_cast<std::size_t>(Opposing())].field;
    };
    switch (skill.id) {
        case Skills::Bulletproof: return byKind(CastClass::Special, Kind::bulletProof);
        case Skills::Forcefield: return byKind(CastClass::Special, Kind::forceField);
        case Skills::Scratch:
        case Skills::ScratchAll:
        case Skills::HealAll: return byKind(CastClass::Defense, Kind::health);
        case Skills::Boost: {
            const int cast = NewCast(skill, caster, CastClass::Attack);
            const Ref pick = RandomPlayerCard({.sickness = 0}, skill.team, kNoRef);
            if (pick != kNoRef && m_cards[pick].sickness < 1 && m_cards[pick].health > 0) return one(cast, pick, Kind::damage);
            return false;
        }
        case Skills::BoostAll: return byKind(CastClass::Attack, Kind::damage);
        case Skills::Leadership:  // marked as the paragon's: an attacking card drops it
            return CastOnTargets(skill, slot, NewParagonCast(skill, caster, CastClass::Attack), Kind::damage, caster, true);
        case Skills::Freeze: {
            const int cast = NewCast(skill, caster, CastClass::Special);
            const Ref pick = RandomOpponentCard({.sickness = 99}, CardTeam::None);
            return pick != kNoRef && one(cast, pick, Kind::icebeam);
        }
        case Skills::Heal: {
            const Ref pick = RandomPlayerCard({.requireDamaged = true, .sickness = 99}, skill.team, kNoRef);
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
            const RefList& opposingRow = opposing();
            const int n = opposingRow.count;
            int centre = 0;
            if (n >= 4)
                centre = Range(1, n - 1);
            else if (n == 3)
                centre = 1;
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
            SkillEvent(skill, slot, cast, Kind::silence, caster);
            const RefList& opposingRow = opposing();
            for (int i = 0; i < opposingRow.count; ++i)
                if (m_cards[opposingRow[i]].sickness <= 1 && HasCastableSkill(opposingRow[i])) m_event.AddTarget(opposingRow[i]);
            return m_event.targetCount > 0;
        }
        case Skills::Cleanse: {
            const int cast = NewCast(skill, caster, CastClass::Special);
            const Ref pick = PickDebuffedCard(skill.team);  // the walk only when some card is debuffed
            return pick != kNoRef && one(cast, pick, Kind::clease);
        }
        case Skills::Disenchant: {
            const int cast = NewCast(skill, caster, CastClass::Special);
            const Ref pick = RandomOpponentCard({.requiresBuff = true, .sickness = 1}, skill.team);
            return pick != kNoRef && one(cast, pick, Kind::disenchant);
        }
        case Skills::Inspire: {
            const int cast = NewCast(skill, caster, CastClass::Special);
            const Ref pick = RandomPlayerCard({.noInspireOnMe = true, .noRageSkill = true, .sickness = 99}, skill.team, kNoRef);
            return pick != kNoRef && one(cast, pick, Kind::inspire);
        }
        case Skills::Declaw: {
            const int cast = NewCast(skill, caster, CastClass::Attack);
            const Ref pick = RandomOpponentCard({.canTargetFrozen = true, .requireCastable = true, .sickness = 1, .attackRequired = 1}, skill.team);
            if (pick == kNoRef) return false;
            m_casts[static_cast<std::size_t>(cast)].intensity = -m_casts[static_cast<std::size_t>(cast)].intensity;
            return one(cast, pick, Kind::damage);
        }
        case Skills::DeclawAll: {
            const int cast = NewCast(skill, caster, CastClass::Attack);
            m_casts[static_cast<std::size_t>(cast)].intensity = -m_casts[static_cast<std::size_t>(cast)].intensity;
            SkillEvent(skill, slot, cast, Kind::damage, caster);
            const RefList& opposingRow = opposing();
            for (int i = 0; i < opposingRow.count; ++i) m_event.AddTarget(opposingRow[i]);
            return m_event.targetCount > 0;
        }
        default: return false;
    }
}

// --- between steps: follow-ups, casts' events and the team-skill stream ---------------------------

void Battle::PerformFollowUpRecord(const FollowUp& followUp) { RunFollowUp(followUp); }

bool Battle::NextCardCastEvent(CardCastSteps& steps, EventRecord& event) {
    using Stage = CardCastSteps::Stage;
    const SlotSkill& skill = steps.skill;
    const Ref caster = steps.caster;
    if (steps.stage == Stage::Done || caster >= kMaxCards) return false;
    const EventRecord walked = m_event;  // the walk's own event stays as it was
    bool made = false;
    if (steps.stage == Stage::Begin) {
        // A silenced or frozen caster, or no skill: no event, and no countdown after it.
        if (Muted(caster) || skill.id == Skills::none) {
            steps.stage = Stage::Done;
            return false;
        }
        CastPrologue(skill, caster, steps.slot);
        const int lane = m_sides[static_cast<std::size_t>(Current())].field.IndexOf(caster);
        if (lane >= 0) m_directCard = lane;
        steps.cursor = CastCursor{};
        made = CastStep(skill, caster, steps.slot, steps.cursor);
    } else if (steps.stage == Stage::AfterEvent) {
        // The event has been resolved: the branch's next step, or its end.
        if (steps.cursor.step > 0 && skill.id != Skills::Leadership) {
            ++steps.cursor.step;
            CastAfterEvent(skill, caster, steps.slot);
        } else {
            made = CastStep(skill, caster, steps.slot, steps.cursor);
        }
    }
    if (made) {
        event = m_event;
        m_event = walked;
        steps.stage = Stage::AfterEvent;
        return true;
    }
    m_event = walked;
    CastEpilogue(skill);
    steps.stage = Stage::Done;
    return false;
}

bool Battle::ParagonCastEvent(const SlotSkill& skill, int sideIndex, int slot, EventRecord& event) {
    if (!m_sides[static_cast<std::size_t>(sideIndex)].paragon.present) return false;
    const EventRecord walked = m_event;
    const bool made = ParagonSkillBranch(skill, sideIndex, slot);
    if (made) event = m_event;
    m_event = walked;
    return made;
}

void Battle::BeginTeamSteps(TeamSteps& steps, int sideIndex) const {
    steps.side = sideIndex;
    steps.cursor = PhaseCursor{};
    steps.cursor.own = &m_sides[static_cast<std::size_t>(sideIndex)].field;
    steps.cursor.other = &m_sides[static_cast<std::size_t>(1 - sideIndex)].field;
    steps.cursor.teamStream = !steps.cursor.own->empty() && m_sides[static_cast<std::size_t>(sideIndex)].paragon.present;
}

// The stream's steps with the battle's turn and cursor the stream's for their length: the team
// skills of the side as if it were to move (its casts aimed from its side), the phase walk's own
// cursor, event and turn as they were afterwards.
bool Battle::NextTeamStepsEvent(TeamSteps& steps, EventRecord& event) {
    if (!steps.cursor.teamStream) return false;
    const EventRecord walked = m_event;
    const PlayerTeam turn = m_turn;
    m_turn = steps.side == 1 ? PlayerTeam::AwayTeam : PlayerTeam::HomeTeam;
    std::swap(m_cursor, steps.cursor);
    const bool made = NextTeamEvent<Walk::Step>();
    std::swap(m_cursor, steps.cursor);
    m_turn = turn;
    if (made) event = m_event;
    else steps.cursor.teamStream = false;
    m_event = walked;
    return made;
}

int Battle::TotalUniqueIfPlayedOf(int sideIndex, Ref card, int adaptValue) const {
    return card < kMaxCards ? TotalUniqueIfPlayed(sideIndex, card, adaptValue) : 0;
}

CardTeam Battle::LastTeamAttackTeamOf(int sideIndex, CardTeam team) const { return LastTeamAttackTeam(sideIndex, team); }

void Battle::NoteTeamAttack(int sideIndex, CardTeam team) {
    m_sides[static_cast<std::size_t>(sideIndex)].lastTeamAttackUsed.push_back(team);
}

}  // namespace Zeph::BattleCore
