/*
 * Gives each ServerStatus the spelling of its enumerator as a static literal, which the caller
 * must not free.
 */
#include "pvp/operations/ServerRecords.h"

namespace Zeph::Server {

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
    // Reached by a number outside the enum, such as a cast 7.
    return "unknown";
}

}  // namespace Zeph::Server
