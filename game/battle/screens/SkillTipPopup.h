#pragma once
// SkillTipPopup ("ui_skill_tip_popup"): explains a skill the first time a card with it lands on
// the field, page by page (a tap or the back key turns the page; after the last one it closes),
// pointing at the skill's icon on the card by lifting a copy of it above the popup. The battle
// is paused while it is open. The lift waits for the icon's layout for a bounded time: an icon
// that never gets a size is not lifted, and the tip still shows. Main thread only.
#include <optional>
#include <string>

#include "cards/SkillData.h"
#include "engine/frame/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "frontend/mainscene/VuGhostContainer.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

class SkillTipPopup final : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* ARG_SKILL_ID = "SKILL_ID";
    static constexpr const char* ARG_SKILL_WIDGET_ROOT = "SKILL_WIDGET_ROOT";
    static constexpr float kLayoutTimeout = 2.0f;   // scaled seconds the icon may take to get a size

    Engine::Ref<Engine::UI::Text> skillDescriptionLabel;   // set in the template

    Skills skill = Skills::none;
    int tipNumber = 0;
    bool isInitializing = true;
    Engine::Ref<Engine::SceneObject> skillWidgetRoot;
    Engine::Ref<Pemble::Unity::UI::VuGhostContainer> ghostContainer;

    // The tip's page (from 0) for a skill's base skill, translated; none when the catalogue has no such page.
    static std::optional<std::string> GetSkillTipTranslated(int tipNumber, Skills skill);
    static std::string TipKey(int tipNumber, Skills skill);   // "tut_skill_{base skill}_{page, three digits}"
    bool InitializeSkillTip();                                // shows the current page; false when there is none

    void BeginInitialize() override;
    void LateTerminate() override;
    bool OnBackButtonPressed() override;                      // always consumed: the next page, or closing

private:
    Engine::Routine Showcase();
    Engine::RoutineHandle m_showcase;
};

}  // namespace Zeph
