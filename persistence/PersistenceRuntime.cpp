/*
 * Gives the persistence code its surroundings: serializer and version come from the core, while
 * the device identifier and the default systems are empty.
 */
#include "persistence/PersistenceRuntime.h"

#include "core/HexlingConstants.h"
#include "core/VuTextTools.h"
#include "persistence/serialization/ISavableSystem.h"

namespace Hexling::Core::Serialization::PersistenceRuntime {

// Borrowed, not owned; null while no serializer is installed.
const Hexling::Core::IJsonSerializer* JsonSerializer() { return Hexling::Core::VuTextTools::jsonSerializer.get(); }

std::string DeviceIdentifier() { return {}; }

Hexling::Core::Version GameVersion() {
    // Falls back to a default Version until one is set.
    return Hexling::Core::HexlingConstants::HasGameVersion() ? Hexling::Core::HexlingConstants::gameVersion()
                                                             : Hexling::Core::Version();
}

std::vector<std::shared_ptr<ISavableSystem>> ImportDefaultSavableSystems() { return {}; }

} // namespace Hexling::Core::Serialization::PersistenceRuntime
