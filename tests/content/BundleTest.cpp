/*
 * Checks asset bundles from the file format up to the sprites taken out of them. The fixture
 * writes small built-in bundles to the streaming folder, loads the cache and then the bundle
 * manager, and the tests request bundles and assets through that manager while running frames
 * until a callback answers. Locks decide when a bundle may close, and the preloader is one such
 * lock holder. The later tests add the asset loader on top, so that requests made through its
 * general interface end at the same manager.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "content/bundles/VuAssetBundleManager.h"
#include "content/bundles/VuAssetBundlePreloader.h"
#include "content/cache/VuSideloadingCache.h"
#include "content/loader/PembleAssetLoader.h"
#include "core/assets/VuAssetLoader.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "core/events/VuEvents.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneObject.h"
#include "tests/content/ContentFixture.h"

namespace ContentTests {
namespace {

using namespace Pemble::Unity;
using Engine::AssetBundle;
using Sideloading::VuSideloadingCache;
namespace fs = std::filesystem;

// Gives a bundle two assets, portrait with the caller's text and notes with a text made from the
// name. The portrait text is what later tells a built-in copy from a downloaded one.
std::string Bundle(const std::string& name, std::vector<std::string> dependencies, const std::string& assetText) {
    return AssetBundle::Build({name, std::move(dependencies), {{"portrait", "texture", assetText}, {"notes", "text", name + " notes"}}, {}});
}

TEST(BundleFormat, RoundTripsAndRefusesMalformedFiles) {
    const std::string bytes = AssetBundle::Build({"cards", {"shared"}, {{"a", "data", "alpha"}, {"b", "text", "beta"}}, {"Scenes/Arena"}});
    std::string error;
    auto bundle = AssetBundle::LoadFromMemory(bytes, &error);
    ASSERT_TRUE(bundle) << error;
    EXPECT_EQ(bundle->name(), "cards");
    EXPECT_EQ(bundle->dependencies(), std::vector<std::string>{"shared"});
    EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(bundle->LoadAsset("b")->bytes, "beta");
    EXPECT_EQ(bundle->GetAllScenePaths(), std::vector<std::string>{"Scenes/Arena"});
    EXPECT_FALSE(bundle->LoadAsset("c"));

    std::string outside = bytes;
    outside.resize(outside.size() - 2);   // the last asset now runs past the end
    // The damaged files cover no data, too few bytes, a wrong opening mark, a cut after twelve
    // bytes, an asset past the end, and a header that is not valid JSON. The last string is given
    // its length, 4 + 5 + 5 = 14, because it holds zero bytes at which a plain literal would end.
    const std::string broken[] = {"", "ZBD", "XXXX" + bytes.substr(4), bytes.substr(0, 12), outside,
                                  std::string("ZBDL\x01\x05\x00\x00\x00{nope", 14)};
    for (const auto& candidate : broken) {
        // Clearing the message first makes each candidate prove that it reports its own error, not
        // one left by the candidate before it.
        error.clear();
        EXPECT_FALSE(AssetBundle::LoadFromMemory(candidate, &error));
        EXPECT_FALSE(error.empty());
    }
}

class BundleTest : public ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        cache = VuSideloadingCache::Create();
        Hexling::Core::LoadModuleContext context;
        EXPECT_TRUE(RunUntilDone(runtime().StartRoutine(cache->LoadModule(context))));
        // The manifest makes cards and shared depend on each other, a deliberate cycle. It and the
        // bundles are written before the manager loads, so the manager finds them in place.
        WriteBuiltIn("StreamingAssets",
                     AssetBundle::Build({"StreamingAssets", {}, {{"assetbundlemanifest", "data",
                                                                  Engine::AssetBundleManifest::Build({{"cards", {"shared"}}, {"shared", {"cards"}}})}},
                                         {}}));
        WriteBuiltIn("cards", Bundle("cards", {"shared"}, "built-in cat"));
        WriteBuiltIn("shared", Bundle("shared", {"cards"}, "built-in frame"));
        WriteBuiltIn("boxes/boxes", Bundle("boxes/boxes", {}, "chest"));
        manager = VuAssetBundleManager::Create();
        Hexling::Core::LoadModuleContext managerContext;
        auto loading = runtime().StartRoutine(manager->LoadModule(managerContext));
        // The manager's load is waited for in real time, unlike the cache's load above, which is
        // simply run by frames until done.
        EXPECT_TRUE(RunRealtime([&] { return !loading.isRunning(); }));
        EXPECT_TRUE(managerContext.isSuccessful);
    }
    void TearDown() override {
        // A test may already have dumped the manager itself, as the last one here does, hence the
        // check.
        if (VuAssetBundleManager::Exists()) VuAssetBundleManager::Dump();
        ContentFixture::TearDown();
    }
    static void WriteBuiltIn(const std::string& id, const std::string& bytes) {
        const fs::path path = AssetBundle::StreamingAssetsFolder() / id;
        // Ids may contain folders, as boxes/boxes does, and an output stream does not create them.
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Turns the callback request into a blocking call by running frames until the answer comes.
    // The separate answered flag is needed because null is a valid answer: waiting for a non-null
    // result would run into the frame limit for a missing bundle.
    std::shared_ptr<VuManagedAssetBundle> Request(const std::string& id, bool useCache = true) {
        std::shared_ptr<VuManagedAssetBundle> got;
        bool answered = false;
        auto handle = runtime().StartRoutine(manager->GetManagedAssetBundleAsync(id, [&](auto managed) {
            got = managed;
            answered = true;
        }, useCache, true));
        EXPECT_TRUE(RunRealtime([&] { return answered; }));
        return got;
    }
    // Works like Request, but asks for one asset and passes the lock under which the bundle is to
    // be held; a missing asset also comes back as null.
    std::shared_ptr<Engine::BundledAsset> GetAsset(const std::string& bundle, const std::string& asset, VuAssetBundleManager::Lock lock) {
        std::shared_ptr<Engine::BundledAsset> got;
        bool answered = false;
        runtime().StartRoutine(manager->GetBundleAsset<Engine::BundledAsset>(bundle, asset, lock, [&](auto a) {
            got = a;
            answered = true;
        }));
        EXPECT_TRUE(RunRealtime([&] { return answered; }));
        return got;
    }
    // The limit of 5000 frames at a millisecond or more each allows about five seconds before a
    // wait counts as failed.
    bool RunRealtime(const std::function<bool()>& done) {
        return RunUntil(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return done();
            },
            5000);
    }

    std::shared_ptr<VuSideloadingCache> cache;
    std::shared_ptr<VuAssetBundleManager> manager;
};

// Asking for cards pulls in shared, which names cards again. If the manager waited for that second
// cards, the request would not finish. A count of two shows that the cycle made no extra wrapper.
TEST_F(BundleTest, ARequestLoadsItsDependenciesWithoutWaitingForItselfEvenInACycle) {
    auto cards = Request("cards");
    ASSERT_TRUE(cards);
    EXPECT_EQ(cards->LoadAsset("portrait")->bytes, "built-in cat");
    auto shared = manager->GetLoadedManagedAssetBundle("shared");
    ASSERT_TRUE(shared);
    EXPECT_TRUE(shared->IsLoaded());
    EXPECT_FALSE(manager->isProcessingRequest());
    EXPECT_EQ(manager->bundleCount(), 2u);
}

TEST_F(BundleTest, TheCachedCopyComesBeforeTheBuiltInOneUnlessTheCacheIsSkipped) {
    const std::string downloaded = Bundle("cards", {}, "downloaded cat");
    // The cache lists the bundle under Bundles/Android/cards, while the request below says just
    // cards, so the manager has to map the short name to the catalogue id.
    auto entry = TextEntry("Bundles/Android/cards", downloaded, 0);
    entry.assetType = "AssetBundle";
    // This sets an empty list, which differs from leaving the value unset: the entry states that
    // it has no dependencies.
    entry.dependancies = std::vector<std::string>{};
    ASSERT_TRUE(cache->StoreAsset(entry, Bytes(downloaded)));
    EXPECT_EQ(Request("cards", false)->LoadAsset("portrait")->bytes, "built-in cat");
    // The built-in copy must be let go first, since a bundle that is still open could answer the
    // next request whatever the cache holds. The last check also needs shared to be gone after
    // this release.
    manager->ReleaseAssetBundle("cards", std::nullopt, false);
    EXPECT_EQ(Request("cards")->LoadAsset("portrait")->bytes, "downloaded cat");
    EXPECT_FALSE(manager->GetLoadedManagedAssetBundle("shared"));   // the catalogue entry lists no dependencies
}

TEST_F(BundleTest, RequestsInOneFrameShareOneWrapperAndLocksKeepBundlesOpen) {
    std::vector<std::shared_ptr<VuManagedAssetBundle>> got;
    // Both routines start before any frame is run by the wait below, so the second request arrives
    // while the first is still unanswered or just done. Comparing the pointers shows that they got
    // the same wrapper.
    for (int i = 0; i < 2; ++i)
        runtime().StartRoutine(manager->GetManagedAssetBundleAsync("boxes/boxes", [&](auto m) { got.push_back(m); }, true, true));
    ASSERT_TRUE(RunRealtime([&] { return got.size() == 2; }));
    ASSERT_TRUE(got[0]);
    EXPECT_EQ(got[0], got[1]);

    const Hexling::Core::NamedLock mine("mine");
    const Hexling::Core::NamedLock theirs("theirs");
    ASSERT_TRUE(GetAsset(Zeph::AssetBundleConstants::BOXES, "portrait", mine));
    ASSERT_TRUE(GetAsset(Zeph::AssetBundleConstants::BOXES, "notes", theirs));
    // Two locks hold the bundle. Dropping mine leaves theirs, so the release returns false and the
    // bundle stays loaded; the sweep for unused bundles also finds nothing to close. Dropping
    // theirs removes the last holder and closes it.
    EXPECT_FALSE(manager->ReleaseAssetBundle("boxes/boxes", mine, false));
    EXPECT_TRUE(got[0]->IsLoaded());
    EXPECT_EQ(manager->ReleaseUnusedAssetBundles(), 0);
    EXPECT_TRUE(manager->ReleaseAssetBundle("boxes/boxes", theirs, false));
    // The test still owns the wrapper through got, so an unloaded bundle can be seen as a living
    // wrapper whose IsLoaded is false. Holders of a wrapper must not take its existence as proof
    // of an open bundle.
    EXPECT_FALSE(got[0]->IsLoaded());
    // A repeated release finds no bundle, returns false and logs it, so the caller gets an answer
    // instead of a crash.
    EXPECT_FALSE(manager->ReleaseAssetBundle("boxes/boxes", theirs, false));
    EXPECT_EQ(CountLogs("ReleaseAssetBundle: Unable to find the ManagedAssetBundle \"boxes/boxes\""), 1);
}

TEST_F(BundleTest, MissingBundlesAndAssetsAnswerNullOnce) {
    EXPECT_FALSE(Request("nowhere"));
    EXPECT_FALSE(GetAsset("boxes/boxes", "ghost", std::nullopt));
    EXPECT_EQ(CountLogs("does not contain the subasset \"ghost\""), 1);
    // Failed requests must also leave the queue, otherwise the manager would look busy for good.
    EXPECT_FALSE(manager->isProcessingRequest());
}

TEST_F(BundleTest, ThePreloaderLocksEachBundleOnceAndLetsGoAtTheSoftReset) {
    auto* preloader = Engine::SceneObject::Create("Preloader")->AddComponent<VuAssetBundlePreloader>();
    // Two bundles are named twice each, so the preloader has to reuse its lock instead of taking
    // it again. Of the four assets, missing does not exist in cards, which leaves 4 - 1 = 3 held.
    preloader->bundleInfos = {{"boxes/boxes", "portrait"}, {"boxes/boxes", "notes"}, {"cards", "portrait"}, {"cards", "missing"}};
    Hexling::Core::LoadModuleContext context;
    auto loading = preloader->StartCoroutine(preloader->LoadModule(context));
    ASSERT_TRUE(RunRealtime([&] { return !loading.isRunning(); }));
    // An asset that cannot be found is logged but does not fail the module's load.
    EXPECT_TRUE(context.isSuccessful);
    EXPECT_EQ(preloader->bundledAssets().size(), 3u);
    // The flag keeps the engine's sweep for unused assets from unloading what was preloaded.
    for (const auto& [info, asset] : preloader->bundledAssets())
        EXPECT_TRUE(Engine::HasFlags(asset->hideFlags, Engine::HideFlags::DontUnloadUnusedAsset)) << info.assetID;
    EXPECT_EQ(CountLogs("could not be locked"), 0);
    EXPECT_EQ(CountLogs("[VuAssetBundlePreloader] Unable to cache missing@cards"), 1);

    const Hexling::Core::NamedLock other("other");
    // A second holder on cards sets up the two outcomes after the reset: boxes/boxes has no other
    // lock and closes, while cards stays loaded for this one and the preloader logs that it could
    // not unload it.
    ASSERT_TRUE(GetAsset("cards", "notes", other));
    EXPECT_FALSE(manager->ReleaseAssetBundle("boxes/boxes", std::nullopt, false));   // the preloader still holds it

    // No frames run between the event and the checks, so the preloader has to let go inside the
    // dispatch itself.
    Hexling::Core::VuEvents::DispatchEvent("rividarResetGame");
    EXPECT_TRUE(preloader->bundledAssets().empty());
    EXPECT_FALSE(manager->GetLoadedManagedAssetBundle("boxes/boxes"));
    ASSERT_TRUE(manager->GetLoadedManagedAssetBundle("cards"));
    EXPECT_TRUE(manager->GetLoadedManagedAssetBundle("cards")->IsLoaded());
    EXPECT_EQ(CountLogs("Was unable to unload the asset bundle \"cards\""), 1);
}

// Bundle assets carry their content as a string, so the encoded picture bytes are copied into one.
std::string Png(int width, int height, Engine::Color32 color) {
    const auto bytes = Engine::Texture(width, height, color).EncodeToPng();
    return {bytes.begin(), bytes.end()};
}

// With the module loader's object, which the asset loader runs its routines on.
class BundleLoaderTest : public BundleTest {
protected:
    bool WantsModuleLoader() const override { return true; }
};

TEST_F(BundleLoaderTest, BundleRequestsThroughTheFrontDoorReachTheAssetLoader) {
    // The registries are shared through static calls, so they are emptied before this loader
    // registers and again at the end, to keep tests independent.
    Hexling::Core::VuAssetLoader::ClearRegistriesForTests();
    auto loader = PembleAssetLoader::Create();
    Hexling::Core::LoadModuleContext context;
    ASSERT_TRUE(RunUntilDone(runtime().StartRoutine(loader->LoadModule(context))));

    std::shared_ptr<AssetBundle> bundle;
    bool answered = false;
    Hexling::Core::VuAssetLoader::LoadAssetAsync<AssetBundle>("boxes/boxes", [&](std::shared_ptr<AssetBundle> b) {
        bundle = b;
        answered = true;
    });
    ASSERT_TRUE(RunRealtime([&] { return answered; }));
    ASSERT_TRUE(bundle);
    // The same object as the manager's shows that the loader went through the manager and did not
    // open the file a second time.
    EXPECT_EQ(bundle, manager->GetLoadedManagedAssetBundle("boxes/boxes")->Bundle());

    // A bundle the content cache lists cannot be opened synchronously: the refusal reaches the caller.
    const std::string downloaded = Bundle("cards", {}, "downloaded cat");
    auto entry = TextEntry("Bundles/cards", downloaded, 0);
    entry.assetType = "AssetBundle";
    ASSERT_TRUE(cache->StoreAsset(entry, Bytes(downloaded)));
    // Being listed in the cache makes the difference: a listed bundle throws on a synchronous
    // load, while the unlisted id on the next line just gives null. Callers have to be ready for
    // both.
    EXPECT_THROW(Hexling::Core::VuAssetLoader::LoadAsset<AssetBundle>("Bundles/cards"), std::logic_error);
    EXPECT_FALSE(Hexling::Core::VuAssetLoader::LoadAsset<AssetBundle>("Bundles/unlisted"));

    PembleAssetLoader::Dump();
    Hexling::Core::VuAssetLoader::ClearRegistriesForTests();
}

TEST_F(BundleLoaderTest, SpritesComeFromTheBundleOrElseFromTheResourcesFolder) {
    Hexling::Core::VuAssetLoader::ClearRegistriesForTests();
    auto loader = PembleAssetLoader::Create();
    Hexling::Core::LoadModuleContext context;
    ASSERT_TRUE(RunUntilDone(runtime().StartRoutine(loader->LoadModule(context))));
    // The sizes are chosen so that the width names the source. Pictures and sprites from the
    // resources are 3 wide, those from the bundle 2, and the bundle's whole sheet is 4, so a
    // result of 4 would mean the named sprite was not cut out.
    WriteResource("Art/sheet.sprites.json", R"({"sprites": [{"name": "lid", "rect": [0, 0, 3, 3]}]})");
    ASSERT_TRUE(Engine::Texture(3, 3, {0, 255, 0, 255}).SavePng(Engine::Resources::folder() / "chest.png"));
    ASSERT_TRUE(Engine::Texture(3, 3, {0, 0, 255, 255}).SavePng(Engine::Resources::folder() / "Art" / "sheet.png"));
    // A sheet's sprites are described by a second asset named after it with .sprites.json added;
    // here lid is the left 2 by 2 part of the 4 by 2 sheet.
    WriteBuiltIn("art", AssetBundle::Build({"art", {}, {{"chest", "texture", Png(2, 2, {255, 0, 0, 255})},
                                                         {"sheet", "texture", Png(4, 2, {255, 255, 0, 255})},
                                                         {"sheet.sprites.json", "data", R"({"sprites": [{"name": "lid", "rect": [0, 0, 2, 2]}]})"}},
                                           {}}));
    auto art = Request("art");
    ASSERT_TRUE(art);
    struct Case { std::string path; bool fromBundle; float width; };
    const Case cases[] = {
        {"chest", true, 2},            // the bundle's picture
        {"lid@sheet", true, 2},        // the named sprite of the bundle's sheet
        {"lid@Art/sheet", false, 3},   // no such sheet in the bundle: the whole path from the resources
    };
    for (const auto& c : cases) {
        const auto sprite = VuAssetBundleManager::LoadSpriteFromBundleOrResources(c.path, art);
        ASSERT_TRUE(sprite) << c.path;
        EXPECT_EQ(sprite->size().x, c.width) << c.path;
        // Clamping is checked just for pictures taken from the bundle; the resources case makes no
        // demand on the wrap mode.
        if (c.fromBundle) {
            EXPECT_EQ(sprite->texture()->wrapMode, Engine::TextureWrapMode::Clamp) << c.path;
        }
    }
    EXPECT_EQ(VuAssetBundleManager::LoadSpriteFromBundleOrResources("chest", nullptr)->size().x, 3);   // no bundle: resources
    EXPECT_FALSE(VuAssetBundleManager::LoadSpriteFromBundleOrResources("nothing", art));

    PembleAssetLoader::Dump();
    Hexling::Core::VuAssetLoader::ClearRegistriesForTests();
}

TEST_F(BundleTest, ThePreloaderFailsWithoutTheManager) {
    // Undoes the fixture's manager before the preloader runs. The load must then end with a failed
    // context and a message, not hang while waiting for a manager.
    VuAssetBundleManager::Dump();
    auto* preloader = Engine::SceneObject::Create("Preloader")->AddComponent<VuAssetBundlePreloader>();
    Hexling::Core::LoadModuleContext context;
    ASSERT_TRUE(RunUntilDone(preloader->StartCoroutine(preloader->LoadModule(context))));
    EXPECT_FALSE(context.isSuccessful);
    EXPECT_EQ(context.errorMessage, "VuAssetBundleManager does not exist or is not initialized");
}

}  // namespace
}  // namespace ContentTests
