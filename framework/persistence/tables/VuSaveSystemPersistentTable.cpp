/*
 * Stores the table as one JSON object through the save system's Save and Load calls. Setters
 * change memory only; the values reach the saving context when Save runs.
 */
#include "persistence/tables/VuSaveSystemPersistentTable.h"

#include "persistence/save/VuLoadingContext.h"
#include "persistence/save/VuSaveSystem.h"
#include "core/reflection/TypeRegistry.h"
#include "persistence/save/VuSavingContext.h"

namespace Hexling::Core::Serialization {

std::shared_ptr<VuSaveSystemPersistentTable> VuSaveSystemPersistentTable::Create(std::string settingsTableSaveKey) {
    auto table = std::make_shared<VuSaveSystemPersistentTable>(std::move(settingsTableSaveKey));
    if (const auto saveSystem = VuSaveSystem::instance()) {
        saveSystem->RegisterSystem(table);
        // Covers a table created after loading has taken place: it reads its values from the last
        // context before the caller receives it.
        if (const auto& context = saveSystem->lastLoadingContext()) table->Load(*context);
    }
    return table;
}

void VuSaveSystemPersistentTable::Save(VuSavingContext& context) { context.SaveObject(settingsTableSaveKey, ToJson()); }

void VuSaveSystemPersistentTable::Load(VuLoadingContext& context) {
    // Replaces the whole map, so entries set before the load and absent from the loaded object are
    // lost.
    m_table = FromJson(context.LoadObject<nlohmann::json>(settingsTableSaveKey, nlohmann::json::object()));
}

} // namespace Hexling::Core::Serialization

ZEPH_REGISTER_TYPE(Hexling::Core::Serialization::VuSaveSystemPersistentTable, "Hexling.Core.Serialization.VuSaveSystemPersistentTable",
                   Hexling::Core::Bases<Hexling::Core::Serialization::ISavableSystem>{}, Hexling::Core::NoFactory{});
