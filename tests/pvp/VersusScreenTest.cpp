// The versus screen on the composed game against the local backend in the program (its seeded
// bots), pressed the way a player does: Versus from the main menu, the opponent tile, the fight
// into the battle scene and back with the rank changed; the paid refresh; and the screen's
// answers to what the backend may say (status messages, unfightable opponents, a refused or
// failed entry), its league header at the ends of the league table and the tile's win reward.
#include "tests/pvp/VersusScreensFixture.h"

namespace PvpTests {
namespace {

Zeph::Server::PVPOpponent Unfightable(const std::string& id) {
    Zeph::Server::PVPOpponent opponent;
    opponent.playFabID = id;
    opponent.opponentName = "Ghost " + id;
    opponent.paragonID = "no_such_paragon";
    return opponent;
}

TEST_F(VersusScreens, VersusShowsASeededBotAndAFightGoesThroughTheBattleAndChangesTheRank) {
    ASSERT_NO_FATAL_FAILURE(OpenVersus());
    auto* screen = Screen();
    auto* tile = Tile();
    EXPECT_TRUE(Shown(screen->mainContainer));
    EXPECT_FALSE(Shown(screen->connectionStatusLabel));
    EXPECT_FALSE(tile->opponent.playFabID.empty());
    EXPECT_EQ(ReadText(std::string(kVersus) + "/Main/Opponent0/Name"), tile->opponent.opponentName) << "the bot's name, as plain text";
    EXPECT_FALSE(tile->opponentNameLabel.Get()->supportRichText);
    EXPECT_EQ(events.Count(VersusScreen::EVENT_LOAD_COMPLETED), 1);
    EXPECT_EQ(ReadText(std::string(kVersus) + "/Main/League/Title"), "BRONZE LEAGUE");
    const int winsBefore = Zeph::PlayerRanking::Get().leagueInfo.wins;
    const int rankingBefore = Zeph::PlayerRanking::Get().ranking;
    ASSERT_NE(tile->buttonImage.Get(), nullptr);

    ASSERT_EQ(Tap(std::string(kVersus) + "/Main/Opponent0/Fight"), TapResult::Tapped) << Clickable();
    EXPECT_EQ(events.Count("battleSelected"), 1);
    EXPECT_TRUE(tile->isWaitingForServerResponse);
    Tap(std::string(kVersus) + "/Main/Opponent0/Fight");
    EXPECT_EQ(events.Count("battleSelected"), 1) << "a second tap while waiting does nothing";
    ASSERT_TRUE(Until([&] { return events.Count("enterPvpMatch") == 1; })) << "the backend answers the entry";
    ASSERT_TRUE(Until([&] { return events.Count("combatStarted") == 1; }, 60.0)) << "the PvP battle starts";
    ASSERT_TRUE(Until([&] { return events.Count("playingPvpMatch") == 1; })) << "the match is reported as played once the battle took it";
    EXPECT_LT(events.IndexOf("enterPvpMatch"), events.IndexOf("playingPvpMatch"));

    // The battle is fought to its end in the battle scene.
    Zeph::MainCombatBehaviour* battle = nullptr;
    ASSERT_TRUE(Until([&] {
        auto* duel = ui().Find("Duel");
        battle = duel ? duel->GetComponent<Zeph::MainCombatBehaviour>() : nullptr;
        return battle && battle->isGameRunning;
    }, 60.0));
    // Autoplay where the HUD offers it; otherwise the first card of the hand is dragged onto the
    // field whenever the battle waits for the player.
    RunFrames(30);
    Tap("Duel/HUD/Buttons/AutoPlayButton");
    ASSERT_TRUE(Until([&] {
        if (events.Count("combatFinished") == 1) return true;
        if (ui().Find(std::string(kTutorial) + "/TouchTarget")) Tap(std::string(kTutorial) + "/TouchTarget");
        // A skill tip holds the battle until it is tapped away, as a player would.
        if (ui().Find("UIRoot/Fullscreen/Popups/ui_skill_tip_popup/TapArea")) Tap("UIRoot/Fullscreen/Popups/ui_skill_tip_popup/TapArea");
        auto* hudObject = ui().Find("Duel/HUD");
        auto* hud = hudObject ? hudObject->GetComponent<Zeph::CombatUI>() : nullptr;
        auto* combat = battle->combatInstance();
        if (hud && combat && combat->phase() == Zeph::CombatPhase::WaitingForCard && combat->turn() == Zeph::PlayerTeam::HomeTeam &&
            hud->isHandRaised && !hud->isHandAnimating && !hud->handCards().empty() && hud->handCards().front().Get()) {
            ui().Drag(ui().CenterOf(*hud->handCards().front().Get()->sceneObject()), {540.0f, 1000.0f});
        }
        return false;
    }, 600.0)) << "the battle ends";
    ASSERT_TRUE(Until([&] { return Zeph::PlayerRanking::Get().ranking != rankingBefore; })) << "the result reaches the backend and moves the rank";
    ASSERT_TRUE(Until([&] { return ui().Find(kWinLose) != nullptr; }, 30.0)) << "its rewards are shown";
    const bool won = Zeph::PlayerRanking::Get().ranking > rankingBefore;
    EXPECT_EQ(Zeph::PlayerRanking::Get().leagueInfo.wins, winsBefore + (won ? 1 : 0));
    // Continue leads back to the arena.
    ASSERT_TRUE(Until([&] { return ui().Find(std::string(kWinLose) + "/Window/ContinueButton") != nullptr; }, 30.0));
    ASSERT_EQ(Tap(std::string(kWinLose) + "/Window/ContinueButton"), TapResult::Tapped);
    ASSERT_TRUE(Until([&] {
        if (ui().Find("UIRoot/Fullscreen/Popups/ui_gacha_result_popup")) Tap("UIRoot/Fullscreen/Popups/ui_gacha_result_popup");
        return Screen() != nullptr && ui().Find("Duel") == nullptr;
    }, 60.0)) << "back on the versus screen" << Clickable();
}

TEST_F(VersusScreens, APaidRefreshIsChargedOnlyWhenItsOpponentArrives) {
    ASSERT_NO_FATAL_FAILURE(OpenVersus());
    auto profile = Zeph::PlayerInfo::Get();
    const double soft = profile->SoftCurrency();
    ASSERT_GE(soft, 20.0);
    const int queries = Screen()->opponentQueries();

    // An answer with no opponents: nothing is charged, the tile is withdrawn.
    Screen()->RefreshOpponents();
    EXPECT_EQ(Screen()->opponentQueries(), queries + 1);
    EXPECT_DOUBLE_EQ(profile->SoftCurrency(), soft) << "nothing is paid while the request is out";
    Screen()->OnServerResponse(std::nullopt, std::vector<Zeph::Server::PVPOpponent>{}, {});
    EXPECT_DOUBLE_EQ(profile->SoftCurrency(), soft);
    EXPECT_FALSE(Shown(Screen()->mainContainer));
    EXPECT_EQ(ReadText(std::string(kVersus) + "/Status"), Zeph::UiTools::Translate("versus_status_failed"));
    RunFor(1.0f);

    // A refresh whose opponent arrives costs "pvpRefreshGoldCost" (10), once.
    ASSERT_TRUE(Until([&] { return Screen()->refreshButton.Get()->interactable(); }, 30.0)) << "the cooldown ends";
    ASSERT_EQ(Tap(std::string(kVersus) + "/Main/Refresh"), TapResult::Tapped);
    const int before = events.Count(VersusScreen::EVENT_LOAD_COMPLETED);
    ASSERT_TRUE(Until([&] { return events.Count(VersusScreen::EVENT_LOAD_COMPLETED) == before + 1; }));
    EXPECT_DOUBLE_EQ(profile->SoftCurrency(), soft - 10.0);
    EXPECT_TRUE(Shown(Screen()->mainContainer));
    EXPECT_FALSE(Screen()->refreshButton.Get()->interactable()) << "cooling down";

    // Too little gold: the okay popup, nothing spent, no query.
    profile->SetSoftCurrency(9.0);
    RunFor(11.0f);
    const int queriesNow = Screen()->opponentQueries();
    ASSERT_EQ(Tap(std::string(kVersus) + "/Main/Refresh"), TapResult::Tapped);
    RunFrames(5);
    EXPECT_TRUE(Spawned("ui_simple_okay_popup"));
    EXPECT_DOUBLE_EQ(profile->SoftCurrency(), 9.0);
    EXPECT_EQ(Screen()->opponentQueries(), queriesNow);
}

TEST_F(VersusScreens, AnswersWithoutAFightableOpponentAskOnceMoreAndNeverShowOne) {
    ASSERT_NO_FATAL_FAILURE(OpenVersus());
    auto* screen = Screen();
    const int queries = screen->opponentQueries();
    const std::string shownBefore = Tile()->opponent.playFabID;
    screen->OnServerResponse(std::nullopt, std::vector<Zeph::Server::PVPOpponent>{Unfightable("a"), Unfightable("b"), Unfightable("c")}, {});
    EXPECT_EQ(screen->opponentQueries(), queries + 1) << "one new query for the whole answer";
    EXPECT_EQ(journal->Count(Hexling::Core::LogType::Warning, "is not fightable"), 3);
    EXPECT_EQ(ReadText(std::string(kVersus) + "/Status"), Zeph::UiTools::Translate("pvp_no_opponents_found"));
    EXPECT_FALSE(Shown(screen->mainContainer));
    EXPECT_EQ(Tile()->opponent.playFabID, shownBefore) << "no unfightable record reaches the tile";
    // The new query's answer brings a fightable bot back.
    ASSERT_TRUE(Until([&] { return Shown(Screen()->mainContainer); }));
    EXPECT_FALSE(Shown(Screen()->connectionStatusLabel));

    // A minimum version above the game's is an out-of-date game.
    Screen()->OnServerResponse(Hexling::Core::Version("99.0.0"), std::vector<Zeph::Server::PVPOpponent>{Tile()->opponent}, {});
    EXPECT_EQ(ReadText(std::string(kVersus) + "/Status"), Zeph::UiTools::Translate("versus_status_version_too_old"));
    EXPECT_FALSE(Shown(Screen()->mainContainer));
    EXPECT_FALSE(Shown(Screen()->preLoadedVersusEntries.front()));
}

TEST_F(VersusScreens, EachBadServerStatusShowsItsMessageInPlaceOfTheLobby) {
    ASSERT_NO_FATAL_FAILURE(OpenVersus());
    const struct {
        int status;
        const char* key;
    } cases[] = {{100, "versus_status_failed"}, {101, "playfab_banned_desc"}, {102, "versus_status_version_too_old"},
                 {200, "server_down_reason_maintenance"}, {201, "server_down_reason_maintenance"}};
    for (const auto& c : cases) {
        Screen()->HandleBadServerStatus(c.status);
        EXPECT_EQ(ReadText(std::string(kVersus) + "/Status"), Zeph::UiTools::Translate(c.key)) << c.status;
        EXPECT_TRUE(Shown(Screen()->connectionStatusLabel)) << c.status;
        EXPECT_FALSE(Shown(Screen()->mainContainer)) << c.status;
        EXPECT_FALSE(Shown(Screen()->preLoadedVersusEntries.front())) << c.status;
    }
    ui().PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(Until([&] { return !Spawned(VersusScreen::PROTOTYPE_ID); }));
    EXPECT_TRUE(Until([&] { return Spawned("ui_main_menu_screen"); })) << "back on the main menu";
}

TEST_F(VersusScreens, TheTileWaitsWhileItsEntryIsOutAndComesBackOnARefusalOrAFailedCall) {
    ASSERT_NO_FATAL_FAILURE(OpenVersus());
    auto* tile = Tile();
    // Refused for want of energy: the energy popup is asked for and the tile is idle again.
    tile->FightSelected();
    EXPECT_TRUE(tile->isWaitingForServerResponse);
    EXPECT_EQ(tile->loadingLabel.Get()->text(), Zeph::UiTools::Translate("pvp_loading_button_label"));
    Hexling::Core::VuEvents::DispatchEvent("enterPvpMatch", false);
    EXPECT_FALSE(tile->isWaitingForServerResponse);
    EXPECT_TRUE(tile->fightButton.Get()->interactable());
    EXPECT_EQ(tile->loadingLabel.Get()->text(), Zeph::UiTools::Translate("versus_battle_button"));
    EXPECT_EQ(events.Count("failedToEnterCombatBecauseNoEnergy"), 1);
    EXPECT_EQ(events.Count("playingPvpMatch"), 0);
    EXPECT_EQ(events.Count("combatStarted"), 0);
    // A failed entry call lets the player try again.
    tile->FightSelected();
    Hexling::Core::VuEvents::DispatchEvent(Zeph::PlayerRanking::EVENT_RANKING_ERROR);
    EXPECT_FALSE(tile->isWaitingForServerResponse);
    EXPECT_TRUE(tile->fightButton.Get()->interactable());
    // Filling the tile again keeps its one set of listeners.
    const int listeners = Hexling::Core::VuEvents::ListenerCount("battleSelected");
    tile->Initialize(tile->opponent);
    tile->Initialize(tile->opponent);
    EXPECT_EQ(Hexling::Core::VuEvents::ListenerCount("battleSelected"), listeners);
}

TEST_F(VersusScreens, APlayerWithoutANameIsAskedForOneAndNothingIsSent) {
    ASSERT_NO_FATAL_FAILURE(OpenVersus());
    Hexling::Unity::VuPlayFabClient::last()->setDisplayName("   ");
    ASSERT_EQ(Tap(std::string(kVersus) + "/Main/Opponent0/Fight"), TapResult::Tapped);
    RunFrames(5);
    EXPECT_TRUE(Spawned("ui_change_name_popup"));
    EXPECT_EQ(events.Count("battleSelected"), 0);
    EXPECT_FALSE(Tile()->isWaitingForServerResponse);
}

// The league header at the ends of the table and with lists shorter than the league needs.
TEST_F(VersusScreens, TheLeagueHeaderFollowsTheLeagueAndCopesWithShortLists) {
    ASSERT_NO_FATAL_FAILURE(OpenVersus());
    auto& info = Zeph::PlayerRanking::Get().leagueInfo;
    const struct {
        int league, wins;
        const char* rank;
        const char* next;
        bool nextShown;
        bool totalWins;
    } cases[] = {{0, 1, "5", "4", true, false}, {4, 2, "1", "5", true, false}, {5, 0, "5", "4", true, false},
                 {24, 3, "1", "5", false, false}, {3, 75, "2", "1", true, true}};
    for (const auto& c : cases) {
        info.league = c.league;
        info.wins = c.wins;
        Screen()->InitializeLeagueAndChest();
        Screen()->InitializePerBattleRewards();
        EXPECT_EQ(ReadText(std::string(kVersus) + "/Main/League/Hex/Rank"), c.rank) << c.league;
        if (c.nextShown) {
            EXPECT_EQ(ReadText(std::string(kVersus) + "/Main/League/NextHex/Rank"), c.next) << c.league;
        }
        EXPECT_EQ(Shown(Screen()->nextRankHexObj), c.nextShown) << c.league;
        const std::string progress = ReadText(std::string(kVersus) + "/Main/League/Progress");
        EXPECT_NE(progress.find(std::to_string(c.wins)), std::string::npos) << progress;
        if (c.totalWins) {
            EXPECT_FALSE(Shown(Screen()->stageReward)) << c.league;
        }
    }
    // Lists shorter than the league: nothing is indexed past them.
    info.league = 13;
    info.winsPerStage = {3, 3};
    info.stageRewards.clear();
    info.perBattleRewards.resize(1);
    Screen()->InitializeLeagueAndChest();
    Screen()->InitializePerBattleRewards();
    EXPECT_FALSE(Shown(Screen()->stageReward));

    const struct {
        int league;
        const char* name;
    } names[] = {{-3, "league_bronze"}, {0, "league_bronze"}, {4, "league_bronze"}, {5, "league_silver"}, {14, "league_gold"},
                 {19, "league_platinum"}, {24, "league_diamond"}};
    for (const auto& n : names) EXPECT_EQ(VersusScreen::GetLeagueName(n.league), Zeph::UiTools::Translate(n.name)) << n.league;
    EXPECT_EQ(VersusScreen::GetLeagueName(25), "") << "past diamond";
    EXPECT_EQ(VersusScreen::GetLeagueHexColor(-1), VersusScreen::GetLeagueHexColor(0)) << "a negative league is bronze";
    EXPECT_NE(VersusScreen::GetLeagueHexColor(0), VersusScreen::GetLeagueHexColor(5));
}

// The tile's win reward: the league's per-battle entry or the default gold, times the streak.
TEST_F(VersusScreens, TheTilesWinRewardFollowsTheLeagueEntryAndTheCappedStreak) {
    ASSERT_NO_FATAL_FAILURE(OpenVersus());
    auto& ranking = Zeph::PlayerRanking::Get();
    auto& info = ranking.leagueInfo;
    info.perBattleRewards.clear();
    info.winsPerStage = {3, 3, 3};
    const double gold = Zeph::VersusEntry::WinReward()->Quantity();
    ranking.SetWinStreak(0);
    EXPECT_EQ(Zeph::VersusEntry::WinReward()->Item, "Soft") << "no entry: the default gold";
    ranking.SetWinStreak(50);
    const double capped = Zeph::VersusEntry::WinReward()->Quantity();
    EXPECT_GT(capped, gold) << "a streak raises the gold";
    ranking.SetWinStreak(500);
    EXPECT_DOUBLE_EQ(Zeph::VersusEntry::WinReward()->Quantity(), capped) << "past the cap nothing more";
    ranking.SetWinStreak(0);
    // An entry with no reward shows none.
    info.league = 2;
    info.wins = 3;
    info.perBattleRewards = {{0, {}}, {1, {}}, {5, {}}};
    EXPECT_FALSE(Zeph::VersusEntry::WinReward().has_value());
    Tile()->Initialize(Tile()->opponent);
    EXPECT_FALSE(Shown(Tile()->rewardWidget));
}

// One win, one reward: the screen's "per win" header, the opponent tile and the rank rewards
// list's entry for the current stage all show what the battle's end grants for a win
// (`VersusEntry::WinReward`, the grant's own rule), with and without a league entry and a streak.
TEST_F(VersusScreens, ThePerWinRewardIsTheSameWhereverItIsShown) {
    ASSERT_NO_FATAL_FAILURE(OpenVersus());
    auto& ranking = Zeph::PlayerRanking::Get();
    auto& info = ranking.leagueInfo;
    struct Case {
        int league, streak;
        bool withEntries;
    } cases[] = {{0, 0, false}, {0, 4, false}, {7, 0, true}, {12, 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "league " << c.league << ", streak " << c.streak);
        info.league = c.league;
        info.wins = 1;
        info.winsPerStage.assign(25, 3);
        info.defaultReward = {Hexling::Core::VuReward("Currency", "Soft", "25")};   // the server's, which no win grants
        info.perBattleRewards.clear();
        if (c.withEntries)
            info.perBattleRewards = {{3, {Hexling::Core::VuReward("Currency", "Soft", "50")}}, {10, {Hexling::Core::VuReward("Currency", "Soft", "100")}},
                                     {30, {Hexling::Core::VuReward("Currency", "Soft", "150")}}};
        ranking.SetWinStreak(c.streak);
        const auto win = Zeph::VersusEntry::WinReward();
        ASSERT_TRUE(win);
        Screen()->InitializePerBattleRewards();
        ASSERT_FALSE(Screen()->perBattleRewards.empty());
        auto* header = Screen()->perBattleRewards.front().Get();
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->reward().Item, win->Item);
        EXPECT_DOUBLE_EQ(header->reward().Quantity(), win->Quantity());
        Tile()->Initialize(Tile()->opponent);
        ASSERT_NE(Tile()->rewardWidget.Get(), nullptr);
        EXPECT_DOUBLE_EQ(Tile()->rewardWidget.Get()->reward().Quantity(), win->Quantity());
        EXPECT_DOUBLE_EQ(Zeph::VersusEntry::WinRewardInLeague(c.league)->Quantity(), win->Quantity()) << "the list's current stage";
    }
    ranking.SetWinStreak(0);
}

// What the screen draws: the lobby between the bars, the league hexagon in the league's colour,
// the fight button lit on the opponent tile.
TEST_F(VersusScreens, TheLobbyIsDrawnWithTheLeagueAndTheOpponent) {
    ASSERT_NO_FATAL_FAILURE(DrawOffscreen());
    ASSERT_NO_FATAL_FAILURE(OpenVersus());
    RunFor(1.0f);
    const auto picture = pictures->ReadPixels();
    ASSERT_NE(picture, nullptr);
    Keep(*picture, "ui_versus_screen");
    auto at = [&](const char* path, float dx) {
        const auto centre = ui().CenterOf(*ui().Find(std::string(kVersus) + path));
        return picture->GetPixel(static_cast<int>(centre.x + dx), 1919 - static_cast<int>(centre.y));
    };
    const auto hex = at("/Main/League/Hex", 70.0f);   // beside the rank's digit
    const auto bronze = VersusScreen::GetLeagueHexColor(0);
    EXPECT_NEAR(hex.r, bronze.r, 0.12f);
    EXPECT_NEAR(hex.g, bronze.g, 0.12f);
    EXPECT_NEAR(hex.b, bronze.b, 0.12f);
    const auto fight = at("/Main/Opponent0/Fight", -150.0f);
    EXPECT_GT(fight.r, 0.6f) << "the fight button is the bright primary button";
    EXPECT_GT(fight.r, fight.b);
}

}  // namespace
}  // namespace PvpTests

namespace PvpTests {
namespace {

Zeph::Server::PlayerLeaderboardEntry Row(int position, int value, std::string id, std::string name = "") {
    Zeph::Server::PlayerLeaderboardEntry row;
    row.Position = position;
    row.StatValue = value;
    row.PlayFabId = std::move(id);
    row.DisplayName = std::move(name);
    return row;
}

Zeph::Server::LeagueSeasonReward Tier(int rank) {
    Zeph::Server::LeagueSeasonReward tier;
    tier.rank = rank;
    tier.reward = {{"Currency", "Soft", "100"}};
    return tier;
}

TEST(LeaderboardRows, ANamelessPlayerGetsTheSameNumberFromTheSameId) {
    EXPECT_EQ(Zeph::LeaderboardEntry::AnonymousNumber("ABCDEF0123"), Zeph::LeaderboardEntry::AnonymousNumber("ABCDEF0123"));
    // "ABCD" read little-endian is 0x44434241 = 1145258561; its first four digits go.
    EXPECT_EQ(Zeph::LeaderboardEntry::AnonymousNumber("ABCD"), "258561");
    EXPECT_NE(Zeph::LeaderboardEntry::AnonymousNumber("ABCE"), Zeph::LeaderboardEntry::AnonymousNumber("ABCD"));
    EXPECT_EQ(Zeph::LeaderboardEntry::AnonymousNumber("AB"), "") << "too short for a number";
}

}  // namespace
}  // namespace PvpTests

namespace PvpTests {
namespace {

// The leaderboard popup from the versus screen's button: the backend's rows with the season's
// tier headers, the player's own row on top, the wait indicator gone.
TEST_F(VersusScreens, TheLeaderboardButtonListsTheLeagueWithItsRewardTiers) {
    ASSERT_NO_FATAL_FAILURE(DrawOffscreen());
    ASSERT_NO_FATAL_FAILURE(OpenVersus());
    ASSERT_EQ(Tap(std::string(kVersus) + "/Main/Leaderboard"), TapResult::Tapped);
    Zeph::LeaderboardPopup* popup = nullptr;
    ASSERT_TRUE(Until([&] {
        auto handle = VuUIManager::Get()->GetHandleForID(Zeph::LeaderboardPopup::PROTOTYPE_ID);
        popup = handle && handle->isAlive() ? dynamic_cast<Zeph::LeaderboardPopup*>(handle->entity()) : nullptr;
        return popup && popup->leaderboardLoaded;
    })) << "the list is built";
    EXPECT_GT(popup->rowsShown(), 0) << "the seeded bots are listed";
    EXPECT_FALSE(Shown(popup->pleaseWaitObj));
    const auto firstName = ReadText("UIRoot/Fullscreen/Popups/ui_leaderboard_popup/List/Viewport/Content/LeaderboardEntry/Name");
    EXPECT_FALSE(firstName.empty());
    EXPECT_EQ(ReadText("UIRoot/Fullscreen/Popups/ui_leaderboard_popup/List/Viewport/Content/LeaderboardEntry/Rank"), "1. ");
    RunFor(0.5f);
    const auto picture = pictures->ReadPixels();
    ASSERT_NE(picture, nullptr);
    // The popup's title band is drawn in its gold, inside the popup's dark panel.
    const auto title = ui().CenterOf(*ui().Find("UIRoot/Fullscreen/Popups/ui_leaderboard_popup/Title"));
    const auto panel = picture->GetPixel(static_cast<int>(title.x) + 420, 1919 - static_cast<int>(title.y));
    EXPECT_LT(panel.r + panel.g + panel.b, 1.5f) << "the dark panel";
    EXPECT_GT(panel.b, panel.g) << "its violet";
    Keep(*picture, "ui_leaderboard_popup");

    // Tier headers: before positions 1, 11 and 51 for tiers paying to 10, 50 and 100; with tiers
    // 10, 10 and 50 only two are placed. The ranking state's own list is left whole.
    auto& tiersHeld = Zeph::PlayerRanking::Get().leagueInfo.seasonRewards;
    tiersHeld = {Tier(10), Tier(50), Tier(100)};
    std::vector<Zeph::Server::PlayerLeaderboardEntry> rows;
    for (int i = 0; i < 100; ++i) rows.push_back(Row(i, 1000 - i, "P" + std::to_string(1000 + i), "Cat " + std::to_string(i)));
    const struct {
        std::vector<int> ranks;
        int headers;
    } cases[] = {{{10, 50, 100}, 3}, {{10, 10, 50}, 2}, {{}, 0}};
    for (const auto& c : cases) {
        std::vector<Zeph::Server::LeagueSeasonReward> tiers;
        for (int rank : c.ranks) tiers.push_back(Tier(rank));
        const int headers = popup->headersShown();
        const int shown = popup->rowsShown();
        popup->BuildList(rows, tiers);
        EXPECT_EQ(popup->headersShown() - headers, c.headers);
        EXPECT_EQ(popup->rowsShown() - shown, 100);
    }
    EXPECT_EQ(tiersHeld.size(), 3u) << "the shared season list is not trimmed";
    // Another player's row without a score removes itself; a short answer places no header.
    const int before = popup->rowsShown();
    popup->BuildList({Row(0, 0, "NOSCORE1")}, {});
    EXPECT_EQ(popup->rowsShown(), before);

    ui().PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(Until([&] { return !Spawned(Zeph::LeaderboardPopup::PROTOTYPE_ID); }));
    EXPECT_TRUE(Screen() != nullptr) << "back on the versus screen";
}

}  // namespace
}  // namespace PvpTests

namespace PvpTests {
namespace {

// A rank change queues the rank-up popup, which the main menu opens once it is quiet; its
// presentation follows the new rank.
TEST_F(VersusScreens, ARankChangeOpensTheRankUpPopupWithTheNewRank) {
    ASSERT_NO_FATAL_FAILURE(DrawOffscreen());
    ASSERT_NO_FATAL_FAILURE(FinishIntro());
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters("PVPRankChange", std::string("rankUpReward"), std::vector<Hexling::Core::VuReward>{},
                                                              std::string("ranking_new_rank"), 10, std::string("leagueReferenceName"),
                                                              std::string("league_gold_5"));
    Zeph::PvpRankUpPopup* popup = nullptr;
    ASSERT_TRUE(Until([&] {
        auto handle = VuUIManager::Get()->GetHandleForID(Zeph::PvpRankUpPopup::PROTOTYPE_ID);
        popup = handle && handle->isAlive() && handle->state() == UIResourceState::Visible ? dynamic_cast<Zeph::PvpRankUpPopup*>(handle->entity()) : nullptr;
        return popup != nullptr;
    })) << "the queued popup opens" << Clickable();
    EXPECT_EQ(popup->rank, 10);
    RunFor(0.5f);
    const auto picture = pictures->ReadPixels();
    ASSERT_NE(picture, nullptr);
    Keep(*picture, "pvp_rank_up_popup");
    const auto okay = ui().CenterOf(*ui().Find("UIRoot/Fullscreen/Popups/pvp_rank_up_popup/Okay"));
    const auto button = picture->GetPixel(static_cast<int>(okay.x) - 120, 1919 - static_cast<int>(okay.y));
    EXPECT_GT(button.r, button.b) << "the okay button is the bright primary one";
    const auto hexCentre = ui().CenterOf(*ui().Find("UIRoot/Fullscreen/Popups/pvp_rank_up_popup/Hex"));
    const auto hex = picture->GetPixel(static_cast<int>(hexCentre.x) - 60, 1919 - static_cast<int>(hexCentre.y));
    EXPECT_GT(hex.g, 0.7f) << "the hexagon is gold for a gold rank, not bronze (" << hex.r << "," << hex.g << "," << hex.b << ")";

    const struct {
        int rank;
        bool big;
        const char* number;
        const char* league;
        int groupFirstRank;   // the league group whose hexagon colour shows
    } cases[] = {{10, true, "5", "league_gold", 10}, {12, false, "3", "league_gold", 10}, {4, false, "1", "league_bronze", 0},
                 {7, false, "3", "league_silver", 5}, {25, true, "5", "", 25}};
    for (const auto& c : cases) {
        popup->rank = c.rank;
        popup->SetUp();
        EXPECT_EQ(Shown(popup->bigRankUpContent), c.big) << c.rank;
        EXPECT_EQ(Shown(popup->normalRankupContent), !c.big) << c.rank;
        EXPECT_EQ(popup->rankPromotionNumberText.Get()->text(), c.number) << c.rank;
        const std::string name = *c.league ? Zeph::UiTools::Translate(c.league) : std::string();
        EXPECT_EQ(popup->rankPromotionText.Get()->text(), Zeph::UiTools::Translate("ui_rank_up", {{"currentLeague", name}})) << c.rank;
        ASSERT_NE(popup->leagueHex.Get(), nullptr);
        EXPECT_EQ(popup->leagueHex.Get()->color(), Zeph::VersusScreen::GetLeagueHexColor(c.groupFirstRank)) << c.rank;
        if (c.groupFirstRank > 0 && c.groupFirstRank < 20) {
            EXPECT_NE(popup->leagueHex.Get()->color(), Zeph::VersusScreen::GetLeagueHexColor(0)) << c.rank << ": not the bronze hexagon";
        }
    }
    ASSERT_EQ(Tap("UIRoot/Fullscreen/Popups/pvp_rank_up_popup/Okay"), TapResult::Tapped);
    EXPECT_TRUE(Until([&] { return !Spawned(Zeph::PvpRankUpPopup::PROTOTYPE_ID); })) << "the okay button closes it";
}

}  // namespace
}  // namespace PvpTests
