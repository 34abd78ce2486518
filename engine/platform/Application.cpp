/*
 * Answers questions about the running application and the device it runs on. The application half
 * works on one shared runtime state: getters ask CurrentStateOrNull and fall back to a fixed
 * answer when there is none, while setters go through CurrentState and have no fallback of their
 * own. The device half asks the operating system, except that one process-wide set of overrides
 * can stand in for memory size, texture support and gyroscope. The device id is drawn once and
 * then read back from PlayerPrefs.
 */
#include "engine/platform/Application.h"

#include <random>
#include <sys/utsname.h>
#include <unistd.h>

#include "engine/platform/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/internal/RuntimeState.h"

#ifndef ZEPH_ENGINE_VERSION
// Fills in only when the build does not define the macro itself.
#define ZEPH_ENGINE_VERSION "0.0.0"
#endif

namespace Engine {

std::string PlatformName(RuntimePlatform platform) {
    switch (platform) {
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::IPhonePlayer: return "iOS";
    case RuntimePlatform::OSXPlayer:
    case RuntimePlatform::OSXEditor: return "macOS";
    case RuntimePlatform::WindowsPlayer:
    case RuntimePlatform::WindowsEditor: return "Windows";
    case RuntimePlatform::LinuxPlayer:
    case RuntimePlatform::LinuxEditor: return "Linux";
    case RuntimePlatform::WebGLPlayer: return "WebGL";
    }
    // The switch has no default, so a compiler can warn when a new platform is not handled. This
    // line is reached only by a value outside the enumerators.
    return "Android";
}

std::string Application::version() { return ZEPH_ENGINE_VERSION; }
RuntimePlatform Application::platform() { auto* s = CurrentStateOrNull(); return s ? s->platform : RuntimePlatform::Android; }
void Application::SetPlatform(RuntimePlatform platform) { CurrentState().platform = platform; }
bool Application::isEditor() { return false; }
std::string Application::identifier() { return "com.zephyra.game"; }
bool Application::isPlaying() { return CurrentStateOrNull() != nullptr; }
bool Application::isFocused() { auto* s = CurrentStateOrNull(); return s && s->focused; }
std::filesystem::path Application::persistentDataPath() { auto* s = CurrentStateOrNull(); return s ? s->persistentDataPath : std::filesystem::path(); }
std::filesystem::path Application::temporaryCachePath() { auto* s = CurrentStateOrNull(); return s ? s->temporaryCachePath : std::filesystem::path(); }
std::filesystem::path Application::dataPath() {
    auto folder = Resources::folder();
    // A folder "game/resources" gives "game". A bare "resources" has no parent part, so the folder
    // itself is returned instead of an empty path.
    return folder.has_parent_path() ? folder.parent_path() : folder;
}
NetworkReachability Application::internetReachability() {
    auto* s = CurrentStateOrNull();
    // Without a runtime the answer is NotReachable, not the default that holds for a running one.
    return s ? s->reachability : NetworkReachability::NotReachable;
}
void Application::SetInternetReachability(NetworkReachability reachability) { CurrentState().reachability = reachability; }
int Application::targetFrameRate() { auto* s = CurrentStateOrNull(); return s ? s->targetFrameRate : 60; }
void Application::SetTargetFrameRate(int fps) { CurrentState().targetFrameRate = fps; }
bool Application::runInBackground() { auto* s = CurrentStateOrNull(); return s && s->runInBackground; }
void Application::SetRunInBackground(bool run) { CurrentState().runInBackground = run; }
ThreadPriority Application::backgroundLoadingPriority() {
    auto* s = CurrentStateOrNull();
    return s ? s->backgroundLoadingPriority : ThreadPriority::BelowNormal;
}
void Application::SetBackgroundLoadingPriority(ThreadPriority priority) { CurrentState().backgroundLoadingPriority = priority; }

// Does nothing when no runtime is current.
void Application::Quit() {
    if (auto* runtime = Runtime::Current()) runtime->Quit();
}
bool Application::isQuitting() { auto* s = CurrentStateOrNull(); return s && s->quitRequested; }

namespace {
// The id is stored under this key, so changing the text makes existing installations draw a new
// id.
constexpr const char* kDeviceIdKey = "engine:deviceUniqueIdentifier";

std::string NewDeviceId() {
    std::random_device device;
    // Two draws make one 64-bit seed: the first fills the upper half, the second the lower.
    std::mt19937_64 rng((static_cast<std::uint64_t>(device()) << 32) ^ device());
    static const char* digits = "0123456789abcdef";
    std::string id;
    // Each digit uses the low four bits of a fresh draw, an index from 0 to 15: bits 1011 are 11,
    // which gives 'b'.
    for (int i = 0; i < 32; ++i) id += digits[rng() & 15u];
    return id;
}
} // namespace

std::string SystemInfo::deviceUniqueIdentifier() {
    auto id = PlayerPrefs::GetString(kDeviceIdKey);
    // Only the length is checked. A stored value of any other length counts as missing and is
    // overwritten.
    if (id.size() == 32) return id;
    id = NewDeviceId();
    PlayerPrefs::SetString(kDeviceIdKey, id);
    PlayerPrefs::Save();
    return id;
}

std::string SystemInfo::deviceModel() {
    utsname name{};
    if (uname(&name) != 0) return "Unknown";
    return std::string(name.machine);
}

std::string SystemInfo::deviceName() {
    char host[256] = {};
    // The size passed leaves out the last byte, which stays zero, so a name that fills the buffer
    // still ends properly.
    if (gethostname(host, sizeof host - 1) != 0) return "Unknown";
    return host;
}

namespace {
struct DeviceOverrides {
    // Negative means no override is in place; 0 is a valid override.
    int memoryMegabytes = -1;
    bool astc6x6 = false;
    bool gyroscope = false;
};
DeviceOverrides& deviceOverrides() {
    static DeviceOverrides overrides;
    return overrides;
}
} // namespace

int SystemInfo::systemMemorySize() {
    if (deviceOverrides().memoryMegabytes >= 0) return deviceOverrides().memoryMegabytes;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf returns -1 for a value it cannot tell.
    if (pages <= 0 || pageSize <= 0) return 0;
    // The product is formed in long long, since a 32-bit long would overflow: 2097152 pages of
    // 4096 bytes are 8589934592 bytes, which gives 8192.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

// The memory value doubles as the switch for all overrides, so without one this is false.
bool SystemInfo::SupportsAstc6x6() { return deviceOverrides().memoryMegabytes >= 0 && deviceOverrides().astc6x6; }
bool SystemInfo::supportsGyroscope() { return deviceOverrides().memoryMegabytes >= 0 && deviceOverrides().gyroscope; }

void SystemInfo::SetDeviceOverrides(int memoryMegabytes, bool astc6x6, bool gyroscope) {
    // A negative size resets all three values, so flags passed with it are dropped: (-1, true,
    // true) leaves both false.
    deviceOverrides() = memoryMegabytes >= 0 ? DeviceOverrides{memoryMegabytes, astc6x6, gyroscope} : DeviceOverrides{};
}

std::string SystemInfo::operatingSystem() {
    utsname name{};
    if (uname(&name) != 0) return "Unknown";
    return std::string(name.sysname) + " " + name.release;
}

} // namespace Engine
