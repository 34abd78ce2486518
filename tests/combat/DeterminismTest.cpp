// Whole battles between two 20-card decks of the shipped cards: the same seed and decks give
// the same event sequence and outcome every time, with a recording observer and with none.

#include <fstream>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "core/base/Guid.h"
#include "tests/combat/CombatTestSupport.h"

namespace CombatTest {
namespace {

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
    void TearDown() override {
        Hexling::Core::Guid::SetRandomSource(nullptr);
        CombatFixture::TearDown();
    }
    std::shared_ptr<DeckInstance> Deck(PlayerTeam side, const std::vector<std::string>& ids) {
        auto deck = std::make_shared<DeckInstance>();
        for (const auto& id : ids)
            if (auto data = Catalogue().GetCardData(id)) deck->cards.push_back(std::make_shared<CardInstance>(data, side, 0));
        return deck;
    }
    Result Play(std::uint64_t seed, bool observe, std::vector<float> animations = {}) {
        // Repeatable identities too, so recorded caster and target ids compare across runs.
        auto counter = std::make_shared<std::uint64_t>(seed * 1000003u);
        Hexling::Core::Guid::SetRandomSource([counter](std::span<std::uint8_t, 16> bytes) {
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
        if (observe) battle->RegisterCombatObserver(&obs);
        EXPECT_TRUE(Run([&] { return CombatInstance::IsOutcome(battle->phase()); }, 500000));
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
        EXPECT_GT(first.calls.size(), 50u);
        const Result unwatched = Play(seed, false);
        EXPECT_EQ(unwatched.outcome, first.outcome);
        EXPECT_EQ(unwatched.round, first.round);
        EXPECT_EQ(unwatched.homeHealth, first.homeHealth);
        EXPECT_EQ(unwatched.awayHealth, first.awayHealth);
        EXPECT_TRUE(CombatInstance::IsOutcome(first.outcome));
    }
}

TEST_F(DeterminismTest, AnimatedBattleReachesTheSameOutcome) {
    const Result plain = Play(11, false);
    const Result animated = Play(11, true, {0.3f, 0.2f});
    EXPECT_EQ(animated.outcome, plain.outcome);
    EXPECT_EQ(animated.round, plain.round);
}

TEST_F(DeterminismTest, DifferentSeedsGiveDifferentBattles) {
    const Result a = Play(21, true);
    const Result b = Play(22, true);
    EXPECT_NE(a.calls, b.calls);
}

}  // namespace
}  // namespace CombatTest
