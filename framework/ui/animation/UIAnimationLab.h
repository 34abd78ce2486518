#pragma once
// UIAnimationLab: the anchors that entrance and exit animations fall from or to, and the scene
// singleton of animation test scenes that names the canvas those animations are measured
// against. The game's screens use only the anchors. Main thread only.
#include <cstdint>

#include "core/loader/VuSingletonBehaviour.h"
#include "engine/object/Ref.h"
#include "engine/ui/Canvas.h"

namespace Pemble::Unity::UI {

class UIAnimationLab : public Hexling::Unity::VuSingletonBehaviour<UIAnimationLab> {
public:
    enum Anchor : std::int32_t { Top = 0, Bottom = 1, Left = 2, Right = 3 };

    Engine::Ref<Engine::UI::Canvas> canvas;
    float animateInTime = 0.5f;
    float animateOutTime = 0.5f;

    float HeightUnits() const;                      // the canvas's layout height; 0 without a layout rectangle
    float WidthUnits() const;
};

}  // namespace Pemble::Unity::UI
