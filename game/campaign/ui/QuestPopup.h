#pragma once
// Zeph::QuestPopup: the quest screen ("ui_quest_popup"): three tabs (main quests, today's daily
// quest, event quests), each a scrolling list of quest rows. Opening it marks the quests' new
// subquests as seen, which clears the main menu's "new" badge. Rows are made once when the screen
// opens; progress made meanwhile shows the next time it opens. "questPopupLoaded" is dispatched
// once per opening, on every path. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "campaign/ui/QuestEntry.h"
#include "core/events/IEventListener.h"
#include "engine/object/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollRect.h"
#include "ui/manager/VuUIEntityInstance.h"

class QuestInstance;

namespace Zeph {

// One tab of the quest screen.
struct Category {
    std::string name;
    Engine::Ref<Engine::UI::CanvasGroup> tabHighlight;            // shown by its opacity
    std::vector<Engine::Ref<Engine::SceneObject>> activeObjects;  // shown only while the tab is open
    Engine::Ref<Engine::UI::Button> button;                       // opens the tab
};

// A subquest the screen showcases; kept with the screen, filled by nothing.
struct ActiveSubQuestInfo {
    int index = 0;
    std::shared_ptr<QuestInstance> instance;
    double progress = 0;
    double total = 0;
    std::optional<std::string> rewardOverride;
};

class QuestPopup final : public Pemble::Unity::UI::VuUIEntityInstance, public Hexling::Core::IEventListener {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_quest_popup";
    static constexpr const char* ARG_SHOWCASE_QUEST = "showcaseQuest";
    static constexpr const char* EVENT_POPUP_LOADED = "questPopupLoaded";
    static constexpr const char* PARAM_HAS_UNSEEN_QUESTS = "hasUnseenQuests";
    static constexpr const char* EVENT_OPEN_TAB = "questPopupOpenTab";
    static constexpr const char* PARAM_TAB = "tab";
    static constexpr const char* EVENT_REFRESH_QUEST_NOTIFICATION = "refreshQuestNotification";
    static constexpr const char* MAIN_QUEST = "MainQuest";
    static constexpr const char* DAILY_QUEST = "DailyQuest";
    static constexpr const char* EVENT_QUEST = "EventQuest";

    // Authored with the template.
    std::vector<Category> categories;
    std::string questEntryPrefab;                     // the row template of all three lists
    Engine::Ref<Engine::Transform> questContainer;
    Engine::Ref<Engine::UI::ScrollRect> questScrollView;
    Engine::Ref<Engine::SceneObject> mainQuestsCompletedObj;
    Engine::Ref<Engine::Transform> dailyQuestContainer;
    Engine::Ref<Engine::SceneObject> dailyQuestsCompleteObj;
    Engine::Ref<Engine::Transform> eventQuestContainer;
    Engine::Ref<Engine::SceneObject> eventQuestsCompleteObj;
    Engine::Ref<Engine::SceneObject> eventNotConnectedObj;
    float questLerpDuration = 0.5f;

    // State.
    bool hadUnseenQuests = false;
    std::vector<Engine::Ref<QuestEntry>> questEntries;
    std::vector<Engine::Ref<QuestEntry>> eventQuestEntries;
    Engine::Ref<QuestEntry> dailyQuestEntry;
    std::string currentTab;
    std::vector<ActiveSubQuestInfo> activeSubQuests;

    static bool hasUnseenQuests();
    void BeginInitialize() override;
    void LateTerminate() override;
    void OpenTab(int tab);                           // 0 main, 2 daily, 3 event; others do nothing
    void OpenCategory(const std::string& name);      // the tab buttons; empty closes the screen

private:
    int FillList(const std::vector<std::shared_ptr<QuestInstance>>& instances, Engine::Transform* container,
                 std::vector<Engine::Ref<QuestEntry>>& rows);
    QuestEntry* MakeRow(Engine::Transform* container);
    Engine::Routine BringToTop(Engine::Ref<QuestEntry> showcased);
    void ReportLoaded();
    std::string TopBarLock() const;                  // this screen's key of the top bar's hide lock

    bool m_reportedLoaded = false;
    std::vector<Engine::Subscription> m_subscriptions;
};

}  // namespace Zeph
