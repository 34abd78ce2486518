/*
 * Checks the catalogue's data model: its JSON form, platform filtering, lookups and the content
 * hash. Entries are written to JSON and parsed back, then matched by id, variation and platform
 * list together, and that triple decides whether an update replaces an entry or adds one. Unset
 * values carry meaning throughout and differ from empty ones.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/catalogue/SLCatalogue.h"
#include "tests/content/ContentFixture.h"

namespace ContentTests {
namespace {

using namespace Pemble::Unity::Sideloading;

class CatalogueTest : public ContentFixture {};

TEST_F(CatalogueTest, EntryWritesEveryKeyInOrderWithNullsAndReadsBack) {
    SLCatalogue catalogue;
    SLAssetMetaData entry;
    entry.id = "StaticData/StaticVariables";
    entry.assetType = "Text";
    // A negative value checks that the hash stays signed through JSON.
    entry.hash = -5;
    entry.format = 0x01020300;
    entry.flags = SLAssetFlags::required | SLAssetFlags::secureInCache;
    catalogue.files.push_back(entry);

    // The ordered variant keeps the keys as they were written; the library's plain json type would
    // sort them and hide a wrong order.
    const auto json = nlohmann::ordered_json::parse(catalogue.ToJson(false));
    std::vector<std::string> keys;
    for (const auto& item : json["files"][0].items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "assetType", "url", "archiveID", "variation", "hash", "approximateFileSizeBytes",
                                              "format", "flags", "dependancies", "platforms"}));
    EXPECT_TRUE(json["files"][0]["url"].is_null());
    EXPECT_TRUE(json["files"][0]["platforms"].is_null());
    EXPECT_EQ(json["files"][0]["flags"], 3);

    auto back = SLCatalogue::Parse(catalogue.ToJson(true));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->files.size(), 1u);
    EXPECT_EQ(back->files[0], entry);
}

TEST_F(CatalogueTest, ParsingNullMissingAndBrokenCatalogues) {
    // Parsing has three outcomes a caller must tell apart: the literal null gives no catalogue, an
    // object with a missing or null files list gives an empty one, and broken JSON throws.
    EXPECT_FALSE(SLCatalogue::Parse("null").has_value());
    auto noFiles = SLCatalogue::Parse(R"({"unknown": 1})");
    ASSERT_TRUE(noFiles);
    EXPECT_TRUE(noFiles->files.empty());
    auto nullFiles = SLCatalogue::Parse(R"({"files": null})");
    ASSERT_TRUE(nullFiles);
    EXPECT_TRUE(nullFiles->files.empty());
    EXPECT_ANY_THROW(SLCatalogue::Parse(R"({"files": [)"));
}

TEST_F(CatalogueTest, PlatformSupport) {
    struct Case {
        std::optional<std::vector<std::string>> platforms;
        std::optional<std::string> running;
        bool supported;
    };
    // No list means every platform, while an empty list means none. An asterisk matches whatever
    // is running, and an entry with a named platform is refused when the running one is unknown.
    const Case cases[] = {
        {std::nullopt, "Android", true},
        {std::vector<std::string>{}, "Android", false},
        {std::vector<std::string>{"Android", "iOS"}, "iOS", true},
        {std::vector<std::string>{"Android", "iOS"}, "Windows", false},
        {std::vector<std::string>{"*"}, "Windows", true},
        {std::vector<std::string>{"Android"}, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SLAssetMetaData entry;
        entry.platforms = c.platforms;
        EXPECT_EQ(entry.IsSupportedOn(c.running), c.supported) << c.running.value_or("(none)");
    }
}

TEST_F(CatalogueTest, LookupsAndUpdatesRespectVariationAndPlatformLists) {
    SLCatalogue catalogue;
    SLAssetMetaData android;
    android.id = "Bundles/Android/cats";
    android.variation = "hd";
    android.platforms = std::vector<std::string>{"Android"};
    android.url = "a";
    // Same id and variation, so the platform list alone keeps the two entries apart.
    SLAssetMetaData ios = android;
    ios.platforms = std::vector<std::string>{"iOS"};
    ios.url = "b";
    catalogue.AddOrUpdateAssetMetaData(android);
    catalogue.AddOrUpdateAssetMetaData(ios);
    EXPECT_EQ(catalogue.files.size(), 2u);

    SLAssetMetaData replacement = android;
    replacement.hash = 42;
    // Matches the Android entry on all three parts and overwrites it: the count stays at two, its
    // hash becomes 42 and the iOS entry keeps its url.
    catalogue.AddOrUpdateAssetMetaData(replacement);
    ASSERT_EQ(catalogue.files.size(), 2u);
    EXPECT_EQ(catalogue.GetAssetMetaDataByCriteria(android.id, android.variation, android.platforms).hash, 42);
    EXPECT_EQ(catalogue.GetAssetMetaDataByCriteria(ios.id, ios.variation, ios.platforms).url, "b");
    // The variation must match exactly, so asking for none does not find hd. A miss returns an
    // entry without an id, which is what callers have to test.
    EXPECT_FALSE(catalogue.GetAssetMetaDataByCriteria(ios.id, std::nullopt, ios.platforms).id.has_value());
    EXPECT_EQ(catalogue.GetAssetMetaDataByUrl("b").platforms, ios.platforms);
    EXPECT_FALSE(catalogue.GetAssetMetaDataByUrl("c").id.has_value());

    using List = std::optional<std::vector<std::string>>;
    // Lists are equal only with the same names in the same order, so A, B differs from B, A; no
    // list also differs from an empty one.
    EXPECT_TRUE(SLCatalogue::AreMetaDataPlatformsTheSame(std::nullopt, std::nullopt));
    EXPECT_FALSE(SLCatalogue::AreMetaDataPlatformsTheSame(std::nullopt, List{std::vector<std::string>{}}));
    EXPECT_FALSE(SLCatalogue::AreMetaDataPlatformsTheSame(List{std::vector<std::string>{"A", "B"}}, List{std::vector<std::string>{"B", "A"}}));
    EXPECT_FALSE(SLCatalogue::AreMetaDataPlatformsTheSame(List{std::vector<std::string>{"A"}}, List{std::vector<std::string>{"A", "B"}}));
}

TEST_F(CatalogueTest, HashIsTheLittleEndianStartOfTheMd5Digest) {
    EXPECT_EQ(SLAssetMetaData::ComputeHash(std::string_view("")), 338333539836370388LL);
    // The digest of abc begins 90 01 50 98 3c d2 4f b0. Read with the lowest byte first this is
    // 0xb04fd23c98500190, whose top bit is set, so the signed value is negative.
    EXPECT_EQ(SLAssetMetaData::ComputeHash(std::string_view("abc")), -5742139842178842224LL);
}

}  // namespace
}  // namespace ContentTests
