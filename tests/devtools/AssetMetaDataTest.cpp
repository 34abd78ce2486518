// The upload tool's catalogue entries for local files and folders. Operator builds only.
#ifdef ZEPH_OPERATOR_TOOLS
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/catalogue/SLAssetMetaData.h"
#include "devtools/operator/AssetMetaDataFactory.h"
#include "engine/platform/Application.h"
#include "tests/support/EngineTest.h"

namespace {

using Pemble::Unity::DataUploader::AssetMetaDataFactory;
using Pemble::Unity::Sideloading::SLAssetFlags;

// The first two tests write small files beneath a "project" folder in the test environment's root,
// hand the paths to one factory and check the type, id, flags, platforms, url, size and hash that
// come back. The fixture supplies the file writer and a factory whose url pattern is already set,
// so a test varies just the path and the content. The last test needs neither: it checks the
// static path helper against the application's own data path.
class AssetMetaDataTest : public TestSupport::EngineTest {
protected:
    // Parent folders are made first because an ofstream does not create them. Binary mode keeps
    // the bytes as given, and the temporary stream closes at the end of its statement, so the text
    // is on disk before the factory measures or hashes it.
    std::string Write(const std::string& relative, const std::string& text) {
        const auto path = env().root() / "project" / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path.generic_string();
    }
    AssetMetaDataFactory factory = [] {
        AssetMetaDataFactory f;
        f.urlFormat = "https://{hostname}/{bucket}/GAME/{appVersion}/{endpoint}/{id}{extension}?t={random}";
        return f;
    }();
};

// A ".json" file is a catalogue only when it holds a "files" list, as the content builder says.
TEST_F(AssetMetaDataTest, JsonFilesAreCataloguesOnlyWithAFilesList) {
    struct Case {
        const char* text;
        // An object without the list, an array, broken JSON and a bare null must end as "Text", so
        // unreadable content is an ordinary answer and not an error.
        const char* type;
    } cases[] = {{R"({"files": []})", "Catalogue"}, {R"({"maxEnergy": 12})", "Text"}, {"[1, 2]", "Text"}, {"{broken", "Text"}, {"null", "Text"}};
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto path = Write("Resources/StaticData/File" + std::to_string(i++) + ".json", c.text);
        EXPECT_EQ(factory.GetAssetType(path), c.type);
    }
    const auto catalogue = factory.CreateAssetMetaData(Write("Resources/Catalogues/main.json", R"({"files": []})"));
    EXPECT_EQ(catalogue.id, "Catalogues/main");
    EXPECT_EQ(catalogue.flags, SLAssetFlags::secureInCache);
    EXPECT_EQ(catalogue.platforms, (std::vector<std::string>{"*"}));
    // Only {id} and {extension} are filled at this stage; the other placeholders stay in the url.
    // The id has lost both "Resources/" and ".json", and the pattern puts the extension back
    // behind it.
    EXPECT_EQ(catalogue.url, "https://{hostname}/{bucket}/GAME/{appVersion}/{endpoint}/Catalogues/main.json?t={random}");
    const auto text = factory.CreateAssetMetaData(Write("Resources/StaticData/StaticVariables.json", R"({"maxEnergy": 12})"));
    EXPECT_EQ(text.flags, SLAssetFlags::required | SLAssetFlags::secureInCache | SLAssetFlags::automaticallyDownload);
    // The size counts the bytes of {"maxEnergy": 12}, its inner space included: 17.
    EXPECT_EQ(text.approximateFileSizeBytes, 17);
    EXPECT_EQ(text.hash, Pemble::Unity::Sideloading::SLAssetMetaData::ComputeHash(std::string_view(R"({"maxEnergy": 12})")));
}

TEST_F(AssetMetaDataTest, BundlesNameTheirPlatformFolderAndFoldersAreNotDownloadable) {
    const auto variant = factory.CreateAssetMetaData(Write("Resources/Bundles/Android/cards.hd", "bundle"));
    EXPECT_EQ(variant.assetType, "AssetBundle");
    EXPECT_EQ(variant.id, "Bundles/Android/cards");
    EXPECT_EQ(variant.platforms, (std::vector<std::string>{"Android"}));
    // The extension of a bundle becomes its variation and leaves the id. A bundle with a variation
    // is not marked required or automaticallyDownload, while the plain bundle below is.
    EXPECT_EQ(variant.variation, "hd");
    EXPECT_EQ(variant.flags, SLAssetFlags::secureInCache);
    const auto plain = factory.CreateAssetMetaData(Write("Resources/Bundles/Android/cards", "bundle"));
    EXPECT_FALSE(plain.variation.has_value());
    EXPECT_EQ(plain.flags, SLAssetFlags::required | SLAssetFlags::secureInCache | SLAssetFlags::automaticallyDownload);

    EXPECT_EQ(factory.GetAssetType(Write("Resources/Art/cat.PNG", "png")), "Texture") << "the extension is lower-cased";
    const auto folderPath = (env().root() / "project" / "Resources" / "Art").generic_string();
    const auto folder = factory.CreateAssetMetaData(folderPath);
    EXPECT_EQ(folder.assetType, "Folder");
    EXPECT_EQ(folder.flags, SLAssetFlags::secureInCache | SLAssetFlags::notDownloadable);
    EXPECT_EQ(folder.hash, 0);
    EXPECT_EQ(folder.approximateFileSizeBytes, 0);
}

TEST_F(AssetMetaDataTest, PathsAreMadeRelativeToTheFolderHoldingTheDataFolder) {
    const auto data = Engine::Application::dataPath();
    const auto file = data / "Resources" / "StaticData" / "Cards.json";
    // The result keeps the data folder's own name as its first segment, because the path is
    // relative to that folder's parent.
    EXPECT_EQ(AssetMetaDataFactory::MakePathRelativeToDataFolder(file.string()),
              data.filename().generic_string() + "/Resources/StaticData/Cards.json");
}

}  // namespace
#endif
