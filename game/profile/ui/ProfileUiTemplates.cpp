#include "profile/ui/ProfileUiTemplates.h"

#include <nlohmann/json.hpp>

#include "engine/resources/ComponentTypes.h"
#include "engine/resources/SpriteField.h"
#include "profile/ui/NewPlayerAssistant.h"
#include "profile/ui/PlayerWidget.h"
#include "profile/ui/ProfilePopups.h"
#include "profile/ui/SaveClearedPopup.h"
#include "profile/ui/TutorialContentLock.h"

namespace Zeph {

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
        .With(Engine::SpriteField("connectedSprite", &PlayerWidget::connectedSprite))
        .With(Engine::SpriteField("notConnectedSprite", &PlayerWidget::notConnectedSprite))
        .With(Member("overrideOrientation", &PlayerWidget::overrideOrientation))
        .With(Reference("tooltipAnchor", &PlayerWidget::tooltipAnchor))
        .With(Reference("buttonHeld", &PlayerWidget::buttonHeld));
    ComponentTypes::Register<NewPlayerAssistant>("Zeph.NewPlayerAssistant").With(Member("loadPriority", &NewPlayerAssistant::loadPriority));
    // The save-cleared notice reads the okay popup's fields, then its own button.
    auto& cleared = ComponentTypes::Register<SaveClearedPopup>("Zeph.SaveClearedPopup");
    if (const auto* okay = ComponentTypes::Find("Pemble.Unity.UI.VuUISimpleOkay"))
        for (const auto& field : okay->fields) cleared.With(field);
    cleared.With(Reference("dismissButton", &SaveClearedPopup::dismissButton));
    ProfilePopups::Install();
}

}  // namespace Zeph
