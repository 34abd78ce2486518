// The settings popup, the language choice, the credits and the resolution manager.
//   Opening      the controller, the panels, the login and notification listeners, the actions
//   Actions      restore, odds, credits, language, card art, the others by name
//   Closing      the notification report
//   Language     flags, the switch, the flag widget
//   Resolution   the window's size
#include "platform/ui/SettingsPopup.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "campaign/ui/CampaignUiSeams.h"
#include "content/sideloader/VuSideloader.h"
#include "core/base/HashedString.h"
#include "core/base/TextFormat.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/settings/VuPlatformConstants.h"
#include "engine/frame/Time.h"
#include "engine/platform/Screen.h"
#include "engine/ui/controls/Dropdown.h"
#include "platform/ui/SupportPopups.h"
#include "profile/PlayerInfo.h"
#include "rewards/ui/UiTools.h"
#include "shop/store/VuPurchaseManager.h"
#include "ui/localization/VuLocalizationManager.h"
#include "ui/manager/VuUIManager.h"
#include "ui/manager/VuUISimpleDialogs.h"
#include "ui/widgets/VuRenderTools.h"

namespace Zeph {

namespace UT = UiTools;
using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
using Hexling::Unity::Settings::SimpleSettingsAction;
using Hexling::Unity::Settings::VuSettingsController;
using Pemble::Unity::UI::VuUIManager;

namespace {

// Without a UI manager no screen counts as registered, so BindActions then hides the rows that
// need one.
bool Registered(const std::string& id) {
    auto manager = VuUIManager::Get();
    if (!manager) return false;
    const auto all = manager->registeredEntities();
    return std::any_of(all.begin(), all.end(), [&id](const auto& data) { return data.id == id; });
}

// The card art's quality variant of this device; desktops take the best.
std::string QualityVariant() {
    // The comparison is exact, and a platform that cannot be named also ends up with "hd".
    const auto platform = Hexling::Core::VuPlatformConstants::GetCurrentPlatform(false).value_or("");
    return platform == "Android" || platform == "iOS" ? std::string("sd") : std::string("hd");
}

// Maps an action name to the screen it opens. An empty value marks an action that is known but has
// no single screen to check for; it needs its own branch in RunAction, or RunAction returns false
// for it.
const std::map<std::string, std::string>& Destinations() {
    static const std::map<std::string, std::string> destinations = {
        {"RestorePurchases", ""},
        {"ShowPackOdds", "ui_gachapon_odds_popup"},
        {"Credits", CreditsPopup::PROTOTYPE_ID},
        {"LanguageSelect", LanguageSelectPopup::PROTOTYPE_ID},
        {"DownloadHQCards", ""},
        {"RateUs", RateUsPopup::PROTOTYPE_ID},
        {"Notifications", "ui_notification_setting_popup"},
        {"ChangeName", "ui_change_name_popup"},
        {"Portrait", "ui_portrait_popup"},
    };
    return destinations;
}

}  // namespace

// The order matters: subscriptions are stored in this order and LateTerminate pairs them with the
// keys by index.
const std::vector<std::string>& SettingsPopup::NotificationKeys() {
    static const std::vector<std::string> keys = {"energyNotificationEnabled",   "eventsNotificationEnabled",  "gameUpdateNotificationEnabled",
                                                  "specialNotificationEnabled", "mailboxNotificationEnabled", "guildsNotificationEnabled"};
    return keys;
}

// ---- opening ----

void SettingsPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    // A controller handed in by the opener wins; the profile's own is the fallback. The panels are
    // given whichever was chosen.
    settingsController = arguments.GetParameter<std::shared_ptr<VuSettingsController>>(ARG_SETTINGS_CONTROLLER, nullptr);
    if (!settingsController) settingsController = VuSettingsController::FromProfile();
    BindActions();
    SetUpResolutionChoice();
    // Each panel gets its controller before the first Refresh, which runs over the same panels.
    for (auto& panel : topLevelPanels)
        if (auto* p = panel.Get()) p->Initialize(settingsController);
    Refresh();
    // A change of login can alter what the panels show, so each of these events redraws them while
    // the popup is open.
    for (const char* event : {"PlayFabIDChanged", "PlayFabUnableToLinkOrLogin", "PlayFabAuthenticationErrorOccured", "PlayFabAuthenticationSourceLinked",
                              "PlayFabReconnectedAccount"})
        VuEvents::RegisterEventListener(event, *this, [this] { Refresh(); });
    // A new notification token counts as a changed setting, so it is reported on closing like a
    // flipped switch.
    VuEvents::RegisterEventListener("notificationTokenChanged", *this, [this] { didNotificationSettingsChange = true; });
    // The subscriptions go to the cloud settings of the profile's controller, even when the panels
    // were given another controller through the arguments.
    auto profileController = VuSettingsController::FromProfile();
    if (profileController && profileController->cloudSettings) {
        // The callbacks hold a weak pointer to the popup's life flag and test it before touching
        // the popup. LateTerminate sets the flag to false, so a late change is dropped whether the
        // popup is destroyed or only terminated.
        const std::weak_ptr<bool> alive = m_alive;
        for (const auto& key : NotificationKeys()) {
            const Hexling::Core::HashedString hashed(key);
            const auto id = profileController->cloudSettings->SubscribeToValueChanges(hashed, [this, alive](const auto& changed, const auto& value) {
                const auto live = alive.lock();
                if (!live || !*live) return;
                // A value that is missing or not a bool is passed on as off.
                const bool on = value && std::holds_alternative<bool>(*value) ? std::get<bool>(*value) : false;
                OnNotificationSettingChanged(changed, on);
            });
            // The table is stored with the id, so the later unsubscribe goes to the table that was
            // subscribed to, even if the profile has changed by then.
            m_notificationSubscriptions.emplace_back(profileController->cloudSettings, id);
        }
    }
}

// Walks the action rows below the popup, inactive ones included, and either hides a row, leaves it
// alone or connects it to RunAction. "Notifications", for example, needs
// "ui_notification_setting_popup" to be registered, while "RestorePurchases" has an empty
// destination and skips that test.
void SettingsPopup::BindActions() {
    auto* root = gameObject();
    if (root == nullptr) return;
    for (auto* row : root->GetComponentsInChildren<SimpleSettingsAction>(Engine::FindInactive::Include)) {
        const auto destination = ActionDestination(row->actionName);
        if (!destination) continue;   // bound by someone else
        // A row whose screen this build lacks leads nowhere: it is hidden.
        if (!destination->empty() && !Registered(*destination)) {
            row->supportedPlatforms = {};
            if (auto* object = row->gameObject()) object->SetActive(false);
            continue;
        }
        // The name is copied into the listener, so a later change to the row does not alter what a
        // press runs.
        const std::string name = row->actionName;
        row->action.AddListener([this, name] { RunAction(name); });
    }
}

// Three answers are possible: nullopt for an unknown action, an empty string for a known one
// without a screen to check, and otherwise the prototype id. Callers must tell the first two
// apart, since only the first means the row belongs to someone else.
std::optional<std::string> SettingsPopup::ActionDestination(const std::string& actionName) {
    const auto it = Destinations().find(actionName);
    if (it == Destinations().end()) return std::nullopt;
    return it->second;
}

// Actions with their own method are matched first; the rest open their screen by name, as "RateUs"
// does through the last lookup. The result says whether the name was recognized, not whether a
// screen appeared: it is true even when SpawnIfRegistered finds nothing to open.
bool SettingsPopup::RunAction(const std::string& actionName) {
    if (actionName == "RestorePurchases") RestorePurchases();
    else if (actionName == "ShowPackOdds") ShowPackOdds();
    else if (actionName == "Credits") Credits();
    else if (actionName == "LanguageSelect") LanguageSelect();
    else if (actionName == "DownloadHQCards") DownloadHQCards();
    else if (const auto destination = ActionDestination(actionName); destination && !destination->empty()) SpawnIfRegistered(destination->c_str());
    else return false;
    return true;
}

void SettingsPopup::SpawnIfRegistered(const char* prototypeID) {
    auto manager = VuUIManager::Get();
    if (!manager) return;
    // Checked again here because these actions can be run without passing through BindActions,
    // which hides the rows of absent screens.
    if (!Registered(prototypeID)) {
        VuLogger::LogWarning("UI", std::string("[SettingsPopup] The screen \"") + prototypeID + "\" is not in this build");
        return;
    }
    manager->Spawn(prototypeID);
}

void SettingsPopup::Refresh() {
    for (auto& panel : topLevelPanels)
        if (auto* p = panel.Get()) p->Refresh();
}

// ---- actions ----

void SettingsPopup::RestorePurchases() {
    auto manager = VuUIManager::Get();
    EventParamsInfo waitArguments;
    waitArguments.Set("titleLocalizationKey", std::string("settings_restoring_title"));
    waitArguments.Set("descriptionLocalizationKey", std::string("settings_restoring_desc"));
    auto wait = manager ? manager->Spawn("ui_simple_wait_popup", waitArguments) : nullptr;
    // One answer is shared by the store's callback and the time-out. Whichever comes first sets
    // it, and the later one returns at once, so the failure dialog cannot appear twice.
    struct Answer {
        bool given = false;
    };
    auto answer = std::make_shared<Answer>();
    // Captures the wait popup's handle and the shared answer but not the settings popup, so the
    // result can still be handled after the settings have been closed.
    auto finish = [wait, answer](bool successful) {
        if (answer->given) return;
        answer->given = true;
        auto ui = VuUIManager::Get();
        // The wait popup may be gone already, or may never have been opened without a manager,
        // hence the test before despawning it.
        if (ui && wait && wait->isAlive()) ui->DespawnHandle(wait);
        if (successful || !ui) return;
        // A restore that failed says so; the player may try again.
        EventParamsInfo failed;
        failed.Set("titleLocalizationKey", std::string("settings_restore_failed_title"));
        failed.Set("descriptionLocalizationKey", std::string("settings_restore_failed_desc"));
        ui->Spawn("ui_simple_okay_popup", failed);
    };
    auto purchases = Hexling::Unity::Store::VuPurchaseManager::Get();
    auto store = purchases ? purchases->iapStore() : nullptr;
    // Without a store the request fails right away: the wait popup is closed and the failure
    // dialog shown, with no time-out started.
    if (!store) {
        finish(false);
        return;
    }
    // The store answers once; a store that stays silent counts as failed after the time-out.
    StartCoroutine(
        [](std::shared_ptr<Answer> given, std::function<void(bool)> done) -> Engine::Routine {
            // The answer and the callback come in as parameters, not captures. Parameters are
            // copied into the coroutine's frame, while captures would live in the temporary
            // lambda, which is gone by the time the wait ends.
            auto wait = Engine::WaitForSecondsRealtime(RESTORE_TIMEOUT_SECONDS);
            co_yield wait;
            if (!given->given) done(false);
        }(answer, finish),
        "SettingsPopup.RestoreTimeout");
    // Called last, so that even a store that answers within this call finds the wait popup and the
    // time-out in place.
    store->RestorePurchases(finish);
}

void SettingsPopup::ShowPackOdds() { SpawnIfRegistered("ui_gachapon_odds_popup"); }
void SettingsPopup::Credits() { SpawnIfRegistered(CreditsPopup::PROTOTYPE_ID); }
void SettingsPopup::LanguageSelect() { SpawnIfRegistered(LanguageSelectPopup::PROTOTYPE_ID); }
// The index is a position in the manager's resolutionValues, which is also the dropdown's order.
// An index outside the list is refused by SetResolution and the window stays as it is.
void SettingsPopup::SetNewResolution(int resolutionIndex) {
    auto* manager = ResolutionManager::Instance;
    if (manager == nullptr) return;
    if (manager->resolutionValues.empty()) manager->InitResolutions();
    manager->SetResolution(resolutionIndex);
}

// The resolution row: where the game has a window, its choices in the dropdown, the window's
// own one shown; elsewhere the row is hidden.
void SettingsPopup::SetUpResolutionChoice() {
    auto* row = ResolutionDropdown.Get();
    if (row == nullptr) return;
    if (!Engine::Screen::hasWindow()) {
        row->SetActive(false);
        return;
    }
    // The first popup that needs a manager adds one to its own object. Instance is set in the
    // manager's Awake, so it is read again afterwards, and the row is left as it is if there is
    // still none.
    if (ResolutionManager::Instance == nullptr && gameObject() != nullptr) gameObject()->AddComponent<ResolutionManager>();
    auto* manager = ResolutionManager::Instance;
    auto* dropdown = row->GetComponentInChildren<Engine::UI::Dropdown>();
    if (manager == nullptr || dropdown == nullptr) return;
    manager->InitResolutions();
    std::vector<std::string> shown;
    // One text per entry, in the same order and with none skipped, since the chosen dropdown index
    // is used directly as an index into resolutionValues.
    for (const auto& value : manager->resolutionValues)
        shown.push_back(value.fullscreen ? UT::Translate("settings_full_screen") : value.resolutionKey);
    dropdown->ClearOptions();
    dropdown->AddOptions(shown);
    // An unlisted window size gives -1, which is raised to 0 and shows the first entry. Setting
    // the value without notification keeps merely opening the settings from resizing the window.
    dropdown->SetValueWithoutNotify(std::max(0, manager->GetCurrentResolutionIndex()));
    initialResolution = false;
    const std::weak_ptr<bool> alive = m_alive;
    dropdown->onValueChanged.AddListener([this, alive](int index) {
        if (const auto live = alive.lock(); live && *live) SetNewResolution(index);
    });
}

void SettingsPopup::DownloadHQCards() {
    using Pemble::Unity::Sideloading::SLAssetState;
    using Pemble::Unity::Sideloading::VuSideloader;
    // Counts and sums what is still to be fetched for this device's variant. With nothing to fetch
    // it shows a plain notice; otherwise it asks with the size in megabytes and starts the
    // downloads after a yes.
    const std::string variant = QualityVariant();
    VuLogger::Log("[CharacterManager] Quality variant is " + variant);
    auto* sideloader = VuSideloader::Get();
    auto manager = VuUIManager::Get();
    if (sideloader == nullptr || !manager) return;
    std::int64_t bytes = 0;
    int count = 0;
    for (const auto& context : sideloader->GetAssetContexts(SLAssetState::NeedsDownload)) {
        if (!context || context->metaData.variation != variant) continue;
        ++count;
        // A negative size adds 0, so one bad entry cannot lower the total; the file is still
        // counted. The sum is kept in 64 bits, as many files together can pass the range of an
        // int.
        bytes += std::max<std::int64_t>(0, context->metaData.approximateFileSizeBytes);
    }
    EventParamsInfo arguments;
    if (count == 0) {
        // Nothing left to request can mean that downloads are under way, and the text says which.
        // Downloads of either variant count here, not just this device's.
        const bool downloading = !sideloader->GetAssetContexts(SLAssetState::Downloading).empty();
        arguments.Set("title", UT::Translate("download_assets_settings_title"));
        arguments.Set("description", UT::Translate(downloading ? "download_assets_settings_downloading" : "download_assets_settings_desc"));
        manager->Spawn("ui_simple_okay_popup", arguments);
        return;
    }
    // Bytes become megabytes rounded to two decimals: 5,500,000 bytes are about 5.245, times 100
    // is rounded to 525, and the dialog shows 5.25.
    const float megabytes = std::round(static_cast<float>(bytes) * (1.0f / 1024.0f) * (1.0f / 1024.0f) * 100.0f) / 100.0f;
    // A note about what is offered, not an error.
    VuLogger::Log("Content", "[CharacterManager] Assets that need to be downloaded: " + std::to_string(count) + " total MB:" +
                                 Hexling::Core::FormatNumber(megabytes, ""));
    arguments.Set("title", UT::Translate("download_assets_prompt_title"));
    arguments.Set("description", UT::Translate("download_assets_prompt_desc", {}, {{"megabytes", static_cast<double>(megabytes)}}));
    auto handle = manager->Spawn("ui_simple_yesno_popup", arguments);
    if (!handle) return;
    // Captures only the variant, so the player's answer still counts when the settings popup was
    // closed before the dialog.
    handle->AddOnDespawned([variant](Pemble::Unity::UI::VuUIHandleBase& dead) {
        auto* dialog = dynamic_cast<Pemble::Unity::UI::VuUISimpleYesNo*>(dead.entity());
        auto* loader = VuSideloader::Get();
        // A dialog that was closed without a yes, or an entity of another type, starts nothing.
        if (dialog == nullptr || !dialog->result || loader == nullptr) return;
        // The list is asked for again because files may have changed state while the dialog was
        // open; one already downloading by now is not requested a second time.
        for (const auto& context : loader->GetAssetContexts(SLAssetState::NeedsDownload)) {
            if (!context || context->metaData.variation != variant) continue;
            loader->StartOptionalDownload(context);
            VuLogger::Log("Content", "Starting download of " + context->metaData.id.value_or(""));
        }
    });
}

// Neither the key nor the value matters. A switch turned off and on again still counts as a
// change.
void SettingsPopup::OnNotificationSettingChanged(const Hexling::Core::HashedString&, bool) { didNotificationSettingsChange = true; }

// ---- closing ----

void SettingsPopup::LateTerminate() {
    *m_alive = false;
    // The life flag is already false at this point, so a setting that changes during the teardown
    // no longer reaches the popup.
    VuUIEntityInstance::LateTerminate();
    // The keys were subscribed in the order of NotificationKeys().
    for (std::size_t i = 0; i < m_notificationSubscriptions.size() && i < NotificationKeys().size(); ++i) {
        // Index i must mean the same key here as in BeginInitialize; otherwise an id would be
        // handed back under the wrong key.
        const auto& [table, id] = m_notificationSubscriptions[i];
        if (table) table->UnsubscribeFromValueChanges(Hexling::Core::HashedString(NotificationKeys()[i]), id);
    }
    m_notificationSubscriptions.clear();
    VuEvents::RemoveListener(*this);
    // Sent once per closing however many switches were flipped, and not at all when nothing
    // changed. The popup's own listeners are removed before this.
    if (didNotificationSettingsChange) VuEvents::DispatchEvent(EVENT_NOTIFICATION_SETTINGS_CHANGED);
}

// ---- language ----

void LanguageSelectPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    // Emptied first, so the list holds only the connections made by this initialization.
    m_clicks.clear();
    for (const auto& entry : languageButtons) {
        if (auto* b = entry.button.Get()) {
            // Each click keeps its own copy of the language id and does not depend on the entry
            // staying in place in languageButtons.
            const std::string id = entry.languageID;
            m_clicks.push_back(b->onClick.Connect([this, id] { SetLanguage(id); }));
        }
    }
    Refresh();
}

void LanguageSelectPopup::Refresh() {
    auto manager = Pemble::Unity::VuLocalizationManager::Get();
    auto localizer = Pemble::Unity::VuLocalizationManager::localizer();
    const std::string current = localizer ? localizer->currentLanguage() : std::string();
    for (auto& entry : languageButtons) {
        auto* image = entry.buttonImage.Get();
        // An entry without an image is passed over completely, so its button's interactable state
        // is not touched either.
        if (image == nullptr) continue;
        const auto& sprite = entry.languageID == current ? entry.activeButtonSprite : entry.inactiveButtonSprite;
        // A missing sprite leaves the picture that is already there.
        if (sprite) image->setSprite(sprite);
        // A language the manager does not have loses its color and its button cannot be pressed.
        // SetLanguage makes the same test for calls that come another way.
        const bool known = manager && manager->HasLanguage(entry.languageID);
        Pemble::Unity::UI::VuImageTools::SetGraphicSaturation(image, known, false);
        if (auto* b = entry.button.Get()) b->SetInteractable(known);
    }
}

void LanguageSelectPopup::SetLanguage(const std::string& languageID) {
    auto manager = Pemble::Unity::VuLocalizationManager::Get();
    if (!manager || !manager->HasLanguage(languageID)) {
        VuLogger::LogError("Localization", "Could not switch to the language \"" + languageID + "\"");
        return;
    }
    // Loaded before the menu is despawned and shown again; in the reverse order the new menu would
    // be built from the old texts.
    manager->LoadLanguage(languageID);
    // The main menu is built again in the new language.
    if (auto ui = VuUIManager::Get()) ui->DespawnCategory("MainMenuScreen");
    if (auto* scene = CampaignUiSeams::mainScene().get()) scene->ShowMainMenu();
    // Moves the active sprite to the new language's button, as this popup stays open.
    Refresh();
    VuLogger::Log("Localization", "Switching to language \"" + languageID + "\"");
}

void LanguageWidget::Awake() {
    VuBaseMonoBehaviour::Awake();
    // Listens first and then refreshes once, so the flag is right from the start and follows each
    // later switch.
    VuEvents::RegisterEventListener(Pemble::Unity::VuLocalizationManager::LANGUAGE_CHANGED, *this, [this] { Refresh(); });
    Refresh();
}

void LanguageWidget::OnDestroy() {
    // The listener holds a plain pointer to this widget, so it must be removed before the widget
    // is gone.
    VuEvents::RemoveListener(*this);
    VuBaseMonoBehaviour::OnDestroy();
}

void LanguageWidget::Refresh() {
    // The sprite's name is itself a localized text, so each language names its own flag under
    // "language_flag". If the key or the sprite is missing, the flag shown so far remains.
    if (!languageFlag.Get() || !UT::HasKey("language_flag")) return;
    if (auto sprite = UT::LoadSprite(UT::Translate("language_flag"))) languageFlag->setSprite(sprite);
}

// ---- resolution ----

void ResolutionManager::Awake() {
    VuBaseMonoBehaviour::Awake();
    // The manager that woke last is the one in use. OnDestroy therefore clears Instance only if it
    // still points at itself, so an older manager cannot remove a newer one.
    Instance = this;
}

void ResolutionManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;   // never left pointing at a manager that is gone
    VuBaseMonoBehaviour::OnDestroy();
}

// Returns the position in resolutionValues of the mode now in use, or -1 when none matches, as
// after the window was dragged to a size not in the list.
int ResolutionManager::GetCurrentResolutionIndex() const {
    // The window's pixels where there is a window; the screen's otherwise.
    const bool window = Engine::Screen::hasWindow();
    const auto mode = window ? Engine::Screen::windowMode() : Engine::Screen::WindowMode{Engine::Screen::width(), Engine::Screen::height(), false};
    for (std::size_t i = 0; i < resolutionValues.size(); ++i) {
        const auto& value = resolutionValues[i];
        if (value.fullscreen != mode.fullScreen) continue;
        // The full screen entry matches by its flag alone, whatever size the window reports; a
        // windowed entry needs both sides to be equal.
        if (value.fullscreen || (static_cast<int>(value.resolutionValues.x) == mode.width && static_cast<int>(value.resolutionValues.y) == mode.height))
            return static_cast<int>(i);
    }
    return -1;
}

// Rebuilds the three lists from nothing, so it can be called again after the window or desktop has
// changed. Without a window it leaves them empty and done false.
void ResolutionManager::InitResolutions() {
    resolutionValues.clear();
    WindowedResolutions.clear();
    FullscreenResolutions.clear();
    done = false;
    if (!Engine::Screen::hasWindow()) return;
    const auto desktop = Engine::Screen::desktopSize();
    DisplayResolution = {static_cast<float>(desktop.width), static_cast<float>(desktop.height)};
    // The game's own shape (its screen's pixels) at sizes that fit the desktop, and the window's
    // size as it is when it is none of them (the size it opened at, or was dragged to).
    const float gameWidth = static_cast<float>(Engine::Screen::width()), gameHeight = static_cast<float>(Engine::Screen::height());
    // A game height of 0 would divide by zero, so the previous target ratio is kept in that case.
    WindowedAspectRatio = TargetAspectRatio = gameHeight > 0 ? gameWidth / gameHeight : TargetAspectRatio;
    std::vector<Engine::Vector2> sizes;
    // Both sides must fit the desktop. A 1920x1080 game on a 1600x900 desktop offers 480x270,
    // 640x360, 960x540, 1280x720 and 1440x810; the full 1920x1080 is dropped.
    for (const float scale : {0.25f, 1.0f / 3.0f, 0.5f, 2.0f / 3.0f, 0.75f, 1.0f}) {
        const Engine::Vector2 size{std::round(gameWidth * scale), std::round(gameHeight * scale)};
        if (size.x <= static_cast<float>(desktop.width) && size.y <= static_cast<float>(desktop.height)) sizes.push_back(size);
    }
    const auto now = Engine::Screen::windowMode();
    const Engine::Vector2 current{static_cast<float>(now.width), static_cast<float>(now.height)};
    if (!now.fullScreen && now.width > 0 && std::none_of(sizes.begin(), sizes.end(), [&](const Engine::Vector2& s) { return s.x == current.x && s.y == current.y; }))
        sizes.push_back(current);
    // Sorted by area, smallest first. ToggleFullscreen relies on this when it takes the last
    // windowed size as the largest.
    std::sort(sizes.begin(), sizes.end(), [](const Engine::Vector2& a, const Engine::Vector2& b) { return a.x * a.y < b.x * b.y; });
    for (const auto& size : sizes) {
        WindowedResolutions.push_back(size);
        resolutionValues.push_back({std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)), size, false, "windowed"});
    }
    FullscreenResolutions.push_back(DisplayResolution);
    // Full screen is added after the sorted sizes, so it is the last choice in the list and
    // present even when no windowed size fits.
    resolutionValues.push_back({"fullscreen", DisplayResolution, true, "fullscreen"});
    done = true;
}

// The other overloads end here. False means the window refused the mode, and the refusal is
// logged.
bool ResolutionManager::SetResolution(int width, int height, bool fullscreen) {
    if (!Engine::Screen::SetWindowMode({width, height, fullscreen})) {
        VuLogger::LogWarning("[ResolutionManager] The window did not take " + std::to_string(width) + "x" + std::to_string(height) +
                             (fullscreen ? " (full screen)" : ""));
        return false;
    }
    // The mode is read back after the change, so the log gives the size the window really has,
    // which may differ from the one asked for.
    const auto mode = Engine::Screen::windowMode();
    VuLogger::Log("[ResolutionManager] The window is " + (fullscreen ? std::string("full screen") : std::to_string(mode.width) + "x" + std::to_string(mode.height)));
    return true;
}

// Takes the size from the list but full screen from the caller, which overrides the entry's own
// flag. A negative or too large index returns false.
bool ResolutionManager::SetResolution(int resolutionIndex, bool fullscreen) {
    if (resolutionIndex < 0 || static_cast<std::size_t>(resolutionIndex) >= resolutionValues.size()) return false;
    const auto& value = resolutionValues[static_cast<std::size_t>(resolutionIndex)];
    return SetResolution(static_cast<int>(value.resolutionValues.x), static_cast<int>(value.resolutionValues.y), fullscreen);
}

bool ResolutionManager::SetResolution(int resolutionIndex) {
    // The range is tested here as well because the entry's full screen flag is read before the
    // other overload can check the index.
    if (resolutionIndex < 0 || static_cast<std::size_t>(resolutionIndex) >= resolutionValues.size()) return false;
    return SetResolution(resolutionIndex, resolutionValues[static_cast<std::size_t>(resolutionIndex)].fullscreen);
}

// Full screen, or back to the largest window size offered.
bool ResolutionManager::ToggleFullscreen() {
    if (!Engine::Screen::hasWindow()) return false;
    if (resolutionValues.empty()) InitResolutions();
    if (!Engine::Screen::windowMode().fullScreen) return SetResolution(0, 0, true);
    // Without a windowed size to go back to, the window stays in full screen.
    if (WindowedResolutions.empty()) return false;
    const auto& size = WindowedResolutions.back();
    return SetResolution(static_cast<int>(size.x), static_cast<int>(size.y), false);
}

// Logs the size of the game's screen, which can differ from the size of its window.
void ResolutionManager::printResolution() const {
    VuLogger::Log("Current res: " + std::to_string(Engine::Screen::width()) + "x" + std::to_string(Engine::Screen::height()));
}

// Waits for the screen size to change and then sets the size r, once. The size is taken by value
// because the routine outlives the call that started it. If nothing changes within five seconds it
// ends without applying r.
Engine::Routine ResolutionManager::SetResolutionAfterResize(Engine::Vector2 r) {
    // Taken before the two frames below, so they count toward the five seconds.
    const float start = Engine::Time::realtimeSinceStartup();
    auto frame = Engine::WaitForNextFrame();
    co_yield frame;
    co_yield frame;
    // The size to compare against is read only after two frames, so a change that lands within
    // them becomes the starting point and does not count as the awaited resize.
    const int width = Engine::Screen::width(), height = Engine::Screen::height();
    for (;;) {
        if (Engine::Time::realtimeSinceStartup() - start >= 5.0f) {
            VuLogger::Log("End waiting");
            co_return;
        }
        if (Engine::Screen::width() == width && Engine::Screen::height() == height) {
            // While the size is unchanged, the routine gives the frame back and looks again on the
            // next one; without this yield the loop would block the main thread until the
            // time-out.
            co_yield frame;
            continue;
        }
        VuLogger::Log("Resize! " + std::to_string(Engine::Screen::width()) + "x" + std::to_string(Engine::Screen::height()));
        Engine::Screen::SetResolution(static_cast<int>(r.x), static_cast<int>(r.y));
        co_return;
    }
}

}  // namespace Zeph
