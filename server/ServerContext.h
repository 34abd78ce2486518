#pragma once

// What the call handlers share: the error they throw, the context of one call
// and the storage helpers over the database.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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

// Typed reads of request members: a missing member gives the fallback; the wrong type is InvalidParams.
std::string TextOf(const nlohmann::json& request, const char* key, const std::string& fallback = {});
std::optional<int> IntOf(const nlohmann::json& request, const char* key);
bool BoolOf(const nlohmann::json& request, const char* key, bool fallback = false);
std::optional<std::vector<std::string>> TextListOf(const nlohmann::json& request, const char* key);

} // namespace Zeph::Server
