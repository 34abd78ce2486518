// The battle core's phase machine: the first side, dealing, one turn's notifications in
// order, an empty hand, the outcome checks (both paragons down, a side with nothing left),
// ties by no change and by stalemate, a paragon hit every turn, and the rounds limit.

#include <functional>

#include <gtest/gtest.h>

#include "tests/combat/BattleCoreFixture.h"

namespace CombatTest {
namespace {

using Zeph::BattleCore::Ref;

// Every notification as one line.
class RecordingSink final : public Zeph::BattleCore::IBattleSink {
public:
    using Battle = Zeph::BattleCore::Battle;
    // Lines are built from enum names, so a test states an expected call as text, such as "phase
    // PlayerDraw" or "turn HomeTeam 1".
    void OnPhaseChanged(CombatPhase phase, const Battle&) override { calls.push_back("phase " + std::string(EnumName(phase))); }
    void OnTurnChanged(PlayerTeam turn, int round, const Battle&) override {
        calls.push_back("turn " + std::string(EnumName(turn)) + " " + std::to_string(round));
    }
    void OnEvent(const Zeph::BattleCore::EventRecord& e, const Battle&) override { calls.push_back("event " + std::string(ToString(e.kind))); }
    void OnDrewCard(PlayerTeam team, Ref card, const Battle& b) override {
        // The card is named by its data's id, so tests can tell cards apart without knowing their
        // refs.
        calls.push_back("drew " + std::string(EnumName(team)) + " " + b.card(card).def->data->id);
    }
    void OnPlayedCard(PlayerTeam team, Ref card, const Battle& b) override {
        calls.push_back("played " + std::string(EnumName(team)) + " " + b.card(card).def->data->id);
    }
    void OnFinished(const Battle&) override { calls.push_back("finished"); }
    // Calls in the order the core made them; tests compare the whole list or just its last entry.
    std::vector<std::string> calls;
    bool Has(const std::string& line) const { return std::find(calls.begin(), calls.end(), line) != calls.end(); }
    int Count(const std::string& head) const {
        int n = 0;
        // rfind from position 0 can only match at the start, so this counts lines beginning with
        // head: "drew HomeTeam" counts each home draw whatever the card.
        for (const auto& c : calls) n += c.rfind(head, 0) == 0;
        return n;
    }
};

// Drives the core by hand, one phase at a time, so a test can stop between phases, or enter one
// directly through access->SetPhase before stepping.
class CorePhaseTest : public BattleCoreFixture<RecordingSink> {
protected:
    // Health 10 and attack 0: such cards can face each other forever without changing anything.
    static std::shared_ptr<CardData> Harmless(const std::string& id) { return MakeCard(id, CardTeam::KIT, 10, 0); }
    void Battle(const std::vector<std::shared_ptr<CardData>>& home, const std::vector<std::shared_ptr<CardData>>& away,
                std::optional<PlayerTeam> first = PlayerTeam::HomeTeam, std::uint64_t seed = 7, AIType ai = AIType::Iterative) {
        StartCore(home, away, {.seed = seed, .first = first, .ai = ai});
    }
    // One step of the phase machine, as RunToOutcome takes it.
    void Step() {
        // Side indexes follow the fixture's convention: 0 is home, 1 is away.
        const int current = core->turn() == PlayerTeam::AwayTeam ? 1 : 0;
        switch (core->phase()) {
            case CombatPhase::Setup: core->StepSetup(); break;
            case CombatPhase::PlayerDraw: core->StepPlayerDraw(); break;
            case CombatPhase::WaitingForCard:
                // ChooseCard is asked only when the hand holds a card; an empty hand skips the
                // play instead.
                if (core->side(current).hand.empty())
                    core->SkipCardPlay();
                else
                    core->PlayCard(current, core->ChooseCard(current));
                break;
            case CombatPhase::WaitingForCardToLand: core->BeginLanding(); break;
            case CombatPhase::BeforeCombat:
            case CombatPhase::Combat:
                core->BeginPhaseStream();
                // Each event is counted, validated and performed, and its follow-ups run dry,
                // before the next one is asked for. Validation comes right before performing
                // because an earlier event may have killed a target this one was aimed at.
                while (core->NextPhaseEvent()) {
                    core->CountEvent();
                    core->ValidateEvent();
                    core->PerformEvent();
                    while (core->PerformFollowUp()) {
                    }
                }
                core->FinishPhaseStream();
                break;
            case CombatPhase::AfterCombat:
                // A true result means the battle has ended and its outcome phase is set, so
                // neither damage over time nor the turn change may run after it.
                if (!core->CheckOutcome()) {
                    core->DamageOverTime();
                    core->EndTurn();
                }
                break;
            case CombatPhase::RoundCleanup: core->StepRoundCleanup(); break;
            // Phases not listed, the outcomes among them, are left alone: stepping a finished
            // battle does nothing.
            default: break;
        }
    }
    bool StepUntil(const std::function<bool()>& done, int limit = 100000) {
        // The condition is tested before each step, so one that already holds takes no step; the
        // limit keeps a condition that never comes true from hanging the test.
        for (int i = 0; i < limit && !done(); ++i) Step();
        return done();
    }
};

TEST_F(CorePhaseTest, FirstSideIsDrawnWhenNotGivenAndFixedWhenGiven) {
    int homeFirst = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        Battle({}, {}, std::nullopt, seed);
        if (core->turn() == PlayerTeam::HomeTeam) ++homeFirst;
    }
    // An even draw gives about 20 of 40; 6 to 34 pass, which catches a side that is nearly always
    // chosen without demanding a close split.
    EXPECT_GT(homeFirst, 5);
    EXPECT_LT(homeFirst, 35);
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        Battle({}, {}, PlayerTeam::AwayTeam, seed);
        EXPECT_EQ(core->turn(), PlayerTeam::AwayTeam);
    }
}

TEST_F(CorePhaseTest, DealingDrawsPairs) {
    // Two cards each make four draws, alternating from the side that moves first; h3-1 must stay
    // in the deck.
    SetTuning("startingHandSize", 2);
    Battle({Harmless("h1-1"), Harmless("h2-1"), Harmless("h3-1")}, {Harmless("a1-1"), Harmless("a2-1")}, PlayerTeam::AwayTeam);
    Step();
    const std::vector<std::string> expected = {"drew AwayTeam a1-1", "drew HomeTeam h1-1", "drew AwayTeam a2-1", "drew HomeTeam h2-1",
                                               "phase PlayerDraw",   "turn AwayTeam 1"};
    EXPECT_EQ(sink.calls, expected);
    EXPECT_EQ(core->round(), 1);
}

TEST_F(CorePhaseTest, OneTurnTellsTheSinkInOrder) {
    Battle({MakeCard("h1-1", CardTeam::KIT, 10, 2, 1)}, {Harmless("a1-1")});
    // Stops on the away side's draw phase before that draw is made, so the list ends with its turn
    // notice. The round is still 1 there, as both sides move within one round.
    ASSERT_TRUE(StepUntil([&] { return core->phase() == CombatPhase::PlayerDraw && core->turn() == PlayerTeam::AwayTeam; }));
    const std::vector<std::string> expected = {
        "phase PlayerDraw", "turn HomeTeam 1", "drew HomeTeam h1-1", "phase WaitingForCard", "played HomeTeam h1-1",
        "phase WaitingForCardToLand", "phase BeforeCombat", "phase Combat",
        // the new card is summoning sick: no attack event
        "phase AfterCombat", "phase RoundCleanup", "phase PlayerDraw", "turn AwayTeam 1"};
    EXPECT_EQ(sink.calls, expected);
}

TEST_F(CorePhaseTest, EmptyHandGoesStraightToBeforeCombatAndFieldStillActs) {
    Battle({MakeCard("h1-1", CardTeam::KIT, 10, 3)}, {});
    // The only card goes straight to the field, leaving hand and deck empty, and no card opposes
    // it, so its attack of 3 reaches the paragon.
    access->Place(0);
    access->SetPhase(CombatPhase::WaitingForCard);
    const int before = core->paragonHealth(PlayerTeam::AwayTeam);
    ASSERT_TRUE(StepUntil([&] { return core->phase() == CombatPhase::AfterCombat; }));
    EXPECT_TRUE(sink.Has("phase BeforeCombat"));
    EXPECT_EQ(core->paragonHealth(PlayerTeam::AwayTeam), before - 3);
}

TEST_F(CorePhaseTest, BothParagonsDownIsATie) {
    Battle({Harmless("h1-1")}, {Harmless("a1-1")});
    // Both are brought to 0 before the outcome check runs, and each side still has a card, so the
    // tie can only come from the paragons.
    access->SetParagonHealth(0, 0);
    access->SetParagonHealth(1, 0);
    access->SetPhase(CombatPhase::AfterCombat);
    Step();
    EXPECT_EQ(core->phase(), CombatPhase::GameTied);
    EXPECT_EQ(sink.calls.back(), "finished");
}

TEST_F(CorePhaseTest, SideWithNothingLeftIsBeaten) {
    // Home has no card in deck, hand or field, while away's card, though still undrawn, counts as
    // something left.
    Battle({}, {Harmless("a1-1")});
    access->SetPhase(CombatPhase::AfterCombat);
    Step();
    EXPECT_EQ(core->phase(), CombatPhase::AwayTeamWon);
}

TEST_F(CorePhaseTest, NoChangeTurnsEndInATieWithoutFinishedCall) {
    Battle({Harmless("h1-1")}, {Harmless("a1-1")});
    // Two cards without attack change nothing turn after turn, so the tie comes within a few
    // rounds, far short of the rounds limit.
    EXPECT_EQ(core->RunToOutcome(), CombatPhase::GameTied);
    EXPECT_FALSE(sink.Has("finished"));
    EXPECT_LT(core->round(), 10);
}

TEST_F(CorePhaseTest, HittingTheParagonEveryTurnIsNotATie) {
    // Lane 0 is a standoff of harmless cards; the home card in lane 1 hits the away paragon
    // every home turn, so the fields never change while the paragon's health does.
    Battle({Harmless("h1-1"), MakeCard("h2-1", CardTeam::KIT, 10, 1)}, {Harmless("a1-1")});
    EXPECT_EQ(core->RunToOutcome(), CombatPhase::HomeTeamWon);
    EXPECT_EQ(core->paragonHealth(PlayerTeam::AwayTeam), 0);
}

TEST_F(CorePhaseTest, StalemateWithNoCardsAnywhere) {
    Battle({}, {});
    // Entered before combat rather than after it: with both sides empty, the event phase itself
    // ends the battle, and unlike the no-change tie it tells the sink.
    access->SetPhase(CombatPhase::BeforeCombat);
    Step();
    EXPECT_EQ(core->phase(), CombatPhase::GameTied);
    EXPECT_EQ(sink.calls.back(), "finished");
}

TEST_F(CorePhaseTest, RoundsLimitEndsAsNoContestWithoutFinishedCall) {
    // Puts the no-change tie out of reach; as no card here can hurt a paragon, only the rounds
    // limit, met at round 256, can end the battle.
    SetTuning("maxTimesCombatHasNoChange", 1000000);
    Battle({Harmless("h1-1"), Harmless("h2-1")}, {Harmless("a1-1")});
    EXPECT_EQ(core->RunToOutcome(), CombatPhase::NoContest);
    EXPECT_EQ(core->round(), 256);
    EXPECT_FALSE(sink.Has("finished"));
}

}  // namespace
}  // namespace CombatTest
