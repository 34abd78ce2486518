#pragma once
// VuDebugger: the in-game debug panel's list of options. Screens add general buttons (one action),
// multi-select buttons (a list of choices and an action that takes the chosen one) and
// information labels; the panel, a developer's command line or a test presses them by label.
// Buttons may belong to a category (categories are listed by ascending priority, 0 unless set),
// and a general button's action may give it a new label; it is still pressed and removed by the
// label it was added with.
// Only builds that are not production builds have a panel: there every call does nothing and
// nothing is pressed. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Pemble::Unity {

class VuDebugger {
public:
    using Action = std::function<void()>;
    using Choice = std::function<void(const std::string&)>;
    using RelabellingAction = std::function<std::optional<std::string>()>;   // a new label, or none to keep it
    enum class Pressed { done, noSuchButton, noSuchOption, notInThisBuild };

    static bool isAvailable();                                                        // not a production build
    static void AddGeneralButton(const std::string& label, Action action);
    static void AddMultiSelectButton(const std::string& label, std::vector<std::string> options, Choice callback, bool closeOnSelection);
    static void AddGeneralButton(const std::string& category, const std::string& label, RelabellingAction action);
    static void AddMultiSelectButton(const std::string& category, const std::string& label, std::vector<std::string> options,
                                     Choice callback, bool closeOnSelection);
    static void SetCategoryPriority(const std::string& category, int priority);
    static int CategoryPriority(const std::string& category);                        // 0 unless set
    static std::optional<std::string> CategoryOf(const std::string& buttonInitialLabel);   // none without a category or button
    static std::optional<std::string> CurrentLabel(const std::string& buttonInitialLabel); // what the button reads now
    static void RemoveGeneralButton(const std::string& buttonInitialLabel);          // the first button with that label
    static void SetLabel(const std::string& title, const std::string& value);
    static std::optional<std::string> GetLabel(const std::string& title);
    static std::vector<std::string> ButtonLabels();                                  // initial labels, in the order added
    static std::vector<std::string> OptionsOf(const std::string& label);             // empty for a general button
    static Pressed Press(const std::string& label, const std::string& option = {});  // runs the button's action
    static void Clear();                                                              // every button and label
};

}  // namespace Pemble::Unity
