// zephyra-server: the local backend on its own.
//
//   zephyra-server [--db PATH] [--host HOST] [--port N] [--seed DIR] [--content DIR] [--content-version X.Y.Z]
//                  [--title ID] [--secret-file PATH] [--seed-bots N] [--simulated-store] [--faults FILE]
//   --simulated-store signs the game's store stand-in receipts; only for a local, private server.
//   --faults FILE makes chosen calls misbehave from the start (see ParseFaults for the file's
//   form); the server call "SetFaults" changes them while the server runs.
//
// On its first start the server fills its bucket "content" from the content folder (by
// default the "Resources" folder beside the seed folder: data/Server and data/Resources)
// for the given game version; later starts keep the bucket as it is.
//
// The title secret comes from the environment (ZEPH_TITLE_SECRET) or from a
// file, never from the command line, so it does not show in process lists.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "engine/platform/FileUtil.h"
#include "server/LocalBackendServer.h"
#include "server/pvp/BattleReplay.h"
#include "server/pvp/PvpBots.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}
} // namespace

int main(int argc, char** argv) {
    Zeph::Server::ServerOptions options;
    options.databasePath = "zephyra-server.db";
    options.port = 8123;
    if (const char* secret = std::getenv("ZEPH_TITLE_SECRET")) options.titleSecret = secret;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "zephyra-server: " << arg << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--db") options.databasePath = value();
        else if (arg == "--host") options.host = value();
        else if (arg == "--port") {
            try {
                options.port = std::stoi(value());
            } catch (const std::exception&) {
                std::cerr << "zephyra-server: --port needs a number\n";
                return 2;
            }
        } else if (arg == "--seed-bots") {
            try {
                Zeph::Server::Pvp::SetBotCount(std::stoi(value()));
            } catch (const std::exception&) {
                std::cerr << "zephyra-server: --seed-bots needs a number\n";
                return 2;
            }
        } else if (arg == "--seed") options.seedFolder = value();
        else if (arg == "--content") options.contentFolder = value();
        else if (arg == "--content-version") options.contentVersion = value();
        else if (arg == "--title") options.titleId = value();
        else if (arg == "--simulated-store") options.simulatedStore = Zeph::Server::SimulatedStore::Enabled;
        else if (arg == "--faults") {
            const std::string file = value();
            std::string error;
            auto text = Engine::FileUtil::ReadFile(file, 1024 * 1024, &error);
            auto faults = text ? Zeph::Server::ParseFaults(*text, &error) : std::nullopt;
            if (!faults) {
                std::cerr << "zephyra-server: the faults file " << file << " cannot be used: " << error << '\n';
                return 2;
            }
            options.faults = std::move(*faults);
            for (const auto& [call, fault] : options.faults) std::cerr << "zephyra-server: fault on " << call << '\n';
        }
        else if (arg == "--secret-file") {
            auto secret = Engine::FileUtil::ReadFile(value(), 4096);
            if (!secret) {
                std::cerr << "zephyra-server: cannot read the secret file\n";
                return 2;
            }
            options.titleSecret = Trimmed(*secret);
        } else {
            std::cerr << "usage: zephyra-server [--db PATH] [--host HOST] [--port N] [--seed DIR] [--content DIR] [--content-version X.Y.Z]\n"
                         "                      [--title ID] [--secret-file PATH] [--seed-bots N] [--simulated-store] [--faults FILE]\n";
            return arg == "--help" ? 0 : 2;
        }
    }
    if (options.contentFolder.empty() && !options.seedFolder.empty()) {
        auto seed = options.seedFolder.lexically_normal();
        if (!seed.has_filename()) seed = seed.parent_path();
        const auto beside = seed.parent_path() / "Resources";
        if (std::error_code ec; std::filesystem::is_directory(beside, ec)) options.contentFolder = beside;
    }
    // PvP results are replayed with the game's cards and tuning from the resources folder.
    if (options.contentFolder.empty() || !Zeph::Server::BattleReplay::LoadCatalogue(options.contentFolder))
        std::cerr << "zephyra-server: no card catalogue loaded; PvP results cannot be replayed and count as losses\n";
    if (options.titleSecret.empty()) std::cerr << "zephyra-server: no title secret set; server calls and uploads are refused\n";
    Zeph::Server::LocalBackendServer server(options);
    std::string error;
    if (!server.Start(&error)) {
        std::cerr << "zephyra-server: " << error << '\n';
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::cout << "zephyra-server listening on " << server.url() << std::endl;
    while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    server.Stop();
    return 0;
}
