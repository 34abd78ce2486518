/*
 * Builds the calendar requests and carries each one from the queue to the backend and back to an
 * event. A public method fills a request record and hands Enqueue its JSON together with a
 * FunctionCall, whose publish function knows the answer's type. When the queue's turn comes, Run
 * makes the call and sorts the outcome into a published answer or REQUEST_FAILED with a reason.
 * Whatever path Run takes, the queue slot is freed by done or by the time-out, otherwise later
 * requests would stay pending.
 */
#include "liveops/calendar/ServerLoginRewards.h"

#include <iostream>

#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/json/IJsonSerializer.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "core/text/VuTextTools.h"
#include "liveops/LiveOpsRoutines.h"

namespace Zeph {

using Hexling::Core::DateTime;
using Hexling::Core::VuEvents;
using Hexling::Unity::VuPlayFabClient;

namespace {

const Hexling::Core::IJsonSerializer& Serializer() {
    static const Hexling::Unity::VuUnityJsonSerializer fallback;
    const auto& installed = Hexling::Core::VuTextTools::jsonSerializer;
    // The installed serializer is looked up on each call, so one installed later takes over from
    // the fallback. The cast gives both branches a common type.
    return installed ? *installed : static_cast<const Hexling::Core::IJsonSerializer&>(fallback);
}

// Goes through text on purpose of the serializer: the request gets the field names and formats
// that it writes.
template <class T> nlohmann::json Wire(const T& record) { return nlohmann::json::parse(Serializer().Serialize(record)); }
template <class T> T Read(const std::string& text) { return Serializer().Deserialize<T>(text); }

DateTime FromMilliseconds(std::int64_t ms) { return DateTime::FromUnixTimeMilliseconds(ms); }

}  // namespace

std::string LoginRewardsClientVersion() { return Hexling::Core::HexlingConstants::gameVersion().ToString("x.y.z"); }

CalendarStatus MakeCalendarStatus(const LRGetCalendarStatusResponse& answer) {
    CalendarStatus status;
    status.CalendarChanged = answer.CalendarChanged;
    status.Expired = answer.Expired;
    status.CanClaim = answer.CanClaim;
    status.NextClaim = FromMilliseconds(answer.NextClaim).ToLocalTime();
    // An EndDate of 0 means the calendar has none, and EndTime is then taken from the answer's own
    // EndTime. For example, EndDate 86400000 gives HaveEndDate true and an end one day after the
    // Unix epoch; EndDate 0 with EndTime 5000 gives false and five seconds after it. Unlike
    // NextClaim, the end is not converted to local time.
    status.HaveEndDate = answer.EndDate != 0;
    status.EndTime = FromMilliseconds(status.HaveEndDate ? answer.EndDate : answer.EndTime);
    return status;
}

CalendarClaim MakeCalendarClaim(const LRClaimResponse& answer) {
    CalendarClaim claim;
    claim.Claimed = answer.Claimed;
    claim.CalendarChanged = answer.CalendarChanged;
    claim.Expired = answer.Expired;
    // Copied whatever Claimed says, so a listener has to test Claimed and not the presence of
    // rewards.
    claim.Rewards = answer.Rewards;
    claim.Appearance = answer.Appearance;
    claim.NextClaim = FromMilliseconds(answer.NextClaim).ToLocalTime();
    return claim;
}

ServerLoginRewards::ServerLoginRewards(std::shared_ptr<VuPlayFabClient> client) : m_client(std::move(client)) {}

void ServerLoginRewards::Enqueue(LoginRewardsOp op, nlohmann::json request, FunctionCall call) {
    const std::string name = call.operationName;
    // The operation value only labels the queue entry in the log, as in "Claim#6"; failure events
    // carry the plain name "Claim".
    m_queue->Add(
        name + "#" + std::to_string(static_cast<int>(op)),
        [this, request = std::move(request), call](LoginRewardsQueue::IsCurrent isCurrent, LoginRewardsQueue::Done done) {
            Run(request, call, std::move(isCurrent), std::move(done));
        },
        [name] { VuEvents::DispatchEvent(REQUEST_FAILED, name, std::string("timeout")); });
}

void ServerLoginRewards::Run(const nlohmann::json& request, const FunctionCall& call, LoginRewardsQueue::IsCurrent isCurrent,
                             LoginRewardsQueue::Done done) {
    const std::string name = call.operationName;
    // Client and login are checked when the operation's turn comes, so a request queued before
    // login still goes out if the login is complete by then.
    auto client = m_client ? m_client : VuPlayFabClient::last();
    if (!client || !client->isLoggedIn()) {
        std::cerr << "ServerLoginRewards." << name << ": not logged in\n";
        // The operation still holds the slot here, so a request made by a listener is appended and
        // starts only after done.
        VuEvents::DispatchEvent(REQUEST_FAILED, name, std::string("notLoggedIn"));
        done();
        return;
    }
    // Answers exactly once: the backend's answer, or nothing after the queue gave up.
    auto answered = std::make_shared<bool>(false);
    // Captures copies and not this, because the answer can arrive after the operation, or even
    // this object, is gone.
    auto routine = client->ExecuteCloudScriptAsync(
        call.functionName, request, true, [call, name, done, isCurrent, answered](const auto& result, const auto& error) {
            if (*answered) return;
            *answered = true;
            // Returns without done, since the operation has already been finished. It is also
            // false once the queue itself has been destroyed.
            if (!isCurrent()) return;   // the queue gave up on this call; its time-out was published
            std::optional<std::string> failure;
            if (error) {
                std::cerr << "ServerLoginRewards." << name << ": " << error->GenerateErrorReport() << "\n";
                failure = "error";
            } else if (!result || result->Error || result->FunctionResult.is_null()) {
                // A call that went through still fails here when the function reports an error of
                // its own or returns null.
                failure = "noResult";
            } else {
                try {
                    // Reading and dispatching happen in one step, so text that cannot be read
                    // throws before its event goes out and becomes "unreadable".
                    call.publish(result->FunctionResult.dump());
                } catch (const std::exception& e) {
                    Hexling::Core::VuLogger::LogException(e);
                    failure = "unreadable";
                }
            }
            // Frees the slot before the failure is published, so a listener of REQUEST_FAILED
            // finds the next operation already started.
            done();
            if (failure) VuEvents::DispatchEvent(REQUEST_FAILED, name, *failure);
        });
    // Without a runner the callback cannot be counted on to end the operation, so it is ended
    // here. Setting answered first keeps a callback from ending it again.
    if (!Hexling::Unity::LiveOps::RunOnLoader(std::move(routine), "ServerLoginRewards.Call")) {
        *answered = true;
        done();
        VuEvents::DispatchEvent(REQUEST_FAILED, name, std::string("noRunner"));
    }
}

void ServerLoginRewards::Initialize(std::optional<std::vector<std::string>> calendars) {
    LRInitializeRequest request;
    // No list and an empty list look the same to the backend.
    request.Calendars = calendars.value_or(std::vector<std::string>{});
    Enqueue(LoginRewardsOp::SLR_Initialize, Wire(request), {"Initialize", "LoginRewardsInitialize", [](const std::string& text) {
                auto answer = Read<LRIntializeResponse>(text);
                VuEvents::DispatchEvent("slr_initialized", answer.Status, answer.Calendars);
            }});
}

void ServerLoginRewards::GetClaimableCalendars() {
    Enqueue(LoginRewardsOp::SLR_GetClaimableCalendars, Wire(LRGetClaimableCalendarsRequest{}),
            {"GetClaimableCalendars", "LoginRewardsGetClaimableCalendars", [](const std::string& text) {
                 auto answer = Read<LRGetClaimableCalendarsResponse>(text);
                 VuEvents::DispatchEvent("slr_claimableCalendars", answer.Status, answer.Calendars);
             }});
}

void ServerLoginRewards::GetAutoClaimableCalendars() {
    const DateTime now = DateTime::UtcNow();
    // The limit is inclusive: after a request at 12:00:00, calls up to 12:03:30 are dropped
    // without an event, and one at 12:03:31 goes out. A dropped call leaves the marker alone, so
    // repeated calls do not prolong the wait.
    if (m_autoClaimMarker && (now - *m_autoClaimMarker).TotalSeconds() <= AUTO_CLAIM_INTERVAL_SECONDS) return;
    // Set on queueing and not on success, so a request that fails or times out uses up the
    // interval too.
    m_autoClaimMarker = now;
    Enqueue(LoginRewardsOp::SLR_GetAutoClaimableCalendars, Wire(LRGetAutoClaimableCalendarsRequest{}),
            {"GetAutoClaimableCalendars", "LoginRewardsGetAutoClaimableCalendars", [](const std::string& text) {
                 auto answer = Read<LRGetAutoClaimableCalendarsResponse>(text);
                 VuEvents::DispatchEvent("slr_autoClaimableCalendars", answer.Status, answer.Calendars);
             }});
}

void ServerLoginRewards::GetCalendarList() {
    Enqueue(LoginRewardsOp::SLR_GetCalendarList, Wire(LRGetCalendarListRequest{}),
            {"GetCalendarList", "LoginRewardsGetCalendarList", [](const std::string& text) {
                 auto answer = Read<LRGetCalendarListResponse>(text);
                 VuEvents::DispatchEvent("slr_got_calendarlist", answer.Status, answer.Calendars);
             }});
}

void ServerLoginRewards::GetCalendar(const std::string& calendar) {
    LRGetCalendarRequest request;
    request.Calendar = calendar;
    Enqueue(LoginRewardsOp::SLR_GetCalendar, Wire(request), {"GetCalendar", "LoginRewardsGetCalendar", [](const std::string& text) {
                auto answer = Read<LRGetCalendarResponse>(text);
                VuEvents::DispatchEvent("slr_got_calendar", answer.Status, answer.Day, answer.Calendar);
            }});
}

void ServerLoginRewards::GetCalendarStatus(const std::string& calendar) {
    LRGetCalendarStatusRequest request;
    request.Calendar = calendar;
    // The cloud function's name does not follow the operation's name here; a failure is reported
    // as "GetCalendarStatus".
    Enqueue(LoginRewardsOp::SLR_GetCalendarStatus, Wire(request), {"GetCalendarStatus", "LoginRewardsGetStatus", [](const std::string& text) {
                auto answer = Read<LRGetCalendarStatusResponse>(text);
                VuEvents::DispatchEvent("slr_calendarStatus", answer.Status, MakeCalendarStatus(answer));
            }});
}

void ServerLoginRewards::Claim(const std::string& calendar) {
    LRClaimRequest request;
    request.Calendar = calendar;
    // A claim that times out publishes only the failure event, even if the backend's answer comes
    // in later.
    Enqueue(LoginRewardsOp::SLR_Claim, Wire(request), {"Claim", "LoginRewardsClaim", [](const std::string& text) {
                auto answer = Read<LRClaimResponse>(text);
                VuEvents::DispatchEvent("slr_calendarClaimed", answer.Status, MakeCalendarClaim(answer));
            }});
}

void ServerLoginRewards::GetSchedule(const std::string& calendar) {
    LRGetScheduleRequest request;
    request.Calendar = calendar;
    Enqueue(LoginRewardsOp::SLR_GetSchedule, Wire(request), {"GetSchedule", "LoginRewardsCalendarScheduleGet", [](const std::string& text) {
                auto answer = Read<LRGetScheduleResponse>(text);
                VuEvents::DispatchEvent("slr_scheduleGet", answer.Status, answer.Active, answer.List);
            }});
}

void ServerLoginRewards::GetKnownCalendars() {
    Enqueue(LoginRewardsOp::SLR_KnownCalendars, Wire(LRGetKnownCalendarsRequest{}),
            {"GetKnownCalendars", "LoginRewardsKnownCalendars", [](const std::string& text) {
                 auto answer = Read<LRGetKnownCalendarsResponse>(text);
                 VuEvents::DispatchEvent("slr_knownCalendars", answer.Status, answer.Calendars);
             }});
}

void ServerLoginRewards::GetKnownSchedules() {
    Enqueue(LoginRewardsOp::SLR_KnwonSchedules, Wire(LRGetKnownSchedulesRequest{}),
            {"GetKnownSchedules", "LoginRewardsKnownSchedules", [](const std::string& text) {
                 auto answer = Read<LRGetKnownSchedulesResponse>(text);
                 VuEvents::DispatchEvent("slr_knownSchedules", answer.Status, answer.Schedules);
             }});
}

void ServerLoginRewards::DebugMoveTime(const std::string& calendar, std::int32_t startTime, std::int32_t lasClaimTime) {
    DebugMoveTimeRequest request;
    request.Calendar = calendar;
    request.StartDate = startTime;
    request.LastClaimTime = lasClaimTime;
    // Success publishes no event, as the answer is not read; failures are still reported,
    // including "noResult" for a null answer.
    Enqueue(LoginRewardsOp::SLR_DebugMoveTime, Wire(request), {"DebugMoveTime", "DebugMoveTime", [](const std::string&) {}});
}

}  // namespace Zeph
