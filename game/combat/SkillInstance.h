#pragma once

// One cast of one skill in one battle: the cast's definition, intensity, cooldown and team, its
// caster (a battle card or a paragon), the targets its definition's target kind reaches, and
// the targeted modifiers it put into the battle's modifier group, so that it can take them out
// again. Once the skill has taken effect on a battle card, the same instance lies on that card
// as a status effect (`CombatCardInstance::skillsOnMe`).
//
// In a battle on the battle core an instance stands for one of the core's casts: its numbers
// are the cast's, and its modifiers are the cast's entries in the core's strengths (what the
// rules read). An instance is made by a caller (`std::make_shared<AttackSkill>()`, then
// `Initialize`) or by the battle for a cast already lying on a card; the same cast always
// answers with the same instance. Main thread only.
//
// Trap: `Initialize` with a caster of a battle on the core makes the core's cast at once; a
// second `Initialize` of the same instance (Leadership's second neighbour) keeps that cast.

#include <memory>
#include <vector>

#include "cards/SkillData.h"
#include "combat/CombatCardInstance.h"
#include "combat/battlecore/BattleRecords.h"
#include "rules/modifiers/VuTargetedModifier.h"

namespace Zeph {

class BattleShell;
class CombatInstance;
class ParagonInstance;

class SkillInstance : public std::enable_shared_from_this<SkillInstance> {
public:
    virtual ~SkillInstance();
    SkillInstance(const SkillInstance&) = delete;
    SkillInstance& operator=(const SkillInstance&) = delete;

    // The cast of `cardSkill` by a battle card or by a paragon: its definition, team, cooldown
    // and intensity copied; the other caster left as it was.
    virtual void Initialize(const CardSkill& cardSkill, CombatCardInstance* cardInstance) = 0;
    virtual void Initialize(const CardSkill& cardSkill, ParagonInstance* paragonInstance) = 0;
    virtual void Dispose();  // drops the lists and the references; the recorded modifiers stay in the group
    void AddTargetModifier(const Pemble::Core::VuTargetedModifier& mod);  // records a modifier it put into the group
    void Remove(CombatInstance& combat);  // every recorded modifier out of the battle's group; the record emptied
    // The cast's targets by its definition's target kind (a new list; a paragon's `self` gives one
    // absent entry, an `opponent` or `ally` pick that found no card one absent entry).
    std::vector<CombatCardPtr> AddSkillToTarget(CombatInstance& combat, bool isParagon);
    // Whether the row's card at the index is there and not stealthed.
    bool IsSuitableForCloseOpponent(int cardIndex, const std::vector<CombatCardPtr>& fieldCards) const;

    int coolDown() const;
    int intensity() const;
    void setIntensity(int value);                 // Declaw's negation, Challenge's attack to add
    const SkillData* skillData() const { return m_skillData; }
    CardTeam skillTeam() const { return m_skillTeam; }
    CombatCardInstance* selfCardInstance() const { return m_card; }
    ParagonInstance* selfParagonInstance() const { return m_paragon; }
    std::vector<Pemble::Core::VuTargetedModifier> targettedMods() const;  // the modifiers it put into the group, in order
    const CardSkill& cardSkill() const { return m_cardSkill; }  // the card skill copied into the cast
    virtual BattleCore::CastClass castClass() const = 0;      // how an instant cast of it resolves on a card
    bool disposed() const { return m_disposed; }
    int coreCast() const { return m_cast; }  // the battle core's cast it stands for; -1 for none

protected:
    SkillInstance() = default;
    void InitializeFrom(const CardSkill& cardSkill, CombatCardInstance* card, ParagonInstance* paragon);

private:
    friend class BattleShell;  // binds the instance to the core's cast it stands for

    int m_coolDown = 0;
    int m_intensity = 0;
    const SkillData* m_skillData = nullptr;
    CardTeam m_skillTeam = CardTeam::None;
    CombatCardInstance* m_card = nullptr;
    ParagonInstance* m_paragon = nullptr;
    CardSkill m_cardSkill;
    std::vector<Pemble::Core::VuTargetedModifier> m_recorded;  // the modifiers recorded outside the core's cast
    bool m_disposed = false;
    BattleShell* m_shell = nullptr;  // the shell of the battle whose core holds the cast
    int m_cast = -1;                 // that cast
};

// An attack skill: an instant one only makes the card recount its attack.
class AttackSkill final : public SkillInstance {
public:
    void Initialize(const CardSkill& cardSkill, CombatCardInstance* cardInstance) override;
    void Initialize(const CardSkill& cardSkill, ParagonInstance* paragonInstance) override;
    BattleCore::CastClass castClass() const override { return BattleCore::CastClass::Attack; }
};

// A defense skill: an instant one deals skill damage or heals, through the card's shield.
class DefenseSkill final : public SkillInstance {
public:
    void Initialize(const CardSkill& cardSkill, CombatCardInstance* cardInstance) override;
    void Initialize(const CardSkill& cardSkill, ParagonInstance* paragonInstance) override;
    BattleCore::CastClass castClass() const override { return BattleCore::CastClass::Defense; }
};

// A special skill: an instant one disenchants or cleanses.
class SpecialSkill final : public SkillInstance {
public:
    void Initialize(const CardSkill& cardSkill, CombatCardInstance* cardInstance) override;
    void Initialize(const CardSkill& cardSkill, ParagonInstance* paragonInstance) override;
    BattleCore::CastClass castClass() const override { return BattleCore::CastClass::Special; }
};

// A new instance of the class (the cast classes of the battle core's casts).
SkillInstancePtr MakeSkillInstance(BattleCore::CastClass cls);

}  // namespace Zeph
