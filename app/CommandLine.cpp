/*
 * Turns the program's arguments into a CommandLine in one pass from left to right, then checks the
 * options that exclude each other. Parse stops at the first problem, returning nothing and leaving
 * a message in error. Options that take a value share one helper, which moves the loop's index
 * past that value. Nothing is opened or started here: paths and addresses are stored for others to
 * use.
 */
#include "app/CommandLine.h"
#include "app/tools/BuildTools.h"

#include <charconv>

namespace Zeph {

// The text is one string literal with static lifetime, so callers must not free it. It is written
// by hand apart from Parse, so a changed option has to be changed in both, and the status 3 it
// mentions must keep matching kNoDisplayStatus.
const char* CommandLine::Usage() {
    return "usage: zephyra [--headless | --window] [--frames N] [--screenshot FILE.png] [--data-dir DIR] [--log-file FILE]\n"
           "               [--resources-dir DIR] [--backend URL | --offline] [--content-url URL] [--safe-area TOP,BOTTOM]\n"
           "               [--debug-option LABEL[=CHOICE]]...\n"
           "  --headless            no window; frames run as fast as possible\n"
           "  --window              play in a window shaped like a phone, scaled to the desktop\n"
           "                        (the default when there is a display; without one and without\n"
           "                        --headless the game says so and exits with status 3)\n"
           "  --screenshot FILE     draw the frames off-screen (or in the window) and write the last one as PNG\n"
           "  --frames N            run N frames, then exit 0\n"
           "  --data-dir DIR        the persistent-data folder (default: a per-user folder)\n"
           "  --log-file FILE       also write the log to FILE\n"
           "  --resources-dir DIR   the game data folder (default: found beside the program)\n"
           "  --content-url URL     the content bucket to download newer content from (default: the backend's bucket \"content\", none headless)\n"
           "  --backend URL         use the backend at URL (default: a local one inside the game)\n"
           "  --offline             run without a backend\n"
           "  --safe-area TOP,BOTTOM  pixels of the screen's top and bottom edges covered by a notch or indicator\n"
           "  --debug-option LABEL[=CHOICE]  press a debug-panel option once the main menu is up (not in production builds)\n";
}

// The argument list must not include the program's name, since any argument that is not a known
// option is an error. When a single-value option is repeated, the last one wins. On success error
// is left untouched, so callers should test the returned optional and not the message.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument and advances i, so the loop does not read it again as an option:
        // with "--frames 10" at indexes 0 and 1, i becomes 1 here and the loop goes on at 2.
        // Whatever follows counts as the value, even if it begins with dashes.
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
            // All three tests are needed: ec catches text without a number and overflow, the end
            // check catches "12x", where parsing stops at the x, and the last one catches "-5".
            // Zero is accepted.
            if (ec != std::errc() || end != v->data() + v->size() || frames < 0) {
                error = "--frames needs a whole number of frames, not \"" + *v + "\"";
                return std::nullopt;
            }
            options.frames = frames;
        } else if (arg == "--safe-area") {
            const auto* v = value("--safe-area");
            if (v == nullptr) return std::nullopt;
            const auto comma = v->find(',');
            Insets insets;
            const char* const last = v->data() + v->size();
            // Accepts a piece only if the number fills it completely and lies between 0 and
            // 100000.
            const auto parse = [](const char* from, const char* to, int& out) {
                const auto [end, ec] = std::from_chars(from, to, out);
                return ec == std::errc() && end == to && out >= 0 && out <= 100000;
            };
            // The missing comma is tested first because the pointers below are computed from its
            // position. "40,20" gives top 40 and bottom 20; "40,20,5" fails because the second
            // piece, "20,5", is not a whole number.
            if (comma == std::string::npos || !parse(v->data(), v->data() + comma, insets.top) ||
                !parse(v->data() + comma + 1, last, insets.bottom)) {
                error = "--safe-area needs two whole numbers of pixels, TOP,BOTTOM, not \"" + *v + "\"";
                return std::nullopt;
            }
            options.safeArea = insets;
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
        } else if (arg == "--content-url") {
            const auto* v = value("--content-url");
            if (v == nullptr) return std::nullopt;
            // With a start position of 0, rfind tests only the beginning of the string, so this is
            // a case-sensitive prefix check.
            if (v->rfind("http://", 0) != 0 && v->rfind("https://", 0) != 0) {
                error = "--content-url needs an http:// or https:// address, not \"" + *v + "\"";
                return std::nullopt;
            }
            options.contentUrl = *v;
        } else if (arg == "--backend") {
            const auto* v = value("--backend");
            if (v == nullptr) return std::nullopt;
            if (!v->starts_with("http://") && !v->starts_with("https://")) {
                error = "--backend needs an http:// or https:// address";
                return std::nullopt;
            }
            // Trailing slashes are removed one by one, so an address ending in two of them loses
            // both.
            options.backendUrl = *v;
            while (options.backendUrl.ends_with('/')) options.backendUrl.pop_back();
        } else if (arg == "--debug-option") {
            const auto* v = value("--debug-option");
            if (v == nullptr) return std::nullopt;
            // An empty value or one starting with "=" has no label to press.
            if (v->empty() || v->front() == '=') {
                error = "--debug-option needs a label, LABEL or LABEL=CHOICE";
                return std::nullopt;
            }
            if (BuildTools::productionBuild()) {
                error = "--debug-option is not available in a production build (the debug options are not part of it)";
                return std::nullopt;
            }
            // This option may be repeated; entries keep their order and are stored whole, with any
            // "=CHOICE" still attached.
            options.debugOptions.push_back(*v);
        } else if (arg == "--offline") {
            options.offline = true;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad option later in the list still makes Parse
            // fail.
            options.help = true;
        } else {
            error = "unknown option \"" + arg + "\"";
            return std::nullopt;
        }
    }
    // The exclusions are checked after the loop so that the order of the arguments does not
    // matter.
    if (options.window && options.headless) {
        error = "--window and --headless exclude each other";
        return std::nullopt;
    }
    if (options.offline && !options.backendUrl.empty()) {
        error = "--offline and --backend exclude each other";
        return std::nullopt;
    }
    return options;
}

} // namespace Zeph
