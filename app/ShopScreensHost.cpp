#include "app/ShopScreensHost.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/events/IEventListener.h"
#include "core/events/VuEvents.h"
#include "frontend/debug/VuDebugger.h"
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

std::unique_ptr<DebugOptions>& installed() {
    static std::unique_ptr<DebugOptions> holder;
    return holder;
}

}  // namespace

void InstallShopScreensHost() {
    if (!installed()) installed() = std::make_unique<DebugOptions>();
}

void ReleaseShopScreensHost() { installed().reset(); }

}  // namespace Zeph
