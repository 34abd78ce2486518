// An attack with the hit card's reactions, on two field cards of a paused battle: the first
// reaction's own "Strike" lands on the attacker's, further reactions follow one after another
// with a frame between them, the timing of an action tied to a reaction is counted within the
// hit card's reactions, and the strike sounds name what was hit.
#include <algorithm>
#include <cmath>

#include "battle/anim/CardAnimation.h"
#include "battle/devtools/DebugDecks.h"
#include "battle/field/CardFieldUI.h"
#include "cards/ui/CardUI.h"
#include "combat/CombatCardInstance.h"
#include "combat/CombatInstance.h"
#include "core/events/VuEvents.h"
#include "tests/battle/BattleStage.h"
#include "tests/support/EventRecorder.h"

namespace BattleTests {
namespace {

using Zeph::CardAttackAnimation;
using Zeph::CardFieldUI;
using Zeph::CardUI;
using Names = std::vector<std::string>;

constexpr const char* kStrike = "ME_ATTACK_CardAhead";

class AttackReactionsTest : public BattleStage {
protected:
    void SetUp() override {
        BattleStage::SetUp();
        ASSERT_TRUE(EnterMission("story_alley_b_m1"));
        Controller()->ToggleAutoPlay();
        // The condition is tried from the start, before the field or its cards need exist, so each
        // is checked before front() is read. Both cards also need their skeletal animation,
        // because the tests take all their timings from it.
        ASSERT_TRUE(RunUntil([&] {
            auto* field = CardFieldUI::instance();
            if (!field || field->cards(Zeph::PlayerTeam::HomeTeam).empty() || field->cards(Zeph::PlayerTeam::AwayTeam).empty()) return false;
            attacker = field->cards(Zeph::PlayerTeam::HomeTeam).front().Get();
            target = field->cards(Zeph::PlayerTeam::AwayTeam).front().Get();
            return attacker && target && attacker->SkelAnim() && target->SkelAnim();
        }, 20000));
        // Pausing keeps the battle from moving or felling the two cards while the tests hold plain
        // pointers to them. The seconds after it let animations already under way run out.
        Hexling::Core::VuEvents::DispatchEvent("pauseCombat");
        RunFor(3.0f);
        // Watching starts last, so the sounds of the battle so far are not recorded and a test can
        // compare the whole list.
        recorder.Watch({"eventPlayOneShot"});
    }
    // Builds an attack on one target, so reactions holds at most one list of names, that card's.
    // For a strike on the paragon the lookup stays an empty function, and the attack finds no card
    // for the GUID.
    std::shared_ptr<CardAttackAnimation> Attack(std::vector<Names> reactions, bool onParagon = false) {
        const std::string guid = target->instance()->guid().AsString();
        Zeph::GetCardUIFromGUID lookup;
        if (!onParagon) lookup = [](const std::string& g) { return CardFieldUI::instance() ? CardFieldUI::instance()->FindCardUIForGUID(g) : nullptr; };
        return Zeph::MakeCardAnimation<CardAttackAnimation>(
            Zeph::PlayerTeam::HomeTeam, attacker, [] { return std::string(kStrike); }, 0, std::string(), Zeph::AnimActionID::None,
            Zeph::AnimActionID::None, std::vector<std::string>{guid}, lookup, std::move(reactions), std::vector<std::vector<int>>{},
            std::map<std::string, std::string>{}, 0, "test");
    }
    // Time of the first key of that event in the animation, or -1 if there is none. Callers tell
    // the two apart by the sign.
    float Key(CardUI* card, const std::string& anim, const std::string& event) const {
        const auto keys = card->CalcTriggerTimes(anim, event);
        return keys && !keys->empty() ? keys->front() : -1.0f;
    }
    float Length(const std::string& anim) const { return target->CalcAnimDuration(anim); }
    // The sound's name is the event's first parameter; an event without one gives an empty string.
    std::vector<std::string> Sounds() const {
        std::vector<std::string> sounds;
        for (const auto& [name, params] : recorder.events()) sounds.push_back(params.GetParameter<std::string>(0, ""));
        return sounds;
    }

    CardUI* attacker = nullptr;
    CardUI* target = nullptr;
    TestSupport::EventRecorder recorder;
};

TEST_F(AttackReactionsTest, ReactionsStrikeWithTheAttackerAndFollowOneAnother) {
    const float S = Key(attacker, kStrike, "Strike");
    ASSERT_GT(S, 0.0f) << "the strike keys its blow";
    const float hitStrike = Key(attacker, "REACT_Hit", "Strike");
    ASSERT_GT(hitStrike, 0.0f);
    ASSERT_LT(Key(attacker, "REACT_Death", "Strike"), 0.0f) << "a reaction without a blow of its own";
    const float gap = CardAttackAnimation::REACTION_GAP;
    struct Case {
        const char* what;
        Names names;
        float delay;
        std::vector<float> starts;
    };
    // A first reaction starts early enough for its own Strike to land on the attacker's. With S =
    // 0.6, a Strike at 0.2 in REACT_Hit and a delay of 0.5, it starts at 0.9 and strikes at 1.1 =
    // 0.6 + 0.5. Without a Strike there is nothing to subtract, so it starts at S. The last case
    // comes to -0.1 - hitStrike, which is raised to 0.
    const Case cases[] = {
        {"one reaction", {"REACT_Hit"}, 0.0f, {S - hitStrike}},
        {"one reaction after a delay", {"REACT_Hit"}, 0.5f, {S + 0.5f - hitStrike}},
        {"two reactions, one after the other", {"REACT_Hit", "REACT_Land"}, 0.2f, {S + 0.2f - hitStrike, S + 0.2f - hitStrike + Length("REACT_Hit") + gap}},
        {"a first reaction without a blow starts on the strike", {"REACT_Death", "REACT_Hit"}, 0.0f, {S, S + Length("REACT_Death") + gap}},
        {"a negative delay is held at 0", {"REACT_Hit"}, -(S + 0.1f), {0.0f}},
    };
    for (const auto& c : cases) {
        auto attack = Attack({c.names});
        const auto plan = attack->PlanReactions(c.delay, false);
        ASSERT_TRUE(plan.timed) << c.what;
        ASSERT_EQ(plan.starts.size(), 1u) << c.what;
        ASSERT_EQ(plan.starts[0].size(), c.starts.size()) << c.what;
        for (std::size_t j = 0; j < c.starts.size(); ++j) EXPECT_NEAR(plan.starts[0][j], c.starts[j], 1e-4f) << c.what << ", reaction " << j;
        // The gap is counted after the last reaction too, not just between two of them.
        float end = c.starts.back() + Length(c.names.back()) + gap;
        EXPECT_NEAR(plan.longest, end, 1e-4f) << c.what;
    }
}

TEST_F(AttackReactionsTest, AnActionTiedToAReactionIsTimedWithinTheHitCardsReactions) {
    auto attack = Attack({{"REACT_Hit", "REACT_Land"}});
    const float hit = Length("REACT_Hit");
    const float land = Length("REACT_Land");
    ASSERT_GT(hit, 0.0f);
    ASSERT_GT(land, 0.0f);
    struct Case {
        const char* anim;
        const char* event;
        float seconds;
    };
    // Times count from the start of the card's first reaction, and unlike the plan's starts they
    // include no gap. Say REACT_Hit lasts 0.8 and REACT_Land 1.2. An empty event means the
    // reaction's end, so REACT_Land gives 2.0. A number is an offset in seconds, so "0.25" gives
    // 1.05. An unknown event falls back to the reaction's start, 0.8, and a reaction the card does
    // not play gives 0.
    const Case cases[] = {
        {"REACT_Hit", "Strike", Key(target, "REACT_Hit", "Strike")},
        {"REACT_Hit", "", hit},
        {"REACT_Land", "", hit + land},
        {"REACT_Land", "Haptic1", hit + Key(target, "REACT_Land", "Haptic1")},
        {"REACT_Land", "0.25", hit + 0.25f},
        {"REACT_Land", "NoSuchEvent", hit},
        {"REACT_Slime", "", 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(attack->CalcReactionTiming(c.anim, c.event, Zeph::AnimMatchPolicy::IgnoreMeThem), c.seconds, 1e-4f) << c.anim << "/" << c.event;
    EXPECT_EQ(attack->CountReactions("REACT_Land", Zeph::AnimMatchPolicy::IgnoreMeThem), 1);
}

TEST_F(AttackReactionsTest, ThePlayedAttackLastsUntilItsLastReactionAndSoundsWhatItHit) {
    auto attack = Attack({{"REACT_Hit", "REACT_Land"}});
    EXPECT_TRUE(attack->hasStarted()) << "pending reactions count as started";
    attack->Start(0.1f);
    const auto plan = attack->PlanReactions(0.1f, false);
    EXPECT_NEAR(attack->mLongestReactionTimeWithStartDelay, plan.longest, 1e-4f);
    // The plan's longest time includes the start delay, the duration does not, so 0.1 comes off.
    // The attacker's own strike is the lower bound: with a longest time of 2.1 and a strike of 1.5
    // the result is 2.0, and a strike of 3.0 would give 3.0.
    EXPECT_NEAR(attack->AnimDuration(), std::max(plan.longest - 0.1f, attacker->CalcAnimDuration(kStrike)), 1e-4f);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{CardAttackAnimation::SFX_ATTACK_CARD}));
    RunFor(plan.longest * 0.5f);
    EXPECT_FALSE(attack->hasFinished()) << "the second reaction is still to come";
    // The second half of the planned time plus a second to spare, so that frame steps cannot leave
    // the attack just short of its end.
    RunFor(plan.longest * 0.5f + 1.0f);
    EXPECT_TRUE(attack->hasFinished());

    auto paragon = Attack({}, true);
    paragon->Start(0.0f);
    // The recorder still holds the first attack's sound, so the last entry is the one that belongs
    // to this strike.
    EXPECT_EQ(Sounds().back(), CardAttackAnimation::SFX_ATTACK_PARAGON);
    EXPECT_FALSE(paragon->mAreAnyReactionsAnimating) << "nothing reacts to a strike on the paragon";
    RunFor(attacker->CalcAnimDuration(kStrike) + 0.5f);
    EXPECT_TRUE(paragon->hasFinished());
}

// The developer's limiter, attached by hand, fells every field card at a lane of its limit or
// more when the battle reaches BeforeCombat, and leaves the others.
TEST_F(AttackReactionsTest, TheFieldCardLimiterFellsTheCardsPastItsLimitBeforeCombat) {
    auto* battle = Controller()->combatInstance();
    ASSERT_NE(battle, nullptr);
    const auto home = battle->homeTeam()->fieldCards();
    const auto away = battle->awayTeam()->fieldCards();
    ASSERT_FALSE(home.empty());
    ASSERT_FALSE(away.empty());
    std::vector<int> homeHealth, awayHealth;
    for (const auto& card : home) homeHealth.push_back(card->health());
    for (const auto& card : away) awayHealth.push_back(card->health());
    Zeph::Debugging::FieldCardLimiter limiter;
    limiter.fieldLimit = 1;
    // The phase that must do nothing comes first, while the health values recorded above still
    // hold for every card.
    limiter.OnPhaseChanged(Zeph::CombatPhase::Combat, *battle);
    EXPECT_EQ(home.front()->health(), homeHealth.front()) << "another phase does nothing";
    limiter.OnPhaseChanged(Zeph::CombatPhase::BeforeCombat, *battle);
    // Lanes count from 0, so a limit of 1 spares lane 0 and fells lane 1 and up. Comparing the two
    // conditions checks both sides of the limit in one line.
    for (std::size_t lane = 0; lane < home.size(); ++lane) EXPECT_EQ(home[lane]->health() <= 0, lane >= 1) << "home lane " << lane;
    for (std::size_t lane = 0; lane < away.size(); ++lane) EXPECT_EQ(away[lane]->health() <= 0, lane >= 1) << "away lane " << lane;
    EXPECT_EQ(home.front()->health(), homeHealth.front());
    EXPECT_EQ(away.front()->health(), awayHealth.front());
}

}  // namespace
}  // namespace BattleTests
