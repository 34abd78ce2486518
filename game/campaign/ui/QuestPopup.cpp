// The quest screen.
//   Opening        BeginInitialize: the daily tab, the main and event lists, the seen marks, the showcase
//   Tabs           OpenTab, OpenCategory, "questPopupOpenTab"
//   Showcase       BringToTop
//   Closing        LateTerminate
#include "campaign/ui/QuestPopup.h"

#include <algorithm>

#include "campaign/quests/DailyQuestInstance.h"
#include "campaign/quests/QuestInstance.h"
#include "campaign/quests/QuestsManager.h"
#include "campaign/ui/CampaignUiSeams.h"
#include "campaign/ui/QuestEntry.h"
#include "core/base/DateTime.h"
#include "core/base/TimeSpan.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/unity/UnityTimeMonitor.h"
#include "engine/frame/Time.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "profile/PlayerInfo.h"
#include "rewards/ui/UiTools.h"

namespace Zeph {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuEvents;
namespace UT = UiTools;

namespace {

// Marks seen every subquest whose requirements are met and which is not complete.
void MarkReachableSeen(QuestInstance& instance) {
    auto data = instance.data();
    if (!data) return;
    const std::size_t count = data->subquests.size();
    // The list only grows, and flags already set are kept. With 4 subquests and 2 stored flags,
    // entries 2 and 3 are added as unseen before the loop indexes them.
    if (instance.seenSubquests.size() < count) instance.seenSubquests.resize(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        const int index = static_cast<int>(i);
        // Flags are only ever turned on here. A subquest that is still locked stays unseen, so it
        // can count as new once its requirements are met.
        if (instance.AreSubquestRequirementsMet(index) && !instance.IsSubquestCompleted(index)) instance.seenSubquests[i] = true;
    }
}

}  // namespace

bool QuestPopup::hasUnseenQuests() {
    auto quests = QuestsManager::Get();
    if (!quests) return false;
    for (const auto& definition : quests->allQuestData()) {
        // Data and instance are looked up separately, so a definition without an instance, or an
        // instance without data, is skipped. The first visible quest with something new settles
        // the answer.
        auto instance = quests->GetQuestInstance(definition.get());
        if (instance && instance->data() && instance->isVisibleInQuestScreen() && instance->HasNewSubQuestsAvailable()) return true;
    }
    return false;
}

// Returns null when there is no container, the template can't be instantiated, or it carries no
// QuestEntry. Callers must check the result.
QuestEntry* QuestPopup::MakeRow(Engine::Transform* container) {
    auto* object = container ? UT::Instantiate(questEntryPrefab, container->sceneObject(), "QuestPopup") : nullptr;
    auto* row = object ? object->GetComponent<QuestEntry>() : nullptr;
    if (object && !row) {
        Hexling::Core::VuLogger::LogError("Quests", "[QuestPopup] The row template \"" + questEntryPrefab + "\" has no quest row");
        // The object already sits in the container, so it is destroyed here; otherwise a dead row
        // would stay in the list.
        Engine::Object::Destroy(object);
    }
    return row;
}

// Appends to rows and returns how many rows this call added. BeginInitialize uses a count of 0 to
// choose the empty-list objects.
int QuestPopup::FillList(const std::vector<std::shared_ptr<QuestInstance>>& instances, Engine::Transform* container,
                         std::vector<Engine::Ref<QuestEntry>>& rows) {
    int count = 0;
    const QuestEntry::Popup owner(this);
    for (const auto& instance : instances) {
        if (!instance || !instance->data() || !instance->isVisibleInQuestScreen()) continue;
        QuestEntry* row = MakeRow(container);
        if (row == nullptr) continue;
        row->InitializeAsQuest(instance, true, true, owner);
        rows.emplace_back(row);
        ++count;
        // Runs after the row is initialised, so the row is built against the old flags. It sets
        // only entries that already exist; MarkReachableSeen does the growing.
        if (instance->isAvailable()) std::fill(instance->seenSubquests.begin(), instance->seenSubquests.end(), true);
    }
    return count;
}

void QuestPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    // Must be read before any row is made, because the steps below mark subquests as seen.
    // ReportLoaded later sends this earlier value.
    hadUnseenQuests = hasUnseenQuests();
    const std::string showcase = arguments.GetParameter(ARG_SHOWCASE_QUEST, "");
    const auto monitor = Hexling::Unity::UnityTimeMonitor::Get();
    const bool serverTimeKnown = monitor && monitor->currentTime().has_value();
    VuEvents::DispatchEventWithNamedParameters("hideMainMenuTopBar", std::string("lock"), TopBarLock());

    // The button handlers hold a Ref instead of a raw this, and check it on each click. The name
    // is captured by copy, so a handler does not depend on the category entry.
    const Engine::Ref<QuestPopup> self(this);
    for (const auto& category : categories) {
        auto* button = category.button.Get();
        if (button == nullptr) continue;
        const std::string name = category.name;
        m_subscriptions.push_back(button->onClick.Connect([self, name] {
            if (auto* screen = self.Get()) screen->OpenCategory(name);
        }));
    }

    auto quests = QuestsManager::Get();
    // While daily quests are locked, neither branch runs and dailyQuestsCompleteObj keeps the
    // state it has in the template.
    if (quests && quests->isDailyQuestUnlocked()) {
        auto daily = quests->todaysDailyQuestInstance();
        if (daily && daily->data() && daily->isVisibleInQuestScreen()) {
            if (QuestEntry* row = MakeRow(dailyQuestContainer.Get())) {
                row->InitializeAsQuest(daily, true, true, QuestEntry::Popup(this));
                // Drives the remaining-time label. It has to be set by the owner, since a row's
                // expiration is zero otherwise.
                row->expirationTime = Hexling::Core::DateTime::Today().AddDays(1);
                dailyQuestEntry = row;
            }
            if (daily->isAvailable()) {
                UT::SetActive(dailyQuestsCompleteObj, false);
                MarkReachableSeen(*daily);
            }
        } else {
            UT::SetActive(dailyQuestsCompleteObj, true);
        }
    }
    const int mainRows = quests ? FillList(quests->allQuestInstances(), questContainer.Get(), questEntries) : 0;
    const int eventRows = quests ? FillList(quests->allEventQuestInstances(), eventQuestContainer.Get(), eventQuestEntries) : 0;

    Engine::Ref<QuestEntry> showcased;
    if (!showcase.empty()) {
        // Only the main list is searched. An id belonging to a daily or event quest finds no row,
        // and the screen then opens as if no showcase had been asked for.
        for (const auto& ref : questEntries) {
            auto* row = ref.Get();
            if (row && row->questInstance() && row->questInstance()->id == showcase) {
                showcased = ref;
                break;
            }
        }
    }
    if (quests) {
        // Goes through the quest data instead of the rows, so a visible, available quest is marked
        // even if its row could not be made.
        for (const auto& definition : quests->allQuestData()) {
            auto instance = quests->GetQuestInstance(definition.get());
            if (instance && instance->data() && instance->isVisibleInQuestScreen() && instance->isAvailable()) MarkReachableSeen(*instance);
        }
    }
    UT::SetActive(mainQuestsCompletedObj, mainRows == 0);
    // An empty event list has two meanings: with server time known there are no events to show,
    // without it the screen reports no connection. With one or more rows, both objects are hidden.
    UT::SetActive(eventQuestsCompleteObj, eventRows == 0 && serverTimeKnown);
    UT::SetActive(eventNotConnectedObj, eventRows == 0 && !serverTimeKnown);

    // With a showcase, the loaded event waits for BringToTop to finish or give up; without one it
    // is sent at once.
    if (auto* row = showcased.Get()) {
        row->ClickQuestEntry();
        StartCoroutine(BringToTop(showcased), "QuestPopup.BringToTop");
    } else {
        ReportLoaded();
    }
    // Sent after all the marking above, so listeners that look at the seen flags find them
    // updated.
    VuEvents::DispatchEvent(EVENT_REFRESH_QUEST_NOTIFICATION);
    VuEvents::RegisterEventListener(EVENT_OPEN_TAB, *this, [this](const EventParamsInfo& p) { OpenTab(p.GetParameter<int>(PARAM_TAB, 0)); });
    auto profile = PlayerInfo::Get();
    OpenTab(profile ? profile->lastViewedQuestTab : 0);
}

std::string QuestPopup::TopBarLock() const { return std::string(PROTOTYPE_ID) + "#" + std::to_string(instanceId()); }

void QuestPopup::ReportLoaded() {
    // BringToTop has several exits that each call this; the flag keeps the event to one per screen
    // instance.
    if (m_reportedLoaded) return;
    m_reportedLoaded = true;
    VuEvents::DispatchEventWithNamedParameters(EVENT_POPUP_LOADED, std::string(PARAM_HAS_UNSEEN_QUESTS), hadUnseenQuests);
}

Engine::Routine QuestPopup::BringToTop(Engine::Ref<QuestEntry> showcased) {
    auto* first = questEntries.empty() ? nullptr : questEntries.front().Get();
    auto* row = showcased.Get();
    auto* scroll = questScrollView.Get();
    auto* content = scroll ? scroll->content.Get() : nullptr;
    if (row == nullptr || first == nullptr || content == nullptr) {
        ReportLoaded();
        co_return;
    }
    // The showcased row has just been clicked open, so its size may have changed. Both layouts are
    // rebuilt and a frame passes before positions are read.
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(row->transform())) Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(first->transform())) Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    auto frame = Engine::WaitForNextFrame{};
    co_yield frame;
    // Rows and scroll view may have been destroyed during the wait, so the pointers are fetched
    // again from their Refs.
    if ((row = showcased.Get()) == nullptr || (first = questEntries.front().Get()) == nullptr || !questScrollView.Get()) {
        ReportLoaded();
        co_return;
    }
    const Engine::Vector2 initial = content->anchoredPosition;
    const float firstY = first->transform()->localPosition.y;
    const float rowY = row->transform()->localPosition.y;
    // Moves the content by the distance between the first row and the showcased one. With the
    // first row at y -50, the showcased row at -450 and the content at 0, the target is -50 + (0 +
    // 450) = 400.
    const Engine::Vector2 target{initial.x, firstY + (initial.y - rowY)};
    float elapsed = 0.0f;
    while (elapsed < questLerpDuration) {
        const float t = questLerpDuration > 0.0f ? elapsed / questLerpDuration : 1.0f;
        content->anchoredPosition = Engine::Vector2{initial.x + (target.x - initial.x) * t, initial.y + (target.y - initial.y) * t};
        auto next = Engine::WaitForNextFrame{};
        co_yield next;
        elapsed += Engine::Time::deltaTime();
        if (auto* view = questScrollView.Get(); view && view->verticalNormalizedPosition() < 0.0f) {
            // Past the end of the list: stop there. The opening still reports that it is loaded.
            view->SetVerticalNormalizedPosition(0.0f);
            ReportLoaded();
            co_return;
        }
    }
    // The loop ends before t reaches 1. With a duration of 0.5 and frames of 0.2 seconds, t is 0,
    // 0.4 and 0.8, then elapsed is 0.6 and the loop stops, so the exact target is set here.
    content->anchoredPosition = target;
    ReportLoaded();
    auto second = Engine::WaitForSeconds(1.0f);
    co_yield second;
    VuEvents::DispatchEvent(EVENT_REFRESH_QUEST_NOTIFICATION);
}

void QuestPopup::OpenTab(int tab) {
    if (tab == 0) OpenCategory(MAIN_QUEST);
    else if (tab == 2) OpenCategory(DAILY_QUEST);
    else if (tab == 3) OpenCategory(EVENT_QUEST);
}

void QuestPopup::OpenCategory(const std::string& name) {
    // Returns before the tabs and the saved tab are touched, so closing this way keeps the last
    // viewed tab.
    if (name.empty()) {
        InvokeBackAction();
        return;
    }
    for (const auto& category : categories) {
        const bool open = category.name == name;
        if (auto* highlight = category.tabHighlight.Get()) highlight->alpha = open ? 1.0f : 0.0f;
        // An object listed under two categories ends in the state given by the later one.
        for (const auto& object : category.activeObjects) UT::SetActive(object, open);
    }
    currentTab = name;
    // Uses the same numbers OpenTab accepts, so the next opening restores this tab. Any name other
    // than the daily or event one is stored as 0.
    if (auto profile = PlayerInfo::Get()) profile->lastViewedQuestTab = name == DAILY_QUEST ? 2 : name == EVENT_QUEST ? 3 : 0;
}

void QuestPopup::LateTerminate() {
    VuUIEntityInstance::LateTerminate();
    m_subscriptions.clear();
    // The key must match the one sent with hideMainMenuTopBar in BeginInitialize. It contains the
    // instance id, so each screen instance releases its own lock.
    VuEvents::DispatchEventWithNamedParameters("unhideMainMenuTopBar", std::string("lock"), TopBarLock());
    // Opening the screen closed the menu: it comes back unless the player went on to another screen.
    if (auto* scene = CampaignUiSeams::mainScene().get()) scene->ShowMainMenu();
}

}  // namespace Zeph
