// The console's wallet panel and its currency rows.
#include "devtools/console/VuDebugWalletPanel.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/base/TextFormat.h"
#include "core/base/VuLogger.h"
#include "core/text/DisplayCulture.h"
#include "rewards/ui/UiTools.h"

namespace Hexling::Unity::Debugging {

namespace UT = Zeph::UiTools;
using Hexling::Core::HashedString;

namespace {
// Read by isActionPromptOpen and written by setIsActionPromptOpen, so the animator must have a
// bool parameter of this name.
constexpr const char* kDetailsFlag = "IsOpen";

// A number as the player's culture writes it ("1,250.5"; "1.250,5" in German); none when the
// text is not one.
std::optional<double> ParseCultureNumber(const std::string& text, const Hexling::Core::NumberCulture& culture) {
    // The text is rewritten into the plain form std::from_chars reads, with "." for decimals and
    // no grouping. German "1.250,5" loses its "." and turns "," into ".", giving "1250.5". Group
    // separators are dropped wherever they stand; their positions are not checked.
    std::string plain;
    for (std::size_t i = 0; i < text.size();) {
        if (!culture.groupSeparator.empty() && text.compare(i, culture.groupSeparator.size(), culture.groupSeparator) == 0) {
            i += culture.groupSeparator.size();
        } else if (!culture.decimalSeparator.empty() && text.compare(i, culture.decimalSeparator.size(), culture.decimalSeparator) == 0) {
            plain += '.';
            i += culture.decimalSeparator.size();
        } else if (text[i] == ' ') {
            ++i;
        } else {
            plain += text[i++];
        }
    }
    // Text of only spaces or group separators ends here, which also keeps front() below off an
    // empty string.
    if (plain.empty()) return std::nullopt;
    double value = 0;
    // std::from_chars does not accept a leading plus sign, so it is stepped over.
    const char* begin = plain.data() + (plain.front() == '+' ? 1 : 0);
    const auto [end, error] = std::from_chars(begin, plain.data() + plain.size(), value);
    // The whole text has to be used, so "12abc" is no number. std::from_chars also accepts "inf"
    // and "nan", which the finite test turns away.
    if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}
}  // namespace

// ---- DebugCurrencyView ----

void DebugCurrencyView::Awake() {
    VuDebugView::Awake();
    // The handler keeps a Ref instead of this, so a binding that fires after the row is gone finds
    // null and reports the action as not handled.
    const Engine::Ref<DebugCurrencyView> self(this);
    m_subscriptions = Pemble::Unity::ConnectDebugBindings(bindings, "DebugCurrencyView", [self](const std::string& action, const std::string& value) {
        auto* me = self.Get();
        if (me == nullptr) return false;
        // Values in bindings are read in the invariant culture, so they mean the same for every
        // player; only typed text follows the display culture. Click and the two custom actions
        // ignore the amount, so for them an empty value turning into 0 has no effect.
        const float amount = static_cast<float>(ParseCultureNumber(value, Hexling::Core::NumberCulture::Invariant()).value_or(0.0));
        if (action == "Click") me->Click();
        else if (action == "AddValue") me->AddValue(amount);
        else if (action == "MultiplyValue") me->MultiplyValue(amount);
        else if (action == "AddCustomValue") me->AddCustomValue();
        else if (action == "MultiplyCustomValue") me->MultiplyCustomValue();
        else return false;
        return true;
    });
}

void DebugCurrencyView::OnDestroy() {
    m_subscriptions.clear();
    VuDebugView::OnDestroy();
}

void DebugCurrencyView::setTitle(const std::string& value) {
    VuDebugView::setTitle(value);
    // Since the id is the title, the favourite flag is stored under the currency's name. A list
    // row and the details view that both show "Gold" therefore share one flag.
    setId(value);
    UT::SetText(titleLabel, value);
}

std::string DebugCurrencyView::FormatAmount(double amount) {
    const auto& culture = Hexling::Core::CurrentDisplayCulture();
    // Exactly 1e12 still takes the "N" format; only larger amounts switch to "e".
    return Hexling::Core::FormatNumber(amount, amount > 1e12 ? "e" : "N", culture);
}

// The amount is polled, so a change made anywhere in the wallet shows without a listener. With no
// wallet or no currency the label keeps its last text.
void DebugCurrencyView::Update() {
    auto held = wallet.lock();
    if (!held || HashedString::IsNullOrEmpty(currencyID)) return;
    UT::SetText(valueLabel, FormatAmount(held->Get(currencyID)));
}

std::optional<double> DebugCurrencyView::customValue() const {
    auto* field = customValueInput.Get();
    if (field == nullptr || field->text().empty()) return std::nullopt;
    // An exception is logged and counts as no value, so the two custom actions then leave the
    // wallet alone.
    try {
        return ParseCultureNumber(field->text(), Hexling::Core::CurrentDisplayCulture());
    } catch (const std::exception& error) {
        Hexling::Core::VuLogger::LogException(error);
        return std::nullopt;
    }
}

// The locked pointer keeps the wallet alive from the read to the write. With 100 held,
// AddValue(-30) asks the wallet to set 70.
void DebugCurrencyView::AddValue(float amount) {
    auto held = wallet.lock();
    if (!held || HashedString::IsNullOrEmpty(currencyID)) return;
    held->Set(currencyID, held->Get(currencyID) + amount);
}

void DebugCurrencyView::MultiplyValue(float amount) {
    auto held = wallet.lock();
    if (!held || HashedString::IsNullOrEmpty(currencyID)) return;
    held->Set(currencyID, held->Get(currencyID) * amount);
}

void DebugCurrencyView::AddCustomValue() {
    if (const auto value = customValue()) AddValue(static_cast<float>(*value));
}

void DebugCurrencyView::MultiplyCustomValue() {
    // The test asks whether there is a value, not whether it is nonzero: a typed 0 does multiply
    // the amount by 0.
    if (const auto value = customValue()) MultiplyValue(static_cast<float>(*value));
}

// ---- VuDebugWalletPanel ----

void VuDebugWalletPanel::Awake() {
    VuDebugPanel::Awake();
    // Starts closed, whatever state the animator and its object were set up in.
    setIsActionPromptOpen(false);
    const Engine::Ref<VuDebugWalletPanel> self(this);
    m_subscriptions = Pemble::Unity::ConnectDebugBindings(bindings, "VuDebugWalletPanel", [self](const std::string& action, const std::string&) {
        auto* me = self.Get();
        if (me == nullptr || action != "CloseDetails") return false;
        me->setIsActionPromptOpen(false);
        return true;
    });
}

void VuDebugWalletPanel::OnDestroy() {
    m_subscriptions.clear();
    VuDebugPanel::OnDestroy();
}

void VuDebugWalletPanel::OnEnable() {
    VuDebugPanel::OnEnable();
    // Looks at once, so a panel that is shown again need not wait for the timer in Update.
    AddMissingCurrencies();
}

void VuDebugWalletPanel::Update() {
    const auto now = Hexling::Core::DateTime::Now();
    // The last time starts at DateTime::MinValue, so the first Update always gets past this. After
    // that, with the default of 5 seconds, a call 4.9 seconds after a search returns and one at 5
    // seconds searches again.
    if ((now - lastTimeCurrenciesUpdated).TotalSeconds() < updateFrequency) return;
    lastTimeCurrenciesUpdated = now;
    AddMissingCurrencies();
}

bool VuDebugWalletPanel::isActionPromptOpen() const { return animator && animator->GetBool(kDetailsFlag); }

// The animator's flag is the only record of the open state. Without an animator this does nothing
// and isActionPromptOpen stays false.
void VuDebugWalletPanel::setIsActionPromptOpen(bool open) {
    auto* a = animator.Get();
    if (a == nullptr) return;
    a->SetBool(kDetailsFlag, open);
    // The animator's object is switched only when it is not the panel's own, as closing the
    // details would otherwise hide the whole panel.
    if (a->sceneObject() && a->sceneObject() != sceneObject()) a->sceneObject()->SetActive(open);
}

std::vector<DebugCurrencyView*> VuDebugWalletPanel::currencies() const {
    std::vector<DebugCurrencyView*> live;
    for (const auto& ref : m_currencies)
        if (auto* row = ref.Get()) live.push_back(row);
    return live;
}

void VuDebugWalletPanel::AddWallet(const std::shared_ptr<DebugWallet>& wallet) {
    if (!wallet) return;
    // Wallets are compared by identity, and an expired entry locks to null, so it never matches
    // the wallet given.
    for (const auto& held : m_wallets)
        if (held.lock() == wallet) return;
    m_wallets.push_back(wallet);
    AddMissingCurrencies();
}

void VuDebugWalletPanel::AddCurrency(const HashedString& currencyID, const std::shared_ptr<DebugWallet>& wallet) {
    if (!wallet) return;
    for (auto* row : currencies())
        if (row->currencyID == currencyID) return;
    auto* object = UT::Instantiate(categoryCurrencyPrefab, categoryContainer ? categoryContainer.Get() : sceneObject(), "VuDebugWalletPanel");
    auto* row = object ? object->GetComponent<DebugCurrencyView>() : nullptr;
    if (row == nullptr) return;
    object->SetName(currencyID.AsString());
    object->SetActive(true);
    // The title has to be set before SortCurrencies below, which orders rows by favourite flag and
    // title, both reached through it.
    row->setTitle(currencyID.AsString());
    row->currencyID = currencyID;
    row->wallet = wallet;
    const Engine::Ref<VuDebugWalletPanel> self(this);
    row->onFavouritedChanged.AddListener([self] {
        if (auto* me = self.Get()) me->SortCurrencies();
    });
    // Holds the wallet weakly so that a row does not keep it alive. Once it is gone the details
    // still open, but adding and multiplying do nothing.
    row->onClicked.AddListener([self, currencyID, weak = std::weak_ptr<DebugWallet>(wallet)] {
        if (auto* me = self.Get()) me->ShowActionPrompt(currencyID, weak.lock());
    });
    m_currencies.emplace_back(row);
    // A wallet that arrives here without AddWallet is remembered too, so the next search gives its
    // other currencies rows.
    bool known = false;
    for (const auto& held : m_wallets) known = known || held.lock() == wallet;
    if (!known) m_wallets.push_back(wallet);
    SortCurrencies();
}

void VuDebugWalletPanel::AddMissingCurrencies() {
    std::erase_if(m_wallets, [](const std::weak_ptr<DebugWallet>& held) { return held.expired(); });
    // Loops over a copy, because AddCurrency can append to m_wallets and that would invalidate the
    // iteration.
    const auto wallets = m_wallets;
    for (const auto& weak : wallets) {
        auto wallet = weak.lock();
        if (!wallet) continue;
        for (const auto& [currency, amount] : WalletEntries(*wallet)) {
            (void)amount;
            bool shown = false;
            // If wallets A and B both hold "Gold" and A came first, B's entry is not found here,
            // yet AddCurrency returns early because a "Gold" row exists.
            for (auto* row : currencies()) shown = shown || (row->currencyID == currency && row->wallet.lock() == wallet);
            if (!shown) AddCurrency(currency, wallet);
        }
    }
}

void VuDebugWalletPanel::SortCurrencies() {
    // Dead rows have to go before the loop below dereferences each reference. The sibling order is
    // then rebuilt by moving each row to the end in turn.
    std::erase_if(m_currencies, [](const Engine::Ref<DebugCurrencyView>& ref) { return !ref; });
    std::stable_sort(m_currencies.begin(), m_currencies.end(), [](const Engine::Ref<DebugCurrencyView>& a, const Engine::Ref<DebugCurrencyView>& b) {
        return VuDebugView::DefaultViewComparer(a.Get(), b.Get()) < 0;
    });
    for (const auto& ref : m_currencies) {
        auto* object = ref->sceneObject();
        if (object->parent()) object->SetSiblingIndex(object->parent()->childCount() - 1);
    }
}

void VuDebugWalletPanel::ShowActionPrompt(const HashedString& currencyID, const std::shared_ptr<DebugWallet>& wallet) {
    auto* details = detailsPanelCurrencyView.Get();
    if (details == nullptr) return;
    // Also sets the id, so the details toggle shows this currency's stored favourite flag. The
    // view is filled completely before the prompt opens.
    details->setTitle(currencyID.AsString());
    details->currencyID = currencyID;
    details->wallet = wallet;
    setIsActionPromptOpen(true);
    if (auto* image = detailsPanelBackgroundImage.Get()) {
        image->SetEnabled(false);
        image->SetEnabled(true);
    }
}

}  // namespace Hexling::Unity::Debugging
