// What a battle on the core tells of its cards' health changes: the battle cards' frame-start
// values, the skills' damage and healing statistics, the opponent's defeated cards.

#include <gmock/gmock.h>

#include <algorithm>

#include "combat/BattleShell.h"
#include "core/events/VuEvents.h"
#include "rules/stats/VuStatManager.h"
#include "tests/combat/CombatTestSupport.h"
#include "tests/combat/BattleCoreTestAccess.h"
#include "tests/support/EngineEnvironment.h"

namespace CombatTest {
namespace {

using ::testing::ElementsAre;
using Zeph::BattleCore::Ref;

class ShellHealthTest : public CombatFixture {
protected:
    // A battle between one home and one away card, stepped onto the core.
    void Start(int homeHealth, int awayHealth) {
        MakeBattle({MakeCard("h1-1", CardTeam::KIT, homeHealth, 1)}, {MakeCard("a1-1", CardTeam::Strays, awayHealth, 1)});
        ++frame;
        battle->Update(0.1f);
        ASSERT_TRUE(battle->runsOnCore());
        shell = battle->coreShell();
        // The shell owns the core; the rule tests' access sets its cards up directly.
        core = &shell->core();
        access = std::make_unique<Zeph::BattleCore::BattleTestAccess>(*core);
        // Both cards at full health wherever they lie (a card still in the deck has none yet).
        access->ResetCard(CardOfSide(0));
        access->ResetCard(CardOfSide(1));
    }
    // The core card of the side's only card, wherever it lies.
    Ref CardOfSide(int side) const {
        for (Ref ref = 0; ref < Zeph::BattleCore::kMaxCards; ++ref) {
            CombatCardInstance* card = shell->CardOf(ref);
            if (card && card->team() == (side == 0 ? PlayerTeam::HomeTeam : PlayerTeam::AwayTeam)) return ref;
        }
        ADD_FAILURE() << "no card on side " << side;
        return 0;
    }
    BattleShell* shell = nullptr;
    Zeph::BattleCore::Battle* core = nullptr;
    std::unique_ptr<Zeph::BattleCore::BattleTestAccess> access;
};

TEST_F(ShellHealthTest, TwoHitsInOneFrameKeepTheFrameStartValue) {
    Start(10, 5);
    const Ref ref = CardOfSide(0);
    CombatCardInstance& card = *shell->CardOf(ref);
    RecordingCardObserver obs;
    card.RegisterCardObserver(&obs);
    ++frame;
    access->Damage(ref, 3);
    access->Damage(ref, 3);
    EXPECT_THAT(obs.calls, ElementsAre("health 10 10 Physical", "health 7 10 Physical"));
    EXPECT_EQ(card.health(), 4);
    ++frame;
    access->Damage(ref, 1);
    EXPECT_EQ(obs.calls.back(), "health 4 4 Physical");
    card.RemoveCardObserver(&obs);
}

TEST_F(ShellHealthTest, SkillDamageStatisticsCountFromTheHomePlayersView) {
    TestSupport::EngineEnvironment engine;  // the stat manager saves through the engine
    auto stats = Pemble::Core::VuStatManager::GetOrConstruct();
    stats->BeginSession("Combat", false);
    auto stat = [&](const char* name) { return stats->GetStat("Combat", name, 0.0); };
    Start(10, 3);
    const Ref away = CardOfSide(1), home = CardOfSide(0);
    // A skill's change as the core reports it: the card's new health already set.
    auto change = [&](Ref ref, int desired, Skills skill, bool fromSkill = true) {
        Zeph::BattleCore::CardState& card = access->Card(ref);
        const int previous = card.health;
        card.health = std::clamp(previous - desired, 0, card.maxHealth);
        shell->OnCardHealthChanged(ref, previous, {DamageType::Physical, skill, fromSkill, desired}, *core);
    };
    change(away, 5, Skills::Scratch);  // 3 of 3 dealt
    EXPECT_EQ(stat("DamageDealtWithSkills"), 3);
    EXPECT_EQ(stat("DamageDealtWithSkill_Scratch"), 3);

    change(home, 5, Skills::Scratch);               // own card hit: nothing
    change(home, 1, Skills::none, false);           // card hit: nothing
    EXPECT_EQ(stat("DamageDealtWithSkills"), 3);
    change(home, -4, Skills::Heal);                 // 4 of 10 -> 8: restores 4
    EXPECT_EQ(stat("HealthRestoredWithSkills"), 4);
    EXPECT_EQ(stat("HealthRestoredWithSkill_Heal"), 4);
    stats->Dispose();
}

TEST_F(ShellHealthTest, DefeatedOpponentCardsAreCounted) {
    class Stats : public Hexling::Core::IEventListener {
    public:
        Stats() {
            Hexling::Core::VuEvents::RegisterEventListener("INCREMENT_STAT", *this,
                Hexling::Core::EventWithMessage([this](Hexling::Core::EventParamsInfo e) { names.push_back(e.GetParameter<std::string>(0, "")); }));
        }
        ~Stats() override { Hexling::Core::VuEvents::RemoveListener(*this); }
        std::vector<std::string> names;
    };
    Start(2, 2);
    Stats stats;  // after the start: only the hits below
    access->Damage(CardOfSide(0), 5);  // the player's own card: not counted
    EXPECT_TRUE(stats.names.empty());
    access->Damage(CardOfSide(1), 5);
    EXPECT_THAT(stats.names, ElementsAre("OpponentCardsDefeated", "OpponentCardsDefeated_PVE"));
}

}  // namespace
}  // namespace CombatTest
