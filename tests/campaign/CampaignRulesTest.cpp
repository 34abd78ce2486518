// Campaign rules over a small hand-made campaign: two maps, stories of one or two campaigns,
// missions of known difficulties.
#include "tests/campaign/CampaignTestSupport.h"

#include "core/base/HexlingConstants.h"

namespace CampaignTests {
namespace {

using Zeph::CampaignManager;
using Zeph::Difficulty;

// Three tests count these records, so adding one changes their numbers: two visible maps, three
// stories, four campaigns and seven missions. Map m1 owns s1 and s2, m2 owns s3, and "hidden" has
// an empty story list. No mission has the gold difficulty, which both the gold lookup and the gold
// statistic rely on.
std::map<std::string, nlohmann::ordered_json> SmallCampaign() {
    return {
        {CampaignManager::MAP_DATA_PATH, nlohmann::ordered_json::parse(R"([
            {"id": "m1", "isVisible": true, "storyID": ["s1", "s2"]},
            {"id": "m2", "isVisible": true, "storyID": ["s3"]},
            {"id": "hidden", "isVisible": false, "storyID": []}])")},
        {CampaignManager::STORY_DATA_PATH, nlohmann::ordered_json::parse(R"({
            "s1": {"id": "s1", "campaignID": ["s1_b", "s1_s"]},
            "s2": {"id": "s2", "campaignID": ["s2_b"]},
            "s3": {"id": "s3", "campaignID": ["s3_b"]}})")},
        {CampaignManager::CAMPAIGN_DATA_PATH, nlohmann::ordered_json::parse(R"({
            "s1_b": {"id": "s1_b", "missionID": ["a1", "a2"]},
            "s1_s": {"id": "s1_s", "missionID": ["a3", "a4"]},
            "s2_b": {"id": "s2_b", "missionID": ["b1", "b2"]},
            "s3_b": {"id": "s3_b", "missionID": ["c1"]}})")},
        {CampaignManager::MISSION_DATA_PATH, nlohmann::ordered_json::parse(R"({
            "a1": {"id": "a1", "difficulty": 0}, "a2": {"id": "a2", "difficulty": 0},
            "a3": {"id": "a3", "difficulty": 1}, "a4": {"id": "a4", "difficulty": 1},
            "b1": {"id": "b1", "difficulty": 0}, "b2": {"id": "b2", "difficulty": 3},
            "c1": {"id": "c1", "difficulty": 0}})")},
    };
}

class CampaignRulesTest : public CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        // The recorder is created after the load, so a statistic raised while loading never
        // reaches a test's list.
        LoadCampaign(SmallCampaign(), false);
        statRaises.emplace(std::vector<std::string>{"INCREMENT_STAT"});
    }
    void TearDown() override {
        // The recorder goes before the base fixture is torn down, the reverse of the order in
        // SetUp.
        statRaises.reset();
        CampaignTest::TearDown();
    }
    // Writes straight into the profile's mission list, past any winning logic: completed
    // campaigns, stories and maps stay as they were. Calls add up within a test, and a repeated id
    // would be stored twice.
    void Complete(std::initializer_list<const char*> missions) {
        for (const char* m : missions) profile->missionsCompleted.push_back(m);
    }
    std::vector<std::string> raised() const {   // the stats raised, in order
        std::vector<std::string> names;
        for (const auto& info : statRaises->Of("INCREMENT_STAT")) names.push_back(info.GetParameter(0, ""));
        return names;
    }
    std::optional<TestSupport::EventRecorder> statRaises;
};

TEST_F(CampaignRulesTest, LeastProgressedStoryWinsAndTiesGoToTheEarlierOne) {
    // With nothing won all three stories tie at 0 and s1 comes first. After a1 the counts are 1,
    // 0, 0, so s2 leads; after b1 they are 1, 1, 0, so s3 does.
    EXPECT_EQ(campaign->GetStoryWithLeastCompletedMissions(nullptr, std::nullopt)->id, "s1");
    Complete({"a1"});
    EXPECT_EQ(campaign->GetStoryWithLeastCompletedMissions(nullptr, std::nullopt)->id, "s2");
    Complete({"b1"});
    EXPECT_EQ(campaign->GetStoryWithLeastCompletedMissions(nullptr, std::nullopt)->id, "s3");
    // Limited to m1, only s1 and s2 compete. They tie at one mission each, and the earlier one
    // wins again.
    EXPECT_EQ(campaign->GetStoryWithLeastCompletedMissions(campaign->GetMapData("m1"), std::nullopt)->id, "s1");
    // s2's current mission is onyx; only it qualifies for that difficulty.
    EXPECT_EQ(campaign->GetStoryWithLeastCompletedMissions(nullptr, Difficulty::onyx)->id, "s2");
    // When no story's current mission has the difficulty the answer is null, not the least
    // progressed story.
    EXPECT_EQ(campaign->GetStoryWithLeastCompletedMissions(nullptr, Difficulty::gold), nullptr);
}

TEST_F(CampaignRulesTest, StarStatisticsRiseWhenAMapsLastMissionOfADifficultyIsWon) {
    // The check takes its map from the combat info. Bronze in m1 spans two stories, so it needs
    // a1, a2 and b1.
    campaign->combatInfo.map = campaign->GetMapData("m1");
    // Onyx and platinum raise nothing: b2 is the only onyx mission of m1, yet winning it gives no
    // statistic. Gold does have one, and having no gold mission counts as having won them all.
    const struct {
        std::vector<const char*> won;
        Difficulty type;
        const char* expected;   // null: nothing raised
    } cases[] = {
        {{"a1"}, Difficulty::bronze, nullptr},
        {{"a1", "a2", "b1"}, Difficulty::bronze, "AllBronzeInMapCompleted"},
        {{"a3"}, Difficulty::silver, nullptr},
        {{"a3", "a4"}, Difficulty::silver, "AllSilverInMapCompleted"},
        {{"b2"}, Difficulty::onyx, nullptr},
        {{}, Difficulty::gold, "AllGoldInMapCompleted"},   // a map without gold missions
        {{}, Difficulty::platinum, nullptr},
    };
    for (const auto& c : cases) {
        // Wins and recorded events are both dropped, so a case cannot pass on what an earlier one
        // left.
        profile->missionsCompleted.clear();
        statRaises->Clear();
        for (const char* m : c.won) profile->missionsCompleted.push_back(m);
        campaign->CheckTypeOfStarsInMapCompleted(c.type);
        if (c.expected) {
            EXPECT_EQ(raised(), std::vector<std::string>{c.expected}) << static_cast<int>(c.type);
        } else {
            EXPECT_TRUE(raised().empty()) << static_cast<int>(c.type);
        }
    }
}

TEST_F(CampaignRulesTest, HiddenMapsShowOnlyWithTheDeveloperToggleOutsideProduction) {
    // The build flag is static and outlives this test, so its value is kept and put back at the
    // end. The checks between are EXPECTs, which carry on after a failure and still reach that
    // last line.
    const bool production = Hexling::Core::HexlingConstants::isProductionBuild;
    campaign->debugShowHiddenMaps = true;
    Hexling::Core::HexlingConstants::isProductionBuild = true;
    EXPECT_EQ(campaign->GetVisibleMapData().size(), 2u);
    Hexling::Core::HexlingConstants::isProductionBuild = false;
    EXPECT_EQ(campaign->GetVisibleMapData().size(), 3u);
    campaign->debugShowHiddenMaps = false;
    EXPECT_EQ(campaign->GetVisibleMapData().size(), 2u);
    Hexling::Core::HexlingConstants::isProductionBuild = production;
}

TEST_F(CampaignRulesTest, EmptyListsAreCompleteAndUnlocked) {
    // No story is left to finish or to hold the map back, so an empty list passes both questions.
    EXPECT_TRUE(campaign->GetMapData("hidden")->isComplete());
    EXPECT_TRUE(campaign->GetMapData("hidden")->isUnlocked());
    EXPECT_FALSE(campaign->GetMapData("m2")->isComplete());
    // Completion is read from the campaign list: s3 and m2 become complete although mission c1 was
    // never won. That leaves m1 as the single incomplete map.
    profile->completedCampaigns.push_back("s3_b");
    EXPECT_TRUE(campaign->GetStoryData("s3")->isComplete());
    EXPECT_TRUE(campaign->GetMapData("m2")->isComplete());
    EXPECT_EQ(campaign->GetIncompleteMaps().size(), 1u);
    EXPECT_EQ(campaign->GetMapWithStoryId("s3")->id, "m2");
    EXPECT_FALSE(campaign->GetStoryData("s1")->canReplayStory());
}

TEST_F(CampaignRulesTest, ForceCompleteEverythingFillsTheListsOnce) {
    campaign->DebugForceCompleteEverything();
    // The second call must find every id already present; appending blindly would leave 14
    // missions instead of 7.
    campaign->DebugForceCompleteEverything();
    EXPECT_EQ(profile->missionsCompleted.size(), 7u);
    EXPECT_EQ(profile->completedCampaigns.size(), 4u);
    EXPECT_EQ(profile->storiesCompleted.size(), 3u);
    EXPECT_EQ(profile->mapsCompleted.size(), 2u);   // the hidden map is not visible
}

}  // namespace
}  // namespace CampaignTests
