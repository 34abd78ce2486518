// Every skill's effect on a minimal fixture: a home caster in lane 0, a home ally in lane 1
// and an away foe in lane 0; the home side's BeforeCombat events run to their end.

#include <functional>

#include <gmock/gmock.h>

#include "combat/ModifierKinds.h"
#include "core/events/VuEvents.h"
#include "tests/combat/CombatTestSupport.h"

namespace CombatTest {
namespace {

struct Scene {
    CombatInstance* battle;
    CombatCardPtr caster, ally, foe;
    double Mod(const char* kind, const CombatCardPtr& card) const {
        return battle->GetModifier(Hexling::Core::HashedString(kind), card->guid());
    }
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
    ~CastRecorder() override { Hexling::Core::VuEvents::RemoveListener(*this); }
    int count = 0;
};

class SkillTableTest : public CombatFixture {
protected:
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

TEST_F(SkillTableTest, EachSkillOnTheMinimalFixture) {
    const auto healthOf = [](const CombatCardPtr& c) { return c->health(); };
    const SkillCase cases[] = {
        {Skills::Bulletproof, 2, 0, nullptr, [](const Scene& s) { EXPECT_EQ(s.Mod("bulletProof", s.caster), 2); }},
        {Skills::Forcefield, 3, 0, nullptr,
         [](const Scene& s) { EXPECT_EQ(s.Mod("forceField", s.caster) + s.Mod("forceField", s.ally), 3); }},
        {Skills::ForcefieldSelf, 3, 0, nullptr, [](const Scene& s) { EXPECT_EQ(s.Mod("forceField", s.caster), 3); }},
        {Skills::ForcefieldAll, 3, 0, nullptr,
         [](const Scene& s) {
             EXPECT_EQ(s.Mod("forceField", s.caster), 3);
             EXPECT_EQ(s.Mod("forceField", s.ally), 3);
         }},
        {Skills::Scratch, 3, 0, nullptr, [&](const Scene& s) { EXPECT_EQ(healthOf(s.foe), 7); }},
        {Skills::ScratchAll, 3, 0, nullptr, [&](const Scene& s) { EXPECT_EQ(healthOf(s.foe), 7); }},
        {Skills::Smash, 3, 0, nullptr, [&](const Scene& s) { EXPECT_EQ(healthOf(s.foe), 7); }},
        {Skills::HealAll, 3, 0, [](Scene& s) { s.ally->ApplyDamage(DamageEvent::FromCard(5)); },
         [&](const Scene& s) { EXPECT_EQ(healthOf(s.ally), 8); }},
        {Skills::Heal, 4, 0, [](Scene& s) { s.ally->ApplyDamage(DamageEvent::FromCard(5)); },
         [&](const Scene& s) { EXPECT_EQ(healthOf(s.ally), 9); }},
        {Skills::Boost, 2, 0, nullptr, [](const Scene& s) { EXPECT_EQ(s.caster->attack() + s.ally->attack(), 2 + 3 + 2); }},
        {Skills::BoostAll, 2, 0, nullptr,
         [](const Scene& s) {
             EXPECT_EQ(s.caster->attack(), 4);
             EXPECT_EQ(s.ally->attack(), 5);
         }},
        {Skills::Freeze, 1, 2, nullptr,
         [](const Scene& s) {
             EXPECT_TRUE(s.foe->IsFrozen(*s.battle));
             EXPECT_EQ(*s.caster->skillCooldown.Find("Freeze0"), 2);
             EXPECT_EQ(s.foe->CanCardAttack(*s.battle), 0);
         }},
        {Skills::Weaken, 2, 0, nullptr, [](const Scene& s) { EXPECT_EQ(s.Mod("bewitch", s.foe), 2); }},
        {Skills::WeakenAll, 2, 0, nullptr, [](const Scene& s) { EXPECT_EQ(s.Mod("bewitch", s.foe), 2); }},
        {Skills::Stealth, 2, 0, nullptr,
         [](const Scene& s) {
             EXPECT_EQ(s.Mod("invisible", s.caster), 2);
             EXPECT_EQ(s.caster->invisibilityCounter, 2);
         }},
        {Skills::Leadership, 2, 0, nullptr, [](const Scene& s) { EXPECT_EQ(s.ally->attack(), 5); }},
        {Skills::Challenge, 5, 0, nullptr,
         [](const Scene& s) {
             EXPECT_EQ(s.caster->attack(), 4);  // min(5, foe 4 - base 2) = 2 added
             EXPECT_TRUE(s.caster->hasChallenged);
         }},
        {Skills::Pierce, 2, 0, nullptr, [](const Scene& s) { EXPECT_EQ(s.Mod("pierce", s.caster), 2); }},
        {Skills::Burn, 2, 0, nullptr,
         [&](const Scene& s) {
             EXPECT_TRUE(s.foe->HasSkillOnMe(Skills::Burn));
             s.foe->TakeDamageOverTime();
             EXPECT_EQ(healthOf(s.foe), 8);
         }},
        {Skills::Cleanse, 1, 2, [](Scene& s) { s.Cast(*s.ally, Skills::Weaken, 2, s.foe.get()); },
         [](const Scene& s) {
             EXPECT_FALSE(s.ally->HasSkillOnMe(Skills::Weaken));
             EXPECT_EQ(s.Mod("bewitch", s.ally), 0);
         }},
        {Skills::Disenchant, 1, 2, [](Scene& s) { s.Cast(*s.foe, Skills::Pierce, 2, s.foe.get()); },
         [](const Scene& s) { EXPECT_FALSE(s.foe->HasSkillOnMe(Skills::Pierce)); }},
        {Skills::DisenchantAll, 1, 2, [](Scene& s) { s.Cast(*s.foe, Skills::Pierce, 2, s.foe.get()); },
         [](const Scene& s) {
             EXPECT_FALSE(s.foe->HasSkillOnMe(Skills::Pierce));
             EXPECT_EQ(*s.caster->skillCooldown.Find("DisenchantAll0"), 2);
         }},
        {Skills::Inspire, 1, 0, nullptr,
         [](const Scene& s) {
             EXPECT_TRUE(s.ally->HasSkillOnMe(Skills::Inspire));
             EXPECT_FALSE(s.caster->HasSkillOnMe(Skills::Inspire));
         }},
        {Skills::Teamwork, 2, 0, nullptr, [](const Scene& s) { EXPECT_EQ(s.caster->attack(), 4); }},
        {Skills::Declaw, 2, 0, nullptr, [](const Scene& s) { EXPECT_EQ(s.foe->attack(), 2); }},
        {Skills::DeclawAll, 3, 0, nullptr, [](const Scene& s) { EXPECT_EQ(s.foe->attack(), 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(EnumName(c.skill));
        Scene s = Build(c);
        if (c.prepare) c.prepare(s);
        RunBeforeCombat();
        c.check(s);
    }
}

TEST_F(SkillTableTest, SilenceReachesFoesWithCastableSkillsAndStopsTheirCasts) {
    Scene s = Build({Skills::Silence, 1, 2, nullptr, nullptr}, {Skill(Skills::Scratch, 3)});
    RunBeforeCombat();
    EXPECT_TRUE(s.foe->silenced());
    EXPECT_EQ(*s.caster->skillCooldown.Find("Silence0"), 2);
    // The silenced foe's own Scratch does nothing on its turn.
    battle->setTurn(PlayerTeam::AwayTeam);
    RunBeforeCombat();
    EXPECT_EQ(s.caster->health() + s.ally->health(), 20);
}

TEST_F(SkillTableTest, PassiveAndAttackOnlySkillsCastNothingBeforeCombat) {
    for (Skills skill : {Skills::Rage, Skills::DoubleAttack, Skills::Poison, Skills::Slime, Skills::Leech, Skills::Counterattack,
                         Skills::FirstStrike, Skills::Adapt, Skills::RandomPoison, Skills::RandomBurn}) {
        SCOPED_TRACE(EnumName(skill));
        CastRecorder casts;
        RecordingObserver& obs = NewObserver();
        Scene s = Build({skill, 2, 0, nullptr, nullptr});
        battle->RegisterCombatObserver(&obs);
        RunBeforeCombat();
        EXPECT_EQ(casts.count, 0);
        for (const auto& line : obs.calls) EXPECT_EQ(line.rfind("event", 0), std::string::npos) << line;
        EXPECT_TRUE(s.foe->skillsOnMe.empty());
        battle->RemoveCombatObserver(&obs);
    }
}

TEST_F(SkillTableTest, BulletproofIsNotRecastWhileItHolds) {
    CastRecorder casts;
    Scene s = Build({Skills::Bulletproof, 2, 0, nullptr, nullptr});
    RunBeforeCombat();
    EXPECT_EQ(casts.count, 1);
    RunBeforeCombat();
    EXPECT_EQ(casts.count, 1);
    EXPECT_EQ(s.Mod("bulletProof", s.caster), 2);
}

TEST_F(SkillTableTest, ReadyTestComesBeforeTheAnnouncementButATargetSearchAfterIt) {
    CastRecorder casts;
    Scene s = Build({Skills::Freeze, 1, 3, nullptr, nullptr});
    s.caster->skillCooldown["Freeze0"] = 2;  // not ready
    RunBeforeCombat();
    EXPECT_EQ(casts.count, 0);
    EXPECT_FALSE(s.foe->IsFrozen(*battle));

    CastRecorder boosts;
    MakeBattle({MakeCard("cas-1", CardTeam::KIT, 10, 2, 0, {Skill(Skills::Boost, 2, 0, CardTeam::Pirates)})},
               {MakeCard("foe-1", CardTeam::Strays, 10, 4)});
    auto caster = Place(*battle->homeTeam());
    Place(*battle->awayTeam());
    RunBeforeCombat();
    EXPECT_EQ(boosts.count, 1);  // announced, though no card of the skill's team could take it
    EXPECT_EQ(caster->attack(), 2);
}

TEST_F(SkillTableTest, SkillInTheThirdSlotBehindEmptySlotsIsCast) {
    MakeBattle({MakeCard("cas-1", CardTeam::KIT, 10, 2, 0, {Skill(Skills::none), Skill(Skills::none), Skill(Skills::Scratch, 3)})},
               {MakeCard("foe-1", CardTeam::Strays, 10, 4)});
    Place(*battle->homeTeam());
    auto foe = Place(*battle->awayTeam());
    RunBeforeCombat();
    EXPECT_EQ(foe->health(), 7);
}

TEST_F(SkillTableTest, SameSkillInTwoSlotsHasTwoCooldowns) {
    MakeBattle({MakeCard("cas-1", CardTeam::KIT, 10, 2, 0, {Skill(Skills::Freeze, 1, 3), Skill(Skills::none), Skill(Skills::Freeze, 1, 2)})},
               {MakeCard("foe-1", CardTeam::Strays, 10, 4), MakeCard("foe2-1", CardTeam::Strays, 10, 4)});
    auto caster = Place(*battle->homeTeam());
    Place(*battle->awayTeam());
    Place(*battle->awayTeam());
    RunBeforeCombat();
    EXPECT_EQ(*caster->skillCooldown.Find("Freeze0"), 3);
    EXPECT_EQ(*caster->skillCooldown.Find("Freeze2"), 2);
}

TEST_F(SkillTableTest, ParagonSmashCentresInsideTheRow) {
    MakeBattle({}, {MakeCard("f1-1", CardTeam::Strays, 10, 1), MakeCard("f2-1", CardTeam::Strays, 10, 1),
                    MakeCard("f3-1", CardTeam::Strays, 10, 1), MakeCard("f4-1", CardTeam::Strays, 10, 1),
                    MakeCard("f5-1", CardTeam::Strays, 10, 1)});
    for (int i = 0; i < 5; ++i) Place(*battle->awayTeam());
    for (int attempt = 0; attempt < 20; ++attempt) {
        auto events = battle->CardSkillCast(Skill(Skills::Smash, 2), battle->homeTeam()->paragon(), 0);
        ASSERT_TRUE(events.MoveNext());
        ASSERT_TRUE(events.Current());
        EXPECT_EQ(events.Current()->targets.size(), 3u);
        const auto& row = battle->awayTeam()->fieldCards();
        EXPECT_NE(events.Current()->targets[0], row.front()->guid());
        EXPECT_NE(events.Current()->targets[0], row.back()->guid());
        EXPECT_FALSE(events.MoveNext());
    }
}

TEST_F(SkillTableTest, ParagonYieldsNothingForCardOnlySkills) {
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
    auto g = Place(*battle->awayTeam());
    auto instance = std::make_shared<DefenseSkill>();
    instance->Initialize(Skill(Skills::Scratch, 3), battle->homeTeam()->fieldCards()[0].get());
    auto event = battle->CreateSkillEvent(Skill(Skills::Scratch, 3), 0, instance, ModifierKinds::health,
                                          battle->homeTeam()->fieldCards()[0]->guid(), {f->guid()});
    f->setHealth(0);
    event->actionInfo->validate(*event);
    ASSERT_EQ(event->targets.size(), 1u);
    EXPECT_EQ(event->targets[0], g->guid());
}

}  // namespace
}  // namespace CombatTest
