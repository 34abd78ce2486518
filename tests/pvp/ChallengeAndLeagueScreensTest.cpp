// The challenge ladder, the rank rewards list, the league rewards and the end-of-season popups
// on the composed game against the local backend, reached the way a player reaches them: the
// versus screen's Challenges tab and its rows, the season view's buttons and league browsing.
// Their answers to what the backend or another player's record may hold (an error without a
// ladder, an empty ladder, a record that cannot be fought, short lists) are driven through the
// events and records the screens read.
#include "tests/pvp/VersusScreensFixture.h"

#include <functional>
#include <tuple>

#include "cards/CharacterManager.h"
#include "core/text/VuTextTags.h"
#include "frontend/mainscene/MainScene.h"
#include "pvp/operations/PlayFabControl.h"
#include "profile/ChallengePrice.h"
#include "shop/ads/AdWatchControl.h"
#include "rewards/ui/RewardWidget.h"

namespace PvpTests {
namespace {

using Zeph::ChallengeInfoPopup;
using Zeph::ChallengeTab;
using Zeph::LeagueEndOfSeasonEntry;
using Zeph::LeagueRewardPopup;
using Zeph::LeagueRewards;
using Zeph::PvpRewardPopup;
using Zeph::RankRewardEntry;

// Opens the versus screen, presses its way to a tab or popup, and then checks the live widgets
// against the records they were filled from. Popup and Spawned tell what is on screen, Until and
// RunFor let the game run between steps, and the events counter shows which requests and loads
// took place. Several tests write into the shared PlayerRanking league info before opening a
// popup, because the popup reads it from there. Such changes must come after the backend's lists
// have arrived and before the press that opens the popup.
constexpr const char* kPopups = "UIRoot/Fullscreen/Popups/";

class PvpScreens : public VersusScreens {
protected:
    // Gives the popup only once its handle is alive and Visible and its entity is a T, and null
    // otherwise. A popup still opening counts as absent, which is why callers poll this inside
    // Until and assign the pointer there.
    template <class T>
    T* Popup(const char* id) {
        auto manager = VuUIManager::Get();
        auto handle = manager ? manager->GetHandleForID(id) : nullptr;
        return handle && handle->isAlive() && handle->state() == UIResourceState::Visible ? dynamic_cast<T*>(handle->entity()) : nullptr;
    }
    // The Challenges tab pressed, up to its first ladder.
    ChallengeTab* OpenChallenges() {
        if (!Press(std::string(kVersus) + "/Tabs/Challenges")) return nullptr;
        // The count runs from the start of the test, so at least one load is asked for and not
        // exactly one.
        if (!Until([&] { return events.Count(ChallengeTab::EVENT_LOAD_COMPLETED) >= 1; })) return nullptr;
        RunFor(0.5f);
        return Screen()->challengeTab.Get();
    }
    // Children without a ladder row are passed over, and so are rows already destroyed but still
    // held by the content, so that a rebuilt ladder is counted by its new rows alone.
    std::vector<Zeph::LeaderboardEntry*> LadderRows(ChallengeTab& tab) {
        std::vector<Zeph::LeaderboardEntry*> rows;
        for (const auto& child : tab.challengeContent.Get()->sceneObject()->children())
            if (auto* row = child ? child->GetComponent<Zeph::LeaderboardEntry>() : nullptr; row && !row->destroyed()) rows.push_back(row);
        return rows;
    }
    // The Season tab has to be open before its buttons can be clicked, hence the two presses with
    // a short pause between them.
    bool PressSeason(const char* button) {
        if (!Press(std::string(kVersus) + "/Tabs/Season")) return false;
        RunFor(0.2f);
        return Press(std::string(kVersus) + "/Main/SeasonView/Buttons/" + button);
    }
    // Without a picture target this only lets half a second pass, so tests that do not draw can
    // share the same steps.
    void Picture(const std::string& name) {
        RunFor(0.5f);
        if (auto picture = pictures ? pictures->ReadPixels() : nullptr) Keep(*picture, name);
    }
    // A press once the tutorial's prompts in front of it are tapped away.
    bool Press(const std::string& path) {
        // Each poll is one full attempt: it taps a tutorial prompt if there is one, then presses
        // the path only if it is listed as clickable at that moment. A covered or late button is
        // therefore tried again until the time of Until runs out, and the result is false if it
        // never becomes clickable.
        return Until([&] {
            if (ui().Find(std::string(kTutorial) + "/TouchTarget")) Tap(std::string(kTutorial) + "/TouchTarget");
            const auto clickable = ui().ListClickable();
            if (std::find(clickable.begin(), clickable.end(), path) == clickable.end()) return false;
            return Tap(path) == TapResult::Tapped;
        });
    }
    static Engine::SceneObject* Instantiate(const std::string& path, Engine::SceneObject* parent) {
        return Zeph::UiTools::Instantiate(path, parent, "test");
    }
};

TEST_F(PvpScreens, TheChallengesTabListsThePlayersAboveAndARowOpensAChallengeThatStartsAChallengeBattle) {
    // A fatal assertion inside a helper ends just that helper; the macro carries the failure on
    // and ends the test here, before it works on a screen that never opened.
    ASSERT_NO_FATAL_FAILURE(DrawOffscreen());
    ASSERT_NO_FATAL_FAILURE(OpenVersus());
    auto* tab = OpenChallenges();
    ASSERT_NE(tab, nullptr) << Clickable();
    EXPECT_TRUE(tab->hasChallengeLoaded);
    auto* view = ui().Find(std::string(kVersus) + "/Main/ChallengeView");
    EXPECT_TRUE(view && view->activeInHierarchy()) << "the ladder's tab is open";
    EXPECT_FALSE(Shown(Screen()->preLoadedVersusEntries.front())) << "the opponent tile belongs to the other tab";
    const auto rows = LadderRows(*tab);
    ASSERT_FALSE(rows.empty()) << "the seeded bots rank above a new player";
    EXPECT_LE(rows.size(), 5u) << "\"challenge_list_count\" rows at most";
    EXPECT_FALSE(Shown(tab->numberOneObj));
    for (auto* row : rows) {
        EXPECT_TRUE(Shown(row->challengeObj)) << "every ladder row has its challenge control";
        EXPECT_FALSE(row->playerName.Get()->supportRichText) << "a player's name is plain text";
        EXPECT_EQ(row->playerScore.Get()->text(), std::to_string(row->playerRanking));
    }
    Picture("ui_versus_screen_challenges");

    // A row's control asks for that player's deck; the popup shows the player.
    auto* row = rows.front();
    // Copied now, because the id is compared again after the battle has started, when the ladder
    // row need no longer exist.
    const std::string chosen = row->playerPlayfabId;
    ASSERT_TRUE(TapOn(row->challengeObj.Get())) << Clickable();
    ChallengeInfoPopup* popup = nullptr;
    ASSERT_TRUE(Until([&] { return (popup = Popup<ChallengeInfoPopup>(ChallengeInfoPopup::PROTOTYPE_ID)) != nullptr; })) << Clickable();
    // The tab remembers the position of the row that was pressed, so the answer with the deck can
    // be matched to its place on the ladder.
    EXPECT_EQ(tab->opponentPosition, row->playerPosition);
    EXPECT_EQ(popup->opponent.playFabID, row->playerPlayfabId);
    EXPECT_TRUE(popup->fightable);
    EXPECT_EQ(popup->rankAmount, row->playerRanking);
    EXPECT_FALSE(popup->missionTitle.Get()->supportRichText);
    int deckSize = 0;
    // Stacks are counted by their copies: two stacks of 3 and 1 would need four widgets, not two.
    for (const auto& stack : popup->opponent.deck.cards) deckSize += stack.count;
    ASSERT_TRUE(Until([&] { return popup->cardsShown() == deckSize; })) << "one card widget per copy in the deck: " << popup->cardsShown() << " of " << deckSize;
    // The price shown is what the battle start charges for the player's position.
    const int position = Zeph::PlayerInfo::Get()->myLeaderboardRank;
    // A full bar is the upper limit of the price, so a player with full energy can pay for a
    // challenge at any position.
    const int fullBar = static_cast<int>(Zeph::UiTools::MaxEnergy(true));
    EXPECT_EQ(popup->price(), Zeph::ChallengePrice::ForPosition(position, fullBar));
    // The comparison above shows that the popup and ForPosition agree; the literal lists here also
    // tie both to fixed numbers, so a changed price list is noticed.
    EXPECT_EQ(popup->price(), std::min(Zeph::MainScene::ChallengePrice({40, 30, 20, 10}, {4, 3, 2, 1}, position), fullBar))
        << "the shipped lists, never above a full bar";
    EXPECT_NE(popup->battleCost.Get()->text().find(std::to_string(popup->price())), std::string::npos) << popup->battleCost.Get()->text();
    EXPECT_FALSE(Spawned("ui_simple_wait_popup")) << "the popup took the wait popup away";
    // The energy line shows the count the backend holds for the player, the one the top bar
    // shows on a fresh game, not 0.
    const auto profile = Zeph::PlayerInfo::Get();
    const double energy = profile->SecureWallet->Get(Zeph::CurrencyType::PVPEnergy);
    ASSERT_GT(energy, 0.0);
    EXPECT_EQ(AdWatchControl::Shared()->lastStatus.PVPEnergy.Count, static_cast<int>(energy)) << "the backend's count reached the advert-watch status";
    // The maximum shown is the full bar less the part of it that the wallet widget still holds
    // back, so both terms are needed to rebuild the popup's text.
    const double maximum = Zeph::UiTools::MaxEnergy(true) - profile->delayedCurrenciesForWalletWidget.Get(Zeph::CurrencyType::MaxPVPEnergy);
    EXPECT_EQ(popup->challengeEnergyText.Get()->text(),
              Zeph::UiTools::Translate("ui_pvp_energy_left_with_max", {}, {{"maxPvpEnergy", maximum}, {"curPvpEnergy", energy}}));
    Picture("ui_challenge_popup");

    // The challenge: a challenge entry, a challenge battle, the popup gone.
    const int price = popup->price();
    const int countBefore = AdWatchControl::Shared()->lastStatus.PVPEnergy.Count;
    ASSERT_GE(countBefore, price) << "a full bar pays any challenge";
    ASSERT_TRUE(TapOn(popup->challengeButton.Get()->sceneObject())) << Clickable();
    EXPECT_TRUE(popup->busy);
    ASSERT_TRUE(Until([&] { return events.Count("enterPvpMatch") == 1; }));
    ASSERT_TRUE(Until([&] { return events.Count("combatStarted") == 1; }, 60.0)) << "the challenge battle starts";
    // GetPvpType is true for a challenge, which tells this battle from one entered through the
    // opponent tile.
    EXPECT_TRUE(Zeph::PlayerRanking::Get().GetPvpType()) << "entered as a challenge";
    EXPECT_EQ(Zeph::PlayerRanking::Get().GetLastOpponent(), chosen);
    EXPECT_FALSE(Spawned(ChallengeInfoPopup::PROTOTYPE_ID));
    ASSERT_TRUE(Until([&] { return events.Count("playingPvpMatch") == 1; })) << "played once the battle took it";
    // The backend took the price it showed, once; the device took nothing of its own.
    EXPECT_EQ(AdWatchControl::Shared()->lastStatus.PVPEnergy.Count, countBefore - price);
    EXPECT_EQ(profile->SecureWallet->Get(Zeph::CurrencyType::PVPEnergy), energy) << "the wallet's mirror is not charged as well";
}

TEST_F(PvpScreens, LadderAnswersShowTheirRowsAnEmptyLadderOrTheirErrorInstead) {
    ASSERT_NO_FATAL_FAILURE(OpenVersus());
    auto* tab = OpenChallenges();
    ASSERT_NE(tab, nullptr);
    // Positions are counted from 0 and the score falls with them: position 0 gives the id LADDER0
    // with 2000 points, position 3 gives LADDER3 with 1997.
    auto entry = [](int position, const std::string& name) {
        Zeph::Server::LadderEntry e;
        e.PlayFabId = "LADDER" + std::to_string(position);
        e.Position = position;
        e.Value = 2000 - position;
        e.Name = name;
        return e;
    };
    // Whether rows are laid out depends on the status and the list together. Status -4 with one
    // entry is still shown as a ladder, -2 with none becomes a message, and an empty list with
    // status 1 means that nobody stands above the player.
    const struct {
        int status;
        std::vector<Zeph::Server::LadderEntry> ladder;
        bool laidOut;
        bool numberOne;
        bool message;
    } cases[] = {
        {1, {entry(0, "Ada"), entry(1, "<color=red>Bo</color>"), entry(2, "")}, true, false, false},
        {1, {}, true, true, false},
        {-2, {}, false, false, true},    // an error without a ladder says so
        {-4, {entry(3, "Cy")}, true, false, false},
    };
    for (const auto& c : cases) {
        // Loads are counted from here, because opening the tab and the earlier cases have already
        // raised the event.
        const int loads = events.Count(ChallengeTab::EVENT_LOAD_COMPLETED);
        Zeph::Server::LadderGetResult result;
        result.Status = static_cast<Zeph::Server::LadderGetStatus>(c.status);
        result.Ladder = c.ladder;
        tab->ReceiveChallengeList(result);
        if (c.laidOut) {
            ASSERT_TRUE(Until([&] { return events.Count(ChallengeTab::EVENT_LOAD_COMPLETED) == loads + 1; }));
        }
        RunFrames(3);
        // An answer that is laid out raises the event exactly once more. For the error case
        // nothing is waited for; three frames pass and the count must not have moved.
        EXPECT_EQ(events.Count(ChallengeTab::EVENT_LOAD_COMPLETED), loads + (c.laidOut ? 1 : 0)) << "status " << c.status;
        EXPECT_EQ(Shown(tab->numberOneObj), c.numberOne) << "status " << c.status;
        EXPECT_EQ(Shown(tab->statusLabel), c.message) << "status " << c.status;
        if (c.message) {
            EXPECT_NE(tab->statusLabel.Get()->text().find("-2"), std::string::npos) << tab->statusLabel.Get()->text();
        }
        if (c.laidOut) {
            // The rows must equal this answer alone. The last case follows ladders of three, none
            // and none, and has to end with one row.
            EXPECT_EQ(LadderRows(*tab).size(), c.ladder.size()) << "rebuilt from scratch";
        }
    }
    // The names of the first case: plain text, a nameless player by the number of the id.
    Zeph::Server::LadderGetResult named;
    named.Ladder = {entry(0, "<b>Bold</b>"), entry(1, "")};
    tab->ReceiveChallengeList(named);
    // The ladder before this one had a single row, so two rows can be seen only once the new
    // answer has been laid out.
    ASSERT_TRUE(Until([&] { return LadderRows(*tab).size() == 2; }));
    RunFrames(3);
    const auto rows = LadderRows(*tab);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->playerName.Get()->text(), "<b>Bold</b>");
    // The ladder's positions start at 0 and the displayed ranks at 1, so position 0 reads as "1. "
    // and the second row's playerPosition is 2.
    EXPECT_EQ(rows[0]->playerRank.Get()->text(), "1. ");
    EXPECT_EQ(rows[1]->playerPosition, 2);
    EXPECT_EQ(rows[1]->playerName.Get()->text(),
              Zeph::UiTools::Translate("temp_cat_name", {{"number", Zeph::LeaderboardEntry::AnonymousNumber("LADDER1")}}));
}

TEST_F(PvpScreens, TheChallengePopupChecksTheOtherPlayersRecordBeforeShowingIt) {
    ASSERT_NO_FATAL_FAILURE(OpenVersus());
    const auto good = Tile()->opponent;   // a seeded bot's record
    // The check is given a copy, so the record that the cases below are built from stays as it was
    // read.
    ASSERT_TRUE(Zeph::Server::CheckOpponentRecord(*std::make_unique<Zeph::Server::PVPOpponent>(good)));
    // Each helper changes one field of a record known to be good, so a refusal can be put down to
    // that field alone.
    auto withLevel = [&](int level) { auto o = good; o.paragonLevel = level; return o; };
    auto withCount = [&](int count) { auto o = good; o.deck.cards.front().count = count; return o; };
    auto withCard = [&](const std::string& id) { auto o = good; o.deck.cards.front().simplifiedCard.id = id; return o; };
    auto named = [&](const std::string& name) { auto o = good; o.opponentName = name; return o; };
    // A name with markup is no reason to refuse a record, since it is shown as plain text; levels,
    // stack sizes and card ids are, because the popup works with them.
    const struct {
        const char* what;
        Zeph::Server::PVPOpponent record;
        bool shown;
    } cases[] = {
        {"a seeded bot", good, true},
        {"a paragon level of 0", withLevel(0), false},
        {"a negative paragon level", withLevel(-3), false},
        {"a stack of a million cards", withCount(1000000), false},
        {"a stack of no cards", withCount(0), false},
        {"a card nobody knows", withCard("no_such_card"), false},
        {"a name with markup", named("<size=200>Huge</size>"), true},
    };
    for (const auto& c : cases) {
        Hexling::Core::EventParamsInfo arguments;
        arguments.Set(ChallengeInfoPopup::ARG_OPPONENT, c.record);
        arguments.Set(ChallengeInfoPopup::ARG_RANK_AMOUNT, 1200);
        // The two positions differ on purpose, 25 for the player and 3 for the opponent, so a
        // price taken from the wrong one can be noticed.
        arguments.Set(ChallengeInfoPopup::ARG_MY_POSITION, 25);
        arguments.Set(ChallengeInfoPopup::ARG_OPPONENT_POSITION, 3);
        VuUIManager::Get()->Spawn(ChallengeInfoPopup::PROTOTYPE_ID, arguments);
        // A fixed second rather than a wait for the popup, because in most of these cases it is
        // expected not to appear.
        RunFor(1.0f);
        auto* popup = Popup<ChallengeInfoPopup>(ChallengeInfoPopup::PROTOTYPE_ID);
        EXPECT_EQ(popup != nullptr, c.shown) << c.what;
        if (!popup) {
            // A refused record must also leave no hidden instance behind; the next case spawns the
            // same id and would otherwise meet the old one.
            ASSERT_TRUE(Until([&] { return !Spawned(ChallengeInfoPopup::PROTOTYPE_ID); })) << c.what << ": closes itself";
            continue;
        }
        EXPECT_EQ(popup->price(), Zeph::ChallengePrice::ForPosition(25, static_cast<int>(Zeph::UiTools::MaxEnergy(true)))) << "by the player's own position";
        EXPECT_FALSE(popup->rewardText.Get()->supportRichText);
        if (c.record.opponentName != good.opponentName) {
            EXPECT_NE(popup->missionTitle.Get()->text().find("Huge"), std::string::npos) << "shown as text: " << popup->missionTitle.Get()->text();
        }
        // Taken away before the next case for the same reason: every case uses one prototype id.
        popup->Despawn();
        ASSERT_TRUE(Until([&] { return !Spawned(ChallengeInfoPopup::PROTOTYPE_ID); }));
    }
    // The points a win shows never go below "challenge_minimum_point" (100).
    const struct {
        // The expected points follow opponentRank + rankAmount - myRank with 100 as the floor:
        // 1500 + 1500 - 1000 gives 2000, 0 + 0 - 5000 is raised to 100, and 50 + 60 - 0 gives 110.
        int opponentRank, rankAmount, myRank, points;
    } points[] = {{1500, 1500, 1000, 2000}, {0, 0, 5000, 100}, {100, 0, 0, 100}, {50, 60, 0, 110}};
    for (const auto& p : points)
        EXPECT_EQ(ChallengeInfoPopup::Points(p.opponentRank, p.rankAmount, p.myRank), p.points) << p.opponentRank << " " << p.rankAmount << " " << p.myRank;
}

TEST_F(PvpScreens, AFailedDeckAnswerShowsItsCodeAndTheOwnRowAsksForNothing) {
    ASSERT_NO_FATAL_FAILURE(OpenVersus());
    auto* tab = OpenChallenges();
    ASSERT_NE(tab, nullptr);
    Zeph::Server::LadderGetPlayerResult failed;
    failed.Status = Zeph::Server::LadderGetPlayerStatus::InvalidParagon;
    // The answer is handed to the tab directly, so the wait popup that a real request would have
    // put up is spawned by hand.
    VuUIManager::Get()->Spawn("ui_simple_wait_popup");
    tab->ReceiveChallenger(failed);
    ASSERT_TRUE(Until([&] { return Spawned("ui_simple_okay_popup"); }));
    EXPECT_FALSE(Spawned(ChallengeInfoPopup::PROTOTYPE_ID));
    EXPECT_TRUE(Spawned("ui_simple_wait_popup")) << "the wait stays while the message stands";
    const auto description = ReadText(std::string(kPopups) + "ui_simple_okay_popup/Description");
    // The message carries the numeric status, and InvalidParagon is -3.
    EXPECT_NE(description.find("-3"), std::string::npos) << description;
    ASSERT_EQ(Tap(std::string(kPopups) + "ui_simple_okay_popup/Okay"), TapResult::Tapped) << Clickable();
    ASSERT_TRUE(Until([&] { return !Spawned("ui_simple_okay_popup") && !Spawned("ui_simple_wait_popup"); })) << "both go";

    // The player's own ladder row: a message, and no deck is asked for.
    auto* object = Instantiate("UI/Versus/LadderEntry", tab->challengeContent.Get()->sceneObject());
    auto* own = object ? object->GetComponent<Zeph::LeaderboardEntry>() : nullptr;
    ASSERT_NE(own, nullptr);
    Zeph::Server::LadderEntry self;
    // The entry bears the id of the logged-in account, and this is what makes the row the player's
    // own; the score does not matter here.
    self.PlayFabId = Hexling::Unity::VuPlayFabClient::last()->playFabID().value_or("");
    self.Value = 10;
    own->SetupAsChallenge(self, false, tab);
    // Counted before the press, since only a further request would be wrong.
    const int asked = events.Count("ladderGetPlayer");
    own->SpawnChallengeFight();
    ASSERT_TRUE(Until([&] { return Spawned("ui_simple_okay_popup"); }));
    // A second passes so that a request sent by mistake would have been counted before the check.
    RunFor(1.0f);
    EXPECT_EQ(events.Count("ladderGetPlayer"), asked);
    EXPECT_FALSE(Spawned(ChallengeInfoPopup::PROTOTYPE_ID));
    ASSERT_EQ(Tap(std::string(kPopups) + "ui_simple_okay_popup/Okay"), TapResult::Tapped);
    ASSERT_TRUE(Until([&] { return !Spawned("ui_simple_okay_popup"); }));

    // A deck asked for that never comes: the tab's wait popup goes after its time-out.
    tab->ShowWait();
    RunFrames(2);
    EXPECT_TRUE(Spawned("ui_simple_wait_popup"));
    // The wait is looked at on both sides of its limit: about two seconds before the time-out it
    // must still stand, and three seconds later, one second past the limit, it must be gone.
    RunFor(ChallengeTab::WAIT_TIMEOUT_SECONDS - 2.0f);
    EXPECT_TRUE(Spawned("ui_simple_wait_popup")) << "not before its time";
    RunFor(3.0f);
    EXPECT_FALSE(Spawned("ui_simple_wait_popup"));
}

TEST_F(PvpScreens, TheRankRewardsListPairsEveryRankAndShowsWhatItsRewardsEndWith) {
    ASSERT_NO_FATAL_FAILURE(DrawOffscreen());
    ASSERT_NO_FATAL_FAILURE(OpenVersus());
    ASSERT_TRUE(PressSeason("RankRewards")) << Clickable();
    PvpRewardPopup* popup = nullptr;
    ASSERT_TRUE(Until([&] { return (popup = Popup<PvpRewardPopup>(PvpRewardPopup::PROTOTYPE_ID)) != nullptr; }));
    // One row is expected for each recurring entry, whether or not a rank-up entry goes with it.
    EXPECT_EQ(popup->rowsShown(), static_cast<int>(popup->recurringPvpRewardData.size()));
    EXPECT_GT(popup->rowsShown(), 0) << "the rows authored with the template";
    Picture("ui_pvp_reward_popup");

    // A row's last reward that is not a paragon decides which object it shows.
    using Zeph::PvpRewardData;
    using Hexling::Core::VuReward;
    // Currency, a pull and a paragon are the three kinds that the row treats differently: currency
    // gets a line of its own, a pull or a paragon gets none.
    const VuReward soft("Currency", "Soft", "100"), pull("GachaponPull", "box_basic", "1"), paragon("Paragon", "par_bastet", "1");
    // Paragons are skipped when the last reward is looked for. If a pull is last, or nothing is
    // left, the shard object shows; if currency is last, the paragon object does. So a paragon
    // alone shows the shard object, while a paragon with gold shows the other. Rank 1 shows
    // neither, whatever its rewards.
    const struct {
        const char* what;
        std::vector<VuReward> rankUp;
        int rankNumber;
        bool shard, paragonShown;
        int lines;
    } cases[] = {
        {"gold then a pull", {soft, pull}, 3, true, false, 1},
        {"a pull then gold", {pull, soft}, 3, false, true, 1},
        {"a paragon only", {paragon}, 4, true, false, 0},
        {"a paragon and gold", {paragon, soft}, 4, false, true, 1},
        {"rank 1", {soft, pull}, 1, false, false, 1},
    };
    auto* content = popup->rankContentArea.Get()->sceneObject();
    for (const auto& c : cases) {
        auto* object = Instantiate(popup->rankUpObject, content);
        auto* row = object ? object->GetComponent<RankRewardEntry>() : nullptr;
        ASSERT_NE(row, nullptr);
        // The recurring part carries rank 2 and the rank-up part 3, 4 or 1, so the "2" checked
        // below can come from the recurring part alone.
        const PvpRewardData recurring{{soft, pull}, 2, 6};
        const PvpRewardData rankUp{c.rankUp, c.rankNumber, 0};
        EXPECT_FALSE(row->SetupEntry(&recurring, &rankUp, 0));
        EXPECT_EQ(Shown(row->shardRewardObj), c.shard) << c.what;
        EXPECT_EQ(Shown(row->paragonRewardObj), c.paragonShown) << c.what;
        // The 1 is the recurring gold, as its pull adds no line. Gold then a pull therefore makes
        // 2 lines in all, and a paragon only makes 1.
        EXPECT_EQ(row->linesShown(), 1 + c.lines) << c.what << ": the recurring gold and the rank-up lines, never a pull";
        EXPECT_EQ(row->rank.Get()->text(), "2");
    }
    // No rank-up part: the recurring rewards only, the objects as authored.
    auto* object = Instantiate(popup->rankUpObject, content);
    auto* alone = object->GetComponent<RankRewardEntry>();
    const PvpRewardData recurring{{soft}, 5, 0};
    // The rank-up part may be null. Then nothing chooses between the two reward objects, and both
    // stay hidden.
    alone->SetupEntry(&recurring, nullptr);
    EXPECT_EQ(alone->linesShown(), 1);
    EXPECT_FALSE(Shown(alone->shardRewardObj));
    EXPECT_FALSE(Shown(alone->paragonRewardObj));

    // The scroll position: the chosen row over the rank-up rows, 0 without any.
    EXPECT_FLOAT_EQ(PvpRewardPopup::ScrollPosition(2, 4), 0.5f);
    // Row 2 of 4 gives 2 / 4 = 0.5 above. With no rank-up rows there is nothing to divide by, and
    // the list stays at 0.
    EXPECT_FLOAT_EQ(PvpRewardPopup::ScrollPosition(3, 0), 0.0f);
    // Names of reward items.
    auto catalogue = Zeph::CharacterManager::Get();
    // The card comes from a seeded opponent's deck, so the test does not depend on a card id
    // written out here.
    const auto card = catalogue->GetCardData(Tile()->opponent.deck.cards.front().simplifiedCard.id);
    ASSERT_NE(card, nullptr);
    // The lookups give localization keys, not translated text, so a caller still has to translate
    // them. An id that is not in the catalogue gives an empty string.
    EXPECT_EQ(RankRewardEntry::GetCardName(card->id), card->nameLocalizationKey);
    EXPECT_EQ(RankRewardEntry::GetParagonShardName("par_bastet"), catalogue->GetParagonData(std::string("par_bastet"))->nameLocalizationKey);
    EXPECT_EQ(RankRewardEntry::GetCardName("no_such_card"), "");
    EXPECT_EQ(RankRewardEntry::GetParagonShardName("no_such_paragon"), "");
    EXPECT_EQ(RankRewardEntry::GetInventoryItemName("no_such_item"), "");
}

TEST_F(PvpScreens, TheLeagueRewardsPopupMarksEachStageByThePlayersAndAlwaysEndsItsWait) {
    ASSERT_NO_FATAL_FAILURE(DrawOffscreen());
    ASSERT_NO_FATAL_FAILURE(OpenVersus());
    // A reference to the shared league info and not a copy: what is written through it below is
    // what the popup reads.
    auto& info = Zeph::PlayerRanking::Get().leagueInfo;
    // The backend's lists are awaited before league and wins are changed, because the popup needs
    // the rewards and the wins of all 25 stages.
    ASSERT_TRUE(Until([&] { return info.allStageRewards.size() == 25u && info.winsPerStage.size() == 25u && !info.perBattleRewards.empty(); }))
        << "the backend's stage lists";
    info.league = 7;   // stage number 8
    info.wins = 1;
    ASSERT_TRUE(PressSeason("LeagueRewards")) << Clickable();
    LeagueRewardPopup* popup = nullptr;
    ASSERT_TRUE(Until([&] { return (popup = Popup<LeagueRewardPopup>(LeagueRewardPopup::PROTOTYPE_ID)) != nullptr; }));
    // The stages are revealed over time, so both the end of the filling and the count of 25 are
    // awaited, with a longer limit than usual.
    ASSERT_TRUE(Until([&] { return popup->finished() && popup->revealed() == 25; }, 30.0)) << popup->revealed() << " revealed";
    EXPECT_FALSE(Shown(popup->pleaseWaitObj));
    for (const auto& ref : popup->leagueRewards) {
        auto* entry = ref.Get() ? ref.Get()->GetComponent<LeagueRewards>() : nullptr;
        ASSERT_NE(entry, nullptr);
        const int stage = entry->stage;
        // With the player at stage 8, stages 1 to 7 have the checkmark, stage 8 has the border and
        // the progress, and stages 9 to 25 are locked. League is counted from 0 and stage from 1,
        // hence 7 and 8.
        EXPECT_EQ(Shown(entry->checkmark), stage < 8) << "stage " << stage;
        EXPECT_EQ(Shown(entry->currentborder), stage == 8) << "stage " << stage;
        EXPECT_EQ(Shown(entry->progressObj), stage == 8) << "stage " << stage;
        EXPECT_EQ(Shown(entry->lockContent), stage > 8) << "stage " << stage;
        EXPECT_EQ(entry->stageNumber.Get()->text(), LeagueRewards::StageLabel(stage));
    }
    Picture("ui_league_rewards_popup");

    // A stage whose wins are all won: the progress gives way to the checkmark, but never on a
    // locked stage.
    info.wins = 3;
    // The entries read their progress from the popup's slider, so it is set to 3 of 3 by hand to
    // match the wins.
    Engine::UI::Slider* slider = popup->versusProgressSlider.Get();
    slider->maxValue = 3.0f;
    slider->SetValueWithoutNotify(3.0f);
    // One stage below the player's, the player's own and one above it. Compared with the run above
    // only stage 8 changes, from progress to checkmark; stage 12 stays locked although the same
    // full slider is handed to it.
    for (int stage : {5, 8, 12}) {
        auto* object = Instantiate(popup->defaultRewardPrefab, popup->rankContentArea.Get()->sceneObject());
        auto* entry = object->GetComponent<LeagueRewards>();
        // The stage numbers start at 1 and the list at index 0, hence stage - 1.
        entry->SetupEntry(info.allStageRewards[static_cast<std::size_t>(stage - 1)], slider, "", "", stage, "");
        EXPECT_EQ(Shown(entry->checkmark), stage <= 8) << "stage " << stage;
        EXPECT_FALSE(Shown(entry->progressObj)) << "stage " << stage;
        EXPECT_EQ(Shown(entry->lockContent), stage > 8) << "stage " << stage;
    }
    // Stage numbers and the per-battle tier in force.
    for (const auto& [stage, label] : std::vector<std::pair<int, std::string>>{{1, "5"}, {5, "1"}, {6, "5"}, {10, "1"}, {13, "3"}})
        EXPECT_EQ(LeagueRewards::StageLabel(stage), label) << "stage " << stage;
    std::vector<Zeph::Server::LeagueRewardPerMatch> tiers(3);
    tiers[0].after = 0;
    tiers[1].after = 5;
    tiers[2].after = 10;
    // A tier applies to the stages beyond its "after" and not to that stage itself. With tiers
    // after 0, 5 and 10, stage 5 still has tier 0 and stage 6 the next; stage 10 has tier 1, and
    // 11 and later have tier 2.
    for (const auto& [stage, tier] : std::vector<std::pair<int, std::size_t>>{{1, 0}, {5, 0}, {6, 1}, {10, 1}, {11, 2}, {24, 2}})
        EXPECT_EQ(LeagueRewards::PerBattleTier(tiers, stage), tier) << "stage " << stage;
    // Without tiers there is no index to give, so the result is empty and must be tested before it
    // is used.
    EXPECT_FALSE(LeagueRewards::PerBattleTier({}, 3).has_value());
    // The server names templates; only the shipped ones are taken.
    EXPECT_EQ(LeagueRewardPopup::AllowedTemplate("league_reward_gold"), "UI/Versus/LeagueRewardStage");
    // The whole name has to match: the last one begins with a shipped name and is refused all the
    // same. An empty result tells the caller to use the default entry, as the popup does further
    // down.
    for (const char* name : {"", "UI/Debug/ui_debug_console", "../../secret", "league_reward_gold/../x"})
        EXPECT_EQ(LeagueRewardPopup::AllowedTemplate(name), "") << name;
    popup->Despawn();
    ASSERT_TRUE(Until([&] { return !Spawned(LeagueRewardPopup::PROTOTYPE_ID); }));

    // A stage whose template name is not allowed takes the default entry; no stages at all end
    // the wait with a message.
    const auto held = info.allStageRewards;
    // The list is cut to one stage, so that a single revealed entry shows what became of the
    // refused template. The full list is kept in held and put back at the end.
    info.allStageRewards = {held.front()};
    info.allStageRewards.front().appearance.prefab = "UI/Debug/ui_debug_console";
    Screen()->SpawnLeagueRewardPopup();
    // The pointer is fetched again in each poll, because the instance it named before was
    // despawned.
    ASSERT_TRUE(Until([&] { return (popup = Popup<LeagueRewardPopup>(LeagueRewardPopup::PROTOTYPE_ID)) != nullptr && popup->finished(); }));
    ASSERT_TRUE(Until([&] { return popup->revealed() == 1; }));
    EXPECT_NE(popup->leagueRewards.front().Get()->GetComponent<LeagueRewards>(), nullptr) << "the default entry";
    EXPECT_GE(journal->Count(Hexling::Core::LogType::Warning, "is not one of the shipped ones"), 1);
    popup->Despawn();
    ASSERT_TRUE(Until([&] { return !Spawned(LeagueRewardPopup::PROTOTYPE_ID); }));
    // With no stages left, the popup must still report finished and take its wait notice away, or
    // the player would look at it without end.
    info.allStageRewards.clear();
    Screen()->SpawnLeagueRewardPopup();
    ASSERT_TRUE(Until([&] { return (popup = Popup<LeagueRewardPopup>(LeagueRewardPopup::PROTOTYPE_ID)) != nullptr && popup->finished(); }));
    EXPECT_FALSE(Shown(popup->pleaseWaitObj)) << "the wait ends";
    EXPECT_TRUE(Shown(popup->emptyLabel));
    EXPECT_EQ(popup->revealed(), 0);
    // The league info is shared state that lives on beyond this popup, so the backend's list is
    // restored.
    info.allStageRewards = held;
}

// The league header's arrows step the shown league by a group, within the leagues there are;
// the season tab says when the season ends once, in the league header, besides the end-of-season
// row's own footer.
TEST_F(PvpScreens, TheLeagueHeadersArrowsStepByAGroupAndTheSeasonTabShowsTheSeasonEndOnce) {
    ASSERT_NO_FATAL_FAILURE(DrawOffscreen());
    ASSERT_NO_FATAL_FAILURE(OpenVersus());
    auto* screen = Screen();
    ASSERT_TRUE(Until([&] { return !screen->GetSeasonTimer().empty(); })) << "the season's end arrived";
    const std::string league = std::string(kVersus) + "/Main/League/";
    // Each arrow moves by 5 and the result is kept within 0 to 24. PrevLeague at 0 stays at 0, 20
    // + 5 stops at 24 and stays there, and going back from 24 gives 19, not 20, because the step
    // is not aligned to a group.
    const struct { const char* arrow; int expected; } steps[] = {
        {"PrevLeague", 0}, {"NextLeague", 5}, {"NextLeague", 10}, {"NextLeague", 15}, {"NextLeague", 20},
        {"NextLeague", 24}, {"NextLeague", 24}, {"PrevLeague", 19}};
    // Set by hand, so the steps do not depend on the league that the screen opened with.
    screen->currentLeague = 0;
    for (const auto& step : steps) {
        ASSERT_TRUE(Press(league + step.arrow)) << step.arrow << Clickable();
        EXPECT_EQ(screen->currentLeague, step.expected) << step.arrow;
        RunFor(0.1f);
    }
    ASSERT_TRUE(Press(std::string(kVersus) + "/Tabs/Season")) << Clickable();
    RunFor(0.5f);
    // Read after the last pause: no frame runs between here and the walk, so the time left cannot
    // move on before the labels are compared with it.
    const std::string timer = screen->GetSeasonTimer();
    EXPECT_TRUE(Shown(screen->timeOfRankLeft)) << "the league header keeps the season's end";
    std::vector<std::string> shown;   // the season view's labels that repeat it
    // Walks the view depth first and notes the path of each visible label whose whole text is the
    // timer. An inactive object ends its branch, so hidden labels beneath it do not count. It is a
    // std::function because it calls itself.
    std::function<void(Engine::SceneObject&, const std::string&)> walk = [&](Engine::SceneObject& object, const std::string& path) {
        if (!object.activeInHierarchy()) return;
        if (auto* text = object.GetComponent<Engine::UI::Text>(); text && text->text() == timer) shown.push_back(path);
        for (const auto& child : object.children())
            if (child) walk(*child, path + "/" + child->name());
    };
    auto* view = ui().Find(std::string(kVersus) + "/Main/SeasonView");
    ASSERT_NE(view, nullptr);
    walk(*view, "SeasonView");
    EXPECT_EQ(shown, (std::vector<std::string>{"SeasonView/Browse/Entry/Timer"})) << "only the end-of-season row's footer repeats it";
}

TEST_F(PvpScreens, TheEndOfSeasonPopupSaysWhichCrateIsThePlayersAndTheSeasonViewBrowsesTheLeagues) {
    ASSERT_NO_FATAL_FAILURE(DrawOffscreen());
    ASSERT_NO_FATAL_FAILURE(OpenVersus());
    auto& info = Zeph::PlayerRanking::Get().leagueInfo;
    // The crates stand for groups of five leagues, starting at leagues 0, 5, 10, 15 and 20, and
    // the rows follow that order.
    ASSERT_TRUE(Until([&] { return info.crateRewards.size() == 5u; })) << "one crate per league group";
    // League 12 lies in the group from 10 to 14, which is the third row; that leaves two rows on
    // each side of the player's.
    info.league = 12;   // the gold group
    ASSERT_TRUE(PressSeason("EndOfSeason")) << Clickable();
    Zeph::LeagueEndOfSeasonRewardPopup* popup = nullptr;
    ASSERT_TRUE(Until([&] { return (popup = Popup<Zeph::LeagueEndOfSeasonRewardPopup>(Zeph::LeagueEndOfSeasonRewardPopup::PROTOTYPE_ID)) != nullptr; }));
    EXPECT_EQ(popup->rowsShown(), 5);
    EXPECT_NE(popup->screen.Get(), nullptr) << "the versus screen that opened it";
    std::vector<LeagueEndOfSeasonEntry*> rows;
    for (const auto& child : popup->content.Get()->sceneObject()->children())
        if (auto* row = child->GetComponent<LeagueEndOfSeasonEntry>()) rows.push_back(row);
    ASSERT_EQ(rows.size(), 5u);
    using Standing = LeagueEndOfSeasonEntry::Standing;
    const Standing expected[] = {Standing::Worse, Standing::Worse, Standing::Current, Standing::Better, Standing::Better};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto* row = rows[i];
        EXPECT_EQ(row->standing(), expected[i]) << "row " << i;
        // Rows below the player's group have the plain footer, while the current and the better
        // rows show the time left. The lock is for better rows alone.
        const bool worse = expected[i] == Standing::Worse;
        EXPECT_EQ(Shown(row->eosFooterLabelWithoutTimer), worse) << "row " << i;
        EXPECT_EQ(Shown(row->eosFooterTimerLabel), !worse) << "row " << i;
        EXPECT_EQ(Shown(row->eosLockedObj), expected[i] == Standing::Better) << "row " << i;
        EXPECT_EQ(row->rewardContent.Get()->sceneObject()->childCount(), static_cast<int>(info.crateRewards[i].reward.size()));
        if (!worse) {
            EXPECT_EQ(row->eosFooterTimerLabel.Get()->text(), Screen()->GetSeasonTimer()) << "the season's time left";
        }
    }
    // The current row is titled with the first league of its group, 10, although the player stands
    // in 12.
    EXPECT_EQ(rows[2]->eosFooterLabel.Get()->text(), Zeph::UiTools::Translate("eos_footer_current_reward", {{"leagueTitle", VersusScreen::GetLeagueName(10)}}));
    Picture("ui_league_end_of_season_popup");
    // The first number is the league a row's group starts at, the second the player's league. A
    // player in 10 to 14 is Current for row 10; 14 is still short of row 15, which is Better, and
    // 12 is past row 5, which is Worse.
    for (const auto& [row, player, standing] : std::vector<std::tuple<int, int, Standing>>{
             {10, 12, Standing::Current}, {10, 14, Standing::Current}, {5, 12, Standing::Worse}, {15, 14, Standing::Better}, {0, 0, Standing::Current}})
        EXPECT_EQ(LeagueEndOfSeasonEntry::Compare(row, player), standing) << row << " against " << player;
    popup->Despawn();
    ASSERT_TRUE(Until([&] { return !Spawned(Zeph::LeagueEndOfSeasonRewardPopup::PROTOTYPE_ID); }));

    // An empty crate list asks the backend and fills in from its answer.
    info.crateRewards.clear();
    Screen()->SpawnEOSRewardPopup();
    ASSERT_TRUE(Until([&] {
        // Fetched anew in each poll, since the earlier popup was despawned; the new one may be
        // visible for a while before the answer fills in its rows.
        popup = Popup<Zeph::LeagueEndOfSeasonRewardPopup>(Zeph::LeagueEndOfSeasonRewardPopup::PROTOTYPE_ID);
        return popup && popup->rowsShown() == 5;
    })) << "the rows arrive with the answer";
    popup->Despawn();
    ASSERT_TRUE(Until([&] { return !Spawned(Zeph::LeagueEndOfSeasonRewardPopup::PROTOTYPE_ID); }));

    // The season view browses the leagues' end-of-season rewards with its arrows.
    info.league = 0;
    // Both the player's league and the browsed league start at 0, so the first press of Next leads
    // to a group above the player's.
    Screen()->currentEosLeague = 0;
    const std::string browse = std::string(kVersus) + "/Main/SeasonView/Browse/";
    ASSERT_TRUE(Press(browse + "Next")) << Clickable();
    ASSERT_TRUE(Until([&] {
        // The index and the label are both awaited, so the entry below is not read while the view
        // still shows the former league. The label is in capitals, so the expected name is
        // converted as well.
        return Screen()->currentEosLeague == 5 && ReadText(browse + "League") == Hexling::Core::ToUpperText(VersusScreen::GetLeagueName(5));
    })) << ReadText(browse + "League");
    auto* entry = Screen()->eosBrowseEntry.Get();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->standing(), Standing::Better) << "silver, above a bronze player";
    EXPECT_TRUE(Shown(entry->eosLockedObj));
    ASSERT_TRUE(Press(browse + "Prev"));
    ASSERT_TRUE(Until([&] { return ReadText(browse + "League") == Hexling::Core::ToUpperText(VersusScreen::GetLeagueName(0)); }));
    // Browsing fills in the same entry again, so the pointer taken above still holds and now shows
    // the player's own group.
    EXPECT_EQ(entry->standing(), Standing::Current);
    ASSERT_TRUE(Press(browse + "Prev"));
    RunFor(1.0f);
    EXPECT_EQ(Screen()->currentEosLeague, 0) << "bronze is the lowest";
    Picture("ui_versus_screen_season");
}

// A closed season's rewards reach the player once: one grant into the wallet and their reveal,
// however often the game asks again.
TEST_F(PvpScreens, AClosedSeasonsRewardsAreGrantedAndRevealedOnce) {
    ASSERT_NO_FATAL_FAILURE(FinishIntro());
    auto profile = Zeph::PlayerInfo::Get();
    const auto id = Hexling::Unity::VuPlayFabClient::last()->playFabID().value_or("");
    ASSERT_FALSE(id.empty());
    // The operator's tool closes the player's standing in the last season: position 4, league 7.
    ASSERT_EQ(backend.ServerCall("UpdateUserReadOnlyData", {{"PlayFabId", id}, {"Data", {{"pvpOperator", "true"}}}})["code"], 200);
    auto& ranking = Zeph::PlayerRanking::Get();
    // The queue counts as idle when no operation is being answered and none is waiting to be sent;
    // one of the two alone could be true between operations.
    auto idle = [] {
        auto& queue = Hexling::Server::PlayFabControl::Instance();
        return !queue.isWaiting() && queue.waitingCount() == 0;
    };
    // The position is counted from 0 here, so 3 means position 4.
    ranking.DebugEndMySeason(false, 3, 7);
    ASSERT_TRUE(Until(idle));
    // Taken once the season is closed and before its rewards are asked for, so the difference at
    // the end is the grant.
    const double hard = profile->SecureWallet->Get(Zeph::CurrencyType::Hard);
    int reveals = 0;
    bool open = false;
    // Counts a reveal when the popup goes from absent to present, so one that stays up over
    // several polls counts once. The tap moves the popup on, so that a further one can appear and
    // be counted.
    auto watchReveals = [&] {
        const bool now = Spawned("ui_gacha_result_popup");
        if (now && !open) ++reveals;
        open = now;
        if (now) Tap(std::string(kPopups) + "ui_gacha_result_popup");
    };
    int revealedFirst = 0;
    for (int ask = 0; ask < 3; ++ask) {
        AdvanceWallClock(301);   // past the ranking state's own throttle
        ranking.GetMyLeagueSeasonEndRewards();
        ASSERT_TRUE(Until(idle));
        // The condition never holds, so the reveals are watched for the full four seconds; the
        // result of Until has no meaning here.
        Until([&] {
            watchReveals();
            return false;
        }, 4.0);
        // One grant may lead to more than one popup, so the number after the first ask is kept and
        // the later asks must add nothing to it.
        if (ask == 0) revealedFirst = reveals;
    }
    EXPECT_EQ(events.Count("rankingMySeasonRewards"), 1) << "the backend answers a season once";
    // The balance has to rise by 73 + 20 = 93 over all three asks; a second grant would make it
    // 186.
    EXPECT_DOUBLE_EQ(profile->SecureWallet->Get(Zeph::CurrencyType::Hard), hard + 73.0 + 20.0) << "position 4 and the silver crate, once";
    EXPECT_GE(revealedFirst, 1) << "the season's rewards are revealed";
    EXPECT_EQ(reveals, revealedFirst) << "and not again when the game asks again";
}

}  // namespace
}  // namespace PvpTests
