#pragma once
// The card kit's place in the game: its components for templates, and the adapters that
// connect it and the catalogue's art to the front end (lookup tags, the art the loading
// screens free, the high-quality offer, the player badge's avatar).

namespace Zeph {

void InstallCardKit();    // at start-up, before any template loads
void ReleaseCardKit();

}  // namespace Zeph
