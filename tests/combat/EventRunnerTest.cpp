// The event runner's timing: staggered sequences, action moments, the name match, failing
// actions, NullAnimation; and frame counts without animations.

#include <gmock/gmock.h>

#include "tests/combat/CombatTestSupport.h"

namespace CombatTest {
namespace {

// A named animation with fixed event times, timed by the fixture's scene clock.
class NamedAnimation : public CombatAnimation {
public:
    NamedAnimation(std::string name, float duration, int sequence, float* clock)
        : m_name(std::move(name)), m_duration(duration), m_sequence(sequence), m_clock(clock) {}
    // The start time of -1 marks an animation not yet started. Zero has to count as started,
    // because the tests' clock begins at 0.
    bool hasStarted() const override { return m_start >= 0; }
    // Reads the clock through its pointer on each call, so moving the clock is enough to finish
    // the animation. Started at 0 with delay 1.0 and duration 0.5, it finishes once the clock
    // reaches 1.5.
    bool hasFinished() const override { return hasStarted() && *m_clock >= m_start + delay + m_duration; }
    // Keeps the delay apart from the start time, so that a test can read back the exact delay it
    // was given.
    void Start(float startDelay) override {
        m_start = *m_clock;
        delay = startDelay;
    }
    float AnimDuration() const override { return m_duration; }
    std::string AnimDurationExplanation() const override { return {}; }
    std::string DebugString() const override { return m_name; }
    int AnimSequenceIndex() const override { return m_sequence; }
    std::string AnimName() const override { return m_name; }
    // An event name other than Strike, the empty one included, lies at the animation's very start.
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
    // Both calls are handed the same running values, so the order matters: the second animation
    // has a higher sequence index and is expected to wait out the first one's 1.0 s.
    battle->StaggerAnimations(&action, first, secondsUntilAction, sequence, start, duration, "");
    battle->StaggerAnimations(&action, second, secondsUntilAction, sequence, start, duration, "");
    EXPECT_FLOAT_EQ(first.delay, 0.0f);
    EXPECT_FLOAT_EQ(second.delay, 1.0f);
    // The action names THEM_B and the animation is ME_B, yet the moment follows that animation's
    // start: 1.0 plus 0.1. Waiting for the end of both animations would give 1.5.
    EXPECT_FLOAT_EQ(secondsUntilAction, 1.1f);
}

TEST_F(EventRunnerTest, ActionMomentFromAnEventNameOrSecondsText) {
    float clock = 0;
    auto a = std::make_shared<NamedAnimation>("ME_A", 1.0f, 0, &clock);
    auto b = std::make_shared<NamedAnimation>("ME_B", 0.5f, 1, &clock);
    const std::vector<CombatAnimationPtr> anims{a, b};
    // A number as event text is an offset in seconds from the start of the named animation: 0 +
    // 0.25, and 0.1 on top.
    EXPECT_FLOAT_EQ(CombatInstance::CalcSecondsUntilAction(anims, ActionInfo("ME_A", "0.25", false, nullptr, nullptr, ""), 0), 0.35f);
    // ME_B starts after ME_A's 1.0 s and Strike lies 0.4 s into it, so 1.0 + 0.4 + 0.1 = 1.5.
    EXPECT_FLOAT_EQ(CombatInstance::CalcSecondsUntilAction(anims, ActionInfo("ME_B", "Strike", false, nullptr, nullptr, ""), 0), 1.5f);
    // No animation bears this name, so the moment is the end of the last sequence, 1.0 + 0.5,
    // without the extra 0.1. It equals the Strike result above by coincidence.
    EXPECT_FLOAT_EQ(CombatInstance::CalcSecondsUntilAction(anims, ActionInfo("ME_C", "", false, nullptr, nullptr, ""), 0), 1.5f);
    // An animation before the active sequence is not a candidate.
    EXPECT_FLOAT_EQ(CombatInstance::CalcSecondsUntilAction(anims, ActionInfo("ME_A", "", false, nullptr, nullptr, ""), 1), 1.5f);
}

TEST_F(EventRunnerTest, MeThemMatchWorksBothWays) {
    EXPECT_TRUE(AnimMatch("ME_Hit", "THEM_Hit", AnimMatchPolicy::IgnoreMeThem));
    EXPECT_TRUE(AnimMatch("THEM_Hit", "ME_Hit", AnimMatchPolicy::IgnoreMeThem));
    EXPECT_FALSE(AnimMatch("ME_Hit", "THEM_Block", AnimMatchPolicy::IgnoreMeThem));
    EXPECT_FALSE(AnimMatch("ME_Hit", "THEM_Hit", AnimMatchPolicy::Exact));
    // A policy that is neither of the two used above matches nothing, not even equal names.
    EXPECT_FALSE(AnimMatch("a", "a", static_cast<AnimMatchPolicy>(7)));
}

TEST_F(EventRunnerTest, NullAnimationIgnoresItsDelay) {
    NullAnimation pause(0.5f, 0);
    EXPECT_FALSE(pause.hasStarted());
    // The scene time is set before Start because the pause counts from it. Ending between 10.4 and
    // 10.6 fits 10.0 + 0.5; with the delay of 2.0 honoured it would end at 12.5.
    sceneTime = 10.0f;
    pause.Start(2.0f);
    sceneTime = 10.4f;
    EXPECT_FALSE(pause.hasFinished());
    sceneTime = 10.6f;
    EXPECT_TRUE(pause.hasFinished());
}

// Attaches the fixture's animations to every event and records the frame and phase of each
// event and the frame of each action.
class TimedObserver : public RecordingObserver {
public:
    // Keeps a pointer, not a value, so that each record reads the fixture's frame counter as it
    // stands at that moment.
    explicit TimedObserver(int* frame) : m_frame(frame) {}
    void OnPhaseChanged(CombatPhase phase, CombatInstance& c) override {
        // Counted as the phase begins, so events of the first Combat phase carry 1 and events
        // before it carry 0.
        if (phase == CombatPhase::Combat) ++combatPhases;
        RecordingObserver::OnPhaseChanged(phase, c);
    }
    void OnCombatEvent(CombatEvent& e, CombatInstance& c) override {
        events.push_back({*m_frame, combatPhases, e.kind, e.actionInfo ? e.actionInfo->actionAnim : std::string()});
        if (e.actionInfo && wrapActions) {
            // The old function is copied out before it is replaced. The new one may run frames
            // later, so it holds copies and plain pointers and nothing of the event itself. It
            // writes into this observer's list and so must not run after the observer is gone.
            auto inner = e.actionInfo->actionFunc;
            int* frame = m_frame;
            auto* frames = &actionFrames;
            e.actionInfo->actionFunc = [inner, frame, frames]() -> ActionInfoPtr {
                frames->push_back(*frame);
                // An event whose action has no function still gets its frame recorded, and returns
                // null as its follow-up.
                return inner ? inner() : nullptr;
            };
        }
        // The base class comes last, so it sees the action already wrapped.
        RecordingObserver::OnCombatEvent(e, c);
    }
    struct Seen {
        int frame;
        int combatPhase;  // how many Combat phases had begun
        CombatEvent::Kind kind;
        std::string anim;
    };
    std::vector<Seen> events;
    std::vector<int> actionFrames;
    int combatPhases = 0;
    // When off, action functions stay as they are and actionFrames stays empty.
    bool wrapActions = true;

private:
    int* m_frame;
};

// Two lanes a side of plain fighters: every Combat phase from the third turn on shows two
// attacks, one per lane.
class EventRunnerBattleTest : public EventRunnerTest {
protected:
    // With 30 health and 1 attack a card outlasts the few Combat phases the tests look at, so both
    // lanes stay filled.
    void MakeLaneBattle(std::uint64_t seed = 7) {
        MakeBattle({MakeCard("h1-1", CardTeam::KIT, 30, 1), MakeCard("h2-1", CardTeam::KIT, 30, 1)},
                   {MakeCard("a1-1", CardTeam::Strays, 30, 1), MakeCard("a2-1", CardTeam::Strays, 30, 1)}, PlayerTeam::HomeTeam,
                   seed);
        battle->homeTeam()->ai = std::make_shared<IterativeHandAI>();
        battle->awayTeam()->ai = std::make_shared<IterativeHandAI>();
    }
    // Runs until the given Combat phase has ended.
    bool RunThroughCombat(const TimedObserver& obs, int combatPhase) {
        // A phase counts as over when the next Combat phase begins. An outcome stops the run too,
        // so callers also check what they recorded.
        return Run([&] { return obs.combatPhases > combatPhase || CombatInstance::IsOutcome(battle->phase()); }, 20000);
    }
    // Keeps the order in which the attacks were shown, so entries 0 and 1 can be compared as
    // consecutive attacks.
    static std::vector<TimedObserver::Seen> OfPhase(const TimedObserver& obs, int combatPhase) {
        std::vector<TimedObserver::Seen> seen;
        for (const auto& e : obs.events)
            if (e.combatPhase == combatPhase && e.kind == CombatEvent::Kind::Attack) seen.push_back(e);
        return seen;
    }
};

TEST_F(EventRunnerBattleTest, WithoutAnimationsTheActionRunsInItsFrameAndTheNextEventComesTwoFramesLater) {
    MakeLaneBattle();
    TimedObserver obs(&frame);
    battle->RegisterCombatObserver(&obs);
    ASSERT_TRUE(RunThroughCombat(obs, 4));
    // The observer is a local and the battle belongs to the fixture, so it is taken off before it
    // goes out of scope.
    battle->RemoveCombatObserver(&obs);
    EXPECT_TRUE(battle->runsOnCore());
    const auto attacks = OfPhase(obs, 4);
    ASSERT_EQ(attacks.size(), 2u);
    EXPECT_EQ(attacks[1].frame - attacks[0].frame, 2);
    std::vector<int> eventFrames;
    for (const auto& e : obs.events) eventFrames.push_back(e.frame);
    // Equal lists mean that each recorded event had an action, and that it ran in the event's own
    // frame: an event in frame 50 puts 50 in both.
    EXPECT_EQ(obs.actionFrames, eventFrames);
}

TEST_F(EventRunnerBattleTest, WatchedAttacksCarryAnimationNamesAndTheDrawsStayTheSame) {
    // The same seeded battle twice: watched, every attack names the animation its hit waits
    // for; the battle's draws are the same watched or not.
    int nextDraw[2] = {};
    for (int watched = 0; watched < 2; ++watched) {
        MakeLaneBattle(11);
        TimedObserver obs(&frame);
        if (watched) battle->RegisterCombatObserver(&obs);
        battle->RunToOutcome();
        if (watched) battle->RemoveCombatObserver(&obs);
        // One draw after the outcome stands for the state of the random stream: had watching added
        // or dropped a draw, the two battles would be at different places in it and almost surely
        // give different numbers.
        nextDraw[watched] = battle->RandomRange(0, 1000000);
        if (!watched) continue;
        int attacks = 0;
        for (const auto& e : obs.events)
            if (e.kind == CombatEvent::Kind::Attack) {
                ++attacks;
                EXPECT_FALSE(e.anim.empty());
            }
        // Guards against the loop above passing because it met no attacks.
        EXPECT_GT(attacks, 2);
    }
    EXPECT_EQ(nextDraw[0], nextDraw[1]);
}

TEST_F(EventRunnerBattleTest, ActionWaitsForTheEndOfAnUnnamedSequence) {
    MakeLaneBattle();
    TimedObserver obs(&frame);
    obs.animationDurations = {0.5f};
    battle->RegisterCombatObserver(&obs);
    ASSERT_TRUE(RunThroughCombat(obs, 1));
    battle->RemoveCombatObserver(&obs);
    ASSERT_GE(obs.events.size(), 1u);
    // Both lists are read at entry 0 below, which pairs the first event with the first action that
    // ran.
    ASSERT_GE(obs.actionFrames.size(), 1u);
    // 0.5 s of animation at 0.1 s per frame: the action runs five or six frames after the event.
    EXPECT_GE(obs.actionFrames[0] - obs.events[0].frame, 5);
    EXPECT_LE(obs.actionFrames[0] - obs.events[0].frame, 6);
}

TEST_F(EventRunnerBattleTest, FailingActionIsLoggedAndTheBattleGoesOn) {
    class Thrower : public TimedObserver {
    public:
        using TimedObserver::TimedObserver;
        void OnCombatEvent(CombatEvent& e, CombatInstance& c) override {
            // The function that would land the hit is replaced before the base class passes the
            // event on, so the battle later runs the throwing one in its place.
            if (e.actionInfo) e.actionInfo->actionFunc = []() -> ActionInfoPtr { throw std::runtime_error("boom"); };
            TimedObserver::OnCombatEvent(e, c);
        }
    } thrower(&frame);
    thrower.wrapActions = false;
    MakeLaneBattle();
    battle->RegisterCombatObserver(&thrower);
    ASSERT_TRUE(RunThroughCombat(thrower, 4));
    battle->RemoveCombatObserver(&thrower);
    EXPECT_EQ(OfPhase(thrower, 4).size(), 2u);  // both lanes' attacks were shown, neither hit
    // The damage is part of the replaced action, so full health shows that the hits were lost
    // while the turns went on.
    for (const auto& card : battle->awayTeam()->fieldCards()) EXPECT_EQ(card->health(), 30);
}

TEST_F(EventRunnerBattleTest, AnAttacksReactionsArePredictedFromTheCore) {
    // Shown an attack on a card, the presentation asks the defender what the hit will show:
    // a plain hit on a card without shields is one attack and one hit reaction.
    class Predicting : public TimedObserver {
    public:
        using TimedObserver::TimedObserver;
        void OnCombatEvent(CombatEvent& e, CombatInstance& c) override {
            // Asked while the event is being shown, before the hit has changed the defender. Once
            // a prediction has been stored, later attacks are not asked about.
            if (e.kind == CombatEvent::Kind::Attack && e.attacker && e.defender && pairs.empty())
                pairs = e.defender->CombatSimulation(*e.attacker, c);
            TimedObserver::OnCombatEvent(e, c);
        }
        std::vector<CombatReactionPair> pairs;
    } obs(&frame);
    MakeLaneBattle();
    battle->RegisterCombatObserver(&obs);
    ASSERT_TRUE(RunThroughCombat(obs, 4));
    battle->RemoveCombatObserver(&obs);
    EXPECT_TRUE(battle->runsOnCore());
    // Checked first, as the next line reads entry 0.
    ASSERT_EQ(obs.pairs.size(), 1u);
    EXPECT_EQ(obs.pairs[0], CombatReactionPair(CombatAnimID::ATTACK_CardAhead, CombatAnimID::REACT_Hit, false));
}

}  // namespace
}  // namespace CombatTest
