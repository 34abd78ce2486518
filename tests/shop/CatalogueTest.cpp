/*
 * Checks how the shop reads its catalogue files and how a rotating item set picks its page. The
 * fixture writes its own item and set records and restarts the shop, so each test starts from the
 * same data. The tests then move the device clock or a server clock and ask for the visible
 * entries or the rotation number. The last test puts in the game's reward manager and follows a
 * tag-indexed reward through repeated purchases.
 */
#include "engine/frame/WallClock.h"
#include "rewards/RewardManager.h"
#include "tests/shop/ShopTestSupport.h"

namespace {

using namespace ShopTests;
using Hexling::Core::DateTime;

class Catalogue : public ShopTest {
protected:
    void SetUp() override {
        // The overrides are set before the base set-up runs, so that what it starts already sees
        // boxes as the one player-facing category.
        ProfileTest::tuningOverrides = {{"playerFacingShopCategories", R"(["boxes"])"}};
        ShopTest::SetUp();
        // The id "a" appears twice without a variant, which makes a duplicate key, and once with
        // the variant "sale", which is a key of its own. The entry "off" is invisible, so the set
        // that lists it has three items to show.
        WriteResource("StaticData/ShopItems.json", R"([
          {"id":"plain","category":"boxes","purchaseItemID":"free_gift","isVisible":true},
          {"id":"rotation","category":"boxes","purchaseItemID":"free_gift","isVisible":true},
          {"id":"a","category":"hidden","purchaseItemID":"free_gift","isVisible":true},
          {"id":"a","category":"hidden","purchaseItemID":"gems_small","isVisible":true},
          {"id":"a","variantID":"sale","category":"hidden","purchaseItemID":"gems_large","isVisible":true},
          {"id":"b","category":"hidden","purchaseItemID":"gacha_basic_1","isVisible":true},
          {"id":"c","category":"hidden","purchaseItemID":"daily_pass","isVisible":true},
          {"id":"off","category":"hidden","purchaseItemID":"free_gift","isVisible":false}])");
        WriteResource("StaticData/ShopItemSets.json", R"([
          {"id":"rotation","isVisible":true,"flags":0,"rotateItemsPerHours":24,"numberItemsVisibleMax":2,"shopItemIDs":["a","b","c","off"]}])");
        // A restart makes the shop read the files just written.
        StopShop();
        StartShop();
    }
    std::vector<std::string> Keys(const std::vector<std::shared_ptr<ShopItemData>>& items) {
        std::vector<std::string> out;
        for (const auto& item : items) out.push_back(item->key());
        return out;
    }
};

TEST_F(Catalogue, ADuplicateKeyIsSkippedAndTheRestOfTheFileKept) {
    ASSERT_NE(manager->GetShopItemData("a"), nullptr);
    EXPECT_EQ(manager->GetShopItemData("a")->purchaseItemID, "free_gift") << "the first record of a key is kept";
    // Eight records less one duplicate leave seven; the invisible entry still counts.
    EXPECT_EQ(manager->orderedShopItems().size(), 7u);
    EXPECT_TRUE(Logged("Duplicate key \"a\""));
    ASSERT_NE(manager->GetShopItemData("a", "sale"), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<ShopItemData>(manager->GetShopItemData("a", "sale"))->purchaseItemID, "gems_large");
}

// With three visible items and two per page, page n starts at item 2n modulo 3 and wraps round.
// Page 1 starts at index 2 and gives c, a; page 2 starts at index 1 and gives b, c; page 3 is a, b
// again. The cases at 23.9 and 24 hours fix the change at the exact boundary.
TEST_F(Catalogue, ASetExpandsIntoItsPageAndRotatesDaily) {
    // With false the set stays a single entry under its own id; the loop below passes true and
    // gets its members instead.
    EXPECT_EQ(Keys(manager->GetShopItemsWithCategory("boxes", false)), (std::vector<std::string>{"plain", "rotation"}));
    struct Day { double hours; std::vector<std::string> page; };
    const Day days[] = {{0, {"plain", "a", "b"}}, {23.9, {"plain", "a", "b"}}, {24, {"plain", "c", "a"}}, {48, {"plain", "b", "c"}}, {72, {"plain", "a", "b"}}};
    const DateTime start = DateTime::Now();
    for (const auto& day : days) {
        // The start is local time and the wall clock is set in UTC, hence the offset taken off.
        Engine::WallClock::SetUtcNow(start.AddHours(day.hours).Ticks() - Engine::WallClock::LocalOffsetTicks());
        EXPECT_EQ(Keys(manager->GetShopItemsWithCategory("boxes", true)), day.page) << day.hours << " hours";
    }
    // The clock still stands at 72 hours, where the page is a and b.
    EXPECT_TRUE(manager->IsVisibleInShopCategories("b"));
    EXPECT_FALSE(manager->IsVisibleInShopCategories("c")) << "c is not on the current page";
}

TEST_F(Catalogue, TheRotationFollowsServerTimeWhenKnownAndIgnoresTheDeviceClock) {
    static DateTime server;
    server = DateTime::Now();
    // The hook is a static member, so it is cleared at the end to keep it out of later tests.
    Zeph::ShopItemSet::serverTime = [] { return std::optional<DateTime>(server); };
    auto set = manager->GetShopItemSet("rotation");
    EXPECT_EQ(set->GetRotationNumber(set->GetCurrentTime()), 0);
    AdvanceWallClock(10 * 24 * 3600);
    EXPECT_EQ(set->GetRotationNumber(set->GetCurrentTime()), 0) << "moving the device clock gains no page";
    server = server.AddHours(49);
    // 49 hours hold two whole periods of 24.
    EXPECT_EQ(set->GetRotationNumber(set->GetCurrentTime()), 2);
    // The server clock stands still here, so the step from 2 to 3 comes from the set's own state.
    EXPECT_TRUE(set->AdvanceToNextTimeRotation());
    EXPECT_EQ(set->GetRotationNumber(set->GetCurrentTime()), 3);
    Zeph::ShopItemSet::serverTime = nullptr;
}

TEST_F(Catalogue, ARotationBeyondTheCalendarsLastDayStopsThere) {
    static DateTime server;
    server = DateTime::Now();
    Zeph::ShopItemSet::serverTime = [] { return std::optional<DateTime>(server); };
    auto set = manager->GetShopItemSet("rotation");
    const DateTime first = set->GetFirstTimeSeen(true);
    EXPECT_EQ(set->GetNextRotationTime(), first.AddHours(24));
    server = first.AddHours(30);
    // The boundary is counted from the first sighting, not from now: 30 hours in, the next one is
    // at 48.
    EXPECT_EQ(set->GetNextRotationTime(), first.AddHours(48));

    set->rotateItemsPerHours = INT32_MAX;   // about 245,000 years
    EXPECT_EQ(set->GetNextRotationTime(), DateTime::MaxValue());
    // The 30 hours passed are less than one of the huge periods.
    EXPECT_EQ(set->GetRotationNumber(set->GetCurrentTime()), 0);
    EXPECT_TRUE(set->AdvanceToNextTimeRotation());   // back to the calendar's first day
    // Zero ticks stand for a set not yet seen, so the date moved back must stay above zero.
    EXPECT_NE(set->GetFirstTimeSeen(false).Ticks(), 0) << "the set still reads as seen";
    EXPECT_EQ(set->GetNextRotationTime(), DateTime::MaxValue());
    Zeph::ShopItemSet::serverTime = nullptr;
}

TEST_F(Catalogue, ACustomRewardResolvesIntoAFreshCopyAndTheCatalogueKeepsItsRule) {
    std::string items = kPurchaseItems;
    // The text goes in before the array's closing bracket, and its leading comma joins it to the
    // existing records.
    items.insert(items.rfind(']'), R"(, {"ID":"tiered","Tags":["Tiered"],"RewardBehaviour":"Regular","UnmodifiedCost":{},
      "Rewards":[{"Category":"Currency","Item":"Soft","Value":"indexedByTag;Tiered;100,200","MetaData":{"isCustom":"true"}},
                 {"Category":"Currency","Item":"Hard","Value":"1"}]})");
    WriteResource("StaticData/PurchaseItems.json", items);
    WriteResource("StaticData/ShopItems.json", R"([{"id":"tiered","category":"hidden","purchaseItemID":"tiered","isVisible":true}])");
    StopShop();
    StartShop();
    // The fixture's reward manager is dropped first, so that the new one can register itself as
    // the instance, which the assertion below checks.
    Hexling::Core::VuRewardManager::Dump();
    auto game = std::make_shared<Zeph::RewardManager>();
    ASSERT_EQ(Zeph::RewardManager::instance(), game);
    auto entry = std::dynamic_pointer_cast<ShopItemData>(manager->GetShopItemData("tiered"));
    ASSERT_NE(entry, nullptr);
    struct Read { int bought; std::string soft; };
    // The purchase count of the tag indexes the list 100,200: none bought gives 100, one gives
    // 200, and two run past the end and stay at the last value. Each pass ends with a purchase
    // that raises the count for the next.
    for (const Read& read : {Read{0, "100"}, Read{1, "200"}, Read{2, "200"}}) {
        const auto resolved = entry->purchaseItem();
        ASSERT_NE(resolved, nullptr) << read.bought;
        ASSERT_EQ(resolved->Rewards->size(), 2u);
        EXPECT_EQ((*resolved->Rewards)[0].Value, read.soft) << "after " << read.bought << " purchases";
        EXPECT_EQ((*resolved->Rewards)[1].Value, "1") << "a plain reward passes unchanged";
        const auto& stored = (*manager->GetPurchaseItem("tiered")->Rewards)[0];
        EXPECT_EQ(stored.Value, "indexedByTag;Tiered;100,200") << "the catalogue's reward is not changed";
        EXPECT_TRUE(stored.GetMetaData<bool>("isCustom", false));
        std::optional<VuPurchaseResult> result;
        manager->PurchaseItem(resolved, [&](auto, const VuPurchaseResult& r, double) { result = r; });
        ASSERT_TRUE(WaitFor([&] { return result.has_value() && !manager->IsPurchaseInProgress(); }));
        ASSERT_TRUE(result->isSuccessful());
    }
    EXPECT_EQ(manager->GetTimesTagHasBeenPurchased("Tiered"), 3);
    Hexling::Core::VuRewardManager::Dump();
}

} // namespace
