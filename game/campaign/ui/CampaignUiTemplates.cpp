/*
 * Tells the component registry which fields of the campaign and quest UI a template may fill, and
 * under which names. Register ties a type name to a C++ type, then chains one descriptor per
 * field: Member for plain values such as template names, Reference for links to objects or
 * components, and the UiFields helpers for lists. The quest screen's tabs are nested records, so
 * CategoriesField reads them by hand, checking the JSON first and passing the object paths to
 * DeferEntryPath. Nothing here creates a screen or keeps state of its own.
 */
#include "campaign/ui/CampaignUiTemplates.h"

#include "campaign/ui/CampaignInfoPopup.h"
#include "campaign/ui/CampaignScreen.h"
#include "campaign/ui/EnterCampaignFirstPopup.h"
#include "campaign/ui/LevelPromotionPopup.h"
#include "campaign/ui/QuestCompletedPopup.h"
#include "campaign/ui/QuestEntry.h"
#include "campaign/ui/QuestPopup.h"
#include "campaign/ui/StoryEntry.h"
#include "campaign/ui/UpgradeReminderPopup.h"
#include "engine/resources/ComponentTypes.h"
#include "engine/resources/SpriteField.h"
#include "rewards/ui/UiFields.h"
#include "ui/manager/VuUIEntityFields.h"

namespace Zeph {

namespace {

using Engine::ComponentType;
using Engine::ComponentTypes;
using Engine::Member;
using Engine::Reference;

using Pemble::Unity::UI::EntityFields;

// The quest screen's tabs: [{"name": "MainQuest", "tabHighlight": path, "activeObjects": [paths], "button": path}].
Engine::FieldDescriptor CategoriesField() {
    // RecordList is given the JSON key, the vector member and a reader for one record. The reader
    // returns false after writing a message that includes the tab's index, counted from zero, so
    // the second tab is reported as "tab 1".
    return UiFields::RecordList<QuestPopup, Category>(
        "categories", &QuestPopup::categories,
        [](const Engine::Ref<Engine::Component>& self, std::size_t i, const nlohmann::json& entry, Engine::TemplateContext& ctx, std::string& error) {
            // The record is looked up by component and index. This pointer is used during this
            // call alone; the path callbacks below receive their Category as an argument instead
            // of capturing it, so they do not depend on the vector keeping its storage.
            auto* category = UiFields::EntryOf(self, &QuestPopup::categories, i);
            // The name is the one required key. A missing key becomes a null JSON value here and
            // fails the string test just as a number would, while an empty string passes.
            if (category == nullptr || !entry.value("name", nlohmann::json()).is_string()) {
                error = "tab " + std::to_string(i) + " needs the text \"name\"";
                return false;
            }
            category->name = entry["name"].get<std::string>();
            // Shared by the highlight, the button and the active objects. It returns false for a
            // malformed value, and true once the path is handed over or there is nothing to link.
            // The assign parameter is generic because each caller passes a lambda of its own type.
            auto defer = [&ctx, self, i, &error](const nlohmann::json& value, auto assign) {
                // Null stands for both an omitted key and an explicit null, so a tab may lack a
                // highlight or button. The field is then left untouched, and code using it has to
                // cope with an empty reference.
                if (value.is_null()) return true;
                if (!value.is_string()) {
                    error = "a reference of tab " + std::to_string(i) + " is not a path";
                    return false;
                }
                // The path is passed as its own string, and assign holds neither the JSON entry
                // nor the error text, both of which belong to this call. The "tab N" label
                // identifies the record the path came from.
                UiFields::DeferEntryPath(ctx, self, &QuestPopup::categories, i, value.get<std::string>(), "tab " + std::to_string(i), "", assign);
                return true;
            };
            // The path names a scene object, but the field holds its CanvasGroup. The callback
            // answers false when the object has no such component, so a path to the wrong object
            // counts as a failure and not as an empty highlight.
            if (!defer(entry.value("tabHighlight", nlohmann::json()), [](Category& c, Engine::SceneObject& o) {
                    c.tabHighlight = o.GetComponent<Engine::UI::CanvasGroup>();
                    return c.tabHighlight.Get() != nullptr;
                }))
                return false;
            // Same pattern as the highlight: the object must carry a Button component, or the
            // callback answers false.
            if (!defer(entry.value("button", nlohmann::json()), [](Category& c, Engine::SceneObject& o) {
                    c.button = o.GetComponent<Engine::UI::Button>();
                    return c.button.Get() != nullptr;
                }))
                return false;
            // An omitted key gives an empty array, which is valid and leaves the tab with no
            // active objects. An explicit null does not count as omitted here: it is not an array
            // and fails the next check.
            const auto objects = entry.value("activeObjects", nlohmann::json::array());
            // The length is checked before the vector is sized from it, so template data cannot
            // ask for an unbounded allocation. A list that is too long gets the same message as a
            // value that is not a list.
            if (!objects.is_array() || objects.size() > UiFields::kMaxListEntries) {
                error = "the active objects of tab " + std::to_string(i) + " are not a list of paths";
                return false;
            }
            // The slots must all exist before any path is handed over, because the callbacks write
            // by index and do not append. This also drops whatever the record held before. For
            // ["A", null, "B"] it makes three slots: 0 and 2 are linked, and 1 stays empty because
            // defer skips null.
            category->activeObjects.assign(objects.size(), {});
            for (std::size_t k = 0; k < objects.size(); ++k) {
                // k is captured by value so that the callback keeps its own slot number after the
                // loop has moved on. Any scene object will do here, with no component required,
                // hence the plain true.
                if (!defer(objects[k], [k](Category& c, Engine::SceneObject& o) {
                        c.activeObjects[k] = &o;
                        return true;
                    }))
                    return false;
            }
            // True means the record is well formed. The result of DeferEntryPath is not looked at,
            // so this does not say that the paths led to objects.
            return true;
        });
}

}  // namespace

// The strings are the contract with the templates and the member pointers are the C++ side. A
// field can be renamed in C++ while its string stays, but changing a string means changing the
// templates that use it. A new authored field needs a line here before a template can set it.
void CampaignUiTemplates::Register() {
    // Covers the ten fields the header marks as authored. Run-time state such as mapID, usableMaps
    // and storyObj is left out on purpose, since the screen fills it itself. The two prefab fields
    // are strings naming templates to spawn, so they are Members and not References.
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
    // A row, registered directly without the EntityFields wrapper that the screen and the popups
    // use. The pips are lists of references to objects, while the star lists hold sprites and so
    // go through SpriteList.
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
    // The reward card and reward position are given as template names through Member, whereas the
    // container and the rolodex are References.
    EntityFields<CampaignInfoPopup>(ComponentTypes::Register<CampaignInfoPopup>("Zeph.CampaignInfoPopup"))
        .With(Reference("missionTitle", &CampaignInfoPopup::missionTitle))
        .With(Reference("rewardText", &CampaignInfoPopup::rewardText))
        .With(Reference("paragonImage", &CampaignInfoPopup::paragonImage))
        .With(Reference("paragonHealthText", &CampaignInfoPopup::paragonHealthText))
        .With(Member("rewardCardPrefab", &CampaignInfoPopup::rewardCardPrefab))
        .With(Member("rewardPositionPrefab", &CampaignInfoPopup::rewardPositionPrefab))
        .With(Reference("rewardPositionContainer", &CampaignInfoPopup::rewardPositionContainer))
        .With(Reference("rewardsRolodex", &CampaignInfoPopup::rewardsRolodex))
        .With(Reference("backgroundImage", &CampaignInfoPopup::backgroundImage))
        .With(Reference("battleButton", &CampaignInfoPopup::battleButton))
        .With(Reference("paragonButton", &CampaignInfoPopup::paragonButton))
        .With(Reference("mediaButton", &CampaignInfoPopup::mediaButton));
    EntityFields<EnterCampaignFirstPopup>(ComponentTypes::Register<EnterCampaignFirstPopup>("Zeph.EnterCampaignFirstPopup"))
        .With(Reference("backgroundImage", &EnterCampaignFirstPopup::backgroundImage))
        .With(Reference("teamIcon", &EnterCampaignFirstPopup::teamIcon))
        .With(Reference("teamTitleText", &EnterCampaignFirstPopup::teamTitleText))
        .With(Reference("teamNameText", &EnterCampaignFirstPopup::teamNameText))
        .With(Reference("cardAmountText", &EnterCampaignFirstPopup::cardAmountText))
        .With(Reference("teamStoryText", &EnterCampaignFirstPopup::teamStoryText))
        .With(Reference("skillListText", &EnterCampaignFirstPopup::skillListText))
        .With(UiFields::ReferenceList("skillWidgets", &EnterCampaignFirstPopup::skillWidgets))
        .With(UiFields::ReferenceList("cardEntries", &EnterCampaignFirstPopup::cardEntries));
    EntityFields<LevelPromotionPopup>(ComponentTypes::Register<LevelPromotionPopup>("Zeph.LevelPromotionPopup"))
        .With(Reference("headlineText", &LevelPromotionPopup::headlineText))
        .With(Reference("levelText", &LevelPromotionPopup::levelText))
        .With(Reference("iconImage", &LevelPromotionPopup::iconImage));
    EntityFields<UpgradeReminderPopup>(ComponentTypes::Register<UpgradeReminderPopup>("Zeph.UpgradeReminderPopup"))
        .With(Reference("messageText", &UpgradeReminderPopup::messageText))
        .With(Reference("upgradeButton", &UpgradeReminderPopup::upgradeButton));
    // The tabs come from CategoriesField, the one descriptor here built by a custom reader. The
    // main, daily and event quests have separate containers, but they share the single
    // questEntryPrefab.
    EntityFields<QuestPopup>(ComponentTypes::Register<QuestPopup>("Zeph.QuestPopup"))
        .With(CategoriesField())
        .With(Member("questEntryPrefab", &QuestPopup::questEntryPrefab))
        .With(Reference("questContainer", &QuestPopup::questContainer))
        .With(Reference("questScrollView", &QuestPopup::questScrollView))
        .With(Reference("mainQuestsCompletedObj", &QuestPopup::mainQuestsCompletedObj))
        .With(Reference("dailyQuestContainer", &QuestPopup::dailyQuestContainer))
        .With(Reference("dailyQuestsCompleteObj", &QuestPopup::dailyQuestsCompleteObj))
        .With(Reference("eventQuestContainer", &QuestPopup::eventQuestContainer))
        .With(Reference("eventQuestsCompleteObj", &QuestPopup::eventQuestsCompleteObj))
        .With(Reference("eventNotConnectedObj", &QuestPopup::eventNotConnectedObj))
        .With(Member("questLerpDuration", &QuestPopup::questLerpDuration));
    // Like StoryEntry, this is registered without EntityFields. The Members are plain values: two
    // template names, two colors and two switches. The rest are References.
    ComponentTypes::Register<QuestEntry>("Zeph.QuestEntry")
        .With(Reference("questImage", &QuestEntry::questImage))
        .With(Reference("titleLabel", &QuestEntry::titleLabel))
        .With(Reference("descriptionLabel", &QuestEntry::descriptionLabel))
        .With(Reference("progressLabel", &QuestEntry::progressLabel))
        .With(Reference("selectedImage", &QuestEntry::selectedImage))
        .With(Reference("selectedHeader", &QuestEntry::selectedHeader))
        .With(Reference("unselectedHeader", &QuestEntry::unselectedHeader))
        .With(Member("allowImageRepivoting", &QuestEntry::allowImageRepivoting))
        .With(Reference("entryButton", &QuestEntry::entryButton))
        .With(Reference("goButton", &QuestEntry::goButton))
        .With(Reference("hintButton", &QuestEntry::hintButton))
        .With(Reference("timeRemainingLabel", &QuestEntry::timeRemainingLabel))
        .With(Member("rewardPrefab", &QuestEntry::rewardPrefab))
        .With(Reference("rewardContainer", &QuestEntry::rewardContainer))
        .With(Member("subEntryPrefab", &QuestEntry::subEntryPrefab))
        .With(Reference("subquestContainer", &QuestEntry::subquestContainer))
        .With(Reference("subquestLayoutElement", &QuestEntry::subquestLayoutElement))
        .With(Reference("completedRoot", &QuestEntry::completedRoot))
        .With(Reference("subquestJoiner", &QuestEntry::subquestJoiner))
        .With(Reference("lockObject", &QuestEntry::lockObject))
        .With(Reference("subquestNumberLabel", &QuestEntry::subquestNumberLabel))
        .With(Reference("lightBG", &QuestEntry::lightBG))
        .With(Reference("darkBG", &QuestEntry::darkBG))
        .With(Member("unlockedColor", &QuestEntry::unlockedColor))
        .With(Member("lockedColor", &QuestEntry::lockedColor))
        .With(Reference("notificationIcon", &QuestEntry::notificationIcon))
        .With(Reference("checkMark", &QuestEntry::checkMark))
        .With(Member("allowGoToEvents", &QuestEntry::allowGoToEvents));
    // This type name has no "Zeph." prefix, unlike the other eight, and a template must spell it
    // exactly as registered. The popup refers to one quest entry directly, where QuestPopup has a
    // template name and containers.
    EntityFields<QuestCompletedPopup>(ComponentTypes::Register<QuestCompletedPopup>("QuestCompletedPopup"))
        .With(Reference("questEntry", &QuestCompletedPopup::questEntry))
        .With(Reference("openButton", &QuestCompletedPopup::openButton));
}

}  // namespace Zeph
