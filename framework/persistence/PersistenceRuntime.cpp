/*
 * Gathers the save code's outside dependencies in four functions, with plain fallbacks where a
 * value may be missing.
 */
#include "persistence/PersistenceRuntime.h"

#include "core/base/HexlingConstants.h"
#include "core/text/VuTextTools.h"
#include "core/ids/HexlingID.h"
#include "core/reflection/VuInstanceImporter.h"
#include "persistence/save/ISavableSystem.h"

namespace Hexling::Core::Serialization::PersistenceRuntime {

// The pointer is borrowed from VuTextTools, so do not keep it beyond a change of the installed
// serializer.
const Hexling::Core::IJsonSerializer* JsonSerializer() { return Hexling::Core::VuTextTools::jsonSerializer.get(); }

std::string DeviceIdentifier() {
    try {
        // An absent identifier and a thrown std::exception both end as an empty string, so callers
        // need no handling of their own.
        return Hexling::Core::HexlingID::deviceID().value_or(std::string());
    } catch (const std::exception&) {
        return {};  // no identifier service in this process: the save is stamped without a device
    }
}

Hexling::Core::Version GameVersion() {
    return Hexling::Core::HexlingConstants::HasGameVersion() ? Hexling::Core::HexlingConstants::gameVersion()
                                                             : Hexling::Core::Version();
}

std::vector<std::shared_ptr<ISavableSystem>> ImportDefaultSavableSystems() {
    return Hexling::Core::VuInstanceImporter::defaultActivator().ImportAll<ISavableSystem>("Hexling.Core.Serialization.VuSaveSystem");
}

} // namespace Hexling::Core::Serialization::PersistenceRuntime
