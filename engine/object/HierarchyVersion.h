#pragma once
// A counter that moves whenever what the UI walks to find its draw order may
// have changed: an object made, destroyed or freed, a component attached or
// enabled or disabled, an object activated, deactivated, reparented or moved
// among its siblings. Readers that keep a walk's result (the event system's
// draw order) compare it with the value they kept. Main thread, as objects.

#include <cstdint>

namespace Engine {

std::uint64_t HierarchyVersion();
void HierarchyChangedSomewhere();

} // namespace Engine
