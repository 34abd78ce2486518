// The battle core against the recorded battles: every seed played by the core,
// watched by a hashing sink and unwatched, must give the recorded outcome, final round,
// paragon health, event and attack counts and (watched) the hash of every notification in
// order; and a reused battle must not depend on the battle it played before.

#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "bench/combat/replay/BareCoreReplay.h"
#include "cards/CardModelSeams.h"
#include "tests/combat/BattleCoreTestAccess.h"
#include "tests/combat/ReplayWorldTest.h"

namespace CombatTest {
namespace {

using namespace CombatReplay;

// Plays battles on the core from seeds and compares their summaries with a reference: the recorded
// list, or CombatInstance playing the same seed. A seed gives the description of both sides, their
// AIs and a randomizer; Start takes these with a sink, the run goes on to an outcome, and the end
// state is gathered into a BattleSummary. The sink is told during the run, after Start has
// returned, so it must outlive the run. One Battle object usually plays many seeds in turn, so
// Start has to set up everything anew. The random draws must come in the same order on both sides
// of a comparison, or the battles drift apart.
class BattleCoreTest : public ReplayWorldTest {};

TEST_F(BattleCoreTest, EverySeedReplaysTheRecordedBattleWatchedAndUnwatched) {
    const auto recorded = RecordedBattles();
    // Guards against an empty or shortened list, over which the loop would pass with little or
    // nothing compared.
    ASSERT_GE(recorded.size(), 1000u);
    // One replay object plays all the seeds, each of them twice in a row.
    BareCoreReplay core(*world);
    int mismatches = 0;
    for (const auto& expected : recorded) {
        // The watched run is compared with its hash. The unwatched run must reach the same end,
        // which shows that telling a sink does not influence the battle.
        const BattleSummary watched = core.Run(expected.seed, ReplayWatch::Watched);
        BattleSummary unwatched = core.Run(expected.seed, ReplayWatch::Unwatched);
        unwatched.eventHash = expected.eventHash;  // nobody watched: nothing to hash
        if (watched == expected && unwatched == expected) continue;
        // Only the first five mismatches are printed in full, so a change that breaks all the
        // battles does not flood the log; the count goes on and is reported at the end.
        if (++mismatches <= 5)
            ADD_FAILURE() << "seed " << expected.seed << "\n recorded  " << expected.Line() << "\n watched   "
                          << watched.Line() << "\n unwatched " << unwatched.Line();
    }
    EXPECT_EQ(mismatches, 0);
}

// Plays a battle through the step-by-step operations, as a battle with its own timers does:
// each phase's step, each event shown, validated, performed and followed up separately.
Zeph::CombatPhase PlayStepByStep(Zeph::BattleCore::Battle& battle) {
    using Zeph::CombatPhase;
    // The bound keeps a battle that never ends from hanging the test. The phase it is stuck in is
    // then returned as the outcome, and the comparison with the record fails.
    for (int steps = 0; steps < 1000000; ++steps) {
        // Sides are numbered 0 for home and 1 for away, so 1 - current is the opponent.
        const int current = battle.turn() == Zeph::PlayerTeam::AwayTeam ? 1 : 0;
        switch (battle.phase()) {
            case CombatPhase::Setup: battle.StepSetup(); break;
            case CombatPhase::PlayerDraw: battle.StepPlayerDraw(); break;
            case CombatPhase::WaitingForCard:
                // With an empty hand there is no card to choose, so the play is skipped to move
                // the battle on.
                if (battle.side(current).hand.empty()) {
                    battle.SkipCardPlay();
                } else {
                    if (!battle.side(1 - current).hand.empty()) {  // not its turn (no AI asked: that would draw)
                        // Must be refused and leave no trace: the same battle still has to match
                        // its record afterwards.
                        EXPECT_FALSE(battle.PlayCard(1 - current, battle.side(1 - current).hand[0]));
                    }
                    // The AI is asked exactly once for each play. Choosing can draw from the
                    // randomizer, so a second call would shift the later draws away from the
                    // recorded ones.
                    EXPECT_TRUE(battle.PlayCard(current, battle.ChooseCard(current)));
                }
                break;
            case CombatPhase::WaitingForCardToLand: battle.BeginLanding(); break;
            // Both phases run through the same stream of events; the battle picks the events by
            // the phase it is in.
            case CombatPhase::BeforeCombat:
            case CombatPhase::Combat:
                battle.BeginPhaseStream();
                while (battle.NextPhaseEvent()) {
                    // Each event is counted once, then validated, then performed. The summary
                    // compares the number of events with the record, so a count left out or made
                    // twice would show.
                    battle.CountEvent();
                    battle.ValidateEvent();
                    battle.PerformEvent();
                    while (battle.NextFollowUp()) EXPECT_TRUE(battle.PerformFollowUp());
                    // The follow-ups have run out, so one more call must report false. As the
                    // battle is still compared with its record, that call must also change
                    // nothing.
                    EXPECT_FALSE(battle.PerformFollowUp());
                }
                battle.FinishPhaseStream();
                break;
            case CombatPhase::AfterCombat:
                // Once the battle is decided, neither the damage over time nor the end of the turn
                // may run, since they could still change the health or the round in the summary.
                // The next pass of the loop then finds the outcome phase and returns it.
                if (!battle.CheckOutcome()) {
                    battle.DamageOverTime();
                    battle.EndTurn();
                }
                break;
            case CombatPhase::RoundCleanup: battle.StepRoundCleanup(); break;
            // A phase without a step of its own ends the play; the outcomes arrive here.
            default: return battle.phase();
        }
    }
    return battle.phase();
}

TEST_F(BattleCoreTest, StepByStepPlayReplaysTheRecordedBattles) {
    const auto recorded = RecordedBattles();
    // The loop below reads the first 200 entries by index.
    ASSERT_GE(recorded.size(), 200u);
    Zeph::BattleCore::BattleTables tables(world->catalogue());
    // The battle is built on the tables and declared after them, so it is destroyed before them.
    Zeph::BattleCore::Battle battle(tables);
    CoreHashingSink sink;
    for (std::size_t i = 0; i < 200; ++i) {
        const std::uint64_t seed = recorded[i].seed;
        const Zeph::CombatInfo info = world->Describe(seed);
        Hexling::Core::Math::VuSystemRandomizer randomizer(seed);
        // The sink is shared by all 200 battles, so its hash has to start afresh for each.
        sink.Reset();
        // The home side comes first. The paragons and decks are passed as plain pointers, and info
        // keeps them alive until the end of this pass.
        battle.Start({info.playerParagonInstance.get(), info.playerDeck.get(), CombatReplay::SeededAI(seed, Zeph::PlayerTeam::HomeTeam), true},
                     {info.opponentParagonInstance.get(), info.opponentDeck.get(), CombatReplay::SeededAI(seed, Zeph::PlayerTeam::AwayTeam), true},
                     randomizer, info.startingTeam, &sink);
        BattleSummary summary;
        summary.seed = seed;
        // Playing comes before the reads below, which take the round, health and counts as the
        // finished battle left them.
        summary.outcome = static_cast<int>(PlayStepByStep(battle));
        summary.round = battle.round();
        summary.homeHealth = battle.paragonHealth(Zeph::PlayerTeam::HomeTeam);
        summary.awayHealth = battle.paragonHealth(Zeph::PlayerTeam::AwayTeam);
        summary.events = battle.eventsRun();
        summary.attacks = battle.attacksRun();
        summary.eventHash = sink.value();
        EXPECT_EQ(summary, recorded[i]) << summary.Line();
    }
}

// A hashing sink that counts the card notifications it is told, hearing them or not.
class CardCountingSink final : public Zeph::BattleCore::IBattleSink {
public:
    using Battle = Zeph::BattleCore::Battle;
    using Ref = Zeph::BattleCore::Ref;
    explicit CardCountingSink(bool hears) : m_hears(hears) {}
    // Takes the six notifications that every sink must implement, so the hash can be compared with
    // the recorded one whatever this sink says it hears.
    CoreHashingSink hash;
    int cardNotifications = 0;
    // This is only the answer given to the battle. The counting below does not look at it, so a
    // card notification sent to a deaf sink still raises the count and is caught.
    bool HearsCardChanges() const override { return m_hears; }
    void OnPhaseChanged(Zeph::CombatPhase p, const Battle& b) override { hash.OnPhaseChanged(p, b); }
    void OnTurnChanged(Zeph::PlayerTeam t, int r, const Battle& b) override { hash.OnTurnChanged(t, r, b); }
    void OnEvent(const Zeph::BattleCore::EventRecord& e, const Battle& b) override { hash.OnEvent(e, b); }
    void OnDrewCard(Zeph::PlayerTeam t, Ref c, const Battle& b) override { hash.OnDrewCard(t, c, b); }
    void OnPlayedCard(Zeph::PlayerTeam t, Ref c, const Battle& b) override { hash.OnPlayedCard(t, c, b); }
    void OnFinished(const Battle& b) override { hash.OnFinished(b); }
    // The notifications from here on are counted and kept out of the hash, so hearing them cannot
    // change the value compared with the record.
    void OnCardHealthChanged(Ref, int, const Zeph::BattleCore::HealthChange&, const Battle&) override { ++cardNotifications; }
    void OnCardDied(Ref, const Battle&) override { ++cardNotifications; }
    void OnCardAttackChanged(Ref, int, const Battle&) override { ++cardNotifications; }
    void OnCardSicknessChanged(Ref, const Battle&) override { ++cardNotifications; }
    void OnCardSilenceChanged(Ref, bool, const Battle&) override { ++cardNotifications; }
    void OnCardStatusIcon(Ref, Zeph::Skills, int, const Battle&) override { ++cardNotifications; }
    void OnCardEffectRemoved(Ref, Zeph::Skills, Zeph::AnimHint, const Battle&) override { ++cardNotifications; }
    void OnCardHasSkill(Ref, Zeph::Skills, bool, const Battle&) override { ++cardNotifications; }
    void OnCardLeftField(Ref, const Battle&) override { ++cardNotifications; }
    void OnCastAnnounced(Ref, const Zeph::BattleCore::SlotSkill&, const Battle&) override { ++cardNotifications; }
    void OnCastReceived(Ref, const Zeph::BattleCore::Cast&, const Battle&) override { ++cardNotifications; }
    void OnFollowUp(const Zeph::BattleCore::FollowUp&, const Battle&) override { ++cardNotifications; }

private:
    bool m_hears;
};

TEST_F(BattleCoreTest, ASinkDeafToCardChangesIsToldNoneAndTheBattlesStayTheSame) {
    // A sink that does not hear card changes is told none of them, attached at the start or
    // later; the battles and the rest of what it is told are the recorded ones.
    const auto recorded = RecordedBattles();
    // The loop below reads the first 100 entries by index.
    ASSERT_GE(recorded.size(), 100u);
    Zeph::BattleCore::BattleTables tables(world->catalogue());
    Zeph::BattleCore::Battle battle(tables);
    // The hearing pass comes first on the same battle object, so the deaf pass also shows that no
    // hearing is carried over from an earlier sink.
    for (const bool hears : {true, false}) {
        int told = 0;
        for (std::size_t i = 0; i < 100; ++i) {
            const std::uint64_t seed = recorded[i].seed;
            const Zeph::CombatInfo info = world->Describe(seed);
            Hexling::Core::Math::VuSystemRandomizer randomizer(seed);
            CardCountingSink sink(hears);
            sink.hash.Reset();
            // Battles with an even index get their sink in Start, those with an odd index only
            // afterwards, so both ways are tried 50 times in each pass.
            const bool attachLater = i % 2 == 1;
            battle.Start({info.playerParagonInstance.get(), info.playerDeck.get(), CombatReplay::SeededAI(seed, Zeph::PlayerTeam::HomeTeam), true},
                         {info.opponentParagonInstance.get(), info.opponentDeck.get(), CombatReplay::SeededAI(seed, Zeph::PlayerTeam::AwayTeam), true},
                         randomizer, info.startingTeam, attachLater ? nullptr : &sink);
            if (attachLater) battle.SetSink(&sink);  // before the first step: told everything
            // The values in a braced list are evaluated from left to right, so RunToOutcome
            // finishes before the round, health, counts and hash are read. The order of the fields
            // matters here.
            const BattleSummary summary{seed, static_cast<int>(battle.RunToOutcome()), battle.round(),
                                        battle.paragonHealth(Zeph::PlayerTeam::HomeTeam),
                                        battle.paragonHealth(Zeph::PlayerTeam::AwayTeam), battle.eventsRun(), battle.attacksRun(),
                                        sink.hash.value()};
            EXPECT_EQ(summary, recorded[i]) << (hears ? "hearing " : "deaf ") << summary.Line();
            told += sink.cardNotifications;
        }
        // The zero of the deaf pass means something only if the same battles do produce card
        // notifications, so the hearing pass must count more than 1000 of them.
        if (hears)
            EXPECT_GT(told, 1000) << "a hearing sink is told the card changes";
        else
            EXPECT_EQ(told, 0) << "a deaf sink is told no card change";
    }
}

TEST_F(BattleCoreTest, BenchmarkBattlesMatchTheEngine) {
    // The benchmark's decks: the core and CombatInstance give the same summaries.
    BareCoreReplay core(*world);
    // Both calls get the same seed and the same kind of decks; the core's replay object is reused
    // across the twelve seeds.
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        const BattleSummary engine = RunSeededBattle(*world, seed, ReplayWatch::Watched, ReplayIdentities::Seeded,
                                                     ReplayDecks::Benchmark);
        const BattleSummary bareWatched = core.Run(seed, ReplayWatch::Watched, ReplayDecks::Benchmark);
        EXPECT_EQ(bareWatched, engine) << bareWatched.Line() << " vs " << engine.Line();
    }
}

TEST_F(BattleCoreTest, ACardWithoutDefinitionTakesItsPlaceInTheDeckAsInTheEngine) {
    // A deck entry whose definition is gone still takes a place in the shuffle and the draws.
    Zeph::BattleCore::BattleTables tables(world->catalogue());
    Zeph::BattleCore::Battle core(tables);
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        Zeph::CombatInfo info = world->Describe(seed);
        // Works on a copy of the deck, which then replaces the one in the description. The engine
        // and the core both read that description, so both meet the same extra entry.
        auto deck = std::make_shared<Zeph::DeckInstance>(*info.playerDeck);
        // The entry goes in at index 3, as the fourth card of the list, with a null definition.
        deck->cards.insert(deck->cards.begin() + 3, std::make_shared<Zeph::CardInstance>(Zeph::CardDataPtr(), Zeph::PlayerTeam::HomeTeam, 0));
        info.playerDeck = deck;
        // Worked out once and used for both battles, so that the two sides of the comparison
        // choose cards by the same AIs.
        const auto homeAI = CombatReplay::SeededAI(seed, Zeph::PlayerTeam::HomeTeam), awayAI = CombatReplay::SeededAI(seed, Zeph::PlayerTeam::AwayTeam);

        int frame = 1;
        // The clock reads the local counter through a reference, so the source has to be taken
        // away again before frame goes out of scope.
        Zeph::CombatClock::SetFrameCountSource([&frame] { return frame; });
        BattleSummary engine;
        {
            // The engine gets a randomizer of its own, and the core gets another from the same
            // seed further down. Sharing one would let the second battle start where the first
            // stopped drawing.
            Zeph::CombatInstance battle(info, std::make_shared<Hexling::Core::Math::VuSystemRandomizer>(seed));
            battle.homeTeam()->ai = Zeph::CombatAI::Create(homeAI);
            battle.awayTeam()->ai = Zeph::CombatAI::Create(awayAI);
            HashingObserver observer(battle);
            battle.RegisterCombatObserver(&observer);
            // The frame number goes up with each update, so the battle sees every update as a new
            // frame. The loop ends at an outcome, or after a million updates if none comes.
            for (int frames = 0; frames < 1000000 && !Zeph::CombatInstance::IsOutcome(battle.phase()); ++frames, ++frame)
                battle.Update(0.1f);
            // Read inside the block, while the battle and its observer still exist.
            engine = {seed, static_cast<int>(battle.phase()), battle.round(), battle.homeTeam()->paragon()->health(),
                      battle.awayTeam()->paragon()->health(), battle.eventsRun(), battle.attacksRun(), observer.value()};
            // The observer is declared after the battle and so destroyed before it. Unregistering
            // first leaves the battle with no pointer to a dead observer.
            battle.RemoveCombatObserver(&observer);
        }
        // Removes the source that refers to this pass's frame counter; the core's battle below is
        // played without it.
        Zeph::CombatClock::SetFrameCountSource(nullptr);

        CoreHashingSink sink;
        sink.Reset();
        Hexling::Core::Math::VuSystemRandomizer randomizer(seed);
        core.Start({info.playerParagonInstance.get(), info.playerDeck.get(), homeAI, true},
                   {info.opponentParagonInstance.get(), info.opponentDeck.get(), awayAI, true}, randomizer, info.startingTeam,
                   &sink);
        // The run comes first in the braced list, which is evaluated from left to right, so the
        // other values describe the finished battle.
        const BattleSummary bareSummary{seed, static_cast<int>(core.RunToOutcome()), core.round(),
                                        core.paragonHealth(Zeph::PlayerTeam::HomeTeam), core.paragonHealth(Zeph::PlayerTeam::AwayTeam),
                                        core.eventsRun(), core.attacksRun(), sink.value()};
        EXPECT_EQ(bareSummary, engine) << bareSummary.Line() << " vs " << engine.Line();
    }
}

// A bonus source that raises every card's attack and health by half.
class HalfAgainBonus final : public Zeph::ICardBonusSource {
public:
    // Ignores what it is asked about and gives the same modifier for everything: a value of 10
    // becomes 15.
    Pemble::Core::VuModifier GetAggregatedModifier(const std::string&) const override {
        return Pemble::Core::VuModifier::FromPercentIncremental(0.5);
    }
};

TEST_F(BattleCoreTest, TeamBonusesOfALiveBattleCountAsInTheEngine) {
    // With a bonus source installed, the cards of a live battle fight with their bonused
    // attack and health; the core set up while a battle is live gives the engine's battles.
    const HalfAgainBonus bonus;
    // The source is installed as long as this subscription lives. It is declared after the bonus,
    // so it ends before the bonus is destroyed.
    const Engine::Subscription installed = Zeph::CardModelSeams::bonusSource().Install(bonus);
    Zeph::BattleCore::BattleTables tables(world->catalogue());
    Zeph::BattleCore::Battle core(tables);
    int differentFromUnbonused = 0;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        // Played while the source is installed, so this reference includes the bonuses, unlike the
        // recorded battles.
        const BattleSummary engine = RunSeededBattle(*world, seed, ReplayWatch::Watched);
        const Zeph::CombatInfo info = world->Describe(seed);
        CoreHashingSink sink;
        sink.Reset();
        Hexling::Core::Math::VuSystemRandomizer randomizer(seed);
        BattleSummary bareSummary;
        {
            // Only Start runs inside this block. The core has to take over the bonused attack and
            // health there, because the live battle is gone when the core plays on.
            const Zeph::CombatInstance live(info);  // a live battle, as when the core runs under one
            core.Start({info.playerParagonInstance.get(), info.playerDeck.get(), CombatReplay::SeededAI(seed, Zeph::PlayerTeam::HomeTeam), true},
                       {info.opponentParagonInstance.get(), info.opponentDeck.get(), CombatReplay::SeededAI(seed, Zeph::PlayerTeam::AwayTeam), true},
                       randomizer, info.startingTeam, &sink);
        }
        bareSummary = {seed, static_cast<int>(core.RunToOutcome()), core.round(), core.paragonHealth(Zeph::PlayerTeam::HomeTeam),
                       core.paragonHealth(Zeph::PlayerTeam::AwayTeam), core.eventsRun(), core.attacksRun(), sink.value()};
        EXPECT_EQ(bareSummary, engine) << bareSummary.Line() << " vs " << engine.Line();
        const auto recorded = RecordedBattles();
        // Seed 1 is the first entry of the record, hence the index seed - 1. The comparison adds 1
        // for a battle that ended or ran differently without the bonus, and 0 otherwise.
        differentFromUnbonused += !(engine == recorded[static_cast<std::size_t>(seed - 1)]);
    }
    EXPECT_GT(differentFromUnbonused, 10);  // the bonus does change the battles
}

TEST_F(BattleCoreTest, RunningStrengthsAreTheSumsOfTheLiveEntriesAtEveryEvent) {
    // The strengths are kept by adding an entry's amount and taking a removed cast's amounts
    // off again; at every event of 200 recorded battles they must equal a recount.
    class Checker final : public Zeph::BattleCore::IBattleSink {
    public:
        using Battle = Zeph::BattleCore::Battle;
        // Keeps only a reference to the access, which must therefore outlive the checker.
        explicit Checker(const Zeph::BattleCore::BattleTestAccess& access) : m_access(access) {}
        void OnPhaseChanged(Zeph::CombatPhase, const Battle&) override { Check(); }
        void OnTurnChanged(Zeph::PlayerTeam, int, const Battle&) override {}
        // The strengths are recounted at each event and each phase change; turns, draws and plays
        // are not checked on their own.
        void OnEvent(const Zeph::BattleCore::EventRecord&, const Battle&) override { Check(); }
        void OnDrewCard(Zeph::PlayerTeam, Zeph::BattleCore::Ref, const Battle&) override {}
        void OnPlayedCard(Zeph::PlayerTeam, Zeph::BattleCore::Ref, const Battle&) override {}
        void OnFinished(const Battle&) override {}
        int checks = 0, failures = 0;

    private:
        void Check() {
            ++checks;
            // Failures are counted instead of reported one by one, as there are many thousands of
            // checks. A mismatch adds 1.
            failures += !m_access.StrengthsMatchEntries();
        }
        const Zeph::BattleCore::BattleTestAccess& m_access;
    };
    Zeph::BattleCore::BattleTables tables(world->catalogue());
    Zeph::BattleCore::Battle core(tables);
    // Made once for all the seeds: the battle object stays the same, and Start only gives it new
    // contents.
    const Zeph::BattleCore::BattleTestAccess access(core);
    Checker checker(access);
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        const Zeph::CombatInfo info = world->Describe(seed);
        Hexling::Core::Math::VuSystemRandomizer randomizer(seed);
        core.Start({info.playerParagonInstance.get(), info.playerDeck.get(), CombatReplay::SeededAI(seed, Zeph::PlayerTeam::HomeTeam), true},
                   {info.opponentParagonInstance.get(), info.opponentDeck.get(), CombatReplay::SeededAI(seed, Zeph::PlayerTeam::AwayTeam), true},
                   randomizer, info.startingTeam, &checker);
        core.RunToOutcome();
    }
    // Shows that the checks really ran; without it, a checker that was never told anything would
    // pass with zero failures.
    EXPECT_GT(checker.checks, 10000);
    EXPECT_EQ(checker.failures, 0);
}

TEST_F(BattleCoreTest, ASinkIsToldOnlyTheEventsOfTheActionsItHears) {
    // The same seeds told to a sink hearing every event and to sinks hearing some actions (the
    // quiet run's: self buffs and team skills; attacks alone; none): each is told exactly the
    // full list's events of its actions, in order, and the battles end alike.
    using Zeph::BattleCore::Action;
    using Zeph::BattleCore::IBattleSink;
    class Lister final : public IBattleSink {
    public:
        using Battle = Zeph::BattleCore::Battle;
        explicit Lister(std::uint32_t heard) : m_heard(heard) {}
        // The set of actions as bits, one for each action, made with EventBit. The battle asks for
        // it to decide which events to pass on.
        std::uint32_t HeardEvents() const override { return m_heard; }
        void OnPhaseChanged(Zeph::CombatPhase, const Battle&) override {}
        void OnTurnChanged(Zeph::PlayerTeam, int, const Battle&) override {}
        // Copies the parts to compare out of the record. The first target is read only if there is
        // one; an event without targets gets kNoRef, so two such events compare equal.
        void OnEvent(const Zeph::BattleCore::EventRecord& e, const Battle&) override {
            events.push_back({e.action, e.caster, e.skill, e.targetCount ? e.targets[0] : Zeph::BattleCore::kNoRef});
        }
        void OnDrewCard(Zeph::PlayerTeam, Zeph::BattleCore::Ref, const Battle&) override {}
        void OnPlayedCard(Zeph::PlayerTeam, Zeph::BattleCore::Ref, const Battle&) override {}
        void OnFinished(const Battle&) override {}
        struct Told {
            Action action;
            Zeph::BattleCore::Ref caster;
            Zeph::Skills skill;
            Zeph::BattleCore::Ref target;
            // Compares member by member, so two lists are equal only if action, caster, skill and
            // first target agree at each position.
            bool operator==(const Told&) const = default;
        };
        std::vector<Told> events;

    private:
        std::uint32_t m_heard;
    };
    // Each entry is the set of actions one partial sink hears; the last, with no bit set, hears no
    // event at all.
    const std::uint32_t some[] = {IBattleSink::EventBit(Action::SelfBuff) | IBattleSink::EventBit(Action::TeamSkill),
                                  IBattleSink::EventBit(Action::Attack) | IBattleSink::EventBit(Action::ParagonAttack), 0u};
    Zeph::BattleCore::BattleTables tables(world->catalogue());
    Zeph::BattleCore::Battle core(tables);
    // Plays one seed from a fresh randomizer and returns how the battle ended. The event count is
    // included: it has to be the same whether or not the sink was told the events.
    const auto play = [&](std::uint64_t seed, Lister& sink) {
        const Zeph::CombatInfo info = world->Describe(seed);
        Hexling::Core::Math::VuSystemRandomizer randomizer(seed);
        core.Start({info.playerParagonInstance.get(), info.playerDeck.get(), CombatReplay::SeededAI(seed, Zeph::PlayerTeam::HomeTeam), true},
                   {info.opponentParagonInstance.get(), info.opponentDeck.get(), CombatReplay::SeededAI(seed, Zeph::PlayerTeam::AwayTeam), true},
                   randomizer, info.startingTeam, &sink);
        const int outcome = static_cast<int>(core.RunToOutcome());
        return std::tuple{outcome, core.round(), core.paragonHealth(Zeph::PlayerTeam::HomeTeam),
                          core.paragonHealth(Zeph::PlayerTeam::AwayTeam), core.eventsRun()};
    };
    int heardOfEach[3] = {};
    for (std::uint64_t seed = 1; seed <= 100; ++seed) {
        // The full list of this seed's events, from which the expected list of each partial sink
        // is filtered.
        Lister all(IBattleSink::kAllEvents);
        const auto end = play(seed, all);
        // The same seed is played again for each set, so a seed makes four battles in all.
        for (int k = 0; k < 3; ++k) {
            Lister part(some[k]);
            EXPECT_EQ(play(seed, part), end) << "seed " << seed;
            std::vector<Lister::Told> expected;
            // Filtering keeps the order, so the comparison below also catches events told in a
            // different order. For the empty set nothing is kept, and the sink must have been told
            // nothing.
            for (const auto& e : all.events)
                if (some[k] & IBattleSink::EventBit(e.action)) expected.push_back(e);
            EXPECT_TRUE(part.events == expected) << "seed " << seed << " sink " << k;
            heardOfEach[k] += static_cast<int>(part.events.size());
        }
    }
    EXPECT_GT(heardOfEach[0], 100);  // the seeds have self buffs or team skills
    EXPECT_GT(heardOfEach[1], 1000);
    EXPECT_EQ(heardOfEach[2], 0);
}

TEST_F(BattleCoreTest, AReusedBattleForgetsTheBattleBefore) {
    // A seed played first by a fresh battle and again after other seeds in the same battle.
    const auto recorded = RecordedBattles();
    // The test reads entry 37 by index, so the list must reach at least that far.
    ASSERT_GE(recorded.size(), 40u);
    BareCoreReplay fresh(*world);
    const BattleSummary first = fresh.Run(recorded[37].seed, ReplayWatch::Watched);
    BareCoreReplay reused(*world);
    // Plays entries 0 to 36, 37 different battles, without a sink before the one that counts.
    for (std::size_t i = 0; i < 37; ++i) reused.Run(recorded[i].seed, ReplayWatch::Unwatched);
    EXPECT_EQ(reused.Run(recorded[37].seed, ReplayWatch::Watched), first);
    // The fresh battle is held against the record as well; otherwise two runs that were wrong in
    // the same way would pass.
    EXPECT_EQ(first, recorded[37]);
}

}  // namespace
}  // namespace CombatTest
