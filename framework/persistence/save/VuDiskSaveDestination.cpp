// VuDiskSaveDestination
//
//   paths and the file form (encode, decode)
//   writing and the read-back check
//   reading, clearing, keeping a failed file aside
//   snapshots
#include "persistence/save/VuDiskSaveDestination.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <system_error>

#include "core/text/VuTextTools.h"
#include "core/events/VuEvents.h"
#include "core/loader/HexlingLoader.h"
#include "core/reflection/TypeRegistry.h"
#include "engine/platform/Application.h"
#include "persistence/PersistenceLog.h"
#include "persistence/security/VuCryptography.h"
#include "persistence/serialization/VuJsonBridge.h"
#include "persistence/save/VuSaveSystem.h"

namespace Hexling::Unity::Serialization {

namespace Log = Hexling::Core::Serialization::Log;
using Hexling::Core::EventParam;
using Hexling::Core::VuEvents;
using Hexling::Core::VuTextTools;
using Hexling::Core::Security::VuCryptography;
using Hexling::Core::Serialization::VuSaveSystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Save and Load put this same prefix before the exception text, so the reason in the event shows
// that the disk destination raised it.
constexpr const char* kExceptionReason = "Exception in disk save destination: ";

// The event takes a flat list in which each name is followed by its value: errorKind, the kind,
// errorReason, the reason. A new parameter must be added as such a pair.
void DispatchCriticalError(std::string_view kind, std::string_view reason) {
    const std::vector<EventParam> arguments{EventParam("errorKind"), EventParam(std::string(kind)), EventParam("errorReason"),
                                            EventParam(std::string(reason))};
    VuEvents::DispatchEventWithNamedParameters(VuSaveSystem::EVENT_CRITICAL_ERROR, arguments);
}

// Pairs of upper-case hexadecimal digits joined by "-".
std::string HashText(const std::optional<Bytes>& hash) {
    // A missing hash becomes an empty text, so a log line can be built without testing for it
    // first. The bytes 0x0A and 0xFF give "0A-FF".
    if (!hash) return {};
    std::string text;
    // Two digits and the terminating zero need three of the four bytes.
    char pair[4];
    for (std::size_t i = 0; i < hash->size(); ++i) {
        std::snprintf(pair, sizeof pair, "%02X", (*hash)[i]);
        if (i) text += '-';
        text += pair;
    }
    return text;
}

// Copies the fixed-size digest into a vector, the type in which the check compares hashes and
// hands them to the event.
Bytes Md5Of(std::string_view text) {
    const auto digest = VuTextTools::Md5(text);
    return Bytes(digest.begin(), digest.end());
}

std::string StripByteOrderMark(std::string text) {
    // The casts matter where char is signed: there the byte 0xEF reads as a negative number and
    // would never equal 0xEF. A text holding nothing but the mark comes back empty, which Load
    // treats as a damaged file.
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
        static_cast<unsigned char>(text[2]) == 0xBF) {
        text.erase(0, 3);
    }
    return text;
}

// Zero-padded fields from year down to second, without colons, so the result fits in a file name
// and sorts by time. It resolves whole seconds only; KeepFailedSaveAside numbers the names that
// collide.
std::string UtcStamp() {
    const auto now = Hexling::Core::DateTime::UtcNow();
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", now.Year(), now.Month(), now.Day(), now.Hour(),
                  now.Minute(), now.Second());
    return text;
}

} // namespace

// ---- paths and the file form ----

VuDiskSaveDestination::RoutineStarter& VuDiskSaveDestination::routineStarter() {
    // The starter is returned by reference, so assigning to it replaces the host for every
    // instance. The default gives an empty handle when no loader exists, and the routine is then
    // dropped without running.
    static RoutineStarter starter = [](Engine::Routine routine) -> Engine::RoutineHandle {
        auto* loader = Hexling::Unity::HexlingLoader::GetAsIs();
        if (!loader) return {};
        return loader->StartCoroutine(std::move(routine));
    };
    return starter;
}

VuDiskSaveDestination::VuDiskSaveDestination() = default;
VuDiskSaveDestination::~VuDiskSaveDestination() = default;

std::string VuDiskSaveDestination::GetSavePath() {
    std::string path = Engine::Application::persistentDataPath().string();
    path += "/";
    if (Engine::Application::isEditor()) path += EDITOR_PREFIX;
    path += SAVE_FILE_NAME;
    return path;
}

std::string VuDiskSaveDestination::snapshotDirectory() {
    return Engine::Application::persistentDataPath().string() + "/SaveSnapshots/";
}

std::string VuDiskSaveDestination::snapshotDatabasePath() {
    return Engine::Application::persistentDataPath().string() + "/snapshot.db";
}

// Puts the id into the path unchecked. The methods here test it with IsSafeSnapshotId or
// RefuseUnsafeId before they call this, and a new caller has to do the same.
std::string VuDiskSaveDestination::SnapshotFilePath(const std::string& snapshotID) {
    return snapshotDirectory() + "/" + snapshotID + ".snap";
}

bool VuDiskSaveDestination::IsSafeSnapshotId(std::string_view id) {
    // Accepts 1 to 200 bytes. The two dot names stand for folders and not for files.
    if (id.empty() || id.size() > 200 || id == "." || id == "..") return false;
    for (const char c : id) {
        // Both separators are refused on every platform, so "a/b" and "a\b" fail alike. The cast
        // keeps bytes from 0x80 up, as in UTF-8 letters, from turning negative and being taken for
        // control characters.
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    }
    return true;
}

// Compression comes before encryption because ciphertext hardly compresses. DecodeSave undoes the
// steps in the opposite order, so a change to either method needs its counterpart in the other.
std::string VuDiskSaveDestination::EncodeSave(const VuSaveDatabase& database) {
    const std::string json = Hexling::Core::Serialization::VuJsonBridge::WriteJson(database.Entries(), false);
    std::string text = VuTextTools::Zip(json);
    if (const auto encryptor = VuCryptography::encryptor()) text = encryptor->Encrypt(text);
    return text;
}

VuSaveDatabasePtr VuDiskSaveDestination::DecodePlainSave(std::string_view text) {
    // The limit applies to the unpacked size, since a small compressed file can expand to far more
    // than its own length.
    const std::string json = VuTextTools::Unzip(text, kMaximumJsonBytes);
    return std::make_shared<VuSaveDatabase>(Hexling::Core::Serialization::VuJsonBridge::ReadJson(json));
}

// With a decryptor installed, the encrypted form is tried first and the plain form second. The
// caller's form is written only when a pointer was given, and it stays Plain unless the encrypted
// path succeeds completely.
VuSaveDatabasePtr VuDiskSaveDestination::DecodeSave(std::string_view fileText, SaveFileForm* form) {
    if (form) *form = SaveFileForm::Plain;
    const auto decryptor = VuCryptography::decryptor();
    if (!decryptor) return DecodePlainSave(fileText);
    std::exception_ptr encryptedFailure;
    try {
        // Decrypting is not enough to count as success: the result must also unzip and parse. A
        // failure in any of the three steps leads to the plain attempt.
        auto database = DecodePlainSave(decryptor->Decrypt(fileText));
        if (form) *form = SaveFileForm::Encrypted;
        return database;
    } catch (const std::exception&) {
        // Kept in a variable because the second attempt has a handler of its own, where a bare
        // throw would pass on the plain-form error instead of this one.
        encryptedFailure = std::current_exception();
    }
    // A release that adds the key still finds the save written before it in plain form.
    // Only a complete plain save counts; anything else fails as undecryptable.
    try {
        return DecodePlainSave(fileText);
    } catch (const std::exception&) {
        std::rethrow_exception(encryptedFailure);
    }
}

// ---- writing and the read-back check ----

void VuDiskSaveDestination::WriteFile(const std::string& path, std::string_view bytes) const {
    std::error_code ignored;
    // Creates the folder on demand, so the first snapshot can be written before the snapshot
    // folder exists.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    fileOperations.WriteAtomically(path, bytes);
}

void VuDiskSaveDestination::Save(const VuSaveContainer& container) {
    const VuSaveDatabasePtr data = container.database;
    // Stays empty when encoding fails, but holds the text when only the write fails. The check
    // tells the two cases apart by this.
    std::optional<std::string> text;
    try {
        if (!data) throw std::invalid_argument("No save database was given");
        // The check compares the file with this text and not with the database, which may have
        // changed by then. Later game progress therefore does not make a good write look bad.
        text = EncodeSave(*data);
        WriteFile(GetSavePath(), *text);
    } catch (const std::exception& failure) {
        Log::Exception(failure);
        DispatchCriticalError(VuSaveSystem::NOTEWORTHY_ERROR_SAVE_FAILED_TO_SAVE, std::string(kExceptionReason) + failure.what());
    }

    // A failed write does not return early: the check is started all the same, finds the mismatch
    // and drives the rewrite.
    if (!validateSave || !Engine::Application::isPlaying() || !routineStarter()) return;
    const std::uint64_t generation = ++m_validationGeneration;  // ends a check still waiting for an earlier write
    validationCoroutine = routineStarter()(ValidateSaveCoroutine(data, text, generation));
}

// The arguments are taken by value because the routine goes on after the call that started it has
// returned. References would dangle across the wait.
Engine::Routine VuDiskSaveDestination::ValidateSaveCoroutine(VuSaveDatabasePtr data, std::optional<std::string> expectedSaveSource,
                                                             std::uint64_t generation) {
    // Lets the routine notice that the destination was destroyed while it waited.
    const std::weak_ptr<int> alive = m_alive;
    std::optional<Bytes> expected;
    // Without an encoded text there is nothing to compare, so the routine skips the wait and the
    // read and goes straight to a failed result.
    if (expectedSaveSource) {
        expected = Md5Of(*expectedSaveSource);
        co_yield Engine::WaitForSecondsRealtime(2.0f);
        // The lifetime test has to come first, because reading m_validationGeneration already
        // touches the object. A newer Save has raised the counter and started its own check, so
        // this one ends without counting as passed or failed.
        if (alive.expired() || generation != m_validationGeneration) co_return;
    }

    std::optional<std::string> readBack;
    std::optional<Bytes> actual;
    if (expected) {
        try {
            // Reads the file from disk again under the same size limit as Load. An exception
            // leaves readBack or actual empty, and the tests below turn that into a failed check.
            readBack = Hexling::Core::Serialization::VuFileOperations::ReadAll(GetSavePath(), kMaximumFileBytes);
            if (readBack) actual = Md5Of(*readBack);
        } catch (const std::exception& failure) {
            Log::Exception(failure);
        }
    }

    bool passed = false;
    // The order of these tests keeps the dereferences valid: actual is set only after a successful
    // read, which happens only when expected is set.
    if (!readBack) {
        Log::Error("[VuDiskSaveDestination] ValidatateSaveCoroutine: Was unable to load saved data for validation");
    } else if (!actual) {
        Log::Error("[VuDiskSaveDestination] ValidatateSaveCoroutine: Unable to compute hash of local save");
    } else if (actual->size() != expected->size()) {
        Log::Error("[VuDiskSaveDestination] ValidatateSaveCoroutine: The actual hashes length (" + std::to_string(actual->size()) +
                   ") does not match the expected hashes length (" + std::to_string(expected->size()) + ")");
    } else if (*actual != *expected) {
        Log::Error("[VuDiskSaveDestination] ValidatateSaveCoroutine: The actual hash did not match the expected hash.\nActual: " +
                   HashText(actual) + "\nExpected: " + HashText(expected));
    } else {
        passed = true;
    }
    FinishValidation(passed, data, expected, actual);
}

void VuDiskSaveDestination::FinishValidation(bool passed, const VuSaveDatabasePtr& data, const std::optional<Bytes>& expected,
                                             const std::optional<Bytes>& actual) {
    // Only a passed check sets the attempt counter back to 0; a new Save does not.
    if (passed) {
        resaveAttemptNumber = 0;
        Log::Info("[VuDiskSaveDestination] Successfully validated local save");
        return;
    }
    // The counter is sent before it is raised, so the first failure reports attempt 0 of 3 with
    // the default limit.
    const std::vector<EventParam> arguments{
        EventParam(EVENT_KEY_EXPECTED_HASH), EventParam(expected),
        EventParam(EVENT_KEY_ACTUAL_HASH), EventParam(actual),
        EventParam(EVENT_KEY_ATTEMPT_NUMBER), EventParam(resaveAttemptNumber),
        EventParam(EVENT_KEY_MAXIMUM_ATTEMPTS), EventParam(maximumResaveAttempts)};
    VuEvents::DispatchEventWithNamedParameters(SAVE_VALIDATION_FAILED, arguments);
    ++resaveAttemptNumber;
    // With a limit of 3, the first three failures raise the counter to 1, 2 and 3 and each writes
    // again. The fourth raises it to 4 and gives up, which makes four writes in all.
    if (maximumResaveAttempts < resaveAttemptNumber) {
        Log::Error("[VuDiskSaveDestination] ValidatateSaveCoroutine: Maximum resave attempt reached. Giving up");
        DispatchCriticalError(VuSaveSystem::ERROR_REASON_SAVE_FAILED_VALIDATION, VuSaveSystem::ERROR_REASON_UNKNOWN);
        return;
    }
    // Encodes the database afresh, so the rewrite holds its present state. This Save starts the
    // next check, which closes the retry loop.
    Save(VuSaveContainer{data, nullptr});
}

// ---- reading, clearing, keeping a failed file aside ----

std::optional<VuSaveContainer> VuDiskSaveDestination::Load() {
    // Cleared on each call, so that an empty result with the flag unset means no save was found,
    // and with the flag set means a save was there but could not be read.
    m_lastLoadFailed = false;
    const std::string path = GetSavePath();
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return std::nullopt;
    try {
        const auto content = Hexling::Core::Serialization::VuFileOperations::ReadAll(path, kMaximumFileBytes);
        if (!content) return std::nullopt;   // gone since it was found
        const std::string text = StripByteOrderMark(*content);
        if (text.empty()) {
            // Saves are written whole, so an empty file is a damaged one (a write cut short
            // by a crash or a full disk): kept aside like any other.
            Log::Warning("[VuDiskSaveDestination] No save to load");
            // Thrown into the handler below, so that an empty file gets the same event, flag and
            // copy as one that fails to decode.
            throw std::runtime_error("The save file is empty");
        }
        SaveFileForm form = SaveFileForm::Plain;
        auto database = DecodeSave(text, &form);
        // Reading changes nothing on disk. The file takes the encrypted form when Save next
        // replaces it.
        if (form == SaveFileForm::Plain && VuCryptography::encryptor()) {
            Log::Warning("[VuDiskSaveDestination] The save was written without encryption; it is loaded as it is and "
                         "written encrypted at the next save");
        }
        return VuSaveContainer{std::move(database), nullptr};
    } catch (const std::exception& failure) {
        Log::Exception(failure);
        Log::Error("[VuDiskSaveDestination] Unable to deserialize save");
        DispatchCriticalError(VuSaveSystem::NOTEWORTHY_ERROR_SAVE_FAILED_TO_LOAD, std::string(kExceptionReason) + failure.what());
        // Set before the copy is attempted, so the failure is on record even when keeping the file
        // aside fails too.
        m_lastLoadFailed = true;
        // The file stays where it is, and a copy is kept aside: the next save
        // replaces the file, and the player's data must survive that.
        try {
            if (const auto copy = KeepFailedSaveAside("unreadable")) {
                Log::Warning("[VuDiskSaveDestination] The unreadable save was kept aside as \"" + copy->string() + "\"");
            }
        } catch (const std::exception& keepFailure) {
            // Load must not throw, so a failed copy is only logged and the caller still gets an
            // empty result.
            Log::Exception(keepFailure);
        }
        return std::nullopt;
    }
}

void VuDiskSaveDestination::ClearSaveData() {
    std::error_code error;
    std::filesystem::remove(GetSavePath(), error);
    // A write cut short can leave its temporary file behind, so that goes too. Both removals use
    // the error-code form, which does not throw when a file is missing. Snapshots and copies kept
    // aside stay.
    std::filesystem::remove(Hexling::Core::Serialization::VuFileOperations::TemporaryPathFor(GetSavePath()), error);
}

std::optional<std::filesystem::path> VuDiskSaveDestination::KeepFailedSaveAside(std::string_view reason) {
    const std::filesystem::path source = GetSavePath();
    std::error_code error;
    if (!std::filesystem::exists(source, error)) return std::nullopt;
    const std::string stem = source.string() + "." + std::string(reason) + "-" + UtcStamp();
    std::filesystem::path target = stem;
    // Two copies with the same reason in the same second would share a name. The second gets "-2"
    // at its end, the third "-3".
    for (int n = 2; std::filesystem::exists(target, error); ++n) target = stem + "-" + std::to_string(n);
    std::error_code copyError;
    // With the option none, copying onto an existing file is an error, so an earlier copy is not
    // overwritten.
    if (!std::filesystem::copy_file(source, target, std::filesystem::copy_options::none, copyError)) {
        // A file that cannot even be read is moved aside instead: the next save would replace it.
        std::filesystem::rename(source, target);  // throws on failure
    }
    return target;
}

// ---- snapshots ----

std::optional<std::vector<std::shared_ptr<VuSaveSnapshotInfo>>>& VuDiskSaveDestination::SnapshotSlot() {
    // The optional separates a list not read yet from one that was read and is empty.
    static std::optional<std::vector<std::shared_ptr<VuSaveSnapshotInfo>>> snapshots;
    return snapshots;
}

// One list shared by every instance, read from "snapshot.db" on first use.
std::vector<std::shared_ptr<VuSaveSnapshotInfo>>& VuDiskSaveDestination::Snapshots() {
    auto& snapshots = SnapshotSlot();
    if (snapshots) return *snapshots;
    // The list is created before the read, so after a failed read it stays empty and is not read
    // again until ForgetSnapshotList drops it.
    snapshots.emplace();
    try {
        const auto text = Hexling::Core::Serialization::VuFileOperations::ReadAll(snapshotDatabasePath(), kMaximumFileBytes);
        if (text && !text->empty()) {
            auto read = Hexling::Core::Serialization::VuJsonBridge::Deserialize<std::vector<std::shared_ptr<VuSaveSnapshotInfo>>>(*text);
            for (auto& info : read) {
                // Null entries and refused ids are left out here. The other methods rely on this
                // when they call id() on each entry without a null test.
                if (info && IsSafeSnapshotId(info->id())) snapshots->push_back(std::move(info));
            }
        }
    } catch (const std::exception& failure) {
        Log::Exception(failure);
        snapshots->clear();
    }
    return *snapshots;
}

void VuDiskSaveDestination::ForgetSnapshotList() { SnapshotSlot().reset(); }

void VuDiskSaveDestination::WriteSnapshotDatabase() {
    try {
        // Writes the whole list each time. A failure is only logged, and the list in memory then
        // stays ahead of the file until a later write succeeds.
        WriteFile(snapshotDatabasePath(), Hexling::Core::Serialization::VuJsonBridge::Serialize(Snapshots(), true));
    } catch (const std::exception& failure) {
        Log::Exception(failure);
    }
}

// The caller gets its own copy of the list, but the entries are shared: a change to an info object
// is seen here as well.
std::vector<std::shared_ptr<VuSaveSnapshotInfo>> VuDiskSaveDestination::GetSaveSnapshots() { return Snapshots(); }

namespace {
// Returns true when the id was refused, so callers can leave at once; the error is logged here and
// not by them.
bool RefuseUnsafeId(std::string_view id) {
    if (VuDiskSaveDestination::IsSafeSnapshotId(id)) return false;
    Log::Error("[IDebugSaveUtility] Refused the snapshot id `" + std::string(id) +
               "`: it does not name a file inside the snapshot folder");
    return true;
}
} // namespace

void VuDiskSaveDestination::SaveSnapshot(const std::shared_ptr<VuSaveSnapshotInfo>& info) {
    if (!info || RefuseUnsafeId(info->id())) return;
    auto& snapshots = Snapshots();
    bool known = false;
    for (const auto& existing : snapshots) known = known || existing->id() == info->id();
    if (!known) snapshots.push_back(info);

    if (const auto saveSystem = VuSaveSystem::instance()) {
        // The snapshot is taken by way of the save file: the current state is saved as usual and
        // the file is then read back. Taking a snapshot therefore replaces the player's save too.
        if (const auto context = saveSystem->CollectAndPopulateSavingContext()) Save(VuSaveContainer{context->database(), nullptr});
    }
    try {
        const auto text = Hexling::Core::Serialization::VuFileOperations::ReadAll(GetSavePath(), kMaximumFileBytes);
        if (text) {
            // Set before the export is serialized, so the time is stored in the snapshot file
            // along with the content.
            info->lastTimeSaved = Hexling::Core::DateTime::Now();
            // Holds the bytes of the save file as they are, compressed and possibly encrypted.
            // LoadSnapshot can put them back without decoding, but reading them later needs a
            // matching key.
            VuSaveSnapshotExport snapshot{info, Bytes(text->begin(), text->end())};
            WriteFile(SnapshotFilePath(info->id()), Hexling::Core::Serialization::VuJsonBridge::Serialize(snapshot, true));
        } else {
            Log::Error("[IDebugSaveUtility] Unable to save snapshot, could not load save file");
        }
    } catch (const std::exception& failure) {
        Log::Exception(failure);
    }
    WriteSnapshotDatabase();
}

// Replaces the save file with the snapshot's content and quits the application. The database in
// memory is not touched, so the snapshot takes effect when the save is next loaded.
void VuDiskSaveDestination::LoadSnapshot(const std::string& snapshotID) {
    if (RefuseUnsafeId(snapshotID)) return;
    std::shared_ptr<VuSaveSnapshotInfo> info;
    for (const auto& existing : Snapshots()) {
        if (existing->id() == snapshotID) info = existing;
    }
    if (!info) {
        Log::Error("[IDebugSaveUtility] Unable to load snapshot, could not find snapshot `" + snapshotID + "`");
        return;
    }
    if (const auto saveSystem = VuSaveSystem::instance()) {
        // Static, so every call presents the same lock object.
        static const Hexling::Core::NamedLock loadingSnapshot("LoadingSnapshot");
        saveSystem->saveLock().Lock(loadingSnapshot);
    }
    const std::string path = SnapshotFilePath(snapshotID);
    std::optional<std::string> content;
    try {
        content = Hexling::Core::Serialization::VuFileOperations::ReadAll(path, kMaximumFileBytes);
    } catch (const std::exception& failure) {
        Log::Exception(failure);
    }
    if (!content) {
        Log::Error("[IDebugSaveUtility] Unable to load snapshot, snapshot has not been written to disk `" + snapshotID + "`");
        return;
    }
    std::string saveText;
    try {
        const auto snapshot = Hexling::Core::Serialization::VuJsonBridge::Deserialize<VuSaveSnapshotExport>(*content);
        if (!snapshot.rawContent) throw std::invalid_argument("The snapshot holds no content");
        saveText.assign(snapshot.rawContent->begin(), snapshot.rawContent->end());
    } catch (const std::exception& failure) {
        Log::Exception(failure);
        // A file that is not an export is taken to be the save text itself and is used whole.
        saveText = *content;
        Log::Warning("[IDebugSaveUtility] The loaded snapshot \"" + snapshotID +
                     "\" is using the legacy format and does not include metadata. This is harmless as the data was still loaded");
    }
    try {
        WriteFile(GetSavePath(), saveText);
    } catch (const std::exception& failure) {
        Log::Exception(failure);
    }
    Engine::Application::Quit();
}

void VuDiskSaveDestination::DeleteSnapshot(const std::shared_ptr<VuSaveSnapshotInfo>& snapshot) {
    if (!snapshot) return;
    auto& snapshots = Snapshots();
    // An entry goes if it is the same object or has the same id, so a caller may pass an info
    // object that did not come from the list.
    std::erase_if(snapshots, [&](const auto& existing) { return existing == snapshot || existing->id() == snapshot->id(); });
    // An unusable id does not stop the deletion: the entry leaves the list, but no path is built
    // from the id and no file is removed.
    if (IsSafeSnapshotId(snapshot->id())) {
        std::error_code error;
        std::filesystem::remove(SnapshotFilePath(snapshot->id()), error);
    }
    WriteSnapshotDatabase();
}

std::optional<VuSaveSnapshotExport> VuDiskSaveDestination::GetRawSnapshotData(const std::shared_ptr<VuSaveSnapshotInfo>& snapshot) {
    if (!snapshot || RefuseUnsafeId(snapshot->id())) return std::nullopt;
    Snapshots();
    std::optional<std::string> content;
    try {
        content = Hexling::Core::Serialization::VuFileOperations::ReadAll(SnapshotFilePath(snapshot->id()), kMaximumFileBytes);
    } catch (const std::exception& failure) {
        Log::Exception(failure);
    }
    if (!content) return std::nullopt;
    try {
        auto parsed = Hexling::Core::Serialization::VuJsonBridge::Deserialize<VuSaveSnapshotExport>(*content);
        // Both parts must be present. An export lacking either one is handled like the legacy form
        // below.
        if (parsed.snapshotInfo && parsed.rawContent) return parsed;
    } catch (const std::exception&) {
        // The legacy form: the file holds the save text itself.
    }
    // The legacy file has no metadata, so the caller's own info object is paired with the complete
    // file content.
    return VuSaveSnapshotExport{snapshot, Bytes(content->begin(), content->end())};
}

// The counterpart of GetRawSnapshotData: an export obtained there can be stored here again. An
// incomplete export is ignored without a log entry.
void VuDiskSaveDestination::AddRawSnapshotData(const std::optional<VuSaveSnapshotExport>& snapshotExport) {
    if (!snapshotExport || !snapshotExport->rawContent || !snapshotExport->snapshotInfo) return;
    const auto& info = snapshotExport->snapshotInfo;
    if (RefuseUnsafeId(info->id())) return;
    auto& snapshots = Snapshots();
    try {
        WriteFile(SnapshotFilePath(info->id()), Hexling::Core::Serialization::VuJsonBridge::Serialize(*snapshotExport, true));
    } catch (const std::exception& failure) {
        Log::Exception(failure);
    }
    // An entry with the same id is replaced, not doubled. The new one goes to the end of the list,
    // and its file has already overwritten the old one because the path depends on the id alone.
    std::erase_if(snapshots, [&](const auto& existing) { return existing->id() == info->id(); });
    snapshots.push_back(info);
    WriteSnapshotDatabase();
}

} // namespace Hexling::Unity::Serialization

// The quoted name is a separate string, so renaming the class or its namespace does not change the
// name it is registered under.
ZEPH_REGISTER_TYPE(Hexling::Unity::Serialization::VuDiskSaveDestination, "Hexling.Unity.Serialization.VuDiskSaveDestination",
                   Hexling::Core::Bases<Hexling::Core::Serialization::ISaveDestination>{});
