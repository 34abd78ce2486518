#pragma once
// VuPurchaseManager: the toolkit's one place where anything is bought.
//
// It holds the purchase items loaded from "StaticData/PurchaseItems", decides whether a
// purchase may start, runs it (a free or virtual-currency purchase at once, a real-money
// one through the in-app store), takes the price from the wallet, grants the rewards
// through the reward manager, counts purchases per item and tag, keeps bought repeatable
// rewards, remembers started real-money purchases across restarts and saves after
// purchases. A real-money product is granted only from the purchase inventory's answer
// (a restore), which lists products the backend has verified; the store's word alone never
// grants. Every request ends with "COMPLETEDPURCHASE", refused or not, and a real-money
// wait ends at `PurchaseTimeout`. Restores run one after the other. The game derives
// `PurchaseManager`, which supplies the wallet and the shop catalogue. Main thread only.
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/HashedString.h"
#include "core/events/EventParamsInfo.h"
#include "core/events/IEventListener.h"
#include "core/loader/ILoadableModule.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"
#include "persistence/economy/VuInventory.h"
#include "persistence/save/ISavableSystem.h"
#include "persistence/store/IWallet.h"
#include "persistence/store/RepeatableRewardByDate.h"
#include "persistence/store/VuIAPDefinition.h"
#include "persistence/store/VuPurchaseItem.h"
#include "shop/store/IPurchaseRestoreSource.h"
#include "shop/store/VuPurchaseItemContext.h"

namespace Hexling::Unity::Store {

using Hexling::Core::Store::Cost;
using Hexling::Core::Store::IIAPStore;
using Hexling::Core::Store::VuPurchaseInit;
using Hexling::Core::Store::VuPurchaseItem;
using Hexling::Core::Store::VuPurchaseResult;

enum class PurchaseCompleteSaveMode : std::int32_t {
    SaveOnSuccessful = 1,
    SaveOnFailure = 2,
    ForceSaveCloudForIAPs = 4,
    ForceSaveCloudForNoneIAPs = 8,
};

struct IAPPurchaseRequest {
    std::string iapMasterID;
    VuPurchaseResult result;
    bool isComplete = false;
};

class VuPurchaseManager : public Hexling::Core::VuNonBehaviourSingletonModule<VuPurchaseManager>,
                          public Hexling::Core::ILoadableModuleWithSettings,
                          public Hexling::Core::IEventListener,
                          public Hexling::Core::Serialization::ISavableSystem,
                          public std::enable_shared_from_this<VuPurchaseManager> {
public:
    using PurchaseCompleteCallback = std::function<void(std::shared_ptr<VuPurchaseItem>, const VuPurchaseResult&, double costScalar)>;
    using PurchaseCompleteCallbackWithInit = std::function<void(const VuPurchaseInit&, const VuPurchaseResult&)>;
    using Wallet = Hexling::Core::Store::IWallet<Hexling::Core::HashedString>;

    static constexpr const char* START_PURCHASE = "STARTPURCHASE";
    static constexpr const char* COMPLETED_PURCHASE = "COMPLETEDPURCHASE";
    static constexpr const char* PURCHASE_ITEM_AWARDED = "PURCHASEITEMAWARDED";
    static constexpr const char* REPEATABLE_REWARD_CLAIMED = "REPEATABLE_REWARD_CLAIMED";
    static constexpr const char* SAVE_KEY_PURCHASE_ITEM_CONTEXTS = "VuPurchaseManager:purchaseItemContexts";
    static constexpr const char* SAKE_KEY_PENDING_IAPS = "VuPurchaseManager:pendingIAPs";
    static constexpr const char* INVENTORY_NAME = "VuPurchaseManager";

    VuPurchaseManager();
    ~VuPurchaseManager() override;

    // ---- settings ----
    bool automaticallyClaimRepeatables = false;
    std::int32_t purchaseCompleteSaveMode = 5;
    std::string purchaseItemStaticPath = "StaticData/PurchaseItems";
    bool acknowledgeIAPsOnSave = true;
    bool restoreOnStart = true;
    float purchaseTimeoutSeconds = 180.0f;        // real seconds a real-money purchase or a restore may wait

    // ---- module ----
    int loadPriority() const { return 1000; }
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;
    bool blockNewModulesUntilDone() const override { return true; }
    bool waitForNoModulesBeforeStarting() const override { return true; }
    void ResetData() override;   // no longer the manager: stops listening and lets go of the store
    bool isCurrent() const { return GetAsIs().get() == this; }   // false once another manager replaced it
    void Save(Hexling::Core::Serialization::VuSavingContext& context) override;
    void Load(Hexling::Core::Serialization::VuLoadingContext& context) override;

    virtual float PurchaseTimeout() const { return purchaseTimeoutSeconds; }
    std::shared_ptr<IIAPStore> iapStore() const { return m_iapStore; }
    virtual void setIapStore(std::shared_ptr<IIAPStore> store);
    std::shared_ptr<IPurchaseRestoreSource> purchaseRestoreSource() const { return m_purchaseRestoreSource; }
    void setPurchaseRestoreSource(std::shared_ptr<IPurchaseRestoreSource> source) { m_purchaseRestoreSource = std::move(source); }

    virtual Wallet* SecureWallet() = 0;
    std::shared_ptr<VuPurchaseItem> GetPurchaseItem(const std::optional<std::string>& id) const;
    const std::vector<std::shared_ptr<VuPurchaseItem>>& purchaseItemsInOrder() const { return m_purchaseItemOrder; }
    virtual std::shared_ptr<Hexling::Core::Store::IShopItem> GetShopItemData(const std::string& shopItemID, const std::string& variantID) const;
    std::shared_ptr<VuPurchaseItem> GetItemForIAPID(const std::string& masterID) const;
    virtual bool GiveItem(const std::shared_ptr<VuPurchaseItem>& item);
    void DeductCurrency(const Cost* cost);
    Cost GetCostAfterModifiers(const VuPurchaseItem* item, double scalar) const;
    bool CanPurchase(const Cost& cost) const;
    bool CanPurchase(const VuPurchaseItem* item) const;
    bool HasEnoughCurrency(const Cost* cost) const;
    bool HasEnoughCurrency(const VuPurchaseItem* item) const;
    void PurchaseItem(std::shared_ptr<VuPurchaseItem> item, PurchaseCompleteCallback callback, double scalar = 1.0);
    void PurchaseItem(const VuPurchaseInit& init, PurchaseCompleteCallbackWithInit callback);
    bool CanRestoreItemWithMasterID(const std::string& productID) const;
    std::vector<std::shared_ptr<Hexling::Core::IRepeatableReward>> GetClaimableRepeatableRewards() const;
    void ClaimRepeatableRewards();
    void ClaimRepeatableReward(const std::shared_ptr<Hexling::Core::IRepeatableReward>& reward);
    virtual void Initialize();
    void BeginIAP(const std::string& productID, const VuPurchaseInit& init);
    void IAPPurchaseCompleted(const std::string& masterID, const VuPurchaseResult& result);
    void OnGameSaved();
    void OnCompletedPurchase(const Hexling::Core::EventParamsInfo& info);

    // ---- restore ----
    Engine::RoutineHandle StartRestore();                       // starts RestorePurchasesFromInventory on the loader
    Engine::Routine RestorePurchasesFromInventory();
    void ProductsRestoredByMasterID(const std::vector<std::string>& masterIDs);

    std::int32_t GetTimesTagHasBeenPurchased(const std::string& tag) const;
    std::shared_ptr<VuPurchaseItemContext> GetPurchaseItemContext(const VuPurchaseItem* item);
    bool IsPurchaseInProgress() const { return m_isPurchaseInProgress; }
    bool IsRestoringPurchases() const { return m_restoresRunning > 0; }
    const std::list<PendingIAPRestore>& pendingIAPRestores() const { return m_pendingIAPRestores; }
    const std::shared_ptr<Hexling::Core::VuInventory>& purchaseInventory() const { return m_purchaseInventory; }
    void ReconstructPurchasedTagList();

    // Whether the grant step can grant the item at all: a known reward behaviour and a reward
    // manager to grant through. Checked before any price is taken.
    virtual bool CanGrant(const VuPurchaseItem& item) const;

protected:
    // Grants the rewards, each a copy carrying "reason" = "Purchase", through the reward manager.
    virtual bool GiveRewards(const std::vector<Hexling::Core::VuReward>& rewards);
    // The price a granted purchase keeps, given what it spent; a manager whose grants can give
    // less than was bought gives the rest back here and returns what it kept. All by default.
    virtual Cost SettleSpend(const VuPurchaseItem& item, const Cost& spent) { (void)item; return spent; }
    Engine::Routine WaitForPurchase(VuPurchaseInit init, PurchaseCompleteCallbackWithInit callback, VuPurchaseResult result);
    void LoadPurchaseItems();
    void RemovePendingRevenueTransaction(const std::string& masterID);

    std::map<std::string, std::shared_ptr<VuPurchaseItem>> m_purchaseItems;
    std::vector<std::shared_ptr<VuPurchaseItem>> m_purchaseItemOrder;
    std::map<Hexling::Core::HashedString, std::shared_ptr<VuPurchaseItemContext>> m_purchaseItemContexts;
    std::map<Hexling::Core::HashedString, std::int32_t> m_purchasedTags;
    std::list<PendingIAPRestore> m_pendingIAPRestores;
    IAPPurchaseRequest m_iapPurchaseRequest;
    std::shared_ptr<Hexling::Core::VuInventory> m_purchaseInventory;
    bool m_isPurchaseInProgress = false;
    int m_restoresRunning = 0;          // started restores not yet ended
    bool m_restoreActive = false;       // one restore reads the inventory and grants at a time
    std::shared_ptr<IIAPStore> m_iapStore;
    std::shared_ptr<IPurchaseRestoreSource> m_purchaseRestoreSource;
    bool m_initialized = false;
};

} // namespace Hexling::Unity::Store
