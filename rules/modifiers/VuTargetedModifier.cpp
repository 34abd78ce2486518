/*
 * Builds modifiers that pair a strength with a kind and a target, and converts them to and from
 * JSON. The guid names one instance in memory: it is not written out, and reading creates a new
 * one, so a saved and reloaded modifier has a different guid.
 */
#include "rules/modifiers/VuTargetedModifier.h"

#include <nlohmann/json.hpp>

namespace Pemble::Core {

using Hexling::Core::Guid;
using Hexling::Core::HashedString;

// Gives the modifier a guid of its own, while the longer constructor takes over the caller's guid
// and origin.
VuTargetedModifier::VuTargetedModifier(HashedString kindValue, HashedString targetValue, VuModifier strengthValue)
    : kind(std::move(kindValue)), target(std::move(targetValue)), strength(strengthValue), guid(Guid::NewGuid()) {}

VuTargetedModifier::VuTargetedModifier(HashedString kindValue, HashedString targetValue, VuModifier strengthValue,
                                       Guid guidValue, std::optional<HashedString> originValue)
    : kind(std::move(kindValue)),
      target(std::move(targetValue)),
      strength(strengthValue),
      guid(guidValue),
      origin(std::move(originValue)) {}

namespace {

// A value without text becomes null, which HashedFromJson turns back into a default HashedString.
nlohmann::json HashedToJson(const HashedString& value) {
    if (!value.HasText()) return nullptr;
    return value.AsString();
}

HashedString HashedFromJson(const nlohmann::json& json) {
    if (json.is_string()) return HashedString(json.get<std::string>());
    if (json.is_null()) return HashedString();
    return HashedString(json.dump());  // a number or other token: its text form
}

}  // namespace

void to_json(nlohmann::json& json, const VuTargetedModifier& modifier) {
    json = nlohmann::json::object();
    json["kind"] = HashedToJson(modifier.kind);
    json["target"] = HashedToJson(modifier.target);
    json["strength"] = modifier.strength;
    json["origin"] = modifier.origin ? HashedToJson(*modifier.origin) : nlohmann::json(nullptr);
}

void from_json(const nlohmann::json& json, VuTargetedModifier& modifier) {
    // Resetting first keeps members that the JSON lacks from holding values of an earlier read.
    modifier = VuTargetedModifier();
    modifier.guid = Guid::NewGuid();
    if (!json.is_object()) return;
    if (auto it = json.find("kind"); it != json.end()) modifier.kind = HashedFromJson(*it);
    if (auto it = json.find("target"); it != json.end()) modifier.target = HashedFromJson(*it);
    // A strength that is not an object leaves the VuModifier at its defaults.
    if (auto it = json.find("strength"); it != json.end()) modifier.strength = it->get<VuModifier>();
    // A null origin stays unset. An origin without text is also written as null, so it comes back
    // unset too.
    if (auto it = json.find("origin"); it != json.end() && !it->is_null()) modifier.origin = HashedFromJson(*it);
}

}  // namespace Pemble::Core
