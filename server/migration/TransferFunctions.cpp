// The account transfer of players who come from an older version of the game ("Transfer"). The
// caller names the account it used before (FromID); its data may only move when that account
// is one the caller's own device identity signs in to. This backend keeps exactly one account
// per device identity, so the only such account is the caller's own: its transfer succeeds
// with nothing to move, and every other account is refused, as is an empty or unknown id.
#include "server/ServerContext.h"
#include "server/ServerExtensions.h"

namespace Zeph::Server {

namespace {

// The answer codes of the transfer, as the game reads them.
constexpr int kSucceeded = 2;
constexpr int kFailedBadRequest = 0;

nlohmann::json Transfer(CallContext& c, const nlohmann::json& parameter) {
    const std::string from = parameter.is_object() ? TextOf(parameter, "FromID") : std::string();
    if (from.empty() || !PlayerExists(c.db, from) || from != c.playerId) return {{"Code", kFailedBadRequest}};
    return {{"Code", kSucceeded}};
}

const bool kRegistered = RegisterExtension({
    .name = "migration",
    .cloudFunctions = {{"Transfer", Transfer}},
});

}  // namespace

}  // namespace Zeph::Server
