#pragma once
// A source of the current time: the backend's server time, network time, or a
// local source in tests. Answers exactly once, on the main thread, with the
// time or with none when it cannot tell; it may answer before returning.

#include "core/base/DateTime.h"

#include <functional>

namespace Hexling::Core::Time {

using RequestTimeCallback = std::function<void(DateTime currentTime)>;

class ITimeSource {
public:
    virtual ~ITimeSource() = default;
    virtual void RequestCurrentTime(RequestTimeCallback callback) = 0;
};

// Always answers with `currentTime` (none when created).
class VuFixedTimeSource : public ITimeSource {
public:
    DateTime currentTime;
    void RequestCurrentTime(RequestTimeCallback callback) override {
        if (callback) callback(currentTime);
    }
};

// Answers with local now plus `systemTimeOffset`.
class VuRelativeTimeSource : public ITimeSource {
public:
    TimeSpan systemTimeOffset;
    void RequestCurrentTime(RequestTimeCallback callback) override {
        if (callback) callback(DateTime::Now() + systemTimeOffset);
    }
};

} // namespace Hexling::Core::Time
