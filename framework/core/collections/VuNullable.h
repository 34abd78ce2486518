#pragma once
// VuNullable<T>: an optional value copied by value, used by static data and offers
// (per-level card numbers, purchase limits, expiry moments, durations). Its JSON form has
// the members "value" and "hasValue". Converts to and from std::optional<T>.

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "core/base/CoreExceptions.h"
#include "core/base/TextFormat.h"
#include "core/json/JsonRecord.h"

namespace Hexling::Core {

template <class T>
struct VuNullable {
    T value{};             // the held value; T's default when absent
    bool hasValue = false; // whether a value is held

    constexpr VuNullable() = default;
    constexpr VuNullable(const T& v) : value(v), hasValue(true) {}                            // present
    constexpr VuNullable(const std::optional<T>& v) : value(v.value_or(T{})), hasValue(v.has_value()) {}
    constexpr VuNullable(std::nullopt_t) {}                                                   // absent

    constexpr bool HasValue() const noexcept { return hasValue; }
    // The held value; throws InvalidOperationException("Value is null") when absent.
    const T& Value() const {
        if (!hasValue) throw InvalidOperationException("Value is null");
        return value;
    }
    constexpr operator std::optional<T>() const { return hasValue ? std::optional<T>(value) : std::nullopt; }
    constexpr explicit operator T() const { return value; }    // the stored value unchecked (T's default when absent)

    // Equality as the optional value: absent equals only "nothing"; present equals an equal value.
    bool Equals(std::nullopt_t) const noexcept { return !hasValue; }
    bool Equals(const T& other) const { return hasValue && value == other; }
    bool Equals(const std::optional<T>& other) const { return other ? Equals(*other) : !hasValue; }
    bool Equals(const VuNullable& other) const { return hasValue && other.hasValue && value == other.value; }

    std::size_t GetHashCode() const { return hasValue ? std::hash<T>{}(value) : 0; }
    std::string ToString() const { return hasValue ? FormatArg(value).Format({}) : std::string("null"); }

    friend bool operator==(const VuNullable& a, const VuNullable& b) {
        return a.hasValue == b.hasValue && (!a.hasValue || a.value == b.value);
    }
};

template <class T>
inline auto ZephJsonMembers(const VuNullable<T>*) {
    return std::make_tuple(Json::Field("value", &VuNullable<T>::value), Json::Field("hasValue", &VuNullable<T>::hasValue));
}

}  // namespace Hexling::Core
