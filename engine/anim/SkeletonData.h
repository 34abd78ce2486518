#pragma once
// SkeletonData: the shared, read-only description of a skeletal animation,
// read from our JSON skeleton format:
//   {"bones": [{"name": "root"}, {"name": "head", "parent": "root", "x": 0, "y": 40, "rotation": 0,
//               "scaleX": 1, "scaleY": 1}],
//    "slots": [{"name": "head", "bone": "head", "color": "ffffffff", "attachment": "head"}],
//    "skins": {"default": {"head": {"head": {"image": "Art/Cat/head", "x": 0, "y": 0, "rotation": 0,
//                                            "width": 64, "height": 64}}}},
//    "events": {"hit": {"int": 0, "float": 0, "string": ""}},
//    "animations": {"idle": {"duration": 1.0,
//        "bones": {"head": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 10}],
//                           "translate": [{"time": 0, "x": 0, "y": 0}], "scale": [{"time": 0, "x": 1, "y": 1}]}},
//        "slots": {"head": {"color": [{"time": 0, "color": "ffffffff"}], "attachment": [{"time": 0.5, "name": null}]}},
//        "events": [{"time": 0.25, "name": "hit"}]}}}
// Bones come parents first. Units are pixels of the art; y grows upwards.
// An animation's duration is its "duration" or, when absent, its last key.
// Malformed parts are skipped with an error; a document without bones is null.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Math.h"

namespace Engine {

struct BoneData {
    std::string name;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SlotData {
    std::string name;
    int bone = 0;
    Color color = Color::white();
    std::string attachment;                 // shown in the setup pose; empty: none
};

struct AttachmentData {
    std::string name;
    std::string image;                      // sprite path for the resources ("name@sheet" works)
    float x = 0, y = 0, rotation = 0, width = 0, height = 0, scaleX = 1, scaleY = 1;
};

struct SkinData {
    std::string name;
    std::map<std::string, std::map<std::string, AttachmentData>, std::less<>> attachments;   // slot -> name -> attachment
    const AttachmentData* Find(std::string_view slot, std::string_view attachment) const;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct SkeletonEvent {
    float time = 0;
    const EventData* data = nullptr;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

template <class V>
struct Key {
    float time = 0;
    V value{};
};

struct BoneTimeline {
    int bone = 0;
    std::vector<Key<float>> rotate;                    // degrees added to the setup rotation
    std::vector<Key<Vector2>> translate;               // added to the setup position
    std::vector<Key<Vector2>> scale;                   // multiplies the setup scale
};

struct SlotTimeline {
    int slot = 0;
    std::vector<Key<Color>> color;
    std::vector<Key<std::optional<std::string>>> attachment;   // nullopt hides the slot
};

struct SkeletonAnimationData {
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
    std::vector<SkeletonEvent> events;                 // sorted by time
};

class SkeletonData {
public:
    std::string name;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<SkinData> skins;
    std::vector<EventData> events;
    std::vector<SkeletonAnimationData> animations;

    int FindBone(std::string_view name) const;                                   // -1 when absent
    int FindSlot(std::string_view name) const;
    const SkinData* FindSkin(std::string_view name) const;
    const SkinData* defaultSkin() const { return FindSkin("default"); }
    const SkeletonAnimationData* FindAnimation(std::string_view name) const;
    const EventData* FindEvent(std::string_view name) const;

    static std::shared_ptr<SkeletonData> FromJson(const nlohmann::json& json, std::string name = {});
    static std::shared_ptr<SkeletonData> LoadResource(std::string_view path);   // .skeleton.json or .json

    static Color ParseColor(std::string_view rrggbbaa, Color fallback = Color::white());
};

} // namespace Engine
