// The data the game ships with (data/Resources) read through the asset loader, as at start-up.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "core/assets/VuAssetLoader.h"
#include "core/assets/VuUnityResourceAssetLoader.h"
#include "core/loader/VuSingletonUtility.h"
#include "core/math/Randomizers.h"
#include "persistence/save/VuLoadingContext.h"
#include "persistence/save/VuSaveSystem.h"
#include "rules/gachapon/VuGachaponSystem.h"
#include "rules/tuning/VuStaticVariables.h"
#include "rules/tuning/VuStaticVariablesModule.h"
#include "tests/rules/RulesTestSupport.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/EngineTest.h"

using Hexling::Core::HashedString;
using Pemble::Core::VuStaticVariables;
using Pemble::Unity::VuStaticVariablesModule;
using Pemble::Unity::Gachapon::GachaponSystemSettings;
using Pemble::Unity::Gachapon::VuGachaponSystem;

namespace {

// Fixture that gives each test a fresh resource loader in the asset registry. SetUp runs the base
// first and then registers the loader; TearDown undoes this in reverse, so a test that clears the
// registry itself is still cleaned up correctly.
class ShippedDataTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        TestSupport::EngineTest::SetUp();
        loader = Hexling::Unity::VuUnityResourceAssetLoader::Create();
        Hexling::Core::VuAssetLoader::AddLoaderIfNew(loader);
    }
    // The order matters: the tuning table and both systems are dropped while their loader still
    // exists, then the loader is disposed and the registry emptied, and released singletons are
    // flushed before the engine base shuts down. State left behind here would leak into the next
    // test, since these objects live in statics.
    void TearDown() override {
        VuStaticVariables::Dump();
        VuGachaponSystem::Dump();
        Hexling::Core::Serialization::VuSaveSystem::Dump();
        loader->Dispose();
        loader.reset();
        Hexling::Core::VuAssetLoader::ClearRegistriesForTests();
        Hexling::Core::VuSingletonUtility::FlushReleased();
        TestSupport::EngineTest::TearDown();
    }

    // Built before SetUp and destroyed after TearDown, so the JSON serializer is installed for the
    // whole life of the fixture, clean-up included.
    RulesTest::ScopedSerializer serializer;
    TestSupport::LogRecorder logs;
    std::shared_ptr<Hexling::Unity::VuUnityResourceAssetLoader> loader;
};

}  // namespace

TEST_F(ShippedDataTest, TuningTableFillsFromTheShippedFile) {
    ASSERT_TRUE(VuStaticVariablesModule::InitializeStaticVariables());
    const auto table = VuStaticVariables::instance();
    ASSERT_TRUE(table);
    EXPECT_GT(table->size(), 150u);
    EXPECT_EQ(table->GetInt("maxEnergy"), 30);
    EXPECT_EQ(table->GetDouble("energyRechargeMinutes"), 6.0);
    EXPECT_EQ(table->GetFloat("combatSpeedMultiplier"), 0.0f);
    EXPECT_TRUE(table->GetBool("allowCombatSimulationPanic"));
    EXPECT_EQ(table->GetStringList("rarityTutorialCards").value_or(std::vector<std::string>{}).size(), 5u);
    // Exact comparison of doubles works here because 0.0 and 0.5 both have exact binary forms.
    EXPECT_EQ(table->GetList<double>("recentlyPulledModifiers"), (std::vector<double>{0.0, 0.5}));
    EXPECT_EQ(table->GetList<float>("gameplaySpeeds").value_or(std::vector<float>{}).size(), 3u);
    const auto initialItems = table->GetList<Hexling::Core::VuReward>("initialItems").value_or(std::vector<Hexling::Core::VuReward>{});
    ASSERT_EQ(initialItems.size(), 2u);   // the first coins, and the main menu open from the start
    EXPECT_EQ(initialItems[1].Category, "TutorialContent");
    EXPECT_EQ(initialItems[1].Item, "Frontend");
    // The streamed front() is evaluated only when the expectation fails, that is when the list has
    // an entry, so an empty list is never indexed.
    EXPECT_TRUE(logs.errors().empty()) << logs.errors().front();
}

TEST_F(ShippedDataTest, MissingTuningFileLeavesAnEmptyTable) {
    // Takes away the loader that SetUp registered, so the tuning file can't be found.
    Hexling::Core::VuAssetLoader::ClearRegistriesForTests();
    EXPECT_FALSE(VuStaticVariablesModule::InitializeStaticVariables());
    // GetOrConstruct supplies a table even after the failed initialisation, and a key that is
    // absent from it reads as the default instead of failing.
    EXPECT_EQ(VuStaticVariables::GetOrConstruct()->GetInt("maxEnergy"), VuStaticVariables::DEFAULT_INT);
}

TEST_F(ShippedDataTest, GachaponEngineLoadsItsSettingsPoolsAndCollections) {
    const auto system = VuGachaponSystem::Create();
    Hexling::Core::LoadModuleContext context;
    Engine::Routine load = system->LoadModule(context);
    // LoadModule is a coroutine and does its work as it is stepped; the loop runs it to the end at
    // once. The context and settings may be checked only after that.
    while (load.MoveNext()) {
    }
    EXPECT_TRUE(context.isSuccessful);
    EXPECT_TRUE(system->randomizer);  // the settings ask for a system randomizer
    EXPECT_EQ(system->settings()->persistentHistorySize, 10);
    EXPECT_EQ(system->settings()->randomizerSource, GachaponSystemSettings::RandomizerSource::system);
    const auto pool = system->GetGachaponPool(HashedString("box_basic"));
    ASSERT_TRUE(pool);
    const auto options = system->PredictGachaponOptions(pool, 10);
    ASSERT_EQ(options.size(), 56u);   // every common, uncommon, rare and epic card
    double total = 0;
    for (const auto& option : options) total += option.randomWeight;
    // The weights are floating-point values, so their sum is compared with a small tolerance
    // instead of exactly.
    EXPECT_NEAR(total, 10000, 1e-9);

    Hexling::Core::Serialization::VuLoadingContext empty;
    system->Load(empty);
    // A fixed seed makes the pull repeatable. It replaces the randomizer that was present after
    // loading, so it has to be set after LoadModule has finished and before the pull.
    system->randomizer = std::make_shared<Hexling::Core::Math::VuSystemRandomizer>(7u);
    const auto rewards = system->PullGachapon(pool, 10);
    ASSERT_TRUE(rewards);
    EXPECT_EQ(rewards->size(), 10u);
    ASSERT_NE(system->persistentEntryHistory(), nullptr);
    // Ten pulls meet a history size of ten, so the history is exactly full and each pull is still
    // in it.
    EXPECT_EQ(system->persistentEntryHistory()->size(), 10u);
    EXPECT_TRUE(logs.errors().empty()) << logs.errors().front();
}

// With the registry empty, asking for a pool gives null and an error in the log, not an exception,
// so callers have to check the pool they get.
TEST_F(ShippedDataTest, GachaponWithoutAJsonLoaderLogsAndFindsNothing) {
    Hexling::Core::VuAssetLoader::ClearRegistriesForTests();
    const auto system = VuGachaponSystem::Create();
    EXPECT_EQ(system->GetGachaponPool(HashedString("box_basic")), nullptr);
    EXPECT_TRUE(logs.HasError("Could not initialize because VuAssetLoader does not have a JSON data loader setup"));
}
