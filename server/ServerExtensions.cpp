/*
 * Keeps the registered extensions in one function-local list, created on first use, so static
 * initialisers in other files can append in any order.
 */
#include "server/ServerExtensions.h"

namespace Zeph::Server {

namespace {
std::vector<ServerExtension>& Registry() {
    static std::vector<ServerExtension> extensions;
    return extensions;
}
} // namespace

bool RegisterExtension(ServerExtension extension) {
    Registry().push_back(std::move(extension));
    return true;
}

const std::vector<ServerExtension>& Extensions() { return Registry(); }

} // namespace Zeph::Server
