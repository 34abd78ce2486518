#pragma once
// VuDiskSaveDestination: the local save file.
//
// Writes the whole save database to "<persistent data>/vulmar-save.vlm"
// ("editor-vulmar-save.vlm" in the editor) as Base64(gzip(UTF-8(compact
// JSON))), encrypted to Base64(AES(...)) when an encryptor is installed. The
// file is replaced atomically (temporary file, flush, rename), so a process
// killed mid-write leaves the old save or the new one. Two seconds of real
// time after each write a check reads the file back and compares MD5 hashes;
// each failed check dispatches "saveValidationFailed" and writes again, up to
// maximumResaveAttempts rewrites, then reports "criticalErrorOccured". A file
// that cannot be read is kept aside (copied beside it) before anything can
// overwrite it, and so is the file the save system falls back from.
//
// Also the developer tools' snapshot store (IDebugSaveUtility). Snapshot ids
// that could name a file outside the snapshot folder are refused.
// Main thread only; the check runs as a routine on the loader's scene object
// (or on the routine host installed for tests).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/frame/Routine.h"
#include "persistence/save/ISaveDestination.h"
#include "persistence/save/VuFileOperations.h"
#include "persistence/save/VuSaveSnapshot.h"

namespace Hexling::Unity::Serialization {

using Hexling::Core::Serialization::IDebugSaveUtility;
using Hexling::Core::Serialization::IFailedSaveKeeper;
using Hexling::Core::Serialization::ISaveDestination;
using Hexling::Core::Serialization::SaveContainerType;
using Hexling::Core::Serialization::VuSaveContainer;
using Hexling::Core::Serialization::VuSaveDatabase;
using Hexling::Core::Serialization::VuSaveDatabasePtr;
using Hexling::Core::Serialization::VuSaveSnapshotExport;
using Hexling::Core::Serialization::VuSaveSnapshotInfo;

// The form a save file was read in.
enum class SaveFileForm { Plain, Encrypted };

class VuDiskSaveDestination : public ISaveDestination, public IDebugSaveUtility, public IFailedSaveKeeper {
public:
    static constexpr const char* SAVE_VALIDATION_FAILED = "saveValidationFailed";
    static constexpr const char* EVENT_KEY_EXPECTED_HASH = "expectedHash";
    static constexpr const char* EVENT_KEY_ACTUAL_HASH = "actualHash";
    static constexpr const char* EVENT_KEY_ATTEMPT_NUMBER = "attemptNumber";
    static constexpr const char* EVENT_KEY_MAXIMUM_ATTEMPTS = "maximumAttempts";
    static constexpr const char* SAVE_FILE_NAME = "vulmar-save.vlm";
    static constexpr const char* EDITOR_PREFIX = "editor-";
    static constexpr std::size_t kMaximumFileBytes = 64u * 1024u * 1024u;    // a save file larger than this is refused
    static constexpr std::size_t kMaximumJsonBytes = 256u * 1024u * 1024u;   // the unpacked JSON of a save

    // Starts a routine where it is resumed once per frame; an empty handle when it cannot run.
    using RoutineStarter = std::function<Engine::RoutineHandle(Engine::Routine)>;
    // The default runs the check on the module loader's scene object; tests install their own host.
    static RoutineStarter& routineStarter();

    VuDiskSaveDestination();
    ~VuDiskSaveDestination() override;

    bool validateSave = true;                 // whether each write is checked
    std::int32_t maximumResaveAttempts = 3;   // rewrites allowed before giving up
    std::int32_t resaveAttemptNumber = 0;     // failed checks since the last successful one
    Engine::RoutineHandle validationCoroutine; // the check pending from the last write
    Hexling::Core::Serialization::VuFileOperations fileOperations;  // how the file is replaced

    // ---- ISaveDestination ----
    SaveContainerType saveContainerType() const override { return SaveContainerType::Raw; }
    void Save(const VuSaveContainer& container) override;
    std::optional<VuSaveContainer> Load() override;
    void ClearSaveData() override;

    // ---- IFailedSaveKeeper ----
    std::optional<std::filesystem::path> KeepFailedSaveAside(std::string_view reason) override;
    bool lastLoadFailed() const override { return m_lastLoadFailed; }

    // ---- IDebugSaveUtility ----
    std::vector<std::shared_ptr<VuSaveSnapshotInfo>> GetSaveSnapshots() override;
    void SaveSnapshot(const std::shared_ptr<VuSaveSnapshotInfo>& snapshotInfo) override;
    void LoadSnapshot(const std::string& snapshotID) override;
    void DeleteSnapshot(const std::shared_ptr<VuSaveSnapshotInfo>& snapshot) override;
    std::optional<VuSaveSnapshotExport> GetRawSnapshotData(const std::shared_ptr<VuSaveSnapshotInfo>& snapshot) override;
    void AddRawSnapshotData(const std::optional<VuSaveSnapshotExport>& snapshotExport) override;

    // ---- paths and the file form ----
    static std::string GetSavePath();
    static std::string snapshotDirectory();        // ends in "/"
    static std::string snapshotDatabasePath();
    static std::string SnapshotFilePath(const std::string& snapshotID);
    static bool IsSafeSnapshotId(std::string_view snapshotID);   // names a file inside the snapshot folder
    static std::string EncodeSave(const VuSaveDatabase& database);          // the file's text; throws on failure
    // The database; throws on failure. With a decryptor installed, a file that is not valid
    // ciphertext but a whole plain save (written before the key was added) reads as plain.
    static VuSaveDatabasePtr DecodeSave(std::string_view text, SaveFileForm* form = nullptr);
    static VuSaveDatabasePtr DecodePlainSave(std::string_view text);        // Base64(gzip(JSON)) only; throws on failure
    static void ForgetSnapshotList();              // drops the shared list so the next use reads snapshot.db again

private:
    Engine::Routine ValidateSaveCoroutine(VuSaveDatabasePtr data, std::optional<std::string> expectedSaveSource,
                                          std::uint64_t generation);
    void FinishValidation(bool passed, const VuSaveDatabasePtr& data, const std::optional<std::vector<std::uint8_t>>& expected,
                          const std::optional<std::vector<std::uint8_t>>& actual);
    void WriteFile(const std::string& path, std::string_view bytes) const;
    static std::vector<std::shared_ptr<VuSaveSnapshotInfo>>& Snapshots();
    static std::optional<std::vector<std::shared_ptr<VuSaveSnapshotInfo>>>& SnapshotSlot();
    void WriteSnapshotDatabase();

    std::uint64_t m_validationGeneration = 0;           // a newer write makes a waiting check end without result
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    bool m_lastLoadFailed = false;
};

} // namespace Hexling::Unity::Serialization
