/*
 * Checks the content cache: what it stores, what it refuses, and what survives a restart. The
 * tests store entries with their bytes, look at or damage the files on disk, and then ask the
 * cache again, often after dumping and reloading it. Stored content lives as one .bin file per
 * entry beside a database that lists the entries, and the cache must keep the two in agreement. A
 * built-in catalogue supplies metadata for content that has not been downloaded and sets the
 * lowest format that may be served.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "content/cache/VuSideloadingCache.h"
#include "core/loader/ILoadableModule.h"
#include "engine/platform/Application.h"
#include "engine/frame/Runtime.h"
#include "persistence/security/IEncryptor.h"
#include "persistence/security/VuCryptography.h"
#include "tests/content/ContentFixture.h"

namespace ContentTests {
namespace {

using namespace Pemble::Unity::Sideloading;
using Hexling::Core::Security::VuBytes;
using Hexling::Core::Security::VuCryptography;
namespace fs = std::filesystem;

// A reversible stand-in cipher (every byte flipped) that can be told to fail.
class FlipCipher final : public Hexling::Core::Security::IEncryptor, public Hexling::Core::Security::IDecryptor {
public:
    bool failEncrypt = false;
    bool failDecrypt = false;
    // Key and IV return references, so the empty value has to be a member that lives as long as
    // the cipher, not a temporary.
    const std::optional<VuBytes>& Key() const override { return m_none; }
    void SetKey(std::optional<VuBytes>) override {}
    const std::optional<VuBytes>& IV() const override { return m_none; }
    void SetIV(std::optional<VuBytes>) override {}
    std::string Encrypt(std::string_view text) override { return std::string(text); }
    VuBytes Encrypt(const VuBytes& bytes) override {
        if (failEncrypt) throw std::runtime_error("cipher unavailable");
        return Flip(bytes);
    }
    std::string Decrypt(std::string_view text) override { return std::string(text); }
    VuBytes Decrypt(const VuBytes& bytes) override {
        if (failDecrypt) throw std::runtime_error("bad padding");
        return Flip(bytes);
    }

private:
    // Takes its argument by value and changes that copy, which leaves the caller's bytes as they
    // were. The cast is needed because the operator widens the byte to int.
    static VuBytes Flip(VuBytes bytes) {
        for (auto& b : bytes) b = static_cast<std::uint8_t>(~b);
        return bytes;
    }
    std::optional<VuBytes> m_none;
};

class CacheTest : public ContentFixture {
protected:
    // Stands in for a restart: the old cache is dumped and a new one reads the folder, which is
    // left untouched. What a test finds after a second call therefore came from disk.
    std::shared_ptr<VuSideloadingCache> LoadCache() {
        if (VuSideloadingCache::Exists()) VuSideloadingCache::Dump();
        auto cache = VuSideloadingCache::Create();
        Hexling::Core::LoadModuleContext context;
        auto handle = runtime().StartRoutine(cache->LoadModule(context), "cache load");
        EXPECT_TRUE(RunUntilDone(handle));
        EXPECT_TRUE(context.isSuccessful);
        return cache;
    }
    fs::path CacheFolder() const { return Engine::Application::persistentDataPath() / "VulmarCache"; }
    // Reads the file as it lies on disk, past the cache's own checks and deciphering. A file that
    // cannot be opened gives an empty string.
    static std::string ReadRaw(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Replaces the file's content without telling the cache; the stream closes on return, so the
    // next read sees the new bytes.
    static void WriteRaw(const fs::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // Tests write this catalogue before LoadCache, so that it is there when the cache loads.
    void WriteBaked(const std::vector<SLAssetMetaData>& entries) {
        SLCatalogue baked;
        baked.files = entries;
        WriteResource("bakedCatalogue.txt", baked.ToJson(true));
    }
};

TEST_F(CacheTest, FirstLaunchAnswersFromTheBuiltInCatalogueThenStoresAndReadsBackAcrossRestart) {
    WriteBaked({TextEntry("StaticData/StaticVariables", "built-in", 11, 1)});
    auto cache = LoadCache();
    // Loading alone writes no database; the first store below creates it.
    EXPECT_FALSE(fs::exists(CacheFolder() / "database.vlm"));
    auto baked = cache->GetAssetMetaData("StaticData/StaticVariables", true);
    ASSERT_TRUE(baked);
    EXPECT_EQ(baked->hash, SLAssetMetaData::ComputeHash(std::string_view("built-in")));
    // With false the lookup leaves out built-in entries, so an id known only from the built-in
    // catalogue gives nothing. The bytes are missing too, since that catalogue holds metadata and
    // not content.
    EXPECT_FALSE(cache->GetAssetMetaData("StaticData/StaticVariables", false));
    EXPECT_FALSE(cache->GetAsset("StaticData/StaticVariables"));

    const auto entry = TextEntry("StaticData/StaticVariables", "downloaded", 11, 1);
    ASSERT_TRUE(cache->StoreAsset(entry, Bytes("downloaded")));
    EXPECT_TRUE(fs::exists(CacheFolder() / "StaticData" / "StaticVariables.bin"));
    EXPECT_TRUE(fs::exists(CacheFolder() / "database.vlm"));

    cache = LoadCache();
    auto bytes = cache->GetAsset("StaticData/StaticVariables");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(Text(*bytes), "downloaded");
    // Both catalogues now know the id, and even with built-in entries allowed the stored one wins,
    // as its hash shows.
    EXPECT_EQ(cache->GetAssetMetaData("StaticData/StaticVariables", true)->hash, entry.hash);
}

TEST_F(CacheTest, IdsThatWouldLeaveTheCacheFolderAreRefused) {
    auto cache = LoadCache();
    // The list covers parent steps with either slash, absolute and drive paths, single dots, empty
    // parts, a control character, an empty id and a trailing slash. Some would stay inside the
    // folder once resolved, such as a/./b, but are refused as well.
    const std::string ids[] = {"../escape", "/etc/escape", "a\\..\\escape", "a/../../escape", "a/./b", "a//b",
                               "C:/escape", std::string("a\x01z"), "", "a/"};
    for (const auto& id : ids) {
        auto entry = TextEntry(id, "payload", 11);
        EXPECT_FALSE(cache->StoreAsset(entry, Bytes("payload"))) << id;
        EXPECT_FALSE(cache->GetAsset(id)) << id;
    }
    EXPECT_TRUE(cache->StoredAssetMetaDatas().empty());
    EXPECT_FALSE(fs::exists(env().root() / "escape.bin"));
    // From VulmarCache, the id ../escape would resolve to this very path, one folder up, once .bin
    // is added.
    EXPECT_FALSE(fs::exists(Engine::Application::persistentDataPath() / "escape.bin"));
    EXPECT_GE(CountLogs("would leave the cache folder"), 1);
}

TEST_F(CacheTest, TwoVariationsOfOneIdAreKeptApart) {
    auto cache = LoadCache();
    auto hd = TextEntry("Bundles/Android/cats", "hd bytes", 2);
    hd.assetType = "AssetBundle";
    hd.variation = "hd";
    auto sd = TextEntry("Bundles/Android/cats", "sd bytes", 2);
    sd.assetType = "AssetBundle";
    sd.variation = "sd";
    ASSERT_TRUE(cache->StoreAsset(hd, Bytes("hd bytes")));
    ASSERT_TRUE(cache->StoreAsset(sd, Bytes("sd bytes")));

    // The reload shows that the variation is saved with the entry and that the two files did not
    // overwrite each other.
    cache = LoadCache();
    EXPECT_EQ(Text(*cache->GetAsset("Bundles/Android/cats", std::string("hd"))), "hd bytes");
    EXPECT_EQ(Text(*cache->GetAsset("Bundles/Android/cats", std::string("sd"))), "sd bytes");
    EXPECT_EQ(cache->StoredAssetMetaDatas().size(), 2u);
    // A lookup that names no variation still finds an entry for the id, although both stored ones
    // have a variation.
    EXPECT_TRUE(cache->GetAssetMetaData("Bundles/Android/cats", false).has_value());
}

TEST_F(CacheTest, ContentThatDoesNotMatchItsHashIsNeitherStoredNorServed) {
    auto cache = LoadCache();
    const auto entry = TextEntry("StaticData/Tips", "good", 11);
    ASSERT_TRUE(cache->StoreAsset(entry, Bytes("good")));

    auto newer = TextEntry("StaticData/Tips", "newer", 11, 2);
    // The entry's hash is that of newer, and the bytes do not give it. The refusal must come
    // before anything is replaced, so the old content and its format 1 are still there afterwards.
    EXPECT_FALSE(cache->StoreAsset(newer, Bytes("tampered in transit")));
    EXPECT_EQ(Text(*cache->GetAsset("StaticData/Tips")), "good");
    EXPECT_EQ(cache->GetAssetMetaData("StaticData/Tips", false)->format, 1);

    // The hash is checked again on reading, so a file changed after it was stored is refused and
    // logged instead of being served.
    WriteRaw(CacheFolder() / "StaticData" / "Tips.bin", "edited on the device");
    EXPECT_FALSE(cache->GetAsset("StaticData/Tips"));
    EXPECT_EQ(CountLogs("no longer matches its hash"), 1);
}

TEST_F(CacheTest, ProtectedEntriesAreEncipheredAndNeverStoredOrServedInTheClear) {
    auto cipher = std::make_shared<FlipCipher>();
    VuCryptography::SetEncryptor(cipher);
    VuCryptography::SetDecryptor(cipher);
    auto cache = LoadCache();
    // Flag value 2 asks for protection and 0, used for the open entry below, does not. The entry's
    // hash is taken from the plain text, so it has to be compared before enciphering on a store
    // and after deciphering on a read.
    const auto secret = TextEntry("StaticData/Secret", "plain text", 2);
    ASSERT_TRUE(cache->StoreAsset(secret, Bytes("plain text")));
    EXPECT_NE(ReadRaw(CacheFolder() / "StaticData" / "Secret.bin"), "plain text");
    EXPECT_EQ(Text(*cache->GetAsset("StaticData/Secret")), "plain text");

    const auto open = TextEntry("StaticData/Open", "open text", 0);
    ASSERT_TRUE(cache->StoreAsset(open, Bytes("open text")));
    EXPECT_EQ(ReadRaw(CacheFolder() / "StaticData" / "Open.bin"), "open text");

    // When enciphering fails, the store must fail as a whole, with no file and no entry left.
    // Falling back to plain bytes would put protected content on disk unprotected.
    cipher->failEncrypt = true;
    const auto other = TextEntry("StaticData/Other", "other secret", 2);
    EXPECT_FALSE(cache->StoreAsset(other, Bytes("other secret")));
    EXPECT_FALSE(fs::exists(CacheFolder() / "StaticData" / "Other.bin"));
    EXPECT_FALSE(cache->GetAssetMetaData("StaticData/Other", false));

    cipher->failDecrypt = true;
    EXPECT_FALSE(cache->GetAsset("StaticData/Secret"));
}

TEST_F(CacheTest, WithoutACipherProtectedEntriesRoundTripUnchanged) {
    auto cache = LoadCache();
    // Flags 3 is 2 + 1 and so includes the protection bit. With no cipher set, the store still
    // succeeds and the file holds the plain bytes.
    const auto entry = TextEntry("StaticData/Secret", "plain text", 3);
    ASSERT_TRUE(cache->StoreAsset(entry, Bytes("plain text")));
    EXPECT_EQ(ReadRaw(CacheFolder() / "StaticData" / "Secret.bin"), "plain text");
    EXPECT_EQ(Text(*cache->GetAsset("StaticData/Secret")), "plain text");
}

TEST_F(CacheTest, AnOlderFormatThanTheBuiltInCopyIsNotServed) {
    WriteBaked({TextEntry("StaticData/StaticVariables", "built-in", 11, 11)});
    auto cache = LoadCache();
    // Storing format 10 succeeds although the built-in copy has 11; the comparison is made on
    // reading. Equal formats pass, as 11 against 11 shows below, so just a lower one is held back.
    ASSERT_TRUE(cache->StoreAsset(TextEntry("StaticData/StaticVariables", "old", 11, 10), Bytes("old")));
    EXPECT_FALSE(cache->GetAsset("StaticData/StaticVariables"));
    EXPECT_EQ(CountLogs("has a format (10) that is lower than the baked assets (11)"), 1);

    ASSERT_TRUE(cache->StoreAsset(TextEntry("StaticData/StaticVariables", "same", 11, 11), Bytes("same")));
    EXPECT_EQ(Text(*cache->GetAsset("StaticData/StaticVariables")), "same");
}

TEST_F(CacheTest, DeferredStoresShareOneAtomicDatabaseWrite) {
    auto cache = LoadCache();
    const int before = cache->databaseWrites();
    for (int i = 0; i < 20; ++i) {
        const std::string body = "file " + std::to_string(i);
        // Deferred stores write the content but leave the database for later, which spares twenty
        // rewrites of it. The caller has to flush, or the database on disk will lack the new
        // entries.
        ASSERT_TRUE(cache->StoreAsset(TextEntry("Many/File" + std::to_string(i), body, 0), Bytes(body), DatabaseWrite::Deferred));
    }
    EXPECT_EQ(cache->databaseWrites(), before);
    EXPECT_TRUE(cache->FlushDatabase());
    EXPECT_EQ(cache->databaseWrites(), before + 1);
    // A second flush has nothing pending and must return true without writing again.
    EXPECT_TRUE(cache->FlushDatabase());
    EXPECT_EQ(cache->databaseWrites(), before + 1);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Text(*cache->GetAsset("Many/File" + std::to_string(i))), "file " + std::to_string(i));
    // A leftover .tmp file would mean that a database write was not finished by its rename. The
    // loop looks at the top level of the folder, where the database lies.
    for (const auto& item : fs::directory_iterator(CacheFolder()))
        EXPECT_EQ(item.path().filename().string().find(".tmp"), std::string::npos) << item.path();

    cache = LoadCache();
    EXPECT_EQ(cache->StoredAssetMetaDatas().size(), 20u);
}

TEST_F(CacheTest, DamagedDatabaseAndVanishedFilesAreRepairedAtLoad) {
    auto cache = LoadCache();
    ASSERT_TRUE(cache->StoreAsset(TextEntry("A/Kept", "kept", 0), Bytes("kept")));
    ASSERT_TRUE(cache->StoreAsset(TextEntry("A/Gone", "gone", 0), Bytes("gone")));
    ASSERT_TRUE(cache->StoreAsset(TextEntry("A/Emptied", "emptied", 0), Bytes("emptied")));
    fs::remove(CacheFolder() / "A" / "Gone.bin");
    WriteRaw(CacheFolder() / "A" / "Emptied.bin", "");    // what a power loss leaves of a file not yet on disk
    // Of the three entries, one has lost its file and one has an empty file. Both are dropped at
    // load, which leaves 3 - 2 = 1.
    cache = LoadCache();
    EXPECT_EQ(CountLogs("ValidateAndRepairCache: Removing asset from database `A/Gone`"), 1);
    EXPECT_EQ(CountLogs("ValidateAndRepairCache: Removing asset from database `A/Emptied`"), 1);
    EXPECT_EQ(cache->StoredAssetMetaDatas().size(), 1u);

    // A database that cannot be parsed costs the stored entries but not the cache: the load logs
    // the exception, starts empty and accepts new stores.
    WriteRaw(CacheFolder() / "database.vlm", "{ not json");
    cache = LoadCache();
    EXPECT_TRUE(cache->IsInitialized());
    EXPECT_TRUE(cache->StoredAssetMetaDatas().empty());
    EXPECT_GE(CountLogs(Hexling::Core::LogType::Exception, ""), 1);
    ASSERT_TRUE(cache->StoreAsset(TextEntry("A/Kept", "kept", 0), Bytes("kept")));
    EXPECT_EQ(Text(*LoadCache()->GetAsset("A/Kept")), "kept");
}

TEST_F(CacheTest, AsynchronousReadsAnswerOnceAndAtOnceForMisses) {
    auto cache = LoadCache();
    int calls = 0;
    std::optional<CacheBytes> got;
    cache->GetAssetAsync("Nothing/Here", [&](std::optional<CacheBytes> bytes) {
        ++calls;
        got = std::move(bytes);
    });
    // No frame has run yet, so for a miss the callback is called before GetAssetAsync returns.
    // Callers must have their state ready before they ask.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(got);

    ASSERT_TRUE(cache->StoreAsset(TextEntry("A/Async", "async", 0), Bytes("async")));
    calls = 0;
    cache->GetAssetAsync("A/Async", [&](std::optional<CacheBytes> bytes) {
        ++calls;
        got = std::move(bytes);
    });
    // The file is read on a worker: give it real time, a millisecond per frame.
    EXPECT_TRUE(RunUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return calls > 0;
        },
        5000));
    // The extra frames give a second, unwanted answer the chance to show up in the count.
    RunFrames(3);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(got);
    EXPECT_EQ(Text(*got), "async");
}

TEST_F(CacheTest, RequestsBeforeLoadingSeeOnlyBuiltInEntriesAndSayWhy) {
    // The cache is created but LoadModule is not run, so the lookup returns nothing and logs the
    // reason.
    auto cache = VuSideloadingCache::Create();
    EXPECT_FALSE(cache->GetAssetMetaData("StaticData/StaticVariables", true));
    EXPECT_EQ(CountLogs("before the cache has been initialized"), 1);
}

}  // namespace
}  // namespace ContentTests
