#pragma once

// The kinds the battle core names to its sink and that the shell shows as they are: what an
// event is (`CombatEvent::Kind` in the shell) and the presentation hint given when a status
// effect is taken off a card (`AnimHint`, told to the card observers). They live here, below
// the shell, so the core includes nothing of the shell's.

namespace Zeph::BattleCore {

// What a phase stream's event is.
enum class EventKind : int { None = 0, Attack = 1, Skill = 2, TeamSkill = 3 };

// Presentation hint passed when a status effect is taken off a card.
enum class AnimHint : int {
    None = 0,
    Invalid = 1,
    Attack = 2,
    StartOfTurn = 3,
    EndOfTurn = 4,
    Disenchant = 5,
    Invisibility = 6,
    AddSkills = 7,
    SkillDamageDepleted = 8,
    Cleansed = 9,
};

}  // namespace Zeph::BattleCore
