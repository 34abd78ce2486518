#include "engine/anim/SkeletonAnimation.h"

#include <cmath>
#include <numbers>

#include "engine/resources/Resources.h"
#include "engine/frame/Time.h"
#include "engine/scene/Transform.h"

namespace Engine {

void SkeletonAnimation::Reinitialize() {
    if (!m_skeleton) return;
    auto data = m_skeleton->sharedData();
    Initialize(std::move(data));
}

void SkeletonAnimation::Initialize(std::shared_ptr<const SkeletonData> data, std::shared_ptr<const AnimationStateData> stateData) {
    m_sprites.clear();
    if (!data) {
        m_skeleton.reset();
        m_state.reset();
        return;
    }
    if (!stateData) stateData = std::make_shared<AnimationStateData>(data);
    m_skeleton = std::make_unique<Skeleton>(std::move(data));
    m_state = std::make_unique<AnimationState>(std::move(stateData));
}

void SkeletonAnimation::Update() { Advance(Time::deltaTime()); }

void SkeletonAnimation::Advance(float seconds) {
    if (!m_skeleton || freeze) return;
    m_state->Update(seconds * timeScale);
    m_state->Apply(*m_skeleton);
}

std::shared_ptr<Sprite> SkeletonAnimation::SpriteFor(const AttachmentData& attachment) const {
    auto [it, inserted] = m_sprites.try_emplace(attachment.image);
    if (inserted) it->second = Resources::Load<Sprite>(attachment.image);
    return it->second;
}

void SkeletonAnimation::Draw(DrawList& list, const WorldView& view) const {
    if (!m_skeleton) return;
    const Transform& t = *transform();
    const Vector3 origin = t.position();
    const Vector3 objectScale = t.lossyScale();
    const float ppu = view.pixelsPerUnit();
    const float k = scale * ppu;    // target pixels per skeleton unit
    for (const auto& slot : m_skeleton->slots()) {
        if (!slot.attachment) continue;
        const AttachmentData& a = *slot.attachment;
        auto sprite = SpriteFor(a);
        if (!sprite) continue;
        const Bone& bone = m_skeleton->bones()[static_cast<std::size_t>(slot.data->bone)];
        // The attachment's centre in skeleton space, through its bone.
        const float sx = bone.a * a.x + bone.b * a.y + bone.worldX;
        const float sy = bone.c * a.x + bone.d * a.y + bone.worldY;
        const Vector2 centre = view.ToPixels({origin.x + sx * scale * objectScale.x, origin.y + sy * scale * objectScale.y, 0});
        const float boneScaleX = std::sqrt(bone.a * bone.a + bone.c * bone.c);
        const float boneScaleY = std::sqrt(bone.b * bone.b + bone.d * bone.d);
        const float w = (a.width > 0 ? a.width : sprite->size().x) * a.scaleX * boneScaleX * k * std::abs(objectScale.x);
        const float h = (a.height > 0 ? a.height : sprite->size().y) * a.scaleY * boneScaleY * k * std::abs(objectScale.y);
        DrawCommand c;
        c.texture = sprite->texture();
        c.source = sprite->rect();
        c.destination = {centre.x - w / 2, centre.y - h / 2, w, h};
        c.center = {w / 2, h / 2};
        c.rotation = -(bone.worldRotation() + a.rotation);
        const Color& sc = slot.color;
        const Color& kc = m_skeleton->color;
        c.color = {sc.r * kc.r, sc.g * kc.g, sc.b * kc.b, sc.a * kc.a};
        c.material = material;
        list.Add(std::move(c));
    }
}

} // namespace Engine
