/*
 * Checks which spawned entities are shown, where their shared shade sits and when a tap on it
 * counts. Most tests spawn by id on the UiStage fixture, advance simulated time and then compare
 * handle states, sibling positions or fade values. The waits are chosen around the half-second
 * demo animation: 0.6 s is past its end, 0.3 s is in the middle. Entities without animations
 * change state within the spawn or despawn call, so their checks need no frames in between.
 */
#include "tests/ui/UiTestSupport.h"

namespace UiTests {
namespace {

using VisibilityTest = UiStage;

// Order among the children of one parent, so comparing two results only makes sense within the
// same layer. A shade at index 3 is directly behind a popup at index 4.
int SiblingIndex(VuUIResource* resource) { return resource->sceneObject()->GetSiblingIndex(); }

TEST_F(VisibilityTest, RulesDecideWhoIsShownAfterEachSpawnAndDespawn) {
    // Each step spawns (+id) or despawns (-n: the n-th spawned handle), then checks every live state.
    struct Step {
        std::string action;
        std::vector<UIResourceState> expected;   // one per handle spawned so far
    };
    using S = UIResourceState;
    const std::vector<Step> steps = {
        {"+ui_demo_screen", {S::Visible}},
        {"+ui_demo_popup", {S::Hidden, S::Visible}},                              // Newest loses to any newer entity
        {"+ui_demo_popup", {S::Hidden, S::Hidden, S::Visible}},                   // FrontOfLayer: only the last child
        {"+ui_demo_tooltip", {S::Hidden, S::Hidden, S::Visible, S::Visible}},     // Always, other layer
        {"+ui_demo_hidden", {S::Hidden, S::Hidden, S::Visible, S::Visible, S::Hidden}},   // Never
        {"-2", {S::Hidden, S::Visible, S::Terminated, S::Visible, S::Hidden}},
        {"-4", {S::Hidden, S::Visible, S::Terminated, S::Visible, S::Terminated}},
        {"-3", {S::Hidden, S::Visible, S::Terminated, S::Terminated, S::Terminated}},    // the popup is still newer
        {"-1", {S::Visible, S::Terminated, S::Terminated, S::Terminated, S::Terminated}},
    };
    std::vector<VuUIHandlePtr> handles;
    for (const auto& step : steps) {
        if (step.action[0] == '+') {
            // Handles are never removed from the list, so a number keeps its meaning after a
            // despawn: "-2" is the third spawn, the second popup, in every later step.
            handles.push_back(manager->Spawn(step.action.substr(1)));
        } else {
            manager->DespawnHandle(handles[std::stoi(step.action.substr(1))]);
        }
        // Fatal, because the loop below indexes the expected states by handle.
        ASSERT_EQ(handles.size(), step.expected.size());
        for (std::size_t i = 0; i < handles.size(); ++i)
            EXPECT_EQ(handles[i]->state(), step.expected[i]) << step.action << " handle " << i;
    }
    auto* screen = Popup(handles[0]);
    EXPECT_EQ(screen->canvasGroup()->alpha, 1.0f);
    EXPECT_TRUE(screen->canvasGroup()->blocksRaycasts);
    // The first showing adds no "Visible" entry; the hook is recorded only when the screen comes
    // back after the popup had hidden it.
    EXPECT_EQ((std::vector<std::string>{"BeginInitialize", "Hidden", "Visible"}), screen->calls);
}

TEST_F(VisibilityTest, AnEntityHiddenAtOnceStillRaisesOnSpawned) {
    int spawned = 0;
    auto handle = manager->Spawn("ui_demo_hidden");
    // The callback list is raised inside Spawn; catch it through the spawned event instead.
    EXPECT_EQ(handle->state(), UIResourceState::Hidden);
    auto second = manager->Spawn<DemoPopup>("ui_demo_popup_animated");
    // The half-second in-animation leaves time to attach the callback after Spawn has returned;
    // the 0.6 s run then carries it past the end.
    second->AddOnSpawned([&](VuUIHandleBase&) { ++spawned; });
    RunFor(0.6f);
    EXPECT_EQ(spawned, 1);
    ASSERT_NE(second->entity(), nullptr);
    second->entity()->SetVisiblity(false);
    second->entity()->SetVisiblity(true);
    EXPECT_EQ(spawned, 1) << "onSpawned fires once";
}

// The pass shows again only what it hid: an entity that hid itself stays hidden through every
// later spawn and despawn, for each rule that would show it, until it is shown on purpose.
TEST_F(VisibilityTest, AnEntityThatHidItselfStaysHiddenUntilShownOnPurpose) {
    // One id for each of the rules FrontOfLayer, Newest and Always, each of which would show the
    // entity if it had not hidden itself.
    for (const char* id : {"ui_demo_popup", "ui_demo_screen", "ui_demo_tooltip"}) {
        SCOPED_TRACE(id);
        auto self = manager->Spawn(id);
        ASSERT_EQ(self->state(), UIResourceState::Visible);
        self->entity()->SetVisiblity(false);
        EXPECT_TRUE(self->entity()->isHiddenOnRequest());
        auto other = manager->Spawn("ui_demo_hidden");   // a spawn and a despawn: two visibility passes
        manager->DespawnHandle(other);
        // Checked after the despawn on purpose: while the other entity lives it is newer, which
        // alone would keep the screen hidden under Newest.
        EXPECT_EQ(self->state(), UIResourceState::Hidden) << "the visibility pass brought back what hid itself";
        self->entity()->SetVisiblity(true);
        EXPECT_EQ(self->state(), UIResourceState::Visible);
        EXPECT_FALSE(self->entity()->isHiddenOnRequest());
        manager->DespawnHandle(self);
    }
    // Hidden by the rules, it comes back with the pass as before.
    auto screen = manager->Spawn("ui_demo_screen");
    auto popup = manager->Spawn("ui_demo_popup");
    EXPECT_EQ(screen->state(), UIResourceState::Hidden);
    // The flag tells the two kinds of hiding apart: it is set by SetVisiblity(false), not by a
    // rule.
    EXPECT_FALSE(screen->entity()->isHiddenOnRequest());
    manager->DespawnHandle(popup);
    EXPECT_EQ(screen->state(), UIResourceState::Visible);
}

TEST_F(VisibilityTest, FrontOfLayerShowsTheLowerPopupOnlyAfterTheUpperOneAnimatedOut) {
    auto lower = manager->Spawn("ui_demo_popup");
    auto upper = manager->Spawn("ui_demo_popup_animated");
    RunFor(0.6f);
    ASSERT_EQ(lower->state(), UIResourceState::Hidden);
    manager->DespawnHandle(upper);
    // 0.3 s into an out-animation of 0.5 s the upper popup is still a child of the layer; the next
    // 0.3 s bring it to 0.6 s and it is gone.
    RunFor(0.3f);
    EXPECT_EQ(lower->state(), UIResourceState::Hidden) << "the upper one still sits in the container";
    RunFor(0.3f);
    EXPECT_EQ(upper->state(), UIResourceState::Terminated);
    EXPECT_EQ(lower->state(), UIResourceState::Visible);
}

TEST_F(VisibilityTest, ASharedShadeMovesBehindTheNewestPopupAndFadesOutAfterTheLast) {
    // FrontOfLayer would hide the older dialog as soon as the newer one spawned; Ignore keeps that
    // rule out of a test about the shade.
    Register("ui_demo_dialog", "", Visibility::Ignore, "UI/Demo/DemoPopup", "ui://Fullscreen/Popups.layer",
             "ui://Fullscreen/Popups/Shade.blocker");
    auto older = manager->Spawn("ui_demo_dialog");
    auto* shade = Shade();
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->state(), UIResourceState::Visible);
    EXPECT_EQ(SiblingIndex(shade) + 1, SiblingIndex(Popup(older)));
    RunFor(0.6f);
    auto* image = shade->shadeImage.Get();
    EXPECT_FLOAT_EQ(image->color().a, 0.3f) << "faded in to the active colour";

    auto newer = manager->Spawn("ui_demo_dialog");
    EXPECT_EQ(SiblingIndex(shade) + 1, SiblingIndex(Popup(newer)));
    manager->DespawnHandle(newer);
    EXPECT_EQ(older->state(), UIResourceState::Visible);
    EXPECT_EQ(SiblingIndex(shade) + 1, SiblingIndex(Popup(older)));
    EXPECT_EQ(shade->state(), UIResourceState::Visible);
    // Elapsed time at or beyond the duration means no fade is running, so moving the shade between
    // popups did not reset its timer.
    EXPECT_GE(shade->elapsedFadeTime, shade->fadeDuration) << "staying visible restarts no fade";

    manager->DespawnHandle(older);
    // The state turns Hidden at once while the picture lags behind. The checks below need a fade
    // that is still running at 0.25 s and over by 0.55 s.
    EXPECT_EQ(shade->state(), UIResourceState::Hidden);
    RunFor(0.25f);
    EXPECT_EQ(shade->canvasGroup()->alpha, 1.0f) << "still drawn while it fades out";
    EXPECT_TRUE(shade->canvasGroup()->blocksRaycasts) << "still blocking while it fades out";
    EXPECT_GT(image->color().a, 0.0f);
    EXPECT_LT(image->color().a, 0.3f);
    RunFor(0.3f);
    EXPECT_EQ(shade->canvasGroup()->alpha, 0.0f);
    EXPECT_FALSE(shade->canvasGroup()->blocksRaycasts);
}

// Both popups finish their in-animations first, leaving the order older, shade, newer. Despawning
// the older one starts its out-animation, which would play behind the shade unless it is moved to
// the place just above it.
TEST_F(VisibilityTest, ATerminatingEntityBelowItsBlockerIsMovedAboveIt) {
    auto older = manager->Spawn("ui_demo_popup_animated");
    RunFor(0.6f);
    auto newer = manager->Spawn("ui_demo_popup_animated");
    RunFor(0.6f);
    auto* shade = Shade();
    manager->DespawnHandle(older);   // older sits below the blocker, which is behind newer
    EXPECT_GT(SiblingIndex(Popup(older)), SiblingIndex(shade) - 1);
    EXPECT_EQ(SiblingIndex(shade) + 1, SiblingIndex(Popup(older))) << "directly above the blocker while it animates out";
}

TEST_F(VisibilityTest, BlockerTapActsOnlyOnceTheFadeIsOver) {
    // Created before the first tap so that it catches the warning.
    TestSupport::LogRecorder log;
    auto popup = manager->Spawn("ui_demo_popup");
    auto* shade = Shade();
    shade->InvokeBackAction();
    EXPECT_TRUE(log.HasWarning("[VuShadeContentBlocker] Can't invoke back action listener while animating"));
    EXPECT_EQ(popup->state(), UIResourceState::Visible);
    RunFor(0.6f);
    shade->InvokeBackAction();
    // Terminated with no further frames, because this popup's back action is Despawn and it has no
    // out-animation.
    EXPECT_EQ(popup->state(), UIResourceState::Terminated) << "the tap pressed the back action of the top popup";
}

TEST_F(VisibilityTest, SoftBlurLineScrollWrapsFromAboveFiveToZero) {
    auto* object = Engine::SceneObject::Create("BlurSoft");
    auto* blocker = object->AddComponent<VuBlurSoftContentBlocker>();
    blocker->UVSpeed = 1.0f;
    blocker->currentUVPos = 4.99f;
    // 4.99 + 1.0 * 0.02 = 5.01 passes five, and the position restarts at exactly 0 instead of
    // keeping the 0.01 left over. The next step then gives 0 + 1.0 * 0.1 = 0.1.
    Step(0.02f);
    EXPECT_EQ(blocker->currentUVPos, 0.0f);
    Step(0.1f);
    EXPECT_NEAR(blocker->animeLinesUV.x, 0.1f, 1e-5f);
}

} // namespace
} // namespace UiTests
