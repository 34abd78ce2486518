// The shipped campaign and quest data hold together: every id a record names exists, every
// mission has its opponent's cards, the maps rise in difficulty, and every quest condition
// names a number type the game registers.
#include "tests/campaign/CampaignTestSupport.h"

#include <filesystem>
#include <set>

#include "cards/StoryDeckData.h"
#include "rules/time/SOTimeRestrictionGroup.h"

namespace CampaignTests {
namespace {

// Walks the shipped campaign and quest records and looks up the ids they name, so a broken
// reference fails with the id of the record that holds it. The campaign tests descend from map to
// story to campaign to mission, and the first goes on to the decks and their cards. The quest
// tests check conditions and prerequisites against the loaded lists, and time windows against the
// files in the resource folder. Two smaller checks cover the level table and the weaken skills. In
// the first test a lookup whose result is used further down is an ASSERT, while a plain existence
// check is an EXPECT, so one run can report several broken records.
TEST_F(CampaignTest, ShippedCampaignNamesOnlyRecordsThatExist) {
    auto& manager = LoadCampaign();
    ASSERT_GE(manager.GetMapDataList().size(), 3u);
    EXPECT_FALSE(Logged("[CampaignManager]"));
    // Spans all maps, so a mission repeated on a different map is caught as well as one repeated
    // within a story.
    std::set<std::string> missionsSeen;
    for (const auto& map : manager.GetMapDataList()) {
        EXPECT_GE(map->storyID.size(), 2u) << map->id;
        for (const auto& storyId : map->storyID) {
            const auto* story = manager.GetStoryData(storyId);
            ASSERT_TRUE(story) << map->id << " names " << storyId;
            EXPECT_TRUE(catalogue->GetParagonData(story->paragonID)) << story->id << " paragon " << story->paragonID;
            // An empty id means the story has no requirement. Otherwise it names a mission, not
            // another story.
            if (!story->requirementID.empty()) {
                EXPECT_TRUE(manager.GetMissionData(story->requirementID)) << story->id;
            }
            for (std::size_t c = 0; c < story->campaignID.size(); ++c) {
                const auto* campaign = manager.GetCampaignData(story->campaignID[c]);
                ASSERT_TRUE(campaign) << story->id << " names " << story->campaignID[c];
                EXPECT_GE(campaign->missionID.size(), 2u) << campaign->id;
                for (std::size_t m = 0; m < campaign->missionID.size(); ++m) {
                    const auto* mission = manager.GetMissionData(campaign->missionID[m]);
                    ASSERT_TRUE(mission) << campaign->id << " names " << campaign->missionID[m];
                    EXPECT_TRUE(missionsSeen.insert(mission->id).second) << mission->id << " is in two campaigns";
                    // A campaign's position in its story fixes its difficulty: missions under
                    // campaignID[0] must have difficulty value 0, those under campaignID[1] value
                    // 1. Reordering the list therefore breaks the data even when every id still
                    // exists.
                    EXPECT_EQ(static_cast<int>(mission->difficulty), static_cast<int>(c)) << mission->id;
                    EXPECT_FALSE(mission->rewards.empty()) << mission->id;
                    const auto* deck = manager.GetStoryDeckData(mission->opponentDeckID);
                    ASSERT_TRUE(deck) << mission->id << " deck " << mission->opponentDeckID;
                    // Cards are found by position, not by mission id: the third mission of the
                    // second campaign asks for (1, 2). Moving a mission within its campaign makes
                    // it read a different entry of its deck.
                    const auto cards = deck->GetCardsForMission(static_cast<int>(c), static_cast<int>(m));
                    ASSERT_TRUE(cards) << mission->id << " has no cards under " << Zeph::StoryDeckData::MissionCode(static_cast<int>(c), static_cast<int>(m));
                    for (const auto& card : *cards) {
                        const auto definition = catalogue->GetCardData(card.id);
                        ASSERT_TRUE(definition) << mission->id << " card " << card.id;
                        EXPECT_LE(card.upgrade, definition->maxUpgradeLevel()) << mission->id << " card " << card.id;
                    }
                    // A mission may leave the player deck empty; only a named one has to exist.
                    if (!mission->playerDeckID.empty()) {
                        EXPECT_TRUE(manager.GetPredefinedPlayerDeckData(mission->playerDeckID)) << mission->id;
                    }
                }
            }
        }
    }
    // The walk counts what the maps lead to. A mission record that no map reaches would make the
    // manager's count the larger one.
    EXPECT_EQ(missionsSeen.size(), manager.missionIDs().size());
    // This story is named by a static variable instead of a map, so the walk above does not vouch
    // for it.
    const auto tutorial = Pemble::Core::VuStaticVariables::instance()->GetString("tutorialStory");
    ASSERT_TRUE(tutorial);
    EXPECT_TRUE(manager.GetStoryData(*tutorial));
}

// Compares the maps in list order by the highest paragonLevel among their missions. The rise must
// be strict: peaks of 5 then 6 pass, 5 then 5 fail.
TEST_F(CampaignTest, ShippedMapsRiseInDifficulty) {
    auto& manager = LoadCampaign();
    // Below the 0 that highest starts from, so the first map passes even if its missions are all
    // at level 0.
    int previousLevel = -1;
    for (const auto& map : manager.GetMapDataList()) {
        int highest = 0;
        for (const auto& storyId : map->storyID) {
            for (const auto& campaignId : manager.GetStoryData(storyId)->campaignID) {
                for (const auto& missionId : manager.GetCampaignData(campaignId)->missionID) {
                    highest = std::max(highest, manager.GetMissionData(missionId)->paragonLevel);
                }
            }
        }
        EXPECT_GT(highest, previousLevel) << map->id;
        previousLevel = highest;
    }
    // Stops at the first level without a successor, so the top level is not asked for its
    // experience: with levels 1 to 3, only 1 and 2 are checked.
    for (int level = 1; manager.GetLevelData(level + 1); ++level) {
        EXPECT_GT(manager.GetExpNeeded(level), 0) << level;
    }
}

TEST_F(CampaignTest, ShippedQuestsNameRegisteredNumbersAndKnownIds) {
    // The returned manager is not needed here, but checkCondition looks up missions through the
    // fixture's campaign.
    LoadCampaign();
    auto& manager = LoadQuests();
    EXPECT_FALSE(Logged("[QuestsManager]"));
    ASSERT_FALSE(manager.quests.empty());
    ASSERT_FALSE(manager.dailyQuests.empty());
    ASSERT_FALSE(manager.eventQuests.empty());
    std::set<int> typesUsed;
    std::set<std::string> ids;
    // Ids are gathered from all three lists before any quest is checked, so a subquest may require
    // a quest that stands later or in another list.
    for (const auto* list : {&manager.quests, &manager.dailyQuests, &manager.eventQuests}) {
        for (const auto& quest : *list) ids.insert(quest->id);
    }
    // Only actionType goes into typesUsed. A number that appears solely as a goalType is checked
    // for registration but does not count for the coverage loop at the end.
    const auto checkCondition = [&](const Pemble::Core::VuActionListenerInit& init, const std::string& where) {
        typesUsed.insert(init.actionType);
        EXPECT_FALSE(Pemble::Core::VuDynamicNumber::RegisteredTypeName(init.actionType).empty()) << where << " type " << init.actionType;
        EXPECT_FALSE(Pemble::Core::VuDynamicNumber::RegisteredTypeName(init.goalType).empty()) << where << " goal " << init.goalType;
        // For this type the target is a mission id, so it must resolve in the campaign.
        if (init.actionType == 15) {
            EXPECT_TRUE(campaign->GetMissionData(init.actionTarget)) << where << " mission " << init.actionTarget;
        }
    };
    for (const auto* list : {&manager.quests, &manager.dailyQuests, &manager.eventQuests}) {
        for (const auto& quest : *list) {
            // Compares list addresses: only quests from the event list must name a time window.
            if (list == &manager.eventQuests) {
                EXPECT_FALSE(quest->timeRestrictionGroupID.empty()) << quest->id;
            }
            for (const auto& init : quest->visibleIfActionsCompleted) checkCondition(init, quest->id);
            for (const auto& init : quest->availableIfActionsCompleted) checkCondition(init, quest->id);
            for (const auto& id : quest->availabileIfQuestsCompleted) EXPECT_TRUE(manager.GetQuestData(id.ToString())) << quest->id;
            for (std::size_t i = 0; i < quest->subquests.size(); ++i) {
                for (const auto& init : quest->subquests[i].actionListenerInits) checkCondition(init, quest->CreateSubQuestID(i));
                for (const auto& pair : quest->subquests[i].requiredQuestIDs) EXPECT_TRUE(ids.contains(pair.questID.ToString())) << quest->id;
            }
        }
    }
    for (int type : {5, 10, 11, 12, 14, 15}) EXPECT_TRUE(typesUsed.contains(type)) << "no shipped quest uses number " << type;
}

}  // namespace
}  // namespace CampaignTests

namespace CampaignTests {
namespace {

// The extra hit a weakened card takes is damage of a real type (a typeless hit logs an error).
TEST_F(CampaignTest, ShippedWeakenSkillsDealTypedDamage) {
    for (const auto skill : {Zeph::Skills::Weaken, Zeph::Skills::WeakenAll}) {
        const auto data = catalogue->GetSkillData(skill);
        ASSERT_TRUE(data);
        EXPECT_NE(data->damageType, Zeph::DamageType::None) << static_cast<int>(skill);
    }
}

}  // namespace
}  // namespace CampaignTests

namespace CampaignTests {
namespace {

// Every shipped event quest names a time-restriction group the play-time clock ships and reads.
TEST_F(CampaignTest, ShippedEventQuestsNameShippedTimeWindows) {
    auto& manager = LoadQuests();
    const std::filesystem::path folder = std::filesystem::path(Fixtures::ResourcesFolder()) / "TimeRestrictionGroups";
    std::map<std::string, std::shared_ptr<Pemble::Unity::TimeWrappers::SOTimeRestrictionGroup>> groups;
    // Searches subfolders too, so a group may be filed at any depth.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream file(entry.path());
        auto group = Pemble::Unity::TimeWrappers::SOTimeRestrictionGroup::FromJson(nlohmann::json::parse(file), entry.path().stem().string());
        // Keyed by the group's own name, since that is what a quest's timeRestrictionGroupID is
        // matched with. Of two groups with one name, the later one read would replace the earlier.
        groups[group->name] = group;
    }
    for (const auto& quest : manager.eventQuests) {
        const auto it = groups.find(quest->timeRestrictionGroupID);
        ASSERT_NE(it, groups.end()) << quest->id << " names the window " << quest->timeRestrictionGroupID;
        // Fails only when all three are absent: no wrappers, no start and no end. A group with
        // just noLaterThan set passes.
        EXPECT_FALSE(it->second->restrictionWrappers.empty() && !it->second->noEarlierThan && !it->second->noLaterThan) << it->first;
    }
}

}  // namespace
}  // namespace CampaignTests
