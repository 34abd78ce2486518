#include "app/ShopScreensHost.h"
#include "app/ScreensHostKit.h"

#include <string>
#include <vector>

#include "campaign/ui/CampaignUiSeams.h"
#include "core/events/IEventListener.h"
#include "core/events/VuEvents.h"
#include "ui/debug/VuDebugger.h"
#include "shop/ui/GachaponOddsPopup.h"
#include "shop/ui/ShopScreen.h"
#include "ui/manager/VuUIManager.h"

namespace Zeph {

namespace {

void AddDebugButtons(const PresentDebugButtons& present) {
    using Pemble::Unity::VuDebugger;
    if (!present.has("Open Shop"))
        VuDebugger::AddMultiSelectButton("Open Shop", {"featured", "boxes", "deals", "currency"},
                                         [](const std::string& page) { ShopScreen::OpenShopAtCategory(page); }, true);
    if (!present.has("Show Shop Odds")) {
        VuDebugger::AddGeneralButton("Show Shop Odds", [] {
            auto manager = Pemble::Unity::UI::VuUIManager::Get();
            if (!manager) return;
            Hexling::Core::EventParamsInfo args;
            args.Set(GachaponOddsPopup::ARG_IGNORE_TAGS, true);
            manager->Spawn(GachaponOddsPopup::PROTOTYPE_ID, args);
        });
    }
}

// The main menu comes back the way it does after the campaign map.
class ShopHost final : public IShopScreenHost {
public:
    void ShowMainMenu() override {
        if (auto* scene = CampaignUiSeams::mainScene().get()) scene->ShowMainMenu();
    }
};

struct Installed {
    MainSceneDebugOptions debugOptions{&AddDebugButtons};
    ShopHost host;
    Engine::Subscription token;
};

}  // namespace

void InstallShopScreensHost() {
    InstalledOnce<Installed>::Install([](Installed& parts) { parts.token = ShopScreen::host().Install(parts.host); });
}

void ReleaseShopScreensHost() { InstalledOnce<Installed>::Release(); }

}  // namespace Zeph
