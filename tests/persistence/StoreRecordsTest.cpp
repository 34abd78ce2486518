// Wallets, costs, purchase items and results, in-app product records and
// repeatable rewards.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/text/VuTextTools.h"
#include "core/events/VuEvents.h"
#include "persistence/save/VuLoadingContext.h"
#include "persistence/save/VuSavingContext.h"
#include "persistence/store/Cost.h"
#include "persistence/store/RepeatableRewardByDate.h"
#include "core/store/VuDecimal.h"
#include "persistence/store/VuEnumWallet.h"
#include "persistence/store/VuIAPDefinition.h"
#include "persistence/store/VuPurchaseItem.h"
#include "persistence/store/VuWallet.h"
#include "tests/persistence/PersistenceFixture.h"

namespace PersistenceTests {

enum class TestCurrency { Soft, Hard, Upgrade };
// These names are also the currency names: the enum wallet test reaches TestCurrency::Hard through
// the string "Hard".
ZEPH_JSON_ENUM(TestCurrency, Soft, Hard, Upgrade)

namespace {

using namespace Hexling::Core;
using namespace Hexling::Core::Store;

constexpr double kInf = std::numeric_limits<double>::infinity();

// Listens to the wallet events and keeps their parameters in order, so tests can check what was
// announced as well as what was stored.
class WalletTest : public PersistenceFixture {
protected:
    // Carries no behaviour. It only identifies the registrations so that they can be removed
    // together.
    struct Listener : IEventListener {};
    void SetUp() override {
        PersistenceFixture::SetUp();
        VuEvents::RegisterEventListener("currencyUpdated", listener, EventWithMessage([this](EventParamsInfo info) {
                                            // Parameter 2 is the change in the balance. The
                                            // fallback of -999 makes a missing parameter fail the
                                            // comparison, where 0 could pass for a real delta.
                                            deltas.push_back(info.GetParameter<double>(2, -999));
                                        }));
        VuEvents::RegisterEventListener("currencyChangeImposeFailed", listener, EventWithMessage([this](EventParamsInfo info) {
                                            refusals.push_back(info.GetParameter<std::string>(1, ""));
                                            refusedAmounts.push_back(info.GetParameter<double>(0, -999));
                                        }));
    }
    void TearDown() override {
        // The callbacks capture this test object, so they have to go before it does. Otherwise an
        // event from a later test would write into freed memory.
        VuEvents::RemoveListener(listener);
        PersistenceFixture::TearDown();
    }
    Listener listener;
    std::vector<double> deltas;
    std::vector<std::string> refusals;
    std::vector<double> refusedAmounts;
};

// An increase is checked against the maximum only and a decrease against the minimum only. A
// balance that already lies outside the bounds can therefore move back step by step without
// jumping to the limit.
TEST_F(WalletTest, WritesClampInTheDirectionOfTheChange) {
    struct Case {
        double minimum, maximum, start;
        double write;
        // The delta is the stored balance minus the start, not the requested change: writing 150
        // over 90 with a maximum of 100 gives 10, not 60.
        double stored, delta;
    };
    const double low = std::numeric_limits<double>::lowest(), high = std::numeric_limits<double>::max();
    const Case cases[] = {
        {low, 100, 90, 150, 100, 10},   // capped at the maximum
        {0, high, 5, -3, 0, -5},        // floored at the minimum
        {0, 100, 150, 120, 120, -30},   // a decrease above the maximum looks only at the minimum
        {0, 100, -20, -10, -10, 10},    // an increase below the minimum looks only at the maximum
        {low, high, 5, -3, -3, -8},     // default bounds allow a negative balance
        {0, 100, 40, 40, 40, 0},        // no change
    };
    for (const auto& c : cases) {
        VuWallet<std::string> wallet;
        wallet.dispatchesEvents = true;
        // Goes in before the bounds are set, so a start of 150 can stand above a maximum of 100.
        wallet.RestoreBalance("gold", c.start);
        wallet.setMinimumValue(c.minimum);
        wallet.setMaximumValue(c.maximum);
        // Drops whatever the setup announced, so the single delta below belongs to the write under
        // test.
        deltas.clear();
        wallet.Set("gold", c.write);
        EXPECT_EQ(wallet.Get("gold"), c.stored) << c.start << " -> " << c.write;
        // One event per write, even when the balance stays the same. The last case announces a
        // delta of 0.
        ASSERT_EQ(deltas.size(), 1u);
        EXPECT_EQ(deltas[0], c.delta) << c.start << " -> " << c.write;
    }
}

TEST_F(WalletTest, ValuesThatAreNotFiniteAreRefused) {
    VuWallet<std::string> wallet;
    wallet.dispatchesEvents = true;
    wallet.Set("gold", 5);
    for (const double bad : {kInf, -kInf, std::nan("")}) wallet.Set("gold", bad);
    EXPECT_EQ(wallet.Get("gold"), 5);
    // Only the first write of 5 was announced. The three refused values log an error but send no
    // update.
    EXPECT_EQ(deltas.size(), 1u);
    EXPECT_EQ(CountLogs(LogType::Error, "[VuWallet] Refused to set the currency `gold`"), 3);
    // Adding infinity has the right sign, yet the result is not finite, so the call must report
    // failure.
    EXPECT_FALSE(wallet.ImposeAddPositiveCurrency("gold", kInf));
    EXPECT_EQ(wallet.Get("gold"), 5);
}

// The result tells whether the sign was accepted, not whether the whole amount was applied. Taking
// 8 from 5 with a minimum of 0 removes only 5 and still returns true.
TEST_F(WalletTest, ImposesAcceptOneSignOnly) {
    VuWallet<std::string> wallet;
    wallet.setMinimumValue(0);
    wallet.Set("gold", 5);
    EXPECT_TRUE(wallet.ImposeAddNegativeCurrency("gold", -8));  // cut short by the minimum, still true
    EXPECT_EQ(wallet.Get("gold"), 0);
    EXPECT_FALSE(wallet.ImposeAddPositiveCurrency("gold", -1));
    EXPECT_FALSE(wallet.ImposeAddNegativeCurrency("gold", 3));
    // NaN compares false with everything, so a plain check for a negative amount would let it
    // through.
    EXPECT_FALSE(wallet.ImposeAddPositiveCurrency("gold", std::nan("")));
    EXPECT_EQ(wallet.Get("gold"), 0);
    // Refusals are announced although this wallet's dispatchesEvents was not switched on. That
    // switch governs the update events.
    ASSERT_EQ(refusals.size(), 3u);
    EXPECT_EQ(refusals[0], "Can not add negative currency during impose event");
    EXPECT_EQ(refusedAmounts[0], -1);
    // Zero counts as acceptable and is no refusal.
    EXPECT_TRUE(wallet.ImposeAddPositiveCurrency("gold", 0));
}

TEST_F(WalletTest, EventsCallbacksCopiesAndDisposal) {
    VuWallet<std::string> wallet;
    std::vector<std::pair<double, double>> changes;
    wallet.onCurrencyUpdated.push_back([&](const std::string&, double now, double before) { changes.emplace_back(now, before); });
    EXPECT_FALSE(wallet.ContainsCurrency("gold"));
    // Writing 0 to an unknown currency creates its entry and runs the callbacks with 0 and 0.
    // Whether a currency is known is therefore a separate question from its balance.
    wallet.Set("gold", 0);
    EXPECT_TRUE(wallet.ContainsCurrency("gold"));
    wallet.Set("gold", 7);
    EXPECT_TRUE(deltas.empty());  // events off, callbacks still run
    EXPECT_EQ(changes, (std::vector<std::pair<double, double>>{{0, 0}, {7, 0}}));

    wallet.dispatchesEvents = true;
    wallet.setMaximumValue(10);
    // A copy takes the balances and the event switch but not the bounds: the maximum of 10 is back
    // at the default. Copying announces nothing.
    VuWallet<std::string> copy(wallet);
    EXPECT_TRUE(deltas.empty());
    EXPECT_EQ(copy.maximumValue(), std::numeric_limits<double>::max());
    EXPECT_EQ(copy.Get("gold"), 7);
    EXPECT_TRUE(copy.dispatchesEvents);

    copy.Set("silver", 2);
    // The walk runs over a list taken beforehand, so entries added inside the loop are not
    // visited. Otherwise "gold_twice" would be doubled in turn, and so on.
    for (const auto& [key, amount] : copy.GetEnumerator()) copy.Set(key + "_twice", 2 * amount);   // a walk that writes
    EXPECT_EQ(copy.GetEnumerator(), (std::vector<std::pair<std::string, double>>{{"gold", 7}, {"silver", 2}, {"gold_twice", 14}, {"silver_twice", 4}}));

    // After disposal reads throw as well as writes, so a stale wallet can't pass for an empty one.
    wallet.Dispose();
    EXPECT_THROW(wallet.Get("gold"), ObjectDisposedException);
    EXPECT_THROW(wallet.Set("gold", 1), ObjectDisposedException);
    EXPECT_THROW(wallet.GetEnumerator(), ObjectDisposedException);
}

// An enum member and its hashed name reach the same balance, so a write through one is seen
// through the other. Names outside the enum are allowed and are saved too.
TEST_F(WalletTest, EnumWalletSharesBalancesWithNamesAndKeepsItsJsonForm) {
    VuEnumWallet<TestCurrency> wallet;
    wallet.Set(TestCurrency::Hard, 3);
    EXPECT_EQ(wallet.Get(HashedString("Hard")), 3);
    wallet.Set(HashedString("Hard"), 4);
    EXPECT_EQ(wallet.Get(TestCurrency::Hard), 4);
    wallet.Set(TestCurrency::Soft, 10);
    wallet.Set(HashedString("fragment_pool1"), 3);
    const auto members = wallet.MemberEntries();
    ASSERT_EQ(members.size(), 2u);  // the fragment currency is no member and is skipped
    // Entries keep the order in which they were first written, so Hard comes before Soft although
    // the enum lists Soft first.
    EXPECT_EQ(members[0].first, TestCurrency::Hard);

    wallet.dispatchesEvents = true;
    const std::string text = VuTextTools::jsonSerializer->Serialize(wallet);
    EXPECT_EQ(text,
              "{\"__currencies\":{\"Hard\":4.0,\"Soft\":10.0,\"fragment_pool1\":3.0},\"dispatchesEvents\":true,"
              "\"minimumValue\":-1.7976931348623157E+308,\"maximumValue\":1.7976931348623157E+308}");
    deltas.clear();
    VuEnumWallet<TestCurrency> read;
    // If reading went through the bounded write, the 10 for Soft would be cut to 1. The maximum in
    // the text then replaces this one.
    read.setMaximumValue(1);  // reading applies no bound
    VuTextTools::jsonSerializer->Populate(text, read);
    EXPECT_EQ(read.Get(TestCurrency::Soft), 10);
    EXPECT_EQ(read.Get(HashedString("fragment_pool1")), 3);
    EXPECT_EQ(read.maximumValue(), std::numeric_limits<double>::max());
    // The text switches events on for the wallet being read, and restoring its balances must still
    // announce nothing.
    EXPECT_TRUE(deltas.empty());
}

// ---- costs ----

Cost Amounts(std::initializer_list<std::pair<const char*, double>> amounts) {
    Cost cost;
    for (const auto& [currency, amount] : amounts) cost.Set(currency, amount);
    return cost;
}

// A product ID decides the kind before any amount is looked at, so a store product with an amount
// of 0 is still IAP and not free. An advert counts as free because it takes no currency.
TEST_F(PersistenceFixture, CostKindsAndComparisons) {
    Cost product("P");
    product.Set("Soft", 0);
    EXPECT_EQ(product.kind(), Cost::Kind::IAP);
    EXPECT_FALSE(product.IsFree());
    Cost advert;
    advert.adCampaign = "rewarded";
    EXPECT_EQ(advert.kind(), Cost::Kind::Ad);
    EXPECT_TRUE(advert.IsFree());
    EXPECT_EQ(Cost().kind(), Cost::Kind::Free);
    EXPECT_EQ(Amounts({{"Soft", 5}}).kind(), Cost::Kind::VirtualCurrency);

    struct Case { Cost lhs, rhs; bool equal, greater, greaterEqual; };
    Cost withProduct = Amounts({{"Soft", 100}});
    withProduct.iapID = "P";
    // Equality compares the currency entries and ignores the product ID. For ordering, a missing
    // currency counts as 0, so Soft 100 is >= Soft 100 with Hard 0 without being equal to it. Soft
    // 100 against Hard 1 has neither side covering the other, so a false >= does not mean that the
    // other cost is larger.
    const Case cases[] = {
        {Amounts({{"Soft", 100}}), withProduct, true, false, true},
        {Amounts({{"Soft", 100}}), Amounts({{"Soft", 100}, {"Hard", 0}}), false, false, true},
        {Amounts({{"Soft", 100}, {"Hard", 5}}), Amounts({{"Soft", 50}}), false, true, true},
        {Amounts({{"Soft", 100}}), Amounts({{"Hard", 1}}), false, false, false},
        {Amounts({{"Soft", 1}}), Cost(), false, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.lhs == c.rhs, c.equal);
        EXPECT_EQ(c.lhs > c.rhs, c.greater);
        EXPECT_EQ(c.lhs >= c.rhs, c.greaterEqual);
    }
    EXPECT_TRUE(Equals(nullptr, nullptr));
    EXPECT_FALSE(Equals(&product, nullptr));
}

TEST_F(PersistenceFixture, CostArithmeticAndJsonForm) {
    Cost priced = Amounts({{"Soft", 10}});
    priced.iapID = "P";
    const Cost tripled = priced * 3;
    EXPECT_EQ(tripled.Get("Soft"), 30);
    // Scaling changes the amounts only: a store product stays a store product (a scaled real-money
    // price that lost its product would read, and be bought, as free).
    EXPECT_EQ(tripled.iapID, std::optional<std::string>("P"));
    // Both sides' currencies take part and a missing one counts as 0, so Hard becomes 0 - 2 = -2.
    // The difference is not cut off at zero.
    const Cost difference = Amounts({{"Soft", 10}}) - Amounts({{"Soft", 4}, {"Hard", 2}});
    EXPECT_EQ(difference.Get("Soft"), 6);
    EXPECT_EQ(difference.Get("Hard"), -2);
    const Cost sum = Amounts({{"Soft", 10}}) + Amounts({{"Hard", 2}});
    EXPECT_EQ(sum.currencies(), (Cost::Currencies{{"Hard", 2}, {"Soft", 10}}));
    Cost unchanged = Amounts({{"Soft", 1}});
    // An amount under an empty currency name is ignored, so it can't turn up later as an entry
    // nobody can pay.
    unchanged.Set("", 5);
    auto copy = unchanged.currencies();
    copy["Soft"] = 99;
    EXPECT_EQ(unchanged.currencies(), (Cost::Currencies{{"Soft", 1}}));

    EXPECT_EQ(VuTextTools::jsonSerializer->Serialize(priced), "{\"adCampaign\":null,\"iapID\":\"P\",\"_currencies\":{\"Soft\":10.0}}");
    // Fields missing from the text are accepted, so a cost may be written with its currencies
    // alone.
    const auto read = VuTextTools::jsonSerializer->Deserialize<Cost>("{\"_currencies\":{\"Hard\":2.5}}");
    EXPECT_EQ(read.Get("Hard"), 2.5);
}

// ---- purchase items and results ----

TEST_F(PersistenceFixture, PurchaseItemCopiesMergesAndDerivedMembers) {
    VuPurchaseItem item;
    item.ID = "pack";
    item.Tags = {"A", "B"};
    item.Scope = 7;
    item.Rewards->push_back(VuReward("Currency", "Soft", "2.9"));
    item.UnmodifiedCost->Set("Hard", 5);
    EXPECT_EQ(item.FirstItem(), "Soft");
    // The quantity is text in the reward, and the fraction is cut off, not rounded: "2.9" gives 2.
    EXPECT_EQ(item.FirstQuantity(), 2);

    // A copy owns its rewards. Metadata set on the copy's first reward must not appear on the
    // original's.
    VuPurchaseItem copy(item);
    copy.Rewards->at(0).SetMetaData("visible", "false");
    EXPECT_FALSE(item.Rewards->at(0).GetMetaData("visible").has_value());
    EXPECT_EQ(copy.Scope, 7);

    VuPurchaseItem other;
    other.ID = "pack";
    other.Tags = {"B", "C"};
    // Tags are joined without duplicates and keep their order: A, B with B, C gives A, B, C. The
    // cost and rewards stay those of the item the merge is called on.
    const auto merged = item.MergeWith(&other);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->Tags, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(merged->UnmodifiedCost, item.UnmodifiedCost);
    EXPECT_EQ(merged->Rewards, item.Rewards);
    other.ID = "else";
    // Items merge only under the same ID. A mismatch yields an empty result and a log line, so
    // callers have to check before they use it.
    EXPECT_FALSE(item.MergeWith(&other));
    EXPECT_EQ(CountLogs("Unable to merge purchase items because the ID \"else\" does not match \"pack\""), 1);

    const std::string text = VuTextTools::jsonSerializer->Serialize(item);
    // FirstItem and FirstQuantity are worked out from the rewards but still written to the text,
    // so reading the same text back has to tolerate them.
    EXPECT_NE(text.find("\"FirstItem\":\"Soft\",\"FirstQuantity\":2"), std::string::npos) << text;
    const auto read = VuTextTools::jsonSerializer->Deserialize<VuPurchaseItem>(text);
    EXPECT_EQ(read.Rewards->size(), 1u);
    EXPECT_EQ(read.UnmodifiedCost->Get("Hard"), 5);
    VuPurchaseItem word;
    word.Rewards->push_back(VuReward("Card", "c", "many"));
    // A quantity that is not a number gives 0 and does not throw, the same answer as for an item
    // without rewards.
    EXPECT_EQ(word.FirstQuantity(), 0);
    EXPECT_EQ(VuPurchaseItem().FirstQuantity(), 0);
}

TEST_F(PersistenceFixture, ResultCodeNamesAndFamilies) {
    EXPECT_EQ(PurchaseResultConstants::GetResultCodeName(1001), "RESULT_NOT_ENOUGH_CURRENCY");
    EXPECT_EQ(PurchaseResultConstants::GetResultCodeName(3003), "RESULT_AD_FAILED");
    EXPECT_EQ(PurchaseResultConstants::GetResultCodeName(42), "RESULT_UNKNOWN");
    // In these cases codes of one family share the same thousand: 1001 and 1104 belong together,
    // while 2005 and 3003 do not. 0 to 999 is a family of its own.
    struct Case { int lhs, rhs; bool same; };
    for (const Case& c : {Case{1001, 1104, true}, Case{2005, 3003, false}, Case{0, 999, true}, Case{2000, 2007, true}}) {
        EXPECT_EQ(PurchaseResultConstants::AreSameResultFamily(c.lhs, c.rhs), c.same) << c.lhs << " " << c.rhs;
    }
    // A result that nobody has filled in counts as a success, so a failure has to be set
    // explicitly.
    EXPECT_TRUE(VuPurchaseResult{}.isSuccessful());
}

// ---- in-app products ----

TEST_F(PersistenceFixture, StoreIdentifiersByStoreAndGroup) {
    VuIAPDefinition definition;
    definition.storeSpecificIDs = {{"Android:GooglePlay", "a", std::nullopt},
                                   {"Android:GooglePlay", "b", "G"},
                                   {"iOS:AppStore", "c", std::nullopt}};
    const std::optional<std::string> android = VuStoreUtility::ANDROID_GOOGLEPLAY;
    // The entry of the asked-for discount group is found although one without a group comes first
    // for the same store.
    EXPECT_EQ(definition.GetStoreID("G", android).iapID, "b");
    EXPECT_EQ(definition.GetStoreIDs(android).size(), 2u);
    EXPECT_EQ(definition.GetDiscountGroupForStoreSpecificID("b", android), "G");
    // "c" exists, but only for the other store. Lookups go by store as well as by ID.
    EXPECT_FALSE(definition.GetDiscountGroupForStoreSpecificID("c", android).has_value());
    // An unknown group does not fall back to the entry without a group. The answer is a record
    // with all three fields empty, which the caller has to check.
    const auto none = definition.GetStoreID("Z", android);
    EXPECT_FALSE(none.storeName || none.iapID || none.discountGroupID);
}

TEST_F(PersistenceFixture, RevenueContextRoundTripsAndDisposesOnce) {
    VuRevenuePurchaseContext context("gems_small", "shop", "offer", "item1");
    VuRevenueEvent event;
    event.productMasterID = "gems_small_discount";
    int changes = 0;
    context.onValueChanged.push_back([&] { ++changes; });
    // The context puts its own callback in this list. Running the list hands it the final product
    // ID, while the unmodified ID stays as it was.
    for (const auto& callback : context.onInAppPurchaseIDFinalized) callback(event);
    EXPECT_EQ(context.productMasterID, "gems_small_discount");
    const std::string text = VuTextTools::jsonSerializer->Serialize(context);
    EXPECT_EQ(text, "{\"unmodifiedProductMasterID\":\"gems_small\",\"analyticsOrigin\":\"shop\",\"analyticsReason\":\"offer\","
                    "\"purchaseItemID\":\"item1\",\"productMasterID\":\"gems_small_discount\"}");
    VuRevenuePurchaseContext read;
    // The unmodified ID is otherwise set through the constructor, so filling an existing object
    // from text has to restore it as well.
    VuTextTools::jsonSerializer->Populate(text, read);
    EXPECT_EQ(read.unmodifiedProductMasterID(), "gems_small");
    EXPECT_EQ(read.productMasterID, "gems_small_discount");
    // Starts the count afresh, so the 1 below comes from Dispose alone. Listeners get that last
    // call before the list is emptied.
    changes = 0;
    context.Dispose();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(context.onValueChanged.empty());
}

TEST_F(PersistenceFixture, PricesAreExactDecimals) {
    VuRevenueEvent event;
    event.metaLocalizedPrice = VuDecimal::Parse("4.99");
    event.referencePrice = VuDecimal::Parse("0.10");
    const std::string text = VuTextTools::jsonSerializer->Serialize(event);
    // The price 0.10 keeps its last zero in the text, and 4.99 appears without the rounding noise
    // of a binary fraction.
    EXPECT_NE(text.find("\"referencePrice\":0.10,\"metaLocalizedPrice\":4.99"), std::string::npos) << text;
    const auto read = VuTextTools::jsonSerializer->Deserialize<VuRevenueEvent>(text);
    // The arguments are the digits and the number of decimals: 499 with 2 decimals is 4.99.
    EXPECT_EQ(read.metaLocalizedPrice, VuDecimal(499, 2));
    // Equality goes by value, so the trailing zero makes no difference here although it does in
    // the text.
    EXPECT_EQ(VuDecimal::Parse("0.1"), VuDecimal::Parse("0.10"));
    EXPECT_LT(VuDecimal::Parse("-1.5"), VuDecimal::Parse("1"));
    // The whole part is 0, which has no sign as an integer, so the minus has to be kept
    // separately.
    EXPECT_EQ(VuDecimal::Parse("-0.05").ToString(), "-0.05");
    EXPECT_FALSE(VuDecimal::TryParse("1e2").has_value());
    EXPECT_FALSE(VuDecimal::TryParse("1,5").has_value());
}

// ---- repeatable rewards ----

class RepeatableRewardTest : public PersistenceFixture {
protected:
    // Local 15:00 on 2025-01-15 (the fixture's clock has no local offset).
    void SetUp() override {
        PersistenceFixture::SetUp();
        // The default time is noon, so three hours more gives 15:00. Starting in mid-day lets the
        // tests tell calendar days from spans of 24 hours.
        env().SetUtcNow(TestSupport::EngineEnvironment::kDefaultUtcNow + 3 * TimeSpan::TicksPerHour);
    }
    // Taking 12 hours off noon gives midnight of the first day, and the offsets are added to that.
    // Times are absolute, not relative to the current clock: At(1, 0) is midnight on the 16th, and
    // a smaller offset than before turns the clock back.
    void At(int dayOffset, int hour) {
        env().SetUtcNow(TestSupport::EngineEnvironment::kDefaultUtcNow - 12 * TimeSpan::TicksPerHour +
                        dayOffset * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour);
    }
    // One reward is marked as not repeatable, one has no mark and one is marked as repeatable. The
    // last two make up the daily claim, so a missing mark counts as repeatable.
    VuPurchaseItem Item(double scope) {
        VuPurchaseItem item;
        item.ID = "daily_pack";
        item.RewardBehaviour = VuPurchaseRewardBehaviour::RepeatableByDate;
        item.Scope = scope;
        VuReward once("Currency", "Hard", "100");
        once.SetMetaData("repeatable", "false");
        VuReward daily("Currency", "Soft", "10");
        VuReward tagged("Card", "c1", "1");
        tagged.SetMetaData("repeatable", "true");
        *item.Rewards = {once, daily, tagged};
        return item;
    }
};

TEST_F(RepeatableRewardTest, SevenDaysOfClaimsAcrossMidnight) {
    RepeatableRewardByDate record(Item(7));
    ASSERT_TRUE(record.Content);
    EXPECT_EQ(record.Content->size(), 2u);  // the non-repeatable reward is not part of the daily claim
    // Seven calendar days count from the 15th, the day of purchase included, so the last usable
    // day is the 21st and the record ends at midnight on the 22nd, not at 15:00.
    EXPECT_EQ(record.ExpireDate.Day(), 22);
    EXPECT_EQ(record.ExpireDate.Hour(), 0);
    EXPECT_EQ(record.usesRemaining(), 7);
    EXPECT_EQ(record.Claim().size(), 2u);
    EXPECT_EQ(record.usesRemaining(), 6);
    EXPECT_TRUE(record.Claim().empty());  // the same day again

    At(0, 23);
    EXPECT_FALSE(record.IsClaimableNow());
    // Only nine hours after the claim, but a new date. Claims go by calendar day and not by
    // elapsed time.
    At(1, 0);  // just after midnight: a new calendar day
    EXPECT_TRUE(record.IsClaimableNow());
    At(7, 0);  // the expiry midnight
    EXPECT_TRUE(record.isExpired());
    EXPECT_FALSE(record.IsClaimableNow());
    // Only one of the seven uses was claimed. Days that pass unclaimed are lost and are not saved
    // up.
    EXPECT_EQ(record.usesRemaining(), 0);
}

TEST_F(RepeatableRewardTest, ShortAndZeroScopes) {
    // Half a day is rounded up to the rest of the purchase day, so the record ends at the next
    // midnight and can be claimed once.
    RepeatableRewardByDate half(Item(0.5));
    EXPECT_EQ(half.ExpireDate.Day(), 16);
    EXPECT_EQ(half.usesRemaining(), 1);
    // A scope of zero still builds a record, but one that has expired from the start, and the log
    // says why.
    RepeatableRewardByDate none(Item(0));
    EXPECT_TRUE(none.isExpired());
    EXPECT_EQ(none.usesRemaining(), 0);
    EXPECT_EQ(CountLogs("the provided purchase item's scope is set to 0.0. This should be a positive non-zero value"), 1);
}

// The last claim was on the 17th. On the 16th the date differs from it but is not later, so a
// check for a different day alone would hand out a second reward. The 18th is the next day that
// counts.
TEST_F(RepeatableRewardTest, ClockSetBackKeepsTheRecordUnclaimable) {
    RepeatableRewardByDate record(Item(7));
    At(2, 10);
    EXPECT_EQ(record.Claim().size(), 2u);
    At(1, 10);  // the device clock went back a day
    EXPECT_FALSE(record.IsClaimableNow());
    At(3, 0);
    EXPECT_TRUE(record.IsClaimableNow());
}

TEST_F(RepeatableRewardTest, SavedInTheInventoryAndFoundByRestrictions) {
    auto record = std::make_shared<RepeatableRewardByDate>(Item(3));
    // Claimed before saving, so there is a claim date to carry over and the loaded record must
    // still refuse a second claim that day.
    record->Claim();
    VuInventory inventory("VuPurchaseManager");
    inventory.AddItem(record);
    auto database = std::make_shared<Serialization::VuSaveDatabase>();
    Serialization::VuSavingContext saving(database);
    inventory.Save(saving);
    // The type name is stored with the item, and loading relies on it to build the right kind of
    // record again. Changing that name would affect saves that already exist.
    EXPECT_NE(database->Find("VuPurchaseManager_items")->get<std::string>().find("Hexling.Core.RepeatableRewardByDate"),
              std::string::npos);

    // A second inventory with the same name, because the name forms the start of the save key:
    // "VuPurchaseManager" gives "VuPurchaseManager_items".
    VuInventory loaded("VuPurchaseManager");
    Serialization::VuLoadingContext loading(database);
    loaded.Load(loading);
    const auto records = loaded.GetItemsOfType<RepeatableRewardByDate>();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->id(), "daily_pack");
    EXPECT_EQ(records[0]->ExpireDate, record->ExpireDate);
    // Compared to the millisecond, so finer parts of the time are not covered by this check.
    EXPECT_EQ(records[0]->lastClaimedDate().ToUnixTimeMilliseconds(), record->lastClaimedDate().ToUnixTimeMilliseconds());
    EXPECT_EQ(records[0]->Content->size(), 2u);

    const VuInventory::Restrictions claimable{std::make_shared<VuRepeatableRewardClaimableRestriction>(true)};
    const VuInventory::Restrictions unclaimable{std::make_shared<VuRepeatableRewardClaimableRestriction>(false),
                                                std::make_shared<VuRepeatableRewardIDRestriction>("daily_pack")};
    EXPECT_EQ(loaded.GetItemCount(claimable), 0);
    EXPECT_EQ(loaded.GetItemCount(unclaimable), 1);
    // The next morning the same loaded record passes the claimable restriction. The answer is
    // worked out from the clock at each count and not stored at load.
    At(1, 9);
    EXPECT_EQ(loaded.GetItemCount(claimable), 1);
}

} // namespace
} // namespace PersistenceTests
