// The catalogue as a module: it loads the shipped data through the asset loader's JSON front
// door and the resource loader, in one step, and reports success.

#include <gtest/gtest.h>

#include "cards/CharacterManager.h"
#include "core/text/VuTextTools.h"
#include "core/assets/VuAssetLoader.h"
#include "core/assets/VuUnityResourceAssetLoader.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "rules/tuning/VuStaticVariables.h"
#include "rules/tuning/VuStaticVariablesModule.h"
#include "tests/cards/CardTestSupport.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/EngineEnvironment.h"

using namespace Zeph;

namespace {

// Drives module loads to their end by hand, then checks the loaded catalogue through lookups of
// known records. A helper pumps a module's routine, counts its suspensions and returns the success
// flag from the load context. The test brings up the resource loader first, then tuning, then the
// catalogue, and drops the shared state at the end.
template <class Module>
bool RunLoad(Module& module) {
    Hexling::Core::LoadModuleContext context;
    auto routine = module.LoadModule(context);
    int steps = 0;
    while (routine.MoveNext()) ++steps;
    EXPECT_EQ(steps, 0) << "the load waits for nothing";
    return context.isSuccessful;
}

TEST(CatalogueModule, LoadsTheShippedDataThroughTheAssetLoader) {
    TestSupport::EngineEnvironment environment;
    Hexling::Core::VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();
    auto resources = Hexling::Unity::VuUnityResourceAssetLoader::Create();
    {
        // This load is pumped without the step count, so it may suspend any number of times.
        Hexling::Core::LoadModuleContext context;
        auto routine = resources->LoadModule(context);
        while (routine.MoveNext()) {}
        ASSERT_TRUE(context.isSuccessful);
    }
    auto tuning = Pemble::Unity::VuStaticVariablesModule::Create();
    ASSERT_TRUE(RunLoad(*tuning));

    // Recording starts after the two earlier loads, so the error check covers the catalogue's load
    // and the lookups alone.
    TestSupport::LogRecorder log;
    auto catalogue = CharacterManager::Create();
    EXPECT_TRUE(RunLoad(*catalogue));
    EXPECT_TRUE(CharacterManager::Exists());
    EXPECT_GE(catalogue->cardIDs().size(), 100u);
    auto card = catalogue->GetCardData("kit01-3");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->team, CardTeam::KIT);
    EXPECT_EQ(card->fusionLevel, 3);
    EXPECT_NE(catalogue->GetSkillData(Skills::Adapt), nullptr);
    EXPECT_NE(catalogue->GetParagonData(std::string("par_whiskerton")), nullptr);
    EXPECT_TRUE(catalogue->IsWordBanned("Admin"));
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();

    EXPECT_FALSE(catalogue->skillColourThresholds().empty());

    // The dumps run in reverse of the load order. This state is static and would otherwise carry
    // over into later tests in the same process.
    CharacterManager::Dump();
    Pemble::Unity::VuStaticVariablesModule::Dump();
    Pemble::Core::VuStaticVariables::Dump();
    resources->Dispose();
    Hexling::Core::VuAssetLoader::ClearRegistriesForTests();
    Hexling::Core::VuTextTools::jsonSerializer.reset();
}

}  // namespace
