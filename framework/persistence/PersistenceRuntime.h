#pragma once
// What the save machinery takes from the running system: the installed JSON
// serializer, the device identifier, the game's version and the savable
// systems the default type importer supplies for the save system.
#include <memory>
#include <string>
#include <vector>

#include "core/json/IJsonSerializer.h"
#include "core/base/Version.h"

namespace Hexling::Core::Serialization {
class ISavableSystem;
}

namespace Hexling::Core::Serialization::PersistenceRuntime {

const Hexling::Core::IJsonSerializer* JsonSerializer();           // none before the loader installed it
std::string DeviceIdentifier();                                    // "DeviceID" of the identifier service
Hexling::Core::Version GameVersion();                              // the game's version (0.0.0.0 when unknown)
std::vector<std::shared_ptr<ISavableSystem>> ImportDefaultSavableSystems();

} // namespace Hexling::Core::Serialization::PersistenceRuntime
