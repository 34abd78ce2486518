#pragma once
// Skeleton: one posed instance of SkeletonData: bones with their local pose
// and computed world transforms, slots with colour and attachment, the
// active skin. An AnimationState poses it; a SkeletonAnimation draws it.
// Attachments are looked up in the active skin, then the default skin.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonData.h"

namespace Engine {

struct Bone {
    const BoneData* data = nullptr;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;   // local pose
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;   // world transform (skeleton space)
    float worldRotation() const;                                // degrees
};

struct Slot {
    const SlotData* data = nullptr;
    Color color = Color::white();
    std::optional<std::string> attachmentName;                  // nullopt: nothing shown
    const AttachmentData* attachment = nullptr;                 // resolved in the skins, null when unknown
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *m_data; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return m_data; }
    std::vector<Bone>& bones() { return m_bones; }
    const std::vector<Bone>& bones() const { return m_bones; }
    std::vector<Slot>& slots() { return m_slots; }
    const std::vector<Slot>& slots() const { return m_slots; }
    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);

    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    bool SetSkin(std::string_view name);                         // false (skin unchanged) when unknown
    const SkinData* skin() const { return m_skin; }
    bool SetAttachment(std::string_view slot, std::optional<std::string> attachment);   // false when the slot is unknown
    void ResolveAttachment(Slot& slot) const;
    void UpdateWorldTransform();

    Color color = Color::white();

private:
    std::shared_ptr<const SkeletonData> m_data;
    std::vector<Bone> m_bones;
    std::vector<Slot> m_slots;
    const SkinData* m_skin = nullptr;
};

} // namespace Engine
