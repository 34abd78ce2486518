/*
 * Tests asset loading from the static front door down to the worker thread of the resources-folder
 * loader. VuAssetLoader offers a request to its registered loaders in turn, lets the first one
 * that accepts it answer, and uses the caller's fallback option when none does. The early fixtures
 * put an in-memory loader behind it, also to feed JDNLargeDataset; the later ones write real files
 * and run engine frames so that asynchronous results can come back. Registries, serializer and
 * module are global, so each fixture clears what it used.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "core/text/VuTextTools.h"
#include "core/assets/JDNLargeDataset.h"
#include "core/assets/VuAssetLoader.h"
#include "core/assets/VuUnityResourceAssetLoader.h"
#include "core/json/JsonRecord.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "core/loader/HexlingLoader.h"
#include "core/loader/VuSingletonUtility.h"
#include "core/reflection/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/resources/TextAsset.h"
#include "engine/frame/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/EngineTest.h"

namespace coreloader_test {
struct CardRecord {
    std::string name;
    int power = 0;
};
// Lists the fields that are read from and written to JSON; the names double as keys, so they must
// match the files written by the fixtures below.
ZEPH_JSON_RECORD(CardRecord, name, power)
struct BaseSettings {
    virtual ~BaseSettings() = default;
    int level = 1;
};
struct DerivedSettings : BaseSettings {};
}  // namespace coreloader_test

ZEPH_REGISTER_TYPE(coreloader_test::BaseSettings, "Tests.BaseSettings");
// C++ cannot list a class's bases at run time, so the link to BaseSettings has to be declared here
// as well as in the class.
ZEPH_REGISTER_TYPE(coreloader_test::DerivedSettings, "Tests.DerivedSettings",
                   Hexling::Core::Bases<coreloader_test::BaseSettings>{});

using namespace Hexling::Core;
using coreloader_test::CardRecord;
using Hexling::Unity::HexlingLoader;
using Hexling::Unity::VuUnityResourceAssetLoader;

namespace {

using DatasetFile = std::map<std::string, nlohmann::json>;

// A JSON loader serving in-memory data-set files, counting its loads.
class FakeJsonLoader : public IJsonDataLoader {
public:
    // The reply to every CanLoadJson call; false makes the front door move on to the next loader.
    bool accept = true;
    std::map<std::string, DatasetFile> files;
    // Records each requested path, also when nothing is found, so tests can tell a load that
    // failed from one that was not attempted.
    std::vector<std::string> loads;
    AssetObject answer;  // when set, returned for every request

    bool CanLoadJson(std::string_view, const AssetType&, const AssetLoadOptions&) override { return accept; }
    // A set answer wins whatever type was asked for, which lets a test return a wrong type on
    // purpose. Otherwise a path is served only as a whole DatasetFile, and each load gives a fresh
    // copy, so repeated loads are not hidden by sharing.
    AssetObject LoadJsonData(std::string_view path, const AssetType& type, const AssetLoadOptions&) override {
        loads.emplace_back(path);
        if (answer) return answer;
        auto it = files.find(std::string(path));
        if (it == files.end() || !type.Is<DatasetFile>()) return {};
        return AssetObject::Of(std::make_shared<DatasetFile>(it->second));
    }
    // Calls back before it returns, so tests that use this fake need neither frames nor threads.
    void LoadJsonDataAsync(std::string_view path, const AssetType& type, UntypedLoadCallback callback,
                           const AssetLoadOptions& options) override {
        callback(LoadJsonData(path, type, options));
    }
};

class AssetFrontDoor : public ::testing::Test {
protected:
    // The registries are static: cleared before the test in case something was left in them, and
    // afterwards so that the fakes do not reach the next test.
    void SetUp() override { VuAssetLoader::ClearRegistriesForTests(); }
    void TearDown() override { VuAssetLoader::ClearRegistriesForTests(); }
    std::shared_ptr<FakeJsonLoader> AddFake() {
        auto fake = std::make_shared<FakeJsonLoader>();
        VuAssetLoader::RegisterJsonDataLoader(fake);
        keep.push_back(fake);
        return fake;
    }
    // Owns the fakes for the length of a test. Registration alone does not keep a loader alive, as
    // the test with a destroyed loader shows, so without this a fake would end with the caller's
    // variable.
    std::vector<std::shared_ptr<FakeJsonLoader>> keep;
};

TEST_F(AssetFrontDoor, WithoutALoaderTheTypedFallbackIsGiven) {
    EXPECT_EQ(VuAssetLoader::LoadJsonData<CardRecord>("x"), nullptr);
    auto got = VuAssetLoader::LoadJsonData<CardRecord>(
        "x", {MakeFallbackOption(CardRecord{"first", 1}), MakeFallbackOption(CardRecord{"second", 2})});
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->name, "first") << "the first option of a kind wins";
    // A fallback of another type does not count.
    EXPECT_EQ(VuAssetLoader::LoadJsonData<CardRecord>("x", {MakeFallbackOption(5)}), nullptr);
}

TEST_F(AssetFrontDoor, ABaseTypeFallbackCountsOnlyForTheUntypedForm) {
    using coreloader_test::BaseSettings;
    using coreloader_test::DerivedSettings;
    // The typed form has to return a DerivedSettings pointer, which a plain BaseSettings object
    // cannot supply, so it gives null. The untyped form returns an untyped holder and accepts the
    // base object, but still rejects it for the unrelated CardRecord.
    const AssetLoadOptions options{MakeFallbackOption(BaseSettings{})};
    EXPECT_EQ(VuAssetLoader::GetFallback<DerivedSettings>(options), nullptr);
    EXPECT_TRUE(VuAssetLoader::GetFallback(AssetType::Of<DerivedSettings>(), options));
    EXPECT_FALSE(VuAssetLoader::GetFallback(AssetType::Of<CardRecord>(), options));
}

TEST_F(AssetFrontDoor, AsyncWithoutALoaderCallsBackAtOnceOrDoesNothing) {
    bool called = false;
    // With no loader registered the callback runs inside this call, so called is already true on
    // the next statement, without a frame in between.
    VuAssetLoader::LoadJsonDataAsync<CardRecord>("x", [&](std::shared_ptr<CardRecord> r) {
        called = true;
        EXPECT_EQ(r->power, 3);
    }, {MakeFallbackOption(CardRecord{"fb", 3})});
    EXPECT_TRUE(called);
    // No loader, no fallback and not even a callback: the request has to end quietly instead of
    // calling an empty function.
    EXPECT_NO_THROW(VuAssetLoader::LoadAssetAsync<Engine::TextAsset>("x", nullptr));
}

TEST_F(AssetFrontDoor, TheFirstAcceptingLoaderServesAndItsNoneIsNotOverruled) {
    auto refusing = AddFake();
    refusing->accept = false;
    auto serving = AddFake();
    // The serving loader accepts but has no such file. Its empty answer is final: the fallback in
    // the options is for requests that no loader takes, so the result is null and not the default
    // card.
    EXPECT_EQ(VuAssetLoader::LoadJsonData<CardRecord>("missing", {MakeFallbackOption(CardRecord{})}), nullptr);
    // The refusing loader was registered first, so it was asked and passed over; being asked must
    // not count as a load.
    EXPECT_TRUE(refusing->loads.empty());
    EXPECT_EQ(serving->loads.size(), 1u);
    EXPECT_EQ(VuAssetLoader::GetJsonDataLoaderForRequest<CardRecord>("missing", {}), serving.get());
}

TEST_F(AssetFrontDoor, AnAnswerOfAnotherTypeIsATypeError) {
    auto fake = AddFake();
    // The fake claims success with an int where a card was requested. That must surface as an
    // exception, since a null would look like a missing asset.
    fake->answer = AssetObject::Of(std::make_shared<int>(1));
    EXPECT_THROW(VuAssetLoader::LoadJsonData<CardRecord>("x"), AssetTypeMismatchException);
}

TEST_F(AssetFrontDoor, ADestroyedLoaderIsSkipped) {
    auto fake = AddFake();
    // Both owners have to let go, the fixture's list and the local pointer, before the loader is
    // really destroyed.
    keep.clear();
    fake.reset();
    EXPECT_EQ(VuAssetLoader::GetJsonDataLoaderForRequest<CardRecord>("x", {}), nullptr);
}

TEST_F(AssetFrontDoor, FindLoadOptionMatchesDerivedOptions) {
    // The wanted option stands second, so the search has to pass the one before it. Asking for the
    // base AssetLoadOption matches as well, because every option derives from it.
    const AssetLoadOptions options{std::make_shared<CacheExternalAssetOption>(), std::make_shared<SkipCacheLoadOption>()};
    EXPECT_NE(VuAssetLoader::FindLoadOption<SkipCacheLoadOption>(options), nullptr);
    EXPECT_NE(VuAssetLoader::FindLoadOption<AssetLoadOption>(options), nullptr);
    EXPECT_EQ(VuAssetLoader::FindLoadOption<SkipCacheLoadOption>({}), nullptr);
}

// ---- large data sets ----

class LargeDataset : public AssetFrontDoor {
protected:
    void SetUp() override {
        // The base step clears the registries, so it has to run before the fake is registered or
        // the fake would be dropped again.
        AssetFrontDoor::SetUp();
        fake = AddFake();
        fake->files["Data/Cards_0"] = {{"cat_a", {{"name", "A"}, {"power", 1}}}, {"cat_b", {{"name", "B"}, {"power", 2}}}};
        // Two identifiers share one file, and "cat_gone" points to a path the fake does not hold,
        // so it is catalogued but cannot be loaded.
        dataset.catalogue = {{HashedString("cat_a"), "Data/Cards_0"}, {HashedString("cat_b"), "Data/Cards_0"},
                             {HashedString("cat_gone"), "Data/Missing"}};
    }
    std::shared_ptr<FakeJsonLoader> fake;
    JDNLargeDataset<CardRecord> dataset;
};

TEST_F(LargeDataset, RecordsOfOneFileLoadItOnceAndConvertOnce) {
    auto a = dataset.GetData("cat_a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->power, 1);
    auto b = dataset.GetData("cat_b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->name, "B");
    // The lookup of cat_b was served from the file already loaded for cat_a, so one path is
    // recorded for two records.
    EXPECT_EQ(fake->loads.size(), 1u);
    // The same pointer, not just equal values: the record converted the first time is kept and
    // shared with later callers.
    EXPECT_EQ(dataset.GetData("cat_a"), a);
}

TEST_F(LargeDataset, AnIdentifierOutsideTheCatalogueLoadsNothing) {
    EXPECT_EQ(dataset.GetData("stranger"), nullptr);
    // Asked twice, so that a repeated miss is also shown not to reach the loader.
    EXPECT_EQ(dataset.GetData("stranger"), nullptr);
    EXPECT_TRUE(fake->loads.empty());
    EXPECT_FALSE(dataset.ContainsKey("stranger"));
    // Counts identifiers in the catalogue, including "cat_gone", without loading a file.
    EXPECT_EQ(dataset.dataIDs().size(), 3u);
}

TEST_F(LargeDataset, AMissingFileIsAnErrorForTheCaller) {
    try {
        // Unlike an unknown identifier, which gives null, a catalogued one promises data, so a
        // failed load throws. FAIL() is reached only if it does not.
        dataset.GetData("cat_gone");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "[JDNLargeDataset] Could not load dataset at path \"Data/Missing\"");
    }
}

TEST_F(LargeDataset, OnlyTheCatalogueIsWrittenAndRead) {
    Hexling::Unity::VuUnityJsonSerializer serializer;
    // Loads a record first, so that there is parsed data which could wrongly end up in the text.
    dataset.GetData("cat_a");
    const std::string text = serializer.Serialize(dataset);
    // In the catalogue the identifier is followed by a path string; followed by an opening brace
    // it would be a record.
    EXPECT_EQ(text.find("cat_a\":{"), std::string::npos) << "parsed records are not written";
    auto back = serializer.Deserialize<JDNLargeDataset<CardRecord>>(text);
    EXPECT_EQ(back.catalogue.size(), 3u);
    EXPECT_EQ(back.catalogue.at(HashedString("cat_b")), "Data/Cards_0");
    EXPECT_TRUE(back.jsonObjects.empty());
}

// ---- the resources-folder loader ----

class ResourceLoaderTest : public TestSupport::EngineTest {
protected:
    void Configure(Engine::RuntimeOptions& options) override {
        // The test's name is part of the folder, so tests of this fixture do not see each other's
        // files.
        folder = std::filesystem::temp_directory_path() /
                 ("coreloader-resources-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder / "StaticData");
        Write("StaticData/Card.json", R"({"name":"Tabby","power":4})");
        Write("StaticData/Second.json", R"({"name":"Second","power":2})");
        Write("StaticData/Third.json", R"({"name":"Third","power":3})");
        // Broken stops in the middle of a value and is a parse error, whereas Empty has no text at
        // all. The loader treats them differently: the first is logged as an exception in a
        // synchronous load, the second is not.
        Write("StaticData/Broken.json", R"({"name":)");
        Write("StaticData/Empty.json", "");
        options.resourcesFolder = folder;
    }
    void SetUp() override {
        TestSupport::EngineTest::SetUp();
        VuAssetLoader::ClearRegistriesForTests();
        // The loader takes its serializer from this global, and without one it refuses JSON
        // requests.
        VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();
        // Test bodies run on this same thread, so the id can later be compared with the one a
        // callback ran on.
        mainThread = std::this_thread::get_id();
    }
    void TearDown() override {
        // Disposal stops the worker before the singletons, the serializer and the engine go away.
        // The check is needed because some tests dispose of the module themselves. The folder goes
        // last, when nothing reads from it any more.
        if (VuUnityResourceAssetLoader::Exists()) VuUnityResourceAssetLoader::Get()->Dispose();
        VuSingletonUtility::Purge();
        VuAssetLoader::ClearRegistriesForTests();
        VuTextTools::jsonSerializer.reset();
        TestSupport::EngineTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything reads it. A stream does not create folders; they must exist already.
    void Write(const std::string& relative, const std::string& text) { std::ofstream(folder / relative) << text; }
    // Frames run faster than the worker's real-time cycle: give it real time between frames.
    bool RunUntilWorkerDelivers(const std::function<bool()>& done) {
        return RunUntil([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return done();
        }, 20000);
    }

    // A loader scene object with the resource loader module started on it.
    void StartModule() {
        auto* loader = Engine::SceneObject::Create("HexlingLoader")->AddComponent<HexlingLoader>();
        loader->Register(VuUnityResourceAssetLoader::Create(), 0);
        // The module starts as part of the loader's primary load, which takes frames, so the
        // worker can be expected to run only after this wait.
        ASSERT_TRUE(RunUntil([&] { return loader->hasCompletedPrimaryLoad(); }));
        ASSERT_TRUE(VuUnityResourceAssetLoader::Get()->workerRunning());
    }

    std::filesystem::path folder;
    std::thread::id mainThread;
};

TEST_F(ResourceLoaderTest, SynchronousJsonLoadsFallBackOnMissingEmptyAndMalformedFiles) {
    TestSupport::LogRecorder log;
    StartModule();
    // Paths are given without the extension: "StaticData/Card" finds Card.json in the resources
    // folder.
    auto card = VuAssetLoader::LoadJsonData<CardRecord>("StaticData/Card");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->name, "Tabby");
    for (const char* path : {"StaticData/Nothing", "StaticData/Empty", "StaticData/Broken"}) {
        auto got = VuAssetLoader::LoadJsonData<CardRecord>(path, {MakeFallbackOption(CardRecord{"fallback", -1})});
        ASSERT_NE(got, nullptr) << path;
        EXPECT_EQ(got->name, "fallback") << path;
    }
    EXPECT_EQ(log.exceptions().size(), 1u) << "only the malformed file is an error";
}

TEST_F(ResourceLoaderTest, WithoutASerializerJsonIsNotRoutedHere) {
    TestSupport::LogRecorder log;
    auto module = VuUnityResourceAssetLoader::Create();
    // Removed after the module was created, which shows that the serializer is looked up for each
    // request and not remembered from creation. The direct call below skips the CanLoadJson check
    // and so gets the logged error.
    VuTextTools::jsonSerializer.reset();
    EXPECT_FALSE(module->CanLoadJson("StaticData/Card", AssetType::JsonOf<CardRecord>(), {}));
    auto got = module->LoadJsonData("StaticData/Card", AssetType::JsonOf<CardRecord>(), {});
    EXPECT_FALSE(got);
    EXPECT_TRUE(log.HasError("[VuUnityAssetLoader] There is no IJsonSerializer provided in VuTextTools."));
}

TEST_F(ResourceLoaderTest, BeforeTheModuleStartsAsyncJsonIsAnsweredAtOnce) {
    auto module = VuUnityResourceAssetLoader::Create();
    std::shared_ptr<CardRecord> got;
    // The module was created but not put on a loader object, so no worker runs; the file is read
    // and the callback made within this call.
    module->LoadJsonDataAsync("StaticData/Card", AssetType::JsonOf<CardRecord>(),
                              [&](AssetObject r) { got = r.As<CardRecord>(); }, {});
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->power, 4);
}

TEST_F(ResourceLoaderTest, WorkerResultsReachCallbacksOnTheMainThreadInQueueOrderAPumpIntervalApart) {
    StartModule();
    struct Delivery {
        std::string name;
        int frame;
        std::thread::id thread;
    };
    // Filled without a lock, which is sound because the callbacks run on the main thread, as
    // checked below.
    std::vector<Delivery> deliveries;
    for (const char* path : {"StaticData/Card", "StaticData/Second", "StaticData/Third"}) {
        VuAssetLoader::LoadJsonDataAsync<CardRecord>(path, [&](std::shared_ptr<CardRecord> r) {
            deliveries.push_back({r ? r->name : "<none>", Engine::Time::frameCount(), std::this_thread::get_id()});
        });
    }
    EXPECT_TRUE(deliveries.empty()) << "results come back later, through the pump";
    ASSERT_TRUE(RunUntilWorkerDelivers([&] { return deliveries.size() == 3; }));
    EXPECT_EQ(deliveries[0].name, "Tabby");
    EXPECT_EQ(deliveries[1].name, "Second");
    EXPECT_EQ(deliveries[2].name, "Third");
    for (const auto& d : deliveries) EXPECT_EQ(d.thread, mainThread);
    // At most one result per 0.1 s of game time (6 frames at 60 frames per second).
    EXPECT_GE(deliveries[1].frame - deliveries[0].frame, 5);
    // The bound of 5 leaves one frame of slack below the computed 6; results handed over together
    // in one frame would give a difference of 0.
    EXPECT_GE(deliveries[2].frame - deliveries[1].frame, 5);
}

TEST_F(ResourceLoaderTest, AsyncMissingFileGivesTheFallbackWithoutTheWorker) {
    StartModule();
    std::shared_ptr<CardRecord> got;
    VuAssetLoader::LoadJsonDataAsync<CardRecord>("StaticData/Nothing", [&](std::shared_ptr<CardRecord> r) { got = r; },
                                                 {MakeFallbackOption(CardRecord{"fallback", 0})});
    RunFrames(2);  // the text load finishes in the next frame
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->name, "fallback");
    // A missing file leaves no text to parse, so nothing was queued for the worker.
    EXPECT_EQ(VuUnityResourceAssetLoader::Get()->pendingTaskCount(), 0);
}

TEST_F(ResourceLoaderTest, AsyncMalformedJsonDeliversTheFallbackSilently) {
    TestSupport::LogRecorder log;
    StartModule();
    bool called = false;
    // Starts as a real card, so the null found at the end must have been written by the callback.
    // No fallback option is passed, so null is what the caller gets.
    std::shared_ptr<CardRecord> got = std::make_shared<CardRecord>();
    VuAssetLoader::LoadJsonDataAsync<CardRecord>("StaticData/Broken", [&](std::shared_ptr<CardRecord> r) {
        called = true;
        got = r;
    });
    ASSERT_TRUE(RunUntilWorkerDelivers([&] { return called; }));
    EXPECT_EQ(got, nullptr);
    // A synchronous load of the same file logs an exception; here the null result is the sole sign
    // of the failure.
    EXPECT_TRUE(log.exceptions().empty());
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(ResourceLoaderTest, APausedGameStillGetsItsResultsOnRealTime) {
    StartModule();
    // At scale 0 game time stands still and the pump's 0.1 s of it would not pass, so delivery has
    // to fall back on real time.
    Engine::Time::SetTimeScale(0.0f);
    std::shared_ptr<CardRecord> got;
    VuAssetLoader::LoadJsonDataAsync<CardRecord>("StaticData/Card", [&](std::shared_ptr<CardRecord> r) { got = r; });
    // EXPECT and not ASSERT, so that a failure still reaches the line that restores the time
    // scale.
    EXPECT_TRUE(RunUntilWorkerDelivers([&] { return got != nullptr; }));
    Engine::Time::SetTimeScale(1.0f);
}

TEST_F(ResourceLoaderTest, DisposalStopsTheWorkerAndDropsQueuedResults) {
    StartModule();
    // Taken before disposal, because afterwards the singleton no longer exists while the test
    // still asks about its worker.
    auto module = VuUnityResourceAssetLoader::Get();
    bool called = false;
    VuAssetLoader::LoadJsonDataAsync<CardRecord>("StaticData/Card", [&](std::shared_ptr<CardRecord>) { called = true; });
    // One frame lets the request get under way, so that disposal meets work in progress.
    RunFrames(1);
    module->Dispose();
    EXPECT_FALSE(module->workerRunning());
    // At 60 frames per second this is one second of game time, ten pump intervals, in which a
    // result left in the queue would have been delivered.
    RunFrames(60);
    EXPECT_FALSE(called);
    EXPECT_FALSE(VuUnityResourceAssetLoader::Exists());
}

TEST_F(ResourceLoaderTest, EngineAssetsLoadAndPlainTextGivesNone) {
    StartModule();
    auto text = VuAssetLoader::LoadAsset<Engine::TextAsset>("StaticData/Card");
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->text().find("Tabby"), std::string::npos);
    EXPECT_EQ(VuAssetLoader::LoadAsset<Engine::TextAsset>("StaticData/Nothing"), nullptr);
    // Accepting a request is no promise of a result: the loader takes on std::string, but the load
    // below gives null even though the file exists.
    EXPECT_NE(VuAssetLoader::GetAssetLoaderForRequest<std::string>("StaticData/Card", {}), nullptr);
    EXPECT_EQ(VuAssetLoader::LoadAsset<std::string>("StaticData/Card"), nullptr);

    std::shared_ptr<Engine::TextAsset> async;
    bool called = false;
    VuAssetLoader::LoadAssetAsync<Engine::TextAsset>("StaticData/Second", [&](std::shared_ptr<Engine::TextAsset> t) {
        called = true;
        async = t;
    });
    ASSERT_TRUE(RunUntil([&] { return called; }, 10));
    ASSERT_NE(async, nullptr);
}

// A sheet "Art/Icons" of two named sprites and a lone picture "Art/Coin".
class SpriteLoaderTest : public ResourceLoaderTest {
protected:
    void SetUp() override {
        // Creates the resources folder that the pictures go into, so it has to come first.
        ResourceLoaderTest::SetUp();
        std::filesystem::create_directories(folder / "Art");
        Engine::Texture sheet(8, 4, Engine::Color32{0, 0, 255, 255});
        ASSERT_TRUE(sheet.SavePng(folder / "Art/Icons.png"));
        // Each rect is x, y, width, height, so the sheet of 8 by 4 pixels splits into a left half,
        // Paw, and a right half starting at x 4, whisker. Only Paw has a capital, which gives the
        // lookups ignoring case something to differ in.
        Write("Art/Icons.sprites.json", R"({"sprites": [{"name": "Paw", "rect": [0, 0, 4, 4]}, {"name": "whisker", "rect": [4, 0, 4, 4]}]})");
        ASSERT_TRUE(Engine::Texture(2, 2, Engine::Color32{255, 0, 0, 255}).SavePng(folder / "Art/Coin.png"));
    }
};

TEST_F(SpriteLoaderTest, SpritePathsFindTheirSpriteSynchronouslyAndAsynchronously) {
    StartModule();
    const auto loader = VuUnityResourceAssetLoader::Get();
    struct Case {
        const char* path;
        float x;       // the sprite's rectangle in its texture; width 0: no sprite
        float width;
    };
    const Case cases[] = {
        {"Paw@Art/Icons", 0, 4},
        {"whisker@Art/Icons", 4, 4},
        {"WHISKER@Art/Icons", 4, 4},      // no exact name: the sheet's sprites ignoring case
        {"paw@Art/Icons", 0, 4},
        {"Tail@Art/Icons", 0, 0},
        {"Paw@Art/Nothing", 0, 0},
        {"Art/Coin", 0, 2},               // no "@": the sprite asset at the path
        {"Art/Missing", 0, 0},
        {"Paw@Art/Icons@2x", 0, 0},       // only the first "@" splits: the atlas "Art/Icons@2x" does not exist
    };
    for (const auto& c : cases) {
        const auto sync = loader->LoadSprite(c.path);
        std::shared_ptr<Engine::Sprite> async;
        int calls = 0;
        loader->LoadSpriteAsync(c.path, [&](std::shared_ptr<Engine::Sprite> sprite) {
            ++calls;
            async = std::move(sprite);
        });
        ASSERT_TRUE(RunUntil([&] { return calls > 0; }, 10)) << c.path;
        // One more frame after the first callback, so that a second, unwanted call would be
        // counted.
        Step();
        EXPECT_EQ(calls, 1) << c.path;
        EXPECT_EQ(sync, async) << c.path;    // the same cached sprite either way
        // For these paths both forms must still answer, with null; the rectangle checks are
        // skipped because there is no sprite to read.
        if (c.width == 0) {
            EXPECT_EQ(sync, nullptr) << c.path;
            continue;
        }
        ASSERT_NE(sync, nullptr) << c.path;
        EXPECT_EQ(sync->rect().x, c.x) << c.path;
        EXPECT_EQ(sync->rect().width, c.width) << c.path;
    }
    // The form with separate arguments takes the atlas first and the sprite second, the reverse of
    // the "name@atlas" text, and must reach the same cached sprite.
    EXPECT_EQ(loader->LoadSprite("Art/Icons", "whisker", {}), loader->LoadSprite("whisker@Art/Icons"));
}

TEST_F(SpriteLoaderTest, WithoutALoaderObjectAsyncSpritesAnswerAtOnce) {
    auto loader = VuUnityResourceAssetLoader::Create();
    int calls = 0;
    std::shared_ptr<Engine::Sprite> got;
    // With no loader object to run the load over frames, the callback is made inside this call.
    // The name still matches regardless of case, so "paw" finds "Paw".
    loader->LoadSpriteAsync("Art/Icons", "paw", [&](std::shared_ptr<Engine::Sprite> sprite) {
        ++calls;
        got = std::move(sprite);
    }, {});
    EXPECT_EQ(calls, 1);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->name, "Paw");
}

}  // namespace
