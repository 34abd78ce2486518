// VuDeltaDnaAPI: load, destination operations, engagement requests and the
// handling of their answers, and the two static text helpers.

#include "analytics/destinations/VuDeltaDnaAPI.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/analytics/VuAnalytics.h"
#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/ids/HexlingID.h"
#include "core/localization/ILocalizer.h"
#include "engine/frame/Routine.h"
#include "engine/frame/Time.h"
#include "core/text/VuTextTools.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneObject.h"
#include "services/backend/PlayFabSettings.h"

namespace Hexling::Unity::LiveOps {

using Hexling::Core::VuLogger;
using Hexling::Core::Analytics::AnalyticResult;

namespace {
constexpr const char* kCategory = "Analytics";

// The cast to unsigned char matters: std::tolower is undefined for negative values, which plain
// char can hold for non-ASCII bytes.
bool StartsWithIgnoreCase(const std::string& text, const std::string& head) {
    if (text.size() < head.size()) return false;
    for (std::size_t i = 0; i < head.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(head[i]))) return false;
    return true;
}

// With equal lengths, a matching head is a match of the whole text.
bool EqualsIgnoreCase(const std::string& a, const std::string& b) { return a.size() == b.size() && StartsWithIgnoreCase(a, b); }

// A price in the currency's minor units (cents); currencies without minor units count whole.
std::int64_t MinorUnits(double amount, const std::string& currency) {
    // Codes are compared exactly, in capitals. A code not listed, including an empty one, is
    // multiplied by 100: 19.99 USD gives 1999, while 500 JPY stays 500. Rounding is needed because
    // 19.99 * 100 falls just below 1999 in a double and truncation would lose a cent.
    static const char* const kWhole[] = {"JPY", "KRW", "VND", "CLP", "ISK", "UGX", "XAF", "XOF", "PYG", "RWF"};
    for (const char* whole : kWhole)
        if (currency == whole) return std::llround(amount);
    return std::llround(amount * 100.0);
}
} // namespace

VuDeltaDnaAPI::VuDeltaDnaAPI() : CollectorDestination("deltadna") {}

VuDeltaDnaAPI::~VuDeltaDnaAPI() {
    *m_alive = false;
    // OnDestroy resets this handle after removing the listener, so nothing is removed twice when
    // it has already run.
    if (m_sessionListener) Hexling::Core::HexlingID::RemoveIDChangedListener(Hexling::Core::HexlingID::COMMON_ID_SESSION, *m_sessionListener);
}

Hexling::Core::Seam<IEngagementMailbox>& VuDeltaDnaAPI::mailbox() {
    static Hexling::Core::Seam<IEngagementMailbox> seam;
    return seam;
}

namespace {
// What the analytics facade holds: it forwards to the component while the component
// lives, so a destroyed component never leaves the facade with a dangling destination.
class ForwardingDestination final : public Hexling::Core::Analytics::IAnalyticDestination {
public:
    explicit ForwardingDestination(Engine::Ref<VuDeltaDnaAPI> target) : m_target(std::move(target)) {}
    std::string ProviderID() const override { return VuDeltaDnaAPI::PROVIDER_ID; }
    AnalyticResult LogCustomEvent(const std::string& eventName, const Hexling::Core::Analytics::AnalyticParameters& eventData) override {
        auto* target = m_target.Get();
        return target ? target->LogCustomEvent(eventName, eventData) : AnalyticResult::NotInitialized;
    }
    AnalyticResult SetProfileAttribute(Hexling::Core::Analytics::UserAttributes attribute, const Hexling::Core::JsonValue& value) override {
        auto* target = m_target.Get();
        return target ? target->SetProfileAttribute(attribute, value) : AnalyticResult::NotInitialized;
    }
    AnalyticResult SetCustomProfileAttribute(const std::string& attribute, const Hexling::Core::JsonValue& value) override {
        auto* target = m_target.Get();
        return target ? target->SetCustomProfileAttribute(attribute, value) : AnalyticResult::NotInitialized;
    }
    AnalyticResult LogRevenueTransaction(const Hexling::Core::Store::VuRevenueEvent& purchaseEvent) override {
        auto* target = m_target.Get();
        return target ? target->LogRevenueTransaction(purchaseEvent) : AnalyticResult::NotInitialized;
    }

private:
    Engine::Ref<VuDeltaDnaAPI> m_target;
};
} // namespace

// Contains no yield, so once resumed it runs to its end in one go. The order matters: the started
// flag and the action handlers are in place before the first session asks for event triggers.
Engine::Routine VuDeltaDnaAPI::LoadModule(Hexling::Core::LoadModuleContext& context) {
    // The environment: live only in production builds.
    const bool live = Hexling::Core::HexlingConstants::isProductionBuild && !Engine::Application::isEditor();
    VuLogger::Debug(kCategory, std::string("[VuDeltaDnaAPI] Starting in the ") + (live ? "live" : "development") + " environment");
    // Has to precede StartNewSession, whose trigger request is dropped while this flag is false.
    m_started = true;
    m_profileSeam = Zeph::ProfileSeams::analytics().Install(*this);
    // Emptied so that a repeated load does not leave two copies of the built-in handlers; handlers
    // added from outside before this point go too.
    eventActionHandlers.clear();
    // Returning true claims the response and stops the search in RunEventTriggeredCampaigns. Since
    // this handler comes first, a response holding both parameters and an image is treated as
    // parameters. It is claimed even when nobody listens.
    eventActionHandlers.push_back([this](const Dictionary& response) {   // game parameters
        if (!response.contains("parameters") || !response["parameters"].is_object() || response["parameters"].empty()) return false;
        if (!onParameterEngagement.empty()) onParameterEngagement.Dispatch(response["parameters"]);
        return true;
    });
    eventActionHandlers.push_back([this](const Dictionary& response) {   // image messages
        if (!response.contains("image")) return false;
        auto message = VuDeltaImageMessage::FromJson(response["image"]);
        // Answering false leaves the response to handlers added after this one.
        if (!message) return false;
        HandleImageMessage(message);
        return true;
    });
    if (useHexlingSessionID) {
        StartNewSession(Hexling::Core::HexlingID::sessionID());
        // Keeps a repeated load from registering a second listener, which would start two sessions
        // for one change of ID.
        if (!m_sessionListener) {
            // The callback tests this flag before it touches the component, so a call arriving
            // after destruction does nothing.
            std::weak_ptr<bool> alive = m_alive;
            m_sessionListener = Hexling::Core::HexlingID::RegisterIDChangedListener(
                Hexling::Core::HexlingID::COMMON_ID_SESSION, [this, alive](const std::string&, const std::optional<std::string>&) {
                    if (auto live = alive.lock(); live && *live) StartNewSession(Hexling::Core::HexlingID::sessionID());
                });
        }
    }
    if (autoCreateNotificationDelegates) AttachNotificationDelegates();
    if (addToAnalyticsManager)
        Hexling::Core::Analytics::VuAnalytics::RegisterDestination(std::make_shared<ForwardingDestination>(Engine::Ref<VuDeltaDnaAPI>(this)));
    Hexling::Core::VuEvents::RegisterEventListener("notificationTokenChanged", *this, [this](Hexling::Core::EventParamsInfo info) {
        // Read when the event arrives rather than at registration, so switching the option takes
        // effect with the next token.
        if (!autoCollectNotificationToken) return;
        const auto* token = info.Get("token");
        // A missing or null token is passed on as no value, which clears the stored one.
        SetNotificationToken(token && !token->IsNull() ? std::optional<std::string>(token->ToString()) : std::nullopt);
    });
    context.isSuccessful = true;
    co_return;
}

namespace {
// Looks for the component on the direct children, whatever their names, so a delegate placed by
// hand is kept and a repeated load adds none.
template <class Delegate> void AttachDelegate(Engine::SceneObject& service, const char* objectName) {
    for (const auto& child : service.children())
        if (child->GetComponent<Delegate>()) return;
    Engine::SceneObject::Create(objectName, &service)->AddComponent<Delegate>();
}
} // namespace

void VuDeltaDnaAPI::AttachNotificationDelegates() {
    auto* service = sceneObject();
    if (!service) return;
    AttachDelegate<VuDeltaIosNotifications>(*service, "iOS Notifications");
    AttachDelegate<VuDeltaAndroidNotifications>(*service, "Android Notifications");
}

// Runs once during load, when Hexling session IDs are used, and again whenever that ID changes.
// Triggers already held stay usable until a new answer replaces them.
void VuDeltaDnaAPI::StartNewSession(const std::optional<std::string>& sessionID) {
    ++m_sessions;
    m_sessionID = sessionID;
    // A request still in flight keeps its Fetching state, so a session change does not send a
    // second one beside it.
    if (m_triggerState == TriggerState::Fetched) m_triggerState = TriggerState::NotFetched;   // each session asks again
    // A time far in the past makes the retry wait count as over, so the new session may ask at
    // once.
    m_lastTriggerAttempt = -1.0e9f;
    RequestEventTriggers();
    VuLogger::Debug(kCategory, "[VuDeltaDnaAPI] A new session started");
}

// The flag drops first so that pending callbacks see the component as gone; then the listeners are
// removed, and the base class finishes last.
void VuDeltaDnaAPI::OnDestroy() {
    *m_alive = false;
    if (m_sessionListener) Hexling::Core::HexlingID::RemoveIDChangedListener(Hexling::Core::HexlingID::COMMON_ID_SESSION, *m_sessionListener);
    m_sessionListener.reset();
    Hexling::Core::VuEvents::RemoveListener(*this);
    VuBehaviourSingletonModule::OnDestroy();
}

// Tries the callback, then the ID given through SetProfileAttribute, then the device identifier.
// An empty answer from the callback is skipped. It is worked out anew for every event and
// engagement request, so the result follows changes in these sources.
std::string VuDeltaDnaAPI::UserID() const {
    if (getUserID)
        if (auto id = getUserID(); id && !id->empty()) return *id;
    if (fallbackUserID) return *fallbackUserID;
    return Engine::SystemInfo::deviceUniqueIdentifier();
}

std::optional<std::string> VuDeltaDnaAPI::LanguageCodeOverride() const {
    if (!useHexlingLanguageCode || !Hexling::Core::VuTextTools::localizer) return std::nullopt;
    return Hexling::Core::VuTextTools::localizer->currentLanguageISO639_1();
}

// Hooks run in order on the same event, so each sees the changes of those before it. The answer of
// the last one decides: false followed by true sends the event. With no hooks it is sent.
bool VuDeltaDnaAPI::RunAllEventsPreprocessor(const std::string& eventID, Dictionary& event) {
    bool send = true;
    for (const auto& hook : preprocessAllEvents) send = hook(std::nullopt, eventID, event);
    return send;
}

// Common exit for custom events and transactions. The hooks get an envelope of name and
// parameters, which is then flattened into a single parameter object. The name posted is the
// argument, so a hook that edits "eventName" does not rename the event.
void VuDeltaDnaAPI::Record(const std::string& kind, const std::string& name, Dictionary parameters) {
    Dictionary event = {{"eventName", name}, {"eventParams", std::move(parameters)}};
    if (!RunAllEventsPreprocessor(name, event)) return;
    // A hook may have removed "eventParams" or put something other than an object there; the event
    // then goes out with an empty set to build on.
    Dictionary params = event.contains("eventParams") && event["eventParams"].is_object() ? event["eventParams"] : Dictionary::object();
    // Keys a hook adds beside the two standard ones move into the parameters and replace equal
    // names. Adding "level": 3 to the envelope ends up as parameter level = 3.
    for (auto it = event.begin(); it != event.end(); ++it)
        if (it.key() != "eventName" && it.key() != "eventParams") params[it.key()] = it.value();
    // Set last, so neither the caller nor a hook can override it.
    params["userID"] = UserID();
    Post(kind, name, std::move(params));
}

AnalyticResult VuDeltaDnaAPI::LogCustomEvent(const std::string& eventName, const AnalyticParameters& eventData) {
    if (!m_started) return AnalyticResult::NotInitialized;
    // Switching events off also stops the campaigns they would trigger, because this returns
    // before the campaign step.
    if (!mainIntegration.sendEvents) return AnalyticResult::Successful;
    // Hooks edit this copy, so the caller's data stays unchanged. Anything that is not an object
    // becomes an empty set of parameters.
    Dictionary copy = eventData.is_object() ? eventData : Dictionary::object();
    bool send = true;
    for (const auto& hook : preprocessCustomEvent) send = hook(std::nullopt, eventName, copy);
    // A veto here skips the campaigns too. A veto by an all-events hook inside Record is not
    // reported back, so campaigns still run after it.
    if (!send) return AnalyticResult::Successful;
    Record("event", eventName, std::move(copy));
    if (handleEventTriggeredCampaigns) RunEventTriggeredCampaigns(eventName);
    return AnalyticResult::Successful;
}

// Replaces the whole list. A config without a "triggers" array leaves it empty, which turns
// triggered campaigns off.
void VuDeltaDnaAPI::SetEventTriggers(const Dictionary& config) {
    m_eventTriggers.clear();
    const auto triggers = config.is_object() ? config.find("triggers") : config.end();
    if (triggers == config.end() || !triggers->is_array()) return;
    constexpr std::size_t kMaxTriggers = 256;
    for (const auto& entry : *triggers) {
        // The limit applies in the order of the config, before sorting: a 257th valid entry is
        // left out whatever its priority. Ignored entries do not count towards it.
        if (m_eventTriggers.size() >= kMaxTriggers) break;
        if (!entry.is_object() || !entry.contains("eventName") || !entry["eventName"].is_string() || !entry.contains("response") ||
            !entry["response"].is_object()) {
            VuLogger::LogWarning(kCategory, "[VuDeltaDnaAPI] Ignored an event trigger without an event name or a response");
            continue;
        }
        EventTrigger trigger;
        trigger.eventName = entry["eventName"].get<std::string>();
        // A priority that is missing, text or fractional, such as 2.5, counts as 0.
        trigger.priority = entry.contains("priority") && entry["priority"].is_number_integer() ? entry["priority"].get<int>() : 0;
        trigger.response = entry["response"];
        m_eventTriggers.push_back(std::move(trigger));
    }
    // Highest priority first; equal priorities keep their order.
    std::stable_sort(m_eventTriggers.begin(), m_eventTriggers.end(), [](const EventTrigger& a, const EventTrigger& b) { return a.priority > b.priority; });
}

// Walks the triggers in priority order and offers the first one matching the name to the handlers.
// Returns true when a handler claims it.
bool VuDeltaDnaAPI::RunEventTriggeredCampaigns(const std::string& eventName) {
    // Gives a failed or postponed fetch another chance with each event. The loop below works with
    // the triggers held at that moment.
    if (m_triggerState == TriggerState::NotFetched) RequestEventTriggers();
    for (const auto& trigger : m_eventTriggers) {
        if (trigger.eventName != eventName) continue;
        const Dictionary response = trigger.response;   // a handler may replace the triggers
        // Iterates over a copy so that a handler may change the handler list while it runs.
        for (const auto& handler : std::vector<EventActionHandler>(eventActionHandlers))
            if (handler && handler(response)) return true;
        // Leaving here is also what makes replacement by a handler harmless: once handlers have
        // run, the loop does not touch the trigger list again.
        return false;   // the first matching campaign is the one that fires
    }
    return false;
}

// Moves the state from NotFetched to Fetching, and from there to Fetched on an answer or back to
// NotFetched on a failure. Calls in the other two states do nothing, so there is one request at a
// time.
void VuDeltaDnaAPI::RequestEventTriggers() {
    if (!m_started || !mainIntegration.requestEngagements || m_triggerState != TriggerState::NotFetched) return;
    // Comes before the attempt is timed, so calls made without a session do not use up the retry
    // wait.
    if (PlayFab::PlayFabSettings::ClientSessionTicket.empty()) return;   // asked once the player has a session
    const float now = Engine::Time::realtimeSinceStartup();
    // After an attempt at 100 seconds, the next is let through from 100 + TRIGGER_RETRY_SECONDS
    // on, unless a new session resets the time.
    if (now - m_lastTriggerAttempt < TRIGGER_RETRY_SECONDS) return;
    m_lastTriggerAttempt = now;
    // Set before asking, so that an answer delivered within the call is not overwritten
    // afterwards.
    m_triggerState = TriggerState::Fetching;
    AskEngagement(CONFIG_DECISION_POINT, {{"gameID", mainIntegration.name}}, [this](std::optional<nlohmann::json> answer, const std::string& error) {
        if (!answer) {
            VuLogger::Debug(kCategory, "[VuDeltaDnaAPI] The event triggers could not be fetched: " + error);
            // Opens the way for a later event or session to ask again.
            m_triggerState = TriggerState::NotFetched;
            return;
        }
        // Text serves as the bridge between the client's nlohmann::json and this class's
        // Dictionary.
        SetEventTriggers(Dictionary::parse(answer->dump()));
        m_triggerState = TriggerState::Fetched;
    });
}

// Single way out for engagement requests, for triggers and for callers alike. Callbacks passed in
// may capture the component directly, because the wrapper drops the answer once the component is
// gone.
void VuDeltaDnaAPI::AskEngagement(const std::string& decisionPoint, nlohmann::json parameters, Collector::EngageClient::Answer answered) {
    const nlohmann::json request = {{"decisionPoint", decisionPoint}, {"userID", UserID()}, {"parameters", std::move(parameters)}};
    std::weak_ptr<bool> alive = m_alive;
    m_engage.Request(PlayFab::PlayFabSettings::ServerUrl, PlayFab::PlayFabSettings::ClientSessionTicket, request,
                     [alive, answered = std::move(answered)](std::optional<nlohmann::json> answer, const std::string& error) {
                         auto live = alive.lock();
                         if (!live || !*live) return;   // the destination is gone: nobody to tell
                         answered(std::move(answer), error);
                     });
}

AnalyticResult VuDeltaDnaAPI::SetProfileAttribute(Hexling::Core::Analytics::UserAttributes attribute, const Hexling::Core::JsonValue& value) {
    if (attribute != Hexling::Core::Analytics::UserAttributes::ID) return AnalyticResult::NotSupported;
    // Text is kept without quotes, other values in their JSON form: 42 becomes "42".
    fallbackUserID = value.is_string() ? value.get<std::string>() : value.dump();
    if (!m_started) return AnalyticResult::Successful;
    VuLogger::LogWarning(kCategory, "The user ID has been provided to VuDeltaDnaAPI after it has been initialized. DeltaDNA does not allow changing the user ID");
    return AnalyticResult::NotSupported;
}

AnalyticResult VuDeltaDnaAPI::SetCustomProfileAttribute(const std::string&, const Hexling::Core::JsonValue&) {
    return AnalyticResult::NotSupported;
}

AnalyticResult VuDeltaDnaAPI::LogRevenueTransaction(const Hexling::Core::Store::VuRevenueEvent& purchaseEvent) {
    using Kind = Hexling::Core::Store::VuRevenueEvent::Kind;
    if (!m_started) return AnalyticResult::NotInitialized;
    // Other kinds are reported as successful without being recorded.
    if (purchaseEvent.kind != Kind::Purchase) return AnalyticResult::Successful;
    // The spent real currency: the reference price in invariant form, never a formatted price text.
    const auto currency = purchaseEvent.metaISOCurrencyCode.value_or("");
    // The amount goes out as a whole number of minor units beside its currency code: a price of
    // 4.99 USD gives realCurrencyType "USD" and realCurrencyAmount 499.
    Dictionary spent = {{"realCurrency", {{"realCurrencyType", currency},
                                          {"realCurrencyAmount", MinorUnits(purchaseEvent.metaLocalizedPrice.ToDouble(), currency)}}}};
    Dictionary transaction = {
        {"transactionName", purchaseEvent.unmodifiedProductMasterID.value_or("")},
        {"transactionType", "PURCHASE"},
        {"productsReceived", Dictionary::object()},
        {"productsSpent", spent},
        {"transactionID", purchaseEvent.transactionID.value_or("")},
        {"productID", purchaseEvent.unmodifiedProductMasterID.value_or("")},
    };
    // The receipt fields depend on the store. Empty receipts are left out rather than sent as
    // empty text, and on other platforms no transactionServer is set.
    if (Engine::Application::platform() == Engine::RuntimePlatform::Android) {
        transaction["transactionServer"] = "GOOGLE";
        if (purchaseEvent.androidReceiptJson && !purchaseEvent.androidReceiptJson->empty()) transaction["transactionReceipt"] = *purchaseEvent.androidReceiptJson;
        if (purchaseEvent.androidReceiptSignature && !purchaseEvent.androidReceiptSignature->empty())
            transaction["transactionReceiptSignature"] = *purchaseEvent.androidReceiptSignature;
    } else if (Engine::Application::platform() == Engine::RuntimePlatform::IPhonePlayer) {
        transaction["transactionServer"] = "APPLE";
        if (purchaseEvent.receiptPayload && !purchaseEvent.receiptPayload->empty()) transaction["transactionReceipt"] = *purchaseEvent.receiptPayload;
    }
    if (!mainIntegration.sendTransactions) return AnalyticResult::Successful;
    // First of two stages: a transaction let through here still passes the all-events hooks in
    // Record, which can hold it back as well.
    bool send = true;
    for (const auto& hook : preprocessTransaction) send = hook(std::nullopt, transaction);
    if (send) Record("revenue", "transaction", std::move(transaction));
    return AnalyticResult::Successful;
}

void VuDeltaDnaAPI::SetNotificationToken(const std::optional<std::string>& token) {
    // A token that arrives before loading is dropped, not kept for later.
    if (!m_started) return;
    m_notificationToken = token;
}

// Takes the engagement by value, so the game ID is added to a local copy and not to the caller's
// object.
void VuDeltaDnaAPI::RequestEngagement(DeltaEngagement engagement) {
    engagement.AddParam("gameID", mainIntegration.name);
    if (!m_started) {
        // A request made before loading counts as failed, so a caller waiting for an outcome hears
        // of it.
        onEngagementFailedOrEmpty.Dispatch();
        VuLogger::LogErrorFormat(kCategory, "Failed to request engagement \"{0}\" because VuDeltaDnaAPI hasn't been initialized",
                                 engagement.decisionPoint);
        return;
    }
    // With engagements switched off there is neither a request nor a failure signal; callers
    // should not wait for one in this setting.
    if (!mainIntegration.requestEngagements) return;
    AskEngagement(engagement.decisionPoint, nlohmann::json::parse(engagement.parameters.dump()),
                  [this](std::optional<nlohmann::json> answer, const std::string& error) {
                      if (!answer) {
                          VuLogger::Debug(kCategory, "[VuDeltaDnaAPI] Engagement request failed: " + error);
                          onEngagementFailedOrEmpty.Dispatch();
                          return;
                      }
                      HandleEngagementAnswer(Dictionary::parse(answer->dump()), true);
                  });
}

// One answer may carry text, an image and parameters together, and each part is looked at in turn.
// The failure signal goes out when the answer is empty or no part was handled, and then only if
// failureSignals is set.
void VuDeltaDnaAPI::HandleEngagementAnswer(const Dictionary& answer, bool failureSignals) {
    if (!answer.is_object() || answer.empty()) {
        if (failureSignals && !onEngagementFailedOrEmpty.empty()) onEngagementFailedOrEmpty.Dispatch();
        return;
    }
    bool handled = false;
    if (answer.contains("heading") && answer.contains("message")) {
        // Tells null from empty: null becomes no value, while values other than text are passed on
        // in their JSON form.
        const auto text = [](const Dictionary& value) -> std::optional<std::string> {
            if (value.is_null()) return std::nullopt;
            return value.is_string() ? value.get<std::string>() : value.dump();
        };
        const auto heading = text(answer["heading"]);
        const auto message = text(answer["message"]);
        // A copy, because the header is cut from it for the letter, while the text listeners below
        // receive the message with its header intact.
        std::string body = message.value_or("");
        std::optional<std::string> type;
        ExtractJsonAndType(body, type);
        // A message without a header, or with an empty kind, is treated like JSON_TYPE_MESSAGE;
        // another kind creates no letter.
        if (autoCreateMailLetters && mailbox() && (!type || type->empty() || *type == JSON_TYPE_MESSAGE)) {
            try {
                const auto options = Dictionary::parse(body);
                // Thrown to join the parse errors in the handler below: the letter is skipped and
                // logged, and the text listeners are still told.
                if (!options.is_object()) throw std::runtime_error("the message is not a JSON object");
                mailbox()->AddEngagementLetter(heading.value_or(""), nlohmann::json::parse(RemoveRewardOptions(options).dump()));
            } catch (const std::exception& e) {
                VuLogger::LogException(std::runtime_error(std::string("Exception occured while trying to create DeltaDNA text mail letter: ") + e.what()));
            }
        }
        if (!onTextEngagement.empty()) onTextEngagement.Dispatch(heading, message);
        handled = true;
    }
    // Without an image listener this part is passed over, so an answer holding nothing but an
    // image ends in the failure signal below.
    if (answer.contains("image") && !onImageEngagement.empty()) {
        if (auto message = VuDeltaImageMessage::FromJson(answer["image"])) {
            HandleImageMessage(message);
            handled = true;
        } else {
            VuLogger::LogWarning(kCategory, "[VuDeltaDnaAPI] Ignored an image message without a picture address");
        }
    }
    if (answer.contains("parameters") && answer["parameters"].is_object() && !answer["parameters"].empty()) {
        if (!onParameterEngagement.empty()) onParameterEngagement.Dispatch(answer["parameters"]);
        handled = true;
    }
    if (!handled && failureSignals && !onEngagementFailedOrEmpty.empty()) onEngagementFailedOrEmpty.Dispatch();
}

// Shared by direct answers and triggered campaigns. The counter goes up here and comes down again
// through the message's action or dismiss callback.
void VuDeltaDnaAPI::HandleImageMessage(const ImageMessagePtr& message) {
    if (!message) return;
    ++imageEngagementCounter;
    // The message is shared and can outlive the component, so its callbacks check this flag before
    // using it.
    std::weak_ptr<bool> alive = m_alive;
    message->onAction.Add([this, alive](const std::string& action) {
        if (auto live = alive.lock(); live && *live) ImageActionTaken(action);
    });
    message->onDismiss.Add([this, alive] {
        if (auto live = alive.lock(); live && *live) ImageDismissed();
    });
    if (!onImageEngagement.empty()) onImageEngagement.Dispatch(message);
    // Started after the listeners have run, which lets one of them show the message itself; the
    // coroutine then leaves it alone.
    if (autoShowImageEngagements) StartCoroutine(ShowImageMessageWhenReady(message));
}

// The message is taken by value so that the coroutine owns a share of it while suspended; a
// reference could dangle by the time it resumes.
Engine::Routine VuDeltaDnaAPI::ShowImageMessageWhenReady(ImageMessagePtr message) {
    if (!message || message->IsShowing()) co_return;
    message->FetchResources();
    // Failure has to end the wait too, or the coroutine would hang on a picture that cannot be
    // loaded.
    auto settled = Engine::WaitUntil([message] { return message->IsReady() || message->HasFailed(); });
    co_yield settled;
    // Checked again because the message may have been shown by someone else during the wait.
    if (message->IsReady() && !message->IsShowing()) message->Show();
}

void VuDeltaDnaAPI::ImageActionTaken(const std::string& actionValue) {
    --imageEngagementCounter;
    // An empty action still closes the message in the count, but listeners are not told of it.
    if (!onCustomEngagementAction.empty() && !actionValue.empty()) onCustomEngagementAction.Dispatch(actionValue);
}

void VuDeltaDnaAPI::ImageDismissed() { --imageEngagementCounter; }

// Splits a leading block comment from the text and reads the kind from it. A block holding kind =
// note, followed by {"a":1}, sets the type to "note" and leaves {"a":1}. Text that does not begin
// with such a block is left unchanged with no type.
void VuDeltaDnaAPI::ExtractJsonAndType(std::string& json, std::optional<std::string>& type) {
    type.reset();
    if (!StartsWithIgnoreCase(json, "/*")) return;
    const auto end = json.find("*/");
    if (end == std::string::npos) return;   // no closing mark: no valid header, the text stays as it is
    std::string header = json.substr(0, end + 2);
    // Cut off before the header is checked, so a header that names no kind is removed as well,
    // leaving the type unset.
    json = json.substr(end + 2);
    // Blanks go from the whole header, including the value: kind = my note yields "mynote". Line
    // breaks are not removed.
    header.erase(std::remove_if(header.begin(), header.end(), [](char c) { return c == '/' || c == '*' || c == ' ' || c == '\t'; }),
                 header.end());
    const auto equals = header.find('=');
    // Exactly one equals sign is accepted; with none or several the type stays unset.
    if (equals == std::string::npos || header.find('=', equals + 1) != std::string::npos) return;
    // The key may be in any case, but the value keeps its own, and the caller compares it exactly.
    if (EqualsIgnoreCase(header.substr(0, equals), "kind")) type = header.substr(equals + 1);
}

// Copies the options whose names hold none of the listed words. The words match anywhere in a
// name, so "preventClose" is dropped for containing "event", and "transaction" for containing
// "action". Choose names for new mail options with this in mind.
VuDeltaDnaAPI::Dictionary VuDeltaDnaAPI::RemoveRewardOptions(const Dictionary& mailOptions) {
    Dictionary kept = Dictionary::object();
    for (auto it = mailOptions.begin(); it != mailOptions.end(); ++it) {
        std::string lower = it.key();
        // The search below is case-sensitive, so "RewardItem" would slip past it without this.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const bool claimable = lower.find("reward") != std::string::npos || lower.find("claim") != std::string::npos ||
                               lower.find("attachment") != std::string::npos || lower.find("event") != std::string::npos ||
                               lower.find("action") != std::string::npos;
        if (claimable) {
            VuLogger::LogWarning(kCategory, "[VuDeltaDnaAPI] Dropped the mail option \"" + it.key() + "\" of an engagement letter");
            continue;
        }
        kept[it.key()] = it.value();
    }
    return kept;
}

// Gives no value unless both the GUID and the target are present and the GUID can be read as a
// number.
std::optional<nlohmann::json> VuDeltaDnaAPI::ExtractCrossPromotion(const Dictionary& parameters) {
    if (!parameters.is_object() || !parameters.contains("crossPromotionGUID") || !parameters.contains("crossPromotionTarget")) return std::nullopt;
    const auto& guidValue = parameters["crossPromotionGUID"];
    std::uint32_t guid = 0;
    try {
        // Accepts a number or its text form, so 42 and "42" both give 42. Text that does not start
        // with a number throws, as does a value of another type such as an array, and both end in
        // the catch below.
        guid = guidValue.is_number() ? guidValue.get<std::uint32_t>() : static_cast<std::uint32_t>(std::stoul(guidValue.get<std::string>()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // A target that is not text becomes an empty string and does not reject the promotion.
    nlohmann::json promotion = {{"guid", guid}, {"target", parameters["crossPromotionTarget"].is_string() ? parameters["crossPromotionTarget"].get<std::string>() : ""},
                                {"rewards", nlohmann::json::array()}};
    // Category, item and value belong together: if one is missing, the rewards array stays empty.
    if (parameters.contains("crossPromotionRewardCategory") && parameters.contains("crossPromotionRewardItem") &&
        parameters.contains("crossPromotionRewardValue")) {
        // The reward fields come out as text whichever form they arrive in, so a value of 50 is
        // stored as "50".
        const auto text = [](const Dictionary& v) { return v.is_string() ? v.get<std::string>() : v.dump(); };
        promotion["rewards"].push_back({{"Category", text(parameters["crossPromotionRewardCategory"])},
                                        {"Item", text(parameters["crossPromotionRewardItem"])},
                                        {"Value", text(parameters["crossPromotionRewardValue"])}});
    }
    return promotion;
}

} // namespace Hexling::Unity::LiveOps

