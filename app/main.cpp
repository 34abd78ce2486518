// The game's executable: sets up the engine, loads the launch scene and runs
// frames, in real time or headless.

#include <atomic>
#include <cstdint>
#include <csignal>
#include <filesystem>
#include <iostream>

#include "app/CommandLine.h"
#include "app/Composition.h"
#include "app/Display.h"
#include "app/LaunchScene.h"
#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"
#include "engine/frame/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/frame/Time.h"

namespace {

std::atomic<bool> g_stopRequested{false};

extern "C" void OnStopSignal(int) { g_stopRequested.store(true); }

} // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = Zeph::CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "zephyra: " << error << '\n' << Zeph::CommandLine::Usage();
        return 2;
    }
    if (options->help) {
        std::cout << Zeph::CommandLine::Usage();
        return 0;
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
        Engine::Log::Info("[Zephyra] Starting, version " + Engine::Application::version() + ", data in " +
                          Engine::Application::persistentDataPath().string() + ", resources in " + Engine::Resources::folder().string());
        if (std::error_code ec; !std::filesystem::is_directory(Engine::Resources::folder(), ec)) {
            Engine::Log::Warning("[Zephyra] The resources folder " + Engine::Resources::folder().string() +
                                 " does not exist; the game runs without its data");
        }
        Zeph::Display display;
        if (std::string displayError; !display.Start(*options, displayError)) {
            Engine::Log::Error("[Zephyra] " + displayError);
            std::cerr << "zephyra: " << displayError << '\n';
            return 3;
        }
        Zeph::ComposeServices();
        Zeph::RegisterLaunchScene();
        Engine::SceneManager::LoadScene(Zeph::kLaunchSceneName);
        const auto stop = [&display] { return g_stopRequested.load() || display.closeRequested(); };
        if (options->frames) {
            exitCode = options->headless ? runtime.RunHeadless(*options->frames, stop)
                                         : runtime.RunRealTime([&] { return stop() || Engine::Time::frameCount() >= *options->frames; });
        } else if (options->headless) {
            exitCode = runtime.RunHeadless(INT32_MAX, stop);
        } else {
            exitCode = runtime.RunRealTime(stop);
        }
        Engine::Log::Info("[Zephyra] Stopped after " + std::to_string(Engine::Time::frameCount()) + " frames");
        if (std::string shotError; !display.Finish(shotError)) {
            Engine::Log::Error("[Zephyra] Cannot write the screenshot: " + shotError);
            std::cerr << "zephyra: cannot write the screenshot: " << shotError << '\n';
            exitCode = exitCode == 0 ? 4 : exitCode;
        }
    }
    Engine::Log::CloseFile();
    return exitCode;
}
