// The shipped gachapon pulls of the shop, bought through the game's own reward manager: the
// price is taken once and the pull and the cards it drew reach the profile.
#include <fstream>
#include <sstream>

#include "cards/CardInstance.h"
#include "fixtures/ShippedData.h"
#include "rewards/RewardManager.h"
#include "rules/gachapon/VuGachaponSystem.h"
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
