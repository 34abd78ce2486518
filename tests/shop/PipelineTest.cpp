/*
 * Checks the purchase pipeline from choosing a popup to revealing the cards. A recording presenter
 * takes the place of the user interface: it stores each popup, message and reveal, and keeps the
 * button callbacks so that a test can press them later. The fixture writes purchase items and shop
 * entries, each shaped to reach one branch of the pipeline, and restarts the shop to load them.
 * Run and RunKept then buy by key and return the result code, while balances, awarded rewards and
 * presenter records show what happened.
 */
#include "rules/gachapon/VuGachaponSystem.h"
#include "shop/ShopPurchasePipeline.h"
#include "shop/ads/IRewardedVideos.h"
#include "tests/shop/ShopTestSupport.h"

namespace {

using namespace ShopTests;

// Shows nothing and decides nothing. A confirmation is recorded but not answered, so a purchase
// that asks first goes no further until the test runs the pipeline again as confirmed.
struct RecordingPresenter : IShopPresenter {
    void ShowConfirmation(const std::string& prototypeID, IShop&, const std::shared_ptr<ShopItemData>&, const ShopConfirmationArguments& arguments) override {
        confirmations.push_back(prototypeID);
        paragonViews.push_back(arguments.paragonView);
    }
    void ShowWait(bool shown) override { waits.push_back(shown); }
    void ShowFailure(const std::string& key) override { failures.push_back(key); }
    void OfferUserToBuyMoreCurrency(const std::string& currency) override { moreCurrency.push_back(currency); }
    void ShowMessage(const std::string& title, const std::string&) override { messages.push_back(title); }
    void RevealCards(ShopCardReveal reveal) override { reveals.push_back(std::move(reveal)); }
    // The callback is kept, not called, so a test can check whether the button was offered and
    // press it at a moment of its choice.
    void SetupRebuyButton(const std::shared_ptr<Hexling::Core::Store::VuPurchaseItem>&, int, std::function<void()> clicked) override { rebuy = std::move(clicked); }
    void SetupRerollButton(const std::string& placement, std::function<void()> watched) override {
        rerollPlacement = placement;
        reroll = std::move(watched);
    }
    std::vector<std::string> confirmations, failures, moreCurrency, messages;
    std::vector<ShopCardReveal> reveals;
    std::vector<std::shared_ptr<Zeph::ParagonView>> paragonViews;
    std::function<void()> rebuy, reroll;
    std::string rerollPlacement;
    std::vector<bool> waits;
};

// Reports a video as ready and completes it within the call, so a re-roll that depends on a
// watched video goes straight on.
struct AvailableVideos : IRewardedVideos {
    bool isRewardedVideoAvailable() const override { return true; }
    void ShowRewardedVideo(std::function<void(bool)> callback, const std::string&, const std::string&) override { callback(true); }
};

// Purchase does nothing because the tests call the pipeline directly; the pipeline still needs a
// shop for its context name.
struct TestShop : IShop {
    std::string analyticPurchaseContext() const override { return "TopLevelShop"; }
    void Purchase(const std::shared_ptr<ShopItemData>&) override {}
};

class Pipeline : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        // Tags and rewards steer the pipeline here: Rerollable and DontBuyAgain decide the buttons
        // after a reveal, AdjustCostToMax lets a scaler apply, Multi and a ParagonSkin reward
        // choose the popup, and CountsAsFinitePull ties a card sale to the finite pools.
        WriteResource("StaticData/PurchaseItems.json", R"([
          {"ID":"pull","Tags":["Rerollable","CardFan"],"RewardBehaviour":"Regular","Rewards":[{"Category":"GachaponPull","Item":"box_basic","Value":"1"}],
           "UnmodifiedCost":{"_currencies":{"Soft":100}}},
          {"ID":"stack","Tags":["AdjustCostToMax"],"RewardBehaviour":"Regular","Rewards":[{"Category":"Currency","Item":"Upgrade","Value":"10"},
           {"Category":"Card","Item":"kit01","Value":"1"}],"UnmodifiedCost":{"_currencies":{"Soft":50}}},
          {"ID":"dear","RewardBehaviour":"Regular","Rewards":[{"Category":"Currency","Item":"Soft","Value":"1"}],"UnmodifiedCost":{"_currencies":{"Upgrade":5}}},
          {"ID":"gems_small","RewardBehaviour":"Regular","Rewards":[{"Category":"Currency","Item":"Hard","Value":"500"}],"UnmodifiedCost":{"iapID":"gems_small"}},
          {"ID":"empty_pack","RewardBehaviour":"Regular","Rewards":[{"Category":"GachaponPull","Item":"drained","Value":"1"}],"UnmodifiedCost":{"_currencies":{"Soft":10}}},
          {"ID":"pick_a","Tags":["CountsAsFinitePull"],"RewardBehaviour":"Regular","Rewards":[{"Category":"Card","Item":"kit01","Value":"1"}],"UnmodifiedCost":{"_currencies":{"Soft":10}}},
          {"ID":"pick_b","Tags":["CountsAsFinitePull"],"RewardBehaviour":"Regular","Rewards":[{"Category":"Card","Item":"kit02","Value":"1"}],"UnmodifiedCost":{"_currencies":{"Soft":10}}},
          {"ID":"finite_pull","RewardBehaviour":"Regular","Rewards":[{"Category":"GachaponPull","Item":"finite_cats","Value":"1"}],"UnmodifiedCost":{"_currencies":{"Soft":10}}},
          {"ID":"multi","Tags":["Multi"],"RewardBehaviour":"Regular","Rewards":[{"Category":"Currency","Item":"Upgrade","Value":"1"}],"UnmodifiedCost":{}},
          {"ID":"skin","RewardBehaviour":"Regular","Rewards":[{"Category":"Currency","Item":"Upgrade","Value":"1"},
           {"Category":"ParagonSkin","Item":"par_whiskerton","Value":"1"}],"UnmodifiedCost":{}},
          {"ID":"once","Tags":["CardFan","DontBuyAgain","Rerollable"],"RewardBehaviour":"Regular","Rewards":[{"Category":"GachaponPull","Item":"box_basic","Value":"1"}],
           "UnmodifiedCost":{"_currencies":{"Soft":100}}}])");
        // An entry with a confirmation text asks before it buys; the others go straight to the
        // purchase.
        WriteResource("StaticData/ShopItems.json", R"([
          {"id":"pull","category":"boxes","purchaseItemID":"pull","isConsumable":true,"isVisible":true,"confirmDescriptionLocalizationKey":"confirm"},
          {"id":"stack","category":"boxes","purchaseItemID":"stack","isConsumable":true,"isVisible":true},
          {"id":"dear","category":"boxes","purchaseItemID":"dear","isConsumable":true,"isVisible":true},
          {"id":"gems","category":"currency","purchaseItemID":"gems_small","isConsumable":true,"isVisible":true},
          {"id":"empty_pack","category":"boxes","purchaseItemID":"empty_pack","isConsumable":true,"isVisible":true},
          {"id":"pick_a","category":"boxes","purchaseItemID":"pick_a","isConsumable":true,"isVisible":true},
          {"id":"pick_b","category":"boxes","purchaseItemID":"pick_b","isConsumable":true,"isVisible":true},
          {"id":"once","category":"boxes","purchaseItemID":"once","isConsumable":true,"isVisible":true},
          {"id":"multi","category":"boxes","purchaseItemID":"multi","isVisible":true,"confirmDescriptionLocalizationKey":"confirm","useRolodex":true},
          {"id":"skin","category":"boxes","purchaseItemID":"skin","isVisible":true,"confirmDescriptionLocalizationKey":"confirm","useRolodex":true},
          {"id":"preview","category":"boxes","purchaseItemID":"dear","isVisible":true,"confirmDescriptionLocalizationKey":"confirm","useRolodex":true}])");
        StopShop();
        StartShop();
        m_token = ShopPurchasePipeline::presenter().Install(view);
    }
    // Buys one entry and returns its result code, or -1 if no answer came within the wait. The
    // callback writes to a local variable by reference, so it must not be called after this
    // returns; RunKept serves those purchases.
    int Run(const std::string& key, bool confirmed = false, double scaler = 1) {
        std::optional<VuPurchaseResult> result;
        ShopPurchasePipeline::PerformStandardPurchasePipeline(shop, manager->GetShopItemData(key), [&](const auto&, const VuPurchaseResult& r) { result = r; },
                                                              confirmed, scaler);
        // A result alone is not enough: the manager may still be busy, and the next purchase needs
        // it idle.
        WaitFor([&] { return result.has_value() && !manager->IsPurchaseInProgress() && !manager->IsRestoringPurchases(); }, 15);
        return result ? result->resultCode : -1;
    }
    // A purchase whose callback outlives the call, as a re-buy or re-roll answers through it later.
    int RunKept(const std::string& key) {
        // The callback shares ownership of the code, so a late call from a re-buy or re-roll still
        // writes to valid memory.
        auto code = std::make_shared<int>(-1);
        ShopPurchasePipeline::PerformStandardPurchasePipeline(shop, manager->GetShopItemData(key), [code](const auto&, const VuPurchaseResult& r) { *code = r.resultCode; },
                                                              true);
        WaitFor([&] { return *code != -1 && !manager->IsPurchaseInProgress(); }, 15);
        return *code;
    }
    RecordingPresenter view;
    TestShop shop;

private:
    // Declared after the presenter, so it is destroyed before the object it was issued for.
    Engine::Subscription m_token;
};

// Multi, skin and preview all set useRolodex, yet just the last gets the card preview. The Multi
// tag and the skin reward therefore have to be tested before the rolodex rule, and the plain popup
// is what remains.
TEST_F(Pipeline, TheFirstMatchingRulePicksTheConfirmationPopup) {
    struct Case { const char* entry; const char* popup; bool showsParagon; };
    for (const Case c : {Case{"multi", "ui_multi_confirm_purchase_popup", false}, Case{"skin", "ui_paragon_skin_purchase_popup", true},
                         Case{"preview", "ui_cards_preview_popup", false}, Case{"pull", "ui_confirm_purchase_popup", false}}) {
        view.confirmations.clear();
        view.paragonViews.clear();
        ShopPurchasePipeline::PerformStandardPurchasePipeline(shop, manager->GetShopItemData(c.entry));
        ASSERT_EQ(view.confirmations, std::vector<std::string>{c.popup}) << c.entry;
        // A paragon view is passed along for the skin entry alone; the other popups get null.
        EXPECT_EQ(view.paragonViews[0] != nullptr, c.showsParagon) << c.entry;
        if (c.showsParagon) { EXPECT_EQ(view.paragonViews[0]->skinID(), 1); }
    }
}

TEST_F(Pipeline, AnEntryWithAConfirmationTextAsksFirstAndBuysFromThePopup) {
    ShopPurchasePipeline::PerformStandardPurchasePipeline(shop, manager->GetShopItemData("pull"));
    EXPECT_EQ(view.confirmations, std::vector<std::string>{"ui_confirm_purchase_popup"});
    EXPECT_EQ(profile->SoftCurrency(), 1000) << "nothing bought before the confirmation";
    // Passing confirmed as true is what a popup's buy button amounts to: the question is skipped
    // and the price of 100 is taken.
    EXPECT_EQ(Run("pull", true), 0);
    EXPECT_EQ(profile->SoftCurrency(), 900);
}

// A scaler of 3 turns the price of 50 into 150, so 1000 becomes 850. The currency reward grows
// from 10 to 30 in one entry, while the single card is given as three separate rewards, which
// makes four in all.
TEST_F(Pipeline, AnAdjustedTileScalesPriceAndQuantitiesAndRepeatsCards) {
    EXPECT_EQ(Run("stack", false, 3), 0);
    EXPECT_EQ(profile->SoftCurrency(), 850);
    ASSERT_EQ(rewards->awarded.size(), 4u);
    EXPECT_EQ(rewards->awarded[0].Quantity(), 30);
    EXPECT_EQ(rewards->awarded[1].Category, "Card");
    EXPECT_EQ(rewards->awarded[3].Category, "Card");
}

// Too little currency gives code 1001 in both of the first cases, but the reaction differs: for
// Soft the player is offered more to buy, for Upgrade there is nothing to offer and a failure text
// appears.
TEST_F(Pipeline, FailuresAreExplainedByCode) {
    EXPECT_EQ(Run("dear"), 1001);
    EXPECT_EQ(view.failures, std::vector<std::string>{"purchase_failed_code_1001"}) << "no shop page sells upgrade currency";
    profile->SetSoftCurrency(10);
    EXPECT_EQ(Run("stack"), 1001);
    EXPECT_EQ(view.moreCurrency, std::vector<std::string>{"Soft"});
    // The simulated store is told to act as if the player had cancelled, which comes back as code
    // 2005.
    Purchasing::SimulatedPurchaseService::Instance().settings.outcome = Purchasing::PurchaseOutcome::Cancel;
    EXPECT_EQ(Run("gems"), 2005);
    EXPECT_EQ(view.failures.back(), "purchase_failed_code_2005");
    // The two soft-currency attempts each just hide the popup; the store purchase shows it and
    // then hides it.
    EXPECT_EQ(view.waits, (std::vector<bool>{false, false, true, false})) << "a real-money purchase shows the wait popup until it ends";
}

TEST_F(Pipeline, ARerollReturnsThePulledCardsAndBuysOnceMoreForFree) {
    std::optional<Hexling::Core::Store::VuPurchaseInit> bought;
    // The init of the finished purchase is kept, because Reroll needs it to know what to buy
    // again.
    ShopPurchasePipeline::PerformStandardPurchasePipeline(shop, manager->GetShopItemData("pull"), [&](const auto& init, const auto&) { bought = init; }, true);
    ASSERT_TRUE(bought);
    EXPECT_EQ(profile->SoftCurrency(), 900);
    ASSERT_FALSE(profile->GetCardInventory().empty()) << "a new profile owns its starting cards";
    auto card = profile->GetCardInventory().front();   // stands for the card the pull gave
    const auto before = profile->GetCardInventory().size();
    int results = 0;
    EXPECT_TRUE(ShopPurchasePipeline::Reroll(shop, *bought, {card}, [&](const auto&, const VuPurchaseResult& r) { results += r.isSuccessful(); }));
    EXPECT_EQ(results, 1);
    // The fixture's reward manager records awards without adding cards, so the inventory shrinks
    // by the returned card.
    EXPECT_EQ(profile->GetCardInventory().size(), before - 1);
    EXPECT_EQ(profile->SoftCurrency(), 900) << "the re-roll is free";
    // One award comes from the paid pull and one from the free repeat.
    EXPECT_EQ(rewards->awarded.size(), 2u);
    EXPECT_FALSE(ShopPurchasePipeline::Reroll(shop, *bought, {}, {})) << "one re-roll per pull";
}

// Both entries can be re-rolled, but DontBuyAgain on "once" removes the re-buy button. The buttons
// are set up when the reveal reports its drop animation as finished, so the test calls that
// callback itself.
TEST_F(Pipeline, APulledRevealOffersReBuyAndOneRerollAsItsTagsAllow) {
    AvailableVideos videos;
    // The returned token is held for the whole test, so the video source stays installed while the
    // reveals ask for it.
    auto installed = RewardedVideos::seam().Install(videos);
    struct Case {
        const char* key;
        bool rebuy;
    };
    for (const Case c : {Case{"pull", true}, Case{"once", false}}) {
        view.reveals.clear();
        // Old callbacks are cleared, or a button left from the previous case would count as
        // offered in this one.
        view.rebuy = {};
        view.reroll = {};
        ASSERT_EQ(RunKept(c.key), 0) << c.key;
        ASSERT_EQ(view.reveals.size(), 1u) << c.key;
        EXPECT_EQ(view.reveals[0].rewards.size(), 1u);
        view.reveals[0].onRewardDropAnimationFinished();
        EXPECT_EQ(static_cast<bool>(view.rebuy), c.rebuy) << c.key;
        EXPECT_EQ(view.rerollPlacement, "Reroll_heroic") << c.key;
        EXPECT_TRUE(view.reroll) << c.key;
    }
    // A re-buy buys at the item's price and opens the reveal again with a re-roll allowed.
    const double soft = profile->SoftCurrency();
    view.reveals.clear();
    ASSERT_EQ(RunKept("pull"), 0);
    view.reveals.back().onRewardDropAnimationFinished();
    view.rebuy();
    // The pull costs 100 and the re-buy another 100.
    EXPECT_EQ(profile->SoftCurrency(), soft - 200);
    ASSERT_EQ(view.reveals.size(), 2u);
    // The re-roll is free; after it no second re-roll is offered until the next pipeline run.
    view.reveals.back().onRewardDropAnimationFinished();
    // Clearing and finishing again shows that the re-roll is still on offer as long as it has not
    // been used.
    view.reroll = {};
    view.reveals.back().onRewardDropAnimationFinished();
    ASSERT_TRUE(view.reroll);
    view.reroll();
    EXPECT_EQ(profile->SoftCurrency(), soft - 200);
    ASSERT_EQ(view.reveals.size(), 3u);
    // The third reveal comes from the re-roll itself, so finishing it must leave this callback
    // empty.
    view.reroll = {};
    view.reveals.back().onRewardDropAnimationFinished();
    EXPECT_FALSE(view.reroll);
}

// The pool has an id but no collections, so it has no card to give. The pipeline finds this out
// before it charges the price of 10: the player sees a message, the balance stays at 1000 and
// nothing is awarded.
TEST_F(Pipeline, APackWhosePoolHasNothingLeftIsRefusedBeforeAnythingIsTaken) {
    auto gachapon = Pemble::Unity::Gachapon::VuGachaponSystem::Create();
    Pemble::Unity::Gachapon::VuGachaponPool drained;
    drained.id = "drained";
    gachapon->SetData({drained}, {});
    ShopPurchasePipeline::PerformStandardPurchasePipeline(shop, manager->GetShopItemData("empty_pack"));
    EXPECT_EQ(view.messages, std::vector<std::string>{"pack_out_of_cards_title"});
    EXPECT_EQ(profile->SoftCurrency(), 1000);
    EXPECT_TRUE(rewards->awarded.empty());
    // The system is a shared instance and would otherwise keep the drained pool for later tests.
    Pemble::Unity::Gachapon::VuGachaponSystem::Dump();
}

// The finite pool holds kit01 and kit02, one entry each. The two cards are sold directly, not
// pulled, and the CountsAsFinitePull tag makes each sale mark the matching entry as pulled. With
// one entry left the pack can still be bought; with none it is sold out, although the pack itself
// was not purchased once.
TEST_F(Pipeline, CardsBoughtAsFinitePullsLeaveTheFinitePoolsUntilItsPackIsSoldOut) {
    using namespace Pemble::Unity::Gachapon;
    auto gachapon = VuGachaponSystem::Create();
    gachapon->SetData({VuGachaponPool::FromJson(nlohmann::json::parse(
                          R"({"id":"finite_cats","variants":{},"collections":{"finite_c":1},"metadata":{"IsFinite":true}})"))},
                      {VuGachaponCollection::FromJson(nlohmann::json::parse(R"({"collectionID":"finite_c","groupID":"cards","entries":[
                          {"guid":"0000000a-0000-0000-0000-000000000001","referenceCost":1,"referenceRandomWeight":1,"rewards":[{"Category":"Card","Item":"kit01","Value":"1"}],"metadata":{}},
                          {"guid":"0000000a-0000-0000-0000-000000000002","referenceCost":1,"referenceRandomWeight":1,"rewards":[{"Category":"Card","Item":"kit02","Value":"1"}],"metadata":{}}]})"))});
    Hexling::Core::Serialization::VuLoadingContext empty;
    // Loading from an empty context starts the system with no entries pulled.
    gachapon->Load(empty);
    const auto pack = manager->GetPurchaseItem("finite_pull");
    EXPECT_FALSE(ShopPurchasePipeline::IsItemSoldOut(pack.get()));
    EXPECT_EQ(Run("pick_a"), 0);
    ASSERT_NE(gachapon->pulledFiniteGUIDs(), nullptr);
    EXPECT_EQ(gachapon->pulledFiniteGUIDs()->size(), 1u) << "only the bought card leaves the pool";
    EXPECT_FALSE(ShopPurchasePipeline::IsItemSoldOut(pack.get()));
    EXPECT_EQ(Run("pick_b"), 0);
    EXPECT_EQ(gachapon->pulledFiniteGUIDs()->size(), 2u);
    EXPECT_TRUE(ShopPurchasePipeline::IsItemSoldOut(pack.get())) << "a finite pack with nothing left is sold out";
    VuGachaponSystem::Dump();
}

} // namespace
