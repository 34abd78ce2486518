#pragma once

// The skill definitions of one battle, resolved once when the battle is built: a table by
// skill number holding the catalogue's definitions, so the battle's many definition lookups
// (targets, activation phases, effect types) are an index instead of a catalogue search.
// The table keeps the definitions alive for the battle, so the pointers the battle's casts
// hold stay valid whatever happens to the catalogue meanwhile.
//
// Team-skill answers (what a team reaches at a reputation) are kept the same way, once per
// battle.
//
// The battle installs its table for its lifetime; `CombatServices::GetSkillData` answers from
// the installed table and asks the catalogue for a skill the table lacks (which logs there).
// With two battles alive at once, the later one's table is installed; when it goes, lookups
// go back to the catalogue.

#include <array>
#include <memory>
#include <vector>

#include "cards/SkillData.h"
#include "cards/TeamSkillData.h"

namespace Zeph {

class CharacterManager;

class BattleSkillTable {
public:
    explicit BattleSkillTable(const CharacterManager* catalogue);  // none: an empty table
    // Fills the table from the catalogue again for a new battle (no team-skill answers kept);
    // the table's room is reused, so a refill of the same catalogue takes no heap memory.
    void Refill(const CharacterManager* catalogue);
    ~BattleSkillTable();                                            // uninstalls itself
    BattleSkillTable(const BattleSkillTable&) = delete;
    BattleSkillTable& operator=(const BattleSkillTable&) = delete;

    const SkillData* Find(Skills skill) const {
        const auto index = static_cast<std::size_t>(skill);
        return index < m_bySkill.size() ? m_bySkill[index].get() : nullptr;
    }
    // The team skills a team reaches at a reputation, as the catalogue answers; asked of it
    // once per (reputation, team) and battle. Null when this table has no answer yet.
    const TeamSkillSet* FindTeamSkills(int reputation, CardTeam team) const;
    // Keeps an answer while there is room (a battle asks for a few dozen at most); once the
    // table is full, later answers are simply asked of the catalogue again.
    void KeepTeamSkills(int reputation, CardTeam team, const TeamSkillSet& skills) const;
    void Install() const { s_installed = this; }  // lookups answer from this table
    void Uninstall() const {                       // lookups go back to the catalogue
        if (s_installed == this) s_installed = nullptr;
    }
    static const BattleSkillTable* installed() { return s_installed; }  // none outside a battle

private:
    std::vector<std::shared_ptr<const SkillData>> m_bySkill;  // by skill number; empty entries
    struct TeamSkillsAt {
        int reputation = 0;
        CardTeam team = CardTeam::None;
        TeamSkillSet skills;
    };
    static constexpr std::size_t kKeptTeamSkills = 48;
    mutable std::array<TeamSkillsAt, kKeptTeamSkills> m_teamSkills{};  // in place: no heap block per battle
    mutable std::size_t m_teamSkillCount = 0;
    static inline const BattleSkillTable* s_installed = nullptr;  // main thread, like the battle
};

}  // namespace Zeph
