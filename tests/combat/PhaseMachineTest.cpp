// The phase machine: first side, dealing, turns, landing delay, outcomes, the no-change tie,
// the stalemate, the rounds limit, forfeit, the cleanup lock, skipping and disposal.

#include <gmock/gmock.h>

#include "cards/CardModelSeams.h"
#include "combat/CombatServices.h"
#include "combat/BattleShell.h"
#include "core/events/VuEvents.h"
#include "tests/combat/CombatTestSupport.h"

namespace CombatTest {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// Counts dispatches of one event name.
class EventCounter : public Hexling::Core::IEventListener {
public:
    // The handler captures this, so a counter must stay where it was built for as long as it is
    // registered. Each dispatch of the name adds one, whatever parameters come with it.
    explicit EventCounter(const std::string& name) {
        Hexling::Core::VuEvents::RegisterEventListener(name, *this, Hexling::Core::EventWithoutMessage([this] { ++count; }));
    }
    // Removal ties the registration to the counter's scope: leaving a block ends the listening,
    // which the joining and leaving tests rely on, and the bus keeps no handler pointing at a dead
    // counter.
    ~EventCounter() override { Hexling::Core::VuEvents::RemoveListener(*this); }
    int count = 0;
};

class PhaseMachineTest : public CombatFixture {
protected:
    // The last argument is the attack. With 0 the card can stand in a lane for the whole battle
    // without lowering any health, so a test can reach a phase without a winner getting in the
    // way.
    static std::shared_ptr<CardData> Harmless(const std::string& id) { return MakeCard(id, CardTeam::KIT, 10, 0); }
    // Call this after MakeBattle, as it writes to the sides of the current battle. A side left
    // without an AI waits in WaitingForCard until the test plays a card or skips the turn.
    void GiveAIs() {
        battle->homeTeam()->ai = std::make_shared<IterativeHandAI>();
        battle->awayTeam()->ai = std::make_shared<IterativeHandAI>();
    }
};

TEST_F(PhaseMachineTest, FirstSideIsDrawnWhenNotGivenAndFixedWhenGiven) {
    int homeFirst = 0;
    // The seeds are fixed, so the test draws the same sides on each run. The bounds accept 6 to 34
    // home starts out of 40: loose enough for an uneven draw, but a side that hardly varies with
    // the seed fails.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        MakeBattle({}, {}, std::nullopt, seed);
        if (battle->turn() == PlayerTeam::HomeTeam) ++homeFirst;
    }
    EXPECT_GT(homeFirst, 5);
    EXPECT_LT(homeFirst, 35);
    for (std::uint64_t seed = 1; seed <= 10; ++seed)
        EXPECT_EQ(MakeBattle({}, {}, PlayerTeam::AwayTeam, seed).turn(), PlayerTeam::AwayTeam);
}

// The battle remembers whether an event name has listeners; a listener that joins or leaves
// between two dispatches must still be heard or dropped at once.
TEST_F(PhaseMachineTest, DispatchFollowsListenersJoiningAndLeaving) {
    const std::string name = "eventPlayOneShot";
    EXPECT_FALSE(Zeph::CombatServices::HasListeners(name));
    // Dispatching while nobody listens gives the battle the chance to remember the name as
    // unheard. The counter that joins next must overturn that answer, or "one" would be lost.
    Zeph::CombatServices::Dispatch(name, "before");
    int heardByFirst = 0;
    {
        EventCounter first(name);
        EXPECT_TRUE(Zeph::CombatServices::HasListeners(name));
        Zeph::CombatServices::Dispatch(name, "one");
        {
            EventCounter second(name);
            Zeph::CombatServices::Dispatch(name, "two");
            // The second counter joined after "one", so its count is 1 although the first has
            // heard two by now.
            EXPECT_EQ(second.count, 1);
        }
        // One listener leaving must not mark the name as unheard while another is still
        // registered.
        EXPECT_TRUE(Zeph::CombatServices::HasListeners(name));
        Zeph::CombatServices::Dispatch(name, "three");
        // Copied out because the counter dies with this block. It heard "one", "two" and "three"
        // but not "before", which makes 3.
        heardByFirst = first.count;
    }
    EXPECT_EQ(heardByFirst, 3);
    EXPECT_FALSE(Zeph::CombatServices::HasListeners(name));
}

// A call site's kept event name follows listeners the same way, and a battle heard by
// listeners reaches them through such names (phase changes, sounds).
TEST_F(PhaseMachineTest, KeptEventNamesFollowListenersAndReachThem) {
    // A static name lives on through listeners coming and going, as one kept at a call site does,
    // so its answer has to change without the name being built again.
    static const Zeph::CombatServices::EventName kept("eventPlayOneShot");
    EXPECT_FALSE(kept.Heard());
    Zeph::CombatServices::Dispatch(kept, "before");
    {
        EventCounter counter("eventPlayOneShot");
        EXPECT_TRUE(kept.Heard());
        Zeph::CombatServices::Dispatch(kept, "one");
        // A dispatch without a parameter must reach the listener too, which brings the count to 2.
        Zeph::CombatServices::Dispatch(kept);
        EXPECT_EQ(counter.count, 2);
    }
    EXPECT_FALSE(kept.Heard());

    EventCounter phases("phaseChangedPlayerDraw");
    EventCounter waiting("phaseChangedWaitingForCard");
    EventCounter sounds("eventPlayOneShot");
    SetTuning("startingHandSize", 2);
    MakeBattle({Harmless("h1-1"), Harmless("h2-1")}, {Harmless("a1-1")}, PlayerTeam::HomeTeam);
    // The first frame deals the hands and enters PlayerDraw, the second draws and enters
    // WaitingForCard. No card is played after that, so each phase event is raised once.
    battle->Update(0.1f);
    battle->Update(0.1f);
    EXPECT_EQ(phases.count, 1);
    EXPECT_EQ(waiting.count, 1);
    EXPECT_EQ(sounds.count, 1);
}

TEST_F(PhaseMachineTest, DealingDrawsPairsAndPlaysTheDealSoundOnce) {
    SetTuning("startingHandSize", 2);
    EventCounter sounds("eventPlayOneShot");
    RecordingObserver& obs = NewObserver();
    MakeBattle({Harmless("h1-1"), Harmless("h2-1"), Harmless("h3-1")}, {Harmless("a1-1"), Harmless("a2-1")}, PlayerTeam::AwayTeam);
    // Registering after MakeBattle still catches the deal, because the cards are dealt in the
    // first Update and not while the battle is being built.
    battle->RegisterCombatObserver(&obs);
    battle->Update(0.1f);
    EXPECT_EQ(sounds.count, 1);
    // The side that starts is dealt to first and the sides alternate: a hand size of 2 gives two
    // pairs, so four draws, and h3-1 stays in the deck. PlayerDraw is announced after the whole
    // deal, and the phase comes before the turn.
    EXPECT_THAT(obs.calls, ElementsAre("drew AwayTeam a1-1", "drew HomeTeam h1-1", "drew AwayTeam a2-1", "drew HomeTeam h2-1",
                                       "phase PlayerDraw", "turn AwayTeam 1"));
    EXPECT_EQ(battle->round(), 1);
}

TEST_F(PhaseMachineTest, NoDealSoundWithoutStartingHand) {
    EventCounter sounds("eventPlayOneShot");
    MakeBattle({Harmless("h1-1")}, {});
    // An empty deal still takes the battle to PlayerDraw in its first frame; it just stays silent.
    battle->Update(0.1f);
    EXPECT_EQ(sounds.count, 0);
    EXPECT_EQ(battle->phase(), CombatPhase::PlayerDraw);
}

TEST_F(PhaseMachineTest, OneTurnTellsObserversInOrder) {
    RecordingObserver& obs = NewObserver();
    MakeBattle({MakeCard("h1-1", CardTeam::KIT, 10, 2, 1)}, {Harmless("a1-1")});
    battle->homeTeam()->ai = std::make_shared<IterativeHandAI>();
    battle->RegisterCombatObserver(&obs);
    // Stopping at the away side's draw phase covers exactly one home turn, so the away side needs
    // no AI. Its turn is still reported as round 1, since both sides' turns belong to the same
    // round.
    ASSERT_TRUE(Run([&] { return battle->phase() == CombatPhase::PlayerDraw && battle->turn() == PlayerTeam::AwayTeam; }));
    std::vector<std::string> expected = {
        "phase PlayerDraw", "turn HomeTeam 1", "drew HomeTeam h1-1", "phase WaitingForCard", "played HomeTeam h1-1",
        "phase WaitingForCardToLand", "phase BeforeCombat", "phase Combat",
        // the new card is summoning sick: no attack event
        "phase AfterCombat", "phase RoundCleanup", "phase PlayerDraw", "turn AwayTeam 1"};
    EXPECT_EQ(obs.calls, expected);
}

TEST_F(PhaseMachineTest, PlayIsRefusedForTheWrongSideOrPhase) {
    MakeBattle({Harmless("h1-1")}, {Harmless("a1-1")});
    ASSERT_TRUE(RunToPhase(CombatPhase::WaitingForCard));
    // A copy of the card pointer, so it stays valid once the card has left the hand.
    auto card = battle->homeTeam()->handCards().front();
    // The phase is right here and the side is wrong; the next attempt has the right side in the
    // wrong phase. Each refusal therefore tests one condition alone.
    EXPECT_FALSE(battle->PlayCardToField(PlayerTeam::AwayTeam, card, {}));
    battle->setPhase(CombatPhase::Combat);
    EXPECT_FALSE(battle->PlayCardToField(PlayerTeam::HomeTeam, card, {}));
    // Going back to the waiting phase and playing the same card shows that the two refusals left
    // it in the hand and still playable.
    battle->setPhase(CombatPhase::WaitingForCard);
    EXPECT_TRUE(battle->PlayCardToField(PlayerTeam::HomeTeam, card, {}));
    EXPECT_EQ(battle->phase(), CombatPhase::WaitingForCardToLand);
}

TEST_F(PhaseMachineTest, LandingDelayIsTheLargestObserverAnswer) {
    RecordingObserver& quick = NewObserver();
    RecordingObserver& slow = NewObserver();
    // The two answers tell the possible rules apart at 0.1 seconds a frame: the largest takes 12
    // frames, the first registered would take 4 and the sum 16.
    quick.landingDelay = 0.4f;
    slow.landingDelay = 1.2f;
    MakeBattle({Harmless("h1-1")}, {});
    battle->RegisterCombatObserver(&quick);
    battle->RegisterCombatObserver(&slow);
    ASSERT_TRUE(RunToPhase(CombatPhase::WaitingForCard));
    battle->PlayCardToField(PlayerTeam::HomeTeam, battle->homeTeam()->handCards().front(), {});
    int frames = 0;
    // The frame cap turns a landing that never ends into a failed count instead of a hanging test.
    while (battle->phase() == CombatPhase::WaitingForCardToLand && frames < 100) {
        battle->Update(0.1f);
        ++frames;
    }
    EXPECT_EQ(frames, 12);
}

TEST_F(PhaseMachineTest, WithoutObserversLandingTakesOneFrame) {
    MakeBattle({Harmless("h1-1")}, {});
    ASSERT_TRUE(RunToPhase(CombatPhase::WaitingForCard));
    battle->PlayCardToField(PlayerTeam::HomeTeam, battle->homeTeam()->handCards().front(), {});
    // With nobody to ask for a delay, a single frame ends the landing, and that frame stops at
    // BeforeCombat without running on into combat.
    battle->Update(0.1f);
    EXPECT_EQ(battle->phase(), CombatPhase::BeforeCombat);
}

TEST_F(PhaseMachineTest, FallenParagonEndsThePhaseOnceTheAnimationsAreOver) {
    // Two fighters on the field, the first lane's hit fells the paragon: once its animation
    // has played the phase ends, and the second lane's attack is never shown.
    RecordingObserver& obs = NewObserver();
    obs.animationDurations = {0.3f};
    MakeBattle({MakeCard("h1-1", CardTeam::KIT, 10, 500, 1), MakeCard("h2-1", CardTeam::KIT, 10, 500)},
               {Harmless("a1-1"), Harmless("a2-1"), Harmless("a3-1")});
    battle->homeTeam()->ai = std::make_shared<IterativeHandAI>();
    battle->RegisterCombatObserver(&obs);
    // The away side is played by hand and never plays.
    ASSERT_TRUE(Run([&] {
        // The condition is also used to act: without an AI the away side would wait for a card for
        // good, so its turn is skipped whenever it comes up.
        if (battle->phase() == CombatPhase::WaitingForCard && battle->turn() == PlayerTeam::AwayTeam) battle->SkipTurn();
        return CombatInstance::IsOutcome(battle->phase());
    }, 5000));
    EXPECT_TRUE(battle->runsOnCore());
    EXPECT_EQ(battle->phase(), CombatPhase::HomeTeamWon);
    int attacks = 0;
    for (const auto& line : obs.calls)
        if (line.rfind("event Attack", 0) == 0) ++attacks;
    EXPECT_EQ(attacks, 1);
    // Both home cards are still on the field, so the single attack counted above means that the
    // second lane was cut off, not that it was empty.
    EXPECT_EQ(battle->homeTeam()->fieldCards().size(), 2u);
    EXPECT_THAT(obs.calls, Contains("finished"));
}

TEST_F(PhaseMachineTest, NoChangeTurnsEndInATieWithoutFinishedCall) {
    RecordingObserver& obs = NewObserver();
    MakeBattle({Harmless("h1-1")}, {Harmless("a1-1")});
    GiveAIs();
    battle->RegisterCombatObserver(&obs);
    ASSERT_TRUE(Run([&] { return CombatInstance::IsOutcome(battle->phase()); }, 20000));
    EXPECT_EQ(battle->phase(), CombatPhase::GameTied);
    EXPECT_THAT(obs.calls, Not(Contains("finished")));
    // Ending before round 10 shows that the count of unchanged combats stopped the battle. The
    // rounds limit would have given NoContest instead.
    EXPECT_LT(battle->round(), 10);
}

TEST_F(PhaseMachineTest, HittingTheParagonEveryTurnIsNotATie) {
    // Lane 0 is a standoff of harmless cards; the home card in lane 1 hits the away paragon
    // every home turn, so the fields never change while the paragon's health does.
    MakeBattle({Harmless("h1-1"), MakeCard("h2-1", CardTeam::KIT, 10, 1)}, {Harmless("a1-1")});
    GiveAIs();
    // The paragon loses 1 health per hit, so the battle needs many turns and a far larger frame
    // budget than the tie above.
    ASSERT_TRUE(Run([&] { return CombatInstance::IsOutcome(battle->phase()); }, 100000));
    EXPECT_EQ(battle->phase(), CombatPhase::HomeTeamWon);
    EXPECT_EQ(battle->awayTeam()->paragon()->health(), 0);
}

TEST_F(PhaseMachineTest, RoundsLimitEndsAsNoContestWithoutDrawing) {
    // Harmless cards would end in a no-change tie long before the rounds limit, so that threshold
    // is raised out of reach.
    SetTuning("maxTimesCombatHasNoChange", 1000000);
    RecordingObserver& obs = NewObserver();
    MakeBattle({Harmless("h1-1"), Harmless("h2-1")}, {Harmless("a1-1")});
    battle->homeTeam()->ai = std::make_shared<IterativeHandAI>();
    battle->awayTeam()->ai = std::make_shared<IterativeHandAI>();
    battle->RegisterCombatObserver(&obs);
    ASSERT_TRUE(Run([&] { return CombatInstance::IsOutcome(battle->phase()); }, 200000));
    EXPECT_EQ(battle->phase(), CombatPhase::NoContest);
    EXPECT_EQ(battle->round(), CombatInstance::MAX_ROUNDS_ALLOWED);
    EXPECT_THAT(obs.calls, Not(Contains("finished")));
}

TEST_F(PhaseMachineTest, ForfeitByEitherSideIsNoContest) {
    // Each side gets a battle of its own, because a forfeit is an outcome and a later Update does
    // not leave it.
    for (PlayerTeam side : {PlayerTeam::HomeTeam, PlayerTeam::AwayTeam}) {
        MakeBattle({Harmless("h1-1")}, {});
        battle->ForfeitMatch(side);
        EXPECT_EQ(battle->phase(), CombatPhase::NoContest);
        battle->Update(0.1f);
        EXPECT_EQ(battle->phase(), CombatPhase::NoContest);
    }
}

TEST_F(PhaseMachineTest, CleanupWaitsForTheLockUntilObserversAreRemoved) {
    MakeBattle({Harmless("h1-1")}, {Harmless("a1-1")});
    GiveAIs();
    ASSERT_TRUE(RunToPhase(CombatPhase::RoundCleanup));
    // A lock taken during cleanup holds the phase for as many frames as it stays locked; five are
    // tried here.
    battle->cleanupLock().Lock("CardFieldUI:ClearDeadCards");
    for (int i = 0; i < 5; ++i) battle->Update(0.1f);
    EXPECT_EQ(battle->phase(), CombatPhase::RoundCleanup);
    // The test never unlocks by itself, so it is the removal that releases the lock. Otherwise a
    // battle whose observers have gone would stay in cleanup forever.
    battle->RemoveAllObservers();
    battle->Update(0.1f);
    EXPECT_EQ(battle->phase(), CombatPhase::PlayerDraw);
}

TEST_F(PhaseMachineTest, SkippedBattleRunsToAnOutcomeInOneLoop) {
    RecordingObserver& obs = NewObserver();
    obs.animationDurations = {5.0f};  // long enough to be mid-animation when skipping
    std::vector<std::shared_ptr<CardData>> home, away;
    for (int i = 0; i < 6; ++i) {
        home.push_back(MakeCard("h" + std::to_string(i) + "-1", CardTeam::KIT, 6, 3));
        away.push_back(MakeCard("a" + std::to_string(i) + "-1", CardTeam::Strays, 5, 2));
    }
    MakeBattle(home, away);
    battle->awayTeam()->ai = std::make_shared<StandardAI>();
    battle->RegisterCombatObserver(&obs);
    battle->homeTeam()->ai = std::make_shared<StandardAI>();
    // Waits for a moment in round 2 or later when combat is held up by an animation, so that
    // skipping has to get out of a wait already begun.
    ASSERT_TRUE(Run([&] {
        return battle->round() >= 2 && battle->subState() == CombatInstance::SubState::Combat_WaitForAnimsToFinish;
    }, 20000));
    // Removing the observers sends them "disposed" as their last call. The count is taken after
    // that, so any later notification to the removed observer would show as a difference.
    battle->RemoveAllObservers();
    battle->isBattleSkipped = true;
    EXPECT_EQ(obs.calls.back(), "disposed");
    const std::size_t seen = obs.calls.size();
    // The scene clock stands still from here on: a skipped battle runs within one frame.
    const CombatPhase outcome = battle->RunToOutcome(0.1f, 200000);
    EXPECT_TRUE(CombatInstance::IsOutcome(outcome));
    // Both decks deal real damage, so running into the rounds limit would mean that the skipped
    // battle is not progressing.
    EXPECT_NE(outcome, CombatPhase::NoContest);
    EXPECT_EQ(obs.calls.size(), seen);
}

TEST_F(PhaseMachineTest, DisposalTellsObserversClearsControllersAndEndsTheLiveBattle) {
    RecordingObserver& obs = NewObserver();
    MakeBattle({Harmless("h1-1")}, {});
    battle->RegisterCombatObserver(&obs);
    // Gives the observer a pointer back to the battle. Dispose must clear it, as an observer can
    // outlive the battle it watched.
    obs.setController(battle.get());
    battle->Dispose();
    EXPECT_EQ(battle->phase(), CombatPhase::Disposed);
    EXPECT_EQ(obs.calls.back(), "disposed");
    EXPECT_EQ(obs.controller(), nullptr);
    // This static pointer still names the battle after disposal, so it is the Disposed phase that
    // tells the battle is over.
    EXPECT_EQ(CombatInstance::lastCombatInstance, battle.get());
    battle->Update(0.1f);
    EXPECT_EQ(obs.calls.back(), "disposed");
}

TEST_F(PhaseMachineTest, ObserverRegisteredTwiceIsCalledTwice) {
    RecordingObserver& obs = NewObserver();
    MakeBattle({Harmless("h1-1")}, {});
    battle->RegisterCombatObserver(&obs);
    battle->RegisterCombatObserver(&obs);
    battle->Update(0.1f);
    // Registrations are not merged, and each notification goes to all of them before the next one
    // is sent: phase, phase, turn, turn.
    EXPECT_THAT(obs.calls, ElementsAre("phase PlayerDraw", "phase PlayerDraw", "turn HomeTeam 1", "turn HomeTeam 1"));
}

TEST_F(PhaseMachineTest, DetachedDebugToolHearsNothingMore) {
    struct Tool : Debugging::CombatDebugTool {
        int phases = 0;
        void OnPhaseChanged(CombatPhase, CombatInstance&) override { ++phases; }
        CombatInstance* watched() const { return combatInstance; }
    } tool;
    MakeBattle({Harmless("h1-1")}, {});
    tool.Attach(*battle);
    battle->Update(0.1f);
    EXPECT_EQ(tool.phases, 1);
    tool.Detach();
    // This frame moves the battle on to WaitingForCard, so a tool that was still attached would
    // count 2.
    battle->Update(0.1f);
    EXPECT_EQ(tool.phases, 1);
    tool.Attach(*battle);
    // Attached again, the tool must lose its battle pointer through disposal alone, without a call
    // to Detach.
    battle->Dispose();
    EXPECT_EQ(tool.watched(), nullptr);
}

TEST_F(PhaseMachineTest, MoveCardToTopDeckSwapsWithTheTop) {
    std::vector<std::shared_ptr<CardData>> deck;
    for (int i = 0; i < 10; ++i) deck.push_back(Harmless("c" + std::to_string(i) + "-1"));
    MakeBattle(deck, {});
    auto& pile = battle->homeTeam()->deckCards();
    // The id is copied because position 3 may hold another card after the move. The back of the
    // pile is the top of the deck, so with ten cards position 3 is well below it.
    const std::string wanted = pile[3]->data()->id;
    // Named parameters travel as a flat list of a key followed by its value.
    const std::vector<Hexling::Core::EventParam> keysAndValues{std::string("id"), wanted};
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters("moveCardToTopDeck", keysAndValues);
    EXPECT_EQ(pile.back()->data()->id, wanted);
    // The battle core deals it first, and honours a request made while the battle runs.
    RecordingObserver& obs = NewObserver();
    battle->RegisterCombatObserver(&obs);
    ASSERT_TRUE(Run([&] { return !battle->homeTeam()->handCards().empty(); }));
    EXPECT_TRUE(battle->runsOnCore());
    EXPECT_EQ(battle->homeTeam()->handCards().back()->data()->id, wanted);
    EXPECT_THAT(obs.calls, Contains("drew HomeTeam " + wanted));
    const auto& core = battle->coreShell()->core();
    // An assertion, since the next line reads the first card of the core's hand and must not do so
    // when the hand is empty.
    ASSERT_EQ(core.side(0).hand.count, 1);
    EXPECT_EQ(core.card(core.side(0).hand[0]).def->data->id, wanted);  // the card the rules play is that card
    // One card has been drawn, leaving nine, so position 2 is again not the top one.
    const std::string next = battle->homeTeam()->deckCards()[2]->data()->id;
    const std::vector<Hexling::Core::EventParam> again{std::string("id"), next};
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters("moveCardToTopDeck", again);
    EXPECT_EQ(battle->homeTeam()->deckCards().back()->data()->id, next);
    // The core keeps a deck of its own next to the battle's list. Checking the list alone would
    // pass even if the core went on to deal a different card.
    EXPECT_EQ(core.card(core.side(0).deck.back()).def->data->id, next);
}

}  // namespace
}  // namespace CombatTest
