/*
 * Ties the names used in template files to the component classes and lists the fields a template
 * may set on them. Register also calls the set-up of the settings panels, the avatar art and the
 * popups, so one call readies the profile's whole UI. The order matters for the save-cleared
 * notice, which copies the fields of a type that must be registered by then.
 */
#include "profile/ui/ProfileUiTemplates.h"

#include <nlohmann/json.hpp>

#include "engine/resources/ComponentTypes.h"
#include "engine/resources/SpriteField.h"
#include "profile/ui/NewPlayerAssistant.h"
#include "profile/ui/PlayerAvatarArt.h"
#include "profile/ui/PlayerWidget.h"
#include "profile/ui/ProfilePopups.h"
#include "profile/ui/SaveClearedPopup.h"
#include "profile/ui/SettingsPanels.h"
#include "profile/ui/TutorialContentLock.h"
#include "ui/widgets/VuInputWidgets.h"

namespace Zeph {

namespace {

// {"id": "player_exp", "prefabPath": "UI/...", "showTime": 2.0}: the widget's experience tooltip.
Engine::FieldDescriptor TooltipField() {
    // Written by hand because three JSON values fill one struct member. The casts to PlayerWidget
    // are unchecked, so this descriptor may be added to that type or one derived from it, and to
    // no other.
    Engine::FieldDescriptor f;
    f.name = "expToolTip";
    f.read = [](Engine::Component& c, const nlohmann::json& j, Engine::TemplateContext&, std::string& error) {
        // The object test comes first, since value() throws on other kinds of JSON. A missing key
        // yields null, which is not a string, so one test catches both absent and wrongly typed
        // texts. Nothing is stored before both pass.
        if (!j.is_object() || !j.value("id", nlohmann::json()).is_string() || !j.value("prefabPath", nlohmann::json()).is_string()) {
            error = "the field \"expToolTip\" needs the texts \"id\" and \"prefabPath\"";
            return false;
        }
        auto& tooltip = static_cast<PlayerWidget&>(c).expToolTip;
        tooltip.id = j["id"].get<std::string>();
        tooltip.prefabPath = j["prefabPath"].get<std::string>();
        // Optional: a missing or non-numeric time keeps the one the tooltip already has.
        if (const auto seconds = j.value("showTime", nlohmann::json()); seconds.is_number()) tooltip.showTime = seconds.get<float>();
        return true;
    };
    // Writes the same three keys that the reader takes, so a saved template loads back to the same
    // tooltip.
    f.write = [](const Engine::Component& c, const Engine::TemplateContext&) -> nlohmann::json {
        const auto& tooltip = static_cast<const PlayerWidget&>(c).expToolTip;
        return {{"id", tooltip.id}, {"prefabPath", tooltip.prefabPath}, {"showTime", tooltip.showTime}};
    };
    return f;
}

}  // namespace

void ProfileUiTemplates::Register() {
    using Engine::ComponentTypes;
    using Engine::Member;
    using Engine::Reference;
    ComponentTypes::Register<TutorialContentLock>("Zeph.TutorialContentLock")
        .With(Member("contentLock", &TutorialContentLock::contentLock))
        .With(Reference("grayscaleGraphic", &TutorialContentLock::grayscaleGraphic))
        .With(Reference("selectable", &TutorialContentLock::selectable));
    // The first argument of a field is its key in the template, so renaming one breaks the
    // templates that use it.
    ComponentTypes::Register<PlayerWidget>("Zeph.PlayerWidget")
        .With(Reference("playerNameLabel", &PlayerWidget::playerNameLabel))
        .With(Reference("levelLabel", &PlayerWidget::levelLabel))
        .With(Reference("powerLevelLabel", &PlayerWidget::powerLevelLabel))
        .With(Reference("powerLevelObj", &PlayerWidget::powerLevelObj))
        .With(Reference("expFillImage", &PlayerWidget::expFillImage))
        .With(Reference("avatarImage", &PlayerWidget::avatarImage))
        .With(Reference("connectionStatusImage", &PlayerWidget::connectionStatusImage))
        .With(Engine::SpriteField("connectedSprite", &PlayerWidget::connectedSprite))
        .With(Engine::SpriteField("notConnectedSprite", &PlayerWidget::notConnectedSprite))
        .With(Member("overrideOrientation", &PlayerWidget::overrideOrientation))
        .With(Reference("tooltipAnchor", &PlayerWidget::tooltipAnchor))
        .With(Reference("buttonHeld", &PlayerWidget::buttonHeld))
        .With(Member("tooltipOrientation", &PlayerWidget::tooltipOrientation))
        .With(Member("tooltipOnLongPressOnly", &PlayerWidget::tooltipOnLongPressOnly))
        .With(Reference("nameChangeButton", &PlayerWidget::nameChangeButton))
        .With(TooltipField());
    // The hold detector a badge authors (the framework leaves it to the screens that use one).
    ComponentTypes::Register<Pemble::Unity::UI::OnButtonHeld>("Pemble.Unity.UI.OnButtonHeld")
        .With(Member("OverrideDefaultHoldDuration", &Pemble::Unity::UI::OnButtonHeld::OverrideDefaultHoldDuration));
    Hexling::Unity::Settings::RegisterSettingsPanelTypes();
    PlayerAvatarArt::Install();
    ComponentTypes::Register<NewPlayerAssistant>("Zeph.NewPlayerAssistant").With(Member("loadPriority", &NewPlayerAssistant::loadPriority));
    // The save-cleared notice reads the okay popup's fields, then its own button.
    auto& cleared = ComponentTypes::Register<SaveClearedPopup>("Zeph.SaveClearedPopup");
    // The okay popup's fields fit because SaveClearedPopup derives from VuUISimpleOkay. If that
    // type is not registered yet, the loop is skipped without a message and templates can set the
    // dismiss button alone.
    if (const auto* okay = ComponentTypes::Find("Pemble.Unity.UI.VuUISimpleOkay"))
        for (const auto& field : okay->fields) cleared.With(field);
    cleared.With(Reference("dismissButton", &SaveClearedPopup::dismissButton));
    ProfilePopups::Install();
}

}  // namespace Zeph
