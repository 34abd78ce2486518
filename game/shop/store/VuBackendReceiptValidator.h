#pragma once
// The backend's receipt checks: "ValidateStoreReceipt" for a purchase the store reports
// (signature, product, not redeemed before; the backend then holds the item for the
// restore), and "IsVerifiedPurchase" for a purchase a save records (the profile re-grants
// only those). Also the signer the simulated purchase service uses. Each call answers once;
// the backend client's time-out bounds it.
#include <functional>
#include <optional>
#include <string>

#include "profile/ProfileSeams.h"
#include "shop/store/VuBaseIAPStore.h"

namespace Hexling::Unity::Store {

class VuBackendReceiptValidator : public IReceiptValidator, public Zeph::IProfileReceiptVerifier {
public:
    void Validate(const VuRevenueEvent& revenueEvent, std::function<void(Outcome)> answer) override;
    void Verify(const std::string& itemID, const std::string& itemInstanceID, std::function<void(bool verified)> answer) override;
    // Asks the backend's signing endpoint of the simulated purchase service.
    static void SignSimulatedReceipt(const std::string& receiptJson, std::function<void(std::optional<std::string>)> answer);
};

} // namespace Hexling::Unity::Store
