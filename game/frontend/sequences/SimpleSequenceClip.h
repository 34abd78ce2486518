#pragma once
// SimpleSequenceClip: one step of a simple sequence. It waits for its requirement conditions
// (Waiting → Ready), is started by its controller (Running), shows a popup or waits a time,
// and ends (Completed). An exclusion condition that holds while it waits cancels it. Its three
// condition lists are built at the first of Initialize, SetClipAsPrimary and StartClip whose
// moment reaches the list's init time. A clip whose record has no requirement list counts as
// having an empty one, so it becomes Ready as soon as it is primary. A Cancelled clip that
// becomes primary checks its conditions again, so it can still become Ready. Clip tasks run on
// the module loader's object. Trap: readiness events re-enter the controller, which may
// dispose the clip inside the call; state is re-read after every event. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/ListenerList.h"
#include "core/base/VuLogger.h"
#include "core/events/EventParam.h"
#include "engine/frame/Routine.h"
#include "frontend/sequences/SequenceTypes.h"
#include "rules/conditions/VuActionListener.h"
#include "ui/manager/VuUIHandle.h"

namespace Pemble::Unity::Experimental {

class SimpleSequenceClip {
public:
    enum class State : std::int32_t { Waiting = 0, Ready = 1, Running = 2, Completed = 3, Cancelled = 4, Disposed = 5 };
    using ListenerList = std::vector<std::unique_ptr<Pemble::Core::VuActionListener>>;
    using ClipFactory = std::function<std::unique_ptr<SimpleSequenceClip>()>;

    SimpleSequenceClipInit init;
    State state = State::Waiting;
    std::unique_ptr<ListenerList> requirementActionListeners;
    std::unique_ptr<ListenerList> exclusionActionListeners;
    std::unique_ptr<ListenerList> finishRequirementActionListeners;
    std::vector<std::function<void()>> onClipReady, onClipCancelled, onClipFinished;

    virtual ~SimpleSequenceClip();

    virtual void Initialize();                       // conditions due Immediately
    virtual void Terminate();                        // Disposed; every condition disposed
    virtual void StartClip();                        // only from Ready
    virtual void EndClip();                          // only from Running
    void SetClipAsPrimary();                         // conditions due WhenPrimary

    bool hasAlternateFinishConditions() const;
    bool areAlternateFinishConditionsMet() const;
    template <class T>
    T GetMetaData(const std::string& key, T fallback) const;

    static std::unique_ptr<SimpleSequenceClip> CreateClip(const std::string& name);   // none for an unknown name
    static void RegisterClipType(const std::string& simpleName, ClipFactory factory);
    static const char* ToString(State state);

protected:
    void CreateActionListeners(SimpleSequenceClipInit::ListenerInitTime time);
    void CheckReadiness();
    static void Raise(const std::vector<std::function<void()>>& handlers);
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);   // read by callbacks that may outlive the clip
    ListenerList m_disposedListeners;                               // freed with the clip, never inside their own events
};

// Waits "duration" seconds of scaled time (at least one frame), then ends.
class TimeSequenceClip final : public SimpleSequenceClip {
public:
    static constexpr const char* ARG_DURATION = "duration";
    float durationInSeconds = 0.0f;

    void StartClip() override;
    void Terminate() override;

private:
    Engine::Routine Wait();
    Engine::RoutineHandle m_task;
};

// Shows the popup named by "prototype" with the clip's metadata (and the clip under "clip") as
// arguments, and ends when the popup is hidden or gone; a popup that cannot be requested, or
// whose handle turns Invalid while the clip waits, ends the clip at once.
class UISequenceClip final : public SimpleSequenceClip {
public:
    static constexpr const char* ARG_CLIP = "clip";

    void StartClip() override;
    void Terminate() override;
    const Pemble::Unity::UI::VuUIHandlePtr& popupHandle() const { return m_handle; }

private:
    Engine::Routine PopupTask();
    Engine::RoutineHandle m_task;
    Pemble::Unity::UI::VuUIHandlePtr m_handle;
    bool m_requestFailed = false;
};

template <class T>
T SimpleSequenceClip::GetMetaData(const std::string& key, T fallback) const {
    const auto it = init.metadata.find(key);
    if (it == init.metadata.end()) return fallback;
    Hexling::Core::EventParam value(it->second);
    T out{};
    std::string error;
    if (value.TryGet(out, error)) return out;
    Hexling::Core::VuLogger::LogError("Sequence", "[SimpleSequenceClip] The metadata \"" + key + "\" could not be read: " + error);
    return fallback;
}

}  // namespace Pemble::Unity::Experimental
