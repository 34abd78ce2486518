#include "core/json/VuJsonNode.h"

#include "core/json/JsonParse.h"

namespace Hexling::Core {

VuJsonNode::VuJsonNode(const JsonValue* node) : m_node(node) {}

VuJsonNode::VuJsonNode(std::string_view jsonText) : m_node(nullptr) {
    const JsonReadLimits limits;
    auto root = std::make_shared<JsonValue>(JsonParse::ParseOrdered(jsonText, limits.maxBytes, limits.maxDepth));
    if (!root->is_object()) throw JsonException("The JSON text is not an object.");
    m_node = root.get();
    m_root = std::move(root);
}

VuJsonNode::VuJsonNode(std::shared_ptr<const JsonValue> root, const JsonValue* node, std::optional<std::string> key)
    : m_root(std::move(root)), m_node(node), m_key(std::move(key)) {}

const JsonValue* VuJsonNode::JsonObject() const { return !IsProperty() && m_node->is_object() ? m_node : nullptr; }
const JsonValue* VuJsonNode::PropertyValue() const { return IsProperty() ? m_node : nullptr; }

// Count looks at the first child F (an object's first property, a property's
// value, an array's first element): an object F counts its properties; a
// property F counts the properties of its value when that is an object.
int VuJsonNode::Count() const {
    auto propertiesOf = [](const JsonValue& value) { return value.is_object() ? static_cast<int>(value.size()) : 0; };
    if (IsProperty()) return propertiesOf(*m_node);
    if (m_node->is_object()) return m_node->empty() ? 0 : propertiesOf(m_node->begin().value());
    if (m_node->is_array()) return m_node->empty() ? 0 : propertiesOf(m_node->front());
    return 0;
}

const JsonValue* VuJsonNode::ChildContainer() const {
    if (IsProperty()) return (m_node->is_object() || m_node->is_array()) ? m_node : nullptr;
    return m_node->is_object() ? m_node : nullptr;
}

std::optional<VuJsonNode> VuJsonNode::Item(int index) const {
    const JsonValue* container = ChildContainer();
    if (!container || index < 0 || static_cast<std::size_t>(index) >= container->size()) return std::nullopt;
    if (container->is_array()) return VuJsonNode(m_root, &(*container)[static_cast<std::size_t>(index)], std::nullopt);
    auto it = container->begin();
    std::advance(it, index);
    return VuJsonNode(m_root, &it.value(), it.key());
}

std::optional<VuJsonNode> VuJsonNode::Item(std::string_view key) const {
    const JsonValue* container = ChildContainer();
    if (!container || !container->is_object()) return std::nullopt;
    for (auto it = container->begin(); it != container->end(); ++it)
        if (it.key() == key) return VuJsonNode(m_root, &it.value(), it.key());
    return std::nullopt;
}

std::optional<std::string> VuJsonNode::Key() const { return m_key; }

std::optional<std::string> VuJsonNode::Value() const {
    if (!IsProperty() || Count() != 0 || m_node->is_null()) return std::nullopt;
    try {
        std::string text;
        Json::Read(*m_node, text);
        return text;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace Hexling::Core
