// The battle card in a lane fight: number of attacks, one attack on a card with everything
// that follows from it (pierce through forcefield and bulletproof, counter-attack, slime,
// inspire growth, rage, poison, leech), taking an attack's damage, an attack on the paragon,
// the chain of follow-up actions and the prediction of the reaction animations.

#include <algorithm>
#include <cmath>

#include "cards/ParagonInstance.h"
#include "combat/CombatCardInstance.h"
#include "combat/CombatInstance.h"
#include "combat/CombatServices.h"
#include "combat/ModifierKinds.h"
#include "combat/state/BattlePool.h"
#include "core/base/VuLogger.h"

namespace Zeph {

using Hexling::Core::HashedString;
using Hexling::Core::VuLogger;

namespace {
// Rounds toward zero on both sides: 2.9 gives 2 and -2.9 gives -2.
int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

void LogNoneDamageType(Skills skill, double amount, DamageType type) {
    VuLogger::LogErrorFormat("Combat", "Skill {0} is about to apply {1} damage of type {2}. Damage type should not be {2}",
                             CombatServices::SkillName(skill), amount, static_cast<int>(type) == 0 ? "None" : "?");
}
}  // namespace

// Returns 0, 1 or 2 attacks. The call is not a pure query: granting the second attack starts the
// DoubleAttack cooldown again, so asking twice in one turn can give 2 and then 1.
int CombatCardInstance::CanCardAttack(CombatInstance& combat) {
    if (summoningSickness() >= 1) return 0;
    bool frozenEffect = false;
    double ice = 0;
    for (const auto& e : skillsOnMe) {
        if (e->skillId() == Skills::Freeze) {
            frozenEffect = true;
            ice = combat.GetModifier(ModifierKinds::icebeam, guid());
        }
    }
    // Freezing needs both a Freeze effect on the card and a positive icebeam modifier; either one
    // alone does not stop the attack here.
    if (frozenEffect && ice > 0) return 0;

    int result = 1;
    static const std::string kDoubleAttack = "DoubleAttack";
    for (int i = 0; i < 3; ++i) {
        const CardSkill skill = GetCardSkill(i);
        if (skill.skillID != Skills::DoubleAttack) continue;
        // The cooldown is kept under one name for the card, not per slot. Without an entry the
        // skill is used for the first time and is ready at once; otherwise the stored count must
        // have reached zero. Counting down does not happen here.
        if (int* stored = skillCooldown.Find(kDoubleAttack)) {
            if (*stored <= 0) {
                *stored = skill.coolDown;
                result = 2;
            }
        } else {
            skillCooldown[kDoubleAttack] = skill.coolDown;
            return 2;
        }
    }
    return result;
}

// Deals the attack's damage immediately, but returns counter-attack and leech as actions still to
// be run. The result is the first link of that chain, or null when nothing follows. Slime,
// inspire, rage and poison are put on the cards before the method returns.
ActionInfoPtr CombatCardInstance::AttackCard(CombatCardInstance& target, CombatInstance& combat) {
    PooledVector<ActionInfoPtr> followUps;  // recycled blocks: most attacks have none, some one or two
    CombatCardInstance& attacker = *this;

    if (attacker.health() >= 1) {
        // Cleared before the freeze and sickness checks, so that an attack which does not take
        // place leaves no old "dealt damage" mark behind.
        attacker.m_dealtDamageThisRound = false;
        if (combat.GetModifier(ModifierKinds::icebeam, guid()) == 0 && attacker.summoningSickness() < 1) {
            // Read before the Leadership effects are taken off, so their removal cannot change the
            // strength of this attack.
            const int damage = attacker.attack();

            // Leadership effects without a casting card are used up by the attack. They are
            // gathered first because RemoveSkillsAndFX erases from skillsOnMe, which must not
            // happen while that list is being walked.
            PooledVector<SkillInstancePtr> paragonLeadership;
            for (const auto& e : skillsOnMe)
                if (e->skillId() == Skills::Leadership && e->selfCardInstance == nullptr) paragonLeadership.push_back(e);
            if (!paragonLeadership.empty()) RemoveSkillsAndFX(paragonLeadership, AnimHint::Attack);

            double pierce = 0;
            // A silenced attacker keeps its pierce at 0. When several slots carry Pierce, the last
            // one visited counts; the values are not added up.
            if (!(combat.GetModifier(ModifierKinds::silence, guid()) > 0)) {
                ForEachSlotSkill([&](int, const CardSkill& s) {
                    if (s.skillID == Skills::Pierce) pierce = s.skillIntesity;
                });
            }

            // True only when damage was left after forcefield and bulletproof. A fully absorbed
            // attack therefore gives no inspire growth, rage, poison or leech below.
            const bool dealt = target.ReceiveDamage(damage, pierce, combat);
            attacker.m_dealtDamageThisRound = dealt;

            // Counter-attack of a surviving, unfrozen defender.
            const auto counter = target.FindSkill(Skills::Counterattack);
            // The health is tested after ReceiveDamage, so a defender killed by this attack does
            // not strike back. Whether the attack did any damage plays no part: a defender behind
            // an intact shield still counters.
            if (!(combat.GetModifier(ModifierKinds::icebeam, target.guid()) > 0) && counter && target.health() >= 1) {
                const double counterDamage = counter->skillIntesity;
                if (counterDamage > 0) {
                    const SkillData* def = CombatServices::GetSkillData(Skills::Counterattack);
                    const std::string anim = def ? FixAnimPrefix(combat.PresentationText(def->FXName), target.team()) : std::string();
                    auto action = MakePooled<ActionInfo>(anim, "Strike", false, nullptr, nullptr, "CounterAttackDamage");
                    action->battle = &combat;
                    // The action holds plain addresses of the battle and both cards, so these must
                    // outlive it until the chain has run.
                    action->actor = this;
                    action->subject = &target;
                    action->amount = counterDamage;
                    // The lambda captures a plain pointer: an owning one, stored inside the very
                    // action it owns, would keep that action alive forever.
                    ActionInfo* info = action.get();  // the function lives in the action it reads
                    action->actionFunc = [info]() -> ActionInfoPtr {
                        static const CombatServices::EventName playOneShot("eventPlayOneShot");
                        static const CombatServices::EventName castSkill(Card_Cast_Skill);
                        CombatInstance& battle = *info->battle;
                        // Only the sound is left out while the battle completes itself; the damage
                        // and the cast event below still happen.
                        if (!battle.isAutoCompleting()) CombatServices::Dispatch(playOneShot, "Counterattack");
                        // The attacker loses health here, when the action runs, not during
                        // AttackCard. That is why the attacker still counts as alive when its rage
                        // and inspire gains are worked out.
                        info->actor->ReceiveCounterAttack(info->amount, battle);
                        CombatServices::DispatchNamed(
                            castSkill,
                            {{SKILL_ID, CombatServices::NamedValue::Kind::Skill, double(int(Skills::Counterattack)), {}},
                             {SKILL_INTENSITY, CombatServices::NamedValue::Kind::Double, info->amount, {}},
                             {SKILL_COOLDOWN, CombatServices::NamedValue::Kind::Int, 0, {}},
                             {PLAYER_TEAM, CombatServices::NamedValue::Kind::Side, double(int(info->subject->team())), {}}});
                        return info->next;
                    };
                    followUps.push_back(std::move(action));
                }
            }

            // The defender's slime lowers the attacker's attack.
            const auto slime = target.FindSkill(Skills::Slime);
            // This stands outside the check for dealt damage, so even a fully blocked attack picks
            // up slime as long as the defender lives.
            if (slime && target.health() >= 1) {
                auto instance = MakePooled<SpecialSkill>();
                instance->Initialize(*slime, &target);
                // The sign is turned because slime weakens: an intensity of 2 becomes a damage
                // modifier of -2 on the attacker.
                const auto mod = combat.MakeModifier(ModifierKinds::damage, guid(), -slime->skillIntesity);
                instance->AddTargetModifier(mod);
                // The modifier must be in the battle's group before AddSkillsCastedOnMe, which
                // recomputes the attack as its last steps. It is also attached to the effect, so
                // that the effect knows which modifiers belong to it.
                combat.AddModifierToGroup(mod);
                attacker.AddSkillsCastedOnMe(instance, combat);
            }

            if (dealt) {
                // Inspire effects already lying on the card grow before the card's own slots are
                // handled.
                GrowFromInspire(combat);
                for (int i = 0; i < 3; ++i) {
                    const CardSkill s = GetCardSkill(i);
                    switch (s.skillID) {
                        // Rage is cast by the attacker on itself. AddSkillsCastedOnMe has no
                        // replacement rule for it, so an earlier Rage effect is not pushed out by
                        // a new one. The modifier goes in first so that the recomputation there
                        // can count it.
                        case Skills::Rage: {
                            auto instance = MakePooled<AttackSkill>();
                            instance->Initialize(s, this);
                            instance->AddSkillToTarget(combat, false);
                            AddModifier(combat, *instance, ModifierKinds::damage, guid(), s.skillIntesity);
                            attacker.AddSkillsCastedOnMe(instance, combat);
                            break;
                        }
                        case Skills::Poison: {
                            auto instance = MakePooled<SpecialSkill>();
                            instance->Initialize(s, this);
                            // TakeDamageOverTime takes the tick from the effect's intensity, not
                            // from this modifier. If the defender has just died,
                            // AddSkillsCastedOnMe drops the poison.
                            instance->AddTargetModifier(combat.MakeModifier(ModifierKinds::poison, guid(), s.skillIntesity));
                            target.AddSkillsCastedOnMe(instance, combat);
                            break;
                        }
                        case Skills::Slime: {
                            auto instance = MakePooled<SpecialSkill>();
                            instance->Initialize(s, this);
                            instance->AddTargetModifier(
                                combat.MakeModifier(ModifierKinds::slime, HashedString(guid().AsString()), s.skillIntesity));
                            target.AddSkillsCastedOnMe(instance, combat);
                            break;
                        }
                        case Skills::Leech: {
                            const SkillData* def = CombatServices::GetSkillData(Skills::Leech);
                            const std::string anim =
                                def ? FixAnimPrefix(combat.PresentationText(def->combatActionAnim), target.team()) : std::string();
                            const std::string event = def ? combat.PresentationText(def->combatActionEvent) : std::string();
                            auto action = MakePooled<ActionInfo>(anim, event, false, nullptr, nullptr, "SkillLeech");
                            action->actor = this;
                            // The slot's skill is copied into the action because the local value
                            // is gone by the time the function runs.
                            action->skill = s;
                            ActionInfo* info = action.get();  // the function lives in the action it reads
                            action->actionFunc = [info]() -> ActionInfoPtr {
                                const CardSkill& leech = info->skill;
                                // Even a leech of zero returns the next action; returning null
                                // here would cut off whatever is linked behind it.
                                if (leech.skillIntesity == 0) return info->next;
                                // Healing is damage with a negative amount, as for Heal in
                                // ActivateInstantSkills: a leech of 3 is applied as -3.
                                if (const SkillData* d = CombatServices::GetSkillData(Skills::Leech))
                                    info->actor->ApplyDamage(DamageEvent::FromSkill(-leech.skillIntesity, *d));
                                static const CombatServices::EventName playOneShot("eventPlayOneShot");
                                static const CombatServices::EventName castSkill(Card_Cast_Skill);
                                CombatServices::Dispatch(playOneShot, "Leech");
                                CombatServices::DispatchNamed(
                                    castSkill,
                                    {{SKILL_ID, CombatServices::NamedValue::Kind::Skill, double(int(leech.skillID)), {}},
                                     {SKILL_INTENSITY, CombatServices::NamedValue::Kind::Int, double(leech.skillIntesity), {}},
                                     {SKILL_COOLDOWN, CombatServices::NamedValue::Kind::Int, double(leech.coolDown), {}},
                                     {PLAYER_TEAM, CombatServices::NamedValue::Kind::Side, double(int(info->actor->team())), {}}});
                                return info->next;
                            };
                            followUps.push_back(std::move(action));
                            break;
                        }
                        default:
                            break;
                    }
                }
            }
        }
    }
    // Linking waits until all actions are collected. They run in the order they were added: the
    // counter-attack first, then leech. Each action holds the one after it, so returning the first
    // keeps the whole chain alive.
    ReboxActionInfoFunctions(followUps);
    return followUps.empty() ? nullptr : followUps.front();
}

// The bound is written as i + 1 < size because the size is unsigned: size - 1 would wrap around
// for an empty list. The last action's next is left as it was.
void CombatCardInstance::ReboxActionInfoFunctions(PooledVector<ActionInfoPtr>& list) {
    // Each follow-up's function returns its `next` once it has run, so linking them makes
    // one chain that the runner walks from the first.
    for (std::size_t i = 0; i + 1 < list.size(); ++i) list[i]->next = list[i + 1];
}

// Takes the damage through forcefield, then bulletproof, and applies the rest to health. Returns
// true only if something was left to apply; a card that is already dead returns false and loses no
// shield.
bool CombatCardInstance::ReceiveDamage(int damage, double pierce, CombatInstance& combat) {
    SkillInstancePtr shield = ShieldEffect();
    if (health() <= 0) return false;
    const double ff = combat.GetModifier(ModifierKinds::forceField, guid());
    // The forcefield is stronger than the pierce, so only the part above the pierce absorbs, while
    // the shield is charged for damage and pierce together. With forcefield 10, pierce 2 and
    // damage 4 the shield gets -6 and no damage is left; a damage of 9 would let 9 - 8 = 1
    // through.
    if (shield && ff > pierce) {
        const double lower = (pierce + damage) < 0 ? -ff : -(pierce + damage);
        AddModifier(combat, *shield, ModifierKinds::forceField, guid(), lower);
        damage = std::max(damage - Trunc(ff - pierce), 0);
    } else if (shield) {
        const double a = ff - (damage + Trunc(pierce));
        const double lower = a <= 0 ? -ff : -static_cast<double>(damage + Trunc(pierce));
        AddModifier(combat, *shield, ModifierKinds::forceField, guid(), lower);
        damage = std::min(damage, std::max(damage - Trunc(ff) + Trunc(pierce), 0));
    }
    // The full pierce counts again here, even if it has already worked against the forcefield.
    // Bulletproof 3 with pierce 1 takes 2 off the damage. Unlike the forcefield, bulletproof is
    // not worn down: no modifier is changed.
    const double bp = combat.GetModifier(ModifierKinds::bulletProof, guid());
    damage -= Trunc(std::max(bp - Trunc(pierce), 0.0));
    if (damage <= 0) return false;
    ApplyDamage(DamageEvent::FromCard(damage));

    // Weakened cards take extra damage, but only after a hit that got through. The amount is
    // looked up for the card as a whole, so the loop stops at the first Weaken or WeakenAll effect
    // and does not charge it once per effect.
    for (const auto& e : skillsOnMe) {
        const Skills id = e->skillId();
        if (id != Skills::Weaken && id != Skills::WeakenAll) continue;
        const double extra = combat.GetModifier(ModifierKinds::bewitch, guid());
        if (e->skillData) {
            if (e->skillData->damageType == DamageType::None) LogNoneDamageType(id, extra, DamageType::None);
            ApplyDamage(DamageEvent::FromSkill(Trunc(extra), *e->skillData));
        }
        break;
    }
    return true;
}

// Every call adds one more damage modifier per Inspire effect, so the bonus builds up: an
// intensity of 2 adds 6 over three damaging attacks. AttackCard and AttackParagon call it only
// after at least 1 damage.
void CombatCardInstance::GrowFromInspire(CombatInstance& combat) {
    for (std::size_t i = 0; i < skillsOnMe.size(); ++i) {
        const SkillInstancePtr e = skillsOnMe[i];
        if (e->skillId() != Skills::Inspire) continue;
        AddModifier(combat, *e, ModifierKinds::damage, guid(), e->intensity);
        RecomputeAttack(combat);
    }
}

// Goes straight to ApplyDamage, so the forcefield and bulletproof steps of ReceiveDamage play no
// part. The health is checked again because this runs later in the chain, when the card may
// already be dead. Fractions are cut off: 2.5 deals 2.
void CombatCardInstance::ReceiveCounterAttack(double damage, CombatInstance&) {
    if (health() < 1) return;
    if (const SkillData* def = CombatServices::GetSkillData(Skills::Counterattack))
        ApplyDamage(DamageEvent::FromSkill(Trunc(damage), *def));
}

// A paragon attack uses the plain attack value and, of the card's skills, works out only inspire
// and rage; pierce, poison, slime and leech have no part in it. It returns no follow-up actions.
void CombatCardInstance::AttackParagon(ParagonInstance& paragon, CombatInstance& combat) {
    if (combat.GetModifier(ModifierKinds::icebeam, guid()) != 0 || summoningSickness() > 0) return;
    const int damage = attack();
    paragon.DealDamage(damage);
    // DealDamage is called even for an attack of 0, but the gains below need at least 1.
    if (damage < 1) return;
    GrowFromInspire(combat);
    for (int i = 0; i < 3; ++i) {
        const CardSkill s = GetCardSkill(i);
        if (s.skillID != Skills::Rage) continue;
        auto instance = MakePooled<AttackSkill>();
        instance->Initialize(s, this);
        instance->AddSkillToTarget(combat, false);
        AddModifier(combat, *instance, ModifierKinds::damage, guid(), s.skillIntesity);
        AddSkillsCastedOnMe(instance, combat);
    }
}

// Turns the side prefix to match the card's team: for the away team "ME_Strike" becomes
// "THEM_Strike", for other teams the reverse. The start of the name decides whether anything is
// changed, but then all occurrences in it are replaced. Names without the opposite prefix come
// back unchanged.
std::string CombatCardInstance::FixAnimPrefix(const std::string& animName, PlayerTeam cardTeam) {
    auto replaceAll = [](std::string text, const std::string& from, const std::string& to) {
        // The search goes on behind the inserted text, so a replacement is never searched again
        // and the loop ends.
        for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
            text.replace(pos, from.size(), to);
        return text;
    };
    if (cardTeam == PlayerTeam::AwayTeam) {
        if (animName.rfind("ME_", 0) == 0) return replaceAll(animName, "ME_", "THEM_");
    } else if (animName.rfind("THEM_", 0) == 0) {
        return replaceAll(animName, "THEM_", "ME_");
    }
    return animName;
}

// Predicts the animations with this card as the defender. No damage is dealt, but the defender's
// silenced flag is refreshed on the way.
std::vector<CombatReactionPair> CombatCardInstance::CombatSimulation(CombatCardInstance& attacker, CombatInstance& combat) {
    const double bp = combat.GetModifier(ModifierKinds::bulletProof, guid());
    const double ff = combat.GetModifier(ModifierKinds::forceField, guid());
    setSilenced(combat.GetModifier(ModifierKinds::silence, guid()) > 0);
    // Here the pierce comes from the attacker's pierce modifier, while AttackCard reads it from
    // the skill slots; a change to one source does not reach the other.
    const double pierce = combat.GetModifier(ModifierKinds::pierce, attacker.guid());
    const double ice = combat.GetModifier(ModifierKinds::icebeam, guid());
    const bool poisoned = HasSkillOnMe(Skills::Poison) || HasSkillOnMe(Skills::RandomPoison);
    return CombatSimulation(attacker, *this, health(), bp, ff, false, ice > 0, poisoned, false, pierce,
                            &CombatCardInstance::CalcCombatSimulationSortOrder);
}

std::vector<CombatReactionPair> CombatCardInstance::CombatSimulation(
    CombatCardInstance& attacker, CombatCardInstance& targetCard, int targetHealth, double bp, double ff, bool,
    bool targetIsFrozen, bool targetIsPoisoned, bool, double pierce, const CalcCombatSimulationSortOrderFunc&) {
    using ID = CombatAnimID;
    std::vector<CombatReactionPair> L;
    double leech = 0;
    attacker.ForEachSlotSkill([&](int, const CardSkill& s) {
        if (s.skillID == Skills::Leech) leech = s.skillIntesity;
    });
    const double A = attacker.attack();
    // d is the strength left behind the forcefield; c is what remains of the forcefield once
    // pierce is taken off the attack. With attack 5, forcefield 3 and no pierce, d is 2 and c is
    // -2: the shield breaks.
    double d = A - ff;
    const double c = ff - (A - pierce);
    if (ff > 0 && pierce > 0) L.emplace_back(ID::ATTACK_CardAhead, ID::REACT_Forcefield_Pierced, false);
    // The pairs are tried in order of priority, and the checks for an empty list keep a later
    // reaction from adding a second attack animation.
    if (ff > 0 && c > 0 && L.empty()) L.emplace_back(ID::ATTACK_CardAhead, ID::REACT_Forcefield_Protected, false);
    bool flag = false;
    if (d >= 0) {
        if (bp > 0) {
            if (bp <= pierce && L.empty()) L.emplace_back(ID::ATTACK_CardAhead, ID::REACT_Bulletproof_Pierced, false);
            d = d - (pierce > 0 ? bp - pierce : bp);
            flag = d > 0;
            if (d <= 0 && L.empty()) L.emplace_back(ID::ATTACK_CardAhead, ID::REACT_Bulletproof_Protected, false);
        } else if (ff > 0 && c <= 0) {
            const bool wasEmpty = L.empty();
            L.emplace_back(wasEmpty ? ID::ATTACK_CardAhead : ID::None, ID::REACT_Forcefield_Depleted, !wasEmpty);
        }
    }
    const auto counter = targetCard.FindSkill(Skills::Counterattack);
    // The counter is shown only if the defender is expected to survive, meaning that d stays below
    // its health, and is not frozen. This follows the conditions in AttackCard.
    if (counter && d < targetHealth && counter->skillIntesity >= 1 && !targetIsFrozen) {
        if (L.empty())
            L.emplace_back(ID::ATTACK_CardAhead, ID::REACT_CounterAttackWithDMG, false);
        else
            L.emplace_back(ID::None, ID::REACT_CounterAttackNoDMG, true);
        // The roles are swapped in this pair: the attacker takes the hit while the defender plays
        // the attack.
        L.emplace_back(ID::REACT_Hit, ID::ATTACK_CardAhead, true);
    } else {
        AddSimpleAttackIfNoAttackAlready(L);
    }
    if (c <= 0 || flag) {
        bool hasPoison = false;
        attacker.ForEachSlotSkill([&](int, const CardSkill& s) {
            if (s.skillID == Skills::Poison) hasPoison = true;
        });
        // A target that is already poisoned does not play the poisoned reaction again.
        if (hasPoison && !targetIsPoisoned) L.emplace_back(ID::None, ID::REACT_Poisoned, true);
        if (leech > 0) L.emplace_back(ID::REACT_Leech_Heal, ID::REACT_Leeched, true);
    }
    if (d < targetHealth && targetCard.FindSkill(Skills::Slime)) L.emplace_back(ID::REACT_Slime, ID::None, false);
    AddSimpleAttackIfNoAttackAlready(L);
    return L;
}

// Only the first pair is examined, so a list counts as having its attack only when it begins with
// one.
void CombatCardInstance::AddSimpleAttackIfNoAttackAlready(std::vector<CombatReactionPair>& reactionPairs) {
    if (reactionPairs.empty() || reactionPairs.front().attacker != CombatAnimID::ATTACK_CardAhead)
        reactionPairs.emplace_back(CombatAnimID::ATTACK_CardAhead, CombatAnimID::REACT_Hit, false);
}

// Damage reactions get 10 and others 0. REACT_Leeched is placed one lower, which puts it just
// before the rest of its group. None and ids without animation data give 0.
int CombatCardInstance::CalcCombatSimulationSortOrder(CombatAnimID combatAnimID) {
    if (combatAnimID == CombatAnimID::None) return 0;
    const CombatAnimInfo* info = CombatServices::GetAnimInfo(combatAnimID);
    if (!info) return 0;
    int order = CombatServices::IsDamageReaction(info) ? 10 : 0;
    if (combatAnimID == CombatAnimID::REACT_Leeched) order -= 1;
    return order;
}

}  // namespace Zeph
