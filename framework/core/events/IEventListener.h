#pragma once
// IEventListener: the marker of every object that receives callbacks from VuEvents.
//
// The bus keys registrations by the listener's identity. A listener is removed from the bus
// when it is destroyed (this base's destructor does it), so the bus never calls an object
// that no longer exists; call VuEvents::RemoveListener earlier to stop callbacks sooner.
// Copying a listener does not copy its registrations.

#include <memory>

namespace Hexling::Core {

struct EventBusAccess;

class IEventListener {
public:
    IEventListener() = default;
    IEventListener(const IEventListener&) noexcept {}
    IEventListener& operator=(const IEventListener&) noexcept { return *this; }
    virtual ~IEventListener();

private:
    friend struct EventBusAccess;
    mutable std::shared_ptr<int> m_busToken;  // made at first registration; expires with the listener
};

}  // namespace Hexling::Core
