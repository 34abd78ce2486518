/*
 * Checks how a product definition is turned into ids and prices for a store and a currency, and
 * how a finished purchase is reported. A product has a master id, a modified master id that adds a
 * discount group, such as "gems.eu", and the store's own id. The first test maps these on a
 * hand-built definition; tests that depend on the currency call Restock first, which restarts the
 * shop on fresh definitions and prices. The purchase tests follow a buy to its result, the balance
 * and the completion event.
 */
#include "shop/store/VuIAPDefinitionExtensions.h"
#include "tests/shop/ShopTestSupport.h"

namespace {

using namespace ShopTests;
using Hexling::Core::Store::VuIAPDefinition;
using Hexling::Unity::Store::VuIAPDefinitionExtensions;

// Two records for one store and one for another, so a test can see both the discount group and the
// filter by store.
VuIAPDefinition Definition() {
    VuIAPDefinition d;
    d.masterID = "gems";
    d.storeSpecificIDs = {{"Android:GooglePlay", "g.plain", std::nullopt}, {"Android:GooglePlay", "g.eu", "eu"}, {"iOS:AppStore", "i.plain", std::nullopt}};
    return d;
}

TEST(StoreIds, ModifiedIdsAndProductsFollowTheCurrentStore) {
    Hexling::Core::Store::VuStoreUtility::currentStoreName = "Android:GooglePlay";
    const auto d = Definition();
    EXPECT_EQ(VuIAPDefinitionExtensions::GetModifiedMasterID(d, "eu"), "gems.eu");
    EXPECT_EQ(VuIAPDefinitionExtensions::GetModifiedMasterID(d, std::nullopt), "gems");
    EXPECT_TRUE(VuIAPDefinitionExtensions::ContainsModifiedMasterID(d, "gems.eu"));
    // The bare master id does not count as a modified one, although GetModifiedMasterID returns it
    // when there is no group.
    EXPECT_FALSE(VuIAPDefinitionExtensions::ContainsModifiedMasterID(d, "gems"));
    const auto ids = VuIAPDefinitionExtensions::GetUnityIDs(d);
    // The iOS record is left out, so two of the three remain. The key used below is "GooglePlay",
    // the part of the store name after the colon.
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[1].masterID, "gems.eu");
    EXPECT_EQ(ids[1].ids.at("GooglePlay"), "g.eu");
    Hexling::Core::Store::VuStoreUtility::currentStoreName = "Desktop:Steam";
    EXPECT_TRUE(VuIAPDefinitionExtensions::GetUnityIDs(d).empty()) << "no record of that store";
    // The store name is static, so it is cleared for the tests that follow.
    Hexling::Core::Store::VuStoreUtility::currentStoreName.reset();
}

class StoreLayer : public ShopTest {
protected:
    // Data files, service catalogue and currency are all in place before the restart, so the shop
    // starts on them. The discounted product is priced in EUR only.
    void Restock(const std::string& currency) {
        WriteResource("StaticData/IAPs.json", R"([{"masterID":"gems_small","productType":0,"storeSpecificIDs":[
            {"storeName":"Android:GooglePlay","iapID":"com.zephyra.gems_small"},
            {"storeName":"Android:GooglePlay","iapID":"com.zephyra.gems_small.eu","discountGroupID":"eu"}]}])");
        WriteResource("StaticData/IAPDiscountGroups.json", R"([{"id":"eu","currencyCodes":["EUR"]}])");
        auto& service = Purchasing::SimulatedPurchaseService::Instance();
        service.SetCatalogue({{"com.zephyra.gems_small", "Small", "", {{"USD", 4.99}, {"EUR", 4.99}}},
                              {"com.zephyra.gems_small.eu", "Small", "", {{"EUR", 4.49}}}});
        service.settings.currencyCode = currency;
        StopShop();
        StartShop();
    }
};

TEST_F(StoreLayer, ThePlayersCurrencyPicksTheDiscountedProduct) {
    struct Case { const char* currency; const char* bought; const char* price; };
    // USD is in no discount group, so the plain product is bought at 4.99. EUR is in "eu", so
    // asking under the plain id gives 4.49, although the plain product has a EUR price of 4.99
    // too.
    for (const Case& c : {Case{"USD", "gems_small", "4.99 USD"}, Case{"EUR", "gems_small.eu", "4.49 EUR"}}) {
        Restock(c.currency);
        EXPECT_EQ(store->GetModifiedMasterProductID("gems_small"), c.bought) << c.currency;
        EXPECT_EQ(store->GetUnmodifiedMasterID(c.bought), "gems_small");
        EXPECT_EQ(store->GetProductCost("gems_small").value_or(""), c.price);
    }
}

TEST_F(StoreLayer, TheServiceIsSetUpWithOneProductPerStoreRecordOfEachDefinition) {
    Restock("USD");
    // Both records are configured although the currency is USD: the currency picks the product to
    // buy, not the products set up.
    const auto configuration = store->ConstructConfigurationBuilder();
    ASSERT_EQ(configuration.size(), 2u);
    EXPECT_EQ(configuration[0].id, "gems_small");
    EXPECT_EQ(configuration[1].id, "gems_small.eu");
    EXPECT_EQ(configuration[1].type, Purchasing::ProductType::Consumable);
    EXPECT_EQ(configuration[1].storeIDs.begin()->second, "com.zephyra.gems_small.eu");
}

TEST_F(StoreLayer, ADiscountedPurchaseIsVerifiedUnderItsMasterIdAndReportedAsRevenue) {
    Restock("EUR");
    std::vector<Hexling::Core::EventParamsInfo> completions;
    struct Listener : Hexling::Core::IEventListener {} listener;
    Hexling::Core::VuEvents::RegisterEventListener(UnityIAPManager::EVENT_IAP_PURCHASE_COMPLETE, listener,
                                                   Hexling::Core::EventWithMessage([&](Hexling::Core::EventParamsInfo i) { completions.push_back(i); }));
    EXPECT_EQ(Buy("gems_small"), 0);
    EXPECT_EQ(Hard(), 500);
    ASSERT_EQ(completions.size(), 1u);
    // A completion without the event would yield the empty default, and the id checks below would
    // then fail.
    const auto event = completions[0].GetParameter<Hexling::Core::Store::VuRevenueEvent>("revenueEvent", Hexling::Core::Store::VuRevenueEvent());
    EXPECT_EQ(event.productMasterID, "gems_small.eu");
    EXPECT_EQ(event.unmodifiedProductMasterID, "gems_small");
    EXPECT_EQ(event.productStoreID, "com.zephyra.gems_small.eu");
    EXPECT_EQ(event.metaISOCurrencyCode, "EUR");
    EXPECT_EQ(event.metaLocalizedPrice.ToString(), "4.49");
    EXPECT_EQ(event.discountGroupID, "eu");
    EXPECT_TRUE(event.transactionID && !event.transactionID->empty());
    EXPECT_NE(completions[0].GetParameter<std::shared_ptr<Hexling::Core::Store::VuRevenuePurchaseContext>>("revenuePurchaseContext", nullptr), nullptr)
        << "the completion carries its own purchase context";
    Hexling::Core::VuEvents::RemoveListener(listener);
}

TEST_F(StoreLayer, AnotherProductsCompletionNeitherEndsNorAnswersTheCurrentPurchase) {
    auto& service = Purchasing::SimulatedPurchaseService::Instance();
    // The slow answer keeps the purchase open while the other product's completion is sent in.
    service.settings.outcome = Purchasing::PurchaseOutcome::Slow;
    service.settings.slowSeconds = 0.3f;
    std::optional<VuPurchaseResult> result;
    manager->PurchaseItem(manager->GetPurchaseItem("gems_large"), [&](auto, const VuPurchaseResult& r, double) { result = r; });
    RunFrames(2);
    ASSERT_NE(store->currentRevenuePurchaseContext(), nullptr);
    // A transaction of an earlier run, delivered again by the store, completes meanwhile.
    Hexling::Core::Store::VuRevenueEvent redelivered;
    redelivered.productMasterID = redelivered.unmodifiedProductMasterID = "gems_small";
    store->OnProductPurchaseCompleted("gems_small", VuPurchaseResult(), redelivered);
    EXPECT_FALSE(result.has_value()) << "the waiting purchase is not answered by another product";
    EXPECT_NE(store->currentRevenuePurchaseContext(), nullptr) << "nor is its context ended";
    // The result alone is not enough: the manager must also have finished the purchase before the
    // balance is read.
    ASSERT_TRUE(WaitFor([&] { return result.has_value() && !manager->IsPurchaseInProgress(); }));
    EXPECT_EQ(result->resultCode, 0);
    EXPECT_EQ(Hard(), 1200);
}

} // namespace
