// zephyra-uploader: the content upload tool of operator builds. It opens the tool's own scene
// (the endpoint list, the local and published files, the upload screen, the routing and
// region-sync popups) against a bucket service: the one given with --backend, or a local
// backend started in this process on the game's data, whose bucket then takes the operator's
// uploads. The access secret comes from "ZEPH_BUCKET_SECRET" or the file given with
// --credentials; it is never printed or logged.
//
//   zephyra-uploader [--headless --frames N --screenshot FILE.png] [--backend URL]
//                    [--credentials FILE] [--working-folder DIR] [--data-dir DIR] [--resources-dir DIR]
//                    [--press PATH]...   (headless: taps each control in turn once it is on the screen)
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/CommandLine.h"
#include "app/Display.h"
#include "devtools/operator/UploaderScene.h"
#include "devtools/operator/VuS3Context.h"
#include "engine/frame/Runtime.h"
#include "engine/frame/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/GameWindow.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Driver.h"
#include "services/backend/EmbeddedBackend.h"

namespace {

// Set from the signal handler and polled by the frame loop through the stop lambda in main, so
// Ctrl+C ends a run between frames and the screenshot and shutdown steps still happen.
std::atomic<bool> g_stopRequested{false};
// Only stores the flag, because a signal may interrupt the program anywhere and logging, locking
// or allocating here could deadlock.
extern "C" void OnStopSignal(int) { g_stopRequested.store(true); }

constexpr const char* kUsage =
    "usage: zephyra-uploader [options]\n"
    "  --window | --headless     play in a window (the default with a display) or without one\n"
    "  --frames N                stop after N frames\n"
    "  --screenshot FILE.png     write the last frame\n"
    "  --backend URL             the bucket service to upload to; default: a local backend in this process\n"
    "  --credentials FILE        the file whose first line is the access secret (else ZEPH_BUCKET_SECRET)\n"
    "  --working-folder DIR      where the local catalogues and their folders are (default: the current folder)\n"
    "  --data-dir DIR            the local backend's data folder\n"
    "  --resources-dir DIR       the game's resources folder\n"
    "  --press PATH              headless: tap the control at PATH once it is shown (repeatable, in order)\n";

// What Parse hands to main. An empty backendUrl means that main starts a local backend; presses
// keeps the command-line order, and only the headless loop reads it.
struct Options {
    Zeph::CommandLine display;
    std::string backendUrl;
    std::filesystem::path credentials;
    std::filesystem::path workingFolder;
    std::vector<std::string> presses;
};

// Returns nullopt with `error` filled on the first bad argument. A repeated flag overwrites its
// earlier value, except --press, which accumulates. --help does not end the parsing, so an unknown
// option after it is still an error.
std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Takes the argument after the current flag and moves the loop index past it. With
        // {"--frames", "10", "--headless"}, i goes from 0 to 1 here and the loop continues at 2,
        // so "10" is not read as a flag. `flag` stays bound to the element it was read from, so
        // the comparisons after this call still see the option's name.
        const auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = flag + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        if (flag == "--headless") {
            options.display.headless = true;
        } else if (flag == "--window") {
            options.display.window = true;
        } else if (flag == "--help") {
            // A flag with a value has to be named in this condition and also have its own branch
            // below; with only the first, its value would end up in resourcesDir through the final
            // else.
            options.display.help = true;
        } else if (flag == "--frames" || flag == "--screenshot" || flag == "--backend" || flag == "--credentials" || flag == "--working-folder" ||
                   flag == "--data-dir" || flag == "--resources-dir" || flag == "--press") {
            const auto v = value();
            if (!v) return std::nullopt;
            if (flag == "--frames") {
                // std::stoi throws both for text without a leading number and for a number beyond
                // int; both become the same usage error.
                try {
                    options.display.frames = std::stoi(*v);
                } catch (...) {
                    error = "--frames needs a number";
                    return std::nullopt;
                }
            } else if (flag == "--screenshot") {
                options.display.screenshot = *v;
            } else if (flag == "--backend") {
                options.backendUrl = *v;
            } else if (flag == "--credentials") {
                options.credentials = *v;
            } else if (flag == "--working-folder") {
                options.workingFolder = *v;
            } else if (flag == "--press") {
                options.presses.push_back(*v);
            } else if (flag == "--data-dir") {
                options.display.dataDir = *v;
            } else {
                options.display.resourcesDir = *v;
            }
        } else {
            error = "unknown option " + flag;
            return std::nullopt;
        }
    }
    // Checked after the loop so that the order of the two flags does not matter.
    if (options.display.window && options.display.headless) {
        error = "--window and --headless exclude each other";
        return std::nullopt;
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "zephyra-uploader: " << error << '\n' << kUsage;
        return 2;
    }
    if (options->display.help) {
        std::cout << kUsage;
        return 0;
    }
    // With neither mode named, a window is the default, but only if a display exists. This comes
    // after --help, so the usage text can be printed on a machine without one.
    if (!options->display.window && !options->display.headless) {
        if (!Engine::GameWindow::DisplayAvailable()) {
            std::cerr << "zephyra-uploader: there is no display; to run it without one: zephyra-uploader --headless --frames N --screenshot FILE.png\n";
            return Zeph::CommandLine::kNoDisplayStatus;
        }
        options->display.window = true;
    }
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    Engine::RuntimeOptions runtimeOptions;
    // Headless frames advance on a simulated clock and do not wait for real time, which is why the
    // headless loop below has to sleep for the network's sake.
    runtimeOptions.clock = options->display.headless ? Engine::ClockMode::Simulated : Engine::ClockMode::RealTime;
    runtimeOptions.persistentDataPath = options->display.dataDir;
    runtimeOptions.resourcesFolder = options->display.resourcesDir;
    runtimeOptions.platform = Engine::RuntimePlatform::LinuxPlayer;
    // Declared outside the block so that it survives the teardown. The statuses set in this
    // function are 2 for bad arguments or an unavailable local backend, kNoDisplayStatus, and 4
    // for a failed screenshot; otherwise the run's own code is returned.
    int exitCode = 0;
    {
        // Constructed first in this block and therefore destroyed last, after the server and the
        // display, on the early returns too.
        Engine::Runtime runtime(runtimeOptions);
        Engine::Screen::SetResolution(static_cast<int>(Pemble::Unity::DataUploader::kUploaderReferenceWidth),
                                      static_cast<int>(Pemble::Unity::DataUploader::kUploaderReferenceHeight));
        Zeph::Display display;
        if (std::string displayError; !display.Start(options->display, displayError)) {
            std::cerr << "zephyra-uploader: " << displayError << '\n';
            return Zeph::CommandLine::kNoDisplayStatus;
        }
        // May be empty, and that is not fatal: the tool still opens, and the log line below says
        // that the bucket cannot be listed.
        const auto credentials = Pemble::Unity::AWS::VuS3Credentials::FromEnvironmentOrFile(options->credentials);
        // Stays null when --backend names a service; the teardown tests for that.
        std::unique_ptr<PlayFab::IEmbeddedBackend> server;
        std::string serviceUrl = options->backendUrl;
        if (serviceUrl.empty()) {
            // The game's own backend, on its own data folder, with the operator's secret as its title secret.
            server = PlayFab::EmbeddedBackend::Create();
            if (!server) {
                std::cerr << "zephyra-uploader: no local backend in this build; name one with --backend\n";
                return 2;
            }
            PlayFab::EmbeddedBackendOptions serverOptions;
            serverOptions.databasePath = Engine::Application::persistentDataPath() / "backend" / "zephyra-server.db";
            // The seed data sits beside the resources folder: for /game/Resources this gives
            // /game/Server.
            serverOptions.seedFolder = Engine::Resources::folder().parent_path() / "Server";
            serverOptions.contentFolder = Engine::Resources::folder();
            serverOptions.contentVersion = Engine::Application::version();
            serverOptions.titleId = "ZEPH";
            if (credentials) serverOptions.titleSecret = credentials->accessSecret;
            std::error_code folderError;
            // The error_code overload does not throw, and a folder that already exists is no error
            // to it.
            std::filesystem::create_directories(serverOptions.databasePath.parent_path(), folderError);
            if (std::string serverError; !server->Start(serverOptions, &serverError)) {
                Engine::Log::Error("[Uploader] The local backend did not start: " + serverError);
                std::cerr << "zephyra-uploader: the local backend did not start: " << serverError << '\n';
                return 2;
            }
            // Read only once Start has succeeded; from here on the local and the remote service
            // are handled alike, through the URL.
            serviceUrl = server->url();
        }
        Engine::Log::Info("[Uploader] Bucket service at " + serviceUrl + (credentials ? "" : "; no access secret, the bucket cannot be listed"));
        Pemble::Unity::DataUploader::UploaderSceneSettings settings;
        settings.serviceUrl = serviceUrl;
        // The scene gets the path of the credentials file, not the secret that was read above.
        settings.credentialsFile = options->credentials;
        settings.workingFolder = options->workingFolder;
        // Has to come before LoadScene, which asks for the scene by name.
        Pemble::Unity::DataUploader::RegisterUploaderScene(settings);
        Engine::SceneManager::LoadScene(Pemble::Unity::DataUploader::kUploaderSceneName);
        // One stop condition for all three ways of running: a signal or a closed display.
        const auto stop = [&display] { return g_stopRequested.load() || display.closeRequested(); };
        if (options->display.headless) {
            // Simulated frames run far ahead of the bucket's answers: each frame leaves them a moment.
            std::size_t pressed = 0;
            // Without --frames the limit is INT32_MAX, so in practice the run lasts until a
            // signal: at 4 ms or more a frame, that many frames take over 99 days. The callback
            // returns true to end the run.
            exitCode = runtime.RunHeadless(options->display.frames.value_or(INT32_MAX), [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(4));
                // At most one press is made per frame, strictly in order. With presses A and B, a
                // frame in which A is not found does nothing, and B is not looked for until A has
                // been tapped, even if B is already on the screen.
                if (pressed < options->presses.size()) {
                    Engine::UI::Driver driver(runtime);
                    if (driver.Find(options->presses[pressed]) != nullptr) {
                        const auto result = driver.Tap(options->presses[pressed]);
                        if (result != Engine::UI::TapResult::Tapped)
                            Engine::Log::Warning("[Uploader] The press of " + options->presses[pressed] + " did not reach its control");
                        // Moves on even when the tap missed, so a control that is found but cannot
                        // be reached costs one warning and does not block the later presses.
                        ++pressed;
                    }
                }
                return stop();
            });
        } else if (options->display.frames) {
            // Real-time runs take no frame limit of their own, so --frames is added to the stop
            // condition here.
            exitCode = runtime.RunRealTime([&] { return stop() || Engine::Time::frameCount() >= *options->display.frames; });
        } else {
            exitCode = runtime.RunRealTime(stop);
        }
        if (std::string shotError; !display.Finish(shotError)) {
            std::cerr << "zephyra-uploader: cannot write the screenshot: " << shotError << '\n';
            // A screenshot failure is reported as 4 only if the run itself ended with 0; an
            // earlier failure code is kept.
            exitCode = exitCode == 0 ? 4 : exitCode;
        }
        // The scene is released before the server is stopped, so it goes before the backend it
        // talks to, and while the runtime still exists.
        Pemble::Unity::DataUploader::ReleaseUploaderScene();
        if (server) server->Stop();
    }
    return exitCode;
}
