// The server operation queue: handler registry, the live instance, Add and Execute, the
// per-frame pump with its time-out, and the one-off account transfer.
#include "pvp/operations/PlayFabControl.h"

#include <deque>
#include <exception>
#include <map>

#include "backend/client/VuPlayFabClient.h"
#include "core/base/VuLogger.h"
#include "engine/frame/Time.h"
#include "engine/object/Ref.h"
#include "engine/scene/SceneObject.h"
#include "pvp/operations/ServerJson.h"

namespace Hexling::Server {

using Hexling::Core::VuLogger;

namespace {

constexpr const char* kCategory = "PlayFab";

struct HandlerEntry {
    std::uint64_t id = 0;
    PlayFabControl::Handler handler;
};

// Never destroyed: handlers' tokens may end during static destruction (a ranking held by a
// static owner in another library), after a destroyed table would already be gone.
std::map<SERVER_OP, std::vector<HandlerEntry>>& HandlerTable() {
    static auto* table = new std::map<SERVER_OP, std::vector<HandlerEntry>>();
    return *table;
}

// The latest registration for an operation wins, and when it ends the one before it serves again.
// The pointer leads into the table's vector and may dangle after any registration or removal, so
// it must not be kept across a handler call.
const PlayFabControl::Handler* FindHandler(SERVER_OP op) {
    auto& table = HandlerTable();
    const auto it = table.find(op);
    if (it == table.end() || it->second.empty()) return nullptr;
    return &it->second.back().handler;
}

Engine::Ref<PlayFabControl>& LiveInstance() {
    static Engine::Ref<PlayFabControl> instance;
    return instance;
}

}  // namespace

// Shared between the control, its pump and the completions handed to handlers, which lock it on
// use and so may outlive the control. Together isWaiting and ticket identify the one call whose
// answer still counts.
struct QueueState {
    std::deque<ServerOperation> stack;
    bool isWaiting = false;
    std::uint64_t ticket = 0;         // of the call in flight
    SERVER_OP running = SERVER_OP::SLR_Initialize;
    float startedAt = 0.0f;           // real time the call in flight started
};

// ---- Completion --------------------------------------------------------------

void PlayFabControl::Completion::operator()() const {
    // Frees the queue only for the call in flight, so repeated or late answers do nothing. If call
    // 7 times out, the ticket moves to 8 and the next call runs as 9; an answer carrying 7 no
    // longer matches. The next operation is started by the pump, not here.
    if (const auto state = m_state.lock(); state && state->isWaiting && state->ticket == m_ticket) state->isWaiting = false;
}

bool PlayFabControl::Completion::isCurrent() const {
    const auto state = m_state.lock();
    return state && state->isWaiting && state->ticket == m_ticket;
}

// ---- instance and handlers ---------------------------------------------------

PlayFabControl::PlayFabControl() : m_state(std::make_shared<QueueState>()) {}

PlayFabControl::~PlayFabControl() = default;

PlayFabControl& PlayFabControl::Instance() {
    if (auto* live = LiveInstance().Get()) return *live;
    auto* object = Engine::SceneObject::Create("PlayFabControl");
    auto* control = object->AddComponent<PlayFabControl>();
    return *control;
}

bool PlayFabControl::Initialized() { return Instance().bInitialized; }

bool PlayFabControl::HasLiveInstance() { return LiveInstance().Get() != nullptr; }

void PlayFabControl::Awake() {
    Engine::Behaviour::Awake();
    // A second control destroys its own object and returns before claiming the slot, so the first
    // one keeps its queue.
    if (auto* live = LiveInstance().Get(); live && live != this) {
        Engine::Object::Destroy(sceneObject());
        return;
    }
    LiveInstance() = Engine::Ref<PlayFabControl>(this);
    bInitialized = true;
    Engine::Object::DontDestroyOnLoad(sceneObject());
}

void PlayFabControl::OnDestroy() {
    // A duplicate turned away in Awake can also end here, so the slot is cleared only when it
    // holds this very control.
    if (LiveInstance().GetIncludingDestroyed() == this) LiveInstance().Reset();
    m_state->isWaiting = false;   // late answers of this instance's calls change nothing
    ++m_state->ticket;
    Engine::Behaviour::OnDestroy();
}

Engine::Subscription PlayFabControl::RegisterHandler(SERVER_OP op, Handler handler) {
    static std::uint64_t nextId = 0;
    const std::uint64_t id = ++nextId;
    HandlerTable()[op].push_back({id, std::move(handler)});
    // The token remembers an id, not a position, because other registrations and removals shift
    // the entries.
    return Engine::Subscription([op, id] {
        auto& entries = HandlerTable()[op];
        std::erase_if(entries, [id](const HandlerEntry& entry) { return entry.id == id; });
    });
}

bool PlayFabControl::HasHandler(SERVER_OP op) { return FindHandler(op) != nullptr; }

// ---- the queue ---------------------------------------------------------------

bool PlayFabControl::isWaiting() const { return m_state->isWaiting; }

std::size_t PlayFabControl::waitingCount() const { return m_state->stack.size(); }

bool PlayFabControl::Add(ServerOperation op) {
    if (!HasHandler(op.operation)) {
        VuLogger::LogErrorFormat(kCategory, "[PlayFabControl] Refused operation {0}: no handler serves it", static_cast<int>(op.operation));
        return false;
    }
    m_state->stack.push_back(std::move(op));
    // Starts at once only when the queue is idle. If the pump is running, it picks the operation
    // up on a later frame, which keeps operations in the order they were added.
    if (!m_pfc.isRunning() && !m_state->isWaiting) Execute();
    return true;
}

bool PlayFabControl::RemoveInstances(SERVER_OP op) {
    auto& stack = m_state->stack;
    for (auto it = stack.rbegin(); it != stack.rend();) {
        // Erasing through a reverse iterator needs the forward position of the same element, which
        // is next(it).base(). Removing B from A, B, C returns the position of C, and the reverse
        // iterator made from it continues at A. The operation in flight has already left the stack
        // and is not affected.
        if (it->operation == op) it = std::make_reverse_iterator(stack.erase(std::next(it).base()));
        else ++it;
    }
    return false;
}

// Needs a non-empty stack: Add has just pushed, and the pump checks first. The waiting flag, start
// time and ticket are all set before the handler runs, because it may call its completion before
// returning.
void PlayFabControl::Execute() {
    auto& state = *m_state;
    state.isWaiting = true;
    ServerOperation op = std::move(state.stack.front());
    state.stack.pop_front();
    state.running = op.operation;
    state.startedAt = Engine::Time::realtimeSinceStartup();
    const Completion done(m_state, ++state.ticket);
    // The handler may have ended between Add and now; the operation then ends like a failed call.
    if (const Handler* handler = FindHandler(op.operation)) {
        const Handler call = *handler;   // a handler may unregister itself while it runs
        try {
            call(op, done);
        } catch (const std::exception& failure) {
            VuLogger::LogException(failure);
            // A handler that throws counts as answered, otherwise the queue would stand still
            // until the time-out. If it had already completed, this second call has no effect.
            done();
        }
    } else {
        VuLogger::LogErrorFormat(kCategory, "[PlayFabControl] No handler for operation {0}", static_cast<int>(op.operation));
        done();
    }
    // Even when the handler finished immediately, the pump starts and takes the next operation a
    // frame later. When the pump itself called Execute, it is still running and no second one is
    // started.
    if (!m_pfc.isRunning()) m_pfc = StartCoroutine(UpdatePFC(), "UpdatePFC");
}

Engine::Routine PlayFabControl::UpdatePFC() {
    // This copy of the pointer keeps the queue state alive as long as the coroutine's frame
    // exists.
    const auto state = m_state;
    for (;;) {
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
        if (state->isWaiting) {
            if (Engine::Time::realtimeSinceStartup() - state->startedAt < operationTimeoutSeconds) continue;
            VuLogger::LogWarningFormat(kCategory, "[PlayFabControl] Operation {0} did not answer within {1} seconds; going on with the next",
                                       static_cast<int>(state->running), operationTimeoutSeconds);
            state->isWaiting = false;
            ++state->ticket;   // its late answer no longer touches the queue
        }
        if (state->stack.empty()) {
            m_pfc = {};   // ends only the pump; a transfer running on this object goes on
            co_return;
        }
        Execute();
    }
}

// ---- account transfer --------------------------------------------------------

Engine::Routine PlayFabControl::TransferData(std::string fromPlayfabID, std::function<void(TransferDataCode)> callback) {
    // Starts as a failure, so a missing login, an error, an empty result or an unreadable one all
    // report Failed_PlayFabError. The code is shared because the answer's lambda may outlive this
    // coroutine.
    auto code = std::make_shared<TransferDataCode>(TransferDataCode::Failed_PlayFabError);
    const auto client = Hexling::Unity::VuPlayFabClient::last();
    if (client && client->isLoggedIn()) {
        Engine::Routine call = client->ExecuteCloudScriptAsync(
            "Transfer", ToJson(TransferDataRequest{std::move(fromPlayfabID)}), true, [code](const auto& result, const auto& error) {
                if (error || !result || result->FunctionResult.is_null()) return;
                TransferDataResponse response;
                if (ReadResult(result->FunctionResult, response)) *code = response.Code;
            });
        // Waits for the call to end, so that the code is read only after the answer had its chance
        // to set it.
        co_yield std::move(call);
    }
    if (callback) callback(*code);
}

}  // namespace Hexling::Server
