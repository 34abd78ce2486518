/*
 * Binds the names used in authored collection templates to C++ classes and their members, so that
 * a component can be found by its type string and filled by field key. Register runs straight
 * through: a statement registers one class under a string, then chains the authored fields onto
 * the returned description. Screens and popups pass through EntityFields first, two carousel
 * entries share EntryFields, and two paragon popups share a local lambda. The FieldValue
 * specialisation supplies the JSON form of the float lists those carousel entries carry. The
 * compiler checks the member pointers but not the strings, so a misspelt key still builds.
 */
#include "collection/CollectionTemplates.h"

#include "collection/CardCarousel.h"
#include "collection/CardDetailsPopup.h"
#include "collection/CatabasePopup.h"
#include "collection/DeckBuilderScreen.h"
#include "collection/DeckOptionsScreen.h"
#include "collection/DeckSelectionPopup.h"
#include "collection/DisenchantScreen.h"
#include "collection/EditDeckNamePopup.h"
#include "collection/FilterPopup.h"
#include "collection/FusionTeamTemplates.h"
#include "collection/ParagonBookPopups.h"
#include "collection/ParagonInfoScreen.h"
#include "collection/ParagonPopups.h"
#include "collection/RarityTutorialPopup.h"
#include "collection/SkillInfoScreens.h"
#include "engine/resources/ComponentTypes.h"
#include "engine/resources/TemplateFields.h"
#include "rewards/ui/UiFields.h"
#include "ui/manager/VuUIEntityFields.h"

// Lists of widths, as the carousel entries author them.
template <>
struct Engine::FieldValue<std::vector<float>> {
    // Succeeds only for an array of at most 64 items that each read as a float. For example, [1.5,
    // 2.5] replaces v with those two values in the same order, and [] succeeds with an empty list,
    // while a bare 1.5 is refused.
    static bool Read(const nlohmann::json& j, std::vector<float>& v) {
        // Both tests come before the clear, so a value of the wrong kind or an array of 65 items
        // leaves v exactly as it was.
        if (!j.is_array() || j.size() > 64) return false;
        // The list read replaces what v held instead of extending it. Without this, a member that
        // starts as {1.0} and reads [2.5] would end as {1.0, 2.5}.
        v.clear();
        for (const auto& item : j) {
            float f = 0.0f;
            // One unreadable item fails the whole list. The items before it are already in v by
            // then, so v is the authored list only when the result is true.
            if (!FieldValue<float>::Read(item, f)) return false;
            v.push_back(f);
        }
        return true;
    }
    // Relies on the JSON library's implicit conversion from a vector to an array, which keeps the
    // order. An empty vector becomes an empty array, which Read accepts again.
    static nlohmann::json Write(const std::vector<float>& v) { return v; }
};

namespace Zeph {

namespace {

using Engine::ComponentType;
using Engine::ComponentTypes;
using Engine::Member;
using Engine::Reference;

using Pemble::Unity::UI::EntityFields;

// Adds the fields shared by the carousel entry types. It is a template rather than a function on
// one class because the member pointers are formed from T, so T must have accessible members with
// these four names. The description comes back by reference, which lets a caller chain the fields
// that only its own type has.
template <class T>
ComponentType& EntryFields(ComponentType& type) {
    // The elementWidths list goes through the float list specialisation above. That specialisation
    // has to stay ahead of this use, since C++ requires an explicit specialisation to be declared
    // before anything would instantiate the general template for the same type.
    return type.With(Reference("primaryCardContainer", &T::primaryCardContainer))
        .With(UiFields::ReferenceList("secondaryCardContainers", &T::secondaryCardContainers))
        .With(Reference("layoutElement", &T::layoutElement))
        .With(Member("elementWidths", &T::elementWidths));
}

}  // namespace

// To add a field, chain one more With whose key is the spelling templates use and whose pointer
// names the member. Renaming a C++ member needs only the pointer changed here; changing the string
// also changes what templates must say. Members that are run-time state are left out, so that no
// template can name them.
void CollectionTemplates::Register() {
    // EntityFields takes the freshly registered description and returns one that can be chained
    // further, so the fields of the screen itself follow it. The class is given twice, to
    // EntityFields and to Register, and both must agree.
    EntityFields<DeckOptionsScreen>(ComponentTypes::Register<DeckOptionsScreen>("Zeph.DeckOptionsScreen"))
        .With(Reference("deckBuilderButton", &DeckOptionsScreen::deckBuilderButton))
        .With(Reference("deckSlotsButton", &DeckOptionsScreen::deckSlotsButton))
        .With(Reference("upgradeButton", &DeckOptionsScreen::upgradeButton))
        .With(Reference("retireButton", &DeckOptionsScreen::retireButton))
        .With(Reference("paragonButton", &DeckOptionsScreen::paragonButton))
        .With(Reference("skillInfoButton", &DeckOptionsScreen::skillInfoButton))
        .With(Reference("teamInfoButton", &DeckOptionsScreen::teamInfoButton));
    // Registered without the "Zeph." prefix that most types here carry. The string is the lookup
    // name, not a C++ qualified name, so adding a prefix for consistency would leave templates
    // that use the short name without a match.
    EntryFields<CardCarouselEntry>(ComponentTypes::Register<CardCarouselEntry>("CardCarouselEntry"));
    // Takes the four shared entry fields and adds one of its own. The key is "draggableContent"
    // although the member is m_draggableContent: key and member name are independent, and the key
    // is the one templates spell.
    EntryFields<DraggableCarouselEntry>(ComponentTypes::Register<DraggableCarouselEntry>("DraggableCarouselEntry"))
        .With(Reference("draggableContent", &DraggableCarouselEntry::m_draggableContent));
    // Here the key does keep the "m_" of its member, unlike the draggable entry's key above. The
    // entry prefab is bound with PrototypeField because it is a template to make entries from,
    // whereas Reference binds an object such as the card container; the remaining four are plain
    // values bound with Member.
    ComponentTypes::Register<CardCarousel>("Zeph.CardCarousel")
        .With(Reference("cardContainer", &CardCarousel::cardContainer))
        .With(Reference("m_staticLayoutGroup", &CardCarousel::m_staticLayoutGroup))
        .With(Engine::PrototypeField("carouselEntryPrefab", &CardCarousel::carouselEntryPrefab))
        .With(Member("sortCards", &CardCarousel::sortCards))
        .With(Member("stackFusableCards", &CardCarousel::stackFusableCards))
        .With(Member("draggableCards", &CardCarousel::draggableCards))
        .With(Member("cardMode", &CardCarousel::cardMode));
    // An entry rather than a screen, so it is registered without EntityFields. Its lookup name is
    // also one of the unprefixed ones.
    ComponentTypes::Register<DeckBuilderTeamRepEntry>("DeckBuilderTeamRepEntry")
        .With(Reference("teamIcon", &DeckBuilderTeamRepEntry::teamIcon))
        .With(Reference("amountText", &DeckBuilderTeamRepEntry::amountText))
        .With(Reference("anim", &DeckBuilderTeamRepEntry::anim));
    // The fields with ReferenceList are the three that hold several objects: the static layout
    // groups, the fusable card indicators and the team entries. Swapping one for Reference would
    // not fit the member's type. Labels, buttons and carousels are single references, and each is
    // bound separately even where two look alike, such as deckCarousel and inventoryCarousel.
    EntityFields<DeckBuilderScreen>(ComponentTypes::Register<DeckBuilderScreen>("Zeph.DeckBuilderScreen"))
        .With(Reference("closeButton", &DeckBuilderScreen::closeButton))
        .With(Reference("deckSlotsButton", &DeckBuilderScreen::deckSlotsButton))
        .With(Reference("paragonButton", &DeckBuilderScreen::paragonButton))
        .With(Reference("fusionButton", &DeckBuilderScreen::fusionButton))
        .With(Reference("retireButton", &DeckBuilderScreen::retireButton))
        .With(Reference("filterButton", &DeckBuilderScreen::filterButton))
        .With(Reference("shortenNameplate", &DeckBuilderScreen::shortenNameplate))
        .With(Reference("normalNameplate", &DeckBuilderScreen::normalNameplate))
        .With(Reference("cardSelectionContent", &DeckBuilderScreen::cardSelectionContent))
        .With(Reference("deckContent", &DeckBuilderScreen::deckContent))
        .With(Reference("amountOfCardsInDeck", &DeckBuilderScreen::amountOfCardsInDeck))
        .With(Reference("amountOfCardsInInventory", &DeckBuilderScreen::amountOfCardsInInventory))
        .With(Reference("deckPowerLabel", &DeckBuilderScreen::deckPowerLabel))
        .With(Reference("deckPowerObj", &DeckBuilderScreen::deckPowerObj))
        .With(Reference("paragonWidget", &DeckBuilderScreen::paragonWidget))
        .With(Reference("deckCarousel", &DeckBuilderScreen::deckCarousel))
        .With(Reference("inventoryCarousel", &DeckBuilderScreen::inventoryCarousel))
        .With(UiFields::ReferenceList("staticLayoutGroups", &DeckBuilderScreen::staticLayoutGroups))
        .With(Reference("deckSwitcher", &DeckBuilderScreen::deckSwitcher))
        .With(UiFields::ReferenceList("fusableCardIndicators", &DeckBuilderScreen::fusableCardIndicators))
        .With(Reference("availableFusionsLabel", &DeckBuilderScreen::availableFusionsLabel))
        .With(UiFields::ReferenceList("teamRepEntries", &DeckBuilderScreen::teamRepEntries));
    // Despite its name, deckSelectionObj is a prototype, not an object in the popup, so the suffix
    // "Obj" says nothing about which binder a field needs. Look at the member's type in the class
    // before choosing one.
    EntityFields<DeckSelectionPopup>(ComponentTypes::Register<DeckSelectionPopup>("Zeph.DeckSelectionPopup"))
        .With(Reference("deckContent", &DeckSelectionPopup::deckContent))
        .With(Engine::PrototypeField("deckSelectionObj", &DeckSelectionPopup::deckSelectionObj))
        .With(Reference("defendDeckToggle", &DeckSelectionPopup::defendDeckToggle));
    // In contrast to the popup's deckSelectionObj, the "Obj" fields of this entry are all plain
    // references. Several come in pairs with a button or a label under a similar key, for example
    // purchaseObj, purchaseLabel and purchaseButton, so a mixed-up key can still compile when the
    // member types match.
    ComponentTypes::Register<DeckSelectionEntry>("Zeph.DeckSelectionEntry")
        .With(Reference("selectedObj", &DeckSelectionEntry::selectedObj))
        .With(Reference("equipObj", &DeckSelectionEntry::equipObj))
        .With(Reference("equippedObj", &DeckSelectionEntry::equippedObj))
        .With(Reference("createObj", &DeckSelectionEntry::createObj))
        .With(Reference("editObj", &DeckSelectionEntry::editObj))
        .With(Reference("lockObj", &DeckSelectionEntry::lockObj))
        .With(Reference("deckPowerObj", &DeckSelectionEntry::deckPowerObj))
        .With(Reference("purchaseObj", &DeckSelectionEntry::purchaseObj))
        .With(Reference("cardObj", &DeckSelectionEntry::cardObj))
        .With(Reference("purchaseLabel", &DeckSelectionEntry::purchaseLabel))
        .With(Reference("deckID", &DeckSelectionEntry::deckID))
        .With(Reference("deckPowerLabel", &DeckSelectionEntry::deckPowerLabel))
        .With(Reference("availableDeckLabel", &DeckSelectionEntry::availableDeckLabel))
        .With(Reference("amountOfCardsInDeck", &DeckSelectionEntry::amountOfCardsInDeck))
        .With(Reference("cost", &DeckSelectionEntry::cost))
        .With(Reference("defendToggle", &DeckSelectionEntry::defendToggle))
        .With(Reference("equipButton", &DeckSelectionEntry::equipButton))
        .With(Reference("createButton", &DeckSelectionEntry::createButton))
        .With(Reference("editButton", &DeckSelectionEntry::editButton))
        .With(Reference("purchaseButton", &DeckSelectionEntry::purchaseButton));
    ComponentTypes::Register<DeckUI>("Zeph.DeckUI")
        .With(Reference("deckName", &DeckUI::deckName))
        .With(Reference("cardBack", &DeckUI::cardBack));
    // Two labels have nearly mirrored keys, upgradeAndFusionLabel and cardFusionAndUpgradeLabel,
    // and are separate fields. The skill widgets are a list, while the emblem widget is a single
    // reference. The popup's lookup name has no "Zeph." prefix.
    EntityFields<CardDetailsPopup>(ComponentTypes::Register<CardDetailsPopup>("CardDetailsPopup"))
        .With(Reference("cardNameLabel", &CardDetailsPopup::cardNameLabel))
        .With(Reference("rarityLabel", &CardDetailsPopup::rarityLabel))
        .With(Reference("teamLabel", &CardDetailsPopup::teamLabel))
        .With(Reference("attackLabel", &CardDetailsPopup::attackLabel))
        .With(Reference("healthLabel", &CardDetailsPopup::healthLabel))
        .With(Reference("delayLabel", &CardDetailsPopup::delayLabel))
        .With(Reference("upgradeAndFusionLabel", &CardDetailsPopup::upgradeAndFusionLabel))
        .With(Reference("cardFusionAndUpgradeLabel", &CardDetailsPopup::cardFusionAndUpgradeLabel))
        .With(Reference("fusionAvailableLabel", &CardDetailsPopup::fusionAvailableLabel))
        .With(Reference("upgradeCostLabel", &CardDetailsPopup::upgradeCostLabel))
        .With(Reference("cardImage", &CardDetailsPopup::cardImage))
        .With(Reference("cornerIcon", &CardDetailsPopup::cornerIcon))
        .With(Reference("cardUIContainer", &CardDetailsPopup::cardUIContainer))
        .With(Reference("upgradeParticles", &CardDetailsPopup::upgradeParticles))
        .With(Reference("nextArrow", &CardDetailsPopup::nextArrow))
        .With(Reference("previousArrow", &CardDetailsPopup::previousArrow))
        .With(Reference("fusionLabelObj", &CardDetailsPopup::fusionLabelObj))
        .With(Reference("tunaWallet", &CardDetailsPopup::tunaWallet))
        .With(Reference("rightUpgradeObject", &CardDetailsPopup::rightUpgradeObject))
        .With(Reference("nextCardButton", &CardDetailsPopup::nextCardButton))
        .With(Reference("previousCardButton", &CardDetailsPopup::previousCardButton))
        .With(Reference("upgradeButton", &CardDetailsPopup::upgradeButton))
        .With(Reference("fusionButton", &CardDetailsPopup::fusionButton))
        .With(Reference("teamSkillButton", &CardDetailsPopup::teamSkillButton))
        .With(Reference("fullArtButton", &CardDetailsPopup::fullArtButton))
        .With(Reference("emblemWidget", &CardDetailsPopup::emblemWidget))
        .With(UiFields::ReferenceList("skillWidgets", &CardDetailsPopup::skillWidgets));
    // Lists every public reference of the class. One registration serves both a row of the
    // catalogue and the detail panel, so a template gives each the parts it uses: a row its
    // button, the panel its detailsButton. The signals, the card and the selection flag are set at
    // run time and therefore have no key.
    ComponentTypes::Register<CatabaseCatEntry>("Zeph.CatabaseCatEntry")
        .With(Reference("nameLabel", &CatabaseCatEntry::nameLabel))
        .With(Reference("flavourTextLabel", &CatabaseCatEntry::flavourTextLabel))
        .With(Reference("unviewedNotifier", &CatabaseCatEntry::unviewedNotifier))
        .With(Reference("teamIconImage", &CatabaseCatEntry::teamIconImage))
        .With(Reference("cardImage", &CatabaseCatEntry::cardImage))
        .With(Reference("portraitImage", &CatabaseCatEntry::portraitImage))
        .With(Reference("commonRarity", &CatabaseCatEntry::commonRarity))
        .With(Reference("rareRarity", &CatabaseCatEntry::rareRarity))
        .With(Reference("epicRarity", &CatabaseCatEntry::epicRarity))
        .With(Reference("legendaryRarity", &CatabaseCatEntry::legendaryRarity))
        .With(Reference("selectedObj", &CatabaseCatEntry::selectedObj))
        .With(Reference("button", &CatabaseCatEntry::button))
        .With(Reference("detailsButton", &CatabaseCatEntry::detailsButton));
    // CatabaseEntryPool declares no members itself; the three named here are inherited from
    // PrefabPool. Such a pointer has the base class's type, not the pool's, so the binders must
    // accept pointers to members of a base. The prefab should carry a CatabaseCatEntry, since that
    // is the component type the pool is made for.
    ComponentTypes::Register<CatabaseEntryPool>("Zeph.CatabaseEntryPool")
        .With(Engine::PrototypeField("prefab", &CatabaseEntryPool::prefab))
        .With(Reference("container", &CatabaseEntryPool::container))
        .With(Member("preloadPoolCount", &CatabaseEntryPool::preloadPoolCount));
    // The class starts entriesSpawnedPerFrame at 5, and this key lets a template author another
    // value. The list catabaseEntries is not bound, because the popup fills it as entries are
    // created.
    EntityFields<CatabasePopup>(ComponentTypes::Register<CatabasePopup>("Zeph.CatabasePopup"))
        .With(Member("entriesSpawnedPerFrame", &CatabasePopup::entriesSpawnedPerFrame))
        .With(Reference("catEntryContainer", &CatabasePopup::catEntryContainer))
        .With(Reference("detailedCatabaseEntry", &CatabasePopup::detailedCatabaseEntry))
        .With(Reference("headerLabel", &CatabasePopup::headerLabel));
    // The four filter criteria are plain values stored on the toggle, bound with Member, so one
    // toggle class can stand for different filters depending on how it is authored. Only the icon
    // and the toggle control are references.
    ComponentTypes::Register<FilterToggle>("Zeph.FilterToggle")
        .With(Member("team", &FilterToggle::team))
        .With(Member("rarity", &FilterToggle::rarity))
        .With(Member("fuseLevel", &FilterToggle::fuseLevel))
        .With(Member("delay", &FilterToggle::delay))
        .With(Reference("icon", &FilterToggle::icon))
        .With(Reference("toggle", &FilterToggle::toggle));
    // Two prototypes and two content objects are bound separately, one pair for teams and one for
    // skills. The mode toggle likewise has two roots, modeOnRoot and modeOffRoot, which are
    // distinct keys.
    EntityFields<FilterPopup>(ComponentTypes::Register<FilterPopup>("Zeph.FilterPopup"))
        .With(Engine::PrototypeField("teamFilterPrefab", &FilterPopup::teamFilterPrefab))
        .With(Engine::PrototypeField("skillFilterPrefab", &FilterPopup::skillFilterPrefab))
        .With(Reference("teamContent", &FilterPopup::teamContent))
        .With(Reference("skillContent", &FilterPopup::skillContent))
        .With(Reference("modeToggle", &FilterPopup::modeToggle))
        .With(Reference("modeOnRoot", &FilterPopup::modeOnRoot))
        .With(Reference("modeOffRoot", &FilterPopup::modeOffRoot))
        .With(Reference("acceptButton", &FilterPopup::acceptButton));
    // The tabs are described by four separate lists: hexagons, bars, labels and buttons. Nothing
    // at registration compares their lengths or order, so whoever edits a template has to keep
    // them in step wherever the screen matches them by position.
    EntityFields<DisenchantScreen>(ComponentTypes::Register<DisenchantScreen>("Zeph.DisenchantScreen"))
        .With(Reference("inventoryCarousel", &DisenchantScreen::inventoryCarousel))
        .With(Reference("retireCarousel", &DisenchantScreen::retireCarousel))
        .With(Reference("retireButton", &DisenchantScreen::retireButton))
        .With(Reference("addAllButton", &DisenchantScreen::addAllButton))
        .With(Reference("clearButton", &DisenchantScreen::clearButton))
        .With(Reference("filterButton", &DisenchantScreen::filterButton))
        .With(Reference("currentUpgradeCurrencyLabel", &DisenchantScreen::currentUpgradeCurrencyLabel))
        .With(Reference("upgradeCurrencyAfterLabel", &DisenchantScreen::upgradeCurrencyAfterLabel))
        .With(Reference("upgradeCurrencyDeltaLabel", &DisenchantScreen::upgradeCurrencyDeltaLabel))
        .With(Reference("cardsSelectedForRetirementLabel", &DisenchantScreen::cardsSelectedForRetirementLabel))
        .With(Reference("filterHeaderLabel", &DisenchantScreen::filterHeaderLabel))
        .With(Reference("retireInstructionsLabel", &DisenchantScreen::retireInstructionsLabel))
        .With(UiFields::ReferenceList("tabHexagons", &DisenchantScreen::tabHexagons))
        .With(UiFields::ReferenceList("tabBars", &DisenchantScreen::tabBars))
        .With(UiFields::ReferenceList("tabLabels", &DisenchantScreen::tabLabels))
        .With(UiFields::ReferenceList("tabButtons", &DisenchantScreen::tabButtons))
        .With(Member("defaultTabFilter", &DisenchantScreen::defaultTabFilter));
    // Keys need to be unique only within a type: lockedObject appears here and again on
    // ParagonInfoScreen, each bound to its own class's member.
    ComponentTypes::Register<ParagonEntry>("Zeph.ParagonEntry")
        .With(Reference("catImage", &ParagonEntry::catImage))
        .With(Reference("bgBorder", &ParagonEntry::bgBorder))
        .With(Reference("chosenBorder", &ParagonEntry::chosenBorder))
        .With(Reference("lockedObject", &ParagonEntry::lockedObject))
        .With(Reference("button", &ParagonEntry::button))
        .With(Reference("detailsButton", &ParagonEntry::detailsButton));
    // Several keys differ by very little and are separate fields: paragonLevel and paragonLvl, or
    // baseGlow and baseGlow_base, the latter two each with their own Normal and Selected values.
    // Four fields are prototypes: the paragon entries, the active tab, the inactive tab and the
    // team proficiency. Each tab prototype has a container of its own kind.
    EntityFields<ParagonInfoScreen>(ComponentTypes::Register<ParagonInfoScreen>("Zeph.ParagonInfoScreen"))
        .With(Engine::PrototypeField("paragonEntriesPrefab", &ParagonInfoScreen::paragonEntriesPrefab))
        .With(Reference("paragonSelectContent", &ParagonInfoScreen::paragonSelectContent))
        .With(Reference("tokenSlider", &ParagonInfoScreen::tokenSlider))
        .With(Reference("tokenAmount", &ParagonInfoScreen::tokenAmount))
        .With(Reference("paragonLevel", &ParagonInfoScreen::paragonLevel))
        .With(Reference("paragonLvl", &ParagonInfoScreen::paragonLvl))
        .With(Reference("healthValueText", &ParagonInfoScreen::healthValueText))
        .With(Reference("paragonName", &ParagonInfoScreen::paragonName))
        .With(Reference("lockHex", &ParagonInfoScreen::lockHex))
        .With(Reference("lockedObject", &ParagonInfoScreen::lockedObject))
        .With(Reference("selectObject", &ParagonInfoScreen::selectObject))
        .With(Reference("paragonSelectedObject", &ParagonInfoScreen::paragonSelectedObject))
        .With(Reference("increaseArrow", &ParagonInfoScreen::increaseArrow))
        .With(Reference("decreaseArrow", &ParagonInfoScreen::decreaseArrow))
        .With(Reference("selectButton", &ParagonInfoScreen::selectButton))
        .With(Reference("nextLevelButton", &ParagonInfoScreen::nextLevelButton))
        .With(Reference("lastLevelButton", &ParagonInfoScreen::lastLevelButton))
        .With(Reference("editDeckButton", &ParagonInfoScreen::editDeckButton))
        .With(Reference("paragonImage", &ParagonInfoScreen::paragonImage))
        .With(Reference("shardImage", &ParagonInfoScreen::shardImage))
        .With(Reference("reputationButton", &ParagonInfoScreen::reputationButton))
        .With(Engine::PrototypeField("activeTabPrefab", &ParagonInfoScreen::activeTabPrefab))
        .With(Engine::PrototypeField("inactiveTabPrefab", &ParagonInfoScreen::inactiveTabPrefab))
        .With(Reference("activeTabContainer", &ParagonInfoScreen::activeTabContainer))
        .With(Reference("inactiveTabContainer", &ParagonInfoScreen::inactiveTabContainer))
        .With(Engine::PrototypeField("paragonTeamProficiencyPrefab", &ParagonInfoScreen::paragonTeamProficiencyPrefab))
        .With(Reference("paragonTeamProficiencyContainer", &ParagonInfoScreen::paragonTeamProficiencyContainer))
        .With(Reference("paragonTeamProficiencyScrollRect", &ParagonInfoScreen::paragonTeamProficiencyScrollRect))
        .With(Member("teamLerpDuration", &ParagonInfoScreen::teamLerpDuration))
        .With(Reference("baseGlow", &ParagonInfoScreen::baseGlow))
        .With(Member("baseGlowNormal", &ParagonInfoScreen::baseGlowNormal))
        .With(Member("baseGlowSelected", &ParagonInfoScreen::baseGlowSelected))
        .With(Reference("baseGlow_base", &ParagonInfoScreen::baseGlow_base))
        .With(Member("baseGlow_baseNormal", &ParagonInfoScreen::baseGlow_baseNormal))
        .With(Member("baseGlow_baseSelected", &ParagonInfoScreen::baseGlow_baseSelected));
    // Both this entry and the popup below hold a prototype: the entry has cardPrefab, the popup
    // entryPrefab. The popup's container is an ordinary reference.
    ComponentTypes::Register<RarityTutorialEntry>("Zeph.RarityTutorialEntry")
        .With(Reference("rarityLabel", &RarityTutorialEntry::rarityLabel))
        .With(Reference("canvasGroup", &RarityTutorialEntry::canvasGroup))
        .With(Engine::PrototypeField("cardPrefab", &RarityTutorialEntry::cardPrefab));
    EntityFields<RarityTutorialPopup>(ComponentTypes::Register<RarityTutorialPopup>("Zeph.RarityTutorialPopup"))
        .With(Engine::PrototypeField("entryPrefab", &RarityTutorialPopup::entryPrefab))
        .With(Reference("container", &RarityTutorialPopup::container));
    // One field list for two popup types. The explicit return type matters: with plain deduction
    // the lambda would return a copy of the description, and fields chained by a caller would land
    // on that copy instead of the registered type.
    auto paragonCard = [](ComponentType& type) -> ComponentType& {
        // The pointers belong to ParagonBattlePopup, but the parameter is a plain ComponentType,
        // so the compiler cannot tell which class it describes. Pass only the description of
        // ParagonBattlePopup or of a class derived from it.
        return EntityFields<ParagonBattlePopup>(type)
            .With(Engine::PrototypeField("proficiencyPrefab", &ParagonBattlePopup::proficiencyPrefab))
            .With(Reference("profContent", &ParagonBattlePopup::profContent))
            .With(Reference("catName", &ParagonBattlePopup::catName))
            .With(Reference("shardAmountText", &ParagonBattlePopup::shardAmountText))
            .With(Reference("healthText", &ParagonBattlePopup::healthText))
            .With(Reference("levelText", &ParagonBattlePopup::levelText))
            .With(Reference("paragonTokenSlider", &ParagonBattlePopup::paragonTokenSlider))
            .With(Reference("paragonShard", &ParagonBattlePopup::paragonShard))
            .With(Reference("paragonImage", &ParagonBattlePopup::paragonImage))
            .With(Reference("topArea", &ParagonBattlePopup::topArea))
            .With(Reference("selectedHex", &ParagonBattlePopup::selectedHex))
            .With(Reference("paragonTeamProficiencyScrollRect", &ParagonBattlePopup::paragonTeamProficiencyScrollRect))
            .With(Member("teamLerpDuration", &ParagonBattlePopup::teamLerpDuration));
    };
    paragonCard(ComponentTypes::Register<ParagonBattlePopup>("Zeph.ParagonBattlePopup"));
    // Reuses the battle popup's fields under a second lookup name, so a field added to the lambda
    // becomes available in both. A field for the book popup alone would be chained after this
    // call.
    paragonCard(ComponentTypes::Register<ParagonBookPopup>("Zeph.ParagonBookPopup"));
    EntityFields<ReputationInfoPopup>(ComponentTypes::Register<ReputationInfoPopup>("Zeph.ReputationInfoPopup"))
        .With(Reference("titleText", &ReputationInfoPopup::titleText))
        .With(Reference("stepsText", &ReputationInfoPopup::stepsText));
    // Two labels and a button are bound beside the paragon's own image and widget. The key
    // unlockOrHeroLabel is a single label, not a choice between two.
    EntityFields<ParagonLevelUpUnlockPopup>(ComponentTypes::Register<ParagonLevelUpUnlockPopup>("Zeph.ParagonLevelUpUnlockPopup"))
        .With(Reference("titleText", &ParagonLevelUpUnlockPopup::titleText))
        .With(Reference("levelText", &ParagonLevelUpUnlockPopup::levelText))
        .With(Reference("paragonName", &ParagonLevelUpUnlockPopup::paragonName))
        .With(Reference("unlockOrHeroLabel", &ParagonLevelUpUnlockPopup::unlockOrHeroLabel))
        .With(Reference("paragonImage", &ParagonLevelUpUnlockPopup::paragonImage))
        .With(Reference("sparkles", &ParagonLevelUpUnlockPopup::sparkles))
        .With(Reference("paragonWidget", &ParagonLevelUpUnlockPopup::paragonWidget))
        .With(Reference("battlePopupButton", &ParagonLevelUpUnlockPopup::battlePopupButton));
    // The screen and the popup after it use the same two keys, but each binds its own class's
    // members, so a new field has to be added to both chains. In both, skillObj is a prototype and
    // content a reference.
    EntityFields<SkillInfoScreen>(ComponentTypes::Register<SkillInfoScreen>("Zeph.SkillInfoScreen"))
        .With(Engine::PrototypeField("skillObj", &SkillInfoScreen::skillObj))
        .With(Reference("content", &SkillInfoScreen::content));
    EntityFields<SkillInfoPopup>(ComponentTypes::Register<SkillInfoPopup>("Zeph.SkillInfoPopup"))
        .With(Engine::PrototypeField("skillObj", &SkillInfoPopup::skillObj))
        .With(Reference("content", &SkillInfoPopup::content));
    EntityFields<EditDeckNamePopup>(ComponentTypes::Register<EditDeckNamePopup>("EditDeckNamePopup"))
        .With(Reference("nameInputField", &EditDeckNamePopup::nameInputField))
        .With(Reference("confirmButton", &EditDeckNamePopup::confirmButton));
    // Hands on to the fusion team registrations, so the one start-up call to Register covers them
    // as well. Dropping this line would leave those types out unless something else registered
    // them.
    FusionTeamTemplates::Register();
}

}  // namespace Zeph
