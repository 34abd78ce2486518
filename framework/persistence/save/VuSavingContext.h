#pragma once
// VuSavingContext: what a savable system writes its keys through while saving.
//
// The context writes straight into the live save database it was given (no
// copy). Numbers are stored as invariant text, date-times and durations as
// tick counts in text, records and lists as compact JSON text; the raw writer
// stores a JSON value unconverted. Every writer replaces an earlier value.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/base/HashedString.h"
#include "core/base/DateTime.h"
#include "core/base/TimeSpan.h"
#include "persistence/save/SaveMetaKeys.h"
#include "persistence/serialization/VuJsonBridge.h"
#include "persistence/save/VuSaveDatabase.h"

namespace Hexling::Core::Serialization {

class VuSavingContext : public VuSaveMetaKeys {
public:

    explicit VuSavingContext(VuSaveDatabasePtr database);

    const VuSaveDatabasePtr& database() const { return m_database; }   // the live database written into
    bool didEncounterError = false;                                      // set to fail the whole save

    void SaveString(const std::string& key, std::optional<std::string_view> text);  // none is stored as null
    void SaveInt(const std::string& key, std::int32_t value);
    void SaveFloat(const std::string& key, float value);
    void SaveDouble(const std::string& key, double value);
    void SaveDateTime(const std::string& key, const Hexling::Core::DateTime& value);   // tick text
    void SaveTimeSpan(const std::string& key, const Hexling::Core::TimeSpan& value);   // tick text
    template <typename T>
    void SaveObject(const std::string& key, const T& value) {   // compact JSON text; throws when the writer fails
        SaveString(key, VuJsonBridge::Serialize(value));
    }
    void SaveRawObject(const std::string& key, nlohmann::json value);  // stored as it is
    bool DoesKeyExist(std::string_view key) const;

    // Meta data writers used by the save system at every save.
    void SetGameVersion(std::string_view text);
    void SetHexlingVersion(std::string_view text);
    void SetSaveNumber(std::int32_t number);
    void SetSaveFormatVersion(std::uint32_t version);
    void SetTimestamp(const Hexling::Core::DateTime& timestamp);
    void SetDeviceGuid(const Hexling::Core::HashedString& guid);
    void SetSessionGuid(const Hexling::Core::HashedString& guid);

private:
    VuSaveDatabasePtr m_database;
};

} // namespace Hexling::Core::Serialization
