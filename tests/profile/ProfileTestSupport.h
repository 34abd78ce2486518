#pragma once
// Shared set-up of the profile tests: a fresh engine with the system's JSON serializer, the
// shipped tuning table and card catalogue, an empty save system, recorded events and logs,
// and helpers that make a profile and load it from a database or from the save file.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cards/CharacterManager.h"
#include "core/base/VuLogger.h"
#include "core/events/EventParamsInfo.h"
#include "core/events/IEventListener.h"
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
        auto record = [this](const Hexling::Core::LogEntry& entry) { logged.push_back(entry.message.value_or("")); };
        m_sinks = {Hexling::Core::VuLogger::onLogError().Add(record), Hexling::Core::VuLogger::onLogWarning().Add(record),
                   Hexling::Core::VuLogger::onLog().Add(record)};
        for (const char* name : {"criticalErrorOccured", "playerReceivedInitialItems", "inventoryItemAdded",
                                 "inventoryItemConsumed", "receivedContentLock", "nameChanged", "paragonLevelRaised"}) {
            Hexling::Core::VuEvents::RegisterEventListener(
                name, m_recorder, Hexling::Core::EventWithMessage([this, name](EventParamsInfo info) { events.emplace_back(name, info); }));
        }
    }

    void TearDown() override {
        Hexling::Core::VuEvents::RemoveListener(m_recorder);
        Hexling::Core::VuLogger::onLogError().Remove(m_sinks[0]);
        Hexling::Core::VuLogger::onLogWarning().Remove(m_sinks[1]);
        Hexling::Core::VuLogger::onLog().Remove(m_sinks[2]);
        DropServices();
        if (HasFailure()) {
            for (const auto& line : logged) std::cerr << line << "\n";
        }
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

    int CountEvents(const std::string& name) const {
        int n = 0;
        for (const auto& [eventName, info] : events) n += eventName == name;
        return n;
    }
    const EventParamsInfo* LastEvent(const std::string& name) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->first == name) return &it->second;
        }
        return nullptr;
    }
    bool Logged(const std::string& text) const {
        for (const auto& line : logged) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    std::map<std::string, std::string> tuningOverrides;   // set before SetUp
    std::shared_ptr<Zeph::CharacterManager> catalogue;
    std::shared_ptr<Zeph::PlayerInfo> profile;
    std::vector<std::pair<std::string, EventParamsInfo>> events;
    std::vector<std::string> logged;

private:
    struct Recorder : Hexling::Core::IEventListener {};
    Recorder m_recorder;
    std::vector<std::uint64_t> m_sinks;
};

}  // namespace ProfileTests
