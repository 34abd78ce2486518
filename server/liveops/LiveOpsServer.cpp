// Letters, compensations, news and cross-promotions of the local backend.
//
//   1. Storage helpers
//   2. Operator calls: SendLiveOpsLetter, AddTitleNews
//   3. Cloud function: ClaimCrossPromotion
//   4. Seed: the letter templates in data/Server/LiveOps/
#include "server/liveops/LiveOpsServer.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/FileUtil.h"
#include "engine/platform/Log.h"
#include "server/ServerExtensions.h"

namespace Zeph::Server::LiveOps {

namespace {

constexpr const char* kCompensationsKey = "DashboardCompensations";
constexpr const char* kCrossPromotionsKey = "CrossPromotions";
constexpr std::size_t kMaxPendingCompensations = 500;

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS liveops_templates(name TEXT PRIMARY KEY, body TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS liveops_welcomed(player_id TEXT PRIMARY KEY, delivered INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS liveops_granted_promotions(player_id TEXT NOT NULL, guid INTEGER NOT NULL, granted INTEGER NOT NULL,
  PRIMARY KEY(player_id, guid));
CREATE TABLE IF NOT EXISTS liveops_sent(id INTEGER PRIMARY KEY AUTOINCREMENT, target TEXT NOT NULL, body TEXT NOT NULL, sent INTEGER NOT NULL,
  delivered INTEGER NOT NULL);
)sql";

// ---- 1. Storage helpers -----------------------------------------------------------

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return text;
}

std::optional<nlohmann::json> StoredList(Database& db, const std::string& playerId, DataKind kind, const char* key) {
    const auto text = ReadUserValue(db, playerId, kind, key);
    if (!text || text->empty()) return nlohmann::json::array();
    auto list = ParseBounded(*text);
    if (list.is_discarded() || !list.is_array()) return std::nullopt;
    return list;
}

std::uint32_t FreshNumber(const nlohmann::json& list) {
    for (;;) {
        const auto number = static_cast<std::uint32_t>(std::stoul(RandomHex(4), nullptr, 16) & 0x7FFFFFFFu);
        if (number == 0) continue;
        const bool taken = std::any_of(list.begin(), list.end(), [&](const nlohmann::json& entry) {
            return WholeNumberAt<std::uint32_t>(entry, "guid", 0) == number;
        });
        if (!taken) return number;
    }
}

std::optional<nlohmann::json> Template(Database& db, const std::string& name) {
    auto s = db.Prepare("SELECT body FROM liveops_templates WHERE name = ?");
    s.Bind(1, name);
    if (!s.Step()) return std::nullopt;
    auto body = ParseBounded(s.Text(0));
    if (body.is_discarded() || !body.is_object()) return std::nullopt;
    return body;
}

// The compensation record an operator sends: only the members the game reads, checked.
nlohmann::json CheckedCompensation(const nlohmann::json& given) {
    if (!given.is_object()) throw ApiError::InvalidParams("Compensation must be an object");
    nlohmann::json out = nlohmann::json::object();
    for (const char* key : {"titleID", "descriptionID", "notes"}) {
        if (!given.contains(key) || given[key].is_null()) continue;
        if (!given[key].is_string()) throw ApiError::InvalidParams(std::string(key) + " must be text");
        out[key] = given[key];
    }
    nlohmann::json rewards = nlohmann::json::array();
    if (given.contains("rewards")) {
        if (!given["rewards"].is_array()) throw ApiError::InvalidParams("rewards must be a list");
        for (const auto& reward : given["rewards"]) {
            if (!reward.is_object() || !reward.contains("Category") || !reward["Category"].is_string())
                throw ApiError::InvalidParams("Every reward needs a Category");
            rewards.push_back(reward);
        }
    }
    out["rewards"] = rewards;
    if (given.contains("payload")) {
        if (!given["payload"].is_object()) throw ApiError::InvalidParams("payload must be an object");
        out["payload"] = given["payload"];
    } else {
        out["payload"] = nlohmann::json::object();
    }
    return out;
}

}  // namespace

bool DeliverCompensation(Database& db, const std::string& playerId, nlohmann::json compensation, std::int64_t nowMs) {
    auto list = StoredList(db, playerId, DataKind::ReadOnly, kCompensationsKey);
    if (!list || list->size() >= kMaxPendingCompensations) return false;
    compensation["guid"] = FreshNumber(*list);
    compensation["sentTime"] = IsoTime(nowMs);
    list->push_back(std::move(compensation));
    WriteUserData(db, playerId, DataKind::ReadOnly, nlohmann::json{{kCompensationsKey, list->dump()}}, "Private", nlohmann::json(), nowMs);
    return true;
}

void DeliverWelcomeLetter(CallContext& c) {
    auto seen = c.db.Prepare("SELECT 1 FROM liveops_welcomed WHERE player_id = ?");
    seen.Bind(1, c.playerId);
    if (seen.Step()) return;
    auto letter = Template(c.db, "WelcomeLetter");
    if (!letter) return;
    nlohmann::json checked;
    try {
        checked = CheckedCompensation(*letter);
    } catch (const ApiError& e) {
        Engine::Log::Error(std::string("[LocalBackend] The welcome letter template is not a usable compensation: ") + e.what());
        return;   // the player's own compensations are still listed
    }
    if (!DeliverCompensation(c.db, c.playerId, checked, c.nowMs)) return;
    auto mark = c.db.Prepare("INSERT INTO liveops_welcomed(player_id, delivered) VALUES(?, ?)");
    mark.Bind(1, c.playerId).Bind(2, c.nowMs).Run();
}

bool IsCrossPromotionGranted(Database& db, const std::string& playerId, std::uint32_t guid) {
    auto s = db.Prepare("SELECT 1 FROM liveops_granted_promotions WHERE player_id = ? AND guid = ?");
    s.Bind(1, playerId).Bind(2, static_cast<std::int64_t>(guid));
    return s.Step();
}

namespace {

// ---- 2. Operator calls --------------------------------------------------------------

// {"PlayFabId": id} or {"All": true}, with "Compensation": {...} or "Template": name.
// A letter is a compensation without rewards. Answers how many players received it.
nlohmann::json SendLiveOpsLetter(CallContext& c) {
    nlohmann::json compensation;
    if (c.request.contains("Template")) {
        auto body = Template(c.db, TextOf(c.request, "Template"));
        if (!body) throw ApiError::InvalidParams("No letter template with that name");
        compensation = CheckedCompensation(*body);
    } else {
        compensation = CheckedCompensation(c.request.value("Compensation", nlohmann::json()));
    }
    std::vector<std::string> players;
    if (BoolOf(c.request, "All")) {
        // Every player who ever signed in; players made by the backend itself (PvP bots) never read mail.
        auto s = c.db.Prepare("SELECT id FROM players WHERE last_login IS NOT NULL ORDER BY created, id");
        while (s.Step()) players.push_back(s.Text(0));
    } else {
        const auto player = TextOf(c.request, "PlayFabId");
        if (player.empty() || !PlayerExists(c.db, player)) throw ApiError::AccountNotFound();
        players.push_back(player);
    }
    Database::Transaction transaction(c.db);
    int delivered = 0;
    for (const auto& player : players) delivered += DeliverCompensation(c.db, player, compensation, c.nowMs) ? 1 : 0;
    auto log = c.db.Prepare("INSERT INTO liveops_sent(target, body, sent, delivered) VALUES(?, ?, ?, ?)");
    log.Bind(1, BoolOf(c.request, "All") ? std::string("*") : players.front()).Bind(2, compensation.dump()).Bind(3, c.nowMs).Bind(4, delivered).Run();
    transaction.Commit();
    return {{"Delivered", delivered}, {"Players", static_cast<int>(players.size())}};
}

// {"Title", "Body" (mail options, object or its text), optional "NewsId"}.
nlohmann::json AddTitleNews(CallContext& c) {
    std::string body;
    if (c.request.contains("Body") && c.request["Body"].is_object()) body = c.request["Body"].dump();
    else body = TextOf(c.request, "Body");
    auto parsed = ParseBounded(body);
    if (parsed.is_discarded() || !parsed.is_object()) throw ApiError::InvalidParams("Body must be a JSON object of mail options");
    if (parsed.contains("rewards")) throw ApiError::InvalidParams("News cannot carry rewards; send a compensation");
    std::string id = TextOf(c.request, "NewsId");
    if (id.empty()) {
        const auto hex = RandomHex(16);
        id = hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" + hex.substr(20, 12);
    }
    auto s = c.db.Prepare("INSERT OR REPLACE INTO title_news(news_id, title, body, timestamp) VALUES(?, ?, ?, ?)");
    s.Bind(1, id).Bind(2, TextOf(c.request, "Title")).Bind(3, body).Bind(4, c.nowMs).Run();
    return {{"NewsId", id}};
}

void AddLiveOpsServerCalls(CallTable& calls) {
    calls["SendLiveOpsLetter"] = SendLiveOpsLetter;
    calls["AddTitleNews"] = AddTitleNews;
}

// ---- 3. Cloud function: ClaimCrossPromotion ------------------------------------------

// {"guid": n}: grants the player's cross-promotion aimed at this title once. Every promotion
// for this title is then marked granted and taken out of the player's list, so only the
// first is ever granted. Answers the rewards the stored promotion holds.
nlohmann::json ClaimCrossPromotion(CallContext& c, const nlohmann::json& parameter) {
    auto guid = parameter.find("guid");
    const auto number = guid == parameter.end() ? std::nullopt : WholeNumber<std::uint32_t>(*guid);
    if (!number) throw CloudScriptError("guid must be an unsigned 32-bit number");
    const auto wanted = *number;
    auto list = StoredList(c.db, c.playerId, DataKind::Publisher, kCrossPromotionsKey);
    if (!list) return {{"successful", false}, {"message", "The stored cross-promotions cannot be read"}};
    const auto title = Lower(c.options.titleId);
    auto forTitle = [&](const nlohmann::json& p) {
        return p.is_object() && p.contains("target") && p["target"].is_string() && Lower(p["target"].get<std::string>()) == title &&
               p.contains("guid") && WholeNumber<std::uint32_t>(p["guid"]).has_value();
    };
    auto it = std::find_if(list->begin(), list->end(), [&](const nlohmann::json& p) { return forTitle(p) && p["guid"].get<std::uint32_t>() == wanted; });
    if (it == list->end() || IsCrossPromotionGranted(c.db, c.playerId, wanted)) return {{"successful", false}, {"message", "No such promotion to grant"}};
    const nlohmann::json rewards = it->contains("rewards") && (*it)["rewards"].is_array() ? (*it)["rewards"] : nlohmann::json::array();
    nlohmann::json kept = nlohmann::json::array();
    for (const auto& promotion : *list) {
        if (!forTitle(promotion)) {
            kept.push_back(promotion);
            continue;
        }
        auto mark = c.db.Prepare("INSERT OR IGNORE INTO liveops_granted_promotions(player_id, guid, granted) VALUES(?, ?, ?)");
        mark.Bind(1, c.playerId).Bind(2, static_cast<std::int64_t>(promotion["guid"].get<std::uint32_t>())).Bind(3, c.nowMs).Run();
    }
    WriteUserData(c.db, c.playerId, DataKind::Publisher, nlohmann::json{{kCrossPromotionsKey, kept.dump()}}, "Private", nlohmann::json(), c.nowMs);
    return {{"successful", true}, {"rewards", rewards}};
}

// ---- 4. Seed ------------------------------------------------------------------------

void SeedTemplates(Database& db, const ServerOptions& options, std::int64_t) {
    if (options.seedFolder.empty()) return;
    const auto folder = options.seedFolder / "LiveOps";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".json") continue;
        auto text = Engine::FileUtil::ReadFile(entry.path(), 1024u * 1024u);
        auto body = text ? ParseBounded(*text) : nlohmann::json();
        if (body.is_discarded() || !body.is_object()) {
            Engine::Log::Error("[LocalBackend] The letter template " + entry.path().string() + " is not a JSON object; skipped");
            continue;
        }
        auto s = db.Prepare("INSERT OR REPLACE INTO liveops_templates(name, body) VALUES(?, ?)");
        s.Bind(1, entry.path().stem().string()).Bind(2, body.dump()).Run();
    }
}

const bool registered = RegisterExtension({.name = "liveops",
                                           .schema = kSchema,
                                           .addServerCalls = AddLiveOpsServerCalls,
                                           .cloudFunctions = {{"ClaimCrossPromotion", ClaimCrossPromotion}},
                                           .seed = SeedTemplates});

}  // namespace

}  // namespace Zeph::Server::LiveOps
