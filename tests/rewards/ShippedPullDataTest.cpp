// The gachapon pulls the game ships with, pulled under the rules a real pull uses (no card twice
// in one pull, recent pulls made rarer by the shipped "recentlyPulledModifiers"): every pull any
// shipped data grants gives its full count, and every box holds the rarities its name and odds
// promise, each card collection holding exactly the cards of its rarity.
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include "core/assets/VuAssetLoader.h"
#include "core/assets/VuUnityResourceAssetLoader.h"
#include "core/json/JsonCodec.h"
#include "core/math/Randomizers.h"
#include "tests/rewards/RewardsTestSupport.h"

using namespace RewardsTests;
using Zeph::RewardManager;

namespace {

class ShippedPullData : public RewardsTest {
protected:
    ShippedPullData() { tuningOverrides.clear(); }   // the shipped repeat reduction, as a player meets it

    void SetUp() override {
        RewardsTest::SetUp();
        loader = Hexling::Unity::VuUnityResourceAssetLoader::Create();
        Hexling::Core::VuAssetLoader::AddLoaderIfNew(loader);
        gachapon = VuGachaponSystem::Create();   // the shipped pools, read on first request
        Hexling::Core::Serialization::VuLoadingContext empty;
        gachapon->Load(empty);
        gachapon->randomizer = std::make_shared<Hexling::Core::Math::VuSystemRandomizer>(20261229u);
    }
    void TearDown() override {
        loader->Dispose();
        loader.reset();
        Hexling::Core::VuAssetLoader::ClearRegistriesForTests();
        RewardsTest::TearDown();
    }

    static nlohmann::json ReadJson(const std::filesystem::path& path) {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return nlohmann::json::parse(text.str(), nullptr, false);
    }

    // Every "GachaponPull" record of the shipped data (client and server), also those kept as
    // JSON text inside a value, once per pool and count: "pool xN" -> the record.
    std::map<std::string, VuReward> ShippedPulls() {
        std::map<std::string, VuReward> pulls;
        const std::filesystem::path resources = Fixtures::ResourcesFolder();
        for (const auto& folder : {resources, resources.parent_path() / "Server"})
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
                if (entry.is_regular_file() && entry.path().extension() == ".json") Walk(ReadJson(entry.path()), pulls, 0);
        return pulls;
    }
    void Walk(const nlohmann::json& node, std::map<std::string, VuReward>& pulls, int depth) {
        if (depth > 64 || node.is_discarded()) return;
        if (node.is_string()) {
            const auto& text = node.get_ref<const std::string&>();
            if (!text.empty() && (text.front() == '[' || text.front() == '{')) Walk(nlohmann::json::parse(text, nullptr, false), pulls, depth + 1);
            return;
        }
        if (node.is_object() && node.value("Category", nlohmann::json()).is_string() && node["Category"] == "GachaponPull") {
            VuReward reward;
            Hexling::Core::Json::Read(node, reward);
            pulls.emplace(reward.Item + " x" + reward.Value, reward);
        }
        if (node.is_object() || node.is_array())
            for (const auto& child : node) Walk(child, pulls, depth + 1);
    }

    std::shared_ptr<Hexling::Unity::VuUnityResourceAssetLoader> loader;
};

}  // namespace

TEST_F(ShippedPullData, EveryShippedPullGivesItsFullCountUnderTheRealPullRules) {
    const auto pulls = ShippedPulls();
    // The shop's single and ten boxes and the premium box, the login calendars' and items' threes.
    for (const char* expected : {"box_basic x1", "box_basic x10", "box_premium x1", "box_basic x3", "box_premium x3"})
        EXPECT_TRUE(pulls.count(expected)) << expected;
    for (const auto& [name, reward] : pulls) {
        SCOPED_TRACE(name);
        const double count = reward.Quantity();
        ASSERT_GE(count, 1);
        // Twenty pulls in a row, each drawn under the history the ones before it left.
        for (int round = 0; round < 20; ++round) {
            manager->gachaponPullTally = {};
            manager->Award(reward);
            ASSERT_TRUE(manager->lastGachaponPull) << "round " << round;
            ASSERT_EQ(manager->lastGachaponPull->size(), static_cast<std::size_t>(count)) << "round " << round;
            EXPECT_DOUBLE_EQ(manager->gachaponPullTally.shortfall(), 0.0);
            std::set<std::string> cards;
            for (const auto& pulled : *manager->lastGachaponPull) {
                if (pulled.Category == "Card") {
                    EXPECT_TRUE(cards.insert(pulled.Item).second) << pulled.Item << " twice in one pull";
                }
            }
        }
    }
}

TEST_F(ShippedPullData, EveryBoxHoldsTheRaritiesItsOddsShowAndEachCollectionItsRarity) {
    static const char* kRarities[] = {"none", "common", "uncommon", "rare", "epic", "legendary"};
    // Every card a player can own, by rarity, as the catalogue has them.
    std::map<std::string, std::set<std::string>> ownable;
    for (const auto& id : catalogue->cardIDs()) {
        const auto card = catalogue->GetCardData(id);
        if (!card || card->fusionLevel != 1 || card->isHidden || !card->isPlayerUsable) continue;
        ownable[kRarities[static_cast<int>(card->rarity)]].insert(card->id);
    }
    ASSERT_EQ(ownable.size(), 5u);

    const auto collections = ReadJson(std::filesystem::path(Fixtures::ResourcesFolder()) / "StaticData" / "GachaponCollections.json");
    ASSERT_TRUE(collections.is_array());
    std::set<std::string> cardCollections;
    for (const auto& collection : collections) {
        const std::string id = collection.at("collectionID");
        const auto cut = id.rfind("_cards");
        if (cut == std::string::npos) continue;
        cardCollections.insert(id);
        std::set<std::string> held;
        for (const auto& entry : collection.at("entries"))
            for (const auto& reward : entry.at("rewards")) held.insert(reward.at("Item").get<std::string>());
        EXPECT_EQ(held, ownable[id.substr(0, cut)]) << id << " holds exactly the ownable cards of its rarity";
    }
    EXPECT_EQ(cardCollections.size(), 5u);

    // The boxes: the rarities the odds list are those of the box's card collections, at the
    // collections' shares; the premium box never gives a common card.
    struct Box {
        const char* pool;
        std::map<std::string, double> shares;
    } boxes[] = {{"box_basic", {{"common", 0.60}, {"uncommon", 0.27}, {"rare", 0.10}, {"epic", 0.03}}},
                 {"box_premium", {{"rare", 0.60}, {"epic", 0.30}, {"legendary", 0.10}}},
                 {"box_quest", {{"common", 0.75}, {"uncommon", 0.25}}}};
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.pool);
        const auto pool = gachapon->GetGachaponPool(HashedString(box.pool));
        ASSERT_TRUE(pool);
        EXPECT_TRUE(pool->metadata.contains("OddsVisibility"));
        EXPECT_TRUE(pool->metadata.contains("BoxSprite"));
        const auto options = gachapon->PredictGachaponOptions(pool, std::numeric_limits<double>::max(), RewardManager::ConstructNextPullRules(pool));
        double total = 0;
        std::map<std::string, double> shares;
        for (const auto& option : options) {
            total += option.randomWeight;
            for (const auto& reward : option.GetRewards()) {
                auto card = catalogue->GetCardData(reward.Item);
                ASSERT_TRUE(card) << reward.Item;
                shares[kRarities[static_cast<int>(card->rarity)]] += option.randomWeight;
            }
        }
        ASSERT_GT(total, 0);
        ASSERT_EQ(shares.size(), box.shares.size());
        for (const auto& [rarity, share] : box.shares) EXPECT_NEAR(shares[rarity] / total, share, 1e-9) << rarity;
    }
}

// A box that cannot fill its pull stops short and the tally says by how much: the price taker's cue.
TEST_F(ShippedPullData, APullItsBoxCannotFillIsTalliedShort) {
    gachapon->SetData({Pool("small", {"smallC"})},
                      {Collection("smallC", {Reward("Card", "kit01", "1"), Reward("Card", "kit02", "1"), Reward("Card", "pir01", "1")})});
    manager->gachaponPullTally = {};
    manager->Award(Reward("GachaponPull", "small", "10"));
    ASSERT_TRUE(manager->lastGachaponPull);
    EXPECT_EQ(manager->lastGachaponPull->size(), 3u) << "no card twice in one pull";
    EXPECT_DOUBLE_EQ(manager->gachaponPullTally.requested, 10);
    EXPECT_DOUBLE_EQ(manager->gachaponPullTally.spent, 3);
    EXPECT_TRUE(Logged("gave 3 of a pull of 10"));
    manager->Award(Reward("GachaponPull", "no_such_box", "2"));
    EXPECT_DOUBLE_EQ(manager->gachaponPullTally.shortfall(), 9) << "an unknown box gives nothing of its pull";
}
