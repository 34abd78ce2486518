#pragma once
// HexlingConstants: process-wide constants of the SDK (production flag, SDK version and
// its release codenames, application codename, game version).
//
// Start-up configuration copies the project settings into it before any module loads;
// everything else only reads it. Main thread.

#include <atomic>
#include <optional>
#include <string>

#include "core/base/Version.h"

namespace Hexling::Core {

class HexlingConstants {
public:
    static inline std::atomic<bool> isProductionBuild{true};      // production: debug logging, event history, overlay off
    static inline const Version hexlingVersion{Version("2.5.2")};  // the SDK's version
    static inline std::string applicationCodename;                 // set from the project settings when not empty
    static inline const std::string hexlingVersionMajorString = "Thrennic";
    static inline const std::string hexlingVersionMinorString = "Sallowmere";

    // The game version; when never assigned, assigns 0.0.0.0 and logs an error once.
    static Version gameVersion();
    static void SetGameVersion(const Version& version) { m_gameVersion = version; }
    static bool HasGameVersion() { return m_gameVersion.has_value(); }   // whether one was assigned
    static void ResetGameVersion() { m_gameVersion.reset(); }           // for tests: back to unassigned

    // "2.5.2 (Sallowmere Thrennic)": the minor-release codename comes first.
    static std::string hexlingVersionCodename();

private:
    static inline std::optional<Version> m_gameVersion;
};

}  // namespace Hexling::Core
