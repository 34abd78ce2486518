#include "app/PvpBattleEntry.h"

#include <memory>

#include "core/base/VuLogger.h"
#include "frontend/FrontendSeams.h"
#include "frontend/mainscene/MainScene.h"
#include "pvp/ranking/PvpSeams.h"

namespace Zeph {

namespace {

class MainScenePvpBattleEntry : public IPvpBattleEntry {
public:
    bool GoPVP(const CombatInfo& battle, bool isChallenge) override {
        auto* campaign = FrontendSeams::campaign().get();
        if (!campaign) {
            Hexling::Core::VuLogger::LogError("PVP", "[PvpBattleEntry] No campaign manager holds battle setups; the PvP battle does not start");
            return false;
        }
        FrontendBattleSetup setup;
        setup.combat = battle;
        setup.isChallenge = isChallenge;
        campaign->SetCombatInfo(setup);
        return MainScene::GoPVP();
    }
};

struct Installed {
    MainScenePvpBattleEntry entry;
    Engine::Subscription token;
};

std::unique_ptr<Installed>& installed() {
    static std::unique_ptr<Installed> holder;
    return holder;
}

}  // namespace

void InstallPvpBattleEntry() {
    if (installed()) return;
    installed() = std::make_unique<Installed>();
    installed()->token = PvpSeams::battleEntry().Install(installed()->entry);
}

void ReleasePvpBattleEntry() { installed().reset(); }

}  // namespace Zeph
