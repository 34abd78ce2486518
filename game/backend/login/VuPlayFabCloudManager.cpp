// The login module: state and preferences, the load, the login cycle, the
// heartbeat and the reactions to the client's and the wrappers' events.
//   1. state   2. load   3. login cycle   4. heartbeat   5. reactions   6. default prompts
#include "backend/login/VuPlayFabCloudManager.h"

#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "core/events/EventParamsInfo.h"
#include "core/events/VuEvents.h"
#include "core/reflection/TypeRegistry.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "persistence/liveops/LiveOpsStatement.h"
#include "persistence/save/VuSaveSystem.h"
#include "services/backend/PlayFabSettings.h"

namespace Hexling::Unity::PlayFab {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::NamedLock;
using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
using Hexling::Core::Serialization::VuSaveSystem;

namespace {
constexpr const char* kCategory = VuPlayFabCloudManager::LOG_CATEGORY;

// Saves at once, so the value survives if the app dies before anything else saves the preferences.
void StorePreference(const char* key, const std::string& value) {
    Engine::PlayerPrefs::SetString(key, value);
    Engine::PlayerPrefs::Save();
}

// Holds a key in a lock for as long as it lives; a routine abandoned mid-way releases it too.
struct HeldLock {
    // `key` has been moved from by the time the body runs, so the lock gets the member. A null
    // lock is allowed and makes the whole object do nothing.
    HeldLock(Hexling::Core::MultiLock* lock, NamedLock key) : lock(lock), key(std::move(key)) {
        if (lock) lock->Lock(this->key);
    }
    // The lock is held by plain pointer, so it must outlive this object.
    ~HeldLock() {
        if (lock) lock->Unlock(key);
    }
    // A copy would unlock the same key a second time when it dies.
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    Hexling::Core::MultiLock* lock;
    NamedLock key;
};

// A flag a source's answer sets; shared, so a late answer after an abandoned wait is harmless.
struct Answer {
    // Kept apart from `successful` because a failed answer must end the wait as well.
    bool answered = false;
    bool successful = false;
};
} // namespace

// ---- 1. state --------------------------------------------------------------------------

VuPlayFabCloudManager::VuPlayFabCloudManager() = default;
VuPlayFabCloudManager::~VuPlayFabCloudManager() = default;

// Replacing the token expires the weak pointers that the running routines took from the old one;
// they check these after a wait and end themselves. The handlers capture `this`, so the client
// subscriptions and event listeners go too.
void VuPlayFabCloudManager::ResetData() {
    m_alive = std::make_shared<int>(0);
    m_clientSubscriptions.clear();
    VuEvents::RemoveListener(*this);
}

// An empty string means no login is remembered; LoginCycles then skips its ID check and treats no
// source as the last used one.
std::string VuPlayFabCloudManager::lastUsedPlayFabID() { return Engine::PlayerPrefs::GetString(PREF_LAST_PLAYFAB_ID, ""); }
std::string VuPlayFabCloudManager::lastAuthenticationSourceName() { return Engine::PlayerPrefs::GetString(PREF_LAST_AUTH_SOURCE, ""); }

// While logged in this is the client's ID; otherwise it is the remembered one with a star, such as
// "AB12*", or empty when none is remembered. ArePlayFabIDsTheSame ignores the star.
std::string VuPlayFabCloudManager::playFabID() const {
    if (m_clientAPI && m_clientAPI->playFabID() && !m_clientAPI->playFabID()->empty()) return *m_clientAPI->playFabID();
    const auto last = lastUsedPlayFabID();
    return last.empty() ? std::string() : last + "*";
}

// Any state but NotReachable counts as connected. The backend itself is not asked, so a login can
// still fail after this returns true.
bool VuPlayFabCloudManager::hasInternetConnection() const {
    return Engine::Application::internetReachability() != Engine::NetworkReachability::NotReachable;
}

// Loaded on first use and then kept. A failed load leaves the member null, so the next call tries
// again and callers must cope with null.
std::shared_ptr<VuPlayFabSettings> VuPlayFabCloudManager::settings() {
    if (!m_settings) m_settings = VuPlayFabSettings::Load();
    return m_settings;
}

// Empty both when the settings can't be loaded and when they hold no title ID.
std::optional<std::string> VuPlayFabCloudManager::titleID() {
    auto held = settings();
    return held ? held->titleID : std::nullopt;
}

// A null source clears only the member. The stored name stays, so the next login cycle still knows
// which source was used last.
void VuPlayFabCloudManager::setLastAuthenticationSource(std::shared_ptr<VuAuthenticationSource> source) {
    m_lastAuthenticationSource = std::move(source);
    if (m_lastAuthenticationSource) StorePreference(PREF_LAST_AUTH_SOURCE, m_lastAuthenticationSource->name);
}

// Both keys go together: with the ID left behind, the next cycle could still reject another
// account as the wrong one.
void VuPlayFabCloudManager::ForgetLastLogin() {
    m_lastAuthenticationSource = nullptr;
    Engine::PlayerPrefs::DeleteKey(PREF_LAST_AUTH_SOURCE);
    Engine::PlayerPrefs::DeleteKey(PREF_LAST_PLAYFAB_ID);
    Engine::PlayerPrefs::Save();
    VuLogger::Debug(kCategory, "[VuPlayFabCloudManager] Forgetting last PlayFab ID and authentication source");
}

// Two missing IDs are the same, and a missing one differs from any present one, even an empty one.
// Otherwise stars and letter case don't count: "ab12*" and "AB12" both become "AB12".
bool VuPlayFabCloudManager::ArePlayFabIDsTheSame(const std::optional<std::string>& lhs, const std::optional<std::string>& rhs) const {
    if (!lhs && !rhs) return true;
    if (!lhs || !rhs) return false;
    const auto normal = [](std::string text) {
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF, which a plain char may hold.
        std::erase(text, '*');
        for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    };
    return normal(*lhs) == normal(*rhs);
}

// False without a client or a downloaded statement, so "no command" can also mean "not known yet".
// The command must match exactly.
bool VuPlayFabCloudManager::DoesLiveOpsStatementHaveCommand(const std::string& command) const {
    if (!m_clientAPI || !m_clientAPI->liveOpsStatement) return false;
    const auto& commands = m_clientAPI->liveOpsStatement->dashboardCommands;
    return std::find(commands.begin(), commands.end(), command) != commands.end();
}

// Platform support is required in every build; a build that is not a production one also needs the
// source's own permission.
bool VuPlayFabCloudManager::IsUsable(const VuAuthenticationSource& source) const {
    return source.isPlatformSupported() && (Hexling::Core::HexlingConstants::isProductionBuild || source.allowInDevelopmentBuilds);
}

// False means no loader took the routine, so its work will not run. The failure is logged here,
// and callers may ignore the result.
bool VuPlayFabCloudManager::Start(Engine::Routine routine) {
    auto handle = Hexling::Core::VuPlainModuleBase::StartCoroutine(std::move(routine));
    if (!handle.IsValid()) VuLogger::LogError(kCategory, "[VuPlayFabCloudManager] No loader runs the login module's work");
    return handle.IsValid();
}

// ---- 2. load ----------------------------------------------------------------------------------

Engine::Routine VuPlayFabCloudManager::LoadModule(Hexling::Core::LoadModuleContext& context) {
    // The context is taken by reference and written after several waits, so it must live until
    // this routine ends.
    auto held = settings();
    // Returning here leaves `isSuccessful` untouched; the error text tells the loader why.
    if (!held) {
        context.errorMessage = "Could not find or load VuPlayFabSettings";
        co_return;
    }
    m_clientAPI = VuPlayFabClient::Create(held->titleID.value_or(""));
    // Subscriptions of an earlier load are dropped before new ones are added, so a second load
    // doesn't handle an event twice.
    m_clientSubscriptions.clear();
    m_clientSubscriptions.push_back(m_clientAPI->onErrorOccured.Connect([this](const ::PlayFab::PlayFabError& error) { OnErrorOccured(error); }));
    m_clientSubscriptions.push_back(m_clientAPI->onPlayFabIDChanged.Connect(
        [this](const std::optional<std::string>& oldID, const std::optional<std::string>& newID) { OnPlayFabIDChanged(oldID, newID); }));
    VuLogger::LogFormat(kCategory, "[VuPlayFabCloudManager] The last used authentication source was \"{0}\"", lastAuthenticationSourceName());
    // A new lock starts with no keys, so a "panicAndStop" hold from an earlier load ends here.
    m_reconnectLock = std::make_unique<Hexling::Core::MultiLock>();
    // Held until this routine ends. The heartbeat and the connect listener start below, before the
    // login is done, and both stand back while the lock is held.
    HeldLock initialLoad(m_reconnectLock.get(), NamedLock("initialLoad"));
    VuSaveSystem::GetOrConstruct()->cloudSaveSource = std::static_pointer_cast<ISaveDestination>(Get());
    Start(ConnectionHeartbeat());
    VuEvents::RegisterEventListener(EVENT_SOURCE_CONNECTED, *this, [this](EventParamsInfo p) { OnConnectedAuthenicationSource(p); });
    VuEvents::RegisterEventListener(EVENT_SOURCE_DISCONNECTED, *this, [this](EventParamsInfo p) { OnDisconnectedAuthenticationSource(p); });
    {
        auto login = PlatformSpecificLogin(false);
        Engine::YieldInstruction nested(std::move(login));
        co_yield nested;
    }
    // Allows the forget command one restart per load. The loop body therefore runs twice at most,
    // and not at all when the login failed.
    bool restarted = false;
    while (m_clientAPI->isLoggedIn()) {
        if (held->downloadLiveOpsStatement) {
            {
                // Waited for, since the check below reads the statement that this download leaves
                // behind.
                auto statement = m_clientAPI->GetLiveOpsStatementAsync();
                Engine::YieldInstruction nested(std::move(statement));
                co_yield nested;
            }
            auto latest = Hexling::Core::LiveOps::LiveOpsStatement::last;
            if (latest) {
                auto& acknowledge = latest->commandsToAcknowledge;
                const auto& commands = latest->dashboardCommands;
                const bool marked = std::find(acknowledge.begin(), acknowledge.end(), COMMAND_FORGET_PREFERRED_SOURCE) != acknowledge.end();
                // After the restart the command is not obeyed again, which would loop for ever. It
                // is only marked as acknowledged, as the newly downloaded statement may not carry
                // the mark made on the first one.
                if (restarted) {
                    if (!marked) acknowledge.push_back(COMMAND_FORGET_PREFERRED_SOURCE);
                } else if (std::find(commands.begin(), commands.end(), COMMAND_FORGET_PREFERRED_SOURCE) != commands.end() && !marked &&
                           !lastAuthenticationSourceName().empty()) {
                    // With name and ID both forgotten, the login below may use any usable source
                    // and accept any account. It waits for that login, then `continue` tests the
                    // login state again and fetches the statement of the account now reached.
                    ForgetLastLogin();
                    m_clientAPI->DropAuthentication();
                    acknowledge.push_back(COMMAND_FORGET_PREFERRED_SOURCE);
                    VuLogger::Log(kCategory, "[VuPlayFabCloudManager] Received command to drop preferred cloud source. Dropping cloud source and will restarting");
                    restarted = true;
                    auto login = PlatformSpecificLogin(false);
                    Engine::YieldInstruction nested(std::move(login));
                    co_yield nested;
                    continue;
                }
            }
        }
        {
            auto download = m_clientAPI->DownloadUserDataAsync();
            Engine::YieldInstruction nested(std::move(download));
            co_yield nested;
        }
        // Started without waiting, so the load can finish before the catalogue has arrived.
        if (held->downloadCatalogueOnStart) Start(m_clientAPI->GetCatalogueItemsAsync(std::nullopt));
        break;
    }
    // Reached without a login too: being offline, banned or refused doesn't fail the load, and the
    // heartbeat may log in later.
    context.isSuccessful = true;
}

// ---- 3. login cycle ---------------------------------------------------------------------------------

Engine::Routine VuPlayFabCloudManager::PlatformSpecificLogin(bool isLoginSilent) {
    // Only one cycle may run, since each begins by dropping the client's authentication and would
    // break a login under way. A second caller waits, and is done if the first one logged in;
    // otherwise it runs its own cycle.
    if (m_cycleRunning) {
        VuLogger::LogWarning(kCategory, "[VuPlayFabCloudManager] A login cycle is already running. Waiting for it to end before starting another");
        // The token is tested first, so a module that was reset ends the wait whatever the flag
        // says.
        auto wait = Engine::WaitWhile([alive = std::weak_ptr<int>(m_alive), this] { return !alive.expired() && m_cycleRunning; });
        co_yield wait;
        if (isLoggedIn()) co_return;
    }
    auto cycles = LoginCycles(isLoginSilent);
    Engine::YieldInstruction nested(std::move(cycles));
    co_yield nested;
}

Engine::Routine VuPlayFabCloudManager::LoginCycles(bool isLoginSilent) {
    // Lock and client are made here when a login is asked for before LoadModule has made them.
    if (!m_reconnectLock) m_reconnectLock = std::make_unique<Hexling::Core::MultiLock>();
    if (!m_clientAPI) m_clientAPI = VuPlayFabClient::Create(titleID().value_or(""));
    struct Running {
        // Clears the flag on every way out, the early returns included. A flag left set would keep
        // later callers of PlatformSpecificLogin waiting.
        explicit Running(bool& flag) : flag(flag) { flag = true; }
        ~Running() { flag = false; }
        bool& flag;
    } running(m_cycleRunning);
    // Keeps the heartbeat from starting a login and the connect listener from linking a source
    // while this cycle itself connects sources.
    HeldLock inProgress(m_reconnectLock.get(), NamedLock("LoginAlreadyInProgress"));
    int loginCycles = 0;
    const std::weak_ptr<int> alive = m_alive;   // a reset module ends its cycle at the next answer
    m_clientAPI->DropAuthentication();
    // Only the member is cleared. The stored name must stay, because each cycle below reads it to
    // find the last used source.
    m_lastAuthenticationSource = nullptr;
    auto held = settings();
    if (!held || held->authenticationSources.empty()) {
        VuLogger::LogError(kCategory, "[VuPlayFabCloudManager] PlatformSpecificLogin: No authentication sources have been registered");
        co_return;
    }
    if (::PlayFab::PlayFabSettings::ServerUrl.empty()) {
        // Started without a backend (offline): there is nothing to log into and nobody to ask.
        VuLogger::LogWarning(kCategory, "[VuPlayFabCloudManager] No backend is configured. Continuing offline");
        co_return;
    }
    // The cycle holds the client it started with, so it stays alive and the same across all the
    // waits.
    auto client = m_clientAPI;
    while (true) {
        ++loginCycles;
        // Read before any login, because OnPlayFabIDChanged overwrites the stored ID as soon as an
        // account is reached. Read again in each cycle, because `retryAny` erases both values.
        const std::string expected = lastUsedPlayFabID();
        const std::string lastSource = lastAuthenticationSourceName();
        std::vector<LoginEvent> loginEvents;
        if (!hasInternetConnection()) {
            VuLogger::LogWarning(kCategory, "[VuPlayFabCloudManager] User is not connnected to the internet. Unable to login");
        } else {
            // Made anew for each cycle, so every retry may try once more to reconnect the last
            // used source.
            std::set<const VuAuthenticationSource*> reconnected;
            // The index moves only at the explicit increments, which lets a reconnected source be
            // tried again at the same place.
            for (std::size_t i = 0; i < held->authenticationSources.size();) {
                auto source = held->authenticationSources[i];
                if (!source || !IsUsable(*source)) {
                    ++i;
                    continue;
                }
                // Each try starts as failed and without an ID. Skipped sources that aren't
                // connected keep this entry, so the prompt gets to see them as well.
                loginEvents.push_back({source, std::nullopt, LoginEventResult::failed});
                // The last used source isn't moved to the front; the order of the settings holds.
                // Being last only earns it a reconnect and the fall-through rule below.
                const bool isLast = !lastSource.empty() && source->name == lastSource;
                bool attempted = false;
                if (source->isConnected()) {
                    VuLogger::LogFormat(kCategory, "[VuPlayFabCloudManager] Attempting to log into source \"{0}\"", source->name);
                    auto answer = std::make_shared<Answer>();
                    // The callback holds the shared answer and nothing of this routine, so it may
                    // come after the routine has gone.
                    source->LoginToAccount(client, [answer](bool ok) {
                        answer->answered = true;
                        answer->successful = ok;
                    });
                    auto wait = Engine::WaitUntil([answer] { return answer->answered; });
                    // A source may answer within the call itself; then nothing is left to wait for
                    // and the routine goes on at once.
                    if (!answer->answered) co_yield wait;
                    if (alive.expired()) co_return;
                    attempted = true;
                } else if (isLast && !reconnected.count(source.get())) {
                    VuLogger::LogFormat(kCategory,
                                        "[VuPlayFabCloudManager] The source \"{0}\" is not connected but it was the last logged in source. Attempting to reconnect it",
                                        source->name);
                    // Noted before the attempt, so it happens once per cycle. If the source
                    // connects but has dropped out again by the next pass, it is skipped instead
                    // of being reconnected without end.
                    reconnected.insert(source.get());
                    if (hasInternetConnection()) {
                        auto answer = std::make_shared<Answer>();
                        source->Connect([answer](bool ok) {
                            answer->answered = true;
                            answer->successful = ok;
                        });
                        auto wait = Engine::WaitUntil([answer] { return answer->answered; });
                        if (!answer->answered) co_yield wait;
                        if (alive.expired()) co_return;
                    }
                    // The source's own state decides here, so a connection made in spite of a
                    // failed answer still counts.
                    if (source->isConnected()) {
                        VuLogger::LogFormat(kCategory, "[VuPlayFabCloudManager] Successfully reconnected to source \"{0}\"", source->name);
                        continue;   // the same source again, with a new login event
                    }
                    VuEvents::DispatchEventWithNamedParameters(EVENT_CRITICAL_ERROR, "errorKind", std::string(ERROR_WONT_CONNECT), "errorReason", source->name);
                    VuLogger::LogFormat(kCategory, "[VuPlayFabCloudManager] Skipping source \"{0}\" because it is reporting that is not connected", source->name);
                } else {
                    VuLogger::LogFormat(kCategory, "[VuPlayFabCloudManager] Skipping source \"{0}\" because it is reporting that is not connected", source->name);
                }
                // Success is read from the client, not from the source's answer, and only after an
                // attempt in this pass.
                if (attempted && client->isLoggedIn()) {
                    auto& event = loginEvents.back();
                    const std::string actual = playFabID();
                    event.playFabID = actual;
                    // With the guard on, expected "AB12" and actual "CD34" is refused, while
                    // "ab12" passes. Without a remembered ID any account is accepted.
                    if (held->preventIDChangeOnLogin && !expected.empty() && !ArePlayFabIDsTheSame(expected, actual)) {
                        VuLogger::LogWarningFormat(kCategory, "[VuPlayFabCloudManager] Logged into PlayFab ID \"{0}\" but it is not the last used ID \"{1}\". Logging out",
                                                   actual, expected);
                        event.result = LoginEventResult::successButWrongID;
                        client->DropAuthentication();
                        // The login has already stored the refused ID through OnPlayFabIDChanged.
                        // Putting the expected one back keeps the next cycle from accepting the
                        // wrong account.
                        StorePreference(PREF_LAST_PLAYFAB_ID, expected);
                        VuEvents::DispatchEventWithNamedParameters(EVENT_WRONG_ID, "expectedPlayFabID", expected, "actualPlayFabID", actual);
                        VuEvents::DispatchEventWithNamedParameters(EVENT_CRITICAL_ERROR, "errorKind", std::string(ERROR_WRONG_ID), "errorReason", source->name);
                    } else {
                        event.result = LoginEventResult::success;
                        setLastAuthenticationSource(source);
                        VuLogger::LogFormat(kCategory, "[VuPlayFabCloudManager] Successfully logged into source \"{0}\"", source->name);
                        // Runs once the account has been accepted, so that no source is
                        // force-linked to an account refused above.
                        LinkMandatorySources();
                        break;
                    }
                } else if (attempted && client->isBanned) {
                    VuLogger::LogFormat(kCategory, "[VuPlayFabCloudManager] Failed to log into source \"{0}\" because the account is banned", source->name);
                    VuEvents::DispatchEventWithNamedParameters(EVENT_CRITICAL_ERROR, "errorKind", std::string(ERROR_BANNED), "errorReason", source->name);
                    break;
                }
                // Reached after a failed login, a failed reconnect or a wrong ID. With sources A,
                // B, C and B last used, a failing B stops the pass before C unless B allows
                // fall-through; a failing A just leads on to B.
                if (isLast && !source->allowFallThroughIfFailed) {
                    VuLogger::LogFormat(kCategory,
                                        "[VuPlayFabCloudManager] The authentication source \"{0}\" was the last used authentication source but it failed to login. Fall through is not allowed for this authentication source",
                                        source->name);
                    break;
                }
                ++i;
            }
        }
        if (client->isLoggedIn() || client->isBanned || alive.expired()) co_return;
        // The starting value is what counts if the prompt ends without calling back. An override
        // must therefore answer before its routine ends, or the login stops as if panic had been
        // chosen.
        auto resolution = std::make_shared<LoginFailedResolution>(LoginFailedResolution::panicAndStop);
        // The cycle count starts at 1 for the first prompt and grows with each retry, so a prompt
        // can change its offer after repeated failures.
        LoginFailedResolutionRequest request{isLoginSilent, loginCycles, expected, lastSource, loginEvents,
                                             [resolution](LoginFailedResolution answer) { *resolution = answer; }};
        {
            auto prompt = PromptLoginFailed(std::move(request));
            Engine::YieldInstruction nested(std::move(prompt));
            co_yield nested;
        }
        switch (*resolution) {
        case LoginFailedResolution::continueOffline:
            VuLogger::Log(kCategory, "[VuPlayFabCloudManager] Continuing offline");
            co_return;
        // Forgetting first makes the next cycle start with no expected ID and no last source, so
        // neither the ID guard nor the fall-through rule can stop it.
        case LoginFailedResolution::retryAny:
            ForgetLastLogin();
            [[fallthrough]];
        case LoginFailedResolution::retryLastLoggedIn:
            VuLogger::Log(kCategory, "[VuPlayFabCloudManager] Attempting to login cycle again");
            break;
        case LoginFailedResolution::panicAndStop:
            VuLogger::LogError(kCategory, "[VuPlayFabCloudManager] Panic and stop!\nUser will no longer be able to log into PlayFab this session");
            // Nothing here unlocks this key again. The heartbeat and the connect listener stay
            // idle until a new load replaces the lock.
            m_reconnectLock->Lock(NamedLock("panicAndStop"));
            co_return;
        }
    }
}

// Sends the link requests without waiting for the answers; a failure is only logged and doesn't
// undo the login. The source just used for the login is included if it carries the flag.
void VuPlayFabCloudManager::LinkMandatorySources() {
    auto held = settings();
    if (!held || !m_clientAPI) return;
    for (const auto& source : held->authenticationSources) {
        if (!source || !source->relinkToNewAccounts) continue;
        if (!source->isConnected()) {
            VuLogger::LogWarningFormat(kCategory, "[VuPlayFabCloudManager] The authentication is \"{0}\" is marked as `relinkToNewAccounts` but it is not connected. Skipping",
                                       source->name);
            continue;
        }
        // The name is copied into the callback because the answer may come after this loop has
        // ended.
        source->LinkToAccount(m_clientAPI, true, [name = source->name](bool ok, bool) {
            if (ok) VuLogger::LogFormat(kCategory, "[VuPlayFabCloudManager] Successfully linked \"{0}\" to the current account", name);
            else VuLogger::LogErrorFormat(kCategory, "[VuPlayFabCloudManager] Failed to link \"{0}\" to the current account", name);
        });
    }
}

// ---- 4. heartbeat --------------------------------------------------------------------------------------

Engine::Routine VuPlayFabCloudManager::ConnectionHeartbeat() {
    // Holds the token weakly, as a strong hold would keep it alive and the loop would never see a
    // reset.
    std::weak_ptr<int> alive = m_alive;
    while (!alive.expired()) {
        auto held = settings();
        // Pauses before the first check too, and falls back to 30 seconds without settings. Real
        // time is used, so a changed game time scale doesn't matter.
        auto pause = Engine::WaitForSecondsRealtime(held ? held->reconnectDelay : 30.0f);
        co_yield pause;
        if (alive.expired()) co_return;
        held = settings();
        // An existing login is renewed as well once it is more than 18 hours old: after 17 hours
        // nothing happens, after 19 a full login cycle runs.
        const bool renew = !m_clientAPI || !m_clientAPI->isLoggedIn() ||
                           (Hexling::Core::DateTime::Now() - m_clientAPI->lastTimeLoggedIn).TotalHours() > 18.0;
        // A held lock means a load or login is under way, or that the login has stopped for good.
        // This pass is then dropped and the next pause begins.
        if (!renew || !held || !held->reconnectIfLostConnect || (m_reconnectLock && m_reconnectLock->IsLocked())) continue;
        if (!hasInternetConnection()) {
            VuLogger::Log(kCategory, "[VuPlayFabCloudManager] ConnectionHeartbeat: Skipped reconnection because this device can not reach the internet. Will try again later");
            continue;
        }
        VuLogger::Log(kCategory, "[VuPlayFabCloudManager] ConnectionHeartbeat: Attempting to reconnect to PlayFab");
        {
            auto login = PlatformSpecificLogin(true);
            Engine::YieldInstruction nested(std::move(login));
            co_yield nested;
        }
        // The token is tested before the module's state is read. After a reset, `continue` leads
        // to the loop's condition, which ends the routine.
        if (alive.expired() || !isLoggedIn()) continue;
        VuLogger::Log(kCategory, "[VuPlayFabCloudManager] ConnectionHeartbeat: Successfully reconnected to PlayFab");
        if (!IsCloudSaveNewerThenLocal()) {
            // The value tells listeners whether the cloud save was chosen; here the local one
            // stays.
            VuEvents::DispatchEvent(EVENT_RECONNECTED, false);
            continue;
        }
        // Nothing is uploaded over the account's cloud save until the player has chosen.
        auto saveSystem = VuSaveSystem::instance();
        // Held to the end of this pass, so both events below go out before the save lock is
        // released. Without a save system there is nothing to lock.
        HeldLock conflict(saveSystem ? &saveSystem->saveLock() : nullptr, NamedLock("PlayFabCloudConflict"));
        auto answer = std::make_shared<std::optional<CloudConflictResult>>();
        {
            auto prompt = PromptCloudConflict(false, [answer](CloudConflictResult result, int) { *answer = result; });
            Engine::YieldInstruction nested(std::move(prompt));
            co_yield nested;
        }
        // A prompt that ends without an answer counts as keeping the local save.
        auto result = answer->value_or(CloudConflictResult::useLocal);
        if (result == CloudConflictResult::abort) {
            VuLogger::LogError(kCategory, "[VuPlayFabCloudManager] CloudConflictResult::abort is not acceptable during a playfab reconnect");
            // The login is already done at this point, so there is nothing to go back to and the
            // local save is kept.
            result = CloudConflictResult::useLocal;
        }
        // Sent before the reconnect event, so listeners know the chosen save by the time they hear
        // of the new connection.
        VuEvents::DispatchEvent(EVENT_RESOLVED_CLOUD_SAVE, static_cast<int>(result));
        VuEvents::DispatchEvent(EVENT_RECONNECTED, result == CloudConflictResult::useCloud);
    }
}

// ---- 5. reactions ------------------------------------------------------------------------------------------

void VuPlayFabCloudManager::OnPlayFabIDChanged(const std::optional<std::string>& oldPlayFabID, const std::optional<std::string>& newPlayFabID) {
    VuLogger::LogFormat(kCategory, "PlayFab ID changed from `{0}` to `{1}`", oldPlayFabID.value_or(""), newPlayFabID.value_or(""));
    // An empty new ID, as after a logout, leaves the stored one alone. It is still needed as the
    // expected ID of the next login and for the starred form in playFabID.
    if (newPlayFabID && !newPlayFabID->empty()) StorePreference(PREF_LAST_PLAYFAB_ID, *newPlayFabID);
    DropWaitingCloudUpload();   // the save waiting behind an upload was the other account's
    VuEvents::DispatchEventWithNamedParameters(EVENT_ID_CHANGED, "oldPlayFabID", oldPlayFabID.value_or(""), "newPlayFabID", newPlayFabID.value_or(""));
}

void VuPlayFabCloudManager::OnErrorOccured(const ::PlayFab::PlayFabError& error) {
    using Code = ::PlayFab::PlayFabErrorCode;
    // A ban is only announced. Dropping the authentication would lead the heartbeat to try again.
    if (error.Error == Code::AccountBanned) {
        VuEvents::DispatchEvent(EVENT_BANNED);
        return;
    }
    // Only errors that mean the login is no longer valid go further; others leave it as it is.
    if (error.Error != Code::NotAuthenticated && error.Error != Code::ExpiredGameTicket && error.Error != Code::ExpiredAuthToken) return;
    if (!m_clientAPI) return;
    VuLogger::LogWarningFormat(kCategory, "[VuPlayFabCloudManager] dropping authentication because of error `{0}` so that the system can attempt to reconnect",
                               std::string(::PlayFab::ToString(error.Error)));
    // Doesn't log in again itself: the next heartbeat finds the client logged out and reconnects
    // if the settings allow it. The stored source name remains for that cycle.
    m_clientAPI->DropAuthentication();
    m_lastAuthenticationSource = nullptr;
}

void VuPlayFabCloudManager::OnConnectedAuthenicationSource(const EventParamsInfo& parameters) {
    // Without the parameter the base type name is used, which matches every source, so the first
    // one in the settings would be linked.
    const auto type = parameters.GetParameter("authenticationSourceType", VuAuthenticationSource::TYPE_NAME);
    // LoginCycles connects sources itself while holding this lock; linking one here could tie it
    // to an account that the cycle has yet to check.
    if (m_reconnectLock && m_reconnectLock->IsLocked()) {
        VuLogger::LogFormat(kCategory,
                            "[VuPlayFabCloudManager] The authentication source \"{0}\" has connected, but a login cycle is currently in progress. No action will be taken",
                            type);
        return;
    }
    auto held = settings();
    if (!held) return;
    for (const auto& source : held->authenticationSources) {
        if (source && source->IsOfType(type)) {
            LinkAuthenticationSourceToAccount(source);
            // Stops at the first match, so of two sources of the same type only the earlier one in
            // the settings is linked.
            return;
        }
    }
}

// Logs out whichever source has gone, even if the login came from another one. The silent cycle
// then looks for a source that is still connected, after waiting for any cycle already running.
void VuPlayFabCloudManager::OnDisconnectedAuthenticationSource(const EventParamsInfo&) {
    if (m_clientAPI) m_clientAPI->Logout();
    Start(PlatformSpecificLogin(true));
}

// ---- 6. default prompts -----------------------------------------------------------------------------------------

Engine::Routine VuPlayFabCloudManager::PromptLoginFailed(LoginFailedResolutionRequest request) {
    if (!request.callback) co_return;
    VuLogger::LogWarning(kCategory, "[VuPlayFabCloudManager] PromptLoginFailed using default logic. Did you forget to override it?");
    // Ends the cycle without a retry, so the game goes on offline and a later heartbeat can try
    // again.
    request.callback(LoginFailedResolution::continueOffline);
}

Engine::Routine VuPlayFabCloudManager::PromptCloudConflict(bool, OnCloudConflictPromptCallback callback) {
    if (!callback) co_return;
    VuLogger::LogWarning(kCategory, "[VuPlayFabCloudManager] PromptCloudConflict using default logic. Did you forget to override it?");
    auto saveSystem = VuSaveSystem::instance();
    // Keeps the local save without asking, and passes -1 as its number when there is no save
    // system.
    callback(CloudConflictResult::useLocal, saveSystem ? saveSystem->lastSaveNumber : -1);
}

} // namespace Hexling::Unity::PlayFab
