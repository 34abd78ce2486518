#pragma once
// The analytics records and the contract of one analytics or attribution
// service's destination. The core fans every call out to the registered
// destinations; a destination reports problems through its result and must not
// let a failure escape (only LogCustomEvent is guarded by the core).

#include "core/json/IJsonSerializer.h"
#include "core/store/VuRevenueEvent.h"

#include <string>
#include <vector>

namespace Hexling::Core::Analytics {

enum class AnalyticResult {
    Successful = 0,
    NoConnection = 1,
    NotInitialized = 2,
    BadRequest = 3,
    RequestOverflow = 4,
    NotSupported = 5,
    Unknown = 6,
    Skipped = 7,          // the preprocessing hook vetoed the event for that destination
    UnexpectedError = 8,  // the destination failed
};
const char* ToString(AnalyticResult result);

enum class UserAttributes { ID = 0, Gender = 1, Age = 2, BirthYear = 3, FirstName = 4, LastName = 5 };
const char* ToString(UserAttributes attribute);

// An event's parameter table: names to values, in insertion order.
using AnalyticParameters = JsonValue;

class IAnalyticDestination {
public:
    virtual ~IAnalyticDestination() = default;
    virtual std::string ProviderID() const = 0;                                              // stable service name
    virtual AnalyticResult LogCustomEvent(const std::string& eventName, const AnalyticParameters& parameters) = 0;
    virtual AnalyticResult SetProfileAttribute(UserAttributes attribute, const JsonValue& value) = 0;
    virtual AnalyticResult SetCustomProfileAttribute(const std::string& attribute, const JsonValue& value) = 0;
    virtual AnalyticResult LogRevenueTransaction(const Store::VuRevenueEvent& revenueEvent) = 0;
    virtual void Dispose() {}                                                                // released at shutdown
};

// The answers of one fan-out, one per destination, in call order.
class VuAnalyticResults {
public:
    struct Response {
        std::string destinationID;
        AnalyticResult result;
    };
    void Add(std::string destinationID, AnalyticResult result) { m_responses.push_back({std::move(destinationID), result}); }
    const std::vector<Response>& responses() const { return m_responses; }
    // False when empty; else every result is Successful or NotSupported.
    bool isSuccessful() const;

private:
    std::vector<Response> m_responses;
};

enum class DebugFlags : unsigned { None = 0, CollectRequests = 1, CollectResults = 2, LogHistory = 4, CacheHistory = 8 };
constexpr DebugFlags operator|(DebugFlags a, DebugFlags b) { return DebugFlags(unsigned(a) | unsigned(b)); }
constexpr bool HasFlag(DebugFlags set, DebugFlags flag) { return (unsigned(set) & unsigned(flag)) != 0; }

struct HistoricalEntry {
    Guid guid = Guid::NewGuid();
    std::string apiRequest;
    std::string requestTarget;
    std::string requestBody;
    VuAnalyticResults results;
};

// A request that can be replayed to a destination registered later.
class AnalyticRequest {
public:
    virtual ~AnalyticRequest() = default;
    const Guid& guid() const { return m_guid; }
    virtual AnalyticResult DeliverToDestination(IAnalyticDestination& destination) = 0;
    virtual HistoricalEntry FillHistoryDetails(HistoricalEntry entry, DebugFlags flags) const = 0;

private:
    Guid m_guid = Guid::NewGuid();
};

class CustomEventRequest : public AnalyticRequest {
public:
    CustomEventRequest(std::string name, AnalyticParameters body);
    std::string eventName;
    AnalyticParameters eventBody;   // always an object
    AnalyticResult DeliverToDestination(IAnalyticDestination& destination) override;
    HistoricalEntry FillHistoryDetails(HistoricalEntry entry, DebugFlags flags) const override;
};

class RevenueTransactionRequest : public AnalyticRequest {
public:
    explicit RevenueTransactionRequest(Store::VuRevenueEvent revenue) : revenueEvent(std::move(revenue)) {}
    Store::VuRevenueEvent revenueEvent;
    AnalyticResult DeliverToDestination(IAnalyticDestination& destination) override;
    HistoricalEntry FillHistoryDetails(HistoricalEntry entry, DebugFlags flags) const override;
};

} // namespace Hexling::Core::Analytics
