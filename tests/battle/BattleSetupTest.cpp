// The battle set-up: the PvP builder checks another player's record before it uses anything of
// it; a won battle's rewards come from the mission and, once complete, its campaign.
#include "battle/BattleSetup.h"
#include "campaign/CampaignData.h"
#include "cards/CharacterManager.h"
#include "tests/battle/BattleStage.h"

namespace BattleTests {
namespace {

// Adds nothing to the stage; it gives these tests a suite of their own over the stage's profile,
// campaign data and captured logs.
class BattleSetupTest : public BattleStage {};

// One row of the PvP table: spoil changes a good record in place, and usable says whether FromPVP
// must then return a set-up. The lambdas capture nothing, which is what lets them convert to a
// plain function pointer.
struct RecordCase {
    const char* name;
    void (*spoil)(Zeph::Server::PVPOpponent&);
    bool usable;
};

// Another player's upload: the player's own deck led by a paragon other than the starting one.
Zeph::Server::PVPOpponent RivalRecord(Zeph::PlayerInfo& profile) {
    auto record = profile.CreatePVPProfile(nullptr);
    const auto catalogue = Zeph::CharacterManager::Get();
    const auto start = Pemble::Core::VuStaticVariables::instance()->GetString("startParagon").value_or("");
    // Takes the first paragon that is not the starting one, that players may use and that has a
    // skin, so that skin 0 exists for it. A paragon differing from the default shows that the
    // set-up reads the record's own.
    for (const auto& paragon : catalogue->GetAllPlayerParagonData())
        if (paragon && paragon->id != start && paragon->isPlayerUsable && !paragon->skins().empty()) {
            record.paragonID = paragon->id;
            break;
        }
    // Level 1 and skin 0 make the unspoilt record acceptable, so a refusal in the table comes from
    // that row's single change.
    record.paragonLevel = 1;
    record.paragonSkinID = 0;
    return record;
}

TEST_F(BattleSetupTest, APvpRecordIsCheckedBeforeItsBattleIsSetUp) {
    const auto good = RivalRecord(*profile);
    // Several rows change deck.cards[0], which must therefore exist.
    ASSERT_FALSE(good.deck.cards.empty());
    const RecordCase cases[] = {
        {"as uploaded", [](Zeph::Server::PVPOpponent&) {}, true},
        {"an unknown skin is shown as skin 0", [](Zeph::Server::PVPOpponent& r) { r.paragonSkinID = 99; }, true},
        {"too few cards", [](Zeph::Server::PVPOpponent& r) { r.deck.cards.resize(1); r.deck.cards[0].count = 1; }, false},
        {"an unknown card", [](Zeph::Server::PVPOpponent& r) { r.deck.cards[0].simplifiedCard.id = "no_such_card"; }, false},
        {"an upgrade beyond the card's table", [](Zeph::Server::PVPOpponent& r) { r.deck.cards[0].simplifiedCard.upgrade = 99; }, false},
        {"a fusion level the catalogue lacks", [](Zeph::Server::PVPOpponent& r) { r.deck.cards[0].simplifiedCard.id += "-9"; }, false},
        {"paragon level 0", [](Zeph::Server::PVPOpponent& r) { r.paragonLevel = 0; }, false},
        {"an unknown paragon", [](Zeph::Server::PVPOpponent& r) { r.paragonID = "par_nobody"; }, false},
    };
    for (const auto& c : cases) {
        // Each row spoils its own copy, so no change carries over to the next row.
        auto record = good;
        record.playFabID = "OPPONENT1";
        record.opponentName = "<b>Rival</b>";
        c.spoil(record);
        const auto setup = Zeph::BattleSetup::FromPVP(record, true);
        ASSERT_EQ(setup.has_value(), c.usable) << c.name;
        // A refused record has no set-up to look into; the checks below are for the usable rows.
        if (!setup) continue;
        EXPECT_EQ(setup->combatType, Zeph::CombatType::PVP) << c.name;
        EXPECT_EQ(setup->startingTeam, Zeph::PlayerTeam::HomeTeam);
        EXPECT_TRUE(setup->isChallenge);
        EXPECT_FALSE(setup->isInCombat);
        EXPECT_EQ(setup->opponentAIType, Zeph::AIType::Standard);
        ASSERT_TRUE(setup->opponent);
        EXPECT_EQ(setup->opponent->playFabID, "OPPONENT1");
        ASSERT_TRUE(setup->opponentParagonInstance && setup->opponentParagonInstance->paragonData);
        EXPECT_EQ(setup->opponentParagonInstance->paragonData->id, record.paragonID);
        // For the row with skin 99 this shows the fall-back to 0; the other usable row already
        // asks for 0.
        EXPECT_EQ(setup->opponentParagonInstance->skinID, 0) << c.name;
        EXPECT_EQ(setup->opponentParagonInstance->playerTeam, Zeph::PlayerTeam::AwayTeam);
        // The record stores stacks and the set-up's deck single cards, so stacks of 3 and 2 must
        // become 5 cards.
        int cards = 0;
        for (const auto& stack : record.deck.cards) cards += stack.count;
        EXPECT_EQ(static_cast<int>(setup->opponentDeck->cards.size()), cards);
        for (const auto& card : setup->opponentDeck->cards) EXPECT_EQ(card->team(), Zeph::PlayerTeam::AwayTeam);
        EXPECT_EQ(setup->playerDeck->cards.size(), profile->GetCurrentDeck()->cards.size());
        // A PvP battle belongs to no campaign, so all four links must stay empty.
        EXPECT_FALSE(setup->map || setup->story || setup->campaign || setup->mission);
    }
    // Checked once after the loop: it shows that a deck was reported as illegal, not which row
    // caused it.
    EXPECT_TRUE(logs.HasError("is not a legal deck"));
}

TEST_F(BattleSetupTest, AWonCampaignBattlePaysItsMissionAndACompletedCampaignPaysToo) {
    const auto* campaignData = campaign->GetCampaignData("story_alley_b");
    ASSERT_TRUE(campaignData);
    // With at least two missions, winning the first alone cannot complete the campaign, which the
    // first comparison relies on.
    ASSERT_GE(campaignData->missionID.size(), 2u);
    const auto place = campaign->FindMissionPlace(campaignData->missionID.front());
    ASSERT_TRUE(place);
    const auto* first = campaign->GetMissionData(campaignData->missionID.front());
    const auto* last = campaign->GetMissionData(campaignData->missionID.back());
    // Adds up quantities whatever the reward is, so the comparisons check totals and not kinds:
    // rewards of 50 and 2 count as 52.
    const auto sum = [](const std::vector<Hexling::Core::VuReward>& rewards) {
        double total = 0;
        for (const auto& r : rewards) total += r.Quantity();
        return total;
    };

    EXPECT_TRUE(Zeph::BattleSetup::GetRewards(Zeph::CampaignCombatInfo{}).empty()) << "no mission, no rewards";
    auto setup = Zeph::CampaignBattle::FromPVE(place->map, *place->story, *place->campaign, *first);
    EXPECT_DOUBLE_EQ(sum(Zeph::BattleSetup::GetRewards(setup)), sum(first->rewards)) << "the campaign is not complete yet";

    // Every mission, the last included, is marked complete before the rewards are asked for, since
    // the campaign's own rewards are added only once it is complete.
    for (const auto& id : campaignData->missionID) profile->missionsCompleted.push_back(id);
    setup = Zeph::CampaignBattle::FromPVE(place->map, *place->story, *place->campaign, *last);
    EXPECT_DOUBLE_EQ(sum(Zeph::BattleSetup::GetRewards(setup)), sum(last->rewards) + sum(campaignData->rewards));
}

TEST_F(BattleSetupTest, AMissionOutsideAnyMapFindsItsCampaignInItsStory) {
    const auto* story = campaign->GetStoryData("story_alley");
    const auto* mission = campaign->GetMissionData("story_alley_s_m2");
    ASSERT_TRUE(story && mission);
    EXPECT_EQ(Zeph::CampaignBattle::GetCampaignForMissionFromStory(story, mission), campaign->GetCampaignData("story_alley_s"));
    // The index counts from 0 within the campaign, so the second mission gives 1.
    EXPECT_EQ(Zeph::CampaignBattle::GetMissionIndexFromStory(story, mission), 1);
    const auto* elsewhere = campaign->GetMissionData("story_harbour_b_m1");
    EXPECT_EQ(Zeph::CampaignBattle::GetCampaignForMissionFromStory(story, elsewhere), nullptr);
    // A mission that is not in the story gives index 0, the same as a first mission would. Only
    // the null campaign above tells the two apart.
    EXPECT_EQ(Zeph::CampaignBattle::GetMissionIndexFromStory(story, elsewhere), 0);
    EXPECT_EQ(Zeph::CampaignBattle::GetMissionIndexFromStory(nullptr, mission), 0);

    const auto catalogue = Zeph::CharacterManager::Get();
    // This overload is given no map or campaign; it finds the campaign through the story, and the
    // paragon and the AI type come from the caller.
    const auto setup = Zeph::CampaignBattle::FromPVE(*mission, story, catalogue->GetParagonData(story->paragonID), Zeph::AIType::Iterative);
    EXPECT_EQ(setup.map, nullptr) << "a bypass mission has no map";
    EXPECT_EQ(setup.campaign, campaign->GetCampaignData("story_alley_s"));
    EXPECT_EQ(setup.opponentAIType, Zeph::AIType::Iterative);
    ASSERT_TRUE(setup.opponentParagonInstance);
    EXPECT_EQ(setup.opponentParagonInstance->skinID, 0);
    EXPECT_FALSE(setup.opponentDeck->cards.empty());
}

}  // namespace
}  // namespace BattleTests
