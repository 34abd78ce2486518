/*
 * Connects the battle to the rest of the game through two function pointers, an event listener and
 * a scene factory. A PvP start travels from a pointer in PvpOpponentBackend to StartBattleOf,
 * which builds a setup, stores it in the campaign manager and asks the main scene to open it.
 * Releasing clears the pointers and drops the listener, but leaves the registered scene alone.
 */
#include "battle/BattleComposition.h"

#include <memory>

#include "battle/BattleSetup.h"
#include "battle/CampaignSeamAdapter.h"
#include "battle/devtools/CardAnimViewers.h"
#include "battle/devtools/BattleDebugTools.h"
#include "battle/screens/DeckLoadingScreen.h"
#include "campaign/CampaignManager.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "engine/resources/Prototype.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "frontend/mainscene/MainScene.h"
#include "pvp/ranking/PvpOpponentBackend.h"

namespace Zeph {

namespace {

// Its lifetime is the subscription: the destructor removes the listener before the campaign member
// is destroyed.
struct Installed : Hexling::Core::IEventListener {
    CampaignSeamAdapter campaign;
    Installed() {
        Hexling::Core::VuEvents::RegisterEventListener(MainScene::EVENT_MAIN_SCENE_LOADED, *this, [] { BattleDebugTools::AddStartBattleOption(); });
    }
    ~Installed() override { Hexling::Core::VuEvents::RemoveListener(*this); }
};

std::unique_ptr<Installed>& installed() {
    static std::unique_ptr<Installed> holder;
    return holder;
}

// The opponent query's fight (or a challenge's): the record's battle becomes the current setup and opens through
// the main scene's PvP entry; false when it did not start.
bool StartBattleOf(const Server::PVPOpponent& opponent, bool isChallenge) {
    const auto manager = CampaignManager::Get();
    auto setup = BattleSetup::FromPVP(opponent, isChallenge);
    if (!manager || !setup) return false;
    // Reached only with a valid setup, so a rejected record leaves the current battle as it was.
    manager->combatInfo = std::move(*setup);
    if (MainScene::GoPVP()) return true;
    Hexling::Core::VuLogger::LogWarning("PVP", "[BattleComposition] The main scene did not start the PvP battle");
    return false;
}

bool StartPvpBattle(const Server::PVPOpponent& opponent) { return StartBattleOf(opponent, false); }
bool StartChallengeBattle(const Server::PVPOpponent& opponent) { return StartBattleOf(opponent, true); }

}  // namespace

void InstallBattleServices() {
    // A repeated install keeps the existing holder, so the listener is not registered twice.
    if (!installed()) installed() = std::make_unique<Installed>();
    PvpOpponentBackend::startBattle = StartPvpBattle;
    PvpOpponentBackend::startChallengeBattle = StartChallengeBattle;
}

void ReleaseBattleServices() {
    PvpOpponentBackend::startBattle = nullptr;
    PvpOpponentBackend::startChallengeBattle = nullptr;
    installed().reset();
}

void RegisterDuelScene() {
    RegisterCardViewerScenes();
    Engine::SceneManager::RegisterScene(DeckLoadingScreen::DUEL_SCENE, [](Engine::Scene) {
        // Loaded when the scene opens, not at registration; a layout that is missing or fails to
        // instantiate is only logged.
        const auto layout = Engine::Resources::Load<Engine::Prototype>(DeckLoadingScreen::DUEL_SCENE);
        if (!layout || layout->Instantiate() == nullptr)
            Hexling::Core::VuLogger::LogError("Combat", "[BattleComposition] The battle scene's layout \"Scenes/Duel\" is missing");
    });
}

}  // namespace Zeph
