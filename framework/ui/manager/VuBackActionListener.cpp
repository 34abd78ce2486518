/*
 * Keeps a stack of back actions and runs them from the top when a back press arrives. Update
 * collects key presses and applies the interval check, while the event registered in Start goes
 * straight to ForceBackAction. Both routes end there, and it restarts the interval.
 */
#include "ui/manager/VuBackActionListener.h"

#include <algorithm>

#include "core/events/VuEvents.h"
#include "engine/frame/Time.h"
#include "engine/input/Input.h"

namespace Pemble::Unity::UI {

using Hexling::Core::Guid;
using Hexling::Core::VuEvents;

Guid VuBackActionListener::EnqueueAction(BackAction action) {
    BackEntry entry{std::move(action), Guid::NewGuid()};
    const Guid guid = entry.guid;
    m_stack.push_back(std::move(entry));
    return guid;
}

bool VuBackActionListener::Dequeue() {
    if (m_stack.empty()) return false;
    m_stack.pop_back();
    return true;
}

bool VuBackActionListener::Dequeue(const Guid& guid) {
    for (auto it = m_stack.begin(); it != m_stack.end(); ++it) {
        if (it->guid == guid) {
            m_stack.erase(it);
            return true;
        }
    }
    return false;
}

void VuBackActionListener::ForceBackAction() {
    // Walk by GUID, not by position: an action may remove its own entry or others.
    std::vector<BackEntry> snapshot = m_stack;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        const bool stillListed =
            std::any_of(m_stack.begin(), m_stack.end(), [&](const BackEntry& e) { return e.guid == it->guid; });
        if (!stillListed || !it->action) continue;
        if (it->action()) break;
    }
    // Stamped after the actions have run, and even when none consumed the press or the stack was
    // empty.
    m_lastTimeTapped = Engine::Time::realtimeSinceStartup();
}

void VuBackActionListener::InvokeBackActionIfPossible() {
    if (IsBackActionPossible()) ForceBackAction();
}

bool VuBackActionListener::IsBackActionPossible() {
    auto* listener = Get();
    if (!listener) return false;
    const double now = Engine::Time::realtimeSinceStartup();
    // With 0.2 seconds, a press at 10.0 blocks one at 10.15 and allows one at 10.25.
    return now - listener->m_lastTimeTapped > listener->minimumTimeBetweenTaps;
}

void VuBackActionListener::ResetBackActionTimer() {
    if (auto* listener = Get()) listener->m_lastTimeTapped = Engine::Time::realtimeSinceStartup();
}

VuBackActionListener::BackAction VuBackActionListener::CurrentBackAction() const {
    if (m_stack.empty()) return {};
    return m_stack.back().action;
}

void VuBackActionListener::NotifyBackKeyDown() { s_backKeyPending = true; }

void VuBackActionListener::Start() {
    VuEvents::RegisterEventListener(ARTIFICATIALLY_CLICK_BACK_ACTION, *this, [this] { ForceBackAction(); });
}

void VuBackActionListener::Update() {
    const bool pressed = s_backKeyPending || Engine::Input::backKeyDown();
    // Cleared before the interval check, so a press that comes too early is dropped and not
    // replayed later.
    s_backKeyPending = false;
    if (!pressed) return;
    if (IsBackActionPossible()) ForceBackAction();
}

void VuBackActionListener::OnDestroy() {
    // The registered callback captures this, so it must be gone before the object is.
    VuEvents::RemoveListener(*this);
    VuSingletonBehaviour::OnDestroy();
}

} // namespace Pemble::Unity::UI
