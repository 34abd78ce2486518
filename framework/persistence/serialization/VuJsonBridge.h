#pragma once
// The save machinery's access to the system's one JSON reader and writer
// (the serializer installed at boot). Every call throws when no serializer is
// installed or the text is malformed, oversized or of the wrong shape;
// callers catch and fall back.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/json/IJsonSerializer.h"

namespace Hexling::Core::Serialization::VuJsonBridge {

const Hexling::Core::IJsonSerializer& Serializer();   // throws Hexling::Core::JsonException when none is installed

template <typename T>
std::string Serialize(const T& value, bool indented = false) {
    return Serializer().Serialize(value, indented);
}

template <typename T>
T Deserialize(std::string_view text) {
    return Serializer().template Deserialize<T>(text);
}

// An untyped tree written in the serializer's text forms.
std::string WriteJson(const nlohmann::json& value, bool indented = false);
// An untyped tree read through the serializer's bounded parser.
nlohmann::json ReadJson(std::string_view text);

} // namespace Hexling::Core::Serialization::VuJsonBridge
