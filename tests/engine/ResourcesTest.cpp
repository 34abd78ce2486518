/*
 * Tests loading of text, JSON, settings types and prototypes by path, and the file and JSON
 * helpers. The main fixture writes a small resources folder under the test's own root; its tests
 * check results together with the log, since a null result alone does not tell a missing file from
 * a refused or malformed one. Later tests call the path check, the atomic writers and the nesting
 * scanner directly, without a runtime fixture. Tests that change an environment variable or make a
 * temporary folder of their own clean up at their end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/Engine.h"
#include "tests/support/EngineTest.h"

namespace {

struct TipSettings {
    std::string title;
    int count = 0;
    // Lenient: a missing key gives the default, so an empty object converts without an error.
    static TipSettings FromJson(const nlohmann::json& j) {
        TipSettings s;
        s.title = j.value("title", "");
        s.count = j.value("count", 0);
        return s;
    }
};

struct AdlSettings {
    float rate = 0.0f;
};
// Found by argument-dependent lookup, so it must stay in the namespace of AdlSettings. at() throws
// when the key is missing, and the BadRate check depends on that.
void from_json(const nlohmann::json& j, AdlSettings& s) { s.rate = j.at("rate").get<float>(); }

class ResourcesFolder : public TestSupport::EngineTest {
protected:
    void ConfigureWith(Engine::RuntimeOptions& options, const TestSupport::EngineEnvironment& e) override {
        options.resourcesFolder = e.root() / "Resources";
    }
    void SetUp() override {
        EngineTest::SetUp();
        folder = env().root() / "Resources";
        Write("StaticData/Greeting.txt", "hello");
        Write("StaticData/Numbers.json", "[1, 2, 3]");
        Write("StaticData/Broken.json", "[1, 2,");
        Write("Settings/Tips.asset", R"({"title": "Tips", "count": 3})");
        Write("Settings/Rate.json", R"({"rate": 0.5})");
        Write("Settings/BadRate.json", R"({"speed": 0.5})");
        // The three bytes are the UTF-8 byte order mark, which the loaded text must not contain.
        Write("Bom.txt", "\xEF\xBB\xBFtext");
    }
    void Write(const std::string& relative, const std::string& text) {
        auto path = folder / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    std::filesystem::path folder;
};

TEST_F(ResourcesFolder, LoadsTextJsonAndSettingsAssetsByPathWithoutExtension) {
    EXPECT_EQ(Engine::Resources::folder(), folder);
    auto text = Engine::Resources::Load<Engine::TextAsset>("StaticData/Greeting");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "hello");
    EXPECT_EQ(text->name(), "Greeting");
    auto json = Engine::Resources::Load<nlohmann::json>("StaticData/Numbers");
    ASSERT_TRUE(json);
    EXPECT_EQ(json->size(), 3u);
    // A JSON file is also a text asset.
    EXPECT_EQ(Engine::Resources::Load<Engine::TextAsset>("StaticData/Numbers")->text(), "[1, 2, 3]");
    auto tips = Engine::Resources::Load<TipSettings>("Settings/Tips");
    ASSERT_TRUE(tips);
    EXPECT_EQ(tips->title, "Tips");
    EXPECT_EQ(tips->count, 3);
    auto rate = Engine::Resources::Load<AdlSettings>("Settings/Rate");
    ASSERT_TRUE(rate);
    EXPECT_FLOAT_EQ(rate->rate, 0.5f);
    EXPECT_EQ(Engine::Resources::Load<Engine::TextAsset>("Bom")->text(), "text");
}

TEST_F(ResourcesFolder, MissingIsSilentMalformedIsAnError) {
    EXPECT_EQ(Engine::Resources::Load<Engine::TextAsset>("StaticData/Nothing"), nullptr);
    // Checked before the malformed loads below, which do add entries.
    EXPECT_EQ(logs().entries().size(), 0u);
    EXPECT_EQ(Engine::Resources::Load<nlohmann::json>("StaticData/Broken"), nullptr);
    EXPECT_TRUE(logs().Contains(Engine::LogLevel::Error, "StaticData/Broken"));
    // BadRate.json parses but has only "speed", so at("rate") throws; the loader turns that into a
    // null result and an Exception entry.
    EXPECT_EQ(Engine::Resources::Load<AdlSettings>("Settings/BadRate"), nullptr);
    EXPECT_TRUE(logs().Contains(Engine::LogLevel::Exception, "Settings/BadRate"));
}

TEST_F(ResourcesFolder, PathsThatLeaveTheFolderAreRefused) {
    // Puts a real file beside the folder, so a null result for the paths that lead to it cannot be
    // explained by an absent file.
    Write("../outside.txt", "secret");
    for (const char* path : {"../outside", "/etc/passwd", "StaticData/../../outside", ""}) {
        EXPECT_EQ(Engine::Resources::Load<Engine::TextAsset>(path), nullptr) << path;
    }
    // A missing file logs nothing, so four entries mean that each path, the empty one included,
    // was refused as such.
    EXPECT_EQ(logs().Count(Engine::LogLevel::Error, "leaves the resources folder"), 4u);
}

TEST_F(ResourcesFolder, JsonIsBoundedInSizeAndDepth) {
    Write("Deep.json", std::string(200, '[') + std::string(200, ']'));
    EXPECT_EQ(Engine::Resources::Load<nlohmann::json>("Deep"), nullptr);
    EXPECT_TRUE(logs().Contains(Engine::LogLevel::Error, "deeper"));
    // The size limit comes first, then the depth. "[1, 2, 3]" is 9 bytes, one over 8, while its
    // depth of 1 is well within 128.
    Engine::Resources::SetJsonLimits({8, 128});
    EXPECT_EQ(Engine::Resources::Load<nlohmann::json>("StaticData/Numbers"), nullptr);
    EXPECT_TRUE(logs().Contains(Engine::LogLevel::Error, "limit"));
}

TEST_F(ResourcesFolder, LoadedAssetsAreSharedUntilUnused) {
    auto a = Engine::Resources::Load<TipSettings>("Settings/Tips");
    auto b = Engine::Resources::Load<TipSettings>("Settings/Tips");
    EXPECT_EQ(a.get(), b.get());
    const auto cached = Engine::Resources::cachedAssetCount();
    // a and b still hold the asset, so it must stay; it can go only once both are reset.
    Engine::Resources::UnloadUnusedAssets();
    EXPECT_EQ(Engine::Resources::cachedAssetCount(), cached);
    a.reset();
    b.reset();
    Engine::Resources::UnloadUnusedAssets();
    EXPECT_EQ(Engine::Resources::cachedAssetCount(), cached - 1);
}

TEST_F(ResourcesFolder, AsyncLoadCompletesInTheNextFrame) {
    auto request = Engine::Resources::LoadAsync<nlohmann::json>("StaticData/Numbers");
    // A missing asset must complete as well, with null, or code waiting on isDone would never go
    // on.
    auto missing = Engine::Resources::LoadAsync<Engine::TextAsset>("Nothing");
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->asset(), nullptr);
    Step();
    ASSERT_TRUE(request->isDone());
    ASSERT_TRUE(request->asset());
    EXPECT_EQ(request->asset()->at(1), 2);
    EXPECT_TRUE(missing->isDone());
    EXPECT_EQ(missing->asset(), nullptr);
}

TEST_F(ResourcesFolder, PrototypesLoadThroughResources) {
    Engine::Prototypes::Register("Prefabs/ui_simple_okay_popup", [](Engine::SceneObject& root) {
        Engine::SceneObject::Create("OkButton", &root);
    });
    auto prototype = Engine::Resources::Load<Engine::Prototype>("Prefabs/ui_simple_okay_popup");
    ASSERT_TRUE(prototype);
    auto* canvas = Engine::SceneObject::Create("Canvas");
    auto* popup = prototype->Instantiate(canvas);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->parent(), canvas);
    // The popup takes its name from the last part of the registered path, and the builder's child
    // hangs below it.
    EXPECT_NE(Engine::SceneObject::Find("Canvas/ui_simple_okay_popup/OkButton"), nullptr);
    EXPECT_EQ(Engine::Prototypes::Instantiate("Prefabs/none"), nullptr);
    EXPECT_TRUE(logs().Contains(Engine::LogLevel::Error, "Prefabs/none"));
}

TEST_F(ResourcesFolder, TemplateBuilderThatThrowsLeavesNothingBehind) {
    Engine::Prototypes::Register("Prefabs/Bad", [](Engine::SceneObject& root) {
        // By the time of the throw the root and this child exist; both must be gone for the count
        // to match.
        Engine::SceneObject::Create("Half", &root);
        throw std::runtime_error("missing art");
    });
    const int before = runtime().liveObjectCount();
    EXPECT_EQ(Engine::Prototypes::Instantiate("Prefabs/Bad"), nullptr);
    EXPECT_EQ(runtime().liveObjectCount(), before);
    EXPECT_TRUE(logs().Contains(Engine::LogLevel::Exception, "missing art"));
}

class DiscoveredResources : public TestSupport::EngineTest {};

TEST_F(DiscoveredResources, EnvironmentVariableNamesTheFolderWhenNoneIsSet) {
    const char* saved = std::getenv("ZEPH_RESOURCES_DIR");
    // Copied because setenv may invalidate the pointer from getenv; the pointer itself serves
    // afterwards only to tell unset from set.
    const std::string previous = saved ? saved : "";
    const auto custom = env().root() / "CustomResources";
    std::filesystem::create_directories(custom / "StaticData");
    std::ofstream(custom / "StaticData" / "Probe.txt") << "found";
    ::setenv("ZEPH_RESOURCES_DIR", custom.c_str(), 1);
    Engine::Resources::SetFolder({});
    EXPECT_EQ(Engine::Resources::DiscoverFolder(), custom);
    EXPECT_EQ(Engine::Resources::Load<Engine::TextAsset>("StaticData/Probe")->text(), "found");
    // A setting wins over the environment.
    Engine::Resources::SetFolder(env().root());
    EXPECT_EQ(Engine::Resources::folder(), env().root());
    if (saved) ::setenv("ZEPH_RESOURCES_DIR", previous.c_str(), 1);
    else ::unsetenv("ZEPH_RESOURCES_DIR");
}

TEST(FileUtilTest, SafeRelativePaths) {
    // Two dots are refused only as a whole path part, so "a..b" passes as an ordinary name.
    // Backslashes separate parts as well, and a leading slash, a drive letter or empty text is
    // refused too.
    struct Case {
        const char* path;
        bool safe;
    } cases[] = {
        {"StaticData/CardDataCatalogue", true}, {"a/b/c", true}, {"a..b", true}, {"..", false}, {"../x", false},
        {"a/../../x", false}, {"a\\..\\x", false}, {"/abs", false}, {"\\abs", false}, {"C:/x", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Engine::FileUtil::IsSafeRelativePath(c.path), c.safe) << c.path;
}

TEST(FileUtilTest, AtomicWriteReplacesWholeAndReadIsBounded) {
    // The process id keeps test runs at the same time from sharing a folder. Nothing creates it
    // here: the first write must make it along with sub.
    auto dir = std::filesystem::temp_directory_path() / ("zeph-fileutil-" + std::to_string(::getpid()));
    auto file = dir / "sub" / "state.json";
    ASSERT_TRUE(Engine::FileUtil::WriteFileAtomically(file, "first"));
    ASSERT_TRUE(Engine::FileUtil::WriteFileAtomically(file, "second"));
    EXPECT_EQ(*Engine::FileUtil::ReadFile(file), "second");
    // Flushed later by the system: replaced whole all the same, no temporary left.
    ASSERT_TRUE(Engine::FileUtil::WriteFileAtomically(file, "third", nullptr, Engine::FileUtil::Flush::Later));
    EXPECT_EQ(*Engine::FileUtil::ReadFile(file), "third");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "sub"), std::filesystem::directory_iterator()), 1);
    std::string error;
    // "third" has 5 bytes, over the limit of 3: the read fails with a reason instead of returning
    // the first part.
    EXPECT_FALSE(Engine::FileUtil::ReadFile(file, 3, &error));
    EXPECT_NE(error.find("limit"), std::string::npos);
    EXPECT_FALSE(Engine::FileUtil::ReadFile(dir / "missing"));
    std::filesystem::remove_all(dir);
}

// A kept writer replaces its file again and again; the folder it made once is made again
// when it has gone, and no temporary is left beside the file.
TEST(FileUtilTest, AKeptAtomicWriterReplacesItsFileAndRemakesAFolderThatWent) {
    auto dir = std::filesystem::temp_directory_path() / ("zeph-atomicwriter-" + std::to_string(::getpid()));
    auto file = dir / "sub" / "queue.json";
    Engine::AtomicFileWriter writer(file);
    // Each text is shorter than the one before, so a write over the old content would leave a
    // tail; the last one must give an empty file.
    const char* texts[] = {"first, the longest of them", "second", ""};
    for (const char* text : texts) {
        ASSERT_TRUE(writer.Write(text));
        EXPECT_EQ(*Engine::FileUtil::ReadFile(file), text);
    }
    std::filesystem::remove_all(dir);
    std::string error;
    ASSERT_TRUE(writer.Write("after the folder went", &error)) << error;
    EXPECT_EQ(*Engine::FileUtil::ReadFile(file), "after the folder went");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "sub"), std::filesystem::directory_iterator()), 1);
    // A folder that cannot be made fails with a reason and leaves nothing behind.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // A plain file now has the name the writer needs for a folder, so creating that folder must
    // fail.
    ASSERT_TRUE(Engine::FileUtil::WriteFileAtomically(dir / "sub", "a file where the folder should be"));
    Engine::AtomicFileWriter blocked(dir / "sub" / "queue.json");
    EXPECT_FALSE(blocked.Write("x", &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
    std::filesystem::remove_all(dir);
}

TEST(JsonTest, ParseWithinLimits) {
    // The brackets inside the string do not count, so the object alone gives depth 1.
    EXPECT_TRUE(Engine::ParseJson(R"({"a": "[[[[ not nesting ]]]]"})", {1024, 1}));
    EXPECT_FALSE(Engine::ParseJson("[[1]]", {1024, 1}));
    EXPECT_TRUE(Engine::ParseJson("[[1]]", {1024, 2}));
    std::string error;
    EXPECT_FALSE(Engine::ParseJson("{\"a\":", {}, &error));
    EXPECT_FALSE(error.empty());
}

// The one nesting scanner behind every bounded JSON reader (the engine's and core's).
TEST(JsonTest, NestingScannerCountsOnlyStructureOutsideStrings) {
    // maxDepth is inclusive: "[[1]]" reaches 2, which passes at 2 and fails at 1, and with 0 even
    // "{}" is too deep. In the last string case the escaped backslash lets the quote close the
    // string, so the three arrays count and 3 exceeds 2. After the stray closers the two openers
    // reach 2, within the limit.
    struct Case {
        const char* text;
        std::size_t maxDepth;
        bool exceeds;
    } cases[] = {
        {"[[1]]", 2, false},
        {"[[1]]", 1, true},
        {R"({"a":{"b":[]}})", 3, false},
        {R"({"a":{"b":[]}})", 2, true},
        {R"(["[[[{{{"])", 1, false},              // brackets inside a string
        {R"(["a\"[[[", 1])", 1, false},            // an escaped quote does not end the string
        {R"(["a\\", [[1]]])", 2, true},            // an escaped backslash does
        {"]]]][[", 2, false},                      // stray closers never go below zero
        {"", 0, false},
        {"{}", 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Engine::JsonNestingExceeds(c.text, c.maxDepth), c.exceeds) << c.text << " within " << c.maxDepth;
    }
}

} // namespace

namespace {

class FixtureResources : public TestSupport::EngineTest {};

TEST_F(FixtureResources, WrittenResourcesAreLoadableAtOnce) {
    WriteResource("StaticData/StaticVariables.json", R"([{"key": "a", "value": "1"}])");
    auto first = Engine::Resources::Load<nlohmann::json>("StaticData/StaticVariables");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), 1u);
    // Gives up the test's own reference before the rewrite; a stale copy would show one entry
    // below instead of two.
    first.reset();
    WriteResource("StaticData/StaticVariables.json", R"([{"key": "a", "value": "1"}, {"key": "b", "value": "2"}])");
    EXPECT_EQ(Engine::Resources::Load<nlohmann::json>("StaticData/StaticVariables")->size(), 2u);
    EXPECT_EQ(Engine::Resources::folder(), env().root() / "Resources");
}

TEST_F(FixtureResources, RunUntilDoneWaitsForARoutine) {
    // The lambda must capture nothing: its closure dies with this statement while the coroutine
    // lives on, and captures would be read from the dead closure.
    auto handle = runtime().StartRoutine([]() -> Engine::Routine { co_yield Engine::WaitForSeconds(1.0f); }());
    EXPECT_TRUE(RunUntilDone(handle));
    EXPECT_NEAR(Engine::Time::time(), 1.0f, 0.02f);
    // This routine never ends, so only the limit of 5 returns control, and the result is false.
    EXPECT_FALSE(RunUntilDone(runtime().StartRoutine([]() -> Engine::Routine { for (;;) co_yield nullptr; }()), 5));
}

} // namespace
