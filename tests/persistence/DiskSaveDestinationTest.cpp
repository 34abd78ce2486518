// The local save file: its layers, encryption, damaged files, atomic
// replacement, the read-back check and snapshot ids.
#include <gtest/gtest.h>

#include <fstream>

#include "core/text/VuTextTools.h"
#include "persistence/security/VuCryptography.h"
#include "persistence/security/VuRijndael.h"
#include "persistence/security/VuUnityKeychain.h"
#include "persistence/save/VuDiskSaveDestination.h"
#include "persistence/startup/PersistenceStartup.h"
#include "core/settings/VuProjectSettings.h"
#include "tests/persistence/PersistenceFixture.h"

namespace PersistenceTests {
namespace {

using namespace Hexling::Core;
using namespace Hexling::Core::Serialization;
using Hexling::Unity::Serialization::VuDiskSaveDestination;

std::string ReadFile(const std::string& path) { return VuFileOperations::ReadAll(path, 1 << 24).value_or("<none>"); }

// Goes around the destination, so there is no temporary file, rename or read-back check. Binary
// mode keeps the bytes exact on every platform, and the stream closes on return, so a following
// Load sees the whole content.
void WriteRaw(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

VuSaveContainer Container(std::initializer_list<std::pair<const char*, const char*>> entries) {
    auto database = std::make_shared<VuSaveDatabase>();
    for (const auto& [key, value] : entries) database->Set(key, value);
    return VuSaveContainer{database, nullptr};
}

class DiskSaveDestinationTest : public PersistenceFixture {
protected:
    // Once this has run, EncodeSave, Save and Load use the cipher until the slots are cleared,
    // which the fixture does in TearDown.
    void InstallCipher() {
        // Test key material, given the way the project settings hand it over.
        Hexling::Unity::Security::VuUnityKeychain keychain;
        // 32 characters give a 32-byte key and the 16 below give the IV, both sizes that
        // VuRijndael accepts.
        keychain.SetKey("Key", VuTextTools::ToBase64(std::string_view("0123456789abcdef0123456789abcdef")));
        keychain.SetKey("IV", VuTextTools::ToBase64(std::string_view("fedcba9876543210")));
        // A failed ASSERT leaves only this helper. The calling test is marked as failed but still
        // runs on, without a cipher.
        ASSERT_TRUE(Security::VuCryptography::InstallFromKeychain(&keychain, true));
    }
    // Counts the files beside the save whose names start with the save's name, the reason and a
    // dash. The directory must exist, because directory_iterator throws when it does not.
    int KeptAsideCount(const std::string& reason) const {
        int count = 0;
        const std::filesystem::path savePath = VuDiskSaveDestination::GetSavePath();
        for (const auto& entry : std::filesystem::directory_iterator(savePath.parent_path())) {
            // rfind with position 0 can match only at the start, so this is a prefix test; the
            // bool adds 0 or 1. With the reason "unreadable", "vulmar-save.vlm.unreadable-1"
            // counts and "vulmar-save.vlm" does not.
            count += entry.path().filename().string().rfind("vulmar-save.vlm." + reason + "-", 0) == 0;
        }
        return count;
    }

    // GoogleTest builds a new fixture object for each test, so a changed validateSave or a
    // replaced rename does not reach the next one.
    VuDiskSaveDestination destination;
};

TEST_F(DiskSaveDestinationTest, PlainFileIsBase64OfGzippedCompactJson) {
    destination.validateSave = false;
    destination.Save(Container({{"a", "1"}}));
    const std::string path = VuDiskSaveDestination::GetSavePath();
    EXPECT_EQ(std::filesystem::path(path).filename(), "vulmar-save.vlm");
    const std::string text = ReadFile(path);
    // The Base64 must be one unbroken line.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // Unzip undoes both outer layers, Base64 and gzip, so what is left must be the JSON itself,
    // with no spaces.
    EXPECT_EQ(VuTextTools::Unzip(text), "{\"a\":\"1\"}");
    const auto loaded = destination.Load();
    ASSERT_TRUE(loaded && loaded->database);
    EXPECT_EQ(*loaded->database, *Container({{"a", "1"}}).database);
    // The temporary file must be gone once a save has succeeded.
    EXPECT_FALSE(std::filesystem::exists(VuFileOperations::TemporaryPathFor(path)));
}

TEST_F(DiskSaveDestinationTest, EncryptedFileRoundTripsAndNeedsTheKey) {
    InstallCipher();
    destination.validateSave = false;
    destination.Save(Container({{"a", "1"}, {"b", "two"}}));
    const std::string text = ReadFile(VuDiskSaveDestination::GetSavePath());
    // A block cipher with 16-byte blocks gives whole blocks only, so any remainder would mean that
    // the decoded bytes are not plain cipher output.
    EXPECT_EQ(VuTextTools::FromBase64(text).size() % 16, 0u);
    EXPECT_THROW(VuTextTools::Unzip(text), std::exception);  // not readable without the cipher
    const auto loaded = destination.Load();
    ASSERT_TRUE(loaded && loaded->database);
    EXPECT_EQ(loaded->database->Find("b")->get<std::string>(), "two");

    // Both slots are emptied while the encrypted file stays on disk. The same Load that worked
    // above must now fail.
    Security::VuCryptography::SetDecryptor(nullptr);
    Security::VuCryptography::SetEncryptor(nullptr);
    EXPECT_FALSE(destination.Load().has_value());
    EXPECT_TRUE(destination.lastLoadFailed());
    // Exactly one event: the successful load before it reported nothing.
    EXPECT_EQ(Events("criticalErrorOccured").size(), 1u);
}

TEST_F(DiskSaveDestinationTest, DamagedFilesFailToLoadAndAreKeptAside) {
    destination.validateSave = false;
    // The temporary string lives until the end of this statement, so the pointer passed to
    // Container stays valid until Save has returned.
    destination.Save(Container({{"key", std::string(500, 'x').c_str()}}));
    const std::string path = VuDiskSaveDestination::GetSavePath();
    const std::string good = ReadFile(path);
    std::string tampered = good;
    // The swap always changes the character: an 'A' becomes 'B' and anything else becomes 'A'. The
    // text stays valid Base64 of the same length, so the damage has to be noticed in a deeper
    // layer.
    tampered[tampered.size() / 2] = tampered[tampered.size() / 2] == 'A' ? 'B' : 'A';
    // Each entry breaks at another point: a file cut in half, one altered character, text outside
    // the Base64 alphabet, and "AAAA", which decodes to three bytes that are no gzip stream.
    const std::string damaged[] = {good.substr(0, good.size() / 2), tampered, "not base64 at all!", "AAAA"};
    int expectedErrors = 0;
    for (const auto& content : damaged) {
        WriteRaw(path, content);
        EXPECT_FALSE(destination.Load().has_value());
        EXPECT_TRUE(destination.lastLoadFailed());
        const auto errors = Events("criticalErrorOccured");
        // Events pile up over the loop, so the expected total grows by one for each failed load.
        // The ASSERT also makes sure that errors.back() below has an element to return.
        ASSERT_EQ(errors.size(), static_cast<std::size_t>(++expectedErrors));
        EXPECT_EQ(NamedText(errors.back(), "errorKind"), "ERROR_SAVE_FAILED_TO_LOAD");
        EXPECT_EQ(NamedText(errors.back(), "errorReason").rfind("Exception in disk save destination: ", 0), 0u);
        EXPECT_EQ(ReadFile(path), content);  // left as it is
    }
    EXPECT_EQ(CountLogs(LogType::Error, "[VuDiskSaveDestination] Unable to deserialize save"), 4);
    EXPECT_GE(KeptAsideCount("unreadable"), 1);

    // An empty file counts as no save at all, not as a damaged one: a warning is logged instead of
    // an error. It also shows that Load resets lastLoadFailed, which was true after the loop.
    WriteRaw(path, "");
    EXPECT_FALSE(destination.Load().has_value());
    EXPECT_FALSE(destination.lastLoadFailed());
    EXPECT_EQ(CountLogs(LogType::Warning, "[VuDiskSaveDestination] No save to load"), 1);
}

// A release that adds the key must still read the saves written before it, and only those.
TEST_F(DiskSaveDestinationTest, APlainSaveLoadsOnceAKeyIsAddedAndIsWrittenEncryptedNext) {
    destination.validateSave = false;
    const VuSaveContainer saved = Container({{"gems", "250"}, {"name", "Mittens"}});
    // Encoded before InstallCipher, so this is the plain form. The same database encoded after it
    // gives the encrypted form, and swapping these steps would make both texts encrypted.
    const std::string plain = VuDiskSaveDestination::EncodeSave(*saved.database);
    InstallCipher();
    const std::string encrypted = VuDiskSaveDestination::EncodeSave(*saved.database);
    const std::string path = VuDiskSaveDestination::GetSavePath();

    WriteRaw(path, plain);
    const auto loaded = destination.Load();
    ASSERT_TRUE(loaded && loaded->database);
    EXPECT_EQ(*loaded->database, *saved.database);
    EXPECT_FALSE(destination.lastLoadFailed());
    // Reading a plain save while a key is installed is a normal load: no copy set aside, no
    // critical error, only the warning below.
    EXPECT_EQ(KeptAsideCount("unreadable"), 0);
    EXPECT_TRUE(Events("criticalErrorOccured").empty());
    EXPECT_EQ(CountLogs(LogType::Warning, "[VuDiskSaveDestination] The save was written without encryption; it is loaded as it is "
                                          "and written encrypted at the next save"), 1);

    destination.Save(*loaded);
    // An exact comparison works because the same key, IV and data give the same ciphertext each
    // time.
    EXPECT_EQ(ReadFile(path), encrypted);
    EXPECT_THROW(VuTextTools::Unzip(ReadFile(path)), std::exception);
    const auto reloaded = destination.Load();
    ASSERT_TRUE(reloaded && reloaded->database);
    EXPECT_EQ(*reloaded->database, *saved.database);
    // Still one in total: the reload found an encrypted file and had no reason to warn again.
    EXPECT_EQ(CountLogs(LogType::Warning, "[VuDiskSaveDestination] The save was written without encryption; it is loaded as it is "
                                          "and written encrypted at the next save"), 1);
}

// Having a key opens a second way to read a file, as a plain save. This test holds that way to
// complete plain saves, so that other content still ends as a failed load.
TEST_F(DiskSaveDestinationTest, WithAKeyWhatIsNeitherCiphertextNorAPlainSaveIsKeptAside) {
    destination.validateSave = false;
    const auto database = Container({{"gems", "250"}}).database;
    const std::string plain = VuDiskSaveDestination::EncodeSave(*database);
    InstallCipher();
    const std::string encrypted = VuDiskSaveDestination::EncodeSave(*database);
    Security::VuRijndael otherKey;
    // The same sizes as the installed key and IV but other values, so a failure comes from the
    // wrong key and not from a wrong length.
    otherKey.SetKey(Security::VuBytes(32, 7));
    otherKey.SetIV(Security::VuBytes(16, 9));
    // Dropping the last 8 Base64 characters removes 4 to 6 bytes, depending on the padding, so
    // that ciphertext no longer ends on a 16-byte block. The Base64 of plain JSON lacks the gzip
    // layer, which shows that readable JSON alone is not accepted as a plain save.
    const struct {
        const char* what;
        std::string content;
    } cases[] = {
        {"plain save cut short", plain.substr(0, plain.size() / 2)},
        {"ciphertext cut short", encrypted.substr(0, encrypted.size() - 8)},
        {"ciphertext under another key", otherKey.Encrypt(std::string_view(plain))},
        {"Base64 of plain JSON", VuTextTools::ToBase64(std::string_view("{\"gems\":\"250\"}"))},
        {"not Base64", "#### not a save ####"},
    };
    const std::string path = VuDiskSaveDestination::GetSavePath();
    int kept = 0;
    for (const auto& c : cases) {
        // Adds the case's description to the message of a failure inside this pass of the loop.
        SCOPED_TRACE(c.what);
        WriteRaw(path, c.content);
        EXPECT_FALSE(destination.Load().has_value());
        EXPECT_TRUE(destination.lastLoadFailed());
        EXPECT_EQ(ReadFile(path), c.content);
        // The count must rise by exactly one each time, so copies made in quick succession need
        // names that do not collide. The macro evaluates ++kept once.
        EXPECT_EQ(KeptAsideCount("unreadable"), ++kept);
    }
    EXPECT_EQ(Events("criticalErrorOccured").size(), std::size(cases));
}

TEST_F(DiskSaveDestinationTest, AWriteInterruptedBeforeTheRenameKeepsTheOldSave) {
    destination.validateSave = false;
    destination.Save(Container({{"v", "old"}}));
    // Replaced only after the first save, which needs the real rename. By this step the new
    // content is no longer only in memory, but the save file still holds "old".
    destination.fileOperations.rename = [](const std::filesystem::path&, const std::filesystem::path&) {
        throw std::filesystem::filesystem_error("simulated crash", std::make_error_code(std::errc::io_error));
    };
    // The exception must not leave Save; it has to come out as the critical error event checked
    // below.
    destination.Save(Container({{"v", "new"}}));
    const auto errors = Events("criticalErrorOccured");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(NamedText(errors[0], "errorKind"), "ERROR_SAVE_FAILED_TO_SAVE");
    const auto loaded = destination.Load();
    ASSERT_TRUE(loaded && loaded->database);
    EXPECT_EQ(loaded->database->Find("v")->get<std::string>(), "old");
    // The failed save must also clear away its temporary file.
    EXPECT_FALSE(std::filesystem::exists(VuFileOperations::TemporaryPathFor(VuDiskSaveDestination::GetSavePath())));
}

TEST_F(DiskSaveDestinationTest, AFileChangedAfterTheWriteIsWrittenAgain) {
    destination.Save(Container({{"v", "1"}}));
    const std::string path = VuDiskSaveDestination::GetSavePath();
    const std::string written = ReadFile(path);
    // Changes the file while the check of the first write is still waiting, so the check finds
    // other bytes than were written.
    WriteRaw(path, "changed by someone else");
    // Long enough for one check to fall due, but not for the check of the rewrite as well.
    RunFor(2.2f);
    const auto failures = Events("saveValidationFailed");
    ASSERT_EQ(failures.size(), 1u);
    // Attempts count from 0, so the first failure reports 0 of at most 3.
    EXPECT_EQ(failures[0].GetParameter<int>("attemptNumber", -1), 0);
    EXPECT_EQ(failures[0].GetParameter<int>("maximumAttempts", -1), 3);
    EXPECT_EQ(ReadFile(path), written);
    // The rewrite gets a wait and a check of its own. When that passes, the attempt counter
    // returns to 0, so a later save has all its attempts again.
    RunFor(2.2f);
    EXPECT_EQ(CountLogs(LogType::Info, "[VuDiskSaveDestination] Successfully validated local save"), 1);
    EXPECT_EQ(destination.resaveAttemptNumber, 0);
}

// The hook does the real move and then spoils the target, so each write looks successful until it
// is read back.
TEST_F(DiskSaveDestinationTest, AWriteThatNeverPassesGivesUpAfterThreeRewrites) {
    destination.fileOperations.rename = [](const std::filesystem::path& from, const std::filesystem::path& to) {
        std::filesystem::rename(from, to);
        WriteRaw(to.string(), "the disk keeps changing this");
    };
    destination.Save(Container({{"v", "1"}}));
    RunFor(10.0f);
    const auto failures = Events("saveValidationFailed");
    // One first write plus three rewrites make four failed checks, numbered 0 to 3. All four waits
    // have to fit into the 10 seconds above.
    ASSERT_EQ(failures.size(), 4u);
    for (int attempt = 0; attempt < 4; ++attempt) EXPECT_EQ(failures[attempt].GetParameter<int>("attemptNumber", -1), attempt);
    const auto errors = Events("criticalErrorOccured");
    // Only giving up is a critical error; the single failures before it report just
    // saveValidationFailed.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(NamedText(errors[0], "errorKind"), "Written save failed validation");
    EXPECT_EQ(NamedText(errors[0], "errorReason"), "Unknown");
    EXPECT_EQ(CountLogs("Maximum resave attempt reached. Giving up"), 1);
    // Matches only the start of the message, since the hashes after it depend on the content.
    EXPECT_EQ(CountLogs("The actual hash did not match the expected hash.\nActual: "), 4);
}

// The second save comes while the first check is still waiting. The 4 seconds after it leave time
// for two checks, so a count of 1 shows that only one check remained.
TEST_F(DiskSaveDestinationTest, TwoWritesWithinTheWaitAreCheckedOnce) {
    destination.Save(Container({{"v", "1"}}));
    RunFor(1.0f);
    destination.Save(Container({{"v", "2"}}));
    RunFor(4.0f);
    EXPECT_EQ(CountLogs("Successfully validated local save"), 1);
}

// Snapshots live in files of their own, so clearing the save must leave them alone.
TEST_F(DiskSaveDestinationTest, ClearingDeletesOnlyTheSaveFile) {
    destination.validateSave = false;
    destination.ClearSaveData();  // nothing there: nothing happens
    destination.Save(Container({{"v", "1"}}));
    destination.AddRawSnapshotData(VuSaveSnapshotExport{std::make_shared<VuSaveSnapshotInfo>("beta", "Beta test"),
                                                        std::vector<std::uint8_t>{'a', 'b', 'c'}});
    destination.ClearSaveData();
    EXPECT_FALSE(std::filesystem::exists(VuDiskSaveDestination::GetSavePath()));
    EXPECT_TRUE(std::filesystem::exists(VuDiskSaveDestination::SnapshotFilePath("beta")));
}

TEST_F(DiskSaveDestinationTest, SnapshotsRoundTripAndUnsafeIdsAreRefused) {
    auto info = std::make_shared<VuSaveSnapshotInfo>("beta", "Beta test");
    EXPECT_EQ(info->timeCreated(), info->lastTimeSaved);
    destination.AddRawSnapshotData(VuSaveSnapshotExport{info, std::vector<std::uint8_t>{'a', 'b', 'c'}});
    const std::string file = ReadFile(VuDiskSaveDestination::SnapshotFilePath("beta"));
    // "YWJj" is the Base64 of the bytes a, b, c. The space after the colon shows that snapshot
    // files, unlike the save, are not compact JSON.
    EXPECT_NE(file.find("\"rawContent\": \"YWJj\""), std::string::npos) << file;

    // Empties the list held in memory, so the next call has to rebuild it from the files.
    VuDiskSaveDestination::ForgetSnapshotList();
    const auto listed = destination.GetSaveSnapshots();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]->humanReadableName(), "Beta test");
    // Compared in whole milliseconds, so finer parts of the time that do not survive the file
    // cause no failure.
    EXPECT_EQ(listed[0]->timeCreated().ToUnixTimeMilliseconds(), info->timeCreated().ToUnixTimeMilliseconds());
    const auto exported = destination.GetRawSnapshotData(listed[0]);
    ASSERT_TRUE(exported && exported->rawContent);
    EXPECT_EQ(*exported->rawContent, (std::vector<std::uint8_t>{'a', 'b', 'c'}));

    // Ids become part of a file name, so separators, ".." and the empty id must be refused. Five
    // ids, each tried once for writing and once for loading, give the 10 errors counted below.
    for (const char* id : {"../escape", "..", "a/b", "a\\b", ""}) {
        destination.AddRawSnapshotData(
            VuSaveSnapshotExport{std::make_shared<VuSaveSnapshotInfo>(id, "bad"), std::vector<std::uint8_t>{'x'}});
        destination.LoadSnapshot(id);
    }
    EXPECT_EQ(destination.GetSaveSnapshots().size(), 1u);
    // This is where "../escape" would end up if the id were used as a path from a directory one
    // level down.
    EXPECT_FALSE(std::filesystem::exists(Engine::Application::persistentDataPath() / "escape.snap"));
    EXPECT_EQ(CountLogs(LogType::Error, "[IDebugSaveUtility] Refused the snapshot id"), 10);
}

// ---- the cipher ----

TEST_F(PersistenceFixture, RijndaelRefusesBadMaterialAndPassesThroughWithoutIt) {
    Security::VuRijndael cipher;
    cipher.SetKey(Security::VuBytes(16, 1));
    EXPECT_EQ(cipher.Encrypt(std::string_view("plain")), "plain");  // no IV yet
    EXPECT_EQ(CountLogs(LogType::Error, "Could not construct Cryptography Transform"), 1);
    // A key of a wrong size is refused and the 16-byte key set before stays in use.
    cipher.SetKey(Security::VuBytes(20, 2));
    EXPECT_EQ(cipher.Key()->size(), 16u);
    EXPECT_EQ(CountLogs("[VuRijndael] The provided key (20 bytes) must be 16, 24 or 32 bytes"), 1);
    // 24 bytes would do for a key but not for an IV, which must be 16 bytes whatever the key size.
    cipher.SetIV(Security::VuBytes(24, 3));
    EXPECT_FALSE(cipher.IV().has_value());
    cipher.SetIV(Security::VuBytes(16, 3));

    // Padding turns empty input into one full 16-byte block, and Base64 writes 16 bytes as 24
    // characters.
    const std::string empty = cipher.Encrypt(std::string_view(""));
    EXPECT_EQ(empty.size(), 24u);
    EXPECT_EQ(cipher.Decrypt(std::string_view(empty)), "");
    EXPECT_EQ(cipher.Encrypt(std::string_view("same")), cipher.Encrypt(std::string_view("same")));
    EXPECT_THROW(cipher.Decrypt(std::string_view("not base64!")), std::exception);

    // 10000 is exactly 625 blocks of 16, the case where padding has to be told apart from data
    // that fills its last block.
    const Security::VuBytes large(10000, 7);
    EXPECT_EQ(cipher.Decrypt(cipher.Encrypt(large)), large);
    Security::VuRijndael other;
    other.SetKey(Security::VuBytes(16, 9));
    // The same IV as above, so only the key differs.
    other.SetIV(Security::VuBytes(16, 3));
    EXPECT_THROW(other.Decrypt(cipher.Encrypt(large)), Security::VuCryptographicException);
}

TEST_F(PersistenceFixture, KeychainSetUpInstallsOnlyCompleteMaterial) {
    Hexling::Unity::Security::VuUnityKeychain keychain;
    keychain.SetKey("Key", VuTextTools::ToBase64(std::string_view("0123456789abcdef")));
    // A key without an IV installs nothing and says nothing, as the empty log shows. Material that
    // is there but unusable is logged instead.
    EXPECT_FALSE(Security::VuCryptography::InstallFromKeychain(&keychain, true));
    EXPECT_FALSE(Security::VuCryptography::encryptor());
    EXPECT_TRUE(m_log->lines().empty()) << DumpLogs();
    keychain.SetKey("IV", "%%%");
    EXPECT_FALSE(Security::VuCryptography::InstallFromKeychain(&keychain, true));
    EXPECT_EQ(CountLogs("Could not initialize VuRijndael with provided Key/IV"), 1);
    // No keychain at all is a different case from an incomplete one and has its own message.
    EXPECT_FALSE(Security::VuCryptography::InstallFromKeychain(nullptr, true));
    EXPECT_EQ(CountLogs("Unable to setup Rijndael as no keychain was provided"), 1);
}

TEST_F(PersistenceFixture, TheProjectSettingsInstallTheirKeychainsCipher) {
    // Done before SetupRijndael, so that the steps are in place when it runs.
    Hexling::Core::Serialization::InstallPersistenceStartupSteps();
    Hexling::Core::VuProjectSettings settings;
    // In nlohmann's brace syntax a list made up of pairs that start with a string becomes an
    // object and other lists become arrays, so "keys" holds an array of two name and value
    // objects.
    settings.cryptographyKeychain = nlohmann::json{
        {"keys", {{{"name", "Key"}, {"value", VuTextTools::ToBase64(std::string_view("0123456789abcdef"))}},
                  {{"name", "IV"}, {"value", VuTextTools::ToBase64(std::string_view("fedcba9876543210"))}}}}};
    settings.SetupRijndael();
    ASSERT_TRUE(Security::VuCryptography::encryptor());
    EXPECT_TRUE(Security::VuCryptography::decryptor());
    Security::VuCryptography::SetEncryptor(nullptr);
    Security::VuCryptography::SetDecryptor(nullptr);
}

} // namespace
} // namespace PersistenceTests
