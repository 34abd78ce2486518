// The game's executable: sets up the engine, loads the launch scene and runs
// frames, in real time or headless.

#include <atomic>
#include <cstdint>
#include <csignal>
#include <filesystem>
#include <iostream>

#include "app/CommandLine.h"
#include "app/Composition.h"
#include "app/DataFolderCheck.h"
#include "app/Display.h"
#include "app/LaunchScene.h"
#include "app/tools/BuildTools.h"
#include "engine/platform/Log.h"
#include "engine/render/GameWindow.h"
#include "engine/platform/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/frame/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/frame/Time.h"
#include "services/backend/EmbeddedBackend.h"
#include "services/backend/PlayFabHttp.h"
#include "services/backend/PlayFabSettings.h"

namespace {

std::atomic<bool> g_stopRequested{false};

extern "C" void OnStopSignal(int) { g_stopRequested.store(true); }

constexpr const char* kTitleId = "ZEPH";

// Points the backend library at the backend this run uses: none (--offline),
// the one given (--backend), or a local one started inside the game.
std::unique_ptr<PlayFab::IEmbeddedBackend> ConnectBackend(const Zeph::CommandLine& options) {
    PlayFab::PlayFabSettings::TitleId = kTitleId;
    if (options.offline) {
        Engine::Log::Info("[Zephyra] Offline: no backend");
        return nullptr;
    }
    if (!options.backendUrl.empty()) {
        PlayFab::PlayFabSettings::ServerUrl = options.backendUrl;
        Engine::Log::Info("[Zephyra] Backend at " + options.backendUrl);
        return nullptr;
    }
    auto embedded = PlayFab::EmbeddedBackend::Create();
    if (!embedded) {
        Engine::Log::Warning("[Zephyra] No local backend in this build; running offline");
        return nullptr;
    }
    PlayFab::EmbeddedBackendOptions backendOptions;
    backendOptions.databasePath = Engine::Application::persistentDataPath() / "backend" / "zephyra-server.db";
    backendOptions.seedFolder = Engine::Resources::folder().parent_path() / "Server";
    backendOptions.contentFolder = Engine::Resources::folder();
    backendOptions.contentVersion = Engine::Application::version();
    backendOptions.titleId = kTitleId;
    std::string error;
    if (!embedded->Start(backendOptions, &error)) {
        Engine::Log::Error("[Zephyra] The local backend did not start (" + error + "); running offline");
        return nullptr;
    }
    PlayFab::PlayFabSettings::ServerUrl = embedded->url();
    return embedded;
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = Zeph::CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "zephyra: " << error << '\n' << Zeph::CommandLine::Usage();
        return 2;
    }
    if (options->help) {
        std::cout << Zeph::CommandLine::Usage();
        return 0;
    }
    // Neither --window nor --headless: a person started the game, so it opens its window, or
    // says in one line how to run it where there is no display.
    if (!options->window && !options->headless) {
        if (!Engine::GameWindow::DisplayAvailable()) {
            std::cerr << "zephyra: there is no display to open the game's window on; to run it without one: "
                         "zephyra --headless --frames N --screenshot FILE.png\n";
            return Zeph::CommandLine::kNoDisplayStatus;
        }
        options->window = true;
    }
    if (!options->logFile.empty() && !Engine::Log::SetFile(options->logFile)) {
        std::cerr << "zephyra: cannot open the log file " << options->logFile << '\n';
        return 2;
    }
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    Engine::RuntimeOptions runtimeOptions;
    // Headless batch runs use a simulated clock at the target frame rate, so a
    // run of N frames covers N / fps seconds of game time however fast it goes.
    runtimeOptions.clock = options->headless ? Engine::ClockMode::Simulated : Engine::ClockMode::RealTime;
    runtimeOptions.persistentDataPath = options->dataDir;
    runtimeOptions.resourcesFolder = options->resourcesDir;
    int exitCode = 0;
    {
        Engine::Runtime runtime(runtimeOptions);
        if (options->safeArea) Engine::Screen::SetSafeAreaInsets(static_cast<float>(options->safeArea->top), static_cast<float>(options->safeArea->bottom));
        Engine::Log::Info("[Zephyra] Starting, version " + Engine::Application::version() + ", data in " +
                          Engine::Application::persistentDataPath().string() + ", resources in " + Engine::Resources::folder().string());
        if (std::error_code ec; !std::filesystem::is_directory(Engine::Resources::folder(), ec)) {
            Engine::Log::Warning("[Zephyra] The resources folder " + Engine::Resources::folder().string() +
                                 " does not exist; the game runs without its data");
        }
        // Saves that could never be written must not start a game: stop before any module loads.
        if (const auto problem = Zeph::CheckDataFolder(Engine::Application::persistentDataPath())) {
            const std::string message = "the data folder " + Engine::Application::persistentDataPath().string() +
                                        " cannot be used: " + *problem;
            Engine::Log::Error("[Zephyra] Stopping: " + message);  // also shown on the standard error
            exitCode = 2;
        } else {
            Zeph::Display display;
            if (std::string displayError; !display.Start(*options, displayError)) {
                Engine::Log::Error("[Zephyra] " + displayError);
                std::cerr << "zephyra: " << displayError << '\n';
                return Zeph::CommandLine::kNoDisplayStatus;
            }
            auto backend = ConnectBackend(*options);
            // Content comes from the bucket named on the command line, else from the backend's
            // bucket "content"; offline, the game runs on the content on the device. Headless
            // batch runs step frames far faster than the network answers, so they download
            // only from a bucket named on the command line.
            std::string contentUrl = options->contentUrl;
            if (contentUrl.empty() && !options->offline && !options->headless && !PlayFab::PlayFabSettings::ServerUrl.empty())
                contentUrl = PlayFab::PlayFabSettings::ServerUrl + "/storage/content";
            Zeph::ComposeServices({contentUrl, !options->headless});
            Zeph::RegisterLaunchScene();
            if (!options->debugOptions.empty()) Zeph::BuildTools::RequestPresses(options->debugOptions);
            Engine::SceneManager::LoadScene(Zeph::kLaunchSceneName);
            const auto stop = [&display] { return g_stopRequested.load() || display.closeRequested(); };
            // Headless frames run far faster than a backend answers: before each one, the calls in
            // flight are answered (bounded by their time-out), so frame N is the same point of
            // the game on the embedded backend as offline.
            const bool waitForBackend = !options->offline;
            const auto headlessStop = [&stop, waitForBackend] {
                if (waitForBackend && !PlayFab::PlayFabHttp::WaitForAnswers())
                    Engine::Log::Warning("[Zephyra] A backend call got no answer within its time-out; the frame goes on");
                return stop();
            };
            if (options->frames) {
                exitCode = options->headless ? runtime.RunHeadless(*options->frames, headlessStop)
                                             : runtime.RunRealTime([&] { return stop() || Engine::Time::frameCount() >= *options->frames; });
            } else if (options->headless) {
                exitCode = runtime.RunHeadless(INT32_MAX, headlessStop);
            } else {
                exitCode = runtime.RunRealTime(stop);
            }
            Engine::Log::Info("[Zephyra] Stopped after " + std::to_string(Engine::Time::frameCount()) + " frames");
            if (std::string shotError; !display.Finish(shotError)) {
                Engine::Log::Error("[Zephyra] Cannot write the screenshot: " + shotError);
                std::cerr << "zephyra: cannot write the screenshot: " << shotError << '\n';
                exitCode = exitCode == 0 ? 4 : exitCode;
            }
            Zeph::ReleaseServices();
            PlayFab::PlayFabHttp::Shutdown();
            if (backend) backend->Stop();
        }
    }
    Engine::Log::CloseFile();
    return exitCode;
}
