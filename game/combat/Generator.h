#pragma once

// Lazy sequences for the combat engine.
//
// A battle's phases are streams of combat events that are produced one at a time, only when
// the event runner asks for the next one, so that every later step sees the effects of the
// events before it. `Generator<T>` is a C++20 coroutine that yields values of T on demand;
// it is also a plain enumerator (`MoveNext()`, `Current()`), which is how the runner walks it.
//
// Coroutine frames are recycled through a small per-thread pool of size classes, so a battle
// that builds thousands of short streams does not go to the heap for each of them.
//
// Trap: a generator is single-pass. Copying is not allowed; move it, or build a new one from
// the function that made it (every call of such a function starts from its beginning).

#include <coroutine>
#include <cstddef>
#include <exception>
#include <optional>
#include <utility>

namespace Zeph {

// Recycles coroutine frames by size class (64-byte steps up to 8 KiB); main thread use,
// one pool per thread.
class CoroutineFramePool {
public:
    static void* Allocate(std::size_t size);        // a block of at least size bytes
    static void  Free(void* block, std::size_t size); // gives a block back to its class
    static std::size_t liveFrames();                // frames handed out and not yet freed
};

template <typename T>
class Generator {
public:
    struct promise_type {
        std::optional<T> value;
        std::exception_ptr error;

        Generator get_return_object() { return Generator(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        template <typename U>
        std::suspend_always yield_value(U&& v) {
            value.emplace(std::forward<U>(v));
            return {};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        static void* operator new(std::size_t size) { return CoroutineFramePool::Allocate(size); }
        static void operator delete(void* block, std::size_t size) { CoroutineFramePool::Free(block, size); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Generator() = default;
    Generator(Generator&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Generator& operator=(Generator&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Generator(const Generator&) = delete;
    Generator& operator=(const Generator&) = delete;
    ~Generator() { Reset(); }

    // Runs the sequence up to its next value; false once it has ended. An exception thrown
    // inside the sequence ends it and is rethrown here.
    bool MoveNext() {
        if (!m_handle || m_handle.done()) return false;
        m_handle.promise().value.reset();
        m_handle.resume();
        if (m_handle.promise().error) {
            auto error = std::exchange(m_handle.promise().error, nullptr);
            std::rethrow_exception(error);
        }
        return !m_handle.done();
    }

    // The value of the latest successful MoveNext.
    T& Current() { return *m_handle.promise().value; }

    bool valid() const { return static_cast<bool>(m_handle); }
    void Reset() {
        if (m_handle) {
            m_handle.destroy();
            m_handle = {};
        }
    }

    // Range-for support: `for (auto& v : gen)` walks the remaining values.
    struct Sentinel {};
    struct Iterator {
        Generator* owner;
        bool done;
        T& operator*() const { return owner->Current(); }
        Iterator& operator++() {
            done = !owner->MoveNext();
            return *this;
        }
        bool operator==(Sentinel) const { return done; }
    };
    Iterator begin() { return Iterator{this, !MoveNext()}; }
    Sentinel end() { return {}; }

private:
    explicit Generator(Handle h) : m_handle(h) {}
    Handle m_handle{};
};

}  // namespace Zeph
