/*
 * Turns each calendar request into a record, the record into JSON, and the JSON into a queued
 * operation that carries its own cloud function name and answer reader. When the queue reaches the
 * operation, Run sends it through the client and starts a timer beside it; a shared flag lets
 * whichever finishes first settle the call. Settling means calling `done` once, since the queue
 * goes on only after that, and publishing either the typed answer or a failure event. The two Make
 * functions reshape raw answers for listeners, and the provider at the end replaces the whole
 * client when a fresh one is wanted.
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
#include "engine/frame/Routine.h"

namespace Zeph {

using Hexling::Core::DateTime;
using Hexling::Core::VuEvents;
using Hexling::Unity::VuPlayFabClient;

namespace {

// The installed serializer is looked up on each call, so one installed later takes over at once;
// the static fallback serves as long as none is set.
const Hexling::Core::IJsonSerializer& Serializer() {
    static const Hexling::Unity::VuUnityJsonSerializer fallback;
    const auto& installed = Hexling::Core::VuTextTools::jsonSerializer;
    return installed ? *installed : static_cast<const Hexling::Core::IJsonSerializer&>(fallback);
}

// Goes through text so that requests follow the same serializer as answers, while the queue still
// gets a JSON value. The record is read here, at queueing time; later changes to it do not reach
// the request.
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
    // A NextClaim of 0 gets no special treatment: it becomes the 1970 epoch in local time, so
    // listeners should look at CanClaim and the status before showing it.
    status.NextClaim = FromMilliseconds(answer.NextClaim).ToLocalTime();
    // EndDate 0 stands for no end date, and EndTime then fills in. With EndDate 0 and EndTime
    // 86400000, HaveEndDate is false and the result is one day after the epoch; with EndDate
    // 172800000 it is true and the result is two days after, whatever EndTime says.
    status.HaveEndDate = answer.EndDate != 0;
    status.EndTime = FromMilliseconds(status.HaveEndDate ? answer.EndDate : answer.EndTime);
    return status;
}

// The flags are copied without a test, so a refused claim also reaches listeners as a
// CalendarClaim; they must check Claimed before awarding Rewards. Status is not in the record
// because the event passes it separately.
CalendarClaim MakeCalendarClaim(const LRClaimResponse& answer) {
    CalendarClaim claim;
    claim.Claimed = answer.Claimed;
    claim.CalendarChanged = answer.CalendarChanged;
    claim.Expired = answer.Expired;
    claim.Rewards = answer.Rewards;
    claim.Appearance = answer.Appearance;
    claim.NextClaim = FromMilliseconds(answer.NextClaim).ToLocalTime();
    return claim;
}

namespace {
using Hexling::Server::PlayFabControl;
using Hexling::Server::SERVER_OP;
using Hexling::Server::ServerOperation;

struct QueuedCall {
    nlohmann::json request;
    ServerLoginRewards::FunctionCall call;
};

// Each operation passed to Enqueue must be listed here, or this client registers no handler for
// it. DebugMoveTime needs no entry of its own because it borrows SLR_GetCalendar.
constexpr SERVER_OP kCalendarOps[] = {SERVER_OP::SLR_Initialize, SERVER_OP::SLR_GetClaimableCalendars, SERVER_OP::SLR_GetAutoClaimableCalendars,
                                      SERVER_OP::SLR_GetCalendarList, SERVER_OP::SLR_GetCalendar, SERVER_OP::SLR_GetCalendarStatus,
                                      SERVER_OP::SLR_Claim, SERVER_OP::SLR_GetSchedule, SERVER_OP::SLR_KnownCalendars,
                                      SERVER_OP::SLR_KnwonSchedules};
}  // namespace

ServerLoginRewards::ServerLoginRewards(std::shared_ptr<VuPlayFabClient> client) : m_client(std::move(client)) {
    // The handlers capture `this`, so the client must stay at its address while they are
    // registered. An operation queued by an earlier client can be run by a newer one: it brings
    // its own FunctionCall, but uses the newer client's connection and timeoutSeconds.
    for (SERVER_OP op : kCalendarOps)
        m_handlers.push_back(PlayFabControl::RegisterHandler(op, [this](const ServerOperation& operation, PlayFabControl::Completion done) {
            Run(operation, std::move(done));
        }));
}

ServerLoginRewards::~ServerLoginRewards() = default;

void ServerLoginRewards::Enqueue(SERVER_OP op, nlohmann::json request, FunctionCall call) {
    ServerOperation operation(op, std::move(request));
    // Stored as a std::any, so FunctionCall must stay copyable, and Run must cast to exactly this
    // type to find it again.
    operation.var["call"] = std::move(call);
    PlayFabControl::Instance().Add(std::move(operation));
}

void ServerLoginRewards::Run(const ServerOperation& operation, PlayFabControl::Completion done) {
    const auto* request = operation.request<nlohmann::json>();
    const auto found = operation.var.find("call");
    const auto* call = found == operation.var.end() ? nullptr : std::any_cast<FunctionCall>(&found->second);
    // An operation of a calendar kind that was queued without a JSON request or without a "call"
    // entry is skipped with no event. `done` is still needed, or the queue would stop here.
    if (!request || !call) {
        done();
        return;
    }
    const std::string name = call->operationName;
    // The login is tested when the operation runs, not when it was queued, so a request made
    // before the login succeeds if the login is complete by its turn.
    auto client = m_client ? m_client : VuPlayFabClient::last();
    if (!client || !client->isLoggedIn()) {
        std::cerr << "ServerLoginRewards." << name << ": not logged in\n";
        done();
        VuEvents::DispatchEvent(REQUEST_FAILED, name, std::string("notLoggedIn"));
        return;
    }
    // Answers exactly once: the backend's answer, or the time-out, whichever comes first.
    auto answered = std::make_shared<bool>(false);
    // The callback copies what it needs and holds neither `this` nor `call`, which points into the
    // operation. A call under way can therefore still finish after this client is replaced.
    auto routine = client->ExecuteCloudScriptAsync(
        call->functionName, *request, true, [publish = call->publish, name, done, answered](const auto& result, const auto& error) {
            if (*answered) return;
            *answered = true;
            std::optional<std::string> failure;
            if (error) {
                std::cerr << "ServerLoginRewards." << name << ": " << error->GenerateErrorReport() << "\n";
                failure = "error";
            } else if (!result || result->Error || result->FunctionResult.is_null()) {
                // A null result counts as a failure even for a call that ignores its answer:
                // DebugMoveTime answered with null publishes "slr_requestFailed" with
                // "DebugMoveTime" and "noResult".
                failure = "noResult";
            } else {
                try {
                    // Reading and dispatching both happen inside the try, so a std::exception that
                    // escapes either one is logged and turned into "unreadable" instead of
                    // skipping `done` below.
                    publish(result->FunctionResult.dump());
                } catch (const std::exception& e) {
                    Hexling::Core::VuLogger::LogException(e);
                    failure = "unreadable";
                }
            }
            // On failure the queue is released before the event goes out, so a listener that
            // throws cannot hold it up.
            done();
            if (failure) VuEvents::DispatchEvent(REQUEST_FAILED, name, *failure);
        });
    // Everything comes in as a parameter and nothing is captured: the lambda object dies at the
    // end of this statement, while parameters are copied into the coroutine and live as long as it
    // does. Captures would dangle after the wait.
    auto watchdog = [](std::shared_ptr<bool> answered, std::string name, PlayFabControl::Completion done, float seconds) -> Engine::Routine {
        // The time runs from the moment this call starts, not from queueing. With 20 seconds, two
        // calls queued together that both stay unanswered fail after about 20 and 40 seconds.
        auto wait = Engine::WaitForSecondsRealtime(seconds);
        co_yield wait;
        if (*answered) co_return;
        *answered = true;
        Hexling::Core::VuLogger::LogErrorFormat("LiveOps", "[ServerLoginRewards] {0} got no answer in time; the next request goes on", name);
        done();
        VuEvents::DispatchEvent(REQUEST_FAILED, name, std::string("timeout"));
    }(answered, name, done, static_cast<float>(timeoutSeconds));
    // Without a runner neither the call nor the timer could proceed, so the operation is settled
    // here. Setting the flag first makes a callback that still arrives return at once.
    if (!Hexling::Unity::LiveOps::RunOnLoader(std::move(routine), "ServerLoginRewards.Call")) {
        *answered = true;
        done();
        VuEvents::DispatchEvent(REQUEST_FAILED, name, std::string("noRunner"));
        return;
    }
    Hexling::Unity::LiveOps::RunOnLoader(std::move(watchdog), "ServerLoginRewards.Watchdog");
}

void ServerLoginRewards::Initialize(std::optional<std::vector<std::string>> calendars) {
    LRInitializeRequest request;
    // No list and an empty list are the same to the backend: both send an empty Calendars.
    request.Calendars = calendars.value_or(std::vector<std::string>{});
    Enqueue(SERVER_OP::SLR_Initialize, Wire(request), {"Initialize", "LoginRewardsInitialize", [](const std::string& text) {
                auto answer = Read<LRIntializeResponse>(text);
                VuEvents::DispatchEvent("slr_initialized", answer.Status, answer.Calendars);
            }});
}

void ServerLoginRewards::GetClaimableCalendars() {
    Enqueue(SERVER_OP::SLR_GetClaimableCalendars, Wire(LRGetClaimableCalendarsRequest{}),
            {"GetClaimableCalendars", "LoginRewardsGetClaimableCalendars", [](const std::string& text) {
                 auto answer = Read<LRGetClaimableCalendarsResponse>(text);
                 VuEvents::DispatchEvent("slr_claimableCalendars", answer.Status, answer.Calendars);
             }});
}

void ServerLoginRewards::GetAutoClaimableCalendars() {
    if (!m_autoClaimMarker) m_autoClaimMarker.emplace(AUTO_CLAIM_INTERVAL_SECONDS);
    // A call held back here publishes nothing, neither an answer nor a failure, so a caller must
    // not wait for an event. After a request at 0 s, one at 100 s returns silently. The marker
    // belongs to this client, so a renewed client starts with a new one.
    if (!m_autoClaimMarker->ShouldUpdate()) return;
    Enqueue(SERVER_OP::SLR_GetAutoClaimableCalendars, Wire(LRGetAutoClaimableCalendarsRequest{}),
            {"GetAutoClaimableCalendars", "LoginRewardsGetAutoClaimableCalendars", [](const std::string& text) {
                 auto answer = Read<LRGetAutoClaimableCalendarsResponse>(text);
                 VuEvents::DispatchEvent("slr_autoClaimableCalendars", answer.Status, answer.Calendars);
             }});
}

void ServerLoginRewards::GetCalendarList() {
    Enqueue(SERVER_OP::SLR_GetCalendarList, Wire(LRGetCalendarListRequest{}),
            {"GetCalendarList", "LoginRewardsGetCalendarList", [](const std::string& text) {
                 auto answer = Read<LRGetCalendarListResponse>(text);
                 VuEvents::DispatchEvent("slr_got_calendarlist", answer.Status, answer.Calendars);
             }});
}

void ServerLoginRewards::GetCalendar(const std::string& calendar) {
    LRGetCalendarRequest request;
    request.Calendar = calendar;
    Enqueue(SERVER_OP::SLR_GetCalendar, Wire(request), {"GetCalendar", "LoginRewardsGetCalendar", [](const std::string& text) {
                auto answer = Read<LRGetCalendarResponse>(text);
                // Parameters are positional, with Status first as in the other answer events, so
                // changing their order or types here breaks the listeners.
                VuEvents::DispatchEvent("slr_got_calendar", answer.Status, answer.Day, answer.Calendar);
            }});
}

void ServerLoginRewards::GetCalendarStatus(const std::string& calendar) {
    LRGetCalendarStatusRequest request;
    request.Calendar = calendar;
    Enqueue(SERVER_OP::SLR_GetCalendarStatus, Wire(request), {"GetCalendarStatus", "LoginRewardsGetStatus", [](const std::string& text) {
                auto answer = Read<LRGetCalendarStatusResponse>(text);
                VuEvents::DispatchEvent("slr_calendarStatus", answer.Status, MakeCalendarStatus(answer));
            }});
}

void ServerLoginRewards::Claim(const std::string& calendar) {
    LRClaimRequest request;
    request.Calendar = calendar;
    Enqueue(SERVER_OP::SLR_Claim, Wire(request), {"Claim", "LoginRewardsClaim", [](const std::string& text) {
                auto answer = Read<LRClaimResponse>(text);
                VuEvents::DispatchEvent("slr_calendarClaimed", answer.Status, MakeCalendarClaim(answer));
            }});
}

void ServerLoginRewards::GetSchedule(const std::string& calendar) {
    LRGetScheduleRequest request;
    request.Calendar = calendar;
    // The cloud function names do not follow one pattern (compare "LoginRewardsGetStatus"), so
    // they cannot be derived from the method names and must match the backend letter by letter.
    Enqueue(SERVER_OP::SLR_GetSchedule, Wire(request), {"GetSchedule", "LoginRewardsCalendarScheduleGet", [](const std::string& text) {
                auto answer = Read<LRGetScheduleResponse>(text);
                VuEvents::DispatchEvent("slr_scheduleGet", answer.Status, answer.Active, answer.List);
            }});
}

void ServerLoginRewards::GetKnownCalendars() {
    Enqueue(SERVER_OP::SLR_KnownCalendars, Wire(LRGetKnownCalendarsRequest{}),
            {"GetKnownCalendars", "LoginRewardsKnownCalendars", [](const std::string& text) {
                 auto answer = Read<LRGetKnownCalendarsResponse>(text);
                 VuEvents::DispatchEvent("slr_knownCalendars", answer.Status, answer.Calendars);
             }});
}

void ServerLoginRewards::GetKnownSchedules() {
    Enqueue(SERVER_OP::SLR_KnwonSchedules, Wire(LRGetKnownSchedulesRequest{}),
            {"GetKnownSchedules", "LoginRewardsKnownSchedules", [](const std::string& text) {
                 auto answer = Read<LRGetKnownSchedulesResponse>(text);
                 VuEvents::DispatchEvent("slr_knownSchedules", answer.Status, answer.Schedules);
             }});
}

// Development builds only; the backend also refuses it for accounts outside "Developer".
void ServerLoginRewards::DebugMoveTime(const std::string& calendar, std::int32_t startTime, std::int32_t lasClaimTime) {
    // Returns before anything is queued, so no event follows in a production build.
    if (Hexling::Core::HexlingConstants::isProductionBuild) {
        Hexling::Core::VuLogger::LogWarning("LiveOps", "[ServerLoginRewards] DebugMoveTime is for development builds only");
        return;
    }
    DebugMoveTimeRequest request;
    request.Calendar = calendar;
    request.StartDate = startTime;
    request.LastClaimTime = lasClaimTime;
    // The operation kind only selects the handler; the function that runs is the one named in the
    // call. Success is silent, since the reader is empty, while failures are published under
    // "DebugMoveTime".
    Enqueue(SERVER_OP::SLR_GetCalendar, Wire(request), {"DebugMoveTime", "DebugMoveTime", [](const std::string&) {}});
}

}  // namespace Zeph

namespace Zeph {

void ServerLoginRewardsProvider::RenewAndInitialize() {
    // The old client is destroyed before the new one registers its handlers. Assigning alone would
    // build the new client first and have both sets of subscriptions alive at once. Pointers taken
    // from current() are invalid from here on.
    m_current.reset();
    m_current = std::make_unique<ServerLoginRewards>();
    m_current->Initialize();
}

}  // namespace Zeph
