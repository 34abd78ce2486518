#pragma once
// VuUIHandleBase and VuUIHandle<TEntity>: what the UI manager's Spawn returns
// and what callers keep. A handle is shared by the manager, its entity and its
// callers and refers to the entity weakly; while the entity exists the handle
// reads the entity's state. onDespawned fires on every move to Terminated,
// onSpawned once on the first move to Visible. The entity stays readable
// through the handle until the end of the frame of its despawn, so a dialog's
// result can be read in onDespawned. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/object/Ref.h"
#include "ui/manager/VuWeakLink.h"
#include "engine/frame/Routine.h"
#include "ui/manager/VuUIResource.h"

namespace Pemble::Unity::UI {

class VuUIEntityInstance;

class VuUIHandleBase : public std::enable_shared_from_this<VuUIHandleBase> {
public:
    using HandleEvent = std::function<void(VuUIHandleBase&)>;
    using CallbackId = std::uint64_t;

    virtual ~VuUIHandleBase();

    UIResourceState state() const;                          // the entity's state while it exists, else the handle's own
    void SetState(UIResourceState state);                   // manager only: raises onDespawned / onSpawned
    VuUIEntityInstance* entity() const;                     // the entity until its memory goes, else none
    void SetEntity(VuUIEntityInstance* entity);             // manager only
    bool isAlive() const;                                   // neither Invalid, Terminating nor Terminated

    CallbackId AddOnSpawned(HandleEvent callback);          // runs once when the entity first becomes Visible
    void RemoveOnSpawned(CallbackId id);
    CallbackId AddOnDespawned(HandleEvent callback);        // runs each time the handle becomes Terminated
    void RemoveOnDespawned(CallbackId id);

    // Fresh wait conditions for routines (co_yield the local).
    Engine::WaitWhile yieldWhileSpawning() const;           // while Spawning or Initializing
    Engine::WaitWhile yieldWhileSpawned() const;            // while Visible or Hidden
    Engine::WaitWhile yieldWhileTerminating() const;        // while Terminating
    Engine::WaitWhile yieldUntilTerminating() const;        // while alive and not Terminating
    Engine::WaitWhile yieldUntilDead() const;               // while neither Invalid nor Terminated

protected:
    VuUIHandleBase() = default;

private:
    using CallbackList = std::vector<std::pair<CallbackId, HandleEvent>>;
    static void Raise(CallbackList callbacks, VuUIHandleBase& handle);
    Engine::WaitWhile WaitWhileStateIn(std::vector<UIResourceState> states) const;

    CallbackList m_onSpawned;
    CallbackList m_onDespawned;
    CallbackId m_nextCallback = 1;
    VuWeakLink<VuUIEntityInstance> m_entityReference;
    UIResourceState m_handleState = UIResourceState::Invalid;
};

template <class TEntity>
class VuUIHandle final : public VuUIHandleBase {
public:
    VuUIHandle() = default;
    TEntity* entity() const { return dynamic_cast<TEntity*>(VuUIHandleBase::entity()); }   // none for another class
};

using VuUIHandlePtr = std::shared_ptr<VuUIHandleBase>;
template <class TEntity>
using VuUIHandleOf = std::shared_ptr<VuUIHandle<TEntity>>;

} // namespace Pemble::Unity::UI
