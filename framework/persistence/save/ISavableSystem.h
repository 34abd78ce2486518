#pragma once
// ISavableSystem: the contract of every persistent system.
//
// Save writes the system's own keys through the saving context and touches no
// other key (it may set didEncounterError to fail the whole save). Load reads
// the keys with fallbacks and must accept an empty database; it may set
// loadResult to make the save system load an empty save instead. Both run on
// the main thread, in registration order, once per save and once per load.
namespace Hexling::Core::Serialization {

class VuSavingContext;
class VuLoadingContext;

class ISavableSystem {
public:
    virtual ~ISavableSystem() = default;
    virtual void Save(VuSavingContext& context) = 0;
    virtual void Load(VuLoadingContext& context) = 0;
};

} // namespace Hexling::Core::Serialization
