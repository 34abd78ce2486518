#pragma once
// Team skills: what each card team grants a side's paragon once enough unique cards of the
// team were played. One `TeamSkillData` table per card team, loaded from
// "StaticData/TeamSkillData" by the catalogue; `TeamSkillAnimationData` carries one fired team
// skill to the presentation.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "cards/CardEnums.h"
#include "cards/NullableInt.h"
#include "cards/SkillData.h"
#include "core/json/JsonRecord.h"

namespace Zeph {

class CardInstance;
class ParagonInstance;

// One team skill of a step; `skillID` none marks an empty entry.
struct TeamSkill {
    std::optional<CardTeam> myTeam;  // when present, the effect is limited to cards of that team
    Skills skillID = Skills::none;
    int intensity = 0;

    // The card skill a paragon casts for this team skill (cooldown 0).
    CardSkill ToCardSkill() const { return CardSkill{skillID, myTeam, intensity, 0}; }
};

// Up to three team skills (those of teamSkill1, 2, 3, in that order) held without a heap
// list, so a battle can read them on every turn for nothing.
struct TeamSkillSet {
    std::array<TeamSkill, 3> skills{};
    std::size_t count = 0;

    const TeamSkill* begin() const { return skills.data(); }
    const TeamSkill* end() const { return skills.data() + count; }
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const TeamSkill& operator[](std::size_t i) const { return skills[i]; }
};

// The team-skill table of one card team.
class TeamSkillData {
public:
    CardTeam team = CardTeam::None;
    std::vector<NullableInt> levelRequired;     // step i requires this team-skill level
    std::map<int, std::optional<TeamSkill>> teamSkill1;  // keyed by the step's required level
    std::map<int, std::optional<TeamSkill>> teamSkill2;
    std::map<int, std::optional<TeamSkill>> teamSkill3;

    // The skills of teamSkill1, 2, 3 (in that order) stored under exactly this level key,
    // skipping absent and `none` entries. (An eager list: the lazy form cannot restart either.)
    std::vector<TeamSkill> GetTeamSkillsAtLevel(int teamSkillLevel) const;
    // True when the entry is present and its skill is not `none`.
    static bool IsValidTeamSkill(const std::optional<TeamSkill>& teamSkill);
};

// What a fired team skill hands to its presentation; filled by the casting paragon.
struct TeamSkillAnimationData {
    std::vector<std::shared_ptr<CardInstance>> cardInstance;  // the played members of the card team
    std::vector<CardSkill> skillsBeforeParagon;                 // skills of the level the cards reach alone
    std::vector<CardSkill> skillsAfterParagon;                  // skills after the proficiency bonus
    int teamSkillLevel = 0;
    ParagonInstance* paragon = nullptr;                         // the casting paragon (owned by its battle)
    CardTeam cardTeam = CardTeam::None;
    int paragonProficiency = 0;
};

ZEPH_JSON_RECORD(TeamSkill, myTeam, skillID, intensity)
ZEPH_JSON_RECORD(TeamSkillData, team, levelRequired, teamSkill1, teamSkill2, teamSkill3)

}  // namespace Zeph
