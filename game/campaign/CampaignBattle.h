#pragma once
// CampaignBattle: the campaign's side of one campaign battle: building its setup from a
// mission (the opponent's story deck and paragon, the player's deck and paragon) and, when
// the battle has ended, its settlement (`FinishGame`, which the battle scene calls): the
// bookkeeping of a win (progress lists, their events, the map difficulty statistics), the
// rewards it earns, and the end every battle shares (BattleEnd) with the campaign's own
// statistics. Main thread only.
#include <memory>
#include <vector>

#include "campaign/BattleEnd.h"
#include "campaign/CampaignCombatInfo.h"
#include "cards/CardEnums.h"
#include "cards/ParagonData.h"
#include "combat/CombatAI.h"
#include "persistence/economy/VuReward.h"

namespace Zeph {


class CampaignBattle {
public:
    // The setup of a campaign battle for the mission, with the battle-reward bonuses running
    // now captured; the mission must belong to the campaign. The opponent plays its story deck
    // of the mission's place, with that deck's AI.
    static CampaignCombatInfo FromPVE(const MapData* map, const StoryData& story, const CampaignData& campaign,
                                      const MissionData& mission);
    // The same with a ready opponent deck and AI.
    static CampaignCombatInfo FromPVE(const MapData* map, const StoryData& story, const CampaignData& campaign,
                                      const MissionData& mission, std::shared_ptr<DeckInstance> opponentDeck, AIType aiType);

    // The home side's paragon of the paragon in use, at the player's level and equipped skin.
    static std::shared_ptr<ParagonInstance> PlayerParagon();
    // The mission's predefined player deck, else a copy of the deck in use (an empty deck without one).
    static std::shared_ptr<DeckInstance> PlayerDeckForMission(const MissionData& mission);
    // The first campaign of the story (in order) whose mission list holds the mission; none
    // when either is none or no campaign lists it.
    static const CampaignData* GetCampaignForMissionFromStory(const StoryData* story, const MissionData* mission);
    // The mission's place in that campaign; 0 when there is none.
    static int GetMissionIndexFromStory(const StoryData* story, const MissionData* mission);

    // What the first win of a mission earns, as the end of battle shows it: the mission's own
    // rewards and, when the win completes the campaign, the campaign's.
    struct WinRecord {
        bool wasReplay = false;                              // the mission was complete before: nothing earned
        std::vector<Hexling::Core::VuReward> missionRewards;  // as authored (the battle applies its modifiers)
        std::vector<Hexling::Core::VuReward> campaignRewards;
    };
    // The progress a won campaign battle makes: a replay advances the story's replay rotation
    // and dispatches "replayedMissionCompleted" and "missionCompletedOrReplayed"; a first win
    // completes the mission, dispatches "missionCompleted" and "missionCompletedOrReplayed",
    // counts the map's difficulty stars (while "QuestsPopup" is open) and completes the
    // campaign, story and map it finishes, each with its event.
    static WinRecord RecordMissionWin(const CampaignCombatInfo& info);

    // The setup of a battle entered from outside the campaign screens (the start-up's bypass
    // mission): no map, the campaign of the story that lists the mission, the opponent's story
    // deck picked by the mission's difficulty and place, and the given opponent paragon at the
    // mission's level. The story may be none.
    static CampaignCombatInfo FromPVE(const MissionData& mission, const StoryData* story, std::shared_ptr<const ParagonData> opponentParagon,
                                      AIType aiType);
    // Everything a finished campaign battle changes, in the end of battle's order: a win's
    // progress (RecordMissionWin) and rewards (the first win of a mission: the setup's rewards,
    // the mission's through the battle-reward bonuses captured at set-up, a campaign it
    // completes as they are; a replay earns nothing), then the shared end (BattleEnd::Settle)
    // with "WonPVE"/"LostPVE", its streak and its paragon count. A lost battle earns nothing.
    static BattleSettlement FinishGame(CampaignCombatInfo& info, const FinishedBattle& battle);
};

}  // namespace Zeph
