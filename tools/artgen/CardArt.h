#pragma once
// The card kit's art: the card atlas (frames, badges, pips, hexagons, backs), the hologram
// ramp, the card skeleton, player avatars, paragon portraits and backgrounds into the
// resources folder; card art, card portraits, paragon pictures, shards and the event atlas
// as built-in asset bundles, with the main bundle manifest, into the bundles folder.

#include <filesystem>

#include "tools/artgen/ArtKit.h"

namespace ArtGen {

// False when something could not be written; bundles is none when no bundles are asked for.
bool DrawCardKit(const std::filesystem::path& data, Output& out, Output* bundles);

} // namespace ArtGen
