/*
 * Registers the fusion and team component types under the names templates use for them, and ties
 * each authored field name to the member it fills. Each statement in Register stands alone: it
 * registers one type, then chains With calls that pair a string with a member pointer. The helper
 * follows the kind of member: Reference for one object, ReferenceList for a vector of them,
 * PrototypeField for something instantiated later, SpriteField for a sprite and Member for a plain
 * value. No state is kept here, and no statement uses the result of another.
 */
#include "collection/FusionTeamTemplates.h"

#include "collection/FusionPopup.h"
#include "collection/FusionScreen.h"
#include "collection/ParagonEntries.h"
#include "collection/TeamInfoScreen.h"
#include "collection/TeamSkillInfoPopup.h"
#include "engine/resources/ComponentTypes.h"
#include "engine/resources/SpriteField.h"
#include "engine/resources/TemplateFields.h"
#include "rewards/ui/UiFields.h"

namespace Zeph::FusionTeamTemplates {

using Engine::ComponentTypes;
using Engine::Reference;
using UiFields::EntityFields;

// The compiler checks the member pointers but not the strings beside them, so a member can be
// renamed freely while its string must stay as templates spell it. The state members of
// FusionScreen, such as the three recipe pieces, selectedCardInstance and loaded, are left out
// because they are filled at run time. The order inside recipePlaceholders and recipeContainers
// matters, since the slots are taken from them by position.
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
    // The popup names its left, middle and right parts one by one instead of in lists, so no
    // position in a list has to be kept: each card content and each label is found by its own
    // field name.
    EntityFields<FusionPopup>(ComponentTypes::Register<FusionPopup>("Zeph.FusionPopup"))
        .With(Reference("leftCardContent", &FusionPopup::leftCardContent))
        .With(Reference("middleCardContent", &FusionPopup::middleCardContent))
        .With(Reference("rightCardContent", &FusionPopup::rightCardContent))
        .With(Reference("fusionButton", &FusionPopup::fusionButton))
        .With(Reference("leftCardLabel", &FusionPopup::leftCardLabel))
        .With(Reference("middleCardLabel", &FusionPopup::middleCardLabel))
        .With(Reference("rightCardLabel", &FusionPopup::rightCardLabel))
        .With(Reference("fusionInfoLabel", &FusionPopup::fusionInfoLabel));
    // This type is registered without the "Zeph." prefix, and its field "Border" starts with a
    // capital; both strings are part of what templates match, so do not tidy them to look like
    // their neighbours. RefreshExperienceBars instantiates this widget from proficiencyBarPrefab,
    // one for each bar segment.
    ComponentTypes::Register<FillableImageWidget>("FillableImageWidget")
        .With(Reference("fillImage", &FillableImageWidget::fillImage))
        .With(Reference("Border", &FillableImageWidget::Border));
    // The two frame sprites are assets rather than objects of the template, hence SpriteField;
    // SetState swaps frameImage between them. Awake connects the press handler to the button named
    // here, so the field has to be filled for the tab to react to presses.
    ComponentTypes::Register<ParagonSkinSelectEntry>("Zeph.ParagonSkinSelectEntry")
        .With(Reference("skinIconImage", &ParagonSkinSelectEntry::skinIconImage))
        .With(Reference("lockObject", &ParagonSkinSelectEntry::lockObject))
        .With(Reference("canvasGroup", &ParagonSkinSelectEntry::canvasGroup))
        .With(Reference("frameImage", &ParagonSkinSelectEntry::frameImage))
        .With(Engine::SpriteField("normalFrameSprite", &ParagonSkinSelectEntry::normalFrameSprite))
        .With(Engine::SpriteField("selectedFrameSprite", &ParagonSkinSelectEntry::selectedFrameSprite))
        .With(Reference("button", &ParagonSkinSelectEntry::button));
    // Three kinds of field meet here. The two prefabs are prototypes, instantiated on demand under
    // proficiencyBarContainer and teamSkillsContainer; expandLerpDuration is a plain number in
    // seconds; the rest point at objects of the template. The height of rootLayoutElement is read
    // as the collapsed height and that of fullyExpandedTransform as the expanded one. The bar fill
    // colours are not in this table, so it gives templates no way to set them.
    ComponentTypes::Register<ParagonTeamProficiencyEntry>("Zeph.ParagonTeamProficiencyEntry")
        .With(Reference("teamIconImage", &ParagonTeamProficiencyEntry::teamIconImage))
        .With(Reference("teamProficiencyProgressLabel", &ParagonTeamProficiencyEntry::teamProficiencyProgressLabel))
        .With(Reference("teamProficiencyBonusLabel", &ParagonTeamProficiencyEntry::teamProficiencyBonusLabel))
        .With(Reference("rootLayoutElement", &ParagonTeamProficiencyEntry::rootLayoutElement))
        .With(Reference("fullyExpandedTransform", &ParagonTeamProficiencyEntry::fullyExpandedTransform))
        .With(Engine::Member("expandLerpDuration", &ParagonTeamProficiencyEntry::expandLerpDuration))
        .With(Reference("proficiencyBarContainer", &ParagonTeamProficiencyEntry::proficiencyBarContainer))
        .With(Engine::PrototypeField("proficiencyBarPrefab", &ParagonTeamProficiencyEntry::proficiencyBarPrefab))
        .With(Reference("gradient", &ParagonTeamProficiencyEntry::gradient))
        .With(Reference("teamSkillsContainer", &ParagonTeamProficiencyEntry::teamSkillsContainer))
        .With(Engine::PrototypeField("teamSkillPrefab", &ParagonTeamProficiencyEntry::teamSkillPrefab))
        .With(Reference("teamSkillsCanvasGroup", &ParagonTeamProficiencyEntry::teamSkillsCanvasGroup))
        .With(Reference("expandButton", &ParagonTeamProficiencyEntry::expandButton));
    // Like FillableImageWidget, this row is registered under its bare name, without the prefix
    // used by TeamSkillInfoEntry and the other rows below.
    ComponentTypes::Register<TeamInfoEntry>("TeamInfoEntry")
        .With(Reference("teamIcon", &TeamInfoEntry::teamIcon))
        .With(Reference("selectedObj", &TeamInfoEntry::selectedObj))
        .With(Reference("button", &TeamInfoEntry::button));
    // A row holds its skills as a list of references already present in the template, so the
    // template sets how many a row has room for.
    ComponentTypes::Register<TeamSkillInfoEntry>("Zeph.TeamSkillInfoEntry")
        .With(UiFields::ReferenceList("skills", &TeamSkillInfoEntry::skills))
        .With(Reference("levelText", &TeamSkillInfoEntry::levelText))
        .With(Reference("bg", &TeamSkillInfoEntry::bg));
    // teamSkillInfoEntry is a prototype while content is a reference: the first is something to
    // make copies of, the second an object that already exists in the popup.
    EntityFields<TeamSkillInfoPopup>(ComponentTypes::Register<TeamSkillInfoPopup>("Zeph.TeamSkillInfoPopup"))
        .With(Engine::PrototypeField("teamSkillInfoEntry", &TeamSkillInfoPopup::teamSkillInfoEntry))
        .With(Reference("content", &TeamSkillInfoPopup::content))
        .With(Reference("teamIcon", &TeamSkillInfoPopup::teamIcon))
        .With(Reference("teamName", &TeamSkillInfoPopup::teamName))
        .With(Reference("noSkillsRoot", &TeamSkillInfoPopup::noSkillsRoot));
    // A row of plain references; nothing in it is instantiated from a prototype.
    ComponentTypes::Register<TeamRepEntry>("Zeph.TeamRepEntry")
        .With(Reference("teamIcon", &TeamRepEntry::teamIcon))
        .With(Reference("teamValue", &TeamRepEntry::teamValue))
        .With(Reference("teamSlider", &TeamRepEntry::teamSlider))
        .With(Reference("highLight", &TeamRepEntry::highLight))
        .With(Reference("barImage", &TeamRepEntry::barImage));
    ComponentTypes::Register<TeamSelectEntry>("Zeph.TeamSelectEntry").With(Reference("teamImage", &TeamSelectEntry::teamImage));
    // Several names here differ by little and are easy to swap: teamSkillEntry is a prototype,
    // whereas teamSkillContent, teamTeamSkills and teamSkillObj are references to existing
    // objects. Swapping two references of the same type would still compile, so check each string
    // against its member when editing.
    EntityFields<TeamInfoScreen>(ComponentTypes::Register<TeamInfoScreen>("Zeph.TeamInfoScreen"))
        .With(UiFields::ReferenceList("rarityItems", &TeamInfoScreen::rarityItems))
        .With(UiFields::ReferenceList("rarityAmounts", &TeamInfoScreen::rarityAmounts))
        .With(Engine::PrototypeField("teamObj", &TeamInfoScreen::teamObj))
        .With(Reference("rarityContainer", &TeamInfoScreen::rarityContainer))
        .With(Reference("amountContainer", &TeamInfoScreen::amountContainer))
        .With(Reference("content", &TeamInfoScreen::content))
        .With(Reference("teamName", &TeamInfoScreen::teamName))
        .With(UiFields::ReferenceList("categoryPanels", &TeamInfoScreen::categoryPanels))
        .With(UiFields::ReferenceList("categoryTabGroups", &TeamInfoScreen::categoryTabGroups))
        .With(UiFields::ReferenceList("categoryButtons", &TeamInfoScreen::categoryButtons))
        .With(Engine::PrototypeField("teamSkillEntry", &TeamInfoScreen::teamSkillEntry))
        .With(Reference("teamSkillContent", &TeamInfoScreen::teamSkillContent))
        .With(Reference("noTeamSkillRoot", &TeamInfoScreen::noTeamSkillRoot))
        .With(Reference("rolodex", &TeamInfoScreen::rolodex))
        .With(Reference("container", &TeamInfoScreen::container))
        .With(Reference("teamStory", &TeamInfoScreen::teamStory))
        .With(UiFields::ReferenceList("skillWidgets", &TeamInfoScreen::skillWidgets))
        .With(Reference("teamTeamSkills", &TeamInfoScreen::teamTeamSkills))
        .With(Reference("teamSkillObj", &TeamInfoScreen::teamSkillObj));
}

}  // namespace Zeph::FusionTeamTemplates
