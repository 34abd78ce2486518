// Versioned save and load dispatch, the unknown-version failure and the
// migration cascade.
#include <gtest/gtest.h>

#include "persistence/serialization/VuSerializationHelper.h"
#include "tests/persistence/PersistenceFixture.h"

namespace PersistenceTests {
namespace {

using namespace Hexling::Core;
using namespace Hexling::Core::Serialization;

// Declares its methods by format number and has each one record its name in calls, so a test can
// see which ran and in what order. Formats 10 and 44 share one load method, format 100 has two,
// and format 100 is the only one with a save method.
class VersionedOwner : public IVersionedMethodProvider {
public:
    void DeclareVersionedMethods(VersionedMethodTable& table) override {
        table.Save(VersionedSaveMethod(100), "SaveV100", this, &VersionedOwner::SaveV100);
        table.Load(VersionedLoadMethod(100), "LoadV100", this, &VersionedOwner::LoadV100);
        table.Load(VersionedLoadMethod(100), "LoadV100Extra", this, &VersionedOwner::LoadV100Extra);
        table.Load({VersionedLoadMethod(10), VersionedLoadMethod(44)}, "LoadOld", this, &VersionedOwner::LoadOld);
        // Declared before the method for format 20 although its number is higher, so the migration
        // test can tell version order from declaration order.
        table.Load(VersionedLoadMethod(30), "LoadV30", this, &VersionedOwner::LoadV30);
        table.Load(VersionedLoadMethod(20), "LoadV20", this, &VersionedOwner::LoadV20);
        table.Load(VersionedLoadMethod(60), "LoadNoArgument", this, &VersionedOwner::LoadNoArgument);
    }
    void SaveV100(VuSavingContext&) { calls.push_back("save100"); }
    void LoadV100(VuLoadingContext&) { calls.push_back("load100"); }
    void LoadV100Extra(VuLoadingContext&) { calls.push_back("load100extra"); }
    void LoadOld(VuLoadingContext&) { calls.push_back("loadOld"); }
    void LoadV20(VuLoadingContext&) { calls.push_back("load20"); }
    void LoadV30(VuLoadingContext&) { calls.push_back("load30"); }
    // Takes no context, so it does not fit the load signature. The text "never" would show up in
    // calls if it were run.
    void LoadNoArgument() { calls.push_back("never"); }
    std::vector<std::string> calls;
};

class VersionedMethodsTest : public PersistenceFixture {
protected:
    void SetUp() override {
        PersistenceFixture::SetUp();
        // The owner's methods are gathered during SetUp, so the error about LoadNoArgument is
        // already logged when a test body starts.
        helper = std::make_unique<VuSerializationHelper>(&owner);
        helper->saveVersionFormat = Version(100u);
        helper->onUnableToLoad = [this](VuLoadingContext&) { ++unableToLoad; };
        helper->onUnableToSave = [this](VuSavingContext&) { ++unableToSave; };
    }
    // A null text leaves the database without a saved format, which is a different case from a
    // format that no method handles.
    VuLoadingContext ContextWithFormat(const char* text) {
        auto database = std::make_shared<VuSaveDatabase>();
        if (text) database->Set("saveFormatVersion", text);
        return VuLoadingContext(database);
    }
    // Declared before helper, which holds a pointer to it. Members are destroyed in reverse order,
    // so the owner outlives the helper.
    VersionedOwner owner;
    std::unique_ptr<VuSerializationHelper> helper;
    int unableToLoad = 0, unableToSave = 0;
};

TEST_F(VersionedMethodsTest, LoadUsesTheMethodOfTheSavedFormat) {
    struct Case { const char* format; std::vector<std::string> calls; };
    // A missing format loads with the methods of the current format, 100, and both of those run in
    // declaration order.
    const Case cases[] = {{"44", {"loadOld"}}, {"10", {"loadOld"}}, {"100", {"load100", "load100extra"}}, {nullptr, {"load100", "load100extra"}}};
    for (const auto& c : cases) {
        // All cases share one owner, so calls left from the previous case would spoil the
        // comparison.
        owner.calls.clear();
        auto context = ContextWithFormat(c.format);
        helper->Load(context);
        EXPECT_EQ(owner.calls, c.calls) << (c.format ? c.format : "empty database");
        EXPECT_EQ(context.loadResult, VuLoadingContext::LoadResult::Successful);
    }
    // A format written as a single number fills the last of four version parts, so "44" is logged
    // as 0.0.0.44. One case uses it, hence one log.
    EXPECT_EQ(CountLogs("[VuSerializationHelper] Load: Last saved version was 0.0.0.44"), 1);
}

TEST_F(VersionedMethodsTest, AnUnknownFormatFailsTheLoadForTheSaveSystem) {
    // Format 50 lies between the declared 44 and 60. No neighbour is used in its place: nothing
    // runs, the callback fires once, and the context result tells the save system to turn to the
    // backup.
    auto context = ContextWithFormat("50");
    helper->Load(context);
    EXPECT_TRUE(owner.calls.empty());
    EXPECT_EQ(context.loadResult, VuLoadingContext::LoadResult::ErrorOccuredUseBackup);
    EXPECT_EQ(CountLogs(LogType::Error, "[VuSerializationHelper] Load: Unable to find load method for version 0.0.0.50"), 1);
    EXPECT_EQ(unableToLoad, 1);
}

TEST_F(VersionedMethodsTest, AMethodThatTakesNoContextIsReportedAndNeverCalled) {
    EXPECT_EQ(CountLogs(LogType::Error, "Unable to create load delegate for function \"LoadNoArgument\""), 1);
    auto context = ContextWithFormat("60");
    // Since its only method was rejected, format 60 behaves like a format that was never declared.
    helper->Load(context);
    EXPECT_TRUE(owner.calls.empty());
    EXPECT_EQ(context.loadResult, VuLoadingContext::LoadResult::ErrorOccuredUseBackup);
}

TEST_F(VersionedMethodsTest, SaveUsesTheCurrentFormatOnlyAndVersionsAreExactKeys) {
    VuSavingContext saving(std::make_shared<VuSaveDatabase>());
    helper->Save(saving);
    EXPECT_EQ(owner.calls, std::vector<std::string>{"save100"});
    helper->saveVersionFormat = Version(101u);
    // CanUseVersion accepts 101 for a method of format 100, but dispatch does not consult that
    // answer: it looks up the exact number, so the second save finds no method.
    EXPECT_TRUE(VersionedLoadMethod(100).CanUseVersion(Version(101u)));
    helper->Save(saving);
    EXPECT_EQ(unableToSave, 1);
    EXPECT_EQ(CountLogs("Save: Could not find save method for version 0.0.0.101. Unable to save"), 1);
}

TEST_F(VersionedMethodsTest, MigrationCascadeRunsFromTheSavedFormatUpward) {
    // With the current format at 30 and a saved format of 20, the cascade runs 20 and then 30. It
    // leaves out the older 10 and the newer 44, 60 and 100.
    helper->saveVersionFormat = Version(30u);
    helper->shouldMigrateLoadCalls = true;
    auto context = ContextWithFormat("20");
    helper->Load(context);
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"load20", "load30"}));
}

} // namespace
} // namespace PersistenceTests
