/*
 * Drives the purchase manager through whole purchases against a profile, a simulated store and
 * server calls made with Cloud. A typical case sets how the simulated store will answer, buys an
 * item by its id and then compares the result code, the wallet and what is left pending. The
 * receipt cases often go to the server first, signing and validating receipt data directly, so
 * that a purchase exists there which the shop knows nothing of until it restores. The simulated
 * store is one shared instance, so its settings must be written before the purchase that is to
 * meet them.
 */
#include <algorithm>

#include "core/base/HexlingConstants.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/controls/Button.h"
#include "shop/offers/VuOfferDebugButtons.h"
#include "shop/store/VuRestoreButton.h"
#include "tests/shop/ShopTestSupport.h"

namespace {

using namespace ShopTests;
using Purchasing::PurchaseOutcome;
using Purchasing::SimulatedPurchaseService;

class Purchases : public ShopTest {};

TEST_F(Purchases, AGachaponPullWithSoftCurrencyAndARealMoneyPackAreBothSaved) {
    // The wallet starts at 1000 Soft and the pull costs 250, which leaves 750.
    EXPECT_EQ(Buy("gacha_basic_1"), 0);
    EXPECT_EQ(profile->SoftCurrency(), 750);
    ASSERT_EQ(rewards->awarded.size(), 1u);
    EXPECT_EQ(rewards->awarded[0].Category, "GachaponPull");
    EXPECT_EQ(rewards->awarded[0].GetMetaData("reason"), "Purchase");
    // The awarded reward carries the reason and the catalogue's does not, so the grant has to work
    // on a copy. Stamping the catalogue entry would carry the reason into later uses of the same
    // item.
    EXPECT_FALSE(manager->GetPurchaseItem("gacha_basic_1")->Rewards->at(0).GetMetaData("reason")) << "the catalogue's reward is not changed";

    EXPECT_EQ(Buy("gems_small"), 0);
    EXPECT_EQ(Hard(), 500);
    EXPECT_EQ(SimulatedPurchaseService::Instance().pendingCount(), 0u) << "the save after the purchase confirmed the transaction";
    EXPECT_TRUE(manager->pendingIAPRestores().empty());

    // The wallet is checked after the profile is reloaded but before the shop starts again, so
    // nothing the shop does on starting can make up for a balance missing from the save.
    StopShop();
    StartProfile();   // the profile as the save file holds it
    EXPECT_EQ(profile->SoftCurrency(), 750);
    EXPECT_EQ(profile->HardCurrency(), 500);
    StartShop();
    EXPECT_EQ(manager->GetPurchaseItemContext(manager->GetPurchaseItem("gacha_basic_1").get())->timesPurchased, 1);
    EXPECT_EQ(manager->GetPurchaseItemContext(manager->GetPurchaseItem("gems_small").get())->timesPurchased, 1);
    // Two purchases were made but the tag's count is one: it counts purchases of items with that
    // tag, not all purchases.
    EXPECT_EQ(manager->GetTimesTagHasBeenPurchased("CountsAsFinitePull"), 1);
}

TEST_F(Purchases, AReplacedManagerThatIsStillAliveAnswersNothing) {
    auto replaced = manager;   // a newer manager takes over; the old one lives on until the next flush
    manager = std::make_shared<PurchaseManager>();
    VuPurchaseManager::Adopt(manager);
    // A manager built by hand needs its store and its restore source, and then its module loaded,
    // before it can complete the purchases below.
    manager->setIapStore(std::static_pointer_cast<Hexling::Core::Store::IIAPStore>(store));
    manager->setPurchaseRestoreSource(inventory);
    RunToEnd([&](auto& c) { return manager->LoadModule(c); });
    // Saves are counted by their log line, so this text must match what the manager writes. The
    // count runs on through the test: 1 after the first purchase, 2 after the second. Were both
    // managers to answer, it would already be 2 after the first.
    auto saves = [&] {
        return logged->Count("Purchase completed. Saving");
    };
    EXPECT_EQ(Buy("gacha_basic_1"), 0);
    EXPECT_EQ(saves(), 1) << "one save per purchase, not one per manager";
    replaced.reset();   // its end leaves the store's completion callback to the manager in use
    EXPECT_EQ(Buy("gems_small"), 0);
    EXPECT_EQ(Hard(), 500);
    EXPECT_EQ(saves(), 2);
}

// The developer panel's side, recording what the shop adds.
struct RecordingDebugger : Hexling::Unity::Store::IDebugButtons {
    // Keyed by label alone; a second button with the same label replaces the first.
    void AddGeneralButton(const std::string&, const std::string& label, std::function<void()> action) override { buttons[label] = std::move(action); }
    void AddMultiSelectButton(const std::string&, const std::string& label, std::vector<std::string> options, std::function<void(const std::string&)> callback,
                              bool) override {
        choices[label] = {std::move(options), std::move(callback)};
    }
    std::map<std::string, std::function<void()>> buttons;
    // Label to the offered options and the callback that takes the chosen one.
    std::map<std::string, std::pair<std::vector<std::string>, std::function<void(const std::string&)>>> choices;
};

TEST_F(Purchases, TheDebugBuyButtonBuysThroughTheOrdinaryPurchasePath) {
    // Must be written before the shop restarts below, since the options are checked against these
    // two ids.
    WriteResource("StaticData/ShopItems.json", R"([
      {"id":"gacha_basic_1","category":"boxes","purchaseItemID":"gacha_basic_1","isConsumable":true,"isVisible":true},
      {"id":"gems_small","category":"currency","purchaseItemID":"gems_small","isConsumable":true,"isVisible":true}])");
    RecordingDebugger debugger;
    // Declared after the recorder, so it is destroyed before it.
    auto token = Hexling::Unity::Store::IDebugButtons::seam().Install(debugger);
    // The flag is shared by the whole process. exchange hands back the old value, which is
    // restored right after the restart and before the first ASSERT, since a failing ASSERT returns
    // at once and would leave the later tests in a development build.
    const bool production = Hexling::Core::HexlingConstants::isProductionBuild.exchange(false);   // a development build
    StopShop();
    StartShop();
    Hexling::Core::HexlingConstants::isProductionBuild = production;
    ASSERT_TRUE(debugger.choices.count("Buy Shop Item"));
    auto& [options, buy] = debugger.choices["Buy Shop Item"];
    EXPECT_EQ(options, (std::vector<std::string>{"gacha_basic_1", "gems_small"}));
    buy("gacha_basic_1");
    // The button's callback returns no result, so the end of the purchase is seen by the manager
    // going idle.
    ASSERT_TRUE(WaitFor([&] { return !manager->IsPurchaseInProgress(); }));
    EXPECT_EQ(profile->SoftCurrency(), 750) << "the price is taken as for any purchase";
    buy("gems_small");
    // The grant is awaited together with both flags: an idle moment before the grant does not end
    // the wait, nor does a grant whose purchase or restore is still being finished.
    ASSERT_TRUE(WaitFor([&] { return Hard() == 500 && !manager->IsPurchaseInProgress() && !manager->IsRestoringPurchases(); }, 15));
    // An unknown id is logged and buys nothing; the wallet printed below still shows 750 and 500.
    buy("no_such_item");
    EXPECT_TRUE(Logged("No shop item \"no_such_item\""));
    ASSERT_TRUE(debugger.buttons.count("Print Wallet"));
    debugger.buttons["Print Wallet"]();
    EXPECT_TRUE(Logged("Wallet: Soft 750, Hard 500"));
}

// One row of the table below: what is bought, how the store answers, and the code and balances it
// must end with.
struct PathCase {
    // Also becomes part of the test's name, so it must be unique and hold no spaces or
    // punctuation.
    const char* name;
    const char* item;
    // Rows that do not pay with real money leave this at Approve.
    PurchaseOutcome outcome;
    // Multiplies the price. At 250 each, 2 takes 500 of the 1000 Soft, while 5 would need 1250 and
    // is refused with nothing taken.
    double scalar;
    // 0 is success. Both rows with too little currency end with 1001, whether Soft or Hard is
    // short.
    int code;
    double soft;   // after the purchase, from 1000
    double hard;   // after the purchase, from 0
};

class PurchasePaths : public ShopTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PurchasePaths, EndWithTheirCodeAndTakeOrGrantOnlyWhatTheyShould) {
    const auto& c = GetParam();
    SimulatedPurchaseService::Instance().settings.outcome = c.outcome;
    SimulatedPurchaseService::Instance().settings.slowSeconds = 0.3f;
    int completions = 0;
    // The listener's address of registration lives on this stack frame, as does the captured
    // counter, so it has to be removed before the test returns. The body uses only EXPECT, which
    // carries on after a failure; an ASSERT could skip the removal.
    struct Counter : Hexling::Core::IEventListener {} counter;
    Hexling::Core::VuEvents::RegisterEventListener(VuPurchaseManager::COMPLETED_PURCHASE, counter,
                                                   Hexling::Core::EventWithoutMessage([&] { ++completions; }));
    EXPECT_EQ(Buy(c.item, c.scalar), c.code);
    EXPECT_EQ(profile->SoftCurrency(), c.soft);
    EXPECT_EQ(Hard(), c.hard);
    EXPECT_EQ(completions, 1) << "every request ends with one completion event";
    // Holds for the cancelled, failed and pending rows too: a purchase that did not go through
    // leaves no record behind.
    EXPECT_TRUE(manager->pendingIAPRestores().empty());
    Hexling::Core::VuEvents::RemoveListener(counter);
}

// The free gift adds 10 Soft, giving 1010. gems_small grants 500 Hard and gems_large 1200, but
// only where the store ends in approval. A slow approval is still a success with code 0, while
// Cancel, Fail and Pending each have their own code and leave Hard at 0.
INSTANTIATE_TEST_SUITE_P(Shop, PurchasePaths,
                         ::testing::Values(PathCase{"free", "free_gift", PurchaseOutcome::Approve, 1, 0, 1010, 0},
                                           PathCase{"soft", "gacha_basic_1", PurchaseOutcome::Approve, 1, 0, 750, 0},
                                           PathCase{"softDoubled", "gacha_basic_1", PurchaseOutcome::Approve, 2, 0, 500, 0},
                                           PathCase{"softTooDear", "gacha_basic_1", PurchaseOutcome::Approve, 5, 1001, 1000, 0},
                                           PathCase{"byCountRefused", "counted_pass", PurchaseOutcome::Approve, 1, 1004, 1000, 0},
                                           PathCase{"hardNotEnough", "daily_pass", PurchaseOutcome::Approve, 1, 1001, 1000, 0},
                                           PathCase{"approved", "gems_small", PurchaseOutcome::Approve, 1, 0, 1000, 500},
                                           PathCase{"slow", "gems_large", PurchaseOutcome::Slow, 1, 0, 1000, 1200},
                                           PathCase{"cancelled", "gems_small", PurchaseOutcome::Cancel, 1, 2005, 1000, 0},
                                           PathCase{"failed", "gems_small", PurchaseOutcome::Fail, 1, 2006, 1000, 0},
                                           PathCase{"pending", "gems_small", PurchaseOutcome::Pending, 1, 2003, 1000, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The purchase splits its rewards. Hard goes from 10 to 50 at once, the price and the immediate
// reward together making plus 40, while the item stays in the purchase inventory and yields 20
// Soft per claim.
TEST_F(Purchases, RepeatableByDateGrantsTheOnceRewardNowAndKeepsTheRest) {
    profile->SetHardCurrency(10);
    EXPECT_EQ(Buy("daily_pass"), 0);
    EXPECT_EQ(Hard(), 50);
    ASSERT_EQ(manager->purchaseInventory()->GetItemCount(), 1);
    ASSERT_EQ(manager->GetClaimableRepeatableRewards().size(), 1u);
    manager->ClaimRepeatableRewards();
    EXPECT_EQ(profile->SoftCurrency(), 1020);
    EXPECT_TRUE(manager->GetClaimableRepeatableRewards().empty()) << "once per day";
    // One day in seconds, 86400. The reward becomes claimable again without another purchase.
    AdvanceWallClock(24 * 3600);
    EXPECT_EQ(manager->GetClaimableRepeatableRewards().size(), 1u);
}

TEST_F(Purchases, ASecondRequestWhileARealMoneyPurchaseWaitsIsRefused) {
    SimulatedPurchaseService::Instance().settings.outcome = PurchaseOutcome::Slow;
    SimulatedPurchaseService::Instance().settings.slowSeconds = 0.3f;
    std::optional<VuPurchaseResult> first;
    // Sent to the manager directly, because Buy returns a result code and so cannot leave a
    // purchase waiting. The callback writes to a local by reference, which is why the test waits
    // for it before it ends.
    manager->PurchaseItem(manager->GetPurchaseItem("gems_small"), [&](auto, const VuPurchaseResult& r, double) { first = r; });
    EXPECT_EQ(Buy("gacha_basic_1"), PurchaseResultConstants::RESULT_PURCHASE_IN_PROGRESS);
    EXPECT_EQ(profile->SoftCurrency(), 1000);
    ASSERT_TRUE(WaitFor([&] { return first.has_value() && !manager->IsPurchaseInProgress(); }));
    EXPECT_EQ(first->resultCode, 0);
    EXPECT_EQ(Hard(), 500);
}

TEST_F(Purchases, APurchaseWithoutAReplyTimesOutAndGrantsNothing) {
    // The limit of 0.5 seconds lies far below the store's 60, so the timeout comes first and the
    // test stays short. With a delay under the limit the same outcome would end in success.
    manager->purchaseTimeoutSeconds = 0.5f;
    SimulatedPurchaseService::Instance().settings.outcome = PurchaseOutcome::Slow;
    SimulatedPurchaseService::Instance().settings.slowSeconds = 60.0f;
    EXPECT_EQ(Buy("gems_small"), PurchaseResultConstants::RESULT_IAP_TIMEDOUT);
    EXPECT_EQ(Hard(), 0);
}

TEST_F(Purchases, WithoutAStoreOrBackendARealMoneyPurchaseEndsWithoutGrant) {
    VuPlayFabInventory::Dump();
    manager->setPurchaseRestoreSource(nullptr);
    EXPECT_EQ(Buy("gems_small"), PurchaseResultConstants::RESULT_PLAYFAB_NOT_CONNECTED) << "the store's word alone grants nothing";
    EXPECT_EQ(Hard(), 0);
    // Now store and backend are both gone, and the store's code is the one reported.
    manager->setIapStore(nullptr);
    EXPECT_EQ(Buy("gems_small"), PurchaseResultConstants::RESULT_STORE_NOT_CONNECTED);
}

class Receipts : public ShopTest {
protected:
    // Receipt data and its server signature for one order of a store product.
    std::pair<std::string, std::string> Signed(const std::string& order, const std::string& product) {
        // The signature covers this exact text. Callers must send back the returned string, as
        // JSON built anew with any difference would no longer match it.
        const std::string data = nlohmann::json{{"orderId", order}, {"productId", product}, {"purchaseTime", 1}}.dump();
        auto signature = Cloud("SignSimulatedStoreReceipt", {{"ReceiptJson", data}});
        // A refusal to sign comes back as an empty signature, which callers can test for.
        return {data, signature ? (*signature)["Signature"].get<std::string>() : std::string()};
    }
};

TEST_F(Receipts, ForgedReplayedAndWrongProductReceiptsAreRefused) {
    const auto [data, signature] = Signed("order-1", "com.zephyra.gems_small");
    auto forged = signature;
    // Changes one character and is sure to change it: writing 'a' alone would leave a signature
    // that already starts with 'a' as it was.
    forged[0] = forged[0] == 'a' ? 'b' : 'a';
    struct Case {
        const char* name;
        std::string data, signature, item;
        bool accepted;
    };
    // The order matters: the refused rows come before the genuine one, so they meet an order not
    // yet redeemed, and the last row repeats it once it is. Each refused row fails for one reason.
    // The second names the same product in data and item, so only the signature is off; the third
    // has a valid signature, so only the item is off.
    const std::vector<Case> cases = {
        {"forged signature", data, forged, "gems_small", false},
        {"other data under the signature", nlohmann::json{{"orderId", "order-1"}, {"productId", "com.zephyra.gems_large"}}.dump(), signature, "gems_large", false},
        {"wrong product", data, signature, "gems_large", false},
        {"genuine", data, signature, "gems_small", true},
        {"same order again, same player", data, signature, "gems_small", true},
    };
    for (const auto& c : cases) {
        auto answer = Cloud("ValidateStoreReceipt", {{"ReceiptJson", c.data}, {"Signature", c.signature}, {"CatalogItemId", c.item}});
        EXPECT_EQ(answer.has_value(), c.accepted) << c.name;
    }
    auto again = Cloud("ValidateStoreReceipt", {{"ReceiptJson", data}, {"Signature", signature}, {"CatalogItemId", "gems_small"}});
    ASSERT_TRUE(again);
    EXPECT_TRUE((*again)["AlreadyRedeemed"].get<bool>()) << "a second validation grants nothing more";

    // The order belongs to the player who first validated it, so the very same data and signature
    // now fail.
    SignIn("cat-2");
    EXPECT_FALSE(Cloud("ValidateStoreReceipt", {{"ReceiptJson", data}, {"Signature", signature}, {"CatalogItemId", "gems_small"}}))
        << "another player cannot replay the receipt";
}

TEST_F(Receipts, OnlyAServerWithItsSimulatedStoreEnabledSignsReceipts) {
    EXPECT_FALSE(Signed("order-1", "com.zephyra.gems_small").second.empty()) << "the embedded kind signs";
    RestartServer(Zeph::Server::SimulatedStore::Disabled);
    EXPECT_TRUE(Signed("order-2", "com.zephyra.gems_small").second.empty()) << "a hosted kind refuses";
    // Any code but success will do here; what counts is that no Hard is granted.
    EXPECT_NE(Buy("gems_small"), PurchaseResultConstants::RESULT_SUCCESSFUL);
    EXPECT_EQ(Hard(), 0);
}

TEST_F(Receipts, AForgedStoreReceiptGrantsNothing) {
    // The store still approves the purchase, but its signature is 64 letters f, so the refusal has
    // to come from the server's check.
    SimulatedPurchaseService::Instance().receiptSigner = [](const std::string&, auto answer) { answer(std::string(64, 'f')); };
    EXPECT_EQ(Buy("gems_small"), PurchaseResultConstants::RESULT_SERVER_DENIED);
    EXPECT_EQ(Hard(), 0);
    EXPECT_EQ(SimulatedPurchaseService::Instance().pendingCount(), 0u) << "a refused transaction is closed at the store";
}

TEST_F(Receipts, ACrashBetweenPurchaseAndGrantIsRestoredOnceOnTheNextStart) {
    // The store charged and the backend verified, but the game ended before the grant.
    const auto [data, signature] = Signed("order-crash", "com.zephyra.gems_large");
    // Validating directly records the purchase on the server without the manager taking part,
    // which is why Hard is still 0 afterwards.
    ASSERT_TRUE(Cloud("ValidateStoreReceipt", {{"ReceiptJson", data}, {"Signature", signature}, {"CatalogItemId", "gems_large"}}));
    EXPECT_EQ(Hard(), 0);
    StopShop();
    StartShop();
    auto restore = manager->StartRestore();
    ASSERT_TRUE(WaitFor([&] { return !restore.isRunning(); }));
    EXPECT_EQ(Hard(), 1200);
    // The first restore used the purchase up, so Hard stays at 1200 instead of reaching 2400.
    auto second = manager->StartRestore();
    ASSERT_TRUE(WaitFor([&] { return !second.isRunning(); }));
    EXPECT_EQ(Hard(), 1200) << "a consumed item is not granted again";
}

TEST_F(Receipts, TheRestoreButtonGrantsAVerifiedPurchaseOnceHoweverOftenItIsPressed) {
    const auto [data, signature] = Signed("order-button", "com.zephyra.gems_small");
    ASSERT_TRUE(Cloud("ValidateStoreReceipt", {{"ReceiptJson", data}, {"Signature", signature}, {"CatalogItemId", "gems_small"}}));
    auto* object = Engine::SceneObject::Create("Restore");
    auto* button = object->AddComponent<Engine::UI::Button>();
    object->AddComponent<Hexling::Unity::Store::VuRestoreButton>();
    // Gives the restore button a frame to start beside its Button before the first press.
    RunFrames(1);
    button->onClick.Invoke();
    button->onClick.Invoke();   // pressed again while the first restore runs
    // Waits for any Hard at all, not for 500, so a double grant of 1000 would end the wait and
    // fail the check below. The extra frames that follow give a late second grant time to show.
    ASSERT_TRUE(WaitFor([&] { return !manager->IsRestoringPurchases() && Hard() > 0; }));
    RunFrames(5);
    EXPECT_EQ(Hard(), 500);
    button->onClick.Invoke();
    // Frames run before the wait because the flag may still be false right after the press, which
    // would end the wait before the restore had begun.
    RunFrames(5);
    ASSERT_TRUE(WaitFor([&] { return !manager->IsRestoringPurchases(); }));
    EXPECT_EQ(Hard(), 500) << "a consumed item is not granted again";
    Engine::Object::Destroy(object);
}

TEST_F(Receipts, TwoRestoresAtOnceGrantEachProductOnce) {
    const auto [data, signature] = Signed("order-twice", "com.zephyra.gems_small");
    ASSERT_TRUE(Cloud("ValidateStoreReceipt", {{"ReceiptJson", data}, {"Signature", signature}, {"CatalogItemId", "gems_small"}}));
    auto first = manager->StartRestore();
    // Started with no frame in between, so both run over the same unused purchase. Granting it in
    // each would give 1000.
    auto second = manager->StartRestore();
    ASSERT_TRUE(WaitFor([&] { return !first.isRunning() && !second.isRunning(); }));
    EXPECT_EQ(Hard(), 500);
}

} // namespace

namespace {

using namespace ShopTests;

class PendingPurchases : public ShopTest {};

TEST_F(PendingPurchases, TheNewestPendingChoiceDecidesWhichItemAProductGrants) {
    struct Case { const char* name; nlohmann::json pending; const char* expected; };
    // The pending list is in order of purchase, the last entry being the newest. In the second
    // case gems_small was chosen first and gems_large later for the same product, so gems_large is
    // granted. A choice whose item is no longer in the catalogue falls back to the product's own
    // item.
    const std::vector<Case> cases = {
        {"no pending purchase", nlohmann::json::array(), "gems_small"},
        {"newest choice wins", {{{"iapMasterID", "gems_small"}, {"preferredPurchaseItemID", "gems_small"}},
                                {{"iapMasterID", "gems_small"}, {"preferredPurchaseItemID", "gems_large"}}}, "gems_large"},
        {"choice left the catalogue", {{{"iapMasterID", "gems_small"}, {"preferredPurchaseItemID", "retired"}}}, "gems_small"},
    };
    for (const auto& c : cases) {
        // The save holds the list as JSON text inside a string, hence the dump, and not as a
        // nested array.
        auto database = std::make_shared<Hexling::Core::Serialization::VuSaveDatabase>(nlohmann::json{{VuPurchaseManager::SAKE_KEY_PENDING_IAPS, c.pending.dump()}});
        Hexling::Core::Serialization::VuLoadingContext context(database);
        manager->Load(context);
        auto item = manager->GetItemForIAPID("gems_small");
        ASSERT_TRUE(item) << c.name;
        EXPECT_EQ(item->ID, c.expected) << c.name;
    }
    // Continues from the last case's list, whose one choice is gone from the catalogue, so the
    // product grants gems_small with its 500 Hard and the record is cleared.
    manager->ProductsRestoredByMasterID({"gems_small"});
    EXPECT_EQ(Hard(), 500);
    EXPECT_TRUE(manager->pendingIAPRestores().empty()) << "the chosen pending purchase is the one fulfilled";
}

} // namespace

namespace {

using namespace ShopTests;

// What the profile's repairs read of the purchase items: real money or not, and how often bought.
TEST_F(Purchases, ThePurchaseItemsTellTheProfileWhatWasBoughtWithRealMoney) {
    ASSERT_EQ(Buy("gacha_basic_1"), 0);
    ASSERT_EQ(Buy("gems_small"), 0);
    auto* seen = Zeph::ProfileSeams::purchases().get();
    // The cast turns the manager into the same interface type before the addresses are compared.
    ASSERT_EQ(seen, static_cast<Zeph::IProfilePurchases*>(manager.get()));
    std::vector<std::tuple<std::string, bool, int>> items;
    for (const auto& item : seen->PurchaseItems()) {
        ASSERT_FALSE(item.rewards.empty());
        items.emplace_back(item.rewards.front().Category + ":" + item.rewards.front().Item, item.isRealMoney, item.timesPurchased);
    }
    // The catalogue holds more items, so only the first three are pinned, and in catalogue order.
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items[0], std::make_tuple(std::string("GachaponPull:pool_basic"), false, 1));
    EXPECT_EQ(items[1], std::make_tuple(std::string("Currency:Hard"), true, 1));
    // Also grants Hard but was never bought: the count belongs to the purchase item, not to the
    // kind of reward.
    EXPECT_EQ(items[2], std::make_tuple(std::string("Currency:Hard"), true, 0));
    EXPECT_FALSE(seen->FindShopItemPurchase("no_such_shop_item").has_value());
}

}  // namespace
