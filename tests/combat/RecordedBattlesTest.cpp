// Seeded battles between random decks of the shipped cards (every pairing of AIs, both
// battle types) against a set recorded from the battle engine: for every seed the outcome,
// final round, paragon health, event and attack counts must be the same with no observer and
// with a hashing observer, and the observer must see the same notifications in the same order.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "bench/combat/replay/BattleReplay.h"
#include "combat/CombatServices.h"
#include "combat/BattleShell.h"
#include "tests/combat/CombatTestSupport.h"
#include "tests/combat/EngineReference.h"
#include "tests/combat/ReplayWorldTest.h"

namespace Zeph {
// The battle's own timers, which no caller reads directly.
class CombatInstanceTestAccess {
public:
    static std::uint32_t PhaseTimerBits(const CombatInstance& battle) { return std::bit_cast<std::uint32_t>(battle.mPhaseTimer); }
    static std::uint32_t SecondsSoFarBits(const CombatInstance& battle) { return std::bit_cast<std::uint32_t>(battle.mSecondsSoFar); }
};
}  // namespace Zeph

namespace CombatTest {
namespace {

using namespace CombatReplay;

// An AI of a test's own: the first hand card.
class FirstCardAI final : public Zeph::CombatAI {
public:
    Zeph::CombatCardPtr PlayCard(const Zeph::CombatCardList& hand, const Zeph::CombatCardList&,
                                 const Zeph::CombatCardList&) override {
        return hand.empty() ? nullptr : hand.front();
    }
};

// Holds the battle's lines of a check to the engine's recorded values; false when they differ.
bool MatchesEngine(const std::string& check, std::uint64_t seed, const std::vector<std::string>& lines) {
    const ReferenceValue* expected = EngineReference::Get().Find(check, seed);
    if (!expected) {
        ADD_FAILURE() << check << ": no recorded value for seed " << seed;
        return false;
    }
    return ReferenceOf(lines) == *expected;
}

class RecordedBattlesTest : public ReplayWorldTest {
protected:
    // The skipped battle of a seed, its sides' AIs set without building the sides (the seed's
    // AIs, or the standard one for both).
    enum class SeedAIs { Seeded, Standard };
    static std::unique_ptr<Zeph::CombatInstance> SkippedBattle(std::uint64_t seed, SeedAIs ais = SeedAIs::Seeded) {
        auto battle = std::make_unique<Zeph::CombatInstance>(world->Describe(seed),
                                                             std::make_shared<Hexling::Core::Math::VuSystemRandomizer>(seed));
        for (const Zeph::PlayerTeam team : {Zeph::PlayerTeam::HomeTeam, Zeph::PlayerTeam::AwayTeam})
            battle->SetAI(team, Zeph::CombatAI::Create(ais == SeedAIs::Seeded ? SeededAI(seed, team) : Zeph::AIType::Standard));
        battle->isBattleSkipped = true;
        return battle;
    }
    // Runs a battle to its outcome in one call, or as a loop of Update calls from wake-up to wake-up.
    static void RunToOutcome(Zeph::CombatInstance& battle, bool inOneCall) {
        if (inOneCall) {
            battle.RunToOutcome();
            return;
        }
        for (int frame = 0; frame < 1000000 && !Zeph::CombatInstance::IsOutcome(battle.phase()); ++frame)
            battle.Update(battle.StepToNextWakeUp(0.1f));
    }
};

TEST_F(RecordedBattlesTest, EverySeedReplaysTheRecordedBattleWatchedAndUnwatched) {
    const auto recorded = RecordedBattles();
    ASSERT_GE(recorded.size(), 1000u);
    int mismatches = 0;
    for (const auto& expected : recorded) {
        const BattleSummary watched = RunSeededBattle(*world, expected.seed, ReplayWatch::Watched);
        BattleSummary unwatched = RunSeededBattle(*world, expected.seed, ReplayWatch::Unwatched);
        unwatched.eventHash = expected.eventHash;  // nobody watched: nothing to hash
        if (watched == expected && unwatched == expected) continue;
        if (++mismatches <= 5)
            ADD_FAILURE() << "seed " << expected.seed << "\n recorded  " << expected.Line() << "\n watched   "
                          << watched.Line() << "\n unwatched " << unwatched.Line();
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(RecordedBattlesTest, UnwatchedBattlesSteppedByWakeUpsMatchFixedFramesInFewerFrames) {
    // The skipped battle's stepping leaves out only frames in which nothing happens: stepped in
    // fixed frames the same seeds give the recorded battles too, never in fewer frames. Run to
    // its outcome in one call, a battle nobody hears takes the same steps as a loop of Update
    // calls from wake-up to wake-up, frame for frame.
    const auto recorded = RecordedBattles();
    ASSERT_GE(recorded.size(), 200u);
    int fewer = 0;
    for (std::size_t i = 0; i < 200; ++i) {
        int wakeUpFrames = 0, fixedFrames = 0, loopFrames = 0;
        BattleSummary byWakeUps = RunSeededBattle(*world, recorded[i].seed, ReplayWatch::Unwatched, ReplayIdentities::Seeded,
                                                  ReplayDecks::Random, ReplayStepping::WakeUps, &wakeUpFrames);
        BattleSummary byFrames = RunSeededBattle(*world, recorded[i].seed, ReplayWatch::Unwatched, ReplayIdentities::Seeded,
                                                 ReplayDecks::Random, ReplayStepping::FixedFrames, &fixedFrames);
        BattleSummary byLoop = RunSeededBattle(*world, recorded[i].seed, ReplayWatch::Unwatched, ReplayIdentities::Seeded,
                                               ReplayDecks::Random, ReplayStepping::WakeUpFrames, &loopFrames);
        byWakeUps.eventHash = byFrames.eventHash = byLoop.eventHash = recorded[i].eventHash;
        EXPECT_EQ(byWakeUps, recorded[i]) << byWakeUps.Line();
        EXPECT_EQ(byFrames, recorded[i]) << byFrames.Line();
        EXPECT_EQ(byLoop, recorded[i]) << byLoop.Line();
        EXPECT_EQ(wakeUpFrames, loopFrames) << "seed " << recorded[i].seed;
        EXPECT_LE(wakeUpFrames, fixedFrames) << "seed " << recorded[i].seed;
        fewer += wakeUpFrames < fixedFrames;
    }
    EXPECT_GT(fewer, 0);
}

TEST_F(RecordedBattlesTest, EveryBattleRunsOnTheCoreWhateverItsAIs) {
    // Skipped or not, watched or not, with the shipped AIs, an AI of the test's own or a side
    // played by hand: the core plays the battle to an outcome.
    struct Case {
        bool skipped;
        bool watched;
        bool ownAI;
        bool byHand;
    };
    for (const Case c : {Case{true, false, false, false}, Case{false, false, false, false}, Case{true, true, false, false},
                         Case{true, false, true, false}, Case{false, true, true, false}, Case{false, false, false, true}}) {
        const Zeph::CombatInfo info = world->Describe(7);
        Zeph::CombatInstance battle(info, std::make_shared<Hexling::Core::Math::VuSystemRandomizer>(7));
        battle.homeTeam()->ai = c.byHand ? nullptr : Zeph::CombatAI::Create(Zeph::AIType::Standard);
        battle.awayTeam()->ai = c.ownAI ? std::make_shared<FirstCardAI>() : Zeph::CombatAI::Create(Zeph::AIType::Random);
        HashingObserver observer(battle);
        if (c.watched) battle.RegisterCombatObserver(&observer);
        battle.isBattleSkipped = c.skipped;
        battle.Update(0.1f);
        EXPECT_TRUE(battle.runsOnCore()) << c.skipped << c.watched << c.ownAI << c.byHand;
        int plays = 0;
        for (int frame = 0; frame < 100000 && !Zeph::CombatInstance::IsOutcome(battle.phase()); ++frame) {
            // The hand's player plays its first card when asked.
            if (c.byHand && battle.phase() == Zeph::CombatPhase::WaitingForCard && battle.turn() == Zeph::PlayerTeam::HomeTeam &&
                !battle.homeTeam()->handCards().empty()) {
                plays += battle.PlayCardToField(Zeph::PlayerTeam::HomeTeam, battle.homeTeam()->handCards().front(), {});
            }
            battle.Update(0.1f);
        }
        EXPECT_TRUE(Zeph::CombatInstance::IsOutcome(battle.phase())) << c.skipped << c.watched << c.ownAI << c.byHand;
        if (c.byHand) {
            EXPECT_GT(plays, 0);
        }
        if (c.watched) battle.RemoveCombatObserver(&observer);
    }
}

TEST_F(RecordedBattlesTest, AnAIOfItsOwnChoosesTheCardsOnTheCoreAsOnTheEngine) {
    // A side whose AI the core does not play chooses through the shell: the same cards are
    // played, in the same order, as on the engine.
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        const Zeph::CombatInfo info = world->Describe(seed);
        Zeph::CombatInstance battle(info, std::make_shared<Hexling::Core::Math::VuSystemRandomizer>(seed));
        battle.homeTeam()->ai = Zeph::CombatAI::Create(CombatReplay::SeededAI(seed, Zeph::PlayerTeam::HomeTeam));
        battle.awayTeam()->ai = std::make_shared<FirstCardAI>();
        RecordingObserver observer;
        battle.RegisterCombatObserver(&observer);
        battle.RunToOutcome();
        battle.RemoveCombatObserver(&observer);
        std::vector<std::string> plays;
        for (const auto& line : observer.calls)
            if (line.rfind("played", 0) == 0) plays.push_back(line);
        EXPECT_FALSE(plays.empty());
        EXPECT_TRUE(battle.runsOnCore());
        EXPECT_TRUE(MatchesEngine("ownai", seed, plays)) << "seed " << seed;
    }
}

// Every bus event of the names the game's listeners hear, with its parameters, in order.
class BusLog final : public Hexling::Core::IEventListener {
public:
    BusLog()
        : BusLog({"cardCastSkill", "cardCombatCastSkill", "paragonHealthChanged", "paragonTeamReputationChanged", "INCREMENT_STAT",
                  "phaseChangedCombat", "phaseChangedHomeTeamWon", "phaseChangedAwayTeamWon", "phaseChangedGameTied"}) {}
    // Only the named events.
    explicit BusLog(std::initializer_list<const char*> names) {
        for (const char* name : names)
            Hexling::Core::VuEvents::RegisterEventListener(
                name, *this, Hexling::Core::EventWithMessage([this, name](Hexling::Core::EventParamsInfo p) { Record(name, p); }));
    }
    ~BusLog() override { Hexling::Core::VuEvents::RemoveListener(*this); }
    std::vector<std::string> lines;

private:
    void Record(const char* name, const Hexling::Core::EventParamsInfo& p) {
        std::string line = name;
        for (int i = 0; const auto* param = p.Get(i); ++i) line += " " + param->ToString();
        for (const char* key : {"skillID", "skillIntensity", "skillCooldown", "playerTeam"})
            if (const auto* param = p.Get(key)) line += std::string(" ") + key + "=" + param->ToString();
        lines.push_back(std::move(line));
    }
};

TEST_F(RecordedBattlesTest, ABattleOnTheCoreRaisesTheEnginesBusEvents) {
    // Skipped or stepped frame by frame, a battle on the core raises the casts, paragon hits,
    // reputations, statistics and phase events the engine raised stepped frame by frame, in order.
    int differing = 0;
    for (std::uint64_t seed = 1; seed <= 100; ++seed) {
        for (int skipped = 0; skipped < 2; ++skipped) {
            BusLog bus;
            const Zeph::CombatInfo info = world->Describe(seed);
            Zeph::CombatInstance battle(info, std::make_shared<Hexling::Core::Math::VuSystemRandomizer>(seed));
            battle.homeTeam()->ai = Zeph::CombatAI::Create(CombatReplay::SeededAI(seed, Zeph::PlayerTeam::HomeTeam));
            battle.awayTeam()->ai = Zeph::CombatAI::Create(CombatReplay::SeededAI(seed, Zeph::PlayerTeam::AwayTeam));
            battle.isBattleSkipped = skipped == 1;
            battle.RunToOutcome();
            EXPECT_TRUE(battle.runsOnCore());
            if (!MatchesEngine("bus", seed, bus.lines) && ++differing <= 3)
                ADD_FAILURE() << "seed " << seed << (skipped ? " skipped" : " stepped") << ": " << bus.lines.size() << " bus events";
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(RecordedBattlesTest, AListenerJoiningASkippedBattleOnTheCoreHearsTheRest) {
    // Nothing hears the battle's first steps, so the core tells the shell little; a listener
    // that joins then hears the phases and statistics from there on, the outcome included.
    const Zeph::CombatInfo info = world->Describe(5);
    Zeph::CombatInstance battle(info, std::make_shared<Hexling::Core::Math::VuSystemRandomizer>(5));
    battle.SetAI(Zeph::PlayerTeam::HomeTeam, Zeph::CombatAI::Create(Zeph::AIType::Standard));
    battle.SetAI(Zeph::PlayerTeam::AwayTeam, Zeph::CombatAI::Create(Zeph::AIType::Standard));
    battle.isBattleSkipped = true;
    for (int i = 0; i < 6; ++i) battle.Update(battle.StepToNextWakeUp(0.1f));
    ASSERT_TRUE(battle.runsOnCore());
    BusLog bus;
    const Zeph::CombatPhase outcome = battle.RunToOutcome();
    const std::string last = std::string("phaseChanged") + Zeph::CombatServices::PhaseName(outcome);
    EXPECT_NE(std::find(bus.lines.begin(), bus.lines.end(), last), bus.lines.end()) << last;
    EXPECT_TRUE(std::any_of(bus.lines.begin(), bus.lines.end(), [](const std::string& line) { return line.rfind("cardCastSkill", 0) == 0; }));
}

TEST_F(RecordedBattlesTest, ASkippedBattleRunToItsOutcomeLeavesItsParagonsAsFramesDo) {
    // Run in one call, a battle nobody hears leaves each paragon's health, team reputations and
    // used team-skill teams as a loop of Update calls leaves them.
    struct Paragons {
        std::vector<int> health;
        std::vector<std::map<Zeph::CardTeam, int>> reputations;
        std::vector<std::set<Zeph::CardTeam>> teamsUsed;
        bool operator==(const Paragons&) const = default;
    };
    int differing = 0, withReputations = 0;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        Paragons seen[2];
        for (int inOneCall = 0; inOneCall < 2; ++inOneCall) {
            const auto skipped = SkippedBattle(seed);
            Zeph::CombatInstance& battle = *skipped;
            RunToOutcome(battle, inOneCall == 1);
            for (const Zeph::PlayerTeam team : {Zeph::PlayerTeam::HomeTeam, Zeph::PlayerTeam::AwayTeam}) {
                const Zeph::ParagonInstance* paragon = battle.paragon(team);
                ASSERT_NE(paragon, nullptr);
                seen[inOneCall].health.push_back(paragon->health());
                seen[inOneCall].reputations.push_back(paragon->currentTeamRep);
                seen[inOneCall].teamsUsed.push_back(paragon->teamSkillTeamsUsed);
            }
        }
        withReputations += !seen[0].reputations[0].empty() || !seen[0].reputations[1].empty();
        if (!(seen[1] == seen[0]) && ++differing <= 3) ADD_FAILURE() << "seed " << seed;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(withReputations, 100);
}

TEST_F(RecordedBattlesTest, ParagonsKeptFromBattleToBattleEndEachBattleAsNewOnesDo) {
    // A caller may keep its paragons for battle after battle (each battle resets them as it is
    // built): whatever the battles before left in them, they start every battle with no team
    // reputation, and each battle, run in one call or by a loop of Update calls, leaves the same
    // health and team reputations in them as in new paragons of the same definitions and levels.
    const auto definitions = world->catalogue().GetAllPlayerParagonData();
    ASSERT_GE(definitions.size(), 2u);
    const auto NewParagons = [&] {
        return std::array<std::shared_ptr<Zeph::ParagonInstance>, 2>{
            std::make_shared<Zeph::ParagonInstance>(Zeph::PlayerTeam::HomeTeam, definitions[0], 5, 0),
            std::make_shared<Zeph::ParagonInstance>(Zeph::PlayerTeam::AwayTeam, definitions[1], 7, 0)};
    };
    const auto kept = NewParagons();
    struct Ends {
        std::vector<int> health;
        std::vector<std::map<Zeph::CardTeam, int>> reputations;
        bool operator==(const Ends&) const = default;
    };
    int differing = 0, withReputations = 0;
    for (std::uint64_t seed = 1; seed <= 120; ++seed) {
        const bool inOneCall = seed % 3 != 0;
        Ends ends[2];
        for (const bool keptOnes : {false, true}) {
            const auto paragons = keptOnes ? kept : NewParagons();
            Zeph::CombatInfo info = world->Describe(seed);
            info.playerParagonInstance = paragons[0];
            info.opponentParagonInstance = paragons[1];
            Zeph::CombatInstance battle(info, std::make_shared<Hexling::Core::Math::VuSystemRandomizer>(seed));
            for (const Zeph::PlayerTeam team : {Zeph::PlayerTeam::HomeTeam, Zeph::PlayerTeam::AwayTeam})
                battle.SetAI(team, Zeph::CombatAI::Create(SeededAI(seed, team)));
            battle.isBattleSkipped = true;
            for (const auto& paragon : paragons) EXPECT_TRUE(paragon->currentTeamRep.empty()) << "seed " << seed;
            RunToOutcome(battle, inOneCall);
            for (const auto& paragon : paragons) {
                ends[keptOnes].health.push_back(paragon->health());
                ends[keptOnes].reputations.push_back(paragon->currentTeamRep);
            }
        }
        withReputations += !ends[0].reputations[0].empty() && !ends[0].reputations[1].empty();
        if (!(ends[1] == ends[0]) && ++differing <= 3) ADD_FAILURE() << "seed " << seed << (inOneCall ? " in one call" : " by frames");
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(withReputations, 40);
}

TEST_F(RecordedBattlesTest, ASkippedBattleRunToItsOutcomeEndsAsALoopOfFramesLeavesIt) {
    // What a caller reads of a skipped battle once it has ended (phase, turn, round, counts,
    // frames, the next frame's step, the paragons) and its phase timer are the same run in one
    // call as stepped by a loop of Update calls, for the seeds' own AIs and for the standard AI
    // on both sides; and run in one call, its timers are those of a run that a paragon's death
    // handler hears (which steps every frame's timers as it goes), to the bit.
    struct EndState {
        Zeph::CombatPhase phase;
        Zeph::PlayerTeam turn;
        int round;
        std::uint64_t events, attacks;
        int frames;
        float nextStep;
        std::uint32_t phaseTimer;
        std::vector<int> health;
        std::vector<std::map<Zeph::CardTeam, int>> reputations;
        std::vector<std::set<Zeph::CardTeam>> teamsUsed;
        bool operator==(const EndState&) const = default;
    };
    const auto endOf = [](Zeph::CombatInstance& battle) {
        EndState state{battle.phase(), battle.turn(),           battle.round(), battle.eventsRun(), battle.attacksRun(),
                       battle.framesStepped(), battle.StepToNextWakeUp(0.1f), Zeph::CombatInstanceTestAccess::PhaseTimerBits(battle),
                       {},                     {},                              {}};
        for (const Zeph::PlayerTeam team : {Zeph::PlayerTeam::HomeTeam, Zeph::PlayerTeam::AwayTeam}) {
            const Zeph::ParagonInstance* paragon = battle.paragon(team);
            state.health.push_back(paragon ? paragon->health() : -1);
            state.reputations.push_back(paragon ? paragon->currentTeamRep : std::map<Zeph::CardTeam, int>{});
            state.teamsUsed.push_back(paragon ? paragon->teamSkillTeamsUsed : std::set<Zeph::CardTeam>{});
        }
        return state;
    };
    int differing = 0, decided = 0;
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        const SeedAIs ais = seed % 2 == 0 ? SeedAIs::Seeded : SeedAIs::Standard;
        EndState seen[2];
        std::uint32_t secondsSoFar = 0;
        for (int inOneCall = 0; inOneCall < 2; ++inOneCall) {
            const auto skipped = SkippedBattle(seed, ais);
            RunToOutcome(*skipped, inOneCall == 1);
            seen[inOneCall] = endOf(*skipped);
            if (inOneCall == 1) secondsSoFar = Zeph::CombatInstanceTestAccess::SecondsSoFarBits(*skipped);
        }
        {
            const auto heard = SkippedBattle(seed, ais);
            heard->paragon(Zeph::PlayerTeam::HomeTeam)->SubscribeOnDied([](Zeph::ParagonInstance&) {});
            RunToOutcome(*heard, true);
            EXPECT_EQ(endOf(*heard), seen[1]) << "seed " << seed;
            EXPECT_EQ(Zeph::CombatInstanceTestAccess::SecondsSoFarBits(*heard), secondsSoFar) << "seed " << seed;
        }
        decided += seen[1].phase == Zeph::CombatPhase::HomeTeamWon || seen[1].phase == Zeph::CombatPhase::AwayTeamWon;
        if (!(seen[1] == seen[0]) && ++differing <= 3)
            ADD_FAILURE() << "seed " << seed << ": round " << seen[1].round << " against " << seen[0].round << ", frames "
                          << seen[1].frames << " against " << seen[0].frames << ", events " << seen[1].events << " against "
                          << seen[0].events;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(decided, 300);
}

TEST_F(RecordedBattlesTest, ASkippedBattleStoppedAtAnyFrameStandsAsThatManyFramesLeaveIt) {
    // Run in one call with a cap of frames, wherever the cap falls (within a turn, a death's wait
    // or the hand-over after it), a battle nobody hears stops at that frame and stands as that
    // many Update calls leave it (phase, turn, round, counts, frames, where its runner stands,
    // the phase timer, the paragons' health), with the time so far of a run a paragon's death
    // handler hears; run on from there to its outcome, it ends as when run in one call.
    struct State {
        Zeph::CombatPhase phase;
        Zeph::PlayerTeam turn;
        int round;
        std::uint64_t events, attacks;
        int frames;
        Zeph::CombatInstance::SubState sub;
        std::uint32_t phaseTimer;
        std::vector<int> health;
        bool operator==(const State&) const = default;
    };
    const auto stateOf = [](const Zeph::CombatInstance& battle) {
        State state{battle.phase(),        battle.turn(),     battle.round(), battle.eventsRun(),
                    battle.attacksRun(),   battle.framesStepped(), battle.subState(),
                    Zeph::CombatInstanceTestAccess::PhaseTimerBits(battle), {}};
        for (const Zeph::PlayerTeam team : {Zeph::PlayerTeam::HomeTeam, Zeph::PlayerTeam::AwayTeam})
            state.health.push_back(battle.paragon(team)->health());
        return state;
    };
    const auto soFar = [](const Zeph::CombatInstance& battle) { return Zeph::CombatInstanceTestAccess::SecondsSoFarBits(battle); };
    const auto heardBattle = [](std::uint64_t seed) {
        auto battle = SkippedBattle(seed);
        battle->paragon(Zeph::PlayerTeam::HomeTeam)->SubscribeOnDied([](Zeph::ParagonInstance&) {});
        return battle;
    };
    std::map<Zeph::CombatInstance::SubState, int> stops;
    for (const std::uint64_t seed : {5u, 13u, 17u, 25u, 33u}) {
        const auto whole = SkippedBattle(seed);
        whole->RunToOutcome();
        const State end = stateOf(*whole);
        for (int cap = 1; cap <= end.frames; ++cap) {
            const auto capped = SkippedBattle(seed);
            const auto looped = SkippedBattle(seed);
            const auto heard = heardBattle(seed);
            capped->RunToOutcome(0.1f, cap);
            heard->RunToOutcome(0.1f, cap);
            for (int frame = 0; frame < cap && !Zeph::CombatInstance::IsOutcome(looped->phase()); ++frame)
                looped->Update(looped->StepToNextWakeUp(0.1f));
            const State stopped = stateOf(*capped);
            EXPECT_EQ(stopped.frames, cap) << "seed " << seed;
            EXPECT_TRUE(stopped == stateOf(*looped)) << "seed " << seed << " cap " << cap;
            EXPECT_EQ(soFar(*capped), soFar(*heard)) << "seed " << seed << " cap " << cap;
            ++stops[stopped.sub];
            capped->RunToOutcome();
            heard->RunToOutcome();
            EXPECT_TRUE(stateOf(*capped) == end) << "seed " << seed << " cap " << cap;
            EXPECT_EQ(soFar(*capped), soFar(*heard)) << "seed " << seed << " cap " << cap;
        }
    }
    EXPECT_GT(stops[Zeph::CombatInstance::SubState::DOT_WaitForDeathAnim], 0);
    EXPECT_GT(stops[Zeph::CombatInstance::SubState::DOT_FinishUp], 0);
}

TEST_F(RecordedBattlesTest, AParagonsDeathHandlerRunsInASkippedBattleRunToItsOutcomeAsInFrames) {
    // A death handler on a paragon is code outside the battle: run to its outcome in one call,
    // the battle calls it at the paragon's fall, with the paragon and the battle as a loop of
    // Update calls shows them.
    int deaths = 0;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        std::vector<std::string> seen[2];
        for (int inOneCall = 0; inOneCall < 2; ++inOneCall) {
            const auto skipped = SkippedBattle(seed);
            Zeph::CombatInstance& battle = *skipped;
            std::vector<std::string>& calls = seen[inOneCall];
            for (const Zeph::PlayerTeam team : {Zeph::PlayerTeam::HomeTeam, Zeph::PlayerTeam::AwayTeam})
                battle.paragon(team)->SubscribeOnDied([&calls, &battle](Zeph::ParagonInstance& paragon) {
                    calls.push_back(std::to_string(static_cast<int>(paragon.playerTeam)) + " health " +
                                    std::to_string(paragon.health()) + " attacks " + std::to_string(battle.attacksRun()));
                });
            RunToOutcome(battle, inOneCall == 1);
        }
        deaths += !seen[0].empty();
        EXPECT_EQ(seen[1], seen[0]) << "seed " << seed;
    }
    EXPECT_GT(deaths, 30);
}

TEST_F(RecordedBattlesTest, AListenerJoiningWhileASkippedBattleRunsToItsOutcomeHearsWhatFramesWouldTell) {
    // A listener of the paragons' hits (which leaves the battle quiet) starts a bus log at the
    // first hit: run to its outcome in one call, the battle tells that log from then on what a
    // loop of Update calls tells it, in order.
    class Recruiter final : public Hexling::Core::IEventListener {
    public:
        Recruiter() {
            Hexling::Core::VuEvents::RegisterEventListener(
                Zeph::ParagonInstance::EVENT_PARAGON_HEALTH_CHANGED, *this, Hexling::Core::EventWithMessage([this](Hexling::Core::EventParamsInfo) {
                    if (!log) log = std::make_unique<BusLog>();
                }));
        }
        ~Recruiter() override { Hexling::Core::VuEvents::RemoveListener(*this); }
        std::unique_ptr<BusLog> log;
    };
    for (const std::uint64_t seed : {3u, 8u, 21u}) {
        std::vector<std::string> heard[2];
        for (int inOneCall = 0; inOneCall < 2; ++inOneCall) {
            const auto skipped = SkippedBattle(seed, SeedAIs::Standard);
            Zeph::CombatInstance& battle = *skipped;
            Recruiter recruiter;
            RunToOutcome(battle, inOneCall == 1);
            ASSERT_TRUE(recruiter.log) << "seed " << seed;
            heard[inOneCall] = recruiter.log->lines;
        }
        EXPECT_FALSE(heard[1].empty());
        EXPECT_EQ(heard[1], heard[0]) << "seed " << seed;
    }
}

TEST_F(RecordedBattlesTest, ASkippedBattleHeardOnlyByItsParagonsTellsTheirEventsInTheOrderFramesDo) {
    // Listeners of the paragons' hits, team reputations and fired team skills leave a skipped
    // battle quiet: run to its outcome in one call, it tells them what a loop of Update calls
    // tells them, in the same order (a team skill's announcement among the hits and reputations
    // around it).
    int differing = 0, withTeamSkills = 0;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        std::vector<std::string> heard[2];
        for (int inOneCall = 0; inOneCall < 2; ++inOneCall) {
            const auto skipped = SkippedBattle(seed);
            Zeph::CombatInstance& battle = *skipped;
            BusLog log({Zeph::ParagonInstance::EVENT_PARAGON_HEALTH_CHANGED, Zeph::ParagonInstance::EVENT_PARAGON_TEAM_REP_CHANGED,
                        Zeph::ParagonInstance::EVENT_TEAM_SKILL_USED});
            RunToOutcome(battle, inOneCall == 1);
            heard[inOneCall] = log.lines;
        }
        const std::string used = Zeph::ParagonInstance::EVENT_TEAM_SKILL_USED;
        withTeamSkills += std::any_of(heard[0].begin(), heard[0].end(), [&used](const std::string& line) { return line.rfind(used, 0) == 0; });
        if (heard[1] != heard[0] && ++differing <= 3) ADD_FAILURE() << "seed " << seed << ": " << heard[1].size() << " against " << heard[0].size();
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(withTeamSkills, 50);
}

// Names each card and paragon of a battle by its side and place in the shuffled draw pile,
// so the events of two battles of one seed can be compared.
class EventLog final : public Zeph::Debugging::CombatDebugTool {
public:
    explicit EventLog(Zeph::CombatInstance& battle) {
        const std::pair<const char*, Zeph::PlayerInstance*> sides[] = {{"h", battle.homeTeam()}, {"a", battle.awayTeam()}};
        for (const auto& [tag, side] : sides) {
            if (side->paragon()) names.emplace_back(side->paragon()->guid(), std::string(tag) + "P");
            for (std::size_t i = 0; i < side->deckCards().size(); ++i)
                names.emplace_back(side->deckCards()[i]->guid(), tag + std::to_string(i));
        }
    }
    void OnCombatEvent(Zeph::CombatEvent& event, Zeph::CombatInstance&) override { Record(event); }
    void Record(const Zeph::CombatEvent& event) {
        std::string line = Zeph::ToString(event.kind);
        line += " " + Name(event.caster) + " ->";
        for (const auto& target : event.targets) line += " " + Name(target);
        if (const auto* skill = std::get_if<Zeph::Skills>(&event.context)) line += " skill " + std::to_string(int(*skill));
        if (event.context2) line += " slot " + std::to_string(*event.context2);
        lines.push_back(std::move(line));
    }
    std::vector<std::string> lines;

private:
    std::string Name(const Hexling::Core::HashedString& id) const {
        for (const auto& [guid, name] : names)
            if (guid == id) return name;
        return "?";
    }
    std::vector<std::pair<Hexling::Core::HashedString, std::string>> names;
};

TEST_F(RecordedBattlesTest, TheCoresEventsNameTheBattlesCardsAsAWatchedBattleShowsThem) {
    // Watched, and skipped (each core record made the battle's event), a battle on the core
    // shows the events the engine showed watched: kind, caster, targets, skill and slot.
    int differing = 0;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        for (int skipped = 0; skipped < 2; ++skipped) {
            const Zeph::CombatInfo info = world->Describe(seed);
            Zeph::CombatInstance battle(info, std::make_shared<Hexling::Core::Math::VuSystemRandomizer>(seed));
            battle.homeTeam()->ai = Zeph::CombatAI::Create(CombatReplay::SeededAI(seed, Zeph::PlayerTeam::HomeTeam));
            battle.awayTeam()->ai = Zeph::CombatAI::Create(CombatReplay::SeededAI(seed, Zeph::PlayerTeam::AwayTeam));
            EventLog log(battle);
            if (skipped == 0) {
                log.Attach(battle);
            } else {
                battle.isBattleSkipped = true;
                battle.Update(0.1f);
                ASSERT_NE(battle.coreShell(), nullptr);
                battle.coreShell()->setEventTap([&log](Zeph::CombatEvent& event) { log.Record(event); });
            }
            battle.RunToOutcome();
            if (skipped == 0) log.Detach();
            EXPECT_FALSE(log.lines.empty());
            for (const auto& line : log.lines) EXPECT_EQ(line.find('?'), std::string::npos) << "seed " << seed << ": " << line;
            if (!MatchesEngine("events", seed, log.lines) && ++differing <= 3)
                ADD_FAILURE() << "seed " << seed << (skipped ? " skipped" : " watched") << ": " << log.lines.size() << " events";
        }
    }
    EXPECT_EQ(differing, 0);
}

// Every card of both sides by its place in the shuffled draw pile (health, attack, sickness,
// silence), then each side's draw pile, hand, field and played cards as places.
std::vector<std::string> EndState(Zeph::CombatInstance& battle, const std::vector<Zeph::CombatCardPtr>& pile) {
    std::vector<std::string> lines;
    for (const auto& card : pile)
        lines.push_back(std::to_string(card->health()) + "/" + std::to_string(card->attack()) + " sick " +
                        std::to_string(card->summoningSickness()) + (card->silenced() ? " silenced" : ""));
    const auto places = [&pile](const std::vector<Zeph::CombatCardPtr>& list) {
        std::string text;
        for (const auto& card : list) text += " " + std::to_string(std::find(pile.begin(), pile.end(), card) - pile.begin());
        return text;
    };
    for (Zeph::PlayerInstance* side : {battle.homeTeam(), battle.awayTeam()})
        lines.push_back("deck" + places(side->deckCards()) + " hand" + places(side->handCards()) + " field" +
                        places(side->fieldCards()) + " played" + places(side->allCardsPlayed()));
    return lines;
}

TEST_F(RecordedBattlesTest, ASkippedBattleOnTheCoreBuildsItsSidesOnlyWhenReadAndThenAsTheyWouldHaveBeen) {
    // The sides of a skipped battle are built when first read: read before the battle they
    // are kept in step all along; read only once it has ended, they hold the same cards in
    // the same order and state, and the paragons end the same, team reputations included.
    int differing = 0;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        std::vector<std::string> lines[2];
        for (int late = 0; late < 2; ++late) {
            const auto skipped = SkippedBattle(seed);
            Zeph::CombatInstance& battle = *skipped;
            if (late == 0) {
                EXPECT_NE(battle.homeTeam(), nullptr);
            }
            battle.RunToOutcome();
            EXPECT_TRUE(battle.runsOnCore());
            EXPECT_EQ(battle.sidesBuilt(), late == 0) << "seed " << seed;
            std::vector<Zeph::CombatCardPtr> pile;
            for (Zeph::PlayerInstance* side : {battle.homeTeam(), battle.awayTeam()}) {
                pile.insert(pile.end(), side->allCardsPlayed().begin(), side->allCardsPlayed().end());
                const std::vector<Zeph::CombatCardPtr>& deck = side->deckCards();
                for (const std::vector<Zeph::CombatCardPtr>* list : {&side->handCards(), &deck})
                    for (const auto& card : *list)
                        if (std::find(pile.begin(), pile.end(), card) == pile.end()) pile.push_back(card);
            }
            lines[late] = EndState(battle, pile);
            for (const Zeph::PlayerTeam team : {Zeph::PlayerTeam::HomeTeam, Zeph::PlayerTeam::AwayTeam}) {
                const Zeph::ParagonInstance* paragon = battle.paragon(team);
                std::string line = paragon ? std::to_string(paragon->health()) : "none";
                if (paragon)
                    for (const auto& [cardTeam, reputation] : paragon->currentTeamRep)
                        line += " " + std::to_string(int(cardTeam)) + ":" + std::to_string(reputation);
                lines[late].push_back(line);
                EXPECT_EQ(paragon, (team == Zeph::PlayerTeam::HomeTeam ? battle.homeTeam() : battle.awayTeam())->paragon());
            }
        }
        if (lines[0] != lines[1] && ++differing <= 3) {
            std::size_t i = 0;
            while (i < lines[0].size() && i < lines[1].size() && lines[0][i] == lines[1][i]) ++i;
            ADD_FAILURE() << "seed " << seed << " entry " << i << ": read first " << (i < lines[0].size() ? lines[0][i] : "(end)")
                          << ", read at the end " << (i < lines[1].size() ? lines[1][i] : "(end)");
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(RecordedBattlesTest, ABattleOnTheCoreLeavesItsCardsAsTheEngineDoes) {
    // Every battle card of both sides, by its place in the shuffled draw pile, ends a battle
    // on the core (skipped or stepped) with the health, attack, sickness and silence it ended
    // with on the engine stepped frame by frame, and each side's draw pile, hand, field and
    // played cards hold the same cards in order.
    int differing = 0;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        std::vector<std::string> cards[2];
        for (int skipped = 0; skipped < 2; ++skipped) {
            const Zeph::CombatInfo info = world->Describe(seed);
            Zeph::CombatInstance battle(info, std::make_shared<Hexling::Core::Math::VuSystemRandomizer>(seed));
            battle.homeTeam()->ai = Zeph::CombatAI::Create(CombatReplay::SeededAI(seed, Zeph::PlayerTeam::HomeTeam));
            battle.awayTeam()->ai = Zeph::CombatAI::Create(CombatReplay::SeededAI(seed, Zeph::PlayerTeam::AwayTeam));
            battle.isBattleSkipped = skipped == 1;
            std::vector<Zeph::CombatCardPtr> pile;
            for (Zeph::PlayerInstance* side : {battle.homeTeam(), battle.awayTeam()})
                pile.insert(pile.end(), side->deckCards().begin(), side->deckCards().end());
            battle.RunToOutcome();
            EXPECT_TRUE(battle.runsOnCore());
            for (const auto& card : pile)
                cards[skipped].push_back(std::to_string(card->health()) + "/" + std::to_string(card->attack()) + " sick " +
                                         std::to_string(card->summoningSickness()) + (card->silenced() ? " silenced" : ""));
            const auto places = [&pile](const std::vector<Zeph::CombatCardPtr>& list) {
                std::string text;
                for (const auto& card : list)
                    text += " " + std::to_string(std::find(pile.begin(), pile.end(), card) - pile.begin());
                return text;
            };
            for (Zeph::PlayerInstance* side : {battle.homeTeam(), battle.awayTeam()})
                cards[skipped].push_back("deck" + places(side->deckCards()) + " hand" + places(side->handCards()) + " field" +
                                         places(side->fieldCards()) + " played" + places(side->allCardsPlayed()));
        }
        for (int skipped = 0; skipped < 2; ++skipped)
            if (!MatchesEngine("cards", seed, cards[skipped]) && ++differing <= 3)
                ADD_FAILURE() << "seed " << seed << (skipped ? " skipped" : " stepped") << ": the cards end otherwise";
    }
    EXPECT_EQ(differing, 0);
}

// An animation named after the event's action (so the action waits for its strike event),
// started with its delay on the scene clock.
class StrikeAnimation final : public Zeph::CombatAnimation {
public:
    StrikeAnimation(std::string name, float duration, float strike, int sequence)
        : m_name(std::move(name)), m_duration(duration), m_strike(strike), m_sequence(sequence) {}
    bool hasStarted() const override { return m_start >= 0 && Zeph::CombatClock::SceneTime() >= m_start; }
    bool hasFinished() const override { return m_start >= 0 && Zeph::CombatClock::SceneTime() > m_start + m_duration; }
    void Start(float delay) override { m_start = Zeph::CombatClock::SceneTime() + delay; }
    float AnimDuration() const override { return m_duration; }
    std::string AnimDurationExplanation() const override { return {}; }
    std::string DebugString() const override { return m_name; }
    int AnimSequenceIndex() const override { return m_sequence; }
    std::string AnimName() const override { return m_name; }
    float GetEventTime(const std::string&) const override { return m_strike; }

private:
    std::string m_name;
    float m_duration, m_strike;
    int m_sequence;
    float m_start = -1.0f;
};

// Attaches a pause to every event (and, with strikes, an animation its action waits for, in a
// second sequence), notes when an event came while the last one's animations still played,
// and records the frame, kind and targets of every event and the frame of every health change
// of a paragon.
class PausingObserver final : public Zeph::Debugging::CombatDebugTool {
public:
    PausingObserver(const int& frame, bool strikes) : m_frame(frame), m_strikes(strikes) {}
    void OnCombatEvent(Zeph::CombatEvent& event, Zeph::CombatInstance&) override {
        for (const auto& animation : last)
            if (!animation->hasFinished()) ++early;
        last.clear();
        ++events;
        lines.push_back(std::to_string(m_frame) + " " + Zeph::ToString(event.kind) + " " + std::to_string(event.targets.size()) +
                        (event.actionInfo ? " " + event.actionInfo->actionAnim : std::string(" -")));
        last.push_back(std::make_shared<Zeph::NullAnimation>(0.35f, 0));
        if (m_strikes && event.actionInfo && !event.actionInfo->actionAnim.empty())
            last.push_back(std::make_shared<StrikeAnimation>(event.actionInfo->actionAnim, 0.9f, 0.25f, 1));
        event.animationsDuringExecution.insert(event.animationsDuringExecution.end(), last.begin(), last.end());
    }
    void OnPhaseChanged(Zeph::CombatPhase phase, Zeph::CombatInstance& battle) override {
        lines.push_back(std::to_string(m_frame) + " phase " + std::to_string(int(phase)) + " paragons " +
                        std::to_string(battle.homeTeam()->paragon()->health()) + " " +
                        std::to_string(battle.awayTeam()->paragon()->health()));
    }
    std::vector<std::shared_ptr<Zeph::CombatAnimation>> last;
    std::vector<std::string> lines;
    int events = 0;
    int early = 0;

private:
    const int& m_frame;
    bool m_strikes;
};

TEST_F(RecordedBattlesTest, AWatchedBattleOnTheCoreShowsTheEnginesEventsAtTheEnginesFrames) {
    // With animations attached (pauses alone, or with an animation whose strike the action
    // waits for), a watched battle on the core shows the engine's events and phases in the same
    // frames, the actions taking effect at the same moments (the paragons' health at each
    // phase change), and no event while the last one's animations play.
    float sceneTime = 0.0f;
    Zeph::CombatClock::SetSceneTimeSource([&sceneTime] { return sceneTime; });
    int differing = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        const bool strikes = seed % 2 == 0;
        const Zeph::CombatInfo info = world->Describe(seed);
        Zeph::CombatInstance battle(info, std::make_shared<Hexling::Core::Math::VuSystemRandomizer>(seed));
        battle.homeTeam()->ai = Zeph::CombatAI::Create(CombatReplay::SeededAI(seed, Zeph::PlayerTeam::HomeTeam));
        battle.awayTeam()->ai = Zeph::CombatAI::Create(CombatReplay::SeededAI(seed, Zeph::PlayerTeam::AwayTeam));
        int frame = 0;
        PausingObserver observer(frame, strikes);
        observer.Attach(battle);
        for (; frame < 200000 && !Zeph::CombatInstance::IsOutcome(battle.phase()); ++frame) {
            sceneTime += 0.1f;
            battle.Update(0.1f);
        }
        EXPECT_TRUE(Zeph::CombatInstance::IsOutcome(battle.phase())) << "seed " << seed;
        EXPECT_EQ(observer.early, 0) << "seed " << seed;
        EXPECT_GT(observer.events, 0) << "seed " << seed;
        observer.Detach();
        EXPECT_TRUE(battle.runsOnCore());
        if (!MatchesEngine("frames", seed, observer.lines) && ++differing <= 3)
            ADD_FAILURE() << "seed " << seed << ": " << observer.lines.size() << " events and phases otherwise";
    }
    EXPECT_EQ(differing, 0);
    Zeph::CombatClock::SetSceneTimeSource(nullptr);
}

TEST_F(RecordedBattlesTest, RecordedBattlesAreDecidedBattlesWithAttacks) {
    // A guard on the recorded set itself: real battles with decisions on both sides.
    const auto recorded = RecordedBattles();
    int homeWins = 0, awayWins = 0, attacks = 0;
    for (const auto& b : recorded) {
        homeWins += b.outcome == static_cast<int>(Zeph::CombatPhase::HomeTeamWon);
        awayWins += b.outcome == static_cast<int>(Zeph::CombatPhase::AwayTeamWon);
        attacks += b.attacks > 0;
    }
    EXPECT_GT(homeWins, 100);
    EXPECT_GT(awayWins, 100);
    EXPECT_EQ(attacks, static_cast<int>(recorded.size()));
}

TEST_F(RecordedBattlesTest, IdentityTextDoesNotSteerTheBattle) {
    // Strong random identities instead of seeded ones: the same battles.
    const auto recorded = RecordedBattles();
    ASSERT_GE(recorded.size(), 50u);
    for (std::size_t i = 0; i < 50; ++i) {
        const BattleSummary watched = RunSeededBattle(*world, recorded[i].seed, ReplayWatch::Watched, ReplayIdentities::Strong);
        EXPECT_EQ(watched, recorded[i]) << watched.Line();
    }
}

}  // namespace
}  // namespace CombatTest
