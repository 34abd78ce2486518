#pragma once
// The inbox's and the settings' art: letters, the gift and offline marks, the calendar's
// backgrounds, days, stamp and advert mark, the language flags and the settings' switches,
// stars and frames. Fixed shapes, so running it again writes the same pixels.
#include "tools/artgen/ArtKit.h"

namespace ArtGen {

bool DrawInboxAndSettingsArt(Output& out);

}  // namespace ArtGen
