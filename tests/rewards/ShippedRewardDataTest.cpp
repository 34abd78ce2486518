// The reward data the game ships with, read through the asset loader as at start-up: every id
// it names exists, and every reward record in every shipped data file is one the reward
// manager grants.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/assets/VuAssetLoader.h"
#include "core/assets/VuUnityResourceAssetLoader.h"
#include "core/json/JsonCodec.h"
#include "tests/rewards/RewardsTestSupport.h"

using namespace RewardsTests;
using Zeph::RewardManager;

namespace {

// Adds the shipped pools, items and bonuses to the base fixture. The inherited gachapon pointer
// still refers to the small test pools, so checks against shipped ids go through shippedPools.
class ShippedRewardDataTest : public RewardsTest {
protected:
    void SetUp() override {
        // Comes first because it makes the manager and the bonuses that are loaded below.
        RewardsTest::SetUp();
        loader = Hexling::Unity::VuUnityResourceAssetLoader::Create();
        // Must be registered before the two LoadModule runs and before the first pool is asked
        // for, as the shipped tables are read through it.
        Hexling::Core::VuAssetLoader::AddLoaderIfNew(loader);
        shippedPools = VuGachaponSystem::Create();   // the shipped pools, read on first request
        Hexling::Core::LoadModuleContext context;
        Engine::Routine load = manager->LoadModule(context);
        // LoadModule hands back a routine that advances with each MoveNext. The empty loop runs it
        // to its end at once, and only then does the context hold the result.
        while (load.MoveNext()) {
        }
        ASSERT_TRUE(context.isSuccessful);
        // A context of its own, so the first load's success cannot stand in for the second's. A
        // failed ASSERT in SetUp keeps the test body from running.
        Hexling::Core::LoadModuleContext bonusContext;
        Engine::Routine bonusLoad = bonuses->LoadModule(bonusContext);
        while (bonusLoad.MoveNext()) {
        }
        ASSERT_TRUE(bonusContext.isSuccessful);
    }
    // Undoes this class's set-up before the base's, so that the loader is out of the registry when
    // the services go.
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
        // Reached by each category that passed above, so a known id with an amount that is not a
        // number still fails.
        if (std::isnan(reward.Quantity())) return ::testing::AssertionFailure() << "value " << reward.Value;
        return ::testing::AssertionSuccess();
    }

    // Every reward record ("Category" and "Item" side by side) under the folder, also those kept
    // as JSON text inside a value (the tuning table's reward lists), that the reward manager
    // does not grant: one line per record, "file: category".
    std::vector<std::string> UngrantedRewardRecords(const std::filesystem::path& folder) {
        // Directory order is not specified, so lines from several files may come in any order. The
        // tests compare with an empty list or with a single file, where the order is that of the
        // document.
        std::vector<std::string> refused;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            std::ifstream file(entry.path());
            std::stringstream text;
            text << file.rdbuf();
            const auto document = nlohmann::json::parse(text.str(), nullptr, false);
            const std::string name = std::filesystem::relative(entry.path(), folder).generic_string();
            // Recorded without ending the scan, so one run names all broken files.
            EXPECT_FALSE(document.is_discarded()) << name << " is not JSON";
            Walk(document, name, refused, 0);
        }
        return refused;
    }
    // Adds to refused for the node and everything below it; file is only carried along for the
    // message.
    void Walk(const nlohmann::json& node, const std::string& file, std::vector<std::string>& refused, int depth) {
        if (depth > 64) return;
        if (node.is_string()) {
            const auto& text = node.get_ref<const std::string&>();
            // Looking at the first character spares a parse for ordinary texts.
            if (!text.empty() && (text.front() == '[' || text.front() == '{')) {
                const auto inner = nlohmann::json::parse(text, nullptr, false);
                if (!inner.is_discarded()) Walk(inner, file, refused, depth + 1);
            }
            return;
        }
        // The keys are case-sensitive, so a record with "category": "boxes" is not taken for a
        // reward. contains has to come before the index, because reading a missing key from a
        // const JSON object is undefined.
        if (node.is_object() && node.contains("Category") && node["Category"].is_string() && node.contains("Item")) {
            VuReward reward;
            Hexling::Core::Json::Read(node, reward);
            // Asks only whether the manager would grant it; nothing is awarded, and the profile
            // stays as it was. Repeated records give repeated lines.
            if (!manager->CanGrant(reward)) refused.push_back(file + ": " + reward.Category);
        }
        if (node.is_object() || node.is_array()) {
            for (const auto& child : node) Walk(child, file, refused, depth + 1);
        }
    }

    std::shared_ptr<Hexling::Unity::VuUnityResourceAssetLoader> loader;
    // Used by Resolves to check the pool ids of "GachaponPull" rewards.
    std::shared_ptr<VuGachaponSystem> shippedPools;
};

}  // namespace

TEST_F(ShippedRewardDataTest, EveryShippedRewardRecordHasACategoryTheRewardManagerGrants) {
    const std::filesystem::path resources = Fixtures::ResourcesFolder();
    // The server's data lies in a folder beside the resources and is held to the same rule.
    for (const auto& folder : {resources, resources.parent_path() / "Server"}) {
        SCOPED_TRACE(folder.string());
        ASSERT_TRUE(std::filesystem::is_directory(folder));
        // Comparing with an empty list, rather than testing for emptiness, makes a failure print
        // each refused record.
        EXPECT_EQ(UngrantedRewardRecords(folder), std::vector<std::string>{});
    }

    // A planted file: a category nobody grants is found, as a record of its own and inside a value's text.
    const auto planted = env().root() / "planted";
    std::filesystem::create_directories(planted / "StaticData");
    // Four records, two of them refused: "Gachapon" stands as plain JSON and "Trinket" inside the
    // text of "value", while "GachaponPull" and "ParagonShard" are granted.
    std::ofstream(planted / "StaticData" / "Planted.json") << R"([
      {"ID": "pull", "Rewards": [{"Category": "Gachapon", "Item": "box_basic", "Value": "1"},
                                 {"Category": "GachaponPull", "Item": "box_basic", "Value": "1"}]},
      {"key": "initialItems", "value": "[{\"Category\":\"Trinket\",\"Item\":\"bell\",\"Value\":\"1\"}]"},
      {"category": "boxes", "rewards": [{"Category": "ParagonShard", "Item": "par_whiskerton", "Value": "5"}]}])";
    EXPECT_EQ(UngrantedRewardRecords(planted), (std::vector<std::string>{"StaticData/Planted.json: Gachapon", "StaticData/Planted.json: Trinket"}));
}

TEST_F(ShippedRewardDataTest, TablesLoadAndNameOnlyThingsThatExist) {
    EXPECT_EQ(manager->GetAllInventoryItemID().size(), 6u);   // with the campaign and PvP refill tickets
    EXPECT_EQ(manager->GetAmountOfWeeklyRewardSets(), 7);
    EXPECT_EQ(manager->GetAmountOfMonthlyRewardSets(), 28);
    for (const auto& id : manager->GetAllInventoryItemID()) {
        // An ASSERT, because the next line dereferences the result.
        ASSERT_TRUE(manager->GetInventoryItemDisplay(id));
        EXPECT_FALSE(manager->GetInventoryItemDisplay(id)->icon.empty()) << id;
        for (const auto& reward : manager->GetInventoryItemData(id)->rewards) EXPECT_TRUE(Resolves(reward)) << id;
    }
    // Pointers, so that both tables run through the same checks without being copied.
    for (const auto* table : {&manager->dailyLoginBonusWeekly, &manager->dailyLoginBonusMonthly}) {
        for (const auto& [day, rewards] : *table) {
            // A day with no rewards would pass the inner loop without a single check.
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
        // Only the beginning is compared, so what follows the underscore is not checked here.
        // "CombatRewardCurrency_" needs its own test, as it does not start with "Currency_".
        const bool known = modifier.rfind("Currency_", 0) == 0 || modifier.rfind("CombatRewardCurrency_", 0) == 0 ||
                           modifier.rfind("CombatCardHealth_", 0) == 0 || modifier.rfind("CombatCardAttack_", 0) == 0;
        EXPECT_TRUE(known) << modifier;
    }
}

// Runs the whole way from the item through its shipped rewards to the wallet. The base fixture set
// Soft to 0, so 250 is exactly what one pouch gave.
TEST_F(ShippedRewardDataTest, AnItemUseGrantsItsRewardsThroughTheRewardManager) {
    profile->AddInventoryItem("soft_pouch", 1, "test");
    ASSERT_TRUE(profile->UseInventoryItem("soft_pouch"));
    EXPECT_EQ(profile->SoftCurrency(), 250);
}
