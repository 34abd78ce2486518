#pragma once
// MailAndInventoryScreen ("ui_mail_and_inventory_screen"): the player's inbox, one full screen
// with three tabs.
//   mail       the mailbox's letters, newest first, and the selected letter shown large; read
//              marks, the unread count and a refresh every five seconds
//   inventory  the player's consumable items and gachapon fragments, the selected one shown large
//   calendars  the login-reward calendars the backend offers and the chosen calendar's days
// The screen owns the lists, the selection and the three tab badges; letter actions, item use and
// the claim of a day live in the entries. Letters leave the list only through the mailbox: an
// expired letter is removed for good there, a letter that is hidden or replaced only leaves the
// list. The calendar tab waits for the backend's calendar service (at most four checks per
// opening) and for its answers, each wait with a time-out that ends on an error text. Debug
// options (development builds) put test letters into the mailbox. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "core/events/IEventListener.h"
#include "engine/object/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "liveops/calendar/ServerLoginRewardsRecords.h"
#include "liveops/ui/CalendarViews.h"
#include "liveops/ui/InventoryEntries.h"
#include "liveops/ui/MailItemEntry.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

class ServerLoginRewards;

class MailAndInventoryScreen : public Pemble::Unity::UI::VuUIEntityInstance, public Hexling::Core::IEventListener {
public:
    enum class Tab : int { contextual = -1, mail = 0, inventory = 1, dailies = 2 };
    static constexpr int TAB_MAIL = 0;
    static constexpr int TAB_INVENTORY = 1;
    static constexpr const char* PROTOTYPE_ID = "ui_mail_and_inventory_screen";
    static constexpr const char* ARG_STARTING_TAB = "startingTab";
    static constexpr const char* EVENT_CALENDAR_OPENED = "calendarOpened";
    static constexpr const char* EVENT_INVENTORY_OPENED = "invetoryOpened";
    static constexpr const char* EVENT_SHOW_PREFERRED_WALLET = "showPreferredWalletCurrency";
    static constexpr const char* CONTENT_LOCK = "MailAndInventoryScreen";
    static constexpr float CALENDAR_LIST_TIMEOUT_SECONDS = 10.0f;
    static constexpr float CLAIMABLE_LIST_TIMEOUT_SECONDS = 10.0f;
    static constexpr float SELECT_MIN_SECONDS = 2.0f;
    static constexpr float SELECT_TIMEOUT_SECONDS = 20.0f;
    static constexpr int MAX_STATUS_CHECKS = 4;
    static constexpr int ERROR_NO_LIST = 999;

    // Authored with the template (mail and inventory).
    std::vector<Engine::Ref<Engine::UI::CanvasGroup>> activeTabCanvasGroups;
    std::vector<Engine::Ref<Engine::SceneObject>> activeTabRoots;
    Engine::Ref<Engine::SceneObject> mailNotification, inventoryNotification, calendarNotification;
    std::vector<Engine::Ref<Engine::UI::Button>> tabButtons;        // one per tab, by tab number
    std::string mailListItemPrefab;
    Engine::Ref<Engine::Transform> mailListContainer;
    Engine::Ref<MailItemEntry> mailViewItem;
    Engine::Ref<Engine::UI::Text> mailViewPlaceholderLabel, mailSubTitleLabel;
    std::string inventoryListItemPrefab, gachaponFragmentListItemPrefab;
    Engine::Ref<Engine::Transform> inventoryListContainer;
    Engine::Ref<InventoryEntry> inventoryViewItem;
    Engine::Ref<InventoryGachaponFragmentEntry> gachaponFragmentViewItem;
    Engine::Ref<Engine::UI::Text> inventoryViewPlaceholderLabel;
    Engine::Ref<Engine::SceneObject> inventoryPlaceholderRoot;
    // Authored with the template (calendars).
    Engine::Ref<Engine::Transform> welcomeListContainer;
    std::string welcomeListEntry;
    Engine::Ref<Engine::Transform> welcomeContentContainer;
    Engine::Ref<Engine::UI::Text> errorLabel;
    Engine::Ref<Engine::UI::Image> contentBg;
    std::string rewardContentFolder = "UI/Inbox/";                  // where a calendar's content template is found by name

    // State (mail and inventory).
    int currentTab = TAB_MAIL;
    std::vector<Engine::Ref<MailItemEntry>> mailListItems;
    std::vector<Engine::Ref<AbstractInventoryEntry>> inventoryListItems;
    float checkMailTimerPeriod = 5.0f;
    float checkMailTimer = 5.0f;
    // State (calendars).
    std::vector<CalendarInfo> calendarInfos;
    std::vector<Engine::Ref<DailyListEntry>> dailyList;
    std::vector<std::string> claimableCalendar;
    CalendarInfo currentCalenderInfo;
    Engine::Ref<Engine::SceneObject> currentRewardContent;
    bool hasLoadedCalendarList = false;
    bool reinitializeCalendarList = false;
    bool hasGottenList = false;
    bool hasGottenClaimableCalendars = false;
    int refreshTries = 0;

    void BeginInitialize() override;
    void LateTerminate() override;

    void SwitchToTab(int tab);
    void RefreshNotifications();
    void SelectFirstLetter();
    void SelectLastLetter();
    void SelectFirstItem();
    void SelectLastItem();
    int GetActiveTabs() const { return static_cast<int>(activeTabRoots.size()) - 1; }

    // The mail list.
    void SetupMail();
    MailItemEntry* CreateMailEntry(std::shared_ptr<Hexling::Unity::LiveOps::IMailLetter> letter, int index);
    void SelectMailEntry(MailItemEntry* entry);
    void UpdateMailSubTitle();
    void UpdateMailPlaceholder();
    void UpdateMail();
    void OnMailLetterDeleted(const Hexling::Core::EventParamsInfo& parameters);
    // The inventory list.
    void SetupInventory();
    void TurnOnInventoryPlaceholder();
    void SelectInventoryEntry(AbstractInventoryEntry* entry);

    // The calendar tab.
    void InitializeDailyRewards();
    void SelectCalendarList(CalendarInfo info, bool ReInitialize);
    void RefreshCurrentCalendar(const std::string& calendar);
    void ClaimCalendar();
    std::string GetCalendarAnalyticContext() const { return currentCalenderInfo.AnalyticContext; }
    WelcomeRewardContent* currentContentView() const;
    static ServerLoginRewards* calendarClient();   // the ranking client's, made when missing; none without one

protected:
    void Update() override;

private:
    void RemoveMailEntry(MailItemEntry* entry, bool keepSelection);
    Engine::Routine PreferredWallet(std::vector<Hexling::Core::VuReward> rewards);
    void RegisterDebugOptions();
    void ShowCalendarTab();
    Engine::Routine WaitForCalendarStatus();
    void OnServerStatusRefreshed();
    Engine::Routine WaitForCalendarList();
    Engine::Routine WaitForClaimableCalendar();
    Engine::Routine WaitToSelectList();
    void GetClaimableList(const Hexling::Core::EventParamsInfo& parameters);
    void GetCalendarListEvent(const Hexling::Core::EventParamsInfo& parameters);
    void GetCalendarRewardEvent(const Hexling::Core::EventParamsInfo& parameters);
    void OnCalendarRequestFailed(const Hexling::Core::EventParamsInfo& parameters);
    void ShowTabError(const char* key, int code);
    Engine::Routine LoadContentBackground(std::string spriteID, std::string bundleID);

    std::vector<Engine::Subscription> m_buttons;
    Engine::RoutineHandle m_selectWait;
    Engine::RoutineHandle m_claimableWait;
    bool m_checkingStatus = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace Zeph
