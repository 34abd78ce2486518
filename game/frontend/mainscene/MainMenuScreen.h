#pragma once
// MainMenuScreen: the main menu ("ui_main_menu_screen", category "MainMenuScreen"): the big
// buttons into battle, the campaign, the decks, PvP, the shop, the paragons and the story,
// bound by name in the template's "bindings", and the PvP showcase that shows while PvP is open
// and no offer runs. Main thread.
#include <string>
#include <vector>

#include "core/events/IEventListener.h"
#include "engine/object/Ref.h"
#include "engine/ui/controls/Button.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

class MainMenuScreen final : public Pemble::Unity::UI::VuUIEntityInstance, public Hexling::Core::IEventListener {
public:
    struct ButtonBinding {
        Engine::Ref<Engine::UI::Button> button;
        std::string action;
    };

    Engine::Ref<Engine::SceneObject> pvpShowcase;
    std::vector<ButtonBinding> bindings;

    void BeginInitialize() override;
    void RefreshShowcases();
    bool InvokeAction(const std::string& action);   // false when unknown

    void StartDuel();
    void DeckOptions();
    void OpenPVP();
    void OpenShop();
    void OpenCampaign();
    void OpenParagons();
    void OpenNarrative();

private:
    std::vector<Engine::Subscription> m_buttonSubscriptions;
};

}  // namespace Zeph
