// The save system: save numbers, locks, fallback on a failed load, the
// irrecoverable state, resolution paths and live-ops commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "persistence/liveops/LiveOpsStatement.h"
#include "persistence/save/VuDiskSaveDestination.h"
#include "persistence/save/VuSaveResolver.h"
#include "persistence/save/VuSaveSystem.h"
#include "tests/persistence/PersistenceFixture.h"

namespace PersistenceTests {
namespace {

using namespace Hexling::Core;
using namespace Hexling::Core::Serialization;
using Hexling::Core::LiveOps::LiveOpsStatement;

// A destination that keeps a copy of what it was handed and answers a copy
// of a stored database.
class FakeDestination : public ISaveDestination {
public:
    // Raw means the container arrives with a database, which Save dereferences. The grouped
    // destination further down is handed group texts instead.
    SaveContainerType saveContainerType() const override { return SaveContainerType::Raw; }
    void Save(const VuSaveContainer& container) override {
        // Counted before the throw, so an attempt that fails still shows up in the count.
        ++saves;
        if (throwOnSave) throw std::runtime_error("disk full");
        // Copies the database itself, not the pointer. Later writes to the live database therefore
        // can't change what a test reads from here.
        stored = std::make_shared<VuSaveDatabase>(*container.database);
    }
    std::optional<VuSaveContainer> Load() override {
        ++loads;
        // A destination with nothing stored answers nullopt, which is a different case from a
        // stored database that has no keys.
        if (!stored) return std::nullopt;
        return VuSaveContainer{std::make_shared<VuSaveDatabase>(*stored), nullptr};
    }
    void ClearSaveData() override { ++clears; }

    VuSaveDatabasePtr stored;
    int saves = 0, loads = 0, clears = 0;
    bool throwOnSave = false;
};

// A savable system owning the key "test:value", with switches to fail.
class FakeSystem : public ISavableSystem {
public:
    void Save(VuSavingContext& context) override {
        // Thrown before the key is written, so a failing system leaves no value of its own behind.
        if (throwOnSave) throw std::runtime_error("save failure");
        context.SaveInt("test:value", value);
    }
    void Load(VuLoadingContext& context) override {
        ++loadCount;
        // Recorded before the possible throw, so a test can tell which database the last attempt
        // saw even when it failed. A null database counts as 0.
        lastDatabaseSize = context.database() ? context.database()->Count() : 0;
        // With onlyThrowWhenKeyPresent left true, a stored save fails and the empty save that
        // follows loads. With it false both attempts fail, which leads to the irrecoverable state.
        if (throwOnLoad && (!onlyThrowWhenKeyPresent || context.DoesKeyExist("test:value"))) throw std::runtime_error("load failure");
        // A missing key reads as 0, so loading an empty save resets the value instead of keeping
        // the old one.
        value = context.LoadInt("test:value", 0);
    }
    int value = 0;
    int loadCount = 0;
    std::size_t lastDatabaseSize = 0;
    bool throwOnSave = false;
    bool throwOnLoad = false;
    bool onlyThrowWhenKeyPresent = true;
};

// Writes through a VuSavingContext, so the save number, format version and device land where a
// VuLoadingContext looks for them. An empty device name leaves the device unset.
VuSaveDatabasePtr DatabaseWith(std::int32_t saveNumber, std::uint32_t format, const std::string& device, int value) {
    auto database = std::make_shared<VuSaveDatabase>();
    VuSavingContext context(database);
    context.SetSaveNumber(saveNumber);
    context.SetSaveFormatVersion(format);
    if (!device.empty()) context.SetDeviceGuid(HashedString(device));
    context.SaveInt("test:value", value);
    return database;
}

// A resolver whose answers the test controls; it keeps the player's callback.
class ScriptedResolver : public VuSaveResolver {
public:
    // The default answer, askUser, sends the load on to AskUserToPickSave. A test that needs
    // another outcome sets answer before it loads.
    SaveResolution ResolveSaves(VuLoadingContext&, VuLoadingContext&) override { return answer; }
    // The callback is kept and not called, so the load stays open until the test calls pick. A
    // test can also call it a second time.
    void AskUserToPickSave(VuLoadingContext&, VuLoadingContext&, PickCallback callback) override { pick = std::move(callback); }
    SaveResolution answer = SaveResolution::askUser;
    PickCallback pick;
};

// Each test gets a save system with two in-memory destinations and one registered system. Tests
// set up stored copies and failure switches first, then call Load or Save and read the counters.
class SaveSystemTest : public PersistenceFixture {
protected:
    void SetUp() override {
        PersistenceFixture::SetUp();
        saveSystem = VuSaveSystem::Create(false);
        saveSystem->saveFormatVersion = 100;
        saveSystem->localSaveSource = local;
        saveSystem->cloudSaveSource = cloud;
        saveSystem->RegisterSystem(system);
        // Counts finished loads and keeps the context each one delivers. That context is null when
        // even the empty save could not be loaded.
        saveSystem->AddLoadCompleted([this](const std::shared_ptr<VuLoadingContext>& context) {
            ++completions;
            lastCompleted = context;
        });
        // Set last, once the destinations, the system and the listener are in place. Load and Save
        // are refused while it is false.
        saveSystem->isReady = true;
    }

    std::shared_ptr<VuSaveSystem> saveSystem;
    std::shared_ptr<FakeDestination> local = std::make_shared<FakeDestination>();
    std::shared_ptr<FakeDestination> cloud = std::make_shared<FakeDestination>();
    std::shared_ptr<FakeSystem> system = std::make_shared<FakeSystem>();
    int completions = 0;
    std::shared_ptr<VuLoadingContext> lastCompleted;
};

// The loaded number is 41, so the two saves carry 42 and 43. Both destinations receive the same
// number, which is what later lets their copies be compared.
TEST_F(SaveSystemTest, SavesAfterALoadContinueTheLoadedSaveNumber) {
    local->stored = DatabaseWith(41, 100, "device-a", 7);
    saveSystem->Load();
    ASSERT_EQ(system->value, 7);
    EXPECT_EQ(saveSystem->lastSaveNumber, 41);

    saveSystem->Save();
    saveSystem->Save();
    ASSERT_TRUE(local->stored && cloud->stored);
    EXPECT_EQ(VuLoadingContext(local->stored).saveNumber(), 43);
    EXPECT_EQ(VuLoadingContext(cloud->stored).saveNumber(), 43);
    EXPECT_EQ(VuLoadingContext(local->stored).saveFormatVersion(), 100u);
    EXPECT_EQ(Events("gameSavedSuccessfully").size(), 2u);
    // Values are held as text, so the integer 7 is found as the string "7".
    EXPECT_EQ(local->stored->Find("test:value")->get<std::string>(), "7");
}

// A save writes over the database that was loaded instead of starting from a blank one. Were it to
// start blank, data of a system that is not registered in this run would be lost.
TEST_F(SaveSystemTest, KeysOfUnregisteredSystemsSurviveSaves) {
    auto database = DatabaseWith(3, 100, "device-a", 1);
    database->Set("gone:system", "kept");
    local->stored = database;
    saveSystem->Load();
    saveSystem->Save();
    ASSERT_NE(local->stored->Find("gone:system"), nullptr);
    EXPECT_EQ(local->stored->Find("gone:system")->get<std::string>(), "kept");
}

TEST_F(SaveSystemTest, AHeldLockKeyRefusesTheSaveWithoutTouchingDestinations) {
    saveSystem->Load();
    const NamedLock conflict("PlayFabCloudConflict");
    saveSystem->saveLock().Lock(conflict);
    saveSystem->Save();
    EXPECT_EQ(local->saves, 0);
    EXPECT_EQ(cloud->saves, 0);
    // A refused save uses up no number, so the next one that goes through leaves no gap.
    EXPECT_EQ(saveSystem->lastSaveNumber, 0);
    EXPECT_EQ(CountLogs("[VuSaveSystem] Saving skipped because saving is locked.\nLocks:\n[Lock:PlayFabCloudConflict]"), 1);
    EXPECT_TRUE(Events("gameSavedSuccessfully").empty());

    // Releasing the lock is enough for the next Save to go through. The refused one is not made up
    // for: the count below is 1, not 2.
    saveSystem->saveLock().Unlock(conflict);
    saveSystem->Save();
    EXPECT_EQ(local->saves, 1);
}

// The local destination is written first, so its exception reaches the caller before the cloud is
// tried. The locks must still be released on that way out, or each later save and load would be
// refused.
TEST_F(SaveSystemTest, ADestinationThrowingOutOfASaveLeavesSavingAndLoadingFree) {
    saveSystem->Load();
    local->throwOnSave = true;
    EXPECT_THROW(saveSystem->Save(), std::runtime_error);
    EXPECT_EQ(cloud->saves, 0);
    EXPECT_FALSE(saveSystem->saveLock().IsLocked());
    EXPECT_FALSE(saveSystem->loadLock().IsLocked());
    EXPECT_TRUE(Events("gameSavedSuccessfully").empty());

    local->throwOnSave = false;
    saveSystem->Save();
    EXPECT_EQ(cloud->saves, 1);
}

// Unlike an exception from a destination, one from a system does not reach the caller of Save. It
// becomes an event and a log line that names the system, and no half-filled database is handed on.
TEST_F(SaveSystemTest, ASystemFailingToSaveAbandonsTheSaveBeforeAnyDestination) {
    saveSystem->Load();
    system->throwOnSave = true;
    saveSystem->Save();
    EXPECT_EQ(local->saves, 0);
    EXPECT_EQ(cloud->saves, 0);
    const auto errors = Events("criticalErrorOccured");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(NamedText(errors[0], "errorKind"), "ERROR_SAVE_FAILED_TO_SAVE");
    EXPECT_EQ(NamedText(errors[0], "errorReason"), "Save context failed for unknown reason");
    EXPECT_EQ(CountLogs("Failed to save. Encounter error in system `PersistenceTests.(anonymous namespace).FakeSystem`"), 1);
}

TEST_F(SaveSystemTest, AFailedLoadFallsBackToAnEmptySaveAndCompletesOnce) {
    local->stored = DatabaseWith(9, 100, "device-a", 5);
    system->throwOnLoad = true;  // only while the key is present: the empty save loads
    saveSystem->Load();

    // The first attempt reads the stored save and throws, and the second reads an empty database
    // and succeeds: two loads, the last with 0 keys.
    EXPECT_EQ(system->loadCount, 2);
    EXPECT_EQ(system->lastDatabaseSize, 0u);
    // Listeners hear only of the attempt that finished, not of the failed one before it.
    EXPECT_EQ(completions, 1);
    ASSERT_TRUE(lastCompleted);
    const auto errors = Events("criticalErrorOccured");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(NamedText(errors[0], "errorKind"), "ERROR_SAVE_FAILED_TO_LOAD");
    EXPECT_EQ(CountLogs("[VuSaveSystem] An error has occured and the save will be cleared"), 1);
    EXPECT_EQ(Events("gameLoadedSuccessfully").size(), 1u);
    EXPECT_TRUE(saveSystem->isOnFallbackSave());
    EXPECT_EQ(local->clears, 0);  // the stored copies stay until a save replaces them
    EXPECT_FALSE(saveSystem->saveLock().IsLocked());
}

// Both attempts throw here, the stored save and then the empty one, so nothing is left to fall
// back on. The same named lock is then held on saving and on loading.
TEST_F(SaveSystemTest, AFailureOnTheEmptySaveDisablesSavingAndLoading) {
    local->stored = DatabaseWith(9, 100, "device-a", 5);
    system->throwOnLoad = true;
    system->onlyThrowWhenKeyPresent = false;
    saveSystem->Load();

    EXPECT_EQ(completions, 1);
    // Completion is still announced, so code that waits for it is not left hanging, but the
    // context is null and a listener has to check for that.
    EXPECT_EQ(lastCompleted, nullptr);
    EXPECT_TRUE(Events("gameLoadedSuccessfully").empty());
    const auto names = saveSystem->saveLock().GetLockNames();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], "[Lock:IrrecoverableError]");
    EXPECT_EQ(saveSystem->loadLock().GetLockNames(), names);
    const auto errors = Events("criticalErrorOccured");
    // The last of the three events is the one that reports that clearing the save failed as well.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(NamedText(errors[2], "errorKind"), "ERRO_FAILED_TO_CLEAR_SAVE");

    // Both calls are refused by the lock. The load count of 2 comes from the two attempts of the
    // first Load.
    saveSystem->Save();
    saveSystem->Load();
    EXPECT_EQ(local->saves, 0);
    EXPECT_EQ(system->loadCount, 2);
}

// The empty state is about to overwrite the only file, so the save that could not be loaded has to
// survive under another name.
TEST_F(SaveSystemTest, FallbackFromTheDiskFileKeepsTheFailedFileAside) {
    auto disk = std::make_shared<Hexling::Unity::Serialization::VuDiskSaveDestination>();
    disk->validateSave = false;
    saveSystem->localSaveSource = disk;
    saveSystem->cloudSaveSource = nullptr;
    // Written straight to the destination, past the save system, so the file holds the value 5
    // before the first load.
    disk->Save(VuSaveContainer{DatabaseWith(9, 100, "device-a", 5), nullptr});
    system->throwOnLoad = true;

    saveSystem->Load();
    ASSERT_TRUE(saveSystem->isOnFallbackSave());
    saveSystem->Save();  // the fallback state now replaces the file

    const std::filesystem::path savePath = Hexling::Unity::Serialization::VuDiskSaveDestination::GetSavePath();
    int keptAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(savePath.parent_path())) {
        const std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can match only at the start, so this is a test for a
        // prefix. The rest of the name is left open.
        if (name.rfind("vulmar-save.vlm.load-failed-", 0) != 0) continue;
        ++keptAside;
        const auto kept = Hexling::Unity::Serialization::VuDiskSaveDestination::DecodeSave(
            *VuFileOperations::ReadAll(entry.path(), 1 << 20));
        EXPECT_EQ(kept->Find("test:value")->get<std::string>(), "5");
    }
    EXPECT_EQ(keptAside, 1);
    // The empty save reset the system's value to 0, and that is what the save after the fallback
    // wrote over the old 5.
    EXPECT_EQ(Hexling::Unity::Serialization::VuDiskSaveDestination::DecodeSave(*VuFileOperations::ReadAll(savePath, 1 << 20))
                  ->Find("test:value")->get<std::string>(),
              "0");
}

// Here the bytes can't be decoded at all, so no system gets a chance to throw. The cloud
// destination is still the fake one with nothing stored, so there is no second copy to use.
TEST_F(SaveSystemTest, AnUnreadableLocalFileWithNoOtherCopyIsAVisibleFallback) {
    auto disk = std::make_shared<Hexling::Unity::Serialization::VuDiskSaveDestination>();
    disk->validateSave = false;
    saveSystem->localSaveSource = disk;
    const std::string path = Hexling::Unity::Serialization::VuDiskSaveDestination::GetSavePath();
    // An output stream does not create missing directories. Without this the write below would
    // fail silently and the load would find no file.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // Load reads it.
    std::ofstream(path) << "definitely not a save";

    saveSystem->Load();
    EXPECT_TRUE(saveSystem->isOnFallbackSave());
    EXPECT_EQ(completions, 1);
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
        keptAside = keptAside || entry.path().filename().string().rfind("vulmar-save.vlm.unreadable-", 0) == 0;
    }
    EXPECT_TRUE(keptAside);

    cloud->stored = DatabaseWith(4, 100, "b", 3);  // with a readable cloud copy the state is real again
    saveSystem->Load();
    EXPECT_EQ(system->value, 3);
    EXPECT_FALSE(saveSystem->isOnFallbackSave());
}

// Cloud wins only with a strictly larger number: 5 against 7 loads the cloud value 2, while the
// tie 7 against 7 stays with the local value 1.
TEST_F(SaveSystemTest, WithoutAResolverTheLargerSaveNumberWins) {
    struct Case { std::int32_t local, cloud; int expected; const char* message; };
    const Case cases[] = {{5, 7, 2, "Using cloud save. Local Priority: 5, Cloud Priority: 7"},
                          {7, 7, 1, "Using local save. Local Priority: 7, Cloud Priority: 7"}};
    saveSystem->saveResolver = nullptr;
    for (const auto& c : cases) {
        local->stored = DatabaseWith(c.local, 100, "a", 1);
        cloud->stored = DatabaseWith(c.cloud, 100, "b", 2);
        saveSystem->Load();
        EXPECT_EQ(system->value, c.expected) << c.message;
        // Each message carries both numbers, so the count of 1 belongs to this case alone although
        // the two loads share one log.
        EXPECT_EQ(CountLogs(c.message), 1) << c.message;
    }
}

TEST_F(SaveSystemTest, AnEmptyLocalCopyLoadsTheCloudCopyWithoutTheResolver) {
    auto resolver = std::make_shared<ScriptedResolver>();
    saveSystem->saveResolver = resolver;
    // An existing database with no keys, not a missing one. It has to count as nothing to choose
    // from, otherwise the resolver would be asked.
    local->stored = std::make_shared<VuSaveDatabase>();
    cloud->stored = DatabaseWith(3, 100, "b", 4);
    // The statement is shared static state, so it has to be in place before Load looks for
    // commands.
    LiveOpsStatement::last = std::make_shared<LiveOpsStatement>();
    LiveOpsStatement::last->dashboardCommands = {"Command:ForceCloudSave"};
    saveSystem->Load(VuSaveSystem::LoadMethod::Normal);
    EXPECT_EQ(system->value, 4);
    // The scripted answer is askUser, so an empty callback shows that the resolver was not
    // consulted.
    EXPECT_FALSE(resolver->pick);
    // The command counts as acted on even though the cloud copy was the only one with content.
    EXPECT_TRUE(saveSystem->liveOpsCommandsActedOn().contains("Command:ForceCloudSave"));
}

TEST_F(SaveSystemTest, AskingThePlayerSuspendsTheLoadUntilTheAnswer) {
    auto resolver = std::make_shared<ScriptedResolver>();
    saveSystem->saveResolver = resolver;
    local->stored = DatabaseWith(3, 100, "a", 1);
    cloud->stored = DatabaseWith(2, 100, "b", 2);
    saveSystem->Load();
    // A stored callback means that both copies were offered and the load is now waiting. No
    // completion is announced yet.
    ASSERT_TRUE(resolver->pick);
    EXPECT_TRUE(saveSystem->isLoadPending());
    EXPECT_EQ(completions, 0);

    saveSystem->Save();  // refused while the player chooses
    EXPECT_EQ(local->saves, 0);
    EXPECT_EQ(CountLogs("[Lock:loadInProgress]"), 1);

    // The rest of the load runs inside this call, so the cloud value and the completion are there
    // as soon as it returns.
    resolver->pick(SaveResolution::useCloud);
    EXPECT_EQ(system->value, 2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Events("gameLoadedSuccessfully").size(), 1u);
    resolver->pick(SaveResolution::useLocal);  // a second answer changes nothing
    EXPECT_EQ(system->value, 2);
    EXPECT_EQ(completions, 1);
    // Goes through now, which shows that the answer released the lock held while the player was
    // choosing.
    saveSystem->Save();
    EXPECT_EQ(local->saves, 1);
}

// The player's callback must name a copy. Answering askUser again would go round in circles, so it
// is logged and the load ends on an empty save, still with one completion.
TEST_F(SaveSystemTest, AskingTwiceLoadsAnEmptySave) {
    auto resolver = std::make_shared<ScriptedResolver>();
    saveSystem->saveResolver = resolver;
    local->stored = DatabaseWith(3, 100, "a", 1);
    cloud->stored = DatabaseWith(2, 100, "b", 2);
    saveSystem->Load();
    resolver->pick(SaveResolution::askUser);
    EXPECT_EQ(CountLogs("has chosen \"askUser\" at an inappropriate time."), 1);
    EXPECT_EQ(system->lastDatabaseSize, 0u);
    EXPECT_EQ(completions, 1);
}

TEST_F(SaveSystemTest, ClearSaveCommandIsAcknowledgedOnceAfterSaves) {
    LiveOpsStatement::last = std::make_shared<LiveOpsStatement>();
    // ClearSave wins when both commands are present: neither destination is even read, although
    // the local one holds a save.
    LiveOpsStatement::last->dashboardCommands = {"Command:ForceLocalSave", "Command:ClearSave"};
    local->stored = DatabaseWith(3, 100, "a", 1);
    saveSystem->Load();
    EXPECT_EQ(local->loads, 0);
    EXPECT_EQ(cloud->loads, 0);
    EXPECT_EQ(system->value, 0);
    EXPECT_EQ(Events("gameLoadedSuccessfully").size(), 1u);
    EXPECT_FALSE(saveSystem->isOnFallbackSave());  // an asked-for clear is no fallback
    saveSystem->Save();
    saveSystem->Save();
    // Two saves leave a single entry, and ForceLocalSave is not in it.
    EXPECT_EQ(LiveOpsStatement::last->commandsToAcknowledge, std::vector<std::string>{"Command:ClearSave"});
}

// The cloud destination calls Load from inside Save. If that load ran, it would replace the
// database while it is being written out, so the load lock has to refuse it.
TEST_F(SaveSystemTest, ALoadDuringASaveKeepsTheLiveDatabase) {
    saveSystem->Load();
    system->value = 12;
    struct Reentrant : ISaveDestination {
        SaveContainerType saveContainerType() const override { return SaveContainerType::Raw; }
        void Save(const VuSaveContainer&) override { owner->Load(); }
        std::optional<VuSaveContainer> Load() override { return std::nullopt; }
        void ClearSaveData() override {}
        // A plain pointer, because the save system already holds this destination through a shared
        // pointer. A shared pointer back would form a cycle and neither would be freed.
        VuSaveSystem* owner = nullptr;
    };
    auto reentrant = std::make_shared<Reentrant>();
    reentrant->owner = saveSystem.get();
    saveSystem->cloudSaveSource = reentrant;
    saveSystem->Save();
    EXPECT_EQ(CountLogs("[VuSaveSystem] Loading skipped because loading is locked."), 1);
    ASSERT_TRUE(saveSystem->lastLoadingContext());
    // The initial load saw 0. Reading 12 shows that the save wrote into the database behind the
    // last loading context and that the nested load did not swap it.
    EXPECT_EQ(saveSystem->lastLoadingContext()->LoadInt("test:value", 0), 12);
}

// The inner block drops the test's only pointer to the second system while it is still registered.
// Load and Save must get past that entry and still serve the others.
TEST_F(SaveSystemTest, ARegisteredSystemThatIsGoneIsSkipped) {
    {
        auto shortLived = std::make_shared<FakeSystem>();
        saveSystem->RegisterSystem(shortLived);
        EXPECT_TRUE(saveSystem->IsSystemRegistered(shortLived.get()));
    }
    saveSystem->Load();
    saveSystem->Save();
    EXPECT_EQ(local->saves, 1);
}

TEST_F(SaveSystemTest, AGroupedDestinationGetsGroupTextsAndLoadsThemFlat) {
    struct Grouped : ISaveDestination {
        SaveContainerType saveContainerType() const override { return SaveContainerType::Groups; }
        void Save(const VuSaveContainer& container) override { groups = container.groups; }
        // Answers groups and no database, so the save system has to merge the texts back into one
        // flat set of keys.
        std::optional<VuSaveContainer> Load() override { return VuSaveContainer{nullptr, groups}; }
        void ClearSaveData() override {}
        std::shared_ptr<VuGroupedSave> groups;
    };
    auto grouped = std::make_shared<Grouped>();
    saveSystem->cloudSaveSource = grouped;
    // Registered before the save, because this decides which text a key goes to. Keys with no
    // group, such as the save number, end up in "bulk-save-data".
    saveSystem->saveGroupFactory().RegisterSaveKey("test:value", "progress");
    saveSystem->Load();
    system->value = 9;
    saveSystem->Save();
    ASSERT_TRUE(grouped->groups);
    ASSERT_EQ(grouped->groups->size(), 2u);
    EXPECT_EQ(grouped->groups->at("progress"), "{\n  \"test:value\": \"9\"\n}");
    EXPECT_NE(grouped->groups->at("bulk-save-data").find("\"saveNumber\": \"1\""), std::string::npos);

    // With the local copy gone and the value back at 0, the 9 below can come only from the group
    // texts.
    local->stored.reset();
    system->value = 0;
    saveSystem->Load(VuSaveSystem::LoadMethod::PreferCloudSave);
    EXPECT_EQ(system->value, 9);
    // The save number is read from the bulk group, so numbering continues after a grouped load
    // too.
    EXPECT_EQ(saveSystem->lastSaveNumber, 1);
}

TEST_F(SaveSystemTest, ClearSaveDataCallsOnlyTheChosenDestinations) {
    // The first flag stands for the local destination and the second for the cloud.
    saveSystem->ClearSaveData(true, false);
    EXPECT_EQ(local->clears, 1);
    EXPECT_EQ(cloud->clears, 0);
}

TEST_F(SaveSystemTest, SavesAndLoadsAreRefusedUntilReady) {
    // Takes back what SetUp did. The refusal has to come before any destination is read or
    // written, hence the zero counts below.
    saveSystem->isReady = false;
    saveSystem->Load();
    saveSystem->Save();
    EXPECT_EQ(local->loads, 0);
    EXPECT_EQ(local->saves, 0);
    EXPECT_EQ(CountLogs("[VuSaveSystem] Loading skipped because the system is not ready"), 1);
    EXPECT_EQ(CountLogs("[VuSaveSystem] Saving skipped because the system is not ready"), 1);
}

} // namespace
} // namespace PersistenceTests
