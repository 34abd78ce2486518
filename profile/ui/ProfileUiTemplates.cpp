/*
 * Registers the profile UI components under their type names, binding each template field name to
 * a member, and then installs the profile popups. Most fields use the engine's ready-made
 * descriptors, while the two connection pictures need one built here that turns a resources path
 * into a sprite. The save-cleared popup borrows its first fields from a type registered elsewhere,
 * so the order of registration matters.
 */
#include "profile/ui/ProfileUiTemplates.h"

#include <nlohmann/json.hpp>

#include "engine/render/Sprite.h"
#include "engine/resources/ComponentTypes.h"
#include "engine/resources/Resources.h"
#include "profile/ui/NewPlayerAssistant.h"
#include "profile/ui/PlayerWidget.h"
#include "profile/ui/ProfilePopups.h"
#include "profile/ui/SaveClearedPopup.h"
#include "profile/ui/TutorialContentLock.h"

namespace Zeph {

namespace {

// A picture by resources path ("name@Sheet" for a sheet's sprite).
Engine::FieldDescriptor SpriteField(std::string name, std::shared_ptr<Engine::Sprite> PlayerWidget::*member) {
    // The reader captures the member pointer and the name by value, because the descriptor is used
    // after this function has returned.
    Engine::FieldDescriptor f;
    f.name = name;
    f.read = [member, name](Engine::Component& c, const nlohmann::json& j, Engine::TemplateContext&, std::string& error) {
        // A null counts as success and leaves the widget's present sprite alone; any other value
        // that is not a string fails with an error naming the field.
        if (j.is_null()) return true;
        if (!j.is_string()) {
            error = "the sprite \"" + name + "\" is not a path";
            return false;
        }
        // The cast is unchecked, so this descriptor may only be registered on PlayerWidget or a
        // type derived from it.
        static_cast<PlayerWidget&>(c).*member = Engine::Resources::Load<Engine::Sprite>(j.get<std::string>());
        return true;
    };
    // The path is not kept after loading, so null is written. Reading that null back changes
    // nothing.
    f.write = [](const Engine::Component&, const Engine::TemplateContext&) -> nlohmann::json { return nullptr; };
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
    ComponentTypes::Register<PlayerWidget>("Zeph.PlayerWidget")
        .With(Reference("playerNameLabel", &PlayerWidget::playerNameLabel))
        .With(Reference("levelLabel", &PlayerWidget::levelLabel))
        .With(Reference("powerLevelLabel", &PlayerWidget::powerLevelLabel))
        .With(Reference("powerLevelObj", &PlayerWidget::powerLevelObj))
        .With(Reference("expFillImage", &PlayerWidget::expFillImage))
        .With(Reference("avatarImage", &PlayerWidget::avatarImage))
        .With(Reference("connectionStatusImage", &PlayerWidget::connectionStatusImage))
        .With(SpriteField("connectedSprite", &PlayerWidget::connectedSprite))
        .With(SpriteField("notConnectedSprite", &PlayerWidget::notConnectedSprite))
        .With(Member("overrideOrientation", &PlayerWidget::overrideOrientation))
        .With(Reference("tooltipAnchor", &PlayerWidget::tooltipAnchor))
        .With(Reference("buttonHeld", &PlayerWidget::buttonHeld));
    ComponentTypes::Register<NewPlayerAssistant>("Zeph.NewPlayerAssistant").With(Member("loadPriority", &NewPlayerAssistant::loadPriority));
    // The save-cleared notice reads the okay popup's fields, then its own button.
    auto& cleared = ComponentTypes::Register<SaveClearedPopup>("Zeph.SaveClearedPopup");
    // The okay popup must already be registered: if it is not found, the save-cleared popup gets
    // only its dismissButton. Fields given to the okay type after this point are not carried over.
    if (const auto* okay = ComponentTypes::Find("Pemble.Unity.UI.VuUISimpleOkay"))
        for (const auto& field : okay->fields) cleared.With(field);
    cleared.With(Reference("dismissButton", &SaveClearedPopup::dismissButton));
    ProfilePopups::Install();
}

}  // namespace Zeph
