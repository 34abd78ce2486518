#pragma once

// How the backend's request and result records map to the wire's JSON: members
// under their own names, empty optionals left out, missing or null members
// keep their defaults when read. A member of the wrong type throws
// nlohmann::json::exception, which the transport turns into a JsonParseError.
//
//   struct GetTimeResult { std::string Time; };
//   PF_WIRE_RECORD(GetTimeResult, Time)
//   PF_WIRE_EMPTY(RemoveFriendResult)

#include <optional>

#include <nlohmann/json.hpp>

namespace PlayFab::Wire {

template <class T> void Put(nlohmann::json& j, const char* key, const T& value) { j[key] = value; }
template <class T> void Put(nlohmann::json& j, const char* key, const std::optional<T>& value) {
    if (value) j[key] = *value;
}
template <class T> void Get(const nlohmann::json& j, const char* key, T& value) {
    if (!j.is_object()) return;
    auto it = j.find(key);
    if (it != j.end() && !it->is_null()) it->get_to(value);
}
template <class T> void Get(const nlohmann::json& j, const char* key, std::optional<T>& value) {
    if (!j.is_object()) return;
    auto it = j.find(key);
    if (it != j.end() && !it->is_null()) value = it->template get<T>();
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
