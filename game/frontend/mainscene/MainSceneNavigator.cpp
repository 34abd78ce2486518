/*
 * Turns navigation events into calls on the main scene's static open-screen functions. Awake ties
 * each event name to a handler. Most handlers pass through Admit, which tests that the deck
 * builder is closed and the target screen is registered, and only then closes dismissable popups.
 * Content locks are tested before Admit, so a locked request leaves those popups alone. The
 * component keeps no state of its own; each decision reads the open screens, the profile and the
 * UI manager at the moment the event arrives.
 */
#include "frontend/mainscene/MainSceneNavigator.h"

#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "frontend/FrontendSeams.h"
#include "frontend/mainscene/MainScene.h"
#include "profile/PlayerInfo.h"
#include "ui/manager/VuUIManager.h"

namespace Zeph {

using Hexling::Core::EventParamsInfo;

namespace {

// With no profile, content counts as locked: handlers that require a lock drop the request, while
// the shop still opens but without a category.
bool Unlocked(const char* content) {
    auto profile = PlayerInfo::Get();
    return profile && profile->IsContentUnlocked(content, true);
}

// The gate every request passes: the deck builder closed and the target screen in this build.
// Only a request that passes closes the player's dismissable popups.
bool Admit(const char* event, const std::string& target) {
    // Both tests come before CloseCategory, because closing popups cannot be undone if the request
    // is then refused.
    if (!MainSceneNavigator::canNavigate()) {
        Hexling::Core::VuLogger::Debug("UI", std::string("[MainSceneNavigator] ") + event + " refused while the deck builder is open");
        return false;
    }
    if (!MainScene::IsScreenAvailable(target)) {
        Hexling::Core::VuLogger::Log("UI", std::string("[MainSceneNavigator] ") + event + ": the screen \"" + target +
                                               "\" is not available in this build; nothing changes");
        return false;
    }
    // A true result means the popups have already been told to close, so call Admit last among the
    // conditions and open the screen right after it.
    MainScene::CloseCategory("DismissablePopup");
    return true;
}

// Does nothing when there is no UI manager.
void CloseDisenchant() {
    if (auto manager = Pemble::Unity::UI::VuUIManager::Get()) manager->DespawnID("ui_disenchant_screen");
}

}  // namespace

// Asked afresh on each request, so navigation works again as soon as the deck builder no longer
// counts as open.
bool MainSceneNavigator::canNavigate() { return !MainScene::IsOpen("ui_deck_builder_screen"); }

// Takes a member pointer so that all handlers share one signature and one subscription path. The
// lambda holds a bare this, so the subscription must not outlive the component; *this is passed
// along as the listener it belongs to.
void MainSceneNavigator::Register(const char* event, void (MainSceneNavigator::*handler)(const EventParamsInfo&)) {
    Hexling::Core::VuEvents::RegisterEventListener(event, *this, [this, handler](const EventParamsInfo& args) { (this->*handler)(args); });
}

void MainSceneNavigator::Awake() {
    VuBaseMonoBehaviour::Awake();
    Register(EVENT_NAVIGATE_OPEN_SHOP_AT_CATEGORY, &MainSceneNavigator::OnShopAtCategory);
    Register(EVENT_NAVIGATE_OPEN_MEDIA_POPUP, &MainSceneNavigator::OnMediaPopup);
    Register(EVENT_NAVIGATE_OPEN_PVP_AD_POPUP, &MainSceneNavigator::OnPvpAdPopup);
    Register(EVENT_NAVIGATE_OPEN_PVE, &MainSceneNavigator::OnPve);
    Register(EVENT_NAVIGATE_OPEN_PVP, &MainSceneNavigator::OnPvp);
    Register(EVENT_NAVIGATE_OPEN_CHALLENGE, &MainSceneNavigator::OnChallenge);
    Register(EVENT_NAVIGATE_OPEN_DECK_OPTION_SCREEN, &MainSceneNavigator::OnDeckOptions);
    Register(EVENT_NAVIGATE_OPEN_DECK_BUILDER, &MainSceneNavigator::OnDeckBuilder);
    Register(EVENT_NAVIGATE_OPEN_CARD_FUSING, &MainSceneNavigator::OnCardFusing);
    Register(EVENT_NAVIGATE_OPEN_CARD_RETIRING, &MainSceneNavigator::OnCardRetiring);
    Register(EVENT_NAVIGATE_OPEN_PARAGON, &MainSceneNavigator::OnParagons);
    Register(EVENT_NAVIGATE_OPEN_INVENTORY, &MainSceneNavigator::OnInventory);
    Register(EVENT_NAVIGATE_OPEN_MAIL, &MainSceneNavigator::OnMail);
    Register(EVENT_NAVIGATE_OPEN_NEW_CAMPAIGN, &MainSceneNavigator::OnNewCampaign);
}

void MainSceneNavigator::OnShopAtCategory(const EventParamsInfo& args) {
    if (!Admit(EVENT_NAVIGATE_OPEN_SHOP_AT_CATEGORY, "ui_shop_screen")) return;
    auto* shop = FrontendSeams::mailAndOffers().get();
    // Without the shop service the plain shop screen opens and the requested category is dropped.
    if (!shop) {
        MainScene::ViewShop();
        return;
    }
    // The category is honoured only once promotions are unlocked; otherwise nullopt asks for no
    // particular one. When unlocked, an event without the parameter passes an empty string, not
    // nullopt.
    if (Unlocked("ShopPromotions")) shop->OpenShopAtCategory(args.GetParameter(PARAM_CATEGORY, ""));
    else shop->OpenShopAtCategory(std::nullopt);
}

void MainSceneNavigator::OnMediaPopup(const EventParamsInfo&) {
    if (Admit(EVENT_NAVIGATE_OPEN_MEDIA_POPUP, "ui_media_popup")) MainScene::ViewMediaScreen();
}

void MainSceneNavigator::OnPvpAdPopup(const EventParamsInfo&) {
    if (Admit(EVENT_NAVIGATE_OPEN_PVP_AD_POPUP, "ui_pvp_ad_popup")) MainScene::ViewPvpAdScreen();
}

void MainSceneNavigator::OnPve(const EventParamsInfo& args) {
    if (!Admit(EVENT_NAVIGATE_OPEN_PVE, "ui_campaign_screen")) return;
    // Get tells an absent parameter from a present one: an event without mapID passes nullopt, one
    // with mapID "m3" passes "m3".
    const auto* map = args.Get(PARAM_MAP_ID);
    MainScene::GoCampaignScreen(map ? std::optional<std::string>(args.GetParameter(PARAM_MAP_ID, "")) : std::nullopt);
}

void MainSceneNavigator::OnPvp(const EventParamsInfo&) {
    // The lock must stay on the left of &&: short-circuiting then keeps Admit from closing popups
    // for a player who cannot enter.
    if (Unlocked("PVP") && Admit(EVENT_NAVIGATE_OPEN_PVP, "ui_versus_screen")) MainScene::ViewPVP();
}

void MainSceneNavigator::OnChallenge(const EventParamsInfo&) {
    if (Unlocked("PVP") && Admit(EVENT_NAVIGATE_OPEN_CHALLENGE, "ui_versus_screen")) MainScene::ViewChallenge();
}

void MainSceneNavigator::OnDeckOptions(const EventParamsInfo&) {
    if (!Admit(EVENT_NAVIGATE_OPEN_DECK_OPTION_SCREEN, "ui_deck_options_screen")) return;
    // The disenchant screen is taken down first so that it does not stay up alongside the deck
    // options.
    CloseDisenchant();
    MainScene::ViewDeckOptions();
}

// The target checked is the deck options screen, because the card collection is reached through it
// by a follow-up event.
void MainSceneNavigator::OnDeckBuilder(const EventParamsInfo&) {
    if (!Admit(EVENT_NAVIGATE_OPEN_DECK_BUILDER, "ui_deck_options_screen")) return;
    CloseDisenchant();
    MainScene::ViewDeckOptions();
    // Sent after ViewDeckOptions, since a listener belonging to that screen can hear it only once
    // the screen exists.
    Hexling::Core::VuEvents::DispatchEvent("deckOptionsOpenCardCollection");
}

void MainSceneNavigator::OnCardFusing(const EventParamsInfo&) {
    if (!Admit(EVENT_NAVIGATE_OPEN_CARD_FUSING, "ui_deck_options_screen")) return;
    CloseDisenchant();
    MainScene::ViewDeckOptions();
    Hexling::Core::VuEvents::DispatchEvent("deckOptionsUpgradeScreen");
}

// Unlike its neighbours it does not call CloseDisenchant, as the disenchant screen is what the
// follow-up event asks for.
void MainSceneNavigator::OnCardRetiring(const EventParamsInfo&) {
    if (!Admit(EVENT_NAVIGATE_OPEN_CARD_RETIRING, "ui_deck_options_screen")) return;
    MainScene::ViewDeckOptions();
    Hexling::Core::VuEvents::DispatchEvent("deckOptionsDisenchantScreen");
}

void MainSceneNavigator::OnParagons(const EventParamsInfo&) {
    if (Unlocked("MainMenuParagon") && Admit(EVENT_NAVIGATE_OPEN_PARAGON, "ui_paragon_screen")) MainScene::GoParagonSelection();
}

// Tab 1 is the inventory and tab 0 the mail; both live in one screen.
void MainSceneNavigator::OnInventory(const EventParamsInfo&) { OpenInventoryTab(1); }
void MainSceneNavigator::OnMail(const EventParamsInfo&) { OpenInventoryTab(0); }

void MainSceneNavigator::OpenInventoryTab(int tab) {
    // Tested here as well as in Admit, because the branch for an already open screen returns
    // before Admit is reached.
    if (!canNavigate()) return;
    // An open screen only changes tab: no second copy is spawned and dismissable popups stay. With
    // no mail service the request ends here.
    if (MainScene::IsOpen("ui_mail_and_inventory_screen")) {
        if (auto* mail = FrontendSeams::mailAndOffers().get()) mail->SwitchMailAndInventoryTab(tab);
        return;
    }
    if (!Admit(EVENT_NAVIGATE_OPEN_INVENTORY, "ui_mail_and_inventory_screen")) return;
    EventParamsInfo arguments;
    // A new screen gets its tab through its spawn arguments, so the mail event spawns it with
    // startingTab 0.
    arguments.Set("startingTab", tab);
    MainScene::SpawnScreen("ui_mail_and_inventory_screen", arguments);
}

// Makes the same two tests as Admit but without its popup closing, so dismissable popups stay open
// beneath the new screen. The event's parameters are handed on whole as the spawn arguments.
void MainSceneNavigator::OnNewCampaign(const EventParamsInfo& args) {
    if (!canNavigate()) return;
    if (!MainScene::IsScreenAvailable("ui_enter_new_campaign")) {
        Hexling::Core::VuLogger::Log("UI", "[MainSceneNavigator] navigateOpenNewCampaign: the screen \"ui_enter_new_campaign\" is not available in this build; nothing changes");
        return;
    }
    MainScene::SpawnScreen("ui_enter_new_campaign", args);
}

}  // namespace Zeph
