#pragma once
// The start-up check of the persistent-data folder.
//
// Every save, player preference and kept-aside file lives in that folder, so a folder that
// cannot be created or written would let the game run on with every save failing. The
// check runs before any module loads: it creates the folder when it is missing, then
// writes, flushes and removes a small probe file in it.

#include <filesystem>
#include <optional>
#include <string>

namespace Zeph {

// Nothing when the folder is usable; otherwise why it is not, in a sentence.
std::optional<std::string> CheckDataFolder(const std::filesystem::path& folder);

} // namespace Zeph
