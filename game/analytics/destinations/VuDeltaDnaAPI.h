#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "analytics/destinations/CollectorDestination.h"
#include "analytics/destinations/VuDeltaImageMessage.h"
#include "core/base/ListenerList.h"
#include "core/base/Seam.h"
#include "core/events/IEventListener.h"
#include "core/ids/HexlingID.h"
#include "core/loader/VuBehaviourSingletonModule.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Signal.h"
#include "profile/ProfileSeams.h"
#include "services/collector/EngageClient.h"

namespace Hexling::Unity::LiveOps {

// Where a text engagement's letter goes: implemented by the mailbox, which
// sits beside analytics and installs itself. Without it no letter is made.
class IEngagementMailbox {
public:
    virtual ~IEngagementMailbox() = default;
    // A persistent letter titled `title`, described by mail options that hold no rewards.
    virtual void AddEngagementLetter(const std::string& title, const nlohmann::json& mailOptions) = 0;
};

struct DeltaIntegrationDetails {
    std::string name = "Zephyra";        // the game identifier sent with every engagement request
    std::string developmentKey;
    std::string liveKey;
    std::string collectURL;
    std::string engageURL;
    bool sendEvents = true;
    bool sendTransactions = true;
    bool requestEngagements = true;
};

// A decision point and its parameters, built by the caller.
struct DeltaEngagement {
    std::string decisionPoint;
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    void AddParam(const std::string& key, nlohmann::ordered_json value) { parameters[key] = std::move(value); }
};

// The service's notification components, one per mobile system, each on an object of
// its own below the service's object. The device's push token reaches the service
// through the "notificationTokenChanged" event (SetNotificationToken), so neither
// holds anything more here; they mark where the service's push handling lives.
class VuDeltaIosNotifications : public Engine::Behaviour {};
class VuDeltaAndroidNotifications : public Engine::Behaviour {};

// VuDeltaDnaAPI: the engagement service's destination ("DeltaDNA") and its
// engagement client. Custom events and purchases go, after the game's
// preprocessors, to the "deltadna" collector; engagement requests go to the
// backend, which answers from its engagement data, and each answer becomes a
// text, image, parameter or failed-or-empty engagement for the listeners. The
// service's sessions follow the game's session identifier. A module on a kept
// launch-scene object (priority 10), living for the run; main thread. The
// analytics facade holds a forwarding destination that answers NotInitialized
// once the component is gone.
//
// Trap: engagement answers are outside input: letters made from them carry no
// rewards, and nothing here grants or dispatches anything.
class VuDeltaDnaAPI : public Hexling::Unity::VuBehaviourSingletonModule<VuDeltaDnaAPI>,
                      public Hexling::Unity::Analytics::CollectorDestination,
                      public Hexling::Core::IEventListener,
                      public Zeph::IProfileAnalytics {
public:
    using ImageMessagePtr = std::shared_ptr<VuDeltaImageMessage>;
    static constexpr const char* PROVIDER_ID = "DeltaDNA";
    static constexpr const char* JSON_TYPE_MESSAGE = "message";
    using Dictionary = nlohmann::ordered_json;
    using PreprocessCustomEvent = std::function<bool(const std::optional<std::string>& metaGame, const std::string& eventID, Dictionary& data)>;
    using PreprocessTransaction = std::function<bool(const std::optional<std::string>& metaGame, Dictionary& transaction)>;
    using PreprocessAllEvents = PreprocessCustomEvent;

    VuDeltaDnaAPI();
    ~VuDeltaDnaAPI() override;

    // ---- settings ----
    DeltaIntegrationDetails mainIntegration;
    bool addToAnalyticsManager = true;
    bool autoShowImageEngagements = true;
    bool autoCreateMailLetters = true;
    bool handleEventTriggeredCampaigns = true;
    bool useHexlingSessionID = true;
    bool useHexlingLanguageCode = true;
    int priority = 10;
    bool autoCollectNotificationToken = true;
    bool autoCreateNotificationDelegates = true;

    // ---- module and destination ----
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;   // one step, never fails
    bool isReady() const { return m_started; }                                        // the service has started
    void StopClient() override { m_started = false; }                                 // the profile's restart: nothing more is sent
    bool hasImageEngagements() const { return imageEngagementCounter > 0; }
    int loadPriority() const override { return priority; }
    std::string UserID() const;                                                       // the id events are recorded under
    std::optional<std::string> LanguageCodeOverride() const;
    std::string ProviderID() const override { return PROVIDER_ID; }
    Hexling::Core::Analytics::AnalyticResult LogCustomEvent(const std::string& eventName, const AnalyticParameters& eventData) override;
    Hexling::Core::Analytics::AnalyticResult SetProfileAttribute(Hexling::Core::Analytics::UserAttributes attribute,
                                                                 const Hexling::Core::JsonValue& value) override;
    Hexling::Core::Analytics::AnalyticResult SetCustomProfileAttribute(const std::string& attribute, const Hexling::Core::JsonValue& value) override;
    Hexling::Core::Analytics::AnalyticResult LogRevenueTransaction(const Hexling::Core::Store::VuRevenueEvent& purchaseEvent) override;

    void RequestEngagement(DeltaEngagement engagement);                 // answered later through the listener lists
    void SetNotificationToken(const std::optional<std::string>& token); // passed on once started; the token is never logged
    // Gives the service's object its iOS and Android notification components: each one
    // missing among its children gets a new child object holding it.
    void AttachNotificationDelegates();
    void HandleEngagementAnswer(const Dictionary& answer, bool failureSignals);   // the response handler (also for tests)

    static std::optional<nlohmann::json> ExtractCrossPromotion(const Dictionary& parameters);   // {guid, target, rewards}
    static void ExtractJsonAndType(std::string& json, std::optional<std::string>& type);        // splits a "/* kind=x */" header off
    static Dictionary RemoveRewardOptions(const Dictionary& mailOptions);                       // mail options without claimables

    static Hexling::Core::Seam<IEngagementMailbox>& mailbox();

    // ---- listener lists ----
    Hexling::Core::ListenerList<> onEngagementFailedOrEmpty;
    Hexling::Core::ListenerList<const std::optional<std::string>&, const std::optional<std::string>&> onTextEngagement;
    Hexling::Core::ListenerList<const ImageMessagePtr&> onImageEngagement;
    Hexling::Core::ListenerList<const Dictionary&> onParameterEngagement;
    Hexling::Core::ListenerList<const std::string&> onCustomEngagementAction;
    std::vector<PreprocessCustomEvent> preprocessCustomEvent;   // the answer of the last one counts
    std::vector<PreprocessTransaction> preprocessTransaction;
    std::vector<PreprocessAllEvents> preprocessAllEvents;

    int imageEngagementCounter = 0;
    std::optional<std::string> fallbackUserID;
    std::function<std::optional<std::string>()> getUserID;
    std::optional<std::string> notificationToken() const { return m_notificationToken; }
    int sessionsStarted() const { return m_sessions; }
    std::optional<std::string> sessionID() const { return m_sessionID; }
    void HandleImageMessage(const ImageMessagePtr& message);      // counts it, tells the listeners, shows it when automatic

    // ---- event-triggered campaigns ----
    // A campaign the service runs when a recorded event has its name: the highest priority
    // one fires, its response going to the first handler that takes it (game parameters, then
    // an image message). The triggers come with the session's "config" engagement, asked once
    // a session ticket exists (again after a failure, at most once a minute).
    static constexpr const char* CONFIG_DECISION_POINT = "config";
    static constexpr double TRIGGER_RETRY_SECONDS = 60.0;
    struct EventTrigger {
        std::string eventName;
        int priority = 0;
        Dictionary response;   // "parameters" and/or "image", as an engagement answer holds them
    };
    using EventActionHandler = std::function<bool(const Dictionary& response)>;   // true when it handled the response
    std::vector<EventActionHandler> eventActionHandlers;
    const std::vector<EventTrigger>& eventTriggers() const { return m_eventTriggers; }
    void SetEventTriggers(const Dictionary& config);              // the "triggers" list of a config answer
    bool RunEventTriggeredCampaigns(const std::string& eventName);   // true when a campaign fired
    Engine::Routine ShowImageMessageWhenReady(ImageMessagePtr message);
    void ImageActionTaken(const std::string& actionValue);        // a button of an image message was pressed
    void ImageDismissed();

protected:
    void OnDestroy() override;

private:
    bool RunAllEventsPreprocessor(const std::string& eventID, Dictionary& event);
    void Record(const std::string& kind, const std::string& name, Dictionary parameters);
    void StartNewSession(const std::optional<std::string>& sessionID);
    void RequestEventTriggers();
    // One question to the engagement service; answered only while the destination lives.
    void AskEngagement(const std::string& decisionPoint, nlohmann::json parameters, Collector::EngageClient::Answer answered);

    enum class TriggerState { NotFetched, Fetching, Fetched };
    std::vector<EventTrigger> m_eventTriggers;
    TriggerState m_triggerState = TriggerState::NotFetched;
    float m_lastTriggerAttempt = -1.0e9f;

    bool m_started = false;
    Engine::Subscription m_profileSeam;
    int m_sessions = 0;
    std::optional<std::string> m_sessionID;
    std::optional<Hexling::Core::ListenerId> m_sessionListener;
    std::optional<std::string> m_notificationToken;
    Collector::EngageClient m_engage;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Hexling::Unity::LiveOps
