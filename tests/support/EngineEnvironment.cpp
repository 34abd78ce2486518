/*
 * Gives a test its own temporary folder, captured logs, simulated wall clock and runtime, and
 * takes them down again. Folder, logs and clock are set up before the runtime and let go after it.
 * A restart replaces the runtime alone, so what was saved in the folder is there for the next one.
 */
#include "tests/support/EngineEnvironment.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/resources/Resources.h"
#include "engine/frame/WallClock.h"

namespace TestSupport {

namespace {

// mkdtemp writes the unique name over the X's in place, so it needs a writable string.
std::filesystem::path MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zeph-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

} // namespace

EngineEnvironment::EngineEnvironment(Configure configure)
    : m_configure(std::move(configure)), m_root(MakeTempFolder()), m_logs(std::make_unique<Engine::LogCapture>()) {
    Engine::WallClock::SetUtcNow(kDefaultUtcNow);
    Engine::WallClock::SetLocalOffset(0);
    StartRuntime();
}

EngineEnvironment::~EngineEnvironment() {
    m_runtime.reset();
    Engine::WallClock::UseRealClock();
    m_logs.reset();
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
}

void EngineEnvironment::StartRuntime() {
    Engine::RuntimeOptions options;
    options.clock = Engine::ClockMode::Simulated;
    options.simulatedFrameTime = 1.0f / 60.0f;
    options.persistentDataPath = persistentDataPath();
    options.temporaryCachePath = temporaryCachePath();
    options.preferencesFolder = preferencesFolder();
    if (const char* resources = std::getenv("ZEPH_RESOURCES_DIR"); resources != nullptr) options.resourcesFolder = resources;
    // Runs last, so it can override any option set above.
    if (m_configure) m_configure(options, *this);
    m_runtime = std::make_unique<Engine::Runtime>(options);
}

void EngineEnvironment::RestartRuntime() {
    // Assigning the new runtime directly would build it before the old one was destroyed.
    m_runtime.reset();
    StartRuntime();
}

std::filesystem::path EngineEnvironment::UseTemporaryResources() {
    const auto folder = m_root / "Resources";
    std::filesystem::create_directories(folder);
    Engine::Resources::SetFolder(folder);
    return folder;
}

void EngineEnvironment::WriteResource(const std::string& relativePath, const std::string& contents) {
    const auto folder = m_root / "Resources";
    // The first write moves the resources folder to this test's own; later ones leave it there.
    if (Engine::Resources::folder() != folder) UseTemporaryResources();
    const auto path = folder / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
    // A file written after a load must not be hidden by the cache.
    Engine::Resources::UnloadUnusedAssets();
}

bool EngineEnvironment::RunUntilDone(const Engine::RoutineHandle& routine, int maxFrames) {
    return m_runtime->RunUntil([&] { return !routine.isRunning(); }, maxFrames);
}

void EngineEnvironment::SetUtcNow(std::int64_t ticks) { Engine::WallClock::SetUtcNow(ticks); }

void EngineEnvironment::AdvanceWallClock(double seconds) { Engine::WallClock::AdvanceSeconds(seconds); }

void EngineEnvironment::SetLocalOffsetHours(double hours) {
    // With 100-nanosecond ticks, 1.5 hours become 54,000,000,000.
    Engine::WallClock::SetLocalOffset(static_cast<std::int64_t>(hours * static_cast<double>(Engine::WallClock::TicksPerHour)));
}

} // namespace TestSupport
