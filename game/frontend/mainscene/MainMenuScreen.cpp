/*
 * Turns presses on the main menu's buttons into MainScene calls and keeps the PvP showcase in step
 * with the offers. While the screen initialises, each bound button is hidden if its action's
 * screen is unavailable, and its click is connected to InvokeAction, which finds the handler by
 * name in a fixed table. The handlers hold no logic of their own and forward to MainScene, which
 * decides whether a screen or battle opens. RefreshShowcases runs once at initialisation and again
 * on every spawned UI entity or offer change.
 */
#include "frontend/mainscene/MainMenuScreen.h"

#include <unordered_map>

#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "engine/scene/SceneObject.h"
#include "frontend/FrontendSeams.h"
#include "frontend/mainscene/MainScene.h"
#include "profile/PlayerInfo.h"
#include "ui/manager/VuUIManager.h"

namespace Zeph {

void MainMenuScreen::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    RefreshShowcases();
    using Hexling::Core::VuEvents;
    for (const char* name : {Pemble::Unity::UI::VuUIManager::UI_ENTITY_SPAWNED, "offerAdded", "offerConsumed", "offerRemoved"})
        VuEvents::RegisterEventListener(name, *this, [this] { RefreshShowcases(); });
    // Dropping the old subscriptions first keeps a repeated initialisation from leaving two
    // handlers on one button.
    m_buttonSubscriptions.clear();
    for (const auto& binding : bindings) {
        auto* button = binding.button.Get();
        if (button == nullptr) continue;
        // The handler captures this copy, so it does not depend on the binding entry.
        const std::string action = binding.action;
        if (!MainScene::IsActionAvailable(action) && button->sceneObject()) button->sceneObject()->SetActive(false);
        m_buttonSubscriptions.push_back(button->onClick.Connect([this, action] {
            // Must stay a named local: it marks the whole call as a player's press, which
            // ReportMissingScreen reads to choose a warning over a plain log.
            const MainScene::PlayerPress press;
            if (!InvokeAction(action)) Hexling::Core::VuLogger::LogWarning("UI", "[MainMenuScreen] No button action named \"" + action + "\"");
        }));
    }
}

void MainMenuScreen::RefreshShowcases() {
    auto* showcase = pvpShowcase.Get();
    if (showcase == nullptr) return;
    auto profile = PlayerInfo::Get();
    auto* offers = FrontendSeams::mailAndOffers().get();
    const bool noOffer = !offers || offers->activeOfferCount() == 0;
    showcase->SetActive(profile && profile->IsContentUnlocked("MainMenuPVP", true) && noOffer && MainScene::IsActionAvailable("OpenPVP"));
}

bool MainMenuScreen::InvokeAction(const std::string& action) {
    using Action = void (MainMenuScreen::*)();
    static const std::unordered_map<std::string, Action> actions = {
        {"StartDuel", &MainMenuScreen::StartDuel}, {"DeckOptions", &MainMenuScreen::DeckOptions},
        {"OpenPVP", &MainMenuScreen::OpenPVP},     {"OpenShop", &MainMenuScreen::OpenShop},
        {"OpenCampaign", &MainMenuScreen::OpenCampaign}, {"OpenParagons", &MainMenuScreen::OpenParagons},
        {"OpenNarrative", &MainMenuScreen::OpenNarrative},
    };
    const auto it = actions.find(action);
    if (it == actions.end()) return false;
    (this->*(it->second))();
    return true;
}

void MainMenuScreen::StartDuel() { MainScene::GoPVE(false); }
void MainMenuScreen::DeckOptions() { MainScene::ViewDeckOptions(); }
void MainMenuScreen::OpenPVP() { MainScene::ViewPVP(); }
void MainMenuScreen::OpenShop() { MainScene::ViewShop(); }
void MainMenuScreen::OpenCampaign() { MainScene::GoCampaignScreen(); }
void MainMenuScreen::OpenParagons() { MainScene::GoParagonSelection(); }
void MainMenuScreen::OpenNarrative() { MainScene::ViewNarrative(); }

}  // namespace Zeph
