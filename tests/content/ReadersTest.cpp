/*
 * Stores raw bytes in a real cache under a chosen asset type and reads them back through the text,
 * texture and asset bundle readers. The tests pin down what a reader answers when the entry is
 * missing, has another type or holds damaged bytes: an empty result, at times with a log line. The
 * asynchronous readers are also held to exactly one callback.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "content/cache/VuSideloadingCache.h"
#include "content/readers/SLCacheAssetBundleExtensions.h"
#include "content/readers/SLCacheTextExtensions.h"
#include "content/readers/SLCacheTextureExtensions.h"
#include "engine/render/Texture.h"
#include "tests/content/ContentFixture.h"

namespace ContentTests {
namespace {

using namespace Pemble::Unity::Sideloading;

class ReadersTest : public ContentFixture {
protected:
    // The cache's load routine runs to its end here, before a test stores anything.
    void SetUp() override {
        ContentFixture::SetUp();
        cache = VuSideloadingCache::Create();
        Hexling::Core::LoadModuleContext context;
        EXPECT_TRUE(RunUntilDone(runtime().StartRoutine(cache->LoadModule(context))));
    }
    // ASSERT_TRUE leaves only this helper when storing fails; the calling test carries on.
    void Store(const std::string& id, const std::string& type, const std::string& bytes) {
        auto entry = TextEntry(id, bytes, 0);
        entry.assetType = type;
        ASSERT_TRUE(cache->StoreAsset(entry, Bytes(bytes)));
    }
    std::shared_ptr<VuSideloadingCache> cache;
};

TEST_F(ReadersTest, TexturesDecodeAndUndecodableBytesAreAnErrorNotAPlaceholder) {
    Engine::Texture picture(3, 2, {10, 20, 30, 255});
    const auto png = picture.EncodeToPng();
    // Built from iterators because PNG data contains zero bytes, at which a C string would end.
    Store("Art/Logo", "Texture", std::string(png.begin(), png.end()));
    Store("Art/Broken", "Texture", "not an image at all");

    auto logo = SLCacheTextureExtensions::GetTexture(*cache, "Art/Logo");
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->width(), 3);
    EXPECT_EQ(logo->height(), 2);
    EXPECT_FALSE(SLCacheTextureExtensions::GetTexture(*cache, "Art/Broken"));
    EXPECT_EQ(CountLogs("The cached texture `Art/Broken` cannot be decoded"), 1);
    EXPECT_FALSE(SLCacheTextureExtensions::GetTexture(*cache, "Art/Missing"));
}

TEST_F(ReadersTest, AWronglyTypedEntryIsWarnedAboutAndStillRead) {
    // The stored type disagrees with the reader used below, which costs a warning but not the
    // text.
    Store("StaticData/Odd", "Texture", "plain words");
    EXPECT_EQ(SLCacheTextExtensions::GetText(*cache, "StaticData/Odd"), "plain words");
    EXPECT_EQ(CountLogs("GetText: The asset `StaticData/Odd` is marked as the type `Texture` instead of `Text`"), 1);

    int calls = 0;
    SLCacheTextExtensions::GetTextAsync(*cache, "StaticData/None", [&](std::optional<std::string> text) {
        ++calls;
        EXPECT_FALSE(text);
    });
    // No frame has run since the call, so a missing entry is answered before GetTextAsync returns.
    EXPECT_EQ(calls, 1);
}

TEST_F(ReadersTest, BundleKeysCarryThePlatformAndDamagedBundlesAnswerNoneOnce) {
    EXPECT_EQ(SLCacheAssetBundleExtensions::Key("cards", SLCacheAssetBundleExtensions::DEFAULT_KEY_LOOKUP), "Bundles/Android/cards");
    EXPECT_EQ(SLCacheAssetBundleExtensions::Key("cards", ""), "cards");
    Store("Bundles/Android/cards", "AssetBundle", "ZBDL garbage");
    int calls = 0;
    SLCacheAssetBundleExtensions::GetAssetBundleAsync(*cache, "cards", [&](std::shared_ptr<Engine::AssetBundle> bundle) {
        ++calls;
        EXPECT_FALSE(bundle);
    }, SLCacheAssetBundleExtensions::DEFAULT_KEY_LOOKUP);
    ASSERT_TRUE(RunUntil(
        [&] {
            // The sleep lets real time pass in each round, so 5000 quick frames are not used up
            // before work outside the frame loop can finish.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return calls > 0;
        },
        5000));
    // A second callback would show up in these extra frames.
    RunFrames(3);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace ContentTests
