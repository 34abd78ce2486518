/*
 * Checks which catalogue entries count as visible in the shop while offers are active, and what an
 * interstitial offer puts in the popup queue. The fixture writes a small catalogue, restarts the
 * shop on it and installs a fresh offer manager. A test first adds offer definitions, which change
 * nothing by themselves, then instantiates some of them and asks the shop items or the profile's
 * queue for the effect. The offer manager is shared between the fixture and the code under test,
 * so it is removed again after each test.
 */
#include "shop/BasicShop.h"
#include "shop/offers/VuOfferDebugButtons.h"
#include "shop/offers/VuOfferManager.h"
#include "tests/shop/ShopTestSupport.h"

namespace {

using namespace ShopTests;
using Hexling::Unity::Store::ShopVariantOfferData;
using Hexling::Unity::Store::VuOfferDebugButtons;
using Hexling::Unity::Store::VuOfferManager;

// A catalogue with a master entry "box" and its variants "a" and "b", each selling its own
// item, and entries that only an offer or a time window could show.
class ShopItemVisibility : public ShopTest {
protected:
    void SetUp() override {
        // Set before ShopTest::SetUp so that the override is in place when the base fixture
        // starts.
        ProfileTest::tuningOverrides = {{"playerFacingShopCategories", R"(["currency"])"}};
        ShopTest::SetUp();
        WriteResource("StaticData/ShopItems.json", R"([
          {"id":"box","category":"currency","purchaseItemID":"free_gift","isConsumable":true,"isVisible":true,"variants":["a","b"],
           "prefabPath":"ui_offer_interstitial_popup"},
          {"id":"box","variantID":"a","category":"currency","purchaseItemID":"gems_large","isConsumable":true,"isVisible":true},
          {"id":"box","variantID":"b","category":"currency","purchaseItemID":"daily_pass","isConsumable":true,"isVisible":true},
          {"id":"hidden","category":"currency","purchaseItemID":"gems_small","isConsumable":true,"isVisible":false,"timeWindowID":"nowhere"},
          {"id":"windowed","category":"currency","purchaseItemID":"gacha_basic_1","isConsumable":true,"isVisible":true,"timeWindowID":"nowhere"}])");
        // The restart makes the shop start with the catalogue just written instead of the one
        // present during ShopTest::SetUp.
        StopShop();
        StartShop();
        offers = std::make_shared<VuOfferManager>();
        VuOfferManager::Adopt(offers);
        // Cleared before LoadModule runs, so that the tests work with the offers they add through
        // Define.
        offers->offersAssetPath.clear();
        RunToEnd([&](auto& c) { return offers->LoadModule(c); });
    }
    // Undoes SetUp in reverse: the offer manager goes first, while the base fixture it was set up
    // on still stands.
    void TearDown() override {
        VuOfferManager::Dump();
        offers.reset();
        ShopTest::TearDown();
    }
    // Returns the same object that was registered, which lets a test fill in promotionalShopItems
    // afterwards, before it calls Give. With one use per offer, a newly given offer reports one
    // use remaining.
    std::shared_ptr<ShopVariantOfferData> Define(const std::string& id, const std::string& item, const std::string& variant) {
        auto offer = std::make_shared<ShopVariantOfferData>();
        offer->id = id;
        offer->shopItemID = item;
        offer->shopItemVariantID = variant;
        offer->totalUsesPerOffer = 1;
        offers->AddDefinition(offer);
        return offer;
    }
    // Instantiates a defined offer and turns a null result into false. Define must have registered
    // the id first.
    bool Give(const std::string& id, nlohmann::json payload = nlohmann::json::object()) {
        return offers->InstantiateOffer(offers->GetOfferDefinition(id), "test", payload) != nullptr;
    }
    // Joins the visible keys in a fixed order, so a master shown together with its first variant
    // would read "box box:a". Comparing with a single key therefore also proves that the other two
    // are hidden.
    std::string Visible() {
        std::string out;
        for (const char* key : {"box", "box:a", "box:b"})
            if (manager->GetShopItemData(key)->IsVisibleInShop(false)) out += std::string(out.empty() ? "" : " ") + key;
        return out;
    }
    std::shared_ptr<VuOfferManager> offers;
};

TEST_F(ShopItemVisibility, AnOfferedVariantReplacesItsMasterAndTheFirstListedVariantWins) {
    Define("offer_a", "box", "a");
    Define("offer_b", "box", "b");
    EXPECT_EQ(Visible(), "box");
    ASSERT_TRUE(Give("offer_b"));
    EXPECT_EQ(Visible(), "box:b");
    ASSERT_TRUE(Give("offer_a"));
    // Both offers are active now. "a" wins because the master lists its variants as a, b, although
    // offer_b was given earlier.
    EXPECT_EQ(Visible(), "box:a");
    EXPECT_TRUE(manager->GetShopItemData("box")->IsVisibleInShop(true)) << "the master may stand in for its variants";
}

TEST_F(ShopItemVisibility, AForcedOfferShowsAnEntryOutsideItsWindowButAMissingWindowHidesTheRest) {
    Define("force", "hidden", "");
    EXPECT_FALSE(manager->GetShopItemData("hidden")->IsVisibleInShop(false));
    EXPECT_FALSE(manager->GetShopItemData("windowed")->IsVisibleInShop(false)) << "no time window of that name exists";
    // The offer itself carries no variant; its payload flags are what make the entry visible
    // despite isVisible being false and its window not existing.
    ASSERT_TRUE(Give("force", {{VuOfferManager::PAYLOAD_KEY_IGNORE_SHOP_ITEM_VISIBILITY, true}, {VuOfferManager::PAYLOAD_KEY_FORCE_SHOP_ITEM_VISIBLE, true}}));
    EXPECT_TRUE(manager->GetShopItemData("hidden")->IsVisibleInShop(false));
    EXPECT_FALSE(manager->GetShopItemData("hidden")->IsVisibleInShop(true)) << "the forcing offer counts only for the offered entry itself";
}

TEST_F(ShopItemVisibility, AnInterstitialOfferQueuesItsPopupOnceAndOtherOffersQueueNothing) {
    auto promoted = Define("promoted", "box", "a");
    promoted->promotionalShopItems = {{ShopItemData::PROMOTIONAL_SHOP_ITEM_INTERSTITIAL, "box"}};
    auto missing = Define("missing", "box", "b");
    missing->promotionalShopItems = {{ShopItemData::PROMOTIONAL_SHOP_ITEM_INTERSTITIAL, "nothing"}};
    // Counts are compared with this starting value, so popups already waiting in the queue don't
    // matter.
    const auto queued = profile->delayedPopupQueue.Count();
    ASSERT_TRUE(Give("missing"));
    EXPECT_EQ(profile->delayedPopupQueue.Count(), queued) << "an interstitial item the catalogue lacks queues no popup";
    ASSERT_TRUE(Give("promoted"));
    ASSERT_EQ(profile->delayedPopupQueue.Count(), queued + 1);
    Zeph::DelayedMainMenuPopupInfo popup;
    // Picks the offer's popup out of the queue by its priority; the expectation after the loop
    // confirms that one was found.
    for (const auto& queuedPopup : profile->delayedPopupQueue)
        if (queuedPopup.priority == PurchaseManager::POPUP_PRIORITY_OFFER_INTERSTITIAL) popup = queuedPopup;
    EXPECT_EQ(popup.priority, PurchaseManager::POPUP_PRIORITY_OFFER_INTERSTITIAL);
    EXPECT_EQ(popup.prototypeID, "ui_offer_interstitial_popup");
    EXPECT_EQ(popup.arguments.at("Shop"), Zeph::BasicShop::INTERSTITIAL_OFFER);
    EXPECT_EQ(popup.arguments.at("ShopItemData"), "box");
    EXPECT_EQ(popup.arguments.at("offer"), "promoted");

    // Records the call as one string, prototype|purchase context|item key|offer id, so a single
    // comparison covers all four arguments.
    struct Presenter : Zeph::IInterstitialOfferPresenter {
        void ShowInterstitialOffer(const std::string& prototype, std::shared_ptr<Zeph::BasicShop> shop, std::shared_ptr<ShopItemData> item,
                                   std::shared_ptr<VuOfferManager::PersistentOfferState> offer) override {
            shown = prototype + "|" + shop->analyticPurchaseContext() + "|" + item->key() + "|" + offer->offerID;
        }
        std::string shown;
    } presenter;
    // Held in a variable through popup.open(). Being declared after the presenter, it is destroyed
    // before it.
    auto installed = Zeph::IInterstitialOfferPresenter::seam().Install(presenter);
    popup.open();
    EXPECT_EQ(presenter.shown, "ui_offer_interstitial_popup|Interstitial Offer|box|promoted");
}

TEST_F(ShopItemVisibility, DebugButtonsAddOnlyUsableOffersUnlessForced) {
    Define("force", "hidden", "");
    // Drops earlier log entries so that the single expected error can come only from the refused
    // AddOffer call.
    logged->Clear();
    EXPECT_FALSE(VuOfferDebugButtons::AddOffer(*offers, "force", false));
    ASSERT_EQ(logged->errors().size(), 1u);
    EXPECT_EQ(logged->errors()[0], "Could not instantiate the offer \"force\" because it is not usable");
    // The same offer goes through once forced, and the description then shows its one use from
    // Define.
    EXPECT_TRUE(VuOfferDebugButtons::AddOffer(*offers, "force", true));
    EXPECT_NE(VuOfferDebugButtons::DescribeActiveOffers(*offers).find("force\n-- Uses Remaining: 1\n"), std::string::npos);
}

} // namespace
