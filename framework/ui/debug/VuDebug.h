#pragma once
// The debug console as the rest of the code sees it: the console's interface (IDebugGUI), the
// base of its panels (VuDebugPanel), the two panel kinds other code donates to (actions and
// wallets) and the static facade VuDebug through which every donation goes.
//
// The console itself is a scene component of the developer tools; it sets itself as the
// facade's console when it wakes outside production builds. Without a live console (a
// production build, before it woke, or once it is destroyed) every donation is dropped and
// answers none. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/base/HashedString.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"
#include "persistence/store/IWallet.h"
#include "ui/debug/ActionViewController.h"

namespace Hexling::Unity::Debugging {

using DebugWallet = Hexling::Core::Store::IWallet<Hexling::Core::HashedString>;

// The (currency, amount) pairs of a wallet in the wallet's order; empty for a disposed wallet or
// one of a kind that cannot list its balances.
std::vector<std::pair<Hexling::Core::HashedString, double>> WalletEntries(const DebugWallet& wallet);

// One page of the console, chosen from its header list. Identifiers are unique per console.
class VuDebugPanel : public VuBaseMonoBehaviour {
public:
    virtual int sortingPriority() const { return 0; }
    virtual Hexling::Core::HashedString id() const = 0;
    virtual std::string title() const = 0;
};

class IDebugGUI {
public:
    virtual ~IDebugGUI() = default;
    virtual Hexling::Core::HashedString activePanelID() const = 0;
    virtual VuDebugPanel* activePanel() const = 0;                                  // none when no panel shows
    virtual void DonatePanel(VuDebugPanel& panel) = 0;
    virtual void DisablePanel(const Hexling::Core::HashedString& panelID) = 0;
    virtual void RestorePanel(const Hexling::Core::HashedString& panelID) = 0;
    virtual VuDebugPanel* FindPanel(const Hexling::Core::HashedString& panelID) const = 0;
    virtual std::vector<VuDebugPanel*> panelsInRegistrationOrder() const = 0;

    template <class T>
    T* FindPanel(const Hexling::Core::HashedString& panelID) const {   // none when absent or not a T
        return dynamic_cast<T*>(FindPanel(panelID));
    }
    template <class T>
    T* FindPanel() const {                                            // the first registered panel that is a T
        for (auto* panel : panelsInRegistrationOrder())
            if (auto* found = dynamic_cast<T*>(panel)) return found;
        return nullptr;
    }
};

class IDebugActionPanel {
public:
    virtual ~IDebugActionPanel() = default;
    virtual std::string title() const = 0;
    virtual Hexling::Core::HashedString id() const = 0;
    virtual std::shared_ptr<ActionViewController> FindAction(const std::string& categoryID, const std::string& actionID) const = 0;
    virtual void AddAction(const std::string& categoryID, const std::string& actionID, std::shared_ptr<ActionViewController> controller) = 0;
    virtual bool RemoveAction(const std::string& categoryID, const std::string& actionID) = 0;
    virtual void ShowActionPrompt(const std::string& title, const ActionViewControllerSequence& actions) = 0;
};

// Wallets are held weakly: a wallet that is gone (a restarted profile) drops out of the panel.
class IDebugWalletPanel {
public:
    virtual ~IDebugWalletPanel() = default;
    virtual void AddWallet(const std::shared_ptr<DebugWallet>& wallet) = 0;
    virtual void AddCurrency(const Hexling::Core::HashedString& currencyID, const std::shared_ptr<DebugWallet>& wallet) = 0;
};

}  // namespace Hexling::Unity::Debugging

namespace Hexling::Unity {

class VuDebug {
public:
    using Wallet = Debugging::DebugWallet;

    static Debugging::IDebugGUI* debugGUI();                                            // the live console, or none
    static void SetDebugGUI(Debugging::IDebugGUI* console, Engine::Object* owner);      // none once `owner` is destroyed

    // The controller added to the console's first action panel, or none.
    static std::shared_ptr<Debugging::ActionViewController> DonateActionButton(const std::string& category, const std::string& title,
                                                                               std::function<void()> action);
    // As above; the row's press opens the action panel's prompt with one action per option.
    static std::shared_ptr<Debugging::ActionViewController> DonateMultiActionButton(const std::string& category, const std::string& title,
                                                                                    std::vector<std::string> options,
                                                                                    std::function<void(const std::string&)> callback);
    static void DonateCurrency(const Hexling::Core::HashedString& currency, const std::shared_ptr<Wallet>& wallet);
    static void DonateWallet(const std::shared_ptr<Wallet>& wallet);
};

}  // namespace Hexling::Unity
