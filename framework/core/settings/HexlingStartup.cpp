// Start-up configuration of the module loader.
//   wake-up          - the fixed configuration order
//   analytics        - debug flags and global parameters
//   plain modules    - records of the loader settings to registered modules
//   focus, destroy   - session renewal and optional saves

#include "core/settings/HexlingStartup.h"

#include "core/base/HexlingConstants.h"
#include "core/json/IJsonSerializer.h"
#include "core/base/TextFormat.h"
#include "core/base/VuLogger.h"
#include "core/text/VuTextTools.h"
#include "core/base/VuUnityLogger.h"
#include "core/base/Version.h"
#include "core/analytics/VuAnalytics.h"
#include "core/events/VuEvents.h"
#include "core/ids/HexlingID.h"
#include "core/loader/HexlingLoader.h"
#include "core/math/VuRandomizer.h"
#include "core/math/VuUnityRandomizer.h"
#include "core/reflection/TypeRegistry.h"
#include "core/reflection/VuReflectionTools.h"
#include "core/settings/VuPlatformConstants.h"
#include "core/store/VuStoreUtility.h"
#include "core/unity/VuUnityImporter.h"
#include "engine/platform/Application.h"

namespace Hexling::Unity {

using namespace Hexling::Core;

namespace {
// A listener id of 0 stands for "not registered". The steps come from the save layer and outlive
// ResetForTests.
struct State {
    HexlingStartup::PersistenceSteps steps;
    std::shared_ptr<HexlingLoaderSettings> loaderSettings;
    DateTime focusLastChangedTime;   // none until the first focus change
    HexlingID::ListenerId playFabListener = 0;
    HexlingID::ListenerId sessionListener = 0;
};

State& state() {
    static State s;
    return s;
}
} // namespace

HexlingStartup::PersistenceSteps& HexlingStartup::persistenceSteps() { return state().steps; }

void HexlingStartup::Install() {
    auto& hooks = HexlingLoader::hooks();
    hooks.awake = &InitializeEngineWithUnity;
    hooks.registerConfiguredModules = &RegisterStandaloneModules;
    hooks.applicationFocus = &OnApplicationFocus;
    hooks.destroy = &OnDestroy;
}

// None when no loader settings were set and the project settings are missing or name no default.
std::shared_ptr<HexlingLoaderSettings> HexlingStartup::loaderSettings() {
    if (state().loaderSettings) return state().loaderSettings;
    auto settings = VuProjectSettings::Current();
    return settings ? settings->defaultLoaderSettings() : nullptr;
}

void HexlingStartup::SetLoaderSettings(std::shared_ptr<HexlingLoaderSettings> settings) {
    state().loaderSettings = std::move(settings);
}

DateTime HexlingStartup::focusLastChangedTime() { return state().focusLastChangedTime; }

void HexlingStartup::ResetForTests() {
    // The steps are carried over the reset; otherwise the cipher, live-ops and save steps would
    // silently stop running.
    auto steps = state().steps;
    state() = State{};
    state().steps = std::move(steps);
}

// ---- wake-up --------------------------------------------------------------------

void HexlingStartup::InitializeEngineWithUnity(HexlingLoader&) {
    // The version has to be set before step 6, where InitializeAnalytics copies it into the global
    // parameters.
    HexlingConstants::SetGameVersion(Version(Engine::Application::version()));                 // 1
    HexlingID::setDeviceID(Engine::SystemInfo::deviceUniqueIdentifier());                     // 2
    // The result is dropped; the call is made for its effect. OnApplicationFocus relies on the
    // same call to yield a new ID once the old one is cleared.
    HexlingID::sessionID();                                                                    // 3
    VuLogger::useStackTraces = Engine::Application::isEditor();                                // 4
    VuUnityLogger::Install();
    VuInstanceImporter::SetDefaultActivator(std::make_shared<VuUnityImporter>());              // 5

    // Without project settings this whole step is skipped and the remaining ones still run.
    if (auto settings = VuProjectSettings::Current()) {                                        // 6
        HexlingConstants::isProductionBuild = settings->isProductionBuild;
        // Event history needs both conditions: a production build turns it off even when
        // debugEvents is set.
        VuEvents::setSupportsEventHistory(!settings->isProductionBuild && settings->debugEvents);
        settings->SetupRijndael();
        // Has to precede InitializeAnalytics, which copies the codename. An absent or empty
        // setting leaves the existing codename in place.
        if (settings->applicationCodeName && !settings->applicationCodeName->empty())
            HexlingConstants::applicationCodename = *settings->applicationCodeName;
        InitializeAnalytics(*settings);
    }

    Math::VuRandomizer::SetActiveRandomizer(std::make_shared<VuUnityRandomizer>());            // 7

    // The serializer is found by its registered name, so this code needs no header of the concrete
    // class. On failure an error is logged and the previous jsonSerializer stays.
    if (const TypeInfo* type = VuReflectionTools::GetTypeByName("Hexling.Unity.VuUnityJsonSerializer")) {   // 8
        auto serializer = type->canCreate() ? type->Create<IJsonSerializer>() : nullptr;
        if (serializer) VuTextTools::jsonSerializer = serializer;
        else VuLogger::LogError("Could not instantiate VuUnityJsonSerializer or it is not an IJsonSerializer");
    } else {
        VuLogger::LogError("Unable to find type VuUnityJsonSerializer");
    }

    // Passing false makes the editor report "Unknown", so there, as on desktop and web players,
    // the store name is left untouched.
    const auto platform = VuPlatformConstants::GetCurrentPlatform(false);                     // 9
    if (platform == VuPlatformConstants::IOS) Store::VuStoreUtility::currentStoreName = Store::VuStoreUtility::IOS_APPSTORE;
    else if (platform == VuPlatformConstants::ANDROID)
        Store::VuStoreUtility::currentStoreName = Store::VuStoreUtility::ANDROID_GOOGLEPLAY;

    // The check matters because calling an empty std::function throws.
    if (state().steps.clearLastLiveOpsStatement) state().steps.clearLastLiveOpsStatement();    // 10
}

// ---- analytics ------------------------------------------------------------------

void HexlingStartup::SendPlayFabIDToAnalytics() {
    // Writes both the PlayFab and the session ID, so one function serves both listeners. The
    // settings are fetched afresh because a listener can fire long after wake-up, when they may
    // have been replaced or forgotten.
    auto settings = VuProjectSettings::Current();
    if (!settings) return;
    auto& globals = Analytics::VuAnalytics::globalCustomEventParameters;
    // An empty parameter name switches that parameter off. A missing ID is written as an empty
    // string, which also overwrites a value left from an earlier ID.
    if (!settings->playFabAnalyticsParameterID.empty())
        globals[settings->playFabAnalyticsParameterID] = HexlingID::playFabID().value_or("");
    if (!settings->sessionAnalyticsParameterID.empty())
        globals[settings->sessionAnalyticsParameterID] = HexlingID::sessionID().value_or("");
}

void HexlingStartup::InitializeAnalytics(const VuProjectSettings& settings) {
    using Analytics::VuAnalytics;
    VuAnalytics::debugFlags = static_cast<Analytics::DebugFlags>(settings.analyticDebugFlags);
    // One setting drives both flags, so requests are collected only when they are also to be sent
    // on registration.
    VuAnalytics::shouldSendPreviousRequestOnRegister = settings.shouldSendPreviousAnalyticsRequestsOnRegister;
    VuAnalytics::shouldCollectRequests = settings.shouldSendPreviousAnalyticsRequestsOnRegister;
    auto& globals = VuAnalytics::globalCustomEventParameters;
    // With the default settings "game_version" and "gameID" are written here, while the Hexling
    // version is left out because its parameter name is empty.
    if (!settings.gameVersionAnalyticsParameterID.empty())
        globals[settings.gameVersionAnalyticsParameterID] = HexlingConstants::gameVersion().ToString();
    if (!settings.hexlingVersionAnalyticsParameterID.empty())
        globals[settings.hexlingVersionAnalyticsParameterID] = HexlingConstants::hexlingVersion.ToString();
    if (!settings.appCodenameAnalyticsParameterID.empty())
        globals[settings.appCodenameAnalyticsParameterID] = HexlingConstants::applicationCodename;
    // The new ID passed in is ignored; SendPlayFabIDToAnalytics reads the current ones itself. The
    // lambda captures nothing, so it does not depend on the settings object staying alive.
    auto callback = [](const std::string&, const std::optional<std::string>&) { SendPlayFabIDToAnalytics(); };
    if (!settings.playFabAnalyticsParameterID.empty()) {
        // Sent once by hand, because the listener reports only changes that come after its
        // registration.
        SendPlayFabIDToAnalytics();
        // A repeated wake-up first removes its earlier listener, so the callback does not pile up.
        if (state().playFabListener) HexlingID::RemoveIDChangedListener(HexlingID::COMMON_ID_PLAYFAB, state().playFabListener);
        state().playFabListener = HexlingID::RegisterIDChangedListener(HexlingID::COMMON_ID_PLAYFAB, callback);
    }
    if (!settings.sessionAnalyticsParameterID.empty()) {
        SendPlayFabIDToAnalytics();
        if (state().sessionListener) HexlingID::RemoveIDChangedListener(HexlingID::COMMON_ID_SESSION, state().sessionListener);
        state().sessionListener = HexlingID::RegisterIDChangedListener(HexlingID::COMMON_ID_SESSION, callback);
    }
}

// ---- plain modules --------------------------------------------------------------

void HexlingStartup::RegisterStandaloneModules(HexlingLoader& loader) {
    auto settings = loaderSettings();
    // Project settings are required even when loader settings were set explicitly through
    // SetLoaderSettings.
    if (!VuProjectSettings::Current() || !settings) return;
    // Each record stands alone: one that fails is logged and the loop goes on with the next.
    for (const auto& record : settings->modules) {
        // A disabled record or one for another platform is passed over without a log entry.
        if (!record.IsEnabledForCurrentPlatform()) continue;
        const std::string& name = record.fullyQualifiedName;
        const TypeInfo* type = VuReflectionTools::GetTypeByName(name);
        if (!type || type->isAbstract()) {
            VuLogger::LogError("[HexlingLoader] Unable to load module `" + name + "`");
            continue;
        }
        if (!type->canCreate()) {   // registered as a scene component: the engine creates those
            VuLogger::LogError("[HexlingLoader] Skipping module `" + name +
                               "` because it is a Behaviour; scene modules register themselves");
            continue;
        }
        std::shared_ptr<ILoadableModule> module;
        // An exception from a module's constructor must not end start-up for the remaining
        // records. It leaves the pointer null, so the failure is logged twice: the exception here
        // and the module's name below.
        try {
            module = type->Create<ILoadableModule>();
        } catch (const std::exception& error) {
            VuLogger::LogException(error);
        }
        if (module) loader.Register(module, record.priority);
        else VuLogger::LogError("[HexlingLoader] Unable to load module `" + name + "`");
    }
}

// ---- focus and destruction ------------------------------------------------------

void HexlingStartup::OnApplicationFocus(HexlingLoader&, bool hasFocus) {
    auto settings = VuProjectSettings::Current();
    // Taken once, before any saving, so the time spent on a save counts towards the absence.
    const DateTime now = DateTime::Now();
    if (hasFocus) {
        // The time is none until the first focus change, so gaining focus at launch does not start
        // a new session.
        if (settings && settings->shouldManageNewSessionFromFocus && state().focusLastChangedTime != DateTime::None()) {
            const double minutes = (now - state().focusLastChangedTime).TotalMinutes();
            VuLogger::Log("Hexling", Format("[HexlingLoader] The application has regained focus after {0:0.00} minutes of "
                                            "being inactive", minutes));
            // With the default of 5 minutes, leaving at 12:00 and returning at 12:06 gives 6 >= 5
            // and a new session; returning at 12:04 keeps the old one.
            if (minutes >= settings->newSessionFromFocusMinMinutes) {
                // The order matters: the ID is cleared first so that the read below produces a new
                // one.
                HexlingID::setSessionID(std::nullopt);
                const auto fresh = HexlingID::sessionID();
                VuLogger::Log("Hexling", "[HexlingLoader] Enough time has elapsed to warrant a new session ID. New ID: " +
                                             fresh.value_or(""));
            }
        }
    } else if (settings && settings->automaticallySaveOnFocusLost && state().steps.saveSystemExists &&
               state().steps.saveSystemExists() && state().steps.save) {
        // Reached only when the setting asks for it, both steps are installed and a save system
        // exists.
        state().steps.save();
    }
    // Stamped on gain and loss alike, and only after the comparison above; stamping earlier would
    // make each absence zero minutes.
    state().focusLastChangedTime = now;
}

// Follows the same conditions as the save on focus loss, but under its own setting, so either can
// be enabled alone.
void HexlingStartup::OnDestroy(HexlingLoader&) {
    auto settings = VuProjectSettings::Current();
    if (settings && settings->automaticallySaveOnDestroy && state().steps.saveSystemExists &&
        state().steps.saveSystemExists() && state().steps.save)
        state().steps.save();
}

} // namespace Hexling::Unity
