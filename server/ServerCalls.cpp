// The server calls (behind the title secret): any player's profile, data and
// inventory, the title's internal data, grants, statistic versions.
#include "server/ServerContext.h"

namespace Zeph::Server {

namespace {

// Shared first step of the handlers that act on one named player: a missing or empty PlayFabId
// gets the same AccountNotFound as an unknown one. Callers can then rely on the returned id having
// a players row, and since the throw comes before they write anything, a bad id changes nothing.
std::string TargetPlayer(CallContext& c) {
    const auto id = TextOf(c.request, "PlayFabId");
    if (id.empty() || !PlayerExists(c.db, id)) throw ApiError::AccountNotFound();
    return id;
}

nlohmann::json GetPlayerProfile(CallContext& c) {
    const auto id = TargetPlayer(c);
    auto s = c.db.Prepare("SELECT display_name, created, last_login, banned_until FROM players WHERE id = ?");
    s.Bind(1, id);
    // The result of Step goes unchecked because TargetPlayer has just established that this id
    // exists, so the row is there to read.
    s.Step();
    // The client may send any JSON type here, and value() throws on a non-object. The lambda
    // therefore tests is_object() first, and a null or a list counts as no flags set, which leaves
    // only PlayerId in the answer.
    const auto constraints = c.request.value("ProfileConstraints", nlohmann::json::object());
    auto shown = [&](const char* flag) { return constraints.is_object() && constraints.value(flag, false); };
    nlohmann::json profile{{"PlayerId", id}};
    if (shown("ShowDisplayName")) profile["DisplayName"] = s.Text(0);
    if (shown("ShowCreated")) profile["Created"] = IsoTime(s.Int(1));
    // last_login and banned_until can be NULL. The field is then left out even when it was asked
    // for, so a caller must treat a missing LastLogin or BannedUntil as no value.
    if (shown("ShowLastLogin") && !s.IsNull(2)) profile["LastLogin"] = IsoTime(s.Int(2));
    if (shown("ShowBannedUntil") && !s.IsNull(3)) profile["BannedUntil"] = IsoTime(s.Int(3));
    return {{"PlayerProfile", profile}};
}

// Builds one handler per kind of data. The lambda captures kind by value because it is stored in
// the call table and runs long after this function has returned.
CallHandler ReadData(DataKind kind) {
    return [kind](CallContext& c) {
        const auto id = TargetPlayer(c);
        return nlohmann::json{{"PlayFabId", id}, {"Data", ReadUserData(c.db, id, kind, TextListOf(c.request, "Keys"), false)},
                              {"DataVersion", DataVersion(c.db, id, kind)}};
    };
}

// Counterpart of ReadData: changed values and removed keys go through one transaction, so a throw
// from WriteUserData never reaches the Commit. Without a Permission in the request, "Private" is
// passed on.
CallHandler WriteData(DataKind kind) {
    return [kind](CallContext& c) {
        const auto id = TargetPlayer(c);
        Database::Transaction transaction(c.db);
        WriteUserData(c.db, id, kind, c.request.value("Data", nlohmann::json()), TextOf(c.request, "Permission", "Private"),
                      c.request.value("KeysToRemove", nlohmann::json()), c.nowMs);
        transaction.Commit();
        // Read after the write, so the caller gets the version its own update led to.
        return nlohmann::json{{"DataVersion", DataVersion(c.db, id, kind)}};
    };
}

// Each section is added only when its flag is true; with no flags, InfoResultPayload is an empty
// object rather than missing. Neither read passes a key list, unlike ReadData, which forwards the
// request's Keys.
nlohmann::json GetPlayerCombinedInfo(CallContext& c) {
    const auto id = TargetPlayer(c);
    nlohmann::json payload = nlohmann::json::object();
    const auto params = c.request.value("InfoRequestParameters", nlohmann::json::object());
    if (params.is_object() && params.value("GetUserReadOnlyData", false))
        payload["UserReadOnlyData"] = ReadUserData(c.db, id, DataKind::ReadOnly, std::nullopt, false);
    if (params.is_object() && params.value("GetUserData", false)) payload["UserData"] = ReadUserData(c.db, id, DataKind::User, std::nullopt, false);
    return {{"PlayFabId", id}, {"InfoResultPayload", payload}};
}

// The internal argument picks which rows of title_data are visible: 0 for GetTitleData, 1 for
// GetTitleInternalData. The same key can be read from either set without mixing them, because the
// query always filters on it.
CallHandler TitleData(int internal) {
    return [internal](CallContext& c) {
        auto s = c.db.Prepare("SELECT key, value FROM title_data WHERE internal = ? ORDER BY key");
        s.Bind(1, internal);
        const auto keys = TextListOf(c.request, "Keys");
        nlohmann::json data = nlohmann::json::object();
        while (s.Step()) {
            const auto key = s.Text(0);
            // The first test asks whether a key list is present, not whether it has entries: with
            // no list every row is returned. Requested keys that have no row are skipped silently.
            if (keys && std::find(keys->begin(), keys->end(), key) == keys->end()) continue;
            data[key] = s.Text(1);
        }
        return nlohmann::json{{"Data", data}};
    };
}

CallHandler SetTitleData(int internal) {
    return [internal](CallContext& c) {
        const auto key = TextOf(c.request, "Key");
        if (key.empty()) throw ApiError::InvalidParams("Key is required");
        auto value = c.request.find("Value");
        // A missing or null Value means delete. Deleting a key that isn't stored also succeeds, so
        // the call can be repeated without an error.
        if (value == c.request.end() || value->is_null()) {
            auto s = c.db.Prepare("DELETE FROM title_data WHERE internal = ? AND key = ?");
            s.Bind(1, internal).Bind(2, key).Run();
        } else {
            auto s = c.db.Prepare("INSERT OR REPLACE INTO title_data(internal, key, value) VALUES(?, ?, ?)");
            s.Bind(1, internal).Bind(2, key).Bind(3, TextOf(c.request, "Value")).Run();
        }
        return nlohmann::json::object();
    };
}

nlohmann::json GetUserInventory(CallContext& c) { return InventoryOf(c.db, TargetPlayer(c)); }

nlohmann::json RevokeInventoryItem(CallContext& c) {
    const auto id = TargetPlayer(c);
    // Matching on player_id as well as instance_id keeps an instance owned by someone else from
    // being removed; it deletes no row and ends in ItemNotFound below, as an unknown instance
    // does.
    auto s = c.db.Prepare("DELETE FROM inventory WHERE player_id = ? AND instance_id = ?");
    s.Bind(1, id).Bind(2, TextOf(c.request, "ItemInstanceId")).Run();
    if (c.db.changes() == 0) throw ApiError::ItemNotFound();
    return nlohmann::json::object();
}

nlohmann::json GrantItemsToUser(CallContext& c) {
    const auto id = TargetPlayer(c);
    const auto catalog = TextOf(c.request, "CatalogVersion", "Main");
    const auto items = TextListOf(c.request, "ItemIds").value_or(std::vector<std::string>{});
    if (items.empty() || items.size() > 100) throw ApiError::InvalidParams("ItemIds must hold 1 to 100 items");
    // All grants share one transaction, and Commit is reached only once every id was found in the
    // catalogue. With three ids and the last one unknown, the throw comes before Commit, so the
    // first two are not committed either. An id listed twice yields two separate instances.
    Database::Transaction transaction(c.db);
    nlohmann::json results = nlohmann::json::array();
    for (const auto& itemId : items) {
        auto find = c.db.Prepare("SELECT item FROM catalog_items WHERE catalog = ? AND item_id = ?");
        find.Bind(1, catalog).Bind(2, itemId);
        if (!find.Step()) throw ApiError::ItemNotFound();
        const auto item = ParseBounded(find.Text(0));
        // Stays empty unless the catalogue entry has a Consumable object with a UsageCount;
        // remaining_uses is then stored as NULL, which differs from 0 uses left.
        std::optional<int> uses;
        if (item.is_object() && item.contains("Consumable") && item["Consumable"].is_object() && item["Consumable"].contains("UsageCount"))
            uses = WholeNumber<int>(item["Consumable"]["UsageCount"]);
        const auto instance = RandomHex(8);
        auto insert = c.db.Prepare("INSERT INTO inventory(instance_id, player_id, item_id, catalog, item_class, purchase_date, remaining_uses) VALUES(?, ?, ?, ?, ?, ?, ?)");
        insert.Bind(1, instance).Bind(2, id).Bind(3, itemId).Bind(4, catalog).Bind(5, item.is_object() ? item.value("ItemClass", "") : "").Bind(6, c.nowMs);
        if (uses) insert.Bind(7, *uses);
        else insert.BindNull(7);
        insert.Run();
        results.push_back({{"ItemId", itemId}, {"ItemInstanceId", instance}, {"Result", true}});
    }
    transaction.Commit();
    return {{"ItemGrantResults", results}};
}

nlohmann::json AddUserVirtualCurrency(CallContext& c) {
    const auto id = TargetPlayer(c);
    const auto code = TextOf(c.request, "VirtualCurrency");
    const auto given = IntOf(c.request, "Amount");
    if (code.size() != 2 || !given || *given < 0) throw ApiError::InvalidParams("A two-letter VirtualCurrency and a non-negative Amount");
    const auto amount = *given;
    Database::Transaction transaction(c.db);
    auto read = c.db.Prepare("SELECT amount FROM currencies WHERE player_id = ? AND code = ?");
    read.Bind(1, id).Bind(2, code);
    // A player with no row for this currency counts as having 0.
    const std::int64_t before = read.Step() ? read.Int(0) : 0;
    const auto maximum = MaximumBalance(c.db);
    // A grant may land exactly on the maximum. With a maximum of 1000 and a balance of 900, 100 is
    // accepted and 101 is refused, leaving the balance unchanged.
    if (before + amount > maximum)
        throw ApiError::InvalidParams("The grant would take the balance of " + code + " past its maximum of " + std::to_string(maximum));
    // excluded.amount is the amount offered to the INSERT, so an existing balance grows by it,
    // while a first grant creates the row with it.
    auto s = c.db.Prepare("INSERT INTO currencies(player_id, code, amount) VALUES(?, ?, ?) ON CONFLICT(player_id, code) DO UPDATE SET amount = amount + excluded.amount");
    s.Bind(1, id).Bind(2, code).Bind(3, amount).Run();
    transaction.Commit();
    return {{"PlayFabId", id}, {"VirtualCurrency", code}, {"BalanceChange", amount}, {"Balance", before + amount}};
}

nlohmann::json IncrementPlayerStatisticVersion(CallContext& c) {
    const auto name = TextOf(c.request, "StatisticName");
    if (name.empty()) throw ApiError::InvalidParams("StatisticName is required");
    if (!IsStatisticName(name)) throw ApiError::InvalidParams("A StatisticName is a letter, then letters, digits or underscores (at most 64)");
    // The first call for a name stores version 1 and each later call adds one, so a second call
    // answers 2. The read below fetches the result because the upsert itself returns nothing.
    auto s = c.db.Prepare("INSERT INTO statistic_versions(name, version) VALUES(?, 1) ON CONFLICT(name) DO UPDATE SET version = version + 1");
    s.Bind(1, name).Run();
    auto read = c.db.Prepare("SELECT version FROM statistic_versions WHERE name = ?");
    read.Bind(1, name);
    read.Step();
    return {{"StatisticVersion", {{"StatisticName", name}, {"Version", read.Int(0)}}}};
}

nlohmann::json BanUsers(CallContext& c) {
    auto bans = c.request.find("Bans");
    if (bans == c.request.end() || !bans->is_array()) throw ApiError::InvalidParams("Bans must be a list");
    for (const auto& ban : *bans) {
        const auto id = TextOf(ban, "PlayFabId");
        const auto hours = IntOf(ban, "DurationInHours").value_or(24 * 365 * 100);
        auto s = c.db.Prepare("UPDATE players SET banned_until = ? WHERE id = ?");
        // The cast must come before the multiplication, as the product outgrows 32 bits: the
        // default of 876,000 hours (100 years of 365 days) is 3,153,600,000,000 ms. One hour adds
        // 3,600,000 to nowMs.
        s.Bind(1, c.nowMs + static_cast<std::int64_t>(hours) * 3600000).Bind(2, id).Run();
        // Setting banned_until leaves the player's existing session rows in place, so they are
        // deleted separately.
        auto drop = c.db.Prepare("DELETE FROM sessions WHERE player_id = ?");
        drop.Bind(1, id).Run();
    }
    return nlohmann::json::object();
}

} // namespace

// The keys are the call names as requested. ReadData, WriteData, TitleData and SetTitleData are
// called here, once per entry, to make the handler; the others are stored as they are. Assigning
// by key replaces an entry already in the table under that name.
void AddServerCalls(CallTable& calls) {
    calls["GetPlayerProfile"] = GetPlayerProfile;
    calls["GetUserData"] = ReadData(DataKind::User);
    calls["GetUserReadOnlyData"] = ReadData(DataKind::ReadOnly);
    calls["UpdateUserData"] = WriteData(DataKind::User);
    calls["UpdateUserReadOnlyData"] = WriteData(DataKind::ReadOnly);
    calls["GetPlayerCombinedInfo"] = GetPlayerCombinedInfo;
    calls["GetTitleData"] = TitleData(0);
    calls["GetTitleInternalData"] = TitleData(1);
    calls["SetTitleData"] = SetTitleData(0);
    calls["SetTitleInternalData"] = SetTitleData(1);
    calls["GetUserInventory"] = GetUserInventory;
    calls["RevokeInventoryItem"] = RevokeInventoryItem;
    calls["GrantItemsToUser"] = GrantItemsToUser;
    calls["AddUserVirtualCurrency"] = AddUserVirtualCurrency;
    calls["IncrementPlayerStatisticVersion"] = IncrementPlayerStatisticVersion;
    calls["BanUsers"] = BanUsers;
}

} // namespace Zeph::Server
