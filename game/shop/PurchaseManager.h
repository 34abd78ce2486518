#pragma once
// PurchaseManager: the game's purchase manager. It adds the shop catalogue (the shop items
// "StaticData/ShopItems", the time windows "StaticData/TimeWindows" and the item sets
// "StaticData/ShopItemSets", read before the module reports itself loaded, so no lookup
// runs ahead of the files; a duplicate key is logged and skipped), supplies the player's
// wallet to the purchase flow and fills the profile's purchase seams (purchase item tags,
// grants of restored purchases), so a cleared save re-grants only purchases the backend
// verified. A newly given offer on a shop variant marks the item sets dirty and, when the
// offer names an "Interstitial" item, queues that item's offer popup on the main menu.
// Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/Seam.h"
#include "profile/ProfileSeams.h"
#include "rules/time/VuTimeWindow.h"
#include "shop/catalogue/ShopItemData.h"
#include "shop/catalogue/ShopItemSet.h"
#include "shop/ShopRewardAdapters.h"
#include "shop/store/VuBackendReceiptValidator.h"
#include "shop/store/VuPurchaseManager.h"

class PurchaseManager : public Hexling::Unity::Store::VuPurchaseManager, public Zeph::IProfilePurchases {
public:
    PurchaseManager();
    static std::shared_ptr<PurchaseManager> Get();

    Wallet* SecureWallet() override;
    void Initialize() override;
    void ResetData() override;   // also takes its seams and reward adapters out

    static inline bool shouldShowHiddenItemsInShop = false;
    std::vector<std::string> playerFacingShopCategories;

    const std::vector<std::shared_ptr<ShopItemData>>& orderedShopItems() const { return m_shopItems; }
    std::shared_ptr<ShopItemData> GetShopItemData(const std::string& key) const;
    std::shared_ptr<Hexling::Core::Store::IShopItem> GetShopItemData(const std::string& shopItemID, const std::string& variantID) const override;
    std::shared_ptr<Hexling::Core::VuTimeWindow> GetTimeWindow(const std::string& id) const;
    std::shared_ptr<Zeph::ShopItemSet> GetShopItemSet(const std::optional<std::string>& id) const;
    std::vector<std::shared_ptr<ShopItemData>> GetShopItemsWithCategory(const std::string& category, bool expandShopSets) const;
    std::vector<std::shared_ptr<Zeph::ShopItemSet>> GetShopItemSetsWithCategory(const std::string& category) const;
    bool IsVisibleInShopCategories(const std::string& shopItemID, const std::vector<std::string>* categories = nullptr) const;
    void SetAllShopItemSetsAsDirty();
    static constexpr int POPUP_PRIORITY_OFFER_INTERSTITIAL = 403;
    void OnOfferAdded(const Hexling::Core::EventParamsInfo& info);

    // The profile's purchase seam.
    bool IsLoaded() const override { return m_initialized; }
    std::optional<std::vector<std::string>> FindPurchaseItemTags(const std::string& itemID) const override;
    void GiveItem(const std::string& itemID) override;
    std::vector<Zeph::IProfilePurchases::PurchasedItem> PurchaseItems() override;
    bool HasShopItems() const override { return !m_shopItems.empty(); }
    std::optional<Zeph::IProfilePurchases::PurchasedItem> FindShopItemPurchase(const std::string& shopItemID) override;
    void RecordRestoredReceipt(const Zeph::ItemReceipt& receipt) override;
    void RestoreStorePurchases() override;
    using VuPurchaseManager::GiveItem;

    // Whether the last grant's gachapon pulls gave less than was bought (a box with fewer entries
    // left than the pull's count); its price then kept only the share the pulls gave.
    bool lastGrantFellShort() const { return m_lastGrantFellShort; }
    bool lastShortfallRefunded() const { return m_lastShortfallRefunded; }

protected:
    bool GiveRewards(const std::vector<Hexling::Core::VuReward>& rewards) override;   // counts the pulls it grants
    Hexling::Core::Store::Cost SettleSpend(const Hexling::Core::Store::VuPurchaseItem& item, const Hexling::Core::Store::Cost& spent) override;

private:
    bool m_lastGrantFellShort = false;
    bool m_lastShortfallRefunded = false;
    void LoadCatalogue();
    std::vector<std::shared_ptr<ShopItemData>> m_shopItems;
    std::map<std::string, std::shared_ptr<ShopItemData>> m_shopItemLookup;
    std::map<std::string, std::shared_ptr<Hexling::Core::VuTimeWindow>> m_timeWindows;
    std::map<std::string, std::shared_ptr<Zeph::ShopItemSet>> m_shopItemSets;
    Hexling::Unity::Store::VuBackendReceiptValidator m_receiptVerifier;
    Engine::Subscription m_purchasesSeam;
    Engine::Subscription m_verifierSeam;
    std::unique_ptr<ShopRewardAdapters> m_rewardAdapters;
};
