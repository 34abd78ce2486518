#pragma once
// VuLoadingContext: what a savable system reads its keys through while loading.
//
// Every reader takes a fallback for a missing key. LoadObject also falls back
// (with a warning) for a value that is not JSON of the asked type; the typed
// number readers instead throw SaveValueFormatException for a present value
// that is not a number, which fails the calling system's load. The meta
// properties never throw: an unreadable meta value reads as its absent form.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/HashedString.h"
#include "core/base/DateTime.h"
#include "core/base/TimeSpan.h"
#include "persistence/PersistenceLog.h"
#include "persistence/save/SaveMetaKeys.h"
#include "persistence/serialization/SaveValueText.h"
#include "persistence/serialization/VuJsonBridge.h"
#include "persistence/save/VuSaveDatabase.h"

namespace Hexling::Core::Serialization {

class VuLoadingContext : public VuSaveMetaKeys {
public:
    enum class LoadResult : std::int32_t {
        Successful = 0,
        ErrorOccuredUseBackup = 1,
        ErrorOccuredClearSave = 2,
        ErrorOccured = 1,
    };

    VuLoadingContext();                                   // over a new empty database
    explicit VuLoadingContext(VuSaveDatabasePtr database); // over the given map (may be empty pointer)

    const VuSaveDatabasePtr& database() const { return m_database; }
    void SetDatabase(VuSaveDatabasePtr database) { m_database = std::move(database); }
    LoadResult loadResult = LoadResult::Successful;

    bool DoesKeyExist(std::string_view key) const;
    // The value's text form: a text as it is, null as "", other values their JSON text.
    std::optional<std::string> LoadString(std::string_view key, std::optional<std::string> fallback = std::nullopt) const;
    std::int32_t LoadInt(std::string_view key, std::int32_t fallback) const;        // throws for a non-number
    std::int64_t LoadLong(std::string_view key, std::int64_t fallback) const;       // throws for a non-number
    float LoadFloat(std::string_view key, float fallback) const;                    // throws for a non-number
    double LoadDouble(std::string_view key, double fallback) const;                 // throws for a non-number
    Hexling::Core::DateTime LoadDateTime(std::string_view key, const Hexling::Core::DateTime& fallback) const;
    Hexling::Core::TimeSpan LoadTimeSpan(std::string_view key, const Hexling::Core::TimeSpan& fallback) const;

    template <typename T>
    T LoadObject(std::string_view key, T fallback) const {  // JSON of the value's text; fallback with a warning
        const auto text = LoadString(key);
        if (!DoesKeyExist(key) || !text) return fallback;
        try {
            return VuJsonBridge::Deserialize<T>(*text);
        } catch (const std::exception& failure) {
            Log::Warning("Encounted exception while serializing key \"" + std::string(key) + "\"");
            Log::Exception(failure);
            return fallback;
        }
    }

    // Meta data of the save, read with their absent forms as fallbacks.
    std::optional<std::string> gameVersion() const;
    std::optional<std::string> hexlingVersion() const;
    std::int32_t saveNumber() const;
    std::uint32_t saveFormatVersion() const;
    Hexling::Core::DateTime timestamp() const;
    Hexling::Core::HashedString deviceGuid() const;      // the stored JSON text as it is, quotes included
    Hexling::Core::HashedString sessionGuid() const;

private:
    std::int64_t LoadTicks(std::string_view key, std::int64_t fallback) const;

    VuSaveDatabasePtr m_database;
};

std::string_view ToString(VuLoadingContext::LoadResult result);

} // namespace Hexling::Core::Serialization
