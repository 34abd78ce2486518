// The cloud function "AdWatchControl": per player, the rewarded adverts still to be watched
// today for campaign energy and for PvP energy, the PvP energy count with the time its next
// point is added, and claims waiting for the player. The client never works these numbers
// out: it sends one command and shows the answer.
//
// Allowances reset at midnight UTC. The PvP energy is the one of the player's PvP state (the
// count the match entry spends, regenerating on the server's clock), so whatever a command
// adds is what the next match and every later answer see. Tuning comes from the title data
// "AdWatchControlSettings" (a JSON object) with the defaults below. Claims are put on the
// server by the server call "GrantAdWatchClaim" (compensations, purchases made elsewhere); a
// client claim only collects what is there. The debug command "FullPVPEnergy" is refused
// unless the title's internal data "allowDebugEnergyCommands" is "true".
//
// "BuyPvpRefill" sells the instant PvP refill for gems. The backend keeps no wallet, so the
// gems it checks are the balance of the player's cloud save less what it has sold since that
// save: each sale is numbered as the game will count the purchase item once it took the price
// ("timesPurchased" of its purchase contexts), and a sale stays owed until a cloud save counts
// that far. Too few gems refuses the sale whole: nothing is taken and no energy is added.
#include <algorithm>

#include "server/ServerContext.h"
#include "server/ServerExtensions.h"
#include "server/pvp/PvpStore.h"
#include "server/pvp/SavedHoldings.h"

namespace Zeph::Server {
namespace {

constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS ad_watch(player_id TEXT PRIMARY KEY REFERENCES players(id), day INTEGER NOT NULL, pve_watched INTEGER NOT NULL,
  pvp_watched INTEGER NOT NULL, energy INTEGER NOT NULL, energy_since INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS ad_watch_claims(id INTEGER PRIMARY KEY AUTOINCREMENT, player_id TEXT NOT NULL, reason TEXT NOT NULL,
  energy INTEGER NOT NULL, rewards TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS pvp_refill_sales(player_id TEXT NOT NULL, number INTEGER NOT NULL, gems INTEGER NOT NULL, sold INTEGER NOT NULL,
  PRIMARY KEY(player_id, number));
)";

enum Status { RefillInventoryEmpty = 3, CanWatchAd = 2, Good = 1, ErrorInvalidArguments = -2, CantWatchAd = -3, NoClaimedDefined = -6, NotEnoughCurrency = -7 };

constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;

struct Tuning {
    int pveAdsPerDay = 3;
    int pvpAdsPerDay = 3;
    int pvpEnergyPerAd = 1;
    int pvpRefillAmount = 5;
    std::string pvpRefillItemId = "inventory_pvp_energy_refill";   // the inventory item one refill uses (the client's "pvp_inventory_item")
    int pvpRefillGemPrice = 20;                                     // the instant refill's price in gems
    std::string pvpRefillPurchaseItem = "pvp_energy_refill";       // the purchase item the game counts it under
    std::string gemCurrency = "Hard";                               // the wallet's name of gems
};

std::optional<std::string> TitleValue(Database& db, int internal, const char* key) {
    auto s = db.Prepare("SELECT value FROM title_data WHERE internal = ? AND key = ?");
    s.Bind(1, internal).Bind(2, key);
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

Tuning ReadTuning(Database& db) {
    Tuning t;
    const auto text = TitleValue(db, 0, "AdWatchControlSettings");
    if (!text) return t;
    const auto j = ParseBounded(*text);
    if (!j.is_object()) return t;
    auto read = [&](const char* key, auto& field) {
        if (j.contains(key) && j[key].is_number()) field = j[key].get<std::decay_t<decltype(field)>>();
    };
    auto word = [&](const char* key, std::string& field) {
        if (j.contains(key) && j[key].is_string()) field = j[key].get<std::string>();
    };
    read("pveAdsPerDay", t.pveAdsPerDay);
    read("pvpAdsPerDay", t.pvpAdsPerDay);
    read("pvpEnergyPerAd", t.pvpEnergyPerAd);
    read("pvpRefillAmount", t.pvpRefillAmount);
    read("pvpRefillGemPrice", t.pvpRefillGemPrice);
    word("pvpRefillItemId", t.pvpRefillItemId);
    word("pvpRefillPurchaseItem", t.pvpRefillPurchaseItem);
    word("gemCurrency", t.gemCurrency);
    t.pvpRefillGemPrice = std::max(t.pvpRefillGemPrice, 0);
    return t;
}

struct State {
    std::int64_t day = 0;
    int pveWatched = 0;
    int pvpWatched = 0;
    Pvp::PlayerState pvp;   // the PvP energy lives here
};

State Load(CallContext& c) {
    State s;
    auto q = c.db.Prepare("SELECT day, pve_watched, pvp_watched FROM ad_watch WHERE player_id = ?");
    q.Bind(1, c.playerId);
    if (q.Step()) s = {q.Int(0), static_cast<int>(q.Int(1)), static_cast<int>(q.Int(2)), {}};
    else s.day = c.nowMs / kDayMs;
    if (s.day != c.nowMs / kDayMs) {
        s.day = c.nowMs / kDayMs;
        s.pveWatched = s.pvpWatched = 0;
    }
    s.pvp = Pvp::LoadPlayer(c.db, c.playerId, c.nowMs);   // regenerated to now
    return s;
}

// The table's energy columns keep a copy of the PvP state's count, which is the one read.
void Store(CallContext& c, const State& s, int energyBefore) {
    auto q = c.db.Prepare("INSERT OR REPLACE INTO ad_watch(player_id, day, pve_watched, pvp_watched, energy, energy_since) VALUES(?, ?, ?, ?, ?, ?)");
    q.Bind(1, c.playerId).Bind(2, s.day).Bind(3, s.pveWatched).Bind(4, s.pvpWatched).Bind(5, s.pvp.energy).Bind(6, s.pvp.energyUpdated).Run();
    if (s.pvp.energy != energyBefore) Pvp::SaveEnergy(c.db, s.pvp, c.nowMs);
}

nlohmann::json Answer(CallContext& c, const Tuning& t, const State& s, int status, int refills, nlohmann::json rewards) {
    const std::int64_t midnight = (s.day + 1) * kDayMs;
    const std::int64_t next = Pvp::NextEnergyAt(s.pvp);
    const std::int64_t nextEnergy = next == 0 ? c.nowMs + Pvp::kEnergyPeriodMs : next;
    auto pending = c.db.Prepare("SELECT COUNT(*) FROM ad_watch_claims WHERE player_id = ?");
    pending.Bind(1, c.playerId);
    pending.Step();
    nlohmann::json out{{"Status", status},
                       {"ReFills", refills},
                       {"Time", c.nowMs},
                       {"Pending", pending.Int(0) > 0 ? 1 : 0},
                       {"PVE", {{"Count", std::max(0, t.pveAdsPerDay - s.pveWatched)}, {"NextAdd", midnight}}},
                       {"PVP", {{"Count", std::max(0, t.pvpAdsPerDay - s.pvpWatched)}, {"NextAdd", midnight}}},
                       {"PVPEnergy", {{"Count", s.pvp.energy}, {"NextAdd", nextEnergy}}}};
    if (!rewards.is_null()) out["Rewards"] = std::move(rewards);
    return out;
}

// The refill items the player's server inventory holds: one per use left (an instance
// without a use count is one item).
int RefillsHeld(CallContext& c, const Tuning& t) {
    auto q = c.db.Prepare("SELECT COALESCE(SUM(COALESCE(remaining_uses, 1)), 0) FROM inventory WHERE player_id = ? AND item_id = ? AND "
                          "(remaining_uses IS NULL OR remaining_uses > 0)");
    q.Bind(1, c.playerId).Bind(2, t.pvpRefillItemId);
    return q.Step() ? static_cast<int>(std::clamp<std::int64_t>(q.Int(0), 0, 1'000'000)) : 0;
}

// Uses one refill item: one use of the oldest instance, which goes when no use is left.
void ConsumeRefill(CallContext& c, const Tuning& t) {
    auto find = c.db.Prepare("SELECT instance_id, remaining_uses FROM inventory WHERE player_id = ? AND item_id = ? AND "
                             "(remaining_uses IS NULL OR remaining_uses > 0) ORDER BY purchase_date, instance_id LIMIT 1");
    find.Bind(1, c.playerId).Bind(2, t.pvpRefillItemId);
    if (!find.Step()) return;
    const auto instance = find.Text(0);
    const bool counted = !find.IsNull(1);
    const auto uses = counted ? find.Int(1) : 1;
    if (uses > 1) {
        auto use = c.db.Prepare("UPDATE inventory SET remaining_uses = remaining_uses - 1 WHERE instance_id = ? AND player_id = ?");
        use.Bind(1, instance).Bind(2, c.playerId).Run();
    } else {
        auto remove = c.db.Prepare("DELETE FROM inventory WHERE instance_id = ? AND player_id = ?");
        remove.Bind(1, instance).Bind(2, c.playerId).Run();
    }
}

// The gems the cloud save holds less the sales it does not count yet.
struct GemBook {
    std::int64_t available = 0;
    int nextNumber = 1;
};

GemBook ReadGemBook(CallContext& c, const Tuning& t, const Pvp::SavedHoldings& holdings) {
    const auto counted = holdings.timesPurchased.find(t.pvpRefillPurchaseItem);
    const int saved = counted == holdings.timesPurchased.end() ? 0 : counted->second;
    // Sales the cloud save counts have been paid from its balance already; every sale is kept,
    // so a save that counts fewer (an older one arriving late) owes them again.
    auto owed = c.db.Prepare("SELECT COALESCE(SUM(CASE WHEN number > ? THEN gems ELSE 0 END), 0), COALESCE(MAX(number), 0) FROM pvp_refill_sales "
                             "WHERE player_id = ?");
    owed.Bind(1, saved).Bind(2, c.playerId);
    owed.Step();
    const auto balance = holdings.wallet.find(t.gemCurrency);
    const double gems = balance == holdings.wallet.end() ? 0.0 : std::clamp(balance->second, 0.0, 2'147'483'647.0);
    return {static_cast<std::int64_t>(gems) - owed.Int(0), static_cast<int>(std::max<std::int64_t>(saved, owed.Int(1))) + 1};
}

// One instant refill for gems; the gems taken, or none when refused (nothing changed then).
std::optional<int> SellRefill(CallContext& c, const Tuning& t, State& s) {
    const auto holdings = Pvp::ReadSavedHoldings(c.db, c.playerId);
    if (!holdings) return std::nullopt;   // no readable cloud save: no gems the server can see
    const auto book = ReadGemBook(c, t, *holdings);
    if (book.available < t.pvpRefillGemPrice) return std::nullopt;
    auto sale = c.db.Prepare("INSERT INTO pvp_refill_sales(player_id, number, gems, sold) VALUES(?, ?, ?, ?)");
    sale.Bind(1, c.playerId).Bind(2, book.nextNumber).Bind(3, t.pvpRefillGemPrice).Bind(4, c.nowMs).Run();
    s.pvp.energy += t.pvpRefillAmount;
    return t.pvpRefillGemPrice;
}

nlohmann::json AdWatchControl(CallContext& c, const nlohmann::json& parameter) {
    const Tuning t = ReadTuning(c.db);
    State s = Load(c);
    const int energyBefore = s.pvp.energy;
    const auto command = TextOf(parameter, "Command");
    // A refill is granted only from the refill items the server's inventory holds (granted by
    // the server or bought with a receipt it recorded). The count the client sends is its own
    // view and never decides: a refill paid for nowhere the server can see is refused.
    int refills = RefillsHeld(c, t);
    int status = Good;
    nlohmann::json rewards;
    std::optional<int> gemsSpent;
    if (command == "Status") {
    } else if (command == "UsePVE") {
        if (s.pveWatched >= t.pveAdsPerDay) status = CantWatchAd;
        else ++s.pveWatched;
    } else if (command == "UsePVP") {
        if (s.pvpWatched >= t.pvpAdsPerDay) status = CantWatchAd;
        else {
            ++s.pvpWatched;
            s.pvp.energy += t.pvpEnergyPerAd;
        }
    } else if (command == "UsePvpRefill") {
        if (refills <= 0) status = RefillInventoryEmpty;
        else {
            ConsumeRefill(c, t);
            --refills;
            s.pvp.energy += t.pvpRefillAmount;
        }
    } else if (command == "BuyPvpRefill") {
        gemsSpent = SellRefill(c, t, s);
        if (!gemsSpent) status = NotEnoughCurrency;
    } else if (command == "Claims") {
        const auto reasons = TextListOf(parameter, "Claim").value_or(std::vector<std::string>{});
        if (reasons.size() > 100) throw CloudScriptError("At most 100 claims at once");
        rewards = nlohmann::json::array();
        int claimed = 0;
        for (const auto& reason : reasons) {
            auto find = c.db.Prepare("SELECT id, energy, rewards FROM ad_watch_claims WHERE player_id = ? AND reason = ? ORDER BY id LIMIT 1");
            find.Bind(1, c.playerId).Bind(2, reason);
            if (!find.Step()) continue;
            const auto id = find.Int(0);
            s.pvp.energy += static_cast<int>(find.Int(1));
            const auto granted = ParseBounded(find.Text(2));
            if (granted.is_array())
                for (const auto& reward : granted) rewards.push_back(reward);
            auto remove = c.db.Prepare("DELETE FROM ad_watch_claims WHERE id = ?");
            remove.Bind(1, id).Run();
            ++claimed;
        }
        if (claimed == 0) status = NoClaimedDefined;
    } else if (command == "ZeroPVPEnergy") {
        s.pvp.energy = 0;
        s.pvp.energyUpdated = c.nowMs;
    } else if (command == "FullPVPEnergy") {
        if (TitleValue(c.db, 1, "allowDebugEnergyCommands").value_or("") == "true") s.pvp.energy = std::max(s.pvp.energy, Pvp::kEnergyMaximum);
        else status = ErrorInvalidArguments;
    } else {
        status = ErrorInvalidArguments;
    }
    Store(c, s, energyBefore);
    auto answer = Answer(c, t, s, status, refills, std::move(rewards));
    if (command == "BuyPvpRefill") answer["GemsSpent"] = gemsSpent.value_or(0);
    return answer;
}

// A claim put on the server for a player: a reason, PvP energy and reward records.
nlohmann::json GrantAdWatchClaim(CallContext& c) {
    const auto player = TextOf(c.request, "PlayFabId");
    if (!PlayerExists(c.db, player)) throw ApiError::AccountNotFound();
    const auto reason = TextOf(c.request, "Reason");
    if (reason.empty() || reason.size() > 200) throw ApiError::InvalidParams("A Reason of 1 to 200 characters");
    const int energy = std::clamp(IntOf(c.request, "Energy").value_or(0), 0, 1000);
    auto rewards = c.request.value("Rewards", nlohmann::json::array());
    if (!rewards.is_array()) throw ApiError::InvalidParams("Rewards must be a list");
    auto s = c.db.Prepare("INSERT INTO ad_watch_claims(player_id, reason, energy, rewards) VALUES(?, ?, ?, ?)");
    s.Bind(1, player).Bind(2, reason).Bind(3, energy).Bind(4, rewards.dump()).Run();
    return nlohmann::json::object();
}

void AddAdWatchServerCalls(CallTable& calls) { calls["GrantAdWatchClaim"] = GrantAdWatchClaim; }

const bool registered = RegisterExtension(
    {.name = "adwatch", .schema = kSchema, .addServerCalls = AddAdWatchServerCalls, .cloudFunctions = {{"AdWatchControl", AdWatchControl}}});

} // namespace
} // namespace Zeph::Server
