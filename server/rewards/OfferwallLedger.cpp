// The backend's record of offerwall currency: the offerwall's own server credits a player's
// earnings with the title secret ("/Server/CreditOfferwallCurrency"), and the game claims at
// most what is credited and not yet claimed ("ConfirmOfferwallSpend"), so a spend the client
// merely reports grants nothing the offerwall did not pay for.
#include <algorithm>

#include "server/ServerContext.h"
#include "server/ServerExtensions.h"

namespace Zeph::Server {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS offerwall_credits ("
    " player_id TEXT PRIMARY KEY,"
    " credited INTEGER NOT NULL DEFAULT 0,"
    " claimed INTEGER NOT NULL DEFAULT 0);";

constexpr std::int64_t kLargestAmount = 1'000'000;   // one credit or claim; larger requests are refused

std::int64_t Available(Database& db, const std::string& playerId) {
    auto read = db.Prepare("SELECT credited - claimed FROM offerwall_credits WHERE player_id = ?1");
    read.Bind(1, playerId);
    return read.Step() ? read.Int(0) : 0;
}

nlohmann::json CreditOfferwallCurrency(CallContext& context) {
    const std::string playerId = TextOf(context.request, "PlayFabId");
    const auto amount = IntOf(context.request, "Amount");
    if (playerId.empty() || !PlayerExists(context.db, playerId)) throw ApiError::AccountNotFound();
    if (!amount || *amount < 1 || *amount > kLargestAmount) throw ApiError::InvalidParams("Amount must be between 1 and 1000000");
    Database::Transaction transaction(context.db);
    auto credit = context.db.Prepare(
        "INSERT INTO offerwall_credits (player_id, credited, claimed) VALUES (?1, ?2, 0) "
        "ON CONFLICT(player_id) DO UPDATE SET credited = credited + ?2");
    credit.Bind(1, playerId).Bind(2, static_cast<std::int64_t>(*amount)).Run();
    transaction.Commit();
    return {{"AvailableAmount", Available(context.db, playerId)}};
}

void AddOfferwallServerCalls(CallTable& calls) { calls["CreditOfferwallCurrency"] = CreditOfferwallCurrency; }

nlohmann::json ConfirmOfferwallSpend(CallContext& context, const nlohmann::json& parameter) {
    const auto requested = IntOf(parameter, "amount");
    if (!requested || *requested < 1 || *requested > kLargestAmount) return {{"confirmedAmount", 0}};
    // Cloud functions already run inside the call's transaction.
    const std::int64_t confirmed = std::clamp<std::int64_t>(Available(context.db, context.playerId), 0, *requested);
    if (confirmed > 0) {
        auto claim = context.db.Prepare("UPDATE offerwall_credits SET claimed = claimed + ?2 WHERE player_id = ?1");
        claim.Bind(1, context.playerId).Bind(2, confirmed).Run();
    }
    return {{"confirmedAmount", confirmed}};
}

// What the offerwall's balance shows the player: credited and not yet claimed.
nlohmann::json GetOfferwallBalance(CallContext& context, const nlohmann::json&) {
    return {{"AvailableAmount", std::max<std::int64_t>(Available(context.db, context.playerId), 0)}};
}

const bool registered = RegisterExtension({.name = "rewards",
                                           .schema = kSchema,
                                           .addServerCalls = AddOfferwallServerCalls,
                                           .cloudFunctions = {{"ConfirmOfferwallSpend", ConfirmOfferwallSpend},
                                                              {"GetOfferwallBalance", GetOfferwallBalance}}});

}  // namespace
}  // namespace Zeph::Server
