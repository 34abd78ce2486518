// Every module the shipped loader settings name is in the game's program and
// can be created by name: a registration dropped by the linker shows here, not
// as "Unable to load module" at start-up.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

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

} // namespace
