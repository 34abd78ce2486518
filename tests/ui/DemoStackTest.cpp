// The demo stack end to end through the UI driver and the renderer: a screen,
// a dialog with its shade over it and a tooltip, spawned, shown, closed by the
// back key, and checked in a headless screenshot by pixel probes.
#include "tests/ui/UiTestSupport.h"

#include <optional>

#include "engine/platform/Screen.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Image.h"
#include "ui/manager/VuUISimpleDialogs.h"

namespace UiTests {
namespace {

// Extends the shared stage with a 540x960 offscreen renderer, a canvas above the layers and a
// plain coloured screen, so that tests can check entity states and pixels side by side. Probe
// coordinates in the tests are tied to this resolution.
class DemoStackTest : public UiStage {
protected:
    void SetUp() override {
        UiStage::SetUp();
        Engine::Screen::SetResolution(540, 960);
        std::string error;
        renderer = Engine::SceneRenderer::CreateOffscreen(540, 960, &error);
        // A fatal failure in SetUp keeps the test body from running, so tests may use the renderer
        // without checking it.
        ASSERT_NE(renderer, nullptr) << error;
        installed = renderer->Install();
        // The canvas sits on the object above the fullscreen layer, and the layers are then
        // stretched to fill it.
        auto* canvasObject = fullscreen->sceneObject()->parent();
        auto* canvasRect = canvasObject->AddComponent<Engine::RectTransform>();
        (void)canvasRect;
        canvasObject->AddComponent<Engine::UI::Canvas>();
        for (auto* layer : {fullscreen, screens, popups, overlays}) Stretch(layer->sceneObject());
        // The screen is one flat colour over its whole rect; its green of 0.6 is the value the
        // corner probe expects.
        Engine::Prototypes::Register("UI/Demo/CatCafe", [](Engine::SceneObject& root) {
            Stretch(&root);
            root.AddComponent<Engine::UI::Image>()->setColor(Engine::Color{0.2f, 0.6f, 0.6f, 1.0f});
            root.AddComponent<DemoPopup>();
        });
        Register("ui_demo_cafe_screen", "MainMenuScreen", Visibility::Newest, "UI/Demo/CatCafe", "ui://Fullscreen/Screens.layer");
        manager->InitializeWithSettings();
    }
    // Makes the object fill its parent exactly: anchors at opposite corners and no size or
    // position offset. An existing RectTransform is reused; the cast gives null for another kind
    // of transform, and one is then added.
    static void Stretch(Engine::SceneObject* object) {
        auto* rect = dynamic_cast<Engine::RectTransform*>(object->transform());
        if (!rect) rect = object->AddComponent<Engine::RectTransform>();
        rect->anchorMin = Engine::Vector2{0, 0};
        rect->anchorMax = Engine::Vector2{1, 1};
        rect->sizeDelta = Engine::Vector2{0, 0};
        rect->anchoredPosition = Engine::Vector2{0, 0};
    }
    // Reads the rendered picture back, so frames have to run between a change and the probe that
    // should see it.
    Engine::Color Probe(int x, int y) {
        auto pixels = renderer->ReadPixels();
        return pixels->GetPixel(x, y);
    }
    std::unique_ptr<Engine::SceneRenderer> renderer;
    // Held as a member so that it lasts through the test. Members are destroyed in reverse order,
    // so this goes before the renderer it came from.
    Engine::Subscription installed;
};

TEST_F(DemoStackTest, ScreenDialogAndShadeShowInTheScreenshotAndTheBackKeyClosesTheDialog) {
    auto screen = manager->Spawn("ui_demo_cafe_screen");
    RunFrames(2);
    // The corner lies outside the dialog's card, so the same point shows the bare screen, then the
    // shade, then the screen again.
    const auto bare = Probe(20, 20);
    EXPECT_NEAR(bare.g, 0.6f, 0.05f) << "the screen fills the picture";

    Hexling::Core::EventParamsInfo args;
    args.Add("title", std::string("A new card!"));
    args.Add("description", std::string("Tabby joined your collection."));
    auto dialog = manager->Spawn<VuUISimpleOkay>("ui_simple_okay_popup", args);
    ASSERT_EQ(dialog->state(), UIResourceState::Visible);
    EXPECT_EQ(screen->state(), UIResourceState::Hidden) << "a Newest screen hides behind any newer entity";
    // Gives the dialog and its shade time to reach their final look before the pixels are read.
    RunFor(0.7f);
    const auto shaded = Probe(20, 20);
    const auto card = Probe(60, 620);
    const auto button = Probe(270, 630);
    // With the bare green near 0.6, the shaded corner has to fall below about 0.5.
    EXPECT_LT(shaded.g, bare.g - 0.1f) << "the shade dims the corner";
    EXPECT_GT(card.r, 0.9f) << "the dialog's cream card is in the middle";
    EXPECT_GT(card.g, 0.85f);
    EXPECT_GT(button.r, 0.85f) << "the orange OK button";
    EXPECT_LT(button.b, 0.4f);

    RunFor(0.3f);
    VuBackActionListener::NotifyBackKeyDown();
    Step();
    EXPECT_EQ(dialog->state(), UIResourceState::Terminated);
    EXPECT_EQ(screen->state(), UIResourceState::Visible);
    // The states change at once, but the shade fades over time, so the last probe has to wait.
    RunFor(0.7f);
    const auto after = Probe(20, 20);
    EXPECT_NEAR(after.g, bare.g, 0.05f) << "the shade has faded out";
}

TEST_F(DemoStackTest, TheShippedYesNoDialogShowsItsTitleBandAndBothButtonsAndAnswersFromTheTemplate) {
    manager->Spawn("ui_demo_cafe_screen");
    Hexling::Core::EventParamsInfo args;
    args.Add("title", std::string("Leave the cafe?"));
    args.Add("description", std::string("Your cats will wait for you."));
    auto dialog = manager->Spawn<VuUISimpleYesNo>("ui_simple_yesno_popup", args);
    ASSERT_NE(dialog->entity(), nullptr) << "the template file names the dialog component";
    RunFor(0.7f);
    const auto band = Probe(60, 300);
    const auto no = Probe(80, 612);
    const auto yes = Probe(310, 612);
    EXPECT_LT(band.r, 0.5f) << "the dark title band across the top of the card";
    EXPECT_LT(band.g, 0.5f);
    // Comparing channels within one pixel tells blue from orange without fixing the exact shades.
    EXPECT_GT(no.b, no.r + 0.2f) << "the blue No button on the left";
    EXPECT_GT(yes.r, yes.b + 0.3f) << "the orange Yes button on the right";
    // Stays empty if the callback never runs, which a plain bool could not tell from an answer of
    // No.
    std::optional<bool> answer;
    // Has to be added before the click, which ends the dialog within the call. The result is read
    // inside the callback, while the handle still gives access to the entity.
    dialog->AddOnDespawned([&](VuUIHandleBase& h) { answer = dynamic_cast<VuUISimpleYesNo*>(h.entity())->result; });
    ASSERT_NE(dialog->entity()->yesButton.Get(), nullptr);
    dialog->entity()->yesButton->onClick.Invoke();
    EXPECT_EQ(dialog->state(), UIResourceState::Terminated);
    EXPECT_EQ(answer, std::optional<bool>(true));
}

} // namespace
} // namespace UiTests
