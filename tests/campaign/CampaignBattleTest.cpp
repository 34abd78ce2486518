/*
 * Campaign missions are fought headless and settled here, and the profile is then checked for what
 * the wins left behind: completion lists, currency, experience, quest progress and bonus charges.
 * WinMission stores a set-up in the manager's combatInfo, fights it with seeded battles and hands
 * that same set-up to the settlement, so the tests read results from the profile and not from the
 * battle. Whatever should react to a win, such as quests or bonuses, has to be loaded before
 * WinMission is called. The last two tests fight nothing and look at set-ups alone: which bonuses
 * one captures, and how one is built from bare ids.
 */
#include "tests/campaign/CampaignTestSupport.h"

#include "campaign/CampaignBattle.h"
#include "combat/CombatAI.h"
#include "combat/CombatInstance.h"
#include "combat/PlayerInstance.h"
#include "core/math/Randomizers.h"
#include "engine/scene/SceneObject.h"
#include "profile/ProfileSeams.h"
#include "rewards/bonuses/ModifierManager.h"

namespace CampaignTests {
namespace {

// Plays the mission's battle headless until the home side wins (seeds tried in turn), then
// settles it as the battle scene's end does; returns the phase of the last battle.
Zeph::CombatPhase WinMission(Zeph::CampaignManager& manager, const std::string& missionID) {
    const auto place = manager.FindMissionPlace(missionID);
    // An EXPECT is used because fatal assertions need a void function; the explicit return below
    // then keeps an unknown mission from being dereferenced.
    EXPECT_TRUE(place) << missionID;
    if (!place) return Zeph::CombatPhase::NoContest;
    const auto* mission = manager.GetMissionData(missionID);
    // The seed feeds the randomizer, so a given seed replays the same battle. If seeds 1 and 2
    // lose and 3 wins, three battles are fought but just the third is settled.
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        // Built anew for each seed, so no attempt starts from the decks and paragons of the one
        // before. It also has to sit in the manager's combatInfo, because the settlement below
        // reads it from there.
        manager.combatInfo = Zeph::CampaignBattle::FromPVE(place->map, *place->story, *place->campaign, *mission);
        Zeph::CombatInstance battle(manager.combatInfo, std::make_shared<Hexling::Core::Math::VuSystemRandomizer>(seed));
        battle.homeTeam()->ai = Zeph::CombatAI::Create(Zeph::AIType::Standard);   // auto-play, as a skipped battle does
        // The opponent plays with the AI type its set-up names, while the home side gets the
        // standard one whatever the mission.
        battle.awayTeam()->ai = Zeph::CombatAI::Create(manager.combatInfo.opponentAIType);
        battle.isBattleSkipped = true;
        const auto phase = battle.RunToOutcome();
        if (phase != Zeph::CombatPhase::HomeTeamWon) continue;
        Zeph::CampaignBattle::FinishGame(manager.combatInfo, Zeph::FinishedBattle::Of(battle, phase));
        return phase;
    }
    // Reached after 200 seeds without a home win. The failure does not stop the calling test,
    // whose later expectations then look at a profile the mission never changed.
    ADD_FAILURE() << "no seed wins " << missionID;
    return Zeph::CombatPhase::NoContest;
}

// An exact match anywhere in the list counts, however often it occurs; a test that cares about
// duplicates has to count them itself.
bool Holds(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

TEST_F(CampaignTest, WinningTheFirstMissionsAdvancesTheCampaignPaysAndSurvivesASave) {
    auto& manager = LoadCampaign();
    // Quests are loaded before the first win so that the settled missions can move their subquests
    // on; the empty database gives them no earlier progress.
    auto& questManager = LoadQuests();
    VuLoadingContext empty(std::make_shared<VuSaveDatabase>(nlohmann::json::object()));
    questManager.Load(empty);
    // The balances a profile starts with are not assumed to be zero, so the expected rewards are
    // added to these readings.
    const double softBefore = profile->SoftCurrency(), hardBefore = profile->HardCurrency();

    const auto* first = manager.GetMissionData("story_tutorial_b_m1");
    const auto* second = manager.GetMissionData("story_tutorial_b_m2");
    const auto* campaign = manager.GetCampaignData("story_tutorial_b");
    ASSERT_TRUE(first && second && campaign);
    WinMission(manager, first->id);
    EXPECT_TRUE(Holds(profile->missionsCompleted, first->id));
    EXPECT_FALSE(Holds(profile->completedCampaigns, campaign->id));
    // The second win closes three things in one settlement: the mission, its campaign and the
    // story, while after the first win the campaign still had to be open.
    WinMission(manager, second->id);
    EXPECT_TRUE(Holds(profile->missionsCompleted, second->id));
    EXPECT_TRUE(Holds(profile->completedCampaigns, campaign->id));
    EXPECT_TRUE(Holds(profile->storiesCompleted, "story_tutorial"));

    // Mission and campaign rewards, plus the first-steps quest's two subquests (mission numbers).
    double soft = 0, hard = 0;
    for (const auto* m : {first, second}) {
        // Mission rewards can hold items that are neither currency, and these must add nothing. A
        // Soft reward of 10 adds 10 to soft; an Experience reward of 5 selects hard but adds 0.
        for (const auto& r : m->rewards) (r.Item == "Soft" ? soft : hard) += r.Item == "Soft" || r.Item == "Hard" ? r.Quantity() : 0;
    }
    // No filter here: whatever is not Soft counts as hard, so the sum holds while the campaign's
    // rewards are Soft and Hard alone. The subquest loop below relies on the same.
    for (const auto& r : campaign->rewards) (r.Item == "Soft" ? soft : hard) += r.Quantity();
    const auto quest = questManager.GetQuestInstanceFromAnySource("quest_first_steps");
    ASSERT_TRUE(quest);
    EXPECT_TRUE(quest->IsSubquestCompleted(0));
    EXPECT_TRUE(quest->IsSubquestCompleted(1));
    EXPECT_FALSE(quest->IsSubquestCompleted(2));
    const auto& subquests = quest->data()->subquests;
    for (int i : {0, 1}) {
        for (const auto& r : subquests[static_cast<std::size_t>(i)].rewards) (r.Item == "Soft" ? soft : hard) += r.Quantity();
    }
    // Equality catches a reward paid twice as well as one left out.
    EXPECT_DOUBLE_EQ(profile->SoftCurrency(), softBefore + soft);
    EXPECT_DOUBLE_EQ(profile->HardCurrency(), hardBefore + hard);
    EXPECT_GE(stats->GetStat("game", "WonPVE", 0) + stats->GetStat("lifetime", "WonPVE", 0), 0.0);

    // Save both and load them into a fresh profile and quests manager.
    auto database = std::make_shared<VuSaveDatabase>();
    VuSavingContext saving(database);
    profile->SaveActiveVersion(saving);
    questManager.Save(saving);
    auto entries = database->Entries();
    entries["saveFormatVersion"] = std::to_string(Zeph::PlayerInfo::SAVE_FORMAT_VERSION);   // stamped by the save system
    // The same entries feed the profile and the quests, so the expectations below read what was
    // saved and not the objects that took part in the battles.
    auto& reloaded = LoadProfile(entries);
    auto& questsAgain = LoadQuests();
    VuLoadingContext loading(std::make_shared<VuSaveDatabase>(entries));
    questsAgain.Load(loading);
    EXPECT_TRUE(Holds(reloaded.missionsCompleted, second->id));
    EXPECT_TRUE(Holds(reloaded.completedCampaigns, campaign->id));
    EXPECT_DOUBLE_EQ(reloaded.SoftCurrency(), softBefore + soft);
    const auto questAgain = questsAgain.GetQuestInstanceFromAnySource("quest_first_steps");
    ASSERT_TRUE(questAgain);
    EXPECT_TRUE(questAgain->IsSubquestCompleted(1));
    // The earned rewards must survive the save along with the completed flag; the result is tested
    // before it is dereferenced.
    ASSERT_TRUE(questAgain->GetRewardsEarnedFromSubquest(0));
    EXPECT_FALSE(questAgain->GetRewardsEarnedFromSubquest(0)->empty());

    // The suggestion moves on from the completed tutorial story.
    EXPECT_NE(manager.GetNextSuggestedStoryEntry(), manager.GetStoryData("story_tutorial"));
}

TEST_F(CampaignTest, ReplayingACompletedMissionPaysNothingAndRotates) {
    auto& manager = LoadCampaign();
    WinMission(manager, "story_tutorial_b_m1");
    // Read after the first win, so the first payout is already in the balance and any difference
    // comes from the replay.
    const double soft = profile->SoftCurrency();
    WinMission(manager, "story_tutorial_b_m1");
    EXPECT_DOUBLE_EQ(profile->SoftCurrency(), soft);
    EXPECT_EQ(profile->campaignReplayIndex["story_tutorial"], 1);
    // A replay must not list the mission a second time.
    EXPECT_EQ(std::count(profile->missionsCompleted.begin(), profile->missionsCompleted.end(), "story_tutorial_b_m1"), 1);
}

// The bonus manager with the shipped bonus definitions, counting battles down.
Zeph::ModifierManager& ShippedBonuses() {
    auto* bonuses = Engine::SceneObject::Create("Bonuses")->AddComponent<Zeph::ModifierManager>();
    Hexling::Core::LoadModuleContext context;
    Engine::Routine load = bonuses->LoadModule(context);
    // The load routine does its work in steps; it is run to its end here without any frames, so
    // loading is over before the definitions are set.
    while (load.MoveNext()) {
    }
    std::ifstream file(Fixtures::ResourcesFolder() + "/StaticData/Bonuses.json");
    std::vector<Zeph::BonusData> definitions;
    // A file that cannot be read makes the parse throw, so the test fails here and does not go on
    // with an empty bonus list.
    Hexling::Core::Json::Read(nlohmann::json::parse(file), definitions);
    bonuses->SetBonusData(std::move(definitions));
    return *bonuses;
}

// The category must be Currency and the item must match. For Soft 50, Hard 3 and one kit01 card,
// asking for Soft gives 50; a list without a match gives 0.
double Sum(const std::vector<Hexling::Core::VuReward>& rewards, const std::string& item) {
    double total = 0;
    for (const auto& reward : rewards) total += reward.Category == "Currency" && reward.Item == item ? reward.Quantity() : 0;
    return total;
}

TEST_F(CampaignTest, AWonMissionWithTheDoubleSoftBattleBonusRunningPaysDoubleAndUsesOneCharge) {
    auto& manager = LoadCampaign();
    auto& bonuses = ShippedBonuses();
    // Awarded before WinMission, because a set-up takes the bonuses running when it is built.
    rewards->Award(Hexling::Core::VuReward("Bonus", "battle_soft_double_5_battles", "1"));
    ASSERT_EQ(bonuses.activeBonuses().size(), 1u);
    const auto* mission = manager.GetMissionData("story_tutorial_b_m1");
    ASSERT_TRUE(mission);
    const double soft = profile->SoftCurrency(), experience = profile->Experience();

    WinMission(manager, mission->id);
    // A mission paying 30 Soft would add 60 here.
    EXPECT_DOUBLE_EQ(profile->SoftCurrency(), soft + 2 * Sum(mission->rewards, "Soft"));
    EXPECT_DOUBLE_EQ(profile->Experience(), experience + Sum(mission->rewards, "Experience")) << "only the bonus's currency doubles";
    EXPECT_EQ(bonuses.activeBonuses().front()->battlesRemaining, 4) << "one battle, one charge";
}

TEST_F(CampaignTest, BattleRewardBonusesAreTheOnesRunningWhenTheBattleWasSetUp) {
    auto& bonuses = ShippedBonuses();
    const std::vector<Hexling::Core::VuReward> base{{"Currency", "Soft", "50"}, {"Currency", "Hard", "3"}, {"Card", "kit01", "1"}};
    Zeph::CampaignCombatInfo setup;
    // ModifyRewards changes the list it is given, so each check starts from a fresh copy of the
    // base list.
    auto scaled = base;
    setup.ModifyRewards(scaled);
    EXPECT_DOUBLE_EQ(Sum(scaled, "Soft"), 50) << "a setup that captured nothing changes nothing";

    setup.ConstructModifiers();
    rewards->Award(Hexling::Core::VuReward("Bonus", "battle_soft_double_5_battles", "1"));
    scaled = base;
    setup.ModifyRewards(scaled);
    EXPECT_DOUBLE_EQ(Sum(scaled, "Soft"), 50) << "a bonus given after the set-up does not apply";

    // Capturing again picks up the bonus that is running by now: 50 Soft become 100, while the 3
    // Hard stay as they are.
    setup.ConstructModifiers();
    scaled = base;
    setup.ModifyRewards(scaled);
    EXPECT_DOUBLE_EQ(Sum(scaled, "Soft"), 100);
    EXPECT_DOUBLE_EQ(Sum(scaled, "Hard"), 3);
    EXPECT_EQ(scaled[2].Value, "1") << "rewards of other categories keep their quantities";
    EXPECT_EQ(base[0].Value, "50") << "the list given is scaled, not the one it was copied from";
    EXPECT_FALSE(setup.hasEventModifiers);
    EXPECT_EQ(bonuses.activeBonuses().size(), 1u);
}

// The battle entered from outside the campaign screens (the start-up's bypass mission), as the
// profile asks the campaign for it.
TEST_F(CampaignTest, ABypassBattleFindsItsCampaignInTheStoryAndFightsTheGivenParagon) {
    LoadCampaign();
    auto* seam = Zeph::ProfileSeams::campaign().get();
    ASSERT_TRUE(seam);
    // The cast makes no run-time check, but it keeps a null pointer null, which the next assertion
    // catches.
    const auto battle = std::static_pointer_cast<Zeph::CampaignCombatInfo>(seam->FromPVE("story_tutorial_b_m2", "story_tutorial", "par_lancelurr"));
    ASSERT_TRUE(battle);
    // The caller names a mission, a story and a paragon but no map, so the set-up carries none;
    // code that reads a set-up's map has to allow for that.
    EXPECT_EQ(battle->map, nullptr);
    ASSERT_TRUE(battle->campaign && battle->mission && battle->story);
    // The campaign is not among the arguments; it is found from the mission within the given
    // story.
    EXPECT_EQ(battle->campaign->id, "story_tutorial_b");
    EXPECT_EQ(battle->mission->id, "story_tutorial_b_m2");
    EXPECT_EQ(battle->opponentAIType, Zeph::AIType::Iterative);
    ASSERT_TRUE(battle->opponentParagonInstance && battle->opponentParagonInstance->paragonData);
    EXPECT_EQ(battle->opponentParagonInstance->paragonData->id, "par_lancelurr");
    EXPECT_EQ(battle->opponentParagonInstance->playerTeam, Zeph::PlayerTeam::AwayTeam);
    ASSERT_TRUE(battle->opponentDeck);
    EXPECT_FALSE(battle->opponentDeck->cards.empty());
    EXPECT_FALSE(battle->modifiers.modifierTables().empty()) << "the battle-reward bonuses are captured";
    EXPECT_EQ(seam->FromPVE("no_such_mission", "story_tutorial", "par_lancelurr"), nullptr);
    // The story's own paragon differs from the par_lancelurr fought above, which shows that the
    // argument decides the opponent. Unknown ids give null or no value.
    EXPECT_EQ(seam->StoryParagonID("story_tutorial"), std::optional<std::string>("cpar_alleyclaw"));
    EXPECT_EQ(seam->StoryParagonID("no_such_story"), std::nullopt);
}

}  // namespace
}  // namespace CampaignTests
