#pragma once

// One cast of one skill in one battle. It carries the cast's definition, intensity, cooldown
// and team, knows its caster (a battle card or a paragon), chooses its targets by the
// definition's target kind, and records every targeted modifier it put into the battle's
// modifier group so that `Remove` can take them out again. Once it has taken effect on a
// card the same instance lies on that card as a status effect; one instance may lie on
// several cards and owns the modifiers of all of them.
//
// Trap: `Dispose` releases the lists but does not take recorded modifiers out of the group;
// only `Remove(combat)` does.

#include <memory>
#include <vector>

#include "cards/CardData.h"
#include "cards/SkillData.h"
#include "combat/state/BattlePool.h"
#include "rules/modifiers/VuTargetedModifier.h"

namespace Zeph {

class CombatInstance;
class CombatCardInstance;
class ParagonInstance;

class SkillInstance {
public:
    // The class of a cast decides how an instant skill resolves on the card that receives it.
    enum class Class : int { Attack, Defense, Special };

    virtual ~SkillInstance() = default;

    virtual Class skillClass() const = 0;
    virtual void Initialize(const CardSkill& cardSkill, CombatCardInstance* cardInstance);  // caster is a card
    virtual void Initialize(const CardSkill& cardSkill, ParagonInstance* paragonInstance);   // caster is a paragon
    virtual void Dispose();                                      // drops the lists and links
    void AddTargetModifier(const Pemble::Core::VuTargetedModifier& mod);  // records a modifier
    void Remove(CombatInstance& combat);                         // takes every recorded modifier out

    // The cast's targets by its definition's target kind (may hold an absent entry for a
    // paragon's self cast).
    PooledVector<CombatCardInstance*> AddSkillToTarget(CombatInstance& combat, bool isParagon);
    static bool IsSuitableForCloseOpponent(int cardIndex, const std::vector<std::shared_ptr<CombatCardInstance>>& fieldCards);

    Skills skillId() const { return skillData ? skillData->id : Skills::none; }  // none without definition

    int coolDown = 0;
    int intensity = 0;
    const SkillData* skillData = nullptr;
    CardTeam skillTeam = CardTeam::None;
    CombatCardInstance* selfCardInstance = nullptr;
    ParagonInstance* selfParagonInstance = nullptr;
    PooledVector<Pemble::Core::VuTargetedModifier> targettedMods;

private:
    void InitializeCommon(const CardSkill& cardSkill);
};

using SkillInstancePtr = std::shared_ptr<SkillInstance>;

class AttackSkill final : public SkillInstance {
public:
    Class skillClass() const override { return Class::Attack; }
};
class DefenseSkill final : public SkillInstance {
public:
    Class skillClass() const override { return Class::Defense; }
};
class SpecialSkill final : public SkillInstance {
public:
    Class skillClass() const override { return Class::Special; }
};

}  // namespace Zeph
