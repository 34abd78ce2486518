// Card references, stacks and decks: grouping, saved-form round trips with fresh identities,
// tolerance of references the catalogue no longer knows, rebuilding against the inventory,
// and the card power estimate's algorithm choice.

#include <gtest/gtest.h>

#include "cards/CardInstance.h"
#include "cards/CardModelSeams.h"
#include "cards/DeckInstance.h"
#include "cards/StoryDeckData.h"
#include "core/json/JsonWriter.h"
#include "tests/cards/CardTestSupport.h"
#include "tests/support/LogRecorder.h"

using namespace Zeph;
using CardTest::Card;
using TestSupport::LogRecorder;

namespace {

// Follows decks through their three shapes: live card instances, stacks of a reference with a
// count, and JSON text. The fixture writes a three-card catalogue, loads it and makes new
// instances on request, so the tests share the same definitions. The stub profile supplies the
// inventory from a public vector that a test fills before installing it, and its other answers are
// fixed. Tests that need tuning values or log checks set those up themselves.
class InventoryProfile : public ICardModelProfile {
public:
    std::vector<std::shared_ptr<CardInstance>> cards;
    int playerLevel() const override { return 1; }
    bool IsCardOwned(const std::string&, int) const override { return false; }
    std::vector<std::shared_ptr<CardInstance>> GetOwnedCards() const override { return cards; }
    int GetTeamProficiencyExperience(const std::string&, CardTeam) const override { return 0; }
    int GetParagonLevel(const std::string&) const override { return 1; }
    std::vector<int> proficiencyExperience() const override { return {}; }
};

class DeckTest : public CardTest::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // The last argument gives each card three levels, so upgrades 0 to 2 exist and 3 is the
        // first one past the end.
        WriteCards({{"A", Card("A", "KIT", 1, "common", 3)}, {"B", Card("B", "KIT", 1, "common", 3)},
                    {"C", Card("C", "Strays", 1, "rare", 3)}});
        // The amounts are picked by upgrade level: a common card at upgrade 1 yields 5, the figure
        // the power estimate test expects.
        resources.Write("StaticData/RetirementData",
                        {{"common", {{"rarity", "common"}, {"stride", 3}, {"retireCurrencyAmounts", {4, 5, 6}}}}});
        // Loading comes last, once both files are written, so that the catalogue sees them.
        Load();
    }
    // Each call makes a separate object, so two calls for "A" give cards with equal references but
    // different identities.
    std::shared_ptr<CardInstance> Owned(const char* id, int level = 0) {
        return std::make_shared<CardInstance>(manager->GetCardData(id), PlayerTeam::HomeTeam, level);
    }
    // Goes through real text into a default-constructed value, so a field dropped by either the
    // writer or the reader comes back as its default and fails the comparison. T must be default
    // constructible.
    template <class T>
    static T RoundTrip(const T& value) {
        Hexling::Core::JsonWriter writer;
        Hexling::Core::Json::Write(writer, value);
        T read{};
        Hexling::Core::Json::Read(nlohmann::json::parse(writer.text()), read);
        return read;
    }
};

TEST_F(DeckTest, ReferencesGroupIntoStacksInFirstOccurrenceOrder) {
    const std::vector<SimplifiedCardInfo> refs{{"A", 0}, {"B", 0}, {"A", 0}, {"C", 0}, {"B", 0}};
    const auto stacks = CardInstance::SerializeMultipleCards(refs);
    // This is an assert because the lines below index the list and would read past its end if it
    // were shorter. A sits at positions 0 and 2, B at 1 and 4, C at 3, which gives counts 2, 2 and
    // 1.
    ASSERT_EQ(stacks.size(), 3u);
    EXPECT_EQ(stacks[0].simplifiedCard.id, "A");
    EXPECT_EQ(stacks[0].count, 2);
    EXPECT_EQ(stacks[1].simplifiedCard.id, "B");
    EXPECT_EQ(stacks[1].count, 2);
    EXPECT_EQ(stacks[2].count, 1);
    EXPECT_TRUE(CardInstance::SerializeMultipleCards(std::vector<SimplifiedCardInfo>{}).empty());
    // Levels are part of the reference.
    EXPECT_EQ(CardInstance::SerializeMultipleCards(std::vector<SimplifiedCardInfo>{{"A", 0}, {"A", 1}}).size(), 2u);
}

TEST_F(DeckTest, SavedDeckRoundTripsWithFreshCards) {
    DeckInstance deck;
    deck.id = "Night Watch";
    deck.paragonID = "par_whiskerton";
    deck.deckIndex = 2;
    // The two A cards are split by B on purpose: stacking joins them, so the order A, B, A is
    // saved as two stacks and loads as A, A, B.
    deck.cards = {Owned("A", 1), Owned("B"), Owned("A", 1)};
    const auto saved = RoundTrip(deck.Serialize());
    EXPECT_EQ(saved.id, "Night Watch");
    EXPECT_EQ(saved.paragonID, "par_whiskerton");
    EXPECT_EQ(saved.deckIndex, 2);
    ASSERT_EQ(saved.cards.size(), 2u);
    EXPECT_EQ(saved.cards[0].count, 2);

    const auto loaded = saved.Deserialize(PlayerTeam::HomeTeam);
    ASSERT_EQ(loaded.cards.size(), 3u);
    EXPECT_FALSE(loaded.isOrderFixed);
    for (std::size_t i = 0; i < loaded.cards.size(); ++i) {
        // Loading creates new instances, so a guid cannot match a loaded card to the one that was
        // saved. The comparisons below use id and level instead.
        EXPECT_NE(loaded.cards[i]->guid(), deck.cards[i]->guid());
        EXPECT_EQ(loaded.cards[i]->team(), PlayerTeam::HomeTeam);
    }
    EXPECT_EQ(loaded.cards[0]->Simplify(), (SimplifiedCardInfo{"A", 1}));
    EXPECT_EQ(loaded.cards[1]->Simplify(), (SimplifiedCardInfo{"A", 1}));  // stack by stack
    EXPECT_EQ(loaded.cards[2]->Simplify(), (SimplifiedCardInfo{"B", 0}));
}

TEST_F(DeckTest, SavedFormUsesTheFieldNames) {
    const SerializedDeckInfo saved{"d", "", {{{"A", 2}, 3}}, 1};
    // The JSON is inspected directly because a field renamed in both writer and reader would still
    // survive a round trip, yet would no longer match decks already saved.
    Hexling::Core::JsonWriter writer;
    Hexling::Core::Json::Write(writer, saved);
    const auto json = nlohmann::json::parse(writer.text());
    EXPECT_EQ(json["cards"][0]["simplifiedCard"]["id"], "A");
    EXPECT_EQ(json["cards"][0]["simplifiedCard"]["upgrade"], 2);
    EXPECT_EQ(json["cards"][0]["count"], 3);
    EXPECT_EQ(json["paragonID"], "");
    EXPECT_TRUE(RoundTrip(SerializedDeckInfo{"empty", "", {}, 0}).Deserialize(PlayerTeam::HomeTeam).cards.empty());
}

TEST_F(DeckTest, UnresolvableStacksReadBackEmptyAndLogOncePerCard) {
    LogRecorder log;
    // The parentheses around the braced value keep its commas from splitting the macro's
    // arguments. A count of 3 for an unknown id logs three errors, one for each card asked for.
    EXPECT_TRUE((SerializedCardsInfo{{"X", 0}, 3}).Deserialize(PlayerTeam::HomeTeam).empty());
    EXPECT_EQ(log.Count(LogRecorder::LogType::Error, "Unable to deserialize card \"X\" because no CardData was found"), 3);
    // Clearing here means the next check can only be met by the message about the upgrade.
    log.Clear();
    EXPECT_TRUE((SerializedCardsInfo{{"A", 3}, 1}).Deserialize(PlayerTeam::HomeTeam).empty());
    EXPECT_TRUE(log.HasError("Unable to deserialize card A (Upgrade 3) because the card's data only goes up to 2"));
    // Zero and negative counts both read back as an empty list.
    EXPECT_TRUE((SerializedCardsInfo{{"A", 0}, 0}).Deserialize(PlayerTeam::HomeTeam).empty());
    EXPECT_TRUE((SerializedCardsInfo{{"A", 0}, -2}).Deserialize(PlayerTeam::HomeTeam).empty());
    EXPECT_EQ((SerializedCardsInfo{{"A", 0}, 2}).Deserialize(PlayerTeam::AwayTeam).size(), 2u);
}

TEST_F(DeckTest, HaveSameCardsIgnoresCountsAndOrder) {
    const SerializedDeckInfo a{"a", "", {{{"A", 0}, 2}, {{"B", 0}, 1}}, 0};
    const SerializedDeckInfo b{"b", "", {{{"B", 0}, 2}, {{"A", 0}, 1}}, 0};
    // Every reference in c is also in a, so a one-way test for c within a would wrongly call them
    // the same. Deck d differs from a only in the upgrade of A, which is enough to make them
    // unequal.
    const SerializedDeckInfo c{"c", "", {{{"A", 0}, 2}}, 0};
    const SerializedDeckInfo d{"d", "", {{{"A", 1}, 2}, {{"B", 0}, 1}}, 0};
    EXPECT_TRUE(SerializedDeckInfo::HaveSameCards(a, b));
    EXPECT_FALSE(SerializedDeckInfo::HaveSameCards(a, c));
    EXPECT_FALSE(SerializedDeckInfo::HaveSameCards(a, d));
}

TEST_F(DeckTest, RebuildBindsEachPositionToOneOwnedCard) {
    InventoryProfile profile;
    // The inventory order is the reverse of the deck's, which shows that cards are bound by
    // reference and not by position.
    profile.cards = {Owned("B"), Owned("A")};
    // Declared after the profile, so it is destroyed first, while the profile it was installed
    // with still exists.
    const Engine::Subscription installed = CardModelSeams::profile().Install(profile);
    DeckInstance deck;
    deck.cards = {Owned("A"), Owned("A"), Owned("B")};
    // The copy is taken before the rebuild, which shortens the deck; a later copy would have
    // nothing left to remove.
    DeckInstance older(deck);
    deck.RebuildDeckFromInventory();
    // The first A takes the only owned A, the second finds none left and is dropped, and B takes
    // the owned B, so three cards become two.
    ASSERT_EQ(deck.cards.size(), 2u);
    // These compare pointers: after a rebuild the deck holds the inventory's own instances, not
    // equal copies.
    EXPECT_EQ(deck.cards[0], profile.cards[1]);
    EXPECT_EQ(deck.cards[1], profile.cards[0]);
    // The return value is the number of cards removed, here the surplus A.
    EXPECT_EQ(older.RemoveCardsNotInInventory(), 1);
    EXPECT_EQ(older.cards.size(), 2u);
}

TEST_F(DeckTest, DeckEditsAndPredefinedDecks) {
    DeckInstance deck;
    deck.cards = {Owned("A"), Owned("B"), Owned("A")};
    EXPECT_TRUE(deck.IsCardInDeck({"B", 0}));
    EXPECT_FALSE(deck.IsCardInDeck({"B", 1}));
    EXPECT_TRUE(deck.RemoveCard({"A", 0}));
    // The leading A is gone, so B has moved to the front.
    EXPECT_EQ(deck.cards[0]->data()->id, "B");
    // C is in the catalogue but not in this deck, and removing it reports false.
    EXPECT_FALSE(deck.RemoveCard({"C", 0}));

    LogRecorder log;
    // "ghost" has no definition and is left out, while C at upgrade 2 is the highest valid level
    // and stays, so two of three references become cards.
    PredefinedPlayerDeckData record{"starter", true, {{"A", 0}, {"ghost", 0}, {"C", 2}}};
    DeckInstance predefined(record, PlayerTeam::HomeTeam);
    EXPECT_EQ(predefined.id, "starter");
    EXPECT_TRUE(predefined.isOrderFixed);
    EXPECT_EQ(predefined.cards.size(), 2u);
    EXPECT_EQ(predefined.deckIndex, -1);
    EXPECT_TRUE(predefined.paragonID.empty());
}

TEST_F(DeckTest, PowerEstimateFollowsTheTunedAlgorithm) {
    const SimplifiedCardInfo reference{"A", 1};
    CardTest::Tuning::Set("powerAlgorithm", "disenchantCost");
    EXPECT_EQ(reference.estimatedPowerLevel(), 5);
    // An upgrade past the table and an unknown id both estimate to 0.
    EXPECT_EQ((SimplifiedCardInfo{"A", 7}).estimatedPowerLevel(), 0);
    EXPECT_EQ((SimplifiedCardInfo{"ghost", 0}).estimatedPowerLevel(), 0);

    CardTest::Tuning::Set("powerAlgorithm", "default");
    LogRecorder log;
    // An unrecognised name gives the same 5 as "disenchantCost" and adds a warning.
    EXPECT_EQ(reference.estimatedPowerLevel(), 5);
    EXPECT_TRUE(log.HasWarning("Unknown card power algorithm \"default\""));

    // (H x h + A x a x (T - s) + skills) / 10 with h 6, a 3, s 1 and no skills.
    CardTest::Tuning::Set("powerAlgorithm", "vitalityAndSkills");
    CardTest::Tuning::Set("deckPowerBaseHealth", 10);
    CardTest::Tuning::Set("deckPowerBaseAttack", 5);
    CardTest::Tuning::Set("deckPowerBaseTurns", 4);
    // 60 + 45 is 105, and the integer division drops the remainder, so the estimate is 10.
    EXPECT_EQ(reference.estimatedPowerLevel(), (10 * 6 + 5 * 3 * (4 - 1)) / 10);
}

}  // namespace
