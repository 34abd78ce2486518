/*
 * Keeps the state and the callbacks of one spawned entity. SetState writes a new state both to the
 * linked entity and to the handle, then raises the callbacks; state() prefers the entity's copy
 * and falls back to the handle's own once the link is empty. The yield methods build wait
 * conditions that poll state() through a weak pointer.
 */
#include "ui/manager/VuUIHandle.h"

#include <algorithm>

#include "ui/manager/VuUIEntityInstance.h"

namespace Pemble::Unity::UI {

VuUIHandleBase::~VuUIHandleBase() = default;

UIResourceState VuUIHandleBase::state() const {
    if (auto* e = entity()) return e->state();
    return m_handleState;
}

void VuUIHandleBase::SetState(UIResourceState newState) {
    if (auto* e = entity()) e->SetState(newState);
    // Kept up to date beside the entity's copy, as state() answers from here before SetEntity,
    // after SetEntity(nullptr) and once the entity's memory is gone.
    m_handleState = newState;
    if (newState == UIResourceState::Terminated) Raise(m_onDespawned, *this);
    if (state() == UIResourceState::Visible && !m_onSpawned.empty()) {
        // Emptied before the calls, so each callback runs once and one added during the calls
        // waits for a later SetState that finds the entity Visible.
        auto callbacks = std::exchange(m_onSpawned, {});
        Raise(std::move(callbacks), *this);
    }
}

VuUIEntityInstance* VuUIHandleBase::entity() const {
    // A despawned entity stays readable until the end of its frame (its result fields).
    return m_entityReference.GetIncludingDestroyed();
}

void VuUIHandleBase::SetEntity(VuUIEntityInstance* e) {
    if (e) {
        m_entityReference = VuWeakLink<VuUIEntityInstance>(e);
    } else {
        m_entityReference.Reset();
    }
}

bool VuUIHandleBase::isAlive() const {
    const auto s = state();
    return s != UIResourceState::Invalid && s != UIResourceState::Terminating && s != UIResourceState::Terminated;
}

VuUIHandleBase::CallbackId VuUIHandleBase::AddOnSpawned(HandleEvent callback) {
    // Both lists draw on one counter: if AddOnSpawned returns 1, a following AddOnDespawned
    // returns 2.
    m_onSpawned.emplace_back(m_nextCallback, std::move(callback));
    return m_nextCallback++;
}

void VuUIHandleBase::RemoveOnSpawned(CallbackId id) {
    std::erase_if(m_onSpawned, [id](const auto& entry) { return entry.first == id; });
}

VuUIHandleBase::CallbackId VuUIHandleBase::AddOnDespawned(HandleEvent callback) {
    m_onDespawned.emplace_back(m_nextCallback, std::move(callback));
    return m_nextCallback++;
}

void VuUIHandleBase::RemoveOnDespawned(CallbackId id) {
    std::erase_if(m_onDespawned, [id](const auto& entry) { return entry.first == id; });
}

// Takes the list by value: a callback may add or remove callbacks on the handle without disturbing
// this loop.
void VuUIHandleBase::Raise(CallbackList callbacks, VuUIHandleBase& handle) {
    for (auto& [id, callback] : callbacks) {
        if (callback) callback(handle);
    }
}

Engine::WaitWhile VuUIHandleBase::WaitWhileStateIn(std::vector<UIResourceState> states) const {
    // Held weakly, so a waiting routine does not keep the handle alive; when the handle goes, the
    // wait ends.
    std::weak_ptr<const VuUIHandleBase> weak = weak_from_this();
    return Engine::WaitWhile([weak, states = std::move(states)] {
        auto self = weak.lock();
        if (!self) return false;
        return std::find(states.begin(), states.end(), self->state()) != states.end();
    });
}

Engine::WaitWhile VuUIHandleBase::yieldWhileSpawning() const {
    return WaitWhileStateIn({UIResourceState::Spawning, UIResourceState::Initializing});
}

Engine::WaitWhile VuUIHandleBase::yieldWhileSpawned() const {
    return WaitWhileStateIn({UIResourceState::Visible, UIResourceState::Hidden});
}

Engine::WaitWhile VuUIHandleBase::yieldWhileTerminating() const {
    return WaitWhileStateIn({UIResourceState::Terminating});
}

Engine::WaitWhile VuUIHandleBase::yieldUntilTerminating() const {
    std::weak_ptr<const VuUIHandleBase> weak = weak_from_this();
    return Engine::WaitWhile([weak] {
        auto self = weak.lock();
        return self && self->isAlive() && self->state() != UIResourceState::Terminating;
    });
}

Engine::WaitWhile VuUIHandleBase::yieldUntilDead() const {
    // Invalid counts as dead, so a failed spawn ends this wait too.
    std::weak_ptr<const VuUIHandleBase> weak = weak_from_this();
    return Engine::WaitWhile([weak] {
        auto self = weak.lock();
        if (!self) return false;
        const auto s = self->state();
        return s != UIResourceState::Invalid && s != UIResourceState::Terminated;
    });
}

} // namespace Pemble::Unity::UI
