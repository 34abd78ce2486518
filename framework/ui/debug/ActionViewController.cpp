/*
 * Implements the row model: each setter stores its value first and then raises onUpdated, so a
 * listener reading the controller sees the new state. It also turns a list of option strings into
 * a sequence that makes one controller per string.
 */
#include "ui/debug/ActionViewController.h"

namespace Hexling::Unity::Debugging {

ActionViewController::ActionViewController(std::string title, std::function<void()> action)
    : onClicked(std::move(action)), m_title(std::move(title)) {}

void ActionViewController::setIsEnabled(bool value) {
    m_isEnabled = value;
    OnUpdated();
}

void ActionViewController::setIsInteractable(bool value) {
    m_isInteractable = value;
    OnUpdated();
}

void ActionViewController::setTitle(std::string value) {
    m_title = std::move(value);
    OnUpdated();
}

void ActionViewController::OnUpdated() { onUpdated.Dispatch(); }

ActionViewControllerSequence ActionViewController::CreateFromOptions(std::vector<std::string> options,
                                                                     std::function<void(const std::string&)> callback) {
    // The lambda owns copies of the options and callback, so the sequence can be built long after
    // this call returns; each row then holds its own copies too.
    return ActionViewControllerSequence([options = std::move(options), callback = std::move(callback)] {
        ActionViewControllerList controllers;
        controllers.reserve(options.size());
        for (const auto& option : options)
            controllers.push_back(std::make_shared<ActionViewController>(option, [callback, option] {
                if (callback) callback(option);
            }));
        return controllers;
    });
}

}  // namespace Hexling::Unity::Debugging
