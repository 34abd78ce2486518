#pragma once

#include <filesystem>
#include <string>

namespace Engine {

enum class RuntimePlatform { Android, IPhonePlayer, OSXPlayer, WindowsPlayer, LinuxPlayer, WebGLPlayer, OSXEditor, WindowsEditor, LinuxEditor };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
enum class ThreadPriority { Low, BelowNormal, Normal, High };

// Platform names as the build system spells them: "Android", "iOS", "macOS", "Windows", "Linux", "WebGL".
std::string PlatformName(RuntimePlatform platform);

// Facts about the running application, from the current Runtime. Main thread.
class Application {
public:
    static std::string version();                           // the build's version ("0.1.0")
    static std::string identifier();                        // the application's bundle identifier ("com.zephyra.game")
    static RuntimePlatform platform();                      // default Android
    static void SetPlatform(RuntimePlatform platform);
    static bool isEditor();                                 // always false: there is no editor
    static bool isPlaying();                                // true while a runtime exists
    static bool isFocused();
    static std::filesystem::path persistentDataPath();      // created at start-up
    static std::filesystem::path temporaryCachePath();
    static std::filesystem::path dataPath();                // the resources folder's parent
    static NetworkReachability internetReachability();      // default ReachableViaLocalAreaNetwork
    static void SetInternetReachability(NetworkReachability reachability);
    static int targetFrameRate();                           // frames per second of the real-time loop; <= 0: as fast as possible
    static void SetTargetFrameRate(int fps);
    static bool runInBackground();                          // keep running frames while unfocused (default false)
    static void SetRunInBackground(bool run);
    static ThreadPriority backgroundLoadingPriority();      // default BelowNormal; recorded for the loaders
    static void SetBackgroundLoadingPriority(ThreadPriority priority);
    static void Quit();                                     // quit notifications at the end of this frame, then the loop stops
    static bool isQuitting();
};

// Facts about the device.
class SystemInfo {
public:
    static std::string deviceUniqueIdentifier();            // 32 hex digits, generated once and kept in the player preferences
    static std::string deviceModel();
    static std::string deviceName();
    static std::string operatingSystem();
    static int systemMemorySize();                          // megabytes of physical memory (0 when unknown)
    static bool SupportsAstc6x6();                          // the GPU decodes ASTC 6x6 textures (never on a desktop)
    static bool supportsGyroscope();                        // the device has a gyroscope (never on a desktop)
    // Tests and the developer tools stand in another device; -1 (and false) return to the real one.
    static void SetDeviceOverrides(int memoryMegabytes, bool astc6x6, bool gyroscope);
};

} // namespace Engine
