#pragma once
// The two ways from the game to its makers.
//   RateUsPopup ("ui_rate_us_popup")   asks once per game version for a rating: the store page or
//       a feedback mail. `PromptRateUs` queues it on the main menu's popup queue (priority 301).
//   CreateMailAction, CreateSupportEmail   prepare a mail's parts (subject and body with the game,
//       SDK and engine versions and the device filled in, the current log as an attachment
//       file); the support form opens the ticket popup with them.
//   ZendeskManager   holds the prepared parts and sends a ticket: to the game's own backend
//       ("SubmitSupportTicket", which stores it, bounded in size and rate). The game holds no
//       token of the support service; without a signed-in session nothing is sent.
//   SendSupportTicket ("ui_send_support_ticket_popup")   the player's address, the ticket type
//       and a description; it closes once the backend has stored the ticket and says so when it
//       could not.
// Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Signal.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

// A notice with one okay button ("ui_simple_okay_popup"); nothing without a UI manager.
void ShowOkayPopup(const std::string& title, const std::string& description);

class RateUsPopup : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_rate_us_popup";
    static constexpr const char* EVENT_REQUESTED_NATIVE_RATE_US = "requestedNativeRateUs";
    static constexpr int POPUP_PRIORITY = 301;   // rateUs

    std::shared_ptr<Engine::Sprite> emptyStarSprite, filledStarSprite;
    std::vector<Engine::Ref<Engine::UI::Image>> starImages;
    std::vector<Engine::Ref<Engine::UI::Button>> starButtons;   // star i fills i + 1 stars
    Engine::Ref<Engine::UI::Button> rateButton, feedbackButton;

    static void PromptRateUs();
    static bool shouldPromptRateUs();              // a prompt is pending in this run
    static void ForgetPrompt();                    // a new run (tests)
    static void InstallRewardPrompt();             // the reward manager's "RateUsPrompt" reaches PromptRateUs

    void BeginInitialize() override;
    void SetStarsFilled(int count);
    void OnRateUs();
    void OnSendFeedback();

private:
    std::vector<Engine::Subscription> m_clicks;
};

class ZendeskManager : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    struct ZendeskSettings {
        std::int32_t BrandID = 0;   // the game's brand at the support service; the backend holds the service's own configuration
    };
    static constexpr const char* SUBMIT_FUNCTION = "SubmitSupportTicket";
    static constexpr std::size_t MAX_ATTACHMENT_BYTES = 256 * 1024;   // the newest part of the log

    ZendeskSettings settings;
    std::string recipient, subject, body, attachmentPath;

    static ZendeskManager* instance();             // the last that woke; made (kept across scene loads) when none lives
    void SetReplacements(const std::string& mailRecipient, const std::string& mailSubject, const std::string& mailBody,
                         const std::string& mailAttachmentPath);
    // Sends one ticket; `answer` runs once with whether the backend stored it.
    void SubmitZendeskTicket(const std::string& email, const std::string& ticketAttachmentPath, const std::string& ticketSubject,
                             const std::string& ticketBody, const std::map<std::string, std::string>& customFields,
                             std::function<void(bool stored)> answer);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline ZendeskManager* s_instance = nullptr;
};

class CreateMailAction : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    static constexpr const char* ATTACHMENT_FILE = "email-attachment.txt";

    std::string recipient;
    bool isSubjectLocalized = true;
    std::string subject;
    bool isBodyLocalized = true;
    std::string body;
    bool includeLogAsAttachment = true;
    std::string gameVersionKey = "gameVersion", hexlingVersionKey = "hexlingVersion", unityVersionKey = "unityVersion";
    std::string deviceTypeKey = "deviceType", deviceModelKey = "deviceModel", deviceOSKey = "deviceOS";
    std::string deviceCpuMemoryKey = "deviceCpuMemory", deviceGpuMemoryKey = "deviceGpuMemory";
    Engine::Ref<Engine::UI::Button> button;        // its press runs CreateMail

    virtual void CreateMail();

protected:
    void Awake() override;

private:
    Engine::Subscription m_click;
};

class CreateSupportEmail : public CreateMailAction {
public:
    void CreateMail() override;
};

class SendSupportTicket : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_send_support_ticket_popup";
    static constexpr const char* TYPE_FIELD = "24228106";
    static constexpr const char* PLAYER_FIELD = "360000088886";

    Engine::Ref<Engine::UI::InputField> emailInputField, descriptionInputField;
    Engine::Ref<Engine::UI::Dropdown> ticketTypeDropdown;
    Engine::Ref<Engine::UI::Button> submitButton;

    static std::string TicketTypeText(int index);   // "" for no type
    static std::string PlayerIDField();             // the player's backend id for the ticket

    void BeginInitialize() override;
    void LateTerminate() override;
    void SubmitTicket();
    bool isSending() const { return m_sending; }

private:
    std::size_t m_typeOptionsStart = 0;
    bool m_sending = false;
    Engine::Subscription m_submit;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace Zeph
