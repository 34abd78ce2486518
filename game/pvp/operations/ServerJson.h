#pragma once
// The JSON form of the server records: requests written under their field names, answers read
// with the serializer's rules (names matched ignoring case, absent members keep defaults).
#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "core/base/VuLogger.h"
#include "core/json/JsonCodec.h"
#include "core/json/JsonRecord.h"

namespace Hexling::Server {

template <class T>
nlohmann::json ToJson(const T& record) {
    Hexling::Core::JsonWriter writer;
    Hexling::Core::Json::Write(writer, record);
    return nlohmann::json::parse(writer.text());
}

// Fills `out` from a function result; a result that does not fit is logged as an exception
// and answers false (out may then be partly filled).
template <class T>
bool ReadResult(const nlohmann::json& result, T& out) {
    try {
        if (!result.is_object()) throw Hexling::Core::JsonException("The function result is not an object");
        Hexling::Core::Json::Read(result, out);
        return true;
    } catch (const std::exception& failure) {
        Hexling::Core::VuLogger::LogException(failure);
        return false;
    }
}

}  // namespace Hexling::Server
