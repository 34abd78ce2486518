// Older save formats: the loads of formats 60 and 50, and the beta formats that are cleared
// with compensation. The compensation is granted after the clearing pass has loaded. No load
// runs the repairs of older saves (PlayerInfoRepairs.cpp): they would rename a player's decks.
#include <algorithm>
#include <map>
#include <string>

#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "persistence/save/VuSaveSystem.h"
#include "profile/PlayerInfo.h"
#include "profile/ProfileSeams.h"
#include "profile/SaveMigrator.h"

namespace Zeph {

using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
using Hexling::Core::Serialization::VuLoadingContext;

namespace {

// The source names double as the number names of the compensation letter.
std::string HardCurrencySourceName(SaveMigrator::HardCurrencySource source) {
    using Source = SaveMigrator::HardCurrencySource;
    // There is no default case, so a value outside the listed sources falls through to the return
    // below the switch.
    switch (source) {
        case Source::carryOver: return "carryOver";
        case Source::cards: return "cards";
        case Source::upgrade: return "upgrade";
        case Source::soft: return "soft";
        case Source::pvpMedals: return "pvpMedals";
        case Source::mediaTokens: return "mediaTokens";
        case Source::boxFragments: return "boxFragments";
        case Source::paragonShards: return "paragonShards";
    }
    // The plain number stands in as the name, so two unlisted sources still get different keys in
    // the letter, for example "8" and "9".
    return std::to_string(static_cast<int>(source));
}

// Both letters of this file go out through here. Without a mailbox the letter is dropped with a
// warning; it is neither kept nor retried.
void SendLetter(const std::string& titleKey, const std::string& bodyKey, const std::map<std::string, double>& numbers) {
    auto* mailbox = ProfileSeams::mailbox().get();
    if (!mailbox) {
        VuLogger::LogWarningFormat("Serialization", "[PlayerInfo] No mailbox takes the letter \"{0}\"; it is not sent", titleKey);
        return;
    }
    mailbox->AddPersistentLetter(titleKey, bodyKey, numbers);
}

}  // namespace

// This list and betaSaveFormats010 share no number: the entries here run from 44 down to 18, those
// there from 17 down to 2. Formats 33 and 23 to 29 are in neither. The vector is built on the
// first call and lives as long as the program, so the returned reference stays valid.
const std::vector<std::uint32_t>& PlayerInfo::betaSaveFormats050() {
    static const std::vector<std::uint32_t> formats{44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 32, 31, 30, 22, 21, 20, 19, 18};
    return formats;
}

const std::vector<std::uint32_t>& PlayerInfo::betaSaveFormats010() {
    static const std::vector<std::uint32_t> formats{17, 16, 14, 11, 10, 5, 3, 2};
    return formats;
}

// Unlocks the content, and does nothing when it is unlocked already, so loading the same save
// again is harmless.
void PlayerInfo::GiveMissingContentLock(const std::string& content) {
    if (IsContentUnlocked(content, false)) return;
    VuLogger::LogFormat("Serialization", "[PlayerInfo] Unlocking the content \"{0}\" because it was not unlocked", content);
    UnlockContent(content);
}

void PlayerInfo::Load060(VuLoadingContext& context) {
    LoadActiveVersion(context);
    if (context.loadResult != VuLoadingContext::LoadResult::Successful) return;
    // The check comes before the unlock because a true result means the save is now marked for
    // clearing, and unlocking content in a profile about to be replaced would be lost work.
    if (ClearSaveIfTutorialIncomplete(context)) return;
    GiveMissingContentLock("tut_challenge_lock");
}

// Returns true when the save has been marked for clearing, and the caller must then stop. With no
// sequences provider the tutorial state cannot be read, so the save is kept.
bool PlayerInfo::ClearSaveIfTutorialIncomplete(VuLoadingContext& context) {
    auto* sequences = ProfileSeams::sequences().get();
    if (!sequences) return false;
    if (sequences->IsSequenceCompleted(context, "seq_card_upgrading")) return false;
    VuLogger::LogError("Serialization",
                       "[PlayerInfo] The user is in the middle of the tutorial and a significant change has occured. Restarting the user's save. Sorry.");
    // Borrows the clearing path of the oldest formats. That path sets no pendingMigration, so this
    // restart brings no currency, paragons or items as compensation.
    LoadAndClearBetaSave010(context);
    return true;
}

// Unlike Load060 this load does not clear the save over the tutorial. A missing sequences provider
// takes the same branch as an unfinished paragon tutorial: the event quests are left as they were
// loaded.
void PlayerInfo::Load050(VuLoadingContext& context) {
    LoadActiveVersion(context);
    if (context.loadResult != VuLoadingContext::LoadResult::Successful) return;
    auto* sequences = ProfileSeams::sequences().get();
    if (sequences && sequences->IsSequenceCompleted(context, "seq_paragon")) {
        VuLogger::Log("Serialization", "[PlayerInfo] The player has completed the paragon tutorial, turning on the event quests");
        GiveMissingContentLock("eventQuests");
    } else {
        VuLogger::Log("Serialization", "[PlayerInfo] The player has not completed the paragon tutorial");
    }
}

// Nothing is granted here. What the old save is worth is parked in pendingMigration, and
// RestoreMigrationDataWhenReady pays it out into the fresh profile.
void PlayerInfo::LoadAndClearBetaSave050(VuLoadingContext& context) {
    SaveMigrator migrator(context);
    const auto data = migrator.ConstructMigrationData_050();
    PendingMigration pending{{}, data.paragonsPreserved, data.inventoryItemsPreserved};
    // From here on a source is known by its name, which serves as the reason in the log and as the
    // key in the letter.
    for (const auto& [source, amount] : data.hardCurrencyEarned) pending.hardCurrencyEarned.emplace_back(HardCurrencySourceName(source), amount);
    pendingMigration = std::move(pending);
    RestoreIAPsFromReset(context, false);
    // The save system keeps the beta save aside before the clearing pass replaces it.
    context.loadResult = VuLoadingContext::LoadResult::ErrorOccuredClearSave;
    // The cast drops the fraction, so a total of 149.7 is shown as 149. The amounts in
    // pendingMigration are not cut by it.
    SpawnSaveProblemPopup("ui_save_cleared_popup", {{"title", "050_save_cleared_title"},
                                                    {"description", "050_save_cleared_description"},
                                                    {"diamondsComped", std::to_string(static_cast<long long>(data.TotalHardCurrency()))}});
}

void PlayerInfo::LoadAndClearBetaSave010(VuLoadingContext& context) {
    RestoreIAPsFromReset(context, true);
    context.loadResult = VuLoadingContext::LoadResult::ErrorOccuredClearSave;
    SpawnSaveProblemPopup("ui_save_cleared_popup", {{"title", "save_cleared_title"}, {"description", "save_cleared_description"}});
}

// Gives 0 when no source earned anything.
double PlayerInfo::PendingMigration::TotalHardCurrency() const {
    double total = 0;
    for (const auto& [source, amount] : hardCurrencyEarned) total += amount;
    return total;
}

// Runs when the clearing pass has loaded the fresh profile, so the grant lands in the profile
// that is saved next; the lock keeps a save from catching it half done.
void PlayerInfo::RestoreMigrationDataWhenReady() {
    if (!pendingMigration) return;
    // Moving the value out leaves the optional engaged, so the reset is what makes a second call
    // return at once instead of paying twice.
    const auto migration = std::move(*pendingMigration);
    pendingMigration.reset();
    const Hexling::Core::NamedLock lock("migrationCompLock");
    auto saveSystem = Hexling::Core::Serialization::VuSaveSystem::instance();
    // The lock is released by hand further down, so a return added in between would leave saving
    // locked. Without a save system the grant still goes ahead.
    if (saveSystem) saveSystem->saveLock().Lock(lock);
    for (const auto& [source, amount] : migration.hardCurrencyEarned) {
        VuLogger::LogFormat("Serialization", "[PlayerInfo] Compensated user with {0} hard currency because {1}", amount, source);
        SecureWallet->ImposeAddPositiveCurrency(CurrencyType::Hard, amount);
    }
    // A preserved paragon starts over at level 1 wearing skin 0. The preserved skin becomes owned
    // but is not put on: with skin 2 preserved, the player owns 2 and wears 0. The search keeps a
    // skin from being listed twice.
    for (const auto& [paragon, skin] : migration.paragonsPreserved) {
        paragonsOwned[paragon] = 1;
        paragonsEquippedSkins[paragon] = 0;
        VuLogger::LogFormat("Serialization", "[PlayerInfo] Awarding paragon \"{0}\" skin (index {1})", paragon, skin);
        auto& skins = paragonsOwnedSkins[paragon];
        if (std::find(skins.begin(), skins.end(), skin) == skins.end()) skins.push_back(skin);
    }
    for (const auto& item : migration.itemsPreserved) {
        // Items the catalogue does not know are skipped, and without a catalogue no item is
        // awarded.
        if (!ProfileSeams::itemCatalogue().get() || !ProfileSeams::itemCatalogue().get()->FindItem(item.id)) continue;
        VuLogger::LogFormat("Serialization", "[PlayerInfo] Awarding {0}x \"{1}\" inventory items", item.amount, item.id);
        AddInventoryItem(item.id, item.amount, "Reset Compensation");
    }
    // Takes the local copy because pendingMigration is already empty. It runs before the unlock so
    // that no save falls between the grant and its letter.
    CreateLetterForMigration(migration);
    if (saveSystem) saveSystem->saveLock().Unlock(lock);
    // Sent after the unlock, so listeners find the whole grant in place and saving free again.
    VuEvents::DispatchEvent(EVENT_MIGRATED_USER_0_5_0_WIPE);
}

void PlayerInfo::CreateLetterForMigration(const PendingMigration& migration) {
    std::map<std::string, double> numbers;
    numbers["paragonsOwned"] = static_cast<double>(migration.paragonsPreserved.size());
    // Adds up amounts rather than entries: 3 of one item and 5 of another give 8.
    double items = 0;
    for (const auto& item : migration.itemsPreserved) items += item.amount;
    numbers["inventoryItems"] = items;
    // Source names share this map with "paragonsOwned" and "inventoryItems", so a new source must
    // not use either name.
    for (const auto& [source, amount] : migration.hardCurrencyEarned) numbers[source] = amount;
    SendLetter("050_reset_message_title", "050_reset_message_body", numbers);
}

// Uses the same two text keys as the popup of LoadAndClearBetaSave010, and carries no numbers.
void PlayerInfo::CreateSaveClearedLetter() { SendLetter("save_cleared_title", "save_cleared_description", {}); }

}  // namespace Zeph
