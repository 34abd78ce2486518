/*
 * Owns a skeleton with its animation state and turns the pose into one draw command per visible
 * slot. Initialize creates both objects or clears both, so a check of m_skeleton also covers
 * m_state. Advance must run for the pose to follow the animation; AppendSlots only reads the pose,
 * filling the sprite cache as it goes.
 */
#include "engine/anim/SkeletonPlayer.h"

#include <cmath>

#include "engine/resources/Resources.h"

namespace Engine {

void SkeletonPlayer::Initialize(std::shared_ptr<const SkeletonData> data, std::shared_ptr<const AnimationStateData> stateData) {
    m_sprites.clear();
    if (!data) {
        m_skeleton.reset();
        m_state.reset();
        return;
    }
    // Must come before the move below, which empties data.
    if (!stateData) stateData = std::make_shared<AnimationStateData>(data);
    m_skeleton = std::make_unique<Skeleton>(std::move(data));
    m_state = std::make_unique<AnimationState>(std::move(stateData));
}

void SkeletonPlayer::Reinitialize() {
    if (!m_skeleton) return;
    // This copy keeps the data alive while Initialize replaces the skeleton that held it.
    auto data = m_skeleton->sharedData();
    Initialize(std::move(data));
}

void SkeletonPlayer::Advance(float seconds) {
    if (!m_skeleton) return;
    m_state->Update(seconds);
    m_state->Apply(*m_skeleton);
}

std::shared_ptr<Sprite> SkeletonPlayer::SpriteFor(const AttachmentData& attachment) const {
    auto [it, inserted] = m_sprites.try_emplace(attachment.image);
    // A null result is cached too, so a missing image is requested once until Initialize clears
    // the map.
    if (inserted) it->second = Resources::Load<Sprite>(attachment.image);
    return it->second;
}

void SkeletonPlayer::AppendSlots(DrawList& list, const Placement& placement) const {
    if (!m_skeleton) return;
    const Color& kc = m_skeleton->color;
    for (const auto& slot : m_skeleton->slots()) {
        if (!slot.attachment) continue;
        const AttachmentData& a = *slot.attachment;
        auto sprite = SpriteFor(a);
        if (!sprite) continue;
        const Bone& bone = m_skeleton->bones()[static_cast<std::size_t>(slot.data->bone)];
        // The attachment's centre in skeleton space, through its bone.
        const float sx = bone.a * a.x + bone.b * a.y + bone.worldX;
        const float sy = bone.c * a.x + bone.d * a.y + bone.worldY;
        const Vector2 centre = placement.toTarget(sx, sy);
        // The length of a matrix column is the scale along that axis whatever the rotation: a = 0,
        // c = 2 gives 2.
        const float boneScaleX = std::sqrt(bone.a * bone.a + bone.c * bone.c);
        const float boneScaleY = std::sqrt(bone.b * bone.b + bone.d * bone.d);
        // A width of 0 falls back to the sprite's own size. Width 64, bone scale 2 and 0.5 pixels
        // per unit give 64 pixels.
        const float w = (a.width > 0 ? a.width : sprite->size().x) * a.scaleX * boneScaleX * placement.pixelsPerUnit.x;
        const float h = (a.height > 0 ? a.height : sprite->size().y) * a.scaleY * boneScaleY * placement.pixelsPerUnit.y;
        DrawCommand c;
        c.texture = sprite->texture();
        c.source = sprite->rect();
        c.destination = {centre.x - w / 2, centre.y - h / 2, w, h};
        // Relative to the destination's corner, so the image turns about its middle.
        c.center = {w / 2, h / 2};
        c.rotation = -(bone.worldRotation() + a.rotation);
        const Color& sc = slot.color;
        const Color& t = placement.tint;
        c.color = {sc.r * kc.r * t.r, sc.g * kc.g * t.g, sc.b * kc.b * t.b, sc.a * kc.a * t.a};
        c.material = placement.material;
        c.clip = placement.clip;
        list.Add(std::move(c));
    }
}

} // namespace Engine
