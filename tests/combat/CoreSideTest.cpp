// Battle sides in the battle core (deck order, shuffling, drawing, playing, uniqueness,
// random picks, dead-card removal), the three AIs' choices and the paragon's team skills.

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/math/MersenneTwister64.h"
#include "tests/combat/BattleCoreFixture.h"

namespace CombatTest {
namespace {

using Zeph::BattleCore::kNoRef;
using Zeph::BattleCore::Ref;

// Counts the team-skill events and their levels.
class TeamSkillSink final : public QuietSink {
public:
    void OnEvent(const Zeph::BattleCore::EventRecord& e, const Battle&) override {
        if (e.kind == CombatEvent::Kind::TeamSkill) levels.push_back(e.teamSkillLevel);
    }
    std::vector<int> levels;
};

class CoreSideTest : public BattleCoreFixture<TeamSkillSink> {
protected:
    void Battle(const std::vector<std::shared_ptr<CardData>>& home, const std::vector<std::shared_ptr<CardData>>& away,
                bool fixedOrder = true, std::uint64_t seed = 7) {
        StartCore(home, away, {.fixedOrder = fixedOrder, .seed = seed});
    }
    const Zeph::BattleCore::CardState& C(Ref r) const { return core->card(r); }
    const std::string& Id(Ref r) const { return C(r).def->data->id; }
};

TEST_F(CoreSideTest, FixedOrderDeckDrawsInDeckOrder) {
    Battle({MakeCard("c1-1", CardTeam::KIT, 5, 1), MakeCard("c2-1", CardTeam::KIT, 5, 1), MakeCard("c3-1", CardTeam::KIT, 5, 1)}, {});
    EXPECT_EQ(Id(access->Draw(0)), "c1-1");
    EXPECT_EQ(Id(access->Draw(0)), "c2-1");
    EXPECT_EQ(Id(access->Draw(0)), "c3-1");
    EXPECT_EQ(access->Draw(0), kNoRef);
    EXPECT_EQ(core->side(0).hand.count, 3);
}

TEST_F(CoreSideTest, ShuffleKeepsTheSameCards) {
    std::vector<std::shared_ptr<CardData>> defs;
    for (int i = 0; i < 20; ++i) defs.push_back(MakeCard("c" + std::to_string(i) + "-1", CardTeam::KIT, 5, 1));
    for (int n : {0, 1, 2, 3, 4, 7, 20}) {
        SCOPED_TRACE(n);
        Battle(std::vector<std::shared_ptr<CardData>>(defs.begin(), defs.begin() + n), {}, false, static_cast<std::uint64_t>(n + 1));
        std::multiset<std::string> ids, expected;
        const auto& deck = core->side(0).deck;
        for (int i = 0; i < deck.count; ++i) ids.insert(Id(deck[i]));
        for (int i = 0; i < n; ++i) expected.insert(defs[static_cast<std::size_t>(i)]->id);
        EXPECT_EQ(ids, expected);
    }
}

// The deck's shuffle as its three steps read plainly: the cut (the bottom half on top), the
// shuffle-up (the run from s to e on top) and the riffle (one or two cards from each half in
// turn, the bottom half first, a half that has run out passed over without a draw).
std::vector<Ref> PlainShuffle(std::vector<Ref> deck, Hexling::Core::Math::IRandomizer& randomizer) {
    const int n = static_cast<int>(deck.size());
    const int half = n / 2;
    const auto range = [&](int lo, int hi) { return hi <= lo ? lo : randomizer.Range(lo, hi); };
    std::vector<Ref> cut(deck.begin() + half, deck.end());
    cut.insert(cut.end(), deck.begin(), deck.begin() + half);
    std::vector<Ref> order = cut;
    if (n >= 4) {
        const int s = range(2, static_cast<int>(std::ceil(0.4f * static_cast<float>(n))));
        const int e = range(s, n - 1);
        order.assign(cut.begin() + s, cut.begin() + e);
        order.insert(order.end(), cut.begin(), cut.begin() + s);
        order.insert(order.end(), cut.begin() + e, cut.end());
    }
    std::vector<Ref> out;
    int top = 0, bottom = half;
    while (bottom < n || top < half) {
        for (int* at : {&bottom, &top}) {
            const int end = at == &bottom ? n : half;
            if (*at >= end) continue;
            const int take = randomizer.Range(1, 3) == 2 ? 2 : 1;
            for (int k = 0; k < take && *at < end; ++k) out.push_back(order[static_cast<std::size_t>((*at)++)]);
        }
    }
    return out;
}

// Of the system class, drawing the same numbers: the core shuffles through the randomizer's
// virtual range instead of its inline draws.
class DerivedSystemRandomizer final : public Hexling::Core::Math::VuSystemRandomizer {
public:
    using VuSystemRandomizer::VuSystemRandomizer;
};

// The twister's choice of wide paths for a scope (the deck's shuffle follows it).
class WideVectorsScope {
public:
    explicit WideVectorsScope(bool wide) : m_before(Hexling::Core::Math::MersenneTwister64::UseWideVectors(wide)) {}
    ~WideVectorsScope() { Hexling::Core::Math::MersenneTwister64::UseWideVectors(m_before); }
    WideVectorsScope(const WideVectorsScope&) = delete;
    WideVectorsScope& operator=(const WideVectorsScope&) = delete;

private:
    bool m_before;
};

TEST_F(CoreSideTest, ShuffleOrdersAsTheCutTheShuffleUpAndTheRiffle) {
    std::vector<std::shared_ptr<CardData>> defs;
    for (int i = 0; i < Zeph::BattleCore::kMaxSideCards; ++i) defs.push_back(MakeCard("c" + std::to_string(i) + "-1", CardTeam::KIT, 5, 1));
    // Every deck size, with the wide paths (where the processor has them) and without.
    for (const auto& [n, wide] : [] {
             std::vector<std::pair<int, bool>> cases;
             for (const bool wide : {true, false})
                 for (int n = 0; n <= Zeph::BattleCore::kMaxSideCards; ++n) cases.emplace_back(n, wide);
             return cases;
         }()) {
        SCOPED_TRACE(std::to_string(n) + (wide ? " wide" : " narrow"));
        const WideVectorsScope vectors(wide);
        Battle(std::vector<std::shared_ptr<CardData>>(defs.begin(), defs.begin() + n), {});
        // Fresh generators, and generators a few numbers before the end of their state's pass
        // (the riffle's draws cross it).
        for (const auto& [seed, drawnBefore] : {std::pair{1ULL, 0}, std::pair{2ULL, 0}, std::pair{77ULL, 305}, std::pair{5ULL, 311}}) {
            const auto& deck = core->side(0).deck;
            const std::vector<Ref> before(deck.items.begin(), deck.items.begin() + deck.count);
            Hexling::Core::Math::VuSystemRandomizer plain(seed), plainAgain(seed), inlined(seed);
            DerivedSystemRandomizer throughRange(seed);
            for (int i = 0; i < drawnBefore; ++i) {
                plain.NextDouble();
                plainAgain.NextDouble();
                inlined.NextDouble();
                throughRange.NextDouble();
            }
            const std::vector<Ref> expected = PlainShuffle(before, plain);
            access->Shuffle(0, throughRange);
            ASSERT_EQ(std::vector<Ref>(deck.items.begin(), deck.items.begin() + deck.count), expected) << "seed " << seed;
            const std::vector<Ref> again = PlainShuffle(expected, plainAgain);
            access->Shuffle(0, inlined);
            ASSERT_EQ(std::vector<Ref>(deck.items.begin(), deck.items.begin() + deck.count), again) << "seed " << seed;
            // Both drew exactly what the plain steps drew.
            EXPECT_EQ(throughRange.Next(), plain.Next());
            EXPECT_EQ(inlined.Next(), plainAgain.Next());
            // Several shuffles in one go (as the deal makes them) are as many shuffles one after
            // another, with the same draws (from the same place: across the pass's end too).
            Hexling::Core::Math::VuSystemRandomizer plainMany(seed), inlinedMany(seed);
            for (int i = 0; i < drawnBefore; ++i) {
                plainMany.NextDouble();
                inlinedMany.NextDouble();
            }
            std::vector<Ref> many(deck.items.begin(), deck.items.begin() + deck.count);
            for (int i = 0; i < 6; ++i) many = PlainShuffle(many, plainMany);
            access->Shuffle(0, inlinedMany, 6);
            ASSERT_EQ(std::vector<Ref>(deck.items.begin(), deck.items.begin() + deck.count), many) << "seed " << seed;
            EXPECT_EQ(inlinedMany.Next(), plainMany.Next());
        }
    }
}

TEST_F(CoreSideTest, UniqueCardsCountOncePerBase) {
    auto base = MakeCard("kit01", CardTeam::KIT, 5, 1);
    Battle({base, base, MakeCard("kit01-2", CardTeam::KIT, 5, 1), MakeCard("neu01", CardTeam::None, 5, 1)}, {});
    for (int i = 0; i < 4; ++i) access->Place(0);
    ASSERT_TRUE(core->side(0).UniqueCount(CardTeam::KIT));
    EXPECT_EQ(*core->side(0).UniqueCount(CardTeam::KIT), 1);
    EXPECT_EQ(*core->side(0).UniqueCount(CardTeam::None), 1);
    EXPECT_EQ(core->side(0).playedBaseCount, 2);
    EXPECT_EQ(core->side(0).allPlayed.count, 4);
}

TEST_F(CoreSideTest, AFullSideDrawsItsWholeDeckThenPlaysEveryCard) {
    // A side bringing more cards than it may: the first kMaxSideCards are dealt. All of them are
    // drawn into the hand, then played from it, the field and the played list holding every one in
    // play order.
    constexpr int kCards = Zeph::BattleCore::kMaxSideCards;
    std::vector<std::shared_ptr<CardData>> defs;
    for (int i = 0; i < kCards + 2; ++i) defs.push_back(MakeCard("c" + std::to_string(i) + "-1", CardTeam::KIT, 5, 1));
    Battle(defs, {});
    const auto& side = core->side(0);
    ASSERT_EQ(side.deck.count, kCards);
    std::vector<Ref> drawn;
    for (int i = 0; i < kCards; ++i) drawn.push_back(access->Draw(0));
    EXPECT_TRUE(side.deck.empty());
    EXPECT_EQ(std::vector<Ref>(side.hand.items.begin(), side.hand.items.begin() + side.hand.count), drawn);
    std::vector<Ref> played;
    while (!side.hand.empty()) {
        played.push_back(side.hand[side.hand.count / 2]);  // from the middle: the hand closes up behind it
        ASSERT_TRUE(access->PlayFromHand(0, played.back()));
    }
    ASSERT_EQ(played.size(), static_cast<std::size_t>(kCards));
    EXPECT_EQ(std::vector<Ref>(side.field.items.begin(), side.field.items.begin() + side.field.count), played);
    EXPECT_EQ(std::vector<Ref>(side.allPlayed.items.begin(), side.allPlayed.items.begin() + side.allPlayed.count), played);
}

TEST_F(CoreSideTest, PlayingACardNotInHandOrOutOfTurnIsRefused) {
    Battle({MakeCard("c1-1", CardTeam::KIT, 5, 1)}, {MakeCard("a1-1", CardTeam::Strays, 5, 1)});
    EXPECT_FALSE(access->PlayFromHand(0, core->side(0).deck[0]));  // still in the deck
    EXPECT_TRUE(core->side(0).field.empty());
    const Ref away = access->Draw(1);
    EXPECT_FALSE(core->PlayCard(1, away));  // the home side moves, and it is not the time to play
    EXPECT_TRUE(core->side(1).field.empty());
}

TEST_F(CoreSideTest, RandomFieldPickSkipsHiddenAndDeadCards) {
    Battle({MakeCard("c1-1", CardTeam::KIT, 5, 1), MakeCard("c2-1", CardTeam::KIT, 5, 1), MakeCard("c3-1", CardTeam::Strays, 5, 1)}, {});
    const Ref c1 = access->Place(0), c2 = access->Place(0), c3 = access->Place(0);
    access->Card(c2).health = 0;
    access->Card(c3).invisibility = 2;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(access->RandomFieldCard(0, CardTeam::None), c1);
    access->Card(c1).invisibility = 1;
    EXPECT_EQ(access->RandomFieldCard(0, CardTeam::None), kNoRef);
}

TEST_F(CoreSideTest, DeadCardLeavesTheFieldAndLaterCardsMoveDown) {
    Battle({MakeCard("c1-1", CardTeam::KIT, 5, 1), MakeCard("c2-1", CardTeam::KIT, 5, 1), MakeCard("c3-1", CardTeam::KIT, 5, 1)}, {});
    access->Place(0);
    const Ref dead = access->Place(0);
    const Ref last = access->Place(0);
    access->Damage(dead, 9);
    access->RemoveDeadCards(0);
    ASSERT_EQ(core->side(0).field.count, 2);
    EXPECT_EQ(core->side(0).field[1], last);
    EXPECT_EQ(C(dead).health, 5);  // reset on the way out
    EXPECT_FALSE(C(dead).onField);
}

TEST_F(CoreSideTest, SeveralDeadCardsLeaveInOnePassAndTheLiveKeepTheirOrder) {
    // Dead cards apart and side by side, the last place among them: the live ones close up in
    // field order and every dead one is reset.
    std::vector<std::shared_ptr<CardData>> deck;
    for (int i = 1; i <= 6; ++i) deck.push_back(MakeCard("c" + std::to_string(i) + "-1", CardTeam::KIT, 5, 1));
    Battle(deck, {});
    std::vector<Ref> placed;
    for (int i = 0; i < 6; ++i) placed.push_back(access->Place(0));
    for (int dead : {1, 3, 4}) access->Damage(placed[static_cast<std::size_t>(dead)], 9);
    access->Damage(placed[5], 4);  // hurt, not dead
    access->RemoveDeadCards(0);
    const auto& field = core->side(0).field;
    ASSERT_EQ(field.count, 3);
    EXPECT_EQ(field[0], placed[0]);
    EXPECT_EQ(field[1], placed[2]);
    EXPECT_EQ(field[2], placed[5]);
    for (int dead : {1, 3, 4}) {
        EXPECT_EQ(C(placed[static_cast<std::size_t>(dead)]).health, 5);
        EXPECT_FALSE(C(placed[static_cast<std::size_t>(dead)]).onField);
    }
    EXPECT_EQ(C(placed[5]).health, 1);
    access->Damage(placed[5], 4);  // now the last card alone
    access->RemoveDeadCards(0);
    EXPECT_EQ(field.count, 2);
    EXPECT_EQ(field[1], placed[2]);
}

TEST_F(CoreSideTest, EveryAIPlaysTheOnlyCard) {
    Battle({MakeCard("c1-1", CardTeam::KIT, 5, 1)}, {});
    const Ref only = access->Draw(0);
    for (AIType type : {AIType::Standard, AIType::Iterative, AIType::Random}) {
        access->SetAI(0, type);
        EXPECT_EQ(core->ChooseCard(0), only);
    }
}

TEST_F(CoreSideTest, StandardAIPassesTiesToTheNextCriterion) {
    Battle({MakeCard("c1-1", CardTeam::KIT, 4, 1, 0, {Skill(Skills::Scratch), Skill(Skills::Heal)}),
            MakeCard("c2-1", CardTeam::KIT, 5, 2, 0, {Skill(Skills::Scratch), Skill(Skills::Heal)}),
            MakeCard("c3-1", CardTeam::KIT, 8, 1, 0, {Skill(Skills::Scratch)})},
           {});
    access->Draw(0);
    access->Draw(0);
    const Ref third = access->Draw(0);
    // Skill counts 2, 2, 1 tie on the largest; health plus attack 5, 7, 9 over the whole hand.
    EXPECT_EQ(core->ChooseCard(0), third);
}

TEST_F(CoreSideTest, StandardAIsSkillCountsFollowTheHandAsCardsAreDrawnAndPlayed) {
    Battle({MakeCard("c1-1", CardTeam::KIT, 4, 1, 0, {Skill(Skills::Scratch), Skill(Skills::Heal), Skill(Skills::Weaken)}),
            MakeCard("c2-1", CardTeam::KIT, 4, 1, 0, {Skill(Skills::Scratch), Skill(Skills::Heal)}),
            MakeCard("c3-1", CardTeam::KIT, 6, 2, 0, {Skill(Skills::Scratch), Skill(Skills::Heal)}),
            MakeCard("c4-1", CardTeam::KIT, 9, 9, 0, {Skill(Skills::Scratch)}),
            MakeCard("c5-1", CardTeam::KIT, 1, 1, 0, {Skill(Skills::Scratch), Skill(Skills::Heal), Skill(Skills::Weaken)})},
           {});
    const Ref c1 = access->Draw(0);
    const Ref c2 = access->Draw(0);
    const Ref c3 = access->Draw(0);
    const Ref c4 = access->Draw(0);
    // The one card with the most skills decides; once played, the most left is two (a tie).
    EXPECT_EQ(core->ChooseCard(0), c1);
    ASSERT_TRUE(access->PlayFromHand(0, c1));
    const Ref c5 = access->Draw(0);  // three skills again, alone
    EXPECT_EQ(core->ChooseCard(0), c5);
    ASSERT_TRUE(access->PlayFromHand(0, c5));
    // Skills 2, 2, 1 tie on the largest: health plus attack 5, 8, 18 over the whole hand.
    EXPECT_EQ(core->ChooseCard(0), c4);
    ASSERT_TRUE(access->PlayFromHand(0, c4));
    EXPECT_EQ(core->ChooseCard(0), c3);  // 2, 2: health plus attack 5, 8
    ASSERT_TRUE(access->PlayFromHand(0, c3));
    EXPECT_EQ(core->ChooseCard(0), c2);
}

TEST_F(CoreSideTest, StandardAIPicksAtRandomBetweenIdenticalCardsAndRandomAIAnyCard) {
    auto def = MakeCard("c1-1", CardTeam::KIT, 5, 1);
    Battle({def, def, MakeCard("c2-1", CardTeam::KIT, 5, 1)}, {}, true, 3);
    const Ref first = access->Draw(0);
    access->Draw(0);
    access->Draw(0);
    std::set<Ref> picked;
    for (int i = 0; i < 30; ++i) picked.insert(core->ChooseCard(0));
    EXPECT_EQ(picked.size(), 3u);  // c1 twice and c2 are identical numbers: a random pick of the three
    access->SetAI(0, AIType::Iterative);
    EXPECT_EQ(core->ChooseCard(0), first);
    access->SetAI(0, AIType::Random);
    picked.clear();
    for (int i = 0; i < 40; ++i) picked.insert(core->ChooseCard(0));
    EXPECT_EQ(picked.size(), 3u);
}

TEST_F(CoreSideTest, ThirdUniqueCardOfATeamFiresItsSkills) {
    Battle({MakeCard("kit01", CardTeam::KIT, 5, 1), MakeCard("kit02", CardTeam::KIT, 5, 1), MakeCard("kit03", CardTeam::KIT, 5, 1),
            MakeCard("kit04", CardTeam::KIT, 5, 1)},
           {MakeCard("a1-1", CardTeam::Strays, 5, 1)});
    access->Place(0);
    access->Place(0);
    access->RunBeforeCombat();
    EXPECT_TRUE(sink.levels.empty());
    access->Place(0);
    access->RunBeforeCombat();
    const int proficiency = homeParagon->GetTeamLevel(CardTeam::KIT);
    ASSERT_EQ(sink.levels.size(), 1u);
    EXPECT_EQ(sink.levels[0], 1 + proficiency);
    EXPECT_EQ(core->side(0).lastTeamAttackUsed, std::vector<CardTeam>{CardTeam::KIT});
    access->RunBeforeCombat();  // the same card looked at again fires nothing
    EXPECT_EQ(sink.levels.size(), 1u);
    access->Place(0);  // the fourth fires at the next level
    access->RunBeforeCombat();
    ASSERT_EQ(sink.levels.size(), 2u);
    EXPECT_EQ(sink.levels[1], 2 + proficiency);
}

TEST_F(CoreSideTest, CopyOfACardStillOnTheFieldFiresNothingAndPreviewsNothing) {
    auto k1 = MakeCard("kit01", CardTeam::KIT, 5, 1);
    Battle({k1, MakeCard("kit02", CardTeam::KIT, 5, 1), MakeCard("kit03", CardTeam::KIT, 5, 1), k1}, {MakeCard("a1-1", CardTeam::Strays, 5, 1)});
    access->Place(0);
    access->Place(0);
    access->Place(0);
    access->RunBeforeCombat();
    ASSERT_EQ(sink.levels.size(), 1u);
    const Ref copy = access->Draw(0);
    EXPECT_EQ(core->TeamSkillsIfPlayed(0, copy).count, 0);
    access->PlayFromHand(0, copy);
    access->RunBeforeCombat();
    EXPECT_EQ(sink.levels.size(), 1u);
}

TEST_F(CoreSideTest, PreviewOfTheCardThatReachesTheThresholdListsTheSkills) {
    Battle({MakeCard("kit01", CardTeam::KIT, 5, 1), MakeCard("kit02", CardTeam::KIT, 5, 1), MakeCard("kit03", CardTeam::KIT, 5, 1)}, {});
    access->Place(0);
    const Ref second = access->Draw(0);
    EXPECT_EQ(core->TeamSkillsIfPlayed(0, second).count, 0);
    access->PlayFromHand(0, second);
    const Ref third = access->Draw(0);
    const auto preview = core->TeamSkillsIfPlayed(0, third);
    ASSERT_GT(preview.count, 0);
    EXPECT_EQ(preview.skills[0].first.skillID, Skills::ForcefieldAll);
}

}  // namespace
}  // namespace CombatTest
