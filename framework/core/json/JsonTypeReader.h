#pragma once

#include "core/json/JsonCodec.h"
#include "core/reflection/TypeRegistry.h"

namespace Hexling::Core {

// Registration option that lets IJsonSerializer::Deserialize(json, type) fill a T:
//   ZEPH_REGISTER_TYPE(Reward, "Hexling.Core.VuReward", JsonReaderFor<Reward>());
template <class T> JsonReaderOption JsonReaderFor() {
    return {[](const nlohmann::json& node, void* object) { Json::Read(node, *static_cast<T*>(object)); }};
}

} // namespace Hexling::Core
