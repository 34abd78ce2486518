/*
 * Keeps downloaded assets as files in a cache folder, with a database of their metadata beside
 * them, and can answer metadata requests from a catalogue built into the game. m_stored maps a key
 * of id and variation to its entry, and m_latestKeyById leads from a bare id to one such key, so
 * the two must change together. LoadModule has to fill them before lookups can find stored
 * entries. StoreAsset writes the file first and registers the entry afterwards; both read paths
 * find the entry, load its file and end in Decipher, which checks the hash.
 */
#include "content/cache/VuSideloadingCache.h"

#include <chrono>
#include <future>
#include <system_error>

#include "content/ContentRoutines.h"
#include "content/cache/CacheKey.h"
#include "core/json/IJsonSerializer.h"
#include "core/base/VuLogger.h"
#include "core/text/VuTextTools.h"
#include "core/reflection/TypeRegistry.h"
#include "core/settings/HexlingLoaderSettings.h"
#include "engine/frame/Workers.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtil.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "persistence/security/VuCryptography.h"

ZEPH_REGISTER_TYPE(Pemble::Unity::Sideloading::VuSideloadingCache, "Pemble.Unity.Sideloading.VuSideloadingCache",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});

namespace Pemble::Unity::Sideloading {

using Hexling::Core::HashedString;
using Hexling::Core::VuLogger;
using Hexling::Core::VuTextTools;
using Hexling::Core::Security::VuCryptography;

namespace {
constexpr std::string_view kCategory = "Sideloading";
// LoadBinaryFile reads any file up to kMaxAssetBytes, so RecoverDatabase applies this smaller
// limit itself before parsing.
constexpr std::size_t kMaxDatabaseBytes = 64u * 1024u * 1024u;
constexpr std::size_t kMaxAssetBytes = 512u * 1024u * 1024u;

// Evaluated for its side effect: initialising the constant registers the descriptor, so no other
// code has to call for it. The value itself is not read.
[[maybe_unused]] const bool kDescribed = [] {
    Hexling::Core::VuModuleDescriptor descriptor;
    descriptor.guid = std::string(VuSideloadingCache::MODULE_GUID);
    descriptor.name = std::string(VuSideloadingCache::MODULE_NAME);
    descriptor.description = std::string(VuSideloadingCache::MODULE_DESCRIPTION);
    descriptor.priority = VuSideloadingCache::MODULE_DEFAULT_PRIORITY;
    descriptor.enabledByDefault = true;
    Hexling::Core::VuModuleDescriptors::Register("Pemble.Unity.Sideloading.VuSideloadingCache", std::move(descriptor));
    return true;
}();

// A view over the same memory, not a copy: bytes must outlive the result.
std::string_view AsText(const CacheBytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The catalogue hash covers the plain bytes, so this belongs before enciphering on the way in and
// after deciphering on the way out.
bool MatchesHash(const SLAssetMetaData& entry, const CacheBytes& bytes) {
    return SLAssetMetaData::ComputeHash(std::span<const std::uint8_t>(bytes.data(), bytes.size())) == entry.hash;
}
}  // namespace

// Validation comes last because it tests the entries that RecoverDatabase has just read. A missing
// or unreadable database does not fail the module, so a first start simply begins with no stored
// entries.
Engine::Routine VuSideloadingCache::LoadModule(Hexling::Core::LoadModuleContext& context) {
    const auto databasePath = GetDatabasePath();
    RecoverDatabase(databasePath ? LoadBinaryFile(*databasePath) : std::nullopt);
    m_baked.clear();
    // Baked entries are keyed by id alone; if an id occurs twice, the later entry replaces the
    // earlier.
    for (const auto& entry : bakedCatalogue().files) m_baked[HashedString(entry.idText())] = entry;
    if (validateDatabaseOnLoad) ValidateAndRepairCache();
    context.isSuccessful = true;
    co_return;
}

// Clears memory only; the files and the database on disk stay. Entries stored with a deferred
// database write need a FlushDatabase before this, since the dirty flag is cleared without saving.
void VuSideloadingCache::ResetData() {
    m_stored.clear();
    m_latestKeyById.clear();
    m_baked.clear();
    m_bakedCatalogue.reset();
    m_isInitialized = false;
    m_databaseDirty = false;
}

void VuSideloadingCache::ReportUninitialized(std::string_view assetID) const {
    if (!m_isInitialized)
        VuLogger::LogErrorFormat(kCategory,
                                 "[VuSideloadingCache] Requesting asset `{0}` before the cache has been initialized. This will "
                                 "always yield baked in data",
                                 assetID);
}

// A given variant must match exactly, with no fallback. Without one, an entry stored under the
// bare id wins, then the key named by m_latestKeyById. If only "Cat.hd" is stored, asking for
// "Cat" finds it, while asking for "Cat" with variant "sd" finds nothing.
std::optional<SLAssetMetaData> VuSideloadingCache::StoredEntry(std::string_view assetID,
                                                               const std::optional<std::string>& variant) const {
    if (variant) {
        auto found = m_stored.find(CacheKey::Of(assetID, variant));
        if (found == m_stored.end()) return std::nullopt;
        return found->second;
    }
    auto exact = m_stored.find(std::string(assetID));
    if (exact != m_stored.end()) return exact->second;
    auto latest = m_latestKeyById.find(HashedString(assetID));
    if (latest == m_latestKeyById.end()) return std::nullopt;
    auto found = m_stored.find(latest->second);
    if (found == m_stored.end()) return std::nullopt;
    return found->second;
}

std::optional<SLAssetMetaData> VuSideloadingCache::GetAssetMetaData(std::string_view assetID, bool allowBakedMetadata) {
    return GetAssetMetaData(assetID, std::nullopt, allowBakedMetadata);
}

std::optional<SLAssetMetaData> VuSideloadingCache::GetAssetMetaData(std::string_view assetID,
                                                                    const std::optional<std::string>& variant,
                                                                    bool allowBakedMetadata) {
    ReportUninitialized(assetID);
    // Stored metadata goes before baked metadata, and formats are not compared here as they are in
    // GetAsset. The baked lookup ignores the variant, so a variant that is not stored can still
    // yield the baked entry of its id.
    if (auto stored = StoredEntry(assetID, variant)) return stored;
    if (!allowBakedMetadata) return std::nullopt;
    return BakedEntry(assetID);
}

std::optional<SLAssetMetaData> VuSideloadingCache::GetBakedAssetMetaData(std::string_view assetID) {
    ReportUninitialized(assetID);
    return BakedEntry(assetID);
}

std::optional<SLAssetMetaData> VuSideloadingCache::BakedEntry(std::string_view assetID) const {
    auto found = m_baked.find(HashedString(assetID));
    if (found == m_baked.end()) return std::nullopt;
    return found->second;
}

std::map<std::string, SLAssetMetaData> VuSideloadingCache::StoredAssetMetaDatas() const { return m_stored; }

bool VuSideloadingCache::StoreAsset(const SLAssetMetaData& entry, const CacheBytes& bytes, DatabaseWrite write) {
    const auto path = GetPersistentAssetPath(entry);
    // Empty content is refused because ValidateAndRepairCache takes an empty file for a damaged
    // one and would drop the entry.
    if (bytes.empty() || !path) return false;
    if (!MatchesHash(entry, bytes)) {
        VuLogger::LogErrorFormat(kCategory, "[VuSideloadingCache] The downloaded asset `{0}` does not match its catalogue hash; it is not stored",
                                 entry.idText());
        return false;
    }
    CacheBytes toWrite = bytes;
    if (entry.HasFlag(SLAssetFlags::secureInCache)) {
        if (auto encryptor = VuCryptography::encryptor()) {
            try {
                toWrite = encryptor->Encrypt(bytes);
            } catch (const std::exception& failure) {
                VuLogger::LogException(failure);
                VuLogger::LogErrorFormat(kCategory, "[VuSideloadingCache] Unable to encipher `{0}`; it is not stored", entry.idText());
                return false;
            }
        }
    }
    // The flush to disk is left for later, which keeps a run of stores quick. A power loss can
    // then leave an empty file, which ValidateAndRepairCache sorts out. Returning here on failure
    // leaves the maps as they were, so no new entry points to a file that was not written.
    if (!WriteBinaryFile(*path, toWrite, false)) return false;
    const std::string key = CacheKey::Of(entry.idText(), entry.variation);
    m_stored[key] = entry;
    // The variation stored last becomes the answer for the bare id, unless an entry without
    // variation exists.
    m_latestKeyById[HashedString(entry.idText())] = key;
    m_databaseDirty = true;
    // With a deferred write only the dirty flag is set, so a batch of stores costs a single
    // database write in FlushDatabase. With Now, false can also mean that the asset is stored and
    // usable but the database could not be saved.
    if (write == DatabaseWrite::Now) return SaveDatabase();
    return true;
}

bool VuSideloadingCache::FlushDatabase() {
    // SaveDatabase clears the flag only on success, so after a failed write the next flush tries
    // again.
    if (!m_databaseDirty) return true;
    return SaveDatabase();
}

// Last step of both the blocking and the asynchronous read. An absent result from the file read
// passes straight through, so callers need not test for it first.
std::optional<CacheBytes> VuSideloadingCache::Decipher(const SLAssetMetaData& entry, std::optional<CacheBytes> bytes) const {
    if (!bytes) return std::nullopt;
    if (entry.HasFlag(SLAssetFlags::secureInCache)) {
        if (auto decryptor = VuCryptography::decryptor()) {
            try {
                bytes = decryptor->Decrypt(*bytes);
            } catch (const std::exception& failure) {
                VuLogger::LogException(failure);
                VuLogger::LogErrorFormat(kCategory, "[VuSideloadingCache] Unable to decipher the cached asset `{0}`", entry.idText());
                return std::nullopt;
            }
        }
    }
    // This also catches a decryption that returns wrong bytes without throwing, as well as a file
    // that was damaged on disk.
    if (!MatchesHash(entry, *bytes)) {
        VuLogger::LogErrorFormat(kCategory, "[VuSideloadingCache] The cached asset `{0}` no longer matches its hash; it is ignored",
                                 entry.idText());
        return std::nullopt;
    }
    return bytes;
}

std::optional<CacheBytes> VuSideloadingCache::GetAsset(std::string_view assetID) { return GetAsset(assetID, std::nullopt); }

std::optional<CacheBytes> VuSideloadingCache::GetAsset(std::string_view assetID, const std::optional<std::string>& variant) {
    const auto entry = StoredEntry(assetID, variant);
    if (!entry) return std::nullopt;
    auto baked = m_baked.find(HashedString(assetID));
    // A stored asset older in format than the baked one is held back: stored 2 against baked 3
    // gives nothing, while 3 against 3 is used. The entry and its file stay in place.
    if (baked != m_baked.end() && entry->format < baked->second.format) {
        VuLogger::LogFormat(kCategory, "[VuSideloadingCache] The cached asset \"{0}\" has a format ({1}) that is lower than the baked assets ({2})",
                            assetID, entry->format, baked->second.format);
        return std::nullopt;
    }
    const auto path = GetPersistentAssetPath(*entry);
    if (!path) return std::nullopt;
    return Decipher(*entry, LoadBinaryFile(*path));
}

void VuSideloadingCache::GetAssetAsync(std::string_view assetID, GetAssetAsyncCallback<CacheBytes> callback) {
    const auto entry = StoredEntry(assetID, std::nullopt);
    std::optional<std::filesystem::path> path;
    if (entry) {
        auto baked = m_baked.find(HashedString(assetID));
        if (baked != m_baked.end() && entry->format < baked->second.format) {
            VuLogger::LogFormat(kCategory, "[VuSideloadingCache] The cached asset \"{0}\" has a format ({1}) that is lower than the baked assets ({2})",
                                assetID, entry->format, baked->second.format);
        } else {
            path = GetPersistentAssetPath(*entry);
        }
    }
    // The callback runs inside this call when there is nothing to read, so callers must be ready
    // for it before GetAssetAsync returns.
    if (!path) {
        if (callback) callback(std::nullopt);
        return;
    }
    std::weak_ptr<VuSideloadingCache> self = Get();
    // The entry is copied and the cache held weakly, so the read neither depends on m_stored
    // staying unchanged nor keeps the cache alive. If the cache is gone by the time the bytes
    // arrive, the callback still runs, with nothing.
    AsyncLoadBinaryFile(*path, [self, entry = *entry, callback = std::move(callback)](std::optional<CacheBytes> bytes) {
        auto cache = self.lock();
        auto result = cache ? cache->Decipher(entry, std::move(bytes)) : std::nullopt;
        if (callback) callback(std::move(result));
    });
}

// Looks only at the presence and size of each file; content is judged by its hash when it is read.
// An entry whose key gives no path is dropped as well. Returns the number of entries dropped.
int VuSideloadingCache::ValidateAndRepairCache() {
    std::map<std::string, SLAssetMetaData> kept;
    int removed = 0;
    for (const auto& [key, entry] : m_stored) {
        const auto path = GetPersistentAssetPath(entry);
        std::error_code error;
        // Stores are never empty: an empty file is one a power loss cut off before it reached the disk.
        if (path && std::filesystem::exists(*path, error) && std::filesystem::file_size(*path, error) > 0 && !error) {
            kept[key] = entry;
        } else {
            VuLogger::LogWarningFormat(kCategory, "[VuSideloadingCache] ValidateAndRepairCache: Removing asset from database `{0}`", key);
            ++removed;
        }
    }
    m_stored = std::move(kept);
    RebuildIndex();
    // Memory is already repaired at this point; the database is rewritten only if it would differ.
    if (removed > 0) SaveDatabase();
    return removed;
}

// Must follow any wholesale change of m_stored. The map is ordered by key, so among several
// variations of one id the last key wins: "Cat.hd" and "Cat.sd" leave "Cat.sd" in the index,
// whichever was stored later.
void VuSideloadingCache::RebuildIndex() {
    m_latestKeyById.clear();
    for (const auto& [key, entry] : m_stored) m_latestKeyById[HashedString(entry.idText())] = key;
}

bool VuSideloadingCache::SaveDatabase() {
    const auto path = GetDatabasePath();
    if (!path || !VuTextTools::jsonSerializer) return false;
    const std::string text = VuTextTools::jsonSerializer->Serialize(m_stored, true);
    std::string error;
    // Counts attempts, including those that fail below.
    ++m_databaseWrites;
    if (!Engine::FileUtil::WriteFileAtomically(*path, text, &error)) {
        VuLogger::LogErrorFormat(kCategory, "[VuSideloadingCache] Unable to write the cache database: {0}", error);
        return false;
    }
    m_databaseDirty = false;
    return true;
}

// On a platform not listed there is no folder, and so no database or asset path: stores return
// false and reads find nothing, without an error being raised.
std::optional<std::filesystem::path> VuSideloadingCache::CacheFolder() {
    using Engine::RuntimePlatform;
    switch (Engine::Application::platform()) {
        case RuntimePlatform::OSXPlayer:
        case RuntimePlatform::OSXEditor:
        case RuntimePlatform::WindowsPlayer:
        case RuntimePlatform::WindowsEditor:
        case RuntimePlatform::LinuxEditor:
        case RuntimePlatform::LinuxPlayer:
        case RuntimePlatform::Android:
            return Engine::Application::persistentDataPath() / "VulmarCache";
        case RuntimePlatform::IPhonePlayer:
            return Engine::Application::temporaryCachePath() / "VulmarCache";
        default:
            return std::nullopt;
    }
}

std::optional<std::filesystem::path> VuSideloadingCache::GetDatabasePath() const {
    auto folder = CacheFolder();
    if (!folder) return std::nullopt;
    return *folder / "database.vlm";
}

// The check covers the joined key, so a bad variation is refused just like a bad id.
// "StaticData/StaticVariables" with variation "v2" becomes StaticData/StaticVariables.v2.bin under
// the cache folder. The added ".bin" also keeps an asset called "database" apart from the database
// file.
std::optional<std::filesystem::path> VuSideloadingCache::GetPersistentAssetPath(const SLAssetMetaData& entry) const {
    auto folder = CacheFolder();
    if (!folder) return std::nullopt;
    const std::string key = CacheKey::Of(entry.idText(), entry.variation);
    if (!CacheKey::IsSafe(key)) {
        VuLogger::LogErrorFormat(kCategory, "[VuSideloadingCache] Refusing the asset id `{0}`: it would leave the cache folder", key);
        return std::nullopt;
    }
    return *folder / (key + ".bin");
}

bool VuSideloadingCache::WriteBinaryFile(const std::filesystem::path& path, const CacheBytes& bytes, bool flushNow) {
    std::string error;
    const auto flush = flushNow ? Engine::FileUtil::Flush::Now : Engine::FileUtil::Flush::Later;
    if (Engine::FileUtil::WriteFileAtomically(path, AsText(bytes), &error, flush)) return true;
    VuLogger::LogErrorFormat(kCategory, "[VuSideloadingCache] Unable to write \"{0}\": {1}", path.string(), error);
    return false;
}

std::optional<CacheBytes> VuSideloadingCache::LoadBinaryFile(const std::filesystem::path& path) {
    std::error_code missing;
    // An absent file is an ordinary case, such as the database on a first start, so it returns
    // without a log entry; a file that exists but cannot be read is logged.
    if (!std::filesystem::exists(path, missing)) return std::nullopt;
    std::string error;
    auto text = Engine::FileUtil::ReadFile(path, kMaxAssetBytes, &error);
    if (!text) {
        VuLogger::LogErrorFormat(kCategory, "[VuSideloadingCache] Unable to read \"{0}\": {1}", path.string(), error);
        return std::nullopt;
    }
    return CacheBytes(text->begin(), text->end());
}

void VuSideloadingCache::AsyncLoadBinaryFile(const std::filesystem::path& path,
                                             std::function<void(std::optional<CacheBytes>)> callback) {
    auto reading = Engine::Workers::Async([path] { return Engine::FileUtil::ReadFile(path, kMaxAssetBytes); });
    // The lambda captures nothing on purpose: it is a coroutine, and its closure is gone once this
    // function returns. The future and the callback are passed as parameters, which are copied
    // into the coroutine frame and live as long as it does.
    auto routine = [](std::shared_ptr<std::future<std::optional<std::string>>> pending,
                      std::function<void(std::optional<CacheBytes>)> done) -> Engine::Routine {
        // A wait of zero seconds only polls, so no frame is held up, and the get() after the yield
        // finds the result ready.
        Engine::WaitUntil ready([pending] { return pending->wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        co_yield ready;
        auto text = pending->get();
        if (!text) {
            VuLogger::LogError(kCategory, "Error loading binary asset from cache:\nThe file could not be read");
            if (done) done(std::nullopt);
            co_return;
        }
        if (done) done(CacheBytes(text->begin(), text->end()));
    };
    // callback is copied, not moved, because the branch below still needs it. Without a handle the
    // file is waited for on this thread and the callback runs before the function returns.
    auto handle = StartContentRoutine(routine(reading, callback), "cache read");
    if (!handle) {
        auto text = reading->get();
        if (callback) callback(text ? std::optional<CacheBytes>(CacheBytes(text->begin(), text->end())) : std::nullopt);
    }
}

void VuSideloadingCache::RecoverDatabase(const std::optional<CacheBytes>& bytes) {
    if (bytes && !bytes->empty()) {
        try {
            if (bytes->size() > kMaxDatabaseBytes) throw std::runtime_error("The cache database is too large");
            if (!VuTextTools::jsonSerializer) throw std::runtime_error("There is no IJsonSerializer provided in VuTextTools.");
            // Parsed into a local first: if this throws, m_stored has not been touched yet and
            // keeps what it had.
            auto read = VuTextTools::jsonSerializer->Deserialize<std::map<std::string, SLAssetMetaData>>(AsText(*bytes));
            m_stored.clear();
            for (auto& [key, entry] : read) {
                if (!entry.id) continue;
                // The key is computed anew from id and variation, so the keys written in the file
                // have no effect. Two entries that give the same key collapse into the later one.
                m_stored[CacheKey::Of(*entry.id, entry.variation)] = std::move(entry);
            }
        } catch (const std::exception& failure) {
            VuLogger::LogException(failure);
        }
    }
    RebuildIndex();
    // Set after a failed read too: the cache then works with whatever entries it has, and
    // ReportUninitialized stays quiet.
    m_isInitialized = true;
}

// Works without a living cache, in which case only the folder, database included, is removed.
// Deletion errors are ignored. m_baked is left alone, so baked metadata can still be found
// afterwards.
void VuSideloadingCache::ClearCache() {
    if (auto folder = CacheFolder()) {
        std::error_code error;
        std::filesystem::remove_all(*folder, error);
    }
    if (auto cache = Get()) {
        cache->m_stored.clear();
        cache->m_latestKeyById.clear();
    }
}

void VuSideloadingCache::SaveBakedCatalogue() {
    // Does nothing until bakedCatalogue() has been called, since that is what fills
    // m_bakedCatalogue.
    if (!m_bakedCatalogue) return;
    const auto path = Engine::Application::dataPath() / "Resources" / "bakedCatalogue.txt";
    Engine::FileUtil::WriteFileAtomically(path, m_bakedCatalogue->ToJson(true));
}

// Loads on first use and keeps the result. A missing or unparsable catalogue is kept as an empty
// one, so the load is not repeated on each call; ResetData allows a new try. The returned
// reference is valid only until ResetData drops the catalogue.
const SLCatalogue& VuSideloadingCache::bakedCatalogue() {
    if (m_bakedCatalogue) return *m_bakedCatalogue;
    try {
        auto asset = Engine::Resources::Load<Engine::TextAsset>("bakedCatalogue");
        if (!asset) throw std::runtime_error("The built-in catalogue \"bakedCatalogue\" was not found");
        auto parsed = SLCatalogue::Parse(asset->text());
        m_bakedCatalogue = parsed ? std::move(*parsed) : SLCatalogue();
    } catch (const std::exception& failure) {
        VuLogger::LogException(failure);
        m_bakedCatalogue = SLCatalogue();
    }
    return *m_bakedCatalogue;
}

}  // namespace Pemble::Unity::Sideloading
