#pragma once
// ServerLoginRewards: the game's client of the backend's login-reward calendars.
//
// Every request becomes one operation on the calendar queue, which runs one backend call at
// a time; when the queue reaches it, the matching queue-side operation runs one cloud
// function and publishes the answer as an "slr_" event with positional parameters. It keeps
// no calendar data and grants nothing: the listener of "slr_calendarClaimed" awards the
// claim. A failed call, an unreadable answer or a call that gets no answer in time
// publishes "slr_requestFailed" (operation name, reason) instead, so no listener waits for
// ever. Debug time moves go through the queue like every other call. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/client/VuPlayFabClient.h"
#include "liveops/calendar/LoginRewardsQueue.h"
#include "liveops/calendar/ServerLoginRewardsRecords.h"

namespace Zeph {

// The calendar operations, in the values of the server operation queue.
enum class LoginRewardsOp : std::int32_t {
    SLR_Initialize = 0, SLR_GetClaimableCalendars = 1, SLR_GetAutoClaimableCalendars = 2, SLR_GetCalendarList = 3,
    SLR_GetCalendar = 4, SLR_GetCalendarStatus = 5, SLR_Claim = 6, SLR_GetSchedule = 7, SLR_KnownCalendars = 8,
    SLR_KnwonSchedules = 9, SLR_DebugMoveTime = 100,
};

class ServerLoginRewards {
public:
    static constexpr const char* REQUEST_FAILED = "slr_requestFailed";
    static constexpr double AUTO_CLAIM_INTERVAL_SECONDS = 210.0;

    // The client to call through; none: VuPlayFabClient::last() when the call runs.
    explicit ServerLoginRewards(std::shared_ptr<Hexling::Unity::VuPlayFabClient> client = nullptr);

    void Initialize(std::optional<std::vector<std::string>> calendars = std::nullopt);   // an empty list when none
    void GetClaimableCalendars();
    void GetAutoClaimableCalendars();                    // at most once per 210 s
    void GetCalendarList();
    void GetCalendar(const std::string& calendar);
    void GetCalendarStatus(const std::string& calendar);
    void Claim(const std::string& calendar);
    void GetSchedule(const std::string& calendar);
    void GetKnownCalendars();
    void GetKnownSchedules();
    void DebugMoveTime(const std::string& calendar, std::int32_t startTime, std::int32_t lasClaimTime);   // developers only

    LoginRewardsQueue& queue() { return *m_queue; }

private:
    struct FunctionCall {
        const char* operationName;
        const char* functionName;
        std::function<void(const std::string& answerText)> publish;   // reads the answer and dispatches; throws on bad text
    };
    // The one place the calendar calls reach the server operation queue.
    void Enqueue(LoginRewardsOp op, nlohmann::json request, FunctionCall call);
    void Run(const nlohmann::json& request, const FunctionCall& call, LoginRewardsQueue::IsCurrent isCurrent, LoginRewardsQueue::Done done);

    std::shared_ptr<Hexling::Unity::VuPlayFabClient> m_client;
    std::shared_ptr<LoginRewardsQueue> m_queue = std::make_shared<LoginRewardsQueue>();
    std::optional<Hexling::Core::DateTime> m_autoClaimMarker;   // wall-clock time of the last queued auto-claim request
};

}  // namespace Zeph
