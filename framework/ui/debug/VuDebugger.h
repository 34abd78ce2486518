#pragma once
// VuDebugger: the debug panel's entry points, which exist in every build, and the base of the
// panel itself (a scene component of the developer tools that wakes only outside production
// builds and then becomes the live panel).
//
// Every area adds its options here: general buttons (an action, or one that returns the
// button's new label), multi-select buttons (choices and a callback), info labels, currency
// grids and sliders, and console lines. A button is first donated to the debug console
// (VuDebug) and then built on the live panel; without a panel only the donation happens.
// Outside production builds the entry points also keep the options they were given, so a
// developer's command line or a test can press one by its label (`Press`) whether or not a
// panel was built. Main thread only.
// Trap: buttons are found by the exact label they were added with; a relabelled button keeps
// that label as its key, and re-adding a label replaces the button's action.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/base/HashedString.h"
#include "core/base/Seam.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "persistence/store/IWallet.h"

namespace Pemble::Unity {

// The callbacks of the panel's buttons.
using VuDebugButtonAction = std::function<void()>;
using VuDebugButtonActionReplaceText = std::function<std::optional<std::string>()>;   // the button's new label, or none
using VuDebugMultiSelectButtonCallback = std::function<void(const std::string& chosen)>;

// The panel's pages, by number.
enum class VuDebugCategory : int { General = 0, Buttons = 1, MultiSelectButtons = 2, Shop = 3, Console = 4, Inventory = 5, SaveSnapshots = 6 };

// The purchase manager's wallet, which currency grids, sliders and the Shop page show; the
// developer tools install the one source. Without one no wallet is shown or donated.
class IDebugWalletSource {
public:
    virtual ~IDebugWalletSource() = default;
    virtual std::shared_ptr<Hexling::Core::Store::IWallet<Hexling::Core::HashedString>> SecureWallet() = 0;   // none before the profile
};

class VuDebugger : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    using Wallet = Hexling::Core::Store::IWallet<Hexling::Core::HashedString>;
    static constexpr const char* MISC_CATEGORY = "Other";
    enum class Pressed { done, noSuchButton, noSuchOption, notInThisBuild };

    // ---- entry points ----
    static bool isAvailable();                                                  // not a production build
    static VuDebugger* Instance();                                              // the live panel; none when absent or destroyed
    static void SetLabel(const std::string& title, const std::string& value);
    static void AddGeneralButton(const std::string& category, const std::string& label, VuDebugButtonAction action);
    static void AddGeneralButton(const std::string& label, VuDebugButtonAction action);                    // category "Other"
    static void AddGeneralButton(const std::string& category, const std::string& label, VuDebugButtonActionReplaceText action);
    static void AddGeneralButton(const std::string& label, VuDebugButtonActionReplaceText action);         // no category
    // A callable that returns the new label (or none) is the replace-text form, without naming it.
    template <class F>
        requires(!std::is_void_v<std::invoke_result_t<F&>> && std::is_convertible_v<std::invoke_result_t<F&>, std::optional<std::string>>)
    static void AddGeneralButton(const std::string& category, const std::string& label, F action) {
        AddGeneralButton(category, label, VuDebugButtonActionReplaceText(std::move(action)));
    }
    static void AddMultiSelectButton(const std::string& category, const std::string& label, std::vector<std::string> options,
                                     VuDebugMultiSelectButtonCallback callback, bool closeOnSelection);
    static void AddMultiSelectButton(const std::string& label, std::vector<std::string> options, VuDebugMultiSelectButtonCallback callback,
                                     bool closeOnSelection);                                               // category "Other"
    static void RenameGeneralButton(const std::string& buttonInitialLabel, const std::string& newText);
    static bool RemoveGeneralButton(const std::string& buttonInitialLabel);     // the panel's button only; false when none
    static void SetCategoryPriority(const std::string& category, int priority); // a category without a button is ignored
    static void ResetCategoryPriorities();
    static void AddCurrencySlider(const std::string& currencyName, float minimum, float maximum);
    static void AddCurrencyGrid(const std::string& currencyName, const std::vector<float>& amounts);
    static void AddLogToConsole(const std::string& text);
    static Hexling::Core::Seam<IDebugWalletSource>& walletSource();
    static std::shared_ptr<Wallet> purchaseWallet();                           // the installed source's wallet, or none

    // ---- the kept options (outside production builds) ----
    static std::optional<std::string> GetLabel(const std::string& title);
    static std::vector<std::string> ButtonLabels();                            // in the order they were first added
    static std::vector<std::string> OptionsOf(const std::string& label);       // empty for a general button
    static Pressed Press(const std::string& label, const std::string& option = {});   // what pressing it on the panel does
    static void Clear();                                                        // forgets every kept button and label

    // ---- the live panel, bound to its controls ----
    virtual int Category() const = 0;                                           // the page shown
    virtual void SetCategory(int category) = 0;
    virtual bool IsOpen() const = 0;
    virtual void SetIsOpen(bool open) = 0;
    virtual bool IsCategoryPanelOpen() const = 0;
    virtual void SetIsCategoryPanelOpen(bool open) = 0;
    virtual void FilterButtons(const std::string& filter) = 0;
    virtual void FilterMultiSelectButtons(const std::string& filter) = 0;
    virtual void CreateNewSnapshot() = 0;
    virtual void RefreshSnapshots() = 0;
    virtual void RefreshInfoText() = 0;

protected:
    // A button as the panel builds it: the plain or the replace-text form.
    struct ButtonInit {
        std::optional<std::string> category;                                    // none: added without one
        std::string label;
        VuDebugButtonAction action;
        VuDebugButtonActionReplaceText replaceText;                             // set for the replace-text form
    };
    void BecomeInstance();                                                      // at waking, outside production builds

    virtual void PanelSetLabel(const std::string& title, const std::string& value) = 0;
    virtual void PanelAddGeneralButton(const ButtonInit& button) = 0;
    virtual void PanelShowMultiSelect(const std::string& label, const std::vector<std::string>& options,
                                      std::function<void(const std::string&)> pick) = 0;
    virtual bool PanelRenameGeneralButton(const std::string& buttonInitialLabel, const std::string& newText) = 0;
    virtual bool PanelRemoveGeneralButton(const std::string& buttonInitialLabel) = 0;
    virtual void PanelSetCategoryPriority(const std::string& category, int priority) = 0;
    virtual void PanelResetCategoryPriorities() = 0;
    virtual void PanelAddCurrencySlider(const std::string& currencyName, float minimum, float maximum) = 0;
    virtual void PanelAddCurrencyGrid(const std::string& currencyName, const std::vector<float>& amounts) = 0;
    virtual void PanelAddLogToConsole(const std::string& text) = 0;

private:
    static void AddButton(ButtonInit button);
    static void OnMultiSelectPicked(const std::string& label, const std::string& option, const VuDebugMultiSelectButtonCallback& callback,
                                    bool closeOnSelection);
};

}  // namespace Pemble::Unity
