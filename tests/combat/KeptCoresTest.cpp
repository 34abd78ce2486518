// The battle core's tables kept between battles: a battle on the core reads the tuning table
// and the player's experience as they are when it starts, not as an earlier battle saw them.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "bench/combat/replay/BattleReplay.h"
#include "cards/CardModelSeams.h"
#include "core/base/VuLogger.h"
#include "combat/BattleShell.h"
#include "combat/battlecore/BattleTables.h"
#include "combat/state/BattleTuning.h"
#include "tests/combat/BattleCoreTestAccess.h"
#include "tests/combat/ReplayWorldTest.h"

namespace CombatTest {
namespace {

using namespace CombatReplay;

class KeptCoresTest : public ReplayWorldTest {
protected:
    // Each test makes its own tuning table.
    void SetUp() override {}

    // The core of a skipped battle of the seed after its first step (the hands dealt).
    struct Started {
        std::unique_ptr<Zeph::CombatInstance> battle;
        const Zeph::BattleCore::Battle* core = nullptr;
    };
    static Started Start(std::uint64_t seed) {
        Started started;
        started.battle = std::make_unique<Zeph::CombatInstance>(world->Describe(seed),
                                                                std::make_shared<Hexling::Core::Math::VuSystemRandomizer>(seed));
        started.battle->SetAI(Zeph::PlayerTeam::HomeTeam, Zeph::CombatAI::Create(Zeph::AIType::Standard));
        started.battle->SetAI(Zeph::PlayerTeam::AwayTeam, Zeph::CombatAI::Create(Zeph::AIType::Standard));
        started.battle->isBattleSkipped = true;
        started.battle->Update(0.1f);
        if (started.battle->coreShell()) started.core = &started.battle->coreShell()->core();
        return started;
    }
    // The team-cards value the battle's core plays by (-1 without a core).
    static int TeamCardsRequired(const Started& started) {
        if (!started.battle->coreShell()) return -1;
        return Zeph::BattleCore::BattleTestAccess(started.battle->coreShell()->core()).TeamCardsRequired();
    }
};

TEST_F(KeptCoresTest, ABattleOnTheCoreDealsTheHandSizeOfTheTuningTableAsItIsNow) {
    // A new table with another value, then a value added to a table that had none.
    for (const char* size : {"2", "5"}) {
        Pemble::Core::VuStaticVariables::Dump();
        Pemble::Core::VuStaticVariables::Create()->AddPair("startingHandSize", size);
        ReplayWorld::LoadShippedTuning();
        const Started started = Start(7);
        ASSERT_NE(started.core, nullptr);
        EXPECT_EQ(started.core->side(0).hand.count, std::stoi(size));
    }
    Pemble::Core::VuStaticVariables::Dump();
    const auto table = Pemble::Core::VuStaticVariables::Create();
    {
        const Started started = Start(7);
        ASSERT_NE(started.core, nullptr);
        EXPECT_EQ(started.core->side(0).hand.count, 0);
    }
    table->AddPair("startingHandSize", "3");
    const Started started = Start(7);
    ASSERT_NE(started.core, nullptr);
    EXPECT_EQ(started.core->side(0).hand.count, 3);
}

TEST_F(KeptCoresTest, ABattleReadsItsTuningValuesAsTheTableHoldsThemNowAndLogsAMissingOneEveryTime) {
    // Kept between battles while the table stays as it was; a new table's values, and a value
    // missing from the table logged by every battle that reads it.
    for (const char* required : {"3", "4"}) {
        Pemble::Core::VuStaticVariables::Dump();
        const auto table = Pemble::Core::VuStaticVariables::Create();
        table->AddPair("teamCardsRequired", required);
        table->AddPair("deathDuration", "1.5");
        ReplayWorld::LoadShippedTuning();
        for (int battle = 0; battle < 2; ++battle) {
            const Started started = Start(7);
            EXPECT_EQ(TeamCardsRequired(started), std::stoi(required));
        }
    }
    Pemble::Core::VuStaticVariables::Dump();
    const auto table = Pemble::Core::VuStaticVariables::Create();
    table->AddPair("startingHandSize", "3");
    int missing = 0;
    const auto token = Hexling::Core::VuLogger::onLogError().Add([&missing](const Hexling::Core::LogEntry& entry) {
        missing += entry.message.value_or("").find("Unknown key \"deathDuration\"") != std::string::npos;
    });
    for (int battle = 1; battle <= 2; ++battle) {
        EXPECT_TRUE(std::isnan(Zeph::BattleTuning::Current().deathDuration));
        EXPECT_EQ(missing, battle);  // every battle reads it again
    }
    table->AddPair("teamCardsRequired", "2");
    table->AddPair("deathDuration", "1.5");
    for (int battle = 0; battle < 2; ++battle) EXPECT_EQ(TeamCardsRequired(Start(7)), 2);
    EXPECT_EQ(Zeph::BattleTuning::Current().deathDuration, 1.5f);
    Hexling::Core::VuLogger::onLogError().Remove(token);
    EXPECT_EQ(missing, 2);
}

// A profile whose every team experience is the one given.
class ExperienceProfile final : public Zeph::ICardModelProfile {
public:
    int experience = 0;
    int playerLevel() const override { return 1; }
    bool IsCardOwned(const std::string&, int) const override { return false; }
    std::vector<std::shared_ptr<Zeph::CardInstance>> GetOwnedCards() const override { return {}; }
    int GetTeamProficiencyExperience(const std::string&, Zeph::CardTeam) const override { return experience; }
    int GetParagonLevel(const std::string&) const override { return 1; }
    std::vector<int> proficiencyExperience() const override { return {10, 20, 40, 80, 160, 320, 640}; }
};

TEST_F(KeptCoresTest, ABattleOnTheCoreReadsThePlayersTeamLevelsAsTheyAreNow) {
    Pemble::Core::VuStaticVariables::Create();
    ReplayWorld::LoadShippedTuning();
    ExperienceProfile profile;
    const Engine::Subscription installed = Zeph::CardModelSeams::profile().Install(profile);
    int levels[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        profile.experience = i == 0 ? 0 : 1000;
        const Started started = Start(7);
        ASSERT_NE(started.core, nullptr);
        const Zeph::BattleCore::ParagonLevel* level = started.core->side(0).paragon.level;
        ASSERT_NE(level, nullptr);
        for (const int team : level->teamLevel) levels[i] += team;
    }
    EXPECT_LT(levels[0], levels[1]) << levels[0] << " " << levels[1];
}

TEST_F(KeptCoresTest, TheTablesAnswerEachCardDefinitionWithItsOwnValuesAfterTheLastOneWasLetGo) {
    // The tables find a card's entry by its definition's address: a definition let go while
    // they live could leave its address to the next one, which would be answered with the
    // first one's values.
    Zeph::BattleCore::BattleTables tables(world->catalogue());
    for (int attack = 1; attack <= 12; ++attack) {
        auto definition = std::make_shared<Zeph::CardData>();
        definition->attack = {Zeph::NullableInt(attack)};
        definition->health = {Zeph::NullableInt(attack + 20)};
        definition->duration = {Zeph::NullableInt(0)};
        const Zeph::BattleCore::CardLevel& entry = tables.Card(definition, 0);
        EXPECT_EQ(entry.attack, attack);
        EXPECT_EQ(entry.health, attack + 20);
    }
}

}  // namespace
}  // namespace CombatTest
