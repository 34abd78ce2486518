#pragma once
// Zeph::CampaignScreen: the campaign map ("ui_campaign_screen"). It shows one map at a time: its
// name and background, one story row per story, a promotion tile for a shop item, and buttons
// to step to the previous and next map. It opens on the map that holds the suggested story,
// queues the introduction popup of a newly reached map and the one-time upgrade reminder, and
// raises the events scripted tutorials follow ("loading_map_…", "loaded_map_…",
// "campaignScreenLoadCompleted", "mapShownNoContent").
//
// Spawned by the main scene's campaign navigation with "campaign" = true and, optionally,
// "mapID"; while it is open the main scene sends "jumpMap" instead. It is filled once by its fill
// task and refilled on navigation, on "jumpMap" after the first fill and when the new map popup
// opens. With no usable map it shows an empty map with the coming-soon text. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "campaign/ui/IBoxPromotionEntry.h"
#include "core/events/EventParamsInfo.h"
#include "core/events/IEventListener.h"
#include "engine/object/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "ui/manager/VuUIEntityInstance.h"

class ShopItemData;

namespace Zeph {

struct MapData;
struct StoryData;
class StoryEntry;

class CampaignScreen final : public Pemble::Unity::UI::VuUIEntityInstance, public Hexling::Core::IEventListener {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_campaign_screen";
    static constexpr const char* EVENT_JUMP_MAP = "jumpMap";
    static constexpr const char* EVENT_LOAD_COMPLETED = "campaignScreenLoadCompleted";
    static constexpr const char* PARAM_SECONDS_SINCE_START = "secondsSinceStart";
    static constexpr const char* EVENT_MAP_SHOWN_NO_CONTENT = "mapShownNoContent";
    static constexpr const char* EVENT_LOADING_MAP_PREFIX = "loading_map_";
    static constexpr const char* EVENT_LOADED_MAP_PREFIX = "loaded_map_";
    static constexpr const char* BACKGROUND_FOLDER = "Art/Backgrounds/";
    static constexpr const char* ARG_CAMPAIGN = "campaign";
    static constexpr const char* ARG_MAP_ID = "mapID";
    static constexpr const char* NEW_MAP_POPUP = "ui_enter_new_campaign";
    static constexpr const char* UPGRADE_REMINDER_POPUP = "ui_upgrade_reminder";
    static constexpr int NEW_MAP_POPUP_PRIORITY = 406;
    static constexpr int UPGRADE_REMINDER_PRIORITY = 402;
    static constexpr float ROW_REPORT_TIMEOUT_SECONDS = 5.0f;   // real time a fill waits for its rows' art

    // Authored with the template.
    std::string storyEntryPrefab;                     // the row template
    Engine::Ref<Engine::Transform> storyContainer;
    Engine::Ref<Engine::UI::Text> mapNameText;
    Engine::Ref<Engine::SceneObject> loadingIndicator;
    Engine::Ref<Engine::UI::Button> prevMapButton;
    Engine::Ref<Engine::UI::Button> nextMapButton;
    Engine::Ref<Engine::SceneObject> noContentPanel;
    Engine::Ref<Engine::UI::Text> noContentText;
    std::string boxPromotionPrefab;                    // the promotion tile template
    Engine::Ref<Engine::Transform> boxPromotionContainer;

    // State.
    bool isCampaign = false;
    std::string mapID;
    std::vector<const MapData*> usableMaps;
    int mapNumber = 0;
    int inclompleteMapNumber = 0;
    const MapData* mapData = nullptr;
    std::vector<Engine::Ref<StoryEntry>> storyObj;
    Engine::Ref<Engine::SceneObject> boxPromotion;
    std::shared_ptr<Engine::Sprite> background;
    float timeStarted = 0.0f;
    bool slowLoadFinished = false;

    void BeginInitialize() override;
    void LateTerminate() override;
    void OnBecomeVisible() override;
    void OnBecomeHidden() override;
    bool OnBackButtonPressed() override;       // closes only while "Frontend" is unlocked

    void ShowNextMap();                                 // the next-map button
    void ShowPrevMap();                                 // the previous-map button
    void RefreshMap();                                  // rebuilds the shown map at once
    void RefreshPromotions();                           // also on "COMPLETEDPURCHASE"
    void JumpToQuestScreen(const Hexling::Core::EventParamsInfo& epi);   // "jumpMap"
    void UpdateNavigationButtons();
    void CheckForFirstMap();
    void CheckAndShowUpgradeReminder(const MapData* currentMap);

private:
    Engine::Routine FillMap();
    Engine::Routine ActivateDeckSelector();
    StoryEntry* MakeRow(Engine::SceneObject* parent);   // a row from the template, listed in storyObj
    void ClearRows();
    void FinishMap(bool updateMapNumber);              // no-content panel, reminder, promotions, buttons
    void ShowMapTitleAndBackground(bool atOnce);

    std::vector<Engine::Subscription> m_subscriptions;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace Zeph
