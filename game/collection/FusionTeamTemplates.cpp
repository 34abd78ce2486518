#include "collection/FusionTeamTemplates.h"

#include "collection/FusionPopup.h"
#include "collection/FusionScreen.h"
#include "engine/resources/ComponentTypes.h"
#include "engine/resources/TemplateFields.h"
#include "rewards/ui/UiFields.h"

namespace Zeph::FusionTeamTemplates {

using Engine::ComponentTypes;
using Engine::Reference;
using UiFields::EntityFields;

void Register() {
    EntityFields<FusionScreen>(ComponentTypes::Register<FusionScreen>("Zeph.FusionScreen"))
        .With(UiFields::ReferenceList("recipePlaceholders", &FusionScreen::recipePlaceholders))
        .With(UiFields::ReferenceList("recipeContainers", &FusionScreen::recipeContainers))
        .With(Reference("inventoryScrollRect", &FusionScreen::inventoryScrollRect))
        .With(Reference("inventoryCarousel", &FusionScreen::inventoryCarousel))
        .With(Reference("instructionsRoot", &FusionScreen::instructionsRoot))
        .With(Reference("fusionPreviewRoot", &FusionScreen::fusionPreviewRoot))
        .With(Reference("availableFusionsLabel", &FusionScreen::availableFusionsLabel))
        .With(Reference("instructionsLabel", &FusionScreen::instructionsLabel))
        .With(UiFields::ReferenceList("availableFusionGraphics", &FusionScreen::availableFusionGraphics))
        .With(Reference("healthPreviewRoot", &FusionScreen::healthPreviewRoot))
        .With(Reference("healthPreviewLabel", &FusionScreen::healthPreviewLabel))
        .With(Reference("attackPreviewRoot", &FusionScreen::attackPreviewRoot))
        .With(Reference("attackPreviewLabel", &FusionScreen::attackPreviewLabel))
        .With(UiFields::ReferenceList("skillWidgets", &FusionScreen::skillWidgets))
        .With(Reference("fuseButton", &FusionScreen::fuseButton))
        .With(Reference("deckEditorButton", &FusionScreen::deckEditorButton));
    EntityFields<FusionPopup>(ComponentTypes::Register<FusionPopup>("Zeph.FusionPopup"))
        .With(Reference("leftCardContent", &FusionPopup::leftCardContent))
        .With(Reference("middleCardContent", &FusionPopup::middleCardContent))
        .With(Reference("rightCardContent", &FusionPopup::rightCardContent))
        .With(Reference("fusionButton", &FusionPopup::fusionButton))
        .With(Reference("leftCardLabel", &FusionPopup::leftCardLabel))
        .With(Reference("middleCardLabel", &FusionPopup::middleCardLabel))
        .With(Reference("rightCardLabel", &FusionPopup::rightCardLabel))
        .With(Reference("fusionInfoLabel", &FusionPopup::fusionInfoLabel));
}

}  // namespace Zeph::FusionTeamTemplates
