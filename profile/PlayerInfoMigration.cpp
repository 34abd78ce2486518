// Older save formats: the loads of formats 60 and 50, and the beta formats that are cleared
// with compensation. The compensation is granted after the clearing pass has loaded.
#include <algorithm>

#include "core/base/VuLogger.h"
#include "persistence/save/VuSaveSystem.h"
#include "profile/PlayerInfo.h"
#include "profile/ProfileSeams.h"
#include "profile/SaveMigrator.h"

namespace Zeph {

using Hexling::Core::VuLogger;
using Hexling::Core::Serialization::VuLoadingContext;

// The numbers are not a continuous range: 33 and 23 to 29 are absent, so membership must be tested
// against the list, not by comparing with its ends.
const std::vector<std::uint32_t>& PlayerInfo::betaSaveFormats050() {
    static const std::vector<std::uint32_t> formats{44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 32, 31, 30, 22, 21, 20, 19, 18};
    return formats;
}

// Shares no number with the 050 list, whose lowest format is 18 while the highest here is 17.
const std::vector<std::uint32_t>& PlayerInfo::betaSaveFormats010() {
    static const std::vector<std::uint32_t> formats{17, 16, 14, 11, 10, 5, 3, 2};
    return formats;
}

// Does nothing when the content is already unlocked, so the loaders can call it on any save.
void PlayerInfo::GiveMissingContentLock(const std::string& content) {
    if (IsContentUnlocked(content, false)) return;
    VuLogger::LogFormat("Serialization", "[PlayerInfo] Unlocking the content \"{0}\" because it was not unlocked", content);
    UnlockContent(content);
}

// Reads the save as the active version first, since the tutorial check needs the loaded state. A
// save cleared by that check gets no unlock.
void PlayerInfo::Load060(VuLoadingContext& context) {
    LoadActiveVersion(context);
    if (context.loadResult != VuLoadingContext::LoadResult::Successful) return;
    if (!ClearSaveIfTutorialIncomplete(context)) GiveMissingContentLock("tut_challenge_lock");
}

// Returns true only when it has marked the save for clearing. Without a sequences provider the
// tutorial state is unknown, and the save is kept.
bool PlayerInfo::ClearSaveIfTutorialIncomplete(VuLoadingContext& context) {
    auto* sequences = ProfileSeams::sequences().get();
    if (!sequences) return false;
    if (sequences->IsSequenceCompleted(context, "seq_card_upgrading")) return false;
    VuLogger::LogError("Serialization",
                       "[PlayerInfo] The user is in the middle of the tutorial and a significant change has occured. Restarting the user's save. Sorry.");
    // This path sets no pendingMigration, so a save cleared here brings no compensation.
    LoadAndClearBetaSave010(context);
    return true;
}

void PlayerInfo::Load050(VuLoadingContext& context) {
    LoadActiveVersion(context);
    if (context.loadResult != VuLoadingContext::LoadResult::Successful) return;
    auto* sequences = ProfileSeams::sequences().get();
    // The event quests are unlocked only on a positive answer; with no sequences provider the save
    // still loads, without the unlock.
    if (sequences && sequences->IsSequenceCompleted(context, "seq_paragon")) {
        VuLogger::Log("Serialization", "[PlayerInfo] The player has completed the paragon tutorial, turning on the event quests");
        GiveMissingContentLock("eventQuests");
    } else {
        VuLogger::Log("Serialization", "[PlayerInfo] The player has not completed the paragon tutorial");
    }
}

void PlayerInfo::LoadAndClearBetaSave050(VuLoadingContext& context) {
    SaveMigrator migrator(context);
    const auto data = migrator.ConstructMigrationData_050();
    // The compensation is only noted here; RestoreMigrationData grants it later, so that it lands
    // in the new profile and not in the one being cleared.
    pendingMigration = PendingMigration{data.TotalHardCurrency(), data.paragonsPreserved, data.inventoryItemsPreserved};
    // The save system keeps the beta save aside before the clearing pass replaces it.
    context.loadResult = VuLoadingContext::LoadResult::ErrorOccuredClearSave;
    SpawnSaveProblemPopup("ui_save_cleared_popup", {{"title", "050_save_cleared_title"},
                                                    {"description", "050_save_cleared_description"},
                                                    {"diamondsComped", std::to_string(static_cast<long long>(data.TotalHardCurrency()))}});
}

// Unlike the 050 clearing, this one builds no migration data, and its popup names no diamonds.
void PlayerInfo::LoadAndClearBetaSave010(VuLoadingContext& context) {
    context.loadResult = VuLoadingContext::LoadResult::ErrorOccuredClearSave;
    SpawnSaveProblemPopup("ui_save_cleared_popup", {{"title", "save_cleared_title"}, {"description", "save_cleared_description"}});
}

void PlayerInfo::RestoreMigrationData() {
    if (!pendingMigration) return;
    const auto migration = std::move(*pendingMigration);
    // Emptied before anything is granted, so a second call finds nothing pending and cannot pay
    // twice.
    pendingMigration.reset();
    static const Hexling::Core::NamedLock lock("migrationCompLock");
    auto saveSystem = Hexling::Core::Serialization::VuSaveSystem::instance();
    // Held across all the grants and released after the last one; an early return added in between
    // would leave the save system locked.
    if (saveSystem) saveSystem->saveLock().Lock(lock);
    SecureWallet->ImposeAddPositiveCurrency(CurrencyType::Hard, migration.hardCurrency);
    for (const auto& [paragon, skin] : migration.paragonsPreserved) {
        // Only a missing paragon is set to 1. One already held at 5 stays at 5, and its preserved
        // skin is still added below if it is not in the list.
        if (!paragonsOwned.contains(paragon)) paragonsOwned[paragon] = 1;
        auto& skins = paragonsOwnedSkins[paragon];
        if (std::find(skins.begin(), skins.end(), skin) == skins.end()) skins.push_back(skin);
    }
    for (const auto& item : migration.itemsPreserved) AddInventoryItem(item.id, item.amount, "Migration");
    if (saveSystem) saveSystem->saveLock().Unlock(lock);
    VuLogger::LogFormat("Serialization", "[PlayerInfo] Granted the compensation of a cleared save: {0} hard currency", migration.hardCurrency);
}

}  // namespace Zeph
