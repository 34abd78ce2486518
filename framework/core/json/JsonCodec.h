#pragma once

// How each C++ value maps to JSON text and back.
//
//   Json::Write(writer, value)   streams a value through a JsonWriter
//   Json::Read(node, value)      fills a value from a parsed tree, in place
//
// Supported: bool, integers, enumerations (as their integer; by member name
// as dictionary keys when declared with ZEPH_JSON_ENUM), float and double,
// char (a one-character text), std::string, DateTime, TimeSpan, Guid,
// byte vectors (Base64), std::optional, std::shared_ptr / std::unique_ptr,
// sequences and sets (arrays), maps (objects keyed by the key's text),
// std::pair (Key/Value object), nlohmann trees, and records that declare
// their members with the macros of JsonRecord.h. A type can also take full
// control by specialising Json::Codec<T> with
//     static void Write(JsonWriter&, const T&);
//     template <class J> static void Read(const J& node, T& out);
//
// Reading follows the serializer's rules: record members match by name
// exactly, then ignoring case; unknown members are skipped; missing members
// keep their value; collections already filled get the read elements added;
// a nested record is filled in place. Every mismatch throws JsonException
// with the member path.

#include <array>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/base/Guid.h"
#include "core/base/HashedString.h"
#include "core/base/Version.h"
#include "core/json/JsonException.h"
#include "core/json/JsonWriter.h"
#include "core/base/DateTime.h"
#include "core/base/TimeSpan.h"

namespace Hexling::Core::Json {

// ---------------------------------------------------------------------------
// Customisation point and detection
// ---------------------------------------------------------------------------

template <class T, class Enable = void>
struct Codec {
    static constexpr bool IsDefault = true;
};

template <class T>
concept HasCustomCodec = !requires { Codec<T>::IsDefault; };

// Found by argument-dependent lookup; the macros of JsonRecord.h define them.
void ZephJsonMembers() = delete;
void ZephJsonEnumNames() = delete;

template <class T>
concept Record = requires { ZephJsonMembers(static_cast<const T*>(nullptr)); };

template <class T>
concept PolymorphicRecord = requires(const T& c, T& m, JsonWriter& w, const nlohmann::json& n) {
    c.ZephJsonWrite(w);
    m.ZephJsonRead(n);
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { ZephJsonEnumNames(static_cast<const E*>(nullptr)); };

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T> struct IsUniquePtr : std::false_type {};
template <class T, class D> struct IsUniquePtr<std::unique_ptr<T, D>> : std::true_type {};
template <class T> struct IsStdArray : std::false_type {};
template <class T, std::size_t N> struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class T> struct IsPair : std::false_type {};
template <class A, class B> struct IsPair<std::pair<A, B>> : std::true_type {};
template <class T> struct IsTree : std::false_type {};
template <> struct IsTree<nlohmann::json> : std::true_type {};
template <> struct IsTree<nlohmann::ordered_json> : std::true_type {};

template <class T>
concept ByteVector = std::same_as<T, std::vector<std::uint8_t>> || std::same_as<T, std::vector<std::byte>>;

template <class T>
concept MapLike = requires(T& m) {
    typename T::key_type;
    typename T::mapped_type;
    m.begin();
    m.end();
    m.insert_or_assign(std::declval<typename T::key_type>(), std::declval<typename T::mapped_type>());
};

template <class T>
concept SetLike = !MapLike<T> && requires(T& s, typename T::value_type v) {
    typename T::key_type;
    s.insert(std::move(v));
    s.begin();
};

template <class T>
concept SequenceLike = !std::same_as<T, std::string> && !ByteVector<T> && !IsTree<T>::value &&
                       requires(T& s) {
                           typename T::value_type;
                           s.begin();
                           s.end();
                           s.emplace_back();
                           s.clear();
                       };

template <class T>
concept Integer = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char>;

// ---------------------------------------------------------------------------
// Non-template helpers (JsonCodec.cpp)
// ---------------------------------------------------------------------------

std::string TypeName(const std::type_info& type);
template <class T> std::string TypeNameOf() {
    if constexpr (std::same_as<T, int>) return "int";
    else if constexpr (std::same_as<T, long> || std::same_as<T, long long>) return "long";
    else if constexpr (std::same_as<T, double>) return "double";
    else if constexpr (std::same_as<T, float>) return "float";
    else if constexpr (std::same_as<T, bool>) return "bool";
    else if constexpr (std::same_as<T, std::string>) return "string";
    else return TypeName(typeid(T));
}

void WriteDateTime(JsonWriter& w, const DateTime& value);
void WriteTimeSpan(JsonWriter& w, const TimeSpan& value);
void WriteGuid(JsonWriter& w, const Guid& value);
void WriteBytes(JsonWriter& w, const std::uint8_t* data, std::size_t size);

// Text parsers used by the readers; each throws JsonException on bad text.
DateTime ParseDateTimeText(const std::string& text);
TimeSpan ParseTimeSpanText(const std::string& text);
Guid ParseGuidText(const std::string& text);
std::vector<std::uint8_t> ParseBase64Text(const std::string& text);
long long ParseIntegerText(const std::string& text, const char* typeName);
unsigned long long ParseUnsignedText(const std::string& text, const char* typeName);
double ParseDoubleText(const std::string& text, const char* typeName);

// The text of a plain value as a string member reads it: a number in its
// invariant form, "True"/"False" for booleans. Throws for objects and arrays.
template <class J> std::string ScalarText(const J& node);

[[noreturn]] void ThrowConversion(const std::string& valueText, const std::string& typeName);
[[noreturn]] void ThrowUnexpectedToken(const char* tokenKind, const std::string& typeName, const char* expected);

template <class J> const char* TokenKind(const J& node) {
    switch (node.type()) {
    case nlohmann::json::value_t::null: return "Null";
    case nlohmann::json::value_t::object: return "StartObject";
    case nlohmann::json::value_t::array: return "StartArray";
    case nlohmann::json::value_t::string: return "String";
    case nlohmann::json::value_t::boolean: return "Boolean";
    case nlohmann::json::value_t::number_float: return "Float";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "Integer";
    default: return "Unknown";
    }
}

// ---------------------------------------------------------------------------
// Enumerations
// ---------------------------------------------------------------------------

template <class E> std::optional<std::string_view> EnumName(E value) {
    if constexpr (NamedEnum<E>) {
        for (const auto& [v, name] : ZephJsonEnumNames(static_cast<const E*>(nullptr)))
            if (v == value) return name;
    }
    return std::nullopt;
}

template <class E> std::optional<E> EnumFromName(std::string_view text) {
    if constexpr (NamedEnum<E>) {
        const auto names = ZephJsonEnumNames(static_cast<const E*>(nullptr));
        for (const auto& [v, name] : names)
            if (name == text) return v;
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        for (const auto& [v, name] : names) {
            if (name.size() != text.size()) continue;
            bool same = true;
            for (std::size_t i = 0; i < name.size() && same; ++i) same = lower(name[i]) == lower(text[i]);
            if (same) return v;
        }
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Members of records
// ---------------------------------------------------------------------------

template <class T> void Write(JsonWriter& w, const T& value);
template <class J, class T> void Read(const J& node, T& out);

// A public data member.
template <class C, class M>
struct FieldMember {
    std::string_view name;
    M C::*ptr;
    static constexpr bool readable = true;
    template <class Obj> void WriteFrom(JsonWriter& w, const Obj& obj) const { Json::Write(w, obj.*ptr); }
    template <class J, class Obj> void ReadInto(const J& node, Obj& obj) const { Json::Read(node, obj.*ptr); }
};

// A computed member: written through its getter, read through its setter
// (starting from the getter's value) when it has one.
template <class C, class Get, class Set>
struct PropertyMember {
    std::string_view name;
    Get get;
    Set set;
    static constexpr bool readable = !std::is_same_v<Set, std::nullptr_t>;
    template <class Obj> void WriteFrom(JsonWriter& w, const Obj& obj) const {
        Json::Write(w, std::invoke(get, static_cast<const C&>(obj)));
    }
    template <class J, class Obj> void ReadInto(const J& node, Obj& obj) const {
        if constexpr (readable) {
            auto value = std::invoke(get, static_cast<const C&>(obj));
            Json::Read(node, value);
            std::invoke(set, static_cast<C&>(obj), std::move(value));
        }
    }
};

template <class C, class M>
constexpr FieldMember<C, M> Field(std::string_view name, M C::*ptr) { return {name, ptr}; }

// Property("kind", &Cost::kind) is written only; Property("value", &T::Get, &T::Set) is also read.
template <class C, class R>
constexpr PropertyMember<C, R (C::*)() const, std::nullptr_t> Property(std::string_view name, R (C::*get)() const) {
    return {name, get, nullptr};
}
template <class C, class R, class Set>
constexpr PropertyMember<C, R (C::*)() const, Set> Property(std::string_view name, R (C::*get)() const, Set set) {
    return {name, get, set};
}
// With free callables: PropertyOf<Cost>("kind", [](const Cost& c) { ... }, [](Cost& c, Kind k) { ... }).
template <class C, class Get, class Set = std::nullptr_t>
constexpr PropertyMember<C, Get, Set> PropertyOf(std::string_view name, Get get, Set set = nullptr) {
    return {name, get, set};
}

template <class T> const auto& MembersOf() {
    static const auto members = ZephJsonMembers(static_cast<const T*>(nullptr));
    return members;
}

template <class T> void WriteRecordMembers(JsonWriter& w, const T& value) {
    std::apply([&](const auto&... m) { ((w.Key(m.name), m.WriteFrom(w, value)), ...); }, MembersOf<T>());
}

template <class T> void WriteRecord(JsonWriter& w, const T& value) {
    w.BeginObject();
    WriteRecordMembers(w, value);
    w.EndObject();
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b);
template <class I, class J> void ReadInteger(const J& node, I& out);

// Walks the record's members: each takes the JSON member of exactly its
// name, else the first whose name matches ignoring case; JSON members that
// match nothing are never looked at.
template <class T, class J>
struct RecordReader {
    template <class Member> static void ReadMember(const J& node, const Member& member, T& obj) {
        if constexpr (!Member::readable) {
            return;
        } else {
            auto it = node.find(member.name);
            if (it == node.end()) {
                for (auto candidate = node.begin(); candidate != node.end(); ++candidate)
                    if (EqualsIgnoreCase(candidate.key(), member.name)) { it = candidate; break; }
                if (it == node.end()) return;
            }
            try {
                member.ReadInto(it.value(), obj);
            } catch (JsonException& e) {
                e.PrependMember(it.key());
                throw;
            }
        }
    }
    static void Fill(const J& node, T& obj) {
        std::apply([&](const auto&... member) { (ReadMember(node, member, obj), ...); }, MembersOf<T>());
    }
};

template <class J, class T> void ReadRecordMembers(const J& node, T& out) {
    if (!node.is_object()) ThrowUnexpectedToken(TokenKind(node), TypeNameOf<T>(), "an object");
    RecordReader<T, J>::Fill(node, out);
}

// ---------------------------------------------------------------------------
// Dictionary keys
// ---------------------------------------------------------------------------

template <class K> std::string KeyText(const K& key) {
    if constexpr (HasCustomCodec<K> && requires { Codec<K>::KeyText(key); }) return Codec<K>::KeyText(key);
    else if constexpr (std::is_convertible_v<const K&, std::string_view>) return std::string(std::string_view(key));
    else if constexpr (std::is_enum_v<K>) {
        if (auto name = EnumName(key)) return std::string(*name);
        return std::to_string(static_cast<std::underlying_type_t<K>>(key));
    } else if constexpr (std::same_as<K, bool>) return key ? "True" : "False";
    else if constexpr (std::same_as<K, char>) return std::string(1, key);
    else if constexpr (Integer<K>) return std::to_string(key);
    else if constexpr (std::same_as<K, Guid>) return key.ToString();
    else if constexpr (std::same_as<K, DateTime>) return key.ToString();
    else if constexpr (std::same_as<K, TimeSpan>) return key.ToString();
    else static_assert(sizeof(K) == 0, "unsupported dictionary key type");
}

template <class K> K KeyFromText(const std::string& text) {
    if constexpr (HasCustomCodec<K> && requires { Codec<K>::KeyFromText(text); }) return Codec<K>::KeyFromText(text);
    else if constexpr (std::same_as<K, std::string>) return text;
    else if constexpr (std::is_enum_v<K>) {
        if (auto v = EnumFromName<K>(text)) return *v;
        const long long n = ParseIntegerText(text, TypeNameOf<K>().c_str());
        return static_cast<K>(n);
    } else if constexpr (std::same_as<K, char>) {
        if (text.size() != 1) ThrowConversion(text, "char");
        return text[0];
    } else if constexpr (Integer<K>) {
        if constexpr (std::is_signed_v<K>) {
            const long long n = ParseIntegerText(text, TypeNameOf<K>().c_str());
            if (!std::in_range<K>(n)) ThrowConversion(text, TypeNameOf<K>());
            return static_cast<K>(n);
        } else {
            const unsigned long long n = ParseUnsignedText(text, TypeNameOf<K>().c_str());
            if (!std::in_range<K>(n)) ThrowConversion(text, TypeNameOf<K>());
            return static_cast<K>(n);
        }
    } else if constexpr (std::same_as<K, Guid>) return ParseGuidText(text);
    else if constexpr (std::same_as<K, DateTime>) return ParseDateTimeText(text);
    else if constexpr (std::same_as<K, TimeSpan>) return ParseTimeSpanText(text);
    else static_assert(sizeof(K) == 0, "unsupported dictionary key type");
}

// ---------------------------------------------------------------------------
// Hashed strings: a JSON string of the text; as a dictionary key, the text
// ---------------------------------------------------------------------------

template <>
struct Codec<HashedString> {
    static void Write(JsonWriter& w, const HashedString& value) {
        if (value.HasText()) w.String(value.AsString());
        else w.Null();
    }
    template <class J> static void Read(const J& node, HashedString& out) {
        if (node.is_null()) out = HashedString(std::nullopt);
        else if (node.is_string()) out = HashedString(node.template get_ref<const typename J::string_t&>());
        else out = HashedString(ScalarText(node));
    }
    static std::string KeyText(const HashedString& key) { return key.AsString(); }
    static HashedString KeyFromText(const std::string& text) { return HashedString(text); }
};

// Versions: an object with the packed number as its one member "version".
template <>
struct Codec<Version> {
    static void Write(JsonWriter& w, const Version& value) {
        w.BeginObject();
        w.Key("version");
        w.UInt(value.version);
        w.EndObject();
    }
    template <class J> static void Read(const J& node, Version& out) {
        if (node.is_null()) return;
        if (!node.is_object()) ThrowUnexpectedToken(TokenKind(node), "Version", "an object");
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (!EqualsIgnoreCase(it.key(), "version")) continue;
            try {
                ReadInteger(it.value(), out.version);
            } catch (JsonException& e) {
                e.PrependMember(it.key());
                throw;
            }
            if (it.key() == "version") break;
        }
    }
};

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

template <class T> void Write(JsonWriter& w, const T& value) {
    if constexpr (HasCustomCodec<T>) {
        Codec<T>::Write(w, value);
    } else if constexpr (PolymorphicRecord<T>) {
        value.ZephJsonWrite(w);
    } else if constexpr (Record<T>) {
        WriteRecord(w, value);
    } else if constexpr (std::same_as<T, bool>) {
        w.Bool(value);
    } else if constexpr (std::same_as<T, char>) {
        w.String(std::string_view(&value, 1));
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        if constexpr (std::is_signed_v<U>) w.Int(static_cast<std::int64_t>(value));
        else w.UInt(static_cast<std::uint64_t>(value));
    } else if constexpr (Integer<T>) {
        if constexpr (std::is_signed_v<T>) w.Int(static_cast<std::int64_t>(value));
        else w.UInt(static_cast<std::uint64_t>(value));
    } else if constexpr (std::same_as<T, float>) {
        w.Float(value);
    } else if constexpr (std::same_as<T, double>) {
        w.Double(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        w.String(std::string_view(value));
    } else if constexpr (std::same_as<T, std::nullptr_t>) {
        w.Null();
    } else if constexpr (std::same_as<T, DateTime>) {
        WriteDateTime(w, value);
    } else if constexpr (std::same_as<T, TimeSpan>) {
        WriteTimeSpan(w, value);
    } else if constexpr (std::same_as<T, Guid>) {
        WriteGuid(w, value);
    } else if constexpr (ByteVector<T>) {
        WriteBytes(w, reinterpret_cast<const std::uint8_t*>(value.data()), value.size());
    } else if constexpr (IsTree<T>::value) {
        w.Tree(value);
    } else if constexpr (IsOptional<T>::value || IsSharedPtr<T>::value || IsUniquePtr<T>::value) {
        if (value) Write(w, *value);
        else w.Null();
    } else if constexpr (IsPair<T>::value) {
        w.BeginObject();
        w.Key("Key");
        Write(w, value.first);
        w.Key("Value");
        Write(w, value.second);
        w.EndObject();
    } else if constexpr (MapLike<T>) {
        w.BeginObject();
        for (const auto& [key, item] : value) {
            w.Key(KeyText(key));
            Write(w, item);
        }
        w.EndObject();
    } else if constexpr (requires { value.begin(); value.end(); }) {
        w.BeginArray();
        for (const auto& item : value) Write(w, item);
        w.EndArray();
    } else {
        static_assert(sizeof(T) == 0, "type has no JSON form: declare its members with ZEPH_JSON_RECORD");
    }
}

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

// Fractional numbers read into integers round to the nearest, halves to even
// (2.5 reads 2, 3.5 reads 4), as the stored data's writers converted them.
template <class I> bool FitsInteger(double& d) {
    if (!std::isfinite(d)) return false;
    d = std::nearbyint(d);
    const double low = static_cast<double>(std::numeric_limits<I>::min());
    const double highExclusive = std::ldexp(1.0, std::numeric_limits<I>::digits);
    return d >= low && d < highExclusive;
}

template <class I, class J> void ReadInteger(const J& node, I& out) {
    if (node.is_number_unsigned()) {
        const auto v = node.template get<std::uint64_t>();
        if (!std::in_range<I>(v)) ThrowConversion(std::to_string(v), TypeNameOf<I>());
        out = static_cast<I>(v);
    } else if (node.is_number_integer()) {
        const auto v = node.template get<std::int64_t>();
        if (!std::in_range<I>(v)) ThrowConversion(std::to_string(v), TypeNameOf<I>());
        out = static_cast<I>(v);
    } else if (node.is_number_float()) {
        double d = node.template get<double>();
        if (!FitsInteger<I>(d))
            ThrowConversion(ScalarText(node), TypeNameOf<I>());
        out = static_cast<I>(d);
    } else if (node.is_string()) {
        const auto& text = node.template get_ref<const typename J::string_t&>();
        if constexpr (std::is_signed_v<I>) {
            const long long v = ParseIntegerText(text, TypeNameOf<I>().c_str());
            if (!std::in_range<I>(v)) ThrowConversion(text, TypeNameOf<I>());
            out = static_cast<I>(v);
        } else {
            const unsigned long long v = ParseUnsignedText(text, TypeNameOf<I>().c_str());
            if (!std::in_range<I>(v)) ThrowConversion(text, TypeNameOf<I>());
            out = static_cast<I>(v);
        }
    } else if (node.is_null()) {
        ThrowConversion("{null}", TypeNameOf<I>());
    } else {
        ThrowUnexpectedToken(TokenKind(node), TypeNameOf<I>(), "a number");
    }
}

template <class F, class J> void ReadFloating(const J& node, F& out) {
    if (node.is_number()) {
        out = static_cast<F>(node.template get<double>());
    } else if (node.is_string()) {
        out = static_cast<F>(ParseDoubleText(node.template get_ref<const typename J::string_t&>(), TypeNameOf<F>().c_str()));
    } else if (node.is_null()) {
        ThrowConversion("{null}", TypeNameOf<F>());
    } else {
        ThrowUnexpectedToken(TokenKind(node), TypeNameOf<F>(), "a number");
    }
}

template <class J> const std::string& StringOf(const J& node, const std::string& typeName) {
    if (!node.is_string()) {
        if (node.is_null()) ThrowConversion("{null}", typeName);
        ThrowUnexpectedToken(TokenKind(node), typeName, "a string");
    }
    return node.template get_ref<const typename J::string_t&>();
}

template <class J, class T> void Read(const J& node, T& out) {
    if constexpr (HasCustomCodec<T>) {
        Codec<T>::Read(node, out);
    } else if constexpr (PolymorphicRecord<T>) {
        if (node.is_null()) {
            if constexpr (std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>) out = T{};
            return;
        }
        if constexpr (std::same_as<J, nlohmann::json>) out.ZephJsonRead(node);
        else out.ZephJsonRead(nlohmann::json(node));
    } else if constexpr (Record<T>) {
        if (node.is_null()) {
            if constexpr (std::is_default_constructible_v<T> && std::is_move_assignable_v<T>) out = T{};
            return;
        }
        ReadRecordMembers(node, out);
    } else if constexpr (std::same_as<T, bool>) {
        if (node.is_boolean()) out = node.template get<bool>();
        else if (node.is_number()) out = node.template get<double>() != 0.0;
        else if (node.is_string()) {
            const auto& text = node.template get_ref<const typename J::string_t&>();
            if (EqualsIgnoreCase(text, "true")) out = true;
            else if (EqualsIgnoreCase(text, "false")) out = false;
            else ThrowConversion(text, "bool");
        } else if (node.is_null()) ThrowConversion("{null}", "bool");
        else ThrowUnexpectedToken(TokenKind(node), "bool", "a boolean");
    } else if constexpr (std::same_as<T, char>) {
        const std::string text = node.is_string() ? node.template get<std::string>() : ScalarText(node);
        if (text.size() != 1) ThrowConversion(text, "char");
        out = text[0];
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        if (node.is_string()) {
            const auto& text = node.template get_ref<const typename J::string_t&>();
            if (auto v = EnumFromName<T>(text)) { out = *v; return; }
        }
        U raw{};
        ReadInteger(node, raw);
        out = static_cast<T>(raw);
    } else if constexpr (Integer<T>) {
        ReadInteger(node, out);
    } else if constexpr (std::is_floating_point_v<T>) {
        ReadFloating(node, out);
    } else if constexpr (std::same_as<T, std::string>) {
        if (node.is_string()) out = node.template get_ref<const typename J::string_t&>();
        else if (node.is_null()) out.clear();
        else out = ScalarText(node);
    } else if constexpr (std::same_as<T, DateTime>) {
        out = ParseDateTimeText(StringOf(node, "DateTime"));
    } else if constexpr (std::same_as<T, TimeSpan>) {
        out = ParseTimeSpanText(StringOf(node, "TimeSpan"));
    } else if constexpr (std::same_as<T, Guid>) {
        out = ParseGuidText(StringOf(node, "Guid"));
    } else if constexpr (ByteVector<T>) {
        out.clear();
        if (node.is_null()) return;
        if (node.is_string()) {
            auto bytes = ParseBase64Text(node.template get_ref<const typename J::string_t&>());
            out.reserve(bytes.size());
            for (auto b : bytes) out.push_back(static_cast<typename T::value_type>(b));
        } else if (node.is_array()) {
            std::size_t index = 0;
            for (const auto& item : node) {
                std::uint8_t b = 0;
                try {
                    ReadInteger(item, b);
                } catch (JsonException& e) {
                    e.PrependIndex(index);
                    throw;
                }
                out.push_back(static_cast<typename T::value_type>(b));
                ++index;
            }
        } else {
            ThrowUnexpectedToken(TokenKind(node), "byte[]", "a Base64 string");
        }
    } else if constexpr (IsTree<T>::value) {
        out = T(node);
    } else if constexpr (IsOptional<T>::value) {
        if (node.is_null()) { out.reset(); return; }
        if (!out) out.emplace();
        Read(node, *out);
    } else if constexpr (IsSharedPtr<T>::value || IsUniquePtr<T>::value) {
        using E = typename T::element_type;
        if (node.is_null()) { out.reset(); return; }
        if (!out) {
            if constexpr (std::is_abstract_v<E> || !std::is_default_constructible_v<E>) {
                throw JsonException("Could not create an instance of type '" + TypeNameOf<E>() +
                                    "': it is abstract or has no default constructor.");
            } else if constexpr (IsSharedPtr<T>::value) {
                out = std::make_shared<E>();
            } else {
                out.reset(new E());
            }
        }
        Read(node, *out);
    } else if constexpr (IsPair<T>::value) {
        if (!node.is_object()) ThrowUnexpectedToken(TokenKind(node), "KeyValuePair", "an object");
        for (auto it = node.begin(); it != node.end(); ++it) {
            try {
                if (EqualsIgnoreCase(it.key(), "Key")) Read(it.value(), out.first);
                else if (EqualsIgnoreCase(it.key(), "Value")) Read(it.value(), out.second);
            } catch (JsonException& e) {
                e.PrependMember(it.key());
                throw;
            }
        }
    } else if constexpr (MapLike<T>) {
        if (node.is_null()) { out.clear(); return; }
        if (!node.is_object()) ThrowUnexpectedToken(TokenKind(node), TypeNameOf<T>(), "an object");
        for (auto it = node.begin(); it != node.end(); ++it) {
            try {
                typename T::mapped_type item{};
                Read(it.value(), item);
                out.insert_or_assign(KeyFromText<typename T::key_type>(it.key()), std::move(item));
            } catch (JsonException& e) {
                e.PrependMember(it.key());
                throw;
            }
        }
    } else if constexpr (IsStdArray<T>::value) {
        if (!node.is_array()) ThrowUnexpectedToken(TokenKind(node), TypeNameOf<T>(), "an array");
        if (node.size() != out.size())
            throw JsonException("Expected " + std::to_string(out.size()) + " elements, got " + std::to_string(node.size()) + ".");
        std::size_t index = 0;
        for (const auto& item : node) {
            try {
                Read(item, out[index]);
            } catch (JsonException& e) {
                e.PrependIndex(index);
                throw;
            }
            ++index;
        }
    } else if constexpr (SequenceLike<T> || SetLike<T>) {
        if (node.is_null()) { out.clear(); return; }
        if (!node.is_array()) ThrowUnexpectedToken(TokenKind(node), TypeNameOf<T>(), "an array");
        if constexpr (requires { out.reserve(std::size_t{}); }) out.reserve(out.size() + node.size());
        std::size_t index = 0;
        for (const auto& item : node) {
            try {
                if constexpr (std::same_as<typename T::value_type, bool>) {
                    bool element = false;                       // std::vector<bool> has no element references
                    Read(item, element);
                    out.push_back(element);
                } else if constexpr (SequenceLike<T>) {
                    Read(item, out.emplace_back());
                } else {
                    typename T::value_type element{};
                    Read(item, element);
                    out.insert(std::move(element));
                }
            } catch (JsonException& e) {
                e.PrependIndex(index);
                throw;
            }
            ++index;
        }
    } else {
        static_assert(sizeof(T) == 0, "type has no JSON form: declare its members with ZEPH_JSON_RECORD");
    }
}

} // namespace Hexling::Core::Json
