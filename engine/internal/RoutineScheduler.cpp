// The routine scheduler.
//
//   Start / Stop     starting (runs to the first wait), stopping by handle or owner
//   Walk / Ready     the three resume stages and which waits each one ends
//   Resume           one step, with exceptions contained and logged with the name
//   ApplyYield       turning a yielded value into a wait (nested routines start here)
//   Finish           ending: handles, nested routines, waiters resumed at once
#include "engine/internal/RoutineScheduler.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include "engine/object/Behaviour.h"
#include "engine/platform/Log.h"
#include "engine/internal/PooledShared.h"
#include "engine/internal/RuntimeState.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

namespace {
// A negative or non-finite wait waits one frame instead of forever.
double SafeSeconds(float seconds) {
    return std::isfinite(seconds) && seconds > 0.0f ? static_cast<double>(seconds) : 0.0;
}

// Finished records kept for reuse; beyond this many they are freed.
constexpr std::size_t kSpareEntries = 64;

} // namespace

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

// The owner is remembered as slot and generation, not as a pointer, so an object that has gone is
// noticed instead of being read. A slot with another generation counts as no owner. allowDestroyed
// accepts an object marked destroyed that is still in its slot.
Behaviour* RoutineScheduler::Owner(const Entry& e, bool allowDestroyed) const {
    if (!e.hasOwner) return nullptr;
    auto& slots = detail::ObjectSlots();
    if (e.ownerSlot >= slots.size()) return nullptr;
    const auto& slot = slots[e.ownerSlot];
    if (slot.generation != e.ownerGeneration || slot.object == nullptr) return nullptr;
    if (slot.destroyed && !allowDestroyed) return nullptr;
    return static_cast<Behaviour*>(slot.object);
}

// The routine runs to its first wait before this returns, so the handle may already belong to a
// finished routine. An invalid routine, or an owner that is destroyed or inactive, gives an empty
// handle and runs nothing.
RoutineHandle RoutineScheduler::Start(Routine routine, std::string name, Behaviour* owner) {
    if (!routine.IsValid()) return {};
    if (owner != nullptr) {
        if (owner->destroyed() || owner->sceneObject() == nullptr || !owner->sceneObject()->activeInHierarchy()) {
            Log::Warning("[Routine] Cannot start routine \"" + (name.empty() ? routine.name() : name) + "\": its object \"" +
                         (owner->sceneObject() ? owner->sceneObject()->name() : owner->name()) + "\" is inactive or destroyed");
            return {};
        }
    }
    auto entry = NewEntry();
    auto& e = *entry;
    e.control = detail::MakePooledShared<detail::RoutineControl>();
    if (name.empty()) name = routine.name();
    if (name.empty()) {
        // "<object>.Routine#<n>", built in one piece.
        char digits[24];
        const auto [digitsEnd, error] = std::to_chars(std::begin(digits), std::end(digits), m_nextId);
        (void)error;   // a 64-bit number always fits
        const std::string* objectName = owner && owner->sceneObject() ? &owner->sceneObject()->name() : nullptr;
        constexpr std::string_view kRoutine = "Routine#";
        // Reserves the exact length: object "Door" with id 12 makes "Door.Routine#12", 4 + 1 + 8 +
        // 2 = 15 characters.
        name.reserve((objectName ? objectName->size() + 1 : 0) + kRoutine.size() + static_cast<std::size_t>(digitsEnd - digits));
        if (objectName) {
            name += *objectName;
            name += '.';
        }
        name += kRoutine;
        name.append(digits, digitsEnd);
    }
    // Named routines use up a number too, so the numbers in generated names can have gaps.
    ++m_nextId;
    e.control->name = std::move(name);
    e.control->entry = &e;
    e.routine = std::move(routine);
    if (owner != nullptr) {
        e.hasOwner = true;
        e.ownerSlot = owner->slotIndex();
        e.ownerGeneration = owner->slotGeneration();
        // Finish takes this back. StopAllOf relies on the count to return early for an owner with
        // no routines.
        ++owner->m_routineCount;
    }
    RoutineHandle handle(e.control);
    // The entry is listed before its first step, so a StopAll made from inside that step finds it.
    // Moving the pointer leaves the Entry where it is, so e stays valid even if the vector grows.
    m_entries.push_back(std::move(entry));
    // While m_depth is above zero Compact does nothing, so entries neither move in the list nor
    // get recycled under a caller. Code that runs or ends entries must raise it first, and the
    // outermost call cleans up.
    ++m_depth;
    Resume(e);
    --m_depth;
    Compact();
    return handle;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (!handle.isRunning()) return;
    auto* e = static_cast<Entry*>(handle.control()->entry);
    if (e == nullptr) return;
    ++m_depth;
    StopEntry(*e);
    --m_depth;
    Compact();
}

void RoutineScheduler::StopAllOf(Behaviour& owner) {
    if (owner.m_routineCount <= 0) return;
    ++m_depth;
    const auto slot = owner.slotIndex();
    const auto gen = owner.slotGeneration();
    // The size is read again on each pass because ending an entry can resume its waiters, and
    // these may start routines for the same owner, which are then stopped as well.
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        auto& e = *m_entries[i];
        if (!e.finished && e.hasOwner && e.ownerSlot == slot && e.ownerGeneration == gen) StopEntry(e);
    }
    --m_depth;
    Compact();
}

void RoutineScheduler::StopAll() {
    ++m_depth;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (!m_entries[i]->finished) StopEntry(*m_entries[i]);
    }
    --m_depth;
    Compact();
}

int RoutineScheduler::liveCount() const {
    int n = 0;
    for (const auto& e : m_entries) n += e->finished ? 0 : 1;
    return n;
}

void RoutineScheduler::ResumeFixedStep() { Walk(Stage::Fixed); }
void RoutineScheduler::ResumeFrame() { Walk(Stage::Frame); }
void RoutineScheduler::ResumeEndOfFrame() { Walk(Stage::EndOfFrame); }

void RoutineScheduler::Walk(Stage stage) {
    ++m_depth;
    // Routines started during the walk ran to their first wait already; they
    // are not looked at again in this walk.
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *m_entries[i];
        // A running entry is one whose step is still on the call stack, so it must not be entered
        // again.
        if (e.finished || e.running) continue;
        if (Ready(e, stage)) Resume(e);
    }
    --m_depth;
    Compact();
}

// Decides whether the wait of e is over in this stage. The frame and step numbers stored by
// ApplyYield keep most waits from ending in the frame or step where they began.
bool RoutineScheduler::Ready(Entry& e, Stage stage) {
    const auto& s = m_runtime.state();
    switch (stage) {
    case Stage::Fixed:
        // A routine that yields during step 5 stays put until the count reaches 6.
        return e.wait == Wait::FixedStep && s.fixedStepCount > e.yieldFixedStep;
    case Stage::EndOfFrame:
        // A wait begun earlier in the frame ends in this frame's last stage; one begun in that
        // stage itself lasts until the next frame.
        return e.wait == Wait::EndOfFrame &&
               (s.frameCount > e.yieldFrame || e.yieldStage < static_cast<int>(FrameStage::EndOfFrame));
    case Stage::Frame:
        break;
    }
    switch (e.wait) {
    case Wait::NextFrame: return s.frameCount > e.yieldFrame;
    // At time 2.0 a wait of 0.5 sets until to 2.5, and the first later frame at or past 2.5 ends
    // it. A wait of 0 still takes one frame.
    case Wait::Seconds: return s.frameCount > e.yieldFrame && s.time >= e.until;
    case Wait::Realtime: return s.frameCount > e.yieldFrame && s.realtime >= e.until;
    case Wait::Until:
    case Wait::While: {
        if (s.frameCount <= e.yieldFrame) return false;
        try {
            const bool value = (*e.predicate)();
            return e.wait == Wait::Until ? value : !value;
        } catch (...) {
            Log::Exception(std::current_exception(), "[Routine] Wait condition of routine \"" + e.control->name + "\" threw");
            // A throwing condition ends the routine, since it would otherwise be evaluated again
            // on the next frame.
            StopEntry(e);
            return false;
        }
    }
    // This wait and the next have no frame check, so they can end in the frame they began.
    case Wait::Routine: return !e.waitingOn || !e.waitingOn->running;
    case Wait::Async: return !e.operation || e.operation->isDone();
    default: return false;
    }
}

// Steps the routine until it has something to wait for or ends. When ApplyYield returns false, the
// loop takes the next step at once without losing a frame.
void RoutineScheduler::Resume(Entry& e) {
    for (;;) {
        // Starting a nested routine inside ApplyYield runs other code, which may have ended this
        // entry.
        if (e.finished) return;
        if (e.hasOwner) {
            Behaviour* owner = Owner(e, false);
            // An inactive owner ends the routine for good; activating the object again does not
            // bring it back. This is noticed when the routine is about to be resumed.
            if (owner == nullptr || owner->sceneObject() == nullptr || !owner->sceneObject()->activeInHierarchy()) {
                Finish(e);
                return;
            }
        }
        e.wait = Wait::None;
        // The pointer refers to the predicate inside the last yielded value, so it is dropped
        // before the routine moves on.
        e.predicate = nullptr;
        e.operation.reset();
        e.waitingOn.reset();
        e.nestedChild.reset();
        e.running = true;
        bool more = false;
        try {
            more = e.routine.MoveNext();
        } catch (...) {
            Log::Exception(std::current_exception(), "[Routine] Routine \"" + e.control->name + "\" threw and was ended");
            more = false;
        }
        e.running = false;
        // A stop requested during the step was only recorded, and it takes effect here even if the
        // routine yielded again.
        if (!more || e.stopRequested) {
            Finish(e);
            return;
        }
        if (ApplyYield(e)) return;
    }
}

// Returns true when e now waits, and false when the yielded value holds nothing to wait for, such
// as an empty predicate, a finished handle or a completed operation.
bool RoutineScheduler::ApplyYield(Entry& e) {
    const auto& s = m_runtime.state();
    const YieldInstruction& y = e.routine.Current();
    e.yieldFrame = s.frameCount;
    e.yieldFixedStep = s.fixedStepCount;
    e.yieldStage = static_cast<int>(s.stage);
    switch (y.kind()) {
    case YieldInstruction::Kind::NextFrame: e.wait = Wait::NextFrame; return true;
    case YieldInstruction::Kind::Seconds: e.wait = Wait::Seconds; e.until = s.time + SafeSeconds(y.seconds()); return true;
    case YieldInstruction::Kind::RealtimeSeconds: e.wait = Wait::Realtime; e.until = s.realtime + SafeSeconds(y.seconds()); return true;
    case YieldInstruction::Kind::FixedStep: e.wait = Wait::FixedStep; return true;
    case YieldInstruction::Kind::EndOfFrame: e.wait = Wait::EndOfFrame; return true;
    case YieldInstruction::Kind::Until:
    case YieldInstruction::Kind::While:
        if (!y.predicate()) return false;
        e.wait = y.kind() == YieldInstruction::Kind::Until ? Wait::Until : Wait::While;
        // Points into the routine's current value instead of copying it, so it is valid only until
        // the next step or Finish.
        e.predicate = &y.predicate();
        return true;
    case YieldInstruction::Kind::Routine: {
        const auto& nested = y.nested();
        if (!nested || !nested->IsValid()) return false;
        // The child is moved out of the yielded value, leaving Start as its new holder.
        Routine child = std::move(*nested);
        std::string childName = child.name().empty() ? e.control->name + "/nested" : child.name();
        RoutineHandle handle = Start(std::move(child), std::move(childName), Owner(e, false));
        // Start has already run the child to its first wait. If it ended there, the parent goes on
        // in the same frame.
        if (!handle.isRunning()) return false;
        e.wait = Wait::Routine;
        e.waitingOn = handle.control();
        // Set only for nested routines, so that ending the parent stops the child. Waiting on a
        // handle leaves the other routine alone.
        e.nestedChild = handle.control();
        handle.control()->waiters.push_back(e.control);
        return true;
    }
    case YieldInstruction::Kind::Handle: {
        const auto& control = y.handle().control();
        // A routine waiting for itself would never end, so its own handle is skipped like a
        // finished one.
        if (!control || !control->running || control == e.control) return false;
        e.wait = Wait::Routine;
        e.waitingOn = control;
        control->waiters.push_back(e.control);
        return true;
    }
    case YieldInstruction::Kind::Async:
        if (!y.operation() || y.operation()->isDone()) return false;
        e.wait = Wait::Async;
        e.operation = y.operation();
        return true;
    }
    return false;
}

// Finish resets the routine object, which must not happen while its own MoveNext is on the call
// stack, so a running entry only gets a flag.
void RoutineScheduler::StopEntry(Entry& e) {
    if (e.finished) return;
    if (e.running) {
        e.stopRequested = true;   // ends when its current step returns
        return;
    }
    Finish(e);
}

void RoutineScheduler::Finish(Entry& e) {
    if (e.finished) return;
    // Marked first because the calls below can come back here. Stopping the nested child looks at
    // its waiters, which include this entry, and it must then count as ended and not be resumed.
    e.finished = true;
    m_dirty = true;
    auto control = e.control;
    control->running = false;
    // Handles may be kept after the end, and clearing the pointer stops them from reaching an
    // entry that is later reused for another routine.
    control->entry = nullptr;
    // An owner already marked destroyed must be accepted here, or its count would stay too high.
    if (Behaviour* owner = Owner(e, true)) --owner->m_routineCount;
    // A nested routine belongs to the routine that started it.
    if (auto child = std::move(e.nestedChild); child && child->running) {
        if (auto* ce = static_cast<Entry*>(child->entry)) StopEntry(*ce);
    }
    e.waitingOn.reset();
    e.operation.reset();
    e.predicate = nullptr;
    e.routine.Reset();
    // Waiters resume in this same stage, so a routine waiting for a nested one
    // goes on in the frame the nested one ends.
    auto waiters = std::move(control->waiters);
    control->waiters.clear();
    // Walks a list moved out of the record, so resumed code cannot change it during the loop. The
    // references are weak, so a waiter that has gone is skipped.
    for (auto& weak : waiters) {
        auto w = weak.lock();
        if (!w || !w->running) continue;
        auto* we = static_cast<Entry*>(w->entry);
        // The waiter may have ended or gone on to another wait since it signed up; only one still
        // waiting for this routine is resumed.
        if (we == nullptr || we->running || we->finished || we->waitingOn != control) continue;
        Resume(*we);
    }
}

// Removes finished entries while keeping the others in order, so routines go on being resumed in
// the order they were started. With the second of three finished, the third moves to index 1 and
// the list shrinks to 2.
void RoutineScheduler::Compact() {
    if (m_depth != 0 || !m_dirty) return;
    m_dirty = false;
    std::size_t out = 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (!m_entries[i]->finished) {
            if (out != i) m_entries[out] = std::move(m_entries[i]);
            ++out;
            continue;
        }
        auto done = std::move(m_entries[i]);
        if (m_spareEntries.size() < kSpareEntries) {
            *done = Entry();
            m_spareEntries.push_back(std::move(done));
        }
    }
    m_entries.resize(out);
}

// Compact resets an entry before storing it as a spare, so both paths hand out one in its default
// state.
std::unique_ptr<RoutineScheduler::Entry> RoutineScheduler::NewEntry() {
    if (m_spareEntries.empty()) return std::make_unique<Entry>();
    auto entry = std::move(m_spareEntries.back());
    m_spareEntries.pop_back();
    return entry;
}

} // namespace Engine
