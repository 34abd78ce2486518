/*
 * Drives the tweening component through whole engine frames and checks the transforms, colours,
 * tween counts and log lines that result. Tweens reach an object either through the static helpers
 * of GOTweaker or by Add on the tweaker that GetTweaker returns, and then move only when the
 * fixture's Step or RunFor advances time. Activations and tweens in the static global list are
 * separate: they advance through GlobalUpdate alone. Later tests use small probe tweens that count
 * their steps and finals, so that clearing, replacing and freeing during a running walk can be
 * observed. Walk order matters throughout, because the newest tween is updated first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/RectTransform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "tests/support/EngineTest.h"
#include "ui/tween/GOTweakerKinds.h"

namespace UiTests {
namespace {

using Engine::Color;
using Engine::SceneObject;
using Engine::Vector3;
using Zeph::GOTweaker;
using MS = GOTweaker::MoveStyle;

class TweenTest : public TestSupport::EngineTest {
protected:
    // The global list is static and outlives a fixture, so an entry left behind would show up in
    // the next test's globalTweenCount. It is emptied before the base teardown because its entries
    // refer to scene objects.
    void TearDown() override {
        GOTweaker::ResetGlobalList();
        EngineTest::TearDown();
    }
    // The RectTransform becomes the object's transform, which the "rect" case relies on when it
    // casts transform() and uses the result without a null check.
    static SceneObject* Make(const char* name = "Tweened") {
        auto* object = SceneObject::Create(name);
        object->AddComponent<Engine::RectTransform>();
        return object;
    }
};

TEST_F(TweenTest, EasingCurvesTable) {
    // Every style listed here must map 0 to 0 and 1 to 1, so a tween starts and ends exactly on
    // its given values whatever the curve between them.
    for (auto style : {MS::Linear, MS::Acceleration, MS::Acceleration2, MS::Deceleration, MS::Deceleration2, MS::AccAndDec}) {
        EXPECT_NEAR(GOTweaker::AdjustExtent(0.0f, style), 0.0f, 1e-6f) << static_cast<int>(style);
        EXPECT_NEAR(GOTweaker::AdjustExtent(1.0f, style), 1.0f, 1e-6f) << static_cast<int>(style);
    }
    // Half time on the accelerating curve is 1 - cos(pi/4), about 0.293, so it lags behind the
    // linear 0.5.
    EXPECT_NEAR(GOTweaker::AdjustExtent(0.5f, MS::Acceleration), 1.0f - std::cos(3.1415927f / 4), 1e-6f);
    EXPECT_NEAR(GOTweaker::AdjustExtent(0.5f, MS::AccAndDec), 0.5f, 1e-6f);
    // Instant reports the full extent before the time is up, 0.2 in and 1 out, which is why it
    // cannot join the loop above with its 0 to 0 check.
    EXPECT_EQ(GOTweaker::AdjustExtent(0.2f, MS::Instant), 1.0f);
    // This style hands its input back unchanged, and the comparison is exact because no curve
    // arithmetic may touch the value.
    EXPECT_EQ(GOTweaker::AdjustExtent(0.3f, MS::CurrentPos_Linear), 0.3f);
    EXPECT_TRUE(logs().Contains("MoveStyle 7 is unknown"));
}

TEST_F(TweenTest, EachKindEndsAtItsFinalValueOnTime) {
    struct Case {
        const char* name;
        std::function<void(SceneObject*)> start;
        std::function<bool(SceneObject*)> atEnd;
        // Seconds until the tween must be over. This is not always an argument of the call that
        // starts it.
        float duration;
    };
    // Some rows need care. "squash" ends at the scale it began with, so only the half-time count
    // shows that it ran. "rect" sets Right to 10 and reads offsetMax.x as -10, since that offset
    // is measured the other way. "grow" passes 1.0 but must be over after 0.5 s, so that argument
    // is not a duration.
    const Case cases[] = {
        {"move", [](SceneObject* o) { GOTweaker::Move(nullptr, o, {0, 0, 0}, {10, 20, 0}, 0.5f, true, true, MS::AccAndDec, "", 1); },
         [](SceneObject* o) { return o->transform()->localPosition == Vector3{10, 20, 0}; }, 0.5f},
        {"moveScale", [](SceneObject* o) { GOTweaker::MoveScale(o, {1, 1, 1}, {2, 3, 1}, 0.5f, MS::Deceleration, 1); },
         [](SceneObject* o) { return o->transform()->localScale == Vector3{2, 3, 1}; }, 0.5f},
        {"squash", [](SceneObject* o) { GOTweaker::SquashAndStretch(o, {1, 1, 1}, 0.0f, 0.5f, 0.5f, MS::Linear, 1); },
         [](SceneObject* o) { return o->transform()->localScale == Vector3{1, 1, 1}; }, 0.5f},
        {"rect", [](SceneObject* o) { GOTweaker::AdjustRect(o, 0.0f, 10.0f, GOTweaker::RectVar::Right, 0.5f, MS::Linear, 1); },
         [](SceneObject* o) { return dynamic_cast<Engine::RectTransform*>(o->transform())->offsetMax().x == -10.0f; }, 0.5f},
        {"rotate", [](SceneObject* o) { GOTweaker::ZRotate(o, 0.5f, 0.0f, 90.0f, true, 1); },
         [](SceneObject* o) { return std::fabs(o->transform()->localRotationZ - 90.0f) < 1e-3f; }, 0.5f},
        {"lerpColour",
         [](SceneObject* o) { GOTweaker::LerpColour(o, 0.5f, Color::white(), Color::red(), GOTweaker::ColorSetterMode::ColorAndAlpha, GOTweaker::SET_COLOR_ALL, 1); },
         [](SceneObject* o) { return o->GetComponent<Engine::UI::Image>()->color() == Color::red(); }, 0.5f},
        {"pulseColour",
         [](SceneObject* o) { GOTweaker::PulseColour(o, 0.5f, Color::green(), GOTweaker::ColorSetterMode::ColorAndAlpha, GOTweaker::SET_COLOR_ALL, 1); },
         [](SceneObject* o) { return o->GetComponent<Engine::UI::Image>()->color() == Color::green(); }, 0.5f},
        {"grow", [](SceneObject* o) { GOTweaker::GrowScale(o, {1, 1, 1}, {2, 2, 2}, 1.0f, 1); },
         [](SceneObject* o) { return o->transform()->localScale == Vector3{2, 2, 2}; }, 0.5f},
    };
    for (const auto& c : cases) {
        auto* object = Make(c.name);
        // The colour rows write to this Image and read it back; the other rows ignore it.
        object->AddComponent<Engine::UI::Image>();
        c.start(object);
        // Fetched only after start, because Make adds no tweaker and the first tween call creates
        // it.
        auto* tweaker = object->GetComponent<GOTweaker>();
        RunFor(c.duration * 0.5f);
        EXPECT_EQ(tweaker->activeTweenCount(), 1) << c.name << " still running at half time";
        // The extra 0.05 s makes the total 0.55 s for a 0.5 s tween, so rounding in the summed
        // frame times cannot leave it one frame short.
        RunFor(c.duration * 0.5f + 0.05f);
        EXPECT_EQ(tweaker->activeTweenCount(), 0) << c.name;
        EXPECT_TRUE(c.atEnd(object)) << c.name;
    }
}

// With no duration and no frame time, progress computed as elapsed over duration would be 0/0. One
// frame must still put all three tweens on their final values and remove them.
TEST_F(TweenTest, ZeroDurationAndZeroFrameTimeEndAtFinalValuesWithoutNaN) {
    auto* object = Make();
    object->AddComponent<Engine::UI::Image>();
    GOTweaker::Move(nullptr, object, {0, 0, 0}, {4, 4, 0}, 0.0f, true, true, MS::Linear, "", 1);
    GOTweaker::LerpColour(object, 0.0f, Color::white(), Color::black(), GOTweaker::ColorSetterMode::ColorAndAlpha, GOTweaker::SET_COLOR_ALL, 2);
    GOTweaker::ZRotate(object, 0.0f, 0.0f, 45.0f, true, 3);
    Step(0.0f);
    const auto p = object->transform()->localPosition;
    // A NaN would fail the equality below as well, but this check names the cause.
    EXPECT_FALSE(std::isnan(p.x));
    EXPECT_EQ(p, (Vector3{4, 4, 0}));
    EXPECT_EQ(object->GetComponent<Engine::UI::Image>()->color(), Color::black());
    EXPECT_NEAR(object->transform()->localRotationZ, 45.0f, 1e-4f);
    EXPECT_EQ(object->GetComponent<GOTweaker>()->activeTweenCount(), 0);
}

TEST_F(TweenTest, ColourTweensReachSpriteRenderersTooByFlag) {
    auto* object = Make();
    auto* sprite = object->AddComponent<Engine::SpriteRenderer>();
    auto* image = object->AddComponent<Engine::UI::Image>();
    // White and red share an alpha of 1, so an alpha-only fade between them must leave the sprite
    // white. Any red in it would mean the colour channels were written too.
    GOTweaker::LerpColour(object, 0.1f, Color::white(), Color::red(), GOTweaker::ColorSetterMode::AlphaOnly, GOTweaker::SET_COLOR_FLAG_SPRITE_RENDERER, 1);
    RunFor(0.2f);
    EXPECT_EQ(sprite->color, Color::white()) << "alpha only: red's alpha is 1";
    GOTweaker::SetColor(object, Color::green(), false, GOTweaker::SET_COLOR_FLAG_SPRITE_RENDERER);
    // Both components are present with different colours, and a lookup with all flags must answer
    // with the sprite's green rather than the image's white.
    EXPECT_EQ(GOTweaker::FindCol(object, GOTweaker::SET_COLOR_ALL), Color::green());
    EXPECT_EQ(image->color(), Color::white()) << "the image was not flagged";
}

TEST_F(TweenTest, BounceColourSwingsAndItsFinalDependsOnTheCount) {
    for (int bounces : {1, 2}) {
        auto* object = Make();
        auto* image = object->AddComponent<Engine::UI::Image>();
        // The tween is never added to a tweaker. Update and Final are called by hand with a null
        // resolver, which works because a colour tween requests no movement.
        auto tween = std::make_shared<GOTweaker::GOTweakerBounceColour>(object, 1.0f, bounces, Color::black(), Color::white(), MS::Linear,
                                                                        GOTweaker::ColorSetterMode::ColorAndAlpha, GOTweaker::SET_COLOR_ALL, 0);
        tween->Update(0.0f, nullptr);
        EXPECT_EQ(image->color(), Color::white()) << "starts at col2";
        tween->Final(nullptr);
        // The swing starts at white, and the final colour follows the parity of the count: 1
        // bounce ends white, 2 bounces end black.
        EXPECT_EQ(image->color(), bounces % 2 ? Color::white() : Color::black()) << bounces;
    }
}

// Both moves ask for a position in the same frame. Id 2 was added last, so it is updated first and
// its request stands; the later request from id 1 is refused and logged.
TEST_F(TweenTest, NewestUpdatesFirstAndTheFirstOrdinaryPositionWins) {
    auto* object = Make();
    GOTweaker::Move(nullptr, object, {0, 0, 0}, {100, 0, 0}, 1.0f, false, true, MS::Linear, "", 1);
    GOTweaker::Move(nullptr, object, {0, 0, 0}, {0, 100, 0}, 1.0f, false, true, MS::Linear, "", 2);
    Step(0.1f);
    const auto p = object->transform()->localPosition;
    EXPECT_EQ(p.x, 0.0f);
    // 0.1 s of a 1 s linear move to 100 gives 10. An x of 10 as well would mean that the two
    // requests had been added together.
    EXPECT_NEAR(p.y, 10.0f, 1e-3f);
    EXPECT_TRUE(logs().Contains("last id=2 and new id=1"));
}

TEST_F(TweenTest, OscillationOffsetsAccumulateOnTopOfTheLastPosition) {
    auto* object = Make();
    object->transform()->localPosition = Vector3{5, 0, 0};
    GOTweaker::Oscillate(object, 1.0f, 0.25f, 0.0f, {0, 0, 0}, {0, 1, 0}, true, 0);   // a constant offset of +1 per frame
    Step(0.1f);
    Step(0.1f);
    // Two frames of +1 give 2. If the offset were applied to the starting position instead of the
    // last one, y would stay at 1.
    EXPECT_NEAR(object->transform()->localPosition.y, 2.0f, 1e-4f);
    EXPECT_EQ(object->transform()->localPosition.x, 5.0f);
}

// With the parent at x 100, world x 150 is local x 50. Writing the request straight into the local
// position would put the child at world x 250. The final request also arrives second and still
// beats the ordinary one made before it.
TEST_F(TweenTest, FinalWorldRequestIsNeverWrittenAsALocalPosition) {
    auto* parent = Make("Parent");
    parent->transform()->localPosition = Vector3{100, 0, 0};
    auto* child = SceneObject::Create("Child", parent);
    Zeph::GOMovementResolver resolver(child);
    resolver.SetLocalPos({1, 1, 0}, 1, false);
    resolver.SetWorldPos({150, 0, 0}, 2, true);
    resolver.CommitMovement();
    EXPECT_EQ(child->transform()->position().x, 150.0f);
    EXPECT_EQ(child->transform()->localPosition.x, 50.0f);
}

TEST_F(TweenTest, ClearAllRunsFinalsOldestFirstAndDropsTheFrameMoves) {
    auto* object = Make();
    std::vector<int> order;
    auto* tweaker = GOTweaker::GetTweaker(object);
    // No frame is stepped in this test and the delay is 5 s, so an id can enter the order only
    // through the tween's final step.
    for (int id : {1, 2}) tweaker->Add(std::make_shared<GOTweaker::GOTweakerPerformActionInSeconds>(object, 5.0f, id, [&order, id](SceneObject*) { order.push_back(id); }));
    tweaker->StartLater(1.0f, std::make_shared<GOTweaker::GOTweakerPerformActionInSeconds>(object, 0.0f, 3, [&order](SceneObject*) { order.push_back(3); }));
    GOTweaker::Move(nullptr, object, {0, 0, 0}, {9, 9, 0}, 1.0f, true, true, MS::Linear, "", 4);
    GOTweaker::ClearAllTweaks(object, true);
    EXPECT_EQ(order, (std::vector<int>{1, 2})) << "the waiting tween gets no final step";
    EXPECT_EQ(object->transform()->localPosition, (Vector3{0, 0, 0})) << "the move's final position is discarded";
    // The sum covers both lists: the clear must also drop the tween that was still waiting for its
    // start.
    EXPECT_EQ(tweaker->activeTweenCount() + tweaker->waitingTweenCount(), 0);
}

// Clearing by id differs from clearing everything in two ways: the active matches run newest
// first, here 3 then 1, and a waiting match gets its final step too, after them.
TEST_F(TweenTest, ClearWithIdRunsFinalsNewestFirstAlsoForWaitingOnes) {
    auto* object = Make();
    std::vector<int> order;
    auto* tweaker = GOTweaker::GetTweaker(object);
    auto action = [&order](int tag) { return [&order, tag](SceneObject*) { order.push_back(tag); }; };
    tweaker->Add(std::make_shared<GOTweaker::GOTweakerPerformActionInSeconds>(object, 5.0f, 7, action(1)));
    tweaker->Add(std::make_shared<GOTweaker::GOTweakerPerformActionInSeconds>(object, 5.0f, 8, action(2)));
    tweaker->Add(std::make_shared<GOTweaker::GOTweakerPerformActionInSeconds>(object, 5.0f, 7, action(3)));
    tweaker->StartLater(1.0f, std::make_shared<GOTweaker::GOTweakerPerformActionInSeconds>(object, 0.0f, 7, action(4)));
    tweaker->ClearAllWithID(7, true);
    EXPECT_EQ(order, (std::vector<int>{3, 1, 4}));
    // The one left is the tween with id 8, whose action never ran.
    EXPECT_EQ(tweaker->activeTweenCount(), 1);
}

TEST_F(TweenTest, WalkSurvivesAClearAndAThrowingTween) {
    auto* object = Make();
    auto* tweaker = GOTweaker::GetTweaker(object);
    // IsFinished stays false, so only the exception can take this tween off the list.
    struct Thrower : GOTweaker::GOTweakerUpdate {
        Thrower() : GOTweakerUpdate(0) {}
        void Update(float, Zeph::GOMovementResolver*) override { throw std::runtime_error("broken data"); }
        bool IsFinished() override { return false; }
    };
    int ran = 0;
    tweaker->Add(std::make_shared<GOTweaker::GOTweakerPerformActionInSeconds>(object, 0.0f, 1, [&](SceneObject*) { ++ran; }));
    // Added last, so it throws before the older action is reached; the walk has to continue past
    // it in the same frame.
    tweaker->Add(std::make_shared<Thrower>());
    Step(0.1f);
    EXPECT_EQ(ran, 1) << "the object's other tweens go on";
    EXPECT_EQ(tweaker->activeTweenCount(), 0) << "the throwing tween is removed";
    EXPECT_TRUE(logs().Contains("as it caused exception broken data"));

    // A tween that clears its own tweaker during the walk.
    GOTweaker::MoveScale(object, {1, 1, 1}, {2, 2, 2}, 1.0f, MS::Linear, 5);
    // Newer than the scale tween, so it empties the list while an older entry is still ahead in
    // the walk. The second step below checks that the tweaker still works afterwards.
    tweaker->Add(std::make_shared<GOTweaker::GOTweakerPerformActionInSeconds>(object, 0.0f, 6, [tweaker](SceneObject*) { tweaker->ClearAll(false); }));
    Step(0.1f);
    Step(0.1f);
    EXPECT_EQ(tweaker->activeTweenCount(), 0);
}

// A growth rate of zero would never bring the scale from 1 to 3, and a null action leaves nothing
// to run. Neither may stay on the list: both are gone after one frame, and the growth lands on its
// final scale.
TEST_F(TweenTest, TweensThatCouldNeverFinishEndAtOnceWithAWarning) {
    auto* object = Make();
    GOTweaker::GrowScale(object, {1, 1, 1}, {3, 3, 3}, 0.0f, 1);
    GOTweaker::GetTweaker(object)->Add(std::make_shared<GOTweaker::GOTweakerPerformActionInSeconds>(object, 0.0f, 2, nullptr));
    Step(0.1f);
    EXPECT_EQ(GOTweaker::GetTweaker(object)->activeTweenCount(), 0);
    EXPECT_EQ(object->transform()->localScale, (Vector3{3, 3, 3}));
    EXPECT_TRUE(logs().Contains("can never finish"));
}

TEST_F(TweenTest, RotateFinalWithoutAnUpdateUsesTheCurrentAngle) {
    auto* object = Make();
    object->transform()->localRotationZ = 30.0f;
    GOTweaker::ZRotate(object, 1.0f, 0.0f, 90.0f, true, 1);
    // Final runs here before any Update, so it cannot depend on values that a first update would
    // have recorded. The check is that the angle is a number, not that it has a particular value.
    GOTweaker::ClearAllTweaks(object, true);
    Step(0.1f);
    EXPECT_FALSE(std::isnan(object->transform()->localRotationZ));
}

TEST_F(TweenTest, SequenceAndParallelGroups) {
    auto* object = Make();
    int actions = 0;
    GOTweaker::Sequence(object, 0,
                        {std::make_shared<GOTweaker::GOTweakerWait>(0.5f, 0),
                         std::make_shared<GOTweaker::GOTweakerPerformActionInSeconds>(object, 0.0f, 0, [&](SceneObject*) { ++actions; })});
    Step(0.3f);
    // The 0.5 s wait is over at 0.6 s, in this second frame, but the action is not updated until
    // the next one.
    Step(0.3f);
    EXPECT_EQ(actions, 0) << "the next member's first update comes one frame later";
    // A tiny step is enough, because the action needs another frame and not more time.
    Step(0.01f);
    EXPECT_EQ(actions, 1);

    auto* other = Make("Parallel");
    // The group ends once the 0.2 s member is done, although the other needs 5 s. That other
    // member is then given its final value instead of being left part of the way.
    GOTweaker::Parallel(other, 1, 0,
                        {std::make_shared<GOTweaker::GOTweakerMoveScale>(other, Vector3{1, 1, 1}, Vector3{2, 2, 2}, 0.2f, MS::Linear, 0),
                         std::make_shared<GOTweaker::GOTweakerMoveScale>(other, Vector3{1, 1, 1}, Vector3{5, 5, 5}, 5.0f, MS::Linear, 0)});
    RunFor(0.3f);
    EXPECT_EQ(GOTweaker::GetTweaker(other)->activeTweenCount(), 0);
    EXPECT_EQ(other->transform()->localScale, (Vector3{5, 5, 5})) << "the remaining member snaps to its end";
}

TEST_F(TweenTest, DelaysActivationAndTheGlobalList) {
    auto* object = Make();
    // A zero delay acts inside the call, without a frame or a list entry; the count of 1 after the
    // next call confirms that nothing was queued here.
    GOTweaker::SetActiveInSeconds(object, 0.0f, false, 0);
    EXPECT_FALSE(object->activeSelf());
    GOTweaker::SetActiveInSeconds(object, 0.5f, true, 0);
    EXPECT_EQ(GOTweaker::globalTweenCount(), 1);
    RunFor(1.0f);
    EXPECT_FALSE(object->activeSelf()) << "only GlobalUpdate advances the global list";
    GOTweaker::GlobalUpdate(0.6f);
    EXPECT_TRUE(object->activeSelf());

    auto* doomed = Make("Doomed");
    doomed->SetActive(false);
    GOTweaker::SetActiveInSeconds(doomed, 1.0f, true, 0);
    Engine::Object::Destroy(doomed);
    // This frame lets the destruction take effect before the global list is walked.
    Step();
    // 0.01 s is far below the 1 s delay, so the entry can only have gone because its object did.
    GOTweaker::GlobalUpdate(0.01f);
    EXPECT_EQ(GOTweaker::globalTweenCount(), 0) << "a destroyed object's activation is forgotten";

    // A delayed start whose delay runs out is updated in the same frame with the whole frame time.
    auto* late = Make("Late");
    GOTweaker::StartLater(late, 0.05f, std::make_shared<GOTweaker::GOTweakerMoveScale>(late, Vector3{1, 1, 1}, Vector3{2, 2, 2}, 1.0f, MS::Linear, 0));
    // The 0.05 s delay ends inside this 0.1 s frame. The tween gets all of it and reaches 1.1, not
    // the 1.05 that the remainder alone would give.
    Step(0.1f);
    EXPECT_NEAR(late->transform()->localScale.x, 1.1f, 1e-4f);
}

TEST_F(TweenTest, DataStoreAndStopAll) {
    auto* object = Make();
    GOTweaker::SetData(object, 3, std::string("card"));
    std::any data;
    GOTweaker::GetData(object, 3, data);
    EXPECT_EQ(std::any_cast<std::string>(data), "card");
    GOTweaker::DeleteDataInSeconds(object, 0.1f, 3);
    RunFor(0.2f);
    // The variable still holds "card" from the first read, so an empty result shows that a lookup
    // of a missing key clears the output instead of leaving it alone.
    GOTweaker::GetData(object, 3, data);
    EXPECT_FALSE(data.has_value());

    GOTweaker::MoveScale(object, {1, 1, 1}, {2, 2, 2}, 1.0f, MS::Linear, 1);
    // StopAll only records a request, which is carried out in the next frame. The tween added
    // after it is therefore on the list by then and is removed as well.
    GOTweaker::StopAll(object, true);
    GOTweaker::MoveScale(object, {1, 1, 1}, {3, 3, 3}, 1.0f, MS::Linear, 2);
    Step();
    EXPECT_EQ(GOTweaker::GetTweaker(object)->activeTweenCount(), 0) << "tweens added after the request go too";
}

// A tween that counts its steps and finals, runs an action on its first step and notes
// whether it was freed while it ran.
class Probe : public GOTweaker::GOTweakerUpdate {
public:
    // Kept outside the tween so that it can be read after the tween is freed. The destructor
    // writes to it, so it must outlive its probe.
    struct Counts {
        int updates = 0;
        int finals = 0;
        bool freedWhileRunning = false;
        bool freed = false;
    };
    Probe(int id, Counts& counts, std::function<void()> action = {}) : GOTweakerUpdate(id), mCounts(counts), mAction(std::move(action)) {}
    // mRunning is still true only if destruction happens inside Update, for example when an action
    // removes the last owner of the tween that is running it.
    ~Probe() override {
        mCounts.freed = true;
        if (mRunning) mCounts.freedWhileRunning = true;
    }
    void Update(float, Zeph::GOMovementResolver*) override {
        mRunning = true;
        ++mCounts.updates;
        // The action is moved into a local before the call, so it runs once at most, and the
        // callable stays alive even if the probe itself is removed meanwhile.
        if (auto action = std::exchange(mAction, {})) action();
        mRunning = false;
    }
    // A probe never finishes by itself, so whenever one disappears it was a clear, a stop or its
    // object's destruction that removed it.
    bool IsFinished() override { return false; }
    void Final(Zeph::GOMovementResolver*) override { ++mCounts.finals; }

private:
    Counts& mCounts;
    std::function<void()> mAction;
    bool mRunning = false;
};

TEST_F(TweenTest, ATweenMayClearOrReplaceItsObjectsTweensWhileTheWalkRuns) {
    // The walk goes newest first: the acting tween runs before the older one.
    struct Case {
        const char* name;
        std::function<void(GOTweaker*, Probe::Counts& fresh)> act;
        // False when the actor removes the older tween before the walk has reached it.
        bool olderSteppedThatFrame;
        int olderFinals;
        int actorFinals;
        int countAfter;
        bool actorFreed;
        int freshStepsNextFrame;
    };
    // Clearing by kind and id runs no finals, unlike the other clears when they are asked for
    // them. A removed tween that has not had its turn is skipped at once, while the actor is
    // released only after the walk. "asks for a stop" changes nothing in its own frame, hence a
    // count of 2. "replaces itself" also ends at 2: the older tween and the fresh one.
    const Case cases[] = {
        {"clears all", [](GOTweaker* t, Probe::Counts&) { t->ClearAll(false); }, false, 0, 0, 0, true, 0},
        {"clears all with finals", [](GOTweaker* t, Probe::Counts&) { t->ClearAll(true); }, false, 1, 1, 0, true, 0},
        {"clears its own id", [](GOTweaker* t, Probe::Counts&) { t->ClearAllWithID(2, true); }, true, 0, 1, 1, true, 0},
        {"clears the older one's id", [](GOTweaker* t, Probe::Counts&) { t->ClearAllWithID(1, true); }, false, 1, 0, 1, false, 0},
        {"clears its own kind and id", [](GOTweaker* t, Probe::Counts&) { t->ClearTypeWithID<Probe>(2); }, true, 0, 0, 1, true, 0},
        {"clears the older one's kind and id", [](GOTweaker* t, Probe::Counts&) { t->ClearTypeWithID<Probe>(1); }, false, 0, 0, 1, false, 0},
        {"replaces itself",
         [](GOTweaker* t, Probe::Counts& fresh) {
             t->ClearTypeWithID<Probe>(2);
             t->Add(std::make_shared<Probe>(2, fresh));
         },
         true, 0, 0, 2, true, 1},
        {"adds one", [](GOTweaker* t, Probe::Counts& fresh) { t->Add(std::make_shared<Probe>(3, fresh)); }, true, 0, 0, 3, false, 1},
        {"asks for a stop", [](GOTweaker* t, Probe::Counts&) { t->StopAll(true); }, true, 0, 0, 2, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* object = Make();
        auto* tweaker = GOTweaker::GetTweaker(object);
        Probe::Counts older, actor, fresh;
        tweaker->Add(std::make_shared<Probe>(1, older));
        // Added second, so it acts before the older tween gets its turn.
        tweaker->Add(std::make_shared<Probe>(2, actor, [&] { c.act(tweaker, fresh); }));
        Step(0.1f);
        EXPECT_EQ(older.updates, c.olderSteppedThatFrame ? 1 : 0);
        EXPECT_EQ(older.finals, c.olderFinals);
        EXPECT_EQ(actor.finals, c.actorFinals);
        EXPECT_EQ(tweaker->activeTweenCount(), c.countAfter);
        EXPECT_EQ(fresh.updates, 0) << "a tween added during the walk starts in the next frame";
        EXPECT_FALSE(actor.freedWhileRunning);
        EXPECT_EQ(actor.freed, c.actorFreed) << "a removed tween is freed once the walk ends";
        // The actor's action is already spent, so this frame only shows whether a fresh tween has
        // begun to step.
        Step(0.1f);
        EXPECT_EQ(fresh.updates, c.freshStepsNextFrame);
        // Probes still on the list write to the counters of this loop pass when they are freed, so
        // they must go before those counters leave scope.
        Engine::Object::Destroy(object);
        Step();
    }
}

TEST_F(TweenTest, AFinishedTweensFinalRunsOnceEvenWhenALaterTweenClearsWithFinalsInTheSameFrame) {
    class Finishing : public GOTweaker::GOTweakerUpdate {
    public:
        explicit Finishing(int& finals) : GOTweakerUpdate(3), mFinals(finals) {}
        bool IsFinished() override { return true; }
        void Final(Zeph::GOMovementResolver*) override { ++mFinals; }

    private:
        int& mFinals;
    };
    for (const bool byId : {false, true}) {
        SCOPED_TRACE(byId ? "cleared by id" : "cleared all");
        auto* object = Make();
        auto* tweaker = GOTweaker::GetTweaker(object);
        Probe::Counts clearer;
        int finals = 0;
        // The walk goes newest first: the finishing tween ends before the older one clears.
        tweaker->Add(std::make_shared<Probe>(1, clearer, [&] {
            if (byId) {
                tweaker->ClearAllWithID(3, true);
            } else {
                tweaker->ClearAll(true);
            }
        }));
        // Newest, so it finishes and runs its final step first. When the older probe then clears
        // with finals, this tween must not be given a second one.
        tweaker->Add(std::make_shared<Finishing>(finals));
        Step(0.1f);
        EXPECT_EQ(finals, 1);
        // Clearing id 3 leaves the probe with id 1 on the list; clearing all removes the probe as
        // well.
        EXPECT_EQ(tweaker->activeTweenCount(), byId ? 1 : 0);
        Engine::Object::Destroy(object);
        Step();
    }
}

TEST_F(TweenTest, ATweenMayReplaceItsOwnKindWhileItRuns) {
    // A real replacement: a newer tween restarts the object's scale tween of the same id.
    auto* object = Make();
    // Stepping this tween once by 0.25 would give a scale of 1.25, so the 4 checked below shows
    // that it was dropped before its turn.
    GOTweaker::MoveScale(object, {1, 1, 1}, {2, 2, 2}, 1.0f, MS::Linear, 5);
    auto* tweaker = GOTweaker::GetTweaker(object);
    tweaker->Add(std::make_shared<GOTweaker::GOTweakerPerformActionInSeconds>(
        object, 0.0f, 6, [](SceneObject* o) { GOTweaker::MoveScale(o, {4, 4, 4}, {8, 8, 8}, 1.0f, MS::Linear, 5); }));
    Step(0.25f);
    EXPECT_EQ(object->transform()->localScale, (Vector3{4, 4, 4})) << "the replaced scale tween does not step after its replacement began";
    EXPECT_EQ(tweaker->activeTweenCount(), 1);
    Step(0.25f);
    // A quarter of the way from 4 to 8 is 5. The replacement counts its time from this frame, not
    // from the one in which it was added.
    EXPECT_NEAR(object->transform()->localScale.x, 5.0f, 1e-4f);
}

TEST_F(TweenTest, AGlobalTweenMayForgetItsObjectOrResetTheListWhileTheWalkRuns) {
    struct Case {
        const char* name;
        bool reset;
        int otherUpdates;
        int countAfter;
    };
    for (const Case c : {Case{"forgets its object", false, 1, 1}, Case{"resets the list", true, 0, 0}}) {
        SCOPED_TRACE(c.name);
        auto* object = Make();
        auto* bystander = Make("Bystander");
        Probe::Counts elsewhere, sameObjectOlder, actor;
        auto other = std::make_shared<Probe>(1, elsewhere);
        // The probe's constructor takes no object, so GO is set by hand; it is what ties a global
        // tween to the object that ForgetAbout is given.
        other->GO = bystander;
        GOTweaker::AddGlobal(other);
        auto older = std::make_shared<Probe>(1, sameObjectOlder);
        older->GO = object;
        GOTweaker::AddGlobal(older);
        // With the local handles gone the list is the only owner, so removal from it really frees
        // the probes.
        other.reset();
        older.reset();
        auto acting = std::make_shared<Probe>(2, actor, [&] {
            if (c.reset) {
                GOTweaker::ResetGlobalList();
            } else {
                GOTweaker::ForgetAbout(object, true);
            }
        });
        acting->GO = object;
        GOTweaker::AddGlobal(std::move(acting));
        GOTweaker::GlobalUpdate(0.1f);
        EXPECT_EQ(sameObjectOlder.updates, 0);
        // Forgetting an object with finals gives its older tween a final step, whereas resetting
        // the list drops everything without one.
        EXPECT_EQ(sameObjectOlder.finals, c.reset ? 0 : 1);
        EXPECT_EQ(elsewhere.updates, c.otherUpdates);
        EXPECT_EQ(GOTweaker::globalTweenCount(), c.countAfter);
        EXPECT_FALSE(actor.freedWhileRunning);
        EXPECT_TRUE(actor.freed);
        // In the "forgets its object" case the bystander's probe is still listed and refers to
        // counters that end with this loop pass.
        GOTweaker::ResetGlobalList();
    }
}

// Scale tweens of an object's own tweaker are stepped together, once a frame, from one
// shared store: the cases below are where that store could lose or mix up a tween.
TEST_F(TweenTest, ScaleTweensOnManyObjectsEachEndOnTimeWhileOthersFinishOrAreKilled) {
    // The durations are out of order, so tweens leave the shared store from the middle and not in
    // the order they were added.
    const float durations[] = {0.3f, 0.1f, 0.5f, 0.2f, 0.4f};
    std::vector<SceneObject*> objects;
    for (const float d : durations) {
        objects.push_back(Make());
        GOTweaker::MoveScale(objects.back(), {1, 1, 1}, {2, 2, 2}, d, MS::Linear, 0);
    }
    Step(0.1f);
    GOTweaker::ClearAllTweaks(objects[4], false);   // killed at 1.25 while the others run
    for (int frame = 2; frame <= 6; ++frame) {
        Step(0.1f);
        const float now = 0.1f * static_cast<float>(frame);
        for (std::size_t i = 0; i < objects.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "frame " << frame << ", tween " << i);
            // Tween 0 at frame 2, for example, is at 1 + 0.2/0.3, about 1.667. The cap keeps a
            // finished tween at 2, and the killed one stays at 0.1/0.4 of its way.
            const float expected = i == 4 ? 1.25f : 1.0f + std::min(now / durations[i], 1.0f);
            EXPECT_NEAR(objects[i]->transform()->localScale.x, expected, 1e-4f);
            // The small margin keeps the frame that lands on the end from counting as running
            // through float rounding, as with 0.1 times 3 against 0.3.
            const bool running = i != 4 && now < durations[i] - 1e-4f;
            EXPECT_EQ(GOTweaker::GetTweaker(objects[i])->activeTweenCount(), running ? 1 : 0);
        }
    }
    EXPECT_EQ(objects[1]->transform()->localScale, (Vector3{2, 2, 2})) << "a finished tween ends exactly at its final value";
}

TEST_F(TweenTest, AScaleTweenKilledOrStartedFromAnotherTweensCallback) {
    struct Case {
        const char* name;
        std::function<void(SceneObject* victim, SceneObject* fresh)> act;
        float victimAfterOneFrame;
        float freshAfterOneFrame;
        float freshAfterTwoFrames;
    };
    // A kill from the callback takes effect before the victim's step of that frame, so it stays at
    // 1, or jumps to 2 with finals. A tween started there writes its start value of 3 at once but
    // gains time only from the next frame: 3.25 after 0.25 s.
    const Case cases[] = {
        {"kills it", [](SceneObject* v, SceneObject*) { GOTweaker::ClearAllTweaks(v, false); }, 1.0f, 1.0f, 1.0f},
        {"kills it with finals", [](SceneObject* v, SceneObject*) { GOTweaker::ClearAllTweaks(v, true); }, 2.0f, 1.0f, 1.0f},
        {"kills it by kind and id", [](SceneObject* v, SceneObject*) { GOTweaker::GetTweaker(v)->ClearTypeWithID<GOTweaker::GOTweakerMoveScale>(7); },
         1.0f, 1.0f, 1.0f},
        {"starts one", [](SceneObject*, SceneObject* f) { GOTweaker::MoveScale(f, {3, 3, 3}, {4, 4, 4}, 1.0f, MS::Linear, 0); }, 1.25f, 3.0f, 3.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* victim = Make("Victim");
        auto* fresh = Make("Fresh");
        auto* actor = Make("Actor");
        GOTweaker::MoveScale(victim, {1, 1, 1}, {2, 2, 2}, 1.0f, MS::Linear, 7);
        // A frame of zero length starts the tweaker without moving the scale away from 1.
        Step(0.0f);   // the victim's tweaker is running
        GOTweaker::GetTweaker(actor)->Add(std::make_shared<GOTweaker::GOTweakerPerformActionInSeconds>(
            actor, 0.0f, 1, [&](SceneObject*) { c.act(victim, fresh); }));
        Step(0.25f);
        EXPECT_NEAR(victim->transform()->localScale.x, c.victimAfterOneFrame, 1e-4f);
        EXPECT_NEAR(fresh->transform()->localScale.x, c.freshAfterOneFrame, 1e-4f) << "a tween started during the walk starts in the next frame";
        Step(0.25f);
        EXPECT_NEAR(fresh->transform()->localScale.x, c.freshAfterTwoFrames, 1e-4f);
        for (auto* o : {victim, fresh, actor}) Engine::Object::Destroy(o);
        Step();
    }
}

TEST_F(TweenTest, AHandleToAScaleTweenOutlivesItsEndAndItsObject) {
    auto* object = Make();
    auto held = std::make_shared<GOTweaker::GOTweakerMoveScale>(object, Vector3{1, 1, 1}, Vector3{2, 2, 2}, 0.2f, MS::Linear, 0);
    GOTweaker::GetTweaker(object)->Add(held);
    Step(0.1f);
    EXPECT_FALSE(held->IsFinished());
    Step(0.15f);
    EXPECT_TRUE(held->IsFinished());
    // 0.1 + 0.15 s on a 0.2 s tween leaves 0.05 s over. The scale still ends at exactly 2 and does
    // not run past it.
    EXPECT_NEAR(held->GetOverageTime(), 0.05f, 1e-4f);
    EXPECT_EQ(GOTweaker::GetTweaker(object)->activeTweenCount(), 0);
    EXPECT_EQ(object->transform()->localScale, (Vector3{2, 2, 2}));

    auto running = std::make_shared<GOTweaker::GOTweakerMoveScale>(object, Vector3{1, 1, 1}, Vector3{3, 3, 3}, 1.0f, MS::Linear, 0);
    GOTweaker::GetTweaker(object)->Add(running);
    Step(0.25f);
    Step(0.25f);
    Engine::Object::Destroy(object);
    Step(0.1f);
    Step(0.1f);   // the handle is alone now: nothing steps it, nothing touches the freed object
    EXPECT_FALSE(running->IsFinished());
    // Overage is elapsed time minus duration: 0.5 s of 1 s gives -0.5. A value of -0.4 would mean
    // that a frame after the destruction still advanced the tween.
    EXPECT_NEAR(running->GetOverageTime(), -0.5f, 1e-4f) << "the handle keeps the clock it had";
}

TEST_F(TweenTest, ScaleTweensPauseWithTheirObjectOrTweaker) {
    auto* parent = Make("Parent");
    auto* object = SceneObject::Create("Child", parent);
    GOTweaker::MoveScale(object, {1, 1, 1}, {2, 2, 2}, 1.0f, MS::Linear, 0);
    Step(0.25f);
    // The parent is switched off, not the object itself, so the pause has to follow from the whole
    // hierarchy.
    parent->SetActive(false);
    Step(0.25f);
    EXPECT_NEAR(object->transform()->localScale.x, 1.25f, 1e-4f);
    parent->SetActive(true);
    Step(0.25f);
    EXPECT_NEAR(object->transform()->localScale.x, 1.5f, 1e-4f);
    GOTweaker::GetTweaker(object)->SetEnabled(false);
    Step(0.25f);
    EXPECT_NEAR(object->transform()->localScale.x, 1.5f, 1e-4f);
    GOTweaker::GetTweaker(object)->SetEnabled(true);
    Step(0.25f);
    // Five frames of 0.25 s were stepped, but only the three with both object and tweaker enabled
    // count, which gives 1.75. Time spent paused is not caught up later.
    EXPECT_NEAR(object->transform()->localScale.x, 1.75f, 1e-4f);
}

// A behaviour that gives an object a move in its update, once.
class MoveGiver : public Engine::Behaviour {
public:
    SceneObject* target = nullptr;

protected:
    void Update() override {
        // Taking the pointer and nulling it in one go makes the move start once; otherwise each
        // frame would begin it again from zero.
        if (auto* t = std::exchange(target, nullptr)) GOTweaker::Move(nullptr, t, {0, 0, 0}, {100, 0, 0}, 1.0f, true, true, MS::Linear, "", 1);
    }
};

TEST_F(TweenTest, AnIdleTweakerTakesWorkGivenBetweenFramesOrDuringTheUpdates) {
    auto* object = Make();
    // Lasts 10 s so that it keeps running through the whole test.
    GOTweaker::MoveScale(object, {1, 1, 1}, {2, 2, 2}, 10.0f, MS::Linear, 0);
    Step(0.1f);
    Step(0.1f);   // only a stored tween: the tweaker is idle
    GOTweaker::SetPos(object, {7, 0, 0}, true, 3, false);
    Step(0.1f);
    EXPECT_EQ(object->transform()->localPosition.x, 7.0f) << "a movement request is committed in the next frame";

    auto* giver = SceneObject::Create("Giver")->AddComponent<MoveGiver>();
    Step(0.1f);   // the giver started; the tweaker is idle again
    // Set only after the giver has had a frame to start, so its next Update is certain to hand
    // over the move.
    giver->target = object;
    Step(0.25f);
    EXPECT_NEAR(object->transform()->localPosition.x, 25.0f, 1e-3f) << "a move given during the updates steps in the same frame";
    Step(0.25f);
    EXPECT_NEAR(object->transform()->localPosition.x, 50.0f, 1e-3f);
    GOTweaker::StopAll(object, true);
    Step(0.1f);
    // Only about 1 s of the 10 s has passed, which would put the scale near 1.1, so an exact 2 can
    // only come from the final step.
    EXPECT_EQ(object->transform()->localScale.x, 2.0f) << "a stop wakes it too: the finals ran";
    EXPECT_EQ(GOTweaker::GetTweaker(object)->activeTweenCount(), 0);
}

} // namespace
} // namespace UiTests
