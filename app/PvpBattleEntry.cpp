#include "app/PvpBattleEntry.h"

#include "app/ScreensHostKit.h"
#include "core/base/VuLogger.h"
#include "core/events/IEventListener.h"
#include "core/events/VuEvents.h"
#include "frontend/FrontendSeams.h"
#include "frontend/mainscene/MainScene.h"
#include "pvp/ranking/PvpSeams.h"
#include "ui/debug/VuDebugger.h"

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

// Development builds: the debug-panel option that opens the versus screen the way the menu's
// Versus button does, so a headless run can picture it ("--debug-option \"Open Versus\"").
void AddDebugButtons(const PresentDebugButtons& present) {
    if (!present.has("Open Versus")) Pemble::Unity::VuDebugger::AddGeneralButton("Open Versus", [] { MainScene::ViewPVP(); });
}

struct Installed {
    MainScenePvpBattleEntry entry;
    MainSceneDebugOptions debugOptions{&AddDebugButtons};
    Engine::Subscription token;
};

}  // namespace

void InstallPvpBattleEntry() {
    InstalledOnce<Installed>::Install([](Installed& parts) { parts.token = PvpSeams::battleEntry().Install(parts.entry); });
}

void ReleasePvpBattleEntry() { InstalledOnce<Installed>::Release(); }

}  // namespace Zeph
