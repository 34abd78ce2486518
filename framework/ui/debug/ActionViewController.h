#pragma once
// ActionViewController: the model of one row of the debug console's action panel: a title,
// whether the row shows (isEnabled) and takes presses (isInteractable), and the action a
// press runs. Every write raises onUpdated, also when the value is unchanged, so the rows
// that show a controller refresh. Controllers are shared by the caller that donated them and
// every row made for them (a favourite's copy shows the same controller). Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/ListenerList.h"

namespace Hexling::Unity::Debugging {

class ActionViewController;
using ActionViewControllerList = std::vector<std::shared_ptr<ActionViewController>>;

// A sequence of controllers built anew on every pass (each call of Build makes new ones).
class ActionViewControllerSequence {
public:
    ActionViewControllerSequence() = default;
    explicit ActionViewControllerSequence(std::function<ActionViewControllerList()> build) : m_build(std::move(build)) {}
    ActionViewControllerList Build() const { return m_build ? m_build() : ActionViewControllerList{}; }

private:
    std::function<ActionViewControllerList()> m_build;
};

class ActionViewController {
public:
    ActionViewController() = default;
    ActionViewController(std::string title, std::function<void()> action);
    virtual ~ActionViewController() = default;

    bool isEnabled() const { return m_isEnabled; }
    void setIsEnabled(bool value);
    bool isInteractable() const { return m_isInteractable; }
    void setIsInteractable(bool value);
    const std::string& title() const { return m_title; }
    void setTitle(std::string value);
    void OnUpdated();                                                // raises onUpdated now

    Hexling::Core::ListenerList<> onUpdated;
    std::function<void()> onClicked;                                 // the action; none: a press does nothing

    // One controller per option, titled with it; a press calls the callback with that option.
    static ActionViewControllerSequence CreateFromOptions(std::vector<std::string> options,
                                                          std::function<void(const std::string&)> callback);

private:
    bool m_isEnabled = true;
    bool m_isInteractable = true;
    std::string m_title;
};

// A controller with sub-options; nothing fills them yet.
class MultiActionViewController : public ActionViewController {
public:
    using ActionViewController::ActionViewController;
    const std::vector<std::shared_ptr<MultiActionViewController>>& options() const { return m_options; }

private:
    std::vector<std::shared_ptr<MultiActionViewController>> m_options;
};

}  // namespace Hexling::Unity::Debugging
