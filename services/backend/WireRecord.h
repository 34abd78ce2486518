#pragma once

// How the backend's request and result records map to the wire's JSON: members
// under their own names, empty optionals left out, missing or null members
// keep their defaults when read. A member of the wrong type, or a whole number
// outside its member's range (a balance past what an int holds, a negative
// count), throws nlohmann::json::exception, which the transport turns into a
// JsonParseError: an answer is read as the backend holds it or not at all.
//
//   struct GetTimeResult { std::string Time; };
//   PF_WIRE_RECORD(GetTimeResult, Time)
//   PF_WIRE_EMPTY(RemoveFriendResult)

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace PlayFab::Wire {

// Throws when a whole number of the answer does not fit the member that reads it (the JSON
// library would wrap it silently); walks the lists and tables of such members too. Records
// check their own members when they are read.
template <class T> void CheckFits(const nlohmann::json& j);
template <class T> struct FitCheck {
    static void Check(const nlohmann::json& j) {
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            bool fits = true;
            if (j.is_number_unsigned()) {
                fits = j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
            } else if (j.is_number_integer()) {
                const auto value = j.get<std::int64_t>();
                if constexpr (std::is_unsigned_v<T>) fits = value >= 0 && static_cast<std::uint64_t>(value) <= std::numeric_limits<T>::max();
                else fits = value >= std::numeric_limits<T>::min() && value <= std::numeric_limits<T>::max();
            } else if (j.is_number_float()) {   // read by truncation, which must land inside the range (NaN never does)
                const double value = j.get<double>();
                fits = value >= static_cast<double>(std::numeric_limits<T>::min()) && value < static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
            }
            if (!fits) throw nlohmann::json::out_of_range::create(406, "the number " + j.dump() + " is out of its field's range", &j);
        }
    }
};
template <class T> struct FitCheck<std::optional<T>> {
    static void Check(const nlohmann::json& j) { CheckFits<T>(j); }
};
template <class T, class A> struct FitCheck<std::vector<T, A>> {
    static void Check(const nlohmann::json& j) {
        if (j.is_array())
            for (const auto& item : j) CheckFits<T>(item);
    }
};
template <class K, class T, class C, class A> struct FitCheck<std::map<K, T, C, A>> {
    static void Check(const nlohmann::json& j) {
        if (j.is_object())
            for (const auto& item : j) CheckFits<T>(item);
    }
};
template <class T> void CheckFits(const nlohmann::json& j) { FitCheck<T>::Check(j); }

template <class T> void Put(nlohmann::json& j, const char* key, const T& value) { j[key] = value; }
template <class T> void Put(nlohmann::json& j, const char* key, const std::optional<T>& value) {
    if (value) j[key] = *value;
}
template <class T> void Get(const nlohmann::json& j, const char* key, T& value) {
    if (!j.is_object()) return;
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    CheckFits<T>(*it);
    it->get_to(value);
}
template <class T> void Get(const nlohmann::json& j, const char* key, std::optional<T>& value) {
    if (!j.is_object()) return;
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    CheckFits<T>(*it);
    value = it->template get<T>();
}

} // namespace PlayFab::Wire

#define PF_WIRE_PUT_(field) ::PlayFab::Wire::Put(j, #field, o.field);
#define PF_WIRE_GET_(field) ::PlayFab::Wire::Get(j, #field, o.field);
#define PF_WIRE_RECORD(Type, ...)                                                                             \
    inline void to_json(nlohmann::json& j, const Type& o) {                                                   \
        j = nlohmann::json::object();                                                                         \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(PF_WIRE_PUT_, __VA_ARGS__))                                  \
    }                                                                                                         \
    inline void from_json(const nlohmann::json& j, Type& o) { NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(PF_WIRE_GET_, __VA_ARGS__)) }
#define PF_WIRE_EMPTY(Type)                                                                                   \
    inline void to_json(nlohmann::json& j, const Type&) { j = nlohmann::json::object(); }                    \
    inline void from_json(const nlohmann::json&, Type&) {}
