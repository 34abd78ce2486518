// The event runner's timing: staggered sequences, action moments, follow-ups, the name match,
// failing actions, stripping animations, NullAnimation; and frame counts without observers.

#include <gmock/gmock.h>

#include "tests/combat/CombatTestSupport.h"

namespace CombatTest {
namespace {

// A named animation with fixed event times, timed by the fixture's scene clock.
class NamedAnimation : public CombatAnimation {
public:
    NamedAnimation(std::string name, float duration, int sequence, float* clock)
        : m_name(std::move(name)), m_duration(duration), m_sequence(sequence), m_clock(clock) {}
    bool hasStarted() const override { return m_start >= 0; }
    bool hasFinished() const override { return hasStarted() && *m_clock >= m_start + delay + m_duration; }
    void Start(float startDelay) override {
        m_start = *m_clock;
        delay = startDelay;
    }
    float AnimDuration() const override { return m_duration; }
    std::string AnimDurationExplanation() const override { return {}; }
    std::string DebugString() const override { return m_name; }
    int AnimSequenceIndex() const override { return m_sequence; }
    std::string AnimName() const override { return m_name; }
    float GetEventTime(const std::string& eventName) const override { return eventName == "Strike" ? 0.4f : 0.0f; }
    float delay = 0;

private:
    std::string m_name;
    float m_duration;
    int m_sequence;
    float* m_clock;
    float m_start = -1;
};

class EventRunnerTest : public CombatFixture {};

TEST_F(EventRunnerTest, SecondSequenceStartsAfterTheFirstAndTheActionWaitsForItsAnimation) {
    float clock = 0;
    NamedAnimation first("ME_A", 1.0f, 0, &clock), second("ME_B", 0.5f, 1, &clock);
    ActionInfo action("THEM_B", "", true, nullptr, nullptr, "test");
    MakeBattle({}, {});
    float secondsUntilAction = -1, start = 0, duration = 0;
    int sequence = -1;
    battle->StaggerAnimations(&action, first, secondsUntilAction, sequence, start, duration, "");
    battle->StaggerAnimations(&action, second, secondsUntilAction, sequence, start, duration, "");
    EXPECT_FLOAT_EQ(first.delay, 0.0f);
    EXPECT_FLOAT_EQ(second.delay, 1.0f);
    EXPECT_FLOAT_EQ(secondsUntilAction, 1.1f);
}

TEST_F(EventRunnerTest, ActionMomentFromAnEventNameOrSecondsText) {
    float clock = 0;
    auto a = std::make_shared<NamedAnimation>("ME_A", 1.0f, 0, &clock);
    auto b = std::make_shared<NamedAnimation>("ME_B", 0.5f, 1, &clock);
    const std::vector<CombatAnimationPtr> anims{a, b};
    EXPECT_FLOAT_EQ(CombatInstance::CalcSecondsUntilAction(anims, ActionInfo("ME_A", "0.25", false, nullptr, nullptr, ""), 0), 0.35f);
    EXPECT_FLOAT_EQ(CombatInstance::CalcSecondsUntilAction(anims, ActionInfo("ME_B", "Strike", false, nullptr, nullptr, ""), 0), 1.5f);
    EXPECT_FLOAT_EQ(CombatInstance::CalcSecondsUntilAction(anims, ActionInfo("ME_C", "", false, nullptr, nullptr, ""), 0), 1.5f);
    // An animation before the active sequence is not a candidate.
    EXPECT_FLOAT_EQ(CombatInstance::CalcSecondsUntilAction(anims, ActionInfo("ME_A", "", false, nullptr, nullptr, ""), 1), 1.5f);
}

TEST_F(EventRunnerTest, MeThemMatchWorksBothWays) {
    EXPECT_TRUE(AnimMatch("ME_Hit", "THEM_Hit", AnimMatchPolicy::IgnoreMeThem));
    EXPECT_TRUE(AnimMatch("THEM_Hit", "ME_Hit", AnimMatchPolicy::IgnoreMeThem));
    EXPECT_FALSE(AnimMatch("ME_Hit", "THEM_Block", AnimMatchPolicy::IgnoreMeThem));
    EXPECT_FALSE(AnimMatch("ME_Hit", "THEM_Hit", AnimMatchPolicy::Exact));
    EXPECT_FALSE(AnimMatch("a", "a", static_cast<AnimMatchPolicy>(7)));
}

TEST_F(EventRunnerTest, NullAnimationIgnoresItsDelay) {
    NullAnimation pause(0.5f, 0);
    EXPECT_FALSE(pause.hasStarted());
    sceneTime = 10.0f;
    pause.Start(2.0f);
    sceneTime = 10.4f;
    EXPECT_FALSE(pause.hasFinished());
    sceneTime = 10.6f;
    EXPECT_TRUE(pause.hasFinished());
}

// Attaches one animation to every event and records the frame of each event and action.
class TimedObserver : public RecordingObserver {
public:
    explicit TimedObserver(int* frame) : m_frame(frame) {}
    void OnCombatEvent(CombatEvent& e, CombatInstance& c) override {
        eventFrames.push_back(*m_frame);
        if (e.actionInfo && wrapActions) {
            auto inner = e.actionInfo->actionFunc;
            int* frame = m_frame;
            auto* frames = &actionFrames;
            e.actionInfo->actionFunc = [inner, frame, frames]() -> ActionInfoPtr {
                frames->push_back(*frame);
                return inner ? inner() : nullptr;
            };
        }
        RecordingObserver::OnCombatEvent(e, c);
    }
    std::vector<int> eventFrames, actionFrames;
    bool wrapActions = true;

private:
    int* m_frame;
};

TEST_F(EventRunnerTest, WithoutAnimationsTheActionRunsInItsFrameAndTheNextEventComesTwoFramesLater) {
    MakeBattle({MakeCard("h1-1", CardTeam::KIT, 10, 1), MakeCard("h2-1", CardTeam::KIT, 10, 1)},
               {MakeCard("a1-1", CardTeam::Strays, 20, 1), MakeCard("a2-1", CardTeam::Strays, 20, 1)});
    Place(*battle->homeTeam());
    Place(*battle->homeTeam());
    Place(*battle->awayTeam());
    Place(*battle->awayTeam());
    TimedObserver obs(&frame);
    battle->RegisterCombatObserver(&obs);
    RunCombat();
    battle->RemoveCombatObserver(&obs);
    ASSERT_EQ(obs.eventFrames.size(), 2u);
    EXPECT_EQ(obs.actionFrames, obs.eventFrames);
    EXPECT_EQ(obs.eventFrames[1] - obs.eventFrames[0], 2);
}

TEST_F(EventRunnerTest, OnlyWatchedAttacksCarryAnimationNamesAndBothDrawTheSameVariants) {
    // The same seeded lane fight twice: with an observer every attack names the animation its
    // hit waits for; without one the attacks carry no action and so no names, and the
    // battle's draws stay the same.
    struct Seen {
        std::vector<std::string> names;
        int nextDraw = 0;
    };
    auto fight = [&](bool watched) {
        MakeBattle({MakeCard("h1-1", CardTeam::KIT, 30, 1), MakeCard("h2-1", CardTeam::KIT, 30, 1)},
                   {MakeCard("a1-1", CardTeam::Strays, 30, 1)}, PlayerTeam::HomeTeam, 11);
        Place(*battle->homeTeam());
        Place(*battle->homeTeam());
        Place(*battle->awayTeam());
        Seen seen;
        const CombatEvent* lastEvent = nullptr;
        RecordingObserver obs;
        if (watched) battle->RegisterCombatObserver(&obs);
        battle->setPhase(CombatPhase::Combat);
        Run([&] {
            if (const auto& e = battle->currentEvent();
                e && e->kind == CombatEvent::Kind::Attack && e.get() != lastEvent) {
                lastEvent = e.get();
                seen.names.push_back(e->actionInfo ? e->actionInfo->actionAnim : std::string());
            }
            return battle->phase() != CombatPhase::Combat;
        });
        if (watched) battle->RemoveCombatObserver(&obs);
        seen.nextDraw = battle->RandomRange(0, 1000000);
        return seen;
    };
    const Seen watched = fight(true);
    const Seen unwatched = fight(false);
    ASSERT_EQ(watched.names.size(), 2u);  // one attack per lane
    ASSERT_EQ(unwatched.names.size(), 2u);
    for (const auto& name : watched.names) EXPECT_FALSE(name.empty());
    for (const auto& name : unwatched.names) EXPECT_TRUE(name.empty()) << name;
    EXPECT_EQ(watched.nextDraw, unwatched.nextDraw);
}

TEST_F(EventRunnerTest, ActionWaitsForTheEndOfAnUnnamedSequence) {
    MakeBattle({MakeCard("h1-1", CardTeam::KIT, 10, 1)}, {MakeCard("a1-1", CardTeam::Strays, 20, 1)});
    Place(*battle->homeTeam());
    Place(*battle->awayTeam());
    TimedObserver obs(&frame);
    obs.animationDurations = {0.5f};
    battle->RegisterCombatObserver(&obs);
    RunCombat();
    battle->RemoveCombatObserver(&obs);
    ASSERT_EQ(obs.actionFrames.size(), 1u);
    // 0.5 s of animation at 0.1 s per frame: the action runs five or six frames after the event.
    EXPECT_GE(obs.actionFrames[0] - obs.eventFrames[0], 5);
    EXPECT_LE(obs.actionFrames[0] - obs.eventFrames[0], 6);
}

TEST_F(EventRunnerTest, FailingActionIsLoggedAndTheBattleGoesOn) {
    class Thrower : public RecordingObserver {
    public:
        void OnCombatEvent(CombatEvent& e, CombatInstance& c) override {
            if (e.actionInfo) e.actionInfo->actionFunc = []() -> ActionInfoPtr { throw std::runtime_error("boom"); };
            RecordingObserver::OnCombatEvent(e, c);
        }
    } thrower;
    MakeBattle({MakeCard("h1-1", CardTeam::KIT, 10, 1), MakeCard("h2-1", CardTeam::KIT, 10, 1)}, {});
    Place(*battle->homeTeam());
    Place(*battle->homeTeam());
    battle->RegisterCombatObserver(&thrower);
    RunCombat();
    battle->RemoveCombatObserver(&thrower);
    EXPECT_EQ(battle->phase(), CombatPhase::AfterCombat);
    int events = 0;
    for (const auto& line : thrower.calls)
        if (line.rfind("event", 0) == 0) ++events;
    EXPECT_EQ(events, 2);
}

TEST_F(EventRunnerTest, StrippedStreamYieldsEventsWithoutAnimations) {
    auto source = []() -> Generator<CombatEventPtr> {
        auto e = std::make_shared<CombatEvent>();
        e->animationsDuringExecution.push_back(std::make_shared<NullAnimation>(1.0f, 0));
        co_yield e;
    };
    auto stripped = CombatInstance::RemoveAnimationsFromCombatEvents(source());
    ASSERT_TRUE(stripped.MoveNext());
    EXPECT_TRUE(stripped.Current()->animationsDuringExecution.empty());
    EXPECT_FALSE(stripped.MoveNext());
}

TEST_F(EventRunnerTest, DeadAttackerIsCancelledAndDeadDefenderTurnsIntoAParagonAttack) {
    MakeBattle({MakeCard("h1-1", CardTeam::KIT, 10, 3), MakeCard("h2-1", CardTeam::KIT, 10, 3)},
               {MakeCard("a1-1", CardTeam::Strays, 10, 1), MakeCard("a2-1", CardTeam::Strays, 10, 1)});
    auto h1 = Place(*battle->homeTeam());
    auto h2 = Place(*battle->homeTeam());
    auto a1 = Place(*battle->awayTeam());
    auto a2 = Place(*battle->awayTeam());
    // Both events are built when the lanes start; the deaths happen in between.
    class Killer : public RecordingObserver {
    public:
        void OnCombatEvent(CombatEvent& e, CombatInstance& c) override {
            if (count++ == 0) {
                toKillAttacker->setHealth(0);
                toKillDefender->setHealth(0);
            }
            RecordingObserver::OnCombatEvent(e, c);
        }
        int count = 0;
        CombatCardPtr toKillAttacker, toKillDefender;
    } killer;
    killer.toKillAttacker = h1;
    killer.toKillDefender = a2;
    ParagonInstance* paragon = battle->awayTeam()->paragon();
    const int before = paragon->health();
    battle->RegisterCombatObserver(&killer);
    RunCombat();
    battle->RemoveCombatObserver(&killer);
    EXPECT_EQ(a1->health(), 10);          // the dead attacker did nothing
    EXPECT_EQ(paragon->health(), before - 3);  // h2's defender was dead: the paragon took it
    (void)h2;
}

}  // namespace
}  // namespace CombatTest
