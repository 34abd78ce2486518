#pragma once
// The live-ops side of the local backend: letters and compensations sent by an operator
// (server calls behind the title secret) to one player or to all, the welcome letter of
// a new player, title news, cross-promotion grants and the login-reward calendars. The
// core cloud functions call the two hooks below.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "server/ServerContext.h"

namespace Zeph::Server::LiveOps {

// Puts the welcome letter among the player's pending compensations once per player.
void DeliverWelcomeLetter(CallContext& c);
// Whether the player was already granted the cross-promotion with that number.
bool IsCrossPromotionGranted(Database& db, const std::string& playerId, std::uint32_t guid);
// Appends a compensation record (given a fresh number) to the player's pending list;
// false when the stored list cannot be read (it is then left as it is).
bool DeliverCompensation(Database& db, const std::string& playerId, nlohmann::json compensation, std::int64_t nowMs);

}  // namespace Zeph::Server::LiveOps
