#pragma once
// The setup of the current or next battle as the campaign manager keeps it: the combat
// engine's battle description plus the campaign place of a campaign battle (all null for
// PvP and challenge battles), the PvP opponent's record of a PvP battle, and the battle
// scene's bookkeeping (when the setup was built and the battle started, whether the battle
// scene is running it). Whoever prepares a battle writes it whole; the battle reads it.
#include <memory>
#include <optional>

#include "cards/PVPOpponent.h"
#include "combat/CombatInfo.h"
#include "core/base/DateTime.h"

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
    std::optional<Server::PVPOpponent> opponent;   // the PvP opponent's record; none for a campaign battle
    bool isChallenge = false;                      // a PvP challenge rather than a ladder battle
    bool isInCombat = false;                       // the battle scene runs this setup
    Hexling::Core::DateTime combatLoadStartTime;   // local time the setup was built
    Hexling::Core::DateTime combatActualStartTime; // local time the battle scene started it
};

}  // namespace Zeph
