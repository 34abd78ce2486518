#pragma once
// The setup of the current or next battle as the campaign manager keeps it: the combat
// engine's battle description plus the campaign place of a campaign battle (all null for
// PvP and challenge battles). Whoever prepares a battle writes it whole; the battle reads it.
#include <memory>

#include "combat/CombatInfo.h"

namespace Zeph {

struct MapData;
struct StoryData;
struct CampaignData;
struct MissionData;

struct CampaignCombatInfo : CombatInfo {
    const MapData* map = nullptr;
    const StoryData* story = nullptr;
    const CampaignData* campaign = nullptr;
    const MissionData* mission = nullptr;
    bool isReplay = false;   // the mission was already complete when the battle was set up
};

}  // namespace Zeph
