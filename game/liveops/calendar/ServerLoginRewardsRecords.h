/*
 * Holds the plain data that travels between the calendar client and the backend, plus two records
 * made for listeners. A request stamps itself with the game version when constructed, is filled by
 * field name and serialized; an answer is read from text and opens with a Status that tells
 * whether the backend accepted the request. ZEPH_JSON_RECORD after a record names the fields that
 * take part in JSON. CalendarStatus and CalendarClaim have no such line because they are built in
 * memory from an answer and go straight into an event.
 */
#pragma once
// The login-reward calendar records: requests and answers of the backend's calendar
// functions (names on the wire are the field names; times are milliseconds since
// 1970-01-01 UTC) and the two records the client builds for its events.
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/DateTime.h"
#include "core/json/JsonRecord.h"
#include "persistence/economy/VuReward.h"

namespace Zeph {

// Positive values are successes and negative ones refusals, so test the sign: comparing with Good
// alone would miss GoodAlreadyInitialized (3) and GoodCalendarChanged (2). A refusal is still an
// answered call: -5 arrives in the usual event of the request as ErrorCalendarChanged, not as
// "slr_requestFailed". The numbers are shared with the backend and must not be reassigned.
enum class LoginRewardStatus : std::int32_t {
    GoodAlreadyInitialized = 3,
    GoodCalendarChanged = 2,
    Good = 1,
    ErrorUserNotInitialized = -1,
    ErrorCouldntGetCalendarList = -2,
    ErrorCouldntFindCalendar = -3,
    ErrorStatusNotSetup = -4,
    ErrorCalendarChanged = -5,
    ErrorNeedCalendarID = -6,
    ErrorCalendarExpired = -7,
    ErrorAlreadyInList = -8,
    ErrorCouldntGetSchedules = -9,
    ErrorOutdatedClient = -99,
};

// Declared ahead of the requests because their default member initializers call it, once for each
// request constructed.
std::string LoginRewardsClientVersion();   // the game version printed "x.y.z"

// clientVersion comes first in this and the following requests, so fill them by field name.
// LRGetCalendarRequest{"daily"} would compile, but would send "daily" as the version and leave
// Calendar empty.
struct LRInitializeRequest { std::string clientVersion = LoginRewardsClientVersion(); std::vector<std::string> Calendars; };
// A field added to a record has to be added to its list as well, and renaming one changes the name
// on the wire.
ZEPH_JSON_RECORD(LRInitializeRequest, clientVersion, Calendars)
struct LRGetClaimableCalendarsRequest { std::string clientVersion = LoginRewardsClientVersion(); };
ZEPH_JSON_RECORD(LRGetClaimableCalendarsRequest, clientVersion)
struct LRGetAutoClaimableCalendarsRequest { std::string clientVersion = LoginRewardsClientVersion(); };
ZEPH_JSON_RECORD(LRGetAutoClaimableCalendarsRequest, clientVersion)
struct LRGetCalendarListRequest { std::string clientVersion = LoginRewardsClientVersion(); };
ZEPH_JSON_RECORD(LRGetCalendarListRequest, clientVersion)
struct LRGetCalendarRequest { std::string clientVersion = LoginRewardsClientVersion(); std::string Calendar; };
ZEPH_JSON_RECORD(LRGetCalendarRequest, clientVersion, Calendar)
struct LRGetCalendarStatusRequest { std::string clientVersion = LoginRewardsClientVersion(); std::string Calendar; };
ZEPH_JSON_RECORD(LRGetCalendarStatusRequest, clientVersion, Calendar)
struct LRClaimRequest { std::string clientVersion = LoginRewardsClientVersion(); std::string Calendar; };
ZEPH_JSON_RECORD(LRClaimRequest, clientVersion, Calendar)
struct LRGetScheduleRequest { std::string clientVersion = LoginRewardsClientVersion(); std::string Calendar; };
ZEPH_JSON_RECORD(LRGetScheduleRequest, clientVersion, Calendar)
struct LRGetKnownSchedulesRequest { std::string clientVersion = LoginRewardsClientVersion(); };
ZEPH_JSON_RECORD(LRGetKnownSchedulesRequest, clientVersion)
struct LRGetKnownCalendarsRequest { std::string clientVersion = LoginRewardsClientVersion(); };
ZEPH_JSON_RECORD(LRGetKnownCalendarsRequest, clientVersion)
struct DebugMoveTimeRequest { std::string clientVersion = LoginRewardsClientVersion(); std::string Calendar; std::int32_t StartDate = 0; std::int32_t LastClaimTime = 0; };
ZEPH_JSON_RECORD(DebugMoveTimeRequest, clientVersion, Calendar, StartDate, LastClaimTime)

struct Appearance {
    std::string rewardTitleLoc;
    std::string prefab;
    std::string bundle;
    std::string backgroundImage;
};
ZEPH_JSON_RECORD(Appearance, rewardTitleLoc, prefab, bundle, backgroundImage)

struct CalendarAppearance {
    std::string iconSprite, titleLoc, descLoc, backgroundSprite, assetBundleID, rewardContentPrefab, calendarBackground;
    bool isAutomaticClaim = false;
};
ZEPH_JSON_RECORD(CalendarAppearance, iconSprite, titleLoc, descLoc, backgroundSprite, assetBundleID, rewardContentPrefab, calendarBackground,
                 isAutomaticClaim)

struct CalendarInfo {
    std::string ID;
    std::string Type;
    // Times need 64 bits: a signed 32-bit count of milliseconds runs out less than 25 days after
    // the epoch. These two reach the listeners of "slr_got_calendarlist" as raw numbers, unlike
    // the times in CalendarStatus, so the listener converts them.
    std::int64_t ShowDate = 0;
    std::int64_t StartDate = 0;
    std::string AnalyticContext;
    CalendarAppearance View;
};
ZEPH_JSON_RECORD(CalendarInfo, ID, Type, ShowDate, StartDate, AnalyticContext, View)

struct CalendarEntry {
    bool requiresAd = false;
    // What a day offers, sent along with the calendar. The rewards of an actual claim come
    // separately, in LRClaimResponse.
    std::vector<Hexling::Core::VuReward> rewards;
    Appearance appearance;
};
ZEPH_JSON_RECORD(CalendarEntry, requiresAd, rewards, appearance)

struct LRIntializeResponse { LoginRewardStatus Status = LoginRewardStatus::Good; std::vector<std::string> Calendars; };
// Status starts out as Good in the answer records, so it says something about the backend only
// after the text has been read into the record.
ZEPH_JSON_RECORD(LRIntializeResponse, Status, Calendars)
struct LRGetClaimableCalendarsResponse { LoginRewardStatus Status = LoginRewardStatus::Good; std::vector<std::string> Calendars; };
ZEPH_JSON_RECORD(LRGetClaimableCalendarsResponse, Status, Calendars)
struct LRGetAutoClaimableCalendarsResponse { LoginRewardStatus Status = LoginRewardStatus::Good; std::vector<std::string> Calendars; };
ZEPH_JSON_RECORD(LRGetAutoClaimableCalendarsResponse, Status, Calendars)
struct LRGetCalendarListResponse { LoginRewardStatus Status = LoginRewardStatus::Good; std::vector<CalendarInfo> Calendars; };
ZEPH_JSON_RECORD(LRGetCalendarListResponse, Status, Calendars)
struct LRGetCalendarResponse { LoginRewardStatus Status = LoginRewardStatus::Good; std::int32_t Day = 0; std::vector<CalendarEntry> Calendar; bool Expired = false; };
ZEPH_JSON_RECORD(LRGetCalendarResponse, Status, Day, Calendar, Expired)
struct LRGetCalendarStatusResponse {
    LoginRewardStatus Status = LoginRewardStatus::Good;
    bool CalendarChanged = false, Expired = false, CanClaim = false;
    // EndDate takes precedence over EndTime when it is not 0; MakeCalendarStatus merges the two
    // into one end.
    std::int64_t NextClaim = 0, EndTime = 0, EndDate = 0;
};
ZEPH_JSON_RECORD(LRGetCalendarStatusResponse, Status, CalendarChanged, Expired, CanClaim, NextClaim, EndTime, EndDate)
struct LRClaimResponse {
    LoginRewardStatus Status = LoginRewardStatus::Good;
    bool Claimed = false, CalendarChanged = false, Expired = false;
    std::vector<Hexling::Core::VuReward> Rewards;
    // The type is qualified because the member has the same name; without Zeph:: the name would
    // change its meaning inside the struct, which compilers may reject.
    Zeph::Appearance Appearance;
    std::int64_t NextClaim = 0;
    std::string AnalyticContext;
};
ZEPH_JSON_RECORD(LRClaimResponse, Status, Claimed, CalendarChanged, Expired, Rewards, Appearance, NextClaim, AnalyticContext)
struct LRGetScheduleResponse { LoginRewardStatus Status = LoginRewardStatus::Good; std::string Active; std::vector<std::string> List; };
// Active and List are passed to "slr_scheduleGet" as separate parameters in this order, after
// Status.
ZEPH_JSON_RECORD(LRGetScheduleResponse, Status, Active, List)
struct LRGetKnownSchedulesResponse { LoginRewardStatus Status = LoginRewardStatus::Good; std::vector<std::string> Schedules; };
ZEPH_JSON_RECORD(LRGetKnownSchedulesResponse, Status, Schedules)
struct LRGetKnownCalendarsResponse { LoginRewardStatus Status = LoginRewardStatus::Good; std::vector<std::string> Calendars; };
ZEPH_JSON_RECORD(LRGetKnownCalendarsResponse, Status, Calendars)

// Built for "slr_calendarStatus": NextClaim local; EndTime in UTC (the end date when there is one).
struct CalendarStatus {
    // HaveEndDate is not sent by the backend; it is worked out from EndDate, and tells a listener
    // which of the two ends EndTime holds.
    bool CalendarChanged = false, Expired = false, CanClaim = false, HaveEndDate = false;
    // NextClaim and EndTime are in different zones, so bring them to one before showing or
    // comparing them. For a player at UTC+2, the same instant reads two hours later in NextClaim
    // than in EndTime.
    Hexling::Core::DateTime NextClaim, EndTime, EndDate;
};
// Built for "slr_calendarClaimed": NextClaim local.
struct CalendarClaim {
    bool Claimed = false, CalendarChanged = false, Expired = false;
    std::vector<Hexling::Core::VuReward> Rewards;
    // Copied from the answer together with the rewards, so a listener can present the claim
    // without asking for the calendar again.
    Zeph::Appearance Appearance;
    Hexling::Core::DateTime NextClaim;
};

// Both depend on the answer alone, apart from the device's time zone used for NextClaim, and can
// be called without a client or a login.
CalendarStatus MakeCalendarStatus(const LRGetCalendarStatusResponse& answer);
CalendarClaim MakeCalendarClaim(const LRClaimResponse& answer);

}  // namespace Zeph
