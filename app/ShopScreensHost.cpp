#include "app/ShopScreensHost.h"
#include "app/ScreensHostKit.h"

#include <string>
#include <vector>

#include "campaign/ui/CampaignUiSeams.h"
#include "core/events/IEventListener.h"
#include "core/events/VuEvents.h"
#include "frontend/FrontendSeams.h"
#include "profile/PlayerInfo.h"
#include "shop/ads/AdWatchControl.h"
#include "shop/energy/EnergyManager.h"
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

// The top bar's energies: the energy manager's (PvP energy is the backend's count with what is
// pending on this device; until a backend answer has given a count, the wallet's with the
// pending energy, so the menu's mirror of it is not emptied before the first answer); the
// wallet as it stands until the manager is there.
class ShopEnergy final : public IFrontendEnergy {
public:
    double currentEnergy() const override { return Read(&EnergyManager::currentEnergy, CurrencyType::Energy); }
    double maxEnergy() const override { return Read(&EnergyManager::maxEnergy, CurrencyType::MaxEnergy); }
    double currentPvpEnergy() const override {
        const auto manager = EnergyManager::GetAsIs();
        if (manager && !AdWatchControl::Shared()->HasPvpEnergyCount()) return Wallet(CurrencyType::PVPEnergy) + manager->pendingEnergy;
        return Read(&EnergyManager::currentPVPEnergy, CurrencyType::PVPEnergy);
    }
    double maxPvpEnergy() const override { return Read(&EnergyManager::maxPVPEnergy, CurrencyType::MaxPVPEnergy); }

private:
    static double Wallet(CurrencyType currency) {
        const auto profile = PlayerInfo::GetAsIs();
        return profile && profile->SecureWallet ? profile->SecureWallet->Get(currency) : 0.0;
    }
    static double Read(int (EnergyManager::*of)() const, CurrencyType wallet) {
        if (const auto manager = EnergyManager::GetAsIs()) return ((*manager).*of)();
        return Wallet(wallet);
    }
};

struct Installed {
    MainSceneDebugOptions debugOptions{&AddDebugButtons};
    ShopHost host;
    ShopEnergy energy;
    Engine::Subscription token, energyToken;
};

}  // namespace

void InstallShopScreensHost() {
    InstalledOnce<Installed>::Install([](Installed& parts) {
        parts.token = ShopScreen::host().Install(parts.host);
        parts.energyToken = FrontendSeams::energy().Install(parts.energy);
    });
}

void ReleaseShopScreensHost() { InstalledOnce<Installed>::Release(); }

}  // namespace Zeph
