/*
 * Decides at start-up whether the local save is old enough to migrate, then leaves the network
 * work to a background routine so that the module's own load does not wait for it. The old account
 * id is read once, before the last login is forgotten, and travels by value through the routines.
 * The transfer's outcome comes back through m_transferSucceeded: the answer callback writes it and
 * SendEventsWhenReady reads it once the nested routine has ended. That result decides whether the
 * account change is announced.
 */
#include "profile/PlayFabMigrator.h"

#include <algorithm>

#include "backend/client/VuPlayFabClient.h"
#include "backend/login/VuPlayFabCloudManager.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/loader/HexlingLoader.h"
#include "core/reflection/TypeRegistry.h"
#include "engine/frame/Runtime.h"
#include "persistence/save/VuDiskSaveDestination.h"
#include "profile/PlayerInfo.h"

ZEPH_REGISTER_TYPE(Zeph::PlayFabMigrator, "Zeph.PlayFabMigrator",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});

namespace Zeph {

using Hexling::Core::VuLogger;
using Hexling::Core::Serialization::VuLoadingContext;
using Hexling::Unity::VuPlayFabClient;
using Hexling::Unity::PlayFab::VuPlayFabCloudManager;

namespace {

constexpr const char* kCategory = "PlayFab";

// A null module or loader counts as not loaded, so the waits below simply go on until the instance
// exists.
bool IsModuleLoaded(const Hexling::Core::ILoadableModule* module) {
    const auto* loader = Hexling::Unity::HexlingLoader::Get();
    return module && loader && loader->IsLoaded(module);
}

}  // namespace

PlayFabMigrator::~PlayFabMigrator() {
    // The task uses this object's members between its waits, so it must not run on after the
    // object is gone.
    if (auto* runtime = Engine::Runtime::Current()) runtime->StopRoutine(m_task);
}

// Gives the code's name for the log. A number outside the enum falls through the switch and is
// printed as it is: -4 gives "Failed_WritingData", 7 gives "7".
std::string PlayFabMigrator::CodeName(int code) {
    switch (static_cast<TransferDataCode>(code)) {
        case TransferDataCode::Succeeded: return "Succeeded";
        case TransferDataCode::Succeeded_Stats_Only: return "Succeeded_Stats_Only";
        case TransferDataCode::Failed_BadRequest: return "Failed_BadRequest";
        case TransferDataCode::Failed_ReadingStats: return "Failed_ReadingStats";
        case TransferDataCode::Failed_WritingStats: return "Failed_WritingStats";
        case TransferDataCode::Failed_ReadingData: return "Failed_ReadingData";
        case TransferDataCode::Failed_WritingData: return "Failed_WritingData";
        case TransferDataCode::Failed_PlayFabError: return "Failed_PlayFabError";
    }
    return std::to_string(code);
}

Engine::Routine PlayFabMigrator::LoadModule(Hexling::Core::LoadModuleContext& context) {
    try {
        // Loading or checking the save may throw. The exception is logged and the player goes on
        // without migration, because the module reports success either way.
        Hexling::Unity::Serialization::VuDiskSaveDestination disk;
        const auto saved = disk.Load();
        std::shared_ptr<VuLoadingContext> loadingContext;
        Hexling::Core::Version version;
        if (CheckMigrationNeeded(saved ? saved->database : nullptr, loadingContext, version)) MarkSaveForMigration(loadingContext, version);
    } catch (const std::exception& failure) {
        VuLogger::LogException(failure);
    }
    context.isSuccessful = true;
    co_return;
}

bool PlayFabMigrator::CheckMigrationNeeded(const Hexling::Core::Serialization::VuSaveDatabasePtr& data,
                                           std::shared_ptr<VuLoadingContext>& loadingContext, Hexling::Core::Version& savedWithVersion) {
    // Without a save there is nothing to migrate, and both output parameters keep the caller's
    // values.
    if (!data) return false;
    loadingContext = std::make_shared<VuLoadingContext>(data);
    // Saves have carried their game version since before 0.5.0; one without it counts as version 0.
    savedWithVersion = Hexling::Core::Version(loadingContext->gameVersion().value_or(std::string()));
    // The limit is inclusive: a save from 0.5.0 itself still migrates.
    return savedWithVersion.AsUInt() <= Hexling::Core::Version(LAST_MIGRATED_VERSION).AsUInt();
}

void PlayFabMigrator::MarkSaveForMigration(std::shared_ptr<VuLoadingContext> loadingContext, Hexling::Core::Version savedWithVersion) {
    // Must be read before ForgetLastLogin below, which drops the login this id belongs to.
    std::string oldID = VuPlayFabCloudManager::lastUsedPlayFabID();
    // Strips every asterisk from the id. If nothing else remains, the id is empty and later counts
    // as no known earlier account.
    std::erase(oldID, '*');
    loadingContextToMigrate = std::move(loadingContext);
    if (auto manager = VuPlayFabCloudManager::GetAsIs()) manager->ForgetLastLogin();
    // The handle is kept for the destructor. Without a runtime the save is still marked, but no
    // transfer starts.
    if (auto* runtime = Engine::Runtime::Current()) m_task = runtime->StartRoutine(SendEventsWhenReady(oldID), "PlayFabMigrator.SendEventsWhenReady");
    VuLogger::Log(kCategory, "[PlayFabMigrator] The save is for version \"" + savedWithVersion.AsString() + "\" and requires migration");
}

// The id is taken by value because the routine outlives the call that started it, and a reference
// would dangle after the first wait.
Engine::Routine PlayFabMigrator::SendEventsWhenReady(std::string oldPlayFabID) {
    // The manager is looked up again at each check, so one created later is still found.
    auto managerLoaded = Engine::WaitUntil([] { return IsModuleLoaded(VuPlayFabCloudManager::GetAsIs().get()); });
    co_yield managerLoaded;
    m_transferSucceeded = false;
    // Kept apart from m_transferSucceeded, which is also false when no transfer was tried. Only an
    // attempt that failed may hold back the announcement.
    bool transferRefused = false;
    if (oldPlayFabID.empty()) {
        VuLogger::LogWarning(kCategory, "[PlayFabMigrator] Can not migrate old PlayFab data because no earlier account is known on this device");
    } else if (VuPlayFabClient::last()) {
        VuLogger::Log(kCategory, "[PlayFabMigrator] Attempting to migrate old PlayFab data");
        auto transfer = MigratePlayFabDataAsync(oldPlayFabID);
        co_yield std::move(transfer);
        // Valid only after the yield above, when the nested routine has ended and its callback has
        // had its chance to set the flag.
        transferRefused = !m_transferSucceeded;
    } else {
        VuLogger::LogWarning(kCategory, "[PlayFabMigrator] Can not migrate old PlayFab data because they're not logged in");
    }
    auto profileLoaded = Engine::WaitUntil([] { return IsModuleLoaded(PlayerInfo::GetAsIs().get()); });
    co_yield profileLoaded;
    // Where the player came from is recorded in the new account whatever the transfer did:
    // support needs it most when the transfer failed.
    if (const auto client = VuPlayFabClient::last(); client && !oldPlayFabID.empty()) {
        // The empty callback means that a failed upload changes nothing here: the announcement
        // below does not depend on it.
        auto record = client->UploadUserDataAsync([](const auto&, const auto&) {}, VuPlayFabClient::StringTable{{OLD_ID_KEY, oldPlayFabID}},
                                                  VuPlayFabClient::UserDataPermission::Private);
        co_yield std::move(record);
    }
    // A transfer the backend refused leaves the old account the player's data: nothing may tell
    // the game that the account changed. Without a backend client, or without a known earlier
    // account, nothing was refused, and the change is announced.
    if (transferRefused) co_return;
    const auto manager = VuPlayFabCloudManager::GetAsIs();
    // Either id can be empty: the old one when no earlier account is known, the new one when there
    // is no cloud manager.
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters(EVENT_PLAYFAB_ID_CHANGED, std::string("oldPlayFabID"), oldPlayFabID,
                                                              std::string("newPlayFabID"), manager ? manager->playFabID() : std::string(),
                                                              std::string("reason"), std::string("playFabTitleChanged"));
}

Engine::Routine PlayFabMigrator::MigratePlayFabDataAsync(std::string oldPlayFabID) {
    const auto client = VuPlayFabClient::last();
    // Leaves m_transferSucceeded false, which the caller treats like a refusal.
    if (!client) co_return;
    auto call = client->ExecuteCloudScriptAsync(TRANSFER_FUNCTION, nlohmann::json{{"FromID", oldPlayFabID}}, true,
                                                [this](const VuPlayFabClient::Maybe<VuPlayFabClient::ExecuteCloudScriptResult>& result,
                                                       const VuPlayFabClient::Error& error) {
                                                    // Three failures count as one: an error from the
                                                    // call, no result at all, or an error reported by
                                                    // the cloud function itself.
                                                    const bool failedCall = error.has_value() || !result || result->Error.has_value();
                                                    m_transferSucceeded = OnMigratedPlayFabData(result ? &result->FunctionResult : nullptr, failedCall);
                                                });
    co_yield std::move(call);
}

bool PlayFabMigrator::OnMigratedPlayFabData(const nlohmann::json* functionResult, bool callFailed) {
    if (callFailed || !functionResult) {
        VuLogger::LogError(kCategory, "[PlayFabMigrator] The migration call failed");
        return false;
    }
    // An answer that is not an object takes the end iterator, so the one check below covers both a
    // wrong shape and a missing "Code".
    const auto found = functionResult->is_object() ? functionResult->find("Code") : functionResult->end();
    // Only a JSON integer is accepted; "2" as text or 2.0 is refused, so get<int> below does not
    // meet another type.
    if (found == functionResult->end() || !found->is_number_integer()) {
        VuLogger::LogError(kCategory, "[PlayFabMigrator] The migration answer carries no code");
        return false;
    }
    const int code = found->get<int>();
    // 1 (stats only) and 2 (everything) are the successes. 0, the negative codes and unknown ones
    // such as 3 fail.
    if (code < 1 || code > 2) {
        VuLogger::LogErrorFormat(kCategory, "[PlayFabMigrator] Failed migration with code ({0})", CodeName(code));
        return false;
    }
    VuLogger::LogFormat(kCategory, "[PlayFabMigrator] Completed migration with code ({0})", CodeName(code));
    return true;
}

}  // namespace Zeph
