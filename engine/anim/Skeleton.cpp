/*
 * Holds a pose that can be changed bone by bone and computes from it where each bone lies in
 * skeleton space. The bones and slots mirror the shared data index for index and point back into
 * it. Changes to the local pose show in the world values after the next UpdateWorldTransform,
 * while changes of skin or attachment name are resolved at once.
 */
#include "engine/anim/Skeleton.h"

#include <cmath>
#include <numbers>

namespace Engine {

namespace {
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;
} // namespace

// The pair (a, c) is the bone's x axis in skeleton space, so its angle includes the rotations of
// the parents.
float Bone::worldRotation() const { return std::atan2(c, a) * kDegrees; }

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : m_data(std::move(data)) {
    m_bones.resize(m_data->bones.size());
    // These pointers stay valid because m_data shares ownership of the data; its bone and slot
    // lists must not be resized while a skeleton uses them.
    for (std::size_t i = 0; i < m_bones.size(); ++i) m_bones[i].data = &m_data->bones[i];
    m_slots.resize(m_data->slots.size());
    for (std::size_t i = 0; i < m_slots.size(); ++i) m_slots[i].data = &m_data->slots[i];
    m_skin = m_data->defaultSkin();
    SetToSetupPose();
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
    const int i = m_data->FindBone(name);
    return i < 0 ? nullptr : &m_bones[static_cast<std::size_t>(i)];
}

Slot* Skeleton::FindSlot(std::string_view name) {
    const int i = m_data->FindSlot(name);
    return i < 0 ? nullptr : &m_slots[static_cast<std::size_t>(i)];
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (auto& bone : m_bones) {
        bone.x = bone.data->x;
        bone.y = bone.data->y;
        bone.rotation = bone.data->rotation;
        bone.scaleX = bone.data->scaleX;
        bone.scaleY = bone.data->scaleY;
    }
}

void Skeleton::SetSlotsToSetupPose() {
    for (auto& slot : m_slots) {
        slot.color = slot.data->color;
        // An empty name in the data means an empty slot, which is stored as nullopt.
        slot.attachmentName = slot.data->attachment.empty() ? std::nullopt : std::optional<std::string>(slot.data->attachment);
        ResolveAttachment(slot);
    }
}

bool Skeleton::SetSkin(std::string_view name) {
    const SkinData* skin = m_data->FindSkin(name);
    if (!skin) return false;
    m_skin = skin;
    // Slots keep their attachment names, so the same name can now lead to the new skin's version
    // of the image.
    for (auto& slot : m_slots) ResolveAttachment(slot);
    return true;
}

bool Skeleton::SetAttachment(std::string_view slotName, std::optional<std::string> attachment) {
    Slot* slot = FindSlot(slotName);
    if (!slot) return false;
    slot->attachmentName = std::move(attachment);
    ResolveAttachment(*slot);
    return true;
}

void Skeleton::ResolveAttachment(Slot& slot) const {
    slot.attachment = nullptr;
    if (!slot.attachmentName) return;
    if (m_skin) slot.attachment = m_skin->Find(slot.data->name, *slot.attachmentName);
    if (!slot.attachment && m_data->defaultSkin()) slot.attachment = m_data->defaultSkin()->Find(slot.data->name, *slot.attachmentName);
}

void Skeleton::UpdateWorldTransform() {
    // One pass is enough only when a parent stands before its children; SkeletonData::FromJson
    // guarantees that order by skipping bones whose parent is not yet known.
    for (auto& bone : m_bones) {
        // Dividing by degrees per radian gives radians: 90 becomes about 1.571.
        const float r = bone.rotation / kDegrees;
        const float la = std::cos(r) * bone.scaleX, lb = -std::sin(r) * bone.scaleY;
        const float lc = std::sin(r) * bone.scaleX, ld = std::cos(r) * bone.scaleY;
        if (bone.data->parent < 0) {
            bone.a = la; bone.b = lb; bone.c = lc; bone.d = ld;
            bone.worldX = bone.x;
            bone.worldY = bone.y;
            continue;
        }
        const Bone& p = m_bones[static_cast<std::size_t>(bone.data->parent)];
        // The local offset is turned and scaled by the parent: under a parent at (10, 0) rotated
        // by 90 degrees, a child with x = 5 lands at (10, 5).
        bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
        bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
        bone.a = p.a * la + p.b * lc;
        bone.b = p.a * lb + p.b * ld;
        bone.c = p.c * la + p.d * lc;
        bone.d = p.c * lb + p.d * ld;
    }
}

} // namespace Engine
