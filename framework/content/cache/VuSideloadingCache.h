#pragma once
// VuSideloadingCache: the on-device content cache. It keeps the files the sideloader
// downloads ("{persistent}/VulmarCache/{key}.bin"), a database of their catalogue entries
// ("VulmarCache/database.vlm", written when it changes) and the entries of the built-in catalogue "bakedCatalogue",
// and answers which version of an asset the device holds and what its bytes are.
//
//   auto cache = VuSideloadingCache::Get();
//   if (auto entry = cache->GetAssetMetaData("StaticData/StaticVariables", true)) { ... }
//   cache->StoreAsset(entry, bytes);                        // checks the hash, enciphers protected entries
//   auto bytes = cache->GetAsset("StaticData/StaticVariables");
//
// Entries are keyed by id and variation (CacheKey). Ids that would leave the cache folder
// are refused. A stored file must match its entry's hash; a file read back that no longer
// matches is a miss. A protected entry ("secureInCache") is stored enciphered when an
// encryptor is installed, and is not stored at all when enciphering fails; a file that
// does not decipher is a miss. Several stores can share one database write
// (DatabaseWrite::Deferred, then FlushDatabase); the database file is replaced atomically.
// Asset files are replaced atomically but not flushed one by one (the database is): a file
// a power loss left missing or empty is dropped from the database at the next load, to be
// fetched again, and one cut short reads as a miss by its hash.
// Main thread only; the one asynchronous read runs the file read on a worker.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "content/catalogue/SLCatalogue.h"
#include "core/base/HashedString.h"
#include "core/loader/ILoadableModule.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"

namespace Pemble::Unity::Sideloading {

using CacheBytes = std::vector<std::uint8_t>;

enum class DatabaseWrite { Now, Deferred };

class VuSideloadingCache : public Hexling::Core::VuNonBehaviourSingletonModule<VuSideloadingCache>,
                           public Hexling::Core::ILoadableModuleWithSettings {
public:
    static constexpr std::string_view MODULE_NAME = "Sideloading Cache";
    static constexpr std::string_view MODULE_GUID = "d26932ff-745d-4adf-b623-4136126530ce";
    static constexpr std::string_view MODULE_DESCRIPTION = "When enabled sideloaded assets in the cache will be used over local copies";
    static constexpr int MODULE_DEFAULT_PRIORITY = -100;

    template <class TAsset> using GetAssetAsyncCallback = std::function<void(std::optional<TAsset>)>;

    VuSideloadingCache() = default;

    bool blockNewModulesUntilDone() const override { return true; }
    bool waitForNoModulesBeforeStarting() const override { return false; }
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;

    bool validateDatabaseOnLoad = true;
    bool IsInitialized() const { return m_isInitialized; }

    std::optional<SLAssetMetaData> GetAssetMetaData(std::string_view assetID, bool allowBakedMetadata);
    std::optional<SLAssetMetaData> GetAssetMetaData(std::string_view assetID, const std::optional<std::string>& variant,
                                                    bool allowBakedMetadata);
    std::optional<SLAssetMetaData> GetBakedAssetMetaData(std::string_view assetID);
    std::map<std::string, SLAssetMetaData> StoredAssetMetaDatas() const;

    bool StoreAsset(const SLAssetMetaData& entry, const CacheBytes& bytes, DatabaseWrite write = DatabaseWrite::Now);
    bool FlushDatabase();                                           // writes the database when a deferred store changed it
    std::optional<CacheBytes> GetAsset(std::string_view assetID);
    std::optional<CacheBytes> GetAsset(std::string_view assetID, const std::optional<std::string>& variant);
    void GetAssetAsync(std::string_view assetID, GetAssetAsyncCallback<CacheBytes> callback);
    int ValidateAndRepairCache();

    bool SaveDatabase();
    std::optional<std::filesystem::path> GetDatabasePath() const;
    std::optional<std::filesystem::path> GetPersistentAssetPath(const SLAssetMetaData& entry) const;
    static std::optional<std::filesystem::path> CacheFolder();      // none on platforms without a cache
    static bool WriteBinaryFile(const std::filesystem::path& path, const CacheBytes& bytes, bool flushNow = true);
    static std::optional<CacheBytes> LoadBinaryFile(const std::filesystem::path& path);
    static void AsyncLoadBinaryFile(const std::filesystem::path& path, std::function<void(std::optional<CacheBytes>)> callback);
    void RecoverDatabase(const std::optional<CacheBytes>& bytes);

    static void ClearCache();
    void SaveBakedCatalogue();
    const SLCatalogue& bakedCatalogue();

    int databaseWrites() const { return m_databaseWrites; }          // how often the database file was written

    void ResetData() override;

private:
    std::optional<SLAssetMetaData> StoredEntry(std::string_view assetID, const std::optional<std::string>& variant) const;
    std::optional<SLAssetMetaData> BakedEntry(std::string_view assetID) const;
    std::optional<CacheBytes> Decipher(const SLAssetMetaData& entry, std::optional<CacheBytes> bytes) const;
    void ReportUninitialized(std::string_view assetID) const;
    void RebuildIndex();

    bool m_isInitialized = false;
    std::map<std::string, SLAssetMetaData> m_stored;                    // by cache key
    std::unordered_map<Hexling::Core::HashedString, std::string> m_latestKeyById;
    std::unordered_map<Hexling::Core::HashedString, SLAssetMetaData> m_baked;
    std::optional<SLCatalogue> m_bakedCatalogue;
    bool m_databaseDirty = false;
    int m_databaseWrites = 0;
};

}  // namespace Pemble::Unity::Sideloading
