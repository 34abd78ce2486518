#pragma once
// The save database: the player's whole persistent state as one flat map from
// text keys (compared exactly) to values.
//
// Values are JSON values: every writer of the saving context stores a text,
// except the raw writer, which stores any JSON value as it is. The save
// system owns the live database and hands it around by shared pointer: the
// contexts, the destinations and the next save all see the same object.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Hexling::Core::Serialization {

class VuSaveDatabase {
public:
    VuSaveDatabase() : m_entries(nlohmann::json::object()) {}
    // Takes a parsed JSON object as the entries; anything else is refused with std::invalid_argument.
    explicit VuSaveDatabase(nlohmann::json entries);

    bool Contains(std::string_view key) const;                        // whether the key is present
    const nlohmann::json* Find(std::string_view key) const;           // the value, or null when absent
    void Set(const std::string& key, nlohmann::json value);           // adds or replaces
    bool Erase(std::string_view key);                                 // true when the key was present
    std::size_t Count() const { return m_entries.size(); }
    bool Empty() const { return m_entries.empty(); }

    const nlohmann::json& Entries() const { return m_entries; }       // the JSON object of all entries
    nlohmann::json& Entries() { return m_entries; }

    bool operator==(const VuSaveDatabase& other) const { return m_entries == other.m_entries; }

private:
    nlohmann::json m_entries;
};

using VuSaveDatabasePtr = std::shared_ptr<VuSaveDatabase>;

} // namespace Hexling::Core::Serialization
