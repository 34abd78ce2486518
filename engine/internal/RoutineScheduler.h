#pragma once

// Internal to the engine: runs started routines and resumes them at the
// frame stage their wait names.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/frame/Routine.h"

namespace Engine {

class Behaviour;
class Runtime;

class RoutineScheduler {
public:
    explicit RoutineScheduler(Runtime& runtime) : m_runtime(runtime) {}
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineHandle Start(Routine routine, std::string name, Behaviour* owner);   // runs it to its first wait
    void Stop(const RoutineHandle& handle);
    void StopAllOf(Behaviour& owner);
    void StopAll();

    void ResumeFixedStep();
    void ResumeFrame();
    void ResumeEndOfFrame();

    int liveCount() const;

private:
    enum class Wait : std::uint8_t { None, NextFrame, Seconds, Realtime, FixedStep, EndOfFrame, Until, While, Routine, Async };
    struct Entry {
        Routine routine;
        std::shared_ptr<detail::RoutineControl> control;
        bool hasOwner = false;
        std::uint32_t ownerSlot = 0;
        std::uint32_t ownerGeneration = 0;
        Wait wait = Wait::None;
        double until = 0.0;
        const std::function<bool()>* predicate = nullptr;   // points into the routine's current yield
        std::shared_ptr<AsyncOperation> operation;
        std::shared_ptr<detail::RoutineControl> waitingOn;
        std::shared_ptr<detail::RoutineControl> nestedChild;
        int yieldFrame = 0;
        std::int64_t yieldFixedStep = 0;
        int yieldStage = 0;
        bool running = false;
        bool stopRequested = false;
        bool finished = false;
    };
    enum class Stage { Fixed, Frame, EndOfFrame };

    void Walk(Stage stage);
    bool Ready(Entry& e, Stage stage);
    void Resume(Entry& e);
    bool ApplyYield(Entry& e);            // false: continue at once
    void StopEntry(Entry& e);
    void Finish(Entry& e);
    Behaviour* Owner(const Entry& e, bool allowDestroyed) const;
    void Compact();                        // drops finished records, keeping some for reuse
    std::unique_ptr<Entry> NewEntry();     // a kept record when there is one

    Runtime& m_runtime;
    std::vector<std::unique_ptr<Entry>> m_entries;
    std::vector<std::unique_ptr<Entry>> m_spareEntries;   // finished records, emptied, for the next starts
    int m_depth = 0;
    bool m_dirty = false;
    std::uint64_t m_nextId = 1;
};

} // namespace Engine
