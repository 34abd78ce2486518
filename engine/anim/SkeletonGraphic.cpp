/*
 * Plays a skeleton animation on a UI rectangle. Update hands the frame time to Advance, which
 * moves the player's pose and marks the vertices dirty; AppendTo then turns the current pose into
 * draw commands without advancing it. Until Initialize supplies data, Advance and AppendTo return
 * early.
 */
#include "engine/anim/SkeletonGraphic.h"

#include <cmath>

#include "engine/frame/Time.h"
#include "engine/scene/RectTransform.h"

namespace Engine {

void SkeletonGraphic::Initialize(std::shared_ptr<const SkeletonData> data, std::shared_ptr<const AnimationStateData> stateData) {
    m_player.Initialize(std::move(data), std::move(stateData));
    SetVerticesDirty();
}

void SkeletonGraphic::Advance(float seconds) {
    if (freeze || !m_player.valid()) return;
    m_player.Advance(seconds * timeScale);
    SetVerticesDirty();
}

void SkeletonGraphic::Update() { Advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void SkeletonGraphic::AppendTo(DrawList& list, float alpha, const std::function<Vector2(Vector2)>& toTarget, std::optional<Rect> clip) const {
    auto* rt = rectTransform();
    if (!rt || !m_player.valid()) return;
    const Rect world = rt->worldRect();
    const Vector2 worldScale = rt->worldScale();
    // The pivot is a fraction of the rectangle: x 100, width 200 and pivot 0.5 put the origin at
    // 200.
    const Vector2 origin{world.x + world.width * rt->pivot.x, world.y + world.height * rt->pivot.y};
    SkeletonPlayer::Placement placement;
    // One reference captured, so the function keeps it in place (no allocation per drawn frame).
    const struct {
        const std::function<Vector2(Vector2)>& toTarget;
        Vector2 origin, worldScale;
        float scale;
    } map{toTarget, origin, worldScale, scale};
    // Capturing the local map by reference is sound because AppendSlots calls this function only
    // before it returns.
    placement.toTarget = [&map](float x, float y) {
        return map.toTarget({map.origin.x + x * map.scale * map.worldScale.x, map.origin.y + y * map.scale * map.worldScale.y});
    };
    // Sizes must stay positive, so a mirrored world scale affects positions only through its sign
    // above.
    placement.pixelsPerUnit = {scale * std::abs(worldScale.x), scale * std::abs(worldScale.y)};
    const Color& c = color();
    const Color& t = tint();
    placement.tint = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a * alpha};
    placement.material = material;
    placement.clip = clip;
    m_player.AppendSlots(list, placement);
}

} // namespace Engine
