/*
 * Offers a player whose login failed four ways to go on and records the one picked.
 * BeginInitialize takes the failed request from the popup's arguments and ties each button to an
 * index, which PickOption turns into a resolution. Most choices close the popup; panicAndStop
 * instead writes a support text built from the request and leaves the popup open.
 */
#include "backend/ui/LoginFailedComplexPopup.h"

#include "backend/ui/PlayFabCloudManager.h"
#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "engine/platform/Application.h"
#include "engine/resources/ComponentTypes.h"
#include "engine/platform/FileUtil.h"
#include "ui/localization/VuLocalizationManager.h"
#include "ui/localization/VuLocalizer.h"

namespace Zeph {

// Copies the request to the heap, so the popup can use it after the caller's own object is gone.
// BeginInitialize asks for exactly this shared_ptr type.
std::shared_ptr<LoginFailedComplexPopup::Manager::LoginFailedResolutionRequest> LoginFailedComplexPopup::Share(
    const Manager::LoginFailedResolutionRequest& request) {
    return std::make_shared<Manager::LoginFailedResolutionRequest>(request);
}

void LoginFailedComplexPopup::RegisterComponentType() {
    using Engine::Member;
    using Engine::Reference;
    Engine::ComponentTypes::Register<LoginFailedComplexPopup>("Zeph.LoginFailedComplexPopup")
        .With(Member("registerBackAction", &VuUIEntityInstance::registerBackAction))
        .With(Reference("continueOfflineButton", &LoginFailedComplexPopup::continueOfflineButton))
        .With(Reference("retryLastLoggedInButton", &LoginFailedComplexPopup::retryLastLoggedInButton))
        .With(Reference("retryAnyButton", &LoginFailedComplexPopup::retryAnyButton))
        .With(Reference("supportMailButton", &LoginFailedComplexPopup::supportMailButton));
}

void LoginFailedComplexPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    // Null when the argument is missing; the support text then has an empty login report.
    resolutionRequest = arguments.GetParameter<std::shared_ptr<Manager::LoginFailedResolutionRequest>>(ARG_RESOLUTION_REQUEST, nullptr);
    Engine::Ref<LoginFailedComplexPopup> self(this);
    // The order is a contract: a button's position here is cast to LoginFailedResolution in
    // PickOption, so the array and the enum must change together.
    const Engine::Ref<Engine::UI::Button>* buttons[] = {&continueOfflineButton, &retryLastLoggedInButton, &retryAnyButton, &supportMailButton};
    for (int option = 0; option < 4; ++option) {
        auto* button = buttons[option]->Get();
        if (!button) continue;
        // Without this, a second initialization of the same instance would make one click count
        // twice.
        button->onClick.RemoveAllListeners();
        // Captures a Ref and not `this`, so a click that arrives after the popup is gone finds
        // null and does nothing.
        button->onClick.AddListener([self, option] {
            if (auto* popup = self.Get()) popup->PickOption(option);
        });
    }
}

void LoginFailedComplexPopup::PickOption(int option) {
    if (option < 0 || option > 3) return;
    resolution = static_cast<Manager::LoginFailedResolution>(option);
    // Returns without Despawn, so the player can still pick another option, which then overwrites
    // this resolution.
    if (resolution == Manager::LoginFailedResolution::panicAndStop) {
        SendSupportEmail();
        return;
    }
    Despawn();
}

bool LoginFailedComplexPopup::SendSupportEmail() {
    auto localizer = Pemble::Unity::VuLocalizationManager::localizer();
    Pemble::Core::Localization::VuLocalizer::Replacements replacements;
    auto manager = Manager::Get();
    replacements["playFabID"] = manager ? manager->playFabID() : std::string();
    replacements["gameVersion"] = Hexling::Core::HexlingConstants::gameVersion().ToString();
    replacements["deviceModel"] = Engine::SystemInfo::deviceModel();
    replacements["deviceOS"] = Engine::SystemInfo::operatingSystem();
    replacements["loginReport"] = resolutionRequest ? PlayFabCloudManager::BuildLoginCycleReport(*resolutionRequest) : std::string();
    // Without a localizer the body is the bare login report, without the id, version and device
    // fields.
    lastMailBody = localizer ? localizer->Translate("support_email_cant_login_body", replacements) : replacements["loginReport"];
    const auto path = Engine::Application::persistentDataPath() / ATTACHMENT_FILE;
    std::string error;
    // lastMailBody is set before the write, so the text remains available even when this fails and
    // the method returns false.
    if (!Engine::FileUtil::WriteFileAtomically(path, "\n\n====LOG====\n\n" + lastMailBody, &error)) {
        Hexling::Core::VuLogger::LogErrorFormat("PlayFab", "[LoginFailedComplexPopup] Could not write the support attachment: {0}", error);
        return false;
    }
    Hexling::Core::VuLogger::Log("PlayFab", "[LoginFailedComplexPopup] The support mail is ready for the composer");
    return true;
}

} // namespace Zeph
