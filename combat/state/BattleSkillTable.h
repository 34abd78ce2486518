#pragma once

// The skill definitions of one battle, resolved once when the battle is built: a table by
// skill number holding the catalogue's definitions, so the battle's many definition lookups
// (targets, activation phases, effect types) are an index instead of a catalogue search.
// The table keeps the definitions alive for the battle, so the pointers the battle's casts
// hold stay valid whatever happens to the catalogue meanwhile.
//
// The battle installs its table for its lifetime; `CombatServices::GetSkillData` answers from
// the installed table and asks the catalogue for a skill the table lacks (which logs there).
// With two battles alive at once, the later one's table is installed; when it goes, lookups
// go back to the catalogue.

#include <memory>
#include <vector>

#include "cards/SkillData.h"

namespace Zeph {

class CharacterManager;

class BattleSkillTable {
public:
    explicit BattleSkillTable(const CharacterManager* catalogue);  // none: an empty table
    ~BattleSkillTable();                                            // uninstalls itself
    BattleSkillTable(const BattleSkillTable&) = delete;
    BattleSkillTable& operator=(const BattleSkillTable&) = delete;

    const SkillData* Find(Skills skill) const {
        const auto index = static_cast<std::size_t>(skill);
        return index < m_bySkill.size() ? m_bySkill[index].get() : nullptr;
    }
    void Install() const;                         // lookups answer from this table
    static const BattleSkillTable* installed();   // none outside a battle

private:
    std::vector<std::shared_ptr<const SkillData>> m_bySkill;  // by skill number; empty entries
};

}  // namespace Zeph
