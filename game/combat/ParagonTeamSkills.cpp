#include "combat/ParagonTeamSkills.h"

#include <algorithm>

#include "combat/CombatServices.h"
#include "combat/PlayerInstance.h"
#include "combat/state/BattlePool.h"

namespace Zeph::ParagonTeamSkills {

using Hexling::Core::HashedString;

namespace {

CardTeam TeamOf(const CardInstance& card) { return card.data() ? card.data()->team : CardTeam::None; }
std::string_view IdOf(const CardInstance& card) { return card.data() ? std::string_view(card.data()->id) : std::string_view(); }

}  // namespace

std::vector<std::shared_ptr<CardInstance>> GetCardInstancesPlayedFromList(ParagonInstance& paragon,
                                                                          const CombatCardInstance* combatCardInstance,
                                                                          CardTeam team) {
    std::vector<std::shared_ptr<CardInstance>> taken;
    std::vector<std::string> bases;
    if (!paragon.playerInstance) return taken;
    for (const auto& card : paragon.playerInstance->allCardsPlayed()) {
        const std::string base = CombatServices::GetCardBaseID(std::string(IdOf(*card)));
        if (std::find(bases.begin(), bases.end(), base) != bases.end()) continue;
        const bool adaptJoins = card.get() == combatCardInstance && card->HasAnyOfTheseSkills({Skills::Adapt}) &&
                                card->health() >= 1;
        if (TeamOf(*card) == team || adaptJoins) {
            taken.push_back(card);
            bases.push_back(base);
        }
    }
    return taken;
}

std::vector<CardSkill> CreateCardSkillsWithTeamSkills(std::span<const TeamSkill> teamSkills) {
    std::vector<CardSkill> skills;
    skills.reserve(teamSkills.size());
    for (const auto& t : teamSkills) skills.push_back(t.ToCardSkill());
    return skills;
}

std::shared_ptr<TeamSkillAnimationData> CreateTeamSkillAnimationData(std::vector<std::shared_ptr<CardInstance>> cardInstances,
                                                                     CardTeam team, ParagonInstance* paragonInstance,
                                                                     std::vector<CardSkill> beforeParagon,
                                                                     std::vector<CardSkill> afterParagon,
                                                                     int paragonProficiency, int teamSkillLevel) {
    auto data = std::make_shared<TeamSkillAnimationData>();
    data->cardInstance = std::move(cardInstances);
    data->skillsBeforeParagon = std::move(beforeParagon);
    data->skillsAfterParagon = std::move(afterParagon);
    data->teamSkillLevel = teamSkillLevel;
    data->paragon = paragonInstance;
    data->cardTeam = team;
    data->paragonProficiency = paragonProficiency;
    return data;
}

CombatEventPtr CreateCombatEvent(const HashedString& guid, CombatEvent::Kind kind, ActionInfoPtr info,
                                 CombatEvent::Context context) {
    auto event = MakePooled<CombatEvent>();
    event->caster = guid;
    event->kind = kind;
    event->actionInfo = std::move(info);
    event->context = std::move(context);
    return event;
}

}  // namespace Zeph::ParagonTeamSkills
