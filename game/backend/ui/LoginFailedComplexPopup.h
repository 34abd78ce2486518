#pragma once
// Zeph::LoginFailedComplexPopup: shown after repeated failed login cycles. Its
// four buttons pick a resolution (continue offline, retry the last source, retry
// any source) or compose a support mail with a report of the attempts; the mail
// leaves the popup open, every other option closes it. The chosen resolution is
// read by the prompt when the popup is gone. Main thread.
#include <memory>
#include <string>

#include "backend/login/VuPlayFabCloudManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

class LoginFailedComplexPopup : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    using Manager = Hexling::Unity::PlayFab::VuPlayFabCloudManager;
    static constexpr const char* ARG_RESOLUTION_REQUEST = "resolutionRequest";
    static constexpr const char* ATTACHMENT_FILE = "attachment.txt";

    static void RegisterComponentType();            // makes "Zeph.LoginFailedComplexPopup" known to the template reader

    // Authored on the template: the texts, then the four options in the order 0 to 3.
    Engine::Ref<Engine::UI::Text> titleText;
    Engine::Ref<Engine::UI::Text> descriptionText;
    Engine::Ref<Engine::UI::Button> continueOfflineButton;
    Engine::Ref<Engine::UI::Button> retryLastLoggedInButton;
    Engine::Ref<Engine::UI::Button> retryAnyButton;
    Engine::Ref<Engine::UI::Button> supportMailButton;

    std::shared_ptr<Manager::LoginFailedResolutionRequest> resolutionRequest;
    Manager::LoginFailedResolution resolution = Manager::LoginFailedResolution::continueOffline;

    static std::shared_ptr<Manager::LoginFailedResolutionRequest> Share(const Manager::LoginFailedResolutionRequest& request);

    void BeginInitialize() override;                 // reads the request, translates the texts, wires the buttons
    void PickOption(int option);                     // 0..2: answer and close; 3: the support mail, stays open
    // Writes the log attachment and hands the mail to the composer; false when the
    // attachment could not be written.
    bool SendSupportEmail();
    std::string lastMailBody;                        // what the composer was handed last
};

} // namespace Zeph
