/*
 * Passes untyped JSON trees through whichever serializer PersistenceRuntime holds at the time of
 * the call; nothing is cached here, so a serializer installed later is picked up by the next call.
 */
#include "persistence/serialization/VuJsonBridge.h"

#include "persistence/PersistenceRuntime.h"

namespace Hexling::Core::Serialization::VuJsonBridge {

const Hexling::Core::IJsonSerializer& Serializer() {
    const Hexling::Core::IJsonSerializer* serializer = PersistenceRuntime::JsonSerializer();
    // Throwing here lets the wrappers use the returned reference without a null check.
    if (!serializer) throw Hexling::Core::JsonException("There is no IJsonSerializer installed");
    return *serializer;
}

std::string WriteJson(const nlohmann::json& value, bool indented) {
    return Serializer().SerializeWith([&value](Hexling::Core::JsonWriter& writer) { writer.Tree(value); }, indented);
}

nlohmann::json ReadJson(std::string_view text) { return Serializer().ParseDocument(text); }

} // namespace Hexling::Core::Serialization::VuJsonBridge
