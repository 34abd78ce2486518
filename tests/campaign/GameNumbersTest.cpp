/*
 * Checks the dynamic numbers that count things in the player's deck, paragons and completed
 * missions, each chosen by a numeric type and a text target. LoadQuests must run first, because it
 * registers the types. The tests write straight into the profile and then compare a number's
 * value. A number that already exists changes only when its event is dispatched, so the tests
 * alter the data first and send the event second.
 */
#include "tests/campaign/CampaignTestSupport.h"

#include "campaign/numbers/GameDynamicNumbers.h"
#include "cards/CardInstance.h"

namespace CampaignTests {
namespace {

class GameNumbersTest : public CampaignTest {
protected:
    // Puts a deck of the given (card id, upgrade level) pairs in use.
    void UseDeck(const std::vector<std::pair<std::string, int>>& cards) {
        Zeph::DeckInstance deck;
        deck.id = "test deck";
        for (const auto& [id, level] : cards) {
            deck.cards.push_back(std::make_shared<Zeph::CardInstance>(catalogue->GetCardData(id), Zeph::PlayerTeam::HomeTeam, level));
        }
        profile->decks.clear();
        // The deck is stored under its id, and currentDeckInUse must hold the same id for
        // GetCurrentDeck to find it.
        profile->decks.emplace_back(deck.id, deck);
        profile->currentDeckInUse = deck.id;
    }
    double Value(int type, const std::string& target) {
        auto number = Pemble::Core::VuDynamicNumber::InstantiateDynamicNumber(type);
        // An unregistered type gives -1, which no count can equal, so the comparison fails instead
        // of a null pointer being used.
        if (!number) return -1;
        number->Initialize(target);
        const double value = number->value();
        number->Dispose();
        return value;
    }
};

TEST_F(GameNumbersTest, DeckCountsAsTablesOfTargets) {
    LoadQuests({}, false);   // registers the numbers
    const auto rarityOf = [this](const std::string& id) { return catalogue->GetCardData(id)->rarity; };
    UseDeck({{"str01", 0}, {"str01-2", 1}, {"str02", 2}, {"pir03", 4}});
    int commons = 0;
    // Counted from the catalogue, so the test holds whatever rarities the shipped cards have.
    for (const char* id : {"str01", "str01-2", "str02", "pir03"}) commons += rarityOf(id) == Zeph::Rarity::common;
    // Type 11 counts cards whose upgrade level plus one reaches the target. Levels 0, 1, 2 and 4
    // count as 1, 2, 3 and 5, so target 2 gives 3 cards, 5 gives 1 and 6 gives none. A target of 0
    // or one that is not a number lets all four through.
    const struct { int type; const char* target; double expected; } cases[] = {
        {11, "0", 4}, {11, "junk", 4}, {11, "1", 4}, {11, "2", 3}, {11, "3", 2}, {11, "5", 1}, {11, "6", 0},
        {12, "1", 4}, {12, "2", 1}, {12, "3", 0},
        {10, "none", 0}, {10, "dragon", 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Value(c.type, c.target), c.expected) << c.type << " " << c.target;
    EXPECT_DOUBLE_EQ(Value(10, "COMMON"), commons);
    EXPECT_DOUBLE_EQ(Value(10, "common"), commons);
}

TEST_F(GameNumbersTest, DeckNumbersRecountOnDeckEvents) {
    LoadQuests({}, false);
    UseDeck({{"str01", 0}});
    auto number = Pemble::Core::VuDynamicNumber::InstantiateDynamicNumber(11);
    ASSERT_TRUE(number);
    number->Initialize("2");
    int notified = 0;
    number->AddNumberUpdated([&] { ++notified; });
    EXPECT_DOUBLE_EQ(number->value(), 0);
    // The recount gives 0 again, and an unchanged value must not notify.
    Hexling::Core::VuEvents::DispatchEvent("deckEditedOrCreated");   // nothing changed
    EXPECT_EQ(notified, 0);
    // Level 1 counts as 2 and so meets the target, but the number sees it only with the event on
    // the next line.
    profile->GetCurrentDeck()->cards[0]->upgradeLevel = 1;
    Hexling::Core::VuEvents::DispatchEvent("cardUpgraded");
    EXPECT_DOUBLE_EQ(number->value(), 1);
    EXPECT_EQ(notified, 1);
    number->Dispose();
}

TEST_F(GameNumbersTest, ParagonsAndMissions) {
    LoadCampaign();
    LoadQuests({}, false);
    // Targets are minimum amounts: 3 and 1 give two paragons for "1" and one for "2". The entry
    // par_gone must not count; its 9 would otherwise make the result for "4" 1 instead of 0.
    profile->paragonsOwned = {{"par_whiskerton", 3}, {"par_seabiscuit", 1}, {"par_gone", 9}};
    const struct { int type; const char* target; double expected; } cases[] = {
        {14, "1", 2}, {14, "2", 1}, {14, "3", 1}, {14, "4", 0},
        {15, "story_tutorial_b_m1", 0}, {15, "no_such_mission", 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Value(c.type, c.target), c.expected) << c.type << " " << c.target;

    auto mission = Pemble::Core::VuDynamicNumber::InstantiateDynamicNumber(15);
    mission->Initialize("story_tutorial_b_m1");
    profile->missionsCompleted.push_back("story_tutorial_b_m1");
    // Still 0 although the profile already lists the mission: the value is not read afresh from
    // the profile on each call.
    EXPECT_DOUBLE_EQ(mission->value(), 0);
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters("missionCompleted", std::string("id"), std::string("story_tutorial_b_m1"));
    EXPECT_DOUBLE_EQ(mission->value(), 1);
    mission->Dispose();
}

}  // namespace
}  // namespace CampaignTests
