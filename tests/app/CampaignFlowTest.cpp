// The campaign as a new player follows it in the composed game, offline on the shipped data,
// pressing only what the screens show: the main menu's Campaign control, the first story's
// battle button, the campaign info popup and its battle; the quest screen from the menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "battle/MainCombatBehaviour.h"
#include "campaign/CampaignManager.h"
#include "campaign/ui/CampaignInfoPopup.h"
#include "campaign/ui/CampaignScreen.h"
#include "campaign/ui/StoryEntry.h"
#include "cards/CharacterManager.h"
#include "collection/ParagonBookPopups.h"
#include "rewards/ui/UiTools.h"
#include "shop/ui/ShopTiles.h"
#include "profile/ui/PlayerWidget.h"
#include "engine/ui/Canvas.h"
#include "engine/platform/Screen.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture.h"
#include "ui/animation/UIParticleSystem.h"
#include "persistence/save/VuSaveSystem.h"
#include "profile/PlayerInfo.h"
#include "rewards/ui/GachaResultPopup.h"
#include "tests/support/ComposedGame.h"

namespace {

// The strings are full scene paths, layer included: Screens, Popups and Overlays are parts of the
// name that ui().Find looks up. The tests use them in two ways, to press or read something and to
// check that a screen is gone. For the second use a wrong path would find nothing and let the
// check pass, so a renamed or moved template has to be followed here at once.
constexpr const char* kMenu = "UIRoot/Fullscreen/Screens/ui_main_menu_screen";
constexpr const char* kCampaign = "UIRoot/Fullscreen/Screens/ui_campaign_screen";
constexpr const char* kInfo = "UIRoot/Fullscreen/Popups/ui_campaign_popup";
constexpr const char* kQuests = "UIRoot/Fullscreen/Popups/ui_quest_popup";
constexpr const char* kReveal = "UIRoot/Fullscreen/Popups/ui_gacha_result_popup";
constexpr const char* kWinLose = "UIRoot/Fullscreen/Screens/ui_win_lose_screen";
constexpr const char* kLoading = "UIRoot/Fullscreen/Overlays/ui_duel_loading_screen";

// GoogleTest builds a new fixture object for each TEST_F, so no pointer or event count held by one
// test reaches the next. The tests share only OpenMap and the helpers of the base class: Tap and
// TapOn to press, RunUntil and RunFor to let the game go on, Entity to fetch a spawned screen by
// its prototype id.
class CampaignFlowTest : public TestSupport::ComposedGameTest {
protected:
    CampaignFlowTest() : ComposedGameTest({"combatStarted", "missionCompleted"}) {}

    // Presses the menu's Campaign control and hands back the loaded map, or null when the tap
    // misses, the screen does not exist right after it, or loading runs past the limit.
    // GoogleTest's ASSERT macros return without a value and so cannot stand in a function that
    // returns a pointer; null carries the failure instead, and callers assert on it before they
    // use the screen.
    Zeph::CampaignScreen* OpenMap() {
        if (Tap(std::string(kMenu) + "/Campaign") != Engine::UI::TapResult::Tapped) return nullptr;
        auto* screen = Entity<Zeph::CampaignScreen>(Zeph::CampaignScreen::PROTOTYPE_ID);
        // The null test comes first so that the predicate does not read through a null screen.
        // Waiting for slowLoadFinished matters because the callers read storyObj, its buttons and
        // the promotion tile as soon as they have the screen.
        if (screen == nullptr || !RunUntil([&] { return screen->slowLoadFinished; }, 600)) return nullptr;
        return screen;
    }
};

// The map from the menu: the first story (one campaign) sets up its first mission's battle at
// once and, the battle being in the game, starts it.
TEST_F(CampaignFlowTest, TheMenusCampaignOpensTheMapWhoseStoriesSetUpTheirMissionsDirectlyOrThroughTheInfoPopup) {
    PassIntro();
    auto campaign = Zeph::CampaignManager::Get();
    ASSERT_TRUE(campaign);
    auto* screen = OpenMap();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(ui().Find(kMenu), nullptr) << "the map takes the menu's place";
    EXPECT_EQ(ReadText(std::string(kCampaign) + "/Header/MapName"), "Whisker Alley");
    // Entries 0 and 1 are read next, so the size is asserted, not just expected: an ASSERT leaves
    // the test here, while an EXPECT would go on and index past the end.
    ASSERT_GE(screen->storyObj.size(), 2u);
    auto* tutorial = screen->storyObj[0].Get();
    auto* alley = screen->storyObj[1].Get();
    ASSERT_TRUE(tutorial && alley);
    EXPECT_EQ(tutorial->storyData->id, "story_tutorial");
    EXPECT_EQ(alley->storyData->id, "story_alley");

    ASSERT_TRUE(TapOn(tutorial->battleButton.Get()->sceneObject()));
    // Checked right after the tap with no frames waited for, like the current mission below it.
    // The mission therefore has to be set while the tap is handled; only the loading screen is
    // given time to appear.
    EXPECT_EQ(ui().Find(kInfo), nullptr) << "a story of one campaign has no info popup";
    ASSERT_NE(campaign->currentMission(), nullptr);
    EXPECT_EQ(campaign->currentMission()->id, "story_tutorial_b_m1");
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kLoading) != nullptr; }, 120)) << "the battle is on its way";
}

// A story of several campaigns on the map opens its info popup, whose battle sets up the popup's mission.
TEST_F(CampaignFlowTest, AStoryOfSeveralCampaignsSetsUpItsMissionThroughTheInfoPopup) {
    PassIntro();
    auto campaign = Zeph::CampaignManager::Get();
    ASSERT_TRUE(campaign);
    auto* screen = OpenMap();
    ASSERT_NE(screen, nullptr);
    ASSERT_GE(screen->storyObj.size(), 2u);
    auto* alley = screen->storyObj[1].Get();
    ASSERT_TRUE(alley);
    ASSERT_TRUE(TapOn(alley->battleButton.Get()->sceneObject()));
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kInfo) != nullptr; }, 120)) << "the story's info popup";
    auto* info = Entity<Zeph::CampaignInfoPopup>(Zeph::CampaignInfoPopup::PROTOTYPE_ID);
    ASSERT_NE(info, nullptr);
    // Finding the popup is not taken to mean that it is filled: curMission has its own wait, and
    // the next line reads through it.
    ASSERT_TRUE(RunUntil([&] { return info->curMission != nullptr; }, 120));
    EXPECT_EQ(info->curMission->id, "story_alley_b_m1");
    EXPECT_FALSE(ReadText(std::string(kInfo) + "/MissionTitle").empty());
    ASSERT_EQ(Tap(std::string(kInfo) + "/Battle"), Engine::UI::TapResult::Tapped);
    ASSERT_NE(campaign->currentMission(), nullptr);
    EXPECT_EQ(campaign->currentMission()->id, "story_alley_b_m1");
    EXPECT_TRUE(RunUntil([&] { return ui().Find(kLoading) != nullptr; }, 120)) << "and its battle is on its way";
}

// The info popup's paragon opens the paragon book on the story's opponent: its name, health and
// the team reputations with their team skills; its close button leaves the book, which took the
// info popup's place.
TEST_F(CampaignFlowTest, TheInfoPopupsParagonOpensTheBookOnTheOpponent) {
    PassIntro();
    // The screen gets the same 1080 by 1920 as the renderer's target and gets it before the map is
    // opened, so layout and picture agree in size. If one number changes, the other has to follow.
    Engine::Screen::SetResolution(1080, 1920);
    std::string error;
    auto renderer = Engine::SceneRenderer::CreateOffscreen(1080, 1920, &error);
    ASSERT_NE(renderer, nullptr) << error;
    // Keep the result in a named local for the whole test. Being declared after the renderer it is
    // destroyed before it, so what Install handed out does not outlive the renderer it came from.
    auto installed = renderer->Install();
    auto* screen = OpenMap();
    ASSERT_NE(screen, nullptr);
    ASSERT_GE(screen->storyObj.size(), 2u);
    auto* alley = screen->storyObj[1].Get();
    ASSERT_TRUE(alley);
    ASSERT_TRUE(TapOn(alley->battleButton.Get()->sceneObject()));
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kInfo) != nullptr; }, 120));
    auto* info = Entity<Zeph::CampaignInfoPopup>(Zeph::CampaignInfoPopup::PROTOTYPE_ID);
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->paragonButton.Get()->sceneObject()->activeSelf()) << "the book exists: its button shows";
    ASSERT_TRUE(RunUntil([&] { return info->paragonData != nullptr; }, 60));
    // The opponent is copied out while the info popup still stands. The book takes that popup's
    // place, so info is not read again after the tap; the copy is what the book's paragon is
    // compared with.
    const auto opponent = info->paragonData;
    RunFor(0.5f);
    ASSERT_EQ(Tap(std::string(kInfo) + "/Paragon"), Engine::UI::TapResult::Tapped);
    const std::string book = "UIRoot/Fullscreen/Popups/ui_paragon_book_popup";
    ASSERT_TRUE(RunUntil([&] { return ui().Find(book) != nullptr; }, 120)) << "the paragon book";
    EXPECT_EQ(ui().Find(kInfo), nullptr) << "the book takes the info popup's place";
    auto* popup = Entity<Zeph::ParagonBookPopup>(Zeph::ParagonBookPopup::PROTOTYPE_ID);
    ASSERT_NE(popup, nullptr);
    // Compares the two paragon data values themselves, not their names, so another paragon with
    // the same title would not pass. It is an ASSERT because the title and team checks below mean
    // little for a different paragon.
    ASSERT_EQ(popup->currentParagonData, opponent) << "the story's opponent, not the starting paragon";
    EXPECT_EQ(ReadText(book + "/Header/Title"), Zeph::UiTools::Translate(opponent->nameLocalizationKey));
    EXPECT_NE(ReadText(book + "/Health/Value"), "0");
    // Counts the rows in use: an empty reference or an inactive object is skipped. With four
    // entries of which one is inactive, teams ends at 3; what is asked is only that at least one
    // row shows.
    int teams = 0;
    for (const auto& entry : popup->teamProficiencyEntries)
        if (entry.Get() && entry.Get()->sceneObject()->activeSelf()) ++teams;
    EXPECT_GT(teams, 0) << "the opponent's team reputations and their skills, though the player does not own it";
    RunFor(1.0f);
    auto pixels = renderer->ReadPixels();
    ASSERT_NE(pixels, nullptr);
    // The picture is written only on request. getenv gives null when the variable is unset, and
    // the second test rejects one that is set but empty; without it an empty folder name would put
    // the file into the working directory.
    if (const char* folder = std::getenv("ZEPH_TEST_PICTURES"); folder && *folder) pixels->SavePng(std::filesystem::path(folder) / "ui_paragon_book_popup.png");
    ASSERT_EQ(Tap(book + "/Close"), Engine::UI::TapResult::Tapped);
    EXPECT_TRUE(RunUntil([&] { return ui().Find(book) == nullptr; }, 120));
}

// The map promotes a shop box from the shipped data: a new player sees it locked under its
// padlock until every story of the map has a won mission.
TEST_F(CampaignFlowTest, TheMapsPromotionTileShowsTheShippedBoxLocked) {
    PassIntro();
    Engine::Screen::SetResolution(1080, 1920);
    std::string error;
    auto renderer = Engine::SceneRenderer::CreateOffscreen(1080, 1920, &error);
    ASSERT_NE(renderer, nullptr) << error;
    auto installed = renderer->Install();
    auto* screen = OpenMap();
    ASSERT_NE(screen, nullptr);
    const std::string tile = std::string(kCampaign) + "/Promotion/BoxPromotionEntry";
    ASSERT_NE(ui().Find(tile), nullptr) << "the tile made from the screen's template";
    auto* entry = ui().Find(tile)->GetComponent<Zeph::BoxPromotionEntry>();
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->canvasGroup.Get(), nullptr);
    ASSERT_NE(entry->button.Get(), nullptr);
    // The tile's object exists before it can be seen, so the wait is on its opacity. The shop
    // item, title and lock are read after that, and the canvas group was asserted above because
    // the predicate reads through it each time.
    ASSERT_TRUE(RunUntil([&] { return entry->canvasGroup.Get()->alpha > 0.99f; }, 120)) << "shown once its box art is in";
    ASSERT_NE(entry->shopItem, nullptr);
    EXPECT_EQ(entry->shopItem->id(), "gacha_premium_1") << "the map's first promotion";
    EXPECT_EQ(ReadText(tile + "/Title"), Zeph::UiTools::Translate("shop_gacha_premium_title"));
    EXPECT_EQ(ReadText(tile + "/Flag/Label"), "Special!");
    EXPECT_TRUE(ui().Find(tile + "/Lock")->activeSelf()) << "no mission of the alley's stories is won yet";
    // The lock has two sides, checked separately: the padlock object is active for the eye, and
    // the button refuses presses. A tile that only drew the padlock would still fail here.
    EXPECT_FALSE(entry->button.Get()->interactable());

    RunFor(0.5f);
    auto pixels = renderer->ReadPixels();
    ASSERT_NE(pixels, nullptr);
    if (const char* folder = std::getenv("ZEPH_TEST_PICTURES"); folder && *folder) pixels->SavePng(std::filesystem::path(folder) / "campaign_promotion_tile.png");
}

// The main scene's particle system is there once the menu is, and particles sent to the wallet
// fly and come back to its pool.
TEST_F(CampaignFlowTest, TheMainScenesParticleSystemFliesParticlesToTheWallet) {
    PassIntro();
    auto* system = Zeph::UIParticleSystem::instance();
    ASSERT_NE(system, nullptr) << "\"ui_particle_system\" spawned with the main scene";
    ASSERT_NE(Zeph::UIParticlePool::Get(), nullptr) << "its pool came with its template";
    system->StartCoroutine(system->SpawnParticlesCoroutine(nullptr, 5, 0.25f, {100, 100, 0}, {500, 1800, 0}));
    // The two waits bracket the flight. After 0.3 seconds some particles must still be in the
    // list; 2 seconds later none may be. The pool is then asked for at least the 5 sent, not
    // exactly 5, because it may hold more of its own.
    RunFor(0.3f);
    EXPECT_FALSE(system->particles.empty());
    RunFor(2.0f);
    EXPECT_TRUE(system->particles.empty()) << "every particle arrived";
    EXPECT_GE(Zeph::UIParticlePool::Get()->itemsInPool(), 5);
}

// The first alley mission from the menu's map and the info popup, won in its battle: the
// win/lose screen leads to the reveal, which throws out one card per reward; after the claim and
// a restart the mission stays won, the wallet holds the rewards and the story's info popup offers
// the next mission.
TEST_F(CampaignFlowTest, AWonMissionIsRevealedAsCardsAndItsRewardsAndTheNextMissionOutlastARestart) {
    PassIntro();
    auto campaign = Zeph::CampaignManager::Get();
    ASSERT_TRUE(campaign);
    auto* screen = OpenMap();
    ASSERT_NE(screen, nullptr);
    ASSERT_GE(screen->storyObj.size(), 2u);
    ASSERT_TRUE(TapOn(screen->storyObj[1].Get()->battleButton.Get()->sceneObject()));
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kInfo) != nullptr; }, 120));
    auto* info = Entity<Zeph::CampaignInfoPopup>(Zeph::CampaignInfoPopup::PROTOTYPE_ID);
    ASSERT_TRUE(info && RunUntil([&] { return info->curMission != nullptr; }, 120));
    ASSERT_EQ(Tap(std::string(kInfo) + "/Battle"), Engine::UI::TapResult::Tapped);
    ASSERT_NE(campaign->currentMission(), nullptr);
    // The reward count is taken before the battle starts, while this mission is surely the current
    // one. After the battle only the number is used, to compare with the cards of the reveal, so
    // nothing depends on the mission pointer by then.
    const auto* mission = campaign->currentMission();
    ASSERT_EQ(mission->id, "story_alley_b_m1");
    const std::size_t rewardCount = mission->rewards.size();

    auto profile = Zeph::PlayerInfo::Get();
    const double soft = profile->SoftCurrency();
    // Each stage may still be missing while the battle loads: no Duel object, no component on it,
    // or a battle not yet running. Each of these makes the predicate false and the wait goes on.
    // The forced win comes only after it, when there is a running battle to win.
    ASSERT_TRUE(RunUntil([&] {
        auto* duel = ui().Find("Duel");
        auto* battle = duel ? duel->GetComponent<Zeph::MainCombatBehaviour>() : nullptr;
        return battle && battle->isGameRunning;
    }, 1200)) << "the battle runs";
    ASSERT_EQ(Pemble::Unity::VuDebugger::Press("Force Win"), Pemble::Unity::VuDebugger::Pressed::done);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kWinLose) != nullptr; }, 600)) << "the win/lose screen";
    // The predicate does the pressing itself: it taps on each try and ends with the first tap that
    // lands. A button that is still covered or not yet there costs another try, not a failure, and
    // after a success no further tap is sent.
    ASSERT_TRUE(RunUntil([&] { return Tap(std::string(kWinLose) + "/Window/ContinueButton") == Engine::UI::TapResult::Tapped; }, 600))
        << "the win/lose screen's continue";
    Zeph::GachaResultPopup* reveal = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        reveal = Entity<Zeph::GachaResultPopup>(Zeph::GachaResultPopup::PROTOTYPE_ID);
        return reveal && reveal->isReadyForNext();
    }, 1200)) << "the reveal lands";
    ASSERT_EQ(reveal->cards().size(), rewardCount) << "one card per reward";
    for (const auto& card : reveal->cards()) EXPECT_TRUE(card.object.Get() && card.object.Get()->activeInHierarchy());
    // Presses the claim button whenever it is active, then looks at the result. The wait ends when
    // the reveal and the duel are both gone and either the map or the menu is back; testing only
    // for the reveal would let the test go on in the middle of leaving the battle.
    ASSERT_TRUE(RunUntil([&] {
        auto* claim = ui().Find(std::string(kReveal) + "/Claim");
        if (claim && claim->activeInHierarchy()) Tap(std::string(kReveal) + "/Claim/Button");
        return ui().Find(kReveal) == nullptr && ui().Find("Duel") == nullptr &&
               (ui().Find(kCampaign) != nullptr || ui().Find(kMenu) != nullptr);
    }, 1200)) << "claimed, and out of the battle";
    EXPECT_DOUBLE_EQ(profile->SoftCurrency(), soft + 50);
    // The save has to come before the restart, since the values checked afterwards can only come
    // from what was stored.
    Hexling::Core::Serialization::VuSaveSystem::instance()->Save();

    ASSERT_NO_FATAL_FAILURE(Restart());
    // Profile, campaign manager and info popup are all fetched again, because the earlier ones
    // belong to the run that has ended. Only plain values are carried over: with 200 in the wallet
    // before the battle, 250 is expected both before and after the restart.
    profile = Zeph::PlayerInfo::Get();
    ASSERT_TRUE(profile);
    EXPECT_DOUBLE_EQ(profile->SoftCurrency(), soft + 50) << "the wallet after the restart";
    const auto& won = profile->missionsCompleted;
    EXPECT_NE(std::find(won.begin(), won.end(), "story_alley_b_m1"), won.end());
    Hexling::Core::EventParamsInfo arguments;
    campaign = Zeph::CampaignManager::Get();
    ASSERT_TRUE(campaign);
    arguments.Set(Zeph::CampaignInfoPopup::ARG_MAP_DATA, campaign->mapDatas.at(campaign->GetMapWithStoryId("story_alley")->id));
    // The explicit std::string makes the argument a string object; a bare literal would be a char
    // pointer, a different type from the one set here.
    arguments.Set(Zeph::CampaignInfoPopup::ARG_INSTANCE, std::string("story_alley"));
    Pemble::Unity::UI::VuUIManager::Get()->Spawn(Zeph::CampaignInfoPopup::PROTOTYPE_ID, arguments);
    info = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        info = Entity<Zeph::CampaignInfoPopup>(Zeph::CampaignInfoPopup::PROTOTYPE_ID);
        return info && info->curMission;
    }, 120));
    EXPECT_EQ(info->curMission->id, "story_alley_b_m2") << "the next mission waits";
}

// The top bar carries the player widget: after a won battle's experience its bar fills from
// the value it showed before to the new share of the level, and it then records what it shows.
TEST_F(CampaignFlowTest, TheTopBarsPlayerWidgetFillsItsExperienceBarAfterAWonBattle) {
    PassIntro();
    const std::string badge = "UIRoot/Fullscreen/Screens/ui_main_base_screen/TopBar/PlayerWidget";
    ASSERT_NE(ui().Find(badge), nullptr);
    auto* widget = ui().Find(badge)->GetComponent<Zeph::PlayerWidget>();
    ASSERT_NE(widget, nullptr) << "the top bar's badge is the player widget";
    auto profile = Zeph::PlayerInfo::Get();
    auto campaign = Zeph::CampaignManager::Get();
    ASSERT_TRUE(profile && campaign);
    RunFor(1.0f);
    EXPECT_FALSE(widget->isAnimating()) << "nothing to animate right after the launch";
    // Experience and fill are copied as numbers before the battle, so they keep their old values
    // while the profile and the widget move on.
    const double before = profile->Experience();
    const float fillBefore = widget->expFillImage.Get()->fillAmount();
    EXPECT_EQ(ReadText(badge + "/Level/Text"), std::to_string(profile->playerLevel()));

    auto* screen = OpenMap();
    ASSERT_NE(screen, nullptr);
    ASSERT_GE(screen->storyObj.size(), 2u);
    ASSERT_TRUE(TapOn(screen->storyObj[1].Get()->battleButton.Get()->sceneObject()));
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kInfo) != nullptr; }, 120));
    auto* info = Entity<Zeph::CampaignInfoPopup>(Zeph::CampaignInfoPopup::PROTOTYPE_ID);
    ASSERT_TRUE(info && RunUntil([&] { return info->curMission != nullptr; }, 120));
    ASSERT_EQ(Tap(std::string(kInfo) + "/Battle"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] {
        auto* duel = ui().Find("Duel");
        auto* battle = duel ? duel->GetComponent<Zeph::MainCombatBehaviour>() : nullptr;
        return battle && battle->isGameRunning;
    }, 1200)) << "the battle runs";
    ASSERT_EQ(Pemble::Unity::VuDebugger::Press("Force Win"), Pemble::Unity::VuDebugger::Pressed::done);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kWinLose) != nullptr; }, 600)) << "the win/lose screen";
    ASSERT_TRUE(RunUntil([&] { return Tap(std::string(kWinLose) + "/Window/ContinueButton") == Engine::UI::TapResult::Tapped; }, 600));
    ASSERT_TRUE(RunUntil([&] {
        auto* claim = ui().Find(std::string(kReveal) + "/Claim");
        if (claim && claim->activeInHierarchy()) Tap(std::string(kReveal) + "/Claim/Button");
        return ui().Find(kReveal) == nullptr && ui().Find("Duel") == nullptr &&
               (ui().Find(kCampaign) != nullptr || ui().Find(kMenu) != nullptr);
    }, 1200)) << "claimed, and out of the battle";
    ASSERT_GT(profile->Experience(), before) << "the mission gave experience";
    ASSERT_NE(ui().Find(badge), nullptr);
    // The widget is looked up again after the battle. The top bar may have been rebuilt in the
    // meantime, and then the pointer from the start of the test would refer to a destroyed
    // component.
    widget = ui().Find(badge)->GetComponent<Zeph::PlayerWidget>();
    ASSERT_NE(widget, nullptr);
    // Both conditions are needed. A widget that has not begun its animation is not animating
    // either, so the first alone could end the wait too early; lastExp matches the profile only
    // once the bar has recorded what it shows.
    ASSERT_TRUE(RunUntil([&] { return !widget->isAnimating() && profile->lastExp == profile->Experience(); }, 600))
        << "the bar's animation ends on the new experience";
    const double needed = campaign->GetExpNeeded(profile->playerLevel());
    // The expected fill is the experience divided by what the present level needs: 30 of 120 gives
    // 0.25. The small tolerance allows for the change from double to float.
    EXPECT_NEAR(widget->expFillImage.Get()->fillAmount(), static_cast<float>(profile->Experience() / needed), 1e-4f);
    EXPECT_GT(widget->expFillImage.Get()->fillAmount(), fillBefore) << "the bar moved on";
    EXPECT_EQ(profile->lastLevel, profile->playerLevel());
}

// The Quests control sits in the bottom bar of the base screen, not under the menu's own path.
// Closing goes through the Escape key, which the game takes as back. The last wait asks for both
// things at the same moment, the popup gone and the menu present, so a menu that returns a few
// frames later is accepted but one that stays away is not.
TEST_F(CampaignFlowTest, TheMenusQuestsOpenTheQuestScreenAndItsCloseBringsTheMenuBack) {
    PassIntro();
    ASSERT_EQ(Tap("UIRoot/Fullscreen/Screens/ui_main_base_screen/BottomBar/Quests"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kQuests) != nullptr; }, 120));
    EXPECT_EQ(ReadText(std::string(kQuests) + "/Title"), "Quests");
    ui().PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kQuests) == nullptr && ui().Find(kMenu) != nullptr; }, 120)) << "back on the menu";
}

}  // namespace
