/*
 * Hands PvP battles to the main scene and adds debug buttons that drive the versus screen. A
 * battle goes from the PvP seam into the campaign manager's setup, and then the main scene is told
 * to start it. The debug choices open a screen and, where more is needed, leave a step waiting for
 * that screen's load event. One installed set owns the entry, the debug listener and the seam's
 * subscription.
 */
#include "app/PvpBattleEntry.h"

#include "app/ScreensHostKit.h"

#include <functional>
#include <string>
#include "core/base/VuLogger.h"
#include "core/events/IEventListener.h"
#include "core/events/VuEvents.h"
#include "frontend/FrontendSeams.h"
#include "frontend/mainscene/MainScene.h"
#include "pvp/ranking/PvpSeams.h"
#include "pvp/ui/ChallengeTab.h"
#include "pvp/ui/VersusScreen.h"
#include "ui/manager/VuUIManager.h"
#include "ui/debug/VuDebugger.h"

namespace Zeph {

namespace {

class MainScenePvpBattleEntry : public IPvpBattleEntry {
public:
    // Returns false with nothing stored when no campaign manager is installed; otherwise the
    // result is the main scene's own answer.
    bool GoPVP(const CombatInfo& battle, bool isChallenge) override {
        auto* campaign = FrontendSeams::campaign().get();
        if (!campaign) {
            Hexling::Core::VuLogger::LogError("PVP", "[PvpBattleEntry] No campaign manager holds battle setups; the PvP battle does not start");
            return false;
        }
        FrontendBattleSetup setup;
        setup.combat = battle;
        setup.isChallenge = isChallenge;
        // GoPVP is passed no battle, so the setup has to be stored before the call.
        campaign->SetCombatInfo(setup);
        return MainScene::GoPVP();
    }
};

// Gives null when the manager or handle is missing, the handle is no longer alive, or its entity
// is another type, so callers check the result.
VersusScreen* OpenVersusScreen() {
    auto manager = Pemble::Unity::UI::VuUIManager::Get();
    auto handle = manager ? manager->GetHandleForID(VersusScreen::PROTOTYPE_ID) : nullptr;
    return handle && handle->isAlive() ? dynamic_cast<VersusScreen*>(handle->entity()) : nullptr;
}

// The step of "Open PvP" that waits for the versus screen (or its ladder) to be laid out.
class PendingPvpStep final : public Hexling::Core::IEventListener {
public:
    // Holds one wait at a time: a new call drops the earlier one, and the listener is removed when
    // the event arrives, so a step runs once.
    void After(const char* event, std::function<void()> step) {
        Hexling::Core::VuEvents::RemoveListener(*this);
        Hexling::Core::VuEvents::RegisterEventListener(event, *this, [this, step] {
            Hexling::Core::VuEvents::RemoveListener(*this);
            step();
        });
    }
    ~PendingPvpStep() override { Hexling::Core::VuEvents::RemoveListener(*this); }
};

// Static because the wait must outlast the button callback, which returns without waiting for the
// event.
PendingPvpStep& pendingStep() {
    static PendingPvpStep step;
    return step;
}

// Development builds: the debug-panel options that open the versus screen the way the menu's
// Versus button does ("--debug-option \"Open Versus\""), and its tabs and popups the way its
// controls do ("--debug-option \"Open PvP=Season\""), so a headless run can picture them.
void AddDebugButtons(const PresentDebugButtons& present) {
    using Pemble::Unity::VuDebugger;
    if (!present.has("Open Versus")) VuDebugger::AddGeneralButton("Open Versus", [] { MainScene::ViewPVP(); });
    if (present.has("Open PvP")) return;
    VuDebugger::AddMultiSelectButton("Open PvP", {"Challenges", "Season", "ui_challenge_popup", "ui_league_rewards_popup",
                                                  "ui_league_end_of_season_popup", "ui_pvp_reward_popup"},
                                     [](const std::string& choice) {
        if (choice == "Challenges" || choice == "ui_challenge_popup") {
            if (choice == "ui_challenge_popup")
                pendingStep().After(ChallengeTab::EVENT_LOAD_COMPLETED, [] {
                    auto* screen = OpenVersusScreen();
                    auto* tab = screen ? screen->challengeTab.Get() : nullptr;
                    auto* content = tab ? tab->challengeContent.Get() : nullptr;
                    // An empty list, or a first child without a LeaderboardEntry, gives no row and
                    // no popup opens.
                    auto* row = content && content->sceneObject()->childCount() > 0
                                    ? content->sceneObject()->GetChild(0)->GetComponent<LeaderboardEntry>() : nullptr;
                    if (row) row->SpawnChallengeFight();
                });
            MainScene::ViewChallenge();
            return;
        }
        // Registered before ViewPVP below, so a load event raised while the screen opens is not
        // missed.
        pendingStep().After(VersusScreen::EVENT_LOAD_COMPLETED, [choice] {
            auto* screen = OpenVersusScreen();
            if (!screen) return;
            if (choice == "Season") screen->OpenCategory("Season");
            else if (choice == "ui_league_rewards_popup") screen->SpawnLeagueRewardPopup();
            else if (choice == "ui_league_end_of_season_popup") screen->SpawnEOSRewardPopup();
            else screen->SpawnRankRewardPopup();
        });
        MainScene::ViewPVP();
    }, true);
}

// Members are destroyed in reverse order, so token goes while entry still exists.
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
