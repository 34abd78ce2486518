#pragma once
// The versus screen's art: the league hexagon (white, tinted per league by the screen) and its
// rim, the win streak's flame, the opponent's frame and avatar ring, the leaderboard's row marks
// and the rank-up burst. Fixed shapes, so running it again writes the same pixels.
#include "tools/artgen/ArtKit.h"

namespace ArtGen {

bool DrawPvpArt(Output& out);

}  // namespace ArtGen
