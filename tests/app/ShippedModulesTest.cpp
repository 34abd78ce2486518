// Every module the shipped loader settings name is in the game's program and
// can be created by name: a registration dropped by the linker shows here, not
// as "Unable to load module" at start-up. A headless run of the game then loads
// every one of them: the primary pass completes with none failed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "core/loader/ILoadableModule.h"
#include "core/reflection/TypeRegistry.h"
#include "core/settings/HexlingLoaderSettings.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace Hexling::Core;

HexlingLoaderSettings ShippedLoaderSettings() {
    std::ifstream file(std::string(ZEPH_SOURCE_DIR) + "/data/Resources/Hexling SDK/LoaderSettings.json");
    std::stringstream text;
    text << file.rdbuf();
    return HexlingLoaderSettings::FromJson(nlohmann::json::parse(text.str()));
}

class ShippedModulesTest : public TestSupport::EngineTest {};

TEST_F(ShippedModulesTest, EveryModuleOfTheLoaderSettingsIsRegisteredAndCreatable) {
    HexlingLoaderSettings settings = ShippedLoaderSettings();
    ASSERT_FALSE(settings.modules.empty());
    for (HexlingLoaderSettings::ModuleInfo& module : settings.modules) {
        SCOPED_TRACE(module.fullyQualifiedName);
        const TypeInfo* type = TypeRegistry::Instance().FindByFullName(module.fullyQualifiedName);
        ASSERT_NE(type, nullptr) << "not registered in the game's program";
        EXPECT_TRUE(type->IsA<ILoadableModule>());
        EXPECT_NE(type->Create<ILoadableModule>(), nullptr);
        module.LoadTypeInfo();
        EXPECT_EQ(module.moduleType, type);
    }
}

TEST(ShippedModulesRunTest, AHeadlessRunLoadsEveryEnabledModuleWithNoneFailed) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("zeph-modules-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const fs::path log = root / "run.log";
    const std::string command = std::string("'") + ZEPH_GAME_EXECUTABLE + "' --headless --offline --frames 120 --data-dir '" +
                                (root / "data").string() + "' --log-file '" + log.string() + "' > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream file(log);
    std::stringstream text;
    text << file.rdbuf();
    const std::string logged = text.str();
    fs::remove_all(root);

    // The listed modules and the scene-placed ones all succeed; none fails.
    int enabled = 0;
    for (const auto& module : ShippedLoaderSettings().modules) enabled += module.isEnabled ? 1 : 0;
    const std::string pass = "Primary load pass complete (";
    const auto at = logged.find(pass);
    ASSERT_NE(at, std::string::npos) << logged;
    const std::string counts = logged.substr(at + pass.size(), logged.find(')', at) - at - pass.size());
    EXPECT_GE(std::stoi(counts), enabled) << counts;
    EXPECT_NE(counts.find("succeeded, 0 failed"), std::string::npos) << counts;
    EXPECT_EQ(logged.find("Unable to load module"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("[Error]"), std::string::npos) << logged;
}

} // namespace
