#include "app/CampaignScreensHost.h"

#include <memory>

#include "campaign/ui/CampaignUiSeams.h"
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
    void GoCampaignScreen(const std::optional<std::string>& mapID) override { MainScene::GoCampaignScreen(mapID); }
    void ShowMainMenu() override {
        if (!MainScene::IsOpen("ui_main_menu_screen")) MainScene::SpawnScreen("ui_main_menu_screen");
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

struct Installed {
    MainSceneForCampaign host;
    Engine::Subscription token;
};

std::unique_ptr<Installed>& installed() {
    static std::unique_ptr<Installed> holder;
    return holder;
}

}  // namespace

void InstallCampaignScreensHost() {
    if (installed()) return;
    installed() = std::make_unique<Installed>();
    installed()->token = CampaignUiSeams::mainScene().Install(installed()->host);
}

void ReleaseCampaignScreensHost() { installed().reset(); }

}  // namespace Zeph
