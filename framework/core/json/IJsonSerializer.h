#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/json/JsonCodec.h"
#include "core/json/JsonException.h"
#include "core/json/JsonRecord.h"
#include "core/json/JsonStreamReader.h"
#include "core/json/JsonWriter.h"

namespace Hexling::Core {

class TypeInfo;

// An untyped JSON value with its members in document order.
using JsonValue = nlohmann::ordered_json;
// The parsed tree that typed reads walk.
using JsonDocument = nlohmann::json;

// Bounds applied before any text is parsed; text beyond them fails with a
// JsonException instead of exhausting memory or the stack.
struct JsonReadLimits {
    std::size_t maxBytes = 64u * 1024u * 1024u;
    std::size_t maxDepth = 128;
};

// The system's one JSON reader and writer.
//
// Installed once at boot (VuTextTools::jsonSerializer) and stateless, so any
// thread may call it, including the JSON worker. Typed calls need nothing but
// the value's members declared beside its type (core/json/JsonRecord.h):
//
//   std::string text = serializer.Serialize(deck);            // compact
//   std::string pretty = serializer.Serialize(deck, true);    // indented
//   auto deck = serializer.Deserialize<SerializedDeckInfo>(text);
//   JsonValue tree = serializer.Deserialize(text);             // untyped
//
// Every failure (malformed or oversized text, wrong shapes, failed number
// conversions) throws JsonException; nothing is logged here, callers catch
// and fall back.
class IJsonSerializer {
public:
    virtual ~IJsonSerializer() = default;

    // The JSON text of any value; compact unless indented.
    template <class T> std::string Serialize(const T& value, bool indented = false) const {
        return SerializeWith([&value](JsonWriter& w) { Json::Write(w, value); }, indented);
    }
    // Untyped read: objects (members in document order), arrays, integers as
    // 64-bit integers, other numbers as doubles, texts, booleans, null.
    JsonValue Deserialize(std::string_view json) const { return ParseValue(json); }
    // Reads into a new object of a registered runtime type (created by its
    // factory, filled by its registered JSON reader).
    std::shared_ptr<void> Deserialize(std::string_view json, const TypeInfo& type) const {
        return DeserializeType(json, type);
    }
    // Reads into a new T: members the text lacks keep T's defaults.
    template <class T> T Deserialize(std::string_view json) const {
        if constexpr (Json::StreamsDirectly<T>) {
            if (const JsonReadLimits* limits = streamingLimits()) {
                T streamed{};
                if (Json::ReadStreaming(json, limits->maxBytes, limits->maxDepth, streamed)) return streamed;
            }
        }
        T value{};
        Json::Read(ParseDocument(json), value);
        return value;
    }
    // Reads into an existing value, keeping what the text does not mention.
    template <class T> void Populate(std::string_view json, T& target) const {
        Json::Read(ParseDocument(json), target);
    }

    // Implementation hooks.
    virtual std::string SerializeWith(const std::function<void(JsonWriter&)>& write, bool indented) const = 0;
    virtual JsonValue ParseValue(std::string_view json) const = 0;      // bounded parse, document order
    virtual JsonDocument ParseDocument(std::string_view json) const = 0; // bounded parse for typed reads
    virtual std::shared_ptr<void> DeserializeType(std::string_view json, const TypeInfo& type) const = 0;
    // The bounds under which typed reads may go straight from the parser's events into the
    // value (same result as through the tree); none: always through ParseDocument.
    virtual const JsonReadLimits* streamingLimits() const { return nullptr; }
};

} // namespace Hexling::Core
