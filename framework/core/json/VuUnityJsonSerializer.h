#pragma once

#include "core/json/IJsonSerializer.h"

namespace Hexling::Unity {

// The system's JSON serializer, created by its registered type name
// "Hexling.Unity.VuUnityJsonSerializer" when the loader wakes.
//
// Holds only its read limits and may be used from any thread at once (the
// JSON worker and the main thread do). Text larger than the byte limit or
// nested deeper than the depth limit is refused before parsing.
class VuUnityJsonSerializer : public Hexling::Core::IJsonSerializer {
public:
    VuUnityJsonSerializer() = default;
    explicit VuUnityJsonSerializer(Hexling::Core::JsonReadLimits limits) : m_limits(limits) {}

    const Hexling::Core::JsonReadLimits& limits() const { return m_limits; }

    std::string SerializeWith(const std::function<void(Hexling::Core::JsonWriter&)>& write, bool indented) const override;
    Hexling::Core::JsonValue ParseValue(std::string_view json) const override;
    Hexling::Core::JsonDocument ParseDocument(std::string_view json) const override;
    std::shared_ptr<void> DeserializeType(std::string_view json, const Hexling::Core::TypeInfo& type) const override;
    const Hexling::Core::JsonReadLimits* streamingLimits() const override { return &m_limits; }

private:
    Hexling::Core::JsonReadLimits m_limits;
};

} // namespace Hexling::Unity
