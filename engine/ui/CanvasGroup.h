#pragma once
// A group's transparency and touch blocking: multiplies the alpha of every
// graphic below it and, when blocksRaycasts is off, lets touches pass through
// the whole subtree. The renderer and the event system read it.
#include "engine/object/Behaviour.h"

namespace Engine::UI {

class CanvasGroup : public Behaviour {
public:
    float alpha = 1.0f;            // 0 transparent .. 1 opaque
    bool blocksRaycasts = true;    // the subtree receives touches
    bool interactable = true;      // controls below react to touches
};

} // namespace Engine::UI
