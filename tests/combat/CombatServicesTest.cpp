// The battle's own answers to catalogue questions against the catalogue's: the same base card
// compared in place gives the catalogue's answer for every shape of id.

#include <string_view>

#include <gtest/gtest.h>

#include "cards/CharacterManager.h"
#include "combat/CombatServices.h"

namespace CombatTest {
namespace {

TEST(CombatServicesTest, SameBaseCardAgreesWithTheCatalogue) {
    struct Case {
        std::string_view a, b;
    };
    const Case cases[] = {
        {"kit_001", "kit_001"},       {"kit_001", "kit_002"},     {"kit_001-gold", "kit_001"},
        {"kit_001-gold", "kit_001-x"}, {"kit_001-", "kit_001"},    {"-a", "-b"},
        {"", ""},                     {"", "kit_001"},            {"kit", "kit_001"},
        {"kit_001-a-b", "kit_001-c"}, {"kit_0011", "kit_001-1"}, {"med_strong_long_card_id-2", "med_strong_long_card_id"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Zeph::CombatServices::DoCardsHaveSameBaseData(c.a, c.b), Zeph::CharacterManager::DoCardsHaveSameBaseData(c.a, c.b))
            << c.a << " / " << c.b;
        EXPECT_EQ(Zeph::CombatServices::DoCardsHaveSameBaseData(c.b, c.a), Zeph::CharacterManager::DoCardsHaveSameBaseData(c.b, c.a))
            << c.b << " / " << c.a;
    }
}

}  // namespace
}  // namespace CombatTest
