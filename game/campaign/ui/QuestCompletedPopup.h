#pragma once
// QuestCompletedPopup: the banner that drops in from the top of the screen to show one quest or
// subquest row for a few seconds ("ui_quest_completed_overlay"): after a subquest whose rewards
// are not shown with the full reveal, and when a quest is showcased. When it is interactable a tap
// opens the quest screen on that quest. It always removes itself after its duration, also when it
// names no known quest. Main thread only.
#include <memory>

#include "campaign/ui/QuestEntry.h"
#include "engine/object/Ref.h"
#include "engine/ui/controls/Button.h"
#include "ui/manager/VuUIEntityInstance.h"

class QuestInstance;

class QuestCompletedPopup final : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_quest_completed_overlay";
    static constexpr const char* ARG_QUEST_INSTANCE = "questInstance";
    static constexpr const char* ARG_QUEST_ID = "questID";
    static constexpr const char* ARG_SUBQUEST_INDEX = "subquestIndex";
    static constexpr const char* ARG_INTERACTABLE = "interactable";
    static constexpr const char* ARG_DURATION = "duration";
    static constexpr float DEFAULT_DURATION = 3.0f;
    static constexpr float FALL_SECONDS = 0.5f;

    // Authored with the template.
    Engine::Ref<Zeph::QuestEntry> questEntry;
    Engine::Ref<Engine::UI::Button> openButton;       // the banner: ClickOpenQuestPopup

    // State.
    bool isInteractable = false;
    std::shared_ptr<QuestInstance> questInstance;

    void BeginInitialize() override;
    void LateTerminate() override;
    void ClickOpenQuestPopup();

private:
    Engine::Routine DespawnAfter(float seconds);
    std::vector<Engine::Subscription> m_subscriptions;
};
