/*
 * Feeds gameplay events and purchases to the backend client and adds wallet balances to user-data
 * uploads. LoadModule() starts a background routine that first hooks PreprocessPushUserData() into
 * the client's uploads and, after sign-in, registers the destination with the facade. Purchases
 * are turned into a record and then take the same path as custom events, through LogCustomEvent().
 * The client is looked up through VuPlayFabClient::last() on each use and not stored, so a
 * replaced client is picked up by the next event.
 */
#include "analytics/destinations/VuPlayFabAnalyticDestination.h"

#include "backend/client/VuPlayFabClient.h"
#include "core/analytics/VuAnalytics.h"
#include "core/reflection/TypeRegistry.h"

ZEPH_REGISTER_TYPE(Hexling::Unity::Analytics::VuPlayFabAnalyticDestination, "Hexling.Unity.Analytics.VuPlayFabAnalyticDestination",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});

namespace Hexling::Unity::Analytics {

using Hexling::Core::Analytics::AnalyticResult;
using Hexling::Unity::VuPlayFabClient;

// Reports success and ends at once. The waiting happens in a separate routine, so loading does not
// stall while nobody is signed in.
Engine::Routine VuPlayFabAnalyticDestination::LoadModule(Hexling::Core::LoadModuleContext& context) {
    context.isSuccessful = true;
    // Held weakly, so the routine, which may wait for the whole run, does not keep the module
    // alive; it locks again after each wait.
    std::weak_ptr<VuPlayFabAnalyticDestination> weak = GetAsIs();
    // A capture-less coroutine: its argument lives in the coroutine's frame (a lambda's captures
    // would die with this frame while the routine still waits).
    auto attach = [](std::weak_ptr<VuPlayFabAnalyticDestination> weak) -> Engine::Routine {
        auto hasClient = Engine::WaitUntil([] { return VuPlayFabClient::last() != nullptr; });
        co_yield hasClient;
        if (auto self = weak.lock(); self && !self->m_attached) {
            // Keeps a second LoadModule() from adding the upload hook twice.
            self->m_attached = true;
            VuPlayFabClient::last()->preprocessUploadUserData.Add([weak](std::map<std::string, std::string>& data) {
                if (auto live = weak.lock()) live->PreprocessPushUserData(data);
            });
        }
        // The stream joins the facade once a player is signed in: the events the facade kept
        // from the start then reach the backend, instead of each being refused as NoConnection
        // (offline it never joins, so nothing is refused).
        auto signedIn = Engine::WaitUntil([] {
            // Looked up anew on each poll, since the current client can be replaced or gone
            // between two polls.
            auto client = VuPlayFabClient::last();
            return client && client->isLoggedIn();
        });
        co_yield signedIn;
        if (auto self = weak.lock()) Hexling::Core::Analytics::VuAnalytics::RegisterDestination(self);
    };
    StartCoroutine(attach(std::move(weak)));
    co_return;
}

AnalyticResult VuPlayFabAnalyticDestination::LogCustomEvent(const std::string& eventName, const AnalyticParameters& eventData) {
    auto client = VuPlayFabClient::last();
    // Sending needs a session, so a logged-out event is answered here and no routine is started.
    if (!client || !client->isLoggedIn()) return AnalyticResult::NoConnection;
    // Parameters that are not an object leave the body empty, and the event still goes out by
    // name. Each kept value is written to text and parsed again to become the plain json type the
    // client takes.
    std::map<std::string, nlohmann::json> body;
    if (eventData.is_object())
        for (auto it = eventData.begin(); it != eventData.end(); ++it)
            if (!CollectorDestination::IsPersonalDataKey(it.key())) body[it.key()] = nlohmann::json::parse(it.value().dump());
    // Successful means that the send was started; a later failure does not come back through this
    // result.
    StartCoroutine(client->SendPlayerEventAsync(eventName, std::move(body)));
    return AnalyticResult::Successful;
}

AnalyticResult VuPlayFabAnalyticDestination::SetProfileAttribute(Hexling::Core::Analytics::UserAttributes, const Hexling::Core::JsonValue&) {
    return AnalyticResult::NotSupported;
}

AnalyticResult VuPlayFabAnalyticDestination::SetCustomProfileAttribute(const std::string&, const Hexling::Core::JsonValue&) {
    return AnalyticResult::NotSupported;
}

// Absent texts become "", so the record has the same five keys for each purchase.
VuPlayFabAnalyticDestination::AnalyticParameters VuPlayFabAnalyticDestination::RealMoneyRecord(const Hexling::Core::Store::VuRevenueEvent& e) {
    AnalyticParameters record = AnalyticParameters::object();
    record[REAL_MONEY_VALUE_ARG] = e.referencePrice.ToDouble();
    record[CURRENCY_CODE_ARG] = e.metaISOCurrencyCode.value_or("");
    record[IAP_MASTER_ID_ARG] = e.unmodifiedProductMasterID.value_or("");
    record[IAP_STORE_ID_ARG] = e.productStoreID.value_or("");
    record[TRANSACTION_KIND_ARG] = "Purchase";
    return record;
}

AnalyticResult VuPlayFabAnalyticDestination::LogRevenueTransaction(const Hexling::Core::Store::VuRevenueEvent& purchaseEvent) {
    // Other kinds of revenue event are answered as Successful without being sent, so the caller
    // sees no failure for them.
    if (purchaseEvent.kind != Hexling::Core::Store::VuRevenueEvent::Kind::Purchase) return AnalyticResult::Successful;
    return LogCustomEvent(REAL_MONEY_TRANSACTION_PLAYER_EVENT, RealMoneyRecord(purchaseEvent));
}

void VuPlayFabAnalyticDestination::WatchWallet(std::shared_ptr<Wallet> wallet) {
    if (!wallet) return;
    // Compares pointers, not contents: two wallets with equal amounts are both watched.
    for (const auto& watched : registeredWallets)
        if (watched == wallet) return;
    registeredWallets.push_back(std::move(wallet));
}

void VuPlayFabAnalyticDestination::WatchCurrency(const std::string& currency, std::shared_ptr<Wallet> wallet) {
    if (!wallet || currency.empty()) return;
    registeredCurrencies.emplace_back(currency, std::move(wallet));
}

void VuPlayFabAnalyticDestination::PreprocessPushUserData(std::map<std::string, std::string>& userData) const {
    nlohmann::ordered_json currencies = nlohmann::ordered_json::object();
    for (const auto& wallet : registeredWallets)
        for (const auto& [currency, amount] : wallet->Entries()) currencies[currency.ToString()] = amount;
    // Runs after the wallets, so a currency watched by name wins over the same name from a wallet:
    // 5 from a wallet and 7 here uploads 7.
    for (const auto& [name, wallet] : registeredCurrencies) currencies[name] = wallet->Get(Hexling::Core::HashedString(name));
    // With nothing to report, the key is left out of the upload instead of being sent as an empty
    // object.
    if (!currencies.empty()) userData[CURRENCY_KEY] = currencies.dump();
}

} // namespace Hexling::Unity::Analytics
