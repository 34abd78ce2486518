// The campaign map's story rows and popups: what a row shows for each state of its story and
// where its button leads, the campaign info popup and its reward panels, the new map
// introduction and the level promotion.
#include "tests/campaign/CampaignScreensTestSupport.h"

#include "campaign/CampaignData.h"
#include "campaign/ui/CampaignInfoPopup.h"
#include "campaign/ui/CampaignScreen.h"
#include "campaign/ui/EnterCampaignFirstPopup.h"
#include "campaign/ui/LevelPromotionPopup.h"
#include "campaign/ui/StoryEntry.h"
#include "cards/ui/AbstractRewardCardUI.h"
#include "cards/ui/SkillWidget.h"
#include "cards/ui/TeamSkillCardEntry.h"
#include "rewards/ui/UiTools.h"
#include "rewards/ui/CampaignCardReward.h"

namespace CampaignTests {
namespace {

using Zeph::CampaignInfoPopup;
using Zeph::StoryEntry;

// Adds to the screens fixture a loaded campaign and the helpers that build a row, open the info
// popup and mark campaigns as done. The helpers return null when something could not be created,
// so each test asserts the pointer before using it.
class CampaignPopupsTest : public CampaignScreensTest {
protected:
    void SetUp() override {
        CampaignScreensTest::SetUp();
        LoadCampaign();
    }
    // Lists each campaign and all its missions in the profile, since a campaign counts as complete
    // by its own entry and not by its missions. Nothing is settled, so no rewards are paid; an id
    // without a record is listed with no missions.
    void Complete(std::initializer_list<const char*> campaigns) {
        for (const char* id : campaigns) {
            profile->completedCampaigns.push_back(id);
            if (const auto* campaign = campaign_()->GetCampaignData(id))
                for (const auto& mission : campaign->missionID) profile->missionsCompleted.push_back(mission);
        }
    }
    // Complete declares a local named campaign, which hides the fixture's member even inside its
    // own initializer; this accessor still reaches the member there.
    Zeph::CampaignManager* campaign_() { return campaign.get(); }
    // A row of the shipped template under the screens layer, filled for the story.
    StoryEntry* Row(const std::string& storyID, bool flash = false) {
        // The template, the instance and its component are tested in turn, so a missing one yields
        // a null row and not a crash. The row is filled before the frames run.
        auto prototype = Engine::Resources::Load<Engine::Prototype>("UI/Campaign/StoryEntry");
        auto* object = prototype ? prototype->Instantiate(ui().Find("Canvas/Fullscreen/Screens")) : nullptr;
        auto* row = object ? object->GetComponent<StoryEntry>() : nullptr;
        if (row) row->Initialize(campaign->GetStoryData(storyID), campaign->GetMapWithStoryId(storyID), flash);
        RunFrames(2);
        return row;
    }
    // Counts the pips by their own active flag, whatever the state of their parents; each true
    // adds 1.
    static int ShownPips(const StoryEntry& row) {
        int shown = 0;
        for (const auto& pip : row.pipImages) shown += pip.Get()->sceneObject()->activeSelf();
        return shown;
    }
    // The popup takes the map as a shared record, looked up by the id of the map that lists the
    // story, but the story by its id alone. The frames give it time to open before it is looked
    // up.
    CampaignInfoPopup* OpenInfo(const std::string& storyID) {
        Hexling::Core::EventParamsInfo arguments;
        arguments.Set(CampaignInfoPopup::ARG_MAP_DATA, campaign->mapDatas.at(campaign->GetMapWithStoryId(storyID)->id));
        arguments.Set(CampaignInfoPopup::ARG_INSTANCE, storyID);
        manager->Spawn(CampaignInfoPopup::PROTOTYPE_ID, arguments);
        RunFrames(5);
        return Entity<CampaignInfoPopup>(CampaignInfoPopup::PROTOTYPE_ID);
    }
};

TEST_F(CampaignPopupsTest, ARowShowsItsStorysStateAndItsButtonLeadsWhereTheStoryNeeds) {
    // One row state per case: what has been completed, what the row then shows, and whether a
    // press asks for a battle, opens the info popup or does neither.
    struct Case {
        const char* what;
        std::vector<const char*> completed;
        const char* story;
        int pips;
        const char* battleText;
        const char* label;
        bool powerOrDifficulty;
        int battles;             // GoPVE asked by a press
        bool opensInfo;
    };
    const Case cases[] = {
        {"the tutorial to play", {}, "story_tutorial", 0, "Battle", "", false, 1, false},
        {"the completed tutorial replays", {"story_tutorial_b"}, "story_tutorial", 0, "Battle", "Replay", false, 1, false},
        {"a story of two campaigns", {"story_tutorial_b"}, "story_alley", 0, "Battle", "", true, 0, true},
        {"a finished story", {"story_tutorial_b", "story_alley_b", "story_alley_s"}, "story_alley", 2, "Completed", "", false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new profile for each case, because Complete appends and the campaigns of earlier cases
        // would otherwise still count.
        LoadProfile(nlohmann::json::object());
        // The ids are handed over one at a time, since a vector does not convert to the
        // initializer list Complete takes.
        for (const char* id : c.completed) Complete({id});
        auto* row = Row(c.story);
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->hasReportedInit());
        EXPECT_EQ(ShownPips(*row), c.pips);
        EXPECT_EQ(row->battleText.Get()->text(), c.battleText);
        EXPECT_EQ(row->battleButtonLabel.Get()->text(), c.label);
        // Either object being shown is enough; the cases do not say which of the two it is.
        EXPECT_EQ(row->deckPowerObject.Get()->activeSelf() || row->difficultyObject.Get()->activeSelf(), c.powerOrDifficulty);
        // The scene's counter runs on through all cases, so the press is measured as a difference.
        const int before = scene.battles;
        row->View();
        RunFrames(3);
        EXPECT_EQ(scene.battles - before, c.battles);
        EXPECT_EQ(manager->IsIDSpawned(CampaignInfoPopup::PROTOTYPE_ID), c.opensInfo);
        // The set-up stays in the manager from one case to the next, so it is looked at just where
        // this press asked for a battle.
        if (c.battles > 0) {
            ASSERT_NE(campaign->combatInfo.mission, nullptr);
            EXPECT_EQ(campaign->combatInfo.story->id, c.story);
        }
        // The popup and the row are removed before the next case; a popup left open would make its
        // opensInfo check true without a press.
        manager->DespawnAllIDs(CampaignInfoPopup::PROTOTYPE_ID);
        Engine::Object::Destroy(row->sceneObject());
        RunFrames(2);
    }
}

TEST_F(CampaignPopupsTest, AStoryPartlyDoneShowsThePipsAndStarOfTheCampaignInProgress) {
    // The bronze campaign is done and one silver mission is won, so the silver campaign is the one
    // in progress and the pips count its missions.
    Complete({"story_tutorial_b", "story_keep_b"});
    profile->missionsCompleted.push_back("story_keep_s_m1");
    auto* row = Row("story_keep", true);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(ShownPips(*row), 2) << "the silver campaign's won mission and its flashing next one";
    // Pips are counted from 0: the won mission is pip 0 and the next one, which flashes, is pip 1.
    EXPECT_EQ(row->flashingPip(), 1);
    // The star follows the campaign's position in its story, so the second campaign takes sprite
    // 1.
    EXPECT_EQ(row->starImage.Get()->sprite(), row->starSprites[1]) << "silver";
    EXPECT_FALSE(row->isFinished);
}

TEST_F(CampaignPopupsTest, MoreCampaignsOrMissionsThanTheRowHasPipsAndStarsForStayWithinTheRow) {
    // Seven campaigns of eight missions each, 56 missions in all, are written as data, so that
    // both the campaign count and the mission count go past what the row can show.
    auto files = std::map<std::string, nlohmann::ordered_json>{};
    nlohmann::ordered_json stories = nlohmann::ordered_json::object();
    nlohmann::ordered_json campaigns = nlohmann::ordered_json::object();
    nlohmann::ordered_json missions = nlohmann::ordered_json::object();
    std::vector<std::string> ids;
    for (int i = 0; i < 7; ++i) {
        const std::string c = "long_c" + std::to_string(i);
        ids.push_back(c);
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (int m = 0; m < 8; ++m) {
            const std::string mission = c + "_m" + std::to_string(m);
            list.push_back(mission);
            missions[mission] = {{"id", mission}, {"opponentDeckID", "deck_story_alley"}, {"paragonLevel", 1}, {"difficulty", 7}};
        }
        campaigns[c] = {{"id", c}, {"missionID", list}};
    }
    stories["long"] = {{"id", "long"}, {"paragonID", "cpar_alleyclaw"}, {"campaignID", ids}, {"descLoc", "story_alley_desc"}};
    // The map has to list the story, because Row finds the map through the story it holds.
    nlohmann::ordered_json maps = nlohmann::ordered_json::array({{{"id", "long_map"}, {"isVisible", true}, {"storyID", {"long"}}}});
    // All four tables are replaced together, since the records name each other by id.
    LoadCampaign({{Zeph::CampaignManager::MAP_DATA_PATH, maps}, {Zeph::CampaignManager::STORY_DATA_PATH, stories},
                  {Zeph::CampaignManager::CAMPAIGN_DATA_PATH, campaigns}, {Zeph::CampaignManager::MISSION_DATA_PATH, missions}}, true);
    // Both passes share one profile: the first has no campaign done, the second adds them all, so
    // the order matters.
    for (const bool finished : {false, true}) {
        SCOPED_TRACE(finished ? "every campaign done" : "the first campaign in progress");
        if (finished)
            for (const auto& id : ids) profile->completedCampaigns.push_back(id);
        auto* row = Row("long", true);
        ASSERT_NE(row, nullptr);
        // In progress, the expected count reduces to 1, the flashing first mission. Finished, a
        // row shows a pip per campaign, and seven are cut to the pips it has: with five pips the
        // two results would be 1 and 5.
        EXPECT_EQ(ShownPips(*row), static_cast<int>(row->pipImages.size()) - (finished ? 0 : static_cast<int>(row->pipImages.size()) - 1));
        EXPECT_TRUE(row->hasReportedInit());
        Engine::Object::Destroy(row->sceneObject());
        RunFrames(2);
    }
}

TEST_F(CampaignPopupsTest, TheInfoPopupPresentsTheFirstUnwonMissionAndItsBattleStartsIt) {
    // With the bronze campaign done, the first unwon mission of the story is the first of the
    // silver one.
    Complete({"story_tutorial_b", "story_alley_b"});
    auto* popup = OpenInfo("story_alley");
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->curMission, nullptr);
    EXPECT_EQ(popup->curMission->id, "story_alley_s_m1");
    EXPECT_EQ(popup->missionTitle.Get()->text(), "The silver campaign against Boss Alleyclaw");
    EXPECT_EQ(popup->rewardText.Get()->text(), "Win the silver campaign for 10 Gems");
    EXPECT_EQ(popup->paragonHealthText.Get()->text(), "36") << "the paragon's health at the mission's level 2";
    // The reward panels get a few more frames to be created before they are counted.
    RunFrames(5);
    ASSERT_EQ(popup->rewardPanels.size(), 2u) << "one panel per campaign, the completed one too";
    ASSERT_NE(popup->rewardsRolodex.Get(), nullptr);
    EXPECT_EQ(popup->rewardsRolodex.Get()->objectsInRolodex().size(), 2u) << "each panel rides the carousel";
    EXPECT_FALSE(popup->rewardPanels[0].Get()->isLocked());
    // The silver panel is open because the bronze campaign before it is complete; the star index
    // below is counted from 0.
    EXPECT_FALSE(popup->rewardPanels[1].Get()->isLocked());
    EXPECT_EQ(popup->rewardPanels[1].Get()->animatedStar(), 0) << "the silver campaign's first star pulses";
    EXPECT_FALSE(popup->paragonButton.Get()->sceneObject()->activeSelf()) << "the paragon book is not registered on this stage: hidden";
    // Pressed through its path in the canvas, so the button must be shown and reachable, not
    // merely wired to its method.
    ASSERT_EQ(Tap("Canvas/Fullscreen/Popups/ui_campaign_popup/Battle"), Engine::UI::TapResult::Tapped);
    RunFrames(3);
    EXPECT_EQ(scene.battles, 1);
    // Starting the battle also closes the popup.
    EXPECT_FALSE(manager->IsIDSpawned(CampaignInfoPopup::PROTOTYPE_ID));
    ASSERT_NE(campaign->combatInfo.mission, nullptr);
    EXPECT_EQ(campaign->combatInfo.mission->id, "story_alley_s_m1");
    // The manager's set-up must name the mission and the campaign the popup presented, since that
    // is what will be fought.
    EXPECT_EQ(campaign->combatInfo.campaign->id, "story_alley_s");
}

TEST_F(CampaignPopupsTest, AFinishedStorysInfoPopupShowsItsCompletionAndNoBattle) {
    Complete({"story_tutorial_b", "story_alley_b", "story_alley_s"});
    auto* popup = OpenInfo("story_alley");
    ASSERT_NE(popup, nullptr);
    // A finished story has no mission left to present, so the pointer is null and the texts and
    // the button below have to manage without one.
    EXPECT_EQ(popup->curMission, nullptr);
    EXPECT_EQ(popup->missionTitle.Get()->text(), "Completed");
    EXPECT_EQ(popup->paragonHealthText.Get()->text(), "");
    EXPECT_FALSE(popup->battleButton.Get()->sceneObject()->activeSelf());
    // Called directly, as the hidden button cannot be tapped: the method itself must refuse to
    // start a battle when there is no mission.
    popup->Battle();
    EXPECT_EQ(scene.battles, 0);
}

TEST_F(CampaignPopupsTest, ACampaignPanelIsLockedUntilTheCampaignIsReached) {
    // No campaign of this story is done: the first can be played, the second waits for it.
    Complete({"story_tutorial_b"});
    auto* popup = OpenInfo("story_alley");
    ASSERT_NE(popup, nullptr);
    RunFrames(5);
    ASSERT_EQ(popup->rewardPanels.size(), 2u);
    auto* bronze = popup->rewardPanels[0].Get();
    auto* silver = popup->rewardPanels[1].Get();
    EXPECT_FALSE(bronze->isLocked());
    EXPECT_EQ(bronze->animatedStar(), 0);
    EXPECT_TRUE(silver->isLocked());
    EXPECT_TRUE(silver->lockObject.Get()->activeSelf());
    // -1 means that no star pulses.
    EXPECT_EQ(silver->animatedStar(), -1);
    // The second mission about to be played, none won: not locked, no star filled, the second pulses.
    profile->missionsCompleted.push_back("story_alley_b_m1");
    const auto* campaignData = campaign->GetCampaignData("story_alley_b");
    // The same panel is filled a second time, and its pulsing star moves from 0 to 1 with the
    // position of the given mission.
    bronze->InitializeCampaignData(campaignData, campaign->GetMissionData("story_alley_b_m2"));
    EXPECT_EQ(bronze->animatedStar(), 1);
}

TEST_F(CampaignPopupsTest, APanelShowsItsCampaignsRewardCardsGreyWhileLockedAndGivesThemBackWithThePanel) {
    Complete({"story_tutorial_b"});
    auto* popup = OpenInfo("story_alley");
    ASSERT_NE(popup, nullptr);
    RunFrames(5);
    ASSERT_EQ(popup->rewardPanels.size(), 2u);
    auto* bronze = popup->rewardPanels[0].Get();
    auto* silver = popup->rewardPanels[1].Get();
    // Gathered from both panels while the popup is open, so that the same cards can be looked at
    // after it has closed.
    std::vector<Zeph::AbstractRewardCardUI*> cards;
    for (auto* panel : {bronze, silver}) {
        ASSERT_FALSE(panel->rewardCards.empty());
        for (const auto& card : panel->rewardCards) {
            auto* object = card.Get();
            ASSERT_NE(object, nullptr);
            // The card hangs under the panel's content at full scale, wherever it was kept before.
            EXPECT_EQ(object->parent(), panel->rewardContent.Get()->sceneObject());
            EXPECT_EQ(object->transform()->localScale.x, 1.0f);
            auto* widget = object->GetComponent<Zeph::AbstractRewardCardUI>();
            ASSERT_NE(widget, nullptr);
            auto* face = object->GetComponentInChildren<Engine::UI::Image>();
            ASSERT_NE(face, nullptr);
            // Grey is a material set on the card's face and colour is no material at all, so the
            // pointer alone tells the two apart.
            EXPECT_EQ(face->material != nullptr, panel->isLocked()) << "only the locked campaign's cards are grey";
            cards.push_back(widget);
        }
    }
    manager->DespawnID(CampaignInfoPopup::PROTOTYPE_ID);
    RunFrames(5);
    // These pointers were taken before the popup closed and stay usable because the cards go back
    // to their pools and are not destroyed with their panels.
    for (auto* card : cards) {
        EXPECT_FALSE(card->destroyed()) << "the cards outlive the panels, in their pools";
        EXPECT_FALSE(card->sceneObject()->activeSelf());
        // Pooled cards are inactive and a plain search would pass over them, so inactive objects
        // are included.
        auto* face = card->sceneObject()->GetComponentInChildren<Engine::UI::Image>(Engine::FindInactive::Include);
        EXPECT_EQ(face->material, nullptr) << "and in colour again";
    }
}

// The reward panels as drawn: the reached campaign's card in its cream face, the locked
// campaign's card grey under its lock.
TEST_F(CampaignPopupsTest, ThePictureOfThePanelsShowsTheReachedCampaignsCardInColourAndTheLockedOneGrey) {
    Complete({"story_tutorial_b"});
    auto* popup = OpenInfo("story_alley");
    ASSERT_NE(popup, nullptr);
    // The popup runs for a second for this picture, giving its cards and panels time to settle.
    const auto picture = stage.Picture(CampaignInfoPopup::PROTOTYPE_ID, [&] { RunFor(1.0f); });
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(popup->rewardPanels.size(), 2u);
    // A missing object, or one without a rectangle, gives a default rectangle, which then fails
    // the width check below.
    const auto rectOf = [](Engine::SceneObject* object) {
        auto* rect = object ? dynamic_cast<Engine::RectTransform*>(object->transform()) : nullptr;
        return rect ? rect->worldRect() : Engine::Rect{};
    };
    // Bright, with red clearly above blue. A cream of 0.95, 0.9, 0.8 passes with a difference of
    // 0.15, while a grey or white of equal parts has a difference of 0 and fails.
    const auto cream = [](const Engine::Color& c) { return c.r > 0.85f && c.g > 0.8f && c.b > 0.6f && c.r - c.b > 0.08f; };
    for (auto* panel : {popup->rewardPanels[0].Get(), popup->rewardPanels[1].Get()}) {
        SCOPED_TRACE(panel->isLocked() ? "the locked panel" : "the reached panel");
        ASSERT_FALSE(panel->rewardCards.empty());
        const auto card = rectOf(panel->rewardCards.front().Get());
        EXPECT_GT(card.width, 40.0f) << "the card is drawn at the row's size";
        // The part of the card's rectangle that is cream. The two limits lie far apart, 0.3
        // against 0.05, so art and text on the face do not blur the result.
        const float share = TestSupport::ScreenStage::Share(*picture, card, cream);
        if (panel->isLocked()) EXPECT_LT(share, 0.05f) << "no colour under the lock";
        else EXPECT_GT(share, 0.3f) << "the card's face";
    }
}

TEST_F(CampaignPopupsTest, TheNewMapIntroductionCountsTheTeamsCardsOnceEachAndNeedsAMap) {
    struct Case {
        const char* what;
        bool withMap;
        bool stays;
    };
    for (const auto& c : {Case{"with its map", true, true}, Case{"without a map", false, false}}) {
        SCOPED_TRACE(c.what);
        Hexling::Core::EventParamsInfo arguments;
        if (c.withMap) arguments.Set("mapID", std::string("map_castle"));
        // The team is given in both cases, so the missing map is the one difference between them.
        arguments.Set(Zeph::EnterCampaignFirstPopup::ARG_TEAM, Zeph::CardTeam::Medieval);
        manager->Spawn(Zeph::EnterCampaignFirstPopup::PROTOTYPE_ID, arguments);
        RunFrames(3);
        auto* popup = Entity<Zeph::EnterCampaignFirstPopup>(Zeph::EnterCampaignFirstPopup::PROTOTYPE_ID);
        // The pointer is tested before the manager is asked, so a popup that has already gone
        // counts as not staying.
        EXPECT_EQ(popup != nullptr && manager->IsIDSpawned(Zeph::EnterCampaignFirstPopup::PROTOTYPE_ID), c.stays);
        if (!c.stays) {
            EXPECT_TRUE(log->HasWarning("[EnterCampaignFirstPopup] Opened without a known map"));
            // Without a map there may be no popup, so the checks below, which dereference it, are
            // left out.
            continue;
        }
        std::set<std::string> bases;
        int counted = 0;
        for (const auto& card : popup->cardDatas) {
            // The insertion reports false for a base already in the set, so two cards of the same
            // base fail here.
            EXPECT_TRUE(bases.insert(Zeph::CharacterManager::GetCardBaseID(card->id)).second) << "one entry per card base";
            EXPECT_EQ(card->team, Zeph::CardTeam::Medieval);
            EXPECT_FALSE(card->isHidden);
            // Adds 1 for a card of one of the four counted rarities and 0 for an uncommon one, so
            // the total can be smaller than the list of cards.
            counted += card->rarity == Zeph::Rarity::common || card->rarity == Zeph::Rarity::rare || card->rarity == Zeph::Rarity::epic ||
                       card->rarity == Zeph::Rarity::legendary;
        }
        EXPECT_EQ(popup->common + popup->rare + popup->epic + popup->legendary, counted) << "uncommon cards are not counted";
        EXPECT_EQ(popup->teamTitleText.Get()->text(), "Order of the Round Yarn");
        // The cards appear one after another, so the count is taken after enough time for the
        // whole deal.
        RunFor(2.0f);
        // The smaller of the two numbers: a team with more cards than slots fills the slots, one
        // with fewer leaves some empty.
        EXPECT_EQ(popup->shownCardEntries(), std::min<int>(static_cast<int>(popup->cardDatas.size()), static_cast<int>(popup->cardEntries.size())));
        const auto& seen = profile->mapsSeenWithPopup;
        // Opening the introduction records the map in the profile.
        EXPECT_NE(std::find(seen.begin(), seen.end(), "map_castle"), seen.end());
        manager->DespawnAllIDs(Zeph::EnterCampaignFirstPopup::PROTOTYPE_ID);
        RunFrames(2);
    }
}

// The introduction deals the team's cards into its card slots one after another, each slot
// showing its card's art, and fills one skill widget per team skill at full strength with the
// skill, its intensity and its team.
TEST_F(CampaignPopupsTest, DISABLED_TheNewMapIntroductionDealsItsCardsAndShowsItsTeamSkills) {
    Hexling::Core::EventParamsInfo arguments;
    arguments.Set("mapID", std::string("map_castle"));
    arguments.Set(Zeph::EnterCampaignFirstPopup::ARG_TEAM, Zeph::CardTeam::Medieval);
    manager->Spawn(Zeph::EnterCampaignFirstPopup::PROTOTYPE_ID, arguments);
    RunFrames(3);
    auto* popup = Entity<Zeph::EnterCampaignFirstPopup>(Zeph::EnterCampaignFirstPopup::PROTOTYPE_ID);
    ASSERT_NE(popup, nullptr);
    const int dealt = std::min<int>(static_cast<int>(popup->cardDatas.size()), static_cast<int>(popup->cardEntries.size()));
    ASSERT_GT(dealt, 1);
    // Three frames after the popup opens the deal must still be under way, which is why at least
    // two cards are required above.
    EXPECT_LT(popup->dealtCards(), dealt) << "dealt one every tenth of a second, not all at once";
    RunFor(2.0f);
    EXPECT_EQ(popup->dealtCards(), dealt);
    for (int i = 0; i < dealt; ++i) {
        auto* entry = popup->cardEntries[static_cast<std::size_t>(i)].Get()->GetComponent<Zeph::TeamSkillCardEntry>();
        ASSERT_NE(entry, nullptr) << i;
        EXPECT_NE(entry->cardImage.Get()->texture(), nullptr) << "card " << i << " shows its art";
    }
    const auto skills = Zeph::CharacterManager::Get()->GetTeamSkill(Zeph::EnterCampaignFirstPopup::FULL_REPRESENTATION, Zeph::CardTeam::Medieval);
    ASSERT_FALSE(skills.empty());
    // The loop runs over the widgets, not the skills, so spare widgets are checked too. With two
    // skills and three widgets, the first two must be active and the third hidden, and the loop
    // moves on before reading a skill that does not exist.
    for (std::size_t i = 0; i < popup->skillWidgets.size(); ++i) {
        auto* object = popup->skillWidgets[i].Get();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->activeSelf(), i < skills.size()) << i;
        if (i >= skills.size()) continue;
        const auto& shown = object->GetComponent<SkillWidget>()->CardSkill();
        EXPECT_EQ(shown.skillID, skills[i].skillID) << i;
        EXPECT_EQ(shown.skillIntesity, skills[i].intensity) << i;
        EXPECT_EQ(shown.team, skills[i].myTeam) << i;
        const auto definition = Zeph::CharacterManager::Get()->GetSkillData(skills[i].skillID);
        const std::string title = ReadText(std::string(kPopups) + "ui_enter_new_campaign/Skills/Skill" + std::to_string(i) + "/Title");
        // Searched for within the title and not compared with it, because the widget puts more
        // text around the skill's name.
        EXPECT_NE(title.find(Zeph::UiTools::Translate(definition->nameLocalizationKey)), std::string::npos)
            << "the skill's name on its widget, as a team attack: " << title;
    }
    auto pixels = stage.Picture("ui_enter_new_campaign", [this] { RunFrames(5); });
    ASSERT_NE(pixels, nullptr);
}

TEST_F(CampaignPopupsTest, TheLevelPromotionShowsTheLevelTheProfileHoldsWhenItOpens) {
    // Set before the popup opens, and different from the 1 written in the prototype, so the text
    // shows where its number came from.
    profile->SetPlayerLevel(4);
    // Both kinds use the same popup and the argument chooses between them. With the profile at
    // level 4, a level-up shows 4 and a promotion leaves the 1 in place.
    for (const bool levelUp : {true, false}) {
        SCOPED_TRACE(levelUp ? "a level-up" : "a promotion");
        Hexling::Core::EventParamsInfo arguments;
        arguments.Set(Zeph::LevelPromotionPopup::ARG_LEVEL_UP, levelUp);
        manager->Spawn(Zeph::LevelPromotionPopup::PROTOTYPE_ID, arguments);
        RunFrames(2);
        auto* popup = Entity<Zeph::LevelPromotionPopup>(Zeph::LevelPromotionPopup::PROTOTYPE_ID);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->headlineText.Get()->text(), levelUp ? "Level up!" : "Promoted!");
        EXPECT_EQ(popup->levelText.Get()->text(), levelUp ? "4" : "1") << "a promotion keeps the authored number";
        ASSERT_EQ(Tap("Canvas/Fullscreen/Popups/ui_level_promotion_popup/Okay"), Engine::UI::TapResult::Tapped);
        RunFrames(3);
        // The button must close the popup, or the second pass could find the one from the first.
        EXPECT_FALSE(manager->IsIDSpawned(Zeph::LevelPromotionPopup::PROTOTYPE_ID));
        RunFor(1.0f);   // past the back key's interval
    }
}

}  // namespace
}  // namespace CampaignTests
