#pragma once
// VuPlayerPrefsPersistentTable: a persistent table kept in the engine's player
// preferences under one key, on this device only. Read once at creation;
// every effective change rewrites the whole table as indented JSON and
// flushes the preferences.
#include <string>

#include "persistence/tables/AbstractPersistentTable.h"

namespace Hexling::Unity::Serialization {

class VuPlayerPrefsPersistentTable : public Hexling::Core::Serialization::AbstractPersistentTable {
public:
    // Reads the stored map; an unreadable one leaves the table empty and the failure is thrown to the creator.
    explicit VuPlayerPrefsPersistentTable(std::string settingsTableSaveKey);

    std::string settingsTableSaveKey;   // the player-preference key of the map

protected:
    void OnValueChanged(const Hexling::Core::HashedString& key,
                        const std::optional<Hexling::Core::Serialization::VuPersistentValue>& value) override;
};

} // namespace Hexling::Unity::Serialization
