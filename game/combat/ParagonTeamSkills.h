#pragma once

// A paragon's team skills in battle: the stream of its team-skill events for its side's field
// (the battle core's rules, stepped from outside the phase walk), the same-base test it opens
// with, and what the presentation of a fired team skill reads: the popup data a TeamSkill
// combat event carries (the team's played cards, its skills before and after the paragon's
// proficiency).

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

// The paragon's team-skill events for its side's field (the field's last card the one played):
// the team's announcement and casts, then those of the team an Adapt card adapts to; each
// performed before the next is asked for. The side's field is the battle's own, as `cards` holds it.
Generator<CombatEventPtr> TeamSkillEvent(ParagonInstance& paragon, const std::vector<CombatCardPtr>& cards, CombatInstance& combat);
// Whether one of the first (field size - lastCard) field cards has the played card's base.
bool CheckIfSameBaseIsAlive(const CardInstance& playedCard, const std::vector<CombatCardPtr>& fieldCards, int lastCard);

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
