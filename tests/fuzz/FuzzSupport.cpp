/*
 * Gives fuzz targets an engine to run in, in-memory JSON for the asset loader to read, and a way
 * to stop the process when a check breaks. Setup builds the engine and registers one
 * MemoryJsonLoader; ServeJson and AlsoServeShipped call it themselves, then edit that loader's
 * map, which later asset loads read from. ServeJson empties the map first, so a target calls it
 * before AlsoServeShipped. The engine, the loader and the cache of shipped texts live in
 * function-local statics and carry over from one input to the next.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <unistd.h>

#include "core/text/VuTextTools.h"
#include "core/assets/VuAssetLoader.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "engine/platform/Log.h"
#include "engine/frame/Runtime.h"

namespace Fuzz {

namespace {

// Serves one text for one path, reading it the way the resource loader does: a read
// that fails gives the fallback, so the caller sees what the game would see.
class MemoryJsonLoader final : public Hexling::Core::IJsonDataLoader {
public:
    std::map<std::string, std::string, std::less<>> served;  // path to JSON text

    bool CanLoadJson(std::string_view, const Hexling::Core::AssetType&, const Hexling::Core::AssetLoadOptions&) override {
        return true;
    }
    Hexling::Core::AssetObject LoadJsonData(std::string_view requested, const Hexling::Core::AssetType& type,
                                            const Hexling::Core::AssetLoadOptions& options) override {
        const auto found = served.find(requested);
        // A path not served, an empty text and a type without readJson all end in the fallback, so
        // an empty fuzz input never reaches the parser.
        if (found == served.end() || found->second.empty() || !type.readJson) {
            return Hexling::Core::VuAssetLoader::GetFallback(type, options);
        }
        try {
            return type.readJson(*Hexling::Core::VuTextTools::jsonSerializer, found->second);
        } catch (const std::exception&) {
            return Hexling::Core::VuAssetLoader::GetFallback(type, options);
        }
    }
    void LoadJsonDataAsync(std::string_view requested, const Hexling::Core::AssetType& type,
                           Hexling::Core::UntypedLoadCallback callback, const Hexling::Core::AssetLoadOptions& options) override {
        // The load finishes and the callback runs before this returns, so nothing is left pending
        // between inputs.
        auto result = LoadJsonData(requested, type, options);
        if (callback) callback(std::move(result));
    }
};

std::shared_ptr<MemoryJsonLoader>& Loader() {
    static std::shared_ptr<MemoryJsonLoader> loader;
    return loader;
}

} // namespace

std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    // An empty input never touches data, which may then be null; otherwise the view borrows the
    // bytes and must not outlive them.
    return size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
}

std::string CurrentExceptionText() {
    try {
        // Rethrows the exception in flight to sort it by type; with none in flight, this throw
        // ends the process through std::terminate.
        throw;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "(not a std::exception)";
    }
}

void Fail(std::string_view what, std::string_view detail) {
    std::fprintf(stderr, "\n== fuzz target failed: %.*s\n", static_cast<int>(what.size()), what.data());
    if (!detail.empty()) std::fprintf(stderr, "   %.*s\n", static_cast<int>(detail.size()), detail.data());
    std::fflush(stderr);
    std::abort();
}

void Setup() {
    static const bool done = [] {
        Engine::Log::SetStandardErrorEnabled(false);
        const auto folder = std::filesystem::temp_directory_path() / ("zeph-fuzz-" + std::to_string(::getpid()));
        Engine::RuntimeOptions options;
        options.clock = Engine::ClockMode::Simulated;
        options.persistentDataPath = folder / "data";
        options.temporaryCachePath = folder / "cache";
        options.preferencesFolder = folder / "prefs";
        static Engine::Runtime runtime(options);
        // atexit takes a plain function pointer, so the lambda cannot capture folder and builds
        // the same path again from the process id.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("zeph-fuzz-" + std::to_string(::getpid())), ignored);
        });
        Hexling::Core::VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();
        Loader() = std::make_shared<MemoryJsonLoader>();
        Hexling::Core::VuAssetLoader::AddLoaderIfNew(Loader());
        return true;
    }();
    (void)done;
}

void ServeJson(std::string_view path, std::string_view json) {
    Setup();
    Loader()->served.clear();
    Loader()->served.emplace(std::string(path), std::string(json));
}

void AlsoServeShipped(std::string_view path) {
    Setup();
    static std::map<std::string, std::string, std::less<>> shipped;
    auto found = shipped.find(path);
    if (found == shipped.end()) {
        const char* resources = std::getenv("ZEPH_RESOURCES_DIR");
        const std::filesystem::path file =
            std::filesystem::path(resources ? resources : ZEPH_SOURCE_DIR "/data/Resources") / (std::string(path) + ".json");
        std::ifstream in(file, std::ios::binary);
        if (!in) Fail("a shipped file is missing", file.string());
        found = shipped.emplace(std::string(path), std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())).first;
    }
    // Assigning replaces a text ServeJson gave for the same path; the shipped map keeps its own
    // copy, so the disk is read once per path.
    Loader()->served[found->first] = found->second;
}

} // namespace Fuzz
