#pragma once

// VuTimeRestrictionGroup: an availability window made of an optional lower bound, an optional
// upper bound and a list of windows (valid when any window accepts). It answers whether a time
// is valid, whether the group has expired for good, when it next becomes valid and how long it
// stays valid (joining windows that touch or overlap). Its only changing state is stateData,
// the event start time that relative rules are measured from, which the play-time clock saves.
// Main thread. Trap: with useManagedTime the group reads the server-corrected clock and is
// neither valid nor expired until that clock knows the time.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/json/JsonRecord.h"
#include "rules/time/TimeRestrictions.h"

namespace Hexling::Core::Time {

enum class EventStartTimeKind : std::int32_t {
    None = 0,
    Now = 1,
    FirstCreated = 2,
    FirstEvaluated = 3,
    Custom = 1000,
};

bool IsKnownEventStartTimeKind(std::int32_t value);

class VuTimeRestrictionGroupError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class VuTimeRestrictionGroup {
public:
    struct StateData {
        EventStartTimeKind eventStartTimeKind = EventStartTimeKind::None;
        DateTime eventStartTime;
        bool operator==(const StateData&) const = default;
    };

    using Restrictions = std::vector<std::shared_ptr<ITimeRestriction>>;

    // FirstCreated captures local now here (managed time is off at creation). An empty list
    // leaves the group without windows.
    VuTimeRestrictionGroup(EventStartTimeKind eventStartTimeKind, const Restrictions& restrictions);
    // Kind Custom with the given start time.
    VuTimeRestrictionGroup(DateTime customEventStartTime, const Restrictions& restrictions);
    // Restores a saved state unchanged.
    VuTimeRestrictionGroup(const StateData& stateData, const Restrictions& restrictions);

    bool useManagedTime = false;                                       // judge now by the time monitor
    std::shared_ptr<INoEarlierThanTimeRestriction> noEarlierThanRestriction;  // lower bound, may be none
    std::shared_ptr<INoLaterThanTimeRestriction> noLaterThanRestriction;      // upper bound, may be none
    std::optional<Restrictions> validTimeRestrictions;                 // windows; none without any

    DateTime currentTime() const;              // local now, or the managed clock (none while unknown)
    DateTime eventStartTime();                 // reads by kind (Now refreshes, First* capture once)
    void SetEventStartTime(DateTime value);    // Custom only; otherwise throws VuTimeRestrictionGroupError
    const StateData& stateData() const { return m_stateData; }
    void SetStateData(const StateData& state) { m_stateData = state; }

    bool IsValid(DateTime time);
    bool IsExpired(DateTime time);
    DateTime GetNextValidTime(DateTime time);        // none when none
    TimeSpan GetRemainingValidTime(DateTime time);   // zero means none known

    // The clock that managed groups read; by default the most recently created time monitor.
    // Tests and tools replace it; an empty function restores the default.
    using ManagedClock = std::function<std::optional<DateTime>()>;
    static void SetManagedClock(ManagedClock clock);

private:
    void SetUp();
    bool ManagedTimeUnknown() const;
    DateTime LongestChain(DateTime start, DateTime limit);

    StateData m_stateData;
};

// JSON form of the saved state: "eventStartTimeKind" (a number) and "eventStartTime" (a date).
ZEPH_JSON_RECORD(VuTimeRestrictionGroup::StateData, eventStartTimeKind, eventStartTime)

}  // namespace Hexling::Core::Time
