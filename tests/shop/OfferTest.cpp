/*
 * Checks when the offer manager may give an offer, how long the offer lives and what uses it up.
 * Tests define offers in code, instantiate them and then ask again after moving one of three
 * separate clocks: play time for cooldowns and blocks, the expiry clock for end dates, and the
 * device clock, which should change neither. Purchases go through the real shop manager, so the
 * link from a bought item to the offer's remaining uses is covered too. The closing test reads the
 * shipped data files without the fixture.
 */
#include <set>
#include <sstream>

#include "shop/offers/VuOfferManager.h"
#include "tests/shop/ShopTestSupport.h"

namespace {

using namespace ShopTests;
using Hexling::Core::DateTime;
using Hexling::Core::TimeSpan;
using Hexling::Unity::Store::OfferRequestCascade;
using Hexling::Unity::Store::ShopVariantOfferData;
using Hexling::Unity::Store::VuOfferManager;

class Offers : public ShopTest {
protected:
    void SetUp() override {
        ProfileTest::tuningOverrides = {{"playerFacingShopCategories", R"(["currency"])"}};
        ShopTest::SetUp();
        // The first three entries are in the player-facing category. The other two sit elsewhere,
        // so an offer for them is hidden unless its payload forces it, and "welcome" also names a
        // purchase item that ends the forcing once owned.
        WriteResource("StaticData/ShopItems.json", R"([
          {"id":"gems_small","category":"currency","purchaseItemID":"gems_small","isConsumable":true,"isVisible":true},
          {"id":"gift","category":"currency","purchaseItemID":"free_gift","isConsumable":true,"isVisible":true},
          {"id":"pass","category":"currency","purchaseItemID":"daily_pass","isConsumable":true,"isVisible":true},
          {"id":"secret","category":"elsewhere","purchaseItemID":"gacha_basic_1","isConsumable":true,"isVisible":true},
          {"id":"welcome","category":"elsewhere","purchaseItemID":"gacha_basic_1","isConsumable":true,"isVisible":true,
           "excludedPurchaseItems":["free_gift"]}])");
        StopShop();
        StartShop();
        offers = std::make_shared<VuOfferManager>();
        VuOfferManager::Adopt(offers);
        // With the path cleared before LoadModule, the definitions come from the tests and not
        // from an offers file.
        offers->offersAssetPath.clear();
        // Play time is read from the fixture's field, so it stands still until a test moves it.
        offers->playTimeNow = [this] { return playTime; };
        RunToEnd([&](auto& c) { return offers->LoadModule(c); });
    }
    void TearDown() override {
        VuOfferManager::Dump();
        offers.reset();
        ShopTest::TearDown();
    }
    // Defines an offer with one use per grant. The edit callback runs before the definition is
    // added, so the manager receives the finished record.
    std::shared_ptr<ShopVariantOfferData> Define(const std::string& id, const std::string& item, std::function<void(ShopVariantOfferData&)> edit = {}) {
        auto offer = std::make_shared<ShopVariantOfferData>();
        offer->id = id;
        offer->shopItemID = item;
        offer->totalUsesPerOffer = 1;
        if (edit) edit(*offer);
        offers->AddDefinition(offer);
        return offer;
    }
    std::shared_ptr<VuOfferManager> offers;
    // A tick is 100 nanoseconds, so this is 1,000 seconds of play time.
    DateTime playTime = DateTime(1000 * 10'000'000LL);
};

// The same file is read twice under different type names. The known type fills shopItemID; the
// unknown one leaves it empty but still yields the record with its id and totalUsesPerOffer.
TEST_F(Offers, AnUnknownRecordTypeIsLoggedAndItsOffersKeepOnlyThePlainFields) {
    WriteResource("StaticData/TypedOffers.json", R"([{"id":"typed","shopItemID":"gift","totalUsesPerOffer":2}])");
    struct Case { const char* type; std::string shopItem; bool logged; };
    for (const Case& c : {Case{VuOfferManager::SHOP_VARIANT_OFFER_TYPE, "gift", false}, Case{"Elsewhere.OtherOfferData", "", true}}) {
        // Path and type have to be set before LoadModule reads them, so each case gets a new
        // manager.
        VuOfferManager::Dump();
        offers = std::make_shared<VuOfferManager>();
        VuOfferManager::Adopt(offers);
        offers->offersAssetPath = "StaticData/TypedOffers";
        offers->offersScriptType = c.type;
        // Clearing the log keeps a message from an earlier case out of this one's check.
        logged->Clear();
        RunToEnd([&](auto& cx) { return offers->LoadModule(cx); });
        const auto definition = offers->GetOfferDefinition("typed");
        ASSERT_NE(definition, nullptr) << c.type;
        EXPECT_EQ(definition->shopItemID, c.shopItem) << c.type;
        EXPECT_EQ(definition->totalUsesPerOffer, 2) << c.type;
        EXPECT_EQ(Logged("Unable to find or use the type"), c.logged) << c.type;
    }
}

// Giving the first offer starts a two-hour block on the others. The second offer has no limit of
// its own in the way, so each refusal here comes from that block.
TEST_F(Offers, AGlobalBlockHoldsOtherOffersForItsPlayTimeUnlessThePayloadIgnoresIt) {
    auto first = Define("a", "gems_small", [](auto& o) { o.blockAdditionalOffersForTime = TimeSpan::FromHours(2); });
    auto second = Define("b", "gift");
    ASSERT_TRUE(offers->InstantiateOffer(first, "test", nlohmann::json::object()));
    EXPECT_FALSE(offers->CanUseOfferIncludingFilters(second.get(), nlohmann::json::object()));
    EXPECT_TRUE(offers->CanUseOfferIncludingFilters(second.get(), {{"ignoreGlobalOfferCooldown", true}}));
    AdvanceWallClock(3 * 3600);
    EXPECT_FALSE(offers->CanUseOfferIncludingFilters(second.get(), nlohmann::json::object())) << "the device clock does not move play time";
    // Exactly two hours later the block is over: the end moment itself no longer counts as
    // blocked.
    playTime = playTime + TimeSpan::FromHours(2);
    EXPECT_TRUE(offers->CanUseOfferIncludingFilters(second.get(), nlohmann::json::object()));
}

// Adding four million days to a current date would pass the year 9999, the end of the DateTime
// range. Both the global block and the expiry stop at MaxValue instead of overflowing.
TEST_F(Offers, SpansFromDataThatRunPastTheLastDateStopThere) {
    auto endless = Define("endless", "gems_small", [](auto& o) {
        o.blockAdditionalOffersForTime = TimeSpan::FromDays(4'000'000);   // about eleven thousand years
        o.expirationRelative = TimeSpan::FromDays(4'000'000);
    });
    const auto state = offers->InstantiateOffer(endless, "test", nlohmann::json::object());
    ASSERT_TRUE(state);
    EXPECT_EQ(offers->noMoreOffersUntilDate, DateTime::MaxValue());
    ASSERT_TRUE(state->expireTime());
    EXPECT_EQ(state->expireTime()->Ticks(), DateTime::MaxValue().Ticks());
}

TEST_F(Offers, CooldownsRefreshAndVisibilityDecideWhetherAnOfferCanBeGiven) {
    // The offer is refreshable, so having been given already does not block it and the cooldown
    // alone decides.
    auto cooled = Define("cool", "gift", [](auto& o) { o.cooldown = TimeSpan::FromDays(1); o.isRefreshable = true; });
    auto hidden = Define("hidden", "secret");
    auto plain = Define("plain", "pass");
    ASSERT_TRUE(offers->InstantiateOffer(cooled, "test", nlohmann::json::object()));
    // Each ignore flag in a payload lifts one rule: the same offer is refused with an empty
    // payload and accepted with the matching flag.
    struct Case { const char* name; std::shared_ptr<ShopVariantOfferData> offer; nlohmann::json payload; bool usable; };
    const std::vector<Case> cases = {
        {"within its cooldown", cooled, nlohmann::json::object(), false},
        {"cooldown ignored", cooled, {{"ignoreSpecificOfferCooldown", true}}, true},
        {"item outside the player-facing categories", hidden, nlohmann::json::object(), false},
        {"visibility ignored", hidden, {{"ignoreShopItemVisibility", true}}, true},
        {"plain", plain, nlohmann::json::object(), true},
    };
    for (const auto& c : cases) EXPECT_EQ(offers->CanUseOfferIncludingFilters(c.offer.get(), c.payload), c.usable) << c.name;
    // This comes after the table, since giving the plain offer makes its "usable" case false.
    ASSERT_TRUE(offers->InstantiateOffer(plain, "test", nlohmann::json::object()));
    EXPECT_FALSE(offers->CanUseOfferIncludingFilters(plain.get(), nlohmann::json::object())) << "not refreshable while given";
    playTime = playTime + TimeSpan::FromDays(1);
    EXPECT_TRUE(offers->CanUseOfferIncludingFilters(cooled.get(), nlohmann::json::object()));
}

// Forcing shows an item outside the player-facing categories, but only while the player owns none
// of the entry's excluded purchase items. Buying the gift, whose purchase item is free_gift, ends
// it for "welcome".
TEST_F(Offers, ForcedVisibilityEndsOnceAnExcludedItemIsOwned) {
    auto welcome = Define("welcome", "welcome");
    const nlohmann::json forced = {{"ignoreShopItemVisibility", true}};
    EXPECT_FALSE(welcome->IsVisibleInPlayerFacingShop());
    // Being forced is separate from being visible: the item is still not in the player-facing
    // shop, yet the forced payload makes it usable.
    EXPECT_TRUE(welcome->IsVisiblityForced(forced));
    EXPECT_TRUE(welcome->IsShopItemUsable(forced));
    EXPECT_FALSE(welcome->IsShopItemUsable(nlohmann::json::object()));
    EXPECT_TRUE(offers->CanUseOfferIncludingFilters(welcome.get(), forced));

    auto gift = manager->GetShopItemData("gift");
    Hexling::Core::Store::VuPurchaseInit init(gift->purchaseItem(), 1, "shop", "test", gift);
    std::optional<VuPurchaseResult> result;
    manager->PurchaseItem(init, [&](const auto&, const VuPurchaseResult& r) { result = r; });
    // The free purchase reports its result before PurchaseItem returns, so no waiting is needed.
    ASSERT_TRUE(result);
    EXPECT_FALSE(welcome->IsVisiblityForced(forced)) << "the excluded gift is owned now";
    EXPECT_FALSE(offers->CanUseOfferIncludingFilters(welcome.get(), forced));

    // An offer whose shop item does not exist counts as sold out, and forcing visibility cannot
    // make it usable.
    auto unknown = Define("unknown", "no_such_item");
    EXPECT_TRUE(unknown->IsShopItemSoldOut());
    EXPECT_FALSE(unknown->IsShopItemUsable(forced));
    // One recorded use is enough to finish an offer marked for a single use.
    auto once = Define("once", "gift", [](auto& o) { o.canOnlyBeUsedOnce = true; });
    EXPECT_FALSE(once->IsOfferExpiredOrConsumed(*offers));
    offers->IncrementNumberTimesOfferConsumedOrChosen(*once);
    EXPECT_TRUE(once->IsOfferExpiredOrConsumed(*offers));
}

// An instance starts with the uses per offer, cut down to what the lifetime limit leaves. The
// purchases are made at the shop manager, and buying the offer's shop item is what takes a use.
TEST_F(Offers, UsesFollowTheLifetimeLimitAndPurchasesConsumeThem) {
    auto offer = Define("pack", "gift", [](auto& o) { o.totalUsesPerOffer = 2; o.totalUsesOverLifeTime = 5; o.isRefreshable = true; });
    auto state = offers->InstantiateOffer(offer, "test", nlohmann::json::object());
    ASSERT_TRUE(state);
    EXPECT_EQ(state->usesRemaining, 2);
    auto item = manager->GetShopItemData("gift");
    Hexling::Core::Store::VuPurchaseInit init(item->purchaseItem(), 1, "shop", "offer", item);
    std::optional<VuPurchaseResult> result;
    manager->PurchaseItem(init, [&](const auto&, const VuPurchaseResult& r) { result = r; });
    EXPECT_EQ(offers->FindOfferState("pack")->usesRemaining, 1);
    manager->PurchaseItem(init, [&](const auto&, const VuPurchaseResult& r) { result = r; });
    // Two purchases take the uses from 2 to 1 and then to none, at which point the state is
    // removed while the lifetime count stays.
    EXPECT_EQ(offers->FindOfferState("pack"), nullptr) << "the last use removes it";
    EXPECT_EQ(offers->CountNumberTimesOfferConsumedOrChosen(*offer), 2);
    // Two more recorded uses bring the count from 2 to 4, so the next instance gets the smaller of
    // 2 and 5 minus 4.
    for (int i = 0; i < 2; ++i) offers->IncrementNumberTimesOfferConsumedOrChosen(*offer);
    EXPECT_EQ(offers->InstantiateOffer(offer, "test", nlohmann::json::object())->usesRemaining, 1) << "5 over the lifetime, 4 used";
}

TEST_F(Offers, ExpiryIsSavedAsInvariantTextAndFollowsServerTime) {
    DateTime server = DateTime::Now();
    // Expiry reads this clock, so a player who moves the device clock neither loses nor extends an
    // offer.
    offers->expiryNow = [&server] { return server; };
    auto offer = Define("timed", "gift", [](auto& o) { o.expirationRelative = TimeSpan::FromHours(24); });
    ASSERT_TRUE(offers->InstantiateOffer(offer, "test", nlohmann::json::object()));
    AdvanceWallClock(48 * 3600);
    EXPECT_EQ(offers->GetActiveOfferStates().size(), 1u) << "the device clock does not expire it";
    auto database = std::make_shared<Hexling::Core::Serialization::VuSaveDatabase>();
    Hexling::Core::Serialization::VuSavingContext saving(database);
    offers->Save(saving);
    // The save entry holds the offers as JSON text inside a string, so it is parsed a second time
    // here.
    const auto saved = nlohmann::json::parse(database->Entries()["persistentOffers"].get<std::string>());
    EXPECT_EQ(saved[0]["expirationString"], server.AddHours(24).ToString());
    // One hour past the 24-hour limit the offer is no longer listed as active, and loading the
    // earlier save does not bring it back.
    server = server.AddHours(25);
    EXPECT_TRUE(offers->GetActiveOfferStates().empty());
    Hexling::Core::Serialization::VuLoadingContext loading(database);
    offers->Load(loading);
    EXPECT_TRUE(offers->persistentOfferStates().empty()) << "an expired offer is dropped at load";
}

// Offer a is given first, c ten seconds of play time later, and b not at all. The first usable in
// list order is a, the least recent is b because it has no earlier use, and the most recent is c.
TEST_F(Offers, ACascadePicksByItsBehaviour) {
    auto a = Define("a", "gems_small", [](auto& o) { o.isRefreshable = true; });
    auto b = Define("b", "gift", [](auto& o) { o.isRefreshable = true; });
    auto c = Define("c", "pass", [](auto& o) { o.isRefreshable = true; });
    offers->InstantiateOffer(a, "t", nlohmann::json::object());
    // Without this step a and c would share one time stamp and the most recent could not be told
    // apart.
    playTime = playTime + TimeSpan::FromSeconds(10);
    offers->InstantiateOffer(c, "t", nlohmann::json::object());
    OfferRequestCascade cascade;
    cascade.offers = {"a", "b", "c"};
    struct Case { OfferRequestCascade::CascadeBehaviour behaviour; std::string picked; };
    for (const Case& k : {Case{OfferRequestCascade::CascadeBehaviour::firstUsable, "a"}, Case{OfferRequestCascade::CascadeBehaviour::leastRecentUsable, "b"},
                          Case{OfferRequestCascade::CascadeBehaviour::mostRecentUsable, "c"}}) {
        cascade.cascadeBehaviour = k.behaviour;
        auto picked = offers->PickOfferFromCascade(cascade);
        ASSERT_TRUE(picked);
        EXPECT_EQ(picked->id, k.picked);
    }
    // A minimum version far above the running one rules the whole cascade out, even though its
    // offers are usable.
    cascade.minimumVersion = "999.0.0";
    EXPECT_EQ(offers->PickOfferFromCascade(cascade), nullptr);
}

} // namespace

namespace {

TEST(ShopData, TheShippedOffersReadAndNameShippedShopItems) {
    // This test has no fixture to install the serializer that the JSON bridge uses, so it does so
    // itself.
    Hexling::Core::VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();
    std::ifstream offersFile(Fixtures::ResourcesFolder() + "/StaticData/Offers.json");
    std::stringstream text;
    text << offersFile.rdbuf();
    const auto offers = Hexling::Core::Serialization::VuJsonBridge::Deserialize<std::vector<std::shared_ptr<Hexling::Unity::Store::ShopVariantOfferData>>>(text.str());
    ASSERT_EQ(offers.size(), 2u);
    EXPECT_EQ(offers[0]->expirationRelative.Value().Ticks(), Hexling::Core::TimeSpan::FromDays(1).Ticks());
    EXPECT_EQ(offers[0]->blockAdditionalOffersForTime.Value().Ticks(), Hexling::Core::TimeSpan::FromHours(2).Ticks());
    std::ifstream itemsFile(Fixtures::ResourcesFolder() + "/StaticData/ShopItems.json");
    std::set<std::string> ids;
    // Collecting the ids in a set lets every offer and promotional slot be checked against the
    // shipped items, which catches a renamed or removed entry.
    for (const auto& item : nlohmann::json::parse(itemsFile)) ids.insert(item["id"].get<std::string>());
    for (const auto& offer : offers) {
        EXPECT_TRUE(ids.count(offer->shopItemID)) << *offer->id;
        for (const auto& [slot, item] : offer->promotionalShopItems) EXPECT_TRUE(ids.count(item)) << slot;
    }
}

} // namespace
