/*
 * Carries the player from a failed login to a chosen resolution. BeginInitialize takes the request
 * from the spawn arguments, fills in the texts and connects each button to PickOption, which
 * stores the choice and either closes the popup or goes on to SendSupportEmail. One number from 0
 * to 3 ties button, label and LoginFailedResolution value together, so all three must keep the
 * same order.
 */
#include "backend/ui/LoginFailedComplexPopup.h"

#include "backend/ui/PlayFabCloudManager.h"
#include "backend/ui/SupportMailComposer.h"
#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "engine/platform/Application.h"
#include "engine/resources/ComponentTypes.h"
#include "engine/platform/FileUtil.h"
#include "platform/log/VuLogToFile.h"
#include "ui/localization/VuLocalizationManager.h"
#include "ui/localization/VuLocalizer.h"

namespace Zeph {

// Copies the request so that the popup's version does not depend on the caller's. The result has
// exactly the pointer type that BeginInitialize asks the arguments for.
std::shared_ptr<LoginFailedComplexPopup::Manager::LoginFailedResolutionRequest> LoginFailedComplexPopup::Share(
    const Manager::LoginFailedResolutionRequest& request) {
    return std::make_shared<Manager::LoginFailedResolutionRequest>(request);
}

void LoginFailedComplexPopup::RegisterComponentType() {
    using Engine::Member;
    using Engine::Reference;
    // These strings are the field names the template reader looks up, so renaming one here means
    // renaming it in the template too.
    Engine::ComponentTypes::Register<LoginFailedComplexPopup>("Zeph.LoginFailedComplexPopup")
        .With(Member("registerBackAction", &VuUIEntityInstance::registerBackAction))
        .With(Reference("titleText", &LoginFailedComplexPopup::titleText))
        .With(Reference("descriptionText", &LoginFailedComplexPopup::descriptionText))
        .With(Reference("continueOfflineButton", &LoginFailedComplexPopup::continueOfflineButton))
        .With(Reference("retryLastLoggedInButton", &LoginFailedComplexPopup::retryLastLoggedInButton))
        .With(Reference("retryAnyButton", &LoginFailedComplexPopup::retryAnyButton))
        .With(Reference("supportMailButton", &LoginFailedComplexPopup::supportMailButton));
}

void LoginFailedComplexPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    // A popup spawned without a request still works; its support mail then carries an empty login
    // report.
    resolutionRequest = arguments.GetParameter<std::shared_ptr<Manager::LoginFailedResolutionRequest>>(ARG_RESOLUTION_REQUEST, nullptr);
    // Without a localizer the template's own texts stay.
    auto localizer = Pemble::Unity::VuLocalizationManager::localizer();
    if (localizer && titleText.Get()) titleText->setText(localizer->Translate("login_failed_title"));
    if (localizer && descriptionText.Get()) descriptionText->setText(localizer->Translate("login_failed_complex_desc"));
    // The click listeners hold this reference and test it before use, so a click that arrives
    // after the popup is gone does nothing.
    Engine::Ref<LoginFailedComplexPopup> self(this);
    // The index in this array is the option passed to PickOption and indexes the labels below: 0
    // continues offline, 3 is the support mail.
    const Engine::Ref<Engine::UI::Button>* buttons[] = {&continueOfflineButton, &retryLastLoggedInButton, &retryAnyButton, &supportMailButton};
    const char* labels[] = {"login_failed_complex_continue_offline", "login_failed_complex_retry", "login_failed_complex_retry_any",
                            "login_failed_complex_support"};
    for (int option = 0; option < 4; ++option) {
        auto* button = buttons[option]->Get();
        // A template may leave a button out; the remaining ones keep their numbers.
        if (!button) continue;
        if (auto* label = button->sceneObject()->GetComponentInChildren<Engine::UI::Text>(); label && localizer)
            label->setText(localizer->Translate(labels[option]));
        // Clearing first keeps a second initialisation from stacking listeners, which would make
        // one click pick twice.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self, option] {
            if (auto* popup = self.Get()) popup->PickOption(option);
        });
    }
}

void LoginFailedComplexPopup::PickOption(int option) {
    // Keeps the cast below from producing a value that no button stands for.
    if (option < 0 || option > 3) return;
    resolution = static_cast<Manager::LoginFailedResolution>(option);
    // The popup stays open after the mail, so the player can still press another button, and that
    // press replaces the resolution stored here.
    if (resolution == Manager::LoginFailedResolution::panicAndStop) {
        SendSupportEmail();
        return;
    }
    // The choice must be stored before this call, because the prompt reads it when the popup
    // despawns.
    Despawn();
}

namespace {

// The device's memory in megabytes; 0 where the system does not say.
std::string CurrentLog() {
    // Without a log the text is empty and the attachment consists of its heading alone.
    auto log = Pemble::Unity::VuLogToFile::Get();
    return log ? log->GetSaveContent() : std::string();
}

} // namespace

// Collects the values for the mail texts, writes the log to the attachment file and only then
// calls the composer, so a mail is never composed around an attachment that could not be written.
bool LoginFailedComplexPopup::SendSupportEmail() {
    auto localizer = Pemble::Unity::VuLocalizationManager::localizer();
    Pemble::Core::Localization::VuLocalizer::Replacements replacements;
    auto manager = Manager::Get();
    // No login module or no ID yet must not stop the mail: a player who cannot log in is the very
    // case it is for.
    replacements["playFabID"] = manager ? manager->playFabID() : std::string();
    replacements["gameVersion"] = Hexling::Core::HexlingConstants::gameVersion().ToString();
    replacements["engineVersion"] = Hexling::Core::HexlingConstants::hexlingVersion.ToString();
    replacements["deviceType"] = "Desktop";
    replacements["deviceModel"] = Engine::SystemInfo::deviceModel();
    replacements["deviceOS"] = Engine::SystemInfo::operatingSystem();
    replacements["systemMemory"] = std::to_string(SupportMailComposer::DeviceMemoryMB());
    replacements["graphicsMemory"] = "0";
    replacements["loginReport"] = resolutionRequest ? PlayFabCloudManager::BuildLoginCycleReport(*resolutionRequest) : std::string();
    SupportMail mail;
    mail.recipient = localizer ? localizer->Translate("support_email", replacements) : std::string();
    mail.subject = localizer ? localizer->Translate("support_email_subject", replacements) : std::string();
    // Without a localizer the body falls back to the bare login report, while recipient and
    // subject stay empty.
    mail.body = localizer ? localizer->Translate("support_email_cant_login_body", replacements) : replacements["loginReport"];
    lastMailBody = mail.body;
    const auto path = Engine::Application::persistentDataPath() / ATTACHMENT_FILE;
    std::string error;
    // The file name is fixed, so each mail replaces the attachment of the one before.
    if (!Engine::FileUtil::WriteFileAtomically(path, "\n\n====LOG====\n\n" + CurrentLog(), &error)) {
        Hexling::Core::VuLogger::LogErrorFormat("PlayFab", "[LoginFailedComplexPopup] Could not write the support attachment: {0}", error);
        return false;
    }
    mail.attachmentPath = path.string();
    SupportMailComposer::Compose(mail);
    return true;
}

} // namespace Zeph
