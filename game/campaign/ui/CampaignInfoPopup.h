#pragma once
// Zeph::CampaignInfoPopup: the campaign info popup ("ui_campaign_popup"), opened by a story row
// when its story has several campaigns. It presents the story's next mission before the battle:
// the opponent paragon's art and health at the mission's level, a mission title and a reward
// line naming the difficulty colour, the first reward of the campaign in progress and the enemy,
// the map's background, and one reward panel per campaign of the story. Its buttons start the
// battle, open the paragon book on the opponent or open the media popup; a button whose screen
// this build lacks is hidden. A story with no mission left shows its completion and hides the
// battle button. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Ref.h"
#include "rewards/ui/CampaignCardReward.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

struct MapData;
struct StoryData;
struct CampaignData;
struct MissionData;
class ParagonData;

class CampaignInfoPopup final : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_campaign_popup";
    static constexpr const char* ARG_MAP_DATA = "mapData";
    static constexpr const char* ARG_INSTANCE = "instance";
    static constexpr const char* PARAGON_BOOK = "ui_paragon_book_popup";
    static constexpr const char* MEDIA_POPUP = "ui_media_popup";

    // Authored with the template.
    Engine::Ref<Engine::UI::Text> missionTitle;
    Engine::Ref<Engine::UI::Text> rewardText;
    Engine::Ref<Engine::UI::Image> paragonImage;
    Engine::Ref<Engine::UI::Text> paragonHealthText;
    std::string rewardCardPrefab;                         // a campaign reward panel
    std::string rewardPositionPrefab;                     // the holder of one panel
    Engine::Ref<Engine::Transform> rewardPositionContainer;
    Engine::Ref<Engine::SceneObject> rewardsRolodex;      // the card kit's carousel, when the template has one
    Engine::Ref<Engine::UI::Image> backgroundImage;
    Engine::Ref<Engine::UI::Button> battleButton;
    Engine::Ref<Engine::UI::Button> paragonButton;
    Engine::Ref<Engine::UI::Button> mediaButton;

    // State.
    std::shared_ptr<const MapData> mapData;
    const StoryData* storyData = nullptr;
    std::shared_ptr<const ParagonData> paragonData;
    std::vector<const CampaignData*> campaigns;
    const CampaignData* curCampaign = nullptr;
    const MissionData* curMission = nullptr;
    std::vector<Engine::Ref<CampaignCardReward>> rewardPanels;

    void BeginInitialize() override;
    void LateInitialize() override;              // a popup that cannot show what it is for closes here
    void LateTerminate() override;
    void Battle();
    void LookAtParagon();
    void GoToMediaScreen();
    Engine::Routine LoadRewardsRolodex();
    void SetBackgroundImage(const std::shared_ptr<Engine::Sprite>& sprite);

private:
    bool m_closeWhenShown = false;
    std::vector<Engine::Subscription> m_subscriptions;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace Zeph
