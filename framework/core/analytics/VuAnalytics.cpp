// Analytics fan-out.
//   records          - result names, result lists, requests and their history text
//   destinations     - the list, automatic and manual registration with replay
//   fan-out          - custom events (global parameters, hooks), revenue, attributes
//   history          - debug history and its report text
//   shutdown

#include "core/analytics/VuAnalytics.h"

#include "core/base/HexlingConstants.h"
#include "core/base/TextFormat.h"
#include "core/base/VuLogger.h"
#include "core/text/VuTextTools.h"
#include "core/reflection/TypeRegistry.h"
#include "core/reflection/VuInstanceImporter.h"

#include <algorithm>
#include <typeindex>

namespace Hexling::Core::Analytics {

// ---- records ----------------------------------------------------------------

const char* ToString(AnalyticResult result) {
    // There is no default case, so compilers that check enum switches can point out a missing name
    // when a result is added. A value outside the enum falls through to "Unknown".
    switch (result) {
        case AnalyticResult::Successful: return "Successful";
        case AnalyticResult::NoConnection: return "NoConnection";
        case AnalyticResult::NotInitialized: return "NotInitialized";
        case AnalyticResult::BadRequest: return "BadRequest";
        case AnalyticResult::RequestOverflow: return "RequestOverflow";
        case AnalyticResult::NotSupported: return "NotSupported";
        case AnalyticResult::Unknown: return "Unknown";
        case AnalyticResult::Skipped: return "Skipped";
        case AnalyticResult::UnexpectedError: return "UnexpectedError";
    }
    return "Unknown";
}

// A value outside the enum comes back as "ID", so the text alone does not prove that the attribute
// was valid.
const char* ToString(UserAttributes attribute) {
    switch (attribute) {
        case UserAttributes::ID: return "ID";
        case UserAttributes::Gender: return "Gender";
        case UserAttributes::Age: return "Age";
        case UserAttributes::BirthYear: return "BirthYear";
        case UserAttributes::FirstName: return "FirstName";
        case UserAttributes::LastName: return "LastName";
    }
    return "ID";
}

bool VuAnalyticResults::isSuccessful() const {
    // std::all_of is true for an empty range, so without this test an event that reached no
    // destination would count as a success. One Skipped answer also makes the whole list
    // unsuccessful.
    if (m_responses.empty()) return false;
    return std::all_of(m_responses.begin(), m_responses.end(), [](const Response& r) {
        return r.result == AnalyticResult::Successful || r.result == AnalyticResult::NotSupported;
    });
}

namespace {
// Uses the installed serializer when there is one, else the JSON library's own dump with four
// spaces, so history text works before a serializer is set.
std::string IndentedJson(const JsonValue& value) {
    if (VuTextTools::jsonSerializer) return VuTextTools::jsonSerializer->Serialize(value, true);
    return value.dump(4);
}
} // namespace

// A body that is null, an array or a plain value is replaced by an empty object, because
// parameters are later merged in by key.
CustomEventRequest::CustomEventRequest(std::string name, AnalyticParameters body)
    : eventName(std::move(name)), eventBody(body.is_object() ? std::move(body) : AnalyticParameters::object()) {}

// Used for replay to a destination registered later. It sends the stored body as it is, without
// hooks or a fresh merge of the global parameters; CustomEvent does not go through here.
AnalyticResult CustomEventRequest::DeliverToDestination(IAnalyticDestination& destination) {
    return destination.LogCustomEvent(eventName, eventBody);
}

// The API name is set whatever the flags say; target and body are filled only with
// CollectRequests, which spares the serialization when nobody wants them.
HistoricalEntry CustomEventRequest::FillHistoryDetails(HistoricalEntry entry, DebugFlags flags) const {
    entry.apiRequest = "CustomEvent";
    if (HasFlag(flags, DebugFlags::CollectRequests)) {
        entry.requestTarget = eventName;
        entry.requestBody = IndentedJson(eventBody);
    }
    return entry;
}

AnalyticResult RevenueTransactionRequest::DeliverToDestination(IAnalyticDestination& destination) {
    return destination.LogRevenueTransaction(revenueEvent);
}

HistoricalEntry RevenueTransactionRequest::FillHistoryDetails(HistoricalEntry entry, DebugFlags flags) const {
    entry.apiRequest = "LogRevenueTransaction";
    if (HasFlag(flags, DebugFlags::CollectRequests)) {
        // A revenue event without a product ID gives an empty target. The body is empty too when
        // no serializer is installed, as there is no fallback for this type like the one in
        // IndentedJson.
        entry.requestTarget = revenueEvent.unmodifiedProductMasterID.value_or("");
        entry.requestBody = VuTextTools::jsonSerializer ? VuTextTools::jsonSerializer->Serialize(revenueEvent, true)
                                                        : std::string();
    }
    return entry;
}

// ---- state --------------------------------------------------------------------

namespace {
// Passed to the instance importer in Destinations as the type on whose behalf destinations are
// imported.
constexpr const char* kTypeName = "Hexling.Core.Analytics.VuAnalytics";

// All mutable data behind the static VuAnalytics calls, apart from its public settings. An unset
// destinations list means the import has not run; a set but empty one means it ran and found none.
// requestHistory keeps requests for replay, while debugHistory keeps finished entries for
// inspection.
struct State {
    std::optional<std::vector<std::shared_ptr<IAnalyticDestination>>> destinations;
    std::vector<std::shared_ptr<AnalyticRequest>> requestHistory;
    std::vector<HistoricalEntry> debugHistory;
    std::vector<std::pair<VuAnalytics::HookToken, VuAnalytics::PreprocessHook>> hooks;
    std::vector<std::pair<VuAnalytics::HookToken, std::function<void()>>> historyListeners;
    // Shared by hooks and history listeners and not reset by Shutdown, so a token from before a
    // shutdown cannot remove a later subscription.
    VuAnalytics::HookToken nextToken = 1;
};

State& state() {
    // Built on first use, so analytics calls made during static initialisation of other files
    // still find a constructed state.
    static State s;
    return s;
}

std::string ShortTypeName(const IAnalyticDestination& destination) {
    // typeid on the reference gives the concrete class. A destination missing from the type
    // registry is logged by its provider ID.
    if (const TypeInfo* info = TypeRegistry::Instance().Find(std::type_index(typeid(destination))))
        return std::string(info->shortName());
    return destination.ProviderID();
}

// Returns the live list and imports the automatic destinations on first use. Code that calls out
// to destinations copies the list first, since a registration during the call could move its
// elements.
std::vector<std::shared_ptr<IAnalyticDestination>>& Destinations() {
    State& s = state();
    if (!s.destinations) {
        // The list is set before the import, so a destination that calls analytics while it is
        // being created gets the list built so far instead of starting a second import.
        s.destinations.emplace();
        for (auto& destination : VuInstanceImporter::defaultActivator().ImportAll<IAnalyticDestination>(kTypeName)) {
            if (!destination) continue;
            // Duplicates are found by pointer: two instances of the same class are both kept.
            if (std::find(s.destinations->begin(), s.destinations->end(), destination) != s.destinations->end()) continue;
            s.destinations->push_back(destination);
            VuLogger::Log(VuAnalytics::CATEGORY,
                          "[VuAnalytics] Automatically registered `" + ShortTypeName(*destination) + "` analytic destination");
        }
    }
    return *s.destinations;
}

// Runs the hooks for one destination; true when the event may be sent.
bool Preprocess(const std::string& providerID, const std::string& eventName, AnalyticParameters& table) {
    const auto hooks = state().hooks;   // subscribers may change during the call
    if (hooks.empty()) return true;
    // Every hook runs, even after a veto, and each answer replaces the one before, so the last
    // hook decides. With answers false then true, the event is sent.
    bool send = true;
    for (const auto& [token, hook] : hooks) {
        try {
            send = hook(providerID, eventName, table);
        } catch (const std::exception& failure) {
            VuLogger::LogError(VuAnalytics::CATEGORY, "[VuAnalytics] An error occured while preprocessing the event \"" +
                                                          eventName + "\" for destination \"" + providerID + "\"");
            VuLogger::LogException(failure);
            // A throwing hook does not block the event. The remaining hooks are passed over and
            // the event goes out with whatever changes the table already has.
            return true;
        }
    }
    return send;
}

// Global parameters win over the event's own: a body of {"level": 3} with a global {"level": 5}
// gives 5. The result is a new table, so changes a hook makes for one destination do not reach the
// next.
AnalyticParameters Merged(const AnalyticParameters& body) {
    AnalyticParameters table = body.is_object() ? body : AnalyticParameters::object();
    for (const auto& [key, value] : VuAnalytics::globalCustomEventParameters.items()) table[key] = value;
    return table;
}

AnalyticResult DeliverGuarded(IAnalyticDestination& destination, const std::string& eventName,
                              const AnalyticParameters& table) {
    // Turns a standard exception into a result, so one failing destination does not stop the event
    // from reaching those after it.
    try {
        return destination.LogCustomEvent(eventName, table);
    } catch (const std::exception& failure) {
        VuLogger::LogException(failure);
        return AnalyticResult::UnexpectedError;
    }
}

// ---- history --------------------------------------------------------------------

void RecordHistory(HistoricalEntry entry, const AnalyticRequest* request, const VuAnalyticResults& results) {
    const DebugFlags flags = VuAnalytics::debugFlags;
    // History needs a debug flag and a build that is not production; otherwise nothing is
    // formatted, stored or reported to listeners.
    if (flags == DebugFlags::None || HexlingConstants::isProductionBuild.load()) return;
    // Attribute calls have no request object and pass null; their entry arrives already filled by
    // SetAttribute.
    if (request) entry = request->FillHistoryDetails(std::move(entry), flags);
    if (HasFlag(flags, DebugFlags::CollectResults)) entry.results = results;
    std::string report;
    // LogHistory alone prints nothing: the report gets text only from the CollectRequests and
    // CollectResults parts, and an empty report is not logged.
    if (HasFlag(flags, DebugFlags::LogHistory)) {
        if (HasFlag(flags, DebugFlags::CollectRequests))
            report += Format("Request:\n-API: {0}\n-Target: {1}\n-Body: {2}\n", entry.apiRequest, entry.requestTarget,
                             entry.requestBody);
        if (HasFlag(flags, DebugFlags::CollectResults)) {
            report += Format("Results:\n-Overall successful: {0}\n", results.isSuccessful() ? "True" : "False");
            for (const auto& response : results.responses())
                report += Format("-{0}: {1}\n", response.destinationID, ToString(response.result));
        }
    }
    if (HasFlag(flags, DebugFlags::CacheHistory)) {
        // Stored before the listeners run, so a listener that reads history() finds the new entry.
        // The listeners are copied because a callback may add or remove subscriptions.
        state().debugHistory.push_back(entry);
        const auto listeners = state().historyListeners;
        for (const auto& [token, callback] : listeners) callback();
    }
    if (!report.empty())
        VuLogger::LogRich(HashedString(VuAnalytics::RICH_LOG_TAG), VuAnalytics::CATEGORY, report, std::any(entry));
}
} // namespace

// ---- destinations -------------------------------------------------------------

const std::vector<std::shared_ptr<IAnalyticDestination>>& VuAnalytics::AnalyticDestinations() { return Destinations(); }

void VuAnalytics::RegisterDestination(std::shared_ptr<IAnalyticDestination> destination,
                                      std::optional<bool> sendPreviousRequests) {
    // Runs the automatic import first, so an instance that was already imported is recognised
    // below and not added twice.
    auto& list = Destinations();
    if (!destination || std::find(list.begin(), list.end(), destination) != list.end()) return;
    list.push_back(destination);
    VuLogger::Log(CATEGORY, "[VuAnalytics] Manually registered `" + ShortTypeName(*destination) + "` analytic destination");
    // An explicit argument overrides the general setting; without one,
    // shouldSendPreviousRequestOnRegister decides.
    if (!sendPreviousRequests.value_or(shouldSendPreviousRequestOnRegister)) return;
    // Replays in the original order whatever was stored while shouldCollectRequests was on. The
    // copy keeps the loop valid if a delivery logs a new event and so extends the history. A bad
    // result is logged and the replay goes on.
    const auto requests = state().requestHistory;
    for (const auto& request : requests) {
        const AnalyticResult result = request->DeliverToDestination(*destination);
        // A destination that does not take a kind of request says so; that is no issue.
        if (result != AnalyticResult::Successful && result != AnalyticResult::NotSupported)
            VuLogger::LogWarning(CATEGORY, "[VuAnalytics] Encountered issue sending previously sent request to analytic "
                                           "destination \"" + destination->ProviderID() + "\", received result " +
                                               ToString(result));
    }
}

// ---- fan-out --------------------------------------------------------------------

VuAnalyticResults VuAnalytics::CustomEvent(const std::string& eventName, AnalyticParameters parameters) {
    return CustomEvent(std::make_shared<CustomEventRequest>(eventName, std::move(parameters)));
}

VuAnalyticResults VuAnalytics::CustomEvent(const std::shared_ptr<CustomEventRequest>& request) {
    VuAnalyticResults results;
    HistoricalEntry entry;
    // Stored before the fan-out and shared, not copied, so the change made to the request after
    // the loop also shows in a later replay.
    if (shouldCollectRequests) state().requestHistory.push_back(request);
    // A copy, so a destination registered while the event is being sent does not disturb this
    // loop.
    const auto destinations = Destinations();
    for (const auto& destination : destinations) {
        if (!destination) continue;
        // Each destination starts again from the request's body plus globals, so its hooks can add
        // or remove parameters for that provider alone.
        AnalyticParameters table = Merged(request->eventBody);
        const std::string providerID = destination->ProviderID();
        if (Preprocess(providerID, request->eventName, table))
            results.Add(providerID, DeliverGuarded(*destination, request->eventName, table));
        else
            results.Add(providerID, AnalyticResult::Skipped);
    }
    // Gives the stored request the global parameters of this moment, so history and replay show
    // them even if the globals change later. Changes made by hooks are left out, as they belong to
    // one provider.
    request->eventBody = Merged(request->eventBody);
    RecordHistory(std::move(entry), request.get(), results);
    return results;
}

// Sends to each destination with this provider ID. The event is not added to the replay history,
// and when no ID matches, the result list is empty and so not successful.
VuAnalyticResults VuAnalytics::CustomEventToProvider(const std::string& providerID, const std::string& eventName,
                                                     AnalyticParameters parameters) {
    VuAnalyticResults results;
    std::shared_ptr<CustomEventRequest> last;
    const auto destinations = Destinations();
    for (const auto& destination : destinations) {
        if (!destination || destination->ProviderID() != providerID) continue;
        AnalyticParameters table = Merged(parameters);
        if (Preprocess(providerID, eventName, table)) {
            // Built from the table after the hooks ran, so the debug history shows what the
            // provider was given, unlike CustomEvent, which records the body without hook changes.
            last = std::make_shared<CustomEventRequest>(eventName, table);
            results.Add(providerID, DeliverGuarded(*destination, eventName, last->eventBody));
        } else {
            results.Add(providerID, AnalyticResult::Skipped);
        }
    }
    // Reached when no destination matched or the hooks vetoed the event. History then shows the
    // caller's parameters without the globals; moving them is fine because the loop is done with
    // them.
    if (!last) last = std::make_shared<CustomEventRequest>(eventName, std::move(parameters));
    RecordHistory(HistoricalEntry{}, last.get(), results);
    return results;
}

VuAnalyticResults VuAnalytics::LogRevenueTransaction(const Store::VuRevenueEvent& revenueEvent) {
    return LogRevenueTransaction(std::make_shared<RevenueTransactionRequest>(revenueEvent));
}

// Revenue skips the hooks and the global parameters and calls destinations without the exception
// guard, so it relies on the contract that a destination lets no failure escape.
VuAnalyticResults VuAnalytics::LogRevenueTransaction(const std::shared_ptr<RevenueTransactionRequest>& request) {
    VuAnalyticResults results;
    if (shouldCollectRequests) state().requestHistory.push_back(request);
    const auto destinations = Destinations();
    for (const auto& destination : destinations)
        if (destination) results.Add(destination->ProviderID(), request->DeliverToDestination(*destination));
    RecordHistory(HistoricalEntry{}, request.get(), results);
    return results;
}

VuAnalyticResults VuAnalytics::LogRevenueTransactionToProvider(const std::string& providerID,
                                                               const Store::VuRevenueEvent& revenueEvent) {
    VuAnalyticResults results;
    // Lives on the stack because it is not kept for replay; RecordHistory uses the pointer only
    // during its call.
    RevenueTransactionRequest request(revenueEvent);
    const auto destinations = Destinations();
    for (const auto& destination : destinations)
        if (destination && destination->ProviderID() == providerID)
            results.Add(providerID, request.DeliverToDestination(*destination));
    RecordHistory(HistoricalEntry{}, &request, results);
    return results;
}

namespace {
template <class Call>
VuAnalyticResults SetAttribute(const char* api, const std::string& target, const JsonValue& value, Call call) {
    // Common path of both attribute setters: the callable makes the one call that differs.
    // Attributes are not stored as requests, so a destination registered later does not receive
    // earlier ones.
    VuAnalyticResults results;
    const auto destinations = Destinations();
    for (const auto& destination : destinations)
        if (destination) results.Add(destination->ProviderID(), call(*destination));
    HistoricalEntry entry;
    entry.apiRequest = api;
    // Checked here because RecordHistory cannot fill in the details without a request, and to
    // avoid serializing the value when it is not collected.
    if (HasFlag(VuAnalytics::debugFlags, DebugFlags::CollectRequests)) {
        entry.requestTarget = target;
        entry.requestBody = IndentedJson(value);
    }
    RecordHistory(std::move(entry), nullptr, results);
    return results;
}
} // namespace

VuAnalyticResults VuAnalytics::SetProfileAttribute(UserAttributes attribute, const JsonValue& value) {
    // The attribute's name becomes the history target, so UserAttributes::Age is recorded as
    // "Age". The lambda may capture by reference because it is called before SetAttribute returns.
    return SetAttribute("SetProfileAttribute", ToString(attribute), value,
                        [&](IAnalyticDestination& d) { return d.SetProfileAttribute(attribute, value); });
}

VuAnalyticResults VuAnalytics::SetCustomProfileAttribute(const std::string& attribute, const JsonValue& value) {
    return SetAttribute("SetCustomProfileAttribute", attribute, value,
                        [&](IAnalyticDestination& d) { return d.SetCustomProfileAttribute(attribute, value); });
}

// ---- subscriptions and history ------------------------------------------------------

VuAnalytics::HookToken VuAnalytics::AddPreprocessCustomEvent(PreprocessHook hook) {
    // Hooks run in the order they were added, which matters because the last answer decides
    // whether an event is sent.
    const HookToken token = state().nextToken++;
    state().hooks.emplace_back(token, std::move(hook));
    return token;
}

void VuAnalytics::RemovePreprocessCustomEvent(HookToken token) {
    // An unknown token removes nothing. Preprocess works on a copy, so a hook removed from inside
    // a hook still finishes the current destination and is gone for the next one.
    std::erase_if(state().hooks, [token](const auto& h) { return h.first == token; });
}

VuAnalytics::HookToken VuAnalytics::AddHistoryUpdated(std::function<void()> callback) {
    const HookToken token = state().nextToken++;
    state().historyListeners.emplace_back(token, std::move(callback));
    return token;
}

void VuAnalytics::RemoveHistoryUpdated(HookToken token) {
    // A listener may remove itself from its own callback, since RecordHistory loops over a copy;
    // the other listeners of that round are still called.
    std::erase_if(state().historyListeners, [token](const auto& h) { return h.first == token; });
}

// Refers to the live list: a new entry can move the elements and Shutdown clears them, so callers
// should copy what they want to keep.
const std::vector<HistoricalEntry>& VuAnalytics::history() { return state().debugHistory; }

// ---- shutdown ---------------------------------------------------------------------

void VuAnalytics::Shutdown() {
    State& s = state();
    // Tests the stored list directly instead of calling Destinations, which would import
    // destinations just to dispose of them if analytics was never used.
    if (s.destinations)
        for (auto& destination : *s.destinations)
            if (destination) destination->Dispose();
    // Back to unset, not just empty, so the next analytics call after a shutdown runs the
    // automatic import again. Manually registered destinations must be registered anew.
    s.destinations.reset();
    s.requestHistory.clear();
    s.debugHistory.clear();
    s.hooks.clear();
    s.historyListeners.clear();
    // Turns debug history off. The other settings used here, such as the global parameters and
    // shouldCollectRequests, keep their values.
    debugFlags = DebugFlags::None;
    VuLogger::Log(CATEGORY, "VuAnalytics shutdown");
}

} // namespace Hexling::Core::Analytics
