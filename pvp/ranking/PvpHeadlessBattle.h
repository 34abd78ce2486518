#pragma once
// A PvP battle fought without presentation: the player's record against an opponent's, with
// the seed the backend handed out for the match, so the backend's replay reaches the same
// outcome. Answers whether the player won; none when a side cannot be built.
#include <optional>

#include "profile/PVPOpponent.h"

namespace Zeph {

std::optional<bool> FightHeadlessPvp(const Server::PVPOpponent& player, const Server::PVPOpponent& opponent, int seed);

}  // namespace Zeph
