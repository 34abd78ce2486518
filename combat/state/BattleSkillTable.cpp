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

const TeamSkillSet* BattleSkillTable::FindTeamSkills(int reputation, CardTeam team) const {
    for (std::size_t i = 0; i < m_teamSkillCount; ++i)
        if (m_teamSkills[i].reputation == reputation && m_teamSkills[i].team == team) return &m_teamSkills[i].skills;
    return nullptr;
}

void BattleSkillTable::KeepTeamSkills(int reputation, CardTeam team, const TeamSkillSet& skills) const {
    if (m_teamSkillCount == kKeptTeamSkills || FindTeamSkills(reputation, team)) return;
    m_teamSkills[m_teamSkillCount++] = TeamSkillsAt{reputation, team, skills};
}

}  // namespace Zeph
