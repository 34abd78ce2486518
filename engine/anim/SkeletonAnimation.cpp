/*
 * Advances a skeleton player with the scaled frame time and gives it the mapping from skeleton
 * units to screen pixels when drawing. The object's position and scale enter that mapping.
 */
#include "engine/anim/SkeletonAnimation.h"

#include <cmath>

#include "engine/frame/Time.h"
#include "engine/scene/Transform.h"

namespace Engine {

void SkeletonAnimation::Update() { Advance(Time::deltaTime()); }

void SkeletonAnimation::Advance(float seconds) {
    if (!freeze) m_player.Advance(seconds * timeScale);
}

void SkeletonAnimation::Draw(DrawList& list, const WorldView& view) const {
    if (!m_player.valid()) return;
    const Transform& t = *transform();
    const Vector3 origin = t.position();
    const Vector3 objectScale = t.lossyScale();
    const float k = scale * view.pixelsPerUnit();    // target pixels per skeleton unit
    SkeletonPlayer::Placement placement;
    // One reference captured, so the function keeps it in place (no allocation per drawn frame).
    const struct {
        const WorldView& view;
        Vector3 origin, objectScale;
        float scale;
    } map{view, origin, objectScale, scale};
    // The lambda refers to the local map, so placement must not outlive this call.
    placement.toTarget = [&map](float x, float y) {
        return map.view.ToPixels({map.origin.x + x * map.scale * map.objectScale.x, map.origin.y + y * map.scale * map.objectScale.y, 0});
    };
    // The sizes are made positive; a mirrored object shows its negative scale through toTarget
    // alone.
    placement.pixelsPerUnit = {k * std::abs(objectScale.x), k * std::abs(objectScale.y)};
    placement.material = material;
    m_player.AppendSlots(list, placement);
}

} // namespace Engine
