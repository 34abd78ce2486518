/*
 * Runs a drag hint overlay through engine frames and looks up tagged scene objects by index.
 * MakeOverlay builds the overlay with short, known stage lengths, so a test can run for a set time
 * and know which stage the loop is in. The lookup test calls a static function instead and needs
 * no overlay: it installs its own object source and changes that source's list between lookups.
 */
#include "tests/ui/UiTestSupport.h"

#include "engine/frame/Time.h"
#include "ui/widgets/AbstractDragOverlay.h"

namespace UiTests {
namespace {

struct HintOverlay : Zeph::AbstractDragOverlay {};

struct Tags : Zeph::ITaggedObjectSource {
    // The pointers are plain references to scene objects; this source neither creates nor destroys
    // them.
    std::vector<Engine::SceneObject*> objects;
    std::vector<Engine::SceneObject*> TaggedObjects(const std::string& tag) const override {
        return tag == "card" ? objects : std::vector<Engine::SceneObject*>{};
    }
};

class DragOverlayTest : public UiStage {
protected:
    HintOverlay* MakeOverlay() {
        auto* root = Engine::SceneObject::Create("Hint");
        root->AddComponent<Engine::RectTransform>();
        auto* overlay = root->AddComponent<HintOverlay>();
        auto* finger = Engine::SceneObject::Create("Finger", root);
        finger->AddComponent<Engine::RectTransform>();
        overlay->fingerImage = finger->AddComponent<Engine::UI::Image>();
        overlay->lerpTransform = finger->transform();
        // Pressed and released get separate sprite objects of the same size, because the tests
        // tell them apart by pointer and not by picture.
        overlay->fingerSpritePressed = std::make_shared<Engine::Sprite>(std::make_shared<Engine::Texture>(2, 2), Engine::Rect{0, 0, 2, 2});
        overlay->fingerSpriteReleased = std::make_shared<Engine::Sprite>(std::make_shared<Engine::Texture>(2, 2), Engine::Rect{0, 0, 2, 2});
        overlay->startWorldPosition = {0, 0, 0};
        overlay->stopWorldPosition = {100, 0, 0};
        // One loop lasts 0.2 + 1.0 + 0.2 = 1.4 s. The run times in the test below are chosen
        // against these stage lengths, so changing one means working the others out again.
        overlay->startDuration = 0.2f;
        overlay->moveDuration = 1.0f;
        overlay->finishDuration = 0.2f;
        return overlay;
    }
};

TEST_F(DragOverlayTest, TheFingerMovesOnUnscaledTimeAndTheLoopStops) {
    auto* overlay = MakeOverlay();
    overlay->StartDragAnimation();
    EXPECT_TRUE(overlay->isAnimatingDrag);
    EXPECT_TRUE(overlay->lerpTransform->sceneObject()->activeSelf());
    EXPECT_EQ(overlay->fingerImage->sprite(), overlay->fingerSpriteReleased) << "the first stage shows the lifted finger";
    RunFor(0.25f);
    EXPECT_EQ(overlay->fingerImage->sprite(), overlay->fingerSpritePressed);
    Engine::Time::SetTimeScale(0.25f);
    // The move has now run 0.05 + 0.6 = 0.65 s of its 1 s. On scaled time it would have run 0.05 +
    // 0.15 = 0.2 s, about x = 20 at even speed, which the lower bound of 30 rules out.
    RunFor(0.6f);   // the move follows real time even when the game is slowed
    const float x = overlay->lerpTransform->position().x;
    EXPECT_GT(x, 30.0f);
    EXPECT_LT(x, 100.0f);
    Engine::Time::SetTimeScale(1.0f);
    // The loop is now at 1.25 s, inside the finish stage that runs from 1.2 to 1.4 s.
    RunFor(0.4f);
    EXPECT_FLOAT_EQ(overlay->lerpTransform->position().x, 100.0f) << "the move ends exactly on the stop position";
    // 1.65 s in total is 0.25 s into the second loop, just past its start stage.
    RunFor(0.4f);
    EXPECT_LT(overlay->lerpTransform->position().x, 100.0f) << "and the loop starts over";

    overlay->StopDragAnimation();
    EXPECT_FALSE(overlay->isAnimatingDrag);
    EXPECT_FALSE(overlay->lerpTransform->sceneObject()->activeSelf());
    const auto stopped = overlay->lerpTransform->position();
    RunFor(1.0f);
    EXPECT_EQ(overlay->lerpTransform->position(), stopped);
}

TEST_F(DragOverlayTest, TaggedObjectIndicesCountFromEitherEnd) {
    // This lookup has to come before Install, as it covers the case with no source at all.
    EXPECT_EQ(Zeph::AbstractDragOverlay::FindTaggedObject("card", 0), nullptr) << "no registry installed";
    Tags tags;
    // The source is used in place: later changes to tags.objects show up in lookups without a
    // second Install. The token is declared after tags, so it is destroyed first.
    auto token = Zeph::TaggedObjects().Install(tags);
    auto* a = Engine::SceneObject::Create("A");
    auto* b = Engine::SceneObject::Create("B");
    tags.objects = {a};
    struct Case { int index; Engine::SceneObject* expected; };
    for (const auto& c : {Case{0, a}, Case{-1, a}, Case{1, nullptr}, Case{-2, nullptr}})
        EXPECT_EQ(Zeph::AbstractDragOverlay::FindTaggedObject("card", c.index), c.expected) << c.index;
    tags.objects = {a, b};
    // Negative indices count back from the end: with two objects -1 is b, -2 is a, and -3 falls
    // off the front and gives null.
    for (const auto& c : {Case{1, b}, Case{-1, b}, Case{-2, a}, Case{2, nullptr}, Case{-3, nullptr}})
        EXPECT_EQ(Zeph::AbstractDragOverlay::FindTaggedObject("card", c.index), c.expected) << c.index;
    EXPECT_EQ(Zeph::AbstractDragOverlay::FindTaggedObject("paragon", 0), nullptr);
}

} // namespace
} // namespace UiTests
