// The debug panel's entry points: the donation to the console, the kept options and the live
// panel behind a handle to its scene object.
#include "ui/debug/VuDebugger.h"

#include <algorithm>
#include <map>

#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "engine/object/Ref.h"
#include "ui/debug/VuDebug.h"

namespace Pemble::Unity {

namespace {

// One entry stands for a label, whatever category it was added under. The filled members decide
// what Press runs: options are looked at first, then replaceText, then action.
struct KeptButton {
    std::string label;
    VuDebugButtonAction action;
    VuDebugButtonActionReplaceText replaceText;
    std::vector<std::string> options;   // empty: a general button
    VuDebugMultiSelectButtonCallback choice;
    bool closeOnSelection = false;
};

// The state shared by the static entry points. The panel is held through a handle, not owned, so
// it reads as none once the panel is destroyed.
struct Kept {
    std::vector<KeptButton> buttons;
    std::map<std::string, std::string> labels;
    Engine::Ref<VuDebugger> instance;
    Hexling::Core::Seam<IDebugWalletSource> walletSource;
};

Kept& TheKept() {
    // Built on the first call, so an entry point can already be used while other files' statics
    // are being initialised.
    static Kept kept;
    return kept;
}

// The result points into the vector, so adding or removing a button can invalidate it. Use it at
// once, or copy the entry before running any callback.
KeptButton* FindKept(const std::string& label) {
    auto& buttons = TheKept().buttons;
    const auto it = std::find_if(buttons.begin(), buttons.end(), [&](const KeptButton& b) { return b.label == label; });
    return it == buttons.end() ? nullptr : &*it;
}

void Keep(KeptButton button) {
    if (!VuDebugger::isAvailable()) return;
    // A known label is overwritten in place and keeps its position: adding A, B and then A again
    // leaves the order A, B, with A's new action.
    if (auto* existing = FindKept(button.label)) *existing = std::move(button);
    else TheKept().buttons.push_back(std::move(button));
}

}  // namespace

bool VuDebugger::isAvailable() { return !Hexling::Core::HexlingConstants::isProductionBuild.load(); }

VuDebugger* VuDebugger::Instance() { return TheKept().instance.Get(); }

// The latest panel to call this replaces the earlier one as the target of the entry points. Only
// the handle changes here; buttons kept before are not built on the panel by this call.
void VuDebugger::BecomeInstance() { TheKept().instance = Engine::Ref<VuDebugger>(this); }

Hexling::Core::Seam<IDebugWalletSource>& VuDebugger::walletSource() { return TheKept().walletSource; }

// None covers both cases, no source installed and a source that has no wallet yet, so callers need
// to test only the result.
std::shared_ptr<VuDebugger::Wallet> VuDebugger::purchaseWallet() {
    auto* source = walletSource().get();
    return source ? source->SecureWallet() : nullptr;
}

void VuDebugger::SetLabel(const std::string& title, const std::string& value) {
    if (isAvailable()) TheKept().labels[title] = value;
    if (auto* panel = Instance()) panel->PanelSetLabel(title, value);
}

void VuDebugger::AddButton(ButtonInit button) {
    VuDebugButtonAction donated = button.action;
    if (button.replaceText) {
        // The console's row keeps its title: the returned text is dropped there.
        donated = [replace = button.replaceText] { (void)replace(); };
    }
    // A button without a category is donated under "Other", while the panel below still receives
    // it without one.
    Hexling::Unity::VuDebug::DonateActionButton(button.category.value_or(MISC_CATEGORY), button.label, donated);
    // The options are empty at this point, and AddMultiSelectButton fills them in afterwards.
    // Re-adding a multi-select label as a general button therefore also clears its old options.
    Keep(KeptButton{button.label, button.action, button.replaceText, {}, {}, false});
    if (auto* panel = Instance()) panel->PanelAddGeneralButton(button);
}

void VuDebugger::AddGeneralButton(const std::string& category, const std::string& label, VuDebugButtonAction action) {
    AddButton(ButtonInit{category, label, std::move(action), {}});
}

void VuDebugger::AddGeneralButton(const std::string& label, VuDebugButtonAction action) {
    AddButton(ButtonInit{std::string(MISC_CATEGORY), label, std::move(action), {}});
}

void VuDebugger::AddGeneralButton(const std::string& category, const std::string& label, VuDebugButtonActionReplaceText action) {
    AddButton(ButtonInit{category, label, {}, std::move(action)});
}

void VuDebugger::AddGeneralButton(const std::string& label, VuDebugButtonActionReplaceText action) {
    AddButton(ButtonInit{std::nullopt, label, {}, std::move(action)});
}

void VuDebugger::OnMultiSelectPicked(const std::string& label, const std::string& option, const VuDebugMultiSelectButtonCallback& callback,
                                     bool closeOnSelection) {
    // The callback runs before the panel is looked up, so a panel destroyed by the callback is not
    // touched afterwards.
    if (callback) callback(option);
    if (!closeOnSelection) return;
    if (auto* panel = Instance()) panel->SetCategory(static_cast<int>(VuDebugCategory::Buttons));
    // The text is built from the initial label, not the one on show, so picks do not pile up:
    // "Speed" with "2x" shows "Speed\n2x", and a later "4x" shows "Speed\n4x".
    RenameGeneralButton(label, label + "\n" + option);
}

void VuDebugger::AddMultiSelectButton(const std::string& category, const std::string& label, std::vector<std::string> options,
                                      VuDebugMultiSelectButtonCallback callback, bool closeOnSelection) {
    // The press outlives this call, so it captures copies, and it looks up the console and the
    // panel only when pressed. With both live, both offer the options. A choice in the console's
    // prompt goes straight to the callback, while one on the panel goes through
    // OnMultiSelectPicked and may also close and relabel.
    auto press = [label, options, callback, closeOnSelection] {
        auto* console = Hexling::Unity::VuDebug::debugGUI();
        if (auto* actions = console ? console->FindPanel<Hexling::Unity::Debugging::IDebugActionPanel>() : nullptr)
            actions->ShowActionPrompt(label, Hexling::Unity::Debugging::ActionViewController::CreateFromOptions(options, callback));
        if (auto* panel = Instance())
            panel->PanelShowMultiSelect(label, options, [label, callback, closeOnSelection](const std::string& option) {
                OnMultiSelectPicked(label, option, callback, closeOnSelection);
            });
    };
    AddButton(ButtonInit{category, label, press, {}});
    // AddButton has just kept this label as a general button, and these fields turn it into a
    // multi-select. In a production build nothing was kept, so there is nothing to fill. Moving is
    // fine here because the press holds its own copies.
    if (auto* kept = FindKept(label)) {
        kept->options = std::move(options);
        kept->choice = std::move(callback);
        kept->closeOnSelection = closeOnSelection;
    }
}

void VuDebugger::AddMultiSelectButton(const std::string& label, std::vector<std::string> options, VuDebugMultiSelectButtonCallback callback,
                                      bool closeOnSelection) {
    AddMultiSelectButton(MISC_CATEGORY, label, std::move(options), std::move(callback), closeOnSelection);
}

void VuDebugger::RenameGeneralButton(const std::string& buttonInitialLabel, const std::string& newText) {
    if (auto* panel = Instance()) panel->PanelRenameGeneralButton(buttonInitialLabel, newText);
}

// The kept entry goes whether or not a panel is live, but the result reports only the panel's
// removal: without a panel it is false even if a kept entry was erased.
bool VuDebugger::RemoveGeneralButton(const std::string& buttonInitialLabel) {
    auto& buttons = TheKept().buttons;
    buttons.erase(std::remove_if(buttons.begin(), buttons.end(), [&](const KeptButton& b) { return b.label == buttonInitialLabel; }),
                  buttons.end());
    auto* panel = Instance();
    return panel != nullptr && panel->PanelRemoveGeneralButton(buttonInitialLabel);
}

void VuDebugger::SetCategoryPriority(const std::string& category, int priority) {
    if (auto* panel = Instance()) panel->PanelSetCategoryPriority(category, priority);
}

void VuDebugger::ResetCategoryPriorities() {
    if (auto* panel = Instance()) panel->PanelResetCategoryPriorities();
}

void VuDebugger::AddCurrencySlider(const std::string& currencyName, float minimum, float maximum) {
    if (auto* panel = Instance()) panel->PanelAddCurrencySlider(currencyName, minimum, maximum);
}

void VuDebugger::AddCurrencyGrid(const std::string& currencyName, const std::vector<float>& amounts) {
    // The console gets only the currency and its wallet; the amounts go to the panel alone.
    // Without a wallet the donation is skipped, and the panel is still asked for the grid.
    if (auto wallet = purchaseWallet()) Hexling::Unity::VuDebug::DonateCurrency(Hexling::Core::HashedString(currencyName), wallet);
    if (auto* panel = Instance()) panel->PanelAddCurrencyGrid(currencyName, amounts);
}

void VuDebugger::AddLogToConsole(const std::string& text) {
    if (auto* panel = Instance()) panel->PanelAddLogToConsole(text);
}

std::optional<std::string> VuDebugger::GetLabel(const std::string& title) {
    const auto& labels = TheKept().labels;
    const auto it = labels.find(title);
    return it == labels.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::vector<std::string> VuDebugger::ButtonLabels() {
    std::vector<std::string> labels;
    for (const auto& button : TheKept().buttons) labels.push_back(button.label);
    return labels;
}

std::vector<std::string> VuDebugger::OptionsOf(const std::string& label) {
    const auto* button = FindKept(label);
    return button ? button->options : std::vector<std::string>{};
}

// Runs the kept callbacks directly instead of opening a prompt, so for a multi-select the given
// option stands in for the player's pick. The label is the one the button was added with, even
// after a rename.
VuDebugger::Pressed VuDebugger::Press(const std::string& label, const std::string& option) {
    if (!isAvailable()) return Pressed::notInThisBuild;
    const auto* found = FindKept(label);
    if (found == nullptr) return Pressed::noSuchButton;
    // A copy: the action may add or remove buttons.
    const KeptButton button = *found;
    // A multi-select needs an exact match: with the options "On" and "Off", leaving the option out
    // gives noSuchOption. A general button skips this check, and an option passed to it only
    // appears in the log.
    if (!button.options.empty() && std::find(button.options.begin(), button.options.end(), option) == button.options.end())
        return Pressed::noSuchOption;
    Hexling::Core::VuLogger::Log("Debug", "[VuDebugger] " + label + (option.empty() ? std::string() : ": " + option));
    if (!button.options.empty()) {
        OnMultiSelectPicked(label, option, button.choice, button.closeOnSelection);
    } else if (button.replaceText) {
        // When no text comes back the label stays as it is. The rename reaches only a live panel,
        // so the new text is also logged for a caller without one.
        if (auto text = button.replaceText()) {
            RenameGeneralButton(label, *text);
            Hexling::Core::VuLogger::Log("Debug", "[VuDebugger] " + label + ": " + *text);
        }
    } else if (button.action) {
        button.action();
    }
    return Pressed::done;
}

void VuDebugger::Clear() {
    // Only the kept entries go; the live panel, the buttons built on it and the wallet source
    // stay.
    TheKept().buttons.clear();
    TheKept().labels.clear();
}

}  // namespace Pemble::Unity
