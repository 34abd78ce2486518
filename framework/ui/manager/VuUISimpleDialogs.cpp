/*
 * Fills three ready-made dialogs from their spawn arguments and closes them from their buttons.
 * BeginInitialize writes the labels and binds the clicks, and a click ends in Despawn. The yes/no
 * and prompt dialogs first store the choice in result, which starts at a default so that closing
 * without a click still leaves a defined value.
 */
#include "ui/manager/VuUISimpleDialogs.h"

#include <optional>

#include "engine/ui/Text.h"
#include "core/localization/ILocalizer.h"
#include "core/text/VuTextTools.h"

namespace Pemble::Unity::UI {

namespace {

void Show(Hexling::Unity::AnyText& label, const std::string& text) {
    if (label) label.setText(text);
}

// The named text when the bag holds it (an empty text counts as present).
std::optional<std::string> Present(const Hexling::Core::EventParamsInfo& arguments, const char* name) {
    if (!arguments.Get(name)) return std::nullopt;
    return arguments.GetParameter<std::string>(name, std::string());
}

} // namespace

// --- okay ------------------------------------------------------------------------

void VuUISimpleOkay::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    if (auto* button = okayButton.Get()) {
        // A kept entity runs BeginInitialize again on the same instance, so without this,
        // listeners would pile up and one click would call Despawn repeatedly.
        button->onClick.RemoveAllListeners();
        Engine::Ref<VuUISimpleOkay> self(this);
        button->onClick.AddListener([self] {
            if (auto* dialog = self.Get()) dialog->Despawn();
        });
    }
    Refresh();
}

void VuUISimpleOkay::OnBecomeVisible() {
    VuUIEntityInstance::OnBecomeVisible();
    // Filling again here picks up arguments or a localizer that changed since BeginInitialize.
    Refresh();
}

void VuUISimpleOkay::Refresh() {
    auto fill = [this](Hexling::Unity::AnyText& label, const char* textArg, const char* keyArg) {
        if (!label) return;
        const auto text = arguments.GetParameter<std::string>(textArg, std::string());
        // Literal text wins over the key. An empty text falls through to the translation, and with
        // no key or no localizer the label keeps what it already shows.
        if (!text.empty()) {
            label.setText(text);
            return;
        }
        const auto key = arguments.GetParameter<std::string>(keyArg, std::string());
        const auto& localizer = Hexling::Core::VuTextTools::localizer;
        if (!key.empty() && localizer) label.setText(localizer->Translate(key));
    };
    fill(titleLabel, ARG_TITLE_TEXT, ARG_TITLE_LOCALIZATION_KEY);
    fill(descriptionLabel, ARG_DESCRIPTION_TEXT, ARG_DESCRIPTION_LOCALIZATION_KEY);
    fill(okayLabel, ARG_OKAY_TEXT, ARG_OKAY_LOCALIZATION_KEY);
}

// --- yes / no ----------------------------------------------------------------------

void VuUISimpleYesNo::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    // A kept instance still holds the answer from its last show.
    result = defaultResult;
    const std::pair<Hexling::Unity::AnyText*, const char*> labels[] = {
        {&titleLabel, ARG_TITLE_TEXT}, {&descriptionLabel, ARG_DESCRIPTION_TEXT}, {&yesLabel, ARG_YES_TEXT}, {&noLabel, ARG_NO_TEXT}};
    // An absent argument leaves the label untouched, while an empty one blanks it.
    for (auto& [label, name] : labels)
        if (auto text = Present(arguments, name)) Show(*label, *text);
    Engine::Ref<VuUISimpleYesNo> self(this);
    auto bind = [&](const Engine::Ref<Engine::UI::Button>& control, bool answer) {
        if (auto* button = control.Get()) {
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener([self, answer] {
                if (auto* dialog = self.Get()) dialog->Answer(answer);
            });
        }
    };
    bind(yesButton, true);
    bind(noButton, false);
}

void VuUISimpleYesNo::Answer(bool answer) {
    // Stored before Despawn, because a despawn without out-animation finishes inside the call.
    result = answer;
    Despawn();
}

// --- prompt ----------------------------------------------------------------------------

void VuUISimplePrompt::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    result = RESULT_CANCELLED;
    if (auto text = Present(arguments, ARG_TITLE_TEXT)) Show(titleLabel, *text);
    if (auto text = Present(arguments, ARG_DESCRIPTION_TEXT)) Show(descriptionLabel, *text);
    // Without the argument the dialog counts as cancellable.
    if (auto* cancel = cancelRoot.Get()) cancel->SetActive(arguments.GetParameter<bool>(ARG_CANCELLABLE, true));
    const auto prompts = arguments.GetParameter<std::vector<std::string>>(ARG_PROMPTS_TEXT, {});
    Engine::Ref<VuUISimplePrompt> self(this);
    // With two prompts and four options, the first two are shown and the others hidden; prompts
    // beyond the last option are dropped.
    for (std::size_t i = 0; i < options.size(); ++i) {
        auto& option = options[i];
        const bool shown = i < prompts.size();
        if (shown) {
            if (auto* label = option.label.Get()) label->setText(prompts[i]);
            if (auto* button = option.button.Get()) {
                button->onClick.RemoveAllListeners();
                // Captured by value, so each button reports its own zero-based position.
                const int index = static_cast<int>(i);
                button->onClick.AddListener([self, index] {
                    if (auto* dialog = self.Get()) dialog->CloseWithResult(index);
                });
            }
        }
        if (auto* root = option.root.Get()) root->SetActive(shown);
    }
}

void VuUISimplePrompt::CloseWithResult(int chosen) {
    result = chosen;
    Despawn();
}

} // namespace Pemble::Unity::UI
