// The login-reward calendars of the local backend.
//
// Definitions come from data/Server/LoginCalendars.json (re-read at every start). A player
// follows the calendars it was set up with; each server day (UTC) opens one claim per
// calendar. A day that requires an advert is claimed only after the advert watch of that
// day was recorded here. "MissRepeat" calendars start again from their first day after a
// missed day, "Repeat" calendars start again after their last day, others expire.
//
//   1. Definitions and player state
//   2. Answers
//   3. Registration and seed
#include <algorithm>

#include "engine/platform/FileUtil.h"
#include "engine/platform/Log.h"
#include "server/ServerContext.h"
#include "server/ServerExtensions.h"

namespace Zeph::Server::LiveOps {

namespace {

// Length of a server day. Days are counted from the epoch by whole division, so 86,400,000 ms is
// the first moment of day 1 and 172,799,999 ms still belongs to day 1.
constexpr std::int64_t kDayMs = 86'400'000;

// claimed counts claims and is not a day index. last_claim_day holds a server day number, or -1
// before the first claim. The key of login_calendar_ads allows one row per player, calendar and
// day, so an advert watch counts for that day alone.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS login_calendar_defs(id TEXT PRIMARY KEY, position INTEGER NOT NULL, body TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS login_calendar_settings(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS login_calendar_state(player_id TEXT NOT NULL, calendar_id TEXT NOT NULL, start_day INTEGER NOT NULL,
  claimed INTEGER NOT NULL, last_claim_day INTEGER NOT NULL, PRIMARY KEY(player_id, calendar_id));
CREATE TABLE IF NOT EXISTS login_calendar_ads(player_id TEXT NOT NULL, calendar_id TEXT NOT NULL, server_day INTEGER NOT NULL,
  PRIMARY KEY(player_id, calendar_id, server_day));
)sql";

// Unscoped on purpose of use: the values go straight into int variables and into the JSON answers
// as numbers. Changing a number changes what callers receive.
enum Status { GoodAlreadyInitialized = 3, Good = 1, ErrorUserNotInitialized = -1, ErrorCouldntFindCalendar = -3, ErrorNeedCalendarID = -6 };

// ---- 1. Definitions and player state ------------------------------------------------

std::optional<nlohmann::json> Definition(Database& db, const std::string& id) {
    // An empty result means either that the id is unknown or that its stored body cannot be
    // parsed; callers answer both as a calendar that was not found.
    auto s = db.Prepare("SELECT body FROM login_calendar_defs WHERE id = ?");
    s.Bind(1, id);
    if (!s.Step()) return std::nullopt;
    // With exceptions turned off, the parser returns a discarded value for broken text, so the
    // next line has to test for it before the body is used.
    auto body = nlohmann::json::parse(s.Text(0), nullptr, false);
    if (body.is_discarded()) return std::nullopt;
    return body;
}

std::vector<std::string> KnownCalendars(Database& db) {
    std::vector<std::string> ids;
    // The position is the calendar's place in the seed file, so the list keeps the file's order
    // and not the order of the ids.
    auto s = db.Prepare("SELECT id FROM login_calendar_defs ORDER BY position");
    while (s.Step()) ids.push_back(s.Text(0));
    return ids;
}

// Gives null for a missing key and a discarded value for broken text. Both fail is_array() and
// is_object(), so callers test for the type they need and require no separate error check.
nlohmann::json Setting(Database& db, const std::string& key) {
    auto s = db.Prepare("SELECT value FROM login_calendar_settings WHERE key = ?");
    s.Bind(1, key);
    if (!s.Step()) return nlohmann::json();
    return nlohmann::json::parse(s.Text(0), nullptr, false);
}

// A player's progress in one calendar. Both days are server day numbers as Today gives them, not
// milliseconds.
struct State {
    std::int64_t startDay = 0;
    // Number of claims made since the calendar last began. For "Repeat" and "MissRepeat" it may
    // grow beyond the number of days; StandingOf reduces it to an index.
    std::int64_t claimed = 0;
    // -1 stands for "never claimed". It is below every current day number, so the first claim is
    // open on the day the calendar is set up.
    std::int64_t lastClaimDay = -1;
};

// An empty result means the player was not set up with this calendar, which is different from
// having zero claims.
std::optional<State> ReadState(Database& db, const std::string& player, const std::string& calendar) {
    auto s = db.Prepare("SELECT start_day, claimed, last_claim_day FROM login_calendar_state WHERE player_id = ? AND calendar_id = ?");
    s.Bind(1, player).Bind(2, calendar);
    if (!s.Step()) return std::nullopt;
    return State{s.Int(0), s.Int(1), s.Int(2)};
}

// Replaces the whole row, so pass a complete State: read it first, change the fields, then write
// it back.
void WriteState(Database& db, const std::string& player, const std::string& calendar, const State& state) {
    auto s = db.Prepare("INSERT OR REPLACE INTO login_calendar_state(player_id, calendar_id, start_day, claimed, last_claim_day) VALUES(?, ?, ?, ?, ?)");
    s.Bind(1, player).Bind(2, calendar).Bind(3, state.startDay).Bind(4, state.claimed).Bind(5, state.lastClaimDay).Run();
}

std::vector<std::string> PlayerCalendars(Database& db, const std::string& player) {
    std::vector<std::string> ids;
    // The join leaves out state rows whose calendar has no definition, and it provides the
    // position to sort by.
    auto s = db.Prepare("SELECT s.calendar_id FROM login_calendar_state s JOIN login_calendar_defs d ON d.id = s.calendar_id "
                        "WHERE s.player_id = ? ORDER BY d.position");
    s.Bind(1, player);
    while (s.Step()) ids.push_back(s.Text(0));
    return ids;
}

std::int64_t Today(const CallContext& c) { return c.nowMs / kDayMs; }

// Where the player stands in one calendar today.
struct Standing {
    // Held by value, because DayEntry hands out references into it. Such a reference is good only
    // while this Standing lives.
    nlohmann::json definition;
    // The state after a possible restart for a missed day, so Claim can build the next state from
    // it directly.
    State state;
    std::size_t length = 0;
    // Also true for a calendar without any days.
    bool expired = false;
    bool canClaim = false;
    std::size_t nextIndex = 0;    // the day the next claim gives
};

// Works out today's position from the stored progress. This is not a pure read: a "MissRepeat"
// calendar with a missed day is reset in the database here, so even status queries can write. The
// caller passes the state just read for the same player and calendar.
Standing StandingOf(CallContext& c, const std::string& calendar, nlohmann::json definition, State state) {
    Standing s;
    s.definition = std::move(definition);
    // A missing "Days", or one that is no array, counts as an empty list, which marks the calendar
    // as expired below.
    const auto& days = s.definition.contains("Days") && s.definition["Days"].is_array() ? s.definition["Days"] : nlohmann::json::array();
    s.length = days.size();
    const std::string type = s.definition.value("Type", "");
    const auto today = Today(c);
    // With a last claim on day 100, day 101 gives a difference of 1 and keeps the progress, while
    // day 102 gives 2 and restarts it. The test for claimed > 0 stops the row from being written
    // again on every later query, since lastClaimDay stays as it was until the next claim.
    if (type == "MissRepeat" && state.lastClaimDay >= 0 && today - state.lastClaimDay > 1 && state.claimed > 0) {
        state.claimed = 0;   // a missed day starts the calendar again
        WriteState(c.db, c.playerId, calendar, state);
    }
    s.state = state;
    // Milliseconds, compared with the current time. 0 or no entry means no end date, and the
    // calendar is already over at the exact moment given.
    const std::int64_t endDate = s.definition.value("EndDate", std::int64_t{0});
    // The empty calendar must be handled first, because the next branch divides by the length.
    // With 7 days and 9 claims, a repeating calendar gives 9 % 7 = 2, the third day; a calendar of
    // another type would have expired at 7 claims.
    if (s.length == 0 || (endDate != 0 && c.nowMs >= endDate)) s.expired = true;
    else if (type == "Repeat" || type == "MissRepeat") s.nextIndex = static_cast<std::size_t>(state.claimed) % s.length;
    else if (static_cast<std::size_t>(state.claimed) >= s.length) s.expired = true;
    else s.nextIndex = static_cast<std::size_t>(state.claimed);
    // One claim per server day: a claim sets lastClaimDay to today, which closes the calendar
    // until the day number rises.
    s.canClaim = !s.expired && state.lastClaimDay < today;
    return s;
}

// Looks up definition and state and passes them to StandingOf. status is set on every path: to
// Good with a result, otherwise to the reason there is none. An unknown calendar is reported
// before a player who was not set up with it.
std::optional<Standing> StandingFor(CallContext& c, const std::string& calendar, int& status) {
    if (calendar.empty()) {
        status = ErrorNeedCalendarID;
        return std::nullopt;
    }
    auto definition = Definition(c.db, calendar);
    if (!definition) {
        status = ErrorCouldntFindCalendar;
        return std::nullopt;
    }
    auto state = ReadState(c.db, c.playerId, calendar);
    if (!state) {
        status = ErrorUserNotInitialized;
        return std::nullopt;
    }
    status = Good;
    return StandingOf(c, calendar, std::move(*definition), *state);
}

// Looks only at today's row; a watch recorded yesterday does not open today's claim.
bool AdRecorded(CallContext& c, const std::string& calendar) {
    auto s = c.db.Prepare("SELECT 1 FROM login_calendar_ads WHERE player_id = ? AND calendar_id = ? AND server_day = ?");
    s.Bind(1, c.playerId).Bind(2, calendar).Bind(3, Today(c));
    return s.Step();
}

// Returns a reference into the Standing, so keep that object alive while using the entry. An
// expired calendar still has nextIndex 0 and would give its first day; callers therefore check
// canClaim first.
const nlohmann::json& DayEntry(const Standing& s) {
    // Static, so that the reference returned for a calendar without days stays valid after the
    // call.
    static const nlohmann::json none = nlohmann::json::object();
    if (s.length == 0) return none;
    return s.definition["Days"][s.nextIndex];
}


std::string CalendarOf(const nlohmann::json& parameter) { return TextOf(parameter, "Calendar"); }

// ---- 2. Answers ---------------------------------------------------------------------

nlohmann::json Initialize(CallContext& c, const nlohmann::json& parameter) {
    // A missing list and an empty one are treated alike: the default calendars from the seed file
    // are used.
    auto wanted = TextListOf(parameter, "Calendars").value_or(std::vector<std::string>{});
    if (wanted.empty()) {
        auto defaults = Setting(c.db, "defaultCalendars");
        if (defaults.is_array())
            for (const auto& id : defaults)
                if (id.is_string()) wanted.push_back(id.get<std::string>());
    }
    // Starts at "nothing new" and becomes Good with the first calendar added. An unknown id sets
    // the error, which later additions do not overwrite: one new and one unknown id answer -3, yet
    // the new calendar is set up.
    int status = GoodAlreadyInitialized;
    for (const auto& id : wanted) {
        if (!Definition(c.db, id)) {
            status = ErrorCouldntFindCalendar;
            continue;
        }
        // Existing progress is left alone, so repeating the call, or naming an id twice, does not
        // restart a calendar.
        if (ReadState(c.db, c.playerId, id)) continue;
        WriteState(c.db, c.playerId, id, State{Today(c), 0, -1});
        if (status == GoodAlreadyInitialized) status = Good;
    }
    // Lists all defined calendars the player follows, including those from earlier calls, not only
    // the ones asked for now.
    return {{"Status", status}, {"Calendars", PlayerCalendars(c.db, c.playerId)}};
}

// Shared by both claimable queries. Without automaticOnly, a day that still needs its advert is
// listed too; Claim makes the advert check itself.
nlohmann::json Claimable(CallContext& c, bool automaticOnly) {
    auto ids = PlayerCalendars(c.db, c.playerId);
    if (ids.empty()) return {{"Status", ErrorUserNotInitialized}, {"Calendars", nlohmann::json::array()}};
    nlohmann::json out = nlohmann::json::array();
    for (const auto& id : ids) {
        int status = Good;
        auto standing = StandingFor(c, id, status);
        // A calendar whose standing cannot be found is left out, and the answer as a whole stays
        // Good.
        if (!standing || !standing->canClaim) continue;
        if (automaticOnly) {
            // An automatic claim needs the view's isAutomaticClaim and a next day without an
            // advert, since nobody would be there to watch it.
            const auto& view = standing->definition.value("View", nlohmann::json::object());
            if (!view.value("isAutomaticClaim", false) || DayEntry(*standing).value("requiresAd", false)) continue;
        }
        out.push_back(id);
    }
    return {{"Status", Good}, {"Calendars", out}};
}

nlohmann::json GetClaimableCalendars(CallContext& c, const nlohmann::json&) { return Claimable(c, false); }
nlohmann::json GetAutoClaimableCalendars(CallContext& c, const nlohmann::json&) { return Claimable(c, true); }

// Reads the stored state without StandingOf, so listing neither restarts a missed calendar nor
// filters out expired ones.
nlohmann::json GetCalendarList(CallContext& c, const nlohmann::json&) {
    auto ids = PlayerCalendars(c.db, c.playerId);
    if (ids.empty()) return {{"Status", ErrorUserNotInitialized}, {"Calendars", nlohmann::json::array()}};
    nlohmann::json out = nlohmann::json::array();
    for (const auto& id : ids) {
        auto definition = Definition(c.db, id);
        auto state = ReadState(c.db, c.playerId, id);
        if (!definition || !state) continue;
        // The dates are the start day turned back into milliseconds, that is its midnight in UTC:
        // day 20,000 becomes 1,728,000,000,000.
        out.push_back({{"ID", id},
                       {"Type", definition->value("Type", "")},
                       {"ShowDate", state->startDay * kDayMs},
                       {"StartDate", state->startDay * kDayMs},
                       {"AnalyticContext", definition->value("AnalyticContext", "")},
                       {"View", definition->value("View", nlohmann::json::object())}});
    }
    return {{"Status", Good}, {"Calendars", out}};
}

nlohmann::json GetCalendar(CallContext& c, const nlohmann::json& parameter) {
    int status = Good;
    auto standing = StandingFor(c, CalendarOf(parameter), status);
    // Errors carry the same fields as a good answer, with empty values.
    if (!standing) return {{"Status", status}, {"Day", 0}, {"Calendar", nlohmann::json::array()}, {"Expired", false}};
    std::size_t day = standing->nextIndex;
    // After today's claim nextIndex already points at the following day. With 7 days and 3 claims
    // it is 3, but (3 - 1) % 7 = 2 is the day just claimed. After the seventh claim of a "Repeat"
    // calendar this shows 6 and not 0.
    if (!standing->canClaim && standing->state.claimed > 0 && standing->length > 0)
        day = static_cast<std::size_t>(standing->state.claimed - 1) % standing->length;   // today's claim is done: show it
    return {{"Status", Good}, {"Day", day}, {"Calendar", standing->definition.value("Days", nlohmann::json::array())}, {"Expired", standing->expired}};
}

nlohmann::json GetStatus(CallContext& c, const nlohmann::json& parameter) {
    int status = Good;
    auto standing = StandingFor(c, CalendarOf(parameter), status);
    if (!standing) return {{"Status", status}};
    // While the claim is open this is the current time, otherwise the next midnight in UTC. A
    // required advert is not considered here.
    const std::int64_t nextClaim = standing->canClaim ? c.nowMs : (Today(c) + 1) * kDayMs;
    // nextIndex is below length, or 0 when the calendar has expired, so this unsigned subtraction
    // cannot wrap around.
    const std::int64_t cycleEnd = (Today(c) + static_cast<std::int64_t>(standing->length - standing->nextIndex)) * kDayMs;
    return {{"Status", Good},
            {"CalendarChanged", false},
            {"Expired", standing->expired},
            {"CanClaim", standing->canClaim},
            {"NextClaim", nextClaim},
            {"EndTime", cycleEnd},
            {"EndDate", standing->definition.value("EndDate", std::int64_t{0})}};
}

nlohmann::json Claim(CallContext& c, const nlohmann::json& parameter) {
    const auto calendar = CalendarOf(parameter);
    int status = Good;
    auto standing = StandingFor(c, calendar, status);
    // Filled in as a refusal first, so every early return has the same fields. A refused claim on
    // a known calendar keeps Status at Good; the caller has to look at "Claimed".
    nlohmann::json answer{{"Status", status}, {"Claimed", false}, {"CalendarChanged", false}, {"Expired", false},
                          {"Rewards", nlohmann::json::array()}, {"NextClaim", (Today(c) + 1) * kDayMs},
                          {"AnalyticContext", ""}};
    if (!standing) return answer;
    answer["Expired"] = standing->expired;
    answer["AnalyticContext"] = standing->definition.value("AnalyticContext", "");
    // Covers both an expired calendar and a second claim on the same day.
    if (!standing->canClaim) return answer;
    const auto& entry = DayEntry(*standing);
    if (entry.value("requiresAd", false) && !AdRecorded(c, calendar)) {
        answer["NextClaim"] = c.nowMs;   // open again as soon as the advert was watched
        return answer;
    }
    // Built from the standing's state and not from a fresh read, so a restart after a missed day
    // is included: the claim then counts as number 1.
    State next = standing->state;
    // Not wrapped at the calendar's length; StandingOf does that on reading.
    next.claimed += 1;
    next.lastClaimDay = Today(c);
    WriteState(c.db, c.playerId, calendar, next);
    answer["Claimed"] = true;
    // entry was chosen before the count went up, so these are the rewards of the day just claimed.
    // They are only returned in the answer; this function credits nothing to the player.
    answer["Rewards"] = entry.value("rewards", nlohmann::json::array());
    answer["Appearance"] = entry.value("appearance", nlohmann::json::object());
    return answer;
}

// {"Calendar"}: the advert of today's claim was watched to its end.
nlohmann::json RecordAdWatch(CallContext& c, const nlohmann::json& parameter) {
    int status = Good;
    const auto calendar = CalendarOf(parameter);
    // Used for its checks that the calendar exists and that the player follows it. Whether today's
    // entry asks for an advert is not tested.
    auto standing = StandingFor(c, calendar, status);
    if (!standing) return {{"Status", status}};
    // A repeated report on the same day changes nothing and still answers Good.
    auto s = c.db.Prepare("INSERT OR IGNORE INTO login_calendar_ads(player_id, calendar_id, server_day) VALUES(?, ?, ?)");
    s.Bind(1, c.playerId).Bind(2, calendar).Bind(3, Today(c)).Run();
    return {{"Status", Good}};
}

nlohmann::json Schedules(Database& db) {
    auto schedules = Setting(db, "schedules");
    // Anything but an object becomes an empty one, so callers can go through items() without a
    // check.
    return schedules.is_object() ? schedules : nlohmann::json::object();
}

nlohmann::json GetSchedule(CallContext& c, const nlohmann::json& parameter) {
    const auto calendar = CalendarOf(parameter);
    // Kept in a local variable because the loop's names and lists refer into it.
    const auto schedules = Schedules(c.db);
    // JSON objects are walked in the order of their sorted names. When schedules "a" and "b" both
    // list the calendar, "a" is answered.
    for (const auto& [name, list] : schedules.items())
        if (list.is_array() && std::find(list.begin(), list.end(), nlohmann::json(calendar)) != list.end())
            return {{"Status", Good}, {"Active", name}, {"List", list}};
    // No schedule lists the calendar. This code is separate from the Status values above.
    return {{"Status", -9}, {"Active", ""}, {"List", nlohmann::json::array()}};
}

nlohmann::json KnownSchedules(CallContext& c, const nlohmann::json&) {
    nlohmann::json names = nlohmann::json::array();
    const auto schedules = Schedules(c.db);
    for (const auto& [name, list] : schedules.items()) names.push_back(name);
    return {{"Status", Good}, {"Schedules", names}};
}

// Takes the ids from the definitions, whether or not the player follows them.
nlohmann::json KnownCalendarsAnswer(CallContext& c, const nlohmann::json&) { return {{"Status", Good}, {"Calendars", KnownCalendars(c.db)}}; }

// {"Calendar", "StartDate", "LastClaimTime"}: moves the calendar's start and last claim that
// many days into the past. Only for players in the read-only user group "Developer".
nlohmann::json DebugMoveTime(CallContext& c, const nlohmann::json& parameter) {
    // Keep this ahead of everything else, as the lines below change stored progress on request.
    RequireDeveloper(c, "DebugMoveTime");
    const auto calendar = CalendarOf(parameter);
    auto state = ReadState(c.db, c.playerId, calendar);
    if (!state) return nlohmann::json::object();
    const auto start = IntOf(parameter, "StartDate").value_or(0);
    const auto last = IntOf(parameter, "LastClaimTime").value_or(0);
    // Counted in days: start day 20,000 with a StartDate of 3 becomes 19,997.
    state->startDay -= start;
    // Leaves the "never claimed" mark at -1. After a claim today, moving it by 1 opens today's
    // claim again, and moving it by 2 looks like a missed day to a "MissRepeat" calendar.
    if (state->lastClaimDay >= 0) state->lastClaimDay -= last;
    WriteState(c.db, c.playerId, calendar, *state);
    return nlohmann::json::object();
}

// ---- 3. Registration and seed -------------------------------------------------------

void SeedCalendars(Database& db, const ServerOptions& options, std::int64_t) {
    // Without a seed folder or file, the definitions already in the database stay in use.
    if (options.seedFolder.empty()) return;
    const auto path = options.seedFolder / "LoginCalendars.json";
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    auto text = Engine::FileUtil::ReadFile(path, 4u * 1024u * 1024u);
    // An unreadable file becomes null and so fails the same check as a malformed document.
    auto document = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (document.is_discarded() || !document.is_object() || !document.contains("calendars") || !document["calendars"].is_array()) {
        Engine::Log::Error("[LocalBackend] The seed file " + path.string() + " holds no calendar list; skipped");
        return;
    }
    // Opened only after the document passed its checks, so a bad file leaves the stored calendars
    // untouched. Definitions and settings are committed together.
    Database::Transaction transaction(db);
    int position = 0;
    for (const auto& calendar : document["calendars"]) {
        // A skipped entry uses up no position, as the counter rises only for entries that are
        // stored.
        if (!calendar.is_object() || !calendar.contains("ID") || !calendar["ID"].is_string()) continue;
        auto s = db.Prepare("INSERT OR REPLACE INTO login_calendar_defs(id, position, body) VALUES(?, ?, ?)");
        // The whole entry is stored as text, so fields this code does not know are kept as well.
        s.Bind(1, calendar["ID"].get<std::string>()).Bind(2, position++).Bind(3, calendar.dump()).Run();
    }
    for (const char* key : {"defaultCalendars", "schedules"}) {
        // A key the file does not have keeps its stored value.
        if (!document.contains(key)) continue;
        auto s = db.Prepare("INSERT OR REPLACE INTO login_calendar_settings(key, value) VALUES(?, ?)");
        s.Bind(1, std::string(key)).Bind(2, document[key].dump()).Run();
    }
    transaction.Commit();
}

// The variable exists for its initializer, which registers the extension during static
// initialization. The names on the left are the ones callers use, so renaming a function here does
// not affect them.
const bool registered = RegisterExtension({.name = "logincalendars",
                                           .schema = kSchema,
                                           .cloudFunctions = {{"LoginRewardsInitialize", Initialize},
                                                              {"LoginRewardsGetClaimableCalendars", GetClaimableCalendars},
                                                              {"LoginRewardsGetAutoClaimableCalendars", GetAutoClaimableCalendars},
                                                              {"LoginRewardsGetCalendarList", GetCalendarList},
                                                              {"LoginRewardsGetCalendar", GetCalendar},
                                                              {"LoginRewardsGetStatus", GetStatus},
                                                              {"LoginRewardsClaim", Claim},
                                                              {"LoginRewardsRecordAdWatch", RecordAdWatch},
                                                              {"LoginRewardsCalendarScheduleGet", GetSchedule},
                                                              {"LoginRewardsKnownSchedules", KnownSchedules},
                                                              {"LoginRewardsKnownCalendars", KnownCalendarsAnswer},
                                                              {"DebugMoveTime", DebugMoveTime}},
                                           .seed = SeedCalendars});

}  // namespace

}  // namespace Zeph::Server::LiveOps
