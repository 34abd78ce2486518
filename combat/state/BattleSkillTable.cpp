/*
 * Builds an array of skill definitions indexed by skill id from the catalogue, and keeps a small
 * list of team skill sets already looked up. Refill empties both, so one table can serve battle
 * after battle.
 */
#include "combat/state/BattleSkillTable.h"

#include <algorithm>
#include <optional>

#include "cards/CharacterManager.h"

namespace Zeph {

BattleSkillTable::BattleSkillTable(const CharacterManager* catalogue) { Refill(catalogue); }

void BattleSkillTable::Refill(const CharacterManager* catalogue) {
    m_teamSkillCount = 0;
    // Definitions are released even when no catalogue follows, while the array keeps its room.
    for (auto& entry : m_bySkill) entry.reset();
    if (!catalogue) return;
    const auto& definitions = catalogue->skillDatas();
    const auto indexOf = [](const auto& definition) -> std::optional<std::size_t> {
        if (!definition || static_cast<int>(definition->id) < 0) return std::nullopt;
        const auto index = static_cast<std::size_t>(definition->id);
        // Ids up to 4096 are accepted, which bounds the array at 4097 entries.
        return index > 4096 ? std::nullopt : std::optional<std::size_t>(index);
    };
    std::size_t size = 0;  // sized once: growing entry by entry took a block per step
    for (const auto& entry : definitions)
        if (const auto index = indexOf(entry.second)) size = std::max(size, *index + 1);
    m_bySkill.resize(size);
    for (const auto& entry : definitions)
        if (const auto index = indexOf(entry.second)) m_bySkill[*index] = entry.second;
}

BattleSkillTable::~BattleSkillTable() {
    // The installed pointer must not outlive the table it names.
    if (s_installed == this) s_installed = nullptr;
}

const TeamSkillSet* BattleSkillTable::FindTeamSkills(int reputation, CardTeam team) const {
    for (std::size_t i = 0; i < m_teamSkillCount; ++i)
        if (m_teamSkills[i].reputation == reputation && m_teamSkills[i].team == team) return &m_teamSkills[i].skills;
    return nullptr;
}

void BattleSkillTable::KeepTeamSkills(int reputation, CardTeam team, const TeamSkillSet& skills) const {
    // A full list drops nothing: further sets are simply not kept, and FindTeamSkills returns null
    // for them.
    if (m_teamSkillCount == kKeptTeamSkills || FindTeamSkills(reputation, team)) return;
    m_teamSkills[m_teamSkillCount++] = TeamSkillsAt{reputation, team, skills};
}

}  // namespace Zeph
