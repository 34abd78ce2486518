#pragma once
// SkeletonGraphic: a skeleton drawn on a UI canvas (popups, the card widget's
// effect layers). The skeleton's origin sits at the rectangle's pivot and one
// skeleton unit is `scale` canvas pixels; it is drawn in the canvas's order
// like any other graphic, tinted by the graphic's colour and clipped by the
// masks above it. Each frame it advances its animation state by the scaled
// frame time (the unscaled one with `unscaledTime`).

#include <memory>
#include <string>

#include "engine/anim/SkeletonPlayer.h"
#include "engine/ui/Graphic.h"

namespace Engine {

class SkeletonGraphic : public UI::Graphic {
public:
    void Initialize(std::shared_ptr<const SkeletonData> data, std::shared_ptr<const AnimationStateData> stateData = {});
    void Reinitialize() { m_player.Reinitialize(); }
    bool valid() const { return m_player.valid(); }
    Skeleton& skeleton() { return m_player.skeleton(); }
    AnimationState& state() { return m_player.state(); }
    float timeScale = 1.0f;
    std::string skeletonDataPath;               // the resources path the data came from, when known
    float scale = 1.0f;                         // canvas pixels per skeleton unit
    bool freeze = false;
    bool unscaledTime = false;

    void Advance(float seconds);
    void Update() override;
    // Appends the slots in screen pixels (origin bottom left) mapped to the target by `toTarget`.
    void AppendTo(DrawList& list, float alpha, const std::function<Vector2(Vector2 screen)>& toTarget, std::optional<Rect> clip) const;

private:
    SkeletonPlayer m_player;
};

} // namespace Engine
