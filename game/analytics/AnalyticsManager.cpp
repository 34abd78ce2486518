// AnalyticsManager, core:
//   1. start-up routine and callbacks
//   2. developer flag and identifiers
//   3. preprocessors (facade and engagement service)
//   4. engagement requests, send-when-ready, loyalty
//   5. deferred-action queue
//   6. sending helpers

#include "analytics/AnalyticsManager.h"

#include <cmath>

#include "analytics/AnalyticsSeams.h"
#include "analytics/VuFrameRateTracker.h"
#include "analytics/VuUniqueID.h"
#include "analytics/destinations/VuAppsFlyerAPI.h"
#include "backend/client/VuPlayFabClient.h"
#include "core/analytics/VuAnalytics.h"
#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/ids/HexlingID.h"
#include "engine/frame/Time.h"
#include "persistence/save/VuSaveSystem.h"
#include "profile/PlayerInfo.h"
#include "rules/stats/VuStatManager.h"
#include "rules/time/VuContinuousTimeTracker.h"
#include "rules/tuning/VuStaticVariables.h"

namespace Zeph {

using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
using Hexling::Core::Analytics::VuAnalytics;
using Hexling::Unity::LiveOps::VuDeltaDnaAPI;

namespace {
constexpr const char* kCategory = "Analytics";

// Gives 0 while there is no time tracker, so events can be stamped at any point of start-up.
double PlayedMinutes() {
    auto tracker = Pemble::Unity::VuContinuousTimeTracker::Get();
    return tracker ? tracker->appOpenTime().TotalMinutes() : 0.0;
}
} // namespace

// The seam is a function-local static, built on the first call, so it can be used whatever the
// order in which source files are initialised.
Hexling::Core::Seam<const IAnalyticsGame>& AnalyticsSeams::game() {
    static Hexling::Core::Seam<const IAnalyticsGame> seam;
    return seam;
}

// ---- 1. start-up ----

void AnalyticsManager::Start() {
    VuBaseMonoBehaviour::Start();
    StartCoroutine(StartUp());
}

// Runs in stages: wait for the unique id, hook up the services and game events, wait for the save,
// then read the profile. Code that needs the id belongs after the first wait, and code that needs
// saved data after the second.
Engine::Routine AnalyticsManager::StartUp() {
    Pemble::Unity::VuUniqueID::Init();
    // isDeveloper consults the name list only when DevNames::exists() is true, so the instance is
    // requested before that question is asked.
    Hexling::Unity::Analytics::DevNames::Instance();
    // The attribution service starts unless this device is a listed test device.
    auto idReady = Engine::WaitUntil([] { return Pemble::Unity::VuUniqueID::isInitialized(); });
    co_yield idReady;
    // Comes before Activate so that the conversion-data listener is in place when the attribution
    // service starts.
    InstallCallbacks();
    Hexling::Unity::Analytics::VuAppsFlyerAPI::Get()->Activate(Pemble::Unity::VuUniqueID::GetID());
    // In production isDeveloper is true only for a listed id, which is why this waits until the id
    // is ready. The handler is then called directly with no raw data.
    if (Hexling::Core::HexlingConstants::isProductionBuild && isDeveloper()) OnReceivedAppsFlyerConversionData(std::nullopt, {});
    RegisterGameEvents();
    auto saveLoaded = Engine::WaitUntil([] {
        auto save = Hexling::Core::Serialization::VuSaveSystem::instance();
        return save && save->lastLoadingContext() != nullptr;
    });
    // The profile's loyalty fields and launch time are read below, so the routine holds here until
    // a save system exists and has a loading context.
    co_yield saveLoaded;
    // Loyalty by sessions, tested once enough days have passed since the first launch.
    if (auto profile = PlayerInfo::Get(); profile && !profile->hasCheckedForLoyaltyBySessions) {
        auto tuning = Pemble::Core::VuStaticVariables::instance();
        // Without tuning the deadline is NaN, and a comparison with NaN is false. The block is
        // then skipped with the flag still unset, so a later start can make the test.
        const double deadlineDays = tuning ? tuning->GetDouble("loyalUserSessionDeadLineDays") : std::nan("");
        const double daysSinceLaunch = (Hexling::Core::DateTime::Now() - profile->firstLaunchTime).TotalDays();
        if (daysSinceLaunch >= deadlineDays) {
            // Set before the sessions are counted, so the test is made once whether it passes or
            // not. With a deadline of 7 days and 10 sessions required, a player with 4 sessions on
            // day 8 is not tested here again.
            profile->hasCheckedForLoyaltyBySessions = true;
            auto tracker = Pemble::Unity::VuContinuousTimeTracker::Get();
            const int sessions = tuning ? tuning->GetInt("loyalUserSessions") : 0;
            if (tracker && tracker->totalSessions() >= sessions) MarkUserAsLoyal("play_time");
        }
    }
    // Capturing this is enough here: the queue belongs to the manager and OnDestroy clears it, so
    // the action cannot run after the manager is gone.
    EnqueueWhenNoUserDistractions([this] {
        Params properties = Params::object();
        properties["game_version"] = Hexling::Core::HexlingConstants::gameVersion().ToString();
        RequestDeltaDNAEngagement("gameLoaded", {}, properties, {});
    });
}

void AnalyticsManager::InstallCallbacks() {
    // The services keep every callback added to them, so a second pass would make each event run
    // through the handlers twice.
    if (m_callbacksInstalled) return;
    m_callbacksInstalled = true;
    // The services below outlive this manager (they are plain modules, kept across a restart):
    // every callback asks whether the manager is still there before it touches it.
    std::weak_ptr<bool> alive = m_alive;
    if (auto ddna = VuDeltaDnaAPI::Get()) {
        // When the manager is gone the left side of the || is already true and the member function
        // is not called. The answer is then the same true that the preprocessors give.
        ddna->preprocessCustomEvent.push_back([this, alive](const auto& meta, const std::string& name, Params& data) {
            return alive.expired() || PreprocessDeltaDNACustomEvent(meta, name, data);
        });
        ddna->preprocessTransaction.push_back(
            [this, alive](const auto& meta, Params& t) { return alive.expired() || PreprocessDeltaDNATransaction(meta, t); });
        ddna->preprocessAllEvents.push_back([this, alive](const auto& meta, const std::string& id, Params& e) {
            return alive.expired() || PreprocessDeltaDNAllEvents(meta, id, e);
        });
        ddna->onParameterEngagement.Add([this, alive](const Params& parameters) {
            if (!alive.expired()) OnReceivedDDNAParameterEngagement(parameters);
        });
        ddna->onTextEngagement.Add([this, alive](const auto& header, const auto& message) {
            if (!alive.expired()) OnReceivedDDNATextEngagement(header, message);
        });
        ddna->onImageEngagement.Add([this, alive](const ImageMessagePtr& message) {
            if (!alive.expired()) OnReceivedDDNAImageEngagement(message);
        });
        ddna->onCustomEngagementAction.Add([this, alive](const std::string& action) {
            if (!alive.expired()) OnReceivedDDNACustomEngagementAction(action);
        });
    }
    Hexling::Unity::Analytics::VuAppsFlyerAPI::Get()->onReceivedConversionData.Add([this, alive](const auto& raw, const auto& formatted) {
        if (!alive.expired()) OnReceivedAppsFlyerConversionData(raw, formatted);
    });
    VuAnalytics::AddPreprocessCustomEvent([this, alive](const std::string& provider, const std::string& name, Params& data) {
        return alive.expired() || OnPreprocessAnalyticsCustomEvent(provider, name, data);
    });
}

void AnalyticsManager::RegisterGameEvents() {
    RegisterProgressEvents();
    RegisterEconomyEvents();
    RegisterAccountEvents();
    RegisterPurchaseAndBattleEvents();
    RegisterBattleEvents();
    RegisterCollectionEvents();
    RegisterQuestEvents();
}

// ---- 2. developer flag and identifiers ----

bool AnalyticsManager::isDeveloper() const {
    const bool production = Hexling::Core::HexlingConstants::isProductionBuild;
    // Outside production every path gives true. In production the answer is true only when the
    // name list exists, the id is initialised and the list contains it; until then it is false.
    if (Hexling::Unity::Analytics::DevNames::exists() && Pemble::Unity::VuUniqueID::isInitialized()) {
        return !production || Hexling::Unity::Analytics::DevNames::Instance().GetDevNames().contains(Pemble::Unity::VuUniqueID::GetID());
    }
    return !production;
}

std::optional<std::string> AnalyticsManager::GetPlayFabID() {
    // A logged-in client's id takes precedence; otherwise the id held by HexlingID is used, which
    // may be empty. Callers that write it into an event turn an empty result into an empty string.
    if (auto client = Hexling::Unity::VuPlayFabClient::last(); client && client->isLoggedIn()) return client->playFabID();
    return Hexling::Core::HexlingID::playFabID();
}

// ---- 3. preprocessors ----

bool AnalyticsManager::OnPreprocessAnalyticsCustomEvent(const std::string& providerID, const std::string&, Params& eventData) {
    const auto version = Hexling::Core::HexlingConstants::gameVersion().ToString();
    // Each provider gets its own set of fields, and events for other providers pass through
    // unchanged.
    if (providerID == "PlayFab") {
        eventData["release_scheme"] = releaseScheme();
        eventData["time_played_minutes"] = static_cast<float>(PlayedMinutes());
        auto profile = PlayerInfo::Get();
        eventData["userLevel"] = profile ? profile->playerLevel() : 0;
        eventData["game_version"] = version;
    } else if (providerID == "Firebase") {
        eventData["game_version"] = version;
        eventData["playfab_id"] = GetPlayFabID().value_or("");
    }
    return true;
}

// Adds the player's current state to the event in place, overwriting fields of the same name.
// Without a profile the event goes on as it came. PreprocessDeltaDNAllEvents also calls this for
// opened notifications.
bool AnalyticsManager::PreprocessDeltaDNACustomEvent(const std::optional<std::string>&, const std::string& eventName, Params& eventData) {
    auto profile = PlayerInfo::Get();
    if (!profile) return true;
    // Attribution events take only the release scheme and skip the wallet and progress fields.
    if (eventName == "appsFlyerAttribution") {
        eventData["release_scheme"] = releaseScheme();
        return true;
    }
    const bool hasWallet = profile->SecureWallet != nullptr;
    // A profile without a wallet reports 0 for every currency.
    auto amount = [&](CurrencyType currency) { return hasWallet ? profile->SecureWallet->Get(currency) : 0.0; };
    auto balance = [&](CurrencyType currency) { return static_cast<float>(amount(currency)); };
    const auto* game = AnalyticsSeams::game().get();
    eventData["card_count"] = static_cast<int>(profile->GetCardInventory().size());
    eventData["currency_hard"] = balance(CurrencyType::Hard);
    eventData["currency_media"] = balance(CurrencyType::Ad);
    eventData["currency_soft"] = balance(CurrencyType::Soft);
    eventData["currency_upgrade"] = balance(CurrencyType::Upgrade);
    eventData["currency_pvp"] = balance(CurrencyType::PVP);
    // Both energy values prefer the game's current figure and fall back to the wallet's amount
    // when no game is attached. Without a wallet they are 0 even if a game is there.
    eventData["currency_energy"] = hasWallet ? static_cast<float>(game ? game->CurrentEnergy() : amount(CurrencyType::Energy)) : 0.0f;
    eventData["currency_pvp_energy"] = hasWallet ? static_cast<float>(game ? game->CurrentPVPEnergy() : amount(CurrencyType::PVPEnergy)) : 0.0f;
    eventData["release_scheme"] = releaseScheme();
    eventData["time_played_minutes"] = static_cast<float>(PlayedMinutes());
    eventData["userLevel"] = profile->playerLevel();
    eventData["userXP"] = balance(CurrencyType::Experience);
    eventData["frame_rate"] = static_cast<int>(Pemble::Unity::Experimental::VuFrameRateTracker::framesPerSecond());
    return true;
}

bool AnalyticsManager::PreprocessDeltaDNATransaction(const std::optional<std::string>&, Params& transaction) {
    transaction["time_played_minutes"] = static_cast<float>(PlayedMinutes());
    return true;
}

bool AnalyticsManager::PreprocessDeltaDNAllEvents(const std::optional<std::string>& metaGame, const std::string& eventID, Params& gameEvent) {
    gameEvent["playfab_id"] = GetPlayFabID().value_or("");
    gameEvent["game_version"] = Hexling::Core::HexlingConstants::gameVersion().ToString();
    gameEvent["gameID"] = "Zephyra";
    if (eventID == "notificationOpened" && gameEvent.contains("eventParams") && gameEvent["eventParams"].is_object()) {
        // A copy is enriched, then its entries are written to the top level of the event,
        // replacing fields of the same name. Working on the copy also keeps the loop from walking
        // an object that is being changed.
        Params parameters = gameEvent["eventParams"];
        PreprocessDeltaDNACustomEvent(metaGame, eventID, parameters);
        for (auto it = parameters.begin(); it != parameters.end(); ++it) gameEvent[it.key()] = it.value();
    }
    const auto* game = AnalyticsSeams::game().get();
    const auto language = game ? game->CurrentLanguageISO() : std::nullopt;
    // Locale and language are replaced only where the event already has them, never added. A
    // language of "fr" gives the locale "fr_ZZ".
    if (language && gameEvent.contains("userLocale")) gameEvent["userLocale"] = *language + "_ZZ";
    if (language && gameEvent.contains("userLanguage")) gameEvent["userLanguage"] = *language;
    // Indexing creates a null entry the first time an event id is seen, which the next line turns
    // into an object so that it can take keys.
    auto& stored = lastSentDDNAProperties[eventID];
    if (!stored.is_object()) stored = Params::object();
    // Parameters are recorded from the nested object when there is one, otherwise from the event
    // itself.
    const Params& parameters = gameEvent.contains("eventParams") && gameEvent["eventParams"].is_object() ? gameEvent["eventParams"] : gameEvent;
    // Merges instead of replacing, so a field missing from the latest event keeps its earlier
    // value: {a: 1, b: 2} followed by {b: 3} leaves {a: 1, b: 3}. RequestDeltaDNAEngagement reads
    // these values back by event id.
    for (auto it = parameters.begin(); it != parameters.end(); ++it) stored[it.key()] = it.value();
    return true;
}

// ---- 4. engagements and loyalty ----

void AnalyticsManager::RequestDeltaDNAEngagement(const std::string& decisionPoint, const std::string& eventParametersToResend,
                                                 const std::optional<Params>& newPropertiesToSend, const std::vector<std::string>& resendProperties) {
    // A new player's game skips its engagements until the tutorial is far enough: an expected
    // skip, logged as information (a warning would flag every first run).
    const auto* game = AnalyticsSeams::game().get();
    if (game && game->IsSequenceInOrReadyForForeground()) {
        VuLogger::LogFormat(kCategory, "DDNA decision point skipped because of active sequence: {0}", decisionPoint);
        return;
    }
    // A missing game, a missing sequence and an unset completion flag all count as not far enough.
    if (!game || !game->SequenceExists() || !game->GetControllerPersistentFlagValue("seq_paragon", "isCompleted")) {
        VuLogger::LogFormat(kCategory, "DDNA decision point skipped because user hasn't progressed enough in the tutorial: {0}", decisionPoint);
        return;
    }
    Hexling::Unity::LiveOps::DeltaEngagement engagement{decisionPoint};
    std::string log = "DDNA decision point: " + decisionPoint + "\n\nEvents:\n";
    // Names the value's type for the log only. The integer test must precede the general number
    // test, which integers also pass: 3 gives "Int32" and 3.5 gives "Single".
    auto typeName = [](const Params& value) -> std::string {
        if (value.is_null()) return "void";
        if (value.is_string()) return "String";
        if (value.is_boolean()) return "Boolean";
        if (value.is_number_integer()) return "Int32";
        if (value.is_number()) return "Single";
        return "Object";
    };
    if (!eventParametersToResend.empty()) {
        if (auto found = lastSentDDNAProperties.find(eventParametersToResend); found != lastSentDDNAProperties.end() && found->second.is_object()) {
            for (const auto& name : resendProperties) {
                // Names that are empty, were never recorded or hold null are left out. The
                // contains test comes before the indexing, which would otherwise insert a null
                // under the missing name.
                if (name.empty() || !found->second.contains(name) || found->second[name].is_null()) continue;
                engagement.AddParam(name, found->second[name]);
                log += "-- " + name + ": " + found->second[name].dump() + ", " + typeName(found->second[name]) + "\n";
            }
        }
    }
    if (newPropertiesToSend && newPropertiesToSend->is_object())
        for (auto it = newPropertiesToSend->begin(); it != newPropertiesToSend->end(); ++it) {
            engagement.AddParam(it.key(), it.value());
            log += "-- " + it.key() + ": " + it.value().dump() + ", " + typeName(it.value()) + "\n";
        }
    if (auto ddna = VuDeltaDnaAPI::Get()) ddna->RequestEngagement(std::move(engagement));
    VuLogger::Log(kCategory, log);
}

// Unlike RequestDeltaDNAEngagement, this applies only the active-sequence check, with no tutorial
// condition, and sends the given parameters without adding recorded ones. Parameters that are not
// an object are ignored, and the request still goes out.
void AnalyticsManager::RequestDeltaDNAEngagementWithParameters(const std::string& decisionPoint, const Params& eventParameters) {
    if (const auto* game = AnalyticsSeams::game().get(); game && game->IsSequenceInOrReadyForForeground()) {
        VuLogger::LogFormat(kCategory, "DDNA decision point skipped because of active sequence: {0}", decisionPoint);
        return;
    }
    VuLogger::LogFormat(kCategory, "DDNA decision point: {0}", decisionPoint);
    Hexling::Unity::LiveOps::DeltaEngagement engagement{decisionPoint};
    if (eventParameters.is_object())
        for (auto it = eventParameters.begin(); it != eventParameters.end(); ++it) engagement.AddParam(it.key(), it.value());
    if (auto ddna = VuDeltaDnaAPI::Get()) ddna->RequestEngagement(std::move(engagement));
}

// The name is taken by value because the routine outlives the call: a reference could dangle by
// the time a wait ends.
Engine::Routine AnalyticsManager::RequestEngagementWhenDDNAReady(std::string decisionPoint) {
    auto ready = Engine::WaitUntil([] { auto d = VuDeltaDnaAPI::Get(); return d && d->isReady(); });
    co_yield ready;
    // Waits for the sequence to end, since the request would be skipped while it runs. With no
    // game attached the wait ends at once, and RequestDeltaDNAEngagement then skips the request.
    // Its tutorial check still applies as well.
    auto quiet = Engine::WaitWhile([] { const auto* g = AnalyticsSeams::game().get(); return g && g->IsSequenceInOrReadyForForeground(); });
    co_yield quiet;
    RequestDeltaDNAEngagement(decisionPoint);
}

// Waits only for the service to be ready, not for a quiet moment. Name and body are held by value
// across the wait.
Engine::Routine AnalyticsManager::LogEventWhenReady(std::string eventName, Params eventBody) {
    auto ready = Engine::WaitUntil([] { auto d = VuDeltaDnaAPI::Get(); return d && d->isReady(); });
    co_yield ready;
    Send(eventName, std::move(eventBody));
}

void AnalyticsManager::MarkUserAsLoyal(const std::optional<std::string>& reason) {
    auto profile = PlayerInfo::Get();
    if (!profile || profile->isLoyalUser) return;
    // Set before the events go out, so a repeated or nested call returns above and the loyalty
    // events are sent once per profile.
    profile->isLoyalUser = true;
    VuLogger::Log(kCategory, "This user is now considered loyal");
    AttributionEvent("loyalUserDefined");
    Params parameters = Params::object();
    parameters["loyal_user_context"] = reason.value_or("Unknown");
    Send("loyalUserDefined", std::move(parameters));
}

// ---- 5. deferred-action queue ----

void AnalyticsManager::EnqueueWhenNoUserDistractions(std::function<void()> action) {
    actionsWhenNoUserDistractions.push_back(std::move(action));
}

// Runs at most one deferred action per frame, in the order they were queued. An empty queue resets
// the wait, so idle time is not charged to the next action.
void AnalyticsManager::Update() {
    if (actionsWhenNoUserDistractions.empty()) {
        m_deferredWaitSeconds = 0;
        return;
    }
    const auto* game = AnalyticsSeams::game().get();
    const bool quiet = game && game->IsMainSceneOpenWithoutDistractions();
    // Unscaled time keeps counting while the game's time scale is zero, so a paused game cannot
    // stall the limit.
    m_deferredWaitSeconds += Engine::Time::unscaledDeltaTime();
    // A main scene that stays busy does not hold an action forever.
    if (!quiet && m_deferredWaitSeconds < kDeferredActionMaxWaitSeconds) return;
    if (!quiet) VuLogger::LogWarning(kCategory, "[AnalyticsManager] The main scene stayed busy; running a deferred action anyway");
    // Each action gets a fresh wait. With two queued and the scene busy throughout, the second
    // runs a full limit after the first.
    m_deferredWaitSeconds = 0;
    // The action leaves the queue before it runs, so it may queue further actions itself, and one
    // that throws is not tried again.
    auto action = std::move(actionsWhenNoUserDistractions.front());
    actionsWhenNoUserDistractions.pop_front();
    if (action) action();
}

void AnalyticsManager::OnDestroy() {
    if (!actionsWhenNoUserDistractions.empty())
        VuLogger::LogWarning(kCategory, "[AnalyticsManager] Dropping " + std::to_string(actionsWhenNoUserDistractions.size()) +
                                            " deferred analytics actions that never ran");
    // Pending actions are dropped and not run, because they may use a manager that is being torn
    // down.
    actionsWhenNoUserDistractions.clear();
    VuEvents::RemoveListener(*this);
    m_alive.reset();   // the callbacks it left with longer-lived services now do nothing
    VuBaseMonoBehaviour::OnDestroy();
}

// ---- 6. sending helpers ----

void AnalyticsManager::Send(const std::string& eventName, Params parameters) { VuAnalytics::CustomEvent(eventName, std::move(parameters)); }

void AnalyticsManager::SetStatIfGreater(const std::string& name, double value) {
    // The comparison is left to the stat manager; without one the call does nothing.
    if (auto stats = Pemble::Core::VuStatManager::instance()) stats->SetStatIf(Hexling::Core::Math::MathOperator::GreaterThan, name, value);
}

void AnalyticsManager::AttributionEvent(const std::string& eventName) {
    Hexling::Unity::Analytics::VuAppsFlyerAPI::Get()->LogCustomEvent(eventName, Params::object());
}

} // namespace Zeph
