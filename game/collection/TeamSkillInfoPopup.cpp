/*
 * Fills the popup in one pass as it opens: the arguments give the team, a row to mark and a cap on
 * the rows, and the catalogue gives the levels. Rows are the team screen's TeamSkillInfoEntry,
 * with skills looked up through StepReputation as there.
 */
#include "collection/TeamSkillInfoPopup.h"

#include <algorithm>

#include "cards/CharacterManager.h"
#include "collection/CollectionTools.h"
#include "collection/TeamInfoScreen.h"
#include "rewards/ui/UiTools.h"

namespace Zeph {

namespace CT = CollectionTools;
namespace UT = UiTools;

void TeamSkillInfoPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    // The team may come as its enumeration or as its number.
    m_team = static_cast<CardTeam>(arguments.GetParameter<int>(ARG_TEAM, static_cast<int>(CardTeam::None)));
    const int highlighted = arguments.GetParameter<int>(ARG_LEVEL, -1);
    const int maxLevel = arguments.GetParameter<int>(ARG_MAX_LEVEL, INT_MAX);
    auto catalogue = CharacterManager::Get();
    const int levels = catalogue ? catalogue->AmountOfTeamSkill(m_team) : 0;
    // Five levels with a maxLevel of 3 make three rows. Without a catalogue levels is 0, so the
    // loop that uses it never runs.
    const int n = std::min(levels, maxLevel);
    const auto* record = catalogue ? catalogue->GetTeamData(m_team) : nullptr;
    if (m_team == CardTeam::Strays) UT::SetActive(teamIcon, false);
    else if (record != nullptr) {
        if (auto* icon = teamIcon.Get()) icon->setSprite(UT::LoadSprite(record->teamIconPathHighQuality));
    }
    if (record != nullptr) UT::SetText(teamName, UT::Translate(record->team_loc));
    UT::SetActive(noSkillsRoot, n < 1);
    m_rows = 0;
    for (int i = 0; i < n; ++i) {
        auto* row = CT::Instantiate<TeamSkillInfoEntry>(teamSkillInfoEntry, content.Get());
        if (row == nullptr) break;
        row->Initialize(catalogue->GetTeamSkill(StepReputation(*catalogue, m_team, i + 1), m_team), i + 1, ROW_ALPHA, true);
        // highlighted counts from 0 and the row numbers from 1: 2 marks the row that reads 3.
        if (highlighted >= 0 && highlighted == i) row->ChangeTextColor();
        ++m_rows;
    }
}

}  // namespace Zeph
