// Paragon progression: shards raise levels along the cost table, unlocking by shards follows
// the tuning flag, the catch-up pass, skins, and the unknown-paragon guard.
#include "cards/ParagonData.h"
#include "tests/profile/ProfileTestSupport.h"

namespace ProfileTests {
namespace {

// Checks how shard totals turn into paragon levels, using the costs in the shipped catalogue
// instead of fixed numbers. Adding shards through the profile levels an owned paragon at once,
// while shards written straight into the map wait for the catch-up pass. The fixture requires
// three cost entries because the cases index that far, and a failed assertion there keeps the test
// body from running.
class ParagonTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        profile = Zeph::PlayerInfo::Create();
        definition = catalogue->GetParagonData(std::string("par_whiskerton"));
        ASSERT_TRUE(definition);
        ASSERT_GE(definition->cost().size(), 3u);
    }
    std::shared_ptr<const Zeph::ParagonData> definition;
};

TEST_F(ParagonTest, ShardsRaiseAnOwnedParagonAlongTheCostTable) {
    const auto& cost = definition->cost();
    profile->SetParagonLevel("par_whiskerton", 1);
    struct Case {
        // Costs are running totals: cost[1] is the total for level 2 and cost[2] the total for
        // level 3. The cases must stay in rising order, as each one builds on the last.
        int shardsTotal;
        int level;
    } cases[] = {{cost[0], 1}, {cost[1] - 1, 1}, {cost[1], 2}, {cost[2] + 1, 3}};
    for (const auto& c : cases) {
        // Adds only the difference to the wanted total; going from cost[1] - 1 to cost[1] adds 1.
        // Levelling does not spend shards, so the total checked below is unchanged.
        profile->AddParagonShards("par_whiskerton", c.shardsTotal - profile->GetParagonShards("par_whiskerton"));
        EXPECT_EQ(profile->GetParagonLevel("par_whiskerton"), c.level) << c.shardsTotal;
        EXPECT_EQ(profile->GetParagonShards("par_whiskerton"), c.shardsTotal);
    }
}

TEST_F(ParagonTest, UnlockingByShardsFollowsTheTuningFlag) {
    profile->AddParagonShards("par_whiskerton", definition->cost().front());
    const bool unlockByShards = Pemble::Core::VuStaticVariables::instance()->GetBool("unlockParagonsWhenEarningShards");
    // The expectation is read from the tuning table, so the test holds for either setting.
    EXPECT_EQ(profile->GetParagonLevel("par_whiskerton") > 0, unlockByShards);
    profile->UnlockParagon("par_whiskerton");
    // Exactly 1 in both cases: unlocking a paragon that the shards have already opened must not
    // raise it again.
    EXPECT_EQ(profile->GetParagonLevel("par_whiskerton"), 1);
}

TEST_F(ParagonTest, TheCatchUpPassLevelsWithStoredShardsExceptGivenParagons) {
    const auto other = catalogue->GetParagonData(std::string("par_seabiscuit"));
    ASSERT_TRUE(other && other->cost().size() >= 2);
    for (const char* id : {"par_whiskerton", "par_seabiscuit"}) {
        profile->SetParagonLevel(id, 1);
        // Bypasses AddParagonShards, which would level at once, and so leaves level 1 with enough
        // shards for level 2.
        profile->paragonShards[id] = catalogue->GetParagonData(std::string(id))->cost()[1];
    }
    profile->CheckIfAnyParagonCanLevelUp();
    EXPECT_EQ(profile->GetParagonLevel("par_seabiscuit"), 2);
    EXPECT_EQ(profile->GetParagonLevel("par_whiskerton"), 1) << "a given paragon is left out";
    // The recorder also ran during the SetParagonLevel calls above, so the single event shows that
    // those announce nothing.
    EXPECT_EQ(CountEvents("paragonLevelRaised"), 1);
}

TEST_F(ParagonTest, AnUnknownParagonIsALoggedNoOpAndSkinZeroIsAlwaysOwned) {
    profile->AddParagonShards("par_nobody", 50);
    // The guard comes before the map is touched, so no entry is left behind for an unknown id.
    EXPECT_TRUE(profile->paragonShards.empty());
    EXPECT_TRUE(Logged("Could not find data for paragon `par_nobody`"));
    EXPECT_TRUE(profile->IsParagonSkinOwned("par_whiskerton", 0));
    EXPECT_FALSE(profile->IsParagonSkinOwned("par_whiskerton", 1));
    EXPECT_EQ(profile->paragonInUse(), "par_whiskerton") << "the start paragon without an equipped deck";
}

}  // namespace
}  // namespace ProfileTests
