// The battle core's card rules: modifier entries and running strengths, health and attack
// changes, attacks on cards and paragons with everything that follows from them, status
// effects arriving on a card, effects leaving a card, the start and end of
// the owner's turn, damage over time and the stealth countdown.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "combat/battlecore/BattleInline.h"

namespace Zeph::BattleCore {

namespace {
static_assert(std::is_standard_layout_v<CardLevel> && offsetof(CardLevel, hasPierce) == offsetof(CardLevel, hitsWithSkills) + 1,
              "an attack reads its level's on-hit skills and pierce flags together");
// Toward zero, as std::trunc then the int conversion (the strengths are small whole numbers).
int Trunc(double v) { return static_cast<int>(v); }
bool IsPoison(Skills s) { return s == Skills::Poison || s == Skills::RandomPoison; }
SkillDuration DurationOf(const Cast& c) { return c.duration; }
int ReapplySlot(Skills s) {
    switch (s) {
        case Skills::Burn: return 0;
        case Skills::RandomBurn: return 1;
        case Skills::Slime: return 2;
        default: return -1;
    }
}
}  // namespace

// --- modifiers ----------------------------------------------------------------------------------

void Battle::RemoveCast(int cast) {
    Cast& c = m_casts[static_cast<std::size_t>(cast)];
    for (int i = c.firstModifier; i >= 0; i = m_modifiers[static_cast<std::size_t>(i)].next) {
        const ModifierEntry& entry = m_modifiers[static_cast<std::size_t>(i)];
        double& sum = m_sums[entry.card][static_cast<std::size_t>(entry.kind)];
        sum = sum - entry.flat;
    }
    c.firstModifier = -1;
}

// --- health and attack ------------------------------------------------------------------------

void Battle::TellHealthChanged(Ref ref, int previous, const HealthChange& change) {
    m_cardSink->OnCardHealthChanged(ref, previous, change, *this);
    if (m_cards[ref].health <= 0) m_cardSink->OnCardDied(ref, *this);
}

// --- queries ----------------------------------------------------------------------------------------

bool Battle::HasEffectOnList(Ref ref, Skills skill) const {
    for (int e : m_cards[ref].effects)
        if (m_casts[static_cast<std::size_t>(e)].skillId() == skill) return true;
    return false;
}


int Battle::LastShield(Ref ref) const {
    const auto& effects = m_cards[ref].effects;
    for (auto it = effects.rbegin(); it != effects.rend(); ++it) {
        const Cast& c = m_casts[static_cast<std::size_t>(*it)];
        if (c.base == Skills::Forcefield) return *it;
    }
    return -1;
}

// --- attacks ------------------------------------------------------------------------------------------

int Battle::DoubleAttacks(Ref ref) {
    CardState& card = m_cards[ref];
    int result = 1;
    for (const SlotSkill& skill : card.def->slots) {
        if (skill.id != Skills::DoubleAttack) continue;
        if (card.hasDoubleAttackCooldown) {
            if (card.doubleAttackCooldown <= 0) {
                card.doubleAttackCooldown = skill.coolDown;
                result = 2;
            }
        } else {
            card.hasDoubleAttackCooldown = true;
            card.doubleAttackCooldown = skill.coolDown;
            return 2;
        }
    }
    return result;
}

void Battle::AddRage(Ref ref, const SlotSkill& skill) {
    const int cast = NewCast(skill, ref, CastClass::Attack);
    EventRecord scratch;  // the targets are looked up (with their draws) and not used
    TargetsOf(cast, false, scratch);
    AddModifier(cast, Kind::damage, ref, skill.intensity);
    AddSkillsCastedOnMe(ref, cast);
}

// An attack's hit on a card whose last shield effect is `shield` (-1 for none); in line in the
// attacks. A weakened card's extra damage out of line (most hits meet none). kPlain: a plain hit
// (see AttackCard: no pierce, nothing weakening the card, nobody told, room for the shield's
// entry), with no call.
template <bool kPlain, bool kLive>
inline bool Battle::ReceiveDamage(Ref ref, int damage, double pierce, int shield) {
    CardState& card = m_cards[ref];
    if (!kLive && card.health <= 0) return false;
    const double ff = Strength(Kind::forceField, ref);
    if (shield >= 0 && ff > pierce) {
        const double lower = (pierce + damage) < 0 ? -ff : -(pierce + damage);
        AddModifier(shield, Kind::forceField, ref, lower);
        damage = std::max(damage - Trunc(ff - pierce), 0);
    } else if (shield >= 0) {
        const double a = ff - (damage + Trunc(pierce));
        const double lower = a <= 0 ? -ff : -static_cast<double>(damage + Trunc(pierce));
        AddModifier(shield, Kind::forceField, ref, lower);
        damage = std::min(damage, std::max(damage - Trunc(ff) + Trunc(pierce), 0));
    }
    const double bp = Strength(Kind::bulletProof, ref);
    damage -= Trunc(std::max(bp - Trunc(pierce), 0.0));
    if (damage <= 0) return false;
    ApplyDamage<!kPlain>(ref, damage, DamageType::Physical);
    if (!kPlain && Carries(ref, EffectFlag::Weaken)) WeakenedHit(ref);
    return true;
}

void Battle::WeakenedHit(Ref ref) {
    for (int e : m_cards[ref].effects) {
        const Cast& c = m_casts[static_cast<std::size_t>(e)];
        const Skills id = c.skillId();
        if (id != Skills::Weaken && id != Skills::WeakenAll) continue;
        if (c.entry) ApplyDamage(ref, Trunc(Strength(Kind::bewitch, ref)), c.entry->damageType, c.entry->id);
        break;
    }
}

void Battle::AttackCard(Ref attackerRef, Ref targetRef) { AttackCardOf<false>(attackerRef, targetRef); }
void Battle::AttackLiveCard(Ref attackerRef, Ref targetRef) { AttackCardOf<true>(attackerRef, targetRef); }

// kLive: the caller has found both cards living and the attacker without sickness (the tests left out).
template <bool kLive>
inline void Battle::AttackCardOf(Ref attackerRef, Ref targetRef) {
    CardState& attacker = m_cards[attackerRef];
    if (!kLive && attacker.health < 1) return;
    attacker.dealtDamageThisRound = false;
    if (Strength(Kind::icebeam, attackerRef) != 0 || (!kLive && attacker.sickness >= 1)) return;
    // Most hits are plain: an attacker with nothing to drop, no pierce and nothing following its
    // hit, a target with nothing weakening it and no answer, nobody told of the health, and room
    // for a shield's entry. Such a hit on a card without a shield is taken with no call and no
    // frame, on a shielded one in a routine of its own; any other attack goes the whole way, out
    // of line.
    const CardState& target = m_cards[targetRef];
    const CardLevel& attack = *attacker.def;
    const CardLevel& defence = *target.def;
    // The attacker's on-hit skills and pierce, neighbouring flags of its level, are read together.
    std::uint16_t followsOrPierces = 0;
    std::memcpy(&followsOrPierces, reinterpret_cast<const char*>(&attack) + offsetof(CardLevel, hitsWithSkills), sizeof followsOrPierces);
    const bool plain = !(attacker.effectFlags & (EffectFlag::ParagonLeadership | EffectFlag::Inspire)) && followsOrPierces == 0 &&
                       (defence.counterSlot & defence.slimeSlot) < 0 &&  // both slots none (negative)
                       !m_cardSink && !(target.effectFlags & EffectFlag::Weaken);
    if (!plain) return AttackCardFully(attackerRef, targetRef);
    if (target.effectFlags & EffectFlag::Shield) return PlainShieldedHit(attackerRef, targetRef);
    if (ReceiveDamage<true, kLive>(targetRef, attacker.attack, 0.0, -1)) attacker.dealtDamageThisRound = true;  // else it stays false
}

void Battle::PlainShieldedHit(Ref attackerRef, Ref targetRef) {
    // No room for the shield's entry: the whole way (which grows the entries).
    if (m_modifierCount == m_modifierRoom) return AttackCardFully(attackerRef, targetRef);
    CardState& attacker = m_cards[attackerRef];
    if (ReceiveDamage<true, false>(targetRef, attacker.attack, 0.0, LastShield(targetRef))) attacker.dealtDamageThisRound = true;
}

void Battle::AttackCardFully(Ref attackerRef, Ref targetRef) {
    CardState& attacker = m_cards[attackerRef];
    const int damage = attacker.attack;
    // Leadership a paragon cast leaves the card when it attacks (its casts carry their own bit).
    if (Carries(attackerRef, EffectFlag::ParagonLeadership)) DropParagonLeadership(attackerRef);

    double pierce = 0;
    if (attacker.def->hasPierce && !(Strength(Kind::silence, attackerRef) > 0)) pierce = attacker.def->pierce;

    const bool dealt = ReceiveDamage<false, false>(targetRef, damage, pierce, ShieldEffect(targetRef));
    attacker.dealtDamageThisRound = dealt;

    // The defender's answer: a counter-attack (its follow-up made below) and a slime cast on the attacker.
    const CardLevel& defence = *m_cards[targetRef].def;
    const int counterDamage = defence.counterSlot >= 0 || defence.slimeSlot >= 0 ? AnswerAttack(attackerRef, targetRef) : 0;
    if (dealt) {
        GrowFromInspire(attackerRef);
        if (attacker.def->hitsWithSkills) HitWithSkills(attackerRef, targetRef);
    }
    // The follow-ups run after the attack, in the order they were made: the counter-attack
    // (made first), then the leeches.
    if (counterDamage > 0) {
        for (int i = m_followUpCount; i > 0; --i) m_followUps[static_cast<std::size_t>(i)] = m_followUps[static_cast<std::size_t>(i - 1)];
        m_followUps[0] = FollowUp{FollowUp::Kind::Counterattack, attackerRef, targetRef, counterDamage, 0};
        ++m_followUpCount;
    }
}

int Battle::AnswerAttack(Ref attackerRef, Ref targetRef) {
    const CardState& target = m_cards[targetRef];
    if (target.health < 1) return 0;
    const CardLevel& defence = *target.def;
    int counterDamage = 0;
    if (defence.counterSlot >= 0 && !(Strength(Kind::icebeam, targetRef) > 0)) {
        const SlotSkill& counterSkill = defence.slots[static_cast<std::size_t>(defence.counterSlot)];
        if (counterSkill.intensity > 0) counterDamage = counterSkill.intensity;
    }
    if (defence.slimeSlot >= 0) {
        const SlotSkill& slimeSkill = defence.slots[static_cast<std::size_t>(defence.slimeSlot)];
        const int cast = NewCast(slimeSkill, targetRef, CastClass::Special);
        AddModifier(cast, Kind::damage, attackerRef, -slimeSkill.intensity);
        AddSkillsCastedOnMe(attackerRef, cast);
    }
    return counterDamage;
}

// What an attacker's skills do when its hit lands (rage, a poison or slime cast on the target, a
// leech follow-up), in slot order; out of the attack's own routine, which most cards pass by.
void Battle::HitWithSkills(Ref attackerRef, Ref targetRef) {
    const CardState& attacker = m_cards[attackerRef];
    for (const SlotSkill& s : attacker.def->slots) {
        switch (s.id) {
            case Skills::Rage: AddRage(attackerRef, s); break;
            case Skills::Poison:
            case Skills::Slime: {
                // The cast's own entry stays outside the group.
                const int cast = NewCast(s, attackerRef, CastClass::Special);
                AddSkillsCastedOnMe(targetRef, cast);
                break;
            }
            case Skills::Leech:
                if (m_followUpCount < static_cast<int>(m_followUps.size()))
                    m_followUps[static_cast<std::size_t>(m_followUpCount++)] =
                        FollowUp{FollowUp::Kind::Leech, attackerRef, targetRef, s.intensity, s.coolDown};
                break;
            default: break;
        }
    }
}

// The leadership effects a paragon cast on the card leave it (the card attacks).
void Battle::DropParagonLeadership(Ref ref) {
    m_scratch.clear();
    for (int e : m_cards[ref].effects) {
        const Cast& c = m_casts[static_cast<std::size_t>(e)];
        if (c.skillId() == Skills::Leadership && c.caster >= kMaxCards) m_scratch.push_back(e);
    }
    if (!m_scratch.empty()) RemoveEffects(ref, m_scratch.data(), static_cast<int>(m_scratch.size()), AnimHint::Attack);
}

void Battle::GrowFromInspireEffects(Ref ref) {
    const auto& effects = m_cards[ref].effects;
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const int e = effects[i];
        if (m_casts[static_cast<std::size_t>(e)].skillId() != Skills::Inspire) continue;
        AddModifier(e, Kind::damage, ref, m_casts[static_cast<std::size_t>(e)].intensity);
        RecomputeAttack(ref);
    }
}

// The paragon's share of a hit on it: its health lowered (not below 0), noted and the sink
// told, when it still stands. In line in both attacks on a paragon below.
inline void Battle::HitParagon(int sideIndex, int damage) {
    SideState& side = m_sides[static_cast<std::size_t>(sideIndex)];
    ParagonState& paragon = side.paragon;
    if (paragon.health < 1) return;
    const int previous = paragon.health;
    paragon.health -= damage;
    if (paragon.health <= 0) paragon.health = 0;
    m_notes.paragonHit[static_cast<std::size_t>(sideIndex)] = true;
    if (m_sink) m_sink->OnParagonHealthChanged(side.team, previous, *this);
}

void Battle::AttackParagon(Ref attackerRef, int sideIndex) {
    const CardState& attacker = m_cards[attackerRef];
    if (Strength(Kind::icebeam, attackerRef) != 0 || attacker.sickness > 0) return;
    const int damage = attacker.attack;
    // Most hits are followed by nothing (no inspired growth, no rage): the sink's call is then the
    // last thing done, and the hit needs no frame of its own. A hit with a sequel is out of line.
    if (damage >= 1 && (Carries(attackerRef, EffectFlag::Inspire) || attacker.def->hasRage))
        return AttackParagonFollowed(attackerRef, sideIndex);
    HitParagon(sideIndex, damage);
}

void Battle::AttackParagonFollowed(Ref attackerRef, int sideIndex) {
    HitParagon(sideIndex, m_cards[attackerRef].attack);
    GrowFromInspire(attackerRef);
    const CardLevel& attack = *m_cards[attackerRef].def;
    if (!attack.hasRage) return;
    for (const SlotSkill& s : attack.slots)
        if (s.id == Skills::Rage) AddRage(attackerRef, s);
}

// --- status effects -----------------------------------------------------------------------------------

void Battle::Reapply(Ref ref, Skills skill) {
    const int slot = ReapplySlot(skill);
    if (slot < 0) return;
    m_cards[ref].reapply[static_cast<std::size_t>(slot)] = 1;
    m_cards[ref].marksRenewed = true;  // the owner's turn end makes it due
}

// What a lasting cast of a skill with a rule of its own does before it joins the card's list:
// re-application marks, status icons, effects of its kind taken off.
void Battle::LastingRule(Ref ref, int castIndex) {
    CardState& card = m_cards[ref];
    const Skills S = m_casts[static_cast<std::size_t>(castIndex)].skillId();
    // Only the rules that take effects off collect them.
    std::vector<int>& collected = m_scratch;
    bool collecting = false;
    switch (S) {
        case Skills::Burn:
        case Skills::RandomBurn:
            Reapply(ref, S);
            StatusIcon(ref, castIndex);
            break;
        case Skills::Slime:
            Reapply(ref, Skills::Slime);
            StatusIcon(ref, castIndex);
            break;
        case Skills::Poison:
        case Skills::RandomPoison:
            if (Carries(ref, EffectFlag::PoisonKind)) {
                collected.clear();
                collecting = true;
                for (int e : card.effects) {
                    if (!IsPoison(m_casts[static_cast<std::size_t>(e)].skillId())) continue;
                    if (m_casts[static_cast<std::size_t>(castIndex)].intensity > m_casts[static_cast<std::size_t>(e)].intensity) {
                        collected.push_back(e);
                        break;
                    }
                    m_casts[static_cast<std::size_t>(castIndex)].intensity = 0;
                }
            }
            StatusIcon(ref, castIndex);
            break;
        case Skills::Leadership:
            if (Carries(ref, EffectFlag::Leadership)) {
                collected.clear();
                collecting = true;
                for (int e : card.effects) {
                    if (m_casts[static_cast<std::size_t>(e)].skillId() != Skills::Leadership) continue;
                    collected.push_back(e);
                    RemoveCast(e);
                }
            }
            StatusIcon(ref, castIndex);
            break;
        case Skills::Stealth:
            card.invisibility = Trunc(Strength(Kind::invisible, ref));
            StatusIcon(ref, castIndex);
            break;
        case Skills::Inspire:
        case Skills::Challenge: {
            if (S == Skills::Inspire && m_cardSink) m_cardSink->OnCardHasSkill(ref, Skills::Inspire, true, *this);
            const Ref caster = m_casts[static_cast<std::size_t>(castIndex)].caster;
            if (caster >= kMaxCards || !Carries(ref, S == Skills::Inspire ? EffectFlag::Inspire : EffectFlag::Challenge)) break;
            collected.clear();
            collecting = true;
            for (int e : card.effects) {
                const Cast& c = m_casts[static_cast<std::size_t>(e)];
                if (c.skillId() != S || c.caster >= kMaxCards || c.caster != caster) continue;
                collected.push_back(e);
                RemoveCast(e);
                StatusIcon(ref, castIndex);
            }
            break;
        }
        default: break;
    }
    if (collecting && !collected.empty())
        RemoveEffects(ref, collected.data(), static_cast<int>(collected.size()), AnimHint::AddSkills);
}

// The strips of an instant special cast (rare next to damage and heals: a routine of their own
// keeps the landing's common path short).
void Battle::StripEffects(Ref ref, Skills S) {
    CardState& card = m_cards[ref];
    const auto strip = [&](std::uint32_t carried, auto&& takes, AnimHint hint) {
        if (!Carries(ref, carried)) return;
        // A copy of the list: the walk must not see it change.
        std::vector<int>& copy = m_scratch;
        copy.assign(card.effects.begin(), card.effects.end());
        std::size_t kept = copy.size();
        for (std::size_t i = 0; i < kept; ++i) {
            const int e = copy[i];
            if (!takes(m_casts[static_cast<std::size_t>(e)])) continue;
            card.reapply.fill(-1);
            RemoveCast(e);
            copy.push_back(e);
        }
        if (copy.size() > kept) RemoveEffects(ref, copy.data() + kept, static_cast<int>(copy.size() - kept), hint);
    };
    const auto isType = [](const Cast& c, SkillType t) { return c.type == t; };
    if (S == Skills::DisenchantAll) {
        strip(EffectFlag::Buff, [&](const Cast& c) { return isType(c, SkillType::Buff); }, AnimHint::Disenchant);
    } else if (S == Skills::Disenchant) {
        strip(EffectFlag::Buff | EffectFlag::Rage | EffectFlag::Inspire, [&](const Cast& c) {
            return isType(c, SkillType::Buff) || c.skillId() == Skills::Rage || c.skillId() == Skills::Inspire;
        }, AnimHint::Cleansed);
        if (m_cardSink) m_cardSink->OnCardHasSkill(ref, Skills::Inspire, false, *this);
        SetAttack(ref, card.baseAttack);
    } else if (S == Skills::Cleanse) {
        strip(EffectFlag::Debuff, [&](const Cast& c) { return isType(c, SkillType::Debuff) || c.skillId() == Skills::Poison; },
              AnimHint::Cleansed);
    }
}

void Battle::RemoveEffects(Ref ref, const int* casts, int count, AnimHint hint) {
    CardState& card = m_cards[ref];
    auto& effects = card.effects;
    for (int i = count - 1; i >= 0; --i) {
        // The first entry of the cast goes; the rest move up one by one (short lists: no memmove).
        int* const begin = effects.data();
        int* const end = begin + effects.size();
        int* at = begin;
        while (at != end && *at != casts[i]) ++at;
        if (at != end) {
            for (int* next = at + 1; next != end; ++at, ++next) *at = *next;
            effects.pop_back();
        }
        if (m_cardSink) m_cardSink->OnCardEffectRemoved(ref, m_casts[static_cast<std::size_t>(casts[i])].skillId(), hint, *this);
    }
    std::uint32_t flags = 0;
    for (int e : effects) flags |= m_casts[static_cast<std::size_t>(e)].flags;
    card.effectFlags = flags;
}


void Battle::RemoveStartOfTurnEffects(Ref ref) {
    CardState& card = m_cards[ref];
    std::vector<int>& collected = m_scratch;
    collected.clear();
    for (int e : card.effects) {
        if (DurationOf(m_casts[static_cast<std::size_t>(e)]) != SkillDuration::StartOfTurn) continue;
        collected.push_back(e);
        RemoveCast(e);
    }
    int marks = 0;
    for (auto mark : card.reapply) marks += mark == 0;
    for (int m = 0; m < marks; ++m)
        for (int e : card.effects) {
            const Cast& c = m_casts[static_cast<std::size_t>(e)];
            if (DurationOf(c) != SkillDuration::RequireReapply || c.skillId() == Skills::Slime) continue;
            collected.push_back(e);
            RemoveCast(e);
        }
    if (!collected.empty()) RemoveEffects(ref, collected.data(), static_cast<int>(collected.size()), AnimHint::StartOfTurn);
}

// The effects that go at the end of the owner's turn (those lasting to it; with a mark due, those
// lasting while re-applied but a burn) leave the list in one pass that keeps the rest in order
// and gathers their bits. A sink hearing card changes is told of each as the collecting rule
// names them: the list's end-of-turn effects, then its re-applied ones once per mark due, last first.
namespace {
bool GoesAtTurnEnd(const Cast& c, bool endOfTurn, int marks) {
    return (endOfTurn && c.duration == SkillDuration::EndOfTurn) ||
           (marks > 0 && c.duration == SkillDuration::RequireReapply && c.skillId() != Skills::Burn);
}
}  // namespace

template <bool kMayTell>
inline void Battle::TakeTurnEndSkills(Ref ref) {
    if (Carries(ref, EffectFlag::EndOfTurn | EffectFlag::RequireReapply)) {
        RemoveEndOfTurnEffects<kMayTell>(ref);
        return;
    }
    RecomputeAttack<kMayTell>(ref);  // nothing to take off
    RecomputeSilence<kMayTell>(ref);
}

void Battle::RemoveEndOfTurnSkills(Ref ref) { TakeTurnEndSkills<true>(ref); }

template <bool kMayTell>
inline void Battle::RemoveEndOfTurnEffects(Ref ref) {
    CardState& card = m_cards[ref];
    const bool endOfTurn = Carries(ref, EffectFlag::EndOfTurn);
    int marks = 0;
    if (Carries(ref, EffectFlag::RequireReapply))
        for (auto mark : card.reapply) marks += mark == 0;
    if (endOfTurn || marks > 0) {
        if (kMayTell && m_cardSink) CollectTurnEndRemovals(ref, endOfTurn, marks);
        auto& effects = card.effects;
        int* const begin = effects.data();
        int* const end = begin + effects.size();
        int* kept = begin;
        std::uint32_t flags = 0;
        const auto walk = [&](auto goes) {
            for (int* at = begin; at != end; ++at) {
                const Cast& c = m_casts[static_cast<std::size_t>(*at)];
                if (goes(c)) {
                    RemoveCast(*at);
                    continue;
                }
                *kept++ = *at;
                flags |= c.flags;
            }
        };
        // Mostly no mark is due: the effects lasting to the turn's end alone go, tested so; and
        // mostly the card carries one effect, which goes (no bits left) or stays with its bits.
        if (marks == 0 && end - begin == 1) {
            if (m_casts[static_cast<std::size_t>(*begin)].duration == SkillDuration::EndOfTurn) {
                RemoveCast(*begin);
                effects.pop_back();
                card.effectFlags = 0;
            }
        } else {
            if (marks == 0)
                walk([](const Cast& c) { return c.duration == SkillDuration::EndOfTurn; });
            else
                walk([endOfTurn, marks](const Cast& c) { return GoesAtTurnEnd(c, endOfTurn, marks); });
            if (kept != end) {
                // The tail goes by steps back of the list's end (no size arithmetic, no growth path).
                for (const int* at = end; at != kept; --at) effects.pop_back();
                card.effectFlags = flags;
            }
        }
        if (kMayTell && m_cardSink) TellTurnEndRemovals(ref);
    }
    RecomputeAttack<kMayTell>(ref);
    RecomputeSilence<kMayTell>(ref);
}

// What the turn's end takes off the card, as the sink is told it (into the scratch list).
void Battle::CollectTurnEndRemovals(Ref ref, bool endOfTurn, int marks) {
    const auto& effects = m_cards[ref].effects;
    std::vector<int>& told = m_scratch;
    told.clear();
    for (int e : effects)
        if (endOfTurn && m_casts[static_cast<std::size_t>(e)].duration == SkillDuration::EndOfTurn) told.push_back(e);
    for (int m = 0; m < marks; ++m)
        for (int e : effects)
            if (GoesAtTurnEnd(m_casts[static_cast<std::size_t>(e)], false, marks)) told.push_back(e);
}

void Battle::TellTurnEndRemovals(Ref ref) {
    const std::vector<int>& told = m_scratch;
    for (auto it = told.rbegin(); it != told.rend(); ++it)
        m_cardSink->OnCardEffectRemoved(ref, m_casts[static_cast<std::size_t>(*it)].skillId(), AnimHint::EndOfTurn, *this);
}

bool Battle::TakeDamageOverTimeOf(Ref ref) {
    CardState& card = m_cards[ref];
    const int previous = card.health;
    for (std::size_t i = 0; i < card.effects.size(); ++i) {
        const Cast& c = m_casts[static_cast<std::size_t>(card.effects[i])];
        const Skills id = c.skillId();
        if (id != Skills::Poison && id != Skills::Burn && id != Skills::RandomPoison && id != Skills::RandomBurn) continue;
        if (!Skill(id).defined) continue;
        ApplyDamage(ref, c.intensity, Skill(id).damageType, id);
    }
    return previous >= 1 && card.health < 1;
}

// The turn end's walk over the side's field: damage over time, then what leaves each living
// card. Here, next to the rules it runs, they join the walk inline: one frame per turn, not one
// per card. Without a sink hearing card changes the walk has none of its tests, and until a card
// with damage over time it calls nothing (see QuietTurnEndWalk).
bool Battle::DamageOverTime() { return m_cardSink ? TurnEndWalk<true>(0, false) : QuietTurnEndWalk(); }

// Each card's step of the walk past its damage over time (the card lives).
template <bool kMayTell>
inline void Battle::TurnEndStep(CardState& state, Ref card) {
    TakeTurnEndSkills<kMayTell>(card);
    // Every mark present becomes due (-1 stays absent): the smaller of the mark and 0. Only a
    // renewed mark (1) changes, and a card without one is passed by.
    if (state.marksRenewed) {
        auto& marks = state.reapply;
        marks[0] = std::min<std::int8_t>(marks[0], 0);
        marks[1] = std::min<std::int8_t>(marks[1], 0);
        marks[2] = std::min<std::int8_t>(marks[2], 0);
        state.marksRenewed = false;
    }
}

// With no sink hearing card changes: a walk that calls nothing (no frame, no saved registers)
// while no card carries damage over time; from the first that does, the walk that calls it goes
// on (no card has died of it before).
bool Battle::QuietTurnEndWalk() {
    bool anyDead = false;
    const RefList& field = m_sides[static_cast<std::size_t>(Current())].field;  // the dead leave it at the clean-up
    const int count = field.count;  // in a local: the walk's byte stores may alias it
    for (int i = 0; i < count; ++i) {
        const Ref card = field[i];
        CardState& state = m_cards[card];
        const std::uint32_t carried = state.effectFlags;
        // Mostly a card has nothing over time, nothing that goes and no renewed mark: its recounts
        // (when it lives) are all there is to do.
        if (!(carried & (EffectFlag::OverTime | EffectFlag::EndOfTurn | EffectFlag::RequireReapply)) && !state.marksRenewed) {
            if (state.health > 0) {
                RecomputeAttack<false>(card);
                RecomputeSilence<false>(card);
            } else {
                anyDead = true;
            }
            continue;
        }
        if (carried & EffectFlag::OverTime) return TurnEndWalk<false>(i, anyDead);
        if (state.health > 0)
            TurnEndStep<false>(state, card);
        else
            anyDead = true;
    }
    m_cleanSide = anyDead ? -1 : Current();
    return false;
}

// The walk from the card `first` on, `anyDead` what it found before.
template <bool kMayTell>
bool Battle::TurnEndWalk(int first, bool anyDead) {
    bool anyDied = false;
    const RefList& field = m_sides[static_cast<std::size_t>(Current())].field;  // the dead leave it at the clean-up
    const int count = field.count;  // in a local: the walk's byte stores may alias it
    for (int i = first; i < count; ++i) {
        const Ref card = field[i];
        CardState& state = m_cards[card];
        if (TakeDamageOverTime(card)) anyDied = true;
        if (state.health > 0)
            TurnEndStep<kMayTell>(state, card);
        else
            anyDead = true;
    }
    m_cleanSide = anyDead ? -1 : Current();
    return anyDied;
}

void Battle::ReduceStealth(Ref ref) {
    CardState& card = m_cards[ref];
    if (Strength(Kind::invisible, ref) > 0)
        for (int e : card.effects)
            if (m_casts[static_cast<std::size_t>(e)].skillId() == Skills::Stealth) AddModifier(e, Kind::invisible, ref, -1);
    card.invisibility = Trunc(Strength(Kind::invisible, ref));
    if (card.invisibility <= 0) {
        std::vector<int>& collected = m_scratch;
        collected.clear();
        for (int e : card.effects) {
            if (m_casts[static_cast<std::size_t>(e)].skillId() != Skills::Stealth) continue;
            RemoveCast(e);
            collected.push_back(e);
        }
        if (!collected.empty()) RemoveEffects(ref, collected.data(), static_cast<int>(collected.size()), AnimHint::Invisibility);
    }
}

// --- between steps: a hit taken ---------------------------------------------------------------------

bool Battle::ReceiveHit(Ref card, int damage, double pierce) {
    if (card >= kMaxCards) return false;
    m_cleanSide = -1;
    return ReceiveDamage<false, false>(card, damage, pierce, ShieldEffect(card));
}

}  // namespace Zeph::BattleCore
