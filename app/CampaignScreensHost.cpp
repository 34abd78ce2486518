#include "app/CampaignScreensHost.h"
#include "app/ScreensHostKit.h"

#include "campaign/CampaignManager.h"
#include "rewards/RewardManager.h"
#include "campaign/ui/CampaignUiSeams.h"
#include "core/events/IEventListener.h"
#include "core/events/VuEvents.h"
#include "frontend/FrontendSeams.h"
#include "ui/debug/VuDebugger.h"
#include "frontend/mainscene/MainBaseScreen.h"
#include "frontend/mainscene/MainScene.h"
#include "ui/manager/VuUIManager.h"

namespace Zeph {

namespace {

MainBaseScreen* BaseScreen() {
    auto ui = Pemble::Unity::UI::VuUIManager::Get();
    auto handle = ui ? ui->GetHandleForID("ui_main_base_screen") : nullptr;
    return handle ? dynamic_cast<MainBaseScreen*>(handle->entity()) : nullptr;
}

class MainSceneForCampaign final : public ICampaignMainScene {
public:
    bool GoPVE(bool isSilent) override { return MainScene::GoPVE(isSilent); }
    void ViewMediaScreen() override { MainScene::ViewMediaScreen(); }
    void ViewDeckOptions() override { MainScene::ViewDeckOptions(); }
    void GoCampaignScreen(const std::optional<std::string>& mapID) override { MainScene::GoCampaignScreen(mapID); }
    // The menu comes back when the base screen is there and no other screen of the menu's
    // category ("MainMenuScreen") is open.
    void ShowMainMenu() override {
        auto ui = Pemble::Unity::UI::VuUIManager::Get();
        if (!ui || !BaseScreen()) return;
        // A battle on its way in (the campaign screen closed for it) keeps the menu closed.
        if (auto* campaign = FrontendSeams::campaign().get())
            if (const auto* setup = campaign->combatInfo(); setup && setup->inCombat) return;
        for (const auto& handle : ui->uiHandles()) {
            auto* entity = handle && handle->isAlive() ? handle->entity() : nullptr;
            if (entity && entity->entityData.category == "MainMenuScreen") return;
        }
        MainScene::SpawnScreen("ui_main_menu_screen");
    }
    bool hasMainBaseScreen() const override { return BaseScreen() != nullptr; }
    void SetBackgroundImage(const std::shared_ptr<Engine::Sprite>& sprite) override {
        if (auto* base = BaseScreen()) base->SetBackgroundImage(sprite);
    }
    void ResetBackgroundImage() override {
        if (auto* base = BaseScreen()) base->ResetBackgroundImage();
    }
    void SetDefaultImage() override {
        if (auto* base = BaseScreen()) base->SetDefaultImage();
    }
    void ActivateDeckSelectionButton() override {
        if (auto* base = BaseScreen()) base->ActivateDeckSelectionButton();
    }
    void DeactivateDeckSelectionButton() override {
        if (auto* base = BaseScreen()) base->DeactivateDeckSelectionButton();
    }
};

void MainBaseScreenOpenQuests() {
    if (auto* base = BaseScreen()) base->OpenQuests();
}

// Development builds: debug-panel options that open the campaign and quest screens the way their
// buttons do, so a headless run can picture them ("--debug-option \"Open Quests\"").
void AddDebugButtons(const PresentDebugButtons& present) {
    using Pemble::Unity::VuDebugger;
    if (!present.has("Open Quests")) VuDebugger::AddGeneralButton("Open Quests", [] { MainBaseScreenOpenQuests(); });
    if (!present.has("Show Reveal")) {
        // A reveal of a few rewards, granting nothing: how the reward popup looks.
        VuDebugger::AddGeneralButton("Show Reveal", [] {
            std::vector<Hexling::Core::VuReward> rewards{{"Currency", "Soft", "250"}, {"Currency", "Hard", "10"}, {"Currency", "Upgrade", "40"}, {"Card", "kit04", "1"}};
            RewardManager::PresentRewards(&rewards, false, true, std::string("Rewards!"));
        });
    }
    if (!present.has("Open Campaign")) {
        std::vector<std::string> maps;
        if (auto manager = CampaignManager::Get())
            for (const auto* map : manager->GetVisibleMapData()) maps.push_back(map->id);
        VuDebugger::AddMultiSelectButton("Open Campaign", maps, [](const std::string& map) { MainScene::GoCampaignScreen(map); }, true);
    }
}

struct Installed {
    MainSceneForCampaign host;
    MainSceneDebugOptions debugOptions{&AddDebugButtons};
    Engine::Subscription token;
};

}  // namespace

void InstallCampaignScreensHost() {
    InstalledOnce<Installed>::Install([](Installed& parts) { parts.token = CampaignUiSeams::mainScene().Install(parts.host); });
}

void ReleaseCampaignScreensHost() { InstalledOnce<Installed>::Release(); }

}  // namespace Zeph
