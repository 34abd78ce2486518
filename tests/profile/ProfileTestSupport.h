#pragma once
// Shared set-up of the profile tests: a fresh engine with the system's JSON serializer, the
// shipped tuning table and card catalogue, an empty save system, recorded events and logs,
// and helpers that make a profile and load it from a database or from the save file.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cards/CharacterManager.h"
#include "core/base/VuLogger.h"
#include "core/events/EventParamsInfo.h"
#include "core/events/VuEvents.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "core/text/VuTextTools.h"
#include "engine/frame/Runtime.h"
#include "fixtures/ShippedData.h"
#include "persistence/liveops/LiveOpsStatement.h"
#include "persistence/save/VuDiskSaveDestination.h"
#include "persistence/save/VuSaveSystem.h"
#include "persistence/security/VuCryptography.h"
#include "profile/PlayerInfo.h"
#include "rules/tuning/VuStaticVariables.h"
#include "tests/support/EngineTest.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/LogRecorder.h"

namespace ProfileTests {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::Serialization::VuLoadingContext;
using Hexling::Core::Serialization::VuSaveDatabase;
using Hexling::Core::Serialization::VuSaveSystem;
using Hexling::Core::Serialization::VuSavingContext;

class ProfileTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        PrepareServices();
        logged.emplace();
        events.emplace(std::vector<std::string>{"criticalErrorOccured", "playerReceivedInitialItems", "inventoryItemAdded",
                                                "inventoryItemConsumed", "receivedContentLock", "nameChanged", "paragonLevelRaised"});
    }

    void TearDown() override {
        events.reset();
        DropServices();
        if (HasFailure()) std::cerr << logged->Dump();
        logged.reset();
        EngineTest::TearDown();
    }

    // The services a start of the game brings up before the profile.
    void PrepareServices() {
        Hexling::Core::VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();
        Hexling::Core::LiveOps::LiveOpsStatement::last.reset();
        Hexling::Core::Security::VuCryptography::SetEncryptor(nullptr);
        Hexling::Core::Security::VuCryptography::SetDecryptor(nullptr);
        Hexling::Unity::Serialization::VuDiskSaveDestination::routineStarter() = [](Engine::Routine routine) {
            return Engine::Runtime::Get().StartRoutine(std::move(routine), "save validation");
        };
        Pemble::Core::VuStaticVariables::Dump();
        auto table = Pemble::Core::VuStaticVariables::Create();
        for (const auto& [key, value] : tuningOverrides) table->AddPair(key, value);   // the first pair of a key wins
        std::ifstream file(Fixtures::ResourcesFolder() + "/StaticData/StaticVariables.json");
        for (const auto& pair : nlohmann::json::parse(file)) table->AddPair(pair.at("key"), pair.at("value"));
        catalogue = Zeph::CharacterManager::Create();
        catalogue->LoadAll(Zeph::CharacterManager::FolderSource(Fixtures::ResourcesFolder()));
        VuSaveSystem::Dump();
        VuSaveSystem::Create(false);
    }

    void DropServices() {
        profile.reset();
        Zeph::PlayerInfo::Dump();
        VuSaveSystem::Dump();
        catalogue.reset();
        Zeph::CharacterManager::Dump();
        Pemble::Core::VuStaticVariables::Dump();
    }

    // A new profile that has loaded the save file through the save system.
    Zeph::PlayerInfo& StartProfile() {
        profile.reset();
        profile = Zeph::PlayerInfo::Create();
        profile->ConfigureAndLoadSave();
        return *profile;
    }

    // A new profile that loads one database directly (no save system involved).
    Zeph::PlayerInfo& LoadFrom(const nlohmann::json& entries, VuLoadingContext::LoadResult* result = nullptr) {
        profile.reset();
        profile = Zeph::PlayerInfo::Create();
        VuLoadingContext context(std::make_shared<VuSaveDatabase>(entries));
        profile->Load(context);
        if (result) *result = context.loadResult;
        return *profile;
    }

    // Everything the profile writes, as the database holds it.
    static nlohmann::json SaveOf(Zeph::PlayerInfo& player) {
        auto database = std::make_shared<VuSaveDatabase>();
        VuSavingContext context(database);
        player.SaveActiveVersion(context);
        return database->Entries();
    }

    int CountEvents(const std::string& name) const { return events->Count(name); }
    const EventParamsInfo* LastEvent(const std::string& name) const { return events->Last(name); }
    bool Logged(const std::string& text) const { return logged->Has(text); }

    std::map<std::string, std::string> tuningOverrides;   // set before SetUp
    std::shared_ptr<Zeph::CharacterManager> catalogue;
    std::shared_ptr<Zeph::PlayerInfo> profile;
    std::optional<TestSupport::EventRecorder> events;   // from SetUp to TearDown
    std::optional<TestSupport::LogRecorder> logged;
};

}  // namespace ProfileTests
