#pragma once
// A refresh throttle: ShouldUpdate answers true on its first call and afterwards only once the
// interval has been strictly exceeded since the last true answer. Local time from the
// engine's injectable clock. Owned by the client that throttles; main thread only.
#include "core/base/DateTime.h"

namespace Hexling::Server {

class ServerUpdateMarker {
public:
    explicit ServerUpdateMarker(double seconds);

    Hexling::Core::TimeSpan TimePassed() const;   // local now minus the last true answer
    bool ShouldUpdate();                          // true at most once per interval; restarts it

    bool valid = false;
    Hexling::Core::DateTime lastTime;
    Hexling::Core::TimeSpan diff;
};

}  // namespace Hexling::Server
