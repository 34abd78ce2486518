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
    const Vector2 origin{world.x + world.width * rt->pivot.x, world.y + world.height * rt->pivot.y};
    SkeletonPlayer::Placement placement;
    placement.toTarget = [&](float x, float y) {
        return toTarget({origin.x + x * scale * worldScale.x, origin.y + y * scale * worldScale.y});
    };
    placement.pixelsPerUnit = {scale * std::abs(worldScale.x), scale * std::abs(worldScale.y)};
    const Color& c = color();
    const Color& t = tint();
    placement.tint = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a * alpha};
    placement.material = material;
    placement.clip = clip;
    m_player.AppendSlots(list, placement);
}

} // namespace Engine
