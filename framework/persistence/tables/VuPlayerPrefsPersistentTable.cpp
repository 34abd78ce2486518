/*
 * Loads the whole map from one preference string at construction and writes it back from the
 * OnValueChanged hook, so the base class setters need no knowledge of storage.
 */
#include "persistence/tables/VuPlayerPrefsPersistentTable.h"

#include "engine/platform/PlayerPrefs.h"
#include "persistence/serialization/VuJsonBridge.h"

namespace Hexling::Unity::Serialization {

namespace Bridge = Hexling::Core::Serialization::VuJsonBridge;

VuPlayerPrefsPersistentTable::VuPlayerPrefsPersistentTable(std::string key) : settingsTableSaveKey(std::move(key)) {
    const std::string text = Engine::PlayerPrefs::GetString(settingsTableSaveKey, "");
    if (text.empty()) return;
    // Assigned directly to the map, so loading neither notifies nor writes back.
    m_table = FromJson(Bridge::ReadJson(text));   // a failure leaves the table empty and reaches the creator
}

void VuPlayerPrefsPersistentTable::OnValueChanged(const Hexling::Core::HashedString& key,
                                                  const std::optional<Hexling::Core::Serialization::VuPersistentValue>& value) {
    // Listeners run before the write. Clearing three entries passes here three times, writing the
    // already empty table each time.
    AbstractPersistentTable::OnValueChanged(key, value);
    Engine::PlayerPrefs::SetString(settingsTableSaveKey, Bridge::WriteJson(ToJson(), true));
    Engine::PlayerPrefs::Save();
}

} // namespace Hexling::Unity::Serialization
