// Every operation the battle's parts name, each on a small battle on the core: one row per
// operation, grouped by class (the battle, the skill instance, the battle card, the side, the
// paragon, the damage record). Each row builds the cards it needs, puts them on the fields
// through the sides' own operations, calls the operation and checks what its rule says it does
// to the battle the core runs.

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "combat/BattleShell.h"
#include "combat/CombatServices.h"
#include "combat/ParagonTeamSkills.h"
#include "combat/SkillInstance.h"
#include "core/base/HexlingConstants.h"
#include "core/events/VuEvents.h"
#include "tests/combat/CombatTestSupport.h"
#include "tests/support/LogRecorder.h"

namespace CombatTest {
namespace {

using ::testing::ElementsAre;
using Hexling::Core::HashedString;
using Pemble::Core::VuModifier;
using Pemble::Core::VuTargetedModifier;

// Counts one bus event and keeps each one's first parameter.
class BusCounter : public Hexling::Core::IEventListener {
public:
    // Registers under its own address, and the callback writes through the captured this, so the
    // counter has to stay where it was built until the destructor takes it off the bus. An event
    // with no first parameter is stored as an empty string, which keeps arguments as long as
    // count.
    explicit BusCounter(const std::string& name) {
        Hexling::Core::VuEvents::RegisterEventListener(name, *this, Hexling::Core::EventWithMessage([this](Hexling::Core::EventParamsInfo p) {
                                                           ++count;
                                                           const auto* first = p.Get(0);
                                                           arguments.push_back(first ? first->ToString() : std::string());
                                                       }));
    }
    // The bus outlives a row's local counter, so without this a later event would call into a
    // destroyed object.
    ~BusCounter() override { Hexling::Core::VuEvents::RemoveListener(*this); }
    int count = 0;
    std::vector<std::string> arguments;
};

// The using lines make fixture members public, because the rows are lambdas outside the class and
// reach the battle through a reference to it. Rows normally start with Field, then use Cast or Lay
// to put effects on cards, and read the outcome from the cards, from Strength or from the
// observer.
class NamedOperationsTest : public CombatFixture {
public:
    using CombatFixture::battle;
    using CombatFixture::frame;
    using CombatFixture::SetTuning;
    using CombatFixture::Run;
    using CombatFixture::RunToPhase;
    // A battle on the core with the home side to play: the home and away cards (in deck order)
    // drawn and put on their fields through the sides' own operations, `onField` of each.
    void Field(const std::vector<std::shared_ptr<CardData>>& home, const std::vector<std::shared_ptr<CardData>>& away, int homeOnField = -1,
               int awayOnField = -1) {
        // An assertion that fails in here ends Field alone, not the row that called it; the row
        // then runs on with whatever was set up.
        MakeBattle(home, away);
        battle->RegisterCombatObserver(&observer);
        ASSERT_TRUE(RunToPhase(CombatPhase::WaitingForCard));
        ASSERT_TRUE(battle->runsOnCore());
        // Drops what was recorded on the way to WaitingForCard. Rows that compare the whole list
        // also rely on the draws and plays of Put telling this observer nothing.
        observer.calls.clear();
        // A count below 0 stands for the whole deck, so 0 is a real choice: it leaves the field
        // empty and the turn's draw in the home hand.
        Put(*battle->homeTeam(), homeOnField < 0 ? static_cast<int>(home.size()) : homeOnField);
        Put(*battle->awayTeam(), awayOnField < 0 ? static_cast<int>(away.size()) : awayOnField);
    }
    // The side's next cards to its field: its hand's first (the turn's draw), then the pile's.
    void Put(PlayerInstance& side, int count) {
        for (int i = 0; i < count; ++i) {
            // A draw puts the card into the hand, and a play is refused for a card that is not
            // there, so both branches end with a playable card. The pointer is held by value
            // because playing takes the card out of the hand.
            const CombatCardPtr card = side.handCards().empty() ? side.DrawCardFromDeck() : side.handCards().front();
            ASSERT_TRUE(card);
            ASSERT_TRUE(side.PlayCardToField(card, {})) << card->data()->id;
        }
    }
    // Lanes count from 0 in the order the cards were played. at() throws for a lane that is not
    // filled, which fails the row instead of reading past the end. After RemoveDeadCards a lane
    // number can mean another card.
    CombatCardInstance& Home(int lane) { return *battle->homeTeam()->fieldCards().at(static_cast<std::size_t>(lane)); }
    CombatCardInstance& Away(int lane) { return *battle->awayTeam()->fieldCards().at(static_cast<std::size_t>(lane)); }
    // Returns a shared pointer of its own, for operations that take one and for rows that compare
    // a card after it has changed lanes.
    CombatCardPtr HomePtr(int lane) { return battle->homeTeam()->fieldCards().at(static_cast<std::size_t>(lane)); }
    CombatCardPtr AwayPtr(int lane) { return battle->awayTeam()->fieldCards().at(static_cast<std::size_t>(lane)); }
    CombatInstance& B() { return *battle; }
    // Modifiers are keyed by the target's guid, so this reads what applies to this one card; a
    // kind with no entries gives 0.
    double Strength(const char* kind, const CombatCardInstance& card) { return battle->GetModifier(kind, card.guid()); }
    // A cast of the skill by the caster performed on the target as its skill event lands it (the
    // modifier of the kind made, then the effect taken), unless the battle's shield family.
    SkillInstancePtr Cast(Skills skill, int intensity, CombatCardInstance& caster, CombatCardInstance& target, const char* kind,
                          BattleCore::CastClass cls = BattleCore::CastClass::Special) {
        // Goes straight to PerformSkillAction with a hand-made event, so the target selection of
        // CardSkillCast is not run and any pair of cards can be used, even a card casting on
        // itself. The instance comes back holding the modifiers it made, which rows need for a
        // later removal.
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
        // Unlike Cast this makes no modifier: after a Freeze laid this way the card lists the
        // effect, yet its icebeam strength is still 0.
        SkillInstancePtr instance = MakeSkillInstance(cls);
        instance->Initialize(Skill(skill, intensity), &caster);
        target.AddSkillsCastedOnMe(instance, *battle);
        return instance;
    }
    // Runs every event of a lazy sequence the way the event runner does: validated, then performed
    // with each follow-up, before the next is asked for; the events it ran.
    int RunEvents(Generator<CombatEventPtr> events) {
        // The sequence is lazy: its code between two events runs inside MoveNext, against the
        // battle as the previous event left it. Collecting the events first and performing them
        // later would give other results.
        int ran = 0;
        while (events.MoveNext()) {
            CombatEventPtr event = events.Current();
            // A step may yield no event; it is passed over and does not add to the count that rows
            // compare.
            if (!event) continue;
            ++ran;
            if (event->actionInfo && event->actionInfo->validate) event->actionInfo->validate(*event);
            // Each action hands back the next one to run. The chain ends at a null action or at
            // one that has no function.
            for (ActionInfoPtr action = event->actionInfo; action && action->actionFunc;) action = action->actionFunc();
        }
        return ran;
    }
    // Health comes before attack. The 0 passed on is the summoning sickness, so a Plain card can
    // act at once; rows that need a sick card call MakeCard themselves. The id's part before the
    // hyphen is the card's base: h0-1 and h0-2 are two cards of one base.
    static std::shared_ptr<CardData> Plain(const std::string& id, int health = 10, int attack = 2, CardTeam team = CardTeam::KIT,
                                           std::vector<CardSkill> skills = {}) {
        return MakeCard(id, team, health, attack, 0, std::move(skills));
    }
    // Keeps the battle's announcements as text in the order they came, such as "drew HomeTeam
    // h1-1". It is registered by Field, so a row that skips Field records nothing.
    RecordingObserver observer;
};

struct Row {
    // Also the source of the test's name through RowName, so it has to stay unique within its
    // table after the punctuation is replaced.
    const char* operation;  // Class::Operation
    // Gets the fixture as its argument, as the table is built before any fixture exists.
    std::function<void(NamedOperationsTest&)> check;
};

// The row's operation in test listings and failures, not its bytes.
void PrintTo(const Row& row, std::ostream* out) { *out << row.operation; }

// The test framework builds a new fixture for each row, so no battle, card or recorded call is
// carried from one row to the next.
class Operation : public NamedOperationsTest, public ::testing::WithParamInterface<Row> {};

// An ASSERT inside a row returns from the row's lambda; as nothing follows the call here, that
// ends the test too.
TEST_P(Operation, BehavesAsItsRuleSays) { GetParam().check(*this); }

// Test names may hold letters, digits and underscores, so punctuation becomes underscores and
// spaces go: "CombatInstance::CardSkillCast(card)" turns into
// "CombatInstance__CardSkillCast_card_". A row name with another sign, such as a hyphen, needs a
// replacement of its own here.
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
    std::string name = info.param.operation;
    std::replace(name.begin(), name.end(), ':', '_');
    std::replace(name.begin(), name.end(), '(', '_');
    std::replace(name.begin(), name.end(), ')', '_');
    std::replace(name.begin(), name.end(), ',', '_');
    // remove shifts the kept characters forward and returns the new end; erase then cuts off the
    // leftover tail.
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name;
}

using T = NamedOperationsTest;

// --- the battle ----------------------------------------------------------------------------------

const Row kBattle[] = {
    {"CombatInstance::CurrentPlayerDrawCard", [](T& t) {
         // Field plays the turn's draw, h0-1, so the home hand is empty and the pile still holds
         // h1-1 for the draw under test.
         t.Field({T::Plain("h0-1"), T::Plain("h1-1")}, {T::Plain("a0-1")}, 1, 1);
         t.B().CurrentPlayerDrawCard();
         EXPECT_EQ(t.B().homeTeam()->handCards().size(), 1u);
         EXPECT_THAT(t.observer.calls, ElementsAre("drew HomeTeam h1-1"));
         t.B().CurrentPlayerDrawCard();  // an empty pile: nothing drawn, nobody told
         EXPECT_EQ(t.observer.calls.size(), 1u);
     }},
    {"CombatInstance::OpposingPlayerDrawCard", [](T& t) {
         // The home side is the one to play, so the opposing draw has to come from the away pile:
         // a1-1, as a0-1 is already on the field.
         t.Field({T::Plain("h0-1")}, {T::Plain("a0-1"), T::Plain("a1-1")}, 1, 1);
         t.B().OpposingPlayerDrawCard();
         EXPECT_EQ(t.B().awayTeam()->handCards().size(), 1u);
         EXPECT_THAT(t.observer.calls, ElementsAre("drew AwayTeam a1-1"));
     }},
    {"CombatInstance::CheckForPoisonBurn", [](T& t) {
         t.Field({T::Plain("h0-1")}, {T::Plain("a0-1")});
         // Built after Field, so whatever the set-up put on the bus is not counted.
         BusCounter burning("burnSkillLoop"), stopped("stopBurnSkillLoop");
         // With nothing burning the check sends the stop event straight away, without a loop
         // having been started.
         t.B().CheckForPoisonBurn();
         EXPECT_EQ(stopped.count, 1);
         // Lay makes no modifier; the effect lying on the card is enough to start the loop. The
         // stop count staying at 1 shows that the second check did not send both events.
         t.Lay(Skills::Burn, 2, t.Home(0), t.Away(0));
         t.B().CheckForPoisonBurn();
         EXPECT_GE(burning.count, 1);
         EXPECT_EQ(stopped.count, 1);
     }},
    {"CombatInstance::UpdateCombat", [](T& t) {
         t.Field({T::Plain("h0-1", 10, 4)}, {T::Plain("a0-1", 10, 1)});
         // Field leaves the battle in WaitingForCard, so the row moves it to the phase whose
         // events it wants run.
         t.B().setPhase(CombatPhase::Combat);
         t.B().RemoveCombatObserver(&t.observer);  // nobody watches: the phase's events run in one frame
         t.B().UpdateCombat(0.1f);
         // 10 health less the home card's 4 attack.
         EXPECT_EQ(t.Away(0).health(), 6);
         EXPECT_EQ(t.B().phase(), CombatPhase::AfterCombat);
     }},
    {"CombatInstance::PerformFieldCardEvents", [](T& t) {
         t.Field({T::Plain("h0-1", 10, 4)}, {T::Plain("a0-1", 10, 1)});
         t.B().setPhase(CombatPhase::Combat);
         // Nothing has happened yet after this call: the sequence makes its first event at
         // MoveNext, and the damage lands when that event's action is run.
         auto events = t.B().PerformFieldCardEvents(t.HomePtr(0), t.AwayPtr(0), 0);
         ASSERT_TRUE(events.MoveNext());
         CombatEventPtr attack = events.Current();
         EXPECT_EQ(attack->kind, CombatEvent::Kind::Attack);
         EXPECT_EQ(attack->caster, t.Home(0).guid());
         ASSERT_EQ(attack->targets.size(), 1u);
         EXPECT_EQ(attack->targets.front(), t.Away(0).guid());
         ASSERT_TRUE(attack->actionInfo);
         EXPECT_EQ(attack->actionInfo->actionEvent, "Strike");
         // Validated before it is performed, in the order RunEvents keeps.
         attack->actionInfo->validate(*attack);
         attack->actionInfo->actionFunc();
         // The action lands the blow described by the event: 10 less 4 leaves 6.
         EXPECT_EQ(t.Away(0).health(), 6);
         EXPECT_FALSE(events.MoveNext());  // one attack, no skills
     }},
    {"CombatInstance::RemoveAnimationsFromCombatEvents", [](T& t) {
         t.Field({T::Plain("h0-1", 10, 4)}, {});
         t.B().setPhase(CombatPhase::Combat);
         // Captures nothing and takes the card by value, so the coroutine's frame holds its own
         // pointer to the card while the sequence is suspended. The battle is taken by reference
         // and has to outlive it.
         auto inner = [](CombatInstance& b, CombatCardPtr card) -> Generator<CombatEventPtr> {
             // No opposing card is given, so the attack goes at the paragon.
             auto events = b.PerformFieldCardEvents(card, nullptr, 0);
             while (events.MoveNext()) {
                 CombatEventPtr e = events.Current();
                 // Gives the event an animation, so the empty list further down proves that one
                 // was taken off.
                 e->animationsDuringExecution.push_back(std::make_shared<NullAnimation>(1.0f, 0));
                 co_yield e;
             }
         };
         // Wraps the inner sequence and passes its events on one at a time, so it is as lazy as
         // the sequence it was given.
         auto stripped = CombatInstance::RemoveAnimationsFromCombatEvents(inner(t.B(), t.HomePtr(0)));
         ASSERT_TRUE(stripped.MoveNext());
         EXPECT_TRUE(stripped.Current()->animationsDuringExecution.empty());
         EXPECT_TRUE(stripped.Current()->targets.empty());  // on the paragon: no target until it runs
     }},
    {"CombatInstance::GetModifier", [](T& t) {
         t.Field({T::Plain("h0-1")}, {T::Plain("a0-1")});
         // A kind with no entries reads as 0 rather than as an error.
         EXPECT_EQ(t.Strength("damage", t.Home(0)), 0.0);
         t.Lay(Skills::Freeze, 2, t.Away(0), t.Home(0));  // the cast's own "icebeam" strength counts
         EXPECT_EQ(t.Strength("icebeam", t.Home(0)), 0.0);  // laid with no modifier: only the group's count
         // Aimed at the home card's guid: its strength rises to 2 while the away card's stays at
         // 0.
         const VuTargetedModifier freeze(HashedString("icebeam"), t.Home(0).guid(), VuModifier::FromFlat(2));
         t.B().AddModifierToGroup(freeze);
         EXPECT_EQ(t.Strength("icebeam", t.Home(0)), 2.0);
         EXPECT_EQ(t.Strength("icebeam", t.Away(0)), 0.0);
     }},
    {"CombatInstance::AddModifierToGroup", [](T& t) {
         t.Field({T::Plain("h0-1", 10, 3)}, {T::Plain("a0-1")});
         // Two entries of one kind on one target add up: 2 + 3 = 5.
         t.B().AddModifierToGroup(VuTargetedModifier(HashedString("damage"), t.Home(0).guid(), VuModifier::FromFlat(2)));
         t.B().AddModifierToGroup(VuTargetedModifier(HashedString("damage"), t.Home(0).guid(), VuModifier::FromFlat(3)));
         EXPECT_EQ(t.Strength("damage", t.Home(0)), 5.0);
         // The rules read it: a frozen card's attack deals nothing.
         t.B().AddModifierToGroup(VuTargetedModifier(HashedString("icebeam"), t.Home(0).guid(), VuModifier::FromFlat(1)));
         EXPECT_TRUE(t.Home(0).IsFrozen(t.B()));
         // The attacker has 3 attack and a damage strength of 5, but the icebeam entry of strength
         // 1 is enough to bring the blow to nothing, so the defender keeps its 10.
         t.Home(0).AttackCard(t.Away(0), t.B());
         EXPECT_EQ(t.Away(0).health(), 10);
         // A kind no rule knows, and a modifier of no target, count too.
         t.B().AddModifierToGroup(VuTargetedModifier(HashedString("luck"), t.Home(0).guid(), VuModifier::FromFlat(4)));
         EXPECT_EQ(t.Strength("luck", t.Home(0)), 4.0);
         // The entry names no target, yet the away card reads it: such a modifier counts for cards
         // that were not named.
         t.B().AddModifierToGroup(VuTargetedModifier(HashedString("bewitch"), HashedString(), VuModifier::FromFlat(1)));
         EXPECT_EQ(t.Strength("bewitch", t.Away(0)), 1.0);
     }},
    {"CombatInstance::RemoveModifierFromGroup", [](T& t) {
         t.Field({T::Plain("h0-1")}, {});
         // Two entries of one kind with different strengths, so the result tells which one went: 5
         // less 2 leaves 3.
         const VuTargetedModifier two(HashedString("damage"), t.Home(0).guid(), VuModifier::FromFlat(2));
         const VuTargetedModifier three(HashedString("damage"), t.Home(0).guid(), VuModifier::FromFlat(3));
         t.B().AddModifierToGroup(two);
         t.B().AddModifierToGroup(three);
         t.B().RemoveModifierFromGroup(two);
         EXPECT_EQ(t.Strength("damage", t.Home(0)), 3.0);
         // A removal looks for the entry itself and does not simply subtract its strength, or this
         // would bring the sum to 1.
         t.B().RemoveModifierFromGroup(two);  // again: nothing more
         EXPECT_EQ(t.Strength("damage", t.Home(0)), 3.0);
     }},
    {"CombatInstance::RemoveModifiersFromGroup", [](T& t) {
         t.Field({T::Plain("h0-1")}, {});
         std::vector<VuTargetedModifier> mods = {VuTargetedModifier(HashedString("pierce"), t.Home(0).guid(), VuModifier::FromFlat(2)),
                                                 VuTargetedModifier(HashedString("pierce"), t.Home(0).guid(), VuModifier::FromFlat(5))};
         // Puts 2 + 5 = 7 of pierce on the card before the whole list is taken out at once.
         for (const auto& m : mods) t.B().AddModifierToGroup(m);
         // Takes the list by reference and empties it, so the caller cannot go through the same
         // entries again afterwards. A caller that still needs them has to copy them first.
         t.B().RemoveModifiersFromGroup(mods);
         EXPECT_TRUE(mods.empty());
         EXPECT_EQ(t.Strength("pierce", t.Home(0)), 0.0);
     }},
    {"CombatInstance::CardSkillCast(card)", [](T& t) {
         t.Field({T::Plain("h0-1", 10, 2, CardTeam::KIT, {Skill(Skills::BoostAll, 3)}), T::Plain("h1-1", 10, 1)}, {T::Plain("a0-1")});
         // A card's cast aims at cards in its own phase; during Combat the same cast would find no
         // target.
         t.B().setPhase(CombatPhase::BeforeCombat);
         BusCounter announced("cardCombatCastSkill");
         auto events = t.B().CardSkillCast(Skill(Skills::BoostAll, 3), t.Home(0), 0);
         // The bus hears of the cast while the event is being made, which is why the count is
         // already 1 before the action below has run.
         ASSERT_TRUE(events.MoveNext());
         CombatEventPtr event = events.Current();
         EXPECT_EQ(event->kind, CombatEvent::Kind::Skill);
         EXPECT_EQ(std::get<Skills>(event->context), Skills::BoostAll);
         EXPECT_EQ(event->context2, 0);
         EXPECT_EQ(event->targets.size(), 2u);  // every own card, the caster included
         EXPECT_EQ(announced.count, 1);
         // Performs the cast on both targets. The second card's attack goes from 1 to 1 + 3 = 4,
         // and the effect is listed on it.
         event->actionInfo->actionFunc();
         EXPECT_EQ(t.Home(1).attack(), 4);
         EXPECT_TRUE(t.Home(1).HasSkillOnMe(Skills::BoostAll));
         EXPECT_FALSE(events.MoveNext());
     }},
    {"CombatInstance::CardSkillCast(paragon)", [](T& t) {
         t.Field({T::Plain("h0-1")}, {T::Plain("a0-1"), T::Plain("a1-1")});
         t.B().setPhase(CombatPhase::BeforeCombat);
         // The overload for a paragon: the event carries the paragon's guid as its caster,
         // although no field card has that guid.
         auto events = t.B().CardSkillCast(Skill(Skills::ScratchAll, 4), *t.B().homeTeam()->paragon(), 0);
         ASSERT_TRUE(events.MoveNext());
         EXPECT_EQ(events.Current()->caster, t.B().homeTeam()->paragon()->guid());
         // One event hits both opposing cards: 10 less 4 is 6 on each.
         events.Current()->actionInfo->actionFunc();
         EXPECT_EQ(t.Away(0).health(), 6);
         EXPECT_EQ(t.Away(1).health(), 6);
         EXPECT_FALSE(events.MoveNext());
     }},
    {"CombatInstance::CreateSkillInstance", [](T& t) {
         t.Field({T::Plain("h0-1"), T::Plain("h1-1")}, {});
         t.B().setPhase(CombatPhase::BeforeCombat);
         // The caller supplies an empty instance; the call fills it in, caster included, and makes
         // the event around it.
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
         // The instance is set up by hand here, as this row enters after the step that would do
         // it.
         instance->Initialize(Skill(Skills::Weaken, 2), &t.Home(0));
         // The targets are handed in as a list of guids, and the second argument comes back as the
         // event's context2.
         CombatEventPtr event = t.B().CreateSkillEvent(Skill(Skills::Weaken, 2), 2, instance, HashedString("bewitch"), t.Home(0).guid(),
                                                       {t.Away(0).guid()});
         EXPECT_EQ(event->kind, CombatEvent::Kind::Skill);
         EXPECT_EQ(event->caster, t.Home(0).guid());
         EXPECT_EQ(event->context2, 2);
         ASSERT_TRUE(event->actionInfo);
         EXPECT_EQ(event->actionInfo->debugName, "PerformSkillAction");
         EXPECT_TRUE(event->actionInfo->reaction);
         // Runs the skill step on the listed target: a Weaken of intensity 2 leaves a bewitch
         // strength of 2 on it.
         event->actionInfo->actionFunc();
         EXPECT_EQ(t.Strength("bewitch", t.Away(0)), 2.0);
     }},
    {"CombatInstance::PerformSkillAction", [](T& t) {
         t.Field({T::Plain("h0-1")}, {T::Plain("a0-1"), T::Plain("a1-1")});
         auto instance = std::make_shared<SpecialSkill>();
         instance->Initialize(Skill(Skills::Weaken, 3), &t.Home(0));
         CombatEvent event;
         // Three guids with the unknown one in the middle, so the row also shows that the step
         // goes on to the target after it.
         event.targets.push_back(t.Away(0).guid());
         event.targets.push_back(HashedString("nobody"));  // not on a field: passed by
         event.targets.push_back(t.Away(1).guid());
         t.B().PerformSkillAction(event, instance, HashedString("bewitch"));
         // Each target gets a modifier of its own with the full intensity of 3; it is not shared
         // out between them.
         EXPECT_EQ(t.Strength("bewitch", t.Away(0)), 3.0);
         EXPECT_EQ(t.Strength("bewitch", t.Away(1)), 3.0);
         EXPECT_TRUE(t.Away(1).HasSkillOnMe(Skills::Weaken));
         // Two modifiers for three guids: the unknown one left no record on the instance.
         EXPECT_EQ(instance->targettedMods().size(), 2u);
     }},
    {"CombatInstance::RandomOpponentCard", [](T& t) {
         t.Field({T::Plain("h0-1")}, {T::Plain("a0-1"), T::Plain("a1-1")});
         t.Cast(Skills::Stealth, 2, t.Away(0), t.Away(0), "invisible");
         // The pick is random, so ten draws are made; a single one could name the right card by
         // chance.
         for (int i = 0; i < 10; ++i) EXPECT_EQ(t.B().RandomOpponentCard({}).get(), &t.Away(1));  // a stealthed card is passed by
         // Passed on by pointer, so the list has to live as long as the call. With a1-1 used and
         // a0-1 stealthed no candidate is left.
         const std::vector<CombatCardPtr> used = {t.AwayPtr(1)};
         EXPECT_EQ(t.B().RandomOpponentCard({.unuseableCards = &used}), nullptr);
         // A paragon's skill may pick a stealthed card, which leaves a0-1 once the used card is
         // taken out.
         EXPECT_EQ(t.B().RandomOpponentCard({.isParagonSkill = true, .unuseableCards = &used}).get(), &t.Away(0));
     }},
    {"CombatInstance::RandomPlayerCard", [](T& t) {
         t.Field({T::Plain("h0-1"), T::Plain("h1-1")}, {});
         // The card named by selfGUID is kept out of the pick, so with two cards on the field the
         // other one is the sole answer.
         for (int i = 0; i < 10; ++i) EXPECT_EQ(t.B().RandomPlayerCard({.selfGUID = t.Home(0).guid()}).get(), &t.Home(1));
         // Both cards are at full health, so asking for a damaged one gives null.
         EXPECT_EQ(t.B().RandomPlayerCard({.requireDamaged = true, .summoningSickness = 99}), nullptr);
         // One point of damage is enough to make the card a candidate.
         t.Home(0).ApplyDamage(DamageEvent::FromCard(1));
         EXPECT_EQ(t.B().RandomPlayerCard({.requireDamaged = true, .summoningSickness = 99}).get(), &t.Home(0));
     }},
    {"CombatInstance::ListOfStealthedCards", [](T& t) {
         t.Field({T::Plain("h0-1"), T::Plain("h1-1")}, {});
         t.Cast(Skills::Stealth, 1, t.Home(1), t.Home(1), "invisible");
         // The answer is a list of guids, not of cards, taken from the row of cards passed in.
         EXPECT_THAT(t.B().ListOfStealthedCards(t.B().homeTeam()->fieldCards()), ElementsAre(t.Home(1).guid()));
     }},
    {"CombatInstance::setPhase", [](T& t) {
         t.Field({T::Plain("h0-1")}, {});
         t.B().setPhase(CombatPhase::HomeTeamWon);  // a developer's "Force Win"
         EXPECT_EQ(t.B().phase(), CombatPhase::HomeTeamWon);
         // The condition is never met, so Run goes on to its limit; the battle has every chance to
         // leave the phase and must not.
         t.Run([&] { return false; }, 3);
         EXPECT_EQ(t.B().phase(), CombatPhase::HomeTeamWon);
         // The last announcement is still the one for the forced phase, so no later phase was
         // announced.
         EXPECT_EQ(t.observer.calls.back(), "phase HomeTeamWon");
     }},
};
// Names the tests CombatInstance/Operation.BehavesAsItsRuleSays/ followed by the row's name, which
// is what a filter has to match. A new table needs a line like this one, or its rows are not run.
INSTANTIATE_TEST_SUITE_P(CombatInstance, Operation, ::testing::ValuesIn(kBattle), RowName);

// --- the skill instance ----------------------------------------------------------------------------

const Row kSkillInstance[] = {
    {"SkillInstance::Initialize", [](T& t) {
         t.Field({T::Plain("h0-1")}, {});
         auto instance = std::make_shared<DefenseSkill>();
         // Skill takes the intensity first and the cooldown second: 4 and 2. The definition is
         // then looked up by the skill's id.
         instance->Initialize(Skill(Skills::Heal, 4, 2), &t.Home(0));
         EXPECT_EQ(instance->intensity(), 4);
         EXPECT_EQ(instance->coolDown(), 2);
         EXPECT_EQ(instance->skillTeam(), CardTeam::None);  // no team: every card passes its filters
         ASSERT_TRUE(instance->skillData());
         EXPECT_EQ(instance->skillData()->id, Skills::Heal);
         EXPECT_EQ(instance->selfCardInstance(), &t.Home(0));
         // The same instance is set up again, this time with a paragon as caster, which is a
         // second overload with a field of its own.
         instance->Initialize(Skill(Skills::Heal, 4, 2, CardTeam::Strays), t.B().homeTeam()->paragon());
         EXPECT_EQ(instance->skillTeam(), CardTeam::Strays);
         EXPECT_EQ(instance->selfCardInstance(), &t.Home(0));  // the other caster is left as it was
         EXPECT_EQ(instance->selfParagonInstance(), t.B().homeTeam()->paragon());
     }},
    {"SkillInstance::AddSkillToTarget", [](T& t) {
         // The second home card starts with 0 health, so the field holds a dead card.
         t.Field({T::Plain("h0-1"), T::Plain("h1-1", 0)}, {T::Plain("a0-1"), T::Plain("a1-1")});
         t.B().setPhase(CombatPhase::BeforeCombat);
         auto all = std::make_shared<AttackSkill>();
         all->Initialize(Skill(Skills::BoostAll, 1), &t.Home(0));
         // The flag tells a card's cast (false) from a paragon's (true).
         EXPECT_EQ(all->AddSkillToTarget(t.B(), false).size(), 2u);  // the caster and a dead card too
         auto self = std::make_shared<SpecialSkill>();
         self->Initialize(Skill(Skills::Stealth, 1), t.B().homeTeam()->paragon());
         // The list has one entry and that entry is null, so code that walks the targets has to
         // test each pointer and cannot go by the size.
         const auto paragonSelf = self->AddSkillToTarget(t.B(), true);
         ASSERT_EQ(paragonSelf.size(), 1u);
         EXPECT_EQ(paragonSelf.front(), nullptr);  // a paragon is no field card
         t.B().setPhase(CombatPhase::Combat);     // out of its phase a card's cast aims at nobody
         EXPECT_TRUE(all->AddSkillToTarget(t.B(), false).empty());
     }},
    {"SkillInstance::IsSuitableForCloseOpponent", [](T& t) {
         t.Field({T::Plain("h0-1")}, {T::Plain("a0-1"), T::Plain("a1-1")});
         t.Cast(Skills::Stealth, 1, t.Away(1), t.Away(1), "invisible");
         // Not initialized: the answer comes from the lane and the row of cards alone.
         SpecialSkill instance;
         const auto& row = t.B().awayTeam()->fieldCards();
         EXPECT_TRUE(instance.IsSuitableForCloseOpponent(0, row));
         EXPECT_FALSE(instance.IsSuitableForCloseOpponent(1, row));  // stealthed
         // The row has two lanes, 0 and 1; an index just outside either end gives false instead of
         // reading past the row.
         EXPECT_FALSE(instance.IsSuitableForCloseOpponent(-1, row));
         EXPECT_FALSE(instance.IsSuitableForCloseOpponent(2, row));
     }},
    {"SkillInstance::AddTargetModifier", [](T& t) {
         t.Field({T::Plain("h0-1")}, {T::Plain("a0-1")});
         auto instance = std::make_shared<SpecialSkill>();
         instance->Initialize(Skill(Skills::Weaken, 2), &t.Home(0));
         const VuTargetedModifier mod(HashedString("bewitch"), t.Away(0).guid(), VuModifier::FromFlat(2));
         // The group and the instance are fed separately: this call makes the strength count, and
         // the next one lets the instance remember the entry.
         t.B().AddModifierToGroup(mod);
         instance->AddTargetModifier(mod);
         const VuTargetedModifier marker(HashedString("poison"), t.Away(0).guid(), VuModifier::FromFlat(1));
         instance->AddTargetModifier(marker);  // recorded on the instance only
         // Kept in the order they were added; the entries are told apart by guid.
         const auto mods = instance->targettedMods();
         ASSERT_EQ(mods.size(), 2u);
         EXPECT_EQ(mods[0].guid, mod.guid);
         EXPECT_EQ(mods[1].guid, marker.guid);
         // Recording alone adds no strength, since the marker was not given to the group.
         EXPECT_EQ(t.Strength("poison", t.Away(0)), 0.0);
     }},
    {"SkillInstance::Remove", [](T& t) {
         t.Field({T::Plain("h0-1")}, {T::Plain("a0-1"), T::Plain("a1-1")});
         // One instance ends up holding two modifiers, one for each away card.
         auto instance = std::make_shared<SpecialSkill>();
         instance->Initialize(Skill(Skills::Weaken, 2), &t.Home(0));
         CombatEvent event;
         event.targets.push_back(t.Away(0).guid());
         event.targets.push_back(t.Away(1).guid());
         t.B().PerformSkillAction(event, instance, HashedString("bewitch"));  // one instance on two cards
         instance->Remove(t.B());  // the modifiers of every target at once
         EXPECT_EQ(t.Strength("bewitch", t.Away(0)), 0.0);
         EXPECT_EQ(t.Strength("bewitch", t.Away(1)), 0.0);
         EXPECT_TRUE(t.Away(0).HasSkillOnMe(Skills::Weaken));  // the effect itself stays on the card
         instance->Remove(t.B());  // again: nothing more
         EXPECT_EQ(t.Strength("bewitch", t.Away(0)), 0.0);
     }},
    {"SkillInstance::Dispose", [](T& t) {
         t.Field({T::Plain("h0-1")}, {T::Plain("a0-1")});
         SkillInstancePtr instance = t.Cast(Skills::Weaken, 2, t.Home(0), t.Away(0), "bewitch");
         // Drops the instance's list and its caster without touching the group. Remove takes out
         // the modifiers an instance lists, so it has to come before Dispose when the strengths
         // should go as well.
         instance->Dispose();
         EXPECT_TRUE(instance->targettedMods().empty());
         EXPECT_EQ(instance->selfCardInstance(), nullptr);
         EXPECT_EQ(t.Strength("bewitch", t.Away(0)), 2.0);  // the modifiers stay in the group
     }},
};
INSTANTIATE_TEST_SUITE_P(SkillInstance, Operation, ::testing::ValuesIn(kSkillInstance), RowName);

// --- the battle card ----------------------------------------------------------------------------------

const Row kCard[] = {
    {"CombatCardInstance::ApplyDamage", [](T& t) {
         t.Field({T::Plain("h0-1", 3)}, {});
         RecordingCardObserver obs;
         t.Home(0).RegisterCardObserver(&obs);
         ++t.frame;
         // 5 damage on 3 health stops at 0, and the health change is told before the death.
         t.Home(0).ApplyDamage(DamageEvent::FromCard(5));
         EXPECT_EQ(t.Home(0).health(), 0);
         EXPECT_THAT(obs.calls, ElementsAre("health 3 3 Physical", "died"));
         // A hit on a card that is already dead tells its observers nothing, so the count stays at
         // 2.
         t.Home(0).ApplyDamage(DamageEvent::FromCard(2));  // nothing below 0
         EXPECT_EQ(obs.calls.size(), 2u);
         // Outside a battle the card's own numbers change the same way.
         CombatCardInstance own(T::Plain("x-1", 4), PlayerTeam::HomeTeam, 0);
         own.ApplyDamage(DamageEvent::FromSystemEvent(3));
         EXPECT_EQ(own.health(), 1);
     }},
    {"CombatCardInstance::ResetCard", [](T& t) {
         t.Field({T::Plain("h0-1", 10, 3)}, {T::Plain("a0-1")});
         // Effect, damage and observer are put on first, so the reset has something of each kind
         // to undo.
         t.Cast(Skills::Weaken, 2, t.Away(0), t.Home(0), "bewitch");
         t.Home(0).ApplyDamage(DamageEvent::FromCard(4));
         RecordingCardObserver obs;
         t.Home(0).RegisterCardObserver(&obs);
         ++t.frame;
         t.Home(0).ResetCard();
         EXPECT_EQ(t.Home(0).health(), 10);
         EXPECT_TRUE(t.Home(0).skillsOnMe().empty());
         EXPECT_TRUE(t.Home(0).cardObservers().empty());
         // The observer still hears of the restored health and is dropped afterwards; whoever
         // wants to follow the card after a reset has to register again.
         EXPECT_THAT(obs.calls, ElementsAre("health 6 6 Initialized"));
     }},
    {"CombatCardInstance::ReduceSummoningSickness", [](T& t) {
         // The last number is the sickness: 2 goes down to 1 with the first call.
         t.Field({MakeCard("h0-1", CardTeam::KIT, 10, 1, 2)}, {T::Plain("a0-1")});
         RecordingCardObserver obs;
         t.Home(0).RegisterCardObserver(&obs);
         t.Home(0).ReduceSummoningSickness(t.B());
         EXPECT_EQ(t.Home(0).summoningSickness(), 1);
         // An entry in the group is enough to freeze the card; no effect has to lie on it.
         t.B().AddModifierToGroup(VuTargetedModifier(HashedString("icebeam"), t.Home(0).guid(), VuModifier::FromFlat(1)));
         t.Home(0).ReduceSummoningSickness(t.B());  // frozen: no countdown, nobody told
         EXPECT_EQ(t.Home(0).summoningSickness(), 1);
         EXPECT_THAT(obs.calls, ElementsAre("sickness"));
     }},
    {"CombatCardInstance::RefreshAllCooldown", [](T& t) {
         t.Field({T::Plain("h0-1", 10, 1, CardTeam::KIT, {Skill(Skills::Freeze, 1, 2)})}, {T::Plain("a0-1")});
         t.B().setPhase(CombatPhase::BeforeCombat);
         // The cast is run as an event so that the cooldown of 2 really starts.
         EXPECT_EQ(t.RunEvents(t.B().CardSkillCast(Skill(Skills::Freeze, 1, 2), t.Home(0), 0)), 1);
         // Registered after the cast, so it hears the refresh and nothing from the cast itself.
         RecordingCardObserver obs;
         t.Home(0).RegisterCardObserver(&obs);
         t.Home(0).RefreshAllCooldown();
         EXPECT_THAT(obs.calls, ElementsAre("cooldown Freeze 2 1"));
     }},
    {"CombatCardInstance::SkillCooldownChanged", [](T& t) {
         t.Field({T::Plain("h0-1")}, {});
         RecordingCardObserver obs;
         t.Home(0).RegisterCardObserver(&obs);
         t.Home(0).SkillCooldownChanged(Skills::Freeze, 3, false);
         // The last figure recorded is the flag passed in: 0 for false.
         EXPECT_THAT(obs.calls, ElementsAre("cooldown Freeze 3 0"));
     }},
    {"CombatCardInstance::RefreshCooldownUI", [](T& t) {
         t.Field({T::Plain("h0-1")}, {});
         RecordingCardObserver obs;
         t.Home(0).RegisterCardObserver(&obs);
         // Tells the card's observers nothing, unlike SkillCooldownChanged with the same skill and
         // number.
         t.Home(0).RefreshCooldownUI(Skills::Freeze, 3);
         EXPECT_TRUE(obs.calls.empty());
     }},
    {"CombatCardInstance::RemoveCard", [](T& t) {
         t.Field({T::Plain("h0-1")}, {T::Plain("a0-1")});
         t.Cast(Skills::Weaken, 2, t.Away(0), t.Home(0), "bewitch");
         // Gives the card an adapted team, so the empty list at the end means that the removal
         // cleared it.
         t.Home(0).adaptTeam.push_back(CardTeam::Strays);
         // Takes the modifiers lying on the card out of the battle's group, so no strength is left
         // for a card that is gone.
         t.Home(0).RemoveCard(t.B());
         EXPECT_EQ(t.Strength("bewitch", t.Home(0)), 0.0);
         EXPECT_TRUE(t.Home(0).HasSkillOnMe(Skills::Weaken));  // the effects stay listed
         EXPECT_TRUE(t.Home(0).adaptTeam.empty());
     }},
    {"CombatCardInstance::HasCastableSkill", [](T& t) {
         // Two skills, neither of which the card can cast by itself: having skills is not the same
         // as having a castable one.
         t.Field({T::Plain("h0-1", 10, 1, CardTeam::KIT, {Skill(Skills::Rage, 1), Skill(Skills::Counterattack, 1)}),
                  T::Plain("h1-1", 10, 1, CardTeam::KIT, {Skill(Skills::Boost, 1)})},
                 {});
         EXPECT_FALSE(t.Home(0).HasCastableSkill());  // passive and reaction only
         EXPECT_TRUE(t.Home(1).HasCastableSkill());
     }},
    {"CombatCardInstance::GetCounterAttackValue", [](T& t) {
         t.Field({T::Plain("h0-1", 10, 1, CardTeam::KIT, {Skill(Skills::Counterattack, 2), Skill(Skills::Counterattack, 5)}), T::Plain("h1-1")},
                 {});
         // With 2 and 5 on the card the answer is 5: the values are not added up. A card without
         // the skill gives 0.
         EXPECT_EQ(t.Home(0).GetCounterAttackValue(t.B()), 5.0);  // the last one's
         EXPECT_EQ(t.Home(1).GetCounterAttackValue(t.B()), 0.0);
     }},
    {"CombatCardInstance::HasSkillOnMe", [](T& t) {
         t.Field({T::Plain("h0-1")}, {T::Plain("a0-1")});
         t.Cast(Skills::Weaken, 1, t.Away(0), t.Home(0), "bewitch");
         EXPECT_TRUE(t.Home(0).HasSkillOnMe(Skills::Weaken));
         EXPECT_FALSE(t.Home(0).HasSkillOnMe(Skills::Freeze));
         // The list form is true as soon as one of the skills lies on the card: Freeze does not,
         // Weaken does.
         EXPECT_TRUE(t.Home(0).HasSkillOnMe(std::vector<Skills>{Skills::Freeze, Skills::Weaken}));
     }},
    {"CombatCardInstance::hasDebuff", [](T& t) {
         t.Field({T::Plain("h0-1")}, {T::Plain("a0-1")});
         EXPECT_FALSE(t.Home(0).hasDebuff());
         // A skill cast by the other side that weakens the card counts as a debuff.
         t.Cast(Skills::Weaken, 1, t.Away(0), t.Home(0), "bewitch");
         EXPECT_TRUE(t.Home(0).hasDebuff());
     }},
    {"CombatCardInstance::HasBuffs", [](T& t) {
         t.Field({T::Plain("h0-1"), T::Plain("h1-1")}, {});
         EXPECT_FALSE(t.Home(1).HasBuffs(t.B()));
         // The boost goes through Cast, so both its damage modifier and its effect are on the card
         // when it is asked about buffs.
         t.Cast(Skills::Boost, 1, t.Home(0), t.Home(1), "damage", BattleCore::CastClass::Attack);
         EXPECT_TRUE(t.Home(1).HasBuffs(t.B()));
     }},
    {"CombatCardInstance::IsFrozen", [](T& t) {
         t.Field({T::Plain("h0-1")}, {T::Plain("a0-1")});
         EXPECT_FALSE(t.Home(0).IsFrozen(t.B()));
         t.Cast(Skills::Freeze, 1, t.Away(0), t.Home(0), "icebeam");
         EXPECT_TRUE(t.Home(0).IsFrozen(t.B()));
         // The result is a number of attacks, so a frozen card is told by 0.
         EXPECT_EQ(t.Home(0).CanCardAttack(t.B()), 0);
     }},
    {"CombatCardInstance::HasStealth", [](T& t) {
         t.Field({T::Plain("h0-1")}, {});
         EXPECT_FALSE(t.Home(0).HasStealth(t.B()));
         t.Cast(Skills::Stealth, 2, t.Home(0), t.Home(0), "invisible");
         EXPECT_TRUE(t.Home(0).HasStealth(t.B()));
         // The counter starts at the skill's intensity, here 2.
         EXPECT_EQ(t.Home(0).invisibilityCounter(), 2);
     }},
    {"CombatCardInstance::CheckIfDuplicateInspire", [](T& t) {
         t.Field({T::Plain("h0-1"), T::Plain("h1-1"), T::Plain("h2-1")}, {});
         // The third card now carries an Inspire cast by the first.
         t.Cast(Skills::Inspire, 1, t.Home(0), t.Home(2), "inspire");
         // True means that an Inspire from a caster other than the one asked about already lies on
         // the card. The first card asks about its own and gets false; the second card and the
         // paragon get true.
         EXPECT_FALSE(t.Home(2).CheckIfDuplicateInspire(&t.Home(0)));
         EXPECT_TRUE(t.Home(2).CheckIfDuplicateInspire(&t.Home(1)));
         EXPECT_TRUE(t.Home(2).CheckIfDuplicateInspire(t.B().homeTeam()->paragon()));
     }},
    {"CombatCardInstance::CanCardAttack", [](T& t) {
         t.Field({T::Plain("h0-1", 10, 1, CardTeam::KIT, {Skill(Skills::DoubleAttack, 1, 2)}), MakeCard("h1-1", CardTeam::KIT, 10, 1, 1)}, {});
         // Asking has an effect: the first call returns 2 and uses up the double attack, so the
         // second returns 1. Call it once for each attack round and keep the answer.
         EXPECT_EQ(t.Home(0).CanCardAttack(t.B()), 2);  // a double attack's first use starts its cooldown
         EXPECT_EQ(t.Home(0).CanCardAttack(t.B()), 1);
         EXPECT_EQ(t.Home(1).CanCardAttack(t.B()), 0);  // still sick
     }},
    {"CombatCardInstance::AttackCard", [](T& t) {
         t.Field({T::Plain("h0-1", 10, 3)}, {T::Plain("a0-1", 10, 1, CardTeam::Strays, {Skill(Skills::Counterattack, 2)})});
         // Deals the damage at once, 10 less 3, but hands the counter-attack back as an action.
         // The caller has to run it; dropping the result would drop the counter-attack.
         ActionInfoPtr followUp = t.Home(0).AttackCard(t.Away(0), t.B());
         EXPECT_EQ(t.Away(0).health(), 7);
         ASSERT_TRUE(followUp);  // the defender lives: its counter-attack follows
         EXPECT_EQ(followUp->debugName, "CounterAttackDamage");
         // Null ends the chain. The attacker has lost the skill's 2 and stands at 8.
         EXPECT_EQ(followUp->actionFunc(), nullptr);
         EXPECT_EQ(t.Home(0).health(), 8);
     }},
    {"CombatCardInstance::ReceiveDamage", [](T& t) {
         t.Field({T::Plain("h0-1")}, {T::Plain("a0-1")});
         t.Cast(Skills::Bulletproof, 3, t.Home(0), t.Home(0), "bulletProof");
         // Returns whether damage got through. A hit of 2 is below the shield of 3, so the answer
         // is false.
         EXPECT_FALSE(t.Home(0).ReceiveDamage(2, 0, t.B()));  // all taken off by the bulletproof
         // The shield is still at 3 after the first hit. Pierce brings it to 2, so 5 less 2 is 3,
         // and 10 less 3 is the 7 checked below.
         EXPECT_TRUE(t.Home(0).ReceiveDamage(5, 1, t.B()));   // 3 - 1 of pierce taken off
         EXPECT_EQ(t.Home(0).health(), 7);
     }},
    {"CombatCardInstance::ReceiveCounterAttack", [](T& t) {
         t.Field({T::Plain("h0-1")}, {});
         t.Cast(Skills::Bulletproof, 3, t.Home(0), t.Home(0), "bulletProof");
         // A shield of 3 would have stopped this hit. Instead 2.7 is cut to 2 and taken in full:
         // 10 less 2 is 8.
         t.Home(0).ReceiveCounterAttack(2.7, t.B());  // truncated, shields do not count
         EXPECT_EQ(t.Home(0).health(), 8);
     }},
    {"CombatCardInstance::AttackParagon", [](T& t) {
         t.Field({T::Plain("h0-1", 10, 4)}, {T::Plain("a0-1")});
         ParagonInstance& paragon = *t.B().awayTeam()->paragon();
         // Read first, because the row does not set the paragon's starting health and can check
         // just the difference.
         const int before = paragon.health();
         t.Home(0).AttackParagon(paragon, t.B());
         EXPECT_EQ(paragon.health(), before - 4);
     }},
    {"CombatCardInstance::ReboxActionInfoFunctions", [](T&) {
         std::vector<std::string> ran;
         // Each action returns null when run by itself, so a chain between them can come from the
         // rebox alone.
         std::vector<ActionInfoPtr> actions;
         for (const char* name : {"counter", "leech"})
             actions.push_back(std::make_shared<ActionInfo>("", "", false, [&ran, name]() -> ActionInfoPtr {
                 ran.push_back(name);
                 return nullptr;
             }, nullptr, name));
         // Rewrites the actions in place so that each returns the next one in the list, which
         // turns the list into a chain that a runner such as RunEvents can follow.
         CombatCardInstance::ReboxActionInfoFunctions(actions);
         // Running the first does its own work and hands back the second.
         ActionInfoPtr next = actions.front()->actionFunc();
         EXPECT_EQ(next, actions.back());
         next->actionFunc();
         EXPECT_THAT(ran, ElementsAre("counter", "leech"));
     }},
    {"CombatCardInstance::AddSkillsCastedOnMe", [](T& t) {
         // The second card has 0 attack, so whatever it shows later comes from the boost.
         t.Field({T::Plain("h0-1"), T::Plain("h1-1", 10, 0)}, {});
         SkillInstancePtr boost = MakeSkillInstance(BattleCore::CastClass::Attack);
         boost->Initialize(Skill(Skills::Boost, 3), &t.Home(0));
         t.Home(1).AddSkillsCastedOnMe(boost, t.B());
         ASSERT_EQ(t.Home(1).skillsOnMe().size(), 1u);
         // The card shares the caller's instance instead of holding a copy, so a later change to
         // the instance is seen through the card.
         EXPECT_EQ(t.Home(1).skillsOnMe().front(), boost);  // the same instance lies on the card
         EXPECT_EQ(t.Home(1).attack(), 3);  // a boost leaves at least its intensity of attack
     }},
    {"CombatCardInstance::AddSkillsCastedOnMe(a cast of no card of the battle)", [](T& t) {
         t.Field({T::Plain("h0-1")}, {});
         // Created before the cast, so the warning is caught when it is written.
         TestSupport::LogRecorder logs;
         // Built outside the battle. Initialize gets a bare pointer to it, so this variable has to
         // keep the card alive while the instance refers to it.
         const auto stranger = std::make_shared<CombatCardInstance>(T::Plain("s0-1"), PlayerTeam::HomeTeam, 0);
         SkillInstancePtr boost = MakeSkillInstance(BattleCore::CastClass::Attack);
         boost->Initialize(Skill(Skills::Boost, 3), stranger.get());
         t.Home(0).AddSkillsCastedOnMe(boost, t.B());
         EXPECT_TRUE(t.Home(0).skillsOnMe().empty());  // it stands for no cast: dropped
         EXPECT_TRUE(logs.HasWarning("[CombatCardInstance] The skill instance of Boost is not a cast of this card's battle"));
     }},
    {"CombatCardInstance::ActivateInstantSkills", [](T& t) {
         t.Field({T::Plain("h0-1", 5)}, {T::Plain("a0-1")});
         SkillInstancePtr heal = MakeSkillInstance(BattleCore::CastClass::Defense);
         heal->Initialize(Skill(Skills::Heal, 4), &t.Away(0));
         // Leaves 2 of 5 health, so a heal of 4 would reach 6 without the limit.
         t.Home(0).ApplyDamage(DamageEvent::FromCard(3));
         // The caster is a card of the other side; the heal still lands on the card the call is
         // made on.
         t.Home(0).ActivateInstantSkills(heal, t.B());
         EXPECT_EQ(t.Home(0).health(), 5);  // up to its maximum
     }},
    {"CombatCardInstance::RemoveSkillsAndFX", [](T& t) {
         t.Field({T::Plain("h0-1")}, {T::Plain("a0-1")});
         // The instance is kept, as the call below has to be told which effects to take off.
         SkillInstancePtr weaken = t.Cast(Skills::Weaken, 1, t.Away(0), t.Home(0), "bewitch");
         RecordingCardObserver obs;
         t.Home(0).RegisterCardObserver(&obs);
         t.Home(0).RemoveSkillsAndFX({weaken}, AnimHint::Cleansed);
         EXPECT_TRUE(t.Home(0).skillsOnMe().empty());
         EXPECT_TRUE(obs.Has("stopfx"));
         EXPECT_EQ(t.Strength("bewitch", t.Home(0)), 1.0);  // its modifiers are the caller's to take out
     }},
    {"CombatCardInstance::AddStatusIcon", [](T& t) {
         t.Field({T::Plain("h0-1")}, {});
         SpecialSkill freeze;
         freeze.Initialize(Skill(Skills::Freeze, 2), &t.Home(0));
         RecordingCardObserver obs;
         t.Home(0).RegisterCardObserver(&obs);
         // The recorded number is the skill's intensity, 2, followed by on.
         t.Home(0).AddStatusIcon(freeze);
         SpecialSkill scratch;  // a skill without a status icon shows none
         scratch.Initialize(Skill(Skills::Scratch, 2), &t.Home(0));
         t.Home(0).AddStatusIcon(scratch);
         // The icon is named by the definition's sprite path.
         EXPECT_THAT(obs.calls, ElementsAre("icon icon_skill_freeze@Art/Icons/Skills 2 on"));
     }},
    {"CombatCardInstance::RemoveStatusIcon", [](T& t) {
         t.Field({T::Plain("h0-1")}, {});
         SpecialSkill freeze;
         freeze.Initialize(Skill(Skills::Freeze, 2), &t.Home(0));
         RecordingCardObserver obs;
         t.Home(0).RegisterCardObserver(&obs);
         // Works although no icon was put up before: the same icon name is sent with -1 for the
         // number and off.
         t.Home(0).RemoveStatusIcon(freeze);
         EXPECT_THAT(obs.calls, ElementsAre("icon icon_skill_freeze@Art/Icons/Skills -1 off"));
     }},
    {"CombatCardInstance::RemoveStartOfTurnSkills", [](T& t) {
         t.Field({T::Plain("h0-1")}, {T::Plain("a0-1")});
         // Effects that need renewal are kept by name with a mark. ReapplyNeedsApplication sets
         // the mark to false, ReapplySkill sets it to true, and the start of the turn takes off
         // what is still false.
         t.Cast(Skills::Burn, 1, t.Away(0), t.Home(0), "scorch");  // lasts while it is renewed
         t.Home(0).ReapplyNeedsApplication();                      // not renewed
         t.Home(0).RemoveStartOfTurnSkills(t.B());
         EXPECT_FALSE(t.Home(0).HasSkillOnMe(Skills::Burn));
     }},
    {"CombatCardInstance::RemoveEndOfTurnSkills", [](T& t) {
         t.Field({T::Plain("h0-1"), T::Plain("h1-1", 10, 1)}, {});
         t.Cast(Skills::Boost, 2, t.Home(0), t.Home(1), "damage", BattleCore::CastClass::Attack);  // lasts to the end of the turn
         // 1 attack plus a boost of 2. The end of the turn takes both the effect and its attack
         // away again.
         EXPECT_EQ(t.Home(1).attack(), 3);
         t.Home(1).RemoveEndOfTurnSkills(t.B());
         EXPECT_FALSE(t.Home(1).HasSkillOnMe(Skills::Boost));
         EXPECT_EQ(t.Home(1).attack(), 1);
     }},
    {"CombatCardInstance::ReapplySkill", [](T& t) {
         t.Field({T::Plain("h0-1")}, {T::Plain("a0-1")});
         t.Cast(Skills::Burn, 1, t.Away(0), t.Home(0), "scorch");
         t.Home(0).ReapplyNeedsApplication();
         // Goes by the skill's name as text, so the string has to match the name the effect was
         // listed under.
         t.Home(0).ReapplySkill("Burn");  // renewed: it stays at the turn's start
         t.Home(0).RemoveStartOfTurnSkills(t.B());
         EXPECT_TRUE(t.Home(0).HasSkillOnMe(Skills::Burn));
         EXPECT_THAT(t.Home(0).skillsToBeReapplied(), ElementsAre(std::pair<std::string, bool>("Burn", true)));
     }},
    {"CombatCardInstance::ReapplyNeedsApplication", [](T& t) {
         t.Field({T::Plain("h0-1")}, {T::Plain("a0-1")});
         t.Cast(Skills::Burn, 1, t.Away(0), t.Home(0), "scorch");
         t.Home(0).ReapplyNeedsApplication();
         // The effect stays listed with its mark taken back to false; nothing is removed until the
         // start of the turn.
         EXPECT_THAT(t.Home(0).skillsToBeReapplied(), ElementsAre(std::pair<std::string, bool>("Burn", false)));
     }},
    {"CombatCardInstance::TakeDamageOverTime", [](T& t) {
         t.Field({T::Plain("h0-1", 3)}, {T::Plain("a0-1")});
         t.Cast(Skills::Burn, 2, t.Away(0), t.Home(0), "scorch");
         // True means that the card died. 3 less 2 leaves 1, so the first call gives false; the
         // second takes the last point.
         EXPECT_FALSE(t.Home(0).TakeDamageOverTime());
         EXPECT_EQ(t.Home(0).health(), 1);
         EXPECT_TRUE(t.Home(0).TakeDamageOverTime());  // it died of it
     }},
    {"CombatCardInstance::ReduceInvisibilityCounter", [](T& t) {
         t.Field({T::Plain("h0-1")}, {});
         // The counter starts at 2. The first call brings it to 1 and the stealth holds; the
         // second brings it to 0, and strength and effect go together.
         t.Cast(Skills::Stealth, 2, t.Home(0), t.Home(0), "invisible");
         t.Home(0).ReduceInvisibilityCounter(t.B());
         EXPECT_TRUE(t.Home(0).HasStealth(t.B()));
         t.Home(0).ReduceInvisibilityCounter(t.B());
         EXPECT_FALSE(t.Home(0).HasStealth(t.B()));
         EXPECT_FALSE(t.Home(0).HasSkillOnMe(Skills::Stealth));
     }},
    {"CombatCardInstance::ApplyDisenchant", [](T& t) {
         t.Field({T::Plain("h0-1"), T::Plain("h1-1", 10, 1)}, {});
         t.Cast(Skills::Boost, 2, t.Home(0), t.Home(1), "damage", BattleCore::CastClass::Attack);
         // Takes the boost's damage modifier out of the group without taking the effect off the
         // card, so listing effects and reading strengths give different answers from here on.
         t.Home(1).ApplyDisenchant(t.B());
         EXPECT_EQ(t.Strength("damage", t.Home(1)), 0.0);
         EXPECT_TRUE(t.Home(1).HasSkillOnMe(Skills::Boost));  // the buff stays on the card
     }},
    {"CombatCardInstance::AddMySkillsCasted", [](T& t) {
         t.Field({T::Plain("h0-1")}, {});
         SkillInstancePtr instance = MakeSkillInstance(BattleCore::CastClass::Special);
         // Lists an instance among those the card has cast, which is a different list from the
         // effects lying on it.
         t.Home(0).AddMySkillsCasted(instance);
         EXPECT_THAT(t.Home(0).mySkills(), ElementsAre(instance));
     }},
    {"CombatCardInstance::CreateSkillEvents", [](T& t) {
         // Sickness 1 and two skills, cast in the phase where a card's skills find their targets.
         t.Field({MakeCard("h0-1", CardTeam::KIT, 10, 1, 1, {Skill(Skills::BoostAll, 1), Skill(Skills::Adapt, 1)})}, {});
         t.B().setPhase(CombatPhase::BeforeCombat);
         EXPECT_EQ(t.RunEvents(t.Home(0).CreateSkillEvents(t.B())), 0);  // sick: only every phase's skills, and Adapt casts nothing
         // With the sickness gone BoostAll makes the one event, and it reaches its own caster.
         t.Home(0).setSummoningSickness(0);
         EXPECT_EQ(t.RunEvents(t.Home(0).CreateSkillEvents(t.B())), 1);
         EXPECT_TRUE(t.Home(0).HasSkillOnMe(Skills::BoostAll));
     }},
};
INSTANTIATE_TEST_SUITE_P(CombatCardInstance, Operation, ::testing::ValuesIn(kCard), RowName);

// --- the side ---------------------------------------------------------------------------------------------

// A debug deck that deals a new card of one definition at every draw.
class ConstantDeck final : public IDebugDeck {
public:
    // Passes the side on, so the card belongs to whoever draws. It never returns null, unlike a
    // pile that has run out.
    CombatCardPtr DrawCard(PlayerTeam side) override { return std::make_shared<CombatCardInstance>(T::Plain("debug-1"), side, 0); }
};

const Row kSide[] = {
    {"PlayerInstance::DrawCardFromDeck", [](T& t) {
         // One of two cards is played, so the pile holds just h1-1 for the first draw and nothing
         // for the second.
         t.Field({T::Plain("h0-1"), T::Plain("h1-1")}, {}, 1);
         const CombatCardPtr drawn = t.B().homeTeam()->DrawCardFromDeck();
         ASSERT_TRUE(drawn);
         EXPECT_EQ(drawn->data()->id, "h1-1");
         // A drawn card goes to the end of the hand.
         EXPECT_EQ(t.B().homeTeam()->handCards().back(), drawn);
         EXPECT_FALSE(t.B().homeTeam()->DrawCardFromDeck());  // an empty pile
         EXPECT_TRUE(t.observer.calls.empty());              // the side's draw tells the battle's observers nothing
     }},
    {"PlayerInstance::debugDeck", [](T& t) {
         // The build flag is shared by the whole test program, so its value is kept here and put
         // back on the row's last line.
         const bool production = Hexling::Core::HexlingConstants::isProductionBuild;
         Hexling::Core::HexlingConstants::isProductionBuild = false;
         // The one home card is played, so the pile is empty and a successful draw has to come
         // from the debug deck.
         t.Field({T::Plain("h0-1")}, {}, 1);
         t.B().homeTeam()->debugDeck = std::make_shared<ConstantDeck>();
         const CombatCardPtr drawn = t.B().homeTeam()->DrawCardFromDeck();
         ASSERT_TRUE(drawn);
         EXPECT_EQ(drawn->data()->id, "debug-1");
         EXPECT_TRUE(t.B().homeTeam()->PlayCardToField(drawn, {}));  // a card of the battle like any other
         // The drawn card takes damage by the same rules as a dealt one: 10 less 4.
         drawn->ApplyDamage(DamageEvent::FromCard(4));
         EXPECT_EQ(drawn->health(), 6);
         Hexling::Core::HexlingConstants::isProductionBuild = true;  // a production build draws the pile
         // The debug deck is still set, but it is passed over and the empty pile answers with
         // null.
         EXPECT_FALSE(t.B().homeTeam()->DrawCardFromDeck());
         Hexling::Core::HexlingConstants::isProductionBuild = production;
     }},
    {"PlayerInstance::PlayCardToField", [](T& t) {
         // Nothing is put on the home field, so the turn's draw, h0-1, is still in the hand for
         // the row to play.
         t.Field({T::Plain("h0-1"), T::Plain("h1-1", 10, 1, CardTeam::Strays)}, {}, 0);
         // Keeps one line for each change in a team's count of unique cards, such as "KIT 1".
         struct Unique : IPlayerObserver {
             std::vector<std::string> calls;
             void OnUniqueTeamCardsChanged(PlayerTeam, CardTeam team, int count) override {
                 calls.push_back(EnumName(team) + " " + std::to_string(count));
             }
         } unique;
         PlayerInstance& side = *t.B().homeTeam();
         side.RegisterPlayerObserver(&unique);
         // Copied out of the hand, as the play below removes that entry and a reference to it
         // would no longer be valid.
         const CombatCardPtr first = side.handCards().front();
         RecordingCardObserver widget;
         first->RegisterCardObserver(&widget);
         EXPECT_TRUE(side.PlayCardToField(first, {}));
         EXPECT_EQ(side.fieldCards().back(), first);
         EXPECT_THAT(unique.calls, ElementsAre("KIT 1"));
         EXPECT_THAT(widget.calls, ElementsAre("teamskills 0 1"));  // the preview on it cleared
         // The play also adds a weight for the new lane, which GetRandomNumber later works with.
         EXPECT_EQ(side.randomWeights, std::vector<int>{1});
         EXPECT_FALSE(side.PlayCardToField(first, {}));  // not in the hand any more
         const CombatCardPtr second = side.DrawCardFromDeck();
         // A card that was never in this hand is refused, even though it carries the right side.
         EXPECT_FALSE(side.PlayCardToField(std::make_shared<CombatCardInstance>(T::Plain("x-1"), PlayerTeam::HomeTeam, 0), {}));
         EXPECT_TRUE(side.PlayCardToField(second, {}));
         EXPECT_THAT(side.teamsPlayed, ElementsAre(CardTeam::KIT, CardTeam::Strays));  // each team once, refused plays too
     }},
    {"PlayerInstance::RemoveDeadCards", [](T& t) {
         t.Field({T::Plain("h0-1"), T::Plain("h1-1"), T::Plain("h2-1")}, {});
         // Keeps the card itself, so it can be recognized after its lane number has changed.
         const CombatCardPtr last = t.HomePtr(2);
         // 20 damage on 10 health. The dead card stays in its lane until RemoveDeadCards is
         // called.
         t.Home(1).ApplyDamage(DamageEvent::FromCard(20));
         t.B().homeTeam()->RemoveDeadCards();
         ASSERT_EQ(t.B().homeTeam()->fieldCards().size(), 2u);
         EXPECT_EQ(t.HomePtr(1), last);  // the later card moves down a lane
     }},
    {"PlayerInstance::GetRandomFieldCard", [](T& t) {
         t.Field({T::Plain("h0-1"), T::Plain("h1-1")}, {});
         // Leaves one card that can be picked, which makes the random choice predictable.
         t.Cast(Skills::Stealth, 1, t.Home(0), t.Home(0), "invisible");
         for (int i = 0; i < 10; ++i) EXPECT_EQ(t.B().homeTeam()->GetRandomFieldCard(CardTeam::None, false).get(), &t.Home(1));
         // The other card is now dead and the first still stealthed, so an ordinary pick gives
         // null.
         t.Home(1).ApplyDamage(DamageEvent::FromCard(20));
         EXPECT_EQ(t.B().homeTeam()->GetRandomFieldCard(CardTeam::None, false), nullptr);
         EXPECT_EQ(t.B().homeTeam()->GetRandomFieldCard(CardTeam::None, true).get(), &t.Home(0));  // a paragon's pick sees it
     }},
    {"PlayerInstance::GetRandomDamagedCard", [](T& t) {
         t.Field({T::Plain("h0-1"), T::Plain("h1-1")}, {});
         // CardTeam::None sets no limit by team; null here means that nobody is hurt.
         EXPECT_EQ(t.B().homeTeam()->GetRandomDamagedCard(CardTeam::None), nullptr);
         t.Home(1).ApplyDamage(DamageEvent::FromCard(1));
         EXPECT_EQ(t.B().homeTeam()->GetRandomDamagedCard(CardTeam::None).get(), &t.Home(1));
     }},
    {"PlayerInstance::GetRandomDebuffedFieldCard", [](T& t) {
         t.Field({T::Plain("h0-1"), T::Plain("h1-1")}, {T::Plain("a0-1")});
         // Null while no card on the field carries a debuff.
         EXPECT_EQ(t.B().homeTeam()->GetRandomDebuffedFieldCard(CardTeam::None), nullptr);
         t.Cast(Skills::Weaken, 1, t.Away(0), t.Home(1), "bewitch");
         EXPECT_EQ(t.B().homeTeam()->GetRandomDebuffedFieldCard(CardTeam::None).get(), &t.Home(1));
         // The debuffed card is KIT, so the team filter leaves nothing and the answer is null.
         EXPECT_EQ(t.B().homeTeam()->GetRandomDebuffedFieldCard(CardTeam::Strays), nullptr);
     }},
    {"PlayerInstance::GetRandomNumber", [](T& t) {
         t.Field({T::Plain("h0-1")}, {});
         PlayerInstance& side = *t.B().homeTeam();
         // Weights in need of repair: a 0 and a pair of equals.
         side.randomWeights = {0, 5, 5};
         const int lane = side.GetRandomNumber(3);
         // Each weight is brought to at least one above the one before it: 0 becomes 1, 5 already
         // lies above 1 and stays, and the second 5 becomes 6.
         EXPECT_THAT(side.randomWeights, ElementsAre(1, 5, 6));  // rewritten to rise lane by lane
         EXPECT_GE(lane, 0);
         EXPECT_LT(lane, 3);
         // With no weights at all the pick still has to be a usable lane number.
         side.randomWeights.clear();
         EXPECT_EQ(side.GetRandomNumber(3), 0);  // none to choose from: clamped into the range
     }},
    {"PlayerInstance::GetTotalUniqueCardsIfCardPlayed", [](T& t) {
         // Plays h0-1 and h1-1 and leaves h0-2 to be drawn, which shares its base with the first.
         t.Field({T::Plain("h0-1"), T::Plain("h1-1"), T::Plain("h0-2")}, {}, 2);
         PlayerInstance& side = *t.B().homeTeam();
         const CombatCardPtr again = side.DrawCardFromDeck();  // the same base as a card on the field
         // A base that is already on the field adds nothing new, and the answer is 0 rather than
         // the present count.
         EXPECT_EQ(side.GetTotalUniqueCardsIfCardPlayed(*again, nullptr, 0), 0);
         // The card asked about is the one just played, and it gives 2: bases h0 and h1, with its
         // own play not counted again.
         EXPECT_EQ(side.GetTotalUniqueCardsIfCardPlayed(t.Home(1), nullptr, 0), 2);  // the most recent play counts once
     }},
    {"PlayerInstance::LastTeamAttackTeam", [](T& t) {
         t.Field({T::Plain("h0-1"), T::Plain("h1-1", 10, 1, CardTeam::Strays)}, {});
         PlayerInstance& side = *t.B().homeTeam();
         // The argument is the team to leave out. No team has been set yet, so the answer is
         // worked out from the cards on the field.
         EXPECT_EQ(side.LastTeamAttackTeam(CardTeam::KIT), CardTeam::Strays);  // the largest unique count of another team
         // From here on the remembered team answers instead of the count.
         side.SetLastTeamAttackTeam(CardTeam::KIT);
         EXPECT_EQ(side.LastTeamAttackTeam(CardTeam::Strays), CardTeam::KIT);
     }},
    {"PlayerInstance::SetLastTeamAttackTeam", [](T& t) {
         // The field holds KIT alone, so an answer of Strays can come only from the remembered
         // calls.
         t.Field({T::Plain("h0-1")}, {});
         PlayerInstance& side = *t.B().homeTeam();
         side.SetLastTeamAttackTeam(CardTeam::Strays);
         side.SetLastTeamAttackTeam(CardTeam::None);
         EXPECT_EQ(side.LastTeamAttackTeam(CardTeam::KIT), CardTeam::Strays);  // the newest that is neither the team nor None
     }},
    {"PlayerInstance::GetTeamSkillsIfPlayedCard", [](T& t) {
         // Lowers the requirement to one card, so a single KIT card already earns the team's
         // skills. It is set before Field builds the battle.
         T::SetTuning("teamCardsRequired", 1);
         t.Field({T::Plain("h0-1"), T::Plain("h1-1")}, {}, 1);
         PlayerInstance& side = *t.B().homeTeam();
         const CombatCardPtr next = side.DrawCardFromDeck();
         std::vector<CardTeam> teams;
         // A lazy sequence of skill and team pairs. It refers to a card that is still in the hand:
         // the preview does not play it.
         auto preview = side.GetTeamSkillsIfPlayedCard(*next);
         while (preview.MoveNext()) teams.push_back(preview.Current().second);
         EXPECT_FALSE(teams.empty());
         // Holds for an empty list as well, which is why the line above first checks that there is
         // something to look at.
         EXPECT_TRUE(std::all_of(teams.begin(), teams.end(), [](CardTeam team) { return team == CardTeam::KIT; }));
     }},
    {"PlayerInstance::GetTeamCardSkillsIfPlayedCard", [](T& t) {
         T::SetTuning("teamCardsRequired", 1);
         t.Field({T::Plain("h0-1"), T::Plain("h1-1")}, {}, 1);
         PlayerInstance& side = *t.B().homeTeam();
         const CombatCardPtr next = side.DrawCardFromDeck();
         std::vector<CardSkill> skills;
         // Run to its end before the second preview starts, so the two sequences are not mixed.
         auto cardSkills = side.GetTeamCardSkillsIfPlayedCard(*next);
         while (cardSkills.MoveNext()) skills.push_back(cardSkills.Current());
         std::vector<CardSkill> expected;
         // The expected list comes from the sister operation, so the row does not depend on which
         // skills the team's definition holds.
         auto preview = side.GetTeamSkillsIfPlayedCard(*next);
         while (preview.MoveNext()) expected.push_back(preview.Current().first.ToCardSkill());
         // Ends the row on a difference in length, as the loop below indexes both lists together.
         ASSERT_EQ(skills.size(), expected.size());
         for (std::size_t i = 0; i < skills.size(); ++i) {
             EXPECT_EQ(skills[i].skillID, expected[i].skillID);
             // The converted skills carry no cooldown.
             EXPECT_EQ(skills[i].coolDown, 0);
         }
     }},
    {"PlayerInstance::HasCardBeenPlayedBefore", [](T& t) {
         t.Field({T::Plain("h0-1"), T::Plain("h1-1")}, {}, 1);
         PlayerInstance& side = *t.B().homeTeam();
         // Drawn but still in the hand, so it does not count as played.
         const CombatCardPtr unplayed = side.DrawCardFromDeck();
         EXPECT_FALSE(side.HasCardBeenPlayedBefore(*unplayed));
         EXPECT_TRUE(side.HasCardBeenPlayedBefore(t.Home(0)));  // the last unique play, seen before
     }},
    {"PlayerInstance::GetFieldAdaptValue", [](T& t) {
         t.Field({T::Plain("h0-1", 10, 1, CardTeam::KIT, {Skill(Skills::Adapt, 2)}),
                  T::Plain("h1-1", 10, 1, CardTeam::Strays, {Skill(Skills::Adapt, 3)})},
                 {});
         // The KIT card's 2 is left out; counting both would give 5.
         EXPECT_EQ(t.B().homeTeam()->GetFieldAdaptValue(CardTeam::KIT), 3);  // only other teams' cards
     }},
    {"PlayerInstance::GetAmountOfAdaptCardsOnField", [](T& t) {
         t.Field({T::Plain("h0-1", 10, 1, CardTeam::KIT, {Skill(Skills::Adapt, 2)}),
                  T::Plain("h1-1", 10, 1, CardTeam::Strays, {Skill(Skills::Adapt, 3)}), T::Plain("h2-1")},
                 {});
         // Of the three cards h1-1 alone counts: h0-1 is of the team and base named in the call,
         // and h2-1 has no Adapt.
         EXPECT_EQ(t.B().homeTeam()->GetAmountOfAdaptCardsOnField(CardTeam::KIT, "h0"), 1);
     }},
    {"PlayerInstance::GetHighestTeamCounter", [](T& t) {
         t.Field({T::Plain("h0-1"), T::Plain("h1-1", 10, 1, CardTeam::Strays)}, {});
         // The list names teams to leave out. With none the answer is Strays, with Strays left out
         // it falls back to KIT, and with both left out it is None.
         EXPECT_EQ(t.B().homeTeam()->GetHighestTeamCounter({}), CardTeam::Strays);  // the last of the teams played
         EXPECT_EQ(t.B().homeTeam()->GetHighestTeamCounter({CardTeam::Strays}), CardTeam::KIT);
         EXPECT_EQ(t.B().homeTeam()->GetHighestTeamCounter({CardTeam::Strays, CardTeam::KIT}), CardTeam::None);
     }},
};
INSTANTIATE_TEST_SUITE_P(PlayerInstance, Operation, ::testing::ValuesIn(kSide), RowName);

// --- the paragon and the damage record -------------------------------------------------------------------

const Row kParagonAndDamage[] = {
    {"ParagonInstance::CreateSkillEvents", [](T& t) {
         t.Field({T::Plain("h0-1")}, {});
         // A paragon has no events of its own here; its team skills come from TeamSkillEvent in
         // the next row.
         EXPECT_TRUE(t.B().homeTeam()->paragon()->CreateSkillEvents(t.B()).empty());
     }},
    {"ParagonInstance::TeamSkillEvent", [](T& t) {
         // One Pirates card is enough to set off the team skill with this requirement.
         T::SetTuning("teamCardsRequired", 1);
         t.Field({T::Plain("h0-1", 10, 1, CardTeam::Pirates)}, {T::Plain("a0-1")});  // their team skill hits every opposing card
         t.B().setPhase(CombatPhase::BeforeCombat);
         ParagonInstance& paragon = *t.B().homeTeam()->paragon();
         BusCounter used("teamSkillUsed");
         auto events = ParagonTeamSkills::TeamSkillEvent(paragon, t.B().homeTeam()->fieldCards(), t.B());
         // The first event announces the team skill and the second casts it. The row performs the
         // first before asking for the next, as the event runner does.
         ASSERT_TRUE(events.MoveNext());
         CombatEventPtr announcement = events.Current();
         EXPECT_EQ(announcement->kind, CombatEvent::Kind::TeamSkill);
         EXPECT_EQ(announcement->caster, paragon.guid());
         EXPECT_TRUE(std::holds_alternative<std::shared_ptr<TeamSkillAnimationData>>(announcement->context));
         // The bus event, the record of the team used and the team's repetition are looked at once
         // this action has run.
         announcement->actionInfo->actionFunc();
         EXPECT_EQ(used.count, 1);
         EXPECT_TRUE(paragon.teamSkillTeamsUsed.count(CardTeam::Pirates));
         EXPECT_EQ(paragon.currentTeamRep.at(CardTeam::Pirates), 0);  // one unique card of one required
         ASSERT_TRUE(events.MoveNext());
         CombatEventPtr cast = events.Current();
         EXPECT_EQ(cast->kind, CombatEvent::Kind::Skill);
         EXPECT_EQ(cast->caster, paragon.guid());
         cast->actionInfo->actionFunc();
         // Checks just that health was lost, since the amount comes from the team skill's
         // definition and not from this row.
         EXPECT_LT(t.Away(0).health(), 10);
         // The same card looked at again fires nothing more.
         auto again = ParagonTeamSkills::TeamSkillEvent(paragon, t.B().homeTeam()->fieldCards(), t.B());
         EXPECT_FALSE(again.MoveNext());
     }},
    {"ParagonInstance::CheckIfSameBaseIsAlive", [](T& t) {
         t.Field({T::Plain("h0-1"), T::Plain("h1-1"), T::Plain("h0-2")}, {});
         const auto& field = t.B().homeTeam()->fieldCards();
         // The number is how many lanes at the end of the field are left out. With three cards, 1
         // looks at lanes 0 and 1, 2 looks at lane 0, and 3 looks at none, so the last call is
         // false for any card.
         EXPECT_TRUE(ParagonTeamSkills::CheckIfSameBaseIsAlive(t.Home(2), field, 1));   // h0-1 in the lanes looked at
         EXPECT_TRUE(ParagonTeamSkills::CheckIfSameBaseIsAlive(t.Home(1), field, 1));   // itself, in a lane looked at
         EXPECT_FALSE(ParagonTeamSkills::CheckIfSameBaseIsAlive(t.Home(1), field, 2));  // lane 0 alone
         EXPECT_FALSE(ParagonTeamSkills::CheckIfSameBaseIsAlive(t.Home(2), field, 3));
     }},
    {"DamageEvent::FromCard", [](T&) {
         // A card's hit carries no skill, so skillSource is none; code that asks which skill did
         // the damage has to expect that.
         const DamageEvent hit = DamageEvent::FromCard(4);
         EXPECT_EQ(hit.desiredDamage, 4);
         EXPECT_EQ(hit.damageType, DamageType::Physical);
         EXPECT_EQ(hit.damageSource, DamageSource::card);
         EXPECT_EQ(hit.skillSource, Skills::none);
     }},
    {"DamageEvent::FromSkill", [](T&) {
         // The lookup can give null, so it is tested before it is used as a reference below.
         const SkillData* burn = CombatServices::GetSkillData(Skills::Burn);
         ASSERT_TRUE(burn);
         // Type and source skill are taken from the definition; the caller adds just the amount.
         const DamageEvent hit = DamageEvent::FromSkill(2, *burn);
         EXPECT_EQ(hit.damageType, DamageType::Burn);
         EXPECT_EQ(hit.damageSource, DamageSource::skill);
         EXPECT_EQ(hit.skillSource, Skills::Burn);
     }},
    {"DamageEvent::FromSystemEvent", [](T&) {
         // Without a second argument the type is None.
         EXPECT_EQ(DamageEvent::FromSystemEvent(3).damageType, DamageType::None);
         // A negative amount is kept as it is, neither cut to 0 nor turned positive.
         const DamageEvent reset = DamageEvent::FromSystemEvent(-7, DamageType::Initialized);
         EXPECT_EQ(reset.desiredDamage, -7);
         EXPECT_EQ(reset.damageType, DamageType::Initialized);
         // Such an event comes from neither a card nor a skill, and its source says so.
         EXPECT_EQ(reset.damageSource, DamageSource::invalid);
     }},
};
INSTANTIATE_TEST_SUITE_P(ParagonAndDamage, Operation, ::testing::ValuesIn(kParagonAndDamage), RowName);

}  // namespace
}  // namespace CombatTest
