// Every operation the battle's parts name, each on a small battle on the core: one row per
// operation, grouped by class (the battle, the skill instance, the battle card, the side, the
// paragon, the damage record). Each row builds the cards it needs, puts them on the fields
// through the sides' own operations, calls the operation and checks what its rule says it does
// to the battle the core runs.

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "combat/BattleShell.h"
#include "combat/ParagonTeamSkills.h"
#include "combat/SkillInstance.h"
#include "core/base/HexlingConstants.h"
#include "core/events/VuEvents.h"
#include "tests/combat/CombatTestSupport.h"

namespace CombatTest {
namespace {

using ::testing::ElementsAre;
using Hexling::Core::HashedString;
using Pemble::Core::VuModifier;
using Pemble::Core::VuTargetedModifier;

// Counts one bus event and keeps each one's first parameter.
class BusCounter : public Hexling::Core::IEventListener {
public:
    explicit BusCounter(const std::string& name) {
        Hexling::Core::VuEvents::RegisterEventListener(name, *this, Hexling::Core::EventWithMessage([this](Hexling::Core::EventParamsInfo p) {
                                                           ++count;
                                                           const auto* first = p.Get(0);
                                                           arguments.push_back(first ? first->ToString() : std::string());
                                                       }));
    }
    ~BusCounter() override { Hexling::Core::VuEvents::RemoveListener(*this); }
    int count = 0;
    std::vector<std::string> arguments;
};

class NamedOperationsTest : public CombatFixture {
public:
    using CombatFixture::battle;
    using CombatFixture::Run;
    using CombatFixture::RunToPhase;
    // A battle on the core with the home side to play: the home and away cards (in deck order)
    // drawn and put on their fields through the sides' own operations, `onField` of each.
    void Field(const std::vector<std::shared_ptr<CardData>>& home, const std::vector<std::shared_ptr<CardData>>& away, int homeOnField = -1,
               int awayOnField = -1) {
        MakeBattle(home, away);
        battle->RegisterCombatObserver(&observer);
        ASSERT_TRUE(RunToPhase(CombatPhase::WaitingForCard));
        ASSERT_TRUE(battle->runsOnCore());
        observer.calls.clear();
        Put(*battle->homeTeam(), homeOnField < 0 ? static_cast<int>(home.size()) : homeOnField);
        Put(*battle->awayTeam(), awayOnField < 0 ? static_cast<int>(away.size()) : awayOnField);
    }
    // The side's next cards to its field: its hand's first (the turn's draw), then the pile's.
    void Put(PlayerInstance& side, int count) {
        for (int i = 0; i < count; ++i) {
            const CombatCardPtr card = side.handCards().empty() ? side.DrawCardFromDeck() : side.handCards().front();
            ASSERT_TRUE(card);
            ASSERT_TRUE(side.PlayCardToField(card, {})) << card->data()->id;
        }
    }
    CombatCardInstance& Home(int lane) { return *battle->homeTeam()->fieldCards().at(static_cast<std::size_t>(lane)); }
    CombatCardInstance& Away(int lane) { return *battle->awayTeam()->fieldCards().at(static_cast<std::size_t>(lane)); }
    CombatCardPtr HomePtr(int lane) { return battle->homeTeam()->fieldCards().at(static_cast<std::size_t>(lane)); }
    CombatCardPtr AwayPtr(int lane) { return battle->awayTeam()->fieldCards().at(static_cast<std::size_t>(lane)); }
    CombatInstance& B() { return *battle; }
    double Strength(const char* kind, const CombatCardInstance& card) { return battle->GetModifier(kind, card.guid()); }
    // A cast of the skill by the caster performed on the target as its skill event lands it (the
    // modifier of the kind made, then the effect taken), unless the battle's shield family.
    SkillInstancePtr Cast(Skills skill, int intensity, CombatCardInstance& caster, CombatCardInstance& target, const char* kind,
                          BattleCore::CastClass cls = BattleCore::CastClass::Special) {
        SkillInstancePtr instance = MakeSkillInstance(cls);
        instance->Initialize(Skill(skill, intensity), &caster);
        CombatEvent event;
        event.targets.push_back(target.guid());
        battle->PerformSkillAction(event, instance, HashedString(kind));
        return instance;
    }
    // A cast of the skill by the caster, taken effect on the target as the perform step lands it.
    SkillInstancePtr Lay(Skills skill, int intensity, CombatCardInstance& caster, CombatCardInstance& target,
                         BattleCore::CastClass cls = BattleCore::CastClass::Special) {
        SkillInstancePtr instance = MakeSkillInstance(cls);
        instance->Initialize(Skill(skill, intensity), &caster);
        target.AddSkillsCastedOnMe(instance, *battle);
        return instance;
    }
    // Runs every event of a lazy sequence the way the event runner does: validated, then performed
    // with each follow-up, before the next is asked for; the events it ran.
    int RunEvents(Generator<CombatEventPtr> events) {
        int ran = 0;
        while (events.MoveNext()) {
            CombatEventPtr event = events.Current();
            if (!event) continue;
            ++ran;
            if (event->actionInfo && event->actionInfo->validate) event->actionInfo->validate(*event);
            for (ActionInfoPtr action = event->actionInfo; action && action->actionFunc;) action = action->actionFunc();
        }
        return ran;
    }
    static std::shared_ptr<CardData> Plain(const std::string& id, int health = 10, int attack = 2, CardTeam team = CardTeam::KIT,
                                           std::vector<CardSkill> skills = {}) {
        return MakeCard(id, team, health, attack, 0, std::move(skills));
    }
    RecordingObserver observer;
};

struct Row {
    const char* operation;  // Class::Operation
    std::function<void(NamedOperationsTest&)> check;
};

class Operation : public NamedOperationsTest, public ::testing::WithParamInterface<Row> {};

TEST_P(Operation, BehavesAsItsRuleSays) { GetParam().check(*this); }

std::string RowName(const ::testing::TestParamInfo<Row>& info) {
    std::string name = info.param.operation;
    std::replace(name.begin(), name.end(), ':', '_');
    std::replace(name.begin(), name.end(), '(', '_');
    std::replace(name.begin(), name.end(), ')', '_');
    std::replace(name.begin(), name.end(), ',', '_');
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name;
}

using T = NamedOperationsTest;

// --- the battle ----------------------------------------------------------------------------------

const Row kBattle[] = {
    {"CombatInstance::CurrentPlayerDrawCard", [](T& t) {
         t.Field({T::Plain("h0-1"), T::Plain("h1-1")}, {T::Plain("a0-1")}, 1, 1);
         t.B().CurrentPlayerDrawCard();
         EXPECT_EQ(t.B().homeTeam()->handCards().size(), 1u);
         EXPECT_THAT(t.observer.calls, ElementsAre("drew HomeTeam h1-1"));
         t.B().CurrentPlayerDrawCard();  // an empty pile: nothing drawn, nobody told
         EXPECT_EQ(t.observer.calls.size(), 1u);
     }},
    {"CombatInstance::OpposingPlayerDrawCard", [](T& t) {
         t.Field({T::Plain("h0-1")}, {T::Plain("a0-1"), T::Plain("a1-1")}, 1, 1);
         t.B().OpposingPlayerDrawCard();
         EXPECT_EQ(t.B().awayTeam()->handCards().size(), 1u);
         EXPECT_THAT(t.observer.calls, ElementsAre("drew AwayTeam a1-1"));
     }},
    {"CombatInstance::CheckForPoisonBurn", [](T& t) {
         t.Field({T::Plain("h0-1")}, {T::Plain("a0-1")});
         BusCounter burning("burnSkillLoop"), stopped("stopBurnSkillLoop");
         t.B().CheckForPoisonBurn();
         EXPECT_EQ(stopped.count, 1);
         t.Lay(Skills::Burn, 2, t.Home(0), t.Away(0));
         t.B().CheckForPoisonBurn();
         EXPECT_GE(burning.count, 1);
         EXPECT_EQ(stopped.count, 1);
     }},
    {"CombatInstance::UpdateCombat", [](T& t) {
         t.Field({T::Plain("h0-1", 10, 4)}, {T::Plain("a0-1", 10, 1)});
         t.B().setPhase(CombatPhase::Combat);
         t.B().RemoveCombatObserver(&t.observer);  // nobody watches: the phase's events run in one frame
         t.B().UpdateCombat(0.1f);
         EXPECT_EQ(t.Away(0).health(), 6);
         EXPECT_EQ(t.B().phase(), CombatPhase::AfterCombat);
     }},
    {"CombatInstance::PerformFieldCardEvents", [](T& t) {
         t.Field({T::Plain("h0-1", 10, 4)}, {T::Plain("a0-1", 10, 1)});
         t.B().setPhase(CombatPhase::Combat);
         auto events = t.B().PerformFieldCardEvents(t.HomePtr(0), t.AwayPtr(0), 0);
         ASSERT_TRUE(events.MoveNext());
         CombatEventPtr attack = events.Current();
         EXPECT_EQ(attack->kind, CombatEvent::Kind::Attack);
         EXPECT_EQ(attack->caster, t.Home(0).guid());
         ASSERT_EQ(attack->targets.size(), 1u);
         EXPECT_EQ(attack->targets.front(), t.Away(0).guid());
         ASSERT_TRUE(attack->actionInfo);
         EXPECT_EQ(attack->actionInfo->actionEvent, "Strike");
         attack->actionInfo->validate(*attack);
         attack->actionInfo->actionFunc();
         EXPECT_EQ(t.Away(0).health(), 6);
         EXPECT_FALSE(events.MoveNext());  // one attack, no skills
     }},
    {"CombatInstance::RemoveAnimationsFromCombatEvents", [](T& t) {
         t.Field({T::Plain("h0-1", 10, 4)}, {});
         t.B().setPhase(CombatPhase::Combat);
         auto inner = [](CombatInstance& b, CombatCardPtr card) -> Generator<CombatEventPtr> {
             auto events = b.PerformFieldCardEvents(card, nullptr, 0);
             while (events.MoveNext()) {
                 CombatEventPtr e = events.Current();
                 e->animationsDuringExecution.push_back(std::make_shared<NullAnimation>(1.0f, 0));
                 co_yield e;
             }
         };
         auto stripped = CombatInstance::RemoveAnimationsFromCombatEvents(inner(t.B(), t.HomePtr(0)));
         ASSERT_TRUE(stripped.MoveNext());
         EXPECT_TRUE(stripped.Current()->animationsDuringExecution.empty());
         EXPECT_TRUE(stripped.Current()->targets.empty());  // on the paragon: no target until it runs
     }},
    {"CombatInstance::GetModifier", [](T& t) {
         t.Field({T::Plain("h0-1")}, {T::Plain("a0-1")});
         EXPECT_EQ(t.Strength("damage", t.Home(0)), 0.0);
         t.Lay(Skills::Freeze, 2, t.Away(0), t.Home(0));  // the cast's own "icebeam" strength counts
         EXPECT_EQ(t.Strength("icebeam", t.Home(0)), 0.0);  // laid with no modifier: only the group's count
         const VuTargetedModifier freeze(HashedString("icebeam"), t.Home(0).guid(), VuModifier::FromFlat(2));
         t.B().AddModifierToGroup(freeze);
         EXPECT_EQ(t.Strength("icebeam", t.Home(0)), 2.0);
         EXPECT_EQ(t.Strength("icebeam", t.Away(0)), 0.0);
     }},
    {"CombatInstance::AddModifierToGroup", [](T& t) {
         t.Field({T::Plain("h0-1", 10, 3)}, {T::Plain("a0-1")});
         t.B().AddModifierToGroup(VuTargetedModifier(HashedString("damage"), t.Home(0).guid(), VuModifier::FromFlat(2)));
         t.B().AddModifierToGroup(VuTargetedModifier(HashedString("damage"), t.Home(0).guid(), VuModifier::FromFlat(3)));
         EXPECT_EQ(t.Strength("damage", t.Home(0)), 5.0);
         // The rules read it: a frozen card's attack deals nothing.
         t.B().AddModifierToGroup(VuTargetedModifier(HashedString("icebeam"), t.Home(0).guid(), VuModifier::FromFlat(1)));
         EXPECT_TRUE(t.Home(0).IsFrozen(t.B()));
         t.Home(0).AttackCard(t.Away(0), t.B());
         EXPECT_EQ(t.Away(0).health(), 10);
         // A kind no rule knows, and a modifier of no target, count too.
         t.B().AddModifierToGroup(VuTargetedModifier(HashedString("luck"), t.Home(0).guid(), VuModifier::FromFlat(4)));
         EXPECT_EQ(t.Strength("luck", t.Home(0)), 4.0);
         t.B().AddModifierToGroup(VuTargetedModifier(HashedString("bewitch"), HashedString(), VuModifier::FromFlat(1)));
         EXPECT_EQ(t.Strength("bewitch", t.Away(0)), 1.0);
     }},
    {"CombatInstance::RemoveModifierFromGroup", [](T& t) {
         t.Field({T::Plain("h0-1")}, {});
         const VuTargetedModifier two(HashedString("damage"), t.Home(0).guid(), VuModifier::FromFlat(2));
         const VuTargetedModifier three(HashedString("damage"), t.Home(0).guid(), VuModifier::FromFlat(3));
         t.B().AddModifierToGroup(two);
         t.B().AddModifierToGroup(three);
         t.B().RemoveModifierFromGroup(two);
         EXPECT_EQ(t.Strength("damage", t.Home(0)), 3.0);
         t.B().RemoveModifierFromGroup(two);  // again: nothing more
         EXPECT_EQ(t.Strength("damage", t.Home(0)), 3.0);
     }},
    {"CombatInstance::RemoveModifiersFromGroup", [](T& t) {
         t.Field({T::Plain("h0-1")}, {});
         std::vector<VuTargetedModifier> mods = {VuTargetedModifier(HashedString("pierce"), t.Home(0).guid(), VuModifier::FromFlat(2)),
                                                 VuTargetedModifier(HashedString("pierce"), t.Home(0).guid(), VuModifier::FromFlat(5))};
         for (const auto& m : mods) t.B().AddModifierToGroup(m);
         t.B().RemoveModifiersFromGroup(mods);
         EXPECT_TRUE(mods.empty());
         EXPECT_EQ(t.Strength("pierce", t.Home(0)), 0.0);
     }},
    {"CombatInstance::CardSkillCast(card)", [](T& t) {
         t.Field({T::Plain("h0-1", 10, 2, CardTeam::KIT, {Skill(Skills::BoostAll, 3)}), T::Plain("h1-1", 10, 1)}, {T::Plain("a0-1")});
         t.B().setPhase(CombatPhase::BeforeCombat);
         BusCounter announced("cardCombatCastSkill");
         auto events = t.B().CardSkillCast(Skill(Skills::BoostAll, 3), t.Home(0), 0);
         ASSERT_TRUE(events.MoveNext());
         CombatEventPtr event = events.Current();
         EXPECT_EQ(event->kind, CombatEvent::Kind::Skill);
         EXPECT_EQ(std::get<Skills>(event->context), Skills::BoostAll);
         EXPECT_EQ(event->context2, 0);
         EXPECT_EQ(event->targets.size(), 2u);  // every own card, the caster included
         EXPECT_EQ(announced.count, 1);
         event->actionInfo->actionFunc();
         EXPECT_EQ(t.Home(1).attack(), 4);
         EXPECT_TRUE(t.Home(1).HasSkillOnMe(Skills::BoostAll));
         EXPECT_FALSE(events.MoveNext());
     }},
    {"CombatInstance::CardSkillCast(paragon)", [](T& t) {
         t.Field({T::Plain("h0-1")}, {T::Plain("a0-1"), T::Plain("a1-1")});
         t.B().setPhase(CombatPhase::BeforeCombat);
         auto events = t.B().CardSkillCast(Skill(Skills::ScratchAll, 4), *t.B().homeTeam()->paragon(), 0);
         ASSERT_TRUE(events.MoveNext());
         EXPECT_EQ(events.Current()->caster, t.B().homeTeam()->paragon()->guid());
         events.Current()->actionInfo->actionFunc();
         EXPECT_EQ(t.Away(0).health(), 6);
         EXPECT_EQ(t.Away(1).health(), 6);
         EXPECT_FALSE(events.MoveNext());
     }},
    {"CombatInstance::CreateSkillInstance", [](T& t) {
         t.Field({T::Plain("h0-1"), T::Plain("h1-1")}, {});
         t.B().setPhase(CombatPhase::BeforeCombat);
         auto instance = std::make_shared<AttackSkill>();
         CombatEventPtr event = t.B().CreateSkillInstance(instance, t.Home(0), Skill(Skills::BoostAll, 2), 1, HashedString("damage"));
         ASSERT_TRUE(event);
         EXPECT_EQ(instance->selfCardInstance(), &t.Home(0));
         EXPECT_EQ(event->targets.size(), 2u);
         // No opposing card: an opponent cast finds no target and makes no event.
         EXPECT_FALSE(t.B().CreateSkillInstance(std::make_shared<DefenseSkill>(), t.Home(0), Skill(Skills::ScratchAll, 2), 1,
                                                HashedString("health")));
     }},
    {"CombatInstance::CreateSkillEvent", [](T& t) {
         t.Field({T::Plain("h0-1")}, {T::Plain("a0-1")});
         auto instance = std::make_shared<SpecialSkill>();
         instance->Initialize(Skill(Skills::Weaken, 2), &t.Home(0));
         CombatEventPtr event = t.B().CreateSkillEvent(Skill(Skills::Weaken, 2), 2, instance, HashedString("bewitch"), t.Home(0).guid(),
                                                       {t.Away(0).guid()});
         EXPECT_EQ(event->kind, CombatEvent::Kind::Skill);
         EXPECT_EQ(event->caster, t.Home(0).guid());
         EXPECT_EQ(event->context2, 2);
         ASSERT_TRUE(event->actionInfo);
         EXPECT_EQ(event->actionInfo->debugName, "PerformSkillAction");
         EXPECT_TRUE(event->actionInfo->reaction);
         event->actionInfo->actionFunc();
         EXPECT_EQ(t.Strength("bewitch", t.Away(0)), 2.0);
     }},
    {"CombatInstance::PerformSkillAction", [](T& t) {
         t.Field({T::Plain("h0-1")}, {T::Plain("a0-1"), T::Plain("a1-1")});
         auto instance = std::make_shared<SpecialSkill>();
         instance->Initialize(Skill(Skills::Weaken, 3), &t.Home(0));
         CombatEvent event;
         event.targets.push_back(t.Away(0).guid());
         event.targets.push_back(HashedString("nobody"));  // not on a field: passed by
         event.targets.push_back(t.Away(1).guid());
         t.B().PerformSkillAction(event, instance, HashedString("bewitch"));
         EXPECT_EQ(t.Strength("bewitch", t.Away(0)), 3.0);
         EXPECT_EQ(t.Strength("bewitch", t.Away(1)), 3.0);
         EXPECT_TRUE(t.Away(1).HasSkillOnMe(Skills::Weaken));
         EXPECT_EQ(instance->targettedMods().size(), 2u);
     }},
    {"CombatInstance::RandomOpponentCard", [](T& t) {
         t.Field({T::Plain("h0-1")}, {T::Plain("a0-1"), T::Plain("a1-1")});
         t.Cast(Skills::Stealth, 2, t.Away(0), t.Away(0), "invisible");
         for (int i = 0; i < 10; ++i) EXPECT_EQ(t.B().RandomOpponentCard({}).get(), &t.Away(1));  // a stealthed card is passed by
         const std::vector<CombatCardPtr> used = {t.AwayPtr(1)};
         EXPECT_EQ(t.B().RandomOpponentCard({.unuseableCards = &used}), nullptr);
         EXPECT_EQ(t.B().RandomOpponentCard({.isParagonSkill = true, .unuseableCards = &used}).get(), &t.Away(0));
     }},
    {"CombatInstance::RandomPlayerCard", [](T& t) {
         t.Field({T::Plain("h0-1"), T::Plain("h1-1")}, {});
         for (int i = 0; i < 10; ++i) EXPECT_EQ(t.B().RandomPlayerCard({.selfGUID = t.Home(0).guid()}).get(), &t.Home(1));
         EXPECT_EQ(t.B().RandomPlayerCard({.requireDamaged = true, .summoningSickness = 99}), nullptr);
         t.Home(0).ApplyDamage(DamageEvent::FromCard(1));
         EXPECT_EQ(t.B().RandomPlayerCard({.requireDamaged = true, .summoningSickness = 99}).get(), &t.Home(0));
     }},
    {"CombatInstance::ListOfStealthedCards", [](T& t) {
         t.Field({T::Plain("h0-1"), T::Plain("h1-1")}, {});
         t.Cast(Skills::Stealth, 1, t.Home(1), t.Home(1), "invisible");
         EXPECT_THAT(t.B().ListOfStealthedCards(t.B().homeTeam()->fieldCards()), ElementsAre(t.Home(1).guid()));
     }},
    {"CombatInstance::setPhase", [](T& t) {
         t.Field({T::Plain("h0-1")}, {});
         t.B().setPhase(CombatPhase::HomeTeamWon);  // a developer's "Force Win"
         EXPECT_EQ(t.B().phase(), CombatPhase::HomeTeamWon);
         t.Run([&] { return false; }, 3);
         EXPECT_EQ(t.B().phase(), CombatPhase::HomeTeamWon);
         EXPECT_EQ(t.observer.calls.back(), "phase HomeTeamWon");
     }},
};
INSTANTIATE_TEST_SUITE_P(CombatInstance, Operation, ::testing::ValuesIn(kBattle), RowName);

}  // namespace
}  // namespace CombatTest
