// The battle field and the hand as the card kit's widgets: a watched battle puts a card widget
// in its lane for every card on the field (the home side below, the away side above, lane by
// lane), the player's hand holds a widget per hand card and a dragged card is played from it,
// the paragon widgets follow their paragons' health, the round's cleanup gives its lock back
// however it ends; and the layout's rules (the aspect blend, the field's width, the lookups,
// transforms following the scroll) on a field of its own.
#include <algorithm>
#include <map>
#include <set>

#include "battle/field/CardFieldUI.h"
#include "battle/field/FieldCards.h"
#include "battle/hud/CombatUI.h"
#include "cards/ui/CardUI.h"
#include "cards/ui/FannableCard.h"
#include "combat/CombatCardInstance.h"
#include "combat/PlayerInstance.h"
#include "engine/platform/Screen.h"
#include "frontend/mainscene/VuGameObjectTag.h"
#include "tests/battle/BattleStage.h"
#include "ui/tween/NumberUI.h"
#include "ui/widgets/VuRectTransformTools.h"

namespace BattleTests {
namespace {

using Zeph::CardFieldUI;
using Zeph::CardUI;
using Zeph::PlayerTeam;

class BattleFieldTest : public BattleStage {
protected:
    // Looked up afresh on each call and null while there is no HUD, so it can be used in a
    // condition that runs from frame to frame.
    Zeph::CombatUI* Hud() {
        auto* object = ui().Find(kHud);
        return object ? object->GetComponent<Zeph::CombatUI>() : nullptr;
    }
    static Engine::Vector3 Local(CardUI* card) { return Pemble::Unity::VuRectTransformTools::GetLocalPosition(card->transform()); }
    // Every field widget holds the battle card of its lane, and sits where its lane is.
    static void ExpectLanesMatch(const CardFieldUI& field, const Zeph::PlayerInstance& side, PlayerTeam team) {
        // Widgets and battle cards are matched by index, so the sizes must agree before the loop.
        // A failed ASSERT leaves this helper only, not the test that called it; the caller has to
        // look at HasFatalFailure() afterwards.
        const auto& widgets = field.cards(team);
        const auto& cards = side.fieldCards();
        ASSERT_EQ(widgets.size(), cards.size()) << Zeph::SideName(team);
        for (std::size_t lane = 0; lane < cards.size(); ++lane) {
            auto* widget = widgets[lane].Get();
            ASSERT_NE(widget, nullptr);
            // The same card object is asked for, not an equal one: the widget has to show the
            // battle's own instance.
            EXPECT_EQ(widget->instance().get(), cards[lane].get()) << "lane " << lane;
            EXPECT_EQ(widget->ArenaIndex, static_cast<int>(lane));
            EXPECT_EQ(widget->cardMode(), Zeph::CardMode::Combat);
            // Lanes one spacing apart from lane 0, the side's row at its height.
            const auto expected = field.CalculateCardLocalPosition(team == PlayerTeam::HomeTeam, static_cast<int>(lane), field.arenaHeight());
            const auto first = field.CalculateCardLocalPosition(team == PlayerTeam::HomeTeam, 0, field.arenaHeight());
            // The x positions are compared as distances from lane 0, so an offset shared by the
            // whole row drops out. The height is compared as it stands.
            const auto at = Local(widget);
            const auto atFirst = Local(widgets[0].Get());
            EXPECT_NEAR(at.x - atFirst.x, expected.x - first.x, 0.5f) << Zeph::SideName(team) << " lane " << lane;
            EXPECT_NEAR(at.y, expected.y, 0.5f) << Zeph::SideName(team) << " lane " << lane;
        }
    }
    // Runs until no card widget is flying or sliding and the battle waits for the player.
    bool RunToPlayersTurn(int maxFrames = 3000) {
        return RunUntil([&] {
            // Each pointer is tested before use because the condition also runs on frames where
            // the battle, the field or the HUD may not exist yet. The phase alone isn't enough:
            // the hand must be up and at rest and the cleanup over, or a test would read widgets
            // that are still on their way.
            auto* c = Controller();
            auto* battle = c ? c->combatInstance() : nullptr;
            auto* field = CardFieldUI::instance();
            return battle && field && battle->phase() == Zeph::CombatPhase::WaitingForCard && battle->turn() == PlayerTeam::HomeTeam &&
                   !field->isClearingDeadCards() && Hud() && Hud()->isHandRaised && !Hud()->isHandAnimating;
        }, maxFrames);
    }
};

TEST_F(BattleFieldTest, AWatchedBattleShowsEachFieldCardInItsLaneAndEachHandCardInTheFan) {
    ASSERT_TRUE(EnterMission("story_alley_b_m2"));
    auto* controller = Controller();
    // With auto-play on, the battle plays through by itself and the test just watches.
    controller->ToggleAutoPlay();
    auto* battle = controller->combatInstance();
    int checks = 0, cleanupsSeen = 0;
    bool wasClearing = false;
    ASSERT_TRUE(RunUntil([&] {
        auto* field = CardFieldUI::instance();
        // A battle that ends early also ends the wait, so the counts can fall short of the goal
        // below. That is why the final checks ask for less: 5 comparisons and 1 cleanup, where the
        // wait aims at 10 and 2.
        if (field == nullptr || !controller->isGameRunning) return true;
        if (field->isClearingDeadCards()) wasClearing = true;
        // A cleanup is counted when it ends: wasClearing remembers that one was under way, and the
        // first frame without it adds one and clears the flag.
        if (wasClearing && !field->isClearingDeadCards()) {
            ++cleanupsSeen;
            wasClearing = false;
        }
        // Between plays and cleanups the widgets stand for the battle's field exactly.
        if (battle->phase() == Zeph::CombatPhase::WaitingForCard && !field->isClearingDeadCards() && field->deadCards.empty()) {
            // While dead cards are still listed, or the survivors are sliding, the widgets may
            // differ from the battle's lanes; the comparison is made on the other frames.
            ExpectLanesMatch(*field, *battle->homeTeam(), PlayerTeam::HomeTeam);
            ExpectLanesMatch(*field, *battle->awayTeam(), PlayerTeam::AwayTeam);
            ++checks;
        }
        return checks >= 10 && cleanupsSeen >= 2;
    }, 20000));
    // Picks up a failed ASSERT from ExpectLanesMatch, which couldn't stop the test from inside the
    // wait.
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GE(checks, 5);
    EXPECT_GE(cleanupsSeen, 1) << "cards died and the survivors were laid out again";
}

// Cards leave the hand when played and the field when they die; their widgets go back to the
// card pool, unbound and untagged, and the next drawn or played cards reuse them.
TEST_F(BattleFieldTest, WidgetsOfCardsThatLeaveTheHandOrTheFieldAreReusedForTheNextCards) {
    ASSERT_TRUE(EnterMission("story_alley_b_m2"));
    auto* controller = Controller();
    controller->ToggleAutoPlay();
    auto* pool = CardPool::Get();
    ASSERT_NE(pool, nullptr);
    // The addresses in these sets serve as identities and are not followed, so it doesn't matter
    // whether a card still exists when the sets are counted.
    std::set<const Zeph::CardInstance*> cardsShown;
    std::map<const CardUI*, std::set<const Zeph::CardInstance*>> cardsOfWidget;
    int cleanupsSeen = 0;
    bool wasClearing = false;
    const auto pooledWidgetsAreClean = [&] {
        for (const auto& child : pool->sceneObject()->children()) {
            auto* widget = child->GetComponent<CardUI>();
            // A child of the pool that is switched off counts as waiting for reuse. Active
            // children and those without a CardUI are passed over.
            if (widget == nullptr || child->activeSelf()) continue;
            // A pooled widget may still point at its last card. What matters is that it is no
            // longer among that card's observers, or the old card's changes would reach a widget
            // that may by then show another card.
            if (auto card = widget->instance()) {
                const auto& observers = card->cardObservers();
                EXPECT_EQ(std::count(observers.begin(), observers.end(), widget), 0) << "a pooled widget observes no card";
            }
            EXPECT_TRUE(widget->onCardDied.empty());
            EXPECT_FALSE(widget->shieldRoot && widget->shieldRoot->activeSelf());
            for (const auto& skill : widget->cardSkillWidgets) {
                if (!skill) continue;
                // A removed tag can still be found on the object, so the check is that it is
                // marked destroyed and not that the list is empty. A tag left alive would make the
                // badge answer for a side it no longer belongs to.
                for (auto* tag : skill->sceneObject()->GetComponents<Pemble::Unity::VuGameObjectTag>())
                    EXPECT_TRUE(tag->destroyed()) << "a pooled widget's skill badges keep no side's tag: " << tag->tag();
            }
        }
    };
    ASSERT_TRUE(RunUntil([&] {
        auto* field = CardFieldUI::instance();
        auto* hud = Hud();
        if (field == nullptr || hud == nullptr || !controller->isGameRunning) return true;
        // Notes which card a widget shows right now. Empty references and widgets without a card
        // are left out, so a widget gathers two entries only by showing two different cards.
        const auto note = [&](const Engine::Ref<CardUI>& ref) {
            if (auto* widget = ref.Get(); widget && widget->instance()) {
                cardsOfWidget[widget].insert(widget->instance().get());
                cardsShown.insert(widget->instance().get());
            }
        };
        // Hand and field go into the same maps, so a widget that moves from one use to the other
        // through the pool counts as reused as well.
        for (const auto& ref : hud->handCards()) note(ref);
        for (const auto side : {PlayerTeam::HomeTeam, PlayerTeam::AwayTeam})
            for (const auto& ref : field->cards(side)) note(ref);
        if (field->isClearingDeadCards()) wasClearing = true;
        if (wasClearing && !field->isClearingDeadCards()) {
            ++cleanupsSeen;
            wasClearing = false;
            // The pool is looked at on the frame a cleanup is seen to have ended, when the widgets
            // of the dead cards should be back in it.
            pooledWidgetsAreClean();
        }
        return cardsShown.size() >= 16 && cleanupsSeen >= 2;
    }, 20000));
    ASSERT_FALSE(HasFatalFailure());
    // Without two cleanups there may have been no chance for reuse, and the last check would say
    // little.
    ASSERT_GE(cleanupsSeen, 2) << "cards died and later cards were drawn and played";
    // A widget that showed a dead card (or a played one's hand card) later showed another card.
    EXPECT_TRUE(std::any_of(cardsOfWidget.begin(), cardsOfWidget.end(), [](const auto& entry) { return entry.second.size() >= 2; }));
}

TEST_F(BattleFieldTest, ThePlayersHandHoldsItsCardsAndADraggedCardIsPlayedIntoTheNextLane) {
    ASSERT_TRUE(EnterMission("story_alley_b_m2"));
    auto* battle = Controller()->combatInstance();
    ASSERT_TRUE(RunToPlayersTurn());
    auto* hud = Hud();
    auto* field = CardFieldUI::instance();
    ASSERT_TRUE(hud && field);
    // Auto-play is left off here, so the battle waits on the home side and the hand holds still
    // while it is compared.
    const auto& hand = battle->homeTeam()->handCards();
    ASSERT_FALSE(hand.empty());
    ASSERT_EQ(hud->handCards().size(), hand.size());
    for (std::size_t i = 0; i < hand.size(); ++i) {
        auto* widget = hud->handCards()[i].Get();
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->instance().get(), hand[i].get());
        // The chain is widget, holder, container: the card sits in a FannableCard, and that holder
        // is a direct child of the home side's hand container.
        auto* holder = widget->sceneObject()->parent()->GetComponent<Zeph::FannableCard>();
        ASSERT_NE(holder, nullptr) << "each hand card sits in a holder of the fan";
        EXPECT_EQ(holder->sceneObject()->parent(), hud->homeTeam.handCardContainer->sceneObject());
    }
    // Angles differ card by card: the hand is fanned, not stacked.
    if (hud->handCards().size() >= 2) {
        // The angle belongs to the holder and not to the card widget, so it is read one level up.
        auto angle = [&](std::size_t i) { return hud->handCards()[i]->sceneObject()->parent()->GetComponent<Zeph::FannableCard>()->angle(); };
        EXPECT_NE(angle(0), angle(1));
    }

    // Taken as plain numbers before the play, because the play changes both lists.
    const auto lanesBefore = field->cards(PlayerTeam::HomeTeam).size();
    const auto handBefore = hud->handCards().size();
    auto* dragged = hud->handCards().front().Get();
    // The card is kept before the drop: afterwards the dragged widget has left the hand and may no
    // longer show it.
    const auto played = dragged->instance();
    const int resets = events.Count("resetDraggableCards");
    // The end of the drag is handed straight to the HUD, with a drop point 400 up from the origin,
    // so no pointer movement has to be acted out.
    hud->OnCardDragEnd({0.0f, 400.0f}, PlayerTeam::HomeTeam, *dragged);
    EXPECT_EQ(events.Count("resetDraggableCards"), resets + 1) << "cards still being dragged go back";
    RunFrames(2);
    EXPECT_EQ(hud->handCards().size(), handBefore - 1) << "the played card left the hand";
    ASSERT_EQ(field->cards(PlayerTeam::HomeTeam).size(), lanesBefore + 1);
    // A played card joins at the end of the row, so its lane index equals the number of cards that
    // were there before: with 2 on the field it gets index 2.
    auto* landed = field->cards(PlayerTeam::HomeTeam).back().Get();
    ASSERT_NE(landed, nullptr);
    EXPECT_EQ(landed->instance(), played) << "the field's new widget holds the card the player dragged";
    EXPECT_EQ(landed->team(), PlayerTeam::HomeTeam);
    EXPECT_EQ(landed->ArenaIndex, static_cast<int>(lanesBefore));
}

// The holder of a played hand card leaves the fan; a later drawn card may sit in it again, and
// then the fan shows exactly the hand: one active holder per card, holding that card only, each
// placed for its own place in the fan.
TEST_F(BattleFieldTest, HoldersOfPlayedCardsLeaveTheFanAndHoldOnlyTheirNewCardWhenDrawnAgain) {
    ASSERT_TRUE(EnterMission("story_alley_b_m2"));
    auto* battle = Controller()->combatInstance();
    // Holders are told apart by instance id and cards by address. Comparing the two totals at the
    // end shows whether holders were used again.
    std::set<int> holdersSeen;
    std::set<const Zeph::CardInstance*> cardsSeen;
    std::size_t largestHand = 0;
    int handsChecked = 0;
    for (int turn = 0; turn < 4; ++turn) {
        ASSERT_TRUE(RunToPlayersTurn()) << "turn " << turn;
        auto* hud = Hud();
        ASSERT_NE(hud, nullptr);
        auto* container = hud->homeTeam.handCardContainer->sceneObject();
        ASSERT_EQ(hud->handCards().size(), battle->homeTeam()->handCards().size());
        // Counting the container's children catches a holder that was merely hidden: it has to be
        // out of the container altogether, or it would still be counted here.
        ASSERT_EQ(static_cast<std::size_t>(container->childCount()), hud->handCards().size()) << "turn " << turn << ": no empty holder in the fan";
        for (std::size_t i = 0; i < hud->handCards().size(); ++i) {
            auto* widget = hud->handCards()[i].Get();
            ASSERT_NE(widget, nullptr);
            auto* holderObject = widget->sceneObject()->parent();
            auto* holder = holderObject ? holderObject->GetComponent<Zeph::FannableCard>() : nullptr;
            ASSERT_NE(holder, nullptr);
            EXPECT_TRUE(holderObject->activeInHierarchy());
            EXPECT_EQ(holder->cardUI(), widget) << "a holder shows the card it was given last";
            EXPECT_EQ(holderObject->childCount(), 1) << "a kept holder holds its new card only";
            // Angle and position are noted, then the holder is made to work out its angle again.
            // If it had been left at the place it had for an earlier card, the refresh would move
            // it and the comparison would fail.
            const float placed = holder->angle();
            const auto position = holderObject->transform()->localPosition;
            holder->RefreshAngle();
            EXPECT_FLOAT_EQ(holder->angle(), placed) << "turn " << turn << ": holder " << i << " stands at its own place";
            EXPECT_NEAR(holderObject->transform()->localPosition.x, position.x, 0.01f);
            EXPECT_NEAR(holderObject->transform()->localPosition.y, position.y, 0.01f);
            // Noted on each turn, so over four turns the sets cover the first hand and the cards
            // drawn after it.
            holdersSeen.insert(holderObject->instanceId());
            cardsSeen.insert(widget->instance().get());
        }
        largestHand = std::max(largestHand, hud->handCards().size());
        ++handsChecked;
        // Play the first card, so that the next turn's draw finds a holder out of the fan.
        auto* dragged = hud->handCards().front().Get();
        hud->OnCardDragEnd({0.0f, 400.0f}, PlayerTeam::HomeTeam, *dragged);
    }
    EXPECT_EQ(handsChecked, 4);
    // This has to hold first: if no more cards had been seen than one hand holds, the limit on
    // holders below would be met without any reuse.
    ASSERT_GT(cardsSeen.size(), largestHand) << "cards were drawn after the first hand";
    // One holder above the largest hand is allowed. With a largest hand of 5, for example, up to 6
    // different holders may appear, however many cards were drawn.
    EXPECT_LE(holdersSeen.size(), largestHand + 1) << "later cards sat in holders of played ones";
}

TEST_F(BattleFieldTest, TheParagonWidgetsShowTheirParagonsAndFollowTheirHealth) {
    ASSERT_TRUE(EnterMission("story_alley_b_m2"));
    auto* controller = Controller();
    controller->ToggleAutoPlay();
    auto* battle = controller->combatInstance();
    auto* hud = Hud();
    ASSERT_TRUE(hud);
    // The paragon widgets are fetched once and used to the end of the test, unlike card widgets,
    // which change hands during a battle.
    auto* home = hud->homeTeam.paragon.Get();
    auto* away = hud->awayTeam.paragon.Get();
    ASSERT_TRUE(home && away);
    EXPECT_EQ(home->instance().get(), battle->paragon(PlayerTeam::HomeTeam));
    EXPECT_EQ(away->instance().get(), battle->paragon(PlayerTeam::AwayTeam));
    // Waits for the away paragon to lose health, since at full health a widget that never updated
    // would pass too. The end of the battle also ends the wait, so that a missed hit doesn't run
    // into the frame limit.
    ASSERT_TRUE(RunUntil([&] { return !controller->isGameRunning || battle->paragon(PlayerTeam::AwayTeam)->health() < battle->paragon(PlayerTeam::AwayTeam)->maxHealth(); }, 20000));
    // The widget's health may trail the battle's while a hit is being shown; these seconds let it
    // catch up before the two are compared.
    RunFor(3.0f);
    // The comparison is made just for a battle that is still running.
    if (controller->isGameRunning) {
        EXPECT_EQ(away->GetHealth(), battle->paragon(PlayerTeam::AwayTeam)->health());
        EXPECT_EQ(home->GetHealth(), battle->paragon(PlayerTeam::HomeTeam)->health());
    }
}

TEST_F(BattleFieldTest, TheCleanupsLockIsGivenBackWhenTheBattleEndsDuringIt) {
    ASSERT_TRUE(EnterMission("story_alley_b_m2"));
    auto* controller = Controller();
    controller->ToggleAutoPlay();
    auto* battle = controller->combatInstance();
    // Stops on a frame in the middle of a cleanup, when the lock is held; the rest of the test
    // depends on that moment, so nothing is stepped after it.
    ASSERT_TRUE(RunUntil([&] { auto* f = CardFieldUI::instance(); return f && f->isClearingDeadCards(); }, 20000));
    auto* field = CardFieldUI::instance();
    const auto holds = [&] {
        const auto names = battle->cleanupLock().GetLockNames();
        // The name is searched for as part of the lock's name, so a holder that adds something of
        // its own to the constant is still found.
        return std::any_of(names.begin(), names.end(), [](const std::string& n) { return n.find(CardFieldUI::CLEAR_DEAD_CARDS_LOCK) != std::string::npos; });
    };
    EXPECT_TRUE(holds()) << "the battle waits for the slide";
    // The win is reported straight to the field while the slide is unfinished. The field must then
    // clear its flag, return the lock and let go of both rows within this one call, since no frame
    // runs before the checks.
    field->OnPhaseChanged(Zeph::CombatPhase::HomeTeamWon, *battle);
    EXPECT_FALSE(field->isClearingDeadCards());
    EXPECT_FALSE(holds()) << "given back although the cleanup was cut short";
    EXPECT_TRUE(field->cards(PlayerTeam::HomeTeam).empty());
    EXPECT_TRUE(field->cards(PlayerTeam::AwayTeam).empty());
}

// ---- the layout's rules on a field of its own ----

class FieldLayoutTest : public TestSupport::EngineTest {
protected:
    // The numbers here feed the sums in the tests below: a gap of 100 to 200 and a shift of 10 to
    // 20 between the two screen shapes, cards 300 high, lanes 260 apart, and an arena 900 high.
    // Changing one of them means working those sums out again.
    void SetUp() override {
        EngineTest::SetUp();
        auto table = Pemble::Core::VuStaticVariables::GetOrConstruct();
        for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
                 {"noMansLand4_3", "100"}, {"noMansLand16_9", "200"}, {"noMansLand4_3Offset", "10"}, {"noMansLand16_9Offset", "20"},
                 {"cardHeight", "300"}, {"cardSpacing", "260"}})
            table->AddPair(key, value);
        auto* root = Engine::SceneObject::Create("Arena");
        root->AddComponent<Engine::RectTransform>()->sizeDelta = {1080, 900};
        auto* container = Engine::SceneObject::Create("FieldCards");
        container->SetParent(root, false);
        auto* rect = container->AddComponent<Engine::RectTransform>();
        field = root->AddComponent<CardFieldUI>();
        // The container is set before the first step, so the field already has it when its first
        // frame runs.
        field->fieldCardContainer = rect;
        Step();
    }
    // The variables table and the screen size are shared beyond this fixture, so both are put
    // back; otherwise the next test would start with this one's layout numbers or its last
    // resolution.
    void TearDown() override {
        Pemble::Core::VuStaticVariables::Dump();
        Engine::Screen::SetResolution(1080, 1920);
        EngineTest::TearDown();
    }
    CardFieldUI* field = nullptr;
};

TEST_F(FieldLayoutTest, TheGapAndShiftBlendBetweenTheirScreenShapes) {
    // A screen size and the blend expected for it, where 0 stands for the 4:3 values and 1 for the
    // 16:9 ones.
    struct Case {
        int width, height;
        float blend;
    };
    // The blend runs in a straight line over width divided by height and is held between 0 and 1.
    // 1920x1200 is 1.6, and (1.6 - 1.3333) / (1.7778 - 1.3333) gives 0.6. The portrait screen lies
    // below 4:3 and stays at 0; 2560x1080 lies above 16:9 and stays at 1.
    for (const Case c : {Case{1080, 1920, 0.0f}, Case{1024, 768, 0.0f}, Case{1920, 1200, 0.6f}, Case{1920, 1080, 1.0f}, Case{2560, 1080, 1.0f}}) {
        Engine::Screen::SetResolution(c.width, c.height);
        EXPECT_NEAR(CardFieldUI::AspectBlend(), c.blend, 1e-4f) << c.width << "x" << c.height;
        EXPECT_NEAR(CardFieldUI::noMansLandHeight(), 100.0f + 100.0f * c.blend, 1e-2f);
        // At a blend of 0.6 the gap is 160, which leaves 370 for each side, and the shift is 16.
        // The home row then sits at 16 - 300 - 370 = -654 and the away row at 16 + 370 = 386. The
        // home side also takes off the card's height, the away side doesn't.
        const float half = (900.0f - CardFieldUI::noMansLandHeight()) * 0.5f;
        const float shift = 10.0f + 10.0f * c.blend;
        const auto home = field->CalculateCardLocalPosition(true, 2, 900.0f);
        const auto away = field->CalculateCardLocalPosition(false, 2, 900.0f);
        // Lane 2 at 260 a lane, the same on each screen shape: the blend touches the heights and
        // not the spacing.
        EXPECT_FLOAT_EQ(home.x, 520.0f);
        EXPECT_NEAR(home.y, shift - 300.0f - half, 1e-2f);
        EXPECT_NEAR(away.y, shift + half, 1e-2f);
    }
}

TEST_F(FieldLayoutTest, FourLanesFitAndEachFurtherLaneWidensTheFieldByOneSpacing) {
    auto* container = field->fieldCardContainer.Get();
    // Adds empty references: the width depends on how many entries a side has, so no real cards
    // are needed.
    auto add = [&](std::vector<Engine::Ref<CardUI>>& side, int n) { side.resize(side.size() + static_cast<std::size_t>(n)); };
    add(field->homeTeamCards, 4);
    field->CalculateFieldWidth();
    EXPECT_FLOAT_EQ(container->sizeDelta.x, 0.0f);
    // The longer side decides. Away has 5 against home's 4, one lane over the four that fit, so
    // the width grows by 260.
    add(field->awayTeamCards, 5);
    field->CalculateFieldWidth();
    EXPECT_FLOAT_EQ(container->sizeDelta.x, 260.0f);
    // Home now has 4 + 3 = 7 lanes and is the longer side: three over, so 780. The away side's
    // extra lane isn't added on top.
    add(field->homeTeamCards, 3);
    field->CalculateFieldWidth();
    EXPECT_FLOAT_EQ(container->sizeDelta.x, 3 * 260.0f);
}

TEST_F(FieldLayoutTest, ATransformFollowingTheScrollIsMovedBackWhenAddedAgainOrRemoved) {
    // At a scale of 1 a follower moves exactly as far as the container, which keeps the sums below
    // plain.
    ZephVulmar::QuickTuner::Set<float>("scrollScale", 1.0f);
    auto* follower = Engine::SceneObject::Create("Follower");
    follower->transform()->localPosition = {100, 0, 0};
    CardFieldUI::AddToContinuousScrollUpdate(follower->transform());
    auto* container = field->fieldCardContainer.Get();
    Step();   // the field records where the container starts
    // The container moves 50 to the left and takes the follower from 100 to 50.
    Pemble::Unity::VuRectTransformTools::SetLocalPosition(container, {-50, 0, 0});
    Step();
    EXPECT_NEAR(follower->transform()->position().x, 50.0f, 1e-3f) << "it followed the scroll";
    // Adding it again undoes the 50 travelled so far and starts counting from where the container
    // is now, at -50.
    CardFieldUI::AddToContinuousScrollUpdate(follower->transform());
    EXPECT_NEAR(follower->transform()->position().x, 100.0f, 1e-3f) << "added again: moved back, travelling anew";
    // From -50 to -80 is 30 more, so the follower stands at 100 - 30 = 70. Had the old starting
    // point been kept, it would stand at 20.
    Pemble::Unity::VuRectTransformTools::SetLocalPosition(container, {-80, 0, 0});
    Step();
    EXPECT_NEAR(follower->transform()->position().x, 70.0f, 1e-3f);
    // Removal gives back the 30 travelled since the second adding, at once and without a step.
    CardFieldUI::RemoveFromContinuousScrollUpdate(follower->transform());
    EXPECT_NEAR(follower->transform()->position().x, 100.0f, 1e-3f);
    CardFieldUI::RemoveFromContinuousScrollUpdate(follower->transform());
    EXPECT_NEAR(follower->transform()->position().x, 100.0f, 1e-3f) << "an unregistered transform is left alone";
    // The scale isn't part of the fixture and TearDown doesn't touch it, so the test sets it to 0
    // itself.
    ZephVulmar::QuickTuner::Set<float>("scrollScale", 0.0f);
}

TEST_F(FieldLayoutTest, WithoutAFieldTheDesiredOffsetIsZeroAndTheLookupsFindNothing) {
    EXPECT_EQ(CardFieldUI::instance(), field);
    EXPECT_EQ(field->FindCardUIForGUID("no-such-card"), nullptr);
    // Destroyed on the spot, so the checks below need no step in between. The fixture's field
    // pointer is stale from here on and must not be used again.
    Engine::Object::DestroyImmediate(field->sceneObject());
    EXPECT_EQ(CardFieldUI::instance(), nullptr);
    // The offset is asked for through a static call, which has to cope with there being no field
    // and answers 0 whatever the lane.
    EXPECT_FLOAT_EQ(CardFieldUI::CalcDesiredOffset(3), 0.0f);
}

}  // namespace
}  // namespace BattleTests
