// The main base screen.
//   Initialisation   BeginInitialize, the event table
//   Frame            Update, LateUpdate, OnApplicationFocus
//   Buttons          StartDuel ... Quit, InvokeAction, OnBackButtonPressed
//   Top bar          UpdateEnergy, UpdatePlayerWidget, wallets, tabs, badges
//   Backend answers  SpawnSeasonRewards, ShowDailyReward
#include "frontend/mainscene/MainBaseScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <span>

#include <nlohmann/json.hpp>

#include "content/bundles/VuAssetBundleManager.h"
#include "content/sideloader/VuSideloader.h"
#include "core/base/TextFormat.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/settings/VuPlatformConstants.h"
#include "engine/frame/Time.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneObject.h"
#include "frontend/FrontendSeams.h"
#include "frontend/FrontendText.h"
#include "ui/debug/VuDebugger.h"
#include "frontend/mainscene/MainScene.h"
#include "profile/PlayerInfo.h"
#include "rewards/RewardManager.h"
#include "rewards/bonuses/ModifierManager.h"
#include "rules/tuning/VuStaticVariables.h"
#include "ui/manager/VuUILayer.h"
#include "ui/manager/VuUIManager.h"
#include "ui/manager/VuUISimpleDialogs.h"

namespace Zeph {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
using Hexling::Core::VuReward;
using Pemble::Unity::UI::UIResourceState;
using Pemble::Unity::UI::VuUIManager;

namespace {

// With no profile loaded this answers false, so callers treat everything as locked and need no
// null check of their own.
bool Unlocked(const char* content) {
    auto profile = PlayerInfo::Get();
    return profile && profile->IsContentUnlocked(content, true);
}

// An unset or dead reference is skipped, so the callers can switch badges and wallets without
// checking whether the template supplied them.
void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}

// Reads 0 while there is no profile or no secure wallet, so the top bar can be filled before
// either exists.
double WalletOf(CurrencyType currency) {
    auto profile = PlayerInfo::Get();
    return profile && profile->SecureWallet ? profile->SecureWallet->Get(currency) : 0.0;
}

// The part of a balance that is held back from display. Callers subtract it from the wallet: 120
// in the wallet with 20 delayed is shown as 100.
double Delayed(CurrencyType currency) {
    auto profile = PlayerInfo::Get();
    return profile ? profile->delayedCurrenciesForWalletWidget.Get(currency) : 0.0;
}

// Rounds down instead of to the nearest, so 12.9 gives "12" and a balance is not shown larger than
// it is. A value below zero goes away from zero: -0.5 gives "-1".
std::string WholeNumber(double value) { return std::to_string(static_cast<long long>(std::floor(value))); }

using Action = void (MainBaseScreen::*)();
// The link between the action names in the template's bindings and the methods of the screen. The
// table is built on the first call and then shared. A new button action needs an entry here,
// otherwise InvokeAction returns false for its name.
const std::unordered_map<std::string, Action>& Actions() {
    static const std::unordered_map<std::string, Action> actions = {
        {"StartDuel", &MainBaseScreen::StartDuel},       {"GoToMediaScreen", &MainBaseScreen::GoToMediaScreen},
        {"GoToPVPAd", &MainBaseScreen::GoToPVPAd},       {"GoToQuests", &MainBaseScreen::GoToQuests},
        {"DeckOptions", &MainBaseScreen::DeckOptions},   {"ViewInventory", &MainBaseScreen::ViewInventory},
        {"ViewNarrative", &MainBaseScreen::ViewNarrative}, {"OpenParagon", &MainBaseScreen::OpenParagon},
        {"OpenShop", &MainBaseScreen::OpenShop},         {"OpenPVP", &MainBaseScreen::OpenPVP},
        {"OpenDeckSelection", &MainBaseScreen::OpenDeckSelection}, {"OpenSettings", &MainBaseScreen::OpenSettings},
        {"OpenQuests", &MainBaseScreen::OpenQuests},     {"OpenPortrait", &MainBaseScreen::OpenPortrait},
        {"OpenEventPopup", &MainBaseScreen::OpenEventPopup}, {"DownloadHQCards", &MainBaseScreen::DownloadHQCards},
        {"OpenReferral", &MainBaseScreen::OpenReferral}, {"Quit", &MainBaseScreen::Quit},
    };
    return actions;
}

}  // namespace

// ---- initialisation ----

void MainBaseScreen::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    // Starts hidden. The listener and the first refresh below are set up only when "QuestsPopup"
    // is unlocked at this moment, so with locked quests the badge stays off.
    SetActive(questNotification, false);
    UpdateMailNotification();
    auto profile = PlayerInfo::Get();
    // Copied into the profile once per initialisation. Without the table or the profile the
    // earlier value stays.
    if (auto table = Pemble::Core::VuStaticVariables::instance(); table && profile) profile->showDeckPower = table->GetBool("showDeckPower");
    if (Unlocked("QuestsPopup")) {
        VuEvents::RegisterEventListener(REFRESH_QUEST_NOTIFICATION, *this, [this] { RefreshQuestNotification(); });
        RefreshQuestNotification();
    }
    // Shown from the unlock until the referral popup has been opened once. A despawn listener
    // further down works this out again, because opening the popup changes the flag while this
    // screen stays alive.
    if (referNotification.Get()) SetActive(referNotification, Unlocked("ReferralButton") && profile && !profile->hasOpenedReferralPopupFirstTime);

    // Opening and closing a screen can both change the lit tab and the wallet that fits, so the
    // two events share this handler.
    auto refreshScreens = [this] {
        RefreshTabs();
        RefreshWhichWalletsAreVisible();
    };
    VuEvents::RegisterEventListener(VuUIManager::UI_ENTITY_SPAWNED, *this, refreshScreens);
    VuEvents::RegisterEventListener(VuUIManager::UI_ENTITY_DESPAWNED, *this, refreshScreens);
    VuEvents::RegisterEventListener("versusScreenCategoryChanged", *this, [this] { RefreshWhichWalletsAreVisible(); });
    // The lock name comes from the sender, "topBar" if none is given, so several senders can hide
    // the bar under names of their own. Nothing visible changes here: Update reads the lock and
    // applies it.
    VuEvents::RegisterEventListener(EVENT_HIDE_MAIN_MENU_TOP_BAR, *this, [this](const EventParamsInfo& args) {
        hideTopBarLock.Lock(args.GetParameter(PARAM_LOCK, "topBar"));
    });
    // Only a name that is held now is unlocked, so an unhide without an earlier hide under the
    // same name does nothing.
    VuEvents::RegisterEventListener(EVENT_UNHIDE_MAIN_MENU_TOP_BAR, *this, [this](const EventParamsInfo& args) {
        const std::string key = args.GetParameter(PARAM_LOCK, "topBar");
        const auto held = hideTopBarLock.GetLockNames();
        if (std::find(held.begin(), held.end(), key) != held.end()) hideTopBarLock.Unlock(key);
    });
    VuEvents::RegisterEventListener("currencyUpdated", *this, [this] { UpdateEnergy(); UpdatePlayerWidget(); });
    VuEvents::RegisterEventListener("awc_status", *this, [this] { UpdateEnergy(); });
    // The badge is switched off at once, but the flag is what keeps it off: Update works the badge
    // out again from hasPlayedVersus every frame.
    VuEvents::RegisterEventListener(EVENT_ENTERING_VERSUS, *this, [this] {
        if (auto p = PlayerInfo::Get()) p->hasPlayedVersus = true;
        SetActive(pvpNotification, false);
    });
    // These events stand for changes in what UpdateMailNotification reads: the unread count and
    // the profile's seen flags. "calendarOpened" is also sent by the popup callback made in
    // ShowDailyReward.
    for (const char* name : {"VuMailMan:mailAdded", "VuMailMan:mailRemoved", "VuMailMan:mailMarkedRead", "calendarOpened", "unlockTutorialContent", "invetoryOpened"})
        VuEvents::RegisterEventListener(name, *this, [this] { UpdateMailNotification(); });
    // A missing parameter becomes an empty list, which SpawnSeasonRewards skips, so an answer with
    // only one kind of reward needs no special case.
    VuEvents::RegisterEventListener("rankingMySeasonRewards", *this, [this](const EventParamsInfo& args) {
        SpawnSeasonRewards(args.GetParameter<std::vector<VuReward>>("leaderboardRewards", {}), args.GetParameter<std::vector<VuReward>>("leagueRewards", {}));
    });
    // Without a currency the fallback is Soft. None of the four switchable wallets belongs to
    // Soft, so ShowPreferredWallet then hides them all.
    VuEvents::RegisterEventListener(EVENT_SHOW_PREFERRED_WALLET, *this, [this](const EventParamsInfo& args) {
        ShowPreferredWallet(args.GetParameter<CurrencyType>(PARAM_CURRENCY, CurrencyType::Soft));
    });
    // The list is read by position, not by name. If it is absent, the empty default makes
    // ShowDailyReward return without queueing anything.
    VuEvents::RegisterEventListener("slr_autoClaimableCalendars", *this, [this](const EventParamsInfo& args) {
        ShowDailyReward(args.GetParameter<std::vector<std::string>>(1, {}));
    });
    VuEvents::RegisterEventListener("fragmentAdded", *this, [this](const EventParamsInfo& args) {
        NewFragmentInInventory(args.GetParameter<VuReward>("reward", VuReward{}));
    });
    // Needed only while the referral popup has not been opened yet. When a screen closes, the
    // handler reads the profile afresh, so the badge goes out once the flag has been set.
    if (profile && !profile->hasOpenedReferralPopupFirstTime) {
        VuEvents::RegisterEventListener(VuUIManager::UI_ENTITY_DESPAWNED, *this, [this] {
            auto p = PlayerInfo::Get();
            if (referNotification.Get()) SetActive(referNotification, Unlocked("ReferralButton") && p && !p->hasOpenedReferralPopupFirstTime);
        });
    }
    // Fills the gauges and texts once now, since the listeners above run only on a later change.
    UpdateEnergy();
    UpdatePlayerWidget();

    // These requests follow the listener registrations, so even an answer that arrives at once as
    // an event is heard. With the server not online or the content locked, nothing is asked.
    auto* pvp = FrontendSeams::pvp().get();
    if (pvp && pvp->pvpServerStatus() == PvpServerStatus::online && Unlocked("AutoDailyRewards")) {
        pvp->GetMyLeagueSeasonEndRewards();
        pvp->GetAutoClaimableCalendars();
    }
    // Brings the wallet's PvP energy in line with the energy service. UpdateEnergy falls back to
    // the wallet when that service is absent, so both should hold the same number.
    if (profile && profile->SecureWallet) {
        if (auto* energy = FrontendSeams::energy().get()) profile->SecureWallet->Set(CurrencyType::PVPEnergy, energy->currentPvpEnergy());
    }
    // Claims only for a logged-in session and a list that has entries. The list is passed on but
    // not emptied here.
    auto session = ProfileSeams::backendSession().get();
    if (pvp && session && session->IsLoggedIn() && profile && !profile->pendingListOfReasonsForRewards.empty())
        pvp->ClaimAdRewards(profile->pendingListOfReasonsForRewards);
    ShowEventBadge();

    // The old click handlers are dropped first, so initialising again does not leave two handlers
    // on one button and run its action twice.
    m_buttonSubscriptions.clear();
    for (const auto& binding : bindings) {
        auto* button = binding.button.Get();
        if (button == nullptr) continue;
        // The handler takes its own copy of the name and so does not depend on the bindings list
        // once this loop is over.
        const std::string action = binding.action;
        // A button whose action is not available is hidden, not skipped: its handler is still
        // connected below and works if the object is shown later.
        if (!MainScene::IsActionAvailable(action) && button->sceneObject()) button->sceneObject()->SetActive(false);
        m_buttonSubscriptions.push_back(button->onClick.Connect([this, action] {
            // Lives until the handler returns, so it spans the whole action, including any screen
            // the action spawns directly.
            const MainScene::PlayerPress press;
            // A misspelt action in the template shows up here, when the button is pressed, and not
            // while the bindings are read.
            if (!InvokeAction(action)) VuLogger::LogWarning("UI", "[MainBaseScreen] No button action named \"" + action + "\"");
        }));
    }
    // Sets the starting state, for screens that were already open before the listeners were
    // registered.
    RefreshTabs();
    RefreshWhichWalletsAreVisible();
}

// ---- frame ----

void MainBaseScreen::Update() {
    const float dt = Engine::Time::deltaTime();
    if (auto* group = backgroundCanvasGroup.Get()) {
        const float target = secondaryBackgroundRefCount >= 1 ? 1.0f : 0.0f;
        // Moves alpha by a share of the distance left. With the scaler at 3.5 and a frame of 0.1 s
        // the share is 0.35, so a fade-in goes 0, 0.35, 0.5775 and so on. A frame of 0.5 s would
        // give 1.75; the cap at 1 lands it on the target instead of past it.
        group->alpha += (target - group->alpha) * std::min(1.0f, backgroundEaseScaler * dt);
    }
    if (auto* group = topBarCanvasGroup.Get()) {
        const bool locked = hideTopBarLock.IsLocked();
        // blocksRaycasts doubles as the record of what was applied last. It should be the opposite
        // of locked, so equal values mean the lock has changed and both fields must be written. On
        // other frames the group is left alone.
        if (group->blocksRaycasts == locked) {
            group->alpha = locked ? 0.0f : 1.0f;
            group->blocksRaycasts = !locked;
        }
    }
    auto profile = PlayerInfo::Get();
    // Worked out again each frame, so an unlock of "PVP" or a first versus game shows without an
    // event.
    SetActive(pvpNotification, profile && !profile->hasPlayedVersus && Unlocked("PVP"));
}

void MainBaseScreen::LateUpdate() {
    auto manager = VuUIManager::Get();
    if (!manager) return;
    // Every frame: the ids are made once.
    static const std::string campaign = "ui_campaign_screen", winLose = "ui_win_lose_screen";
    // The event badge is hidden while the campaign screen is spawned. The eventActive test leaves
    // the badge alone until LoadEventBadge has given it an icon; without it an empty badge would
    // appear.
    if (eventActive) SetActive(eventNotification, !manager->IsIDSpawned(campaign));
    // While this screen runs, a win or lose screen that is still spawned is removed by the next
    // LateUpdate.
    if (manager->IsIDSpawned(winLose)) manager->DespawnID(winLose);
}

// Season rewards are asked for again when the application regains focus, since a season may have
// ended in the meantime. Losing focus asks for nothing, and the calendars are requested only in
// BeginInitialize.
void MainBaseScreen::OnApplicationFocus(bool hasFocus) {
    VuUIEntityInstance::OnApplicationFocus(hasFocus);
    if (!hasFocus) return;
    auto* pvp = FrontendSeams::pvp().get();
    if (pvp && pvp->pvpServerStatus() == PvpServerStatus::online && Unlocked("AutoDailyRewards")) pvp->GetMyLeagueSeasonEndRewards();
}

// ---- buttons ----

bool MainBaseScreen::InvokeAction(const std::string& action) {
    // The name is looked up first, so an unknown one returns false with no side effect. A known
    // one is called on this screen through its member pointer, and true says only that it ran, not
    // that a screen opened.
    const auto it = Actions().find(action);
    if (it == Actions().end()) return false;
    (this->*(it->second))();
    return true;
}

void MainBaseScreen::StartDuel() { MainScene::GoPVE(false); }
void MainBaseScreen::GoToMediaScreen() {
    // While "AdPopup" is locked the press does nothing and logs nothing. GoToPVPAd keeps the same
    // rule.
    if (Unlocked("AdPopup")) MainScene::ViewMediaScreen();
}
void MainBaseScreen::GoToPVPAd() {
    if (Unlocked("AdPopup")) MainScene::ViewPvpAdScreen();
}
void MainBaseScreen::GoToQuests() { MainScene::GoCampaignScreen(); }
void MainBaseScreen::DeckOptions() { MainScene::ViewDeckOptions(); }
void MainBaseScreen::ViewInventory() { MainScene::ViewInventoryOrMail(); }
void MainBaseScreen::ViewNarrative() { MainScene::ViewNarrative(); }
void MainBaseScreen::OpenParagon() { MainScene::GoParagonSelection(); }
void MainBaseScreen::OpenShop() { MainScene::ViewShop(); }
void MainBaseScreen::OpenPVP() {
    SetActive(pvpNotification, false);
    MainScene::ViewPVP();
}

void MainBaseScreen::OpenDeckSelection() {
    EventParamsInfo arguments;
    auto profile = PlayerInfo::Get();
    // The deck in use is read only when there is one; otherwise the popup receives an empty name.
    arguments.Set("deck", profile && profile->currentDeckInUse ? *profile->currentDeckInUse : std::string());
    MainScene::SpawnScreen("ui_deck_selection_popup", arguments);
}

void MainBaseScreen::OpenSettings() { MainScene::SpawnScreen("ui_settings_popup"); }

void MainBaseScreen::OpenQuests() {
    // Both checks come before anything is closed. A second press leaves the open popup as it is,
    // and a missing one is reported while the current screens stay up. Only then are the two
    // categories cleared to make room.
    if (MainScene::IsOpen("ui_quest_popup")) return;
    if (!MainScene::IsScreenAvailable("ui_quest_popup")) {
        MainScene::ReportMissingScreen("ui_quest_popup");
        return;
    }
    MainScene::CloseCategory("DismissablePopup");
    MainScene::CloseCategory("MainMenuScreen");
    MainScene::SpawnScreen("ui_quest_popup");
}

void MainBaseScreen::OpenPortrait() { MainScene::SpawnScreen("ui_portrait_popup"); }

void MainBaseScreen::OpenReferral() {
    if (!Unlocked("ReferralButton")) {
        VuLogger::Log("UI", "[MainBaseScreen] Inviting friends is not unlocked yet");
        return;
    }
    MainScene::SpawnScreen("ui_referral_popup");
}

void MainBaseScreen::OpenEventPopup() {
    auto* modifiers = ModifierManager::Get();
    if (!modifiers) return;
    // Looked up at the press and not taken from the badge, because the event may have ended since
    // its icon was loaded.
    const auto event = modifiers->GetValidTimeEvent();
    if (!event) {
        VuLogger::Log("UI", "[MainBaseScreen] No timed event runs now");
        return;
    }
    EventParamsInfo arguments;
    // The event's key is appended to a fixed prefix: a key of "x" gives "event_popup_title_x" and
    // "event_popup_desc_x", so each event needs both texts.
    arguments.Set("title", FrontendText::Localize("event_popup_title_" + event->nameLocalizationKey));
    arguments.Set("description", FrontendText::Localize("event_popup_desc_" + event->nameLocalizationKey));
    MainScene::SpawnScreen("ui_simple_okay_popup", arguments);
}

void MainBaseScreen::DownloadHQCards() {
    using Pemble::Unity::Sideloading::SLAssetState;
    using Pemble::Unity::Sideloading::VuSideloader;
    auto* art = FrontendSeams::catalogueArt().get();
    // Without the catalogue service the "hd" variant is assumed, and the filter below then matches
    // only assets marked "hd".
    const std::string variant = art ? art->cardPackVariant() : "hd";
    Pemble::Unity::VuDebugger::SetLabel("Variant", variant);
    VuLogger::Log("[CharacterManager] Quality variant is " + variant);
    auto* sideloader = VuSideloader::Get();
    if (sideloader == nullptr) return;
    // Passes over empty entries and takes only an exact match of the variant, so assets of other
    // qualities are neither counted nor downloaded.
    const auto ofVariant = [&variant](const auto& context) { return context && context->metaData.variation == variant; };
    std::int64_t bytes = 0;
    int count = 0;
    for (const auto& context : sideloader->GetAssetContexts(SLAssetState::NeedsDownload)) {
        if (!ofVariant(context)) continue;
        ++count;
        // A negative size counts as 0 and so cannot lower the total; the asset itself is still in
        // the count.
        bytes += std::max<std::int64_t>(0, context->metaData.approximateFileSizeBytes);
    }
    EventParamsInfo arguments;
    if (count == 0) {
        // With nothing left to fetch, the popup tells a download in progress from none at all.
        // This check does not look at the variant, so any running download selects the
        // "downloading" text.
        const bool downloading = !sideloader->GetAssetContexts(SLAssetState::Downloading).empty();
        arguments.Set("title", FrontendText::Localize("download_assets_settings_title"));
        arguments.Set("description", FrontendText::Localize(downloading ? "download_assets_settings_downloading" : "download_assets_settings_desc"));
        MainScene::SpawnScreen("ui_simple_okay_popup", arguments);
        return;
    }
    // Bytes to megabytes with two decimals: 5,000,000 bytes are 4.768 MB, which becomes 476.8,
    // rounds to 477 and ends as 4.77.
    const float megabytes = std::round(static_cast<float>(bytes) / 1024.0f / 1024.0f * 100.0f) / 100.0f;
    VuLogger::LogError("UI", "[CharacterManager] Assets that need to be downloaded: " + std::to_string(count) + " total MB:" +
                                 Hexling::Core::FormatNumber(megabytes, ""));
    arguments.Set("title", FrontendText::Localize("download_assets_prompt_title"));
    arguments.Set("description", FrontendText::Localize("download_assets_prompt_desc", {{"megabytes", static_cast<double>(megabytes)}}));
    auto handle = MainScene::SpawnScreen("ui_simple_yesno_popup", arguments);
    // Without a dialog there is no consent, so nothing is downloaded.
    if (!handle) return;
    // Runs when the dialog closes, long after this method has returned. It therefore holds the
    // variant by value and builds its own filter, since the outer one refers to a local variable
    // that is gone by then.
    handle->AddOnDespawned([variant](Pemble::Unity::UI::VuUIHandleBase& dead) {
        const auto ofVariant = [&variant](const auto& context) { return context && context->metaData.variation == variant; };
        auto* dialog = dynamic_cast<Pemble::Unity::UI::VuUISimpleYesNo*>(dead.entity());
        auto* loader = VuSideloader::Get();
        // The download starts only on a yes. The sideloader is looked up again because it may no
        // longer exist when the dialog closes.
        if (dialog == nullptr || !dialog->result || loader == nullptr) return;
        // Only what still needs it: some may have started elsewhere while the question was open.
        for (const auto& context : loader->GetAssetContexts(SLAssetState::NeedsDownload)) {
            if (!ofVariant(context)) continue;
            VuLogger::Log("UI", "Starting download of " + context->id.ToString());
            loader->StartOptionalDownload(context);
        }
    });
}

// ---- event badge ----

void MainBaseScreen::ShowEventBadge() {
    // Hidden and inactive until the icon is ready. Clearing eventActive also stops LateUpdate from
    // showing the badge while the atlas loads.
    SetActive(eventNotification, false);
    eventActive = false;
    auto* modifiers = ModifierManager::Get();
    const auto event = modifiers ? modifiers->GetValidTimeEvent() : nullptr;
    // The bundle manager is checked here because LoadEventBadge uses it without a test of its own.
    if (!event || !Pemble::Unity::VuAssetBundleManager::Get()) return;
    StartCoroutine(LoadEventBadge(event->iconID), "MainBaseScreen.EventBadge");
}

// The icon's name is taken by value: the routine is suspended while the bundle loads, and a
// reference into the event could be dead when it resumes.
Engine::Routine MainBaseScreen::LoadEventBadge(std::string iconID) {
    auto bundles = Pemble::Unity::VuAssetBundleManager::Get();
    std::shared_ptr<Pemble::Unity::VuManagedAssetBundle> managed;
    // The callback writes into a local of this routine. The local lives in the coroutine's frame
    // and so survives the wait; it is read only after the yield below.
    auto request = bundles->GetManagedAssetBundleAsync(EVENT_ATLAS, [&managed](std::shared_ptr<Pemble::Unity::VuManagedAssetBundle> loaded) {
        managed = std::move(loaded);
    }, true, true);
    Engine::YieldInstruction loading(std::move(request));
    co_yield loading;
    if (!managed || !managed->IsLoaded()) {
        VuLogger::LogWarning("UI", "[MainBaseScreen] The event atlas did not load; the event badge stays hidden");
        co_return;
    }
    const auto sprite = EventIcon(*managed, iconID);
    if (!sprite) co_return;
    // Resolved after the wait, because the badge may have been destroyed while the bundle was
    // loading.
    auto* badge = eventNotification.Get();
    if (badge == nullptr) co_return;
    if (auto* image = badge->GetComponent<Engine::UI::Image>()) image->setSprite(sprite);
    badge->SetActive(true);
    // Set last, once icon and badge are in place. From here on LateUpdate decides whether the
    // badge is visible.
    eventActive = true;
}

std::shared_ptr<Engine::Sprite> MainBaseScreen::EventIcon(Pemble::Unity::VuManagedAssetBundle& bundle, const std::string& iconID) {
    // The sheet is a picture with its sidecar beside it in the bundle.
    const auto picture = bundle.LoadAsset(EVENT_ATLAS);
    // The sidecar is found by name, the sheet's name plus the extension:
    // "eventatlas.sprites.json".
    const auto sidecar = bundle.LoadAsset(std::string(EVENT_ATLAS) + std::string(Engine::SpriteAtlas::kSidecarExtension));
    std::string error;
    // The span only views the picture's bytes, so the picture must stay alive during the call. The
    // error text is filled by this step alone, which is why the warning below adds it only when it
    // is not empty.
    const auto texture = picture ? Engine::Texture::LoadFromMemory(std::span<const std::uint8_t>(
                                       reinterpret_cast<const std::uint8_t*>(picture->bytes.data()), picture->bytes.size()), &error)
                                 : nullptr;
    // Exceptions are switched off in this parse: broken JSON gives a discarded value instead of a
    // throw out of the coroutine.
    const auto sidecarJson = sidecar ? nlohmann::json::parse(sidecar->bytes, nullptr, false) : nlohmann::json();
    const auto atlas = texture ? Engine::SpriteAtlas::FromSidecar(EVENT_ATLAS, texture, sidecarJson) : nullptr;
    // Any missing piece, be it picture, texture, atlas or icon, ends as a null sprite, so the one
    // warning below serves all these cases.
    auto sprite = atlas ? atlas->GetSprite(iconID) : nullptr;
    if (!sprite) {
        VuLogger::LogWarning("UI", "[MainBaseScreen] The event atlas has no icon \"" + iconID + "\"" + (error.empty() ? "" : " (" + error + ")") +
                                       "; the event badge stays hidden");
    }
    return sprite;
}

void MainBaseScreen::Quit() {
    // The event goes out before the quit request, so listeners hear of it while the application is
    // still running.
    VuEvents::DispatchEvent(EVENT_USER_REQUESTED_APP_QUIT);
    Engine::Application::Quit();
}

bool MainBaseScreen::OnBackButtonPressed() {
    // If the platform cannot be determined, the name matches nothing in the list and the back key
    // is not used for quitting.
    const auto platform = Hexling::Core::VuPlatformConstants::GetCurrentPlatform(true).value_or("");
    const bool platformQuits = platform == "Android" || platform == "Editor" || platform == "macOS" || platform == "Windows" || platform == "Linux";
    auto table = Pemble::Core::VuStaticVariables::instance();
    // Needs both a listed platform and the setting. False tells the caller that no question was
    // asked; true is returned only once the dialog has been spawned.
    if (!platformQuits || !table || !table->GetBool("allowBackActionToQuitGame")) return false;
    EventParamsInfo arguments;
    arguments.Set("title", FrontendText::Localize("quit_game_title"));
    arguments.Set("description", FrontendText::Localize("quit_game_description"));
    auto handle = MainScene::SpawnScreen("ui_simple_yesno_popup", arguments);
    if (!handle) return false;
    // The answer starts as yes: only the dialog's no button keeps the game running; closing it
    // any other way (its back action) ends the game.
    if (auto* dialog = dynamic_cast<Pemble::Unity::UI::VuUISimpleYesNo*>(handle->entity())) dialog->result = true;
    // A reference is kept instead of the bare pointer, because this screen may be destroyed while
    // the question is open. Get() then gives null and the callback does nothing.
    const Engine::Ref<Engine::Component> self(this);
    handle->AddOnDespawned([self](Pemble::Unity::UI::VuUIHandleBase& dead) {
        auto* dialog = dynamic_cast<Pemble::Unity::UI::VuUISimpleYesNo*>(dead.entity());
        auto* screen = static_cast<MainBaseScreen*>(self.Get());
        if (dialog && dialog->result && screen) screen->Quit();
    });
    return true;
}

// ---- called by other screens ----

void MainBaseScreen::SetBackgroundImage(const std::shared_ptr<Engine::Sprite>& sprite) {
    // Counts one more user of the secondary background, and Update fades it in from the first. A
    // null sprite keeps the current picture but still counts. Without the image nothing is
    // counted.
    auto* image = background.Get();
    if (image == nullptr) return;
    if (sprite) image->setSprite(sprite);
    ++secondaryBackgroundRefCount;
}

// Takes back one SetBackgroundImage. The sprite stays in place, so the picture remains visible
// while Update fades it out after the last user has left.
void MainBaseScreen::ResetBackgroundImage() { --secondaryBackgroundRefCount; }
// Drops every user at once, however many SetBackgroundImage calls are still open.
void MainBaseScreen::SetDefaultImage() { secondaryBackgroundRefCount = 0; }

void MainBaseScreen::ActivateDeckSelectionButton() {
    auto profile = PlayerInfo::Get();
    // A choice needs at least two decks as well as a deck slot; with a single deck the button
    // stays hidden.
    SetActive(deckSelectButton, profile && profile->amountOfDeckSlots >= 1 && profile->decks.size() > 1);
}

void MainBaseScreen::DeactivateDeckSelectionButton() { SetActive(deckSelectButton, false); }

// ---- top bar ----

void MainBaseScreen::UpdateEnergy() {
    // The energy service has precedence; without it the four values come from the wallet.
    auto* energy = FrontendSeams::energy().get();
    const double maxEnergy = energy ? energy->maxEnergy() : WalletOf(CurrencyType::MaxEnergy);
    const double curEnergy = energy ? energy->currentEnergy() : WalletOf(CurrencyType::Energy);
    const double maxPvp = energy ? energy->maxPvpEnergy() : WalletOf(CurrencyType::MaxPVPEnergy);
    const double curPvp = energy ? energy->currentPvpEnergy() : WalletOf(CurrencyType::PVPEnergy);
    // The map serves both the localized texts, which receive it whole, and the gauges below, so
    // its keys must match the names the texts use.
    numbers["maxEnergy"] = maxEnergy - Delayed(CurrencyType::MaxEnergy);
    numbers["curEnergy"] = curEnergy - Delayed(CurrencyType::Energy);
    numbers["maxPvpEnergy"] = maxPvp - Delayed(CurrencyType::MaxPVPEnergy);
    numbers["curPvpEnergy"] = curPvp;
    if (auto* text = energyText.Get()) text->setText(FrontendText::Localize("ui_energy_left_with_max", numbers));
    if (auto* text = pvpEnergyText.Get()) text->setText(FrontendText::Localize("ui_pvp_energy_left_with_max", numbers));
    auto* pvp = FrontendSeams::pvp().get();
    auto profile = PlayerInfo::Get();
    if (pvp && profile) {
        // An empty answer means the number of refills is not known, and the inventory then keeps
        // its amount.
        if (const auto refills = pvp->adWatchPvpEnergyRefills()) profile->SetInventoryAmount("inventory_pvp_energy_refill", *refills);
    }
    // The test on the maximum avoids a division by zero: 3 of 12 fills 0.25, while a maximum of 0
    // shows an empty gauge. The energy gauge below follows the same rule.
    if (auto* fill = pvpFillImage.Get()) fill->setFillAmount(numbers["maxPvpEnergy"] > 0 ? static_cast<float>(numbers["curPvpEnergy"] / numbers["maxPvpEnergy"]) : 0.0f);
    if (auto* fill = energyFillImage.Get()) fill->setFillAmount(numbers["maxEnergy"] > 0 ? static_cast<float>(numbers["curEnergy"] / numbers["maxEnergy"]) : 0.0f);
}

void MainBaseScreen::UpdatePlayerWidget() {
    auto profile = PlayerInfo::Get();
    // Currency still waiting for its reveal is left out: 1500 in the wallet with 300 delayed reads
    // "1200".
    if (auto* text = softCurrencyText.Get()) text->setText(WholeNumber(WalletOf(CurrencyType::Soft) - Delayed(CurrencyType::Soft)));
    if (auto* text = hardCurrencyText.Get()) text->setText(WholeNumber(WalletOf(CurrencyType::Hard) - Delayed(CurrencyType::Hard)));
    if (auto* text = playerNameText.Get()) {
        std::string name = profile ? profile->playerName() : std::string();
        // A profile without a name and a missing profile both get the localized default; the level
        // then reads 1 if there is no profile.
        if (name.empty()) name = FrontendText::Localize("ui_player_default_name");
        text->setText(name + "\n" + FrontendText::Localize("ui_player_level", {{"level", profile ? profile->playerLevel() : 1}}));
    }
}

void MainBaseScreen::UpdateMailNotification() {
    auto profile = PlayerInfo::Get();
    auto* mail = FrontendSeams::mailAndOffers().get();
    const int unread = mail ? mail->unreadMailCount() : 0;
    // Unread mail is only one reason: an unseen calendar or newly fuseable fragments light the
    // badge with no mail at all. While the screen is locked none of them does.
    const bool show = Unlocked("MailAndInventoryScreen") && (unread > 0 || (profile && (!profile->hasSeenCalendar || !profile->hasSeenNewFuseableFragments)));
    SetActive(mailNotification, show);
    if (auto* icon = inventoryIcon.Get()) {
        // The order of these writes sets the priority. The calendar comes last and replaces the
        // mail icon, so 2 unread mails with an unseen calendar show the calendar. Unread mail
        // without a mail sprite falls back to the inventory icon.
        if (unread > 0 && mailSprite) icon->setSprite(mailSprite);
        else if (inventorySprite) icon->setSprite(inventorySprite);
        if (profile && !profile->hasSeenCalendar && calendarSprite) icon->setSprite(calendarSprite);
    }
}

void MainBaseScreen::NewFragmentInInventory(const VuReward& reward) {
    auto profile = PlayerInfo::Get();
    // The fragment is expected to be in the profile already, as its total is compared: at 19 the
    // flag is left alone, at 20 or more it is cleared and the mail badge lights up.
    if (profile && reward.Category == "GachaponFragment" && profile->GetAmountFragmentsForGachapon(reward.Item) >= 20)
        profile->hasSeenNewFuseableFragments = false;
    UpdateMailNotification();
}

void MainBaseScreen::RefreshQuestNotification() {
    auto* campaign = FrontendSeams::campaign().get();
    // Without the campaign service the badge keeps its present state.
    if (!campaign) return;
    SetActive(questNotification, campaign->HasQuestWithNewSubQuests());
}

void MainBaseScreen::RefreshTabs() {
    auto manager = VuUIManager::Get();
    for (auto& tab : tabs) {
        auto* image = tab.image.Get();
        if (image == nullptr) continue;
        // One visible screen is enough to light a tab. With ids A and B and only B visible, A
        // first sets the inactive sprite, then B sets the active one and the loop stops. Without
        // the break a later id could switch the tab off again.
        for (const auto& id : tab.uiEntity) {
            if (id.empty()) continue;
            auto handle = manager ? manager->GetHandleForID(id) : nullptr;
            // Being spawned is not enough: a screen that is still loading or is hidden leaves its
            // tab unlit.
            if (handle && handle->isAlive() && handle->state() == UIResourceState::Visible) {
                if (tabActiveSprite) image->setSprite(tabActiveSprite);
                break;
            }
            if (tabInactiveSprite) image->setSprite(tabInactiveSprite);
        }
    }
}

void MainBaseScreen::RefreshWhichWalletsAreVisible() {
    auto manager = VuUIManager::Get();
    auto* layer = manager ? dynamic_cast<Pemble::Unity::UI::VuUILayer*>(manager->GetResource("ui://Fullscreen/Screens.layer")) : nullptr;
    CurrencyType preferred = CurrencyType::Energy;
    if (layer != nullptr) {
        const auto entities = layer->entities();
        // Goes through the layer from the last entry to the first and stops at the first screen
        // that asks for something other than Energy. If the deck options come after the versus
        // screen in the list, Upgrade wins. Without a layer Energy stays.
        for (auto it = entities.rbegin(); it != entities.rend() && preferred == CurrencyType::Energy; ++it) {
            const std::string id = (*it)->id();
            if (id == "ui_versus_screen") {
                auto* mail = FrontendSeams::mailAndOffers().get();
                preferred = mail && mail->versusScreenCurrentTab() == "Shop" ? CurrencyType::PVP : CurrencyType::PVPEnergy;
            } else if (id == "ui_deck_options_screen") {
                preferred = CurrencyType::Upgrade;
            } else if (id == "ui_mail_and_inventory_screen" || id == "ui_shop_screen") {
                // Returns without touching the wallets, so one chosen earlier, for instance
                // through EVENT_SHOW_PREFERRED_WALLET, remains on show.
                return;
            }
        }
    }
    ShowPreferredWallet(preferred);
}

void MainBaseScreen::ShowPreferredWallet(CurrencyType currency) {
    // At most one of the four wallets is visible afterwards; a currency without a wallet here
    // hides them all.
    shownWallet = currency;
    SetActive(pvpEnergyWallet, currency == CurrencyType::PVPEnergy);
    SetActive(energyWallet, currency == CurrencyType::Energy);
    SetActive(upgradeCurrencyWallet, currency == CurrencyType::Upgrade);
    SetActive(pvpCurrencyWallet, currency == CurrencyType::PVP);
}

// ---- backend answers ----

namespace {

// The reveal of rewards already granted (the ranking client grants a season's rewards when its
// answer arrives), queued for a quiet main menu with the wallet display held until it is done.
void QueueRewardReveal(int priority, const std::vector<VuReward>& rewards, const std::string& headerKey, bool isPvpBox) {
    RewardManager::EnqueueRewardsPopup(RewardManager::ConstructDelayedRewardsPopup(
        priority, &rewards, false, true, FrontendText::Localize(headerKey), std::nullopt, {}, {}, -1, isPvpBox, true));
}

}  // namespace

void MainBaseScreen::SpawnSeasonRewards(const std::vector<VuReward>& leaderboardRewards, const std::vector<VuReward>& leagueRewards) {
    // Each list that is not empty becomes a reveal of its own with its own header, so a player
    // with both kinds of reward gets two popups.
    if (!leaderboardRewards.empty()) QueueRewardReveal(100, leaderboardRewards, "season_leaderboard_reward_header", false);   // eosLeaderboardReward
    if (!leagueRewards.empty()) QueueRewardReveal(99, leagueRewards, "season_reward_header", true);                          // eosLeagueReward
}

void MainBaseScreen::ShowDailyReward(const std::vector<std::string>& calendarIDs) {
    // The ids serve only as a sign that something can be claimed; they are not passed on to the
    // popup.
    if (calendarIDs.empty() || !Unlocked("MailAndInventoryScreen")) return;
    auto profile = PlayerInfo::Get();
    if (!profile) return;
    DelayedMainMenuPopupInfo record;
    record.priority = 501;   // dailyScreen
    // Captures nothing, so it can run after this screen is gone. Since it waits in the queue, it
    // tests again whether the screen is open or available before closing the others.
    record.callback = [] {
        if (!MainScene::IsOpen("ui_mail_and_inventory_screen") && MainScene::IsScreenAvailable("ui_mail_and_inventory_screen")) {
            MainScene::CloseCategory("MainMenuScreen");
            MainScene::CloseCategory("DismissablePopup");
            EventParamsInfo arguments;
            arguments.Set("startingTab", 2);
            MainScene::SpawnScreen("ui_mail_and_inventory_screen", arguments);
        }
        // Stands outside the test above, so the calendar also counts as seen when the screen was
        // already open or not available. The flag must be set before the event, because
        // UpdateMailNotification reads it in answer.
        if (auto p = PlayerInfo::Get()) p->hasSeenCalendar = true;
        VuEvents::DispatchEvent("calendarOpened");
    };
    profile->delayedPopupQueue.Enqueue(std::move(record));
}

}  // namespace Zeph
