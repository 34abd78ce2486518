#include "combat/state/BattleSkillTable.h"

#include "cards/CharacterManager.h"

namespace Zeph {

BattleSkillTable::BattleSkillTable(const CharacterManager* catalogue) {
    if (!catalogue) return;
    for (const auto& definition : catalogue->GetSkillDatas()) {
        if (!definition) continue;
        const auto index = static_cast<std::size_t>(definition->id);
        if (static_cast<int>(definition->id) < 0 || index > 4096) continue;
        if (index >= m_bySkill.size()) m_bySkill.resize(index + 1);
        m_bySkill[index] = definition;
    }
}

BattleSkillTable::~BattleSkillTable() {
    if (s_installed == this) s_installed = nullptr;
}

const std::vector<TeamSkill>* BattleSkillTable::FindTeamSkills(int reputation, CardTeam team) const {
    for (const TeamSkillsAt& kept : m_teamSkills)
        if (kept.reputation == reputation && kept.team == team) return &kept.skills;
    return nullptr;
}

const std::vector<TeamSkill>& BattleSkillTable::KeepTeamSkills(int reputation, CardTeam team,
                                                               std::vector<TeamSkill> skills) const {
    if (const auto* kept = FindTeamSkills(reputation, team)) return *kept;
    m_teamSkills.push_back(TeamSkillsAt{reputation, team, std::move(skills)});
    return m_teamSkills.back().skills;
}


}  // namespace Zeph
