#pragma once
// IUGUIAnimation: the one-operation contract behind every entity's in- and
// out-animation: a routine that animates a rectangle transform and ends when
// the animation is over.
#include "engine/scene/RectTransform.h"
#include "engine/frame/Routine.h"

namespace Pemble::Unity::UI {

class IUGUIAnimation {
public:
    virtual ~IUGUIAnimation() = default;
    virtual Engine::Routine Animate(Engine::RectTransform* rectTransform) = 0;   // ends when the animation is over
};

} // namespace Pemble::Unity::UI
