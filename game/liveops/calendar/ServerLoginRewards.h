#pragma once
// ServerLoginRewards: the game's client of the backend's login-reward calendars.
//
// Every request becomes one operation on the server operation queue (`PlayFabControl`),
// which runs one backend call at a time; when the queue reaches it, this client's handler
// runs one cloud function and publishes the answer as an "slr_" event with positional
// parameters. It keeps no calendar data and grants nothing: the listener of
// "slr_calendarClaimed" awards the claim. A failed call, an unreadable answer or a call
// without an answer within `timeoutSeconds` publishes "slr_requestFailed" (operation
// name, reason) instead, so no listener waits for ever, and a late answer is dropped.
// Debug time moves (development builds only) go through the queue like every other call.
// The newest client serves the queue's calendar operations. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/client/VuPlayFabClient.h"
#include "engine/object/Signal.h"
#include "liveops/calendar/ServerLoginRewardsRecords.h"
#include "pvp/ranking/PvpSeams.h"
#include "pvp/operations/PlayFabControl.h"
#include "pvp/operations/ServerUpdateMarker.h"

namespace Zeph {

class ServerLoginRewards {
public:
    static constexpr const char* REQUEST_FAILED = "slr_requestFailed";
    static constexpr double AUTO_CLAIM_INTERVAL_SECONDS = 210.0;

    // The client to call through; none: VuPlayFabClient::last() when the call runs.
    explicit ServerLoginRewards(std::shared_ptr<Hexling::Unity::VuPlayFabClient> client = nullptr);
    ~ServerLoginRewards();

    double timeoutSeconds = 20.0;                        // real seconds before a call counts as unanswered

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

    struct FunctionCall {
        const char* operationName;
        const char* functionName;
        std::function<void(const std::string& answerText)> publish;   // reads the answer and dispatches; throws on bad text
    };

private:
    // The one place the calendar calls reach the server operation queue.
    void Enqueue(Hexling::Server::SERVER_OP op, nlohmann::json request, FunctionCall call);
    void Run(const Hexling::Server::ServerOperation& operation, Hexling::Server::PlayFabControl::Completion done);

    std::shared_ptr<Hexling::Unity::VuPlayFabClient> m_client;
    std::optional<Hexling::Server::ServerUpdateMarker> m_autoClaimMarker;
    std::vector<Engine::Subscription> m_handlers;
};

// Fills the ranking client's calendar seam: a fresh calendar client, initialized with no list.
class ServerLoginRewardsProvider : public IPvpLoginRewards {
public:
    void RenewAndInitialize() override;
    ServerLoginRewards* current() const { return m_current.get(); }

private:
    std::unique_ptr<ServerLoginRewards> m_current;
};

}  // namespace Zeph
