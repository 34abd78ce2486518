/*
 * Runs the art generator through the shell into two temporary folders, then holds each file it
 * wrote against the copy of the same relative name in the source tree. Loose files and bundles go
 * through separate comparers, and both compare decoded pixels for pictures and bytes for the rest.
 * The test exists only in builds that define both the generator's path and the source folder. The
 * folders must be emptied before the run, since whatever lies in them afterwards counts as
 * generated.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <span>
#include <sstream>

#include "engine/render/Texture.h"
#include "engine/resources/AssetBundle.h"

#if defined(ZEPH_ARTGEN_PATH) && defined(ZEPH_SOURCE_DIR)

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Names are relative to the root with forward slashes, so a name found under one root can be
// appended to another. The set keeps them sorted, which gives failures a steady order.
std::set<std::string> FilesUnder(const fs::path& root) {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out.insert(fs::relative(e.path(), root).generic_string());
    return out;
}

// Pictures compare by their pixels (another zlib may pack the same pixels differently); everything else by bytes.
void ExpectSame(const fs::path& a, const fs::path& b, const std::string& name) {
    if (a.extension() == ".png") {
        const auto x = Engine::Texture::LoadFromFile(a);
        const auto y = Engine::Texture::LoadFromFile(b);
        // A failed ASSERT here returns from this helper alone, so the caller's loop still goes on
        // to the next file.
        ASSERT_TRUE(x && y) << name;
        ASSERT_EQ(x->width(), y->width()) << name;
        ASSERT_EQ(x->height(), y->height()) << name;
        // Relies on the equal sizes asserted above: this form of std::equal reads as many pixels
        // from the second picture as the first one has.
        EXPECT_TRUE(std::equal(x->pixels().begin(), x->pixels().end(), y->pixels().begin())) << name << " differs";
    } else {
        EXPECT_EQ(Read(a), Read(b)) << name << " differs";
    }
}

// Bundles compare asset by asset: pictures by pixels, everything else by bytes.
void ExpectSameBundle(const fs::path& a, const fs::path& b, const std::string& name) {
    std::string errorA, errorB;
    const auto x = Engine::AssetBundle::LoadFromFile(a, &errorA);
    const auto y = Engine::AssetBundle::LoadFromFile(b, &errorB);
    ASSERT_TRUE(x) << name << ": " << errorA;
    ASSERT_TRUE(y) << name << ": " << errorB;
    // With equal name lists, walking the first bundle's names below covers the second bundle too.
    ASSERT_EQ(x->GetAllAssetNames(), y->GetAllAssetNames()) << name;
    for (const auto& asset : x->GetAllAssetNames()) {
        const auto p = x->LoadAsset(asset);
        const auto q = y->LoadAsset(asset);
        ASSERT_TRUE(p && q) << name << "/" << asset;
        EXPECT_EQ(p->kind, q->kind) << name << "/" << asset;
        if (p->kind != "texture") {
            EXPECT_EQ(p->bytes, q->bytes) << name << "/" << asset << " differs";
            continue;
        }
        // Assets hold their encoded picture as a string, so it is viewed as unsigned bytes,
        // without a copy, for the decoder.
        const auto pixels = [](const std::string& bytes) {
            return Engine::Texture::LoadFromMemory(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        };
        const auto s = pixels(p->bytes), t = pixels(q->bytes);
        ASSERT_TRUE(s && t) << name << "/" << asset;
        ASSERT_EQ(s->width(), t->width()) << name << "/" << asset;
        ASSERT_EQ(s->height(), t->height()) << name << "/" << asset;
        EXPECT_TRUE(std::equal(s->pixels().begin(), s->pixels().end(), t->pixels().begin())) << name << "/" << asset << " differs";
    }
}

TEST(ArtGenerator, RunningItAgainReproducesTheCommittedArt) {
    const fs::path out = fs::temp_directory_path() / ("zeph-artgen-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(out);
    // A sibling of the art folder, not a child, so that listing the art does not pick up the
    // bundles as well.
    const fs::path bundlesOut = out.string() + "-bundles";
    fs::remove_all(bundlesOut);
    const fs::path data = fs::path(ZEPH_SOURCE_DIR) / "data/Resources";
    const fs::path bundles = fs::path(ZEPH_SOURCE_DIR) / "data/StreamingAssets";
    // Quotes keep paths with spaces in one argument. Only standard output is dropped, so the
    // generator's error output still reaches the test log.
    const std::string command = std::string("\"") + ZEPH_ARTGEN_PATH + "\" --data \"" + data.string() + "\" --out \"" + out.string() +
                                "\" --bundles \"" + bundlesOut.string() + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto generated = FilesUnder(out);
    // Without a lower bound, a generator that wrote nothing would pass: the loop would not run and
    // the total would stay 0.
    EXPECT_GT(generated.size(), 30u);
    std::uintmax_t total = 0;
    // The check runs from generated to committed; a committed file that the generator does not
    // produce is not visited.
    for (const auto& name : generated) {
        ASSERT_TRUE(fs::exists(data / name)) << name << " is generated but not committed";
        ExpectSame(out / name, data / name, name);
        total += fs::file_size(data / name);
    }
    EXPECT_LT(total, 4u * 1024u * 1024u);    // the committed art stays small
    // The built-in bundles: every one generated is committed, alike, and they stay small too.
    const auto generatedBundles = FilesUnder(bundlesOut);
    EXPECT_GT(generatedBundles.size(), 10u);
    std::uintmax_t bundleBytes = 0;
    for (const auto& name : generatedBundles) {
        ASSERT_TRUE(fs::exists(bundles / name)) << name << " is generated but not committed";
        ExpectSameBundle(bundlesOut / name, bundles / name, name);
        bundleBytes += fs::file_size(bundles / name);
    }
    EXPECT_LT(bundleBytes, 3u * 1024u * 1024u);
    fs::remove_all(out);
    fs::remove_all(bundlesOut);
}

} // namespace

#endif
