// The account transfer of the local backend: "Transfer" moves an older account's statistics,
// PvP standing and user data (the cloud save among them) into the calling account.
//
// Naming an account id proves nothing, so a transfer runs only when the backend knows the
// older account is the caller's: an operator (support, after checking the player's claim)
// allows it with the server call "AllowAccountTransfer" {"PlayFabId": new, "FromID": old},
// kept as the new account's read-only "transferAllowedFrom". A transfer is used up when it
// runs; an account moved once is marked ("transferredTo") and never moved again. Every
// refusal answers `Failed_BadRequest` (0) and is logged; a step that fails leaves both
// accounts as they were and answers the failing step's code. The caller's own account moves
// nothing and succeeds.
#include <exception>
#include <optional>
#include <string>

#include "core/base/VuLogger.h"
#include "engine/platform/Log.h"
#include "server/ServerExtensions.h"
#include "server/pvp/PvpStore.h"

namespace Zeph::Server::Pvp {

namespace {

enum class TransferCode : int {
    Succeeded = 2,
    Succeeded_Stats_Only = 1,
    Failed_BadRequest = 0,
    Failed_ReadingStats = -1,
    Failed_WritingStats = -2,
    Failed_ReadingData = -3,
    Failed_WritingData = -4,
};

constexpr const char* kAllowedKey = "transferAllowedFrom";
constexpr const char* kMovedKey = "transferredTo";
constexpr std::size_t kMaxIdLength = 64;

void Log(const std::string& text) {
    if (Hexling::Core::VuLogger::onLogWarning().Empty()) Engine::Log::Warning("[Transfer] " + text);
    else Hexling::Core::VuLogger::LogWarning("PlayFab", "[Transfer] " + text);
}

nlohmann::json Answer(TransferCode code) { return {{"Code", static_cast<int>(code)}}; }

// Runs one step inside a savepoint; a step that throws answers `failure`.
template <class Step>
std::optional<TransferCode> Try(Step&& step, TransferCode failure) {
    try {
        step();
        return std::nullopt;
    } catch (const std::exception& e) {
        Log(std::string("A transfer step failed: ") + e.what());
        return failure;
    }
}

nlohmann::json Transfer(CallContext& c, const nlohmann::json& parameter) {
    const auto from = TextOf(parameter, "FromID");
    // A game that comes from an older version on the same account names that very account:
    // there is nothing to move, and the migration it runs may go on.
    if (!from.empty() && from == c.playerId) return Answer(TransferCode::Succeeded);
    if (from.empty() || from.size() > kMaxIdLength || !PlayerExists(c.db, from)) {
        Log("Refused a transfer into " + c.playerId + ": no other account of that id");
        return Answer(TransferCode::Failed_BadRequest);
    }
    if (ReadUserValue(c.db, c.playerId, DataKind::ReadOnly, kAllowedKey).value_or("") != from) {
        Log("Refused a transfer of " + from + " into " + c.playerId + ": it was not allowed for this account");
        return Answer(TransferCode::Failed_BadRequest);
    }
    if (ReadUserValue(c.db, from, DataKind::ReadOnly, kMovedKey)) {
        Log("Refused a transfer of " + from + " into " + c.playerId + ": that account was moved already");
        return Answer(TransferCode::Failed_BadRequest);
    }

    int statistics = 0, records = 0;
    if (auto failed = Try([&] {
            auto s = c.db.Prepare("SELECT COUNT(*) FROM statistics WHERE player_id = ?");
            s.Bind(1, from);
            statistics = s.Step() ? static_cast<int>(s.Int(0)) : 0;
            auto d = c.db.Prepare("SELECT COUNT(*) FROM user_data WHERE player_id = ? AND kind = 0");
            d.Bind(1, from);
            records = d.Step() ? static_cast<int>(d.Int(0)) : 0;
        }, TransferCode::Failed_ReadingStats))
        return Answer(*failed);

    c.db.Execute("SAVEPOINT account_transfer");
    auto undo = [&](TransferCode code) {
        c.db.Execute("ROLLBACK TO account_transfer");
        c.db.Execute("RELEASE account_transfer");
        return Answer(code);
    };
    if (auto failed = Try([&] {
            const auto state = LoadPlayer(c.db, from, c.nowMs);
            auto moved = state;
            moved.playerId = c.playerId;
            SavePlayer(c.db, moved, c.nowMs);
            auto s = c.db.Prepare("INSERT OR REPLACE INTO statistics(player_id, name, version, value, updated) "
                                  "SELECT ?, name, version, value, ? FROM statistics WHERE player_id = ?");
            s.Bind(1, c.playerId).Bind(2, c.nowMs).Bind(3, from).Run();
        }, TransferCode::Failed_WritingStats))
        return undo(*failed);
    if (auto failed = Try([&] {
            auto s = c.db.Prepare("INSERT OR REPLACE INTO user_data(player_id, kind, key, value, permission, updated) "
                                  "SELECT ?, kind, key, value, permission, ? FROM user_data WHERE player_id = ? AND kind = 0");
            s.Bind(1, c.playerId).Bind(2, c.nowMs).Bind(3, from).Run();
            auto v = c.db.Prepare("INSERT INTO data_versions(player_id, kind, version) VALUES(?, 0, 1) "
                                  "ON CONFLICT(player_id, kind) DO UPDATE SET version = version + 1");
            v.Bind(1, c.playerId).Run();
            WriteUserData(c.db, from, DataKind::ReadOnly, {{kMovedKey, c.playerId}}, "Private", nlohmann::json::array(), c.nowMs);
            WriteUserData(c.db, c.playerId, DataKind::ReadOnly, nlohmann::json::object(), "Private", nlohmann::json::array({kAllowedKey}), c.nowMs);
        }, TransferCode::Failed_WritingData))
        return undo(*failed);
    c.db.Execute("RELEASE account_transfer");
    Log("Moved " + from + " into " + c.playerId + " (" + std::to_string(statistics) + " statistics, " + std::to_string(records) + " records)");
    return Answer(records > 0 ? TransferCode::Succeeded : TransferCode::Succeeded_Stats_Only);
}

// {"PlayFabId": the new account, "FromID": the older account}: the transfer the new account may run once.
nlohmann::json AllowAccountTransfer(CallContext& c) {
    const auto to = TextOf(c.request, "PlayFabId");
    const auto from = TextOf(c.request, "FromID");
    if (to.empty() || from.empty() || to == from || from.size() > kMaxIdLength) throw ApiError::InvalidParams("PlayFabId and FromID name two accounts");
    if (!PlayerExists(c.db, to) || !PlayerExists(c.db, from)) throw ApiError::AccountNotFound();
    WriteUserData(c.db, to, DataKind::ReadOnly, {{kAllowedKey, from}}, "Private", nlohmann::json::array(), c.nowMs);
    return nlohmann::json::object();
}

void AddServerCalls(CallTable& calls) { calls["AllowAccountTransfer"] = AllowAccountTransfer; }

const bool kRegistered = RegisterExtension({
    .name = "transfer",
    .addServerCalls = AddServerCalls,
    .cloudFunctions = {{"Transfer", Transfer}},
});

}  // namespace

}  // namespace Zeph::Server::Pvp
