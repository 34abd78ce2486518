/*
 * Registers the component types of the settings, language, credits, name, portrait, rating and
 * support screens, and binds their template fields to C++ members. Register does the work in one
 * pass: panel types come first because a later row copies their fields, and the remaining types
 * follow with their own. Fields shared by several types come from helpers. Most bindings are plain
 * references, while the language flags need a custom reader that loads sprites at once and looks
 * up scene objects later.
 */
#include "platform/ui/PlatformUiTemplates.h"

#include "backend/ui/VuAuthSourceSettingsPanel.h"
#include "engine/resources/ComponentTypes.h"
#include "engine/resources/SpriteField.h"
#include "platform/ui/PlayerPopups.h"
#include "platform/ui/SettingsPopup.h"
#include "platform/ui/SupportPopups.h"
#include "platform/ui/VuNotificationSettingsPanel.h"
#include "profile/ui/SettingsPanels.h"
#include "rewards/ui/UiFields.h"

namespace Zeph {

namespace {

using Engine::ComponentType;
using Engine::ComponentTypes;
using Engine::Member;
using Engine::Reference;

using UiFields::EntityFields;

// The fields of the settings panel's own type, for a row that derives from it.
ComponentType& WithPanelFields(ComponentType& type) {
    // The fields are copied from the panel type as it is registered now. If that type is not
    // found, the row is returned without them and no error is raised.
    if (const auto* panel = ComponentTypes::Find("Hexling.Unity.Settings.VuSettingsUIPanel"))
        for (const auto& field : panel->fields) type.With(field);
    return type;
}

// [{"languageID": "de", "buttonImage": path, "button": path, "inactiveButtonSprite": sprite, "activeButtonSprite": sprite}]
Engine::FieldDescriptor LanguageButtonsField() {
    using Entry = LanguageSelectPopup::LanguageFlagEntry;
    // One record is read in two stages: the language and sprites right away, the image and button
    // in deferred steps that resolve paths within the template.
    return UiFields::RecordList<LanguageSelectPopup, Entry>(
        "languageButtons", &LanguageSelectPopup::languageButtons,
        [](const Engine::Ref<Engine::Component>& self, std::size_t i, const nlohmann::json& entry, Engine::TemplateContext& ctx, std::string& error) {
            auto* flag = UiFields::EntryOf(self, &LanguageSelectPopup::languageButtons, i);
            // Only "languageID" is required. An entry such as {"button": "Flags/De"} with no
            // language fails with the index of the flag in its message.
            if (flag == nullptr || !entry.value("languageID", nlohmann::json()).is_string()) {
                error = "flag " + std::to_string(i) + " needs the text \"languageID\"";
                return false;
            }
            flag->languageID = entry["languageID"].get<std::string>();
            for (const char* key : {"inactiveButtonSprite", "activeButtonSprite"}) {
                const auto path = entry.value(key, nlohmann::json());
                // A sprite path that is missing or not text is skipped, and the flag keeps the
                // sprite it had.
                if (!path.is_string()) continue;
                auto sprite = Engine::Resources::Load<Engine::Sprite>(path.get<std::string>());
                (std::string(key) == "activeButtonSprite" ? flag->activeButtonSprite : flag->inactiveButtonSprite) = sprite;
            }
            for (const char* key : {"buttonImage", "button"}) {
                const auto path = entry.value(key, nlohmann::json());
                if (!path.is_string()) continue;
                const std::string target = path.get<std::string>();
                const bool isImage = std::string(key) == "buttonImage";
                // The step keeps the component and the index rather than a pointer to the entry,
                // and finds the entry again when it runs. The context is held by reference and
                // must still exist then.
                ctx.Defer([self, i, target, isImage, &ctx](std::string& err) {
                    auto* flag = UiFields::EntryOf(self, &LanguageSelectPopup::languageButtons, i);
                    auto* object = ctx.Resolve(target);
                    // A path that was given must resolve. Leaving the key out is allowed, but
                    // naming an object the template does not contain makes the step fail with that
                    // name in the message.
                    if (flag == nullptr || object == nullptr) {
                        err = "flag " + std::to_string(i) + " names \"" + target + "\", which is not in the template";
                        return false;
                    }
                    // The object was found, but it may lack the wanted component; that case is not
                    // reported as an error here.
                    if (isImage) flag->buttonImage = object->GetComponent<Engine::UI::Image>();
                    else flag->button = object->GetComponent<Engine::UI::Button>();
                    return true;
                });
            }
            return true;
        });
}

}  // namespace

void PlatformUiTemplates::Register() {
    // These two calls come before the notification row, whose WithPanelFields looks up the
    // settings panel type by name. Moved below it, the row could lose the inherited fields.
    Hexling::Unity::Settings::RegisterSettingsPanelTypes();
    Hexling::Unity::PlayFab::RegisterAuthSourcePanelTypes();
    WithPanelFields(ComponentTypes::Register<VuNotificationSettingsPanel>("Hexling.Unity.Notifications.VuNotificationSettingsPanel"))
        .With(Reference("disabledObject", &VuNotificationSettingsPanel::disabledObject))
        .With(Reference("requestButton", &VuNotificationSettingsPanel::requestButton));
    // EntityFields adds the shared popup fields to the type before the popup's own are chained on.
    // The popups here all go through it, while the widgets and entries inside them are registered
    // directly.
    EntityFields<SettingsPopup>(ComponentTypes::Register<SettingsPopup>("Zeph.SettingsPopup"))
        .With(UiFields::ReferenceList("topLevelPanels", &SettingsPopup::topLevelPanels))
        .With(Reference("ResolutionDropdown", &SettingsPopup::ResolutionDropdown));
    EntityFields<LanguageSelectPopup>(ComponentTypes::Register<LanguageSelectPopup>("Zeph.LanguageSelectPopup")).With(LanguageButtonsField());
    ComponentTypes::Register<LanguageWidget>("Zeph.LanguageWidget").With(Reference("languageFlag", &LanguageWidget::languageFlag));
    EntityFields<CreditsPopup>(ComponentTypes::Register<CreditsPopup>("Zeph.CreditsPopup"));
    ComponentTypes::Register<ResolutionManager>("Zeph.ResolutionManager");
    // Both references may stay empty in a template: ChangeNamePopup checks each before use, and
    // without an input field the name counts as empty.
    EntityFields<ChangeNamePopup>(ComponentTypes::Register<ChangeNamePopup>("Zeph.ChangeNamePopup"))
        .With(Reference("nameInputField", &ChangeNamePopup::nameInputField))
        .With(Reference("confirmButton", &ChangeNamePopup::confirmButton));
    // "portraitEntry" is what the popup instantiates once for each usable avatar,
    // "portraitContent" is the parent of those copies, and "avatarImage" shows the current choice.
    EntityFields<PortraitPopup>(ComponentTypes::Register<PortraitPopup>("Zeph.PortraitPopup"))
        .With(Member("portraitEntry", &PortraitPopup::portraitEntry))
        .With(Reference("portraitContent", &PortraitPopup::portraitContent))
        .With(Reference("avatarImage", &PortraitPopup::avatarImage));
    // Setup fills "paragonImage" and Awake listens to "button". If "button" is left empty, the
    // entry looks for a button on its own object.
    ComponentTypes::Register<PortraitEntry>("Zeph.PortraitEntry")
        .With(Reference("selectedObj", &PortraitEntry::selectedObj))
        .With(Reference("paragonImage", &PortraitEntry::paragonImage))
        .With(Reference("button", &PortraitEntry::button));
    EntityFields<RateUsPopup>(ComponentTypes::Register<RateUsPopup>("Zeph.RateUsPopup"))
        .With(Engine::SpriteField("emptyStarSprite", &RateUsPopup::emptyStarSprite))
        .With(Engine::SpriteField("filledStarSprite", &RateUsPopup::filledStarSprite))
        .With(UiFields::ReferenceList("starImages", &RateUsPopup::starImages))
        .With(UiFields::ReferenceList("starButtons", &RateUsPopup::starButtons))
        .With(Reference("rateButton", &RateUsPopup::rateButton))
        .With(Reference("feedbackButton", &RateUsPopup::feedbackButton));
    // Both mail types take this one list, so a field added here reaches both. The members are
    // named through CreateMailAction, so a type passed in has to share them.
    auto mailFields = [](ComponentType& type) -> ComponentType& {
        return type.With(Member("recipient", &CreateMailAction::recipient))
            .With(Member("isSubjectLocalized", &CreateMailAction::isSubjectLocalized))
            .With(Member("subject", &CreateMailAction::subject))
            .With(Member("isBodyLocalized", &CreateMailAction::isBodyLocalized))
            .With(Member("body", &CreateMailAction::body))
            .With(Member("includeLogAsAttachment", &CreateMailAction::includeLogAsAttachment))
            .With(Reference("button", &CreateMailAction::button));
    };
    mailFields(ComponentTypes::Register<CreateMailAction>("Pemble.Unity.UI.CreateMailAction"));
    // Registered under its own name with the same fields, so a template chooses between the two by
    // type name alone.
    mailFields(ComponentTypes::Register<CreateSupportEmail>("Pemble.Unity.UI.CreateSupportEmail"));
    EntityFields<SendSupportTicket>(ComponentTypes::Register<SendSupportTicket>("Zeph.SendSupportTicket"))
        .With(Reference("emailInputField", &SendSupportTicket::emailInputField))
        .With(Reference("descriptionInputField", &SendSupportTicket::descriptionInputField))
        .With(Reference("ticketTypeDropdown", &SendSupportTicket::ticketTypeDropdown))
        .With(Reference("submitButton", &SendSupportTicket::submitButton));
    RateUsPopup::InstallRewardPrompt();
}

}  // namespace Zeph
