// Economy records under conditions the main store tests do not set up: a
// device clock east or west of UTC, a listener that disposes the wallet while
// it is being told of a change, the first write of a new key, and claimed
// rewards that share their metadata with the stored record.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/text/VuTextTools.h"
#include "core/events/VuEvents.h"
#include "persistence/save/VuLoadingContext.h"
#include "persistence/save/VuSavingContext.h"
#include "persistence/store/RepeatableRewardByDate.h"
#include "persistence/store/VuPurchaseItem.h"
#include "persistence/store/VuWallet.h"
#include "tests/persistence/PersistenceFixture.h"

namespace PersistenceTests {
namespace {

using namespace Hexling::Core;
using namespace Hexling::Core::Store;

// An empty identity object: registration and removal of a callback are matched through it.
struct Listener : IEventListener {};

// ---- wallets ----

TEST_F(PersistenceFixture, FirstWriteOfZeroCreatesTheKeyAndReportsNoChange) {
    Listener listener;
    std::vector<double> deltas;
    VuEvents::RegisterEventListener("currencyUpdated", listener, EventWithMessage([&](EventParamsInfo info) {
                                        // The third event parameter is the change in balance. The
                                        // fallback of -999 keeps a missing parameter from passing
                                        // as a change of 0.
                                        deltas.push_back(info.GetParameter<double>(2, -999));
                                    }));
    VuWallet<std::string> wallet;
    wallet.dispatchesEvents = true;
    // Reading an unknown currency gives 0 without creating it, so ContainsCurrency is what
    // separates "never written" from "written as 0".
    EXPECT_EQ(wallet.Get("gems"), 0);
    EXPECT_FALSE(wallet.ContainsCurrency("gems"));
    wallet.Set("gems", 0);
    EXPECT_TRUE(wallet.ContainsCurrency("gems"));
    // Creating the key counts as an update even though the balance does not move, so one event is
    // sent and its change is 0.
    EXPECT_EQ(deltas, std::vector<double>{0});
    VuEvents::RemoveListener(listener);
}

TEST_F(PersistenceFixture, ImposeThatOverflowsLandsOnTheBound) {
    VuWallet<std::string> wallet;
    // Adding this value to itself gives infinity in floating point. The wallet must store the
    // largest finite number instead, and still report success.
    const double max = std::numeric_limits<double>::max();
    wallet.Set("gems", max);
    EXPECT_TRUE(wallet.ImposeAddPositiveCurrency("gems", max));
    EXPECT_EQ(wallet.Get("gems"), max);
    wallet.Set("debt", -max);
    EXPECT_TRUE(wallet.ImposeAddNegativeCurrency("debt", -max));
    // For a double, lowest() equals -max, so the negative side mirrors the positive one. min()
    // would be the wrong bound, being the smallest positive normal value.
    EXPECT_EQ(wallet.Get("debt"), std::numeric_limits<double>::lowest());
}

TEST_F(PersistenceFixture, SavedBalancesThatAreNotNumbersAreSkipped) {
    VuWallet<std::string> wallet;
    // JSON has no literal for these values, so they arrive as strings. Each is dropped with its
    // own log and its key is not created, while the valid "gems" entry in the same object still
    // loads.
    VuTextTools::jsonSerializer->Populate(R"({"__currencies":{"gems":5,"bad":"NaN","worse":"Infinity"},"dispatchesEvents":false})",
                                          wallet);
    EXPECT_EQ(wallet.Get("gems"), 5);
    EXPECT_FALSE(wallet.ContainsCurrency("bad"));
    EXPECT_FALSE(wallet.ContainsCurrency("worse"));
    EXPECT_EQ(CountLogs("not a finite number"), 2);
}

TEST_F(PersistenceFixture, RepeatableRewardWithABadScopeDoesNotThrow) {
    // None of these can become a whole number of days: NaN has no integer value, and the other two
    // lie far beyond a 64-bit integer. The constructor has to cope with them itself.
    for (double scope : {std::nan(""), 1e300, -1e300}) {
        VuPurchaseItem item;
        item.RewardBehaviour = VuPurchaseRewardBehaviour::RepeatableByDate;
        item.Scope = scope;
        EXPECT_NO_THROW(RepeatableRewardByDate reward(item)) << scope;
    }
}

TEST_F(PersistenceFixture, ListenerThatDisposesTheWalletStopsTheCallbacks) {
    Listener listener;
    VuWallet<std::string> wallet;
    wallet.dispatchesEvents = true;
    int callbacks = 0;
    // The wallet reports a change in two ways, through the event system and through this list. The
    // listener disposes the wallet during the event, and the list must then be left alone, so the
    // count stays at 0.
    wallet.onCurrencyUpdated.push_back([&](const std::string&, double, double) { ++callbacks; });
    VuEvents::RegisterEventListener("currencyUpdated", listener, EventWithMessage([&](EventParamsInfo) { wallet.Dispose(); }));
    wallet.Set("gems", 5);
    // The callback refers to local variables of this test, so it is removed before they go out of
    // scope.
    VuEvents::RemoveListener(listener);
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(wallet.isDisposed());
    // After disposal even a read throws; it does not return 0 as it would for an unknown currency.
    EXPECT_THROW(wallet.Get("gems"), ObjectDisposedException);
}

// ---- repeatable rewards on a clock away from UTC ----

class LocalDayTest : public PersistenceFixture, public ::testing::WithParamInterface<double> {
protected:
    // Local time `hour`:`minute` on the day `day` days after 2025-01-15, with the
    // clock's local offset set to the test's parameter.
    void AtLocal(int day, int hour, int minute = 0) {
        const double offsetHours = GetParam();
        env().SetLocalOffsetHours(offsetHours);
        // The default time is noon, so taking off twelve hours gives the midnight from which days
        // and hours are counted.
        const std::int64_t localMidnight = TestSupport::EngineEnvironment::kDefaultUtcNow - 12 * TimeSpan::TicksPerHour;
        const std::int64_t local = localMidnight + day * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
                                   minute * TimeSpan::TicksPerMinute;
        // UTC is local time minus the offset. Day 0 at 15:00 becomes 06:00 UTC for offset 9, but
        // 02:00 UTC on the next day for offset -11. The product is formed as a double before the
        // cast, so that 5.5 keeps its half hour.
        env().SetUtcNow(local - static_cast<std::int64_t>(offsetHours * static_cast<double>(TimeSpan::TicksPerHour)));
    }
    static VuPurchaseItem Item(double scope) {
        VuPurchaseItem item;
        item.ID = "weekly_pack";
        item.RewardBehaviour = VuPurchaseRewardBehaviour::RepeatableByDate;
        item.Scope = scope;
        item.Rewards->push_back(VuReward("Currency", "Soft", "10"));
        return item;
    }
    // Sends a record through a real inventory save and load and returns the new object. The result
    // is null unless exactly one record came back, so callers assert it before use.
    static std::shared_ptr<RepeatableRewardByDate> SaveAndLoad(const std::shared_ptr<RepeatableRewardByDate>& record) {
        VuInventory inventory("VuPurchaseManager");
        inventory.AddItem(record);
        auto database = std::make_shared<Serialization::VuSaveDatabase>();
        Serialization::VuSavingContext saving(database);
        inventory.Save(saving);
        // The name must match the saving inventory's, because the database key is derived from it.
        VuInventory loaded("VuPurchaseManager");
        Serialization::VuLoadingContext loading(database);
        loaded.Load(loading);
        const auto records = loaded.GetItemsOfType<RepeatableRewardByDate>();
        return records.size() == 1 ? records[0] : nullptr;
    }
};

TEST_P(LocalDayTest, ClaimDaysFollowTheLocalCalendarAcrossASaveAndLoad) {
    AtLocal(0, 15);
    const auto bought = std::make_shared<RepeatableRewardByDate>(Item(3));
    // Bought on the 15th with a scope of 3, the pack can be claimed on the 15th, 16th and 17th. It
    // expires at local midnight on the 18th, not 72 hours after the 15:00 purchase.
    EXPECT_EQ(bought->ExpireDate.Day(), 18);
    EXPECT_EQ(bought->ExpireDate.TimeOfDay().Ticks(), 0);

    // Saved before the first claim: the never-claimed date must stay the smallest date-time.
    const auto record = SaveAndLoad(bought);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->lastClaimedDate().IsNone()) << record->lastClaimedDate().ToString();
    EXPECT_EQ(record->ExpireDate, bought->ExpireDate) << record->ExpireDate.ToString();
    EXPECT_EQ(record->usesRemaining(), 3);
    EXPECT_EQ(record->Claim().size(), 1u);

    // Still the local day of the first claim, with one minute left.
    AtLocal(0, 23, 59);
    EXPECT_FALSE(record->IsClaimableNow());
    // Local midnight opens the next claim, although only nine hours have passed since the first.
    // For offset 9 this is 15:00 UTC on the 15th, so counting by UTC days would still refuse it.
    AtLocal(1, 0);
    const auto reloaded = SaveAndLoad(record);
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsClaimableNow());
    AtLocal(1, 0, 30);
    // The 16th and 17th remain; the 15th was used by the claim.
    EXPECT_EQ(reloaded->usesRemaining(), 2);
    AtLocal(2, 23, 59);
    EXPECT_TRUE(reloaded->IsClaimableNow());
    // The expiry moment itself already counts as expired, one minute after the last check that
    // still allowed a claim.
    AtLocal(3, 0);
    EXPECT_TRUE(reloaded->isExpired());
    EXPECT_EQ(reloaded->usesRemaining(), 0);
}

// Test names may not contain a sign or a dot, so offsets are named in whole minutes with a
// direction: 5.5 becomes East330min and -5 becomes West300min.
INSTANTIATE_TEST_SUITE_P(Offsets, LocalDayTest, ::testing::Values(9.0, 5.5, -5.0, -11.0), [](const auto& info) {
    const int minutes = static_cast<int>(info.param * 60);
    return std::string(minutes < 0 ? "West" : "East") + std::to_string(minutes < 0 ? -minutes : minutes) + "min";
});

TEST_F(PersistenceFixture, ClaimedRewardsShareTheirMetadataWithTheRecord) {
    VuPurchaseItem item;
    item.ID = "pack";
    item.RewardBehaviour = VuPurchaseRewardBehaviour::RepeatableByDate;
    item.Scope = 2;
    VuReward reward("Currency", "Soft", "10");
    reward.SetMetaData("source", "shop");
    item.Rewards->push_back(reward);
    RepeatableRewardByDate record(item);
    auto claimed = record.Claim();
    ASSERT_EQ(claimed.size(), 1u);
    // This writes through the returned reward, not through the record. Because both refer to the
    // same metadata, the stored reward shows the new entry too, so anyone tagging a claimed reward
    // also changes what the record holds.
    claimed[0].SetMetaData("reason", "Purchase");
    ASSERT_TRUE(record.Content);
    EXPECT_EQ(record.Content->at(0).GetMetaData("reason"), "Purchase");
}

} // namespace
} // namespace PersistenceTests
