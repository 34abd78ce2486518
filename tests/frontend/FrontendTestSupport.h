#pragma once
// The front-end tests' stage: a module loader with the resource loader, the UI manager with the
// shipped dialogs and front-end prototypes, a canvas with the layers Fullscreen/{Screens,
// Popups, Overlays} and Tutorial, a back-key listener, a fresh profile on an empty save, and a
// recorder of events and log lines. Fakes for the campaign seam and a demo overlay live here.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/assets/VuAssetLoader.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "core/loader/HexlingLoader.h"
#include "core/text/VuTextTools.h"
#include "engine/resources/Prototype.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "frontend/FrontendSeams.h"
#include "frontend/FrontendTemplates.h"
#include "frontend/mainscene/FrontendManager.h"
#include "persistence/save/VuLoadingContext.h"
#include "persistence/save/VuSaveDatabase.h"
#include "persistence/save/VuSaveSystem.h"
#include "profile/PlayerInfo.h"
#include "profile/ui/ProfileUiTemplates.h"
#include "campaign/ui/CampaignUiTemplates.h"
#include "rewards/ui/RewardUiTemplates.h"
#include "rules/tuning/VuStaticVariables.h"
#include "tests/support/EngineTest.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/UiLayers.h"
#include "ui/manager/VuBackActionListener.h"
#include "ui/manager/VuUIFrameworkTemplates.h"
#include "ui/manager/VuUILayer.h"
#include "ui/manager/VuUIManager.h"

namespace FrontendTests {

using namespace Pemble::Unity::UI;

using TestSupport::EventRecorder;
using TestSupport::LogRecorder;

// The campaign manager as the main scene sees it: one battle set-up and known missions.
class FakeCampaign : public Zeph::IFrontendCampaign {
public:
    std::optional<Zeph::FrontendBattleSetup> setup;
    std::vector<Zeph::FrontendMission> missions;
    std::vector<Zeph::FrontendStory> stories;
    int questRewardCalls = 0;
    bool questBadge = false;

    Zeph::FrontendBattleSetup* combatInfo() override { return setup ? &*setup : nullptr; }
    void SetCombatInfo(const Zeph::FrontendBattleSetup& s) override { setup = s; }
    std::optional<Zeph::FrontendMission> GetMissionData(const std::string& id) const override {
        for (const auto& m : missions)
            if (m.id == id) return m;
        return std::nullopt;
    }
    std::optional<Zeph::FrontendStory> GetStoryData(const std::string& id) const override {
        for (const auto& s : stories)
            if (s.id == id) return s;
        return std::nullopt;
    }
    std::optional<Zeph::FrontendBattleSetup> FromPVE(const Zeph::FrontendMission& mission, const std::optional<Zeph::FrontendStory>& story,
                                                     const std::string& opponent) override {
        Zeph::FrontendBattleSetup s;
        s.missionID = mission.id;
        if (story) s.storyID = story->id;
        s.mapID = "opponent:" + opponent;
        return s;
    }
    void PresentUnacknowledgedQuestRewards() override { ++questRewardCalls; }
    bool HasQuestWithNewSubQuests() const override { return questBadge; }
};

// A screen or popup with nothing in it, for the layers the tests fill.
class PlainEntity : public VuUIEntityInstance {};

class FrontendStage : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // What an earlier whole-game test of this program may have left.
        Pemble::Core::VuStaticVariables::Dump();
        Zeph::PlayerInfo::Dump();
        Hexling::Core::VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();
        loader = TestSupport::StartResourceLoader();
        ASSERT_TRUE(RunUntil([&] { return loader->hasCompletedPrimaryLoad(); }));
        VuUIFrameworkTemplates::Register();
        Zeph::FrontendTemplates::Register();
        Zeph::ProfileUiTemplates::Register();   // the base screen's content locks, as the game composes them
        Zeph::RewardUiTemplates::Register();    // the campaign and quest screens the menu opens
        Zeph::CampaignUiTemplates::Register();
        manager = VuUIManager::Create();

        auto* canvas = Engine::SceneObject::Create("Canvas");
        canvas->AddComponent<Engine::RectTransform>();
        fullscreen = AddLayer("Fullscreen", canvas);
        screens = AddLayer("Screens", fullscreen->sceneObject());
        popups = AddLayer("Popups", fullscreen->sceneObject());
        overlays = AddLayer("Overlays", fullscreen->sceneObject());
        tutorial = AddLayer("Tutorial", canvas);
        backListener = Engine::SceneObject::Create("BackActionListener")->AddComponent<VuBackActionListener>();
        Step();
        manager->InitializeLayers();
        manager->InitializeWithSettings();
        // The front end alone: the shipped screens without the battle's, which the battle's own
        // composition brings (a battle entry here finds no battle to load), and without the
        // collection's, whose components the collection registers (the whole-game tests open them).
        if (const auto shipped = Hexling::Core::VuAssetLoader::LoadJsonData<std::vector<VuUIEntityData>>(Zeph::FrontendManager::PROTOTYPE_ASSET_PATH))
            for (const auto& definition : *shipped)
                if (definition.id != "ui_duel_loading_screen" && definition.id != "ui_win_lose_screen" &&
                    definition.prefabPath.rfind("UI/Collection/", 0) != 0)
                    manager->RegisterEntityData(definition);
        Engine::Prototypes::Register("UI/Test/Plain", [](Engine::SceneObject& root) {
            root.AddComponent<Engine::RectTransform>();
            root.AddComponent<PlainEntity>();
        });
        RegisterTest("ui_test_overlay", "", VuUIEntityData::Visibility::Always, "ui://Fullscreen/Overlays.layer");
        RegisterTest("ui_test_popup", "DismissablePopup", VuUIEntityData::Visibility::FrontOfLayer, "ui://Fullscreen/Popups.layer");
        RegisterTest("ui_duel_loading_screen", "", VuUIEntityData::Visibility::Always, "ui://Fullscreen/Overlays.layer", false);

        profile = Zeph::PlayerInfo::Create();
        Hexling::Core::Serialization::VuLoadingContext context(std::make_shared<Hexling::Core::Serialization::VuSaveDatabase>(nlohmann::json::object()));
        profile->Load(context);
        profile->UnlockContent("Frontend");   // the main menu first, as the shipped initial items leave a new player
        campaignToken = Zeph::FrontendSeams::campaign().Install(campaign);
    }

    void TearDown() override {
        campaignToken = {};
        profile.reset();
        Zeph::PlayerInfo::Dump();
        Hexling::Core::Serialization::VuSaveSystem::Dump();
        Pemble::Core::VuStaticVariables::Dump();
        manager.reset();
        VuUIManager::Dump();
        Hexling::Core::VuEvents::Shutdown();
        Hexling::Core::VuTextTools::jsonSerializer.reset();
        Hexling::Core::VuTextTools::localizer.reset();
        EngineTest::TearDown();
    }

    static VuUILayer* AddLayer(const std::string& id, Engine::SceneObject* parent) { return TestSupport::AddUiLayer(id, parent); }

    // Registers a plain test screen; `available` false leaves the id out, as a subsystem not built yet.
    void RegisterTest(const std::string& id, const std::string& category, VuUIEntityData::Visibility visibility, const std::string& layer,
                      bool available = true) {
        if (!available) return;
        VuUIEntityData data;
        data.id = id;
        data.category = category;
        data.visibility = visibility;
        data.prefabPath = "UI/Test/Plain";
        data.layerURI = layer;
        manager->RegisterEntityData(data);
    }

    // Tuning values for this test (the table replaced).
    void SetTuning(const std::vector<std::pair<std::string, std::string>>& pairs) {
        auto table = Pemble::Core::VuStaticVariables::GetOrConstruct();
        for (const auto& [key, value] : pairs) table->AddPair(key, value);
    }

    Hexling::Unity::HexlingLoader* loader = nullptr;
    std::shared_ptr<VuUIManager> manager;
    VuUILayer* fullscreen = nullptr;
    VuUILayer* screens = nullptr;
    VuUILayer* popups = nullptr;
    VuUILayer* overlays = nullptr;
    VuUILayer* tutorial = nullptr;
    VuBackActionListener* backListener = nullptr;
    std::shared_ptr<Zeph::PlayerInfo> profile;
    FakeCampaign campaign;
    Engine::Subscription campaignToken;
};

}  // namespace FrontendTests
