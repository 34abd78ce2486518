// The sign-in rows of the settings screen.
//   Set-up      Initialize, the sources by name, the login events
//   Status      Refresh, CheckIfActive, SetActiveState
//   Taps        the two modes, connect, disconnect, the last-sign-in check, the time-out
//   Feedback    UI2_AuthSourcePanel's popups
//   Templates   the component types
#include "backend/ui/VuAuthSourceSettingsPanel.h"

#include <algorithm>

#include "backend/client/VuPlayFabClient.h"
#include "backend/login/VuPlayFabCloudManager.h"
#include "backend/login/VuPlayFabSettings.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/localization/ILocalizer.h"
#include "core/text/VuTextTools.h"
#include "engine/frame/Time.h"
#include "engine/resources/ComponentTypes.h"
#include "ui/manager/VuUIManager.h"
#include "ui/manager/VuUISimpleDialogs.h"

namespace Hexling::Unity::PlayFab {

using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;

namespace {
constexpr const char* kLog = "PlayFab";
// Bounds the wait in CheckIfActive only; a connect attempt has its own limit in
// connectTimeoutSeconds.
constexpr float kStatusTimeoutSeconds = 15.0f;

std::shared_ptr<VuPlayFabCloudManager> LoginModule() { return VuPlayFabCloudManager::Get(); }

std::shared_ptr<IPFAuthenticationClient> Client() { return VuPlayFabClient::last(); }

bool LoggedIn() {
    auto client = VuPlayFabClient::last();
    return client && client->isLoggedIn();
}

bool Banned() {
    auto module = LoginModule();
    return module && module->isBanned();
}

// Returns a copy of the list, and an empty one when the login module or its settings do not exist,
// so callers can loop without checking.
std::vector<std::shared_ptr<VuAuthenticationSource>> SettingsSources() {
    auto module = LoginModule();
    auto settings = module ? module->settings() : nullptr;
    return settings ? settings->authenticationSources : std::vector<std::shared_ptr<VuAuthenticationSource>>{};
}

// The first source with the name wins, and empty entries in the settings list are skipped.
std::shared_ptr<VuAuthenticationSource> SourceNamed(const std::string& name) {
    for (const auto& source : SettingsSources())
        if (source && source->name == name) return source;
    return nullptr;
}

std::string Translate(const char* key) {
    const auto& localizer = Hexling::Core::VuTextTools::localizer;
    return localizer ? localizer->Translate(key) : std::string(key);
}

void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}
}  // namespace

// ---- set-up ----

void VuAuthSourceSettingsPanel::Awake() {
    VuSettingsUIPanel::Awake();
    // A button assigned on the template wins; otherwise the one on the same object is used. With
    // neither, the row only shows its state.
    if (!button.Get()) button = GetComponent<Engine::UI::Button>();
    if (auto* b = button.Get()) {
        const Engine::Ref<Engine::Component> self(this);
        // The handler goes through an engine reference, so a click after the panel is destroyed
        // finds nothing to call.
        m_click = b->onClick.Connect([self] {
            if (auto* panel = static_cast<VuAuthSourceSettingsPanel*>(self.Get())) panel->ClickAuthenticationSource();
        });
    }
}

// Sign-in answers can arrive after the row is gone. Their callbacks hold a weak pointer to m_alive
// and test it before touching the panel, so the flag is cleared first, ahead of the rest of the
// teardown.
void VuAuthSourceSettingsPanel::OnDestroy() {
    *m_alive = false;
    m_click = {};
    VuEvents::RemoveListener(*this);
    VuSettingsUIPanel::OnDestroy();
}

// Decides both whether the row shows its control and whether a tap in connect-only mode may
// disconnect.
bool VuAuthSourceSettingsPanel::CanSignOut(const VuAuthenticationSource& source) { return !source.IsOfType(CUSTOM_ID_SOURCE_TYPE); }

// Fills in only what is still empty, so sources assigned directly take precedence and a second
// Initialize does not add the same ones twice. A name that matches no source is skipped without a
// message.
void VuAuthSourceSettingsPanel::ResolveSources() {
    if (!authenticationSource && !authenticationSourceName.empty()) authenticationSource = SourceNamed(authenticationSourceName);
    if (sourcesToDisconnect.empty())
        for (const auto& name : sourcesToDisconnectNames)
            if (auto source = SourceNamed(name)) sourcesToDisconnect.push_back(source);
}

void VuAuthSourceSettingsPanel::Initialize(std::shared_ptr<Hexling::Unity::Settings::VuSettingsController> controller) {
    ResolveSources();
    VuSettingsUIPanel::Initialize(std::move(controller));
    // A row for a sign-in this platform lacks is hidden, and returning here means it registers for
    // no login events.
    if (authenticationSource && !authenticationSource->isPlatformSupported()) {
        if (auto* object = gameObject()) object->SetActive(false);
        return;
    }
    // The device's own id cannot be signed out: its row shows the state without a control.
    if (authenticationSource && !CanSignOut(*authenticationSource)) SetActive(controlRoot, false);
    VuEvents::RemoveListener(*this);   // one registration however often the screen opens
    for (const char* event : {"PlayFabIDChanged", "PlayFabUnableToLinkOrLogin", "PlayFabAuthenticationErrorOccured", "PlayFabAuthenticationSourceLinked",
                              "PlayFabReconnectedAccount"})
        VuEvents::RegisterEventListener(event, *this, [this] { Refresh(); });
}

// ---- status ----

void VuAuthSourceSettingsPanel::Refresh() {
    VuSettingsUIPanel::Refresh();
    // A row that is not visible starts no status check, so it asks no source; the base refresh
    // above still runs.
    if (auto* object = gameObject(); object && object->activeInHierarchy()) StartCoroutine(CheckIfActive(), "VuAuthSourceSettingsPanel.CheckIfActive");
}

void VuAuthSourceSettingsPanel::SetActiveState(bool isActive) {
    m_active = isActive;
    SetActive(onRoot, isActive);
    SetActive(offRoot, !isActive);
}

// Shows the row as off until the answers are in. A row with its own source is on when that source
// is linked or, in connect-only mode, connected. A row that only lists sources to disconnect works
// the other way round: it is on when none of them is reported as linked. A banned player's row
// stays off.
Engine::Routine VuAuthSourceSettingsPanel::CheckIfActive() {
    SetActiveState(false);
    if (Banned()) co_return;
    struct Check {
        int pending = 1;
        bool active = false;
    };
    // Shared with the callbacks, because an answer can come after the time-out, when this routine
    // has already finished.
    auto check = std::make_shared<Check>();
    if (authenticationSource) {
        if (statusMode == Mode::connectAndLink) {
            authenticationSource->IsLinkedToAccount(true, Client(), [check](bool successful, bool linked) {
                check->pending = 0;
                check->active = successful && linked;
            });
        } else {
            check->active = authenticationSource->isConnected();
            check->pending = 0;
        }
    } else {
        check->active = true;
        // The full count is set before the first question, so a source that answers at once cannot
        // bring it to zero early. With three entries of which one is empty, it goes from 3 to 2
        // for the empty one and reaches 0 after two answers.
        check->pending = static_cast<int>(sourcesToDisconnect.size());
        for (const auto& source : sourcesToDisconnect) {
            if (!source) {
                --check->pending;
                continue;
            }
            source->IsLinkedToAccount(true, Client(), [check](bool successful, bool linked) {
                --check->pending;
                // A failed query leaves the row on: only a confirmed link turns it off.
                if (successful && linked) check->active = false;
            });
        }
    }
    // Taken from real time: a check started at 100 s gives up at 115 s.
    const float until = Engine::Time::realtimeSinceStartup() + kStatusTimeoutSeconds;
    auto wait = Engine::WaitUntil([check, until] { return check->pending < 1 || Engine::Time::realtimeSinceStartup() >= until; });
    // Skips the wait when every source has answered already, as in connect-only mode or with an
    // empty list.
    if (check->pending >= 1) co_yield wait;
    // Running out of time counts as off, even for a list row whose active flag is still true.
    SetActiveState(check->pending < 1 && check->active);
}

// ---- taps ----

void VuAuthSourceSettingsPanel::ClickAuthenticationSource() {
    // Ignores taps while a connect-and-link attempt is open, so two attempts never overlap.
    // Connect-only mode does not set this flag.
    if (m_attemptRunning) return;
    if (clickMode == Mode::connectAndLink) ClickConnectAndLinkMode();
    else ClickConnnectOnlyMode();
}

// Goes by the source's own connection and needs no logged-in account. A connected source is signed
// out if CanSignOut allows it; otherwise Connect runs and the row refreshes whatever the outcome.
void VuAuthSourceSettingsPanel::ClickConnnectOnlyMode() {
    if (!authenticationSource) return;
    if (authenticationSource->isConnected()) {
        if (!CanSignOut(*authenticationSource)) return;
        authenticationSource->Disconnect();
        Refresh();
        return;
    }
    const std::weak_ptr<bool> alive = m_alive;
    authenticationSource->Connect([this, alive](bool) {
        if (const auto live = alive.lock(); live && *live) Refresh();
    });
}

// One tap toggles the link: a source that is linked is unlinked, any other is connected. A row
// without its own source unlinks every listed source that is linked. OnStartLinkAttempt opens the
// attempt, and the paths that end it go through FinishAttempt, except the ban below, which has its
// own notice.
void VuAuthSourceSettingsPanel::ClickConnectAndLinkMode() {
    if (!LoggedIn()) return;
    OnStartLinkAttempt();
    m_attemptRunning = true;
    // Numbers the attempt so late work can tell whether it still applies: the timer of attempt 4
    // does nothing once m_attempt is 5.
    const auto attempt = ++m_attempt;
    if (Banned()) {
        m_attemptRunning = false;
        OnAuthUnlinkFailedUserBanned();
        return;
    }
    // An attempt that never ends (a source that stays silent) ends here after the time-out.
    const std::weak_ptr<bool> alive = m_alive;
    // The lambda takes its data as parameters and captures nothing. Parameters are copied into the
    // coroutine's frame, while captures would be lost with the temporary lambda once this
    // statement ends, long before the wait is over.
    StartCoroutine(
        [](VuAuthSourceSettingsPanel* panel, std::weak_ptr<bool> alive, std::uint64_t attempt, float seconds) -> Engine::Routine {
            auto wait = Engine::WaitForSecondsRealtime(seconds);
            co_yield wait;
            const auto live = alive.lock();
            if (!live || !*live || !panel->m_attemptRunning || panel->m_attempt != attempt) co_return;
            VuLogger::LogWarning(kLog, "[VuAuthSourceSettingsPanel] The sign-in did not answer in time; the attempt ends");
            panel->FinishAttempt();
            panel->Refresh();
        }(this, alive, attempt, connectTimeoutSeconds),
        "VuAuthSourceSettingsPanel.Timeout");
    const auto finished = [this, alive, attempt] {
        const auto live = alive.lock();
        if (live && *live && m_attempt == attempt) FinishAttempt();
    };
    if (authenticationSource) {
        const auto source = authenticationSource;
        source->IsLinkedToAccount(false, Client(), [this, alive, source, finished](bool successful, bool linked) {
            const auto live = alive.lock();
            if (!live || !*live) return;
            // A failed query is treated like "not linked" and leads to a connect, so unlinking
            // starts only from a confirmed link.
            if (successful && linked) UnlinkAfterChecks({source});
            else ConnectAuthenticationSource(source, finished);
        });
        return;
    }
    struct Gather {
        int remaining = 0;
        std::vector<Source> linked;
    };
    auto gather = std::make_shared<Gather>();
    // Counted in full before asking, so the last answer, and only that one, moves on. With three
    // sources of which one is linked, the count runs 3, 2, 1, 0 and a single source goes to
    // UnlinkAfterChecks.
    gather->remaining = static_cast<int>(sourcesToDisconnect.size());
    if (gather->remaining <= 0) {
        FinishAttempt();
        return;
    }
    for (const auto& source : sourcesToDisconnect) {
        auto answered = [this, alive, gather, source](bool successful, bool linked) {
            const auto live = alive.lock();
            if (!live || !*live) return;
            if (successful && linked) gather->linked.push_back(source);
            if (--gather->remaining > 0) return;
            if (gather->linked.empty()) FinishAttempt();
            else UnlinkAfterChecks(gather->linked);
        };
        // An empty entry answers for itself as not linked; without that the count would never
        // reach zero.
        if (source) source->IsLinkedToAccount(false, Client(), answered);
        else answered(false, false);
    }
}

// Runs three steps in order: make sure another sign-in stays linked, ask the player, then unlink
// every source in the list. Each step checks again that the panel lives and the attempt number is
// unchanged, since any of them may answer much later.
void VuAuthSourceSettingsPanel::UnlinkAfterChecks(std::vector<Source> linked) {
    const std::weak_ptr<bool> alive = m_alive;
    const auto attempt = m_attempt;
    AnotherSignInStaysLinked(linked, [this, alive, attempt, linked](bool reachable) {
        const auto live = alive.lock();
        if (!live || !*live || m_attempt != attempt) return;
        if (!reachable) {
            VuLogger::LogWarning(kLog, "[VuAuthSourceSettingsPanel] Unlinking would leave no sign-in linked to the account; refused");
            FinishAttempt();
            OnUnlinkRefusedLastSource();
            return;
        }
        // The question is asked once for the whole list, with the first source standing for all of
        // it.
        ConfirmUnlink(linked.front(), [this, alive, attempt, linked](bool yes) {
            const auto still = alive.lock();
            if (!still || !*still || m_attempt != attempt) return;
            if (!yes) {
                FinishAttempt();
                return;
            }
            // Shared by all the unlinks, so the attempt ends after the last one: for two sources
            // the count goes 2, 1, 0. A failed unlink counts as well, because
            // DisconnectAuthenticationSource calls back on failure too.
            auto remaining = std::make_shared<int>(static_cast<int>(linked.size()));
            for (const auto& source : linked)
                DisconnectAuthenticationSource(source, [this, alive, attempt, remaining] {
                    const auto now = alive.lock();
                    if (--*remaining <= 0 && now && *now && m_attempt == attempt) FinishAttempt();
                });
        });
    });
}

// Looks for a linked source among those supported on this platform and not about to leave. Without
// such a check the player could unlink the last way back into the account. Queries that fail count
// as not linked, so when none can be confirmed the answer is no.
void VuAuthSourceSettingsPanel::AnotherSignInStaysLinked(const std::vector<Source>& leaving, std::function<void(bool)> answer) {
    std::vector<Source> others;
    for (const auto& source : SettingsSources())
        if (source && source->isPlatformSupported() && std::find(leaving.begin(), leaving.end(), source) == leaving.end()) others.push_back(source);
    if (others.empty()) {
        answer(false);
        return;
    }
    struct Tally {
        int remaining = 0;
        bool linked = false;
        bool answered = false;
    };
    auto tally = std::make_shared<Tally>();
    tally->remaining = static_cast<int>(others.size());
    // Every callback needs the same answer function, so it is moved into shared storage; the
    // answered flag makes sure it is called once.
    auto shared = std::make_shared<std::function<void(bool)>>(std::move(answer));
    for (const auto& source : others) {
        source->IsLinkedToAccount(true, Client(), [tally, shared](bool successful, bool linked) {
            if (tally->answered) return;
            if (successful && linked) tally->linked = true;
            // The first confirmed link settles it without waiting for the rest. With three sources
            // where the second is linked, the first answer leaves 2 open, the second answers true,
            // and the third is ignored.
            if (--tally->remaining > 0 && !tally->linked) return;
            tally->answered = true;
            (*shared)(tally->linked);
        });
    }
}

// The plain panel agrees at once; UI2_AuthSourcePanel overrides this to ask the player.
void VuAuthSourceSettingsPanel::ConfirmUnlink(const Source&, std::function<void(bool yes)> answer) { answer(true); }

// Can be called repeatedly: the flag lets only the first call through, so an answer that arrives
// after the time-out does not signal the end a second time.
void VuAuthSourceSettingsPanel::FinishAttempt() {
    if (!m_attemptRunning) return;
    m_attemptRunning = false;
    OnFinishedLinkAttempt();
}

// The outcome of Connect is not passed on; the callback only says that the source has answered.
void VuAuthSourceSettingsPanel::ConnectAuthenticationSource(const Source& source, std::function<void()> then) {
    if (!source) {
        if (then) then();
        return;
    }
    source->Connect([then = std::move(then)](bool) {
        if (then) then();
    });
}

// Unlinks from the account first and signs out of the source only once the link is gone. The
// callback runs on success and failure alike and even when the panel no longer exists, so callers
// check for that themselves.
void VuAuthSourceSettingsPanel::DisconnectAuthenticationSource(const Source& source, std::function<void()> then) {
    if (!source) {
        if (then) then();
        return;
    }
    const std::weak_ptr<bool> alive = m_alive;
    source->UnlinkFromAccount(Client(), [this, alive, source, then = std::move(then)](bool successful) {
        const auto live = alive.lock();
        if (successful) {
            ForgetAuthenticationSourceIfLastUsed(source);
            source->Disconnect();
            if (live && *live) Refresh();
            if (then) then();
            return;
        }
        // An unlink reported as failed is checked against the account. If the source turns out not
        // to be linked any more, it is finished like a success; if it is still linked, or the
        // query fails too, the failure notice appears while the panel lives.
        source->IsLinkedToAccount(true, Client(), [this, alive, source, then](bool ok, bool stillLinked) {
            const auto now = alive.lock();
            if (ok && !stillLinked) {
                ForgetAuthenticationSourceIfLastUsed(source);
                source->Disconnect();
            } else if (now && *now) {
                OnAuthUnlinkFailed();
            }
            if (then) then();
        });
    });
}

// Clears the remembered login only when it was made with this source; unlinking another one leaves
// it alone.
void VuAuthSourceSettingsPanel::ForgetAuthenticationSourceIfLastUsed(const Source& source) {
    auto module = LoginModule();
    if (!module || !source) return;
    if (VuPlayFabCloudManager::lastAuthenticationSourceName() == source->name) module->ForgetLastLogin();
}

// ---- feedback ----

void UI2_AuthSourcePanel::OnStartLinkAttempt() {
    VuAuthSourceSettingsPanel::OnStartLinkAttempt();
    // The handle is kept so that the end of the attempt can close exactly this popup.
    if (auto manager = Pemble::Unity::UI::VuUIManager::Get()) waitHandle = manager->Spawn(waitPopupID);
}

void UI2_AuthSourcePanel::OnFinishedLinkAttempt() {
    VuAuthSourceSettingsPanel::OnFinishedLinkAttempt();
    // The popup may have closed by itself in the meantime, so it is despawned only while still
    // alive.
    if (auto manager = Pemble::Unity::UI::VuUIManager::Get(); manager && waitHandle && waitHandle->isAlive()) manager->DespawnHandle(waitHandle);
    waitHandle.reset();
}

void UI2_AuthSourcePanel::OnAuthUnlinkFailed() {
    VuAuthSourceSettingsPanel::OnAuthUnlinkFailed();
    Hexling::Core::EventParamsInfo arguments;
    arguments.Set("titleLocalizationKey", std::string("playfab_auth_unlink_failed_title"));
    arguments.Set("descriptionLocalizationKey", std::string("playfab_auth_unlink_failed_desc"));
    if (auto manager = Pemble::Unity::UI::VuUIManager::Get()) manager->Spawn(okayPopupID, arguments);
}

void UI2_AuthSourcePanel::OnAuthUnlinkFailedUserBanned() {
    VuAuthSourceSettingsPanel::OnAuthUnlinkFailedUserBanned();
    auto manager = Pemble::Unity::UI::VuUIManager::Get();
    // The ban path clears the running flag without calling FinishAttempt, so the wait popup has to
    // be closed here before the notice opens.
    if (manager && waitHandle && waitHandle->isAlive()) manager->DespawnHandle(waitHandle);
    waitHandle.reset();
    Hexling::Core::EventParamsInfo arguments;
    arguments.Set("title", Translate("playfab_banned_title"));
    arguments.Set("description", Translate("playfab_banned_desc"));
    if (manager) manager->Spawn(okayPopupID, arguments);
}

void UI2_AuthSourcePanel::OnUnlinkRefusedLastSource() {
    VuAuthSourceSettingsPanel::OnUnlinkRefusedLastSource();
    Hexling::Core::EventParamsInfo arguments;
    arguments.Set("titleLocalizationKey", std::string("playfab_auth_unlink_last_title"));
    arguments.Set("descriptionLocalizationKey", std::string("playfab_auth_unlink_last_desc"));
    if (auto manager = Pemble::Unity::UI::VuUIManager::Get()) manager->Spawn(okayPopupID, arguments);
}

// Answers through the dialog's despawn, so every way of closing it leads to an answer and the
// attempt cannot hang on an open question.
void UI2_AuthSourcePanel::ConfirmUnlink(const Source&, std::function<void(bool yes)> answer) {
    auto manager = Pemble::Unity::UI::VuUIManager::Get();
    Hexling::Core::EventParamsInfo arguments;
    arguments.Set("title", Translate("playfab_auth_unlink_confirm_title"));
    arguments.Set("description", Translate("playfab_auth_unlink_confirm_desc"));
    auto handle = manager ? manager->Spawn(yesNoPopupID, arguments) : nullptr;
    if (!handle || !handle->isAlive()) {
        answer(false);   // no way to ask: nothing is unlinked
        return;
    }
    auto once = std::make_shared<std::function<void(bool)>>(std::move(answer));
    handle->AddOnDespawned([once](Pemble::Unity::UI::VuUIHandleBase& dead) {
        if (!*once) return;
        auto* dialog = dynamic_cast<Pemble::Unity::UI::VuUISimpleYesNo*>(dead.entity());
        // The function is moved out and cleared before it is called, so a second despawn signal
        // finds it empty and the answer is given once.
        auto call = std::move(*once);
        *once = nullptr;
        // A despawned entity that is not a yes/no dialog counts as no, so nothing is unlinked on a
        // doubtful answer.
        call(dialog != nullptr && dialog->result);
    });
}

// ---- templates ----

void RegisterAuthSourcePanelTypes() {
    using Engine::ComponentTypes;
    using Engine::Member;
    using Engine::Reference;
    // Reads the list by hand to check its form: an array of at most 16 strings. The old names are
    // cleared first, so reading a template again replaces them. Only names are stored;
    // ResolveSources turns them into sources at Initialize.
    auto names = [](Engine::Component& c, const nlohmann::json& j, Engine::TemplateContext&, std::string& error) {
        if (!j.is_array() || j.size() > 16) {
            error = "the field \"sourcesToDisconnect\" is not a list of at most 16 source names";
            return false;
        }
        auto& panel = static_cast<VuAuthSourceSettingsPanel&>(c);
        panel.sourcesToDisconnectNames.clear();
        for (const auto& entry : j) {
            if (!entry.is_string()) {
                error = "a source to disconnect is not a name";
                return false;
            }
            panel.sourcesToDisconnectNames.push_back(entry.get<std::string>());
        }
        return true;
    };
    Engine::FieldDescriptor sources;
    sources.name = "sourcesToDisconnect";
    sources.read = names;
    sources.write = [](const Engine::Component& c, const Engine::TemplateContext&) -> nlohmann::json {
        return static_cast<const VuAuthSourceSettingsPanel&>(c).sourcesToDisconnectNames;
    };
    // The platforms and the even-row background come from the settings panel's own type.
    auto& type = ComponentTypes::Register<UI2_AuthSourcePanel>("Pemble.Unity.UI.UI2_AuthSourcePanel");
    // The base fields are copied from the registered base type, so that type must be registered
    // before this one; otherwise they are left out without an error.
    if (const auto* panel = ComponentTypes::Find("Hexling.Unity.Settings.VuSettingsUIPanel"))
        for (const auto& field : panel->fields) type.With(field);
    // The template field "authenticationSource" fills authenticationSourceName, not the source
    // pointer, which stays empty until Initialize looks the name up.
    type.With(Reference("onRoot", &UI2_AuthSourcePanel::onRoot))
        .With(Reference("offRoot", &UI2_AuthSourcePanel::offRoot))
        .With(Reference("controlRoot", &UI2_AuthSourcePanel::controlRoot))
        .With(Reference("button", &UI2_AuthSourcePanel::button))
        .With(Member("statusMode", &UI2_AuthSourcePanel::statusMode))
        .With(Member("clickMode", &UI2_AuthSourcePanel::clickMode))
        .With(Member("authenticationSource", &UI2_AuthSourcePanel::authenticationSourceName))
        .With(Member("connectTimeoutSeconds", &UI2_AuthSourcePanel::connectTimeoutSeconds))
        .With(sources);
}

}  // namespace Hexling::Unity::PlayFab
