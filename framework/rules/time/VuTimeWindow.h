#pragma once

// VuTimeWindow: the simple availability window of the shop's static data ("StaticData/TimeWindows"):
// an optional start (inclusive) and end (exclusive), and optionally a repetition: every
// `period` days the window is active for `duration` days from the period's start.
// Plain record, main thread. Trap: a window read from JSON without "isUsable" is never active.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/json/JsonRecord.h"
#include "core/base/DateTime.h"
#include "core/base/TimeSpan.h"

namespace Hexling::Core {

struct VuTimeWindow {
    std::string id;                    // identifier
    bool isUsable = false;             // a window that is not usable is never active
    std::optional<DateTime> startDate; // no activity before it (inclusive start)
    std::optional<DateTime> endDate;   // no activity from it on (exclusive end)
    std::int32_t duration = 0;         // days active at the start of each period
    std::int32_t period = 0;           // days per period; below 1 means no repetition

    bool IsActive(DateTime now) const;
    std::optional<DateTime> GetCurrentPeriodStart(DateTime now) const;  // none without startDate
    std::optional<DateTime> GetCurrentPeriodEnd(DateTime now) const;
    std::optional<TimeSpan> TimeRemaining(DateTime now) const;          // period end - now; none without an end

    // True for no window; otherwise IsActive at `now`, or at local now when `now` is empty.
    static bool IsNullOrActive(const VuTimeWindow* window, std::optional<DateTime> now = std::nullopt);

    bool IsMergableWith(const VuTimeWindow* rhs) const { return rhs && rhs->id == id; }
    // A copy of rhs (its values replace all of this one's); none when rhs is none.
    std::shared_ptr<VuTimeWindow> MergeWith(const VuTimeWindow* rhs) const;
};

// JSON: the members by these names; dates in the serializer's date form, absent ones null.
ZEPH_JSON_RECORD(VuTimeWindow, id, isUsable, startDate, endDate, duration, period)

}  // namespace Hexling::Core
