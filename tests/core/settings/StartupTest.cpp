/*
 * Checks what the startup code does around the life of a HexlingLoader: waking it fills
 * process-wide constants, analytics parameters and services from the current project settings, and
 * creates plain modules from the loader settings. Focus changes and destruction of the loader then
 * drive session renewal and saving. Settings, platform and hooks must be in place before the
 * loader is made, since waking reads them. The remaining tests cover platform matching, settings
 * defaults, currency lookup and file checks without a loader.
 */
#include "core/base/HexlingConstants.h"
#include "core/text/VuTextTools.h"
#include "core/analytics/VuAnalytics.h"
#include "core/ids/HexlingID.h"
#include "core/loader/HexlingLoader.h"
#include "core/reflection/TypeRegistry.h"
#include "core/settings/HexlingStartup.h"
#include "core/settings/VuPlatformConstants.h"
#include "core/store/VuStoreUtility.h"

#include "engine/platform/Application.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

using namespace Hexling::Core;
using Hexling::Unity::HexlingLoader;
using Hexling::Unity::HexlingStartup;

namespace startup_test {
// A plain module created by name from the loader settings.
class CountingModule : public ILoadableModule {
public:
    // Counts constructions, so a test can tell whether a settings record led to an instance being
    // made.
    CountingModule() { ++created; }
    Engine::Routine LoadModule(LoadModuleContext& context) override { return Run(context); }
    // Static and therefore carried over between tests; a test that reads it sets it to 0 first.
    static inline int created = 0;

private:
    // The actual coroutine; LoadModule just passes its routine on. The context is held by
    // reference and must stay alive until the routine has finished.
    Engine::Routine Run(LoadModuleContext& context) {
        context.isSuccessful = true;
        co_return;
    }
};
// Does not derive from ILoadableModule and is registered without a factory, so its name can be
// found but no instance can be made from it.
class SceneOnlyModule {
public:
    virtual ~SceneOnlyModule() = default;
};
// The text given here is the key that module records use, so it must match the names passed to
// Record exactly.
ZEPH_REGISTER_TYPE(CountingModule, "StartupTest.CountingModule", Bases<ILoadableModule>{});
ZEPH_REGISTER_TYPE(SceneOnlyModule, "StartupTest.SceneOnlyModule", NoFactory{});
} // namespace startup_test

namespace {
// Leaves supportedPlatforms at its default; the tests that care about it set it themselves.
HexlingLoaderSettings::ModuleInfo Record(std::string name, std::vector<std::string> platforms, bool enabled = true) {
    HexlingLoaderSettings::ModuleInfo info;
    info.fullyQualifiedName = std::move(name);
    info.enabledPlatforms = std::move(platforms);
    info.isEnabled = enabled;
    return info;
}

class StartupTest : public TestSupport::EngineTest {
protected:
    // ResetForTests precedes Install so that hooks are installed on a fresh state. The analytics
    // parameters are static, and starting from an empty object keeps keys written by an earlier
    // loader from satisfying a check.
    void SetUp() override {
        EngineTest::SetUp();
        HexlingStartup::ResetForTests();
        HexlingStartup::Install();
        settings = std::make_shared<VuProjectSettings>();
        VuProjectSettings::SetCurrent(settings);
        Analytics::VuAnalytics::globalCustomEventParameters = Analytics::AnalyticParameters::object();
    }
    // The loader goes first, while its hooks and the project settings are still there, because its
    // destruction can trigger a save that consults them. The static state is put back after that.
    void TearDown() override {
        Engine::Object::DestroyImmediate(Engine::SceneObject::Find("HexlingLoader"));
        HexlingLoader::hooks() = {};
        HexlingStartup::ResetForTests();
        HexlingStartup::SetLoaderSettings(nullptr);
        VuProjectSettings::SetCurrent(nullptr);
        // Undoes the value that waking the loader copied from settings with isProductionBuild set
        // to false.
        HexlingConstants::isProductionBuild = true;
        EngineTest::TearDown();
    }
    // The object name has to match the one TearDown searches for, or the loader would outlive its
    // test.
    HexlingLoader* MakeLoader() {
        return Engine::SceneObject::Create("HexlingLoader")->AddComponent<HexlingLoader>();
    }
    std::shared_ptr<VuProjectSettings> settings;
};
} // namespace

TEST_F(StartupTest, WakeUpConfiguresTheProcessWideServices) {
    settings->isProductionBuild = false;
    settings->applicationCodeName = "whiskers";
    settings->hexlingVersionAnalyticsParameterID = "sdk";
    Engine::Application::SetPlatform(Engine::RuntimePlatform::Android);
    // Both values are emptied before the loader is made, so finding them filled afterwards shows
    // that waking set them and not an earlier test.
    VuTextTools::jsonSerializer.reset();
    Store::VuStoreUtility::currentStoreName.reset();
    MakeLoader();

    EXPECT_FALSE(HexlingConstants::isProductionBuild.load());
    EXPECT_EQ(HexlingConstants::applicationCodename, "whiskers");
    EXPECT_EQ(HexlingConstants::gameVersion().ToString(), Version(Engine::Application::version()).ToString());
    EXPECT_EQ(HexlingID::deviceID(), Engine::SystemInfo::deviceUniqueIdentifier());
    EXPECT_TRUE(VuTextTools::jsonSerializer != nullptr);
    EXPECT_EQ(Store::VuStoreUtility::currentStoreName, std::string("Android:GooglePlay"));
    const auto& globals = Analytics::VuAnalytics::globalCustomEventParameters;
    // The keys come from settings too: gameID is the default name for the code name parameter,
    // while sdk was chosen above and has no default.
    EXPECT_EQ(globals["gameID"], "whiskers");
    EXPECT_EQ(globals["sdk"], HexlingConstants::hexlingVersion.ToString());
    EXPECT_EQ(globals["sessionID"], HexlingID::sessionID().value());
}

TEST_F(StartupTest, FocusRenewsTheSessionOnlyAfterFiveMinutes) {
    MakeLoader();
    runtime().SetApplicationFocus(false);                 // the first change only records the time
    const auto first = HexlingID::sessionID();
    AdvanceWallClock(4.9 * 60);
    runtime().SetApplicationFocus(true);
    EXPECT_EQ(HexlingID::sessionID(), first);

    runtime().SetApplicationFocus(false);
    AdvanceWallClock(5 * 60);
    runtime().SetApplicationFocus(true);
    const auto renewed = HexlingID::sessionID();
    EXPECT_NE(renewed, first);
    EXPECT_EQ(Analytics::VuAnalytics::globalCustomEventParameters["sessionID"], renewed.value());
}

// The first focus loss saves nothing because both flags are off. They are switched on after the
// loader was made and still take effect, so they are read when the event happens. One further loss
// brings the count to 1, and destroying the loader brings it to 2.
TEST_F(StartupTest, FocusLossAndDestructionSaveOnlyWhenAsked) {
    int saves = 0;
    HexlingStartup::persistenceSteps().saveSystemExists = [] { return true; };
    HexlingStartup::persistenceSteps().save = [&] { ++saves; };
    auto* loader = MakeLoader();
    runtime().SetApplicationFocus(false);
    EXPECT_EQ(saves, 0);
    settings->automaticallySaveOnFocusLost = true;
    settings->automaticallySaveOnDestroy = true;
    // Focus has to come back first, so that the next loss is a real change.
    runtime().SetApplicationFocus(true);
    runtime().SetApplicationFocus(false);
    EXPECT_EQ(saves, 1);
    Engine::Object::DestroyImmediate(loader->sceneObject());
    EXPECT_EQ(saves, 2);
    // The save step refers to the local counter, so it is removed before the counter goes out of
    // scope.
    HexlingStartup::persistenceSteps() = {};
}

TEST_F(StartupTest, PlainModulesComeFromTheLoaderSettings) {
    auto loaderSettings = std::make_shared<HexlingLoaderSettings>();
    // On Android just the first of these records leads to an instance. The second is meant for
    // iOS, the third names an unregistered type, the fourth a type that is no loadable module, and
    // the last is disabled. The two bad names are logged as errors and do not stop the good one
    // from loading.
    loaderSettings->modules = {Record("StartupTest.CountingModule", {"*"}),
                               Record("StartupTest.CountingModule", {"iOS"}),
                               Record("No.Such.Module", {"*"}),
                               Record("StartupTest.SceneOnlyModule", {"*"}),
                               Record("StartupTest.CountingModule", {"*"}, false)};
    // Set before the loader exists, since the records are read when it starts up.
    HexlingStartup::SetLoaderSettings(loaderSettings);
    Engine::Application::SetPlatform(Engine::RuntimePlatform::Android);
    startup_test::CountingModule::created = 0;
    TestSupport::LogRecorder log;
    auto* loader = MakeLoader();
    RunFrames(10);
    EXPECT_EQ(startup_test::CountingModule::created, 1);
    EXPECT_EQ(loader->loadablesSucceeded(), 1);
    EXPECT_TRUE(log.HasError("[HexlingLoader] Unable to load module `No.Such.Module`"));
    EXPECT_TRUE(log.HasError("[HexlingLoader] Skipping module `StartupTest.SceneOnlyModule` because it is a"));
}

// A record is on when its flag is set and its list holds the star or the current platform. The
// flag wins over the star, and an empty list matches no platform.
TEST_F(StartupTest, RecordsMatchPlatforms) {
    struct Case {
        Engine::RuntimePlatform platform;
        std::vector<std::string> enabled;
        bool isEnabled;
        bool expected;
    } cases[] = {
        {Engine::RuntimePlatform::Android, {"*"}, true, true},
        {Engine::RuntimePlatform::IPhonePlayer, {"*"}, true, true},
        {Engine::RuntimePlatform::Android, {"Android"}, true, true},
        {Engine::RuntimePlatform::IPhonePlayer, {"Android"}, true, false},
        {Engine::RuntimePlatform::Android, {"*"}, false, false},
        {Engine::RuntimePlatform::Android, {}, true, false},
    };
    for (const auto& c : cases) {
        Engine::Application::SetPlatform(c.platform);
        EXPECT_EQ(Record("x", c.enabled, c.isEnabled).IsEnabledForCurrentPlatform(), c.expected);
    }
    Engine::Application::SetPlatform(Engine::RuntimePlatform::Android);
    // An empty supported list means the opposite of an empty enabled list: it sets no limit. Once
    // it names a platform, as with Editor here, Android is ruled out.
    auto supported = Record("x", {});
    EXPECT_TRUE(supported.IsCurrentPlatformSupported());
    supported.supportedPlatforms = {"Editor"};
    EXPECT_FALSE(supported.IsCurrentPlatformSupported());
}

TEST_F(StartupTest, SettingsDefaultsAndCurrencyData) {
    VuProjectSettings defaults;
    EXPECT_EQ(defaults.playFabAnalyticsParameterID, "playfab_id");
    EXPECT_EQ(defaults.gameVersionAnalyticsParameterID, "game_version");
    EXPECT_EQ(defaults.appCodenameAnalyticsParameterID, "gameID");
    EXPECT_EQ(defaults.sessionAnalyticsParameterID, "sessionID");
    EXPECT_TRUE(defaults.hexlingVersionAnalyticsParameterID.empty());
    EXPECT_TRUE(defaults.shouldManageNewSessionFromFocus);
    EXPECT_FLOAT_EQ(defaults.newSessionFromFocusMinMinutes, 5.0f);
    EXPECT_FALSE(defaults.automaticallySaveOnDestroy);

    // The intercept is asked first and an empty answer falls through to this list. For gems it
    // returns nothing, so the list gives gem; coins is known to the intercept alone; other is in
    // neither, and the result is empty data, not an error.
    defaults.currencyMetaData = {{"gems", "gem", "gems", "currency.gems", "currency.gems.amount"}};
    defaults.getCurrencyMetaDataIntercept = [](const std::string& id) {
        return id == "coins" ? VuCurrencyMetaData{"coins", "coin", "", "", ""} : VuCurrencyMetaData{};
    };
    EXPECT_EQ(defaults.GetCurrencyMetaData("gems").singleIconSprite, "gem");    // intercept empty: the list
    EXPECT_EQ(defaults.GetCurrencyMetaData("coins").singleIconSprite, "coin");
    EXPECT_TRUE(defaults.GetCurrencyMetaData("other").empty());
}

// A desktop player really looks at the disk, with or without the file prefix, and an empty path
// counts as missing. The file used must exist in the source tree when the test runs.
TEST_F(StartupTest, FileExistenceRules) {
    Engine::Application::SetPlatform(Engine::RuntimePlatform::LinuxPlayer);
    const std::string self = std::string(ZEPH_SOURCE_DIR) + "/CMakeLists.txt";
    EXPECT_TRUE(VuFileTools::DoesFileExist("file://" + self));
    EXPECT_FALSE(VuFileTools::DoesFileExist(self + ".missing"));
    EXPECT_FALSE(VuFileTools::DoesFileExist(""));
    Engine::Application::SetPlatform(Engine::RuntimePlatform::Android);
    // On Android a path that does not exist still gives true, so callers there cannot take the
    // result as proof and must handle a failed read.
    EXPECT_TRUE(VuFileTools::DoesFileExist("/nothing/here"));
}
