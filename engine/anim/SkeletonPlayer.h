#pragma once
// SkeletonPlayer: what the two skeleton components share — a posed skeleton,
// its animation state, the sprites of its attachments (loaded once through the
// resources) and drawing each slot's attachment as an image. The world
// component (SkeletonAnimation) places it with the world camera; the UI
// component (SkeletonGraphic) on its canvas rectangle.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace Engine {

class SkeletonPlayer {
public:
    void Initialize(std::shared_ptr<const SkeletonData> data, std::shared_ptr<const AnimationStateData> stateData = {});
    void Reinitialize();                        // skeleton and state again from the same data
    bool valid() const { return m_skeleton != nullptr; }
    Skeleton& skeleton() { return *m_skeleton; }
    const Skeleton& skeleton() const { return *m_skeleton; }
    AnimationState& state() { return *m_state; }
    void Advance(float seconds);                // the state by seconds, then the pose

    // Where a point of skeleton space lands on the target, and target pixels per skeleton unit on each axis.
    struct Placement {
        std::function<Vector2(float x, float y)> toTarget;
        Vector2 pixelsPerUnit;
        Color tint = Color::white();
        std::shared_ptr<const Material> material;
        std::optional<Rect> clip;
    };
    void AppendSlots(DrawList& list, const Placement& placement) const;

private:
    std::shared_ptr<Sprite> SpriteFor(const AttachmentData& attachment) const;
    std::unique_ptr<Skeleton> m_skeleton;
    std::unique_ptr<AnimationState> m_state;
    mutable std::map<std::string, std::shared_ptr<Sprite>> m_sprites;
};

} // namespace Engine
