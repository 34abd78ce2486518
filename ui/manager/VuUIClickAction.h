#pragma once
// VuUIClickAction: binds a click on its scene object to framework work
// (a dialog's answer, a spawn, an event), the way templates wire controls
// without code. Several callbacks may be added; they run in order. Main thread.
#include <functional>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/ui/events/EventHandlers.h"

namespace Pemble::Unity::UI {

class VuUIClickAction : public Engine::Behaviour, public Engine::UI::IPointerClickHandler {
public:
    using Callback = std::function<void()>;
    void AddListener(Callback callback) { m_callbacks.push_back(std::move(callback)); }
    void RemoveAllListeners() { m_callbacks.clear(); }
    void Click();                                          // runs every callback (what a tap does)
    void OnPointerClick(Engine::UI::PointerEventData& data) override;
    int listenerCount() const { return static_cast<int>(m_callbacks.size()); }

private:
    std::vector<Callback> m_callbacks;
};

} // namespace Pemble::Unity::UI
