// Status effects on the battle card: taking a cast onto the card with the per-skill rules,
// resolving instant skills (heals, skill damage through the shield, disenchant, cleanse),
// taking effects off with their presentation cues, expiry at the start and end of the
// owner's turn, re-application marks, damage over time, the stealth countdown, and the
// casting of the card's own skills for a phase.

#include <algorithm>
#include <cmath>

#include "combat/CombatCardInstance.h"
#include "combat/CombatEvent.h"
#include "combat/CombatInstance.h"
#include "combat/CombatServices.h"
#include "combat/ModifierKinds.h"
#include "core/base/VuLogger.h"

namespace Zeph {

using Hexling::Core::VuLogger;

namespace {
int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

bool IsPoison(Skills s) { return s == Skills::Poison || s == Skills::RandomPoison; }

void LogNoneDamage(Skills skill, double amount) {
    VuLogger::LogErrorFormat("Combat", "Skill {0} is about to apply {1} damage of type {2}. Damage type should not be {2}",
                             CombatServices::SkillName(skill), amount, "None");
}
}  // namespace

// Effects are appended at the back, so walking backwards finds the newest forcefield. Comparing
// base skills lets variants of Forcefield count too. The strength itself is a modifier of the
// card; this effect is merely the one that changes are booked on.
SkillInstancePtr CombatCardInstance::ShieldEffect() const {
    for (auto it = skillsOnMe.rbegin(); it != skillsOnMe.rend(); ++it)
        if (CombatServices::GetBaseSkill((*it)->skillId()) == Skills::Forcefield) return *it;
    return nullptr;
}

// Order matters here: the cast is announced, an instant skill is resolved and done, old effects
// that must give way are removed, the new one is stored, and only then are attack and silence
// recomputed. A dead card or a null instance is ignored without an announcement.
void CombatCardInstance::AddSkillsCastedOnMe(const SkillInstancePtr& instance, CombatInstance& combat) {
    if (health() < 1 || !instance) return;
    const Skills S = instance->skillId();
    if (const CombatCardInstance* caster = instance->selfCardInstance) {
        static const CombatServices::EventName castSkill(Card_Cast_Skill);
        CombatServices::DispatchNamed(
            castSkill,
            {{SKILL_ID, CombatServices::NamedValue::Kind::Skill, double(int(S)), {}},
             {SKILL_INTENSITY, CombatServices::NamedValue::Kind::Int, double(instance->intensity), {}},
             {SKILL_COOLDOWN, CombatServices::NamedValue::Kind::Int, double(instance->coolDown), {}},
             {PLAYER_TEAM, CombatServices::NamedValue::Kind::Side, double(int(caster->team())), {}}});
    }
    // Done before the instant check, so the icon is shown whether or not Freeze goes on to be
    // stored.
    if (S == Skills::Freeze) AddStatusIcon(*instance);
    // Instant skills act once and return before the push_back below, so they never lie on the
    // card.
    if (instance->skillData && instance->skillData->duration == SkillDuration::Instant) {
        ActivateInstantSkills(instance, combat);
        return;
    }

    // Effects to replace are gathered here and erased after the loops, since erasing from
    // skillsOnMe inside them would invalidate the iteration.
    PooledVector<SkillInstancePtr> collected;
    switch (S) {
        case Skills::Burn:
        case Skills::RandomBurn:
            static const CombatServices::EventName burnLoop("burnSkillLoop");
            CombatServices::Dispatch(burnLoop, "Burn");
            // Marks the burn as renewed. Turn expiry drops effects that need re-application while
            // a mark is still false.
            ReapplySkill(CombatServices::SkillName(S));
            AddStatusIcon(*instance);
            break;
        case Skills::Slime:
            ReapplySkill("Slime");
            AddStatusIcon(*instance);
            break;
        case Skills::Poison:
        case Skills::RandomPoison:
            static const CombatServices::EventName playOneShot("eventPlayOneShot");
            CombatServices::Dispatch(playOneShot, "Poison");
            // Only the stronger poison works. With 2 on the card and a new 3, the old one is taken
            // off. With 3 on the card and a new 2, the new one is set to 0 but still stored, so
            // the tick stays at 3. An equal poison is also set to 0.
            for (const auto& e : skillsOnMe) {
                if (!IsPoison(e->skillId())) continue;
                if (instance->intensity > e->intensity) {
                    collected.push_back(e);
                    break;
                }
                instance->intensity = 0;
            }
            AddStatusIcon(*instance);
            break;
        // A card carries one Leadership at a time. The old effect's modifiers go through Remove,
        // because RemoveSkillsAndFX takes only the effect itself off the card.
        case Skills::Leadership:
            for (const auto& e : skillsOnMe) {
                if (e->skillId() != Skills::Leadership) continue;
                collected.push_back(e);
                e->Remove(combat);
            }
            AddStatusIcon(*instance);
            break;
        case Skills::Stealth:
            // Copies the invisible modifier as it stands now, so the modifier has to be in place
            // before the cast; one added later shows up in ReduceInvisibilityCounter.
            invisibilityCounter = Trunc(combat.GetModifier(ModifierKinds::invisible, guid()));
            AddStatusIcon(*instance);
            break;
        case Skills::Inspire:
        case Skills::Challenge: {
            if (S == Skills::Inspire) {
                NotifyObservers([](ICardObserver& o) { o.HasSkill(Skills::Inspire, true); });
                if (CombatServices::DebugEnabled()) VuLogger::Debug("ADDED INSPIRE");
            }
            const CombatCardInstance* caster = instance->selfCardInstance;
            // A second cast by the same card replaces its first one, while casts from different
            // cards stand side by side. Effects without a casting card are never matched.
            for (const auto& e : skillsOnMe) {
                if (e->skillId() != S || !caster || !e->selfCardInstance) continue;
                if (e->selfCardInstance->guid() != caster->guid()) continue;
                collected.push_back(e);
                e->Remove(combat);
                AddStatusIcon(*instance);
            }
            break;
        }
        case Skills::Forcefield:
        case Skills::ForcefieldAll:
        case Skills::ForcefieldSelf: {
            // The shield's strength is added here, so code that casts a forcefield must not add
            // the modifier as well or it would count twice.
            AddModifier(combat, *instance, ModifierKinds::forceField, guid(), instance->intensity);
            if (CombatServices::DebugEnabled()) VuLogger::Debug("FORCEFIELD " + std::to_string(combat.GetModifier(ModifierKinds::forceField, guid())));
            AddStatusIcon(*instance);
            break;
        }
        default:
            break;
    }
    if (!collected.empty()) RemoveSkillsAndFX(collected, AnimHint::AddSkills);
    skillsOnMe.push_back(instance);
    RecomputeAttack(combat);
    RecomputeSilence(combat);
    // This comes after RecomputeAttack, which could otherwise overwrite the value. A card whose
    // attack is still 0 with a boost of 3 is set to 3 directly.
    if (attack() <= 0 && (S == Skills::Boost || S == Skills::BoostAll)) setAttack(instance->intensity);
}

void CombatCardInstance::ActivateInstantSkills(const SkillInstancePtr& instance, CombatInstance& combat) {
    const Skills S = instance->skillId();
    switch (instance->skillClass()) {
        case SkillInstance::Class::Attack:
            break;
        case SkillInstance::Class::Defense: {
            double d = instance->intensity;
            const double ff = combat.GetModifier(ModifierKinds::forceField, guid());
            SkillInstancePtr shield = ShieldEffect();
            const SkillData* D = CombatServices::GetSkillData(S);
            // A heal is applied as negative damage and then d is made negative, so the shield and
            // damage branches below are skipped. Healing 3 applies -3 and leaves the forcefield
            // alone.
            if (S == Skills::Heal || S == Skills::HealAll) {
                if (D) ApplyDamage(DamageEvent::FromSkill(-Trunc(d), *D));
                d = -d;
            }
            if (d > 0) {
                // Damage 5 against forcefield 3 takes the shield down by 3, removes its effect and
                // leaves 2 for the card. Damage 3 against forcefield 5 costs the shield 3 and
                // leaves d at -2, so the card is not hurt. An exact match also removes the shield.
                const double f = std::max(ff, 0.0);
                const double rest = d - f;
                if (shield && rest >= 0) {
                    AddModifier(combat, *shield, ModifierKinds::forceField, guid(), -f);
                    RemoveSkillsAndFX(PooledVector<SkillInstancePtr>{shield}, AnimHint::SkillDamageDepleted);
                } else if (shield) {
                    AddModifier(combat, *shield, ModifierKinds::forceField, guid(), -d);
                }
                d = rest;
            }
            if (D && D->damageType == DamageType::None) LogNoneDamage(S, d);
            if (d > 0 && D) {
                ApplyDamage(DamageEvent::FromSkill(Trunc(d), *D));
                // Skill damage counts for the caster in the same flag that AttackCard sets.
                if (instance->selfCardInstance) instance->selfCardInstance->m_dealtDamageThisRound = true;
            }
            break;
        }
        case SkillInstance::Class::Special: {
            // Takes off the effects that the given test picks, modifiers first, then the effects
            // with their cues. It walks a copy of the list.
            auto strip = [&](auto&& takes, AnimHint hint) {
                PooledVector<SkillInstancePtr> collected;
                const auto effects = skillsOnMe;
                for (const auto& e : effects) {
                    if (!takes(*e)) continue;
                    // The first effect taken off clears the re-application marks of all skills,
                    // not just its own.
                    skillsToBeReapplied.Clear();
                    e->Remove(combat);
                    collected.push_back(e);
                }
                if (!collected.empty()) RemoveSkillsAndFX(collected, hint);
            };
            auto isType = [](const SkillInstance& e, SkillType t) { return e.skillData && e.skillData->type == t; };
            if (S == Skills::DisenchantAll) {
                strip([&](const SkillInstance& e) { return isType(e, SkillType::Buff); }, AnimHint::Disenchant);
            } else if (S == Skills::Disenchant) {
                // Unlike DisenchantAll, this also takes Rage and Inspire whatever their type,
                // tells observers that Inspire is gone and sets the attack back to its base value.
                strip([&](const SkillInstance& e) {
                    return isType(e, SkillType::Buff) || e.skillId() == Skills::Rage || e.skillId() == Skills::Inspire;
                }, AnimHint::Cleansed);
                NotifyObservers([](ICardObserver& o) { o.HasSkill(Skills::Inspire, false); });
                setAttack(baseAttack());
            } else if (S == Skills::Cleanse) {
                // Poison is named separately so that it goes even if its data does not list it as
                // a debuff.
                strip([&](const SkillInstance& e) { return isType(e, SkillType::Debuff) || e.skillId() == Skills::Poison; },
                      AnimHint::Cleansed);
            }
            break;
        }
    }
    RecomputeAttack(combat);
}

// Takes effects off the card and tells observers to stop their visuals. It does not touch
// modifiers, so callers that want those gone must call Remove on each effect first. The list
// passed in must not be skillsOnMe itself, as that is erased from here.
void CombatCardInstance::RemoveSkillsAndFX(const PooledVector<SkillInstancePtr>& skillsToRemove, AnimHint hint) {
    for (auto it = skillsToRemove.rbegin(); it != skillsToRemove.rend(); ++it) {
        // This refers to the caller's list, which keeps the effect alive after it is erased from
        // the card.
        const SkillInstancePtr& effect = *it;
        auto found = std::find(skillsOnMe.begin(), skillsOnMe.end(), effect);
        if (found != skillsOnMe.end()) skillsOnMe.erase(found);

        const SkillData* def = effect->skillData;
        // The effect's name is copied only when someone is told of it; the faults are logged
        // either way.
        const bool watched = IsWatched();
        std::string fx;
        bool hasFx = false;
        AnimActionID action = AnimActionID::None;
        const SkillTarget target = def ? def->target : SkillTarget::None;
        const int targetValue = static_cast<int>(target);
        // The range check also protects the reads of def: without skill data the target is None,
        // which must stay outside 1 to 10.
        if (targetValue >= 1 && targetValue <= 10) {
            hasFx = !def->reactFXName.empty();
            if (watched) fx = def->reactFXName;
            action = def->animActionID;
        } else {
            VuLogger::LogError(std::string("Unhandled case ") + CombatServices::TargetName(target));
        }
        // Without a reaction name, Leadership ends silently, Poison borrows the name and action of
        // REACT_Poisoned, and any other skill is logged. The logging happens even when nobody
        // watches.
        if (!hasFx) {
            const Skills id = effect->skillId();
            if (id == Skills::Leadership) {
            } else if (id == Skills::Poison) {
                VuLogger::LogError("NOT EXPECTING TO REMOVE STATUS_Poison");
                if (const CombatAnimInfo* info = CombatServices::GetAnimInfo(CombatAnimID::REACT_Poisoned)) {
                    fx = CombatServices::AnimName(info);
                    hasFx = !fx.empty();
                    action = static_cast<AnimActionID>(CombatServices::AnimActionId(info));
                }
            } else {
                VuLogger::LogError(std::string("Unhandled case ") + CombatServices::SkillName(id));
            }
        }
        if (!hasFx || !watched) continue;
        // The lasting visual shares its name with the reaction apart from the prefix:
        // "REACT_Burned" stops "STATUS_Burned". The 6 is the length of "REACT_".
        if (fx.rfind("REACT_", 0) == 0) fx = "STATUS_" + fx.substr(6);
        const std::string statusIcon = def && def->useStatusIcon ? def->icon : std::string();
        NotifyObservers([&](ICardObserver& o) { o.StopFX(fx, action, true, hint, statusIcon); });
    }
}

void CombatCardInstance::AddStatusIcon(const SkillInstance& instance) {
    if (!instance.skillData || !instance.skillData->useStatusIcon) return;
    const std::string& icon = instance.skillData->icon;
    const int amount = instance.intensity;
    NotifyObservers([&](ICardObserver& o) { o.StatusIcon(icon, amount, true); });
}

void CombatCardInstance::RemoveStatusIcon(const SkillInstance& instance) {
    if (!instance.skillData || !instance.skillData->useStatusIcon) return;
    const std::string& icon = instance.skillData->icon;
    NotifyObservers([&](ICardObserver& o) { o.StatusIcon(icon, -1, false); });
}

namespace {
// An effect without skill data counts as None, so the turn expiry below leaves it alone.
SkillDuration DurationOf(const SkillInstance& e) { return e.skillData ? e.skillData->duration : SkillDuration::None; }
}  // namespace

// Remove takes the modifiers off inside the loops while the effects stay in the list; they are
// erased together at the end, when no iteration is running.
void CombatCardInstance::RemoveStartOfTurnSkills(CombatInstance& combat) {
    PooledVector<SkillInstancePtr> collected;
    for (const auto& e : skillsOnMe) {
        if (DurationOf(*e) != SkillDuration::StartOfTurn) continue;
        collected.push_back(e);
        e->Remove(combat);
    }
    std::vector<std::string> marks;
    for (const auto& [name, renewed] : skillsToBeReapplied)
        if (!renewed) marks.push_back(name);
    for (std::size_t m = 0; m < marks.size(); ++m) {
        for (const auto& e : skillsOnMe) {
            // One mark that was not renewed is enough to expire the effects needing
            // re-application, whichever skill it names. Slime is left for the end of the turn,
            // just as RemoveEndOfTurnSkills leaves Burn for the start.
            if (DurationOf(*e) != SkillDuration::RequireReapply || e->skillId() == Skills::Slime) continue;
            collected.push_back(e);
            e->Remove(combat);
        }
    }
    if (!collected.empty()) RemoveSkillsAndFX(collected, AnimHint::StartOfTurn);
}

void CombatCardInstance::RemoveEndOfTurnSkills(CombatInstance& combat) {
    PooledVector<SkillInstancePtr> collected;
    for (const auto& e : skillsOnMe) {
        if (e->skillId() == Skills::Leadership && CombatServices::DebugEnabled()) VuLogger::Debug("LEADERSHIP");
        if (DurationOf(*e) == SkillDuration::EndOfTurn) {
            e->Remove(combat);
            collected.push_back(e);
            static const CombatServices::EventName playOneShot("eventPlayOneShot");
            // skillData can be read without a check because DurationOf gives EndOfTurn only when
            // the data exists.
            CombatServices::Dispatch(playOneShot, e->skillData->sfxEnd);
        }
    }
    std::size_t falseMarks = 0;
    for (const auto& [name, renewed] : skillsToBeReapplied)
        if (!renewed) ++falseMarks;
    for (std::size_t m = 0; m < falseMarks; ++m) {
        for (const auto& e : skillsOnMe) {
            if (DurationOf(*e) != SkillDuration::RequireReapply || e->skillId() == Skills::Burn) continue;
            collected.push_back(e);
            e->Remove(combat);
        }
    }
    if (!collected.empty()) RemoveSkillsAndFX(collected, AnimHint::EndOfTurn);
    // Attack and silence are recomputed once the expired effects and their modifiers are gone, so
    // neither keeps a bonus or penalty that has ended.
    RecomputeAttack(combat);
    RecomputeSilence(combat);
    hasCounterAttacked = false;
}

void CombatCardInstance::ReapplySkill(const std::string& skill) { skillsToBeReapplied[skill] = true; }

// Starts a new round of marks by setting them all to false. A cast that calls ReapplySkill turns
// its mark true again; expiry treats those still false as lapsed. Running expiry straight after
// this, with no cast in between, drops the effects.
void CombatCardInstance::ReapplyNeedsApplication() {
    for (auto& entry : skillsToBeReapplied) entry.second = false;
}

// Returns true only if these ticks killed the card; one that was already dead gives false.
bool CombatCardInstance::TakeDamageOverTime() {
    const int previous = health();
    for (std::size_t i = 0; i < skillsOnMe.size(); ++i) {
        const SkillInstancePtr e = skillsOnMe[i];
        const Skills id = e->skillId();
        if (id != Skills::Poison && id != Skills::Burn && id != Skills::RandomPoison && id != Skills::RandomBurn) continue;
        const SkillData* D = CombatServices::GetSkillData(id);
        if (!D) continue;
        if (D->damageType == DamageType::None) LogNoneDamage(id, e->intensity);
        // Each effect is its own damage event and goes straight to ApplyDamage, without wearing
        // down the forcefield as instant skill damage does.
        ApplyDamage(DamageEvent::FromSkill(e->intensity, *D));
    }
    return previous >= 1 && health() < 1;
}

// Lowers the invisible modifier by 1 for each Stealth effect, then reads it again. With one effect
// and a modifier of 2, the first call leaves 1 and the second reaches 0, which ends the stealth.
void CombatCardInstance::ReduceInvisibilityCounter(CombatInstance& combat) {
    if (combat.GetModifier(ModifierKinds::invisible, guid()) > 0) {
        for (const auto& e : skillsOnMe)
            if (e->skillId() == Skills::Stealth) AddModifier(combat, *e, ModifierKinds::invisible, guid(), -1);
    }
    invisibilityCounter = Trunc(combat.GetModifier(ModifierKinds::invisible, guid()));
    if (invisibilityCounter <= 0) {
        PooledVector<SkillInstancePtr> collected;
        for (const auto& e : skillsOnMe) {
            if (e->skillId() != Skills::Stealth) continue;
            e->Remove(combat);
            collected.push_back(e);
        }
        if (!collected.empty()) RemoveSkillsAndFX(collected, AnimHint::Invisibility);
    }
}

// Takes only the buffs' modifiers out of the battle's group. The effects stay on the card and the
// attack is not recomputed, unlike the Disenchant skill in ActivateInstantSkills.
void CombatCardInstance::ApplyDisenchant(CombatInstance& combat) {
    for (const auto& e : skillsOnMe)
        if (e->skillData && e->skillData->type == SkillType::Buff) combat.RemoveModifiersFromGroup(e->targettedMods);
}

void CombatCardInstance::AddMySkillsCasted(const SkillInstancePtr& instance) { mySkills.push_back(instance); }

}  // namespace Zeph
