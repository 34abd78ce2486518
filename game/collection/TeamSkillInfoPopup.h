#pragma once
// Zeph::TeamSkillInfoPopup ("ui_team_skill_info_popup"): one card team's team skills, one row per
// level, opened with the named argument "team" by the card details and by the rows of the
// battle's team-count panel. "level" (0-based row to mark green, -1 for none) and "maxLevel"
// (most rows) are optional. Built once at opening; main thread only.
#include <climits>
#include <memory>

#include "cards/CardEnums.h"
#include "engine/object/Ref.h"
#include "engine/resources/Prototype.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

class TeamSkillInfoEntry;

class TeamSkillInfoPopup final : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_team_skill_info_popup";
    static constexpr const char* ARG_TEAM = "team";
    static constexpr const char* ARG_LEVEL = "level";
    static constexpr const char* ARG_MAX_LEVEL = "maxLevel";
    static constexpr float ROW_ALPHA = 0.6f;

    std::shared_ptr<Engine::Prototype> teamSkillInfoEntry;   // a level row
    Engine::Ref<Engine::Transform> content;
    Engine::Ref<Engine::UI::Image> teamIcon;
    Engine::Ref<Engine::UI::Text> teamName;
    Engine::Ref<Engine::SceneObject> noSkillsRoot;

    // What was shown, for the screens that look.
    CardTeam team() const { return m_team; }
    int rowCount() const { return m_rows; }

    void BeginInitialize() override;

private:
    CardTeam m_team = CardTeam::None;
    int m_rows = 0;
};

}  // namespace Zeph
