#pragma once
// The campaign, quest and reward screens' art: the map backgrounds, the story row's pips,
// stars and marks, the quest icons, the reward icons and the reward boxes' parts. Drawn from
// the static data (map, quest and pool ids), so running it again writes the same pixels.
#include <filesystem>
#include <functional>
#include <string>

namespace ArtGen {

// `write(relative path, bytes)` stores one file; false when any file could not be written.
bool DrawCampaignAndRewardArt(const std::filesystem::path& data,
                              const std::function<bool(const std::string& relative, const std::string& contents)>& write);

}  // namespace ArtGen
