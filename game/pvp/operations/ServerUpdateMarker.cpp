/*
 * Measures the interval by subtracting clock readings, so setting the clock back lengthens the
 * wait.
 */
#include "pvp/operations/ServerUpdateMarker.h"

namespace Hexling::Server {

using Hexling::Core::DateTime;
using Hexling::Core::TimeSpan;

ServerUpdateMarker::ServerUpdateMarker(double seconds) : diff(TimeSpan::FromSeconds(seconds)) {}

TimeSpan ServerUpdateMarker::TimePassed() const { return DateTime::Now() - lastTime; }

bool ServerUpdateMarker::ShouldUpdate() {
    // An unset valid lets the first call through whatever lastTime holds. With diff at 10 s,
    // exactly 10 s still answers false.
    if (valid && TimePassed() <= diff) return false;
    valid = true;
    lastTime = DateTime::Now();
    return true;
}

}  // namespace Hexling::Server
