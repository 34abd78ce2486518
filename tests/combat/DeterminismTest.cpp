// Whole battles between two 20-card decks of the shipped cards: the same seed and decks give
// the same event sequence and outcome every time, with a recording observer and with none.

#include <fstream>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <map>
#include <set>

#include "core/base/Guid.h"
#include "core/events/IEventListener.h"
#include "core/events/VuEvents.h"
#include "rules/stats/VuStatManager.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/combat/CombatTestSupport.h"

namespace CombatTest {
namespace {

// One battle reduced to values that outlive it. The defaulted equality compares each field, and
// calls compares element by element, so a single reordered or altered observer call makes two
// results unequal.
struct Result {
    CombatPhase outcome;
    int round;
    int homeHealth;
    int awayHealth;
    std::vector<std::string> calls;
    bool operator==(const Result&) const = default;
};

class DeterminismTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        SetTuning("startingHandSize", 3);
    }
    // The random source is set on Guid itself, not on the fixture, so it would stay in place for
    // later tests. Passing nullptr takes it out again.
    void TearDown() override {
        Hexling::Core::Guid::SetRandomSource(nullptr);
        CombatFixture::TearDown();
    }
    // An id the catalogue has no data for is skipped without an error, so the deck can come out
    // shorter than the list. Play therefore checks for 20 cards itself.
    std::shared_ptr<DeckInstance> Deck(PlayerTeam side, const std::vector<std::string>& ids) {
        auto deck = std::make_shared<DeckInstance>();
        for (const auto& id : ids)
            if (auto data = Catalogue().GetCardData(id)) deck->cards.push_back(std::make_shared<CardInstance>(data, side, 0));
        return deck;
    }
    // Builds and runs one battle to its outcome and returns a copy of what it left. Everything
    // random is rebuilt from the seed on each call, so no state carries over from an earlier one.
    // It uses EXPECT rather than ASSERT because a fatal assertion needs a function returning void.
    Result Play(std::uint64_t seed, bool observe, std::vector<float> animations = {}) {
        // Repeatable identities too, so recorded caster and target ids compare across runs.
        auto counter = std::make_shared<std::uint64_t>(seed * 1000003u);
        // Installed before the paragons and cards are made, so ids drawn while building them come
        // from it too. The lambda owns the counter through a shared_ptr: it stays installed after
        // Play returns, and copies of it advance one common state. Seed 2 starts the counter at
        // 2000006.
        Hexling::Core::Guid::SetRandomSource([counter](std::span<std::uint8_t, 16> bytes) {
            // Each byte advances the 64-bit state once, with unsigned overflow wrapping as
            // intended, and takes the top 8 bits. The low bits of such a generator repeat quickly;
            // the lowest merely alternates.
            for (auto& b : bytes) b = static_cast<std::uint8_t>((*counter = *counter * 6364136223846793005ULL + 1442695040888963407ULL) >> 56);
        });
        CombatInfo info;
        info.playerParagonInstance = MakeParagon(PlayerTeam::HomeTeam, 0);
        info.opponentParagonInstance = MakeParagon(PlayerTeam::AwayTeam, 1);
        info.playerDeck = Deck(PlayerTeam::HomeTeam, SampleIds({"kit", "pir"}, 20));
        info.opponentDeck = Deck(PlayerTeam::AwayTeam, SampleIds({"med", "str"}, 20));
        EXPECT_EQ(info.playerDeck->cards.size(), 20u);
        EXPECT_EQ(info.opponentDeck->cards.size(), 20u);
        battle = std::make_unique<CombatInstance>(info, std::make_shared<Hexling::Core::Math::VuSystemRandomizer>(seed));
        battle->homeTeam()->ai = std::make_shared<StandardAI>();
        battle->awayTeam()->ai = std::make_shared<StandardAI>();
        RecordingObserver& obs = NewObserver();
        obs.animationDurations = std::move(animations);
        // Without this registration the observer exists but hears nothing from the battle, so an
        // unobserved Result can't be compared through calls.
        if (observe) battle->RegisterCombatObserver(&obs);
        EXPECT_TRUE(Run([&] { return CombatInstance::IsOutcome(battle->phase()); }, 500000));
        // Copies the values out while the battle still exists, since the reset below destroys it.
        Result r{battle->phase(), battle->round(), battle->homeTeam()->paragon()->health(),
                 battle->awayTeam()->paragon()->health(), obs.calls};
        battle.reset();
        return r;
    }
};

TEST_F(DeterminismTest, SameSeedSameBattleWithAndWithoutObservers) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const Result first = Play(seed, true);
        const Result second = Play(seed, true);
        EXPECT_EQ(first, second);
        // Two empty logs would also compare equal; this shows there was a real sequence to
        // compare.
        EXPECT_GT(first.calls.size(), 50u);
        const Result unwatched = Play(seed, false);
        // Compared field by field rather than as whole Results, because the unwatched run has no
        // matching call log.
        EXPECT_EQ(unwatched.outcome, first.outcome);
        EXPECT_EQ(unwatched.round, first.round);
        EXPECT_EQ(unwatched.homeHealth, first.homeHealth);
        EXPECT_EQ(unwatched.awayHealth, first.awayHealth);
        EXPECT_TRUE(CombatInstance::IsOutcome(first.outcome));
    }
}

TEST_F(DeterminismTest, AnimatedBattleReachesTheSameOutcome) {
    const Result plain = Play(11, false);
    // Same seed as the plain run, but the observer now reports animation durations, so the battle
    // has to get through them without changing its outcome or round count.
    const Result animated = Play(11, true, {0.3f, 0.2f});
    EXPECT_EQ(animated.outcome, plain.outcome);
    EXPECT_EQ(animated.round, plain.round);
}

TEST_F(DeterminismTest, DifferentSeedsGiveDifferentBattles) {
    const Result a = Play(21, true);
    const Result b = Play(22, true);
    EXPECT_NE(a.calls, b.calls);
}


// What a battle records is the same watched or computed: its outcome, counts and what its end
// settles on (the opponent's fallen cards, the player's cards per team), and every statistic it
// raises, though the watched one stops showing at the strike that fells a paragon.
struct Record {
    CombatPhase outcome;
    int round, homeHealth, awayHealth;
    std::uint64_t events, attacks;
    int opponentCardsLost;
    std::vector<std::pair<CardTeam, int>> teamCardsPlayed;
    std::map<std::string, double> stats;
    bool operator==(const Record&) const = default;
};

// Collects the name of each statistic announced as changed during its lifetime. The set drops
// repeats, so a statistic raised many times is looked up once.
class RecordedStats : public Hexling::Core::IEventListener {
public:
    RecordedStats() {
        Hexling::Core::VuEvents::RegisterEventListener(
            Pemble::Core::VuStatManager::STAT_CHANGED_EVENT, *this,
            Hexling::Core::EventWithMessage([this](Hexling::Core::EventParamsInfo e) { names.insert(e.GetParameter<std::string>(0, "")); }));
    }
    // The registered callback captures this, so it must be removed before the object goes away.
    ~RecordedStats() override { Hexling::Core::VuEvents::RemoveListener(*this); }
    std::set<std::string> names;
};

TEST_F(DeterminismTest, AWatchedBattleRecordsWhatTheComputedOneDoes) {
    TestSupport::EngineEnvironment engine;  // the stat manager saves through the engine
    std::size_t shown = 0;  // the events the last watched battle showed
    // Runs one battle in a statistics session of its own. The listener is created after the
    // session begins and before the battle, so it hears changes made while the battle is built as
    // well as while it runs. Unlike Play it sets no Guid source, and Record keeps no call log to
    // compare.
    const auto play = [&](std::uint64_t seed, bool watched) {
        auto stats = Pemble::Core::VuStatManager::GetOrConstruct();
        stats->BeginSession("Battle", false);
        RecordedStats changed;
        CombatInfo info;
        info.playerParagonInstance = MakeParagon(PlayerTeam::HomeTeam, 0);
        info.opponentParagonInstance = MakeParagon(PlayerTeam::AwayTeam, 1);
        info.playerDeck = Deck(PlayerTeam::HomeTeam, SampleIds({"kit", "pir", "fan"}, 20));
        info.opponentDeck = Deck(PlayerTeam::AwayTeam, SampleIds({"med", "str", "drg"}, 20));
        battle = std::make_unique<CombatInstance>(info, std::make_shared<Hexling::Core::Math::VuSystemRandomizer>(seed));
        battle->homeTeam()->ai = std::make_shared<StandardAI>();
        battle->awayTeam()->ai = std::make_shared<StandardAI>();
        RecordingObserver& obs = NewObserver();
        obs.animationDurations = {0.05f};
        if (watched) battle->RegisterCombatObserver(&obs);
        EXPECT_TRUE(Run([&] { return CombatInstance::IsOutcome(battle->phase()); }, 500000));
        const auto* away = battle->awayTeam();
        // The opponent's lost cards are those played minus those still on the field: 9 played with
        // 4 standing gives 5. The sizes are cast to int first, so the subtraction is signed and
        // can't wrap.
        Record r{battle->phase(), battle->round(), battle->homeTeam()->paragon()->health(), battle->awayTeam()->paragon()->health(),
                 battle->eventsRun(), battle->attacksRun(),
                 static_cast<int>(away->allCardsPlayed().size()) - static_cast<int>(away->fieldCards().size()),
                 battle->homeTeam()->teamCardsPlayed(), {}};
        // Final values are read by name after the battle ends, and before Dispose is called on the
        // manager.
        for (const auto& name : changed.names) r.stats[name] = stats->GetStat("Battle", name, 0.0);
        shown = static_cast<std::size_t>(std::count_if(obs.calls.begin(), obs.calls.end(), [](const std::string& c) { return c.starts_with("event "); }));
        battle.reset();
        stats->Dispose();
        return r;
    };
    int felledMidPhase = 0;  // battles whose last shown strike left events of its phase to run
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        const Record watched = play(seed, true);
        // The computed run below overwrites shown, so the watched count has to be saved first.
        const std::size_t watchedShown = shown;
        const Record computed = play(seed, false);
        ASSERT_TRUE(CombatInstance::IsOutcome(computed.outcome));
        EXPECT_FALSE(computed.stats.empty());
        EXPECT_EQ(watched.outcome, computed.outcome);
        EXPECT_EQ(watched.events, computed.events);
        EXPECT_EQ(watched.attacks, computed.attacks);
        EXPECT_EQ(watched.opponentCardsLost, computed.opponentCardsLost);
        EXPECT_EQ(watched.stats, computed.stats);
        // Also covers what the checks above leave out: round, both healths and the cards played
        // per team. Those separate checks make it plain which value differs.
        EXPECT_TRUE(watched == computed);
        // Counts a battle that ran more events than it showed: 40 shown of 43 run adds 1, while 43
        // of 43 adds nothing.
        felledMidPhase += watchedShown < watched.events ? 1 : 0;
    }
    // Keeps the comparison meaningful: if every battle had shown all its events, the seeds would
    // agree without ever testing the case where showing stops early.
    EXPECT_GT(felledMidPhase, 0) << "no battle ended with a fallen paragon's phase left to run";
}

}  // namespace
}  // namespace CombatTest
