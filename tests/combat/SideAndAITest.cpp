// Battle sides (the shuffle keeps the cards, the experience curve read once), the three AIs.

#include <set>

#include <gmock/gmock.h>

#include "core/events/VuEvents.h"
#include "tests/combat/CombatTestSupport.h"

namespace CombatTest {
namespace {

class SideTest : public CombatFixture {
protected:
    // A shipped paragon and its team whose level follows the experience curve the most: its level
    // under the flat curve (high) and under the steep one (low), the steep one left installed.
    struct CurveTeam {
        // The callers unpack this struct with a structured binding, which goes by member order
        // alone. Swapping high and low would still compile, since both are int, and would turn the
        // expectations around.
        std::shared_ptr<ParagonInstance> paragon;
        CardTeam team = CardTeam::None;
        int high = 0;
        int low = 0;
    };
    // Call this while no battle is alive: a running battle holds the curve of its own start, so
    // neither SetTuning here would show in GetTeamLevel. One paragon is asked under both curves,
    // which leaves the curve as the only difference between high and low.
    CurveTeam TeamFollowingTheCurve(const nlohmann::json& flat, const nlohmann::json& steep) {
        SetTuning("proficiencyExperience", flat);
        CurveTeam found;
        found.paragon = std::make_shared<ParagonInstance>(PlayerTeam::HomeTeam, Catalogue().GetAllPlayerParagonData().at(0), 10, 0);
        // The strict comparison keeps the first team among equals. If no team rises above level 0,
        // the team stays None and high stays 0, which is why the callers assert low < high before
        // they rely on the result.
        for (int t = 1; t <= 25; ++t)
            if (const int level = found.paragon->GetTeamLevel(static_cast<CardTeam>(t)); level > found.high) {
                found.high = level;
                found.team = static_cast<CardTeam>(t);
            }
        SetTuning("proficiencyExperience", steep);
        found.low = found.paragon->GetTeamLevel(found.team);
        return found;
    }
};

TEST_F(SideTest, ShuffleKeepsTheSameCards) {
    std::vector<std::shared_ptr<CardData>> defs;
    for (int i = 0; i < 20; ++i) defs.push_back(MakeCard("c" + std::to_string(i) + "-1", CardTeam::KIT, 5, 1));
    // The sizes take in the empty deck and the single card, where there is nothing to swap, then
    // small odd and even decks and the whole list of 20.
    for (int n : {0, 1, 2, 3, 4, 7, 20}) {
        SCOPED_TRACE(n);
        CombatInfo info;
        info.playerParagonInstance = MakeParagon(PlayerTeam::HomeTeam);
        info.opponentParagonInstance = MakeParagon(PlayerTeam::AwayTeam);
        info.playerDeck = MakeDeck(PlayerTeam::HomeTeam, std::vector<std::shared_ptr<CardData>>(defs.begin(), defs.begin() + n), false);
        info.opponentDeck = MakeDeck(PlayerTeam::AwayTeam, {});
        // The new battle is built before the assignment destroys the one from the previous size,
        // so for a moment two exist. The seed n + 1 gives each size its own repeatable shuffle.
        battle = std::make_unique<CombatInstance>(info, std::make_shared<Hexling::Core::Math::VuSystemRandomizer>(n + 1));
        // A multiset ignores the order, which the shuffle may change, but still counts copies, so
        // a card that is lost or doubled shows up. The cards are read before the first Update,
        // while all of them are expected to be in the deck.
        std::multiset<std::string> ids;
        for (const auto& c : battle->homeTeam()->deckCards()) ids.insert(c->data()->id);
        std::multiset<std::string> expected;
        for (int i = 0; i < n; ++i) expected.insert(defs[static_cast<std::size_t>(i)]->id);
        EXPECT_EQ(ids, expected);
    }
}

// --- AIs ------------------------------------------------------------------------------------

class AITest : public CombatFixture {
protected:
    // Each entry gets an instance of its own, so passing one definition twice gives two distinct
    // cards that differ by pointer only.
    CombatCardList Hand(const std::vector<std::shared_ptr<CardData>>& defs) {
        CombatCardList hand;
        for (const auto& d : defs) {
            hand.push_back(std::make_shared<CombatCardInstance>(d, PlayerTeam::AwayTeam, 0));
        }
        return hand;
    }
};

TEST_F(AITest, EveryAIPlaysTheOnlyCard) {
    auto hand = Hand({MakeCard("c1-1", CardTeam::KIT, 5, 1)});
    for (AIType type : {AIType::Standard, AIType::Iterative, AIType::Random})
        EXPECT_EQ(CombatAI::Create(type)->PlayCard(hand, {}, {}), hand[0]);
}

TEST_F(AITest, StandardAIPassesTiesToTheNextCriterion) {
    // The third card has the fewest skills and is still expected to win with 8 + 1 = 9. A tie
    // passes the whole hand on to the next criterion; if only the two tied cards went on, the
    // second would win with 5 + 2 = 7.
    auto hand = Hand({MakeCard("c1-1", CardTeam::KIT, 4, 1, 0, {Skill(Skills::Scratch), Skill(Skills::Heal)}),
                      MakeCard("c2-1", CardTeam::KIT, 5, 2, 0, {Skill(Skills::Scratch), Skill(Skills::Heal)}),
                      MakeCard("c3-1", CardTeam::KIT, 8, 1, 0, {Skill(Skills::Scratch)})});
    // Skill counts 2, 2, 1 tie on the largest; health plus attack 5, 7, 9 over the whole hand.
    EXPECT_EQ(StandardAI().PlayCard(hand, {}, {}), hand[2]);
    // Ties on the first four criteria; attack decides.
    auto attackDecides = Hand({MakeCard("d1-1", CardTeam::KIT, 6, 2), MakeCard("d2-1", CardTeam::KIT, 6, 2)});
    // The sums are made equal on purpose, 5 + 3 and 6 + 2 both being 8, and neither card has a
    // skill, so skill count and health plus attack cannot separate them.
    attackDecides[1]->setHealth(5);
    attackDecides[1]->setAttack(3);
    attackDecides[0]->setHealth(6);
    attackDecides[0]->setAttack(2);
    EXPECT_EQ(StandardAI().PlayCard(attackDecides, {}, {}), attackDecides[0]);  // health decides first: 6 > 5
}

TEST_F(AITest, StandardAIPicksAtRandomBetweenIdenticalCards) {
    auto def = MakeCard("c1-1", CardTeam::KIT, 5, 1);
    auto hand = Hand({def, def});
    // The AI holds only a pointer to the randomizer, so the randomizer is declared first and
    // outlives it. The fixed seed makes the 30 picks the same on each run.
    Hexling::Core::Math::VuSystemRandomizer random(3);
    StandardAI ai;
    ai.randomizer = &random;
    // Both cards share one definition and one id, so the picks are told apart by instance address.
    // A size of 2 means that each card was chosen at least once.
    std::set<CombatCardInstance*> picked;
    for (int i = 0; i < 30; ++i) picked.insert(ai.PlayCard(hand, {}, {}).get());
    EXPECT_EQ(picked.size(), 2u);
}

TEST_F(AITest, IterativePlaysTheOldestAndRandomStaysInHand) {
    auto hand = Hand({MakeCard("c1-1", CardTeam::KIT, 5, 1), MakeCard("c2-1", CardTeam::KIT, 5, 1), MakeCard("c3-1", CardTeam::KIT, 5, 1)});
    // The oldest card is the one at the front of the hand; the three cards have equal values, so
    // position alone can decide.
    EXPECT_EQ(IterativeHandAI().PlayCard(hand, {}, {}), hand[0]);
    Hexling::Core::Math::VuSystemRandomizer random(5);
    RandomHandAI ai;
    ai.randomizer = &random;
    std::set<CombatCardInstance*> picked;
    for (int i = 0; i < 40; ++i) picked.insert(ai.PlayCard(hand, {}, {}).get());
    // All three cards have to turn up within the 40 picks. A null or a card from elsewhere would
    // be one more pointer in the set and push its size past 3.
    EXPECT_EQ(picked.size(), 3u);
}

TEST_F(SideTest, BattleReadsTheExperienceCurveOnceAtItsStart) {
    const auto [paragon, team, high, low] =
        TeamFollowingTheCurve(nlohmann::json::parse("[0,0,0,0,0,0,0,0]"), nlohmann::json::parse("[100,200,300,400,500,600,700,800]"));
    ASSERT_LT(low, high) << "the shipped paragon has no team whose level follows the curve";

    // The helper has left the steep curve installed, and this battle has to be built before the
    // next SetTuning replaces it.
    MakeBattle({MakeCard("c1-1", CardTeam::KIT, 5, 1)}, {MakeCard("d1-1", CardTeam::KIT, 5, 1)});
    SetTuning("proficiencyExperience", nlohmann::json::parse("[0,0,0,0,0,0,0,0]"));
    // The table is flat by now, yet the level is still the steep one. This paragon is not handed
    // to the battle, so the curve held by the battle also governs paragons outside it.
    EXPECT_EQ(paragon->GetTeamLevel(team), low);
    // Ending the battle lets go of its curve, and the same call then follows the flat table again.
    battle.reset();
    EXPECT_EQ(paragon->GetTeamLevel(team), high);
}

TEST_F(SideTest, EveryBattleReadsTheCurveTheTableHoldsWhenItIsBuilt) {
    const auto flat = nlohmann::json::parse("[0,0,0,0,0,0,0,0]");
    const auto steep = nlohmann::json::parse("[100,200,300,400,500,600,700,800]");
    const auto [paragon, team, high, low] = TeamFollowingTheCurve(flat, steep);
    ASSERT_LT(low, high) << "the shipped paragon has no team whose level follows the curve";

    // Battle after battle, each under the curve of its own start, whatever the table held for
    // the one before and whatever it holds while the battle lasts.
    const struct {
        // Both pointers refer to the local flat and steep documents above; level is what the
        // paragon must report while the battle lasts.
        const nlohmann::json* atStart;
        const nlohmann::json* during;
        int level;
    } battles[] = {{&steep, &flat, low}, {&steep, &flat, low}, {&flat, &steep, high}, {&flat, &steep, high}, {&steep, &steep, low}};
    // In battle 2, for example, the table is flat at the start and steep during the fight: the
    // level is high while it lasts and low after the reset. A curve left over from battle 1, which
    // began steep, would give low too early.
    for (std::size_t i = 0; i < std::size(battles); ++i) {
        SetTuning("proficiencyExperience", *battles[i].atStart);
        MakeBattle({MakeCard("c1-1", CardTeam::KIT, 5, 1)}, {MakeCard("d1-1", CardTeam::KIT, 5, 1)});
        SetTuning("proficiencyExperience", *battles[i].during);
        EXPECT_EQ(paragon->GetTeamLevel(team), battles[i].level) << "battle " << i;
        battle.reset();
        // With no battle alive the table itself counts, so the expectation comes from the during
        // curve, compared by its JSON value.
        EXPECT_EQ(paragon->GetTeamLevel(team), *battles[i].during == flat ? high : low) << "after battle " << i;
    }
}

}  // namespace
}  // namespace CombatTest
