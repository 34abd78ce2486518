#include "rules/time/VuTimeWindow.h"

#include "rules/time/TimeRestrictions.h"

namespace Hexling::Core {

namespace {

TimeSpan Days(std::int64_t days) {
    // Saturate instead of overflowing for absurd day counts from data.
    constexpr std::int64_t kMaxDays = INT64_MAX / TimeSpan::TicksPerDay;
    if (days > kMaxDays) days = kMaxDays;
    if (days < -kMaxDays) days = -kMaxDays;
    return TimeSpan(days * TimeSpan::TicksPerDay);
}

}  // namespace

bool VuTimeWindow::IsActive(DateTime now) const {
    if (!isUsable) return false;
    if (startDate && now < *startDate) return false;
    if (endDate && now >= *endDate) return false;
    if (period < 1) return true;
    const auto start = GetCurrentPeriodStart(now);
    const auto end = GetCurrentPeriodEnd(now);
    return start && end && *start <= now && now <= *end;
}

std::optional<DateTime> VuTimeWindow::GetCurrentPeriodStart(DateTime now) const {
    if (!startDate) return std::nullopt;
    const std::int64_t p = Days(period).Ticks();
    const std::int64_t diff = now.Ticks() - startDate->Ticks();
    // The smallest k >= 0 with start + (k + 1) * P >= now. Without a positive period no k
    // beyond 0 exists that helps, so the first period is the current one.
    if (p <= 0 || diff <= p) return *startDate;
    const std::int64_t k = (diff - 1) / p;
    return Time::AddClamped(*startDate, TimeSpan(k * p));
}

std::optional<DateTime> VuTimeWindow::GetCurrentPeriodEnd(DateTime now) const {
    if (duration != 0 && startDate) {
        const auto start = GetCurrentPeriodStart(now);
        return Time::AddClamped(*start, Days(duration));
    }
    return endDate;
}

std::optional<TimeSpan> VuTimeWindow::TimeRemaining(DateTime now) const {
    const auto end = GetCurrentPeriodEnd(now);
    if (!end) return std::nullopt;
    return *end - now;
}

bool VuTimeWindow::IsNullOrActive(const VuTimeWindow* window, std::optional<DateTime> now) {
    if (!window) return true;
    return window->IsActive(now ? *now : DateTime::Now());
}

std::shared_ptr<VuTimeWindow> VuTimeWindow::MergeWith(const VuTimeWindow* rhs) const {
    if (!rhs) return nullptr;
    return std::make_shared<VuTimeWindow>(*rhs);
}

}  // namespace Hexling::Core
