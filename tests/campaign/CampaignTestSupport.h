/*
 * Gives each campaign test its own set of global managers and takes them down again afterwards.
 * SetUp goes from tuning table and card catalogue to save system, stats, profile and rewards;
 * campaign and quests are left out until a test calls LoadCampaign or LoadQuests. Both read
 * through MemorySource, so a test can replace single data files or cut off the shipped data.
 * TearDown drops the fixture's pointer to a manager before it calls that manager's Dump.
 */
#pragma once
// Shared set-up of the campaign and quest tests: a fresh engine with the system's JSON
// serializer, the shipped tuning table and card catalogue, an empty save system, a loaded
// empty profile, the stat manager, and a campaign manager and quests manager that read the
// shipped data or small tables given by the test.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "campaign/CampaignManager.h"
#include "campaign/quests/QuestsManager.h"
#include "cards/CharacterManager.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "core/text/VuTextTools.h"
#include "fixtures/ShippedData.h"
#include "persistence/save/VuLoadingContext.h"
#include "persistence/save/VuSaveDatabase.h"
#include "persistence/save/VuSaveSystem.h"
#include "persistence/save/VuSavingContext.h"
#include "profile/PlayerInfo.h"
#include "rewards/RewardManager.h"
#include "rules/stats/VuStatManager.h"
#include "rules/tuning/VuStaticVariables.h"
#include "tests/support/EngineTest.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/LogRecorder.h"

namespace CampaignTests {

using Hexling::Core::Serialization::VuLoadingContext;
using Hexling::Core::Serialization::VuSaveDatabase;
using Hexling::Core::Serialization::VuSaveSystem;
using Hexling::Core::Serialization::VuSavingContext;

// A data source over files given in memory (path without extension -> JSON), else the shipped data.
inline Zeph::CharacterManager::JsonSource MemorySource(std::map<std::string, nlohmann::ordered_json> files, bool fallBackToShipped) {
    auto shipped = Zeph::CharacterManager::FolderSource(Fixtures::ResourcesFolder());
    return [files = std::move(files), shipped, fallBackToShipped](const std::string& path) -> std::optional<nlohmann::ordered_json> {
        if (const auto it = files.find(path); it != files.end()) return it->second;
        if (fallBackToShipped) return shipped(path);
        return std::nullopt;
    };
}

class CampaignTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Hexling::Core::VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();
        Pemble::Core::VuStaticVariables::Dump();
        auto table = Pemble::Core::VuStaticVariables::Create();
        // Overrides go in ahead of the shipped pairs. For a key found in both, the override counts
        // only as long as AddPair keeps the first value it was given.
        for (const auto& [key, value] : tuningOverrides) table->AddPair(key, value);
        std::ifstream file(Fixtures::ResourcesFolder() + "/StaticData/StaticVariables.json");
        // A missing or malformed table makes parse throw, and an entry without key or value makes
        // at throw, so SetUp fails here and not later with odd tuning values.
        for (const auto& pair : nlohmann::json::parse(file)) table->AddPair(pair.at("key"), pair.at("value"));
        catalogue = Zeph::CharacterManager::Create();
        catalogue->LoadAll(Zeph::CharacterManager::FolderSource(Fixtures::ResourcesFolder()));
        VuSaveSystem::Dump();
        VuSaveSystem::Create(false);
        stats = Pemble::Core::VuStatManager::GetOrConstruct();
        // An empty object sends the new profile through the normal Load path with no entries, so a
        // test starts from the state of a player without a save.
        LoadProfile(nlohmann::json::object());
        rewards = Zeph::RewardManager::GetOrConstruct();
        // Started last, so Logged does not see what the managers write while SetUp creates them.
        logged.emplace();
    }

    void TearDown() override {
        // Quests and campaign go first, then rewards and profile, and the save system, catalogue
        // and tuning table they were built on go last. Keep this order when adding a manager.
        quests.reset();
        ::QuestsManager::Dump();
        campaign.reset();
        Zeph::CampaignManager::Dump();
        rewards.reset();
        Hexling::Core::VuRewardManager::Dump();
        profile.reset();
        Zeph::PlayerInfo::Dump();
        if (stats) stats->Dispose();
        VuSaveSystem::Dump();
        catalogue.reset();
        Zeph::CharacterManager::Dump();
        Pemble::Core::VuStaticVariables::Dump();
        // Prints the recorded messages only for a failed test, and has to come before the recorder
        // is reset.
        if (HasFailure()) std::cerr << logged->Dump();
        logged.reset();
        EngineTest::TearDown();
    }

    // The entries play the part of a stored save. The old profile is let go before the new one is
    // created, so a reference from an earlier call, SetUp's included, must not be used after this
    // one.
    Zeph::PlayerInfo& LoadProfile(const nlohmann::json& entries) {
        profile.reset();
        profile = Zeph::PlayerInfo::Create();
        VuLoadingContext context(std::make_shared<VuSaveDatabase>(entries));
        profile->Load(context);
        return *profile;
    }

    // Without arguments this loads the shipped campaign. With an empty map and shipped false,
    // every path the manager asks for comes back as nothing.
    Zeph::CampaignManager& LoadCampaign(std::map<std::string, nlohmann::ordered_json> files = {}, bool shipped = true) {
        campaign.reset();
        campaign = Zeph::CampaignManager::Create();
        campaign->LoadAll(MemorySource(std::move(files), shipped));
        return *campaign;
    }

    ::QuestsManager& LoadQuests(std::map<std::string, nlohmann::ordered_json> files = {}, bool shipped = true) {
        // Loads only the quest definitions. A test that needs quest instances calls Load with a
        // context afterwards, and sets hooks such as timeGroupLookup in between.
        quests.reset();
        quests = ::QuestsManager::Create();
        quests->LoadAll(MemorySource(std::move(files), shipped));
        return *quests;
    }

    bool Logged(const std::string& text) const { return logged->HasWarning(text) || logged->HasError(text); }   // a warning or error

    // Read once, in CampaignTest::SetUp, so a derived fixture has to fill it in its constructor or
    // before it calls the base SetUp.
    std::map<std::string, std::string> tuningOverrides;   // set before SetUp
    std::shared_ptr<Zeph::CharacterManager> catalogue;
    std::shared_ptr<Zeph::PlayerInfo> profile;
    std::shared_ptr<Zeph::CampaignManager> campaign;
    std::shared_ptr<::QuestsManager> quests;
    std::shared_ptr<Pemble::Core::VuStatManager> stats;
    std::shared_ptr<Zeph::RewardManager> rewards;
    std::optional<TestSupport::LogRecorder> logged;   // from SetUp to TearDown
};

}  // namespace CampaignTests
