#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Zeph {

// The options of the game's executable.
struct CommandLine {
    static constexpr int kNoDisplayStatus = 3;  // the exit status when a window was wanted and there is no display
    bool headless = false;                     // neither this nor window: a window when there is a display
    std::optional<int> frames;                 // run this many frames, then exit 0
    std::filesystem::path dataDir;             // the persistent-data folder; empty: the per-user default
    std::filesystem::path logFile;             // also write the log here
    std::filesystem::path resourcesDir;        // the resources folder; empty: discovered
    std::string contentUrl;                    // the content bucket ("http://127.0.0.1:8080/storage/content"); empty: built-in content only
    bool window = false;                       // play in a window (needs a display)
    std::filesystem::path screenshot;          // write the last frame here as PNG; empty: none
    std::string backendUrl;                    // talk to this backend instead of the embedded one
    bool offline = false;                      // no backend at all
    struct Insets { int top = 0, bottom = 0; };
    std::optional<Insets> safeArea;            // the screen's safe-area insets in pixels; none: the default phone's
    std::vector<std::string> debugOptions;     // debug-panel presses once the main menu is up ("label" or "label=choice")
    bool help = false;

    // Parse argv; on a bad option returns nothing and sets error.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};

} // namespace Zeph
