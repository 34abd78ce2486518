// The debug panel's options: a list of buttons and a table of labels, gated on the build kind.
#include "frontend/debug/VuDebugger.h"

#include <algorithm>
#include <map>

#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"

namespace Pemble::Unity {

namespace {

// One entry of the panel. The functions below fill it by position in braces, so the order of these
// fields must match theirs.
struct Button {
    std::string label;                  // the label it was added with
    std::string category;
    std::optional<std::string> shownLabel;   // set once an action relabelled it
    std::vector<std::string> options;   // empty: a general button
    VuDebugger::Action action;
    VuDebugger::Choice choice;
    bool closeOnSelection = false;
};

// All state of the panel; Clear has to empty each member added here.
struct Panel {
    std::vector<Button> buttons;
    std::map<std::string, std::string> labels;
    std::map<std::string, int> categoryPriorities;
};


Panel& ThePanel() {
    static Panel panel;
    return panel;
}

// Finds the first button added with this label, whatever it reads now. The pointer goes into the
// vector, so adding or removing a button can invalidate it; use it at once and don't keep it.
Button* FindButton(const std::string& label) {
    auto& buttons = ThePanel().buttons;
    const auto it = std::find_if(buttons.begin(), buttons.end(), [&](const Button& b) { return b.label == label; });
    return it == buttons.end() ? nullptr : &*it;
}

}  // namespace

// Reads the flag on each call. The functions that add or set something ask here first, so queries
// need no check of their own: in a production build they find an empty panel.
bool VuDebugger::isAvailable() { return !Hexling::Core::HexlingConstants::isProductionBuild.load(); }

void VuDebugger::AddGeneralButton(const std::string& label, Action action) {
    if (!isAvailable() || !action) return;
    ThePanel().buttons.push_back(Button{label, {}, {}, {}, std::move(action), {}, false});
}

// Wraps the relabelling action in a plain one, so Press can treat both kinds of general button
// alike.
void VuDebugger::AddGeneralButton(const std::string& category, const std::string& label, RelabellingAction action) {
    if (!isAvailable() || !action) return;
    // The label is captured by value and the button looked up again after the action has run,
    // because the action may have moved or removed it. A captured pointer could dangle.
    Action press = [label, action = std::move(action)] {
        const auto next = action();
        if (!next) return;
        if (auto* button = FindButton(label)) button->shownLabel = *next;
    };
    ThePanel().buttons.push_back(Button{label, category, {}, {}, std::move(press), {}, false});
}

void VuDebugger::AddMultiSelectButton(const std::string& category, const std::string& label, std::vector<std::string> options, Choice callback,
                                      bool closeOnSelection) {
    // Empty options are refused because Press takes a button without options for a general one and
    // would call its action, which is not set here.
    if (!isAvailable() || !callback || options.empty()) return;
    ThePanel().buttons.push_back(Button{label, category, {}, std::move(options), {}, std::move(callback), closeOnSelection});
}

void VuDebugger::SetCategoryPriority(const std::string& category, int priority) {
    if (isAvailable()) ThePanel().categoryPriorities[category] = priority;
}

int VuDebugger::CategoryPriority(const std::string& category) {
    // Uses find, not operator[], so that asking about an unknown category doesn't create an entry
    // for it.
    const auto& priorities = ThePanel().categoryPriorities;
    const auto it = priorities.find(category);
    return it == priorities.end() ? 0 : it->second;
}

std::optional<std::string> VuDebugger::CategoryOf(const std::string& buttonInitialLabel) {
    const auto* button = FindButton(buttonInitialLabel);
    if (button == nullptr || button->category.empty()) return std::nullopt;
    return button->category;
}

std::optional<std::string> VuDebugger::CurrentLabel(const std::string& buttonInitialLabel) {
    const auto* button = FindButton(buttonInitialLabel);
    if (button == nullptr) return std::nullopt;
    // A button added as "Speed" and relabelled "Speed x2" gives "Speed x2" here, while "Speed"
    // stays the name to look it up by.
    return button->shownLabel.value_or(button->label);
}

void VuDebugger::AddMultiSelectButton(const std::string& label, std::vector<std::string> options, Choice callback, bool closeOnSelection) {
    if (!isAvailable() || !callback || options.empty()) return;
    ThePanel().buttons.push_back(Button{label, {}, {}, std::move(options), {}, std::move(callback), closeOnSelection});
}

void VuDebugger::RemoveGeneralButton(const std::string& buttonInitialLabel) {
    auto& buttons = ThePanel().buttons;
    // Matches the label the button was added with, and removes one button per call; an unknown
    // label changes nothing.
    const auto it = std::find_if(buttons.begin(), buttons.end(), [&](const Button& b) { return b.label == buttonInitialLabel; });
    if (it != buttons.end()) buttons.erase(it);
}

void VuDebugger::SetLabel(const std::string& title, const std::string& value) {
    if (isAvailable()) ThePanel().labels[title] = value;
}

std::optional<std::string> VuDebugger::GetLabel(const std::string& title) {
    const auto& labels = ThePanel().labels;
    const auto it = labels.find(title);
    return it == labels.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::vector<std::string> VuDebugger::ButtonLabels() {
    std::vector<std::string> labels;
    for (const auto& button : ThePanel().buttons) labels.push_back(button.label);
    return labels;
}

std::vector<std::string> VuDebugger::OptionsOf(const std::string& label) {
    for (const auto& button : ThePanel().buttons)
        if (button.label == label) return button.options;
    return {};
}

// Checks the build, then the button, then the choice, and returns the first thing that fails.
// Pressing "Change Language" with "de" runs its callback with "de"; with a choice it doesn't list,
// nothing runs.
VuDebugger::Pressed VuDebugger::Press(const std::string& label, const std::string& option) {
    if (!isAvailable()) return Pressed::notInThisBuild;
    const auto& buttons = ThePanel().buttons;
    const auto it = std::find_if(buttons.begin(), buttons.end(), [&](const Button& b) { return b.label == label; });
    if (it == buttons.end()) return Pressed::noSuchButton;
    // A copy: the action may add or remove buttons.
    const Button button = *it;
    // Logged before the choice is checked, so a refused choice leaves a line too.
    Hexling::Core::VuLogger::Log("Debug", "[VuDebugger] " + label + (option.empty() ? std::string() : ": " + option));
    // A general button ignores whatever option was passed.
    if (button.options.empty()) {
        button.action();
        return Pressed::done;
    }
    // The match is exact, including case. An empty option is refused unless the button lists an
    // empty one.
    if (std::find(button.options.begin(), button.options.end(), option) == button.options.end()) return Pressed::noSuchOption;
    button.choice(option);
    return Pressed::done;
}

// May be called from within a button's action: Press runs its own copy, which keeps the running
// function alive.
void VuDebugger::Clear() {
    ThePanel().buttons.clear();
    ThePanel().labels.clear();
    ThePanel().categoryPriorities.clear();
}

}  // namespace Pemble::Unity
