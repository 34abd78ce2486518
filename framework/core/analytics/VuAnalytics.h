#pragma once
// VuAnalytics: the single entry for analytics. Fans each custom event, revenue
// transaction and profile attribute out to every registered destination,
// merges the global parameters into every custom event (a destination never
// sees another's table), lets hooks rewrite or veto an event per destination,
// and keeps a debug history outside production builds.
//
// Destinations register themselves when their modules load; with request
// collection on, earlier requests are replayed to a late destination. The
// soft reset calls Shutdown. Main thread only.

#include "core/analytics/IAnalyticDestination.h"

#include <functional>
#include <memory>
#include <vector>

namespace Hexling::Core::Analytics {

class VuAnalytics {
public:
    static constexpr const char* RICH_LOG_TAG = "VuAnalyticsResult";
    static constexpr const char* CATEGORY = "Analytics";

    // (provider id, event name, table the hook may rewrite) -> send or not.
    using PreprocessHook = std::function<bool(const std::string&, const std::string&, AnalyticParameters&)>;
    using HookToken = std::uint64_t;

    static const std::vector<std::shared_ptr<IAnalyticDestination>>& AnalyticDestinations();
    static void RegisterDestination(std::shared_ptr<IAnalyticDestination> destination,
                                    std::optional<bool> sendPreviousRequests = std::nullopt);

    static VuAnalyticResults CustomEvent(const std::string& eventName, AnalyticParameters parameters = {});
    static VuAnalyticResults CustomEvent(const std::shared_ptr<CustomEventRequest>& request);
    static VuAnalyticResults CustomEventToProvider(const std::string& providerID, const std::string& eventName,
                                                   AnalyticParameters parameters = {});
    static VuAnalyticResults LogRevenueTransaction(const Store::VuRevenueEvent& revenueEvent);
    static VuAnalyticResults LogRevenueTransaction(const std::shared_ptr<RevenueTransactionRequest>& request);
    static VuAnalyticResults LogRevenueTransactionToProvider(const std::string& providerID,
                                                             const Store::VuRevenueEvent& revenueEvent);
    static VuAnalyticResults SetProfileAttribute(UserAttributes attribute, const JsonValue& value);
    static VuAnalyticResults SetCustomProfileAttribute(const std::string& attribute, const JsonValue& value);

    static HookToken AddPreprocessCustomEvent(PreprocessHook hook);
    static void RemovePreprocessCustomEvent(HookToken token);
    static HookToken AddHistoryUpdated(std::function<void()> callback);
    static void RemoveHistoryUpdated(HookToken token);
    static const std::vector<HistoricalEntry>& history();
    static bool ShouldSendEventToProvider(const std::string&, const std::string&) { return true; }

    // Disposes and drops every destination, empties the histories and the
    // subscriptions and clears the debug flags; global parameters stay.
    static void Shutdown();

    static inline AnalyticParameters globalCustomEventParameters = AnalyticParameters::object();
    static inline DebugFlags debugFlags = DebugFlags::None;
    static inline bool shouldCollectRequests = false;
    static inline bool shouldSendPreviousRequestOnRegister = false;
};

} // namespace Hexling::Core::Analytics
