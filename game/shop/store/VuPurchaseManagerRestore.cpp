// The purchase manager's restore: grants the products the purchase inventory lists.
#include "core/base/VuLogger.h"
#include "shop/store/ModuleSelf.h"
#include "engine/frame/Runtime.h"
#include "engine/frame/Time.h"
#include "persistence/save/VuSaveSystem.h"
#include "shop/store/VuPurchaseManager.h"

namespace Hexling::Unity::Store {

using Hexling::Core::VuLogger;

namespace {
constexpr const char* kStore = "Store";
}

// The caller gets the routine's handle, while the routine runs on the shared runtime and keeps the
// manager alive itself.
Engine::RoutineHandle VuPurchaseManager::StartRestore() {
    return Engine::Runtime::Get().StartRoutine(RestorePurchasesFromInventory(), "purchase restore");
}

Engine::Routine VuPurchaseManager::RestorePurchasesFromInventory() {
    // Held in the coroutine frame, so the manager outlives each suspension below even if another
    // manager replaces it meanwhile.
    auto keepAlive = ModuleSelf(this);
    if (!m_purchaseRestoreSource) {
        VuLogger::LogWarning(kStore, "[VuPurchaseManager] RestorePurchasesFromInventory: No PurchaseInventory exists");
        co_return;
    }
    // Counted before the wait, so IsRestoringPurchases() is already true while this restore queues
    // behind another. Each exit from here on must take the count back, as the timeout branch does.
    ++m_restoresRunning;
    VuLogger::Log("[VuPurchaseManager] RestorePurchasesFromInventory: Waiting to restore purchases");
    float waited = 0;
    // One restore reads and grants at a time, so two answers never grant the same product twice.
    while (m_restoreActive || !m_purchaseRestoreSource || !m_purchaseRestoreSource->IsInitialized() || !m_iapStore || !m_iapStore->isInitialized()) {
        Engine::WaitForNextFrame next;
        co_yield next;
        waited += Engine::Time::unscaledDeltaTime();
        // The limit covers queueing and readiness together, in unscaled time: with the default
        // 180, a restore that queued for 100 seconds has 80 left for the inventory and the store
        // to become ready.
        if (waited > PurchaseTimeout()) {
            VuLogger::LogError(kStore, "[VuPurchaseManager] RestorePurchasesFromInventory: The inventory or the store did not become ready; the restore ends");
            --m_restoresRunning;
            co_return;
        }
    }
    // Nothing yields between the loop's last check and this line, so on the main thread two
    // waiting restores cannot both get past.
    m_restoreActive = true;
    VuLogger::Log("[VuPurchaseManager] RestorePurchasesFromInventory: Requesting unused purchase items");
    bool answered = false;
    // This copy keeps the source alive during the read, even if setPurchaseRestoreSource swaps the
    // member.
    auto source = m_purchaseRestoreSource;
    auto read = source->GetUnusedPurchaseItems([this, &answered](const std::vector<std::string>& ids) {
        if (answered) return;
        answered = true;
        ProductsRestoredByMasterID(ids);
    });
    co_yield std::move(read);
    // A read that ends without calling back counts as an empty answer: it grants nothing, but the
    // purchased tags are still rebuilt.
    if (!answered) ProductsRestoredByMasterID({});
    m_restoreActive = false;
    --m_restoresRunning;
}

void VuPurchaseManager::ProductsRestoredByMasterID(const std::vector<std::string>& masterIDs) {
    int granted = 0;
    for (const auto& id : masterIDs) {
        if (id.empty()) {
            VuLogger::LogError("[VuPurchaseManager] Unable to add IAP \"" + id + "\" because no master ID was found for it");
            continue;
        }
        auto item = GetItemForIAPID(id);
        // The pending purchase the lookup chose (the newest of that product) is the one fulfilled.
        for (auto it = m_pendingIAPRestores.rbegin(); it != m_pendingIAPRestores.rend(); ++it) {
            if (it->iapMasterID == id) {
                // A reverse iterator's base() points one past its element, hence the step before
                // converting. With pending A, B, A and id A, the last A goes and A, B stay.
                m_pendingIAPRestores.erase(std::next(it).base());
                break;
            }
        }
        if (item) {
            VuLogger::Log("[VuPurchaseManager] Adding IAP \"" + id + "\" (item \"" + item->ID.value_or("") + "\") to the inventory");
            if (GiveItem(item)) ++granted;
        } else {
            VuLogger::LogError("[VuPurchaseManager] Unable to add IAP \"" + id + "\" to the inventory because no matching item was found");
        }
    }
    ReconstructPurchasedTagList();
    // What a restore granted reaches the save at once, before anything else can end the run.
    if (granted > 0 && !m_isPurchaseInProgress)
        if (auto saves = Hexling::Core::Serialization::VuSaveSystem::instance()) saves->Save();
}

} // namespace Hexling::Unity::Store
