/*
 * Checks the campaign manager's lookups and rules without fighting a battle: level-ups, deck power
 * labels, mission progress, content locks, duplicate records, time scale events and story decks.
 * Most tests load the campaign, some with one data file replaced by a small table written in the
 * test, then change the profile directly and ask the manager or its records for the result.
 * Progress is computed from the profile's lists at the time of the question, so no reload is
 * needed between a change and a check.
 */
#include "tests/campaign/CampaignTestSupport.h"

#include "campaign/CampaignData.h"
#include "engine/frame/Time.h"

namespace CampaignTests {
namespace {

using Zeph::CampaignManager;

// Level 2 costs 100 and pays 10 Soft, level 3 costs 200 and pays nothing. The differing costs and
// the single reward show which record a level-up used.
nlohmann::ordered_json ThreeLevels() {
    return nlohmann::ordered_json::parse(R"({
        "1": {"level": 1, "experienceNeeded": 0, "rewards": []},
        "2": {"level": 2, "experienceNeeded": 100, "rewards": [{"Category": "Currency", "Item": "Soft", "Value": "10"}]},
        "3": {"level": 3, "experienceNeeded": 200, "rewards": []}
    })");
}

TEST_F(CampaignTest, ExperienceNeededAtTheEdgesOfTheLevelTable) {
    auto& manager = LoadCampaign({{CampaignManager::LEVEL_DATAS_PATH, ThreeLevels()}});
    // The index counts records from 0, so index 1 is the cost of reaching level 2. One past the
    // end and a negative index both give NO_MORE_LEVELS.
    const struct { int index; int expected; } cases[] = {
        {0, 0}, {1, 100}, {2, 200}, {3, CampaignManager::NO_MORE_LEVELS}, {-5, CampaignManager::NO_MORE_LEVELS},
    };
    for (const auto& c : cases) EXPECT_EQ(manager.GetExpNeeded(c.index), c.expected) << c.index;
}

TEST_F(CampaignTest, LevelUpRaisesOneLevelPerCallUpToTheLastRecord) {
    auto& manager = LoadCampaign({{CampaignManager::LEVEL_DATAS_PATH, ThreeLevels()}});
    // Enough for both level-ups, which still take two calls: 350 - 100 leaves 250 at level 2, and
    // 250 - 200 leaves 50 at level 3.
    profile->SetExperience(350);
    const double softBefore = profile->SoftCurrency();
    manager.CheckLevelUp();
    EXPECT_EQ(profile->playerLevel(), 2);
    EXPECT_DOUBLE_EQ(profile->Experience(), 250);
    EXPECT_DOUBLE_EQ(profile->SoftCurrency(), softBefore + 10);

    manager.CheckLevelUp();   // the promotion popup is still queued
    EXPECT_EQ(profile->playerLevel(), 2);

    while (profile->delayedPopupQueue.Count() > 0) profile->delayedPopupQueue.Dequeue();
    manager.CheckLevelUp();   // the last record of the table is reachable
    EXPECT_EQ(profile->playerLevel(), 3);
    EXPECT_DOUBLE_EQ(profile->Experience(), 50);

    while (profile->delayedPopupQueue.Count() > 0) profile->delayedPopupQueue.Dequeue();
    // However much experience there is, no record follows level 3, so the level stays.
    profile->SetExperience(1e9);
    manager.CheckLevelUp();
    EXPECT_EQ(profile->playerLevel(), 3);
}

TEST_F(CampaignTest, LevelWithoutRewardsQueuesOnlyThePromotion) {
    auto& manager = LoadCampaign({{CampaignManager::LEVEL_DATAS_PATH, ThreeLevels()}});
    profile->SetPlayerLevel(2);
    // Exactly the cost of level 3: reaching the amount is enough, it need not be passed.
    profile->SetExperience(200);
    manager.CheckLevelUp();
    ASSERT_EQ(profile->delayedPopupQueue.Count(), 1u);
    EXPECT_EQ(profile->delayedPopupQueue.Peek().prototypeID, CampaignManager::LEVEL_PROMOTION_POPUP);
    EXPECT_EQ(profile->delayedPopupQueue.Peek().priority, 202);
}

class DeckPowerTest : public CampaignTest {
protected:
    // Set in the constructor, which runs before SetUp and the test body, so the bounds are in
    // place when the campaign is loaded.
    DeckPowerTest() { tuningOverrides["deckPowerDifferenceScale"] = "[0,100,200]"; }
};

TEST_F(DeckPowerTest, DifferencesMapToLabelsByTheTunedBounds) {
    auto& manager = LoadCampaign();
    using D = Zeph::DeckPowerDifferenceDifficulty;
    // The difference is the second power minus the first, and each bound belongs to the lower
    // label: 100 is still medium, 101 is hard.
    const struct { int other; D label; } cases[] = {
        {-50, D::easy}, {0, D::easy}, {1, D::medium}, {100, D::medium}, {101, D::hard}, {200, D::hard}, {201, D::impossible},
    };
    for (const auto& c : cases) EXPECT_EQ(manager.GetDeckPowerDifferenceDifficulty(0, c.other), c.label) << c.other;
    // 600 - 500 is 100, the same label as 0 against 100: the difference decides, not the size of
    // the decks.
    EXPECT_EQ(manager.GetDeckPowerDifferenceDifficulty(500, 600), D::medium);
    EXPECT_EQ(manager.GetDifficultyColor(D::impossible).r, 1.0f);
    // A value with no label of its own gives a fully transparent colour and an empty text.
    EXPECT_EQ(manager.GetDifficultyColor(static_cast<D>(7)).a, 0.0f);
    EXPECT_EQ(manager.GetCampaignDifficultyLoc(static_cast<D>(7)), "");
}

TEST_F(CampaignTest, MissionProgressIsPositional) {
    auto& manager = LoadCampaign();
    const auto* story = manager.GetStoryData("story_alley");
    ASSERT_TRUE(story);
    const auto* bronze = manager.GetCampaignData(story->campaignID[0]);
    ASSERT_TRUE(bronze);
    EXPECT_EQ(story->GetCurrentMission(), manager.GetMissionData(bronze->missionID[0]));
    profile->missionsCompleted.push_back(bronze->missionID[0]);
    EXPECT_EQ(bronze->missionsCompleted(), 1);
    EXPECT_EQ(story->GetCurrentMission(), manager.GetMissionData(bronze->missionID[1]));
    // The first mission is listed a second time here, which does no harm to the checks that
    // follow.
    for (const auto& m : bronze->missionID) profile->missionsCompleted.push_back(m);
    EXPECT_FALSE(bronze->isComplete());   // complete only once listed
    profile->completedCampaigns.push_back(bronze->id);
    EXPECT_EQ(story->campaignsCompleted(), 1);
    // With the first campaign listed as complete, the story moves on to the next in its own order.
    EXPECT_EQ(story->GetCurrentCampaign(), manager.GetCampaignData(story->campaignID[1]));
    EXPECT_FALSE(story->isComplete());
}

TEST_F(CampaignTest, ContentLocksIgnoreTheUniversalKey) {
    auto& manager = LoadCampaign();
    const auto* castle = manager.GetMapData("map_castle");
    ASSERT_TRUE(castle);
    profile->UnlockContent("*");
    EXPECT_FALSE(castle->isUnlocked());
    profile->UnlockContent("map_unlock_castle");
    EXPECT_TRUE(castle->isUnlocked());
}

TEST_F(CampaignTest, DuplicateIdsInDataKeepTheFirstRecord) {
    auto& manager = LoadCampaign({{CampaignManager::MAP_DATA_PATH, nlohmann::ordered_json::parse(R"([
        {"id": "m", "isVisible": true, "titleLoc": "first"}, {"id": "m", "isVisible": false, "titleLoc": "second"}])")}});
    ASSERT_EQ(manager.GetMapDataList().size(), 1u);
    EXPECT_EQ(manager.GetMapData("m")->titleLoc, "first");
    EXPECT_TRUE(Logged("more than once"));
}

TEST_F(CampaignTest, TimeScaleEventWithoutItsParameterKeepsTheScale) {
    LoadCampaign();
    // A value other than the usual 1 shows whether the event without a parameter resets the scale.
    Engine::Time::SetTimeScale(1.5f);
    Hexling::Core::VuEvents::DispatchEvent("changeTimeScale");
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.5f);
    Hexling::Core::VuEvents::DispatchEvent("changeTimeScale?timeScale=0.5");
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.5f);
    // The time scale is global, so it is put back for the tests that run afterwards.
    Engine::Time::SetTimeScale(1.0f);
}

TEST_F(CampaignTest, StoryDeckOfAMissionUsesItsCode) {
    auto& manager = LoadCampaign();
    const auto deck = manager.ConstructStoryDeckInstance("deck_story_alley", Zeph::PlayerTeam::AwayTeam, 1, 2);
    const auto* record = manager.GetStoryDeckData("deck_story_alley");
    ASSERT_TRUE(record);
    // Campaign index 1 and mission index 2 give the code S3: the silver campaign, and the mission
    // number counted from 1.
    EXPECT_EQ(deck.cards.size(), record->cardLookup.at("S3").size());
    EXPECT_TRUE(manager.ConstructStoryDeckInstance("nope", Zeph::PlayerTeam::AwayTeam, 0, 0).cards.empty());
    // Unknown ids differ in their result: a story deck comes back empty, while a predefined deck
    // without an id comes back as a null pointer.
    EXPECT_EQ(manager.ConstructPredefinedPlayerDeckInstance(std::nullopt, Zeph::PlayerTeam::HomeTeam), nullptr);
}

}  // namespace
}  // namespace CampaignTests
