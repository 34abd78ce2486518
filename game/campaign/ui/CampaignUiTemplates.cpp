#include "campaign/ui/CampaignUiTemplates.h"

#include "campaign/ui/CampaignScreen.h"
#include "campaign/ui/StoryEntry.h"
#include "engine/resources/ComponentTypes.h"
#include "engine/resources/SpriteField.h"
#include "rewards/ui/UiFields.h"

namespace Zeph {

namespace {

using Engine::ComponentType;
using Engine::ComponentTypes;
using Engine::Member;
using Engine::Reference;

template <class T>
ComponentType& EntityFields(ComponentType& type) {
    return type.With(Member("registerBackAction", &T::registerBackAction))
        .With(Member("backAction", &T::backAction))
        .With(Reference("backActionButton", &T::backActionButton));
}

}  // namespace

void CampaignUiTemplates::Register() {
    EntityFields<CampaignScreen>(ComponentTypes::Register<CampaignScreen>("Zeph.CampaignScreen"))
        .With(Member("storyEntryPrefab", &CampaignScreen::storyEntryPrefab))
        .With(Reference("storyContainer", &CampaignScreen::storyContainer))
        .With(Reference("mapNameText", &CampaignScreen::mapNameText))
        .With(Reference("loadingIndicator", &CampaignScreen::loadingIndicator))
        .With(Reference("prevMapButton", &CampaignScreen::prevMapButton))
        .With(Reference("nextMapButton", &CampaignScreen::nextMapButton))
        .With(Reference("noContentPanel", &CampaignScreen::noContentPanel))
        .With(Reference("noContentText", &CampaignScreen::noContentText))
        .With(Member("boxPromotionPrefab", &CampaignScreen::boxPromotionPrefab))
        .With(Reference("boxPromotionContainer", &CampaignScreen::boxPromotionContainer));
    ComponentTypes::Register<StoryEntry>("Zeph.StoryEntry")
        .With(Reference("backgroundArt", &StoryEntry::backgroundArt))
        .With(Reference("teamIcon", &StoryEntry::teamIcon))
        .With(Reference("titleText", &StoryEntry::titleText))
        .With(Reference("battleButton", &StoryEntry::battleButton))
        .With(Reference("battleButtonLabel", &StoryEntry::battleButtonLabel))
        .With(Reference("battleText", &StoryEntry::battleText))
        .With(Reference("battleImage", &StoryEntry::battleImage))
        .With(Reference("lockObject", &StoryEntry::lockObject))
        .With(Reference("deckPowerObject", &StoryEntry::deckPowerObject))
        .With(Reference("deckPowerText", &StoryEntry::deckPowerText))
        .With(Reference("difficultyObject", &StoryEntry::difficultyObject))
        .With(Reference("difficultyText", &StoryEntry::difficultyText))
        .With(Reference("starImage", &StoryEntry::starImage))
        .With(UiFields::ReferenceList("pipImages", &StoryEntry::pipImages))
        .With(UiFields::ReferenceList("pipShadowImages", &StoryEntry::pipShadowImages))
        .With(UiFields::SpriteList("starSprites", &StoryEntry::starSprites))
        .With(UiFields::SpriteList("starShadowSprites", &StoryEntry::starShadowSprites))
        .With(Reference("unlockedContent", &StoryEntry::unlockedContent))
        .With(Reference("lockedContent", &StoryEntry::lockedContent))
        .With(Reference("lockedText", &StoryEntry::lockedText))
        .With(Member("progressFadeRate", &StoryEntry::progressFadeRate));
}

}  // namespace Zeph
