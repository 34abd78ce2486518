#pragma once
// Taking a behaviour off the per-frame update list and putting it back, for a
// behaviour whose Update often has nothing to do and knows when it has again.
// A paused behaviour gets no Update (enabling and activation keep it paused)
// until resumed; one resumed during the update stage is first updated in the
// next frame's. Main thread only.

namespace Engine {

class Behaviour;

void PauseUpdates(Behaviour& behaviour);
void ResumeUpdates(Behaviour& behaviour);

} // namespace Engine
