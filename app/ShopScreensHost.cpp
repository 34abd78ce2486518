#include "app/ShopScreensHost.h"

#include <algorithm>
#include <memory>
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

class DebugOptions final : public Hexling::Core::IEventListener {
public:
    DebugOptions() {
        Hexling::Core::VuEvents::RegisterEventListener("mainSceneLoaded", *this, [] { AddButtons(); });
    }
    ~DebugOptions() override { Hexling::Core::VuEvents::RemoveListener(*this); }

private:
    static void AddButtons() {
        using Pemble::Unity::VuDebugger;
        if (!VuDebugger::isAvailable()) return;
        const auto labels = VuDebugger::ButtonLabels();
        auto has = [&labels](const char* label) { return std::find(labels.begin(), labels.end(), label) != labels.end(); };
        if (!has("Open Shop"))
            VuDebugger::AddMultiSelectButton("Open Shop", {"featured", "boxes", "deals", "currency"},
                                             [](const std::string& page) { ShopScreen::OpenShopAtCategory(page); }, true);
        if (!has("Show Shop Odds")) {
            VuDebugger::AddGeneralButton("Show Shop Odds", [] {
                auto manager = Pemble::Unity::UI::VuUIManager::Get();
                if (!manager) return;
                Hexling::Core::EventParamsInfo args;
                args.Set(GachaponOddsPopup::ARG_IGNORE_TAGS, true);
                manager->Spawn(GachaponOddsPopup::PROTOTYPE_ID, args);
            });
        }
    }
};

// The main menu comes back the way it does after the campaign map.
class ShopHost final : public IShopScreenHost {
public:
    void ShowMainMenu() override {
        if (auto* scene = CampaignUiSeams::mainScene().get()) scene->ShowMainMenu();
    }
};

struct Installed {
    DebugOptions debugOptions;
    ShopHost host;
    Engine::Subscription token;
};

std::unique_ptr<Installed>& installed() {
    static std::unique_ptr<Installed> holder;
    return holder;
}

}  // namespace

void InstallShopScreensHost() {
    if (installed()) return;
    installed() = std::make_unique<Installed>();
    installed()->token = ShopScreen::host().Install(installed()->host);
}

void ReleaseShopScreensHost() { installed().reset(); }

}  // namespace Zeph
