/*
 * Runs campaign and quest screens on a test stage and records what they do to the world around
 * them. SetUp builds the campaign test engine, registers the UI templates, starts the stage and
 * then installs a recording scene in the campaign UI seam, so calls made through that seam land in
 * counters and lists a test can read. EventLog does the same for named events. The stage gets its
 * waiting and stepping from the fixture, so frames pass under the test's control. TearDown undoes
 * these steps before the engine below goes away.
 */
#pragma once
// The campaign and quest screens' stage: the campaign tests' data and profile, the screens' stage
// (tests/support) with the shipped prototypes of the campaign, quest and reward screens, and a
// main scene that records what the screens ask of it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "campaign/ui/CampaignUiSeams.h"
#include "campaign/ui/CampaignUiTemplates.h"
#include "cards/ui/CardUiTemplates.h"
#include "rewards/ui/RewardUiTemplates.h"
#include "tests/campaign/CampaignTestSupport.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/ScreenStage.h"

namespace CampaignTests {

using Pemble::Unity::UI::VuUIEntityData;
using Pemble::Unity::UI::VuUIManager;

// The main scene as the screens see it: it records battles asked for and navigation.
struct RecordingMainScene : Zeph::ICampaignMainScene {
    int battles = 0;
    // The answer GoPVE gives. Set to false, it plays a battle that does not start; the request is
    // still counted in battles.
    bool startsBattles = true;
    int mediaScreens = 0;
    int mainMenus = 0;
    int collections = 0;
    // One entry for each call, in order. An empty optional is kept as such, so a call without a
    // map id differs from a call with an empty id.
    std::vector<std::optional<std::string>> campaignScreens;
    int backgrounds = 0;
    int defaultImages = 0;
    bool baseScreen = true;

    bool GoPVE(bool) override {
        ++battles;
        return startsBattles;
    }
    void ViewMediaScreen() override { ++mediaScreens; }
    void GoCampaignScreen(const std::optional<std::string>& mapID) override { campaignScreens.push_back(mapID); }
    void ShowMainMenu() override { ++mainMenus; }
    void ViewDeckOptions() override { ++collections; }
    bool hasMainBaseScreen() const override { return baseScreen; }
    void SetBackgroundImage(const std::shared_ptr<Engine::Sprite>&) override { ++backgrounds; }
    void ResetBackgroundImage() override {}
    void SetDefaultImage() override { ++defaultImages; }
    void ActivateDeckSelectionButton() override {}
    void DeactivateDeckSelectionButton() override {}
};

// Every event of the given names while it lives, in order, with its parameters.
struct EventLog : Hexling::Core::IEventListener {
    std::vector<std::string> names;
    std::vector<Hexling::Core::EventParamsInfo> params;
    // The callbacks hold this object's address, so it must stay where it was built. They are
    // registered with the object as listener, which lets the destructor remove them with one call.
    // Name and parameters are pushed together, so the same index in both vectors belongs to one
    // event.
    explicit EventLog(const std::vector<std::string>& watched) {
        for (const auto& name : watched)
            Hexling::Core::VuEvents::RegisterEventListener(name, *this, [this, name](const Hexling::Core::EventParamsInfo& p) {
                names.push_back(name);
                params.push_back(p);
            });
    }
    ~EventLog() override { Hexling::Core::VuEvents::RemoveListener(*this); }
    int Count(const std::string& name) const { return static_cast<int>(std::count(names.begin(), names.end(), name)); }
    // Searches from the newest entry back; for a, b, a it finds index 2 first. The test i-- > 0
    // also ends cleanly on an empty log, although the index is unsigned. The pointer goes into
    // params, so the next recorded event can invalidate it.
    const Hexling::Core::EventParamsInfo* Last(const std::string& name) const {
        for (std::size_t i = names.size(); i-- > 0;)
            if (names[i] == name) return &params[i];
        return nullptr;
    }
};

class CampaignScreensTest : public CampaignTest {
protected:
    static constexpr const char* kScreens = "Canvas/Fullscreen/Screens/";
    static constexpr const char* kPopups = "Canvas/Fullscreen/Popups/";
    static constexpr const char* kOverlays = "Canvas/Fullscreen/Overlays/";

    void SetUp() override {
        CampaignTest::SetUp();
        Zeph::CardUiTemplates::Register();
        Zeph::RewardUiTemplates::Register();
        Zeph::CampaignUiTemplates::Register();
        ASSERT_TRUE(stage.Start({"ui_campaign_screen", "ui_campaign_popup", "ui_enter_new_campaign", "ui_level_promotion_popup", "ui_quest_popup",
                                 "ui_quest_completed_overlay", "ui_quest_hint_popup", "ui_gacha_result_popup", "ui_upgrade_reminder"},
                                [this](std::function<bool()> done) { return RunUntil(done); }, [this] { Step(); }));
        manager = stage.manager;
        sceneToken = Zeph::CampaignUiSeams::mainScene().Install(scene);
        log = std::make_unique<TestSupport::LogRecorder>();
    }

    void TearDown() override {
        // The scene's installation ends and the manager reference is dropped while the stage still
        // runs; the base fixture comes last, because the stage was started on top of it.
        log.reset();
        sceneToken = {};
        manager.reset();
        stage.Stop();
        CampaignTest::TearDown();
    }

    template <class T>
    T* Entity(const std::string& id) {
        return stage.Entity<T>(id);
    }

    TestSupport::ScreenStage stage;
    std::shared_ptr<VuUIManager> manager;
    RecordingMainScene scene;
    // Declared after scene, so even without TearDown it is destroyed before the object it
    // installed.
    Engine::Subscription sceneToken;
    std::unique_ptr<TestSupport::LogRecorder> log;
};

}  // namespace CampaignTests
