#pragma once

// What the presentation of a fired team skill reads: the popup data a TeamSkill combat event
// carries (the team's played cards, its skills before and after the paragon's proficiency).
// The battle core fires the team skills; its shell fills this data for a watched battle.

#include <memory>
#include <span>
#include <vector>

#include "cards/ParagonInstance.h"
#include "cards/TeamSkillData.h"
#include "combat/CombatCardInstance.h"
#include "combat/CombatEvent.h"
#include "combat/Generator.h"

namespace Zeph {

class CombatInstance;

namespace ParagonTeamSkills {

// The played cards shown as a card team's members in the popup.
std::vector<std::shared_ptr<CardInstance>> GetCardInstancesPlayedFromList(ParagonInstance& paragon,
                                                                          const CombatCardInstance* combatCardInstance,
                                                                          CardTeam team);
std::vector<CardSkill> CreateCardSkillsWithTeamSkills(std::span<const TeamSkill> teamSkills);
std::shared_ptr<TeamSkillAnimationData> CreateTeamSkillAnimationData(
    std::vector<std::shared_ptr<CardInstance>> cardInstances, CardTeam team, ParagonInstance* paragonInstance,
    std::vector<CardSkill> beforeParagon, std::vector<CardSkill> afterParagon, int paragonProficiency,
    int teamSkillLevel);
CombatEventPtr CreateCombatEvent(const Hexling::Core::HashedString& guid, CombatEvent::Kind kind, ActionInfoPtr info,
                                 CombatEvent::Context context);

}  // namespace ParagonTeamSkills
}  // namespace Zeph
