/*
 * Turns two server-side values into text: the game version, printed as "x.y.z", and a
 * ServerStatus, printed as its enumerator's own spelling.
 */
#include "pvp/server/ServerRecords.h"

#include "core/base/HexlingConstants.h"

namespace Zeph::Server {

std::string ClientVersionText() { return Hexling::Core::HexlingConstants::gameVersion().ToString("x.y.z"); }

const char* ServerStatusName(ServerStatus status) {
    switch (status) {
        case ServerStatus::online: return "online";
        case ServerStatus::resolving: return "resolving";
        case ServerStatus::deviceOffline: return "deviceOffline";
        case ServerStatus::deviceBanned: return "deviceBanned";
        case ServerStatus::gameOutOfDate: return "gameOutOfDate";
        case ServerStatus::downForMaintanence: return "downForMaintanence";
        case ServerStatus::unknown: return "unknown";
    }
    // Reached when the value matches no enumerator, such as a number cast to ServerStatus.
    return "unknown";
}

}  // namespace Zeph::Server
