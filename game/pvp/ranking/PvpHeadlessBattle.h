#pragma once
// A PvP battle fought without presentation: the player's record against an opponent's, with
// the seed the backend handed out for the match, so the backend's replay reaches the same
// outcome. Answers whether the player won; none when a side cannot be built. Beside it, the
// description of the same battle for the battle scene.
#include <optional>

#include "combat/CombatInfo.h"
#include "profile/PVPOpponent.h"

namespace Zeph {

std::optional<CombatInfo> BuildPvpBattle(const Server::PVPOpponent& player, const Server::PVPOpponent& opponent);   // none: a side cannot be built
std::optional<bool> FightHeadlessPvp(const Server::PVPOpponent& player, const Server::PVPOpponent& opponent, int seed);

}  // namespace Zeph
