// The main scene's popup pump, the quiet-menu test and its number, the battle entries and the
// open-screen functions, driven through a stage with the shipped front-end prototypes.
#include "tests/frontend/FrontendTestSupport.h"

#include <fstream>
#include <set>

#include "cards/CardData.h"
#include "cards/CardInstance.h"
#include "cards/DeckInstance.h"
#include "cards/ParagonData.h"
#include "cards/ParagonInstance.h"
#include "frontend/mainscene/DistractionsBlocker.h"
#include "frontend/mainscene/MainMenuLoadedWithoutDistractionsDynamicNumber.h"
#include "frontend/mainscene/MainScene.h"
#include "profile/ChallengePrice.h"
#include "engine/platform/PlayerPrefs.h"
#include "profile/ui/NewPlayerAssistant.h"

namespace FrontendTests {
namespace {

using Zeph::DelayedMainMenuPopupInfo;
using Zeph::MainScene;

// Fixture whose scene is enabled for just one frame and then switched off, so the popup countdown
// moves only when a test calls PumpDelayedPopups. Frame counts in the tests are therefore exact
// numbers of pump calls, and calling Step between them does not spend the countdown.
class MainSceneTest : public FrontendStage {
protected:
    void SetUp() override {
        FrontendStage::SetUp();
        // These two members are static and outlive a test, so values left by an earlier test would
        // otherwise reach the next one.
        MainScene::distractionScreenIDs.clear();
        MainScene::fromCombatScreen = false;
        scene = Engine::SceneObject::Create("MainSceneHost")->AddComponent<MainScene>();
        // One frame passes while the scene is still enabled, so its first-frame work is over
        // before the tests take control.
        Step();
        scene->SetEnabled(false);   // the tests pump the queue frame by frame themselves
    }

    // Builds a record and queues it. The callback is set only when a vector is given, and it keeps
    // a raw pointer to that vector, so the vector must live until the record has been pumped. An
    // empty prototype is allowed: the pump then opens nothing but still calls back.
    void Queue(int priority, const std::string& prototype, std::vector<std::string>* opened = nullptr, const std::string& name = "") {
        DelayedMainMenuPopupInfo record;
        record.priority = priority;
        record.prototypeID = prototype;
        if (opened) record.callback = [opened, name] { opened->push_back(name); };
        profile->delayedPopupQueue.Enqueue(std::move(record));
    }

    // Pumps one frame at a time and answers on which frame (1-based) a popup was taken.
    int FramesUntilDequeued(int limit = 20) {
        // A take is recognised by the count falling below this starting value, so nothing may be
        // queued while the loop runs: a callback that queued a record would hide the one taken.
        const auto before = profile->delayedPopupQueue.Count();
        for (int frame = 1; frame <= limit; ++frame) {
            scene->PumpDelayedPopups();
            if (profile->delayedPopupQueue.Count() < before) return frame;
        }
        // The limit keeps a pump that is held or paused from looping forever; -1 cannot be
        // mistaken for a frame, since frames start at 1.
        return -1;
    }

    MainScene* scene = nullptr;
};

// SetUp has already started one scene, so both screens are open before the body runs. What is new
// here is the second scene's announcement.
TEST_F(MainSceneTest, StartUpSpawnsTheBaseScreenAndTheMainMenuAndAnnouncesTheScene) {
    EventRecorder events;
    events.Watch({MainScene::EVENT_MAIN_SCENE_LOADED});
    auto* second = Engine::SceneObject::Create("Second")->AddComponent<MainScene>();
    (void)second;
    EXPECT_TRUE(manager->IsIDSpawned("ui_main_base_screen"));
    EXPECT_TRUE(manager->IsIDSpawned("ui_main_menu_screen"));
    // The recorder was set up after the fixture's scene had started, so the single event belongs
    // to the second scene.
    EXPECT_EQ(events.Count(MainScene::EVENT_MAIN_SCENE_LOADED), 1);
    // This counter also includes calls made during SetUp, hence a lower bound and not an exact
    // number.
    EXPECT_GE(campaign.questRewardCalls, 1);
}

// Checks two things together: each record waits out its own full countdown, and the order follows
// the priority number, smallest first, with ties settled by when the records were constructed.
TEST_F(MainSceneTest, PopupsOpenOnTheThirdQuietFrameByPriorityThenCreationOrder) {
    manager->DespawnCategory("MainMenuScreen");   // the quiet test is not needed by the pump
    std::vector<std::string> opened;
    // A and B share a priority: created A then B, queued B then A; C has a smaller number.
    DelayedMainMenuPopupInfo a, b;
    // With equal numbers, the declaration order of a and b is what decides between them. They are
    // queued the other way round below, so a queue that settled ties by arrival would open B
    // first.
    a.priority = b.priority = 201;
    a.callback = [&] { opened.push_back("A"); };
    b.callback = [&] { opened.push_back("B"); };
    profile->delayedPopupQueue.Enqueue(b);
    profile->delayedPopupQueue.Enqueue(a);
    Queue(99, "", &opened, "C");
    Queue(501, "", &opened, "D");
    // The frame run in SetUp may have used part of the countdown, so it is filled again to make
    // the first record wait as long as the others.
    scene->delayedPopupFramesRemaining = MainScene::DELAYED_POPUP_FRAMES_TO_WAIT;
    // Starting at 2, the pump goes 2 to 1, 1 to 0, and takes a record on the third frame. These
    // records have no prototype, so no popup stays open to hold up the next one.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(FramesUntilDequeued(), 3) << "record " << i;
    // By priority: C has 99, A and B have 201, D has 501.
    EXPECT_EQ(opened, (std::vector<std::string>{"C", "A", "B", "D"}));
}

// Separates two ways of waiting: an open popup puts the countdown back to its full 2, while an
// overlay freezes it at whatever it had reached.
TEST_F(MainSceneTest, AnOpenPopupHoldsTheCountdownAndAnOverlayPausesIt) {
    Queue(201, "ui_test_popup");
    Queue(202, "ui_test_popup");
    ASSERT_EQ(FramesUntilDequeued(), 3);
    ASSERT_TRUE(manager->IsIDSpawned("ui_test_popup"));
    // With the first popup open and the second record still queued, five pumps would be more than
    // enough to take it if the countdown were running.
    for (int i = 0; i < 5; ++i) scene->PumpDelayedPopups();
    EXPECT_EQ(scene->delayedPopupFramesRemaining, 2) << "an open popup keeps the countdown at 2";
    manager->DespawnID("ui_test_popup");
    // The despawned popup needs a frame to go before the pump can count past it.
    Step();
    scene->PumpDelayedPopups();                    // countdown 2 -> 1
    auto overlay = manager->Spawn("ui_test_overlay");
    for (int i = 0; i < 5; ++i) scene->PumpDelayedPopups();
    EXPECT_EQ(scene->delayedPopupFramesRemaining, 1) << "an overlay pauses the countdown";
    manager->DespawnHandle(overlay);
    Step();
    // From 1 the pump goes to 0 and takes the record on the second frame. A countdown started
    // afresh would have needed 3.
    EXPECT_EQ(FramesUntilDequeued(), 2) << "the paused count goes on where it stood";
}

// A missing prototype costs the player the popup but not the callback, so code that relies on the
// callback still goes on. Such a record also counts as a distraction after combat.
TEST_F(MainSceneTest, ARecordWithoutPrototypeWarnsAndStillCallsBack) {
    LogRecorder logs;
    std::vector<std::string> opened;
    Queue(301, "", &opened, "callback");
    ASSERT_EQ(FramesUntilDequeued(), 3);
    EXPECT_EQ(opened, std::vector<std::string>{"callback"});
    EXPECT_TRUE(logs.HasWarning("A popup was queued without a prototype ID"));
    EXPECT_TRUE(MainScene::didPlayerHaveDistractionsAfterCombat);
}

// Runs each distraction alone: make it, see the quiet test fail, undo it, see the quiet test pass
// again. The clean-up is the same for all cases and undoes each kind, whichever one was made.
TEST_F(MainSceneTest, TheQuietTestFailsOnEachDistraction) {
    ASSERT_TRUE(MainScene::isMainSceneOpenWithoutDistractions());
    // The assistant, the load context and the routine handle are declared outside the cases
    // because the routine goes on across frames, after the lambda that started it has returned.
    Engine::SceneObject* assistant = nullptr;
    Hexling::Core::LoadModuleContext context;
    Engine::RoutineHandle asking;
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a queued popup", [&] { Queue(201, "ui_test_popup"); }},
        {"the queue lock", [&] { profile->popupQueueLock.Lock("test"); }},
        {"a popup", [&] { manager->Spawn("ui_test_popup"); }},
        {"an overlay", [&] { manager->Spawn("ui_test_overlay"); }},
        {"a distraction screen", [&] { MainScene::distractionScreenIDs = {"ui_test_overlay"}; manager->Spawn("ui_test_overlay"); }},
        {"no main menu", [&] { manager->DespawnCategory("MainMenuScreen"); }},
        {"a fresh install's question to come", [&] {
             // Without stored local settings the install looks new, so the assistant still has a
             // question to put to the player.
             Engine::PlayerPrefs::DeleteKey(Zeph::PlayerInfo::LOCAL_SETTINGS_KEY);
             assistant = Engine::SceneObject::Create("Assistant");
             asking = runtime().StartRoutine(assistant->AddComponent<Zeph::NewPlayerAssistant>()->LoadModule(context), "assistant");
         }},
    };
    for (const auto& c : cases) {
        c.make();
        // Spawned and despawned screens settle within a frame, so the quiet test is asked after
        // it.
        Step();
        EXPECT_FALSE(MainScene::isMainSceneOpenWithoutDistractions()) << c.what;
        // Back to quiet.
        while (profile->delayedPopupQueue.Count() > 0) profile->delayedPopupQueue.Dequeue();
        // The lock is released under the same name it was taken with, and only when this case took
        // it.
        if (profile->popupQueueLock.IsLocked()) profile->popupQueueLock.Unlock("test");
        manager->DespawnAllIDs("ui_test_popup");
        manager->DespawnAllIDs("ui_test_overlay");
        MainScene::distractionScreenIDs.clear();
        // The deleted settings key is not put back. The menu becomes quiet again because the
        // assistant that would ask is gone.
        if (assistant) Engine::Object::Destroy(assistant);
        assistant = nullptr;
        // Only the case that closed the menu needs it back; the check avoids a second menu in the
        // others.
        if (!manager->IsIDSpawned("ui_main_menu_screen")) manager->Spawn("ui_main_menu_screen");
        Step();
        // A fatal check, because a failure in the next case would prove nothing if the menu were
        // not quiet to begin with.
        ASSERT_TRUE(MainScene::isMainSceneOpenWithoutDistractions()) << "after " << c.what;
    }
}

// Follows one number through counting, dropping back and disposal, then several numbers sharing
// one blocker. The blocker stops touches while at least one number is counting quiet frames, and
// lets them through when none is.
TEST_F(MainSceneTest, TheQuietNumberCountsItsTargetFramesAndTheBlockerWaitsForEveryHolder) {
    auto* blockerObject = Engine::SceneObject::Create("Blocker");
    blockerObject->AddComponent<Engine::RectTransform>();
    auto* group = blockerObject->AddComponent<Engine::UI::CanvasGroup>();
    // Touches start out allowed, so a later true can only come from the blocker.
    group->blocksRaycasts = false;
    auto* blocker = blockerObject->AddComponent<Zeph::DistractionsBlocker>();
    blocker->canvasGroup = group;

    struct Case { const char* target; int frames; };
    // "5" is used as a frame count, while "soon" is not a number and falls back to 3 frames.
    for (const Case& c : {Case{"5", 5}, Case{"soon", 3}}) {
        auto number = Pemble::Core::VuDynamicNumber::InstantiateDynamicNumber(Zeph::MainMenuLoadedWithoutDistractionsDynamicNumber::DYNAMIC_NUMBER_TYPE);
        ASSERT_NE(number, nullptr);
        number->Initialize(c.target);   // its first frame runs inside
        // The count starts at 1 because Initialize already ran the first frame. For "5", four more
        // steps bring it to 5.
        int frame = 1;
        // The limit of 20 ends the loop if the value never reaches 1.
        while (number->value() < 1.0 && frame < 20) {
            Step();
            ++frame;
        }
        EXPECT_EQ(frame, c.frames) << c.target;
        manager->Spawn("ui_test_popup");
        Step();
        EXPECT_EQ(number->value(), 0.0) << "drops on the first frame that is not quiet";
        manager->DespawnAllIDs("ui_test_popup");
        number->Dispose();
    }
    // Two numbers count a quiet menu at once: touches come back only after both ended.
    auto first = Pemble::Core::VuDynamicNumber::InstantiateDynamicNumber(13);
    auto second = Pemble::Core::VuDynamicNumber::InstantiateDynamicNumber(13);
    // A target of 30 is far beyond the few frames run below, so disposal and not completion is
    // what ends these numbers.
    first->Initialize("30");
    second->Initialize("30");
    RunFrames(5);
    EXPECT_TRUE(group->blocksRaycasts);
    first->Dispose();
    EXPECT_TRUE(group->blocksRaycasts) << "one number still waits";
    second->Dispose();
    EXPECT_FALSE(group->blocksRaycasts);
    // While a popup keeps the menu from being quiet the numbers wait, but the popup stays
    // touchable (the player closes it); counting the quiet frames after it shuts touches again.
    manager->Spawn("ui_test_popup");
    Step();
    auto waiting = Pemble::Core::VuDynamicNumber::InstantiateDynamicNumber(13);
    waiting->Initialize("30");
    RunFrames(5);
    EXPECT_EQ(waiting->value(), 0.0);
    EXPECT_FALSE(group->blocksRaycasts) << "the popup the number waits for could not be touched";
    manager->DespawnAllIDs("ui_test_popup");
    // Once the popup is gone the number starts counting quiet frames, and from then on it holds
    // the blocker.
    RunFrames(2);
    EXPECT_TRUE(group->blocksRaycasts);
    waiting->Dispose();
    EXPECT_FALSE(group->blocksRaycasts);
    // A number whose menu became quiet lets touches through although it still exists.
    auto third = Pemble::Core::VuDynamicNumber::InstantiateDynamicNumber(13);
    third->Initialize("3");
    EXPECT_TRUE(group->blocksRaycasts);
    // With one frame spent in Initialize, a target of 3 is reached within these four, so touches
    // return while the number has not been disposed yet.
    RunFrames(4);
    EXPECT_EQ(third->value(), 1.0);
    EXPECT_FALSE(group->blocksRaycasts);
    third->Dispose();
}

// Positions count from 0 and ranks from 1, and the price is 1 plus the matching step. Position 9
// is the 10th place, which rank 10 covers: 1 + 1 = 2. Position 10 is the 11th, so rank 50 applies:
// 1 + 2 = 3. Position 200 is beyond rank 100 and costs 1.
TEST_F(MainSceneTest, ChallengePriceWalksTheRanksFromTheLast) {
    struct Case { int position; int price; };
    const std::vector<int> ranks{100, 50, 10}, prices{3, 2, 1};
    for (const Case& c : {Case{4, 2}, Case{60, 4}, Case{200, 1}, Case{9, 2}, Case{10, 3}}) {
        EXPECT_EQ(MainScene::ChallengePrice(ranks, prices, c.position), c.price) << "position " << c.position;
    }
    // Position 10 matches rank 50 at index 1, but the price list ends at index 0, so nothing is
    // added to the basic 1.
    EXPECT_EQ(MainScene::ChallengePrice({100, 50}, {5}, 10), 1) << "a shorter price list prices at 1";
}

// Adds the limits to the walk. Position 4 is the 5th place, which rank 30 covers: 1 + 5 = 6, cut
// to a full bar of 5, or left at 6 when the bar is given as 0. A step of -4 would give -3 and is
// raised to 1. Position -1 is handled apart, as the walk would count it as 0 and match rank 30.
TEST_F(MainSceneTest, AnUnrankedPlayersChallengeCostsTheLowestPriceAndNoPriceIsAboveAFullBar) {
    struct Case { const char* what; std::vector<int> ranks, prices; int position, most, price; };
    const Case cases[] = {
        {"not on the leaderboard: the lowest rank", {0, 10, 20, 30}, {1, 2, 3, 5}, -1, 5, 1},
        {"on the leaderboard, the step's price is above a full bar", {0, 10, 20, 30}, {1, 2, 3, 5}, 4, 5, 5},
        {"below every rank", {0, 10, 20, 30}, {1, 2, 3, 5}, 30, 5, 1},
        {"a price within the bar", {100, 50, 10}, {3, 2, 1}, 60, 5, 4},
        {"no bar known", {0, 10, 20, 30}, {1, 2, 3, 5}, 4, 0, 6},
        {"a negative price element", {10}, {-4}, 2, 5, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(Zeph::ChallengePrice::Of(c.ranks, c.prices, c.position, c.most), c.price) << c.what;
}

// The shipped steps are listed as the price rule reads them (from the last element, the first
// rank at least the position counted from 1): each of the four steps prices some position, the
// prices rise step by step away from the top and none is above a full PvP bar.
TEST_F(MainSceneTest, EveryShippedChallengePriceStepIsReachable) {
    std::ifstream file(std::string(ZEPH_SOURCE_DIR) + "/data/Resources/StaticData/StaticVariables.json");
    // Parsing without exceptions turns a missing or broken file into a discarded value, which is
    // not an array, so the next check reports it.
    const auto table = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(table.is_array());
    std::vector<int> ranks, prices;
    for (const auto& pair : table) {
        // Each value is itself a string of JSON, so it has to be parsed a second time to get the
        // list.
        if (pair.value("key", "") == "challengePriceScalingRanks") ranks = nlohmann::json::parse(pair.at("value").get<std::string>()).get<std::vector<int>>();
        if (pair.value("key", "") == "challengePriceScaling") prices = nlohmann::json::parse(pair.at("value").get<std::string>()).get<std::vector<int>>();
    }
    ASSERT_EQ(ranks.size(), 4u);
    // Ranks and prices are paired by index, so lists of different length would leave a rank
    // without its price.
    ASSERT_EQ(prices.size(), ranks.size());
    constexpr int kFullBar = 5;
    std::set<int> pricesMet;
    // Starts below the lowest possible price, so the first position passes the comparison.
    int last = 0;
    for (int position = 0; position < 100; ++position) {
        const int price = Zeph::ChallengePrice::Of(ranks, prices, position, kFullBar);
        EXPECT_GE(price, 1);
        EXPECT_LE(price, kFullBar);
        // Position ranks.front() is already past the first rank, where the price drops back to 1.
        // The rising order is therefore checked only before it.
        if (position < ranks.front()) {
            EXPECT_GE(price, last) << "position " << position << ": a lower place never costs less within the steps";
            last = price;
        }
        pricesMet.insert(price);
    }
    // A step counts as reached by its final price. One whose 1 + price exceeded the full bar would
    // be cut to 5 and never be met here.
    for (int price : prices) EXPECT_TRUE(pricesMet.count(1 + price)) << "the step of price " << 1 + price << " is reachable";
    EXPECT_EQ(Zeph::ChallengePrice::Of(ranks, prices, -1, kFullBar), 1) << "not on the leaderboard";
    EXPECT_EQ(Zeph::ChallengePrice::Of(ranks, prices, ranks.front(), kFullBar), 1) << "below every step";
}

// ---- battles ----

class BattleEntryTest : public MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        // Two cards make a deck large enough, so the tests can fail the size check with one card
        // and pass it with three.
        SetTuning({{"minimumCardsInDeck", "2"}});
        usable = std::make_shared<Zeph::CardData>();
        usable->id = "c1";
        unusable = std::make_shared<Zeph::CardData>();
        unusable->id = "c2";
        unusable->isPlayerUsable = false;
        // The card and the override record carry the same id, p1.
        paragonCard.id = "p1";
        Zeph::ParagonOverrideData record;
        record.id = "p1";
        record.health = {Zeph::NullableInt(10)};
        record.skins.resize(1);
        record.isPlayerUsable = true;
        // The paragon is given the address of a fixture member, which stays valid for as long as
        // the tests use the paragon.
        paragon = Zeph::ParagonData::Create(&paragonCard, record);
    }

    // A battle with a deck of `cards` usable cards, the player's own deck or a predefined one.
    void SetBattle(int cards, bool playersDeck, int energyCost, bool withIllegalCard = false) {
        Zeph::DeckInstance deck;
        deck.id = "deck";
        profile->cardInventory.clear();
        for (int i = 0; i < cards; ++i) deck.cards.push_back(std::make_shared<Zeph::CardInstance>(usable, Zeph::PlayerTeam::HomeTeam, 1));
        if (withIllegalCard) deck.cards.push_back(std::make_shared<Zeph::CardInstance>(unusable, Zeph::PlayerTeam::HomeTeam, 1));
        // The inventory shares the deck's own card instances, so the player owns exactly the cards
        // in the deck.
        for (const auto& card : deck.cards) profile->cardInventory.push_back(card);
        profile->decks.clear();
        // A predefined deck must not leave an earlier own deck marked as the one in use, so the
        // selection is cleared in both cases.
        profile->currentDeckInUse.reset();
        Zeph::FrontendBattleSetup setup;
        if (playersDeck) {
            profile->decks.emplace_back("deck", deck);
            profile->currentDeckInUse = "deck";
            // Points at the profile's own deck without owning it, so the battle sees that very
            // object and not a copy. The pointer is valid only until profile->decks changes, which
            // is why it is made after the deck is added.
            setup.combat.playerDeck = std::shared_ptr<Zeph::DeckInstance>(std::shared_ptr<void>(), &profile->decks.back().second);
        } else {
            setup.combat.playerDeck = std::make_shared<Zeph::DeckInstance>(deck);
        }
        setup.combat.playerParagonInstance = std::make_shared<Zeph::ParagonInstance>(Zeph::PlayerTeam::HomeTeam, paragon, 1, 0);
        setup.missionID = "m1";
        // The mission id matches setup.missionID, which is how the battle's energy cost is found.
        campaign.missions = {Zeph::FrontendMission{"m1", energyCost, false, ""}};
        campaign.setup = setup;
    }

    std::shared_ptr<Zeph::CardData> usable, unusable;
    Zeph::CardData paragonCard;
    std::shared_ptr<Zeph::ParagonData> paragon;
};

// Four refusals with the expected energy after each. In the last case a cost of 1 takes the energy
// from 1 to 0, the load fails and the point comes back. The predefined deck with one card gets
// past the size check and likewise ends at its starting 5.
TEST_F(BattleEntryTest, EntryChecksChargeEnergyAndGiveItBackWhenTheBattleCannotLoad) {
    LogRecorder logs;
    EventRecorder events;
    events.Watch({MainScene::EVENT_FAILED_ENTER_COMBAT_NO_ENERGY, "INCREMENT_STAT"});
    struct Case { const char* what; int cards; bool playersDeck; int cost; double energy; bool illegal; double energyAfter; bool queuedEnergyPopup; };
    const Case cases[] = {
        {"too few cards of the own deck", 1, true, 1, 5, false, 5, false},
        {"a predefined story deck passes with few cards", 1, false, 1, 5, false, 5, false},
        {"no energy left", 3, true, 2, 1, false, 1, true},
        {"the last energy point, battle scene missing", 3, true, 1, 1, false, 1, false},
    };
    for (const auto& c : cases) {
        SetBattle(c.cards, c.playersDeck, c.cost, c.illegal);
        // Set anew for each case, so a charge that was not returned cannot carry over into the
        // next one.
        profile->SetEnergy(c.energy);
        while (profile->delayedPopupQueue.Count()) profile->delayedPopupQueue.Dequeue();
        EXPECT_FALSE(MainScene::GoToCombat(true)) << c.what;   // the duel loading screen is not in this build
        EXPECT_EQ(profile->Energy(), c.energyAfter) << c.what;
        EXPECT_EQ(profile->delayedPopupQueue.Count(), 0u) << "silent: " << c.what;
        EXPECT_FALSE(campaign.setup->inCombat) << c.what;
    }
    EXPECT_TRUE(logs.HasError("The battle could not be loaded")) << "the missing battle scene is reported";
    EXPECT_EQ(events.Count(MainScene::EVENT_FAILED_ENTER_COMBAT_NO_ENERGY), 0) << "silent calls send no event";
    // Not silent: the out-of-energy popup is queued and the refusal announced.
    SetBattle(3, true, 2);
    profile->SetEnergy(1);
    EXPECT_FALSE(MainScene::GoPVE(false));
    // The record is only queued here. It would open later, when the scene pumps the queue, so Peek
    // can inspect it.
    ASSERT_EQ(profile->delayedPopupQueue.Count(), 1u);
    EXPECT_EQ(profile->delayedPopupQueue.Peek().priority, 303);
    EXPECT_EQ(profile->delayedPopupQueue.Peek().prototypeID, "ui_media_popup");
    EXPECT_EQ(events.Count(MainScene::EVENT_FAILED_ENTER_COMBAT_NO_ENERGY), 1);
    EXPECT_EQ(events.Count("INCREMENT_STAT"), 0) << "a refused battle counts nothing";
}

TEST_F(BattleEntryTest, AnEnteredBattleChargesItsCostAndClosesTheFrontEnd) {
    // Registering the loading screen is what lets the battle load; without it, the same call would
    // give the energy back and return false.
    RegisterTest("ui_duel_loading_screen", "", VuUIEntityData::Visibility::Always, "ui://Fullscreen/Overlays.layer");
    EventRecorder events;
    events.Watch({"INCREMENT_STAT"});
    SetBattle(3, true, 1);
    profile->SetEnergy(1);
    EXPECT_TRUE(MainScene::GoPVE(false));
    EXPECT_EQ(profile->Energy(), 0.0) << "1 energy for a mission costing 1 leaves 0";
    EXPECT_TRUE(campaign.setup->inCombat);
    EXPECT_EQ(profile->lastMissionPlayed, std::optional<std::string>("m1"));
    EXPECT_TRUE(manager->IsIDSpawned("ui_duel_loading_screen"));
    EXPECT_FALSE(manager->IsIDSpawned("ui_main_menu_screen"));
    EXPECT_FALSE(manager->IsIDSpawned("ui_main_base_screen"));
    EXPECT_EQ(events.Count("INCREMENT_STAT"), 4);
}

TEST_F(BattleEntryTest, PvpNeedsEveryCardPlayerUsableEvenInAPredefinedDeck) {
    // Three usable cards and one unusable make four, so the deck is large enough and the unusable
    // card is the only reason to refuse.
    SetBattle(3, false, 1, true);
    // Set after SetBattle, which replaces the whole setup.
    campaign.setup->combat.combatType = Zeph::CombatType::PVP;
    const auto before = manager->uiHandles().size();
    EXPECT_FALSE(MainScene::GoToPVPCombat());
    EXPECT_TRUE(manager->IsIDSpawned("ui_simple_okay_popup")) << "PvP refusals are never silent";
    EXPECT_GT(manager->uiHandles().size(), before);
}

// ---- open-screen functions ----

TEST_F(MainSceneTest, AScreenOfALaterSubsystemIsLoggedAndChangesNothing) {
    LogRecorder logs;
    manager->Spawn("ui_test_popup");
    using Open = void (*)();
    // The lambdas capture nothing, so they convert to plain function pointers and fit the table.
    const std::pair<const char*, Open> opens[] = {
        {"ui_deck_options_screen", [] { MainScene::ViewDeckOptions(); }},
        {"ui_paragon_screen", [] { MainScene::GoParagonSelection(); }},
    };
    for (const auto& [id, open] : opens) {
        open();
        EXPECT_TRUE(logs.HasInfo(std::string("The screen \"") + id + "\" is not available")) << id;
        EXPECT_TRUE(manager->IsIDSpawned("ui_test_popup")) << "the popup stays after " << id;
        EXPECT_TRUE(manager->IsIDSpawned("ui_main_menu_screen")) << "the menu stays after " << id;
    }
}

}  // namespace
}  // namespace FrontendTests
