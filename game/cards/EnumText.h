#pragma once
// Enumerations as text. Member names are declared once beside each enumeration with the
// serializer's ZEPH_JSON_ENUM (or a hand-written ZephJsonEnumNames where a member name is a
// C++ keyword); these helpers turn values into member names and back. Member names are also
// data keys ("Scratch", "KIT", "legendary"), cooldown keys and statistic names.

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/json/JsonRecord.h"

namespace Zeph {

// Member name of a value; the number in decimal when the value is not a declared member.
template <typename E>
std::string EnumName(E value) {
    if (auto name = Hexling::Core::Json::EnumName(value)) return std::string(*name);
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

// The member with exactly this name (case-sensitive), or none.
template <typename E>
std::optional<E> ParseEnum(std::string_view name) {
    for (const auto& [value, memberName] : ZephJsonEnumNames(static_cast<const E*>(nullptr))) {
        if (memberName == name) return value;
    }
    return std::nullopt;
}

// Calls the action once per member, in declaration order.
template <typename E, typename Action>
void EnumForEach(Action&& action) {
    for (const auto& entry : ZephJsonEnumNames(static_cast<const E*>(nullptr))) action(entry.first);
}

}  // namespace Zeph
