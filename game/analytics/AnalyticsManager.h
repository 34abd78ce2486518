#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "analytics/destinations/VuDeltaDnaAPI.h"
#include "core/analytics/IAnalyticDestination.h"
#include "core/events/EventParamsInfo.h"
#include "core/events/IEventListener.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/frame/Routine.h"
#include "persistence/economy/VuReward.h"
#include "persistence/store/VuPurchaseItem.h"

namespace Zeph {

class CardData;

// AnalyticsManager: the game's one translator from game events to analytics
// events. It listens on the event bus, sends analytics events through the
// fan-out (every destination, with the common parameters its preprocessors
// add), raises statistics, sends attribution events, asks the engagement
// service for engagements at decision points and acts on what comes back.
// A component of the launch scene that outlives scene changes; nothing calls
// it. Main thread only.
//
// Trap: engagements are outside input: in production builds they grant
// nothing on the client's word ("giveReward" and parameter rewards are
// refused), offers and letters never carry claimable rewards, and event
// actions pass the event gate.
class AnalyticsManager : public Hexling::Unity::VuBaseMonoBehaviour, public Hexling::Core::IEventListener {
public:
    using Params = Hexling::Core::Analytics::AnalyticParameters;
    using Rewards = std::vector<Hexling::Core::VuReward>;
    enum class DeltaBoolean { undefined = 0, True = 1, False = 2 };
    static DeltaBoolean BoolToDeltaBoolean(std::optional<bool> value) {
        if (!value) return DeltaBoolean::undefined;
        return *value ? DeltaBoolean::True : DeltaBoolean::False;
    }

    struct EconomyReward {
        int cards = 0, softCurrency = 0, hardCurrency = 0, upgradeCurrency = 0, mediaCurrency = 0, experienceCurrency = 0,
            energyCurrency = 0, maxEnergyCurrency = 0, pvpEnergyCurrency = 0, maxPvpEnergyCurrency = 0, pvpCurrency = 0,
            energyRefills = 0, pvpEnergyRefills = 0, paragonShards = 0, paragonsUnlocked = 0, paragonSkinsUnlocked = 0,
            inventoryItems = 0, gachaponPulls = 0, gachaponFragments = 0;
        bool isEmpty() const;
    };
    struct DetailedEconomyReward {
        std::optional<std::string> cardIDs, cardValues, gachaponIDs, gachaponValues, inventoryItemIDs, inventoryItemValues,
            gachaponFragmentIDs, gachaponFragmentValues, paragonShardIDs, paragonShardValues, paragonSkinIDs, paragonSkinValues,
            paragonUnlockIDs;
        EconomyReward simpleReward;
        bool isEmpty() const;
    };

    // ---- state ----
    std::optional<std::string> secondLastOpenedUIEntity;
    std::optional<std::string> lastOpenedUIEntity;
    std::list<std::string> uiEntityStack;
    std::deque<std::function<void()>> actionsWhenNoUserDistractions;
    std::map<std::string, Params> lastSentDDNAProperties;
    static constexpr double kDeferredActionMaxWaitSeconds = 120.0;   // a busy scene holds an action at most this long

    bool isDeveloper() const;
    std::string releaseScheme() const { return isDeveloper() ? "development" : ""; }

    // ---- component ----
    void Start() override;                                   // runs the start-up routine
    void Update() override;                                  // serves the deferred-action queue
    void OnDestroy() override;                               // pending deferred actions are logged, then dropped
    Engine::Routine StartUp();
    void RegisterGameEvents();                               // the game-event listeners (done by the start-up)
    void InstallCallbacks();                                 // preprocessors and engagement callbacks (done by the start-up)

    // ---- operations of the Parts ----
    static std::optional<std::string> GetPlayFabID();
    Engine::Routine LogEventWhenReady(std::string eventName, Params eventBody);
    void RequestDeltaDNAEngagement(const std::string& decisionPoint, const std::string& eventParametersToResend,
                                   const std::optional<Params>& newPropertiesToSend, const std::vector<std::string>& resendProperties);
    void RequestDeltaDNAEngagement(const std::string& decisionPoint, const std::string& eventParametersToResend = {},
                                   const std::vector<std::string>& resendProperties = {}) {
        RequestDeltaDNAEngagement(decisionPoint, eventParametersToResend, std::nullopt, resendProperties);
    }
    void RequestDeltaDNAEngagementWithParameters(const std::string& decisionPoint, const Params& eventParameters);
    Engine::Routine RequestEngagementWhenDDNAReady(std::string decisionPoint);
    void MarkUserAsLoyal(const std::optional<std::string>& reason);
    void EnqueueWhenNoUserDistractions(std::function<void()> action);

    // ---- preprocessors ----
    bool OnPreprocessAnalyticsCustomEvent(const std::string& providerID, const std::string& eventName, Params& eventData);
    bool PreprocessDeltaDNACustomEvent(const std::optional<std::string>& metaGame, const std::string& eventName, Params& eventData);
    bool PreprocessDeltaDNATransaction(const std::optional<std::string>& metaGame, Params& transaction);
    bool PreprocessDeltaDNAllEvents(const std::optional<std::string>& metaGame, const std::string& eventID, Params& gameEvent);

    // ---- economy ----
    static void AddCosts(Params& parameters, const Hexling::Core::Store::Cost& cost);   // every currency of a cost
    static EconomyReward ConstructEconomyReward(const Rewards& rewards);
    static DetailedEconomyReward ConstructDetailedEconomyReward(const Rewards& rewards);
    static void AppendToDelimitedString(std::optional<std::string>& original, const std::string& appendedValue);
    void OnEconomyReward(const std::optional<std::string>& reason, const std::optional<Rewards>& rewards);
    void OnDetailedEconomyReward(const std::optional<std::string>& reason, const std::optional<Rewards>& rewards);
    void OnAdImpression(const std::string& adProvider, const std::string& placementID, const std::string& placementName,
                        const std::string& adCompletionStatus, const std::string& placementType);
    static std::optional<Rewards> RewardsOf(const Hexling::Core::EventParam* value);

    // ---- engagements and attribution ----
    using ImageMessagePtr = Hexling::Unity::LiveOps::VuDeltaDnaAPI::ImageMessagePtr;
    static constexpr int kImageEngagementPopupPriority = 404;   // the delayed-popup slot of image engagements
    static constexpr const char* kImageEngagementLockName = "DeltaDNA Image Engagement";
    void OnReceivedDDNAImageEngagement(const ImageMessagePtr& imageMessage);
    Engine::Routine ShowImageEngagementWhenReady(ImageMessagePtr imageMessage);
    void OnReceivedDDNATextEngagement(const std::optional<std::string>& header, const std::optional<std::string>& message);
    void OnReceivedDDNAParameterEngagement(const Params& parameters);
    void OnReceivedDDNACustomEngagementAction(const std::string& actionValue);
    void OnReceivedAppsFlyerConversionData(const std::optional<std::string>& rawConversionData,
                                           const std::map<std::string, std::string>& formattedConversionData);

    // ---- UI ----
    void OnUIInteraction(const std::optional<std::string>& action, const std::optional<std::string>& location,
                         const std::optional<std::string>& name, const std::optional<std::string>& type);
    void OnPromptTriggered(const std::optional<std::string>& reason, const std::optional<std::string>& context,
                           std::optional<float> initialTimeLimitMins = std::nullopt, std::optional<float> remainingTimeLimitMins = std::nullopt);
    void OnUIEntitySpawned(const std::string& identifier, const std::string& uri);
    void OnUIEntityDespawned(const std::string& identifier);

    static void Send(const std::string& eventName, Params parameters);      // through the fan-out
    // "cardBatchUpgraded": a card that rose several levels (or was fused) at once.
    static void OnCardBatchUpgraded(const CardData& cardData, int originalUpgrade, int newUpgrade, int originalFuse, int newFuse, int cost);
    static void SetStatIfGreater(const std::string& name, double value);
    static void AttributionEvent(const std::string& eventName);            // straight to the attribution service

private:
    void RegisterProgressEvents();
    void RegisterEconomyEvents();
    void RegisterAccountEvents();
    void RegisterPurchaseAndBattleEvents();
    void OnEconomyTransactionCompleted(const Hexling::Core::Store::VuPurchaseItem& item, const Hexling::Core::Store::VuPurchaseResult& result,
                                       double scale);
    void OnCardsDisenchanted(const Hexling::Core::EventParamsInfo& info);
    void OnCombatStarted(const Hexling::Core::EventParamsInfo& info);
    void OnCombatFinished(const Hexling::Core::EventParamsInfo& info);
    void RegisterBattleEvents();
    void RegisterCollectionEvents();
    void RegisterQuestEvents();
    void OnQuestCompleted(const Hexling::Core::EventParamsInfo& info);
    void OnSubquestCompleted(const Hexling::Core::EventParamsInfo& info);
    void OnIapPurchaseComplete(const Hexling::Core::EventParamsInfo& info);
    void OnAdClosed(const Hexling::Core::EventParamsInfo& info);

    bool m_callbacksInstalled = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);   // watched by the callbacks left with other services
    double m_deferredWaitSeconds = 0;
    std::vector<Hexling::Core::ListenerId> m_ddnaListeners;
};

} // namespace Zeph
