/*
 * Reads a skeleton document into plain data: bones, slots, skins, events and animations. FromJson
 * works in that order because later parts refer to earlier ones, slots and timelines by index and
 * animation events by pointer. Unknown names are logged and their entries dropped, so a partly
 * faulty document still loads, but no usable bone means null. Numbers and texts of the wrong type
 * are replaced by defaults in the small helpers Number and Text.
 */
#include "engine/anim/SkeletonData.h"

#include <algorithm>
#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"

namespace Engine {

// Looks in this one skin; the fallback to the default skin is made by Skeleton::ResolveAttachment.
const AttachmentData* SkinData::Find(std::string_view slot, std::string_view attachment) const {
    const auto s = attachments.find(slot);
    if (s == attachments.end()) return nullptr;
    const auto a = s->second.find(std::string(attachment));
    return a == s->second.end() ? nullptr : &a->second;
}

// The index is what slots, child bones and timelines store, so the order of the bones must not
// change after loading. The first of several equal names wins.
int SkeletonData::FindBone(std::string_view boneName) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName) return static_cast<int>(i);
    return -1;
}

int SkeletonData::FindSlot(std::string_view slotName) const {
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == slotName) return static_cast<int>(i);
    return -1;
}

const SkinData* SkeletonData::FindSkin(std::string_view skinName) const {
    for (const auto& s : skins)
        if (s.name == skinName) return &s;
    return nullptr;
}

const SkeletonAnimationData* SkeletonData::FindAnimation(std::string_view animationName) const {
    for (const auto& a : animations)
        if (a.name == animationName) return &a;
    return nullptr;
}

// The result points into the events vector and is stored in animation events, so that vector must
// not grow once animations have been read.
const EventData* SkeletonData::FindEvent(std::string_view eventName) const {
    for (const auto& e : events)
        if (e.name == eventName) return &e;
    return nullptr;
}

// Reads two hex digits per channel, with alpha staying 1 when there are six: "ff8000" gives 1,
// about 0.502, 0 and 1. Any other length, including the empty text of a missing colour, gives the
// fallback.
Color SkeletonData::ParseColor(std::string_view hex, Color fallback) {
    if (hex.size() != 6 && hex.size() != 8) return fallback;
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < hex.size() / 2; ++i) {
        unsigned value = 0;
        const auto [end, ec] = std::from_chars(hex.data() + i * 2, hex.data() + i * 2 + 2, value, 16);
        // from_chars stops without an error at the first character that is not a digit, so "1g" is
        // caught by comparing the end position.
        if (ec != std::errc() || end != hex.data() + i * 2 + 2) return fallback;
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

namespace {

// A missing key and a value of another type both give the fallback, so a wrong type does not
// throw.
float Number(const nlohmann::json& j, const char* key, float fallback) {
    const auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

// A missing key, a value that is no string and an empty string all come out the same; callers
// treat empty as absent.
std::string Text(const nlohmann::json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Reads one timeline with a callback that extracts the value of each key. lastTime is shared by
// all timelines of an animation and ends as the latest time seen, which FromJson uses as the
// default duration.
template <class V, class Read>
std::vector<Key<V>> ReadKeys(const nlohmann::json& list, float& lastTime, Read read) {
    std::vector<Key<V>> keys;
    if (!list.is_array()) return keys;
    for (const auto& k : list) {
        if (!k.is_object()) continue;
        // Negative times are moved to 0 before they are compared or sorted.
        Key<V> key{std::max(0.0f, Number(k, "time", 0)), read(k)};
        lastTime = std::max(lastTime, key.time);
        keys.push_back(std::move(key));
    }
    // Keys leave here in time order whatever the document's order; keys with equal times keep
    // their document order.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    return keys;
}

} // namespace

std::shared_ptr<SkeletonData> SkeletonData::FromJson(const nlohmann::json& json, std::string skeletonName) {
    const std::string tag = "[SkeletonData] \"" + skeletonName + "\": ";
    if (!json.is_object() || !json.contains("bones") || !json["bones"].is_array() || json["bones"].empty()) {
        Log::Error(tag + "a skeleton needs a non-empty \"bones\" list");
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    data->name = std::move(skeletonName);
    for (const auto& b : json["bones"]) {
        if (!b.is_object() || Text(b, "name").empty()) {
            Log::Error(tag + "skipping a bone without a name");
            continue;
        }
        // A parent of -1 marks a root, which Skeleton::UpdateWorldTransform places without a
        // parent's transform.
        BoneData bone{Text(b, "name"), -1, Number(b, "x", 0), Number(b, "y", 0), Number(b, "rotation", 0), Number(b, "scaleX", 1),
                      Number(b, "scaleY", 1)};
        if (const auto parent = Text(b, "parent"); !parent.empty()) {
            // Searches just the bones kept so far, so a parent's index is lower than its child's.
            // If a bone is skipped, the bones that name it as parent are skipped as well.
            bone.parent = data->FindBone(parent);
            if (bone.parent < 0) {
                Log::Error(tag + "the bone \"" + bone.name + "\" names the parent \"" + parent + "\" before it exists; skipped");
                continue;
            }
        }
        data->bones.push_back(std::move(bone));
    }
    if (data->bones.empty()) return nullptr;
    if (json.contains("slots") && json["slots"].is_array()) {
        for (const auto& s : json["slots"]) {
            // A slot without a bone name also ends at -1, since no bone with an empty name was
            // kept.
            const int bone = s.is_object() ? data->FindBone(Text(s, "bone")) : -1;
            if (!s.is_object() || Text(s, "name").empty() || bone < 0) {
                Log::Error(tag + "skipping a slot without a name or a known bone");
                continue;
            }
            data->slots.push_back({Text(s, "name"), bone, ParseColor(Text(s, "color")), Text(s, "attachment")});
        }
    }
    if (json.contains("skins") && json["skins"].is_object()) {
        for (const auto& [skinName, slots] : json["skins"].items()) {
            SkinData skin{skinName, {}};
            if (!slots.is_object()) continue;
            for (const auto& [slotName, attachments] : slots.items()) {
                if (data->FindSlot(slotName) < 0 || !attachments.is_object()) {
                    Log::Error(tag + "skin \"" + skinName + "\" names the unknown slot \"" + slotName + "\"");
                    continue;
                }
                for (const auto& [attachmentName, a] : attachments.items()) {
                    if (!a.is_object()) continue;
                    AttachmentData attachment{attachmentName, Text(a, "image"), Number(a, "x", 0), Number(a, "y", 0), Number(a, "rotation", 0),
                                              Number(a, "width", 0), Number(a, "height", 0), Number(a, "scaleX", 1), Number(a, "scaleY", 1)};
                    // The attachment's own name serves as its image path when none is given.
                    if (attachment.image.empty()) attachment.image = attachmentName;
                    skin.attachments[slotName][attachmentName] = std::move(attachment);
                }
            }
            data->skins.push_back(std::move(skin));
        }
    }
    if (json.contains("events") && json["events"].is_object()) {
        for (const auto& [eventName, e] : json["events"].items()) {
            // An event that is not an object is still declared, with zeros and an empty string as
            // its values.
            data->events.push_back({eventName, e.is_object() ? static_cast<int>(Number(e, "int", 0)) : 0,
                                    e.is_object() ? Number(e, "float", 0) : 0, e.is_object() ? Text(e, "string") : std::string()});
        }
    }
    if (json.contains("animations") && json["animations"].is_object()) {
        // Events are pointed at from animations: the list is complete before they are read.
        for (const auto& [animationName, a] : json["animations"].items()) {
            if (!a.is_object()) continue;
            SkeletonAnimationData animation;
            animation.name = animationName;
            // Grows with each key and event time below; it stays 0 for an animation without any.
            float last = 0;
            if (a.contains("bones") && a["bones"].is_object()) {
                for (const auto& [boneName, t] : a["bones"].items()) {
                    const int bone = data->FindBone(boneName);
                    if (bone < 0 || !t.is_object()) {
                        Log::Error(tag + "animation \"" + animationName + "\" names the unknown bone \"" + boneName + "\"");
                        continue;
                    }
                    BoneTimeline timeline{bone, {}, {}, {}};
                    // The three kinds of key are independent, and a kind that is absent leaves its
                    // list empty.
                    if (t.contains("rotate")) timeline.rotate = ReadKeys<float>(t["rotate"], last, [](const auto& k) { return Number(k, "angle", 0); });
                    if (t.contains("translate"))
                        timeline.translate = ReadKeys<Vector2>(t["translate"], last, [](const auto& k) { return Vector2{Number(k, "x", 0), Number(k, "y", 0)}; });
                    // Missing scale components count as 1, not 0, so a key that gives just x does
                    // not flatten the bone in y.
                    if (t.contains("scale"))
                        timeline.scale = ReadKeys<Vector2>(t["scale"], last, [](const auto& k) { return Vector2{Number(k, "x", 1), Number(k, "y", 1)}; });
                    animation.bones.push_back(std::move(timeline));
                }
            }
            if (a.contains("slots") && a["slots"].is_object()) {
                for (const auto& [slotName, t] : a["slots"].items()) {
                    const int slot = data->FindSlot(slotName);
                    if (slot < 0 || !t.is_object()) {
                        Log::Error(tag + "animation \"" + animationName + "\" names the unknown slot \"" + slotName + "\"");
                        continue;
                    }
                    SlotTimeline timeline{slot, {}, {}};
                    if (t.contains("color"))
                        timeline.color = ReadKeys<Color>(t["color"], last, [](const auto& k) { return ParseColor(Text(k, "color")); });
                    if (t.contains("attachment")) {
                        // A key whose name is missing or null becomes nullopt, which stands for
                        // showing nothing in the slot from a key of its own.
                        timeline.attachment = ReadKeys<std::optional<std::string>>(t["attachment"], last, [](const auto& k) {
                            const auto it = k.find("name");
                            return it != k.end() && it->is_string() ? std::optional<std::string>(it->template get<std::string>()) : std::nullopt;
                        });
                    }
                    animation.slots.push_back(std::move(timeline));
                }
            }
            if (a.contains("events") && a["events"].is_array()) {
                for (const auto& e : a["events"]) {
                    const EventData* eventData = e.is_object() ? data->FindEvent(Text(e, "name")) : nullptr;
                    if (!eventData) {
                        Log::Error(tag + "animation \"" + animationName + "\" fires an undeclared event; skipped");
                        continue;
                    }
                    // Values given here replace the declared ones: with a declared int of 3, an
                    // entry without "int" carries 3 and one with "int": 5 carries 5. The test is
                    // for the key's presence, so a value of the wrong type gives 0 or an empty
                    // string instead of the declared value.
                    SkeletonEvent event{std::max(0.0f, Number(e, "time", 0)), eventData,
                                        e.contains("int") ? static_cast<int>(Number(e, "int", 0)) : eventData->intValue,
                                        e.contains("float") ? Number(e, "float", 0) : eventData->floatValue,
                                        e.contains("string") ? Text(e, "string") : eventData->stringValue};
                    last = std::max(last, event.time);
                    animation.events.push_back(std::move(event));
                }
                // Sorted after reading, with entries at the same time kept in document order.
                std::stable_sort(animation.events.begin(), animation.events.end(), [](const auto& x, const auto& y) { return x.time < y.time; });
            }
            // A given duration wins even when it is shorter than the last key: keys up to 1.2 with
            // "duration": 1 give 1. If it is not a number, the latest time is used.
            animation.duration = a.contains("duration") ? std::max(0.0f, Number(a, "duration", last)) : last;
            data->animations.push_back(std::move(animation));
        }
    }
    return data;
}

std::shared_ptr<SkeletonData> SkeletonData::LoadResource(std::string_view path) {
    // The two endings are the candidates passed to the loader; when it returns nothing, the caller
    // gets null.
    auto json = Resources::LoadJson(path, {".skeleton.json", ".json"});
    if (!json) return nullptr;
    return FromJson(*json, std::string(path));
}

} // namespace Engine
