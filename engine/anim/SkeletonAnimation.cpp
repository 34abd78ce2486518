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
    placement.toTarget = [&](float x, float y) {
        return view.ToPixels({origin.x + x * scale * objectScale.x, origin.y + y * scale * objectScale.y, 0});
    };
    placement.pixelsPerUnit = {k * std::abs(objectScale.x), k * std::abs(objectScale.y)};
    placement.material = material;
    m_player.AppendSlots(list, placement);
}

} // namespace Engine
