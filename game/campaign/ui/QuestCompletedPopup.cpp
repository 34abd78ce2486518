/*
 * Fills one quest row from the spawn arguments, slides the banner in and starts a timer that
 * despawns it. The quest is taken from the instance argument or, failing that, looked up by ID.
 * The button's state is decided after that lookup, because it needs both the quest and the
 * interactable flag. A tap goes through the click handler, which checks the state of the profile
 * and the UI again before it spawns the quest screen.
 */
#include "campaign/ui/QuestCompletedPopup.h"

#include <cmath>

#include "campaign/quests/QuestInstance.h"
#include "campaign/quests/QuestsManager.h"
#include "campaign/ui/QuestPopup.h"
#include "profile/PlayerInfo.h"
#include "ui/animation/UIAnimations.h"
#include "ui/manager/VuUIManager.h"

using Pemble::Unity::UI::UGUILerpAnimation;
using Pemble::Unity::UI::UIAnimationLab;

void QuestCompletedPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    inAnimation = UGUILerpAnimation::FallIn(*this, FALL_SECONDS, UIAnimationLab::Top, true);
    outAnimation = UGUILerpAnimation::FallOut(*this, FALL_SECONDS, UIAnimationLab::Top, true);
    if (auto* button = openButton.Get()) {
        // The handler holds a reference and not a bare pointer, so a click that arrives after the
        // banner is destroyed does nothing.
        const Engine::Ref<QuestCompletedPopup> self(this);
        m_subscriptions.push_back(button->onClick.Connect([self] {
            if (auto* banner = self.Get()) banner->ClickOpenQuestPopup();
        }));
    }
    if (auto* row = questEntry.Get()) {
        questInstance = arguments.GetParameter<std::shared_ptr<QuestInstance>>(ARG_QUEST_INSTANCE, nullptr);
        if (!questInstance) {
            const std::string id = arguments.GetParameter(ARG_QUEST_ID, "");
            auto quests = QuestsManager::Get();
            if (quests && !id.empty()) {
                if (auto definition = quests->GetQuestData(id)) questInstance = quests->GetQuestInstance(definition.get());
            }
        }
        if (questInstance) {
            const int index = arguments.GetParameter<int>(ARG_SUBQUEST_INDEX, -1);
            // A missing or negative index means the whole quest, shown without sub-rows; 0 is
            // already the first subquest.
            if (index < 0) row->InitializeAsQuest(questInstance, false, false, {});
            else row->InitializeAsLargeSubQuest(questInstance, index, {});
            isInteractable = arguments.GetParameter<bool>(ARG_INTERACTABLE, false);
        }
    }
    // A banner whose tap opens nothing (not interactable, or no quest to open) takes no presses.
    if (auto* button = openButton.Get()) button->SetInteractable(isInteractable && questInstance != nullptr);
    float duration = arguments.GetParameter<float>(ARG_DURATION, DEFAULT_DURATION);
    // A negative, infinite or NaN duration falls back to 3 seconds, so the banner cannot wait
    // forever. Zero is accepted.
    if (!std::isfinite(duration) || duration < 0.0f) duration = DEFAULT_DURATION;
    StartCoroutine(DespawnAfter(duration), "QuestCompletedPopup.DespawnAfter");
}

Engine::Routine QuestCompletedPopup::DespawnAfter(float seconds) {
    auto wait = Engine::WaitForSeconds(seconds);
    co_yield wait;
    Despawn();
}

void QuestCompletedPopup::ClickOpenQuestPopup() {
    if (!isInteractable || !questInstance) return;
    auto profile = Zeph::PlayerInfo::Get();
    auto ui = Pemble::Unity::UI::VuUIManager::Get();
    if (!profile || !ui || !profile->IsContentUnlocked("QuestsPopup", true)) return;
    // The quest screen is not spawned a second time, and it opens only while the main base screen
    // is up.
    if (ui->IsIDSpawned(Zeph::QuestPopup::PROTOTYPE_ID) || !ui->IsIDSpawned("ui_main_base_screen")) return;
    Hexling::Core::EventParamsInfo arguments;
    arguments.Set(Zeph::QuestPopup::ARG_SHOWCASE_QUEST, questInstance->id);
    ui->Spawn(Zeph::QuestPopup::PROTOTYPE_ID, arguments);
}

void QuestCompletedPopup::LateTerminate() {
    VuUIEntityInstance::LateTerminate();
    m_subscriptions.clear();
}
