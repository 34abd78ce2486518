#pragma once
// The HUD's team-count panel: a collapsible strip that shows, for the home side, how many
// unique cards of each team have been played (largest first), one row per team up to the
// template's maximum. A tap on the strip opens or closes it (once "ForfeitButton" is unlocked);
// a tap on a row opens the team-skill information popup. The rows are built, hidden, when the
// panel starts (with the battle's set-up) and taken as teams appear; a row whose team and count
// are unchanged is not filled again. Main thread only.
#include <string>
#include <utility>
#include <vector>

#include "cards/CardData.h"
#include "cards/CardEnums.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/frame/Routine.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/LayoutElement.h"

namespace Zeph {

class TeamSkillLevelEntry final : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::UI::Image> teamSkillIcon;
    Engine::Ref<Engine::UI::Text> teamSkillLevelLabel;
    Engine::Ref<Engine::UI::Button> button;          // bound to SpawnTeamSkillInfo
    const TeamData* teamData = nullptr;
    CardTeam team = CardTeam::None;

    void Setup(CardTeam cardTeam, int level);
    void SpawnTeamSkillInfo();

protected:
    void Awake() override;

private:
    Engine::Subscription m_press;
    int m_shownLevel = -1;       // the level the label shows (none yet: -1)
};

class TeamSkillLevelContainer final : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    std::string teamSkillLevelPrefab;                // template of one row
    Engine::Ref<Engine::RectTransform> teamSkillLevelContainer;
    Engine::Ref<Engine::UI::LayoutElement> expandedLayoutElement, collapsedLayoutElement;
    Engine::Ref<Engine::UI::CanvasGroup> expandedCanvasGroup, collapsedCanvasGroup;
    int maxTeamSkillLevelEntries = 5;
    Engine::Ref<Engine::UI::Text> titleLabel;
    Engine::Ref<Engine::UI::Button> toggleButton;    // bound to Toggle

    bool isExpanded = false;
    float collapsedWidth = 0.0f;
    std::vector<Engine::Ref<TeamSkillLevelEntry>> teamSkillLevelEntries;

    void RefreshTeamSkillLevel(const std::vector<std::pair<CardTeam, int>>& list);
    void Toggle();

protected:
    void Start() override;

private:
    void StartWidthTask(bool expand, bool fade);
    Engine::Routine ChangeWidth(float from, float to, bool fade, bool expand);
    TeamSkillLevelEntry* MakeRow();   // a spare built at the start, or a new one from the template

    Engine::Subscription m_press;
    std::vector<Engine::Ref<TeamSkillLevelEntry>> m_spareRows;   // built when the panel starts, not yet listed
};

}  // namespace Zeph
