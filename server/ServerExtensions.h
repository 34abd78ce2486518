#pragma once

// The areas of the local backend beyond its core calls (identity, store,
// PvP, live-ops, collectors) add their tables, calls, cloud functions and seed
// data from their own files, each with one static registration:
//
//   namespace { const bool registered = Zeph::Server::RegisterExtension({
//       .name = "pvp", .schema = kPvpSchema, .addClientCalls = AddPvpClientCalls,
//       .cloudFunctions = {{"PlayingPVP", PlayingPvp}}, .seed = SeedBots}); }
//
// Every program links the server library whole, so a registration in any of
// its files is seen without a reference to it. The server applies each schema
// (CREATE TABLE IF NOT EXISTS ...) at every start, then runs each seed step
// (which must be idempotent), in the order the extensions registered.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "server/ServerContext.h"

namespace Zeph::Server {

using CloudFunction = nlohmann::json (*)(CallContext&, const nlohmann::json&);

struct ServerExtension {
    std::string name{};                                                   // for log lines
    std::string schema{};                                                 // SQL run at every start; fixed text only
    void (*addClientCalls)(CallTable&) = nullptr;                       // "/Client/<name>" calls, with a session ticket
    void (*addServerCalls)(CallTable&) = nullptr;                       // "/Server/<name>" calls, with the title secret
    std::vector<std::string> callsWithoutSession{};                       // client calls served without a ticket (sign-ins)
    std::vector<std::pair<std::string, CloudFunction>> cloudFunctions{};  // ExecuteFunction / ExecuteCloudScript names
    void (*seed)(Database&, const ServerOptions&, std::int64_t nowMs) = nullptr;
};

bool RegisterExtension(ServerExtension extension);            // always true, for a static initialiser
const std::vector<ServerExtension>& Extensions();             // in registration order

} // namespace Zeph::Server
