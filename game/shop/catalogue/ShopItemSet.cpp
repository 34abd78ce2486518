/*
 * Works out which page of a set is showing from the hours between the first-seen time in the
 * profile and now, so no timer runs and the page number is never stored in the profile. Callers
 * are expected to ask IsDirty and, when it says so, rebuild the cached page with
 * FindVisibleShopItems. A time of 0 ticks stands throughout for "not seen" or "time not known".
 */
#include "shop/catalogue/ShopItemSet.h"

#include <cmath>

#include "core/unity/UnityTimeMonitor.h"
#include "profile/PlayerInfo.h"
#include "rules/time/TimeRestrictions.h"
#include "shop/PurchaseManager.h"
#include "shop/ShopPurchasePipeline.h"

namespace Zeph {

using Hexling::Core::DateTime;

namespace {
// `hours` whole hours from `time`, stopping at the calendar's first or last day: data
// that rotates every few hundred thousand hours has no later page to show.
DateTime AddHoursClamped(DateTime time, std::int64_t hours) {
    std::int64_t ticks = 0;
    // Above roughly 256 million hours the tick count no longer fits 64 bits; it is then pinned to
    // the end matching the sign, and AddClamped stops at the calendar's edge.
    if (__builtin_mul_overflow(hours, Hexling::Core::TimeSpan::TicksPerHour, &ticks))
        ticks = hours > 0 ? INT64_MAX : INT64_MIN;
    return Hexling::Core::Time::AddClamped(time, Hexling::Core::TimeSpan(ticks));
}

std::optional<DateTime> ServerNow() {
    // An installed source has the last word: if it answers nothing, the time monitor is not asked.
    if (ShopItemSet::serverTime) return ShopItemSet::serverTime();
    if (auto* monitor = Hexling::Unity::UnityTimeMonitor::Get()) return monitor->currentTime();
    return std::nullopt;
}
} // namespace

DateTime ShopItemSet::GetCurrentTime() const {
    if (auto server = ServerNow()) return *server;
    // The device clock must not stand in here, or changing it would turn the pages of a set that
    // insists on server time.
    if (Has(ShopItemSetFlags::requireInternetTime)) return DateTime();
    return DateTime::Now();
}

bool ShopItemSet::IsItemSetVisibleInShop() const {
    if (!isVisible) return false;
    if (!Has(ShopItemSetFlags::requireInternetTime)) return true;
    return ServerNow().has_value();
}

// Despite being const, this can write to the profile: with setToNowIfNew the first call starts the
// rotation clock.
DateTime ShopItemSet::GetFirstTimeSeen(bool setToNowIfNew) const {
    auto profile = PlayerInfo::GetAsIs();
    if (!profile) return DateTime();
    DateTime seen = profile->GetTimeShopItemSetFirstSeen(id);
    if (seen.Ticks() == 0 && setToNowIfNew) {
        seen = GetCurrentTime();
        // An unknown time is not stored, so the clock starts at a later call, once the time is
        // known.
        if (seen.Ticks() != 0) profile->SetTimeShopItemSetFirstSeen(id, seen);
    }
    return seen;
}

// A set first seen 50 hours ago that rotates every 24 is on page 50 / 24 = 2. A clock standing
// before the first-seen time gives page 0.
std::int32_t ShopItemSet::GetRotationNumber(const DateTime& currentTime) const {
    const DateTime first = GetFirstTimeSeen(true);
    const std::int64_t ticks = currentTime.Ticks() - first.Ticks();
    if (ticks < 1 || rotateItemsPerHours < 1) return 0;
    // Whole hours in 64 bits, so no span of the calendar overflows before the division.
    const std::int64_t hours = ticks / (3600LL * 10'000'000LL);
    return static_cast<std::int32_t>(std::min<std::int64_t>(hours / rotateItemsPerHours, INT32_MAX));
}

DateTime ShopItemSet::GetNextRotationTime() const {
    if (rotateItemsPerHours < 1) return DateTime();
    const std::int64_t n = GetRotationNumber(GetCurrentTime());
    // For that same set on page 2 the next change comes 24 * 3 = 72 hours after it was first seen.
    return AddHoursClamped(GetFirstTimeSeen(true), static_cast<std::int64_t>(rotateItemsPerHours) * (n + 1));
}

// Turns the page by moving the first-seen time one period into the past: 50 hours ago becomes 74,
// and 74 / 24 gives page 3. A set not yet seen has nothing to move and returns false.
bool ShopItemSet::AdvanceToNextTimeRotation() {
    if (rotateItemsPerHours <= 0) return false;
    const DateTime first = GetFirstTimeSeen(false);
    if (first.Ticks() == 0) return false;
    if (auto profile = PlayerInfo::GetAsIs()) {
        // Never back to 0 ticks, which reads as a set not yet seen.
        const DateTime earlier = AddHoursClamped(first, -static_cast<std::int64_t>(rotateItemsPerHours));
        profile->SetTimeShopItemSetFirstSeen(id, earlier.Ticks() > 0 ? earlier : DateTime(1, first.Kind()));
    }
    return true;
}

bool ShopItemSet::IsDirty() const {
    const std::int32_t n = GetRotationNumber(GetCurrentTime());
    // An empty page counts as dirty while ids are configured, so a page built before the items
    // were ready is tried again.
    if (!visibleShopItems || (visibleShopItems->empty() && !shopItemIDs.empty()) || n != lastKnownRotationNumber) return true;
    // Without this flag a bought item keeps its place until the page turns.
    if (!Has(ShopItemSetFlags::replaceItemsOnceInvalid)) return false;
    for (const auto& item : *visibleShopItems)
        if (!item || !DoesShopItemSatisfyFlags(*item, flags)) return true;
    return false;
}

void ShopItemSet::FindVisibleShopItems() {
    visibleShopItems.emplace();
    const std::int32_t n = GetRotationNumber(GetCurrentTime());
    lastKnownRotationNumber = n;
    const auto usable = GetUsableShopItems();
    const std::int64_t c = static_cast<std::int64_t>(usable.size());
    if (c == 0 || numberItemsVisibleMax <= 0) return;
    // Pages follow one another around the list: with 5 candidates and 2 per page, pages 0 to 3
    // show 0 1, 2 3, 4 0 and 1 2. Taking both remainders first keeps the product small.
    const std::int64_t offset = (static_cast<std::int64_t>(n) % c) * (numberItemsVisibleMax % c);
    // Stopping after c steps keeps a candidate from appearing twice when the page is larger than
    // the list.
    for (std::int64_t i = 0; static_cast<std::int32_t>(visibleShopItems->size()) < numberItemsVisibleMax && i < c; ++i) {
        const auto& candidate = usable[static_cast<std::size_t>((i + offset) % c)];
        // A rejected candidate's place goes to the next one, which may then appear again on the
        // following page, since the offset does not count skips.
        if (!Has(ShopItemSetFlags::replaceItemsOnceInvalid) || DoesShopItemSatisfyFlags(*candidate, flags)) visibleShopItems->push_back(candidate);
    }
}

std::vector<std::shared_ptr<ShopItemData>> ShopItemSet::GetUsableShopItems() const {
    std::vector<std::shared_ptr<ShopItemData>> out;
    auto manager = PurchaseManager::Get();
    if (!manager) return out;
    for (const auto& key : shopItemIDs) {
        auto item = manager->GetShopItemData(key);
        // Passing true leaves out the variant and offer checks, so a master stays a candidate
        // while one of its variants is promoted.
        if (!item || !item->purchaseItem() || !item->IsVisibleInShop(true)) continue;
        out.push_back(item);
    }
    return out;
}

bool ShopItemSet::DoesShopItemSatisfyFlags(const ShopItemData& item, std::int32_t flags) {
    auto manager = Hexling::Unity::Store::VuPurchaseManager::GetAsIs();
    if ((flags & static_cast<std::int32_t>(ShopItemSetFlags::removeBoughtItems)) && manager) {
        auto purchase = item.purchaseItem();
        auto context = purchase ? manager->GetPurchaseItemContext(purchase.get()) : nullptr;
        // A single purchase removes even a consumable; the sold-out test below instead leaves the
        // decision to the purchase pipeline.
        if (context && context->timesPurchased != 0) return false;
    }
    if ((flags & static_cast<std::int32_t>(ShopItemSetFlags::removeSoldOutItems)) && ShopPurchasePipeline::IsItemSoldOut(item)) return false;
    return true;
}

} // namespace Zeph
