#include "app/PvpBattleEntry.h"

#include <algorithm>
#include <memory>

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
        if (std::find(labels.begin(), labels.end(), "Open Versus") == labels.end())
            VuDebugger::AddGeneralButton("Open Versus", [] { MainScene::ViewPVP(); });
    }
};

struct Installed {
    MainScenePvpBattleEntry entry;
    DebugOptions debugOptions;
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
