// A quest that grants gachapon pulls records what every pull gave, for its subquests as for
// its own rewards.
#include "tests/campaign/CampaignTestSupport.h"

#include "core/loader/VuSingletonUtility.h"
#include "rules/gachapon/VuGachaponSystem.h"

namespace CampaignTests {
namespace {

using Hexling::Core::HashedString;
using Pemble::Unity::Gachapon::VuGachaponCollection;
using Pemble::Unity::Gachapon::VuGachaponEntry;
using Pemble::Unity::Gachapon::VuGachaponPool;
using Pemble::Unity::Gachapon::VuGachaponSystem;
using ::QuestsManager;

// Gives the tests a gachapon system with a known outcome: a pull with value n yields n separate
// rewards of 1 Upgrade, so the number of entries tells how much was pulled.
class QuestPullRecordTest : public CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        gachapon = VuGachaponSystem::Create();
        // One pool of many alike entries, each paying 1 Upgrade per unit of budget (repeats
        // of an entry are drawn less often, so one entry alone would run dry).
        std::vector<VuGachaponEntry> entries;
        // The guid is made from the collection name and the index, so the twenty entries differ in
        // identity while paying alike.
        for (int i = 0; i < 20; ++i) {
            VuGachaponEntry entry(VuGachaponEntry::ConstructGuid(HashedString("COINS"), i), 1, 1);
            entry.SetRewards({Hexling::Core::VuReward("Currency", "Upgrade", "1")});
            entries.push_back(entry);
        }
        VuGachaponPool pool;
        pool.id = "coins";
        pool.collections.emplace_back(HashedString("COINS"), 1.0);
        gachapon->SetData({pool}, {VuGachaponCollection{HashedString("COINS"), {}, entries}});
    }
    void TearDown() override {
        // The fixture's own pointer goes first, then the singleton's. The flush comes last, once
        // the base fixture has let go of its objects too.
        gachapon.reset();
        VuGachaponSystem::Dump();
        CampaignTest::TearDown();
        Hexling::Core::VuSingletonUtility::FlushReleased();
    }
    std::shared_ptr<VuGachaponSystem> gachapon;
};

TEST_F(QuestPullRecordTest, EveryPullIsRecordedForSubquestsAndTheQuest) {
    // The subquest pulls 1 and 2 with a Soft reward between them, the quest pulls 2 and 3. Two
    // pulls in each list show whether a later pull replaces the record of an earlier one.
    auto quests = nlohmann::ordered_json::parse(R"([{"id": "q",
        "rewards": [{"Category": "GachaponPull", "Item": "coins", "Value": "2"}, {"Category": "GachaponPull", "Item": "coins", "Value": "3"}],
        "subquests": [{"actionListenerInits": [{"isResultFixed": true, "actionType": 1, "actionTarget": "Wins", "goalType": 0, "goalTarget": "1"}],
            "rewards": [{"Category": "GachaponPull", "Item": "coins", "Value": "1"}, {"Category": "Currency", "Item": "Soft", "Value": "5"},
                        {"Category": "GachaponPull", "Item": "coins", "Value": "2"}]}]}])");
    auto& manager = LoadQuests({{QuestsManager::QUESTS_PATH, quests}}, false);
    VuLoadingContext empty(std::make_shared<VuSaveDatabase>(nlohmann::json::object()));
    manager.Load(empty);
    const double upgrade = profile->UpgradeCurrency();
    // One win completes the only subquest and so the quest, which is claimed in the same call.
    stats->IncrementStat("Wins", 1);
    const auto instance = manager.GetQuestInstanceFromAnySource("q");
    ASSERT_TRUE(instance && instance->isClaimed);
    // Counts entries by item and ignores their values. The list pointer is dereferenced, so each
    // one is asserted before its first use.
    const auto count = [](const ::QuestRewardList* list, const std::string& item) {
        int n = 0;
        for (const auto& r : *list) n += r.Item == item ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(instance->GetRewardsEarnedFromSubquest(0));
    EXPECT_EQ(count(instance->GetRewardsEarnedFromSubquest(0), "Upgrade"), 3);   // both pulls: 1 + 2
    EXPECT_EQ(count(instance->GetRewardsEarnedFromSubquest(0), "Soft"), 1);
    EXPECT_EQ(count(instance->GetRewardsEarnedFromSubquest(0), "coins"), 0);     // the pulls themselves are not listed
    ASSERT_TRUE(instance->rewardsEarnedFromQuestLine());
    EXPECT_EQ(count(instance->rewardsEarnedFromQuestLine(), "Upgrade"), 5);      // 2 + 3
    // All pulls are paid out as well as recorded: 3 from the subquest and 5 from the quest make 8.
    EXPECT_DOUBLE_EQ(profile->UpgradeCurrency(), upgrade + 8);
}

}  // namespace
}  // namespace CampaignTests
