#pragma once

// What the call handlers share: the error they throw, the context of one call
// and the storage helpers over the database.

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/resources/Json.h"
#include "server/Database.h"
#include "server/LocalBackendServer.h"

namespace Zeph::Server {

// An error answer: HTTP status, backend error code and name, message.
struct ApiError : std::runtime_error {
    ApiError(int http, int code, std::string name, const std::string& message)
        : std::runtime_error(message), httpCode(http), errorCode(code), errorName(std::move(name)) {}
    int httpCode;
    int errorCode;
    std::string errorName;

    static ApiError InvalidParams(const std::string& message) { return {400, 1000, "InvalidParams", message}; }
    static ApiError NotAuthorized(const std::string& message) { return {403, 1089, "NotAuthorized", message}; }
    static ApiError NotAuthenticated(const std::string& message) { return {401, 1074, "NotAuthenticated", message}; }
    static ApiError AccountNotFound() { return {400, 1001, "AccountNotFound", "User not found"}; }
    static ApiError ItemNotFound() { return {400, 1047, "ItemNotFound", "Item not found"}; }
};

// The throw-away script error of a cloud function: a successful call whose result carries it.
struct CloudScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct CallContext {
    Database& db;
    const ServerOptions& options;
    const nlohmann::json& request;
    std::string playerId;                                   // client calls: the ticket's player
    std::int64_t nowMs = 0;                                 // unix milliseconds
    bool scriptError = false;                               // cloud functions: injected failure
    std::string sessionHash;                                // client calls: SHA-256 of the caller's session ticket
};

using CallHandler = std::function<nlohmann::json(CallContext&)>;
using CallTable = std::map<std::string, CallHandler>;

// The faults of a JSON object as ParseFaults reads them.
std::optional<std::map<std::string, Fault>> FaultsOf(const nlohmann::json& document, std::string* error);

void AddClientCalls(CallTable& calls);
void AddServerCalls(CallTable& calls);
nlohmann::json RunCloudFunction(CallContext& context, const std::string& name, const nlohmann::json& parameter);   // the FunctionResult
bool HasCloudFunction(const std::string& name);

// ---- storage helpers --------------------------------------------------------
enum class DataKind { User = 0, ReadOnly = 1, Publisher = 2 };

std::string IsoTime(std::int64_t unixMs);                   // "2025-01-15T12:00:00.000Z"
std::string RandomHex(std::size_t bytes);                   // OpenSSL random bytes as hex
std::string Sha256Hex(std::string_view text);
bool PlayerExists(Database& db, const std::string& playerId);
// Records of one kind: {key: {"Value", "LastUpdated", "Permission"}}; public only when publicOnly.
nlohmann::json ReadUserData(Database& db, const std::string& playerId, DataKind kind, const std::optional<std::vector<std::string>>& keys,
                            bool publicOnly);
std::optional<std::string> ReadUserValue(Database& db, const std::string& playerId, DataKind kind, const std::string& key);
void WriteUserData(Database& db, const std::string& playerId, DataKind kind, const nlohmann::json& data, const std::string& permission,
                   const nlohmann::json& keysToRemove, std::int64_t nowMs);
std::uint32_t DataVersion(Database& db, const std::string& playerId, DataKind kind);
nlohmann::json InventoryOf(Database& db, const std::string& playerId);   // {PlayFabId, Inventory, VirtualCurrency}
// Whether the server's own data marks the player as a developer: the read-only user group
// "Developer" (in "UserGroups"), which only the title secret can write.
bool IsDeveloperAccount(Database& db, const std::string& playerId);
// The debug functions' guard: refuses (a script error, logged) a caller who is not a developer.
void RequireDeveloper(CallContext& c, const char* function);

// What the title's internal data bounds. "VirtualCurrencyMaximum" and "StatisticMaximum" are
// decimal texts, never taken above what a 32-bit whole number holds (the game reads balances and
// statistic values as such; absent, that is the maximum); a grant or write past them is refused.
// "ServerOwnedStatistics" is a JSON list of statistic names that, like the PvP standings and the
// ranking statistics the live-ops data names, only the server writes.
inline constexpr const char* kMaximumBalanceKey = "VirtualCurrencyMaximum";
inline constexpr const char* kMaximumStatisticKey = "StatisticMaximum";
inline constexpr const char* kServerOwnedStatisticsKey = "ServerOwnedStatistics";
std::int64_t MaximumBalance(Database& db);
std::int64_t MaximumStatistic(Database& db);
bool IsServerOwnedStatistic(Database& db, const std::string& name);   // also a name that differs from one only by case
// A statistic name as the title uses them: an ASCII letter, then up to 63 ASCII letters, digits
// or underscores (no spaces, controls or look-alike letters of other scripts).
bool IsStatisticName(const std::string& name);
// A bucket object's path: relative, without "..", a NUL or a backslash.
bool IsBucketPath(const std::string& path);

// JSON text from a request or from storage, parsed within the engine's nesting limit (so that
// nothing recursive ever walks a document nested deeper); a discarded value when the text is not
// JSON or nests too deep. Every parse of outside or stored text goes through it.
nlohmann::json ParseBounded(std::string_view text);
inline constexpr int kMaxJsonDepth = Engine::JsonLimits{}.maxDepth;

// The whole number a JSON value holds when it fits T; none for any other value or one outside T's
// range (never wrapped, as a plain get<T>() would).
template <class T> std::optional<T> WholeNumber(const nlohmann::json& value) {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
        return static_cast<T>(number);
    }
    if (!value.is_number_integer()) return std::nullopt;
    const auto number = value.get<std::int64_t>();
    if constexpr (std::is_unsigned_v<T>) {
        if (number < 0 || static_cast<std::uint64_t>(number) > std::numeric_limits<T>::max()) return std::nullopt;
    } else {
        if (number < std::numeric_limits<T>::min() || number > std::numeric_limits<T>::max()) return std::nullopt;
    }
    return static_cast<T>(number);
}
// The whole number under key of a stored record (not a request): its fallback when absent, of
// another type or out of T's range.
template <class T> T WholeNumberAt(const nlohmann::json& record, const char* key, T fallback) {
    if (!record.is_object()) return fallback;
    auto it = record.find(key);
    return it == record.end() ? fallback : WholeNumber<T>(*it).value_or(fallback);
}

// Typed reads of request members: a missing member gives the fallback; the wrong type, or a whole
// number outside the member's range (32 bits for IntOf), is InvalidParams.
std::string TextOf(const nlohmann::json& request, const char* key, const std::string& fallback = {});
std::optional<int> IntOf(const nlohmann::json& request, const char* key);
std::optional<std::int64_t> Int64Of(const nlohmann::json& request, const char* key);
bool BoolOf(const nlohmann::json& request, const char* key, bool fallback = false);
std::optional<std::vector<std::string>> TextListOf(const nlohmann::json& request, const char* key);

} // namespace Zeph::Server
