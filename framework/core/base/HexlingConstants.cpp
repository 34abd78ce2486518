/*
 * Builds the version label and serves the game version, storing a default on the first unassigned
 * read so that later reads return it without logging again.
 */
#include "core/base/HexlingConstants.h"

#include "core/base/VuLogger.h"

namespace Hexling::Core {

Version HexlingConstants::gameVersion() {
    if (!m_gameVersion) {
        // From here on HasGameVersion() answers true, although nothing called SetGameVersion.
        m_gameVersion = Version();
        VuLogger::LogError(
            "[Constants] gameVersion has not been assigned. This can cause unexpected behaviour.\n"
            "Make sure a GameVersionAttribute is attached to a static Hexling.Core.Version field or assign the value "
            "manually");
    }
    return *m_gameVersion;
}

std::string HexlingConstants::hexlingVersionCodename() {
    return hexlingVersion.ToString("x.y.z") + " (" + hexlingVersionMinorString + " " + hexlingVersionMajorString + ")";
}

}  // namespace Hexling::Core
