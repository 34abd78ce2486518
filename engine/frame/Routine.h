#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/frame/AsyncOperation.h"

namespace Engine {

class Routine;
namespace detail { struct RoutineControl; }

// Handle to a started routine: ask whether it still runs, stop it through its
// behaviour, or yield it from another routine to wait for its end.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<detail::RoutineControl> control) : m_control(std::move(control)) {}

    bool isRunning() const;                   // false once it ended, threw or was stopped
    bool IsValid() const { return static_cast<bool>(m_control); }
    const std::string& name() const;
    explicit operator bool() const { return IsValid(); }
    const std::shared_ptr<detail::RoutineControl>& control() const { return m_control; }
    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) { return a.m_control == b.m_control; }

private:
    std::shared_ptr<detail::RoutineControl> m_control;
};

// --- What a routine may yield ----------------------------------------------

struct WaitForNextFrame {};                                            // also: co_yield nullptr
struct WaitForSeconds { float seconds = 0.0f; explicit WaitForSeconds(float s) : seconds(s) {} };                  // scaled time
struct WaitForSecondsRealtime { float seconds = 0.0f; explicit WaitForSecondsRealtime(float s) : seconds(s) {} };  // unscaled time
struct WaitForFixedUpdate {};                                          // after the next fixed step's callbacks
struct WaitForEndOfFrame {};                                           // after late callbacks and scene progress, before destruction
struct WaitUntil { std::function<bool()> predicate; explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {} };
struct WaitWhile { std::function<bool()> predicate; explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {} };

// One yielded value. Copyable, so a routine stepping another one can pass on
// exactly what that one yielded: co_yield inner.Current();
class YieldInstruction {
public:
    enum class Kind {
        NextFrame,        // resume in the next frame's routine stage
        Seconds,          // scaled seconds
        RealtimeSeconds,  // unscaled seconds
        FixedStep,        // after the next fixed step
        EndOfFrame,       // end of this frame (or the next, when yielded at the end of a frame)
        Until,            // resume once predicate() is true (checked each frame)
        While,            // resume once predicate() is false
        Routine,          // start this nested routine on the same owner and wait for its end
        Handle,           // wait for a started routine to end
        Async,            // wait for an async operation to be done
    };

    YieldInstruction() = default;
    YieldInstruction(std::nullptr_t) {}
    YieldInstruction(WaitForNextFrame) {}
    YieldInstruction(WaitForSeconds w) : m_kind(Kind::Seconds), m_seconds(w.seconds) {}
    YieldInstruction(WaitForSecondsRealtime w) : m_kind(Kind::RealtimeSeconds), m_seconds(w.seconds) {}
    YieldInstruction(WaitForFixedUpdate) : m_kind(Kind::FixedStep) {}
    YieldInstruction(WaitForEndOfFrame) : m_kind(Kind::EndOfFrame) {}
    YieldInstruction(WaitUntil w) : m_kind(Kind::Until), m_predicate(std::move(w.predicate)) {}
    YieldInstruction(WaitWhile w) : m_kind(Kind::While), m_predicate(std::move(w.predicate)) {}
    YieldInstruction(Routine&& nested);
    YieldInstruction(RoutineHandle handle) : m_kind(Kind::Handle), m_handle(std::move(handle)) {}
    template <class Op, class = std::enable_if_t<std::is_base_of_v<AsyncOperation, Op>>>
    YieldInstruction(std::shared_ptr<Op> operation) : m_kind(Kind::Async), m_operation(std::move(operation)) {}

    Kind kind() const { return m_kind; }
    float seconds() const { return m_seconds; }
    const std::function<bool()>& predicate() const { return m_predicate; }
    const std::shared_ptr<Routine>& nested() const { return m_nested; }
    const RoutineHandle& handle() const { return m_handle; }
    const std::shared_ptr<AsyncOperation>& operation() const { return m_operation; }

private:
    Kind m_kind = Kind::NextFrame;
    float m_seconds = 0.0f;
    std::function<bool()> m_predicate;
    std::shared_ptr<Routine> m_nested;
    RoutineHandle m_handle;
    std::shared_ptr<AsyncOperation> m_operation;
};

// A resumable routine: a C++20 coroutine that co_yields YieldInstructions
// (co_yield nullptr; co_yield WaitForSeconds(1); co_yield OtherRoutine();
// co_yield operation;) and ends with co_return or by falling off the end.
//
// It is also a plain enumerator: MoveNext() runs it to its next yield and
// answers whether it yielded (false once it has ended); Current() is what it
// yielded. An exception thrown in the body comes out of MoveNext. Nothing runs
// until the first MoveNext. Behaviour::StartCoroutine hands it to the engine,
// which runs it at once to its first wait, then resumes it each frame.
class Routine {
public:
    struct promise_type {
        YieldInstruction current;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        template <class T>
        std::suspend_always yield_value(T&& value) {
            current = YieldInstruction(std::forward<T>(value));
            return {};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept
        : m_handle(std::exchange(other.m_handle, nullptr)), m_name(std::move(other.m_name)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, nullptr);
            m_name = std::move(other.m_name);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool MoveNext();                                         // step once; false when it has ended; rethrows the body's exception
    const YieldInstruction& Current() const;                 // the latest yield (NextFrame before the first step)
    bool done() const { return !m_handle || m_handle.done(); }
    bool IsValid() const { return static_cast<bool>(m_handle); }
    void Reset();                                            // destroy the coroutine (its locals) now

    const std::string& name() const { return m_name; }       // shown in logs
    void SetName(std::string name) { m_name = std::move(name); }
    Routine&& Named(std::string name) && { m_name = std::move(name); return std::move(*this); }

private:
    explicit Routine(std::coroutine_handle<promise_type> handle) : m_handle(handle) {}
    std::coroutine_handle<promise_type> m_handle;
    std::string m_name;
};

inline YieldInstruction::YieldInstruction(Routine&& nested)
    : m_kind(Kind::Routine), m_nested(std::make_shared<Routine>(std::move(nested))) {}

namespace detail {

// Shared state of one started routine, held by its handles and the scheduler.
struct RoutineControl {
    std::string name;
    bool running = true;
    void* entry = nullptr;                                    // the scheduler's record while it runs
    std::vector<std::weak_ptr<RoutineControl>> waiters;      // routines waiting for this one to end
};

} // namespace detail

inline bool RoutineHandle::isRunning() const { return m_control && m_control->running; }
inline const std::string& RoutineHandle::name() const {
    static const std::string empty;
    return m_control ? m_control->name : empty;
}

} // namespace Engine
