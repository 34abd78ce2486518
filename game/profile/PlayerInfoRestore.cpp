// Restoring the real-money purchases recorded in a cleared save. A receipt from a save is the
// player's own word, so an item is granted only after the backend has verified its receipt;
// without a verifier nothing is granted. The restore waits for the purchase manager and keeps
// saving held until it is done.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/base/VuLogger.h"
#include "core/json/JsonRecord.h"
#include "core/locks/NamedLock.h"
#include "engine/frame/Runtime.h"
#include "persistence/save/VuSaveSystem.h"
#include "profile/PlayerInfo.h"
#include "profile/ProfileSeams.h"

namespace Zeph {

using Hexling::Core::VuLogger;

namespace {

// One entry of a saved purchase inventory: the item's type name and its own JSON text.
struct SavedInventoryEntry {
    std::string Key;
    std::string Value;
};
ZEPH_JSON_RECORD(SavedInventoryEntry, Key, Value)

constexpr const char* kReceiptInventoryKey = "VuPlayFabInventory_items";
constexpr const char* kReceiptTypeName = "Hexling.Unity.Store.VuPlayFabInventory+PlayFabItemReceipt";
constexpr std::size_t kMaximumReceiptText = 16 * 1024;   // a receipt is a few ids; anything longer is not one

}  // namespace

// The receipts are read as plain records: the store's receipt type lives above the profile,
// and a save being cleared must not build live store objects.
std::vector<ItemReceipt> PlayerInfo::ReadSavedReceipts(const VuLoadingContext& context) {
    std::vector<ItemReceipt> receipts;
    const auto entries = context.LoadObject<std::vector<SavedInventoryEntry>>(kReceiptInventoryKey, {});
    for (const auto& entry : entries) {
        if (entry.Key != kReceiptTypeName) continue;
        if (entry.Value.size() > kMaximumReceiptText) {
            VuLogger::LogError("Serialization", "[PlayerInfo] Skipped a saved purchase receipt that is too long to be one");
            continue;
        }
        const auto node = nlohmann::json::parse(entry.Value, nullptr, false);
        const auto text = [&node](const char* key) {
            const auto found = node.is_object() ? node.find(key) : node.end();
            return found != node.end() && found->is_string() ? found->get<std::string>() : std::string();
        };
        ItemReceipt receipt{text("itemID"), text("itemInstanceID"), false};
        if (receipt.itemID.empty()) {
            VuLogger::LogError("Serialization", "[PlayerInfo] Skipped a saved purchase receipt without an item id");
            continue;
        }
        if (const auto found = node.find("consumable"); found != node.end() && found->is_boolean()) receipt.consumable = found->get<bool>();
        receipts.push_back(std::move(receipt));
    }
    return receipts;
}

void PlayerInfo::RestoreIAPsFromReset(VuLoadingContext& context, bool createMailLetter) {
    auto receipts = ReadSavedReceipts(context);
    if (receipts.empty()) {
        // Nothing to wait for: the letter goes out once the clearing pass has loaded the mailbox afresh.
        m_saveClearedLetterDue = m_saveClearedLetterDue || createMailLetter;
        return;
    }
    std::function<void()> callback;
    if (createMailLetter) callback = [] { CreateSaveClearedLetter(); };
    StartTask(RestorePurchasesWhenReady(std::move(receipts), std::move(callback)), "PlayerInfo.RestorePurchasesWhenReady");
}

Engine::Routine PlayerInfo::RestorePurchasesWhenReady(std::optional<std::vector<ItemReceipt>> betaItemsToRestore,
                                                      std::function<void()> callback) {
    const Hexling::Core::NamedLock lock("restoreIAPLock");
    auto saveSystem = Hexling::Core::Serialization::VuSaveSystem::instance();
    if (saveSystem) saveSystem->saveLock().Lock(lock);
    Engine::WaitUntil managerLoaded([] {
        const auto* purchases = ProfileSeams::purchases().get();
        return purchases && purchases->IsLoaded();
    });
    co_yield managerLoaded;
    auto* purchases = ProfileSeams::purchases().get();
    if (purchases && betaItemsToRestore && !betaItemsToRestore->empty()) {
        for (const auto& receipt : *betaItemsToRestore) {
            const auto tags = purchases->FindPurchaseItemTags(receipt.itemID);
            if (!tags) {
                VuLogger::LogErrorFormat("Serialization", "Trying to restore player's purchased item {0} but could not find a purchase item", receipt.itemID);
                purchases->RecordRestoredReceipt(receipt);   // nothing to grant, but the new save knows the purchase
                continue;
            }
            if (std::find(tags->begin(), tags->end(), "DoNotRestore") != tags->end()) {
                VuLogger::LogFormat("Serialization", "Skipping purchased item {0} because it is marked as DoNotRestore", receipt.itemID);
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
            purchases = ProfileSeams::purchases().get();
            if (!purchases) break;
            if (!**verified) {
                VuLogger::LogWarningFormat("Serialization", "[PlayerInfo] Did not restore purchased item {0}: the backend rejected its receipt", receipt.itemID);
                continue;
            }
            VuLogger::LogFormat("Serialization", "Restoring player's purchased item {0}", receipt.itemID);
            purchases->GiveItem(receipt.itemID);
            purchases->RecordRestoredReceipt(receipt);
        }
        if (purchases) purchases->RestoreStorePurchases();
    }
    if (saveSystem) saveSystem->saveLock().Unlock(lock);
    if (callback) callback();
}

}  // namespace Zeph
