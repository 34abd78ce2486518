/*
 * Follows skeletal animation from parsed JSON through track playback to drawn pixels, and checks
 * particle lifetimes on the way. One small cat skeleton serves as data for the track tests and
 * both drawing tests. In the track tests Update advances time and calls the listeners, which write
 * to a string log, and a separate Apply writes the resulting pose into a skeleton. The
 * engine-based tests run frames instead, and the drawing tests compare single pixels worked out
 * from bone positions and scales.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/platform/Random.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/platform/Screen.h"
#include "engine/render/SceneRenderer.h"
#include "tests/support/EngineTest.h"
#include "tests/support/UiBuilders.h"

namespace {

using Engine::AnimationState;
using Engine::TrackEntry;

// Builds fresh data on each call. The gaps are deliberate test input: "idle" has no duration,
// "winter" has no paw, and "bad" names a bone and an event that are not declared. The first swipe
// takes its string "claw" from the event's declaration, while the second overrides it with "end";
// both keep the int 3.
std::shared_ptr<Engine::SkeletonData> CatSkeleton() {
    return Engine::SkeletonData::FromJson(nlohmann::json::parse(R"({
      "bones": [{"name": "root"}, {"name": "paw", "parent": "root", "x": 10, "y": 0}],
      "slots": [{"name": "body", "bone": "root", "color": "ff0000ff", "attachment": "body"},
                {"name": "paw", "bone": "paw", "attachment": "paw"}],
      "skins": {"default": {"body": {"body": {"image": "body", "width": 20, "height": 20}},
                            "paw": {"paw": {"image": "paw", "x": 4, "width": 4, "height": 4}}},
                "winter": {"body": {"body": {"image": "body_winter", "width": 20, "height": 20}}}},
      "events": {"swipe": {"int": 3, "string": "claw"}},
      "animations": {
        "attack": {"duration": 1.0,
                   "bones": {"paw": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}},
                   "events": [{"time": 0.5, "name": "swipe"}, {"time": 1.0, "name": "swipe", "string": "end"}]},
        "idle": {"bones": {"paw": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 2, "x": 0, "y": 20}]}},
                 "slots": {"body": {"color": [{"time": 0, "color": "ff0000ff"}, {"time": 2, "color": "0000ffff"}],
                                    "attachment": [{"time": 1.5, "name": null}]}}},
        "bad": {"bones": {"tail": {}}, "events": [{"time": 0, "name": "undeclared"}]}
      }})"), "Cat");
}

class Tracks : public ::testing::Test {
protected:
    void SetUp() override {
        data = CatSkeleton();
        ASSERT_TRUE(data);
        stateData = std::make_shared<Engine::AnimationStateData>(data);
        state = std::make_unique<AnimationState>(stateData);
        // The returned listener keeps the bare pointer it is given, so pass only string literals
        // or other text that outlives the state.
        const auto note = [this](const char* what) {
            return [this, what](TrackEntry& e) { log.push_back(std::string(what) + " " + e.animationName()); };
        };
        state->Start = note("start");
        state->Interrupt = note("interrupt");
        state->Complete = note("complete");
        state->End = note("end");
        // Produces lines such as "event attack swipe claw 3": animation, event name, string and
        // int.
        state->Event = [this](TrackEntry& e, const Engine::SkeletonEvent& ev) {
            log.push_back("event " + e.animationName() + " " + ev.data->name + " " + ev.stringValue + " " + std::to_string(ev.intValue));
        };
    }
    std::shared_ptr<Engine::SkeletonData> data;
    std::shared_ptr<Engine::AnimationStateData> stateData;
    std::unique_ptr<AnimationState> state;
    std::vector<std::string> log;
};

TEST_F(Tracks, DataReadsDurationsAndSkipsWhatItCannotPlace) {
    EXPECT_FLOAT_EQ(data->FindAnimation("attack")->duration, 1.0f);
    EXPECT_FLOAT_EQ(data->FindAnimation("idle")->duration, 2.0f);     // no duration: the last key
    EXPECT_TRUE(data->FindAnimation("bad")->bones.empty());
    EXPECT_TRUE(data->FindAnimation("bad")->events.empty());
    // Without a "bones" list there is no skeleton, so the reader returns null. An unknown
    // animation name likewise gives an empty entry.
    EXPECT_FALSE(Engine::SkeletonData::FromJson(nlohmann::json::parse(R"({"slots": []})")));
    EXPECT_FALSE(state->SetAnimation(0, "dance", false));
}

TEST_F(Tracks, QueuedEntriesAndListenersRunInOrder) {
    state->SetAnimation(0, "attack", false);
    state->AddAnimation(0, "idle", true, 0);     // after attack ends
    // The steps add up to 1.1 s and attack takes 1.0, so idle must start with the remaining 0.1 s
    // already on its track. The event at the very end of attack is told before its completion.
    for (int i = 0; i < 66; ++i) state->Update(1.0f / 60.0f);    // 1.1 s
    const std::vector<std::string> expected = {
        "start attack",
        "event attack swipe claw 3",
        "event attack swipe end 3",
        "complete attack",
        "interrupt attack",
        "end attack",                 // no mix: it ends as idle starts
        "start idle",
    };
    EXPECT_EQ(log, expected);
    ASSERT_TRUE(state->GetCurrent(0));
    EXPECT_EQ(state->GetCurrent(0)->animationName(), "idle");
    EXPECT_NEAR(state->GetCurrent(0)->trackTime, 0.1f, 1e-3);
}

TEST_F(Tracks, LoopsCompleteEachPassAndTimeScaleSlowsEverything) {
    auto entry = state->SetAnimation(0, "attack", true);
    std::vector<float> completes;
    // A listener on the entry works alongside the one on the state, so completions reach both this
    // list and the log.
    entry->Complete = [&](TrackEntry& e) { completes.push_back(e.trackTime); };
    state->timeScale = 0.5f;
    entry->timeScale = 2.0f;     // together: real time
    // One large step crosses two pass ends, at 1.0 and 2.0, and each must be reported. It stops at
    // 2.5, exactly on the third pass's event at 0.5; this update does not tell that event, which
    // leaves four.
    state->Update(2.5f);
    EXPECT_EQ(completes.size(), 2u);
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const auto& l) { return l.rfind("event", 0) == 0; }), 4);    // 0.5 and 1.0, twice
    state->timeScale = 0.25f;
    entry->timeScale = 1.0f;
    // 2.0 s × 0.25 × 1.0 adds 0.5 to the track's 2.5. Track time keeps growing to 3.0 over the
    // loops, while the animation time wraps, reading 0 rather than 1 at the end of a pass.
    state->Update(2.0f);         // half a second of animation
    EXPECT_NEAR(entry->trackTime, 3.0f, 1e-4);
    EXPECT_NEAR(entry->AnimationTime(), 0.0f, 1e-4);
}

TEST_F(Tracks, MixesBlendPosesAndTheEmptyAnimationReturnsToSetup) {
    Engine::Skeleton skeleton(data);
    stateData->SetMix("attack", "idle", 0.5f);
    state->SetAnimation(0, "attack", false);
    state->Update(1.0f);                          // paw at 90 degrees
    state->Apply(skeleton);
    EXPECT_NEAR(skeleton.FindBone("paw")->rotation, 90.0f, 1e-3);
    state->SetAnimation(0, "idle", true);
    // Attack holds its final 90 degrees while it fades out. Idle has no rotation keys, so the
    // blend runs towards the setup angle 0, and 0.25 s of a 0.5 s mix gives 45.
    state->Update(0.25f);                          // half way through the mix
    state->Apply(skeleton);
    EXPECT_NEAR(skeleton.FindBone("paw")->rotation, 45.0f, 1e-3);
    EXPECT_EQ(std::count(log.begin(), log.end(), "end attack"), 0);
    // This completes the 0.5 s mix. Only now does attack end, whereas without a mix it would end
    // as soon as idle starts.
    state->Update(0.25f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "end attack"), 1);
    state->Apply(skeleton);
    EXPECT_NEAR(skeleton.FindBone("paw")->y, 5.0f, 1e-3);           // idle 0.5 s in: a quarter of 20
    EXPECT_NEAR(skeleton.FindSlot("body")->color.b, 0.25f, 1e-3);
    state->Update(1.1f);                                             // past 1.5 s the body is hidden
    state->Apply(skeleton);
    EXPECT_FALSE(skeleton.FindSlot("body")->attachmentName);
    // Fading to the empty animation brings back the setup pose, including the attachment that
    // idle's null key had hidden. Idle ends once the 0.2 s mix is over.
    state->SetEmptyAnimation(0, 0.2f);
    state->Update(0.2f);
    state->Apply(skeleton);
    EXPECT_NEAR(skeleton.FindBone("paw")->y, 0.0f, 1e-3);
    EXPECT_TRUE(skeleton.FindSlot("body")->attachmentName);
    EXPECT_EQ(std::count(log.begin(), log.end(), "end idle"), 1);
}

TEST_F(Tracks, DelaysSkinsAndClearing) {
    // On an empty track the entry becomes current and reports its start at once, but its time
    // stays at 0 until the delay has passed: 0.4 + 0.2 - 0.5 leaves 0.1.
    auto later = state->AddAnimation(1, "attack", false, 0.5f);
    state->Update(0.4f);
    EXPECT_TRUE(log.size() == 1 && log[0] == "start attack");        // started on an empty track, waiting
    EXPECT_FLOAT_EQ(later->trackTime, 0.0f);
    state->Update(0.2f);
    EXPECT_NEAR(later->trackTime, 0.1f, 1e-4);
    state->ClearTrack(1);
    EXPECT_EQ(log.back(), "end attack");
    EXPECT_FALSE(state->GetCurrent(1));

    Engine::Skeleton skeleton(data);
    EXPECT_EQ(skeleton.FindSlot("body")->attachment->image, "body");
    EXPECT_TRUE(skeleton.SetSkin("winter"));
    EXPECT_EQ(skeleton.FindSlot("body")->attachment->image, "body_winter");
    EXPECT_EQ(skeleton.FindSlot("paw")->attachment->image, "paw");      // missing in the skin: the default's
    EXPECT_FALSE(skeleton.SetSkin("summer"));
    // World positions are computed by this call. The root sits at the origin, so the paw's world x
    // equals its local 10.
    skeleton.UpdateWorldTransform();
    EXPECT_NEAR(skeleton.FindBone("paw")->worldX, 10.0f, 1e-4);
}

TEST_F(Tracks, ListenersMayStartAnimationsWhileBeingTold) {
    // This replaces the fixture's listener and changes the track from inside Update. The animation
    // set here must still be current when Update returns.
    state->Complete = [this](TrackEntry& e) {
        log.push_back("complete " + e.animationName());
        if (e.animationName() == "attack") state->SetAnimation(0, "idle", true);
    };
    state->SetAnimation(0, "attack", false);
    state->Update(1.0f);
    ASSERT_TRUE(state->GetCurrent(0));
    EXPECT_EQ(state->GetCurrent(0)->animationName(), "idle");
    const auto complete = std::find(log.begin(), log.end(), "complete attack");
    const auto started = std::find(log.begin(), log.end(), "start idle");
    EXPECT_LT(complete, started);
}

TEST_F(Tracks, ListenerListsAreToldAsTheyStoodWhileAListenerChangesThemAndTellsAnotherState) {
    AnimationState other(stateData);
    std::vector<std::string> told;
    for (int i = 0; i < 16; ++i)
        other.AddEventListener([&told, i](TrackEntry&, const Engine::SkeletonEvent&) { told.push_back("other" + std::to_string(i)); });
    // Declared before the first listener, which captures it by reference. 0 means there is nothing
    // left to remove.
    std::uint64_t second = 0;
    state->AddEventListener([&](TrackEntry&, const Engine::SkeletonEvent& ev) {
        told.push_back("first " + ev.stringValue);
        if (second != 0) {
            // The exchange clears the id, so the swap happens on the first event only and "late"
            // is added just once.
            state->RemoveEventListener(std::exchange(second, 0));
            state->AddEventListener([&](TrackEntry&, const Engine::SkeletonEvent&) { told.push_back("late"); });
        }
        // Setting the animation again restarts it from 0 each time, so 0.6 s always passes the
        // swipe at 0.5 and never the one at 1.0. Each outer event therefore brings exactly one
        // round of the sixteen listeners.
        other.SetAnimation(0, "attack", false);
        other.Update(0.6f);   // its swipe is told inside this telling
    });
    second = state->AddEventListener([&](TrackEntry&, const Engine::SkeletonEvent&) { told.push_back("second"); });
    state->SetAnimation(0, "attack", false);

    const auto withOthers = [](std::string head, std::string tail) {
        std::vector<std::string> out = {std::move(head)};
        for (int i = 0; i < 16; ++i) out.push_back("other" + std::to_string(i));
        out.push_back(std::move(tail));
        return out;
    };
    state->Update(0.6f);   // removed meanwhile, "second" is still told this time; "late" not yet
    EXPECT_EQ(told, withOthers("first claw", "second"));
    told.clear();
    // The track reaches 1.1 s and passes the second swipe, whose string is "end". The changed list
    // now applies: "second" is gone and "late" is told.
    state->Update(0.5f);
    EXPECT_EQ(told, withOthers("first end", "late"));
}

class WorldAnimation : public TestSupport::EngineTest {
protected:
    void ConfigureWith(Engine::RuntimeOptions& options, const TestSupport::EngineEnvironment& e) override {
        // Pictures that the tests save under this folder can then be found by the image names in
        // the skeleton.
        options.resourcesFolder = e.root() / "Resources";
    }
};

TEST_F(WorldAnimation, ParticlesBurstLiveAndDie) {
    Engine::Random::InitState(7);
    auto* o = Engine::SceneObject::Create("Sparks");
    auto* particles = o->AddComponent<Engine::ParticleSystem>();
    particles->burstCount = 12;
    particles->rateOverTime = 0;
    particles->startLifetime = 0.5f;
    particles->duration = 0.1f;
    particles->Play();
    EXPECT_EQ(particles->particleCount(), 12);
    // Emission lasts 0.1 s and each particle 0.5 s, so at 0.2 s the system no longer plays but its
    // particles are still alive; at 0.6 s they are gone.
    RunFor(0.2f);
    EXPECT_FALSE(particles->isPlaying());
    EXPECT_TRUE(particles->IsAlive());
    RunFor(0.4f);
    EXPECT_FALSE(particles->IsAlive());
    particles->rateOverTime = 100;
    // Without looping, emission would end after the 0.1 s duration. With it, 100 a second over 0.5
    // s gives 50 particles, none of them yet past its lifetime.
    particles->looping = true;
    particles->burstCount = 0;
    particles->Play();
    particles->Simulate(0.5f);
    EXPECT_EQ(particles->particleCount(), 50);
    // Stopping ends emission but leaves the living particles, which then run out during the next
    // 0.6 s.
    particles->Stop();
    particles->Simulate(0.6f);
    EXPECT_EQ(particles->particleCount(), 0);
}

TEST_F(WorldAnimation, SkeletonAttachmentsAreDrawnAtTheirBones) {
    auto* o = Engine::SceneObject::Create("Cat");
    auto* cat = o->AddComponent<Engine::SkeletonAnimation>();
    cat->Initialize(CatSkeleton());
    cat->scale = 0.05f;          // 20 skeleton units: one world unit
    auto renderer = Engine::SceneRenderer::CreateOffscreen(100, 100);
    renderer->camera.orthographicSize = 1.0f;    // 50 pixels per unit
    // The attachments' images are missing: nothing drawn, nothing crashes.
    Engine::DrawList list;
    renderer->BuildFrame(list, 100, 100);
    EXPECT_EQ(list.size(), 0u);

    // With pictures: the red body at the centre; the paw hangs 4 units off its bone, 10 units right of the root
    // (2.5 pixels a unit), and swings round the bone with it.
    const auto save = [&](const char* name, Engine::Color32 c) {
        ASSERT_TRUE(Engine::Texture(4, 4, c).SavePng(env().root() / "Resources" / (std::string(name) + ".png")));
    };
    save("body", {255, 255, 255, 255});
    save("paw", {0, 255, 0, 255});
    // Initialised again now that the pictures exist, before the animation is set on its state.
    cat->Initialize(CatSkeleton());
    cat->state().SetAnimation(0, "attack", false);
    cat->Advance(1.0f);    // the paw bone turned 90 degrees about the root
    auto token = renderer->Install();
    Step();
    const auto frame = renderer->ReadPixels();
    EXPECT_EQ(frame->GetPixel32(50, 50), (Engine::Color32{255, 0, 0, 255}));    // white body tinted by its red slot
    EXPECT_NE(frame->GetPixel32(85, 50), (Engine::Color32{0, 255, 0, 255}));    // the paw left its setup place...
    // The paw bone stays 10 units right of the root, at x = 50 + 25. Its attachment, 4 units out,
    // now points up instead of right, so it lies 10 pixels above the centre, and rows count from
    // the top.
    EXPECT_EQ(frame->GetPixel32(75, 40), (Engine::Color32{0, 255, 0, 255}));    // ...a quarter turn up
}

TEST_F(WorldAnimation, SkeletonGraphicsDrawOnTheirCanvasAtThePivotTintedAndInOrder) {
    Engine::Screen::SetResolution(100, 100);
    const auto save = [&](const char* name, Engine::Color32 c) {
        ASSERT_TRUE(Engine::Texture(4, 4, c).SavePng(env().root() / "Resources" / (std::string(name) + ".png")));
    };
    save("body", {255, 255, 255, 255});
    save("paw", {0, 255, 0, 255});
    auto* canvas = TestSupport::MakeCanvas();
    // The box is placed from the canvas centre: 50 - 20 = 30 across and 50 + 20 = 70 up, which is
    // row 30 from the top.
    auto* holder = TestSupport::MakeBox(canvas, "Popup", {-20, 20}, {40, 40});
    auto* cat = holder->sceneObject()->AddComponent<Engine::SkeletonGraphic>();
    cat->Initialize(CatSkeleton());
    cat->scale = 1.0f;                   // a skeleton unit is a canvas pixel
    cat->setColor({0.5f, 1.0f, 1.0f, 1.0f});
    auto renderer = Engine::SceneRenderer::CreateOffscreen(100, 100);
    renderer->backgroundColor = {0, 0, 0, 1};
    auto token = renderer->Install();
    Step();
    renderer->RenderFrame();
    auto frame = renderer->ReadPixels();
    // The body (20 × 20, red slot, half red from the graphic's colour) centred on the pivot at (30, 70) up from the bottom.
    EXPECT_EQ(frame->GetPixel32(30, 30), (Engine::Color32{128, 0, 0, 255}));
    // The graphic's colour halves only red, so the pure green paw keeps its full value.
    EXPECT_EQ(frame->GetPixel32(44, 30), (Engine::Color32{0, 255, 0, 255})) << "the paw 14 pixels right of the root";
    EXPECT_EQ(frame->GetPixel32(60, 30), (Engine::Color32{0, 0, 0, 255}));

    // The animation runs on the frame clock.
    cat->state().SetAnimation(0, "attack", false);
    // Stops just before the end of attack, at 0.98 × 90 = 88.2 degrees. The paw's centre is then
    // about 4 pixels above its bone at x = 40, well within its 4 pixel square at row 26.
    RunFor(0.98f);
    renderer->RenderFrame();
    frame = renderer->ReadPixels();
    EXPECT_EQ(frame->GetPixel32(40, 26), (Engine::Color32{0, 255, 0, 255})) << "the paw swung (nearly) a quarter turn up about its bone";
    EXPECT_NE(frame->GetPixel32(44, 30), (Engine::Color32{0, 255, 0, 255}));
}

} // namespace
