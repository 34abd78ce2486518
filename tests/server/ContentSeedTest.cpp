/*
 * Starts a local backend over a small content folder and reads its bucket over plain HTTP, to
 * check what a start puts there and what it leaves alone. Content is stored per version under
 * GAME/<version>, so a version that is already filled keeps its objects on later starts. Since
 * filling happens during a start, each test arranges the folder first, calls Start, and then looks
 * with Get. Starts within one test share a database.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "content/catalogue/SLCatalogue.h"
#include "engine/resources/AssetBundle.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LocalBackend.h"

namespace {

namespace fs = std::filesystem;
using Pemble::Unity::Sideloading::SLAssetMetaData;

constexpr const char* kSecret = "SEEDSECRET0123456789SEEDSECRET0123456789SEEDSECRET";

// A local backend whose bucket is filled from a small folder of assets on its first start.
class ContentSeed : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        assets = env().root() / "data" / "Resources";
        fs::create_directories(assets / "StaticData");
        std::ofstream(assets / "StaticData" / "StaticVariables.json") << R"({"maxEnergy": 10})";
        std::ofstream(assets / "Tips.txt") << "Cats land on their feet.";
    }
    void TearDown() override {
        backend.Stop();
        EngineTest::TearDown();
    }

    // The version picks the folder under GAME that this start fills. A failed assertion here
    // leaves only this helper, not the test that called it, so the checks after it still run.
    void Start(const std::string& version = "1.2.3") {
        TestSupport::LocalBackendOptions options;
        options.contentFolder = assets;
        options.contentVersion = version;
        options.titleSecret = kSecret;
        ASSERT_TRUE(backend.Start(env().root(), options));   // a second start finds the same database
    }

    // The object's bytes, or nothing when the bucket does not answer 200.
    std::optional<std::string> Get(const std::string& path) {
        httplib::Client http(backend.server().url());
        auto answer = http.Get("/storage/content/" + path);
        // No answer and any status but 200 both become an empty result, so a test can compare the
        // returned optional directly with the bytes it expects.
        if (!answer || answer->status != 200) return std::nullopt;
        return answer->body;
    }

    fs::path assets;
    TestSupport::LocalBackend backend;
};

TEST_F(ContentSeed, TheFirstStartFillsTheBucketWithRoutingCatalogueAndFilesThatMatchIt) {
    Start();
    const auto routing = Get("GAME/1.2.3/endpointRouting.json");
    ASSERT_TRUE(routing);
    const auto endpoints = nlohmann::json::parse(*routing, nullptr, false);
    ASSERT_FALSE(endpoints.is_discarded()) << *routing;
    // The search includes the quotes, so a longer name that merely contains the word does not
    // match.
    EXPECT_NE(routing->find("\"live\""), std::string::npos) << *routing;

    const auto catalogueText = Get("GAME/1.2.3/live/primaryCatalogue.json");
    ASSERT_TRUE(catalogueText);
    const auto catalogue = nlohmann::json::parse(*catalogueText, nullptr, false);
    ASSERT_TRUE(catalogue.contains("files")) << *catalogueText;
    // SetUp writes two files. The routing and the catalogue are in the bucket as well, but the
    // catalogue does not list them.
    ASSERT_EQ(catalogue["files"].size(), 2u) << *catalogueText;

    struct Case {
        const char* id;
        const char* file;
    } cases[] = {
        {"StaticData/StaticVariables", "StaticData/StaticVariables.json"},
        {"Tips", "Tips.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const auto served = Get("GAME/1.2.3/live/" + std::string(c.file));
        ASSERT_TRUE(served);
        const nlohmann::json* entry = nullptr;
        for (const auto& file : catalogue["files"])
            if (file.value("id", "") == c.id) entry = &file;
        ASSERT_NE(entry, nullptr);
        // The hash is computed over the bytes as served, so a catalogue that described other
        // content than the bucket holds would fail here.
        EXPECT_EQ(entry->value("hash", std::int64_t{0}), SLAssetMetaData::ComputeHash(*served));
        // The game fills in the bucket's address, its version and endpoint.
        EXPECT_EQ(entry->value("url", ""), "http://{hostname}/{bucket}/GAME/{appVersion}/{endpoint}/" + std::string(c.file));
    }
}

// The bundles built into the game (its "StreamingAssets" beside the resources) are served as
// asset bundles for the device's platform, with the dependencies their manifests name.
TEST_F(ContentSeed, TheBuiltInBundlesAreServedForThePlatform) {
    // This folder lies next to the assets folder, not inside it, and the test passes no separate
    // path for it to the backend.
    const auto bundles = assets.parent_path() / "StreamingAssets";
    fs::create_directories(bundles / "paragons");
    Engine::AssetBundle::Contents shards;
    shards.name = "paragons/shards";
    shards.dependencies = {"card_portraits"};
    shards.assets.push_back({"par_one_shard", "texture", "not really a picture"});
    const auto bytes = Engine::AssetBundle::Build(shards);
    std::ofstream(bundles / "paragons" / "shards", std::ios::binary) << bytes;
    std::ofstream(bundles / "broken", std::ios::binary) << "not a bundle";
    // The start has to follow the writes above, because it is what reads the bundles into the
    // bucket.
    Start();
    const auto text = Get("GAME/1.2.3/live/primaryCatalogue.json");
    ASSERT_TRUE(text);
    const auto catalogue = nlohmann::json::parse(*text, nullptr, false);
    // The shape is checked first because reading a missing key from a const JSON object is
    // undefined. The loop below tests for "id" for the same reason.
    ASSERT_TRUE(catalogue.is_object() && catalogue.contains("files")) << *text;
    const nlohmann::json* entry = nullptr;
    for (const auto& file : catalogue["files"])
        if (file.is_object() && file.contains("id") && file["id"] == "Bundles/Android/paragons/shards") entry = &file;
    ASSERT_NE(entry, nullptr) << catalogue.dump(1);
    EXPECT_EQ((*entry)["assetType"], "AssetBundle");
    EXPECT_EQ((*entry)["dependancies"], nlohmann::json::array({"card_portraits"}));
    // The bundle has no file extension, so its id and its path in the bucket are the same. The
    // comparison fails for an absent object as well as for different bytes.
    EXPECT_EQ(Get("GAME/1.2.3/live/Bundles/Android/paragons/shards"), bytes);
    EXPECT_FALSE(Get("GAME/1.2.3/live/Bundles/Android/broken")) << "a file that is no bundle is left out";
}

TEST_F(ContentSeed, AnEditInTheBucketSurvivesRestartsAndANewVersionGetsItsOwnContent) {
    Start();
    {
        httplib::Client http(backend.server().url());
        // Writing to the bucket takes the title secret, the same one Start hands to the backend.
        auto put = http.Put("/storage/content/GAME/1.2.3/live/StaticData/StaticVariables.json", httplib::Headers{{"X-SecretKey", kSecret}},
                            R"({"maxEnergy": 12})", "application/json");
        ASSERT_TRUE(put);
        ASSERT_EQ(put->status, 200);
    }
    // Three values tell the sources apart: 10 came from the first fill, 12 from the edit in the
    // bucket and 99 is now in the folder. Starting 1.2.3 again must still serve 12, while 1.3.0
    // has no content yet and takes 99 from the folder.
    std::ofstream(assets / "StaticData" / "StaticVariables.json") << R"({"maxEnergy": 99})";
    Start();
    EXPECT_EQ(Get("GAME/1.2.3/live/StaticData/StaticVariables.json"), R"({"maxEnergy": 12})");

    Start("1.3.0");
    EXPECT_EQ(Get("GAME/1.3.0/live/StaticData/StaticVariables.json"), R"({"maxEnergy": 99})");
    EXPECT_EQ(Get("GAME/1.2.3/live/StaticData/StaticVariables.json"), R"({"maxEnergy": 12})");
}

TEST_F(ContentSeed, AMissingContentFolderLeavesTheBucketEmptyUntilAStartFindsIt) {
    // Start still asserts success here, so a missing folder must not stop the server. The empty
    // start must not mark 1.2.3 as filled either, or the second start would skip it and the
    // routing would stay absent.
    fs::rename(assets, env().root() / "elsewhere");
    Start();
    EXPECT_FALSE(Get("GAME/1.2.3/endpointRouting.json"));
    fs::rename(env().root() / "elsewhere", assets);
    Start();
    EXPECT_TRUE(Get("GAME/1.2.3/endpointRouting.json"));
}

}  // namespace
