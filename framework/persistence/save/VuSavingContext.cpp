/*
 * Turns typed values into save entries and sets them in the shared save database. SaveValueText
 * formats numbers and tick counts as text, while SaveRawObject hands its JSON over unconverted.
 * The meta data setters at the end only pick a key and pass through the same writers.
 */
#include "persistence/save/VuSavingContext.h"

#include "persistence/serialization/SaveValueText.h"

namespace Hexling::Core::Serialization {

// The check reads the member because the parameter has already been moved from. A null argument
// gets a fresh database, so the writers can use m_database without testing it; a caller reaches
// that one through database().
VuSavingContext::VuSavingContext(VuSaveDatabasePtr database) : m_database(std::move(database)) {
    if (!m_database) m_database = std::make_shared<VuSaveDatabase>();
}

void VuSavingContext::SaveString(const std::string& key, std::optional<std::string_view> text) {
    // An absent text becomes JSON null while an empty one stays an empty string, so the two remain
    // distinct.
    m_database->Set(key, text ? nlohmann::json(std::string(*text)) : nlohmann::json(nullptr));
}

void VuSavingContext::SaveInt(const std::string& key, std::int32_t value) {
    m_database->Set(key, SaveValueText::FormatInt(value));
}

void VuSavingContext::SaveFloat(const std::string& key, float value) {
    m_database->Set(key, SaveValueText::FormatFloat(value));
}

void VuSavingContext::SaveDouble(const std::string& key, double value) {
    m_database->Set(key, SaveValueText::FormatDouble(value));
}

void VuSavingContext::SaveDateTime(const std::string& key, const Hexling::Core::DateTime& value) {
    m_database->Set(key, SaveValueText::FormatLong(value.Ticks()));
}

void VuSavingContext::SaveTimeSpan(const std::string& key, const Hexling::Core::TimeSpan& value) {
    m_database->Set(key, SaveValueText::FormatLong(value.Ticks()));
}

void VuSavingContext::SaveRawObject(const std::string& key, nlohmann::json value) { m_database->Set(key, std::move(value)); }

bool VuSavingContext::DoesKeyExist(std::string_view key) const { return m_database->Contains(key); }

void VuSavingContext::SetGameVersion(std::string_view text) { SaveString(GAME_VERSION, text); }
void VuSavingContext::SetHexlingVersion(std::string_view text) { SaveString(ENGINE_VERSION, text); }
void VuSavingContext::SetSaveNumber(std::int32_t number) { SaveInt(SAVE_NUMBER, number); }
// Goes through the signed writer: versions up to 2147483647 keep their digits.
void VuSavingContext::SetSaveFormatVersion(std::uint32_t version) { SaveInt(SAVE_FORMAT_VERSION, static_cast<std::int32_t>(version)); }
void VuSavingContext::SetTimestamp(const Hexling::Core::DateTime& timestamp) { SaveDateTime(SAVE_TIMESTAMP, timestamp); }
// A hashed string's JSON form is the JSON string of its text.
void VuSavingContext::SetDeviceGuid(const Hexling::Core::HashedString& guid) { SaveObject(SAVE_DEVICE_GUID, guid.AsString()); }
void VuSavingContext::SetSessionGuid(const Hexling::Core::HashedString& guid) { SaveObject(SAVE_SESSION_GUID, guid.AsString()); }

} // namespace Hexling::Core::Serialization
