#pragma once
// The debug console's wallet panel ("builtin.panel.wallet", "Wallet"): one row per currency of
// the donated wallets (one row per currency name, whichever wallet brought it first), its
// live amount, and a details view that adds to or multiplies the amount through the
// wallet's own rules (bounds, "currencyUpdated"). While the panel shows it looks for new
// currencies every `updateFrequency` seconds of local time. Wallets are held weakly: a
// wallet that is gone (the profile restarted) leaves its rows empty. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/DateTime.h"
#include "devtools/DebugBindings.h"
#include "devtools/console/VuDebugView.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/InputField.h"
#include "ui/debug/VuDebug.h"

namespace Hexling::Unity::Debugging {

class DebugCurrencyView : public VuDebugView {
public:
    Engine::UI::UIEvent<> onClicked;
    Engine::Ref<Engine::UI::Text> titleLabel;
    Engine::Ref<Engine::UI::Text> valueLabel;
    Engine::Ref<Engine::UI::InputField> customValueInput;
    Hexling::Core::HashedString currencyID;
    std::weak_ptr<DebugWallet> wallet;
    std::vector<Pemble::Unity::DebugBinding> bindings;

    void setTitle(const std::string& value) override;            // the id follows the title
    void Click() { onClicked.Invoke(); }
    std::optional<double> customValue() const;                   // none when empty or not a number
    void AddValue(float amount);
    void MultiplyValue(float amount);
    void AddCustomValue();
    void MultiplyCustomValue();                                  // an empty or unreadable value changes nothing
    static std::string FormatAmount(double amount);              // what the value label shows

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::vector<Engine::Subscription> m_subscriptions;
};

class VuDebugWalletPanel : public VuDebugPanel, public IDebugWalletPanel {
public:
    static constexpr const char* ID = "builtin.panel.wallet";

    Engine::Ref<Engine::SceneObject> categoryContainer;          // where currency rows go
    std::string categoryCurrencyPrefab;                          // DebugCurrencyView template
    float updateFrequency = 5.0f;
    Engine::Ref<DebugCurrencyView> detailsPanelCurrencyView;
    Engine::Ref<Engine::Animator> animator;                      // flag "IsOpen": the details
    Engine::Ref<Engine::UI::Image> detailsPanelBackgroundImage;
    Hexling::Core::DateTime lastTimeCurrenciesUpdated = Hexling::Core::DateTime::MinValue();
    std::vector<Pemble::Unity::DebugBinding> bindings;

    Hexling::Core::HashedString id() const override { return Hexling::Core::HashedString(ID); }
    std::string title() const override { return "Wallet"; }

    void AddWallet(const std::shared_ptr<DebugWallet>& wallet) override;
    void AddCurrency(const Hexling::Core::HashedString& currencyID, const std::shared_ptr<DebugWallet>& wallet) override;
    void ShowActionPrompt(const Hexling::Core::HashedString& currencyID, const std::shared_ptr<DebugWallet>& wallet);
    bool isActionPromptOpen() const;
    void setIsActionPromptOpen(bool open);
    std::vector<DebugCurrencyView*> currencies() const;          // the live rows, in order

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void AddMissingCurrencies();
    void SortCurrencies();

    std::vector<std::weak_ptr<DebugWallet>> m_wallets;
    std::vector<Engine::Ref<DebugCurrencyView>> m_currencies;
    std::vector<Engine::Subscription> m_subscriptions;
};

}  // namespace Hexling::Unity::Debugging
