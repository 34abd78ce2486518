#pragma once
// The runtime options of a benchmark that runs the composed game: a data, cache and preferences
// folder of its own under the temporary folder (a fresh install each time), and the shipped
// resources (ZEPH_RESOURCES_DIR, else the source tree's); and the game's end: what it holds of the
// process let go, the runtime gone and the folders removed.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/Composition.h"
#include "core/events/VuEvents.h"
#include "core/loader/HexlingLoader.h"
#include "core/loader/VuSingletonUtility.h"
#include "engine/frame/Runtime.h"

namespace BenchSupport {

inline Engine::RuntimeOptions ScratchRuntimeOptions(const std::string& name, std::filesystem::path& root) {
    static int counter = 0;
    root = std::filesystem::temp_directory_path() / ("zeph-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    Engine::RuntimeOptions options;
    options.persistentDataPath = root / "data";
    options.temporaryCachePath = root / "cache";
    options.preferencesFolder = root / "config";
    const char* resources = std::getenv("ZEPH_RESOURCES_DIR");
    options.resourcesFolder = resources ? std::filesystem::path(resources) : std::filesystem::path(ZEPH_SOURCE_DIR) / "data" / "Resources";
    return options;
}

inline void ReleaseComposedGame(std::unique_ptr<Engine::Runtime>& runtime, const std::filesystem::path& root) {
    Zeph::ReleaseServices();
    Hexling::Core::VuEvents::Shutdown();
    Hexling::Core::VuSingletonUtility::Purge();
    Hexling::Unity::HexlingLoader::hooks() = {};
    runtime.reset();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

}  // namespace BenchSupport
