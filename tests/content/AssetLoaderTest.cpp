/*
 * Runs the asset loader against real files and checks which source answers a request: the
 * sideloading cache, the built-in resources, or an external address with its file cache. The
 * fixture starts the sideloading cache for each test, and the test itself starts the loader once
 * its files and HTTP client are in place. Requests then mostly go through the static
 * VuAssetLoader, whose registries are shared state and are therefore cleared before and after each
 * test. Asynchronous answers arrive only while the test keeps the runtime running, so each waits
 * for its callback before it looks at the result.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "content/cache/VuSideloadingCache.h"
#include "content/loader/PembleAssetLoader.h"
#include "content/loader/VuFileCache.h"
#include "content/net/EngineContentHttp.h"
#include "core/assets/VuAssetLoader.h"
#include "engine/platform/Application.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/TextAsset.h"
#include "tests/content/ContentFixture.h"
#include "tests/content/LoopbackServer.h"

namespace ContentTests {
namespace {

using namespace Pemble::Unity::Sideloading;
using Hexling::Core::AssetUri;
using Hexling::Core::CacheExternalAssetOption;
using Hexling::Core::SkipCacheLoadOption;
using Hexling::Core::VuAssetLoader;
using Pemble::Unity::PembleAssetLoader;
using Pemble::Unity::VuFileCache;
namespace fs = std::filesystem;

class AssetLoaderTest : public ContentFixture {
protected:
    bool WantsModuleLoader() const override { return true; }  // the JSON result pump runs on its object
    void SetUp() override {
        ContentFixture::SetUp();
        // Clearing comes before the cache module loads, so that nothing registered by an earlier
        // test can answer and nothing registered by this one is lost.
        VuAssetLoader::ClearRegistriesForTests();
        cache = VuSideloadingCache::Create();
        Hexling::Core::LoadModuleContext context;
        EXPECT_TRUE(RunUntilDone(runtime().StartRoutine(cache->LoadModule(context))));
    }
    // Not part of SetUp, because some tests need resources, cache entries or the HTTP client ready
    // before the loader module loads. A routine can finish without having succeeded, hence the
    // separate check of the context.
    void StartLoader() {
        loader = PembleAssetLoader::Create();
        Hexling::Core::LoadModuleContext context;
        EXPECT_TRUE(RunUntilDone(runtime().StartRoutine(loader->LoadModule(context))));
        EXPECT_TRUE(context.isSuccessful);
    }
    void TearDown() override {
        // A test may have failed before StartLoader, so the loader is dumped only if it exists.
        // The base fixture is torn down last, since the steps before it still use what it set up.
        if (PembleAssetLoader::Exists()) PembleAssetLoader::Dump();
        VuAssetLoader::ClearRegistriesForTests();
        ContentFixture::TearDown();
    }
    bool RunRealtimeUntil(const std::function<bool()>& done) {
        return RunUntil(
            [&] {
                // Downloads and file reads progress on real time, not on the runtime's simulated
                // frames. Without the pause the polling could use up its limit before the other
                // side has had a chance to answer.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return done();
            },
            5000);
    }

    std::shared_ptr<VuSideloadingCache> cache;
    std::shared_ptr<PembleAssetLoader> loader;
};

TEST_F(AssetLoaderTest, TakesTheResourceLoadersSlotAndServesTheCacheBeforeTheResources) {
    WriteResource("StaticData/Tips.txt", "built-in tips");
    WriteResource("StaticData/Other.txt", "built-in other");
    StartLoader();
    // The loader has to be the very object that the resource loader's accessor returns, so code
    // asking for the plain resource loader gets this one.
    EXPECT_EQ(Hexling::Unity::VuUnityResourceAssetLoader::Get().get(), loader.get());
    // The entry is stored after the loader has started and is still found, so the cache is
    // consulted on each load and not just at start. The key is the resource path without its
    // extension.
    ASSERT_TRUE(cache->StoreAsset(TextEntry("StaticData/Tips", "downloaded tips", 0), Bytes("downloaded tips")));

    EXPECT_EQ(VuAssetLoader::LoadAsset<Engine::TextAsset>("StaticData/Tips")->text(), "downloaded tips");
    EXPECT_EQ(VuAssetLoader::LoadAsset<Engine::TextAsset>("StaticData/Other")->text(), "built-in other");
    // The downloaded text is still in the cache here; the option alone makes the loader pass it
    // over.
    EXPECT_EQ(VuAssetLoader::LoadAsset<Engine::TextAsset>("StaticData/Tips", {std::make_shared<SkipCacheLoadOption>()})->text(),
              "built-in tips");

    std::shared_ptr<Engine::TextAsset> async;
    VuAssetLoader::LoadAssetAsync<Engine::TextAsset>("StaticData/Tips", [&](std::shared_ptr<Engine::TextAsset> t) { async = t; });
    ASSERT_TRUE(RunRealtimeUntil([&] { return async != nullptr; }));
    EXPECT_EQ(async->text(), "downloaded tips");
}

TEST_F(AssetLoaderTest, JsonComesFromTheCacheFirstInBothForms) {
    WriteResource("StaticData/Numbers.json", "[1, 2]");
    // This time the entry is stored before the loader starts. The two arrays differ in length as
    // well as content, so a result shows clearly which source it came from.
    ASSERT_TRUE(cache->StoreAsset(TextEntry("StaticData/Numbers", "[3, 4, 5]", 0), Bytes("[3, 4, 5]")));
    StartLoader();
    EXPECT_EQ(*VuAssetLoader::LoadJsonData<std::vector<int>>("StaticData/Numbers"), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(*VuAssetLoader::LoadJsonData<std::vector<int>>("StaticData/Numbers", {std::make_shared<SkipCacheLoadOption>()}),
              (std::vector<int>{1, 2}));

    std::shared_ptr<std::vector<int>> async;
    // The callback writes to a local by reference, so the wait below has to see it run before the
    // test returns.
    VuAssetLoader::LoadJsonDataAsync<std::vector<int>>("StaticData/Numbers", [&](std::shared_ptr<std::vector<int>> v) { async = v; });
    ASSERT_TRUE(RunRealtimeUntil([&] { return async != nullptr; }));
    EXPECT_EQ(*async, (std::vector<int>{3, 4, 5}));
}

TEST_F(AssetLoaderTest, ExternalAddressesAreFetchedOnceIntoTheFileCacheAndExpireByTheWallClock) {
    const fs::path served = env().root() / "served";
    fs::create_directories(served);
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before the server can be asked for it.
    std::ofstream(served / "motd.txt") << "message of the day";
    LoopbackServer server(served);
    VuContentHttp::Install(std::make_shared<EngineContentHttp>());
    StartLoader();

    const std::string url = server.base() + "motd.txt?v=3";
    const Hexling::Core::AssetLoadOptions store{std::make_shared<CacheExternalAssetOption>()};
    // The first round downloads and stores the file, and the second has to be answered from the
    // store. That is why the server must have counted one request after two answers.
    for (int round = 0; round < 2; ++round) {
        std::shared_ptr<std::string> text;
        // Kept apart from text so that a null answer ends the wait at once and fails on the text,
        // instead of looking like no answer at all.
        bool answered = false;
        VuAssetLoader::LoadExternalAssetAsync<std::string>(AssetUri::Parse(url), [&](std::shared_ptr<std::string> t) {
            text = t;
            answered = true;
        }, store);
        ASSERT_TRUE(RunRealtimeUntil([&] { return answered; }));
        ASSERT_TRUE(text);
        EXPECT_EQ(*text, "message of the day");
    }
    EXPECT_EQ(server.requests.load(), 1);
    // The cached name keeps the extension of the path, .txt, without the query, while the query
    // still counts towards the name: v=3 and v=4 get different files.
    const auto cached = VuFileCache::UriToCachedFilePath(url, PembleAssetLoader::cacheDirectoryPath());
    EXPECT_EQ(cached.extension(), ".txt");
    EXPECT_NE(cached, VuFileCache::UriToCachedFilePath(server.base() + "motd.txt?v=4", PembleAssetLoader::cacheDirectoryPath()));
    EXPECT_TRUE(fs::exists(cached));

    // The first step leaves the file 27 days old and it stays; one more day makes 28 and it is
    // deleted. The limit therefore lies above 27 days and no higher than about 28.
    AdvanceWallClock(27 * 24 * 3600.0);
    EXPECT_EQ(VuFileCache::DeleteStaleFiles(PembleAssetLoader::cacheDirectoryPath(), PembleAssetLoader::maximumCacheFileLife()), 0);
    AdvanceWallClock(1 * 24 * 3600.0);
    EXPECT_EQ(VuFileCache::DeleteStaleFiles(PembleAssetLoader::cacheDirectoryPath(), PembleAssetLoader::maximumCacheFileLife()), 1);
    EXPECT_FALSE(fs::exists(cached));
}

TEST_F(AssetLoaderTest, ADownloadedSpriteClampsAtItsEdgesAndARawTextureRepeats) {
    const fs::path served = env().root() / "served";
    fs::create_directories(served);
    ASSERT_TRUE(Engine::Texture(4, 2, {10, 20, 30, 255}).SavePng(served / "banner.png"));
    LoopbackServer server(served);
    VuContentHttp::Install(std::make_shared<EngineContentHttp>());
    StartLoader();
    std::shared_ptr<Engine::Sprite> sprite;
    std::shared_ptr<Engine::Texture> texture;
    VuAssetLoader::LoadExternalAssetAsync<Engine::Sprite>(AssetUri::Parse(server.base() + "banner.png"), [&](auto s) { sprite = s; });
    // The same picture is asked for under a second address, as the server ignores the query. The
    // type requested decides the wrap mode: clamped for the sprite, repeating for the plain
    // texture.
    VuAssetLoader::LoadExternalAssetAsync<Engine::Texture>(AssetUri::Parse(server.base() + "banner.png?raw"), [&](auto t) { texture = t; });
    ASSERT_TRUE(RunRealtimeUntil([&] { return sprite && texture; }));
    EXPECT_EQ(sprite->texture()->wrapMode, Engine::TextureWrapMode::Clamp);
    // The sprite covers the whole 4 by 2 picture, with its pivot in the middle.
    EXPECT_EQ(sprite->rect(), (Engine::Rect{0, 0, 4, 2}));
    EXPECT_EQ(sprite->pivot, (Engine::Vector2{0.5f, 0.5f}));
    EXPECT_EQ(texture->wrapMode, Engine::TextureWrapMode::Repeat);
}

TEST_F(AssetLoaderTest, UnsupportedSchemesAndTypesAnswerNull) {
    StartLoader();
    // Only the scheme differs between these two questions, so it alone decides the answer. Nothing
    // is fetched.
    EXPECT_FALSE(loader->CanLoadExternalAsset(AssetUri::Parse("ftp://x.test/a.txt"), Hexling::Core::AssetType::Of<std::string>(), {}));
    EXPECT_TRUE(loader->CanLoadExternalAsset(AssetUri::Parse("https://x.test/a.txt"), Hexling::Core::AssetType::Of<std::string>(), {}));
    int calls = 0;
    loader->LoadExternalAssetAsync(AssetUri::Parse("ftp://x.test/a.txt"), Hexling::Core::AssetType::Of<std::string>(),
                                   [&](Hexling::Core::AssetObject result) {
                                       ++calls;
                                       EXPECT_FALSE(result);
                                   },
                                   {});
    // The refusal comes back within the call itself, as no frame is run between the request and
    // this check. A caller has to be ready for its callback to run before the function returns.
    EXPECT_EQ(calls, 1);
    // The earlier CanLoadExternalAsset question about ftp must stay silent; only the attempt to
    // load is logged.
    EXPECT_EQ(CountLogs("[VuUnityAssetLoader] Unsupported scheme: \"ftp\""), 1);
}

TEST_F(AssetLoaderTest, AssetLoaderSchemeLoadsTheNamedPath) {
    WriteResource("Art/Mail/friend_referral.txt", "a friend");
    StartLoader();
    std::shared_ptr<Engine::TextAsset> text;
    bool answered = false;
    // Everything after the scheme is the asset path, including Art, which stands where an ordinary
    // address has its host. The path leaves out the extension, as with any resource, and no HTTP
    // client or server is needed.
    VuAssetLoader::LoadExternalAssetAsync<Engine::TextAsset>(AssetUri::Parse("asset-loader://Art/Mail/friend_referral"),
                                                             [&](std::shared_ptr<Engine::TextAsset> t) {
                                                                 text = t;
                                                                 answered = true;
                                                             });
    ASSERT_TRUE(RunRealtimeUntil([&] { return answered; }));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "a friend");
}

}  // namespace
}  // namespace ContentTests
