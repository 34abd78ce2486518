#include "core/json/VuUnityJsonSerializer.h"

#include "core/json/JsonParse.h"
#include "core/reflection/TypeRegistry.h"

namespace Hexling::Unity {

using namespace Hexling::Core;

std::string VuUnityJsonSerializer::SerializeWith(const std::function<void(JsonWriter&)>& write, bool indented) const {
    JsonWriter writer(indented ? JsonLayout::Indented : JsonLayout::Compact, m_limits.maxDepth);
    write(writer);
    return writer.Take();
}

JsonValue VuUnityJsonSerializer::ParseValue(std::string_view json) const {
    return JsonParse::ParseOrdered(json, m_limits.maxBytes, m_limits.maxDepth);
}

JsonDocument VuUnityJsonSerializer::ParseDocument(std::string_view json) const {
    return JsonParse::ParseDocument(json, m_limits.maxBytes, m_limits.maxDepth);
}

std::shared_ptr<void> VuUnityJsonSerializer::DeserializeType(std::string_view json, const TypeInfo& type) const {
    if (!type.readsJson())
        throw JsonException("Type '" + type.fullName() + "' has no registered JSON reader.");
    auto object = type.CreateInstance();
    if (!object) throw JsonException("Could not create an instance of type '" + type.fullName() + "'.");
    const JsonDocument document = ParseDocument(json);
    if (document.is_null()) return nullptr;
    type.ReadJson(document, object.get());
    return object;
}

} // namespace Hexling::Unity

ZEPH_REGISTER_TYPE(Hexling::Unity::VuUnityJsonSerializer, "Hexling.Unity.VuUnityJsonSerializer",
                   Hexling::Core::Bases<Hexling::Core::IJsonSerializer>{});
