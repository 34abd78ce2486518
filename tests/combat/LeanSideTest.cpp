// Battle sides in the lean battle core (deck order, shuffling, drawing, playing, uniqueness,
// random picks, dead-card removal), the three AIs' choices and the paragon's team skills.

#include <set>

#include <gtest/gtest.h>

#include "tests/combat/LeanCoreFixture.h"

namespace CombatTest {
namespace {

using Zeph::BattleCore::kNoRef;
using Zeph::BattleCore::Ref;

// Counts the team-skill events and their levels.
class TeamSkillSink final : public QuietSink {
public:
    // Events of other kinds are dropped, so the size of the list is the number of team skills
    // fired so far, in order.
    void OnEvent(const Zeph::BattleCore::EventRecord& e, const Battle&) override {
        if (e.kind == CombatEvent::Kind::TeamSkill) levels.push_back(e.teamSkillLevel);
    }
    std::vector<int> levels;
};

class LeanSideTest : public LeanCoreFixture<TeamSkillSink> {
protected:
    // Starts a new battle each time, so a test may call it in a loop. The fixed deck order is the
    // default because most tests rely on knowing which card is drawn next.
    void Battle(const std::vector<std::shared_ptr<CardData>>& home, const std::vector<std::shared_ptr<CardData>>& away,
                bool fixedOrder = true, std::uint64_t seed = 7) {
        StartLean(home, away, {.fixedOrder = fixedOrder, .seed = seed});
    }
    // Gives the card's state as the battle holds it now, so a check after a change sees the
    // change.
    const Zeph::BattleCore::CardState& C(Ref r) const { return lean->card(r); }
    // The id comes from the card's definition: two copies of a card share it but have different
    // Refs.
    const std::string& Id(Ref r) const { return C(r).def->data->id; }
};

TEST_F(LeanSideTest, FixedOrderDeckDrawsInDeckOrder) {
    Battle({MakeCard("c1-1", CardTeam::KIT, 5, 1), MakeCard("c2-1", CardTeam::KIT, 5, 1), MakeCard("c3-1", CardTeam::KIT, 5, 1)}, {});
    EXPECT_EQ(Id(access->Draw(0)), "c1-1");
    EXPECT_EQ(Id(access->Draw(0)), "c2-1");
    EXPECT_EQ(Id(access->Draw(0)), "c3-1");
    // Drawing from an empty deck gives kNoRef and leaves the hand at three cards.
    EXPECT_EQ(access->Draw(0), kNoRef);
    EXPECT_EQ(lean->side(0).hand.count, 3);
}

TEST_F(LeanSideTest, ShuffleKeepsTheSameCards) {
    std::vector<std::shared_ptr<CardData>> defs;
    for (int i = 0; i < 20; ++i) defs.push_back(MakeCard("c" + std::to_string(i) + "-1", CardTeam::KIT, 5, 1));
    // Includes the sizes where a shuffle has nothing to swap, 0 and 1.
    for (int n : {0, 1, 2, 3, 4, 7, 20}) {
        SCOPED_TRACE(n);
        Battle(std::vector<std::shared_ptr<CardData>>(defs.begin(), defs.begin() + n), {}, false, static_cast<std::uint64_t>(n + 1));
        // A multiset ignores order but counts copies, so a card lost or doubled by the shuffle
        // shows up, whatever order the seed gives.
        std::multiset<std::string> ids, expected;
        const auto& deck = lean->side(0).deck;
        for (int i = 0; i < deck.count; ++i) ids.insert(Id(deck[i]));
        for (int i = 0; i < n; ++i) expected.insert(defs[static_cast<std::size_t>(i)]->id);
        EXPECT_EQ(ids, expected);
    }
}

TEST_F(LeanSideTest, UniqueCardsCountOncePerBase) {
    auto base = MakeCard("kit01", CardTeam::KIT, 5, 1);
    Battle({base, base, MakeCard("kit01-2", CardTeam::KIT, 5, 1), MakeCard("neu01", CardTeam::None, 5, 1)}, {});
    for (int i = 0; i < 4; ++i) access->Place(0);
    // The count may be absent, so it is tested before it is read.
    ASSERT_TRUE(lean->side(0).UniqueCount(CardTeam::KIT));
    // Two copies of kit01 and one kit01-2 share a base and count as one. With neu01 that makes two
    // bases among four cards played.
    EXPECT_EQ(*lean->side(0).UniqueCount(CardTeam::KIT), 1);
    EXPECT_EQ(*lean->side(0).UniqueCount(CardTeam::None), 1);
    EXPECT_EQ(lean->side(0).playedBaseCount, 2);
    EXPECT_EQ(lean->side(0).allPlayed.count, 4);
}

TEST_F(LeanSideTest, PlayingACardNotInHandOrOutOfTurnIsRefused) {
    Battle({MakeCard("c1-1", CardTeam::KIT, 5, 1)}, {MakeCard("a1-1", CardTeam::Strays, 5, 1)});
    // Names a real card of the right side, so the refusal comes from its not being in the hand.
    EXPECT_FALSE(access->PlayFromHand(0, lean->side(0).deck[0]));  // still in the deck
    EXPECT_TRUE(lean->side(0).field.empty());
    const Ref away = access->Draw(1);
    EXPECT_FALSE(lean->PlayCard(1, away));  // the home side moves, and it is not the time to play
    EXPECT_TRUE(lean->side(1).field.empty());
}

TEST_F(LeanSideTest, RandomFieldPickSkipsHiddenAndDeadCards) {
    Battle({MakeCard("c1-1", CardTeam::KIT, 5, 1), MakeCard("c2-1", CardTeam::KIT, 5, 1), MakeCard("c3-1", CardTeam::Strays, 5, 1)}, {});
    const Ref c1 = access->Place(0), c2 = access->Place(0), c3 = access->Place(0);
    // A card at zero health stays on the field until dead cards are removed, so the pick has to
    // pass over it by itself.
    access->Card(c2).health = 0;
    access->Card(c3).invisibility = 2;
    // CardTeam::None sets no team limit here, since the KIT card is found. Repeating the pick
    // gives a wrong candidate twenty chances to turn up.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(access->RandomFieldCard(0, CardTeam::None), c1);
    access->Card(c1).invisibility = 1;
    EXPECT_EQ(access->RandomFieldCard(0, CardTeam::None), kNoRef);
}

TEST_F(LeanSideTest, DeadCardLeavesTheFieldAndLaterCardsMoveDown) {
    Battle({MakeCard("c1-1", CardTeam::KIT, 5, 1), MakeCard("c2-1", CardTeam::KIT, 5, 1), MakeCard("c3-1", CardTeam::KIT, 5, 1)}, {});
    access->Place(0);
    const Ref dead = access->Place(0);
    const Ref last = access->Place(0);
    // Damage of 9 on 5 health kills the card but does not take it off the field; the removal is a
    // step of its own.
    access->Damage(dead, 9);
    access->RemoveDeadCards(0);
    ASSERT_EQ(lean->side(0).field.count, 2);
    // The last card moves from place 2 to place 1 and keeps its Ref.
    EXPECT_EQ(lean->side(0).field[1], last);
    EXPECT_EQ(C(dead).health, 5);  // reset on the way out
    EXPECT_FALSE(C(dead).onField);
}

TEST_F(LeanSideTest, EveryAIPlaysTheOnlyCard) {
    Battle({MakeCard("c1-1", CardTeam::KIT, 5, 1)}, {});
    const Ref only = access->Draw(0);
    for (AIType type : {AIType::Standard, AIType::Iterative, AIType::Random}) {
        access->SetAI(0, type);
        EXPECT_EQ(lean->ChooseCard(0), only);
    }
}

TEST_F(LeanSideTest, StandardAIPassesTiesToTheNextCriterion) {
    Battle({MakeCard("c1-1", CardTeam::KIT, 4, 1, 0, {Skill(Skills::Scratch), Skill(Skills::Heal)}),
            MakeCard("c2-1", CardTeam::KIT, 5, 2, 0, {Skill(Skills::Scratch), Skill(Skills::Heal)}),
            MakeCard("c3-1", CardTeam::KIT, 8, 1, 0, {Skill(Skills::Scratch)})},
           {});
    access->Draw(0);
    access->Draw(0);
    const Ref third = access->Draw(0);
    // Skill counts 2, 2, 1 tie on the largest; health plus attack 5, 7, 9 over the whole hand.
    EXPECT_EQ(lean->ChooseCard(0), third);
}

TEST_F(LeanSideTest, StandardAIPicksAtRandomBetweenIdenticalCardsAndRandomAIAnyCard) {
    auto def = MakeCard("c1-1", CardTeam::KIT, 5, 1);
    Battle({def, def, MakeCard("c2-1", CardTeam::KIT, 5, 1)}, {}, true, 3);
    const Ref first = access->Draw(0);
    access->Draw(0);
    access->Draw(0);
    // Holds Refs, not ids, so the two copies of c1 count as two different picks.
    std::set<Ref> picked;
    for (int i = 0; i < 30; ++i) picked.insert(lean->ChooseCard(0));
    EXPECT_EQ(picked.size(), 3u);  // c1 twice and c2 are identical numbers: a random pick of the three
    access->SetAI(0, AIType::Iterative);
    // The iterative AI takes the card drawn first, even when all three have equal numbers.
    EXPECT_EQ(lean->ChooseCard(0), first);
    access->SetAI(0, AIType::Random);
    // Emptied so that the standard AI's picks don't count for the random AI.
    picked.clear();
    for (int i = 0; i < 40; ++i) picked.insert(lean->ChooseCard(0));
    EXPECT_EQ(picked.size(), 3u);
}

TEST_F(LeanSideTest, ThirdUniqueCardOfATeamFiresItsSkills) {
    Battle({MakeCard("kit01", CardTeam::KIT, 5, 1), MakeCard("kit02", CardTeam::KIT, 5, 1), MakeCard("kit03", CardTeam::KIT, 5, 1),
            MakeCard("kit04", CardTeam::KIT, 5, 1)},
           {MakeCard("a1-1", CardTeam::Strays, 5, 1)});
    access->Place(0);
    access->Place(0);
    access->RunBeforeCombat();
    // Two different KIT cards are one short of the threshold.
    EXPECT_TRUE(sink.levels.empty());
    access->Place(0);
    access->RunBeforeCombat();
    const int proficiency = homeParagon->GetTeamLevel(CardTeam::KIT);
    ASSERT_EQ(sink.levels.size(), 1u);
    // The level grows with the unique cards from the third on, plus the paragon's level for the
    // team: three cards give 1 + proficiency, four give 2 + proficiency.
    EXPECT_EQ(sink.levels[0], 1 + proficiency);
    EXPECT_EQ(lean->side(0).lastTeamAttackUsed, std::vector<CardTeam>{CardTeam::KIT});
    access->RunBeforeCombat();  // the same card looked at again fires nothing
    EXPECT_EQ(sink.levels.size(), 1u);
    access->Place(0);  // the fourth fires at the next level
    access->RunBeforeCombat();
    ASSERT_EQ(sink.levels.size(), 2u);
    EXPECT_EQ(sink.levels[1], 2 + proficiency);
}

TEST_F(LeanSideTest, CopyOfACardStillOnTheFieldFiresNothingAndPreviewsNothing) {
    auto k1 = MakeCard("kit01", CardTeam::KIT, 5, 1);
    // The deck order is fixed, so the second k1 is the fourth card drawn, when three different KIT
    // cards are already on the field.
    Battle({k1, MakeCard("kit02", CardTeam::KIT, 5, 1), MakeCard("kit03", CardTeam::KIT, 5, 1), k1}, {MakeCard("a1-1", CardTeam::Strays, 5, 1)});
    access->Place(0);
    access->Place(0);
    access->Place(0);
    access->RunBeforeCombat();
    ASSERT_EQ(sink.levels.size(), 1u);
    const Ref copy = access->Draw(0);
    // Asked while the copy is still in the hand. Playing it must then agree with the empty
    // preview, unlike a fourth card with a new base, which fires again.
    EXPECT_EQ(lean->TeamSkillsIfPlayed(0, copy).count, 0);
    access->PlayFromHand(0, copy);
    access->RunBeforeCombat();
    EXPECT_EQ(sink.levels.size(), 1u);
}

TEST_F(LeanSideTest, PreviewOfTheCardThatReachesTheThresholdListsTheSkills) {
    Battle({MakeCard("kit01", CardTeam::KIT, 5, 1), MakeCard("kit02", CardTeam::KIT, 5, 1), MakeCard("kit03", CardTeam::KIT, 5, 1)}, {});
    access->Place(0);
    const Ref second = access->Draw(0);
    // This card would be the second of its team, so the preview is empty.
    EXPECT_EQ(lean->TeamSkillsIfPlayed(0, second).count, 0);
    access->PlayFromHand(0, second);
    const Ref third = access->Draw(0);
    // The preview counts the two cards on the field and the one in hand, which makes three,
    // without playing it.
    const auto preview = lean->TeamSkillsIfPlayed(0, third);
    ASSERT_GT(preview.count, 0);
    EXPECT_EQ(preview.skills[0].first.skillID, Skills::ForcefieldAll);
}

}  // namespace
}  // namespace CombatTest
