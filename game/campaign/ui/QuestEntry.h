#pragma once
// Zeph::QuestEntry: the row that shows one quest or one subquest: in the quest screen (where a
// quest row unfolds into its subquest rows), in the completion overlay and in the reward reveal.
// It shows title, description, icon, progress numbers, rewards, lock, "new" and completed marks,
// a remaining-time label, a go button that sends the player where the subquest can be done, and
// a hint button. Every part of the template is optional; a missing one is skipped.
//
// A go-to event comes from quest data, which content can replace: it is dispatched only when it
// is a navigation request ("navigateOpen…") the event gate allows, so no quest row can grant,
// unlock or raise statistics by event. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/DateTime.h"
#include "core/base/ListenerList.h"
#include "core/events/EventParamsInfo.h"
#include "core/events/IEventListener.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "core/localization/ILocalizer.h"
#include "engine/object/Ref.h"
#include "engine/scene/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/LayoutElement.h"
#include "persistence/economy/VuReward.h"
#include "rewards/ui/RevealQuestRow.h"
#include "ui/manager/VuUIEntityInstance.h"

class QuestInstance;
class IQuestData;

namespace Zeph {

class QuestEntry final : public Hexling::Unity::VuBaseMonoBehaviour, public Hexling::Core::IEventListener, public IRevealQuestRow {
public:
    using Popup = Engine::Ref<Pemble::Unity::UI::VuUIEntityInstance>;
    using Replacements = Hexling::Core::Localization::ILocalizer::Replacements;
    using Numbers = Hexling::Core::Localization::ILocalizer::Numbers;

    static constexpr const char* EVENT_ENTRY_SELECTED = "questEntrySelected";
    static constexpr const char* PARAM_ENTRY = "entry";
    static constexpr const char* EVENT_GO_TO_INVOKED = "questEntryGoToInvoked";
    static constexpr const char* PARAM_QUEST_INSTANCE = "questInstance";
    static constexpr const char* PARAM_SUB_QUEST_INDEX = "subQuestIndex";
    static constexpr const char* HINT_POPUP = "ui_quest_hint_popup";
    static constexpr const char* NAVIGATION_PREFIX = "navigateOpen";

    // Authored with the row template.
    Engine::Ref<Engine::UI::Image> questImage;
    Engine::Ref<Engine::UI::Text> titleLabel;
    Engine::Ref<Engine::UI::Text> descriptionLabel;
    Engine::Ref<Engine::UI::Text> progressLabel;
    Engine::Ref<Engine::SceneObject> selectedImage;
    Engine::Ref<Engine::SceneObject> selectedHeader;
    Engine::Ref<Engine::SceneObject> unselectedHeader;
    bool allowImageRepivoting = false;
    Engine::Ref<Engine::UI::Button> entryButton;      // the row itself: ClickQuestEntry
    Engine::Ref<Engine::UI::Button> goButton;
    Engine::Ref<Engine::UI::Button> hintButton;       // ClickShowQuestHint
    Engine::Ref<Engine::UI::Text> timeRemainingLabel;
    std::string rewardPrefab;                          // the reward widget template
    Engine::Ref<Engine::Transform> rewardContainer;
    std::string subEntryPrefab;                        // the sub-row template
    Engine::Ref<Engine::Transform> subquestContainer;
    Engine::Ref<Engine::UI::LayoutElement> subquestLayoutElement;
    Engine::Ref<Engine::SceneObject> completedRoot;
    Engine::Ref<Engine::SceneObject> subquestJoiner;
    Engine::Ref<Engine::SceneObject> lockObject;
    Engine::Ref<Engine::UI::Text> subquestNumberLabel;
    Engine::Ref<Engine::SceneObject> lightBG;
    Engine::Ref<Engine::SceneObject> darkBG;
    Engine::Color unlockedColor = Engine::Color::white();
    Engine::Color lockedColor{0.5f, 0.5f, 0.5f, 1.0f};
    Engine::Ref<Engine::SceneObject> notificationIcon;
    Engine::Ref<Engine::SceneObject> checkMark;
    bool allowGoToEvents = false;

    // State.
    Hexling::Core::DateTime expirationTime;            // zero unless the owner sets it
    Hexling::Core::ListenerList<> onClicked;            // run when the row unfolds

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void InitializeAsQuest(std::shared_ptr<QuestInstance> instance, bool createSubQuests, bool interactable, Popup popup) override;
    void InitializeAsSmallSubQuest(std::shared_ptr<QuestInstance> instance, int index, Popup popup);
    void InitializeAsLargeSubQuest(std::shared_ptr<QuestInstance> instance, int index, Popup popup) override;
    void InitializeAsCompletedSubQuest(std::shared_ptr<QuestInstance> instance, int index, const std::string& titleLocalizationOverride);

    void ClickQuestEntry();                              // the row's button
    void ClickShowQuestHint();                           // the hint button
    void DeselectEntry();                                // fold
    void AnimateCheck();                                 // the check animation (the owner's animation starts it)
    void AnimateRewards(std::vector<Engine::Ref<Engine::SceneObject>> objects);
    void showSubquestJoiner(bool shown);

    const std::shared_ptr<QuestInstance>& questInstance() const { return m_questInstance; }
    int subquestIndex() const { return m_subquestIndex; }
    bool isSubQuestEntry() const { return m_isSubQuestEntry; }
    bool isSelected() const { return m_isSelected; }
    const Popup& popup() const { return m_popup; }
    const std::vector<Engine::Ref<QuestEntry>>& subEntries() const { return m_subEntries; }
    const std::vector<Engine::Ref<Engine::SceneObject>>& rewardObjects() const { return m_rewardObjects; }

    // The quest's own rewards, then those of every subquest not yet complete, in order.
    static std::vector<Hexling::Core::VuReward> GetUnclaimedRewards(const QuestInstance& instance);

private:
    void SetTextsAndIcon(const IQuestData& record, const Replacements& replacements, const Numbers& numbers);
    void InitializeAsSubQuest(std::shared_ptr<QuestInstance> instance, int index, Popup popup);
    void CreateRewardWidgets(const std::vector<Hexling::Core::VuReward>& rewards);
    void ClearRewardWidgets();
    void TintIcon(const Engine::Color& color);
    void OnEntrySelected(const Hexling::Core::EventParamsInfo& parameters);
    void StartFold(float from, float to, bool scrollToTop);
    Engine::Routine Fold(float from, float to, float duration, bool scrollToTop);
    Engine::Routine CheckAnimation();
    Engine::Routine RewardsAnimation(std::vector<Engine::Ref<Engine::SceneObject>> objects);
    void UpdateRemainingTime();

    std::shared_ptr<QuestInstance> m_questInstance;
    int m_subquestIndex = 0;
    bool m_isSubQuestEntry = false;
    bool m_isSelected = false;
    Popup m_popup;
    Engine::RoutineHandle m_fold;
    std::vector<Engine::Ref<QuestEntry>> m_subEntries;
    std::vector<Engine::Ref<Engine::SceneObject>> m_rewardObjects;   // for the check animation
    Numbers m_numbers;                                                 // "subQuestsCompleted", "totalSubQuests", …
    Numbers updateNumbers;                                             // the timer's numbers
    std::vector<Engine::Subscription> m_subscriptions;
    bool m_listening = false;
};

}  // namespace Zeph
