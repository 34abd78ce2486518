#pragma once
// WorldDrawable: the base of every component the scene renderer draws in world
// space (sprite renderers, particle systems, skeletons). The renderer draws
// enabled drawables of active objects by sorting layer (the renderer's layer
// list, unknown names as "Default"), then sorting order, then scene order.

#include <string>

#include "engine/object/Behaviour.h"
#include "engine/render/DrawList.h"
#include "engine/render/WorldView.h"

namespace Engine {

class WorldDrawable : public Behaviour {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    virtual void Draw(DrawList& list, const WorldView& view) const = 0;   // append this frame's commands
};

} // namespace Engine
