/*
 * Collects the usable team skills stored under one level key, looking through the three tables in
 * their fixed order.
 */
#include "cards/TeamSkillData.h"

namespace Zeph {

std::vector<TeamSkill> TeamSkillData::GetTeamSkillsAtLevel(int teamSkillLevel) const {
    std::vector<TeamSkill> skills;
    for (const auto* table : {&teamSkill1, &teamSkill2, &teamSkill3}) {
        auto it = table->find(teamSkillLevel);
        // The validity test also covers an absent optional, so it must come before the
        // dereference.
        if (it != table->end() && IsValidTeamSkill(it->second)) skills.push_back(*it->second);
    }
    return skills;
}

bool TeamSkillData::IsValidTeamSkill(const std::optional<TeamSkill>& teamSkill) {
    return teamSkill && teamSkill->skillID != Skills::none;
}

}  // namespace Zeph
