// Every card skill's effect in the battle core on a minimal fixture (a home caster in
// lane 0, a home ally in lane 1, an away foe in lane 0, the home side's BeforeCombat events
// run to their end), silence, skills that cast nothing before combat, cooldowns and
// announcements, a paragon's smash and a dead target re-chosen before a skill event runs.

#include <functional>

#include <gtest/gtest.h>

#include "tests/combat/BattleCoreFixture.h"

namespace CombatTest {
namespace {

using Zeph::BattleCore::CastClass;
using Zeph::BattleCore::Kind;
using Zeph::BattleCore::kNoRef;
using Zeph::BattleCore::Ref;

// Counts the announcements and events of a battle.
class CountingSink final : public QuietSink {
public:
    void OnEvent(const Zeph::BattleCore::EventRecord&, const Battle&) override { ++events; }
    void OnCastAnnounced(Ref, const Zeph::BattleCore::SlotSkill&, const Battle&) override { ++announcements; }
    int events = 0;
    int announcements = 0;
};

class CoreSkillTest : public BattleCoreFixture<CountingSink> {
public:  // the case table's checks reach the fixture
    using BattleCoreFixture::access;
    using BattleCoreFixture::sink;
    struct Scene {
        Ref caster = kNoRef, ally = kNoRef, foe = kNoRef;
    };
    // A battle between fixed-order decks, the home side to move; cards placed as asked.
    void Battle(const std::vector<std::shared_ptr<CardData>>& home, const std::vector<std::shared_ptr<CardData>>& away,
                SinkAtStart told = SinkAtStart::Told) {
        StartCore(home, away, {.sink = told});
    }
    Scene Build(Skills skill, int intensity, int coolDown, std::vector<CardSkill> foeSkills = {}, SinkAtStart told = SinkAtStart::Told) {
        Battle({MakeCard("cas-1", CardTeam::KIT, 10, 2, 0, {Skill(skill, intensity, coolDown)}), MakeCard("ally-1", CardTeam::KIT, 10, 3)},
               {MakeCard("foe-1", CardTeam::Strays, 10, 4, 0, std::move(foeSkills))}, told);
        Scene s;
        s.caster = access->Place(0);
        s.ally = access->Place(0);
        s.foe = access->Place(1);
        return s;
    }
    const Zeph::BattleCore::CardState& C(Ref r) const { return core->card(r); }
    double Mod(Kind kind, Ref r) const { return core->Strength(kind, r); }
    // The BeforeCombat phase stepped event by event (the general path), or run through.
    void RunBeforeCombat(bool stepped) {
        if (!stepped) {
            access->RunBeforeCombat();
            return;
        }
        access->SetPhase(CombatPhase::BeforeCombat);
        core->BeginPhaseStream();
        while (core->NextPhaseEvent()) core->RunEvent();
    }
};

TEST_F(CoreSkillTest, EachSkillOnTheMinimalFixture) {
    struct Case {
        Skills skill;
        int intensity;
        int coolDown;
        std::function<void(CoreSkillTest&, const Scene&)> prepare;
        std::function<void(CoreSkillTest&, const Scene&)> check;
    };
    using T = CoreSkillTest;
    const Case cases[] = {
        {Skills::Bulletproof, 2, 0, nullptr, [](T& t, const Scene& s) { EXPECT_EQ(t.Mod(Kind::bulletProof, s.caster), 2); }},
        {Skills::Bulletproof, 2, 0, [](T& t, const Scene& s) { t.access->AddStrength(Kind::bulletProof, s.caster, 1); },
         [](T& t, const Scene& s) {  // already bulletproof: nothing cast, nothing announced
             EXPECT_EQ(t.Mod(Kind::bulletProof, s.caster), 1);
             EXPECT_EQ(t.sink.announcements, 0);
         }},
        {Skills::Forcefield, 3, 0, nullptr,
         [](T& t, const Scene& s) { EXPECT_EQ(t.Mod(Kind::forceField, s.caster) + t.Mod(Kind::forceField, s.ally), 3); }},
        {Skills::ForcefieldSelf, 3, 0, nullptr, [](T& t, const Scene& s) { EXPECT_EQ(t.Mod(Kind::forceField, s.caster), 3); }},
        {Skills::ForcefieldAll, 3, 0, nullptr,
         [](T& t, const Scene& s) {
             EXPECT_EQ(t.Mod(Kind::forceField, s.caster), 3);
             EXPECT_EQ(t.Mod(Kind::forceField, s.ally), 3);
         }},
        {Skills::Scratch, 3, 0, nullptr, [](T& t, const Scene& s) { EXPECT_EQ(t.C(s.foe).health, 7); }},
        {Skills::ScratchAll, 3, 0, nullptr, [](T& t, const Scene& s) { EXPECT_EQ(t.C(s.foe).health, 7); }},
        {Skills::Smash, 3, 0, nullptr, [](T& t, const Scene& s) { EXPECT_EQ(t.C(s.foe).health, 7); }},
        {Skills::HealAll, 3, 0, [](T& t, const Scene& s) { t.access->Damage(s.ally, 5); },
         [](T& t, const Scene& s) { EXPECT_EQ(t.C(s.ally).health, 8); }},
        {Skills::Heal, 4, 0, [](T& t, const Scene& s) { t.access->Damage(s.ally, 5); },
         [](T& t, const Scene& s) { EXPECT_EQ(t.C(s.ally).health, 9); }},
        {Skills::Boost, 2, 0, nullptr, [](T& t, const Scene& s) { EXPECT_EQ(t.C(s.caster).attack + t.C(s.ally).attack, 2 + 3 + 2); }},
        {Skills::BoostAll, 2, 0, nullptr,
         [](T& t, const Scene& s) {
             EXPECT_EQ(t.C(s.caster).attack, 4);
             EXPECT_EQ(t.C(s.ally).attack, 5);
         }},
        {Skills::Freeze, 1, 2, nullptr,
         [](T& t, const Scene& s) {
             EXPECT_GT(t.Mod(Kind::icebeam, s.foe), 0);
             EXPECT_EQ(t.C(s.caster).cooldown[0], 2);
             EXPECT_EQ(t.access->CanCardAttack(s.foe), 0);
         }},
        {Skills::Weaken, 2, 0, nullptr, [](T& t, const Scene& s) { EXPECT_EQ(t.Mod(Kind::bewitch, s.foe), 2); }},
        {Skills::WeakenAll, 2, 0, nullptr, [](T& t, const Scene& s) { EXPECT_EQ(t.Mod(Kind::bewitch, s.foe), 2); }},
        {Skills::Stealth, 2, 0, nullptr,
         [](T& t, const Scene& s) {
             EXPECT_EQ(t.Mod(Kind::invisible, s.caster), 2);
             EXPECT_EQ(t.C(s.caster).invisibility, 2);
         }},
        {Skills::Leadership, 2, 0, nullptr, [](T& t, const Scene& s) { EXPECT_EQ(t.C(s.ally).attack, 5); }},
        {Skills::Challenge, 5, 0, nullptr,
         [](T& t, const Scene& s) {
             EXPECT_EQ(t.C(s.caster).attack, 4);  // min(5, foe 4 - base 2) = 2 added
             EXPECT_TRUE(t.C(s.caster).hasChallenged);
         }},
        {Skills::Pierce, 2, 0, nullptr, [](T& t, const Scene& s) { EXPECT_EQ(t.Mod(Kind::pierce, s.caster), 2); }},
        {Skills::Burn, 2, 0, nullptr,
         [](T& t, const Scene& s) {
             EXPECT_TRUE(t.access->HasEffect(s.foe, Skills::Burn));
             t.access->TakeDamageOverTime(s.foe);
             EXPECT_EQ(t.C(s.foe).health, 8);
         }},
        {Skills::Cleanse, 1, 2, [](T& t, const Scene& s) { t.access->Effect(s.ally, Skills::Weaken, 2, s.foe); },
         [](T& t, const Scene& s) {
             EXPECT_FALSE(t.access->HasEffect(s.ally, Skills::Weaken));
             EXPECT_EQ(t.Mod(Kind::bewitch, s.ally), 0);
         }},
        {Skills::Disenchant, 1, 2, [](T& t, const Scene& s) { t.access->Effect(s.foe, Skills::Pierce, 2, s.foe); },
         [](T& t, const Scene& s) { EXPECT_FALSE(t.access->HasEffect(s.foe, Skills::Pierce)); }},
        {Skills::DisenchantAll, 1, 2, [](T& t, const Scene& s) { t.access->Effect(s.foe, Skills::Pierce, 2, s.foe); },
         [](T& t, const Scene& s) {
             EXPECT_FALSE(t.access->HasEffect(s.foe, Skills::Pierce));
             EXPECT_EQ(t.C(s.caster).cooldown[0], 2);
         }},
        {Skills::Inspire, 1, 0, nullptr,
         [](T& t, const Scene& s) {
             EXPECT_TRUE(t.access->HasEffect(s.ally, Skills::Inspire));
             EXPECT_FALSE(t.access->HasEffect(s.caster, Skills::Inspire));
         }},
        {Skills::Teamwork, 2, 0, nullptr, [](T& t, const Scene& s) { EXPECT_EQ(t.C(s.caster).attack, 4); }},
        {Skills::Declaw, 2, 0, nullptr, [](T& t, const Scene& s) { EXPECT_EQ(t.C(s.foe).attack, 2); }},
        {Skills::DeclawAll, 3, 0, nullptr, [](T& t, const Scene& s) { EXPECT_EQ(t.C(s.foe).attack, 1); }},
    };
    // Alike whether the caster's slot carries the cast route its card level was made with, or
    // none (its cast then takes the route of its skill's id).
    for (bool routed : {true, false})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << EnumName(c.skill) << (routed ? "" : ", no route"));
            const Scene s = Build(c.skill, c.intensity, c.coolDown);
            if (!routed) access->ClearCastRoutes(s.caster);
            if (c.prepare) c.prepare(*this, s);
            access->RunBeforeCombat();
            c.check(*this, s);
        }
}

TEST_F(CoreSkillTest, SilenceReachesFoesWithCastableSkillsAndStopsTheirCasts) {
    const Scene s = Build(Skills::Silence, 1, 2, {Skill(Skills::Scratch, 3)});
    access->RunBeforeCombat();
    EXPECT_TRUE(C(s.foe).silenced);
    EXPECT_EQ(C(s.caster).cooldown[0], 2);
    // The silenced foe's own Scratch does nothing on its turn.
    access->SetTurn(PlayerTeam::AwayTeam);
    access->RunBeforeCombat();
    EXPECT_EQ(C(s.caster).health + C(s.ally).health, 20);
}

TEST_F(CoreSkillTest, ASilencedOrFrozenCardCastsNoneOfItsSlotsAndTheNextCardStillCasts) {
    // Silence and frost are asked once per card: none of its slots casts or enters its cooldown;
    // the card in the next lane casts as usual.
    for (Kind mute : {Kind::silence, Kind::icebeam}) {
        SCOPED_TRACE(static_cast<int>(mute));
        Battle({MakeCard("cas-1", CardTeam::KIT, 10, 2, 0, {Skill(Skills::Scratch, 3), Skill(Skills::Freeze, 1, 2)}),
                MakeCard("ally-1", CardTeam::KIT, 10, 3, 0, {Skill(Skills::Bulletproof, 2)})},
               {MakeCard("foe-1", CardTeam::Strays, 10, 4)});
        const Ref caster = access->Place(0);
        const Ref ally = access->Place(0);
        const Ref foe = access->Place(1);
        access->AddStrength(mute, caster, 1);
        access->RunBeforeCombat();
        EXPECT_EQ(C(foe).health, 10);
        EXPECT_EQ(Mod(Kind::icebeam, foe), 0);
        EXPECT_FALSE(C(caster).hasCooldown[1]);
        EXPECT_EQ(Mod(Kind::bulletProof, ally), 2);
        EXPECT_EQ(sink.announcements, 1);
    }
}

TEST_F(CoreSkillTest, PassiveAndAttackOnlySkillsCastNothingBeforeCombat) {
    for (Skills skill : {Skills::Rage, Skills::DoubleAttack, Skills::Poison, Skills::Slime, Skills::Leech, Skills::Counterattack,
                         Skills::FirstStrike, Skills::Adapt, Skills::RandomPoison, Skills::RandomBurn}) {
        SCOPED_TRACE(EnumName(skill));
        const Scene s = Build(skill, 2, 0);
        access->RunBeforeCombat();
        EXPECT_EQ(sink.announcements, 0);
        EXPECT_EQ(sink.events, 0);
        EXPECT_TRUE(C(s.foe).effects.empty());
    }
}

TEST_F(CoreSkillTest, APassiveSlotWithACooldownStillEntersItInCombat) {
    // The combat phase visits a passive slot only for what the visit changes: a slot cooldown's
    // entry (running, at 0) is made; a slot without cooldown is left as it was. Alike whether a
    // sink hears the phase or nobody is told (a phase whose cards cast nothing in it is then run
    // as its attacks alone), the lane's attack landing on the foe either way.
    for (int coolDown : {0, 2})
        for (SinkAtStart told : {SinkAtStart::Told, SinkAtStart::NotTold}) {
            SCOPED_TRACE(testing::Message() << "cooldown " << coolDown << (told == SinkAtStart::Told ? ", told" : ", nobody told"));
            const Scene s = Build(Skills::Counterattack, 2, coolDown, {}, told);
            access->RunCombat();
            EXPECT_EQ(C(s.caster).hasCooldown[0], coolDown > 0);
            EXPECT_EQ(C(s.caster).cooldown[0], 0);
            EXPECT_EQ(C(s.foe).health, 10 - 2);
            if (told == SinkAtStart::Told) {
                EXPECT_EQ(sink.announcements, 0);
            }
        }
}

TEST_F(CoreSkillTest, OnlyACastAimedAtTheOpposingSideCountsItsStealthDown) {
    // The foe hides for two turns; the caster's cast then counts the opposing row's stealth
    // down when the skill aims at that side, even when it found no visible target.
    const struct {
        Skills skill;
        int stealthAfter;
    } cases[] = {{Skills::Scratch, 1},     {Skills::ScratchAll, 1},  {Skills::Smash, 1},
                 {Skills::HealAll, 2},     {Skills::Bulletproof, 2}, {Skills::RandomPoison, 1} /* casts nothing, aimed at the foes */};
    for (const auto& c : cases) {
        SCOPED_TRACE(EnumName(c.skill));
        const Scene s = Build(c.skill, 1, 0, {Skill(Skills::Stealth, 2)});
        access->SetTurn(PlayerTeam::AwayTeam);
        access->RunBeforeCombat();
        ASSERT_EQ(C(s.foe).invisibility, 2);
        access->SetTurn(PlayerTeam::HomeTeam);
        access->RunBeforeCombat();
        EXPECT_EQ(C(s.foe).invisibility, c.stealthAfter);
        EXPECT_EQ(C(s.foe).health, 10);  // hidden from every cast
    }
}

TEST_F(CoreSkillTest, BulletproofIsNotRecastWhileItHolds) {
    const Scene s = Build(Skills::Bulletproof, 2, 0);
    access->RunBeforeCombat();
    EXPECT_EQ(sink.announcements, 1);
    access->RunBeforeCombat();
    EXPECT_EQ(sink.announcements, 1);
    EXPECT_EQ(Mod(Kind::bulletProof, s.caster), 2);
}

TEST_F(CoreSkillTest, ReadyTestComesBeforeTheAnnouncementButATargetSearchAfterIt) {
    const Scene s = Build(Skills::Freeze, 1, 3);
    access->Card(s.caster).hasCooldown[0] = true;
    access->Card(s.caster).cooldown[0] = 2;  // not ready
    access->RunBeforeCombat();
    EXPECT_EQ(sink.announcements, 0);
    EXPECT_EQ(Mod(Kind::icebeam, s.foe), 0);

    Battle({MakeCard("cas-1", CardTeam::KIT, 10, 2, 0, {Skill(Skills::Boost, 2, 0, CardTeam::Pirates)})},
           {MakeCard("foe-1", CardTeam::Strays, 10, 4)});
    const Ref caster = access->Place(0);
    access->Place(1);
    access->RunBeforeCombat();
    EXPECT_EQ(sink.announcements, 1);  // announced, though no card of the skill's team could take it
    EXPECT_EQ(C(caster).attack, 2);
}

TEST_F(CoreSkillTest, SkillInTheThirdSlotBehindEmptySlotsIsCast) {
    Battle({MakeCard("cas-1", CardTeam::KIT, 10, 2, 0, {Skill(Skills::none), Skill(Skills::none), Skill(Skills::Scratch, 3)})},
           {MakeCard("foe-1", CardTeam::Strays, 10, 4)});
    access->Place(0);
    const Ref foe = access->Place(1);
    access->RunBeforeCombat();
    EXPECT_EQ(C(foe).health, 7);
}

TEST_F(CoreSkillTest, SameSkillInTwoSlotsHasTwoCooldowns) {
    Battle({MakeCard("cas-1", CardTeam::KIT, 10, 2, 0, {Skill(Skills::Freeze, 1, 3), Skill(Skills::none), Skill(Skills::Freeze, 1, 2)})},
           {MakeCard("foe-1", CardTeam::Strays, 10, 4), MakeCard("foe2-1", CardTeam::Strays, 10, 4)});
    const Ref caster = access->Place(0);
    access->Place(1);
    access->Place(1);
    access->RunBeforeCombat();
    EXPECT_EQ(C(caster).cooldown[0], 3);
    EXPECT_EQ(C(caster).cooldown[2], 2);
}

TEST_F(CoreSkillTest, ParagonSmashCentresInsideTheRow) {
    Battle({}, {MakeCard("f1-1", CardTeam::Strays, 10, 1), MakeCard("f2-1", CardTeam::Strays, 10, 1),
                MakeCard("f3-1", CardTeam::Strays, 10, 1), MakeCard("f4-1", CardTeam::Strays, 10, 1),
                MakeCard("f5-1", CardTeam::Strays, 10, 1)});
    for (int i = 0; i < 5; ++i) access->Place(1);
    const auto& row = core->side(1).field;
    for (int attempt = 0; attempt < 20; ++attempt) {
        ASSERT_TRUE(access->ParagonCast(Skills::Smash, 2));
        ASSERT_EQ(access->Event().targetCount, 3);
        EXPECT_NE(access->Event().targets[0], row[0]);
        EXPECT_NE(access->Event().targets[0], row[4]);
    }
}

TEST_F(CoreSkillTest, ParagonMakesNothingOfCardOnlySkills) {
    Battle({MakeCard("c-1", CardTeam::KIT, 10, 1)}, {MakeCard("f-1", CardTeam::Strays, 10, 1)});
    access->Place(0);
    access->Place(1);
    for (Skills skill : {Skills::ForcefieldSelf, Skills::Challenge, Skills::Teamwork, Skills::Pierce})
        EXPECT_FALSE(access->ParagonCast(skill, 2)) << EnumName(skill);
}

// A paragon's cleanse of a team's cards picks only a debuffed card of that team: none while only
// a card of another team is debuffed, the team's card once it is; a cleanse of any team picks either.
TEST_F(CoreSkillTest, AParagonsCleanseOfATeamPicksOnlyADebuffedCardOfThatTeam) {
    struct Case {
        CardTeam cleansed;
        bool kitDebuffed, straysDebuffed;
        bool picks;
    };
    const Case cases[] = {
        {CardTeam::KIT, false, true, false},
        {CardTeam::KIT, true, false, true},
        {CardTeam::KIT, true, true, true},
        {CardTeam::None, false, true, true},
        {CardTeam::None, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.cleansed) << " " << c.kitDebuffed << c.straysDebuffed);
        Battle({MakeCard("kit-1", CardTeam::KIT, 10, 1), MakeCard("stray-1", CardTeam::Strays, 10, 1)}, {MakeCard("f-1", CardTeam::Strays, 10, 1)});
        const Ref kit = access->Place(0);
        const Ref stray = access->Place(0);
        const Ref foe = access->Place(1);
        if (c.kitDebuffed) access->Effect(kit, Skills::Weaken, 2, foe);
        if (c.straysDebuffed) access->Effect(stray, Skills::Weaken, 2, foe);
        access->SetPhase(CombatPhase::BeforeCombat);
        ASSERT_EQ(access->ParagonCast(Skills::Cleanse, 1, 0, c.cleansed), c.picks);
        if (!c.picks) continue;
        ASSERT_EQ(access->Event().targetCount, 1);
        const Ref picked = access->Event().targets[0];
        if (c.cleansed == CardTeam::KIT) {
            EXPECT_EQ(picked, kit);
        } else {
            EXPECT_EQ(picked, c.kitDebuffed ? kit : stray);
        }
    }
}

// A lasting skill event on two cards, the second one's effect list filled to its room: both take
// the cast and its strength, heard or not, for each modifier entry its targets take (a shield's,
// a read kind's, a boost's).
TEST_F(CoreSkillTest, ALastingEventLandsAlikeOnACardWhoseEffectListIsFull) {
    struct Case {
        Skills skill;
        CastClass cls;
        Kind kind;
        int intensity;
    };
    const Case cases[] = {
        {Skills::ForcefieldAll, CastClass::Special, Kind::forceField, 3},
        {Skills::WeakenAll, CastClass::Special, Kind::bewitch, 2},
        {Skills::BoostAll, CastClass::Attack, Kind::damage, 2},
    };
    for (const Case& c : cases) {
        for (const bool heard : {false, true}) {
            SCOPED_TRACE(std::string(EnumName(c.skill)) + (heard ? " heard" : " unheard"));
            const Scene s = Build(c.skill, c.intensity, 0);
            access->SetSink(heard ? &sink : nullptr);
            while (C(s.ally).effects.size() < C(s.ally).effects.capacity()) access->Effect(s.ally, Skills::Bulletproof, 1, s.ally);
            const std::size_t allyEffects = C(s.ally).effects.size();
            const int casterAttack = C(s.caster).attack, allyAttack = C(s.ally).attack;
            access->SkillEventOn(c.skill, c.intensity, c.cls, c.kind, s.caster, s.caster);
            access->Event().AddTarget(s.ally);
            const int cast = access->Event().cast;
            access->PerformSkill();
            for (const Ref card : {s.caster, s.ally}) {
                EXPECT_EQ(C(card).effects.back(), cast);
                EXPECT_EQ(Mod(c.kind, card), c.intensity);
            }
            EXPECT_EQ(C(s.ally).effects.size(), allyEffects + 1);
            const int boost = c.kind == Kind::damage ? c.intensity : 0;
            EXPECT_EQ(C(s.caster).attack, casterAttack + boost);
            EXPECT_EQ(C(s.ally).attack, allyAttack + boost);
            EXPECT_TRUE(access->StrengthsMatchEntries());
        }
    }
}

TEST_F(CoreSkillTest, RetargetReplacesADeadOpponentTarget) {
    Battle({MakeCard("c-1", CardTeam::KIT, 10, 1)}, {MakeCard("f-1", CardTeam::Strays, 10, 1), MakeCard("g-1", CardTeam::Strays, 10, 1)});
    const Ref caster = access->Place(0);
    const Ref f = access->Place(1);
    const Ref g = access->Place(1);
    access->SkillEventOn(Skills::Scratch, 3, CastClass::Defense, Kind::health, caster, f);
    access->Card(f).health = 0;
    access->Validate();
    ASSERT_EQ(access->Event().targetCount, 1);
    EXPECT_EQ(access->Event().targets[0], g);
}

// Only a skill aimed at opposing cards picked or named by lane looks at its dead targets: an
// all-opponent or close-opponent skill drops them, every other kind keeps them, and a dead
// caster's event keeps all.
TEST_F(CoreSkillTest, ADeadTargetIsDroppedOrKeptByTheSkillsTargets) {
    struct Case {
        Skills skill;
        CastClass cls;
        bool aimsAtAlly;
        bool casterDead;
        int targetsLeft;
    };
    const Case cases[] = {
        {Skills::ScratchAll, CastClass::Defense, false, false, 0}, {Skills::Smash, CastClass::Defense, false, false, 0},
        {Skills::Burn, CastClass::Special, false, false, 1},       {Skills::WeakenAll, CastClass::Special, false, false, 0},
        {Skills::HealAll, CastClass::Defense, true, false, 1},     {Skills::Boost, CastClass::Attack, true, false, 1},
        {Skills::ScratchAll, CastClass::Defense, false, true, 1},
    };
    for (const Case& c : cases) {
        Battle({MakeCard("c-1", CardTeam::KIT, 10, 1), MakeCard("a-1", CardTeam::KIT, 10, 1)}, {MakeCard("f-1", CardTeam::Strays, 10, 1)});
        const Ref caster = access->Place(0);
        const Ref ally = access->Place(0);
        const Ref foe = access->Place(1);
        const Ref target = c.aimsAtAlly ? ally : foe;
        access->SkillEventOn(c.skill, 3, c.cls, Kind::health, caster, target);
        access->Card(target).health = 0;
        if (c.casterDead) access->Card(caster).health = 0;
        access->Validate();
        ASSERT_EQ(access->Event().targetCount, c.targetsLeft) << EnumName(c.skill);
        if (c.targetsLeft == 1) {
            EXPECT_EQ(access->Event().targets[0], target) << EnumName(c.skill);
        }
    }
}

// Run through, a card's cast event is looked at for dead targets where the walk makes it: a
// smash's dead neighbour is dropped before the event runs (as a run listener is told it), the
// live foe in the lane hit.
TEST_F(CoreSkillTest, LeadershipBetweenTwoAlliesRunsAlikeSteppedAndRunThrough) {
    // A Leadership card between two allies: its events (their targets in order), the sink's
    // count of them and the cards' attacks are alike stepped an event at a time, run through with
    // a listener told of each event, and run through with nobody told. With both allies alive
    // one event leads both; with the right one fallen (still on the field) the cast takes its
    // later step for it.
    enum class Way { Stepped, RunTold, RunUntold };
    struct Listener final : Zeph::BattleCore::IEventRunListener {
        void OnEventRun(const Zeph::BattleCore::EventRecord& e, const Zeph::BattleCore::Battle&) override {
            if (e.skill == Skills::Leadership) targets.emplace_back(e.targets.begin(), e.targets.begin() + e.targetCount);
        }
        std::vector<std::vector<Ref>> targets;
    };
    struct Outcome {
        std::vector<std::vector<Ref>> targets;
        int events = 0;
        int leftAttack = 0, leaderAttack = 0, rightAttack = 0;
    };
    for (bool rightFallen : {false, true}) {
        Outcome stepped;
        for (Way way : {Way::Stepped, Way::RunTold, Way::RunUntold}) {
            SCOPED_TRACE(testing::Message() << (rightFallen ? "right fallen, " : "both alive, ") << static_cast<int>(way));
            Battle({MakeCard("left-1", CardTeam::KIT, 10, 3), MakeCard("lead-1", CardTeam::KIT, 10, 2, 0, {Skill(Skills::Leadership, 2)}),
                    MakeCard("right-1", CardTeam::KIT, 10, 4)},
                   {MakeCard("foe-1", CardTeam::Strays, 10, 4)});
            const Ref left = access->Place(0);
            const Ref leader = access->Place(0);
            const Ref right = access->Place(0);
            access->Place(1);
            if (rightFallen) access->Card(right).health = 0;
            Listener listener;
            if (way == Way::Stepped) {
                access->SetPhase(CombatPhase::BeforeCombat);
                core->BeginPhaseStream();
                while (core->NextPhaseEvent()) {
                    const auto& e = core->event();
                    if (e.skill == Skills::Leadership) listener.targets.emplace_back(e.targets.begin(), e.targets.begin() + e.targetCount);
                    core->RunEvent();
                }
            } else {
                access->RunBeforeCombat(way == Way::RunTold ? &listener : nullptr);
            }
            const Outcome got{listener.targets, sink.events, C(left).attack, C(leader).attack, C(right).attack};
            if (way == Way::Stepped) {
                stepped = got;
                if (!rightFallen) {
                    EXPECT_EQ(got.targets, (std::vector<std::vector<Ref>>{{left, right}}));
                    EXPECT_EQ(got.leftAttack, 3 + 2);
                    EXPECT_EQ(got.rightAttack, 4 + 2);
                } else {
                    EXPECT_GT(got.targets.size(), 1u);  // the later step's event
                }
                continue;
            }
            if (way == Way::RunTold) {
                EXPECT_EQ(got.targets, stepped.targets);
            }
            EXPECT_EQ(got.events, stepped.events);
            EXPECT_EQ(got.leftAttack, stepped.leftAttack);
            EXPECT_EQ(got.leaderAttack, stepped.leaderAttack);
            EXPECT_EQ(got.rightAttack, stepped.rightAttack);
        }
    }
}

// Unheard, a card's cast lands alike stepped an event at a time and run through: a heal of the
// whole row passes by a fallen ally still on the field (and heals the living caster), and a
// shield on the one card it picks lands though that card's effect list is full.
TEST_F(CoreSkillTest, ACastLandsAlikeSteppedAndRunThroughOnAFallenAllyAndOnAFullEffectList) {
    struct Case {
        Skills skill;
        int intensity;
        bool allyFallen, listsFull;
        int casterHealth, allyHealth;
        double shield;  // the row's forcefield strength, on whichever card the shield picked
    };
    const Case cases[] = {
        {Skills::HealAll, 3, true, false, 10, 0, 0},
        {Skills::Forcefield, 3, false, true, 10, 10, 3},
    };
    for (const Case& c : cases) {
        for (const bool stepped : {true, false}) {
            SCOPED_TRACE(std::string(EnumName(c.skill)) + (stepped ? " stepped" : " run through"));
            const Scene s = Build(c.skill, c.intensity, 0, {}, SinkAtStart::NotTold);
            if (c.allyFallen) access->Card(s.ally).health = 0;
            if (c.skill == Skills::HealAll) access->Card(s.caster).health = 10 - 2;
            if (c.listsFull)
                for (const Ref card : {s.caster, s.ally})
                    while (C(card).effects.size() < C(card).effects.capacity()) access->Effect(card, Skills::Bulletproof, 1, card);
            const std::size_t effects = C(s.caster).effects.size() + C(s.ally).effects.size();
            RunBeforeCombat(stepped);
            EXPECT_EQ(C(s.caster).health, c.casterHealth);
            EXPECT_EQ(C(s.ally).health, c.allyHealth);
            EXPECT_EQ(Mod(Kind::forceField, s.caster) + Mod(Kind::forceField, s.ally), c.shield);
            EXPECT_EQ(C(s.caster).effects.size() + C(s.ally).effects.size(), effects + (c.shield > 0 ? 1 : 0));
            EXPECT_TRUE(access->StrengthsMatchEntries());
        }
    }
}

// A shield cast on one card lands alike stepped and run through on a card whose effect list has
// filled since the battle's first entries were made (the entries' room made, the list's not):
// the shield's strength entered, the cast on the list. The phase is run twice, the lists filled
// between: the first phase's shield makes the entries' room, the second lands on full lists.
TEST_F(CoreSkillTest, AShieldOfOneTargetLandsAlikeSteppedAndRunThroughOnAListFilledAfterTheFirstEntries) {
    struct Case {
        Skills skill;
        int intensity;
        double casterShield, allyShield;  // after both phases; a negative one: on whichever card each shield picked
    };
    const Case cases[] = {
        {Skills::ForcefieldSelf, 3, 6, 0},
        {Skills::Forcefield, 3, -1, -1},
    };
    for (const Case& c : cases) {
        for (const bool stepped : {true, false}) {
            SCOPED_TRACE(std::string(EnumName(c.skill)) + (stepped ? " stepped" : " run through"));
            const Scene s = Build(c.skill, c.intensity, 0, {}, SinkAtStart::NotTold);
            RunBeforeCombat(stepped);
            ASSERT_EQ(Mod(Kind::forceField, s.caster) + Mod(Kind::forceField, s.ally), c.intensity);
            for (const Ref card : {s.caster, s.ally})
                while (C(card).effects.size() < C(card).effects.capacity()) access->Effect(card, Skills::Bulletproof, 1, card);
            const std::size_t effects = C(s.caster).effects.size() + C(s.ally).effects.size();
            RunBeforeCombat(stepped);
            if (c.casterShield >= 0) {
                EXPECT_EQ(Mod(Kind::forceField, s.caster), c.casterShield);
                EXPECT_EQ(Mod(Kind::forceField, s.ally), c.allyShield);
            }
            EXPECT_EQ(Mod(Kind::forceField, s.caster) + Mod(Kind::forceField, s.ally), 2 * c.intensity);
            EXPECT_EQ(C(s.caster).effects.size() + C(s.ally).effects.size(), effects + 1);
            EXPECT_TRUE(access->StrengthsMatchEntries());
        }
    }
}

TEST_F(CoreSkillTest, ACastRunThroughDropsTheDeadNeighbourOfItsSmash) {
    struct Listener final : Zeph::BattleCore::IEventRunListener {
        void OnEventRun(const Zeph::BattleCore::EventRecord& e, const Zeph::BattleCore::Battle&) override {
            if (e.skill == Skills::Smash) smashes.emplace_back(e.targets.begin(), e.targets.begin() + e.targetCount);
        }
        std::vector<std::vector<Ref>> smashes;
    };
    Battle({MakeCard("c-1", CardTeam::KIT, 10, 1, 0, {Skill(Skills::Smash, 3, 0)})},
           {MakeCard("f-1", CardTeam::Strays, 10, 1), MakeCard("f-2", CardTeam::Strays, 10, 1)});
    access->Place(0);
    const Ref foe = access->Place(1);
    const Ref neighbour = access->Place(1);
    access->Card(neighbour).health = 0;
    Listener listener;
    access->RunBeforeCombat(&listener);
    ASSERT_EQ(listener.smashes.size(), 1u);
    EXPECT_EQ(listener.smashes[0], std::vector<Ref>{foe});
    EXPECT_EQ(C(foe).health, 10 - 3);
}

// A heal lands up to the card's maximum, heard or not: a card above its maximum is brought down to
// it, a card whose maximum is below 0 keeps its health, a heal of nothing changes nothing.
TEST_F(CoreSkillTest, AHealLandsUpToTheCardsMaximum) {
    struct Case {
        int health, maxHealth, amount, expected;
    };
    const Case cases[] = {{4, 10, 3, 7}, {8, 10, 5, 10}, {12, 10, 1, 10}, {4, -1, 3, 4}, {4, 10, 0, 4}};
    for (const Case& c : cases) {
        for (const bool heard : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.health << "/" << c.maxHealth << " +" << c.amount << (heard ? " heard" : " unheard"));
            const Scene s = Build(Skills::Heal, c.amount, 0);
            access->SetSink(heard ? &sink : nullptr);
            access->Card(s.ally).health = c.health;
            access->Card(s.ally).maxHealth = c.maxHealth;
            access->SkillEventOn(Skills::Heal, c.amount, CastClass::Defense, Kind::health, s.caster, s.ally);
            access->PerformSkill();
            EXPECT_EQ(C(s.ally).health, c.expected);
        }
    }
}

// A phase run through with nobody reading its records leaves a skill event's record as bare as
// the rules need it; whoever reads one later (a run listener, the stepping caller) is given the
// whole record, whatever the record held before.
TEST_F(CoreSkillTest, ASkillEventsRecordIsWholeForItsReadersAfterAPhaseNobodyRead) {
    using Zeph::BattleCore::EventKind;
    using Zeph::BattleCore::EventRecord;
    struct Listener final : Zeph::BattleCore::IEventRunListener {
        void OnEventRun(const EventRecord& e, const Zeph::BattleCore::Battle&) override {
            if (e.skill == Skills::Scratch) records.push_back(e);
        }
        std::vector<EventRecord> records;
    };
    const auto spoil = [this] {
        EventRecord& e = access->Event();
        e.kind = EventKind::Attack;
        e.attacker = e.defender = 0;
        e.lane = 2;
        e.slot = 2;
        e.amount = 9;
    };
    const auto expectWhole = [](const EventRecord& e, Ref caster, Ref foe) {
        EXPECT_EQ(e.kind, EventKind::Skill);
        EXPECT_EQ(e.action, Zeph::BattleCore::Action::Skill);
        EXPECT_EQ(e.caster, caster);
        EXPECT_EQ(e.attacker, kNoRef);
        EXPECT_EQ(e.defender, kNoRef);
        EXPECT_EQ(e.lane, -1);
        EXPECT_EQ(e.slot, 0);
        EXPECT_EQ(e.amount, 0);
        ASSERT_EQ(e.targetCount, 1);
        EXPECT_EQ(e.targets[0], foe);
    };
    const Scene s = Build(Skills::Scratch, 2, 0, {}, SinkAtStart::NotTold);
    access->RunBeforeCombat();  // nobody reads it: the scratch still lands
    EXPECT_EQ(C(s.foe).health, 10 - 2);
    spoil();
    Listener listener;
    access->RunBeforeCombat(&listener);
    ASSERT_EQ(listener.records.size(), 1u);
    expectWhole(listener.records[0], s.caster, s.foe);
    access->RunBeforeCombat();
    spoil();
    access->SetPhase(Zeph::CombatPhase::BeforeCombat);
    core->BeginPhaseStream();
    ASSERT_TRUE(core->NextPhaseEvent());
    expectWhole(core->event(), s.caster, s.foe);
}

}  // namespace
}  // namespace CombatTest
