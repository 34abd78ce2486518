// The framework's dialogs with long titles, texts and answers: every text fits
// its place (best fit) with its words whole and uncovered by buttons, and a picture of each is kept under ZEPH_TEST_PICTURES.
#include "tests/ui/UiTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "engine/platform/Screen.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "ui/manager/VuUISimpleDialogs.h"

namespace UiTests {
namespace {

using Hexling::Core::EventParamsInfo;

// Opens the dialogs on a 1080x1920 screen. The resolution is set before the canvas is laid over
// the screen, so the canvas is built for that size.
class DialogTextFitTest : public UiStage {
protected:
    void SetUp() override {
        UiStage::SetUp();
        manager->InitializeWithSettings();
        Engine::Screen::SetResolution(1080, 1920);
        CoverScreenWithCanvas();
    }
    // Renders the open dialog and returns the picture. It also runs 0.8 s of frames, and the test
    // relies on this to have the dialog settled before its texts are measured. The renderer lives
    // only for the call, so each picture starts with a new one. A failed creation gives null, as a
    // fatal assertion cannot be used in a function that returns a value.
    std::shared_ptr<Engine::Texture> Picture(const std::string& name) {
        std::string error;
        auto renderer = Engine::SceneRenderer::CreateOffscreen(1080, 1920, &error);
        EXPECT_NE(renderer, nullptr) << error;
        if (!renderer) return nullptr;
        auto installed = renderer->Install();
        RunFor(0.8f);
        auto pixels = renderer->ReadPixels();
        // With the variable unset or empty nothing is written, and the test still runs in full.
        if (const char* folder = std::getenv("ZEPH_TEST_PICTURES"); folder && *folder)
            pixels->SavePng(std::filesystem::path(folder) / (name + ".png"));
        return pixels;
    }
};

const std::string kLongTitle = "A title that does not fit on one line";
const std::string kLongText =
    "Another device saved your progress while this one was offline. Choose which of the two saves to keep; "
    "the other one is replaced for good.";

// Strict comparisons let rectangles touch: one from x 0 to 10 and another starting at 10 do not
// overlap, because 10 < 10 is false.
bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Climbs from the object through its parents to the root. The object counts as inside itself.
bool Inside(const Engine::SceneObject* object, const Engine::SceneObject* ancestor) {
    for (auto* at = object; at != nullptr; at = at->parent())
        if (at == ancestor) return true;
    return false;
}

// Every text of the dialog shows all of its characters inside its rectangle, and no button
// lies over a text that is not its own label.
void ExpectAllTextShown(Engine::SceneObject* dialog, const std::string& name) {
    const auto buttons = dialog->GetComponentsInChildren<Engine::UI::Button>();
    for (auto* text : dialog->GetComponentsInChildren<Engine::UI::Text>()) {
        // Hidden texts are left out, since they cannot be cut off or covered for the player.
        if (!text->isActiveAndEnabled()) continue;
        const auto& layout = text->layout();
        // The cast is unchecked and holds as long as each text and button sits on an object with a
        // RectTransform.
        auto* rect = static_cast<Engine::RectTransform*>(text->transform());
        const auto size = rect->size();
        EXPECT_FALSE(layout.truncated) << name << ": " << text->text();
        // Half a unit of slack absorbs rounding: a rect 400 wide accepts content up to 400.5.
        EXPECT_LE(layout.contentWidth, size.x + 0.5f) << name << ": " << text->text();
        std::vector<std::string> lines(layout.lines.size());
        for (const auto& run : layout.runs) lines[static_cast<std::size_t>(run.line)] += run.text;
        std::istringstream words(text->text());
        for (std::string word; words >> word;)
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(word) != std::string::npos; }))
                << name << ": \"" << word << "\" is broken across lines";
        for (auto* button : buttons) {
            // A label lies within its own button by design, so only buttons that do not contain
            // the text are compared.
            if (!button->isActiveAndEnabled() || Inside(text->sceneObject(), button->sceneObject())) continue;
            const auto* buttonRect = static_cast<Engine::RectTransform*>(button->transform());
            EXPECT_FALSE(Overlap(rect->worldRect(), buttonRect->worldRect()))
                << name << ": the button " << button->sceneObject()->name() << " covers \"" << text->text() << "\"";
        }
    }
}

TEST_F(DialogTextFitTest, LongTitlesTextsAndAnswersFitTheirDialogs) {
    {
        EventParamsInfo args;
        args.Add(VuUISimpleOkay::ARG_TITLE_TEXT, kLongTitle);
        args.Add(VuUISimpleOkay::ARG_DESCRIPTION_TEXT, kLongText);
        args.Add(VuUISimpleOkay::ARG_OKAY_TEXT, std::string("Understood, thank you"));
        auto handle = manager->Spawn<VuUISimpleOkay>("ui_simple_okay_popup", args);
        Picture("dialog_okay");
        ExpectAllTextShown(handle->entity()->sceneObject(), "okay");
        // Closes this dialog and lets it disappear before the next one is pictured and measured.
        handle->entity()->okayButton->onClick.Invoke();
        RunFor(0.5f);
    }
    {
        EventParamsInfo args;
        args.Add(VuUISimpleYesNo::ARG_TITLE_TEXT, kLongTitle);
        args.Add(VuUISimpleYesNo::ARG_DESCRIPTION_TEXT, kLongText);
        args.Add(VuUISimpleYesNo::ARG_YES_TEXT, std::string("Yes, replace my save"));
        args.Add(VuUISimpleYesNo::ARG_NO_TEXT, std::string("No, keep it"));
        auto handle = manager->Spawn<VuUISimpleYesNo>("ui_simple_yesno_popup", args);
        Picture("dialog_yesno");
        ExpectAllTextShown(handle->entity()->sceneObject(), "yes/no");
        handle->entity()->noButton->onClick.Invoke();
        RunFor(0.5f);
    }
    {
        EventParamsInfo args;
        args.Add(VuUISimplePrompt::ARG_TITLE_TEXT, kLongTitle);
        args.Add(VuUISimplePrompt::ARG_DESCRIPTION_TEXT, kLongText);
        // Three texts fill the template's three option slots, the most crowded form of this
        // dialog.
        args.Add(VuUISimplePrompt::ARG_PROMPTS_TEXT, std::vector<std::string>{"Keep the save on this device", "Take the cloud save", "Decide later"});
        auto handle = manager->Spawn<VuUISimplePrompt>("ui_simple_prompt_popup", args);
        Picture("dialog_prompt");
        ExpectAllTextShown(handle->entity()->sceneObject(), "prompt");
    }
}

} // namespace
} // namespace UiTests
