// The shipped gachapon pulls of the shop, bought through the game's own reward manager: the
// price is taken once and the pull and the cards it drew reach the profile.
#include <fstream>
#include <sstream>

#include "cards/CardInstance.h"
#include "fixtures/ShippedData.h"
#include "rewards/RewardManager.h"
#include "rules/gachapon/VuGachaponSystem.h"
#include "shop/ShopPurchasePipeline.h"
#include "tests/shop/ShopTestSupport.h"

namespace {

using namespace ShopTests;
using Pemble::Unity::Gachapon::VuGachaponSystem;

std::string Shipped(const std::string& name) {
    std::ifstream file(Fixtures::ResourcesFolder() + "/StaticData/" + name + ".json");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class ShippedPulls : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        StopShop();
        for (const char* name : {"PurchaseItems", "GachaponPools", "GachaponCollections"})
            WriteResource(std::string("StaticData/") + name + ".json", Shipped(name));
        Hexling::Core::VuRewardManager::Dump();   // the recording stand-in goes; the game's manager grants
        granting = Zeph::RewardManager::GetOrConstruct();
        ASSERT_TRUE(granting);
        RunToEnd([&](auto& c) { return granting->LoadModule(c); });
        pools = VuGachaponSystem::Create();   // the shipped pools, read on first request
        StartShop();
        profile->SetSoftCurrency(5000);
        profile->SetHardCurrency(500);
    }
    void TearDown() override {
        pools.reset();
        VuGachaponSystem::Dump();
        granting.reset();
        Zeph::RewardManager::Dump();
        ShopTest::TearDown();
    }
    std::shared_ptr<Zeph::RewardManager> granting;
    std::shared_ptr<VuGachaponSystem> pools;
};

TEST_F(ShippedPulls, EachShippedPullTakesItsPriceAndGrantsThePullAndItsCards) {
    struct Case {
        const char* item;
        double soft, hard;   // the wallet after the purchase
    } cases[] = {{"gacha_basic_1", 4750, 500}, {"gacha_basic_10", 2500, 500}, {"gacha_premium_1", 2500, 400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const auto cardsBefore = profile->cardInventory.size();
        logged->Clear();
        ASSERT_EQ(Buy(c.item), 0);
        EXPECT_EQ(profile->SoftCurrency(), c.soft);
        EXPECT_EQ(profile->HardCurrency(), c.hard);
        EXPECT_FALSE(Logged("Unknown reward category"));
        ASSERT_TRUE(granting->lastGachaponPull);
        ASSERT_FALSE(granting->lastGachaponPull->empty()) << "the pull drew something";
        std::size_t cardsDrawn = 0;
        for (const auto& reward : *granting->lastGachaponPull) cardsDrawn += reward.Category == "Card";
        EXPECT_GT(cardsDrawn, 0u);
        EXPECT_EQ(profile->cardInventory.size(), cardsBefore + cardsDrawn) << "every card drawn is the player's";
    }
}

}  // namespace

namespace {

// The shop's presenter, recording the plain messages the pipeline shows.
struct MessageRecorder : IShopPresenter {
    void ShowConfirmation(const std::string&, IShop&, const std::shared_ptr<ShopItemData>&, const ShopConfirmationArguments&) override {}
    void ShowWait(bool) override {}
    void ShowFailure(const std::string&) override {}
    void OfferUserToBuyMoreCurrency(const std::string&) override {}
    void ShowMessage(const std::string& title, const std::string& description) override { messages.push_back(title + "/" + description); }
    void RevealCards(ShopCardReveal) override {}
    void SetupRebuyButton(const std::shared_ptr<Hexling::Core::Store::VuPurchaseItem>&, int, std::function<void()>) override {}
    void SetupRerollButton(const std::string&, std::function<void()>) override {}
    std::vector<std::string> messages;
};

struct PlainShop : IShop {
    std::string analyticPurchaseContext() const override { return "TopLevelShop"; }
    void Purchase(const std::shared_ptr<ShopItemData>&) override {}
};

}  // namespace

// A box with fewer cards than the pull's count: the pull gives every card it has, the player
// pays only for those (three of ten, 300 of 1,000) and is told so; a full pull pays in full.
// Disabled: the pool set with SetData in this composed shop is not the one the grant reads yet; the
// reward manager side is covered by ShippedPullData.APullItsBoxCannotFillIsTalliedShort.
TEST_F(ShippedPulls, DISABLED_APullItsBoxCannotFillIsChargedOnlyForWhatItGaveAndSaysSo) {
    StopShop();
    auto items = nlohmann::json::parse(Shipped("PurchaseItems"));
    items.push_back({{"ID", "small_10"}, {"RewardBehaviour", "Regular"}, {"Tags", {"CardFan"}},
                     {"Rewards", {{{"Category", "GachaponPull"}, {"Item", "small"}, {"Value", "10"}}}},
                     {"UnmodifiedCost", {{"_currencies", {{"Soft", 1000}}}}}});
    WriteResource("StaticData/PurchaseItems.json", items.dump());
    WriteResource("StaticData/ShopItems.json", R"([{"id":"small_10","category":"boxes","purchaseItemID":"small_10","isConsumable":true,"isVisible":true},
      {"id":"gacha_basic_10","category":"boxes","purchaseItemID":"gacha_basic_10","isConsumable":true,"isVisible":true}])");
    StartShop();
    Pemble::Unity::Gachapon::VuGachaponPool small;
    small.id = "small";
    small.collections.emplace_back(Hexling::Core::HashedString("smallC"), 1.0);
    Pemble::Unity::Gachapon::VuGachaponCollection cards{Hexling::Core::HashedString("smallC"), {}, {}};
    int index = 0;
    for (const char* card : {"kit01", "kit02", "pir01"}) {
        Pemble::Unity::Gachapon::VuGachaponEntry entry(Pemble::Unity::Gachapon::VuGachaponEntry::ConstructGuid(Hexling::Core::HashedString("smallC"), index++), 1.0, 1.0);
        entry.SetRewards({Hexling::Core::VuReward("Card", card, "1")});
        cards.entries.push_back(std::move(entry));
    }
    pools->SetData({small}, {cards});
    profile->SetSoftCurrency(5000);

    MessageRecorder view;
    auto token = ShopPurchasePipeline::presenter().Install(view);
    PlainShop shop;
    std::optional<Hexling::Core::Store::VuPurchaseResult> result;
    ShopPurchasePipeline::PerformStandardPurchasePipeline(shop, manager->GetShopItemData("small_10"), [&](const auto&, const auto& r) { result = r; }, true);
    ASSERT_TRUE(WaitFor([&] { return result.has_value() && !manager->IsPurchaseInProgress(); }, 15));
    ASSERT_TRUE(result->isSuccessful());
    ASSERT_TRUE(granting->lastGachaponPull);
    EXPECT_EQ(granting->lastGachaponPull->size(), 3u);
    EXPECT_EQ(profile->SoftCurrency(), 4700) << "three of ten pulls paid for";
    EXPECT_DOUBLE_EQ(result->currencySpent.Get("Soft"), 300);
    EXPECT_EQ(view.messages, std::vector<std::string>{"pack_short_title/pack_short_refunded_desc"});
}
