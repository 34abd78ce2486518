#pragma once
// VuSaveSystemPersistentTable: a persistent table kept in the save database
// under one key, so it is written with every save and travels with the cloud
// copy. Create() registers it with the save system when one exists and, when
// that save system has already loaded, loads it at once. Listeners are not
// told of values that change by a load.
#include <memory>
#include <string>

#include "persistence/tables/AbstractPersistentTable.h"
#include "persistence/save/ISavableSystem.h"

namespace Hexling::Core::Serialization {

class VuSaveSystemPersistentTable : public AbstractPersistentTable, public ISavableSystem {
public:
    // A new table, registered with (and loaded from) the save system when one exists.
    static std::shared_ptr<VuSaveSystemPersistentTable> Create(std::string settingsTableSaveKey);

    explicit VuSaveSystemPersistentTable(std::string settingsTableSaveKey) : settingsTableSaveKey(std::move(settingsTableSaveKey)) {}

    std::string settingsTableSaveKey;   // the save database key of the map

    void Save(VuSavingContext& context) override;
    void Load(VuLoadingContext& context) override;
};

} // namespace Hexling::Core::Serialization
