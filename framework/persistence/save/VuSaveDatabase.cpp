/*
 * Looks up, sets and erases entries in one JSON object; Contains relies on Find.
 */
#include "persistence/save/VuSaveDatabase.h"

#include <stdexcept>

namespace Hexling::Core::Serialization {

VuSaveDatabase::VuSaveDatabase(nlohmann::json entries) : m_entries(std::move(entries)) {
    if (!m_entries.is_object()) throw std::invalid_argument("A save database is a JSON object");
}

bool VuSaveDatabase::Contains(std::string_view key) const { return Find(key) != nullptr; }

const nlohmann::json* VuSaveDatabase::Find(std::string_view key) const {
    // get_ref throws when the value is not an object, so code that changes m_entries through
    // Entries() must keep it one.
    const auto& object = m_entries.get_ref<const nlohmann::json::object_t&>();
    const auto found = object.find(std::string(key));
    // The pointer refers into the database and dangles once the entry is erased.
    return found == object.end() ? nullptr : &found->second;
}

void VuSaveDatabase::Set(const std::string& key, nlohmann::json value) { m_entries[key] = std::move(value); }

bool VuSaveDatabase::Erase(std::string_view key) { return m_entries.erase(std::string(key)) > 0; }

} // namespace Hexling::Core::Serialization
