// The reward data the game ships with, read through the asset loader as at start-up: every id
// it names exists.
#include "core/assets/VuAssetLoader.h"
#include "core/assets/VuUnityResourceAssetLoader.h"
#include "core/json/JsonCodec.h"
#include "tests/rewards/RewardsTestSupport.h"

using namespace RewardsTests;
using Zeph::RewardManager;

namespace {

class ShippedRewardDataTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        loader = Hexling::Unity::VuUnityResourceAssetLoader::Create();
        Hexling::Core::VuAssetLoader::AddLoaderIfNew(loader);
        shippedPools = VuGachaponSystem::Create();   // the shipped pools, read on first request
        Hexling::Core::LoadModuleContext context;
        Engine::Routine load = manager->LoadModule(context);
        while (load.MoveNext()) {
        }
        ASSERT_TRUE(context.isSuccessful);
        Hexling::Core::LoadModuleContext bonusContext;
        Engine::Routine bonusLoad = bonuses->LoadModule(bonusContext);
        while (bonusLoad.MoveNext()) {
        }
        ASSERT_TRUE(bonusContext.isSuccessful);
    }
    void TearDown() override {
        loader->Dispose();
        loader.reset();
        Hexling::Core::VuAssetLoader::ClearRegistriesForTests();
        RewardsTest::TearDown();
    }

    // Whether a shipped reward names things that exist.
    ::testing::AssertionResult Resolves(const VuReward& reward) {
        const std::string& c = reward.Category;
        if (c == "Currency") {
            if (!Hexling::Core::Json::EnumFromName<Zeph::CurrencyType>(reward.Item)) return ::testing::AssertionFailure() << "currency " << reward.Item;
        } else if (c == "GachaponPull") {
            if (!shippedPools->GetGachaponPool(HashedString(reward.Item))) return ::testing::AssertionFailure() << "pool " << reward.Item;
        } else if (c == "InventoryItem") {
            if (!manager->GetInventoryItemData(reward.Item)) return ::testing::AssertionFailure() << "item " << reward.Item;
        } else if (c == "Bonus") {
            if (!bonuses->GetBonusData(HashedString(reward.Item))) return ::testing::AssertionFailure() << "bonus " << reward.Item;
        } else if (c == "Card") {
            if (!catalogue->GetCardData(reward.Item)) return ::testing::AssertionFailure() << "card " << reward.Item;
        } else if (c != "EnergyRefill" && c != "PVPEnergyRefill") {
            return ::testing::AssertionFailure() << "category " << c;
        }
        if (std::isnan(reward.Quantity())) return ::testing::AssertionFailure() << "value " << reward.Value;
        return ::testing::AssertionSuccess();
    }

    std::shared_ptr<Hexling::Unity::VuUnityResourceAssetLoader> loader;
    std::shared_ptr<VuGachaponSystem> shippedPools;
};

}  // namespace

TEST_F(ShippedRewardDataTest, TablesLoadAndNameOnlyThingsThatExist) {
    EXPECT_EQ(manager->GetAllInventoryItemID().size(), 6u);   // with the campaign and PvP refill tickets
    EXPECT_EQ(manager->GetAmountOfWeeklyRewardSets(), 7);
    EXPECT_EQ(manager->GetAmountOfMonthlyRewardSets(), 28);
    for (const auto& id : manager->GetAllInventoryItemID()) {
        ASSERT_TRUE(manager->GetInventoryItemDisplay(id));
        EXPECT_FALSE(manager->GetInventoryItemDisplay(id)->icon.empty()) << id;
        for (const auto& reward : manager->GetInventoryItemData(id)->rewards) EXPECT_TRUE(Resolves(reward)) << id;
    }
    for (const auto* table : {&manager->dailyLoginBonusWeekly, &manager->dailyLoginBonusMonthly}) {
        for (const auto& [day, rewards] : *table) {
            EXPECT_FALSE(rewards.empty()) << day;
            for (const auto& reward : rewards) EXPECT_TRUE(Resolves(reward)) << day;
        }
    }
}

TEST_F(ShippedRewardDataTest, EveryShippedBonusCanRunAndFeedsAKnownModifier) {
    EXPECT_EQ(bonuses->GetAllBonusData().size(), 6u);
    for (const auto& definition : bonuses->GetAllBonusData()) {
        const std::string& id = definition->id;
        EXPECT_NE(definition->validityType(), Zeph::BonusValidityType::invalid) << id;
        const std::string& modifier = definition->modifierID;
        const bool known = modifier.rfind("Currency_", 0) == 0 || modifier.rfind("CombatRewardCurrency_", 0) == 0 ||
                           modifier.rfind("CombatCardHealth_", 0) == 0 || modifier.rfind("CombatCardAttack_", 0) == 0;
        EXPECT_TRUE(known) << modifier;
    }
}

TEST_F(ShippedRewardDataTest, AnItemUseGrantsItsRewardsThroughTheRewardManager) {
    profile->AddInventoryItem("soft_pouch", 1, "test");
    ASSERT_TRUE(profile->UseInventoryItem("soft_pouch"));
    EXPECT_EQ(profile->SoftCurrency(), 250);
}
