#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/json/IJsonSerializer.h"

namespace Hexling::Core {

// A small navigable view over a parsed JSON tree, for callers that read a
// few members of an untyped payload ("kind" of a routing restriction, "id"
// of a notification payload).
//
// A node is an object, an array, a property (a name with one value) or a
// plain value. Nodes share the parsed tree they came from and stay valid as
// long as any node of it lives. Navigation never throws: a missing child or
// key gives an absent node, and AsObject turns any failed conversion into
// the type's default.
class VuJsonNode {
public:
    // Wraps a node of a tree that outlives this view.
    explicit VuJsonNode(const JsonValue* node);
    // Parses the text as a JSON object; text that is not an object throws JsonException.
    explicit VuJsonNode(std::string_view jsonText);

    const JsonValue* JsonObject() const;                 // the wrapped node when it is an object
    bool IsProperty() const { return m_key.has_value(); }
    const JsonValue* PropertyValue() const;              // the value of a wrapped property, else null

    int Count() const;                                   // see the .cpp for the counting rule
    std::optional<VuJsonNode> Item(int index) const;     // the index-th child; absent when out of range
    std::optional<VuJsonNode> Item(std::string_view key) const; // the child property of exactly that name
    std::optional<std::string> Key() const;              // the wrapped property's name
    std::optional<std::string> Value() const;            // AsObject as text; absent when there is none

    // For a property whose Count is 0: its value converted to T, else T's default.
    template <class T> T AsObject() const {
        if (!IsProperty() || Count() != 0) return T{};
        try {
            T value{};
            Json::Read(*m_node, value);
            return value;
        } catch (const std::exception&) {
            return T{};
        }
    }

private:
    VuJsonNode(std::shared_ptr<const JsonValue> root, const JsonValue* node, std::optional<std::string> key);
    const JsonValue* ChildContainer() const;             // the object or array whose children Item walks

    std::shared_ptr<const JsonValue> m_root;             // keeps a parsed text alive; empty for borrowed trees
    const JsonValue* m_node;                             // the wrapped value (a property's value for properties)
    std::optional<std::string> m_key;                    // set for property nodes
};

} // namespace Hexling::Core
