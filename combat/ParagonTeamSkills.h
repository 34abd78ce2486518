#pragma once

// The paragon's team skills in battle. When a side plays unique cards of one card team and
// its count reaches the tuning value "teamCardsRequired", the side's paragon fires the team's
// skills: a TeamSkill combat event carrying the popup data, then the casts of the team's
// skills with the paragon as caster. A card with Adapt can also fire the skills of the team
// that last fired. These operations work on the card model's paragon and live here because
// they build combat events.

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

// The team-skill event stream for the side's field cards (lazy: each step runs when the
// runner asks for the next event).
Generator<CombatEventPtr> TeamSkillEvent(ParagonInstance& paragon, PooledVector<CombatCardPtr> cards,
                                         CombatInstance& combat);
// One of the first (field count - lastCard) field cards has the same base as the played card.
bool CheckIfSameBaseIsAlive(const CardInstance& playedCard, std::span<const CombatCardPtr> fieldCards,
                            int lastCard);
// The played cards shown as a card team's members in the popup.
std::vector<std::shared_ptr<CardInstance>> GetCardInstancesPlayedFromList(ParagonInstance& paragon,
                                                                          const CombatCardInstance* combatCardInstance,
                                                                          CardTeam team);
std::vector<CardSkill> CreateCardSkillsWithTeamSkills(const std::vector<TeamSkill>& teamSkills);
std::shared_ptr<TeamSkillAnimationData> CreateTeamSkillAnimationData(
    std::vector<std::shared_ptr<CardInstance>> cardInstances, CardTeam team, ParagonInstance* paragonInstance,
    std::vector<CardSkill> beforeParagon, std::vector<CardSkill> afterParagon, int paragonProficiency,
    int teamSkillLevel);
CombatEventPtr CreateCombatEvent(const Hexling::Core::HashedString& guid, CombatEvent::Kind kind, ActionInfoPtr info,
                                 CombatEvent::Context context);

}  // namespace ParagonTeamSkills
}  // namespace Zeph
