/*
 * Compares the shipped built-in catalogue with one built afresh from the bundles in
 * StreamingAssets, in both directions: every bundle must be listed with the same hash and
 * dependencies, and every listed entry must have a bundle.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "content/catalogue/SLCatalogue.h"
#include "content/tool/ContentBuilder.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "core/text/VuTextTools.h"
#include "engine/platform/FileUtil.h"
#include "engine/resources/Resources.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace Pemble::Unity::Sideloading;

class BakedCatalogue : public TestSupport::EngineTest {};

// The built-in catalogue names every bundle the game carries, with the bytes' hash and the
// dependencies their manifest gives, so a start without downloaded content knows them.
TEST_F(BakedCatalogue, ListsEveryBuiltInBundleAsItIsNow) {
    Hexling::Core::VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();
    const auto resources = Engine::Resources::folder();
    const auto text = Engine::FileUtil::ReadFile(resources / "bakedCatalogue.txt");
    ASSERT_TRUE(text);
    const auto shipped = SLCatalogue::Parse(*text);
    ASSERT_TRUE(shipped);

    ContentBuilder::Options build;
    build.builtBundlesFolder = resources.parent_path() / "StreamingAssets";
    // Accepts each output and writes nothing, so the build only serves to produce the report.
    build.sink = [](const std::filesystem::path&, std::string_view, std::string*) { return true; };
    const auto report = ContentBuilder::Build(build);
    ASSERT_TRUE(report.ok());
    ASSERT_FALSE(report.catalogue.files.empty());

    // The pointers lead into the parsed catalogue's own list, which must stay alive and unchanged
    // while the map is used.
    std::map<std::string, const SLAssetMetaData*> byId;
    for (const auto& entry : shipped->files) byId[entry.idText()] = &entry;
    const std::string regenerate =
        "; rebuild it: zephyra-content --built-bundles data/StreamingAssets --baked-catalogue data/Resources/bakedCatalogue.txt";
    for (const auto& bundle : report.catalogue.files) {
        SCOPED_TRACE(bundle.idText());
        const auto found = byId.find(bundle.idText());
        ASSERT_NE(found, byId.end()) << "not in the built-in catalogue" << regenerate;
        EXPECT_EQ(found->second->hash, bundle.hash) << regenerate;
        // A missing dependency list counts as an empty one. The order of the names matters, as
        // vectors are compared element by element.
        EXPECT_EQ(found->second->dependancies.value_or(std::vector<std::string>{}), bundle.dependancies.value_or(std::vector<std::string>{}))
            << regenerate;
        // Matched entries leave the map, so whatever remains after the loop is listed without a
        // bundle.
        byId.erase(found);
    }
    for (const auto& [id, entry] : byId) ADD_FAILURE() << id << " is in the built-in catalogue but the game carries no such bundle" << regenerate;
}

}  // namespace
