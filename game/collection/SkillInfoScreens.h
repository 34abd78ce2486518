#pragma once
// The skill glossary: a full screen ("ui_skill_info_screen", from the collection hub) and a
// popup ("ui_skill_info_popup", from any skill widget's button) listing every skill of the game
// with its icon, name and descriptions, ordered by the translated names. Closing the screen
// brings the hub back. Built once at opening; main thread only.
#include <memory>

#include "engine/object/Ref.h"
#include "engine/resources/Prototype.h"
#include "engine/scene/Transform.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

// Fills `content` with one skill widget per skill, in the order of the translated names.
void FillSkillGlossary(const std::shared_ptr<Engine::Prototype>& skillObj, Engine::Transform* content);

class SkillInfoScreen final : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_skill_info_screen";
    static constexpr float FILL_DELAY = 0.25f;

    std::shared_ptr<Engine::Prototype> skillObj;
    Engine::Ref<Engine::Transform> content;
    bool filled = false;

    void BeginInitialize() override;
    void Despawn() override;                          // the hub comes back when it is not open

private:
    Engine::Routine Fill();
};

class SkillInfoPopup final : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_skill_info_popup";

    std::shared_ptr<Engine::Prototype> skillObj;
    Engine::Ref<Engine::Transform> content;

    void BeginInitialize() override;
};

}  // namespace Zeph
