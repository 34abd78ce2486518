#pragma once
// PlayFabMigrator: moves a player of game version 0.5.0 or older to the backend account the
// current version uses. At its load it reads the local save file directly (not through the
// save system); when that save was written by 0.5.0 or older it makes the backend forget its
// last login and starts the transfer task: once the cloud manager has loaded it asks the
// backend's "Transfer" to move the old account's data, and once the profile has loaded it
// records the old id in the new account's private data ("playFabID_0.5.0", also after a
// refused transfer, so support can see where the player came from) and announces
// "PlayFabIDChanged". A transfer the backend refused announces nothing; without a backend
// client (nothing can be transferred or recorded) or without a known earlier account the change
// is still announced. No account id is logged. The beta save itself is cleared and compensated
// by the profile. Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "core/base/Version.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"
#include "engine/frame/Routine.h"
#include "persistence/save/VuLoadingContext.h"
#include "persistence/save/VuSaveDatabase.h"

namespace Zeph {

class PlayFabMigrator : public Hexling::Core::VuNonBehaviourSingletonModule<PlayFabMigrator> {
public:
    enum class TransferDataCode : int {
        Succeeded = 2, Succeeded_Stats_Only = 1, Failed_BadRequest = 0, Failed_ReadingStats = -1,
        Failed_WritingStats = -2, Failed_ReadingData = -3, Failed_WritingData = -4, Failed_PlayFabError = -5,
    };
    static constexpr const char* TRANSFER_FUNCTION = "Transfer";
    static constexpr const char* OLD_ID_KEY = "playFabID_0.5.0";
    static constexpr const char* EVENT_PLAYFAB_ID_CHANGED = "PlayFabIDChanged";
    static constexpr const char* LAST_MIGRATED_VERSION = "0.5.0";

    std::shared_ptr<Hexling::Core::Serialization::VuLoadingContext> loadingContextToMigrate;
    std::optional<std::string> playFabIDToMigrate;   // not set by the migration

    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;   // one step; always succeeds
    // True when the save was written by game version 0.5.0 or older; a save without its game
    // version counts as version 0.
    static bool CheckMigrationNeeded(const Hexling::Core::Serialization::VuSaveDatabasePtr& data,
                                     std::shared_ptr<Hexling::Core::Serialization::VuLoadingContext>& loadingContext,
                                     Hexling::Core::Version& savedWithVersion);
    void MarkSaveForMigration(std::shared_ptr<Hexling::Core::Serialization::VuLoadingContext> loadingContext,
                              Hexling::Core::Version savedWithVersion);
    Engine::Routine SendEventsWhenReady(std::string oldPlayFabID);
    Engine::Routine MigratePlayFabDataAsync(std::string oldPlayFabID);
    // Reads the function's answer; false unless the code is one of the two successes.
    static bool OnMigratedPlayFabData(const nlohmann::json* functionResult, bool callFailed);
    static std::string CodeName(int code);

    ~PlayFabMigrator() override;

private:
    bool m_transferSucceeded = false;
    Engine::RoutineHandle m_task;
};

}  // namespace Zeph
