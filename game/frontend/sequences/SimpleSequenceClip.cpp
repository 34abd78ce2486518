// Sequence clips.
//   Registry       CreateClip, RegisterClipType
//   Conditions     CreateActionListeners, CheckReadiness
//   Life           Initialize, SetClipAsPrimary, StartClip, EndClip, Terminate
//   Kinds          TimeSequenceClip, UISequenceClip
#include "frontend/sequences/SimpleSequenceClip.h"

#include <unordered_map>

#include "core/base/HashedString.h"
#include "core/events/VuEventGate.h"
#include "core/loader/HexlingLoader.h"
#include "frontend/sequences/VuBaseTutorialPopup.h"
#include "ui/manager/VuUIEntityInstance.h"
#include "ui/manager/VuUIManager.h"

namespace Pemble::Unity::Experimental {

using Hexling::Core::HashedString;
using Hexling::Core::VuLogger;
using Pemble::Unity::UI::UIResourceState;
using ListenerInitTime = SimpleSequenceClipInit::ListenerInitTime;

namespace {

// A clip's state moves on when its condition lists are built or one of their listeners reports a
// change; both lead to the same readiness check, which raises the ready or cancelled handlers. The
// controller then starts the clip, and the time and popup kinds run a coroutine on the module
// loader that finally calls EndClip. Handlers can change or destroy the clip while it is still
// inside a call, so state is set before anything is raised, and callbacks test a shared alive
// flag. Disposed listeners are kept until the clip itself is destroyed.
constexpr const char* kCategory = "Sequence";

std::unordered_map<HashedString, SimpleSequenceClip::ClipFactory, Hexling::Core::HashedStringHasher>& ClipTypes() {
    // Built on first use, so types can be registered from code that runs before this file's own
    // statics would be ready. The two built-in kinds are present from the start.
    static std::unordered_map<HashedString, SimpleSequenceClip::ClipFactory, Hexling::Core::HashedStringHasher> types{
        {HashedString("TimeSequenceClip"), [] { return std::make_unique<TimeSequenceClip>(); }},
        {HashedString("UISequenceClip"), [] { return std::make_unique<UISequenceClip>(); }},
    };
    return types;
}

std::string Bold(const std::string& id) { return "<b>" + id + "</b>"; }

// Disposes a condition list. A listener may be the very one whose change led here (its
// satisfied event cancels the clip, which ends the sequence), so the objects are kept in
// `graveyard` until the clip itself goes.
void DisposeAll(std::unique_ptr<SimpleSequenceClip::ListenerList>& list, SimpleSequenceClip::ListenerList& graveyard) {
    // A list that was never built, or was already disposed, is skipped. This is what lets the
    // destructor run the same calls again after Terminate.
    if (!list) return;
    for (auto& listener : *list) {
        listener->Dispose();
        graveyard.push_back(std::move(listener));
    }
    list.reset();
}

bool AnySatisfied(const SimpleSequenceClip::ListenerList& list) {
    // An empty list gives false, so exclusions without entries never cancel a clip.
    for (const auto& listener : list)
        if (listener->isSatisfied()) return true;
    return false;
}

bool AllSatisfied(const SimpleSequenceClip::ListenerList& list) {
    // An empty list gives true, so a clip without requirements is ready at once.
    for (const auto& listener : list)
        if (!listener->isSatisfied()) return false;
    return true;
}

Hexling::Unity::HexlingLoader* Loader() { return Hexling::Unity::HexlingLoader::Get(); }

}  // namespace

// ---- registry ----

SimpleSequenceClip::~SimpleSequenceClip() {
    *m_alive = false;
    // The alive flag is already false here, so a listener that reports a change while being
    // disposed no longer reaches CheckReadiness on a clip that is going away.
    DisposeAll(requirementActionListeners, m_disposedListeners);
    DisposeAll(exclusionActionListeners, m_disposedListeners);
    DisposeAll(finishRequirementActionListeners, m_disposedListeners);
}

std::unique_ptr<SimpleSequenceClip> SimpleSequenceClip::CreateClip(const std::string& name) {
    const auto it = ClipTypes().find(HashedString(name));
    return it == ClipTypes().end() ? nullptr : it->second();
}

// Registering a name again replaces its factory, including those of the built-in kinds.
void SimpleSequenceClip::RegisterClipType(const std::string& simpleName, ClipFactory factory) { ClipTypes()[HashedString(simpleName)] = std::move(factory); }

const char* SimpleSequenceClip::ToString(State state) {
    switch (state) {
        case State::Waiting: return "Waiting";
        case State::Ready: return "Ready";
        case State::Running: return "Running";
        case State::Completed: return "Completed";
        case State::Cancelled: return "Cancelled";
        case State::Disposed: return "Disposed";
    }
    return "Unknown";
}

void SimpleSequenceClip::Raise(const std::vector<std::function<void()>>& handlers) {
    // A handler may change the list or destroy the clip that owns it, so the loop runs over a
    // copy. The method is static and touches no member for the same reason.
    const auto copy = handlers;
    for (const auto& handler : copy) handler();
}

// ---- conditions ----

void SimpleSequenceClip::CreateActionListeners(ListenerInitTime time) {
    const std::weak_ptr<bool> alive = m_alive;
    // Called for each list at each moment, but a list is built only once. A list due WhenPrimary
    // (1) is passed over by Initialize (0 < 1), built by SetClipAsPrimary, and left alone by
    // StartClip because it already exists.
    auto build = [&](std::unique_ptr<ListenerList>& target, const std::optional<SimpleSequenceClipInit::ActionListenerInitList>& record,
                     bool emptyWhenMissing) {
        if (target) return;
        // A missing record has no init time, so the empty requirement list is created on the very
        // first pass, which is Initialize.
        if (!record) {
            // A clip with no requirement list has nothing to wait for.
            if (emptyWhenMissing) target = std::make_unique<ListenerList>();
            return;
        }
        if (static_cast<int>(time) < static_cast<int>(record->initTime)) return;
        target = std::make_unique<ListenerList>();
        // A record without listeners still leaves an empty list behind, which counts as built: as
        // a requirement it is met, as an exclusion it never holds.
        if (!record->actionListenerInits) return;
        for (const auto& condition : *record->actionListenerInits) {
            auto listener = std::make_unique<Pemble::Core::VuActionListener>(condition);
            // The listener's arguments are ignored, because one change says nothing about the rest
            // of the conditions; both lists are evaluated afresh. The weak pointer guards against
            // an event that arrives after the clip is gone.
            listener->AddActionListenerSatisfied([this, alive](Pemble::Core::VuActionListener&, bool) {
                if (alive.lock() && *alive.lock()) CheckReadiness();
            });
            target->push_back(std::move(listener));
        }
    };
    build(requirementActionListeners, init.requirementInits, true);
    build(exclusionActionListeners, init.exclusionInits, false);
    build(finishRequirementActionListeners, init.alternateFinishConditionInits, false);
    // Checked once, after all three lists, so that a clip cannot become Ready before its
    // exclusions of the same moment exist.
    CheckReadiness();
}

void SimpleSequenceClip::CheckReadiness() {
    // Only a waiting clip is judged. Once it is Ready or Running, an exclusion that starts to hold
    // no longer cancels it.
    if (state != State::Waiting) return;
    const std::weak_ptr<bool> alive = m_alive;
    // Exclusions come first, so a clip whose requirements and exclusions both hold is cancelled.
    if (exclusionActionListeners && AnySatisfied(*exclusionActionListeners)) {
        state = State::Cancelled;
        Raise(onClipCancelled);
        // The alive test must stand first, since a handler may have destroyed the clip and state
        // could then not be read. The check goes on only if a handler put the clip back to
        // Waiting.
        if (!alive.lock() || state != State::Waiting) return;
    }
    // A null list means its moment has not come yet, which differs from an empty list: the clip
    // keeps waiting.
    if (!requirementActionListeners) return;
    if (AllSatisfied(*requirementActionListeners)) {
        state = State::Ready;
        // Nothing may follow this call that touches the clip, because a handler may have started
        // or destroyed it.
        Raise(onClipReady);
    }
}

bool SimpleSequenceClip::hasAlternateFinishConditions() const {
    return init.alternateFinishConditionInits && init.alternateFinishConditionInits->actionListenerInits &&
           !init.alternateFinishConditionInits->actionListenerInits->empty();
}

bool SimpleSequenceClip::areAlternateFinishConditionsMet() const {
    // False until the list is built, but true for a built list without entries. Callers need
    // hasAlternateFinishConditions as well to tell met conditions from none at all.
    return finishRequirementActionListeners && AllSatisfied(*finishRequirementActionListeners);
}

// ---- life ----

void SimpleSequenceClip::Initialize() { CreateActionListeners(ListenerInitTime::Immediately); }

void SimpleSequenceClip::SetClipAsPrimary() {
    // A clip cancelled while it waited behind another can become ready once it leads, when its
    // exclusions no longer hold.
    if (state == State::Cancelled) {
        // CheckReadiness ignores every state but Waiting, so without this step the check at the
        // end of the method would do nothing. If an exclusion still holds, the clip is cancelled
        // again and its cancelled handlers run once more.
        state = State::Waiting;
        if (exclusionActionListeners)
            for (auto& listener : *exclusionActionListeners) listener->RefreshState();
    }
    CreateActionListeners(ListenerInitTime::WhenPrimary);
}

void SimpleSequenceClip::StartClip() {
    if (state != State::Ready) {
        VuLogger::LogError(kCategory, "Unable to start the clip `" + Bold(init.id) + "` because it's state is <i>" + ToString(state) + "</i>");
        return;
    }
    // Set before the listeners and events below, so that whatever they trigger sees a running clip
    // and is able to end it.
    state = State::Running;
    CreateActionListeners(ListenerInitTime::WhenStarted);
    VuLogger::Debug(kCategory, "Clip started: `" + Bold(init.id) + "`");
    Hexling::Core::VuEventGate::DispatchEventsFromData(&init.eventsOnStart, "sequence clip " + init.id);
}

void SimpleSequenceClip::EndClip() {
    if (state != State::Running) {
        VuLogger::LogError(kCategory, "EndClip called on a clip that is not running. Clip id: `" + Bold(init.id) + "`");
        return;
    }
    // Set before the events go out, so an EndClip called from one of them is refused and the
    // finished handlers run only once.
    state = State::Completed;
    VuLogger::Debug(kCategory, "Clip finished: `" + Bold(init.id) + "`");
    Hexling::Core::VuEventGate::DispatchEventsFromData(&init.eventsOnCompleted, "sequence clip " + init.id);
    Raise(onClipFinished);
}

void SimpleSequenceClip::Terminate() {
    // Set first, so a listener that changes during the disposal cannot make the clip Ready or
    // Cancelled. No handlers are raised here.
    state = State::Disposed;
    DisposeAll(requirementActionListeners, m_disposedListeners);
    DisposeAll(exclusionActionListeners, m_disposedListeners);
    DisposeAll(finishRequirementActionListeners, m_disposedListeners);
}

// ---- time clip ----

void TimeSequenceClip::StartClip() {
    // Read before the base call changes it. A second StartClip on a running clip is refused by the
    // base but leaves the state at Running, so the state alone would let a second timer start.
    const bool wasReady = state == State::Ready;
    SimpleSequenceClip::StartClip();
    // The start events sent by the base can already have ended or terminated the clip, in which
    // case no timer may begin.
    if (!wasReady || state != State::Running || !Loader()) return;
    durationInSeconds = GetMetaData<float>(ARG_DURATION, 0.0f);
    m_task = Loader()->StartCoroutine(Wait(), "TimeSequenceClip " + init.id);
}

Engine::Routine TimeSequenceClip::Wait() {
    auto frame = Engine::WaitForNextFrame{};
    co_yield frame;
    // A missing or zero duration ends the clip after the single frame above; 2.5 waits that frame
    // and then 2.5 seconds.
    if (durationInSeconds > 0.0f) {
        auto wait = Engine::WaitForSeconds(durationInSeconds);
        co_yield wait;
    }
    // Cleared before EndClip, whose handlers may call Terminate; with the handle still set, that
    // would stop the coroutine that is currently running.
    m_task = {};
    EndClip();
}

void TimeSequenceClip::Terminate() {
    SimpleSequenceClip::Terminate();
    if (m_task && Loader()) Loader()->StopCoroutine(m_task);
    m_task = {};
}

// ---- UI clip ----

void UISequenceClip::StartClip() {
    if (state != State::Ready) {
        SimpleSequenceClip::StartClip();   // logs the refusal
        return;
    }
    // The popup is requested before the base sends the start events.
    if (Loader()) m_task = Loader()->StartCoroutine(PopupTask(), "UISequenceClip " + init.id);
    SimpleSequenceClip::StartClip();
    // EndClip accepts only a running clip, so a request that failed while the state was still
    // Ready is remembered in the flag and acted on here.
    if (m_requestFailed && state == State::Running) EndClip();
}

Engine::Routine UISequenceClip::PopupTask() {
    Hexling::Core::EventParamsInfo arguments("UISequenceClip::StartClip");
    arguments.Set(ARG_CLIP, static_cast<SimpleSequenceClip*>(this));
    for (const auto& [key, value] : init.metadata) arguments.Set(key, value);
    const std::string prototype = arguments.GetParameter("prototype", "");
    auto manager = Pemble::Unity::UI::VuUIManager::Get();
    m_handle.reset();
    if (manager) {
        auto existing = manager->GetHandleForID(prototype);
        // A live popup with the same id gets the new arguments and is shown again, so no second
        // one is spawned.
        if (existing && existing->isAlive() && existing->entity()) {
            existing->entity()->arguments = arguments;
            existing->entity()->SetVisiblity(true);
            m_handle = existing;
        } else {
            m_handle = manager->Spawn(prototype, arguments);
        }
    }
    if (!m_handle || m_handle->state() == UIResourceState::Invalid) {
        VuLogger::LogError(kCategory, "Unable to create UISequenceClip for prototype \"" + prototype + "\"");
        m_requestFailed = true;   // the clip is started as usual and then ended at once
        m_task = {};
        co_return;
    }
    const std::weak_ptr<bool> alive = m_alive;
    // The wait condition captures this copy and not the clip, so it can be evaluated without
    // touching the clip's members.
    const auto handle = m_handle;
    // A tutorial popup that the visibility rules hide behind another entity only pauses the
    // step; the step ends when the popup hides itself, goes, or its handle turns Invalid.
    auto wait = Engine::WaitUntil([handle] {
        const auto s = handle->state();
        if (s == UIResourceState::Terminated || s == UIResourceState::Invalid) return true;
        if (s != UIResourceState::Hidden) return false;
        auto* tutorial = dynamic_cast<VuBaseTutorialPopup*>(handle->entity());
        return tutorial == nullptr || tutorial->isStepFinished();
    });
    co_yield wait;
    // Tested before any member is touched, since the clip may have been destroyed during the wait.
    if (!alive.lock() || !*alive.lock()) co_return;
    m_task = {};
    // The clip may have been ended or terminated by other means in the meantime, and EndClip would
    // log an error for that.
    if (state == State::Running) EndClip();
}

void UISequenceClip::Terminate() {
    SimpleSequenceClip::Terminate();
    // This only stops the waiting; the popup itself is neither hidden nor closed here.
    if (m_task && Loader()) Loader()->StopCoroutine(m_task);
    m_task = {};
}

// ---- records ----

SimpleSequenceClipInit SimpleSequenceClipInit::Clone() const {
    SimpleSequenceClipInit copy = *this;
    copy.id += " (clone)";
    return copy;
}

SimpleSequenceClipInit SimpleSequenceClipInit::empty() {
    SimpleSequenceClipInit record;
    // These records are present but hold no listeners, unlike a default record where they are
    // absent. All three lists are therefore built, empty, at Initialize, while
    // hasAlternateFinishConditions still reports false.
    record.requirementInits = ActionListenerInitList{};
    record.exclusionInits = ActionListenerInitList{};
    record.alternateFinishConditionInits = ActionListenerInitList{};
    return record;
}

}  // namespace Pemble::Unity::Experimental
