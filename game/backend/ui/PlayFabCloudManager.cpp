// The game's login module: the login-failure and cloud-conflict prompts, the
// reactions to the module's account events and the "playFabID" text replacement.
#include "backend/ui/PlayFabCloudManager.h"

#include "backend/ui/LoginFailedComplexPopup.h"
#include "backend/ui/SaveConflictPopup.h"
#include "core/base/VuLogger.h"
#include "core/events/EventParamsInfo.h"
#include "core/events/VuEvents.h"
#include "core/reflection/TypeRegistry.h"
#include "persistence/save/VuLoadingContext.h"
#include "persistence/save/VuSaveSystem.h"
#include "profile/PlayerInfo.h"
#include "rules/tuning/VuStaticVariables.h"
#include "ui/localization/VuLocalizationManager.h"
#include "ui/localization/VuLocalizer.h"
#include "ui/manager/VuUIManager.h"
#include "ui/manager/VuUISimpleDialogs.h"

ZEPH_REGISTER_TYPE(PlayFabCloudManager, "PlayFabCloudManager",
                   Hexling::Core::Bases<Hexling::Unity::PlayFab::VuPlayFabCloudManager, Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});

using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
using Pemble::Unity::UI::VuUIManager;

namespace {

// Falls back to the key itself, so a dialog without a localizer shows the key and not a blank.
std::string Translate(const char* key) {
    auto localizer = Pemble::Unity::VuLocalizationManager::localizer();
    return localizer ? localizer->Translate(key) : std::string(key);
}

// Lets the prompts find out beforehand whether the game's own popup exists and choose a simpler
// dialog if not.
bool IsRegistered(const VuUIManager& manager, const std::string& id) {
    for (const auto& entity : manager.registeredEntities())
        if (entity.id == id) return true;
    return false;
}

// A sign-in question comes while the launch's splash may still cover the popups: it goes to
// the prompt layer above the splash when the UI has one.
Pemble::Unity::UI::VuUIHandlePtr SpawnSignInQuestion(VuUIManager& manager, const std::string& id, const EventParamsInfo& arguments) {
    // Each entry is copied, so the layer set below applies to this one spawn and the registered
    // entry keeps its own.
    for (auto entity : manager.registeredEntities()) {
        if (entity.id != id) continue;
        if (manager.GetResource(PlayFabCloudManager::SIGN_IN_QUESTION_LAYER)) entity.layerURI = PlayFabCloudManager::SIGN_IN_QUESTION_LAYER;
        return manager.Spawn(entity, arguments);
    }
    // An ID that is not in the list is left to the manager's own lookup, on whatever layer that
    // gives.
    return manager.Spawn(id, arguments);
}

} // namespace

// Makes both popup types known before any prompt can spawn them, then subscribes to the account
// events and publishes the current ID to the texts.
PlayFabCloudManager::PlayFabCloudManager() {
    Zeph::LoginFailedComplexPopup::RegisterComponentType();
    Zeph::SaveConflictPopup::RegisterComponentType();
    VuEvents::RegisterEventListener(EVENT_RECONNECTED, *this, [this](EventParamsInfo p) { OnReconnectedPlayFabAccount(p); });
    VuEvents::RegisterEventListener(EVENT_AUTH_ERROR, *this, [this](EventParamsInfo p) { OnUnexpectedAuthorizationErrorOccured(p); });
    VuEvents::RegisterEventListener(EVENT_UNABLE_TO_LINK, *this, [this] { OnPlayFabLinkDisabled(); });
    UpdatePlayFabIDReplacement();
}

void PlayFabCloudManager::UpdatePlayFabIDReplacement() const {
    // Without a localizer nothing is stored; the next change of the ID tries again.
    if (auto localizer = Pemble::Unity::VuLocalizationManager::localizer()) localizer->persistentReplacements["playFabID"] = playFabID();
}

void PlayFabCloudManager::OnPlayFabIDChanged(const std::optional<std::string>& oldPlayFabID, const std::optional<std::string>& newPlayFabID) {
    // The base runs first. The replacement is then taken from playFabID(), not from the argument,
    // so the module must already hold the new ID at this point.
    VuPlayFabCloudManager::OnPlayFabIDChanged(oldPlayFabID, newPlayFabID);
    UpdatePlayFabIDReplacement();
}

// Writes one line per attempt in the order of the events: source name, result and ID, for example
// "A: successButWrongID (42)". A failed attempt without an ID reads "A: failed ()", and a missing
// source shows as "?".
std::string PlayFabCloudManager::BuildLoginCycleReport(const LoginFailedResolutionRequest& request) {
    std::string report;
    for (const auto& event : request.loginEvents) {
        const char* result = event.result == LoginEventResult::success ? "success"
                             : event.result == LoginEventResult::successButWrongID ? "successButWrongID"
                                                                                  : "failed";
        report += (event.authenticationSource ? event.authenticationSource->name : std::string("?")) + ": " + result + " (" +
                  event.playFabID.value_or("") + ")\n";
    }
    return report;
}

// Chooses how to ask by the number of failed cycles. With 2 silent and 3 simple retries, cycles 1
// and 2 retry without asking, 3 to 5 show the yes/no dialog, and from 6 on the complex popup
// appears. If that popup is not registered, the yes/no dialog goes on serving the later cycles.
Engine::Routine PlayFabCloudManager::PromptLoginFailed(LoginFailedResolutionRequest request) {
    if (!request.callback) co_return;
    // This is the answer whenever nobody is asked, so a silent login that fails continues offline
    // at once.
    auto answer = LoginFailedResolution::continueOffline;
    auto ui = VuUIManager::Get();
    if (!request.isLoginSilent) {
        const int silentRetries = Pemble::Core::VuStaticVariables::InstalledInt("loginFailedSilentRetry");
        const int simpleRetries = Pemble::Core::VuStaticVariables::InstalledInt("loginFailedSimpleRetry");
        const long cycles = request.loginCycles;
        if (cycles > static_cast<long>(silentRetries) + simpleRetries && ui && IsRegistered(*ui, LOGIN_FAILED_COMPLEX_POPUP)) {
            EventParamsInfo arguments;
            arguments.Set(Zeph::LoginFailedComplexPopup::ARG_RESOLUTION_REQUEST, Zeph::LoginFailedComplexPopup::Share(request));
            auto handle = SpawnSignInQuestion(*ui, LOGIN_FAILED_COMPLEX_POPUP, arguments);
            // Stays at offline if the spawned entity is of another type. The popup's own
            // resolution starts there as well, so closing it without pressing a button also means
            // offline.
            auto chosen = std::make_shared<LoginFailedResolution>(LoginFailedResolution::continueOffline);
            // The choice is copied out while the popup is despawning, when the handle still gives
            // access to it; the code after the wait uses only the copy.
            handle->AddOnDespawned([chosen](auto& h) {
                if (auto* popup = dynamic_cast<Zeph::LoginFailedComplexPopup*>(h.entity())) *chosen = popup->resolution;
            });
            auto wait = handle->yieldUntilDead();
            co_yield wait;
            answer = *chosen;
        } else if (cycles > silentRetries && ui) {
            EventParamsInfo arguments;
            arguments.Set(Pemble::Unity::UI::VuUISimpleYesNo::ARG_TITLE_TEXT, Translate("login_failed_title"));
            arguments.Set(Pemble::Unity::UI::VuUISimpleYesNo::ARG_DESCRIPTION_TEXT, Translate("login_failed_simple_desc"));
            arguments.Set(Pemble::Unity::UI::VuUISimpleYesNo::ARG_YES_TEXT, Translate("login_failed_simple_retry"));
            arguments.Set(Pemble::Unity::UI::VuUISimpleYesNo::ARG_NO_TEXT, Translate("login_failed_simple_continue_offline"));
            auto handle = SpawnSignInQuestion(*ui, SIMPLE_YESNO_POPUP, arguments);
            auto retry = std::make_shared<bool>(false);
            handle->AddOnDespawned([retry](auto& h) {
                if (auto* dialog = dynamic_cast<Pemble::Unity::UI::VuUISimpleYesNo*>(h.entity())) *retry = dialog->result;
            });
            auto wait = handle->yieldUntilDead();
            co_yield wait;
            // The simple dialog offers just these two outcomes; trying any source is left to the
            // complex popup.
            answer = *retry ? LoginFailedResolution::retryLastLoggedIn : LoginFailedResolution::continueOffline;
        } else if (cycles <= silentRetries) {
            answer = LoginFailedResolution::retryLastLoggedIn;
        }
        // Past the silent retries without a screen to ask on, the game goes on offline.
    }
    // The requester gets the answer before the event tells everyone else. Both happen for silent
    // logins too.
    request.callback(answer);
    VuEvents::DispatchEventWithNamedParameters(EVENT_LOGIN_FAILED_RESOLVED, "resolution", static_cast<int>(answer));
}

// Downloads the cloud data, compares it with the device's save and asks the player which to keep.
// The callback receives the choice and the higher of the two save numbers. When there is nothing
// in the cloud or no UI, it answers useLocal without asking.
Engine::Routine PlayFabCloudManager::PromptCloudConflict(bool abortable, OnCloudConflictPromptCallback callback) {
    if (!callback) co_return;
    auto saveSystem = Hexling::Core::Serialization::VuSaveSystem::instance();
    // -1 stands for an unknown number, here and for the cloud save below.
    const int localNumber = saveSystem ? saveSystem->lastSaveNumber : -1;
    if (clientAPI()) {
        auto download = clientAPI()->DownloadUserDataAsync();
        Engine::YieldInstruction nested(std::move(download));
        // The download has to finish before Load() reads the cloud save, or the player would be
        // choosing on outdated data.
        co_yield nested;
    }
    auto cloud = Load();
    // An absent or empty cloud save is no conflict, so the device's progress is kept under its own
    // number.
    if (!cloud || !cloud->database || cloud->database->Empty()) {
        callback(CloudConflictResult::useLocal, localNumber);
        co_return;
    }
    int cloudNumber = -1;
    // The number is stored as text. Anything that is not a string, or text that does not start
    // with a number in int range, leaves -1, and the prompt is still shown.
    if (const auto* number = cloud->database->Find("saveNumber"); number && number->is_string()) {
        try {
            cloudNumber = std::stoi(number->get<std::string>());
        } catch (const std::exception&) {
            cloudNumber = -1;
        }
    }
    // Cloud 12 and local 9 give 12, so the number handed back is never below either save. With an
    // unreadable cloud number the local one wins.
    const int saveNumber = std::max(cloudNumber, localNumber);
    auto ui = VuUIManager::Get();
    if (!ui) {
        // Without a screen nobody can choose; the device keeps its progress.
        callback(CloudConflictResult::useLocal, saveNumber);
        co_return;
    }
    // Negative means undecided. The values 0 to 2 are cast directly to CloudConflictResult at the
    // end, so whatever either dialog returns must follow the order of that enum.
    auto chosen = std::make_shared<int>(-1);
    // A prompt closed without a choice comes back: nothing is decided for the player.
    while (*chosen < 0) {
        Pemble::Unity::UI::VuUIHandlePtr handle;
        if (IsRegistered(*ui, SAVE_CONFLICT_POPUP)) {
            EventParamsInfo arguments;
            arguments.Set(Zeph::SaveConflictPopup::ARG_CLOUD_SAVE_CONTEXT, std::make_shared<Hexling::Core::Serialization::VuLoadingContext>(cloud->database));
            arguments.Set(Zeph::SaveConflictPopup::ARG_ABORTABLE, abortable);
            handle = ui->Spawn(SAVE_CONFLICT_POPUP, arguments);
            handle->AddOnDespawned([chosen](auto& h) {
                if (auto* popup = dynamic_cast<Zeph::SaveConflictPopup*>(h.entity())) *chosen = popup->result;
            });
        } else {
            EventParamsInfo arguments;
            // The position in this list becomes the result. Abort comes last, so leaving it out
            // does not shift the other two.
            std::vector<std::string> prompts{Translate("save_conflict_use_local"), Translate("save_conflict_use_cloud")};
            if (abortable) prompts.push_back(Translate("save_conflict_abort"));
            arguments.Set(Pemble::Unity::UI::VuUISimplePrompt::ARG_TITLE_TEXT, Translate("save_conflict_title"));
            arguments.Set(Pemble::Unity::UI::VuUISimplePrompt::ARG_DESCRIPTION_TEXT, Translate("save_conflict_desc"));
            arguments.Set(Pemble::Unity::UI::VuUISimplePrompt::ARG_PROMPTS_TEXT, prompts);
            arguments.Set(Pemble::Unity::UI::VuUISimplePrompt::ARG_CANCELLABLE, false);
            handle = ui->Spawn(SIMPLE_PROMPT_POPUP, arguments);
            handle->AddOnDespawned([chosen](auto& h) {
                if (auto* prompt = dynamic_cast<Pemble::Unity::UI::VuUISimplePrompt*>(h.entity())) *chosen = prompt->result;
            });
        }
        auto wait = handle->yieldUntilDead();
        co_yield wait;
        if (*chosen < 0) VuLogger::LogWarning(LOG_CATEGORY, "[PlayFabCloudManager] The save conflict was closed without a choice; asking again");
        // A value outside the offered choices is turned back into undecided and the loop asks
        // again. For example, 2 passes when aborting is allowed and becomes -1 when it is not.
        if (*chosen > 2 || (*chosen == 2 && !abortable)) *chosen = -1;
    }
    callback(static_cast<CloudConflictResult>(*chosen), saveNumber);
}

void PlayFabCloudManager::OnReconnectedPlayFabAccount(const EventParamsInfo& parameters) {
    // The flag is the event's first positional parameter; if it is absent or false, the reconnect
    // changes nothing here.
    if (!parameters.GetParameter(0, false)) return;
    // Detached first, so only the device's copy is cleared and the cloud save survives the restart.
    if (auto saveSystem = Hexling::Core::Serialization::VuSaveSystem::instance()) saveSystem->cloudSaveSource = nullptr;
    if (auto profile = Zeph::PlayerInfo::Get()) profile->RestartGame(true);
}

void PlayFabCloudManager::OnUnexpectedAuthorizationErrorOccured(const EventParamsInfo& parameters) {
    // Errors without this named flag are ignored here: no dialog and no restart.
    if (!parameters.GetParameter("restartRecommended", false)) return;
    auto ui = VuUIManager::Get();
    if (!ui) return;
    EventParamsInfo arguments;
    arguments.Set(Pemble::Unity::UI::VuUISimpleOkay::ARG_TITLE_LOCALIZATION_KEY, std::string("playfab_auth_unexpected_error_title"));
    arguments.Set(Pemble::Unity::UI::VuUISimpleOkay::ARG_DESCRIPTION_LOCALIZATION_KEY, std::string("playfab_auth_unexpected_error_desc"));
    auto handle = ui->Spawn(SIMPLE_OKAY_POPUP, arguments);
    // The restart hangs on the dialog's despawn, so the player can read the message first. It
    // follows however the dialog is closed, and the profile is looked up only then.
    handle->AddOnDespawned([](auto&) {
        if (auto profile = Zeph::PlayerInfo::Get()) profile->RestartGame(false);
    });
}

// Purely a notice, with no action after it. Like the error dialog above, it passes localization
// keys and leaves the translation to the dialog, whereas the login and conflict prompts pass texts
// already translated.
void PlayFabCloudManager::OnPlayFabLinkDisabled() {
    auto ui = VuUIManager::Get();
    if (!ui) return;
    EventParamsInfo arguments;
    arguments.Set(Pemble::Unity::UI::VuUISimpleOkay::ARG_TITLE_LOCALIZATION_KEY, std::string("playfab_auth_link_disable_title"));
    arguments.Set(Pemble::Unity::UI::VuUISimpleOkay::ARG_DESCRIPTION_LOCALIZATION_KEY, std::string("playfab_auth_link_disable_desc"));
    ui->Spawn(SIMPLE_OKAY_POPUP, arguments);
}
