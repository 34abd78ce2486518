#pragma once
// PurchaseManager: the game's purchase manager. It supplies the player's wallet to the
// purchase flow and fills the profile's purchase seams (purchase item tags, grants of
// restored purchases, the receipt check), so a cleared save re-grants only purchases the
// backend verified. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/Seam.h"
#include "profile/ProfileSeams.h"
#include "shop/store/VuPurchaseManager.h"

class PurchaseManager : public Hexling::Unity::Store::VuPurchaseManager, public Zeph::IProfilePurchases {
public:
    PurchaseManager();
    static std::shared_ptr<PurchaseManager> Get();

    Wallet* SecureWallet() override;
    void Initialize() override;

    // The profile's purchase seam.
    bool IsLoaded() const override { return m_initialized; }
    std::optional<std::vector<std::string>> FindPurchaseItemTags(const std::string& itemID) const override;
    void GiveItem(const std::string& itemID) override;
    void RecordRestoredReceipt(const Zeph::ItemReceipt& receipt) override;
    void RestoreStorePurchases() override;
    using VuPurchaseManager::GiveItem;

private:
    Engine::Subscription m_purchasesSeam;
};
