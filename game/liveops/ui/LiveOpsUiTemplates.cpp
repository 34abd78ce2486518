/*
 * Ties the field names a template can set to the C++ members that receive them. A component type
 * is registered under a string name and handed back as a description, to which chained With calls
 * add one field after another. Scene links go in through Reference, lists of links through
 * ReferenceList, and plain values such as strings and periods through Member. Two helpers put the
 * fields of a shared base on the description first, and the fields of the type itself follow. The
 * strings are what a template is matched against, so renaming a member leaves templates valid only
 * while its string stays the same.
 */
#include "liveops/ui/LiveOpsUiTemplates.h"

#include "engine/resources/ComponentTypes.h"
#include "liveops/ui/CalendarViews.h"
#include "liveops/ui/InventoryEntries.h"
#include "liveops/ui/MailAndInventoryScreen.h"
#include "liveops/ui/MailItemEntry.h"
#include "rewards/ui/UiFields.h"

namespace Zeph {

namespace {

using Engine::ComponentType;
using Engine::ComponentTypes;
using Engine::Member;
using Engine::Reference;

using UiFields::EntityFields;

// Adds the two fields that both kinds of inventory entry inherit from AbstractInventoryEntry, so
// they are spelled once. A new template field on that base belongs here; written into only one of
// the two registrations below, it would stay unset on the other kind.
template <class T>
ComponentType& EntryFields(ComponentType& type) {
    // With hands back the description it was called on, which lets the caller go on chaining its
    // own fields after this returns.
    return type.With(Reference("highlight", &T::highlight)).With(Reference("entryButton", &T::entryButton));
}

}  // namespace

// State that is filled while the game runs, such as an entry's itemInstance or gachaponPool, is
// left out on purpose: Initialize supplies it, not the template.
void LiveOpsUiTemplates::Register() {
    using S = MailAndInventoryScreen;
    // The three lists at the top are read by position: SwitchToTab compares an element's index
    // with the tab number, so a template has to list canvas groups, roots and buttons in the same
    // tab order. The prefab fields are Members because they are handed to UT::Instantiate, while
    // the containers are links to objects already in the scene. checkMailTimerPeriod is compared
    // with summed frame times, so it is in the unit of Time::deltaTime.
    EntityFields<S>(ComponentTypes::Register<S>("Zeph.MailAndInventoryScreen"))
        .With(UiFields::ReferenceList("activeTabCanvasGroups", &S::activeTabCanvasGroups))
        .With(UiFields::ReferenceList("activeTabRoots", &S::activeTabRoots))
        .With(UiFields::ReferenceList("tabButtons", &S::tabButtons))
        .With(Reference("mailNotification", &S::mailNotification))
        .With(Reference("inventoryNotification", &S::inventoryNotification))
        .With(Reference("calendarNotification", &S::calendarNotification))
        .With(Member("mailListItemPrefab", &S::mailListItemPrefab))
        .With(Reference("mailListContainer", &S::mailListContainer))
        .With(Reference("mailViewItem", &S::mailViewItem))
        .With(Reference("mailViewPlaceholderLabel", &S::mailViewPlaceholderLabel))
        .With(Reference("mailSubTitleLabel", &S::mailSubTitleLabel))
        .With(Member("inventoryListItemPrefab", &S::inventoryListItemPrefab))
        .With(Member("gachaponFragmentListItemPrefab", &S::gachaponFragmentListItemPrefab))
        .With(Reference("inventoryListContainer", &S::inventoryListContainer))
        .With(Reference("inventoryViewItem", &S::inventoryViewItem))
        .With(Reference("gachaponFragmentViewItem", &S::gachaponFragmentViewItem))
        .With(Reference("inventoryViewPlaceholderLabel", &S::inventoryViewPlaceholderLabel))
        .With(Reference("inventoryPlaceholderRoot", &S::inventoryPlaceholderRoot))
        .With(Reference("welcomeListContainer", &S::welcomeListContainer))
        .With(Member("welcomeListEntry", &S::welcomeListEntry))
        .With(Reference("welcomeContentContainer", &S::welcomeContentContainer))
        .With(Reference("errorLabel", &S::errorLabel))
        .With(Reference("contentBg", &S::contentBg))
        .With(Member("rewardContentFolder", &S::rewardContentFolder))
        .With(Member("checkMailTimerPeriod", &S::checkMailTimerPeriod));
    // One type serves both as a row in the mail list and as the large view behind mailViewItem.
    // The screen looks for it with GetComponent on the object made from mailListItemPrefab and
    // destroys that object when it is not there, so a row template needs this component on its
    // root.
    ComponentTypes::Register<MailItemEntry>("Zeph.MailItemEntry")
        .With(Reference("titleLabel", &MailItemEntry::titleLabel))
        .With(Reference("bodyLabel", &MailItemEntry::bodyLabel))
        .With(Reference("dateSentLabel", &MailItemEntry::dateSentLabel))
        .With(Reference("expDateLabel", &MailItemEntry::expDateLabel))
        .With(Member("expirationDateColor", &MailItemEntry::expirationDateColor))
        .With(Member("inminentExpirationDateColor", &MailItemEntry::inminentExpirationDateColor))
        .With(Reference("headerImage", &MailItemEntry::headerImage))
        .With(Reference("footerImage", &MailItemEntry::footerImage))
        .With(Reference("unreadRoot", &MailItemEntry::unreadRoot))
        .With(Reference("readRoot", &MailItemEntry::readRoot))
        .With(Reference("selectedRoot", &MailItemEntry::selectedRoot))
        .With(Member("rewardPrefab", &MailItemEntry::rewardPrefab))
        .With(Reference("rewardContainer", &MailItemEntry::rewardContainer))
        .With(Reference("deleteButtonRoot", &MailItemEntry::deleteButtonRoot))
        .With(Reference("claimButtonRoot", &MailItemEntry::claimButtonRoot))
        .With(Member("customActionButtonPrefab", &MailItemEntry::customActionButtonPrefab))
        .With(Reference("customActionButtonContainer", &MailItemEntry::customActionButtonContainer))
        .With(Reference("entryButton", &MailItemEntry::entryButton))
        .With(Reference("deleteButton", &MailItemEntry::deleteButton))
        .With(Reference("claimButton", &MailItemEntry::claimButton))
        .With(Reference("customActionButton", &MailItemEntry::customActionButton));
    // The type name has to be known here before a template can carry the widget; its single field
    // is the button that takes the press.
    ComponentTypes::Register<MailLinkButtonWidget>("Zeph.MailLinkButtonWidget").With(Reference("button", &MailLinkButtonWidget::button));
    // Used for the rows, for the screen's inventoryViewItem and for the popup's rows. EntryFields
    // runs first and returns the same description, so highlight and entryButton sit beside the
    // fields added here.
    EntryFields<InventoryEntry>(ComponentTypes::Register<InventoryEntry>("Zeph.InventoryEntry"))
        .With(Reference("itemName", &InventoryEntry::itemName))
        .With(Reference("itemAmount", &InventoryEntry::itemAmount))
        .With(Reference("itemDescription", &InventoryEntry::itemDescription))
        .With(Reference("buttonText", &InventoryEntry::buttonText))
        .With(Reference("itemIcon", &InventoryEntry::itemIcon))
        .With(Reference("offlineIcon", &InventoryEntry::offlineIcon))
        .With(Reference("particleSource", &InventoryEntry::particleSource))
        .With(Reference("claimButton", &InventoryEntry::claimButton));
    // Has fewer fields than the item entry: there is no button text, offline icon or particle
    // source, and its usability check is a constant yes.
    EntryFields<InventoryGachaponFragmentEntry>(ComponentTypes::Register<InventoryGachaponFragmentEntry>("Zeph.InventoryGachaponFragmentEntry"))
        .With(Reference("itemName", &InventoryGachaponFragmentEntry::itemName))
        .With(Reference("itemAmount", &InventoryGachaponFragmentEntry::itemAmount))
        .With(Reference("itemDescription", &InventoryGachaponFragmentEntry::itemDescription))
        .With(Reference("itemIcon", &InventoryGachaponFragmentEntry::itemIcon))
        .With(Reference("claimButton", &InventoryGachaponFragmentEntry::claimButton))
        .With(Reference("canUsObj", &InventoryGachaponFragmentEntry::canUsObj));
    // inventoryEntry is a Member because it holds the template path of a row as a string; the rows
    // made from it are kept in inventoryEntries, which no template fills.
    EntityFields<InventoryPopup>(ComponentTypes::Register<InventoryPopup>("Zeph.InventoryPopup"))
        .With(Member("inventoryEntry", &InventoryPopup::inventoryEntry))
        .With(Reference("itemContent", &InventoryPopup::itemContent))
        .With(Reference("itemIcon", &InventoryPopup::itemIcon))
        .With(Reference("itemText", &InventoryPopup::itemText))
        .With(Reference("inventoryDescription", &InventoryPopup::inventoryDescription))
        .With(Reference("useButton", &InventoryPopup::useButton));
    // Not an inventory entry, so it does not go through EntryFields: it has an entryButton of its
    // own and marks selection with selectedBorder instead of highlight.
    ComponentTypes::Register<DailyListEntry>("Zeph.DailyListEntry")
        .With(Reference("backgroundImage", &DailyListEntry::backgroundImage))
        .With(Reference("iconImage", &DailyListEntry::iconImage))
        .With(Reference("notificationObj", &DailyListEntry::notificationObj))
        .With(Reference("titleLabel", &DailyListEntry::titleLabel))
        .With(Reference("descLabel", &DailyListEntry::descLabel))
        .With(Reference("selectedBorder", &DailyListEntry::selectedBorder))
        .With(Reference("canvasGroup", &DailyListEntry::canvasGroup))
        .With(Reference("entryButton", &DailyListEntry::entryButton));
    // rewardEntry is bound as a value and content as a link, the same split between what is set as
    // data and what is already placed in the scene.
    ComponentTypes::Register<WelcomeRewardContent>("Zeph.WelcomeRewardContent")
        .With(Reference("content", &WelcomeRewardContent::content))
        .With(Member("rewardEntry", &WelcomeRewardContent::rewardEntry))
        .With(Reference("errorLabel", &WelcomeRewardContent::errorLabel))
        .With(Reference("claimText", &WelcomeRewardContent::claimText))
        .With(Reference("rewardTimer", &WelcomeRewardContent::rewardTimer))
        .With(Reference("endDateTimer", &WelcomeRewardContent::endDateTimer))
        .With(Reference("endDateObj", &WelcomeRewardContent::endDateObj))
        .With(Reference("claimButton", &WelcomeRewardContent::claimButton))
        .With(Reference("tvIcon", &WelcomeRewardContent::tvIcon))
        .With(Reference("scrollRect", &WelcomeRewardContent::scrollRect));
    // controllerPath is the one plain value here; the other fields link to parts of the entry's
    // own template.
    ComponentTypes::Register<DailyRewardEntry>("Zeph.DailyRewardEntry")
        .With(Reference("rewardWidget", &DailyRewardEntry::rewardWidget))
        .With(Reference("amount", &DailyRewardEntry::amount))
        .With(Reference("nextReward", &DailyRewardEntry::nextReward))
        .With(Reference("completed", &DailyRewardEntry::completed))
        .With(Reference("failed", &DailyRewardEntry::failed))
        .With(Reference("button", &DailyRewardEntry::button))
        .With(Member("controllerPath", &DailyRewardEntry::controllerPath));
}

}  // namespace Zeph
