#pragma once
// PlayFabControl: the queue through which the game's own cloud-function calls run one at a
// time, first in first out. Clients (the PvP ranking, the advert-watch control, the
// login-reward calendars) register one handler per operation code; an operation added to an
// idle queue starts inside Add, later ones wait until the running call completes.
//
// A handler builds and issues its backend call and returns without waiting; it must call the
// `Completion` it was given once the call has answered or failed (calling it more than once,
// or after the queue gave up on the call, does nothing). A call that does not complete within
// `operationTimeoutSeconds` of real time is abandoned with a logged warning and the queue goes
// on, so one lost answer never stalls every later operation. A code with no registered
// handler is refused by Add.
//
// One live instance on a scene object named "PlayFabControl" that survives scene loads;
// handlers are registered process-wide and outlive instances. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/json/JsonRecord.h"
#include "engine/frame/Routine.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Signal.h"
#include "pvp/operations/ServerOperation.h"

namespace Hexling::Server {

class PlayFabControl : public Engine::Behaviour {
public:
    // Ends one queued call; copyable; only the first call counts.
    class Completion {
    public:
        Completion() = default;
        void operator()() const;
        bool isCurrent() const;                                     // the queue still waits for this call

    private:
        friend class PlayFabControl;
        Completion(std::weak_ptr<struct QueueState> state, std::uint64_t ticket) : m_state(std::move(state)), m_ticket(ticket) {}
        std::weak_ptr<struct QueueState> m_state;
        std::uint64_t m_ticket = 0;
    };
    using Handler = std::function<void(const ServerOperation& op, Completion done)>;

    enum class TransferDataCode : std::int32_t {
        Succeeded = 2,
        Succeeded_Stats_Only = 1,
        Failed_BadRequest = 0,
        Failed_ReadingStats = -1,
        Failed_WritingStats = -2,
        Failed_ReadingData = -3,
        Failed_WritingData = -4,
        Failed_PlayFabError = -5,
    };
    struct TransferDataRequest {
        std::string FromID;
    };
    struct TransferDataResponse {
        TransferDataCode Code = TransferDataCode::Failed_PlayFabError;
    };

    PlayFabControl();
    ~PlayFabControl() override;

    static PlayFabControl& Instance();                                // the live instance; creates it when there is none
    static bool Initialized();                                        // Instance() has answered
    static bool HasLiveInstance();                                    // a live instance exists (creates nothing)

    // Serves every later operation of this code until the token ends; a newer handler of the
    // same code hides the older one while it lives.
    [[nodiscard]] static Engine::Subscription RegisterHandler(SERVER_OP op, Handler handler);
    static bool HasHandler(SERVER_OP op);

    bool Add(ServerOperation op);                                     // queues it; false (and logged) when no handler serves its code
    bool RemoveInstances(SERVER_OP op);                               // drops waiting operations of the code; never the running one; false
    Engine::Routine TransferData(std::string fromPlayfabID, std::function<void(TransferDataCode)> callback);   // "Transfer", outside the queue

    bool isWaiting() const;                                           // a call is in flight
    bool isPumping() const { return m_pfc.IsValid(); }
    std::size_t waitingCount() const;                                 // operations not yet started
    float operationTimeoutSeconds = 30.0f;                            // real seconds one call may take

    bool bInitialized = false;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Execute();
    Engine::Routine UpdatePFC();

    std::shared_ptr<QueueState> m_state;
    Engine::RoutineHandle m_pfc;
};

ZEPH_JSON_RECORD(PlayFabControl::TransferDataRequest, FromID)
ZEPH_JSON_RECORD(PlayFabControl::TransferDataResponse, Code)

}  // namespace Hexling::Server
