/*
 * Checks Texture directly first: pixel access, sampling, resizing and PNG coding, on textures of a
 * few texels whose expected colours can be worked out by hand. The SpriteSheets fixture then
 * writes pictures and sidecar files into a Resources folder and loads them through
 * Engine::Resources as sprites, an atlas or textures. Files are written before their path is
 * loaded, and the path given to the loader leaves out the .png extension. The last test turns from
 * contents to lifetime, comparing handles and addresses to tell a cached object from a freshly
 * read one.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "tests/support/EngineTest.h"

namespace {

using Engine::Color32;
using Engine::Texture;

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kClear{0, 0, 0, 0};

// Writes and reads differ outside the picture: a write is dropped, while a read takes the nearest
// edge pixel, so (-5, -5) reads (0, 0) and (99, 99) reads (3, 2). The pixel array runs row by row
// from the top, which puts (3, 2) at 2 * 4 + 3 = 11, the last index.
TEST(Texture, PixelsAreAddressedFromTheTopLeftAndEdgesClamp) {
    Texture t(4, 3, kClear);
    t.SetPixel32(0, 0, kRed);
    t.SetPixel32(3, 2, kBlue);
    t.SetPixel32(4, 0, kBlue);    // outside: ignored
    t.SetPixel32(-1, 0, kBlue);
    EXPECT_EQ(t.GetPixel32(0, 0), kRed);
    EXPECT_EQ(t.GetPixel32(3, 2), kBlue);
    EXPECT_EQ(t.GetPixel32(-5, -5), kRed);
    EXPECT_EQ(t.GetPixel32(99, 99), kBlue);
    EXPECT_EQ(t.pixels()[0], kRed);
    EXPECT_EQ(t.pixels()[4 * 3 - 1], kBlue);
}

TEST(Texture, FilteringPointKeepsTexelsBilinearBlendsThem) {
    Texture t(2, 1, kClear);
    t.SetPixel32(0, 0, {0, 0, 0, 255});
    t.SetPixel32(1, 0, {200, 100, 0, 255});
    struct Case { Engine::FilterMode mode; float u; Color32 expected; };
    // Point takes the texel that u * width falls in: 0.49 * 2 = 0.98 is texel 0, 0.51 * 2 = 1.02
    // is texel 1. Bilinear measures from texel centres, at u = 0.25 and 0.75 here, so 0.5 mixes
    // both equally. The u = 0 case relies on a newly constructed texture clamping, as wrapMode is
    // not set.
    const Case cases[] = {
        {Engine::FilterMode::Point, 0.49f, {0, 0, 0, 255}},
        {Engine::FilterMode::Point, 0.51f, {200, 100, 0, 255}},
        {Engine::FilterMode::Bilinear, 0.25f, {0, 0, 0, 255}},        // a texel centre
        {Engine::FilterMode::Bilinear, 0.5f, {100, 50, 0, 255}},      // half way between the centres
        {Engine::FilterMode::Bilinear, 0.0f, {0, 0, 0, 255}},         // the edge clamps, no wrap
    };
    for (const auto& c : cases) {
        t.filterMode = c.mode;
        EXPECT_EQ(t.Sample(c.u, 0.5f), c.expected) << "u=" << c.u;
    }
}

TEST(Texture, RepeatWrapsPastTheEdgeClampStaysOnIt) {
    Texture t(2, 1, kClear);
    t.SetPixel32(0, 0, {0, 0, 0, 255});
    t.SetPixel32(1, 0, {200, 100, 0, 255});
    struct Case { Engine::TextureWrapMode wrap; Engine::FilterMode filter; float u; Color32 expected; };
    // At u = 1 a bilinear sample lies half a texel past the last centre, so Repeat mixes texel 1
    // and texel 0 equally, giving 100 from 200 and 0. With Point, Repeat keeps the fraction: 1.2
    // becomes 0.2, which is texel 0, and -0.2 becomes 0.8, which is texel 1.
    const Case cases[] = {
        {Engine::TextureWrapMode::Clamp, Engine::FilterMode::Bilinear, 1.0f, {200, 100, 0, 255}},
        {Engine::TextureWrapMode::Repeat, Engine::FilterMode::Bilinear, 1.0f, {100, 50, 0, 255}},   // blends with the far edge
        {Engine::TextureWrapMode::Clamp, Engine::FilterMode::Point, 1.2f, {200, 100, 0, 255}},
        {Engine::TextureWrapMode::Repeat, Engine::FilterMode::Point, 1.2f, {0, 0, 0, 255}},
        {Engine::TextureWrapMode::Repeat, Engine::FilterMode::Point, -0.2f, {200, 100, 0, 255}},
    };
    for (const auto& c : cases) {
        t.wrapMode = c.wrap;
        t.filterMode = c.filter;
        EXPECT_EQ(t.Sample(c.u, 0.5f), c.expected) << "u=" << c.u;
    }
}

TEST(Texture, ResizeScalesTheContents) {
    Texture t(2, 2, kClear);
    t.SetPixel32(0, 0, kRed);
    t.SetPixel32(1, 0, kRed);
    t.SetPixel32(0, 1, kBlue);
    t.SetPixel32(1, 1, kBlue);
    // Point filtering keeps the scaled colours pure, so exact comparison works. Going from 2x2 to
    // 8x4, each old texel covers 4 columns and 2 rows: (7, 0) comes from (1, 0) and (0, 3) from
    // (0, 1).
    t.filterMode = Engine::FilterMode::Point;
    const auto before = t.version();
    t.Resize(8, 4);
    ASSERT_EQ(t.width(), 8);
    ASSERT_EQ(t.height(), 4);
    EXPECT_GT(t.version(), before);
    EXPECT_EQ(t.GetPixel32(7, 0), kRed);
    EXPECT_EQ(t.GetPixel32(0, 3), kBlue);
    t.Resize(0, -3);    // refused sizes clamp to one pixel
    EXPECT_EQ(t.width(), 1);
    EXPECT_EQ(t.height(), 1);
}

TEST(Texture, PngRoundTripsEveryChannel) {
    Texture t(3, 2, kClear);
    // Colour under a very low alpha must survive exactly; multiplying it by alpha on the way would
    // round these small values to zero.
    t.SetPixel32(0, 0, {1, 2, 3, 4});
    t.SetPixel32(2, 1, {250, 128, 7, 255});
    const auto png = t.EncodeToPng();
    ASSERT_FALSE(png.empty());
    std::string error;
    const auto back = Texture::LoadFromMemory(png, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width(), 3);
    EXPECT_EQ(back->height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(back->GetPixel32(x, y), t.GetPixel32(x, y)) << x << "," << y;
    EXPECT_EQ(back->wrapMode, Engine::TextureWrapMode::Repeat);   // decoded bytes repeat until their user says otherwise
}

TEST(Texture, BadBytesGiveAnErrorNotACrash) {
    const std::vector<std::uint8_t> cases[] = {
        {},
        {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'},
        {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0},    // a PNG cut after its signature
    };
    for (const auto& bytes : cases) {
        // A fresh string for each case, so a message left by an earlier one cannot satisfy the
        // check below.
        std::string error;
        EXPECT_FALSE(Texture::LoadFromMemory(bytes, &error));
        EXPECT_FALSE(error.empty());
    }
}

class SpriteSheets : public TestSupport::EngineTest {
protected:
    void ConfigureWith(Engine::RuntimeOptions& options, const TestSupport::EngineEnvironment& e) override {
        options.resourcesFolder = e.root() / "Resources";
    }
    // Takes the same extensionless path that Load takes later. A failed ASSERT leaves only this
    // helper, so the calling test still runs on.
    void SavePicture(const std::string& path, const Texture& t) {
        ASSERT_TRUE(t.SavePng(env().root() / "Resources" / (path + ".png")));
    }
};

TEST_F(SpriteSheets, NamedSpritesComeFromTheSidecarAndShareOneTexture) {
    Texture sheet(8, 4, kClear);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) sheet.SetPixel32(x, y, x < 4 ? kRed : kBlue);
    SavePicture("Art/Icons", sheet);
    // Entries count from zero. Entry 2 is skipped because its rect ends at 6 + 4 = 10 on a sheet 8
    // wide, and entry 3 because it has no name; the two valid entries before them still load.
    WriteResource("Art/Icons.sprites.json", R"({"sprites": [
        {"name": "coin", "rect": [0, 0, 4, 4], "pivot": [0.5, 0.0], "border": [1, 1, 1, 1]},
        {"name": "gem", "rect": [4, 0, 4, 4]},
        {"name": "outside", "rect": [6, 0, 4, 4]},
        {"rect": [0, 0, 1, 1]}]})");

    const auto coin = Engine::Resources::Load<Engine::Sprite>("coin@Art/Icons");
    const auto gem = Engine::Resources::Load<Engine::Sprite>("gem@Art/Icons");
    ASSERT_TRUE(coin);
    ASSERT_TRUE(gem);
    EXPECT_EQ(coin->texture(), gem->texture());
    EXPECT_EQ(coin->rect(), (Engine::Rect{0, 0, 4, 4}));
    EXPECT_EQ(coin->pivot, (Engine::Vector2{0.5f, 0.0f}));
    EXPECT_EQ(coin->border, (Engine::SpriteBorder{1, 1, 1, 1}));
    // 0.99 * 4 = 3.96 is beyond the centre of coin's last column at 3.5, where plain bilinear
    // sampling would mix in blue from column 4. Sampling has to stay within the sprite's own rect;
    // gem is checked the same way from the other side.
    EXPECT_EQ(coin->Sample(0.99f, 0.5f), kRed);    // never bleeds into the neighbour
    EXPECT_EQ(gem->Sample(0.01f, 0.5f), kBlue);
    EXPECT_FALSE(Engine::Resources::Load<Engine::Sprite>("outside@Art/Icons"));
    EXPECT_FALSE(Engine::Resources::Load<Engine::Sprite>("missing@Art/Icons"));
    EXPECT_FALSE(Engine::Resources::Load<Engine::Sprite>("coin@Art/Nothing"));
    EXPECT_EQ(Engine::Resources::Load<Engine::SpriteAtlas>("Art/Icons")->spriteCount(), 2);
    EXPECT_TRUE(logs().Contains("Skipping entry 2"));
    EXPECT_TRUE(logs().Contains("Skipping entry 3"));
    EXPECT_EQ(Engine::Resources::Load<Engine::Sprite>("Art/Icons"), coin);    // no name: the first sprite
}

TEST_F(SpriteSheets, APictureWithoutSidecarIsOneSpriteAndACorruptFileIsNone) {
    SavePicture("Art/Background", Texture(5, 7, kBlue));
    WriteResource("Art/Broken.png", "garbage");
    const auto sprite = Engine::Resources::Load<Engine::Sprite>("Art/Background");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->name, "Background");
    EXPECT_EQ(sprite->size(), (Engine::Vector2{5, 7}));
    EXPECT_FALSE(Engine::Resources::Load<Engine::Sprite>("Art/Broken"));
    EXPECT_TRUE(logs().Contains("[Texture] Cannot load \"Art/Broken\""));
}

TEST_F(SpriteSheets, FlaggedTexturesOutliveTheSweepAndUnloadAssetDropsOne) {
    SavePicture("Art/Kept", Texture(2, 2, kRed));
    SavePicture("Art/Loose", Texture(2, 2, kBlue));
    auto kept = Engine::Resources::Load<Texture>("Art/Kept");
    auto loose = Engine::Resources::Load<Texture>("Art/Loose");
    ASSERT_TRUE(kept);
    ASSERT_TRUE(loose);
    EXPECT_EQ(kept->wrapMode, Engine::TextureWrapMode::Clamp);   // resources art clamps
    EXPECT_EQ(Engine::Resources::FindObjectsOfTypeAll<Texture>().size(), 2u);

    kept->hideFlags |= Engine::HideFlags::DontUnloadUnusedAsset;
    const Texture* keptAddress = kept.get();
    const Texture* looseAddress = loose.get();
    // Both handles are released so that only the hide flag can tell the two textures apart in the
    // sweep. The raw addresses are kept for comparison and are not dereferenced.
    kept.reset();
    loose.reset();
    Engine::Resources::UnloadUnusedAssets();
    EXPECT_EQ(Engine::Resources::Load<Texture>("Art/Kept").get(), keptAddress);   // still the cached one
    const auto all = Engine::Resources::FindObjectsOfTypeAll<Texture>();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_NE(all[0].get(), looseAddress);

    const auto again = Engine::Resources::Load<Texture>("Art/Kept");
    // An explicit unload drops the texture even though its DontUnloadUnusedAsset flag is still set
    // and a handle is held. Holding on to again also makes the last comparison meaningful, as the
    // new texture cannot take over the old one's address.
    Engine::Resources::UnloadAsset(again);
    EXPECT_TRUE(Engine::Resources::FindObjectsOfTypeAll<Texture>().empty());
    EXPECT_NE(Engine::Resources::Load<Texture>("Art/Kept"), again);   // read again from the file
}

} // namespace
