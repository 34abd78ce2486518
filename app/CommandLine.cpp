#include "app/CommandLine.h"

#include <charconv>

namespace Zeph {

const char* CommandLine::Usage() {
    return "usage: zephyra [--headless | --window] [--frames N] [--screenshot FILE.png] [--data-dir DIR] [--log-file FILE]\n"
           "               [--resources-dir DIR]\n"
           "  --headless            no window; frames run as fast as possible\n"
           "  --window              play in a window shaped like a phone, scaled to the desktop\n"
           "  --screenshot FILE     draw the frames off-screen (or in the window) and write the last one as PNG\n"
           "  --frames N            run N frames, then exit 0\n"
           "  --data-dir DIR        the persistent-data folder (default: a per-user folder)\n"
           "  --log-file FILE       also write the log to FILE\n"
           "  --resources-dir DIR   the game data folder (default: found beside the program)\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](const char* name) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            const auto* v = value("--frames");
            if (v == nullptr) return std::nullopt;
            int frames = 0;
            const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), frames);
            if (ec != std::errc() || end != v->data() + v->size() || frames < 0) {
                error = "--frames needs a whole number of frames, not \"" + *v + "\"";
                return std::nullopt;
            }
            options.frames = frames;
        } else if (arg == "--window") {
            options.window = true;
        } else if (arg == "--screenshot") {
            const auto* v = value("--screenshot");
            if (v == nullptr) return std::nullopt;
            options.screenshot = *v;
        } else if (arg == "--data-dir") {
            const auto* v = value("--data-dir");
            if (v == nullptr) return std::nullopt;
            options.dataDir = *v;
        } else if (arg == "--log-file") {
            const auto* v = value("--log-file");
            if (v == nullptr) return std::nullopt;
            options.logFile = *v;
        } else if (arg == "--resources-dir") {
            const auto* v = value("--resources-dir");
            if (v == nullptr) return std::nullopt;
            options.resourcesDir = *v;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else {
            error = "unknown option \"" + arg + "\"";
            return std::nullopt;
        }
    }
    if (options.window && options.headless) {
        error = "--window and --headless exclude each other";
        return std::nullopt;
    }
    return options;
}

} // namespace Zeph
