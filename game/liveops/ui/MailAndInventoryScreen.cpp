// The inbox screen: mail and inventory tabs.
//   Opening      BeginInitialize, the tab buttons, LateTerminate
//   Tabs         SwitchToTab, RefreshNotifications
//   Mail         SetupMail, entries, selection, the refresh, removal
//   Inventory    SetupInventory, selection, the preferred wallet
//   Debug        the test letters
// The calendar tab is in MailAndInventoryScreenCalendars.cpp.
#include "liveops/ui/MailAndInventoryScreen.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/base/DateTime.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "engine/frame/Time.h"
#include "liveops/calendar/ServerLoginRewards.h"
#include "liveops/mail/BasicMailLetter.h"
#include "liveops/mail/VuMailMan.h"
#include "liveops/ui/InboxTools.h"
#include "profile/CurrencyType.h"
#include "profile/PlayerInfo.h"
#include "rewards/RewardManager.h"
#include "rewards/ui/UiTools.h"
#include "rules/gachapon/VuGachaponSystem.h"
#include "shop/ads/AdWatchControl.h"
#include "ui/manager/VuUIManager.h"

namespace Zeph {

namespace UT = UiTools;
using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
using Hexling::Unity::LiveOps::BasicMailLetter;
using Hexling::Unity::LiveOps::IMailLetter;
using Hexling::Unity::LiveOps::VuMailMan;

namespace {
constexpr const char* kLog = "LiveOps";

template <class C>
void Show(const Engine::Ref<C>& component, bool shown) {
    UT::SetActive(component, shown);
}

// Compares the pointers, not the contents: two letters with the same text are different letters. A
// destroyed entry matches nothing. An entry without a letter would match a null letter, so callers
// make sure the letter they pass is set.
bool SameLetter(const Engine::Ref<MailItemEntry>& entry, const std::shared_ptr<IMailLetter>& letter) {
    return entry.Get() && entry->letter() == letter;
}

// Finds a currency by name without regard to case, so "soft" and "Soft" give the same value. An
// unknown name gives nullopt and leaves the fallback to the caller.
std::optional<CurrencyType> ReadCurrency(const std::string& name) {
    const auto lower = [](std::string text) {
        // The unsigned char parameter matters: std::tolower is undefined for negative values,
        // which a plain char can hold for bytes above 127.
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    const std::string wanted = lower(name);
    // The null pointer only carries the enum type to the lookup of its names; it points at no
    // value.
    for (const auto& [value, text] : ZephJsonEnumNames(static_cast<const CurrencyType*>(nullptr)))
        if (lower(std::string(text)) == wanted) return value;
    return std::nullopt;
}

}  // namespace

// ---- opening ----

void MailAndInventoryScreen::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    // The lists are built before the listeners below are registered, so removing expired letters
    // in SetupMail does not come back through OnMailLetterDeleted.
    SetupMail();
    SetupInventory();
    // SetupInventory may already have pressed its first item. This puts the views away again, and
    // they stay so until the inventory tab is opened and SelectFirstItem presses an entry.
    TurnOnInventoryPlaceholder();
    RegisterDebugOptions();
    for (std::size_t i = 0; i < tabButtons.size(); ++i) {
        // The index is captured by value and becomes the tab number. An empty slot is skipped
        // without shifting the ones after it: with buttons 0 and 2 set, the second still opens tab
        // 2.
        if (auto* b = tabButtons[i].Get()) m_buttons.push_back(b->onClick.Connect([this, i] { SwitchToTab(static_cast<int>(i)); }));
    }
    VuEvents::RegisterEventListener(VuMailMan::MAIL_REMOVED, *this, [this](const EventParamsInfo& p) { OnMailLetterDeleted(p); });
    // Any of these events runs the whole comparison again. SetupInventory is written for that: it
    // reuses the entries it has and adds only what is new.
    for (const char* event : {PlayerInfo::EVENT_INVENTORY_ITEM_ADDED, PlayerInfo::EVENT_INVENTORY_ITEM_CONSUMED, "currencyUpdated"})
        VuEvents::RegisterEventListener(event, *this, [this] { SetupInventory(); });
    VuEvents::RegisterEventListener("slr_got_calendarlist", *this, [this](const EventParamsInfo& p) { GetCalendarListEvent(p); });
    VuEvents::RegisterEventListener("slr_got_calendar", *this, [this](const EventParamsInfo& p) { GetCalendarRewardEvent(p); });
    VuEvents::RegisterEventListener("slr_claimableCalendars", *this, [this](const EventParamsInfo& p) {
        // The list is taken in first, because RefreshNotifications decides the calendar badge from
        // claimableCalendar.
        GetClaimableList(p);
        RefreshNotifications();
    });
    VuEvents::RegisterEventListener("slr_requestFailed", *this, [this](const EventParamsInfo& p) { OnCalendarRequestFailed(p); });

    auto profile = PlayerInfo::Get();
    // Rewards still pending in the profile are claimed as the inbox opens, and the status is asked
    // for only after the claim. Without a login or with an empty list, neither call is made.
    if (InboxTools::IsLoggedIn() && profile && !profile->pendingListOfReasonsForRewards.empty()) {
        if (auto adverts = AdWatchControl::Shared()) {
            adverts->Claim(profile->pendingListOfReasonsForRewards);
            adverts->GetStatus(false);
        }
    }
    if (InboxTools::IsLoggedIn())
        if (auto* calendars = calendarClient()) calendars->GetClaimableCalendars();

    // Comes after the lists and listeners, because switching presses the first entry of the tab's
    // list and sends events. Without a starting tab among the arguments, -1 is passed.
    SwitchToTab(arguments.GetParameter<int>(ARG_STARTING_TAB, -1));
    // SwitchToTab returns early for a tab it does not know, so the badges are set here whatever
    // the tab was.
    RefreshNotifications();
}

// Drops the button connections and event listeners, whose handlers hold a bare this, before the
// base class finishes. Only then does it decide whether the main menu has to come back.
void MailAndInventoryScreen::LateTerminate() {
    *m_alive = false;
    m_buttons.clear();
    VuEvents::RemoveListener(*this);
    VuUIEntityInstance::LateTerminate();
    // Back to the menu it replaced, unless the player went on to another screen in its place.
    auto manager = Pemble::Unity::UI::VuUIManager::Get();
    if (!manager || !manager->IsIDSpawned("ui_main_base_screen")) return;
    for (const auto& other : manager->uiHandles()) {
        // This screen may still be among the handles while it closes, so it is left out of the
        // search; counted, it could pass for the screen that took its place.
        auto* entity = other && other->isAlive() ? other->entity() : nullptr;
        if (entity && entity != this && entity->entityData.category == "MainMenuScreen") return;
    }
    manager->Spawn("ui_main_menu_screen");
}

// ---- tabs ----

void MailAndInventoryScreen::SwitchToTab(int tab) {
    auto profile = PlayerInfo::Get();
    if (tab == static_cast<int>(Tab::contextual)) {
        auto* mailbox = VuMailMan::Get();
        // With one unread letter or more the mail opens, with none the inventory.
        tab = mailbox && mailbox->unreadMailCount() >= 1 ? TAB_MAIL : TAB_INVENTORY;
        // An unlocked calendar that the player has not seen beats both choices. The flag is set at
        // once, so the next contextual opening goes by unread mail again. A tab asked for by
        // number never gets here and leaves the flag alone.
        if (profile && profile->IsContentUnlocked(CONTENT_LOCK, true) && !profile->hasSeenCalendar) {
            profile->hasSeenCalendar = true;
            VuEvents::DispatchEvent(EVENT_CALENDAR_OPENED);
            tab = static_cast<int>(Tab::dailies);
        }
    }
    // Groups and roots are matched to the tab by position, in two loops because the lists may
    // differ in length. A number beyond both hides everything in them.
    for (std::size_t i = 0; i < activeTabCanvasGroups.size(); ++i)
        if (auto* group = activeTabCanvasGroups[i].Get()) group->alpha = static_cast<int>(i) == tab ? 1.0f : 0.0f;
    for (std::size_t i = 0; i < activeTabRoots.size(); ++i) UT::SetActive(activeTabRoots[i], static_cast<int>(i) == tab);
    currentTab = tab;
    switch (tab) {
        case static_cast<int>(Tab::dailies): ShowCalendarTab(); break;
        case TAB_INVENTORY:
            SelectFirstItem();
            // Set whenever the mail or inventory tab is opened, so that the flag is up by the time
            // the player turns to the calendar.
            reinitializeCalendarList = true;
            if (profile) profile->hasSeenNewFuseableFragments = true;
            VuEvents::DispatchEvent(EVENT_INVENTORY_OPENED);
            break;
        case TAB_MAIL:
            SelectFirstLetter();
            reinitializeCalendarList = true;
            break;
        default:
            VuLogger::LogError(kLog, "[MailAndInventoryScreen] The tab " + std::to_string(tab) + " is not implemented");
            return;
    }
    RefreshNotifications();
}

// Sets the badges from the current state, so it can be called at any time and as often as needed.
// Without a profile or the gachapon system it leaves the inventory badge as it was.
void MailAndInventoryScreen::RefreshNotifications() {
    auto* mailbox = VuMailMan::Get();
    UT::SetActive(mailNotification, mailbox && mailbox->unreadMailCount() > 0);
    UT::SetActive(calendarNotification, !claimableCalendar.empty());
    auto gachapon = Pemble::Unity::Gachapon::VuGachaponSystem::Get();
    auto profile = PlayerInfo::Get();
    if (!gachapon || !profile) return;
    for (const auto& pool : gachapon->GetAllGachaponPools()) {
        if (!pool) continue;
        // A pool lights the badge from 20 fragments on. The loop stops at the first such pool,
        // since a later one would switch the badge off again: with 5, 20 and 3 fragments it is set
        // off, then on, and the 3 is never looked at.
        const bool full = profile->GetAmountFragmentsForGachapon(pool->id) > 19;
        UT::SetActive(inventoryNotification, full);
        if (full) break;
    }
}

// ---- mail ----

void MailAndInventoryScreen::SetupMail() {
    auto* mailbox = VuMailMan::Get();
    if (mailbox) {
        // Nothing is spared here, as no letter is open yet; UpdateMail passes the open one.
        mailbox->RemoveExpiredLetters(nullptr);
        // The -1 appends, so the rows keep the mailbox's own order.
        for (const auto& letter : mailbox->allVisibleMail()) CreateMailEntry(letter, -1);
    }
    UpdateMailPlaceholder();
    UpdateMailSubTitle();
}

// The view's words while no letter is shown: none to read, or one to choose. A letter that is
// open keeps the view to itself.
void MailAndInventoryScreen::UpdateMailPlaceholder() {
    auto* view = mailViewItem.Get();
    // The view's letter also has to be in the list. A view still holding a letter whose row has
    // gone does not count as showing one.
    const bool letterShown = view && view->letter() &&
        std::any_of(mailListItems.begin(), mailListItems.end(), [&](const auto& e) { return SameLetter(e, view->letter()); });
    if (letterShown) {
        UT::SetText(mailViewPlaceholderLabel, "");
        return;
    }
    UT::SetText(mailViewPlaceholderLabel, UT::Translate(mailListItems.empty() ? "mail_body_no_mail" : "mail_body_placeholder"));
}

// Makes a row, fills it and connects its press. A negative index appends; any other puts the row
// at that place in both the scene and mailListItems. Returns null when the prefab cannot be made
// or has no MailItemEntry, and then leaves no object behind.
MailItemEntry* MailAndInventoryScreen::CreateMailEntry(std::shared_ptr<IMailLetter> letter, int index) {
    auto* made = UT::Instantiate(mailListItemPrefab, mailListContainer.Get() ? mailListContainer->sceneObject() : nullptr, "MailAndInventoryScreen");
    auto* entry = made ? made->GetComponent<MailItemEntry>() : nullptr;
    if (entry == nullptr) {
        if (made) Engine::Object::Destroy(made);
        return nullptr;
    }
    entry->Initialize(std::move(letter));
    if (index < 0) {
        mailListItems.emplace_back(entry);
    } else {
        made->SetSiblingIndex(index);
        // The index is cut to the list's length, because inserting past the end is undefined:
        // index 4 in a list of 2 inserts at 2.
        mailListItems.insert(mailListItems.begin() + std::min<std::ptrdiff_t>(index, static_cast<std::ptrdiff_t>(mailListItems.size())), entry);
    }
    // The handler keeps a Ref instead of the raw pointer, so a press after the row is gone yields
    // null, which SelectMailEntry ignores.
    const Engine::Ref<MailItemEntry> pressed(entry);
    entry->AddOnClick([this, pressed] { SelectMailEntry(pressed.Get()); });
    return entry;
}

void MailAndInventoryScreen::SelectMailEntry(MailItemEntry* entry) {
    if (entry == nullptr || !entry->letter()) return;
    // A shared pointer of its own keeps the letter alive through the steps below, in which the row
    // and the view are filled anew.
    const auto letter = entry->letter();
    UT::SetText(mailViewPlaceholderLabel, "");
    if (auto* view = mailViewItem.Get()) view->Initialize(letter);
    // Marked as read before the row is filled again and before the subtitle and badges are
    // updated, since those show the read state and the unread count.
    if (auto* mailbox = VuMailMan::Get()) mailbox->MarkLetterAsRead(letter);
    entry->Initialize(letter);
    for (auto& item : mailListItems)
        if (auto* other = item.Get()) other->setIsSelected(other->letter() == letter);
    UpdateMailSubTitle();
    letter->OnLetterOpened();
    // The labels are written once more because they were last filled before OnLetterOpened, which
    // may affect when the letter expires.
    entry->UpdateExpirationLabel();
    if (auto* view = mailViewItem.Get()) view->UpdateExpirationLabel();
    RefreshNotifications();
}

void MailAndInventoryScreen::SelectFirstLetter() {
    if (!mailListItems.empty()) {
        // Goes through the row's own press, so choosing by code does the same as a tap: the letter
        // is opened and marked as read.
        if (auto* first = mailListItems.front().Get()) first->OnClick();
        return;
    }
    if (mailViewPlaceholderLabel.Get()) {
        // An empty list also clears the view, which would otherwise keep showing the last letter.
        if (auto* view = mailViewItem.Get()) view->ClearContent();
        UT::SetText(mailViewPlaceholderLabel, UT::Translate("mail_body_no_mail"));
    }
}

void MailAndInventoryScreen::SelectLastLetter() {
    if (!mailListItems.empty()) {
        if (auto* last = mailListItems.back().Get()) last->OnClick();
        return;
    }
    if (mailViewPlaceholderLabel.Get()) {
        if (auto* view = mailViewItem.Get()) view->ClearContent();
        UT::SetText(mailViewPlaceholderLabel, UT::Translate("mail_body_no_mail"));
    }
}

void MailAndInventoryScreen::UpdateMailSubTitle() {
    auto* mailbox = VuMailMan::Get();
    UT::SetText(mailSubTitleLabel, UT::Translate("mailbox_subtitle", {}, {{"unreadLetters", mailbox ? mailbox->unreadMailCount() : 0}}));
}

void MailAndInventoryScreen::Update() {
    checkMailTimer += Engine::Time::deltaTime();
    if (checkMailTimer >= checkMailTimerPeriod) {
        UpdateMail();
        // Subtracting keeps the overshoot, so checks do not drift: with a period of 5 and a timer
        // at 5.2, the next count starts at 0.2. After a very long frame the timer can still be
        // over the period, and the next frame checks again.
        checkMailTimer -= checkMailTimerPeriod;
    }
}

// Brings the list in line with the mailbox: expired letters go, rows no longer visible are
// dropped, and new letters are added. The subtitle, placeholder and badges come last, because they
// depend on the result.
void MailAndInventoryScreen::UpdateMail() {
    auto* mailbox = VuMailMan::Get();
    if (mailbox == nullptr) return;
    std::vector<std::shared_ptr<IMailLetter>> spared;
    // The open letter is spared, so it is not removed as expired while the player is reading it.
    if (auto* view = mailViewItem.Get(); view && view->letter()) spared.push_back(view->letter());
    mailbox->RemoveExpiredLetters(&spared);
    const auto visible = mailbox->allVisibleMail();
    std::vector<Engine::Ref<MailItemEntry>> gone;
    for (auto& item : mailListItems) {
        auto* entry = item.Get();
        if (entry == nullptr) continue;
        if (std::find(visible.begin(), visible.end(), entry->letter()) != visible.end()) entry->UpdateExpirationLabel();
        else gone.push_back(item);
    }
    // A letter that is no longer visible (hidden, replaced, not yet due again) only leaves the
    // list; the mailbox keeps it. Expired letters were removed for good above.
    for (auto& item : gone)
        if (auto* entry = item.Get()) RemoveMailEntry(entry, true);
    for (const auto& letter : visible) {
        const bool listed = std::any_of(mailListItems.begin(), mailListItems.end(), [&](const auto& e) { return SameLetter(e, letter); });
        // Letters that arrive while the screen is open go to the top, unlike those listed by
        // SetupMail.
        if (!listed) CreateMailEntry(letter, 0);
    }
    UpdateMailPlaceholder();
    UpdateMailSubTitle();
    RefreshNotifications();
}

// Takes a row out of the list and the scene and then settles the selection. With keepSelection the
// selection moves only if the removed letter was the one in the view; without it, it moves in
// either case. An entry that is not in the list is ignored.
void MailAndInventoryScreen::RemoveMailEntry(MailItemEntry* entry, bool keepSelection) {
    const auto at = std::find_if(mailListItems.begin(), mailListItems.end(), [entry](const auto& e) { return e.Get() == entry; });
    if (at == mailListItems.end()) return;
    const auto position = static_cast<std::size_t>(at - mailListItems.begin());
    // Has to be read before the row is destroyed, as it asks the entry for its letter.
    const bool wasShown = mailViewItem.Get() && mailViewItem->letter() == entry->letter();
    mailListItems.erase(at);
    Engine::Object::Destroy(entry->sceneObject());
    if (keepSelection && !wasShown) return;
    // The list is already one shorter here. Removing index 2 of three rows leaves a size of 2, so
    // the new last row is chosen; removing index 1 chooses the first. When the only row goes, 0
    // equals 0 and SelectLastLetter shows the words for an empty mailbox.
    if (position == mailListItems.size()) SelectLastLetter();
    else SelectFirstLetter();
}

void MailAndInventoryScreen::OnMailLetterDeleted(const EventParamsInfo& parameters) {
    const auto letter = parameters.GetParameter<std::shared_ptr<IMailLetter>>("letter", nullptr);
    if (!letter) return;
    // A copy, because RemoveMailEntry changes mailListItems during the loop.
    const auto holders = mailListItems;
    for (auto& item : holders)
        if (SameLetter(item, letter)) RemoveMailEntry(item.Get(), false);
    UpdateMailSubTitle();
    RefreshNotifications();
}

// ---- inventory ----

void MailAndInventoryScreen::SetupInventory() {
    auto profile = PlayerInfo::Get();
    std::vector<InventoryItemInstance> items = profile ? profile->inventory() : std::vector<InventoryItemInstance>{};
    std::vector<std::shared_ptr<const Pemble::Unity::Gachapon::VuGachaponPool>> pools;
    if (auto gachapon = Pemble::Unity::Gachapon::VuGachaponSystem::Get()) pools = gachapon->GetAllGachaponPools();

    // Walks a copy, since spent rows are erased from inventoryListItems on the way.
    const auto listed = inventoryListItems;
    for (auto& item : listed) {
        auto* entry = item.Get();
        if (entry == nullptr) continue;
        const auto initializer = entry->initializerObject();
        if (initializer.kind == InventoryInitializer::Kind::Item) {
            // The cast relies on the kind: Item may only be reported by an InventoryEntry.
            auto* itemEntry = static_cast<InventoryEntry*>(entry);
            const auto held = std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.id == initializer.id; });
            if (held != items.end()) {
                itemEntry->itemInstance = *held;
                // Erasing marks the item as listed, so no second row is made for it below. With
                // items A and B held and a row for A, only B remains.
                items.erase(held);
            } else if (itemEntry->itemInstance) {
                // An item the profile no longer holds counts as zero, which the check below turns
                // into a removal.
                itemEntry->itemInstance->amount = 0;
            }
        } else if (initializer.kind == InventoryInitializer::Kind::Pool) {
            // The pool is struck off even when its row is about to go for lack of fragments.
            std::erase_if(pools, [&](const auto& pool) { return pool && pool->id == initializer.id; });
        }
        if (entry->amountInInventory() < 1) {
            std::erase_if(inventoryListItems, [entry](const auto& e) { return e.Get() == entry; });
            Engine::Object::Destroy(entry->sceneObject());
        } else {
            entry->Refresh();
        }
    }
    auto* container = inventoryListContainer.Get() ? inventoryListContainer->sceneObject() : nullptr;
    auto manager = RewardManager::instance();
    for (const auto& item : items) {
        if (!manager || manager->GetInventoryItemData(item.id) == nullptr) continue;   // no definition: no entry
        auto* made = UT::Instantiate(inventoryListItemPrefab, container, "MailAndInventoryScreen");
        auto* entry = made ? made->GetComponent<InventoryEntry>() : nullptr;
        if (entry == nullptr) {
            if (made) Engine::Object::Destroy(made);
            continue;
        }
        entry->Initialize(item);
        inventoryListItems.emplace_back(entry);
        const Engine::Ref<AbstractInventoryEntry> pressed(entry);
        entry->AddOnClick([this, pressed] { SelectInventoryEntry(pressed.Get()); });
    }
    // A pool without fragments gets no row, and without a profile none does.
    for (const auto& pool : pools) {
        if (!pool || !profile || profile->GetAmountFragmentsForGachapon(pool->id) < 1) continue;
        auto* made = UT::Instantiate(gachaponFragmentListItemPrefab, container, "MailAndInventoryScreen");
        auto* entry = made ? made->GetComponent<InventoryGachaponFragmentEntry>() : nullptr;
        if (entry == nullptr) {
            if (made) Engine::Object::Destroy(made);
            continue;
        }
        entry->Initialize(pool);
        inventoryListItems.emplace_back(entry);
        const Engine::Ref<AbstractInventoryEntry> pressed(entry);
        entry->AddOnClick([this, pressed] { SelectInventoryEntry(pressed.Get()); });
    }

    // The views keep what they show while it is still held.
    if (auto* view = inventoryViewItem.Get(); view && view->itemInstance) {
        // Read afresh because items has lost the entries that were already listed. The const
        // reference keeps the temporary vector alive for the search.
        const auto& held = profile ? profile->inventory() : std::vector<InventoryItemInstance>{};
        const auto it = std::find_if(held.begin(), held.end(), [view](const auto& i) { return i.id == view->itemInstance->id; });
        view->itemInstance->amount = it == held.end() ? 0 : it->amount;
        view->Refresh();
    }
    // If the shown item went from 3 to 2, the view stays and the player keeps the selection. If it
    // went from 1 to 0, the code moves on to the first remaining entry or to the placeholder.
    const bool viewShowsSomething = (inventoryViewItem.Get() && inventoryViewItem->amountInInventory() != 0) ||
                                    (gachaponFragmentViewItem.Get() && gachaponFragmentViewItem->amountInInventory() != 0);
    if (viewShowsSomething) {
        if (auto* fragments = gachaponFragmentViewItem.Get()) fragments->Refresh();
        return;
    }
    if (inventoryListItems.empty()) TurnOnInventoryPlaceholder();
    else SelectFirstItem();
}

void MailAndInventoryScreen::TurnOnInventoryPlaceholder() {
    UT::SetActive(inventoryPlaceholderRoot, true);
    Show(inventoryViewItem, false);
    Show(gachaponFragmentViewItem, false);
    // The words depend on the list: empty says there is nothing, otherwise the player is asked to
    // choose.
    UT::SetText(inventoryViewPlaceholderLabel, UT::Translate(inventoryListItems.empty() ? "inventory_body_empty" : "inventory_body_placeholder"));
}

void MailAndInventoryScreen::SelectFirstItem() {
    if (!inventoryListItems.empty()) {
        // Pressing the row runs SelectInventoryEntry through its handler, so the views and
        // highlights follow.
        if (auto* first = inventoryListItems.front().Get()) first->OnClick();
        return;
    }
    if (inventoryViewPlaceholderLabel.Get()) TurnOnInventoryPlaceholder();
}

void MailAndInventoryScreen::SelectLastItem() {
    if (!inventoryListItems.empty()) {
        if (auto* last = inventoryListItems.back().Get()) last->OnClick();
        return;
    }
    if (inventoryViewPlaceholderLabel.Get()) TurnOnInventoryPlaceholder();
}

// Shows an entry in the large view of its kind and highlights its row. The view gets the entry's
// data, not the row itself, so SetupInventory has to update the two separately.
void MailAndInventoryScreen::SelectInventoryEntry(AbstractInventoryEntry* entry) {
    if (entry == nullptr) return;
    UT::SetActive(inventoryPlaceholderRoot, false);
    const auto initializer = entry->initializerObject();
    const bool isItem = initializer.kind == InventoryInitializer::Kind::Item;
    // The view of the other kind is emptied and put away, so the two never show at once.
    Show(inventoryViewItem, isItem);
    Show(gachaponFragmentViewItem, !isItem);
    if (isItem) {
        auto* item = static_cast<InventoryEntry*>(entry);
        // Emptying the other view also matters to SetupInventory, which takes a view with a
        // nonzero amount as a sign that something is still shown.
        if (auto* fragments = gachaponFragmentViewItem.Get()) fragments->Initialize(nullptr);
        if (auto* view = inventoryViewItem.Get()) view->Initialize(item->itemInstance);
        if (auto manager = RewardManager::instance()) {
            if (const auto* data = item->itemInstance ? manager->GetInventoryItemData(item->itemInstance->id) : nullptr)
                StartCoroutine(PreferredWallet(data->rewards), "MailAndInventoryScreen.PreferredWallet");
        }
    } else {
        // Anything that is not an item is taken to be a fragment entry; a third kind of entry
        // would need a branch of its own.
        auto* fragment = static_cast<InventoryGachaponFragmentEntry*>(entry);
        if (auto* view = inventoryViewItem.Get()) view->Initialize(std::nullopt);
        if (auto* fragments = gachaponFragmentViewItem.Get()) fragments->Initialize(fragment->gachaponPool);
    }
    for (auto& listed : inventoryListItems)
        if (auto* other = listed.Get()) other->setIsSelected(other == entry);
}

// Picks the wallet that fits an item's rewards and announces it; with no fitting reward, no event
// is sent. The list comes by value so that the coroutine owns it and does not depend on the
// caller's data.
Engine::Routine MailAndInventoryScreen::PreferredWallet(std::vector<Hexling::Core::VuReward> rewards) {
    std::optional<CurrencyType> picked;
    // There is no early exit, so the last fitting reward wins: EnergyRefill followed by
    // PVPEnergyRefill gives PVPEnergy.
    for (const auto& reward : rewards) {
        if (reward.Category == "EnergyRefill") {
            picked = CurrencyType::Energy;
        } else if (reward.Category == "PVPEnergyRefill") {
            picked = CurrencyType::PVPEnergy;
        } else if (reward.Category == "Currency") {
            // An unknown name becomes Soft, which is not among the currencies below, so it leaves
            // an earlier pick untouched.
            const auto currency = ReadCurrency(reward.Item).value_or(CurrencyType::Soft);
            if (currency == CurrencyType::Energy || currency == CurrencyType::MaxEnergy || currency == CurrencyType::Ad || currency == CurrencyType::PVPEnergy ||
                currency == CurrencyType::MaxPVPEnergy || currency == CurrencyType::PVP)
                picked = currency;
        }
    }
    if (picked) VuEvents::DispatchEventWithNamedParameters(EVENT_SHOW_PREFERRED_WALLET, "currency", *picked);
    co_return;
}

// ---- debug letters ----

void MailAndInventoryScreen::RegisterDebugOptions() {
    // One test letter: the button's label and what sets the letter apart. The title is a function
    // because it may depend on the time of the press.
    struct Letter {
        const char* label;
        std::function<std::string()> title;
        const char* kind;
        int lineBreaks;
        std::function<void(BasicMailLetter&)> settings;
    };
    using Hexling::Core::DateTime;
    using Hexling::Core::TimeSpan;
    const auto fixed = [](const char* text) { return [text] { return std::string(text); }; };
    const auto reward = [](const char* category, const char* item, const char* value) {
        Hexling::Core::VuReward r;
        r.Category = category;
        r.Item = item;
        r.Value = value;
        return std::vector<Hexling::Core::VuReward>{r};
    };
    // Expiry is set in two ways: a time span, or a fixed moment counted from the press. The
    // settings run inside the button's handler, so Now() is the time of the press, not of opening
    // the screen.
    const std::vector<Letter> letters = {
        {"Send 10 sec TimeSpan Mail", fixed("Timespanned Mail - 10 sec"), "TIMESPANNED", 3,
         [](BasicMailLetter& l) { l.setExpirationTimespan(TimeSpan::FromSeconds(10)); }},
        {"Send 1 min Expiration Mail", fixed("Expiration Mail - 1 min"), "TIMESPANNED", 1,
         [](BasicMailLetter& l) { l.setExpirationTime(DateTime::Now().AddMinutes(1)); }},
        {"Send 2 days TimeSpan Mail", fixed("Timespanned Mail - 2 days"), "TIMESPANNED", 3,
         [](BasicMailLetter& l) { l.setExpirationTimespan(TimeSpan::FromDays(2)); }},
        {"Send 1 min Timespan Reward Mail", fixed("Gold reward Mail: - 1 min "), "GOLD TIMESPAN", 3,
         [reward](BasicMailLetter& l) {
             l.setIsClaimable(true);
             l.setRewards(reward("Currency", "Soft", "500"));
             l.setExpirationTimespan(TimeSpan::FromMinutes(1));
         }},
        {"Send next day Expiration Reward Mail", fixed("Gachapon reward Mail: - 1 Day "), "GACHAPON TIMESPAN", 3,
         [reward](BasicMailLetter& l) {
             l.setIsClaimable(true);
             l.setRewards(reward("GachaponPull", "gacha_pool_basic", "1"));
             l.setExpirationTime(DateTime::Now().AddDays(1));
         }},
        {"Send Reward Mail", fixed("Gold reward Mail"), "GOLD", 3,
         [reward](BasicMailLetter& l) {
             l.setIsClaimable(true);
             l.setRewards(reward("Currency", "Soft", "500"));
         }},
        {"Send Basic Mail", fixed("Basic Mail"), "BASIC", 3, [](BasicMailLetter&) {}},
        {"Send Delayed Mail",
         [] {
             const auto at = DateTime::Now().AddMinutes(1);
             char text[16];
             // Minutes are padded to two digits, so five past nine reads 9:05.
             std::snprintf(text, sizeof text, "%d:%02d", at.Hour(), at.Minute());
             return std::string("Delayed Mail: - ") + text;
         },
         "DELAYED", 3, [](BasicMailLetter& l) { l.setEarliestDeliveryDate(DateTime::Now().AddMinutes(1)); }},
        {"Send Link Mail", fixed("Link Mail"), "LINK", 3,
         [](BasicMailLetter& l) {
             std::vector<Hexling::Unity::LiveOps::MailLetterLink> links;
             // Three web links and one internal link, so a single letter shows both kinds of
             // button.
             for (int i = 0; i < 3; ++i)
                 links.push_back({"https://zephyra.invalid/mail-test-" + std::to_string(i), "legacy", std::nullopt, std::string("ui_view")});
             links.push_back({"navigateOpenShopAtCategory", MailLinkButtonWidget::INTERNAL_LINK_KIND, std::nullopt, std::string("internal_link")});
             l.setLinks(links);
         }},
    };
    for (const auto& letter : letters) {
        // The row of the table is captured by value, because the table is local and gone by the
        // time a button is pressed.
        InboxTools::AddDebugButton("Mail", letter.label, [letter] {
            auto* mailbox = VuMailMan::Get();
            if (mailbox == nullptr) return;
            auto mail = std::make_shared<BasicMailLetter>();
            mail->setTitle(letter.title());
            // The line breaks are made by the string constructor that repeats a character: 3 gives
            // three newlines between the kind and the date.
            mail->setBody("lorem Ipsun Loren Loren Ipsun Ipsun " + std::string(letter.kind) + " " + std::string(static_cast<std::size_t>(letter.lineBreaks), '\n') +
                          Hexling::Core::DateTime::Now().ToString());
            mail->setIsDeletable(true);
            // Runs after the common fields, so a row of the table can override them.
            letter.settings(*mail);
            mail->AllowLocalRewards();   // an in-process source: the developer's own letter
            // Nothing is added to the list here; the letter gets its row when UpdateMail next
            // finds it among the visible mail.
            mailbox->AddPersistentLetter(mail);
        });
    }
}

}  // namespace Zeph
