#pragma once
// EventParam: one value of any kind carried by an EventParamsInfo (a text, a number, a
// boolean, an enumeration value, a date-time, any copyable record, a shared object, or
// nothing), with the typed reads that event listeners and screens use.
//
// A read asks for a type T. A value stored as exactly T is returned as it is; a shared
// object is returned when it is a T or derives from one; a text is read as JSON of T
// through the installed JSON serializer; other kinds take the standard conversions
// between numbers, booleans and texts. TryGet never throws: on failure it fills `error`.
// Plain value, one thread at a time.

#include <any>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/base/Guid.h"
#include "core/json/IJsonSerializer.h"
#include "core/text/VuTextTools.h"
#include "core/json/JsonCodec.h"
#include "core/base/DateTime.h"
#include "core/base/TimeSpan.h"

namespace Hexling::Core {

namespace detail {
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

// Reads `text` as JSON of type T through the installed serializer. Returns false (with
// `error`) when no serializer is installed (`installed` false) or when the text does not
// read as a T.
template <class T>
bool ReadJsonParameter(const std::string& text, T& out, bool& installed, std::string& error);
template <class T> constexpr bool JsonReadable();

bool ParseInvariantDouble(std::string_view text, double& out);
bool ParseInvariantInteger(std::string_view text, std::int64_t& out);
bool ParseBooleanText(std::string_view text, bool& out);
std::string DoubleToText(double value);
std::string DateTimeText(const std::any& value);      // empty when the value is no date-time
bool IsDateTime(const std::any& value);
}  // namespace detail

// The short type name used in messages: "Int32", "Double", "String", or the class name.
std::string ShortTypeName(const std::type_info& type);

class EventParam {
public:
    enum class Kind : std::uint8_t { Null, Boolean, Integer, Unsigned, Floating, Text, Enumeration, Object, Value };

    EventParam() noexcept = default;  // nothing
    EventParam(std::nullptr_t) noexcept {}
    template <class T>
        requires(!std::same_as<std::remove_cvref_t<T>, EventParam>)
    EventParam(T&& value) {  // NOLINT: implicit on purpose, so arguments read naturally
        Assign(std::forward<T>(value));
    }

    Kind kind() const noexcept { return m_kind; }
    bool IsNull() const noexcept { return m_kind == Kind::Null; }
    const std::type_info& type() const noexcept { return m_value.type(); }  // the stored type
    template <class T> const T* As() const noexcept { return std::any_cast<T>(&m_value); }  // exact type only

    std::string ToString() const;  // the text form: texts as they are, numbers invariant, "" for nothing

    // The typed read. False when the value cannot be read as a T; `error` says why.
    template <class T> bool TryGet(T& out, std::string& error) const;

private:
    template <class T> void Assign(T&& value);
    template <class T> bool StandardConvert(T& out) const;

    std::any m_value;
    Kind m_kind = Kind::Null;
    union {
        std::int64_t m_int = 0;
        std::uint64_t m_uint;
        double m_double;
    };
    std::shared_ptr<void> m_object;          // for Kind::Object: the shared object
    void (*m_throwObject)(void*) = nullptr;  // throws the object as its own pointer type
};

// ---- implementation of the templates ----

namespace detail {
template <class T> struct IsVector : std::false_type {};
template <class U, class A> struct IsVector<std::vector<U, A>> : std::true_type {};

// Types the JSON reader can fill; others never come from a text.
template <class T>
constexpr bool JsonReadable() {
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
                  std::is_same_v<T, DateTime> || std::is_same_v<T, TimeSpan> || std::is_same_v<T, Guid> ||
                  Json::IsTree<T>::value || Json::Record<T> || Json::HasCustomCodec<T> || Json::PolymorphicRecord<T>)
        return true;
    else if constexpr (IsOptional<T>::value) return JsonReadable<typename T::value_type>();
    else if constexpr (IsVector<T>::value) return JsonReadable<typename T::value_type>();
    else return false;
}

template <class T>
bool ReadJsonParameter(const std::string& text, T& out, bool& installed, std::string& error) {
    const auto serializer = VuTextTools::jsonSerializer;
    installed = serializer != nullptr;
    if (!installed) return false;
    if constexpr (JsonReadable<T>()) {
        try {
            out = serializer->Deserialize<T>(text);
            return true;
        } catch (const std::exception& e) {
            error = e.what();
            return false;
        }
    } else {
        (void)text;
        (void)out;
        error = "Invalid cast from 'String' to '" + ShortTypeName(typeid(T)) + "'";
        return false;
    }
}
}  // namespace detail

template <class T>
void EventParam::Assign(T&& value) {
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, bool>) {
        m_kind = Kind::Boolean;
        m_int = value ? 1 : 0;
        m_value = value;
    } else if constexpr (std::is_same_v<V, char>) {
        m_kind = Kind::Text;
        m_value = std::string(1, value);
    } else if constexpr (std::is_integral_v<V> && std::is_signed_v<V>) {
        m_kind = Kind::Integer;
        m_int = static_cast<std::int64_t>(value);
        m_value = value;
    } else if constexpr (std::is_integral_v<V>) {
        m_kind = Kind::Unsigned;
        m_uint = static_cast<std::uint64_t>(value);
        m_value = value;
    } else if constexpr (std::is_floating_point_v<V>) {
        m_kind = Kind::Floating;
        m_double = static_cast<double>(value);
        m_value = value;
    } else if constexpr (std::is_enum_v<V>) {
        m_kind = Kind::Enumeration;
        m_int = static_cast<std::int64_t>(value);
        m_value = value;
    } else if constexpr (std::is_same_v<V, std::string>) {
        m_kind = Kind::Text;
        m_value = std::forward<T>(value);
    } else if constexpr (std::is_convertible_v<V, std::string_view>) {
        if constexpr (std::is_pointer_v<V>) {
            if (value == nullptr) return;  // an absent text is nothing
        }
        m_kind = Kind::Text;
        m_value = std::string(std::string_view(value));
    } else if constexpr (detail::IsOptional<V>::value) {
        if (value) Assign(*std::forward<T>(value));
    } else if constexpr (detail::IsSharedPtr<V>::value) {
        if (!value) return;
        using E = typename V::element_type;
        m_kind = Kind::Object;
        m_object = std::const_pointer_cast<void>(std::static_pointer_cast<const void>(value));
        m_throwObject = [](void* p) { throw static_cast<E*>(p); };
        m_value = std::forward<T>(value);
    } else {
        static_assert(std::is_copy_constructible_v<V>, "event parameters must be copyable");
        m_kind = Kind::Value;
        m_value = std::forward<T>(value);
    }
}

template <class T>
bool EventParam::TryGet(T& out, std::string& error) const {
    if (const T* exact = std::any_cast<T>(&m_value)) {
        out = *exact;
        return true;
    }
    if constexpr (detail::IsOptional<T>::value) {
        if (m_kind == Kind::Null) {
            out = std::nullopt;
            return true;
        }
        typename T::value_type inner{};
        if (!TryGet(inner, error)) return false;
        out = std::move(inner);
        return true;
    } else if constexpr (detail::IsSharedPtr<T>::value) {
        using E = typename T::element_type;
        if (m_kind == Kind::Null) {
            out = nullptr;
            return true;
        }
        if (m_kind == Kind::Object && m_throwObject) {
            // Let the language's own derived-to-base conversion decide "is a": the object is
            // thrown as a pointer to its stored type and caught as a pointer to E.
            try {
                m_throwObject(m_object.get());
            } catch (E* converted) {
                out = T(m_object, converted);
                return true;
            } catch (...) {
            }
        }
        error = "Object of type " + ShortTypeName(m_value.type()) + " is not a " + ShortTypeName(typeid(E));
        return false;
    } else {
        if (m_kind == Kind::Null) {
            if constexpr (std::is_same_v<T, std::string>) {
                out.clear();  // an absent value read as text is absent text, not a failure
                return true;
            } else {
                error = "Null object cannot be converted to a value type";
                return false;
            }
        }
        if (m_kind == Kind::Text) {
            const auto& text = *std::any_cast<std::string>(&m_value);
            bool installed = false;
            if (detail::ReadJsonParameter<T>(text, out, installed, error)) return true;
            if (installed) return false;
        }
        if (StandardConvert(out)) return true;
        if (error.empty())
            error = "Invalid cast from '" + ShortTypeName(m_value.type()) + "' to '" + ShortTypeName(typeid(T)) + "'";
        return false;
    }
}

template <class T>
bool EventParam::StandardConvert(T& out) const {
    if constexpr (std::is_same_v<T, bool>) {
        switch (m_kind) {
            case Kind::Boolean:
            case Kind::Integer:
            case Kind::Enumeration: out = m_int != 0; return true;
            case Kind::Unsigned: out = m_uint != 0; return true;
            case Kind::Floating: out = m_double != 0.0; return true;
            case Kind::Text: return detail::ParseBooleanText(*std::any_cast<std::string>(&m_value), out);
            default: return false;
        }
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, char>) {
        using Lim = std::numeric_limits<T>;
        auto fromSigned = [&](std::int64_t v) {
            if constexpr (std::is_signed_v<T>) {
                if (v < static_cast<std::int64_t>(Lim::min()) || v > static_cast<std::int64_t>(Lim::max())) return false;
            } else {
                if (v < 0 || static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(Lim::max())) return false;
            }
            out = static_cast<T>(v);
            return true;
        };
        switch (m_kind) {
            case Kind::Boolean:
            case Kind::Integer:
            case Kind::Enumeration: return fromSigned(m_int);
            case Kind::Unsigned:
                if (m_uint > static_cast<std::uint64_t>(Lim::max())) return false;
                out = static_cast<T>(m_uint);
                return true;
            case Kind::Floating: {
                // Nearest integer, halves to the even neighbour; out of range fails.
                const double rounded = std::nearbyint(m_double);
                constexpr double low = std::is_signed_v<T> ? static_cast<double>(Lim::min()) : 0.0;
                constexpr double highExclusive = static_cast<double>(Lim::max()) + 1.0;
                if (!std::isfinite(rounded) || rounded < low || rounded >= highExclusive) return false;
                out = static_cast<T>(rounded);
                return true;
            }
            case Kind::Text: {
                std::int64_t v = 0;
                return detail::ParseInvariantInteger(*std::any_cast<std::string>(&m_value), v) && fromSigned(v);
            }
            default: return false;
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        switch (m_kind) {
            case Kind::Boolean:
            case Kind::Integer:
            case Kind::Enumeration: out = static_cast<T>(m_int); return true;
            case Kind::Unsigned: out = static_cast<T>(m_uint); return true;
            case Kind::Floating: out = static_cast<T>(m_double); return true;
            case Kind::Text: {
                double v = 0;
                if (!detail::ParseInvariantDouble(*std::any_cast<std::string>(&m_value), v)) return false;
                out = static_cast<T>(v);
                return true;
            }
            default: return false;
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        switch (m_kind) {
            case Kind::Boolean:
            case Kind::Integer:
            case Kind::Unsigned:
            case Kind::Floating:
            case Kind::Enumeration: out = ToString(); return true;
            case Kind::Value:
                if (detail::IsDateTime(m_value)) {
                    out = detail::DateTimeText(m_value);
                    return true;
                }
                return false;
            default: return false;
        }
    } else {
        (void)out;  // enumerations, records and other structures are never made from another kind
        return false;
    }
}

}  // namespace Hexling::Core
