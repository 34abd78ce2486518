/*
 * Runs the framework's ready-made dialogs (notice, yes/no question, list of choices) from their
 * shipped templates, and the button actions that spawn entities or open links. A test usually
 * fills an EventParamsInfo, spawns a dialog by id, reads its labels, then presses a button or the
 * back key. Answers are collected through AddOnDespawned, which must be registered before the
 * press because closing completes inside the call. The template loader is also given malformed
 * dialog descriptions that it has to refuse.
 */
#include "tests/ui/UiTestSupport.h"

#include <nlohmann/json.hpp>

#include "engine/resources/TemplateFile.h"
#include "ui/localization/VuLocalizer.h"
#include "ui/manager/VuUIActions.h"
#include "ui/manager/VuUISimpleDialogs.h"
#include "core/settings/VuPlatformConstants.h"

namespace UiTests {
namespace {

using Hexling::Core::EventParamsInfo;

class DialogTest : public UiStage {
protected:
    void SetUp() override {
        // The base stage comes first, since it provides the manager used on the next line.
        UiStage::SetUp();
        manager->InitializeWithSettings();   // the shipped "UISettings" and its dialog list
    }
    void TearDown() override {
        // The link hooks are static and one test installs lambdas that refer to its own locals, so
        // they are dropped before another test can reach them.
        VuDeviceLinks::Reset();
        UiStage::TearDown();
    }
    static std::string TextOf(Hexling::Unity::AnyText& label) { return label ? label.text() : "<none>"; }
};

TEST_F(DialogTest, OkayDialogPrefersTextsThenKeysThenItsAuthoredText) {
    auto localizer = Pemble::Core::Localization::VuLocalizer::Create();
    localizer->SetStringTable(std::make_shared<Pemble::Core::Localization::VuLocalizer::StringTable>(
        Pemble::Core::Localization::VuLocalizer::StringTable{{"saveTitle", "Saved!"}, {"ui_okay", "OK"}}));
    // A null pointer means the argument is left out, while "" is passed on as an empty text.
    struct Case { const char* title; const char* key; const char* okay; std::string shownTitle; std::string shownOkay; };
    // In the first row the empty title gives way to the key, which the table turns into "Saved!",
    // and the empty okay text gives way to "OK". In the second the texts win over the key. In the
    // third no argument is given, so the title stays at the template's "Notice".
    const Case cases[] = {
        {"", "saveTitle", "", "Saved!", "OK"},
        {"Hello", "saveTitle", "Sure", "Hello", "Sure"},
        {nullptr, nullptr, nullptr, "Notice", "OK"},
    };
    for (const auto& c : cases) {
        EventParamsInfo args;
        if (c.title) args.Add(VuUISimpleOkay::ARG_TITLE_TEXT, std::string(c.title));
        if (c.key) args.Add(VuUISimpleOkay::ARG_TITLE_LOCALIZATION_KEY, std::string(c.key));
        if (c.okay) args.Add(VuUISimpleOkay::ARG_OKAY_TEXT, std::string(c.okay));
        auto handle = manager->Spawn<VuUISimpleOkay>("ui_simple_okay_popup", args);
        ASSERT_NE(handle->entity(), nullptr);
        EXPECT_EQ(TextOf(handle->entity()->titleLabel), c.shownTitle);
        EXPECT_EQ(TextOf(handle->entity()->okayLabel), c.shownOkay);
        // Closes the dialog so that the next row spawns the same id afresh.
        handle->entity()->okayButton->onClick.Invoke();
        EXPECT_EQ(handle->state(), UIResourceState::Terminated);
    }
}

TEST_F(DialogTest, YesNoReportsTheAnswerInOnDespawned) {
    struct Case { const char* how; bool defaultResult; bool expected; };
    // For the buttons the default is the opposite of the expected answer, so a button that failed
    // to set the result would show. Back is tried with both defaults, as it has to report
    // whichever is set.
    const Case cases[] = {{"yes", false, true}, {"no", true, false}, {"back", true, true}, {"back", false, false}};
    for (const auto& c : cases) {
        EventParamsInfo args;
        args.Add("title", std::string("Quit?"));
        // Unlike the notice, which falls back to another source, this dialog shows an empty text
        // as given.
        args.Add("yes", std::string(""));
        auto handle = manager->Spawn<VuUISimpleYesNo>("ui_simple_yesno_popup", args);
        auto* dialog = handle->entity();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(TextOf(dialog->yesLabel), "") << "an empty text counts as present";
        EXPECT_EQ(TextOf(dialog->noLabel), "No");
        // The dialog is already open when the default changes, so the current result is set along
        // with it.
        dialog->defaultResult = c.defaultResult;
        dialog->result = c.defaultResult;
        std::optional<bool> answer;
        handle->AddOnDespawned([&](VuUIHandleBase& h) { answer = dynamic_cast<VuUISimpleYesNo*>(h.entity())->result; });
        const std::string how = c.how;
        RunFor(0.3f);
        if (how == "yes") dialog->yesButton->onClick.Invoke();
        if (how == "no") dialog->noButton->onClick.Invoke();
        if (how == "back") backListener->ForceBackAction();
        // Must be fatal, because the next line dereferences the optional.
        ASSERT_TRUE(answer.has_value()) << c.how;
        EXPECT_EQ(*answer, c.expected) << c.how;
        RunFor(0.3f);
    }
}

TEST_F(DialogTest, TheDialogsButtonsSpeakThePlayersLanguage) {
    auto localizer = Pemble::Core::Localization::VuLocalizer::Create();
    localizer->SetStringTable(std::make_shared<Pemble::Core::Localization::VuLocalizer::StringTable>(
        Pemble::Core::Localization::VuLocalizer::StringTable{{"ui_yes", "Ja"}, {"ui_no", "Nein"}, {"ui_okay", "Okay"}}));
    // Holds only a title for the first two dialogs, so their button words have to come from the
    // string table.
    EventParamsInfo args;
    args.Add("title", std::string("Beenden?"));
    auto question = manager->Spawn<VuUISimpleYesNo>("ui_simple_yesno_popup", args);
    ASSERT_NE(question->entity(), nullptr);
    EXPECT_EQ(TextOf(question->entity()->yesLabel), "Ja");
    EXPECT_EQ(TextOf(question->entity()->noLabel), "Nein");
    question->entity()->noButton->onClick.Invoke();
    auto notice = manager->Spawn<VuUISimpleOkay>("ui_simple_okay_popup", args);
    ASSERT_NE(notice->entity(), nullptr);
    EXPECT_EQ(TextOf(notice->entity()->okayLabel), "Okay");
    // The same arguments now carry a word for the button, which is to beat the table's "Ja".
    args.Add("yes", std::string("Sicher"));
    auto named = manager->Spawn<VuUISimpleYesNo>("ui_simple_yesno_popup", args);
    EXPECT_EQ(TextOf(named->entity()->yesLabel), "Sicher") << "a caller's own word still wins";
}

TEST_F(DialogTest, PromptShowsOneOptionPerTextAndReportsTheIndex) {
    EventParamsInfo args;
    args.Add(VuUISimplePrompt::ARG_PROMPTS_TEXT, std::vector<std::string>{"Local", "Cloud"});
    args.Add(VuUISimplePrompt::ARG_CANCELLABLE, false);
    auto handle = manager->Spawn<VuUISimplePrompt>("ui_simple_prompt_popup", args);
    auto* prompt = handle->entity();
    ASSERT_NE(prompt, nullptr);
    // The template has three option slots and two texts were passed, so the third slot is switched
    // off below. The check is fatal because the slots are indexed next.
    ASSERT_EQ(prompt->options.size(), 3u);
    EXPECT_TRUE(prompt->options[0].root->activeSelf());
    EXPECT_TRUE(prompt->options[1].root->activeSelf());
    EXPECT_FALSE(prompt->options[2].root->activeSelf());
    EXPECT_EQ(prompt->options[1].label->text(), "Cloud");
    // Follows from ARG_CANCELLABLE being false; the test without arguments shows the control is
    // visible by default.
    EXPECT_FALSE(prompt->cancelRoot->activeSelf());
    // Cannot be the index of an option, so the final 1 has to come from the callback.
    int result = -99;
    handle->AddOnDespawned([&](VuUIHandleBase& h) { result = dynamic_cast<VuUISimplePrompt*>(h.entity())->result; });
    // Options count from zero, so the second one, "Cloud", reports 1.
    prompt->options[1].button->onClick.Invoke();
    EXPECT_EQ(result, 1);
}

TEST_F(DialogTest, PromptWithoutPromptsClosedByBackReportsCancelled) {
    auto handle = manager->Spawn<VuUISimplePrompt>("ui_simple_prompt_popup");
    ASSERT_NE(handle->entity(), nullptr);
    EXPECT_TRUE(handle->entity()->cancelRoot->activeSelf());
    // No texts were passed, so every slot is off and only cancelling is left.
    for (const auto& option : handle->entity()->options) EXPECT_FALSE(option.root->activeSelf());
    int result = -99;
    handle->AddOnDespawned([&](VuUIHandleBase& h) { result = dynamic_cast<VuUISimplePrompt*>(h.entity())->result; });
    RunFor(0.3f);
    backListener->ForceBackAction();
    EXPECT_EQ(result, VuUISimplePrompt::RESULT_CANCELLED);
}

TEST_F(DialogTest, PromptCancelButtonReportsCancelled) {
    EventParamsInfo args;
    args.Add(VuUISimplePrompt::ARG_PROMPTS_TEXT, std::vector<std::string>{"Local"});
    auto handle = manager->Spawn<VuUISimplePrompt>("ui_simple_prompt_popup", args);
    ASSERT_NE(handle->entity(), nullptr);
    ASSERT_NE(handle->entity()->backActionButton.Get(), nullptr) << "the cancel control is the template's close button";
    int result = -99;
    handle->AddOnDespawned([&](VuUIHandleBase& h) { result = dynamic_cast<VuUISimplePrompt*>(h.entity())->result; });
    RunFor(0.3f);
    // The cancel control is wired as the entity's back button, so this click and the back key end
    // in the same result.
    handle->entity()->backActionButton->onClick.Invoke();
    EXPECT_EQ(result, VuUISimplePrompt::RESULT_CANCELLED);
    EXPECT_EQ(handle->state(), UIResourceState::Terminated);
}

TEST_F(DialogTest, DialogFilesWithBrokenLabelsOrChoicesAreRefused) {
    // The one child in each test document; the cases refer to it by its name, "Label".
    const auto label = nlohmann::json::parse(R"({"name": "Label", "components": [{"type": "Engine.UI.Text"}]})");
    struct Case { const char* why; const char* type; nlohmann::json fields; bool loads; };
    // Each row's fields become those of the dialog component. The inner braces matter: a list of
    // key and value pairs turns into a JSON object, and one more pair of braces around it makes a
    // list holding that object. The last row needs json::array(), since bare braces would not give
    // an array. An empty list loads, whereas a text in place of the list does not.
    const Case cases[] = {
        {"a label naming its text", "VuUISimpleOkay", {{"titleLabel", "Label"}}, true},
        {"a label naming no object", "VuUISimpleOkay", {{"titleLabel", "Missing"}}, false},
        {"a label that is no path", "VuUISimpleOkay", {{"titleLabel", 3}}, false},
        {"a choice whose button is a text", "VuUISimplePrompt",
         {{"options", {{{"label", "Label"}, {"button", "Label"}, {"root", "Label"}}}}}, false},
        {"choices that are no list", "VuUISimplePrompt", {{"options", "Label"}}, false},
        {"a choice without a button", "VuUISimplePrompt", {{"options", {{{"label", "Label"}, {"root", "Label"}}}}}, false},
        {"no choices", "VuUISimplePrompt", {{"options", nlohmann::json::array()}}, true},
    };
    for (const auto& c : cases) {
        // The smallest document that serves the cases: a root with a rect, the component under
        // test and the label child.
        nlohmann::json document = {{"name", "dialog"},
                                   {"rectTransform", nlohmann::json::object()},
                                   {"components", {{{"type", std::string("Pemble.Unity.UI.") + c.type}, {"fields", c.fields}}}},
                                   {"children", {label}}};
        const bool loaded = Engine::TemplateFile::FromJson("UI/Dialogs/test", document, "test") != nullptr;
        EXPECT_EQ(loaded, c.loads) << c.why;
    }
}

TEST_F(DialogTest, ActionsSpawnDispatchAndOpenOnlySafeLinks) {
    std::vector<std::string> opened;
    bool nativeShown = false;
    // The first hook records each link instead of opening it; the second tells whether a native
    // rating prompt was shown, and the test switches its answer later.
    VuDeviceLinks::Install([&](const std::string& url) { opened.push_back(url); }, [&] { return nativeShown; });
    auto* object = Engine::SceneObject::Create("Actions");
    auto* spawn = object->AddComponent<SpawnUIEntityAction>();
    spawn->entityID = "ui_simple_okay_popup";
    // Arguments are a list of pairs rather than a map, so a key can occur twice, as it does
    // further down.
    spawn->arguments = {{"title", "From a button"}};
    spawn->SpawnUIEntity();
    auto handle = manager->GetHandleForID("ui_simple_okay_popup");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(TextOf(dynamic_cast<VuUISimpleOkay*>(handle->entity())->titleLabel), "From a button");
    spawn->entityID = "ui_simple_yesno_popup";
    spawn->arguments = {{"title", "a"}, {"title", "b"}};
    spawn->SpawnUIEntity();
    EXPECT_FALSE(manager->IsIDSpawned("ui_simple_yesno_popup")) << "a repeated key spawns nothing";

    auto* link = object->AddComponent<OpenURLAction>();
    // Five schemes are tried; only the https and market links reach the opener, in the order
    // given.
    for (const char* url : {"https://zephyra.example/help", "market://details?id=zeph", "file:///etc/passwd", "javascript:alert(1)", "intent://x"})
        link->OpenURL(url);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://zephyra.example/help", "market://details?id=zeph"}));

    TestSupport::LogRecorder log;
    auto* rate = object->AddComponent<RateUsAction>();
    // No native prompt and no fallback links yet, so the call can only log the error.
    rate->ShowRateUs();
    EXPECT_TRUE(log.HasError("This platform does not support native rate us prompts, and no fallback URL was available"));
    const auto platform = Hexling::Core::VuPlatformConstants::GetCurrentPlatform(true).value_or("");
    // The entry for another platform comes first, so taking the first link without comparing names
    // would open the wrong one.
    rate->fallbackLinks = {{"Nowhere", "https://wrong.example"}, {platform, "https://store.example/rate"}};
    rate->ShowRateUs();
    EXPECT_EQ(opened.back(), "https://store.example/rate");
    // The count stays at three: two links from the loop and one fallback.
    nativeShown = true;
    rate->ShowRateUs();
    EXPECT_EQ(opened.size(), 3u) << "a shown native prompt opens nothing";
}

} // namespace
} // namespace UiTests
