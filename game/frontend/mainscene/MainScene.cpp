// The main scene's controller.
//   Start-up            Awake, StartUp, ReturnFromCombat, OnAccountBanned
//   Delayed popups      PumpDelayedPopups, isMainSceneOpenWithoutDistractions
//   Open-screen         GoCampaignScreen ... ViewPvpAdScreen, SpawnScreen
//   Battles             GoPVE, GoToCombat, GoPVP, GoToPVPCombat, IsDeckLegal, ChallengePrice
#include "frontend/mainscene/MainScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "cards/CardData.h"
#include "cards/CardInstance.h"
#include "cards/DeckInstance.h"
#include "cards/ParagonData.h"
#include "cards/ParagonInstance.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "frontend/FrontendSeams.h"
#include "frontend/FrontendText.h"
#include "ui/debug/VuDebugger.h"
#include "frontend/sequences/VuSequenceManager.h"
#include "engine/resources/Resources.h"
#include "persistence/save/VuSaveSystem.h"
#include "profile/ChallengePrice.h"
#include "profile/ui/NewPlayerAssistant.h"
#include "profile/PlayerInfo.h"
#include "profile/ReferralService.h"
#include "rules/stats/RaiseStat.h"
#include "rules/stats/VuStatManager.h"
#include "rules/tuning/VuStaticVariables.h"
#include "ui/manager/VuUILayer.h"
#include "ui/manager/VuUIManager.h"
#include "ui/widgets/VuSafeArea.h"

namespace Zeph {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
using Pemble::Core::RaiseStat;
using Pemble::Core::VuStaticVariables;
using Pemble::Unity::UI::UIResourceState;
using Pemble::Unity::UI::VuUIHandlePtr;
using Pemble::Unity::UI::VuUILayer;
using Pemble::Unity::UI::VuUIManager;

namespace {

constexpr const char* kPopupLayer = "ui://Fullscreen/Popups.layer";
constexpr const char* kOverlayLayer = "ui://Fullscreen/Overlays.layer";
constexpr const char* kDuelLoadingScreen = "ui_duel_loading_screen";
constexpr const char* kParticleSystem = "ui_particle_system";

// Whether an overlay is up; the earned-currency particles live on the overlays for the whole
// scene and count as none.
bool OverlaysBusy(const Pemble::Unity::UI::VuUILayer* overlays) {
    // A missing layer counts as not busy, so a caller that needs the layer to exist must test for
    // null itself, as isMainSceneOpenWithoutDistractions does.
    if (overlays == nullptr || !overlays->hasEntities()) return false;
    for (auto* entity : overlays->entities())
        if (entity && entity->id() != kParticleSystem) return true;
    return false;
}

// Reads a switch from the tuning table; without a table every switch is off.
bool TuningBool(const char* key) {
    auto table = VuStaticVariables::instance();
    return table && table->GetBool(key);
}

void SpawnOkay(const std::string& titleKey, const std::string& descriptionKey) {
    EventParamsInfo arguments;
    arguments.Set("title", FrontendText::Localize(titleKey));
    arguments.Set("description", FrontendText::Localize(descriptionKey));
    MainScene::SpawnScreen("ui_simple_okay_popup", arguments);
}

// Gives null when there is no manager, when nothing is found at the address, or when the resource
// there is not a layer. Callers must handle all three as one case.
VuUILayer* LayerAt(const char* uri) {
    auto manager = VuUIManager::Get();
    return manager ? dynamic_cast<VuUILayer*>(manager->GetResource(uri)) : nullptr;
}

// Compares addresses, not contents: true only when the deck is the very object stored in the
// profile's map. A copy of a player's deck fails here, which is why PrepareBattleEntry also
// compares ids.
bool IsPlayersDeck(const PlayerInfo& profile, const DeckInstance* deck) {
    if (deck == nullptr) return false;
    return std::any_of(profile.decks.begin(), profile.decks.end(), [deck](const auto& entry) { return &entry.second == deck; });
}

}  // namespace

// ---- start-up ----

void MainScene::Awake() {
    VuBaseMonoBehaviour::Awake();
    // The countdown is filled before the first Update, so a popup already queued at scene start
    // still waits the full number of frames.
    delayedPopupFramesRemaining = DELAYED_POPUP_FRAMES_TO_WAIT;
    StartCoroutine(StartUp(), "MainScene.StartUp");
}

void MainScene::Update() { PumpDelayedPopups(); }

void MainScene::OnDestroy() {
    Pemble::Unity::VuDebugger::RemoveGeneralButton("Play PVE");
    Pemble::Unity::VuDebugger::RemoveGeneralButton("Show Tooltip");
    VuBaseMonoBehaviour::OnDestroy();
}

// Runs as a coroutine: everything down to the first wait happens in one go, so the base and menu
// screens are spawned before the later steps open or close anything over them. The slower
// housekeeping, unloading assets and saving, comes after the waits.
Engine::Routine MainScene::StartUp() {
    if (auto art = FrontendSeams::catalogueArt().get()) {
        IFrontendCatalogueArt::UnloadFlags flags;
        flags.cardImages = TuningBool("unloadCardImagesAfterBattle");
        flags.paragonImages = TuningBool("unloadParagonImagesAfterBattle");
        flags.paragonSliders = TuningBool("unloadParagonSlideImagesAfterBattle");
        flags.paragonShards = TuningBool("unloadParagonShardImagesAfterBattle");
        flags.paragonRanks = TuningBool("unloadParagonRankImagesAfterBattle");
        flags.paragonSquares = TuningBool("unloadParagonSquareImagesBeforeBattle");
        flags.avatars = TuningBool("unloadAvatarImagesAfterBattle");
        art->UnloadManagedSprites(flags, {}, {});
    }
    SpawnScreen("ui_main_base_screen");
    SpawnScreen("ui_main_menu_screen");
    // The list feeds isMainSceneOpenWithoutDistractions. A table without the key empties it, while
    // a missing table leaves the list as it was.
    if (auto table = VuStaticVariables::instance()) distractionScreenIDs = table->GetStringList("distractionScreens").value_or(std::vector<std::string>{});
    // The particle entity sits on the overlays for the whole scene, so it is spawned only if it is
    // not there yet; a second one would draw the effects twice.
    if (!IsOpen(kParticleSystem)) SpawnScreen(kParticleSystem);

    auto profile = PlayerInfo::Get();
    // A player who has not unlocked the front end goes straight to the campaign, and this takes
    // precedence over the return from combat, whose flag then stays set.
    if (profile && !profile->IsContentUnlocked("Frontend", true)) {
        GoCampaignScreen();
    } else if (fromCombatScreen) {
        ReturnFromCombat();
    }
    // The ban may be known already or arrive later with a failed login, so both paths lead to
    // OnAccountBanned, which shows its popup once.
    if (auto pvp = FrontendSeams::pvp().get(); pvp && pvp->isBanned()) OnAccountBanned();
    VuEvents::RegisterEventListener("PlayFabLoginFailedAccountBanned", *this, [this] { OnAccountBanned(); });
    if (auto campaign = FrontendSeams::campaign().get()) campaign->PresentUnacknowledgedQuestRewards();
    if (profile && !profile->hasSeenHQDialog && profile->IsContentUnlocked("HQCardsDialogue", true)) {
        if (auto art = FrontendSeams::catalogueArt().get()) art->CheckForBundles();
    }
    // Done once per profile: after the flag is set, this block never touches the hint setting
    // again, so a later choice by the player stands.
    if (profile && !profile->hasAdjustedCombatHints) {
        const auto stats = Pemble::Core::VuStatManager::instance();
        const double won = stats ? stats->GetStat("lifetime", "WonPVE", 0.0) : 0.0;
        auto table = VuStaticVariables::instance();
        const int limit = table ? table->GetInt("turnOffCombatHintsAfterNumberMissions") : 0;
        // The win count is a double and is floored before the comparison. With a limit of 5, a
        // value of 4.9 becomes 4 and leaves the hints on, while 5.0 turns them off.
        if (static_cast<long long>(std::floor(won)) >= limit) {
            profile->isCombatHintsEnabled = false;
            profile->hasAdjustedCombatHints = true;
            VuLogger::Log("The player has played enough, turning off combat hints");
        }
    }
    if (auto* debug = FrontendSeams::debugOptions().get()) debug->InitializeDebuggerOptions();
    // Dispatched only after the screens are spawned and the return from combat is handled, so
    // listeners find the scene in its opening state.
    VuEvents::DispatchEvent(EVENT_MAIN_SCENE_LOADED);
    ReferralService::CheckForReferralAttribution();
    ReferralService::CheckForNewReferrals();

    auto firstWait = Engine::WaitForSeconds(1.0f);
    co_yield firstWait;
    if (auto* debug = FrontendSeams::debugOptions().get()) debug->RunRequestedPresses();   // the screens have started by now
    Engine::Resources::UnloadUnusedAssets();
    auto secondWait = Engine::WaitForSeconds(0.5f);
    co_yield secondWait;
    if (auto save = Hexling::Core::Serialization::VuSaveSystem::instance()) save->Save();
    auto lastWait = Engine::WaitForSeconds(0.5f);
    co_yield lastWait;
}

// Picks the screen to show after a battle from the battle set-up that is still held by the
// campaign. Without a set-up it does nothing and the flag stays set. A PvE battle leads to the
// campaign map, opened on the mission's map if one is named; other battles lead to the versus
// screen, in its challenge form when the battle was a challenge.
void MainScene::ReturnFromCombat() {
    auto campaign = FrontendSeams::campaign().get();
    auto* setup = campaign ? campaign->combatInfo() : nullptr;
    if (setup == nullptr) return;
    auto profile = PlayerInfo::Get();
    if (setup->combat.combatType == CombatType::PVE) {
        if (!profile || !profile->IsContentUnlocked("ReturnToCampaignScreen", true)) return;   // keeps the flag for the next return
        if (!IsOpen("ui_campaign_screen")) {
            CloseCategory("MainMenuScreen");
            CloseCategory("DismissablePopup");
            EventParamsInfo arguments;
            arguments.Set("campaign", true);
            if (!setup->mapID.empty()) arguments.Set("mapID", setup->mapID);
            SpawnScreen("ui_campaign_screen", arguments);
        }
        fromCombatScreen = false;
    } else {
        if (setup->isChallenge || IsOpen("ui_versus_screen")) ViewChallenge();
        else ViewPVP();
        fromCombatScreen = false;
    }
}

void MainScene::OnAccountBanned() {
    // Guards against the second of the two callers, the start-up check and the login event,
    // showing the warning again.
    if (hasSeenBannedWarning) return;
    SpawnOkay("playfab_banned_title", "playfab_banned_desc");
    hasSeenBannedWarning = true;
}

// ---- delayed popups ----

VuUILayer* MainScene::popupLayer() const { return LayerAt(kPopupLayer); }
VuUILayer* MainScene::overlayLayer() const { return LayerAt(kOverlayLayer); }

// Shows at most one queued popup, after a quiet countdown. There are two ways of holding back: no
// popup due, or one already on the popup layer, refills the countdown; a busy overlay, the duel
// loading screen or a tutorial step only pauses it, and it resumes from the same number.
void MainScene::PumpDelayedPopups() {
    auto profile = PlayerInfo::Get();
    auto manager = VuUIManager::Get();
    // Runs every frame: the popup layer is looked up (by its address) only once a popup waits.
    const bool waiting = profile && manager && profile->delayedPopupQueue.Count() > 0 && !profile->popupQueueLock.IsLocked() &&
                         !(currentDelayedPopupHandle && currentDelayedPopupHandle->isAlive());
    // A null layer also means that nothing is due, so this one pointer carries both answers into
    // the test below.
    auto* popups = waiting ? popupLayer() : nullptr;
    if (popups == nullptr || popups->hasEntities()) {
        delayedPopupFramesRemaining = DELAYED_POPUP_FRAMES_TO_WAIT;
        return;
    }
    auto* overlays = overlayLayer();
    if (OverlaysBusy(overlays) || manager->IsIDSpawned(kDuelLoadingScreen)) return;   // paused
    // A tutorial step that holds or awaits the foreground goes first: the popup waits for it.
    auto sequences = Pemble::Unity::Experimental::VuSequenceManager::Get();
    if (sequences && sequences->isControllerInOrReadyForForeground()) return;   // paused
    // The test uses the value before the decrement: a countdown of 2 returns on two frames (2,
    // then 1), and the third frame sees 0 and goes on to show the popup. The counter is then -1,
    // which is why it is refilled below.
    if (delayedPopupFramesRemaining-- > 0) return;

    // The record leaves the queue before it is shown, so a popup that fails to spawn is not tried
    // again on the next frame.
    auto record = profile->delayedPopupQueue.Dequeue();
    delayedPopupFramesRemaining = DELAYED_POPUP_FRAMES_TO_WAIT;
    didPlayerHaveDistractionsAfterCombat = true;
    // A record that opens itself gives no handle back, so the old one is cleared here rather than
    // left to describe a popup that is already gone.
    currentDelayedPopupHandle.reset();
    if (record.open) {
        record.open();   // it spawns into the popup layer, which holds the queue until it closes
    } else if (record.prototypeID.empty()) {
        VuLogger::LogWarning("A popup was queued without a prototype ID. If this was intentional then there is nothing to worry about");
    } else {
        EventParamsInfo arguments;
        for (const auto& [name, value] : record.arguments) arguments.Set(name, value);
        currentDelayedPopupHandle = SpawnScreen(record.prototypeID, arguments);
    }
    // Runs in all three cases, also when nothing was spawned, and right after the opening rather
    // than when the popup closes.
    if (record.callback) record.callback();
}

// Answers whether the menu is in front with nothing over it or about to be.
// MainMenuLoadedWithoutDistractionsDynamicNumber asks every frame and restarts its count on a
// false, so one noisy frame is enough to begin again. Anything that cannot be determined, such as
// a missing profile, manager or layer, counts as not quiet.
bool MainScene::isMainSceneOpenWithoutDistractions() {
    auto profile = PlayerInfo::Get();
    if (!profile) return false;
    // A queued popup counts before it is visible; otherwise the menu would look quiet during the
    // countdown in PumpDelayedPopups.
    if (profile->delayedPopupQueue.Count() != 0 || profile->popupQueueLock.IsLocked()) return false;
    // A fresh install's restore question comes first: the tutorial must not open under it.
    if (NewPlayerAssistant::isQuestionPending()) return false;
    auto manager = VuUIManager::Get();
    if (!manager || !manager->IsIDSpawned("ui_main_menu_screen") || manager->IsIDSpawned(kDuelLoadingScreen)) return false;
    auto* popups = LayerAt(kPopupLayer);
    auto* overlays = LayerAt(kOverlayLayer);
    if (popups == nullptr || overlays == nullptr || popups->hasEntities() || OverlaysBusy(overlays)) return false;
    return std::none_of(distractionScreenIDs.begin(), distractionScreenIDs.end(),
                        [&](const std::string& id) { return manager->IsIDSpawned(id); });
}

// ---- open-screen functions ----

bool MainScene::IsScreenAvailable(const std::string& id) {
    auto manager = VuUIManager::Get();
    if (!manager) return false;
    const auto entities = manager->registeredEntities();
    return std::any_of(entities.begin(), entities.end(), [&](const auto& data) { return data.id == id; });
}

bool MainScene::IsOpen(const std::string& id) {
    auto manager = VuUIManager::Get();
    return manager && manager->IsIDSpawned(id);
}

void MainScene::CloseCategory(const std::string& category) {
    if (auto manager = VuUIManager::Get()) manager->DespawnCategory(category);
}

void MainScene::ReportMissingScreen(const std::string& id) {
    const std::string message = "[MainScene] The screen \"" + id + "\" is not available in this build; nothing changes";
    if (PlayerPress::active()) VuLogger::LogWarning("UI", message);
    else VuLogger::Log("UI", message);
}

// Maps an action's name to the screen it needs, and gives an empty string for an action with no
// entry. Several actions may share a screen: OpenCampaign and GoToQuests both need the campaign
// screen. A new action that opens a screen needs an entry here, or its button stays visible when
// the screen is unavailable.
std::string MainScene::ScreenOfAction(const std::string& action) {
    static const std::unordered_map<std::string, std::string> screens = {
        {"OpenShop", "ui_shop_screen"},           {"DeckOptions", "ui_deck_options_screen"},
        {"OpenQuests", "ui_quest_popup"},         {"OpenPVP", "ui_versus_screen"},
        {"OpenSettings", "ui_settings_popup"},    {"ViewInventory", "ui_mail_and_inventory_screen"},
        {"OpenPortrait", "ui_portrait_popup"},    {"OpenReferral", "ui_referral_popup"},
        {"OpenCampaign", "ui_campaign_screen"},   {"GoToQuests", "ui_campaign_screen"},
        {"OpenParagons", "ui_paragon_screen"},    {"OpenParagon", "ui_paragon_screen"},
        {"OpenNarrative", "ui_narrative_screen"}, {"ViewNarrative", "ui_narrative_screen"},
        {"OpenDeckSelection", "ui_deck_selection_popup"}, {"GoToMediaScreen", "ui_media_popup"},
        {"GoToPVPAd", "ui_pvp_ad_popup"},
    };
    const auto it = screens.find(action);
    return it == screens.end() ? std::string() : it->second;
}

bool MainScene::IsActionAvailable(const std::string& action) {
    const auto screen = ScreenOfAction(action);
    // An action without a screen counts as available. StartDuel has no entry in the table, so its
    // button is never hidden by this check.
    return screen.empty() || IsScreenAvailable(screen);
}

// The common way to spawn a screen by id. It returns null when there is no manager or the id is
// not registered, and the latter is also reported. Callers that close other screens should look at
// the handle first, as OpenFullScreen does.
VuUIHandlePtr MainScene::SpawnScreen(const std::string& id, const EventParamsInfo& arguments) {
    auto manager = VuUIManager::Get();
    if (!manager) return nullptr;
    if (!IsScreenAvailable(id)) {
        ReportMissingScreen(id);
        return nullptr;
    }
    auto handle = manager->Spawn(id, arguments);
    // The canvas measured its insets before this screen existed: a fresh pass places the new
    // screen's safe-area parts too (the others keep their places).
    auto* entity = handle ? handle->entity() : nullptr;
    if (auto* calculator = entity ? entity->GetComponentInParent<Hexling::Unity::UI::VuSafeAreaCalculator>() : nullptr) calculator->RecalculateSafeArea();
    return handle;
}

namespace {

// Closes every screen of a category but the one given.
void CloseCategoryExcept(const std::string& category, const VuUIHandlePtr& kept) {
    auto manager = VuUIManager::Get();
    if (!manager) return;
    // Despawning can change the manager's own list, so the loop walks a copy. A handle in the copy
    // may have died through an earlier despawn, hence the isAlive test on each turn.
    const std::vector<VuUIHandlePtr> snapshot(manager->uiHandles().begin(), manager->uiHandles().end());
    for (const auto& handle : snapshot) {
        auto* entity = handle && handle != kept && handle->isAlive() ? handle->entity() : nullptr;
        if (entity && entity->entityData.category == category) manager->DespawnHandle(handle);
    }
}

// Opens a full-screen front-end screen: dismissable popups close first, then the screen is
// spawned and the menu's screens it replaces close. In that order: a screen that brings the
// main menu back as it closes (the deck options, the mail, the story) finds its successor
// already open; closed first, it would put the menu back under the new screen, drawn through
// it. A screen this build does not have changes nothing.
void OpenFullScreen(const std::string& id, const EventParamsInfo& arguments = {}, bool closeMainMenu = true) {
    // Checked before anything closes, although SpawnScreen checks again: by then the player's
    // popups would already be gone.
    if (!MainScene::IsScreenAvailable(id)) {
        MainScene::ReportMissingScreen(id);
        return;
    }
    MainScene::CloseCategory("DismissablePopup");
    // A screen that is already open is left as it is, and the new arguments do not reach it.
    // Callers that must change an open screen handle that themselves, as GoCampaignScreen does
    // with its jumpMap event.
    if (MainScene::IsOpen(id)) return;
    auto handle = MainScene::SpawnScreen(id, arguments);
    // The menu's screens close only when the spawn gave a handle, so a failed spawn leaves the
    // player on the current screen. The new handle is excluded because the new screen may belong
    // to the same category.
    if (closeMainMenu && handle) CloseCategoryExcept("MainMenuScreen", handle);
}

void PresentQuestRewards() {
    if (auto campaign = FrontendSeams::campaign().get()) campaign->PresentUnacknowledgedQuestRewards();
}

bool Unlocked(const char* content) {
    auto profile = PlayerInfo::Get();
    return profile && profile->IsContentUnlocked(content, true);
}

}  // namespace

// An open campaign screen is not spawned again but told to jump by event; the event carries a null
// mapID when no map was asked for. A closed one gets the map as a spawn argument, and there an
// empty id is treated like none.
void MainScene::GoCampaignScreen(const std::optional<std::string>& mapID) {
    if (IsOpen("ui_campaign_screen")) {
        CloseCategory("DismissablePopup");
        if (mapID) VuEvents::DispatchEventWithNamedParameters("jumpMap", "mapID", *mapID);
        else VuEvents::DispatchEventWithNamedParameters("jumpMap", "mapID", nullptr);
    } else {
        EventParamsInfo arguments;
        if (mapID && !mapID->empty()) arguments.Set("mapID", *mapID);
        arguments.Set("campaign", true);
        OpenFullScreen("ui_campaign_screen", arguments);
    }
    PresentQuestRewards();
}

void MainScene::ViewDeckOptions() {
    OpenFullScreen("ui_deck_options_screen");
    PresentQuestRewards();
}

void MainScene::ViewInventoryOrMail() {
    if (!Unlocked("MailAndInventoryScreen")) return;
    if (!IsOpen("ui_mail_and_inventory_screen")) {
        OpenFullScreen("ui_mail_and_inventory_screen");
        return;
    }
    if (auto mail = FrontendSeams::mailAndOffers().get()) {
        const int tab = mail->currentMailAndInventoryTab();
        // Each further press steps down through the tabs and wraps around: 2 goes to 1, 1 to 0,
        // and 0 or below back to 2.
        mail->SwitchMailAndInventoryTab(tab <= 0 ? 2 : tab - 1);
    }
}

void MainScene::ViewInventory() {
    // Unlike ViewInventoryOrMail, this leaves an open screen on its current tab.
    if (!Unlocked("MailAndInventoryScreen") || IsOpen("ui_mail_and_inventory_screen")) return;
    EventParamsInfo arguments;
    arguments.Set("startingTab", 1);
    OpenFullScreen("ui_mail_and_inventory_screen", arguments);
}

void MainScene::ViewNarrative() { OpenFullScreen("ui_narrative_screen"); }

void MainScene::GoParagonSelection() {
    // The false keeps the main menu's screens open beneath the paragon screen; only the
    // dismissable popups close.
    OpenFullScreen("ui_paragon_screen", {}, false);
    PresentQuestRewards();
}

void MainScene::ViewShop() { OpenFullScreen("ui_shop_screen"); }

void MainScene::ViewPVP() {
    OpenFullScreen("ui_versus_screen");
    PresentQuestRewards();
}

void MainScene::ViewChallenge() {
    EventParamsInfo arguments;
    arguments.Set("isFromChallenge", true);
    OpenFullScreen("ui_versus_screen", arguments);
    PresentQuestRewards();
}

void MainScene::ViewParagon() {
    EventParamsInfo arguments;
    arguments.Set("isCard", false);
    auto table = VuStaticVariables::instance();
    arguments.Set("data", table ? table->GetString("startParagon").value_or("") : std::string());
    OpenFullScreen("ui_paragon_book_popup", arguments);
}

void MainScene::ViewMediaScreen() {
    // Spawned directly rather than through OpenFullScreen, so the menu and any dismissable popups
    // stay open behind it. The IsOpen test prevents a second copy.
    if (!IsOpen("ui_media_popup")) SpawnScreen("ui_media_popup");
}

void MainScene::ViewPvpAdScreen() {
    if (!IsOpen("ui_pvp_ad_popup")) SpawnScreen("ui_pvp_ad_popup");
}

// ---- battles ----

bool MainScene::IsDeckLegal(const ParagonInstance* paragon, const DeckInstance* deck) {
    if (paragon == nullptr || !paragon->paragonData || !paragon->paragonData->isPlayerUsable) return false;
    if (deck == nullptr) return true;
    for (const auto& card : deck->cards) {
        if (!card || !card->data() || !card->data()->isPlayerUsable) return false;
    }
    return true;
}

int MainScene::ChallengePrice(const std::vector<int>& ranks, const std::vector<int>& prices, int leaderboardRank) {
    return Zeph::ChallengePrice::Of(ranks, prices, leaderboardRank);
}

bool MainScene::GoPVE(bool isSilent) {
    const bool entered = GoToCombat(isSilent);
    // Statistics are raised only after the loading screen is up, so a refused or failed entry
    // counts nothing. StartedCombat is shared with GoPVP: three PvE battles and two PvP battles
    // bring it to 5.
    if (entered) {
        auto profile = PlayerInfo::Get();
        const std::string paragon = profile ? profile->paragonInUse() : std::string();
        RaiseStat("StartedPVE");
        RaiseStat("StartedCombat");
        RaiseStat("StartedPVEWithParagon_" + paragon);
        RaiseStat("StartedCombatWithParagon_" + paragon);
    }
    return entered;
}

bool MainScene::GoPVP() {
    const bool entered = GoToPVPCombat();
    if (entered) {
        auto profile = PlayerInfo::Get();
        const std::string paragon = profile ? profile->paragonInUse() : std::string();
        RaiseStat("StartedPVP");
        RaiseStat("StartedCombat");
        RaiseStat("StartedPVPWithParagon_" + paragon);
        RaiseStat("StartedCombatWithParagon_" + paragon);
        auto campaign = FrontendSeams::campaign().get();
        if (campaign && campaign->combatInfo() && campaign->combatInfo()->isChallenge) RaiseStat("OpponentsChallenged");
    }
    return entered;
}

namespace {

int MinimumCardsInDeck() {
    auto table = VuStaticVariables::instance();
    return table ? table->GetInt("minimumCardsInDeck") : 0;
}

// Only called once an entry is refused, so a legal deck here can only have been too small. An
// illegal deck gets the illegal message even if it is too small as well.
void RefuseDeck(bool legal) {
    if (legal) SpawnOkay("start_pve_not_enough_cards_title", "start_pve_not_enough_cards_description");
    else SpawnOkay("start_battle_illegal_deck_title", "start_battle_illegal_deck_description");
}

// What both battle entries check first: a profile and a battle set-up, and the deck the battle
// would use (rebuilt from the inventory when it is the player's own).
struct BattleEntry {
    std::shared_ptr<PlayerInfo> profile;
    IFrontendCampaign* campaign = nullptr;
    FrontendBattleSetup* setup = nullptr;
    bool isPlayersDeck = false;
    bool largeEnough = false;    // the player's current deck has the minimum number of cards
    bool legal = false;
};

// Collects the facts without judging them, since GoToCombat and GoToPVPCombat weigh them
// differently. It gives nothing only when the profile or the battle set-up is missing.
std::optional<BattleEntry> PrepareBattleEntry() {
    BattleEntry entry;
    entry.profile = PlayerInfo::Get();
    entry.campaign = FrontendSeams::campaign().get();
    entry.setup = entry.campaign ? entry.campaign->combatInfo() : nullptr;
    if (!entry.profile || entry.setup == nullptr) {
        VuLogger::LogWarning("UI", "[MainScene] No battle is set up; the battle does not start");
        return std::nullopt;
    }
    auto* deckInUse = entry.profile->GetCurrentDeck();
    // The rebuild must come before the size and legality checks, so that they see the cards the
    // inventory holds now. It is the profile's current deck that is rebuilt, whichever deck the
    // battle uses.
    if (deckInUse != nullptr) deckInUse->RebuildDeckFromInventory();
    const DeckInstance* battleDeck = entry.setup->combat.playerDeck.get();
    // The battle may hold a separate deck object with the same id as the current deck; that one
    // counts as the player's too.
    entry.isPlayersDeck = IsPlayersDeck(*entry.profile, battleDeck) || (deckInUse != nullptr && battleDeck != nullptr && battleDeck->id == deckInUse->id);
    entry.largeEnough = deckInUse != nullptr && static_cast<int>(deckInUse->cards.size()) >= MinimumCardsInDeck();
    entry.legal = MainScene::IsDeckLegal(entry.setup->combat.playerParagonInstance.get(), battleDeck);
    return entry;
}

}  // namespace

// Checks everything before it charges: deck first, then energy. Once the energy is taken, the cost
// travels on to StartDuelLoading so that it can be given back. A silent call is refused without a
// popup or an event.
bool MainScene::GoToCombat(bool isSilent) {
    const auto entry = PrepareBattleEntry();
    if (!entry) return false;
    const auto& profile = entry->profile;
    auto* campaign = entry->campaign;
    auto* setup = entry->setup;
    // A deck that is not the player's, such as one supplied by the battle set-up, is let through
    // without the size and legality checks.
    if (entry->isPlayersDeck && !(entry->largeEnough && entry->legal)) {
        if (!isSilent) RefuseDeck(entry->legal);
        return false;
    }
    std::optional<FrontendMission> mission;
    if (setup->missionID) mission = campaign->GetMissionData(*setup->missionID);
    // A battle without mission data costs 1 energy.
    const int cost = mission ? mission->energyCost : 1;
    // Having exactly the cost is enough: with 5 energy and a cost of 5 the battle starts and
    // leaves 0.
    if (profile->Energy() < cost) {
        if (!isSilent) {
            DelayedMainMenuPopupInfo record;
            record.priority = 303;   // outOfEnergy
            record.prototypeID = "ui_media_popup";
            // Queued rather than spawned, so it appears through PumpDelayedPopups after the
            // countdown and in turn with the other waiting popups.
            profile->delayedPopupQueue.Enqueue(std::move(record));
            VuEvents::DispatchEventWithNamedParameters(EVENT_FAILED_ENTER_COMBAT_NO_ENERGY, EVENT_CURRENCY, std::string("Energy"));
        }
        return false;
    }
    profile->SecureWallet->ImposeAddNegativeCurrency(CurrencyType::Energy, -static_cast<double>(cost));
    if (setup->missionID) profile->lastMissionPlayed = setup->missionID;
    // Only a replay of a mission that is already complete restarts its sequence, and only when the
    // mission names one.
    if (mission && mission->isComplete && !mission->restartSequenceOnReplay.empty()) {
        auto sequences = Pemble::Unity::Experimental::VuSequenceManager::Get();
        if (sequences && sequences->isEnableForCurrentPlatform()) sequences->RestartSequence(mission->restartSequenceOnReplay);
    }
    return StartDuelLoading(false, cost);
}

bool MainScene::GoToPVPCombat() {
    const auto entry = PrepareBattleEntry();
    if (!entry) return false;
    const auto& profile = entry->profile;
    auto* setup = entry->setup;
    // Size matters only for the player's own deck, but legality is demanded of every deck here,
    // which is stricter than GoToCombat.
    const bool sizeOk = !entry->isPlayersDeck || entry->largeEnough;
    if (!(sizeOk && entry->legal)) {
        RefuseDeck(entry->legal);
        return false;
    }
    // PvP energy, a challenge's price included, is the backend's to take: it charges the match
    // when it hears it is played, and its answer carries the count the player sees.
    if (setup->missionID) profile->lastMissionPlayed = setup->missionID;
    CloseCategory("DeckOptionScreen");
    if (auto manager = VuUIManager::Get()) manager->DespawnID("ui_simple_wait_popup");
    // Nothing was charged here, so there is nothing to refund if loading fails.
    return StartDuelLoading(true, 0);
}

// Closes the menu and brings up the duel loading screen; true means that screen is up. On failure
// it undoes its own steps: the refund is paid, inCombat is cleared and the base and menu screens
// are spawned again. The caller passes exactly what it took from the wallet.
bool MainScene::StartDuelLoading(bool isPvp, double refundEnergy) {
    auto campaign = FrontendSeams::campaign().get();
    auto* setup = campaign ? campaign->combatInfo() : nullptr;
    if (setup) setup->inCombat = true;
    CloseCategory("MainMenuScreen");
    CloseCategory("DismissablePopup");
    CloseCategory("MainMenuBase");
    auto handle = SpawnScreen(kDuelLoadingScreen);
    if (handle && handle->state() != UIResourceState::Invalid) return true;
    // The battle scene cannot be reached: what the entry charged goes back and the menu returns.
    VuLogger::LogError("UI", std::string("[MainScene] The battle could not be loaded (") + (isPvp ? "PvP" : "PvE") +
                                 "); the energy it took was given back");
    if (auto profile = PlayerInfo::Get()) {
        // Added to the current balance rather than restoring a remembered one: 7 energy less a
        // cost of 5 leaves 2, and the refund brings it back to 7.
        if (refundEnergy > 0) profile->SecureWallet->Set(CurrencyType::Energy, profile->SecureWallet->Get(CurrencyType::Energy) + refundEnergy);
    }
    if (setup) setup->inCombat = false;
    // The base screen comes back before the menu, the same order as in StartUp, and neither is
    // spawned if it is still open.
    if (!IsOpen("ui_main_base_screen")) SpawnScreen("ui_main_base_screen");
    if (!IsOpen("ui_main_menu_screen")) SpawnScreen("ui_main_menu_screen");
    return false;
}

}  // namespace Zeph
