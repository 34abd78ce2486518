#pragma once
// BotBuilderPopup ("ui_bot_creator_popup"): the operator tools' popup that makes a PvP bot.
// It asks for a display name and a ranking; the ranking field opens with the larger of the
// account's "Ranking" and "Ranking2" (0 when the backend does not answer). The create
// control runs PlayFabBotCreator::CreateBotUser as a task of the popup, so closing the popup
// stops a creation and lets its wait popup and save lock go.
//
// The tool settings (bot avatar address, server secret) are handed in by whoever opens the
// popup (`settings`); they are never built in. Without a secret the notice
// `serverAPIsNotEnabledRoot` stays on, since the ranking step could not be written. Operator
// builds only; main thread.
#include <string>

#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "pvp/tools/PlayFabBotCreator.h"
#include "ui/manager/VuUIEntityData.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

class BotBuilderPopup : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_bot_creator_popup";

    static void Register();                                      // the component type and the popup's definition, once
    static Pemble::Unity::UI::VuUIEntityData EntityData();        // a dismissable popup on the popups layer
    static inline PlayFabBotCreator::Settings settings;           // the tool scene's settings

    // Authored on the template.
    Engine::Ref<Engine::UI::InputField> displayNameInputField;
    Engine::Ref<Engine::UI::InputField> rankingInputField;
    Engine::Ref<Engine::SceneObject> serverAPIsNotEnabledRoot;
    Engine::Ref<Engine::UI::Button> createButton;
    Engine::Ref<Engine::UI::Button> closeButton;

    void BeginInitialize() override;    // binds the controls, hides the notice, asks for the account's rankings
    void CreateBot();                   // the create control
    void LateTerminate() override;

    static int ParseRanking(const std::string& text);            // the whole text as an integer; 0 otherwise

private:
    void ShowRanking(int ranking);
};

}  // namespace Zeph
