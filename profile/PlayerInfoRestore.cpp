// Restoring the real-money purchases recorded in a cleared save. A receipt from a save is the
// player's own word, so an item is granted only after the backend has verified its receipt;
// without a verifier nothing is granted.
#include <algorithm>
#include <memory>

#include "core/base/VuLogger.h"
#include "core/locks/NamedLock.h"
#include "persistence/save/VuSaveSystem.h"
#include "profile/PlayerInfo.h"
#include "profile/ProfileSeams.h"

namespace Zeph {

using Hexling::Core::VuLogger;

// Runs across several frames while holding a save lock, first waiting for the purchases manager
// and then handling one receipt at a time. A missing, empty or refused receipt does not stop the
// end of the routine, which releases the lock and runs the callback.
Engine::Routine PlayerInfo::RestorePurchasesWhenReady(std::optional<std::vector<ItemReceipt>> betaItemsToRestore,
                                                      std::function<void()> callback) {
    const Hexling::Core::NamedLock lock("restoreIAPLock");
    auto saveSystem = Hexling::Core::Serialization::VuSaveSystem::instance();
    if (saveSystem) saveSystem->saveLock().Lock(lock);
    // There is no time limit, so the save lock stays held until the manager reports that it is
    // loaded.
    Engine::WaitUntil managerLoaded([] {
        const auto* purchases = ProfileSeams::purchases().get();
        return purchases && purchases->IsLoaded();
    });
    co_yield managerLoaded;
    // Fetched anew after the wait instead of being carried over from the condition.
    auto* purchases = ProfileSeams::purchases().get();
    // With no receipts the store restore below is skipped as well.
    if (purchases && betaItemsToRestore && !betaItemsToRestore->empty()) {
        for (const auto& receipt : *betaItemsToRestore) {
            const auto tags = purchases->FindPurchaseItemTags(receipt.itemID);
            if (!tags) {
                VuLogger::LogErrorFormat("Serialization", "Trying to restore player's purchased item {0} but could not find a purchase item", receipt.itemID);
                continue;
            }
            if (std::find(tags->begin(), tags->end(), "DoNotRestore") != tags->end()) {
                VuLogger::LogFormat("Serialization", "Skipping purchased item {0} because it is marked as DoNotRestore", receipt.itemID);
                // Recorded although nothing is given, unlike the unknown, unverifiable and
                // rejected receipts, which are passed over without a record.
                purchases->RecordRestoredReceipt(receipt);
                continue;
            }
            auto* verifier = ProfileSeams::receiptVerifier().get();
            if (!verifier) {
                VuLogger::LogWarningFormat("Serialization", "[PlayerInfo] Did not restore purchased item {0}: its receipt cannot be verified", receipt.itemID);
                continue;
            }
            // Shared, so an answer that comes after this task was stopped writes nowhere harmful.
            auto verified = std::make_shared<std::optional<bool>>();
            verifier->Verify(receipt.itemID, receipt.itemInstanceID, [verified](bool ok) { *verified = ok; });
            Engine::WaitUntil answered([verified] { return verified->has_value(); });
            co_yield answered;
            // The manager may have gone while the answer was pending, so the old pointer must not
            // be reused. The break still reaches the unlock and the callback.
            purchases = ProfileSeams::purchases().get();
            if (!purchases) break;
            // The first star follows the shared pointer and the second reads the optional, which
            // is sure to hold a value once the wait has ended.
            if (!**verified) {
                VuLogger::LogWarningFormat("Serialization", "[PlayerInfo] Did not restore purchased item {0}: the backend rejected its receipt", receipt.itemID);
                continue;
            }
            VuLogger::LogFormat("Serialization", "Restoring player's purchased item {0}", receipt.itemID);
            purchases->GiveItem(receipt.itemID);
            purchases->RecordRestoredReceipt(receipt);
        }
        // Checked again because the loop can end with no manager.
        if (purchases) purchases->RestoreStorePurchases();
    }
    if (saveSystem) saveSystem->saveLock().Unlock(lock);
    if (callback) callback();
}

}  // namespace Zeph
