// Every skill's effect on a minimal fixture: a home caster in lane 0, a home ally in lane 1
// and an away foe in lane 0; the home side's BeforeCombat events run to their end.

#include <functional>

#include <gmock/gmock.h>

#include "combat/ModifierKinds.h"
#include "core/events/VuEvents.h"
#include "tests/combat/CombatTestSupport.h"

namespace CombatTest {
namespace {

// The battle pointer does not own anything: the fixture keeps the battle, so a Scene must not be
// used once the fixture builds another or resets it.
struct Scene {
    CombatInstance* battle;
    CombatCardPtr caster, ally, foe;
    double Mod(const char* kind, const CombatCardPtr& card) const {
        return battle->GetModifier(Hexling::Core::HashedString(kind), card->guid());
    }
    // Hands the skill straight to the target's own list of received skills, without CardSkillCast
    // choosing targets or an event carrying it.
    void Cast(CombatCardInstance& target, Skills skill, int intensity, CombatCardInstance* from) const {
        auto instance = std::make_shared<SpecialSkill>();
        instance->Initialize(Skill(skill, intensity), from);
        target.AddSkillsCastedOnMe(instance, *battle);
    }
};

struct SkillCase {
    Skills skill;
    int intensity;
    int coolDown;
    std::function<void(Scene&)> prepare;
    std::function<void(const Scene&)> check;
};

// Records "cardCombatCastSkill" announcements.
class CastRecorder : public Hexling::Core::IEventListener {
public:
    CastRecorder() {
        Hexling::Core::VuEvents::RegisterEventListener("cardCombatCastSkill", *this,
                                                       Hexling::Core::EventWithoutMessage([this] { ++count; }));
    }
    // The registered callback captures this, so the listener has to be removed before the object
    // goes, or a later announcement would write to a dead counter.
    ~CastRecorder() override { Hexling::Core::VuEvents::RemoveListener(*this); }
    int count = 0;
};

class SkillTableTest : public CombatFixture {
protected:
    // The skill under test sits on the caster alone, so the ally and, unless foeSkills is given,
    // the foe bring no effects of their own. Cards are placed home side first, caster before ally.
    Scene Build(const SkillCase& c, std::vector<CardSkill> foeSkills = {}) {
        MakeBattle({MakeCard("cas-1", CardTeam::KIT, 10, 2, 0, {Skill(c.skill, c.intensity, c.coolDown)}),
                    MakeCard("ally-1", CardTeam::KIT, 10, 3)},
                   {MakeCard("foe-1", CardTeam::Strays, 10, 4, 0, std::move(foeSkills))});
        Scene s{battle.get(), nullptr, nullptr, nullptr};
        s.caster = Place(*battle->homeTeam());
        s.ally = Place(*battle->homeTeam());
        s.foe = Place(*battle->awayTeam());
        return s;
    }
};

TEST_F(SkillTableTest, ParagonSmashCentresInsideTheRow) {
    MakeBattle({}, {MakeCard("f1-1", CardTeam::Strays, 10, 1), MakeCard("f2-1", CardTeam::Strays, 10, 1),
                    MakeCard("f3-1", CardTeam::Strays, 10, 1), MakeCard("f4-1", CardTeam::Strays, 10, 1),
                    MakeCard("f5-1", CardTeam::Strays, 10, 1)});
    for (int i = 0; i < 5; ++i) Place(*battle->awayTeam());
    // A single cast could miss the ends by luck, so it is repeated. The event is only inspected
    // and not run by the test, which keeps the row at five cards throughout.
    for (int attempt = 0; attempt < 20; ++attempt) {
        auto events = battle->CardSkillCast(Skill(Skills::Smash, 2), battle->homeTeam()->paragon(), 0);
        ASSERT_TRUE(events.MoveNext());
        ASSERT_TRUE(events.Current());
        // Three targets are the centre, listed first, and a neighbour on each side. Centred on an
        // end card of the five, the smash would have one neighbour and reach only two.
        EXPECT_EQ(events.Current()->targets.size(), 3u);
        const auto& row = battle->awayTeam()->fieldCards();
        EXPECT_NE(events.Current()->targets[0], row.front()->guid());
        EXPECT_NE(events.Current()->targets[0], row.back()->guid());
        EXPECT_FALSE(events.MoveNext());
    }
}

TEST_F(SkillTableTest, ParagonYieldsNothingForCardOnlySkills) {
    // Each side has a card on the field, so an empty result cannot come from a lack of targets.
    MakeBattle({MakeCard("c-1", CardTeam::KIT, 10, 1)}, {MakeCard("f-1", CardTeam::Strays, 10, 1)});
    Place(*battle->homeTeam());
    Place(*battle->awayTeam());
    for (Skills skill : {Skills::ForcefieldSelf, Skills::Challenge, Skills::Teamwork, Skills::Pierce}) {
        auto events = battle->CardSkillCast(Skill(skill, 2), battle->homeTeam()->paragon(), 0);
        EXPECT_FALSE(events.MoveNext()) << EnumName(skill);
    }
}

TEST_F(SkillTableTest, RetargetReplacesADeadOpponentTarget) {
    MakeBattle({MakeCard("c-1", CardTeam::KIT, 10, 1)}, {MakeCard("f-1", CardTeam::Strays, 10, 1), MakeCard("g-1", CardTeam::Strays, 10, 1)});
    Place(*battle->homeTeam());
    auto f = Place(*battle->awayTeam());
    // With f dead, g is the only living foe left, which makes the replacement certain.
    auto g = Place(*battle->awayTeam());
    auto instance = std::make_shared<DefenseSkill>();
    instance->Initialize(Skill(Skills::Scratch, 3), battle->homeTeam()->fieldCards()[0].get());
    auto event = battle->CreateSkillEvent(Skill(Skills::Scratch, 3), 0, instance, ModifierKinds::health,
                                          battle->homeTeam()->fieldCards()[0]->guid(), {f->guid()});
    // The target must die after the event was created with it: this is the gap between choosing a
    // target and running the event that validate has to close, by rewriting the event's targets in
    // place.
    f->setHealth(0);
    event->actionInfo->validate(*event);
    ASSERT_EQ(event->targets.size(), 1u);
    EXPECT_EQ(event->targets[0], g->guid());
}

}  // namespace
}  // namespace CombatTest
