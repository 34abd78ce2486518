#pragma once
// JSON form of Decimal: a JSON number with the decimal's exact digits. Reading
// takes a number (by its shortest round-trip digits) or a text.

#include "core/Decimal.h"
#include "core/json/JsonCodec.h"

namespace Hexling::Core::Json {

template <>
struct Codec<Decimal> {
    static void Write(JsonWriter& writer, const Decimal& value) { writer.RawValue(value.ToString()); }
    template <class J>
    static void Read(const J& node, Decimal& out) {
        if (node.is_number_integer()) out = Decimal::FromInt(node.template get<std::int64_t>());
        else if (node.is_number()) out = Decimal::FromDouble(node.template get<double>());
        else if (node.is_string()) {
            auto parsed = Decimal::TryParse(node.template get_ref<const std::string&>());
            if (!parsed) throw JsonException("Expected a decimal number");
            out = *parsed;
        } else throw JsonException("Expected a decimal number");
    }
};

} // namespace Hexling::Core::Json
