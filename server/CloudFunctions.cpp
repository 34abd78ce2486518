// The game's cloud functions. Each runs inside the call's transaction, so an
// edit of a stored list is all or nothing; a stored list that does not parse
// fails the function and is never overwritten.
#include <algorithm>
#include <cctype>

#include "engine/platform/Log.h"
#include "server/ServerContext.h"
#include "server/ServerExtensions.h"
#include "server/liveops/LiveOpsServer.h"

namespace Zeph::Server {

namespace {

constexpr const char* kDashboardCommands = "DashboardCommands";
constexpr const char* kDashboardCompensations = "DashboardCompensations";
constexpr const char* kCrossPromotions = "CrossPromotions";

// The stored JSON list under a read-only key; an absent key is an empty list.
nlohmann::json StoredList(CallContext& c, DataKind kind, const char* key) {
    const auto text = ReadUserValue(c.db, c.playerId, kind, key);
    if (!text || text->empty()) return nlohmann::json::array();
    auto list = nlohmann::json::parse(*text, nullptr, false);
    if (list.is_discarded() || !list.is_array()) throw CloudScriptError(std::string("The stored ") + key + " is not a list");
    return list;
}

// The extra game data every login report carries: the title's internal data "LiveOpsExtraGameData"
// (an object of names to values); none, or one that is not an object, gives an empty object.
nlohmann::json ExtraGameData(CallContext& c) {
    auto s = c.db.Prepare("SELECT value FROM title_data WHERE internal = 1 AND key = 'LiveOpsExtraGameData'");
    if (!s.Step()) return nlohmann::json::object();
    auto data = nlohmann::json::parse(s.Text(0), nullptr, false);
    return data.is_object() ? data : nlohmann::json::object();
}

void StoreReadOnly(CallContext& c, const char* key, const nlohmann::json& list) {
    WriteUserData(c.db, c.playerId, DataKind::ReadOnly, nlohmann::json{{key, list.dump()}}, "Private", nlohmann::json(), c.nowMs);
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return text;
}

nlohmann::json GetLoginReport(CallContext& c, const nlohmann::json&) {
    nlohmann::json commands = nlohmann::json::array();
    for (const auto& command : StoredList(c, DataKind::ReadOnly, kDashboardCommands))
        if (command.is_string()) commands.push_back(command);
    nlohmann::json promotions = nlohmann::json::array();
    nlohmann::json stored;
    try {
        stored = StoredList(c, DataKind::Publisher, kCrossPromotions);
    } catch (const CloudScriptError&) {
        stored = nlohmann::json::array();   // the player's own publisher data; a bad list only hides the promotions
    }
    for (const auto& promotion : stored)
        if (promotion.is_object() && promotion.contains("target") && promotion["target"].is_string() &&
            Lower(promotion["target"].get<std::string>()) == Lower(c.options.titleId) &&
            !(promotion.contains("guid") && promotion["guid"].is_number_unsigned() &&
              LiveOps::IsCrossPromotionGranted(c.db, c.playerId, promotion["guid"].get<std::uint32_t>())))
            promotions.push_back(promotion);   // a promotion already granted is never offered again
    nlohmann::json groups = nlohmann::json::array();
    for (const auto& group : StoredList(c, DataKind::ReadOnly, "UserGroups"))
        if (group.is_string()) groups.push_back(group);
    return {{"dashboardCommands", commands}, {"userGroups", groups}, {"crossPromotions", promotions}, {"extraGameData", ExtraGameData(c)}};
}

nlohmann::json AcknowledgeDashboardCommands(CallContext& c, const nlohmann::json& parameter) {
    auto acknowledged = TextListOf(parameter, "commands").value_or(std::vector<std::string>{});
    auto list = StoredList(c, DataKind::ReadOnly, kDashboardCommands);
    int removed = 0;
    for (const auto& command : acknowledged) {
        auto it = std::find(list.begin(), list.end(), nlohmann::json(command));
        if (it != list.end()) {
            list.erase(it);
            ++removed;
        }
    }
    if (removed > 0) StoreReadOnly(c, kDashboardCommands, list);
    return {{"removed", removed}};
}

nlohmann::json GetCompensations(CallContext& c, const nlohmann::json&) {
    try {
        LiveOps::DeliverWelcomeLetter(c);   // a new player's first list holds the welcome letter
        return {{"successful", true}, {"message", ""}, {"data", StoredList(c, DataKind::ReadOnly, kDashboardCompensations)}};
    } catch (const CloudScriptError& e) {
        return {{"successful", false}, {"message", e.what()}, {"data", nlohmann::json::array()}};
    }
}

nlohmann::json ClaimCompensation(CallContext& c, const nlohmann::json& parameter) {
    auto guid = parameter.find("guid");
    if (guid == parameter.end() || !guid->is_number_unsigned()) throw CloudScriptError("guid must be an unsigned number");
    const auto wanted = guid->get<std::uint32_t>();
    auto list = StoredList(c, DataKind::ReadOnly, kDashboardCompensations);
    const auto before = list.size();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const nlohmann::json& entry) {
                                  return entry.is_object() && entry.contains("guid") && entry["guid"].is_number_unsigned() &&
                                         entry["guid"].get<std::uint32_t>() == wanted;
                              }),
               list.end());
    if (list.size() == before) return {{"successful", false}, {"message", "No compensation with that guid"}};
    StoreReadOnly(c, kDashboardCompensations, list);
    auto s = c.db.Prepare("INSERT INTO claimed_compensations(player_id, guid, claimed) VALUES(?, ?, ?)");
    s.Bind(1, c.playerId).Bind(2, static_cast<std::int64_t>(wanted)).Bind(3, c.nowMs).Run();
    return {{"successful", true}, {"message", ""}};
}

// "Clear Wins/Loses/Ranking": the caller's statistics and PvP record.
nlohmann::json ClearStatistics(CallContext& c, const nlohmann::json&) {
    RequireDeveloper(c, "ClearStatistics");
    c.db.Prepare("DELETE FROM statistics WHERE player_id = ?").Bind(1, c.playerId).Run();
    for (const char* table : {"pvp_players", "pvp_results", "pvp_standings"}) {
        auto exists = c.db.Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
        exists.Bind(1, std::string(table));
        if (exists.Step()) c.db.Prepare(std::string("DELETE FROM ") + table + " WHERE player_id = ?").Bind(1, c.playerId).Run();
    }
    return {{"cleared", true}};
}

// "Clear Save & Online Data": the caller's own data and statistics; the read-only data the
// server keeps about the account (its groups among it) stays.
nlohmann::json ClearProfile(CallContext& c, const nlohmann::json& parameter) {
    RequireDeveloper(c, "ClearProfile");
    ClearStatistics(c, parameter);
    c.db.Prepare("DELETE FROM user_data WHERE player_id = ? AND kind = ?").Bind(1, c.playerId).Bind(2, static_cast<int>(DataKind::User)).Run();
    return {{"cleared", true}};
}

const std::map<std::string, CloudFunction>& Functions() {
    static const std::map<std::string, CloudFunction> functions{
        {"GetLoginReport", GetLoginReport},
        {"AcknowledgeDashboardCommands", AcknowledgeDashboardCommands},
        {"GetCompensations", GetCompensations},
        {"ClaimCompensation", ClaimCompensation},
        {"ClearStatistics", ClearStatistics},
        {"ClearProfile", ClearProfile},
    };
    return functions;
}

} // namespace

namespace {
// The built-in functions first, then those of the extensions; nullptr when none has the name.
CloudFunction Find(const std::string& name) {
    if (auto it = Functions().find(name); it != Functions().end()) return it->second;
    for (const auto& extension : Extensions())
        for (const auto& [functionName, function] : extension.cloudFunctions)
            if (functionName == name) return function;
    return nullptr;
}
} // namespace

bool IsDeveloperAccount(Database& db, const std::string& playerId) {
    const auto text = ReadUserValue(db, playerId, DataKind::ReadOnly, "UserGroups");
    if (!text) return false;
    const auto groups = nlohmann::json::parse(*text, nullptr, false);
    return groups.is_array() && std::find(groups.begin(), groups.end(), nlohmann::json("Developer")) != groups.end();
}

void RequireDeveloper(CallContext& c, const char* function) {
    if (IsDeveloperAccount(c.db, c.playerId)) return;
    Engine::Log::Warning(std::string("[LocalBackend] Refused ") + function + " for " + c.playerId + ": not a developer account");
    throw CloudScriptError(std::string(function) + " is for developer accounts only");
}

bool HasCloudFunction(const std::string& name) { return Find(name) != nullptr; }

nlohmann::json RunCloudFunction(CallContext& context, const std::string& name, const nlohmann::json& parameter) {
    CloudFunction function = Find(name);
    if (!function) throw ApiError::InvalidParams("No cloud function named " + name);
    return function(context, parameter.is_object() ? parameter : nlohmann::json::object());
}

} // namespace Zeph::Server
