#pragma once
// The ids the purchase service needs from an in-app product definition (the master id with
// a discount group appended, one product per store-specific id of the current store), and
// the reference price of a transaction from the backend's catalogue.
#include <optional>
#include <string>
#include <vector>

#include "persistence/store/VuIAPDefinition.h"
#include "services/store/PurchaseService.h"

namespace Hexling::Unity::Store {

struct VuIAPDefinitionExtensions {
    static constexpr const char* UNITY_FAKE_STORE_NAME = "fake";
    struct UnityStoreIDs {
        std::string masterID;
        std::map<std::string, std::string> ids;   // the service's store name -> store-specific id
    };
    static std::string GetModifiedMasterID(const Hexling::Core::Store::VuIAPDefinition& definition, const std::optional<std::string>& discountGroupID);
    static bool ContainsModifiedMasterID(const Hexling::Core::Store::VuIAPDefinition& definition, const std::string& id);
    static Purchasing::ProductType GetUnityProductType(const Hexling::Core::Store::VuIAPDefinition& definition);
    static std::vector<UnityStoreIDs> GetUnityIDs(const Hexling::Core::Store::VuIAPDefinition& definition, bool inEditor = false);
    static std::optional<std::string> ServiceStoreName(const std::optional<std::string>& currentStoreName);   // "GooglePlay"...
};

struct VuRevenueEventExtensions {
    static std::optional<double> GetPriceFromPlayFab(const Hexling::Core::Store::VuRevenueEvent& revenueEvent, const std::string& currencyCode);
};

} // namespace Hexling::Unity::Store
