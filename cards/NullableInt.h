#pragma once
// Optional integers of the per-level data tables (health, attack and duration per upgrade
// level, required team-skill levels, paragon health per level). In JSON each is an object
// with the members "value" and "hasValue"; a plain number or null is read too. Reading the
// value of an empty entry fails with "Value is null".

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/json/JsonCodec.h"

namespace Zeph {

struct NullableInt {
    constexpr NullableInt() = default;
    constexpr NullableInt(int v) : value(v), hasValue(true) {}  // NOLINT: implicit like an optional

    int value = 0;
    bool hasValue = false;

    constexpr bool HasValue() const { return hasValue; }
    int Value() const {
        if (!hasValue) throw std::logic_error("Value is null");
        return value;
    }
    friend constexpr bool operator==(const NullableInt&, const NullableInt&) = default;
};

// The entry at index, or an empty entry when the index lies outside the list.
inline NullableInt NullableAt(const std::vector<NullableInt>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return {};
    return list[static_cast<std::size_t>(index)];
}

}  // namespace Zeph

template <>
struct Hexling::Core::Json::Codec<Zeph::NullableInt> {
    static void Write(JsonWriter& w, const Zeph::NullableInt& v) {
        w.BeginObject();
        w.Key("value");
        w.Int(v.value);
        w.Key("hasValue");
        w.Bool(v.hasValue);
        w.EndObject();
    }
    template <class J>
    static void Read(const J& node, Zeph::NullableInt& out) {
        out = {};
        if (node.is_null()) return;
        if (node.is_number()) {
            Json::Read(node, out.value);
            out.hasValue = true;
            return;
        }
        if (!node.is_object()) throw JsonException("Expected an optional integer object, got " + std::string(node.type_name()) + ".");
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (EqualsIgnoreCase(it.key(), "value")) {
                if (!it.value().is_null()) Json::Read(it.value(), out.value);
            } else if (EqualsIgnoreCase(it.key(), "hasValue")) {
                Json::Read(it.value(), out.hasValue);
            }
        }
    }
};
