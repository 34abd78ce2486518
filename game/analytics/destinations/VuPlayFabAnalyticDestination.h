#pragma once

#include <string>
#include <utility>
#include <vector>

#include "analytics/destinations/CollectorDestination.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"
#include "profile/PlayerInfo.h"

namespace Hexling::Unity::Analytics {

// VuPlayFabAnalyticDestination: the backend's player-event stream ("PlayFab").
// Custom events become player events of the logged-in player; purchases the
// event "player_real_money_transaction". It joins the analytics facade once a
// player is signed in (the facade then hands it the events it kept from the
// start); logged out later it answers NoConnection and keeps nothing itself. Watched wallets are mirrored into every user-data
// upload under "Currencies". A plain module; main thread only.
class VuPlayFabAnalyticDestination : public Hexling::Core::VuNonBehaviourSingletonModule<VuPlayFabAnalyticDestination>,
                                     public Hexling::Core::Analytics::IAnalyticDestination {
public:
    using AnalyticParameters = Hexling::Core::Analytics::AnalyticParameters;
    using Wallet = Zeph::PlayerInfo::Wallet;
    static constexpr const char* REAL_MONEY_TRANSACTION_PLAYER_EVENT = "player_real_money_transaction";
    static constexpr const char* REAL_MONEY_VALUE_ARG = "RealMoneyValue";
    static constexpr const char* CURRENCY_CODE_ARG = "CurrencyCode";
    static constexpr const char* IAP_MASTER_ID_ARG = "MasterItemID";
    static constexpr const char* IAP_STORE_ID_ARG = "StoreItemID";
    static constexpr const char* TRANSACTION_KIND_ARG = "Kind";
    static constexpr const char* CURRENCY_KEY = "Currencies";

    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;   // registers once a player is signed in
    std::string ProviderID() const override { return "PlayFab"; }
    Hexling::Core::Analytics::AnalyticResult LogCustomEvent(const std::string& eventName, const AnalyticParameters& eventData) override;
    Hexling::Core::Analytics::AnalyticResult SetProfileAttribute(Hexling::Core::Analytics::UserAttributes, const Hexling::Core::JsonValue&) override;
    Hexling::Core::Analytics::AnalyticResult SetCustomProfileAttribute(const std::string&, const Hexling::Core::JsonValue&) override;
    Hexling::Core::Analytics::AnalyticResult LogRevenueTransaction(const Hexling::Core::Store::VuRevenueEvent& purchaseEvent) override;

    void WatchWallet(std::shared_ptr<Wallet> wallet);                          // mirrored into "Currencies"
    void WatchCurrency(const std::string& currency, std::shared_ptr<Wallet> wallet);
    void PreprocessPushUserData(std::map<std::string, std::string>& userData) const;   // adds "Currencies"
    static AnalyticParameters RealMoneyRecord(const Hexling::Core::Store::VuRevenueEvent& purchaseEvent);

private:
    std::vector<std::shared_ptr<Wallet>> registeredWallets;
    std::vector<std::pair<std::string, std::shared_ptr<Wallet>>> registeredCurrencies;
    bool m_attached = false;
};

} // namespace Hexling::Unity::Analytics
