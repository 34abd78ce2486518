// Support tickets: the cloud function "SubmitSupportTicket" stores one ticket of the signed-in
// player (the requester's address, the subject, the type, the player's backend id, the
// description with the game's versions, and the log as the attachment "attachment.txt"); the
// server call "GetSupportTickets" (title secret) lists them for the support team. The game holds
// no token of any support service: the backend is the only place a ticket goes.
//
// Bounds: the address at most 254 characters with one "@", the subject 200, the type 64, the
// body 16 KiB; a longer attachment keeps its last 256 KiB (the newest lines). At most 3 tickets
// per player per hour and 10 per day; a further one is refused ("TooManyTickets").
#include <algorithm>
#include <cctype>

#include "server/ServerContext.h"
#include "server/ServerExtensions.h"

namespace Zeph::Server::Support {
namespace {

constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS support_tickets(id INTEGER PRIMARY KEY AUTOINCREMENT, player_id TEXT NOT NULL, created INTEGER NOT NULL,
  email TEXT NOT NULL, subject TEXT NOT NULL, priority TEXT NOT NULL, brand INTEGER NOT NULL, ticket_type TEXT NOT NULL,
  custom_fields TEXT NOT NULL, body TEXT NOT NULL, attachment_name TEXT NOT NULL, attachment_type TEXT NOT NULL, attachment TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS support_tickets_player ON support_tickets(player_id, created);
)";

constexpr std::size_t kMaxEmail = 254;
constexpr std::size_t kMaxSubject = 200;
constexpr std::size_t kMaxType = 64;
constexpr std::size_t kMaxBody = 16 * 1024;
constexpr std::size_t kMaxAttachment = 256 * 1024;
constexpr int kPerHour = 3;
constexpr int kPerDay = 10;
constexpr std::int64_t kHourMs = 60LL * 60 * 1000;

std::string Text(const nlohmann::json& parameter, const char* key, std::size_t limit, const char* what) {
    const auto value = TextOf(parameter, key);
    if (value.size() > limit) throw CloudScriptError(std::string(what) + " is longer than " + std::to_string(limit) + " characters");
    return value;
}

bool IsAddress(const std::string& email) {
    const auto at = email.find('@');
    if (at == std::string::npos || at == 0 || at + 1 >= email.size() || email.find('@', at + 1) != std::string::npos) return false;
    return std::none_of(email.begin(), email.end(), [](unsigned char c) { return std::iscntrl(c) || std::isspace(c); });
}

int TicketsSince(CallContext& c, std::int64_t since) {
    auto s = c.db.Prepare("SELECT COUNT(*) FROM support_tickets WHERE player_id = ? AND created > ?");
    s.Bind(1, c.playerId).Bind(2, since);
    return s.Step() ? static_cast<int>(s.Int(0)) : 0;
}

// {"email", "subject", "ticketType", "body", "brand", "customFields": {id: text}, "attachment": text}
nlohmann::json SubmitSupportTicket(CallContext& c, const nlohmann::json& parameter) {
    std::string email = Text(parameter, "email", kMaxEmail, "The address");
    std::transform(email.begin(), email.end(), email.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    if (!IsAddress(email)) return {{"Status", "InvalidEmail"}};
    const auto subject = Text(parameter, "subject", kMaxSubject, "The subject");
    const auto type = Text(parameter, "ticketType", kMaxType, "The ticket type");
    const auto body = Text(parameter, "body", kMaxBody, "The description");
    auto attachment = TextOf(parameter, "attachment");
    if (attachment.size() > kMaxAttachment) attachment = attachment.substr(attachment.size() - kMaxAttachment);
    nlohmann::json fields = nlohmann::json::object();
    if (const auto given = parameter.value("customFields", nlohmann::json()); given.is_object()) {
        for (const auto& [key, value] : given.items()) {
            if (fields.size() >= 8 || key.size() > 32 || !value.is_string() || value.get<std::string>().size() > 128) continue;
            fields[key] = value;
        }
    }
    if (TicketsSince(c, c.nowMs - kHourMs) >= kPerHour || TicketsSince(c, c.nowMs - 24 * kHourMs) >= kPerDay) return {{"Status", "TooManyTickets"}};
    auto s = c.db.Prepare(
        "INSERT INTO support_tickets(player_id, created, email, subject, priority, brand, ticket_type, custom_fields, body, attachment_name, "
        "attachment_type, attachment) VALUES(?, ?, ?, ?, 'normal', ?, ?, ?, ?, ?, ?, ?)");
    const bool hasAttachment = !attachment.empty();
    s.Bind(1, c.playerId)
        .Bind(2, c.nowMs)
        .Bind(3, email)
        .Bind(4, subject)
        .Bind(5, IntOf(parameter, "brand").value_or(0))
        .Bind(6, type)
        .Bind(7, fields.dump())
        .Bind(8, body)
        .Bind(9, std::string(hasAttachment ? "attachment.txt" : ""))
        .Bind(10, std::string(hasAttachment ? "text/plain" : ""))
        .Bind(11, attachment)
        .Run();
    auto id = c.db.Prepare("SELECT last_insert_rowid()");
    return {{"Status", "Stored"}, {"TicketId", id.Step() ? id.Int(0) : 0}};
}

// {"PlayFabId"} (optional): the stored tickets, newest first, at most 100.
nlohmann::json GetSupportTickets(CallContext& c) {
    const auto player = TextOf(c.request, "PlayFabId");
    auto s = c.db.Prepare(
        "SELECT id, player_id, created, email, subject, priority, brand, ticket_type, custom_fields, body, attachment_name, attachment_type, "
        "length(attachment) FROM support_tickets WHERE (? = '' OR player_id = ?) ORDER BY created DESC, id DESC LIMIT 100");
    s.Bind(1, player).Bind(2, player);
    nlohmann::json tickets = nlohmann::json::array();
    while (s.Step()) {
        tickets.push_back({{"TicketId", s.Int(0)},
                           {"PlayFabId", s.Text(1)},
                           {"Created", IsoTime(s.Int(2))},
                           {"Email", s.Text(3)},
                           {"Subject", s.Text(4)},
                           {"Priority", s.Text(5)},
                           {"Brand", s.Int(6)},
                           {"TicketType", s.Text(7)},
                           {"CustomFields", nlohmann::json::parse(s.Text(8), nullptr, false)},
                           {"Body", s.Text(9)},
                           {"AttachmentName", s.Text(10)},
                           {"AttachmentType", s.Text(11)},
                           {"AttachmentBytes", s.Int(12)}});
    }
    return {{"Tickets", tickets}};
}

void AddSupportServerCalls(CallTable& calls) { calls["GetSupportTickets"] = GetSupportTickets; }

const bool registered = RegisterExtension({.name = "support",
                                           .schema = kSchema,
                                           .addServerCalls = AddSupportServerCalls,
                                           .cloudFunctions = {{"SubmitSupportTicket", SubmitSupportTicket}}});

}  // namespace
}  // namespace Zeph::Server::Support
