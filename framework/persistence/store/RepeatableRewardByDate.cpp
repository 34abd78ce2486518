/*
 * Implements a reward that can be claimed once per calendar day until ExpireDate, and the two
 * filters that pick such rewards out of an inventory. The constructor copies the repeatable
 * rewards from a purchase item and fixes the expiry. From then on IsClaimableNow is the one gate:
 * Claim, usesRemaining and the claimable filter all ask it, and Claim closes it for the day by
 * stamping _lastClaimedDate.
 */
#include "persistence/store/RepeatableRewardByDate.h"

#include <cmath>
#include <cstdio>

#include "core/base/VuLogger.h"
#include "core/reflection/TypeRegistry.h"

namespace Hexling::Core {

namespace {

bool SameCalendarDay(const DateTime& a, const DateTime& b) {
    return a.Year() == b.Year() && a.Month() == b.Month() && a.Day() == b.Day();
}

double DaysSinceYearOne(const DateTime& t) { return static_cast<double>(t.Ticks()) / static_cast<double>(TimeSpan::TicksPerDay); }

} // namespace

RepeatableRewardByDate::RepeatableRewardByDate() : _purchaseDate(DateTime::Now()) {}

RepeatableRewardByDate::RepeatableRewardByDate(const Store::VuPurchaseItem& item) : RepeatableRewardByDate() {
    _id = item.ID;
    Content.emplace();
    if (item.Rewards) {
        for (const auto& reward : *item.Rewards) {
            // Rewards without the metadata entry count as repeatable; only an explicit false
            // leaves one out.
            if (reward.GetMetaData<bool>(VuReward::METADATA_REPEATABLE, true)) Content->push_back(reward);
        }
    }
    // Shop data decides the scope: a value that is not a number counts as 0, and one
    // that runs past the calendar ends on its first or last day instead of throwing.
    const double scope = std::isfinite(item.Scope) ? item.Scope : 0.0;
    try {
        // Cutting to midnight makes the purchase day count as the first day. Bought on 10 March at
        // 15:00 with a scope of 3, it expires on 13 March at 00:00 and can be claimed on the 10th,
        // 11th and 12th.
        ExpireDate = DateTime::Now().AddDays(scope).Date();
    } catch (const std::exception&) {
        ExpireDate = scope > 0 ? DateTime::MaxValue().Date() : DateTime::MinValue();
    }
    if (item.RewardBehaviour != Store::VuPurchaseRewardBehaviour::RepeatableByDate) {
        VuLogger::LogWarning(
            "RepeatableRewardByDate(VuPurchaseItem) : the provided purchase item's reward behaviour is not set to RepeatableByDate");
    }
    // Written as a negation so that NaN is reported too. The record is still built.
    if (!(item.Scope > 0)) {
        char scope[64];
        std::snprintf(scope, sizeof scope, "%.1f", item.Scope);
        VuLogger::LogWarning(std::string("RepeatableRewardByDate(VuPurchaseItem) : the provided purchase item's scope is set to ") +
                             scope + ". This should be a positive non-zero value");
    }
}

bool RepeatableRewardByDate::IsClaimableNow() const {
    const DateTime now = DateTime::Now();
    // The last test also refuses claims while the clock stands before the last claim, so turning
    // it back a day does not open another one.
    return now < ExpireDate && !SameCalendarDay(now, _lastClaimedDate) && now > _lastClaimedDate;
}

bool RepeatableRewardByDate::isExpired() const { return DateTime::Now() >= ExpireDate; }

int RepeatableRewardByDate::usesRemaining() const {
    const DateTime now = DateTime::Now();
    // In day numbers, an expiry at 13.0 and a time of 10.6 give 13 - 11 = 2 later days, plus 1
    // while today's claim is open, so 3. After today's claim it is 2.
    const double uses = std::ceil(DaysSinceYearOne(ExpireDate)) - std::ceil(DaysSinceYearOne(now)) + (IsClaimableNow() ? 1 : 0) +
                        (ExpireDate.TimeOfDay().Ticks() != 0 ? 1 : 0);
    return uses > 0 ? static_cast<int>(uses) : 0;
}

std::vector<VuReward> RepeatableRewardByDate::Claim() {
    // A record without Content returns before the stamp, so the day is not used up; an empty list
    // does use it up.
    if (!IsClaimableNow() || !Content) return {};
    _lastClaimedDate = DateTime::Now();
    return *Content;
}

bool RepeatableRewardByDate::Equals(const VuInventoryItem& other) const {
    const auto* rhs = dynamic_cast<const RepeatableRewardByDate*>(&other);
    // Claim progress, expiry and rewards are left out, so a record still equals its earlier self
    // after a claim.
    return rhs && (rhs == this || (rhs->_id == _id && rhs->_purchaseDate == _purchaseDate));
}

bool VuRepeatableRewardClaimableRestriction::CanUseItem(const VuInventoryItem& item) const {
    // The cast goes sideways from the inventory item to the interface. Items without it give null
    // and are refused even when claimable is false.
    const auto* reward = dynamic_cast<const IRepeatableReward*>(&item);
    return reward && reward->IsClaimableNow() == claimable;
}

bool VuRepeatableRewardIDRestriction::CanUseItem(const VuInventoryItem& item) const {
    const auto* reward = dynamic_cast<const IRepeatableReward*>(&item);
    // A reward with no identifier never matches, not even an empty id.
    return reward && reward->id() == id;
}

} // namespace Hexling::Core

ZEPH_REGISTER_TYPE(Hexling::Core::IRepeatableReward, "Hexling.Core.IRepeatableReward");
ZEPH_REGISTER_TYPE(Hexling::Core::RepeatableRewardByDate, "Hexling.Core.RepeatableRewardByDate",
                   Hexling::Core::Bases<Hexling::Core::VuInventoryItem, Hexling::Core::IRepeatableReward>{});
