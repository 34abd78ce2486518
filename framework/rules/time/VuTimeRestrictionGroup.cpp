// VuTimeRestrictionGroup: event start time by kind, validity, expiry, next valid time and the
// remaining valid time (the longest chain of touching windows, capped at one year).

#include "rules/time/VuTimeRestrictionGroup.h"

#include "core/base/VuLogger.h"
#include "core/time/VuTimeMonitor.h"

namespace Hexling::Core::Time {

namespace {

// Every group shares this one slot. Being a function-local static, it is built on the first call,
// so a clock can be installed during static initialisation without depending on the order in which
// source files initialise.
VuTimeRestrictionGroup::ManagedClock& ManagedClockSlot() {
    static VuTimeRestrictionGroup::ManagedClock clock;
    return clock;
}

std::optional<DateTime> DefaultManagedNow();

// A chain of adjacent windows can in theory advance in tiny steps; stop extending after this
// many rounds so that bad data cannot stall the caller.
constexpr int kMaximumChainRounds = 10000;

}  // namespace

// This list mirrors the enumerators of EventStartTimeKind and has to grow with them. Numbers in
// the gap, such as 4 or 999, are rejected.
bool IsKnownEventStartTimeKind(std::int32_t value) {
    return value == 0 || value == 1 || value == 2 || value == 3 || value == 1000;
}

// Only FirstCreated stamps a start here; the other kinds keep the default until they are read or
// assigned. An empty list leaves validTimeRestrictions unset on purpose: IsExpired answers false
// for an unset list, but an empty one would fall through its loop and answer true.
VuTimeRestrictionGroup::VuTimeRestrictionGroup(EventStartTimeKind eventStartTimeKind, const Restrictions& restrictions) {
    m_stateData.eventStartTimeKind = eventStartTimeKind;
    if (eventStartTimeKind == EventStartTimeKind::FirstCreated) m_stateData.eventStartTime = DateTime::Now();
    if (!restrictions.empty()) validTimeRestrictions = restrictions;
}

VuTimeRestrictionGroup::VuTimeRestrictionGroup(DateTime customEventStartTime, const Restrictions& restrictions)
    : VuTimeRestrictionGroup(EventStartTimeKind::Custom, restrictions) {
    m_stateData.eventStartTime = customEventStartTime;
}

VuTimeRestrictionGroup::VuTimeRestrictionGroup(const StateData& stateData, const Restrictions& restrictions)
    : m_stateData(stateData) {
    if (!restrictions.empty()) validTimeRestrictions = restrictions;
}

void VuTimeRestrictionGroup::SetManagedClock(ManagedClock clock) { ManagedClockSlot() = std::move(clock); }

// An unknown managed time comes back as DateTime::None(), the value ManagedTimeUnknown tests for,
// so callers need no separate error path.
DateTime VuTimeRestrictionGroup::currentTime() const {
    if (!useManagedTime) return DateTime::Now();
    const auto& clock = ManagedClockSlot();
    const std::optional<DateTime> now = clock ? clock() : DefaultManagedNow();
    return now.value_or(DateTime::None());
}

bool VuTimeRestrictionGroup::ManagedTimeUnknown() const { return useManagedTime && currentTime().IsNone(); }

// Reading can change the saved state. Now overwrites the start on each read, while the two First
// kinds fill it only when it is none. If the managed clock is still unknown, the captured value
// stays none and the next read tries again.
DateTime VuTimeRestrictionGroup::eventStartTime() {
    switch (m_stateData.eventStartTimeKind) {
        case EventStartTimeKind::Now:
            m_stateData.eventStartTime = currentTime();
            return m_stateData.eventStartTime;
        case EventStartTimeKind::FirstCreated:
        case EventStartTimeKind::FirstEvaluated:
            if (m_stateData.eventStartTime.IsNone()) m_stateData.eventStartTime = currentTime();
            return m_stateData.eventStartTime;
        default:
            return m_stateData.eventStartTime;
    }
}

void VuTimeRestrictionGroup::SetEventStartTime(DateTime value) {
    if (m_stateData.eventStartTimeKind != EventStartTimeKind::Custom)
        throw VuTimeRestrictionGroupError("eventStartTime can only be assigned when the eventStartTimeKind is Custom");
    m_stateData.eventStartTime = value;
}

// Pushes one common start into both bounds and the windows. The public queries need this before
// they ask a restriction anything, because relative rules measure from it and the restriction
// objects are shared pointers that may hold a start set elsewhere.
void VuTimeRestrictionGroup::SetUp() {
    const DateTime start = eventStartTime();
    if (noEarlierThanRestriction) noEarlierThanRestriction->SetEventStartTime(start);
    if (noLaterThanRestriction) noLaterThanRestriction->SetEventStartTime(start);
    if (validTimeRestrictions)
        for (const auto& window : *validTimeRestrictions)
            if (window) window->SetEventStartTime(start);
}

// Both bounds must accept the time, but one accepting window is enough. Without windows the bounds
// decide alone; a list holding only null entries accepts nothing.
bool VuTimeRestrictionGroup::IsValid(DateTime time) {
    SetUp();
    if (ManagedTimeUnknown()) return false;
    if (noEarlierThanRestriction && !noEarlierThanRestriction->CanUseItem(time)) return false;
    if (noLaterThanRestriction && !noLaterThanRestriction->CanUseItem(time)) return false;
    if (!validTimeRestrictions || validTimeRestrictions->empty()) return true;
    for (const auto& window : *validTimeRestrictions) {
        if (!window) continue;
        // For kind Now this reads the clock again, so each window is measured from the latest
        // reading, not from the one SetUp passed on.
        window->SetEventStartTime(eventStartTime());
        if (window->CanUseItem(time)) return true;
    }
    return false;
}

// The logic is the reverse of IsValid: one expired bound ends the group, whereas the windows end
// it only when none of them is still alive. An unknown managed time gives false, so the group is
// not written off before the clock is ready.
bool VuTimeRestrictionGroup::IsExpired(DateTime time) {
    SetUp();
    if (ManagedTimeUnknown()) return false;
    if (noEarlierThanRestriction && noEarlierThanRestriction->IsTimeExpired(time)) return true;
    if (noLaterThanRestriction && noLaterThanRestriction->IsTimeExpired(time)) return true;
    if (!validTimeRestrictions) return false;
    for (const auto& window : *validTimeRestrictions)
        if (window && !window->IsTimeExpired(time)) return false;
    return true;
}

// None is returned for a group that is valid now as well as for one that has expired, so a caller
// must use IsValid or IsExpired to tell them apart. Suppose the lower bound answers day 10 for a
// query on day 5. A window covering days 8 to 14 accepts day 10, which becomes the candidate; with
// a window opening on day 12 instead, the candidate is cleared and day 12 wins.
DateTime VuTimeRestrictionGroup::GetNextValidTime(DateTime time) {
    if (IsValid(time) || IsExpired(time)) return DateTime::None();
    DateTime candidate = noEarlierThanRestriction ? noEarlierThanRestriction->GetNextValidTime(time) : DateTime::None();
    if (!validTimeRestrictions || validTimeRestrictions->empty()) return candidate;
    const DateTime from = candidate.IsNone() ? time : LaterOf(candidate, time);
    // The lower bound's own time is a valid time only when a window accepts it there; otherwise
    // the earliest window opening after it is the answer (and none when no window opens).
    bool acceptedAtFrom = false;
    for (const auto& window : *validTimeRestrictions) {
        if (window && window->CanUseItem(from)) acceptedAtFrom = true;
    }
    if (!acceptedAtFrom || (noLaterThanRestriction && !noLaterThanRestriction->CanUseItem(from))) candidate = DateTime::None();
    for (const auto& window : *validTimeRestrictions) {
        if (!window) continue;
        const DateTime next = window->GetNextValidTime(from);
        if (next.IsNone()) continue;
        // An opening that the upper bound refuses can't be used, so it must not compete for the
        // earliest time.
        if (noLaterThanRestriction && !noLaterThanRestriction->CanUseItem(next)) continue;
        candidate = candidate.IsNone() ? next : EarlierOf(candidate, next);
    }
    return candidate;
}

// Zero does not prove that the group is invalid: a valid group with neither windows nor an upper
// bound also leaves end at none. With an upper bound and no windows, the bound's own remaining
// time is the answer.
TimeSpan VuTimeRestrictionGroup::GetRemainingValidTime(DateTime time) {
    DateTime end = DateTime::None();
    if (IsValid(time) && !IsExpired(time)) {
        // The test uses 366 days, the longest a year can be, so that AddYears is not called where
        // its result could pass the maximum date.
        DateTime limit = time.Ticks() + TimeSpan::TicksPerDay * 366 > DateTime::MaxTicks
                             ? DateTime::MaxValue()
                             : time.AddYears(1);
        if (noLaterThanRestriction)
            limit = EarlierOf(limit, AddClamped(time, noLaterThanRestriction->GetRemainingValidTime(time)));
        if (validTimeRestrictions && !validTimeRestrictions->empty())
            end = LongestChain(time, limit);
        else if (noLaterThanRestriction)
            end = AddClamped(time, noLaterThanRestriction->GetRemainingValidTime(time));
    }
    if (end.IsNone()) return TimeSpan::Zero();
    return end - time;
}

// Each round jumps to the furthest end reachable from s, then asks again from there. With a limit
// of day 20 and windows on days 0 to 3, 2 to 5 and 7 to 9, a start at day 0 reaches 3, then 5;
// nothing extends day 5, so the gap ends the chain there. The caller's IsValid has already set the
// windows' start times.
DateTime VuTimeRestrictionGroup::LongestChain(DateTime start, DateTime limit) {
    DateTime s = start;
    DateTime best = start;
    for (int round = 0; round < kMaximumChainRounds; ++round) {
        DateTime reach = s;
        for (const auto& window : *validTimeRestrictions) {
            if (!window || !window->CanUseItem(s) || window->IsTimeExpired(s)) continue;
            const TimeSpan remaining = window->GetRemainingValidTime(s);
            if (remaining == TimeSpan::Zero()) continue;
            reach = LaterOf(reach, AddClamped(s, remaining));
            if (reach > limit) return limit;
        }
        best = LaterOf(best, reach);
        // Going on only when reach lies beyond s makes every further round move forward, so
        // windows that merely end at s cannot keep the loop alive.
        if (!(reach > s) || reach.IsNone() || reach == limit) return best;
        s = reach;
    }
    VuLogger::LogWarning("Time", "[VuTimeRestrictionGroup] Remaining valid time cut short after " +
                                     std::to_string(kMaximumChainRounds) + " joined windows");
    return best;
}

namespace {

// The most recently created time monitor, when it has a source and knows the time.
std::optional<DateTime> DefaultManagedNow() {
    const auto monitor = VuTimeMonitor::last();
    if (!monitor || !monitor->timeSource() || !monitor->isCurrentTimeKnown()) return std::nullopt;
    return monitor->currentTime();
}

}  // namespace

}  // namespace Hexling::Core::Time
