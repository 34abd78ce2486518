// Rate-us and support tickets.
//   Rate us     the prompt once per version, the stars, the store link, the feedback mail
//   Mail parts  CreateMailAction, CreateSupportEmail
//   Tickets     ZendeskManager (to the game's backend), SendSupportTicket
#include "platform/ui/SupportPopups.h"

#include <algorithm>
#include <cctype>

#include "backend/client/VuPlayFabClient.h"
#include "backend/login/VuPlayFabCloudManager.h"
#include "backend/ui/SupportMailComposer.h"
#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtil.h"
#include "platform/device/Haptics.h"
#include "platform/log/VuLogToFile.h"
#include "profile/PlayerInfo.h"
#include "rewards/RewardSeams.h"
#include "rewards/ui/UiTools.h"
#include "rules/tuning/VuStaticVariables.h"
#include "ui/manager/VuUIActions.h"
#include "ui/manager/VuUIManager.h"

namespace Zeph {

namespace UT = UiTools;
using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuLogger;
using Pemble::Unity::UI::VuUIManager;

namespace {

// One flag for the whole process, never saved: PromptRateUs raises it, ForgetPrompt lowers it, and
// it starts false in each new run.
bool& promptPending() {
    static bool pending = false;
    return pending;
}

// The reward manager's rate-us prompt.
class RewardRateUs : public IRewardRateUs {
public:
    // Both overrides forward to RateUsPopup's static functions, so the adapter holds no state and
    // one instance is enough.
    bool shouldPromptRateUs() const override { return RateUsPopup::shouldPromptRateUs(); }
    void PromptRateUs() override { RateUsPopup::PromptRateUs(); }
};


// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

// ---- rate us ----

bool RateUsPopup::shouldPromptRateUs() { return promptPending(); }
void RateUsPopup::ForgetPrompt() { promptPending() = false; }

// Both locals are static, so the first call installs the adapter and later calls do nothing. The
// adapter is handed over by reference and has to live as long as the token, here until the program
// ends.
void RateUsPopup::InstallRewardPrompt() {
    static RewardRateUs adapter;
    static const Engine::Subscription token = RewardSeams::rateUs().Install(adapter);
    (void)token;
}

void RateUsPopup::PromptRateUs() {
    // Raised before the profile is looked up, so the flag is set even when there is no profile and
    // nothing gets queued.
    promptPending() = true;
    auto profile = PlayerInfo::Get();
    if (!profile) return;
    profile->lastRateUsPromptVersion = Hexling::Core::HexlingConstants::gameVersion().ToString();
    DelayedMainMenuPopupInfo request;
    request.priority = POPUP_PRIORITY;
    request.prototypeID = PROTOTYPE_ID;
    profile->delayedPopupQueue.Enqueue(std::move(request));
}

void RateUsPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    // Drops the connections of an earlier initialization first; otherwise one press would run its
    // handler twice.
    m_clicks.clear();
    for (std::size_t i = 0; i < starButtons.size(); ++i)
        if (auto* b = starButtons[i].Get()) m_clicks.push_back(b->onClick.Connect([this, i] { SetStarsFilled(static_cast<int>(i) + 1); }));
    if (auto* b = rateButton.Get()) m_clicks.push_back(b->onClick.Connect([this] { OnRateUs(); }));
    if (auto* b = feedbackButton.Get()) m_clicks.push_back(b->onClick.Connect([this] { OnSendFeedback(); }));
    SetStarsFilled(0);
}

// Indices below count get the filled sprite, so a count of 3 fills images 0, 1 and 2 and empties
// the rest. The cast keeps the comparison signed, so a negative count empties them all. A star
// without an image or sprite is left as it is. The count is only shown: neither the rating nor the
// feedback button reads it.
void RateUsPopup::SetStarsFilled(int count) {
    for (std::size_t i = 0; i < starImages.size(); ++i) {
        auto* image = starImages[i].Get();
        const auto& sprite = static_cast<int>(i) < count ? filledStarSprite : emptyStarSprite;
        if (image && sprite) image->setSprite(sprite);
    }
}

// The link is read from the static variables at each press. A missing table and a missing entry
// both give an empty link, and the popup closes in either case.
void RateUsPopup::OnRateUs() {
    auto table = Pemble::Core::VuStaticVariables::instance();
    Pemble::Unity::UI::VuDeviceLinks::OpenURL(table ? table->GetString("android_rate_us_link").value_or("") : std::string());
    Despawn();
}

void RateUsPopup::OnSendFeedback() {
    // Each translated part is escaped on its own before joining, so a space or an ampersand in a
    // translation can't be taken for part of the mailto link's own syntax.
    const std::string link = "mailto:" + VuDevice::EscapeUriString(UT::Translate("support_email")) +
                             "?subject=" + VuDevice::EscapeUriString(UT::Translate("rate_us_feedback_subject")) + "&body=" + VuDevice::EscapeUriString("");
    Pemble::Unity::UI::VuDeviceLinks::OpenURL(link);
    Despawn();
}

// ---- mail parts ----

void CreateMailAction::Awake() {
    VuBaseMonoBehaviour::Awake();
    // A button set in the template wins; otherwise the one on this same object is used, and with
    // neither CreateMail has to be called from code.
    if (!button.Get()) button = GetComponent<Engine::UI::Button>();
    if (auto* b = button.Get()) {
        // The handler holds a Ref instead of a raw pointer, so a press after this component is
        // gone finds null and does nothing. CreateMail is virtual, so in a CreateSupportEmail the
        // same press also opens the ticket form.
        const Engine::Ref<Engine::Component> self(this);
        m_click = b->onClick.Connect([self] {
            if (auto* action = static_cast<CreateMailAction*>(self.Get())) action->CreateMail();
        });
    }
}

void CreateMailAction::CreateMail() {
    UT::Replacements replacements;
    // An empty key leaves its value out, so a template can drop a placeholder by clearing that
    // key.
    auto add = [&replacements](const std::string& key, const std::string& value) {
        if (!key.empty()) replacements[key] = value;
    };
    add(gameVersionKey, Hexling::Core::HexlingConstants::gameVersion().ToString("x.y.z"));
    add(hexlingVersionKey, Hexling::Core::HexlingConstants::hexlingVersion.ToString("x.y.z"));
    add(unityVersionKey, std::string("Zephyra engine ") + Hexling::Core::HexlingConstants::hexlingVersion.ToString("x.y.z"));
    add(deviceTypeKey, "Desktop");
    add(deviceModelKey, Engine::SystemInfo::deviceModel());
    add(deviceOSKey, Engine::SystemInfo::operatingSystem());
    add(deviceCpuMemoryKey, std::to_string(SupportMailComposer::DeviceMemoryMB()));
    add(deviceGpuMemoryKey, "0");
    // Replacements are applied only by the translation: a subject or body that is not localized
    // goes out exactly as authored, with its placeholders untouched.
    const std::string mailSubject = isSubjectLocalized ? UT::Translate(subject, replacements) : subject;
    const std::string mailBody = isBodyLocalized ? UT::Translate(body, replacements) : body;
    // Stays empty when the log is not wanted, is missing or empty, or can't be written. The mail
    // is still prepared then, and the empty path replaces the one from an earlier mail, so an old
    // log is not sent with it.
    std::string attachment;
    auto log = Pemble::Unity::VuLogToFile::Get();
    if (includeLogAsAttachment && log) {
        const std::string content = log->GetSaveContent();
        if (!content.empty()) {
            const auto path = Engine::Application::temporaryCachePath() / ATTACHMENT_FILE;
            std::string error;
            if (Engine::FileUtil::WriteFileAtomically(path, content, &error)) attachment = path.string();
            else VuLogger::LogError("Support", "[CreateMailAction] Could not write the log attachment: " + error);
        }
    }
    if (auto* manager = ZendeskManager::instance())
        manager->SetReplacements(recipient, mailSubject, mailBody, attachment);
}

void CreateSupportEmail::CreateMail() {
    // The parts are stored before the form opens, because SubmitTicket takes its subject, body and
    // attachment from ZendeskManager.
    CreateMailAction::CreateMail();
    if (auto manager = VuUIManager::Get()) manager->Spawn(SendSupportTicket::PROTOTYPE_ID);
}

void ShowOkayPopup(const std::string& title, const std::string& description) {
    auto manager = VuUIManager::Get();
    if (!manager) return;
    EventParamsInfo arguments;
    arguments.Set("title", title);
    arguments.Set("description", description);
    manager->Spawn("ui_simple_okay_popup", arguments);
}

// ---- tickets ----

ZendeskManager* ZendeskManager::instance() {
    // A manager that was destroyed but is still pointed to counts as none. The new component is
    // not assigned here: s_instance is set in Awake, so the return relies on AddComponent having
    // run Awake.
    if (s_instance == nullptr || s_instance->destroyed()) {
        auto* object = Engine::SceneObject::Create("ZendeskManager");
        Engine::Object::DontDestroyOnLoad(object);
        object->AddComponent<ZendeskManager>();
    }
    return s_instance;
}

void ZendeskManager::Awake() {
    VuBaseMonoBehaviour::Awake();
    s_instance = this;
}

void ZendeskManager::OnDestroy() {
    // Clears the pointer only if it is still this one, so the end of an older manager does not
    // unregister a newer one.
    if (s_instance == this) s_instance = nullptr;
    VuBaseMonoBehaviour::OnDestroy();
}

void ZendeskManager::SetReplacements(const std::string& mailRecipient, const std::string& mailSubject, const std::string& mailBody,
                                     const std::string& mailAttachmentPath) {
    recipient = mailRecipient;
    subject = mailSubject;
    body = mailBody;
    attachmentPath = mailAttachmentPath;
}

void ZendeskManager::SubmitZendeskTicket(const std::string& email, const std::string& ticketAttachmentPath, const std::string& ticketSubject,
                                         const std::string& ticketBody, const std::map<std::string, std::string>& customFields,
                                         std::function<void(bool stored)> answer) {
    auto client = Hexling::Unity::VuPlayFabClient::last();
    // Without a session the answer runs inside this call, before it returns. Callers must have
    // their own state ready beforehand.
    if (!client || !client->isLoggedIn()) {
        VuLogger::LogWarning("Support", "[ZendeskManager] Not signed in; the ticket was not sent");
        if (answer) answer(false);
        return;
    }
    std::string attachment;
    if (!ticketAttachmentPath.empty()) {
        // A file that can't be read leaves the attachment empty, and the ticket is sent without
        // it.
        if (auto text = Engine::FileUtil::ReadFile(ticketAttachmentPath, 64u * 1024u * 1024u)) {
            attachment = std::move(*text);
            // Keeps the end of the log, where the latest entries are: of 300 KiB the first 44 KiB
            // are dropped.
            if (attachment.size() > MAX_ATTACHMENT_BYTES) attachment = attachment.substr(attachment.size() - MAX_ATTACHMENT_BYTES);
        }
    }
    nlohmann::json fields = nlohmann::json::object();
    for (const auto& [key, value] : customFields) fields[key] = value;
    // The ticket type goes out twice, as a field of its own and inside customFields; without a
    // TYPE_FIELD entry the former is empty.
    const nlohmann::json parameter{{"email", email},   {"subject", ticketSubject},        {"ticketType", customFields.count(SendSupportTicket::TYPE_FIELD) ? customFields.at(SendSupportTicket::TYPE_FIELD) : ""},
                                   {"body", ticketBody}, {"brand", settings.BrandID}, {"customFields", fields}, {"attachment", attachment}};
    // Held through a shared pointer so that every copy of the callback below sees the same answer
    // and its clearing.
    auto once = std::make_shared<std::function<void(bool)>>(std::move(answer));
    StartCoroutine(client->ExecuteCloudScriptAsync(SUBMIT_FUNCTION, parameter, false, [once](const auto& result, const auto& error) {
                       // A call that went through is not enough: the function itself must report
                       // no error and a Status of "Stored". A result without a Status counts as
                       // not stored.
                       const bool stored = result && !error && !result->Error && result->FunctionResult.value("Status", "") == "Stored";
                       if (!stored) VuLogger::LogWarning("Support", "[ZendeskManager] The backend did not store the ticket");
                       if (*once) {
                           // Moved out and cleared before the call, so a second callback, even one
                           // raised from within the answer, finds nothing to run.
                           auto call = std::move(*once);
                           *once = nullptr;
                           call(stored);
                       }
                   }),
                   "ZendeskManager.Submit");
}

// The order must match the options added in BeginInitialize: index 2, shown as restore or
// transfer, is "progress". These texts go into the ticket and are not translated.
std::string SendSupportTicket::TicketTypeText(int index) {
    static const char* const types[] = {"bug", "purchase_question/issue", "progress", "gameplay"};
    return index >= 0 && index < 4 ? types[index] : std::string();
}

// The cloud manager's id is used while that manager exists; otherwise the last id used, with its
// asterisks removed.
std::string SendSupportTicket::PlayerIDField() {
    if (auto module = Hexling::Unity::PlayFab::VuPlayFabCloudManager::Get()) return module->playFabID();
    std::string id = Hexling::Unity::PlayFab::VuPlayFabCloudManager::lastUsedPlayFabID();
    std::erase(id, '*');
    return id;
}

void SendSupportTicket::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    if (auto* dropdown = ticketTypeDropdown.Get()) {
        // Counted before the options are added, so entries authored in the template keep their
        // place. With one such entry the start is 1, and a dropdown value of 2 means type index 1,
        // the purchase issue.
        m_typeOptionsStart = dropdown->options.size();
        dropdown->AddOptions({UT::Translate("ticket_type_bug"), UT::Translate("ticket_type_purchase_issue"), UT::Translate("ticket_type_restore_transfer"),
                              UT::Translate("ticket_type_general_gameplay_question")});
    }
    if (auto* input = emailInputField.Get()) {
        input->SetTextWithoutNotify("");
        input->ActivateInputField();
    }
    if (auto* b = submitButton.Get()) m_submit = b->onClick.Connect([this] { SubmitTicket(); });
}

// Marks the form as gone before teardown, so an answer that arrives later leaves its members
// alone.
void SendSupportTicket::LateTerminate() {
    *m_alive = false;
    m_submit = {};
    VuUIEntityInstance::LateTerminate();
}

void SendSupportTicket::SubmitTicket() {
    if (m_sending) return;
    const std::string email = emailInputField.Get() ? emailInputField->text() : std::string();
    if (email.empty() || email.find('@') == std::string::npos) {
        ShowOkayPopup(UT::Translate("submit_ticket_error_title"), UT::Translate("submit_ticket_error_email"));
        return;
    }
    // An authored entry gives a negative index, as does a missing dropdown, and both end as an
    // empty type; the ticket is still sent.
    const int index = ticketTypeDropdown.Get() ? ticketTypeDropdown->value() - static_cast<int>(m_typeOptionsStart) : -1;
    const std::string type = TicketTypeText(index);
    std::string typeField = Lower(type);
    std::replace(typeField.begin(), typeField.end(), ' ', '_');
    auto* manager = ZendeskManager::instance();
    if (manager == nullptr) return;
    const std::string subject = manager->subject + " - " + type;
    const std::string description = descriptionInputField.Get() ? descriptionInputField->text() : std::string();
    const std::string body = description + "\r\n\r\n\r\n" + manager->body;
    // Set before submitting, since the answer may come within that call; set afterwards, it would
    // stay true and block further tries.
    m_sending = true;
    auto ui = VuUIManager::Get();
    auto wait = ui ? ui->Spawn("ui_simple_wait_popup") : nullptr;
    const std::weak_ptr<bool> alive = m_alive;
    manager->SubmitZendeskTicket(Lower(email), manager->attachmentPath, subject, body, {{TYPE_FIELD, typeField}, {PLAYER_FIELD, PlayerIDField()}},
                                 [this, alive, wait](bool stored) {
                                     // The wait popup is closed before the form is checked, or it
                                     // would stay on screen when the form went away first.
                                     if (auto now = VuUIManager::Get(); now && wait && wait->isAlive()) now->DespawnHandle(wait);
                                     const auto live = alive.lock();
                                     if (!live || !*live) return;
                                     m_sending = false;
                                     if (stored) {
                                         ShowOkayPopup(UT::Translate("submit_ticket_sent_title"), UT::Translate("submit_ticket_sent_desc"));
                                         Despawn();
                                     } else {
                                         // A ticket that did not arrive says so; the form keeps what was typed.
                                         ShowOkayPopup(UT::Translate("submit_ticket_error_title"), UT::Translate("submit_ticket_error_not_sent"));
                                     }
                                 });
}

}  // namespace Zeph
