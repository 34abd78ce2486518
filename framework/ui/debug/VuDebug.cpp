// The console facade: the live console behind a handle to its scene object, and the donations.
#include "ui/debug/VuDebug.h"

#include "persistence/store/VuWallet.h"

namespace Hexling::Unity {

namespace {

// gui is a raw pointer that can't tell whether its console still exists, so owner is checked
// before gui is used.
struct Console {
    Debugging::IDebugGUI* gui = nullptr;
    Engine::Ref<Engine::Object> owner;
};

Console& TheConsole() {
    static Console console;
    return console;
}

}  // namespace

namespace Debugging {

// Only a VuWallet keyed by HashedString can list its entries; another wallet type, a null result
// of the cast or a disposed wallet gives an empty list.
std::vector<std::pair<Hexling::Core::HashedString, double>> WalletEntries(const DebugWallet& wallet) {
    const auto* listed = dynamic_cast<const Hexling::Core::Store::VuWallet<Hexling::Core::HashedString>*>(&wallet);
    if (listed == nullptr || listed->isDisposed()) return {};
    return listed->Entries();
}

}  // namespace Debugging

Debugging::IDebugGUI* VuDebug::debugGUI() {
    auto& console = TheConsole();
    return console.owner.Get() != nullptr ? console.gui : nullptr;
}

// Replaces any earlier console. Passing a null console drops the owner as well, and a null owner
// makes debugGUI return null even when a console is given.
void VuDebug::SetDebugGUI(Debugging::IDebugGUI* console, Engine::Object* owner) {
    TheConsole() = Console{console, Engine::Ref<Engine::Object>(console ? owner : nullptr)};
}

// Without a live console or an action panel the action is dropped, not kept for later, and the
// caller gets null. Callers must therefore check the result before using it, and donate after the
// console is set.
std::shared_ptr<Debugging::ActionViewController> VuDebug::DonateActionButton(const std::string& category, const std::string& title,
                                                                             std::function<void()> action) {
    auto* console = debugGUI();
    auto* panel = console ? console->FindPanel<Debugging::IDebugActionPanel>() : nullptr;
    if (panel == nullptr) return nullptr;
    auto controller = std::make_shared<Debugging::ActionViewController>(title, std::move(action));
    panel->AddAction(category, title, controller);
    return controller;
}

std::shared_ptr<Debugging::ActionViewController> VuDebug::DonateMultiActionButton(const std::string& category, const std::string& title,
                                                                                  std::vector<std::string> options,
                                                                                  std::function<void(const std::string&)> callback) {
    auto* console = debugGUI();
    auto* panel = console ? console->FindPanel<Debugging::IDebugActionPanel>() : nullptr;
    if (panel == nullptr) return nullptr;
    // Nothing is built yet: the sequence only stores the options and callback, and the button's
    // action keeps a copy of it to hand to the prompt on each press.
    auto prompt = Debugging::ActionViewController::CreateFromOptions(std::move(options), std::move(callback));
    auto controller = std::make_shared<Debugging::ActionViewController>(title, [title, prompt] {
        // The panel is looked up again at press time: the console may be gone by then.
        auto* live = debugGUI();
        if (auto* actions = live ? live->FindPanel<Debugging::IDebugActionPanel>() : nullptr) actions->ShowActionPrompt(title, prompt);
    });
    panel->AddAction(category, title, controller);
    return controller;
}

void VuDebug::DonateCurrency(const Hexling::Core::HashedString& currency, const std::shared_ptr<Wallet>& wallet) {
    auto* console = debugGUI();
    // With no wallet panel the donation is silently skipped, and the void return gives the caller
    // no sign of it; DonateWallet behaves the same way.
    if (auto* panel = console ? console->FindPanel<Debugging::IDebugWalletPanel>() : nullptr) panel->AddCurrency(currency, wallet);
}

void VuDebug::DonateWallet(const std::shared_ptr<Wallet>& wallet) {
    auto* console = debugGUI();
    if (auto* panel = console ? console->FindPanel<Debugging::IDebugWalletPanel>() : nullptr) panel->AddWallet(wallet);
}

}  // namespace Hexling::Unity
