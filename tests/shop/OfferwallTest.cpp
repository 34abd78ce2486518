/*
 * Checks the offerwall's currency flow from the backend's credit through a balance request to a
 * spend and its claim. The fixture listens to the three currency events and files each reported
 * amount under the event's name, and the tests read those lists. Balances are asked for over the
 * simulated backend, so tests wait for the next update event before they compare.
 */
#include "core/events/VuEvents.h"
#include "platform/VuTapjoyAPI.h"
#include "rewards/RewardSeams.h"
#include "services/ads/SimulatedAdService.h"
#include "tests/shop/ShopTestSupport.h"

namespace {

using namespace ShopTests;

// The offerwall's balance is the backend's credited and unclaimed currency; a spend runs one
// at a time, never beyond the balance, and the backend's claim decides what is granted.
class OfferwallCurrency : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        // The ad service is a shared instance, so counts such as the notices shown would carry
        // over from earlier tests.
        Ads::SimulatedAdService::Instance().Reset();
        tapjoy = std::make_shared<VuTapjoyAPI>();
        VuTapjoyAPI::Adopt(tapjoy);
        RunToEnd([&](auto& c) { return tapjoy->LoadModule(c); });
        for (const char* name : {VuTapjoyAPI::EVENT_TAPJOY_CURRENCY_UPDATED, VuTapjoyAPI::EVENT_TAPJOY_CURRENCY_CONSUMED, VuTapjoyAPI::EVENT_TAPJOY_CURRENCY_EARNED})
            Hexling::Core::VuEvents::RegisterEventListener(name, m_listener, Hexling::Core::EventWithMessage([this, name](Hexling::Core::EventParamsInfo info) {
                                                               // An event without the amount parameter is recorded
                                                               // as -1, which no test expects.
                                                               amounts[name].push_back(info.GetParameter<int>(VuTapjoyAPI::PARAM_AMOUNT, -1));
                                                           }));
    }
    void TearDown() override {
        // The callbacks capture this fixture, so they are removed before anything they use goes
        // away.
        Hexling::Core::VuEvents::RemoveListener(m_listener);
        VuTapjoyAPI::Dump();
        tapjoy.reset();
        ShopTest::TearDown();
    }
    void Credit(int amount) { ASSERT_TRUE(ServerCall("CreditOfferwallCurrency", {{"PlayFabId", *client->playFabID()}, {"Amount", amount}})); }
    // Waits for one more update event than before, not for a changed value, so it also works when
    // the balance stays the same.
    void Balance() {
        const auto before = amounts["tapjoyCurrencyUpdated"].size();
        tapjoy->RequestCurrencyBalance();
        ASSERT_TRUE(WaitFor([&] { return amounts["tapjoyCurrencyUpdated"].size() > before; }));
    }

    std::shared_ptr<VuTapjoyAPI> tapjoy;
    std::map<std::string, std::vector<int>> amounts;

private:
    struct Listener : Hexling::Core::IEventListener {} m_listener;
};

TEST_F(OfferwallCurrency, TheBalanceIsWhatTheBackendHoldsAndASpendNeverExceedsIt) {
    EXPECT_NE(Zeph::RewardSeams::offerwall().get(), nullptr) << "the reward manager reaches the offerwall once it connected";
    // The first balance of 0 is the baseline, so the rise to 30 is reported as earned.
    Balance();
    Credit(30);
    Balance();
    EXPECT_EQ(amounts["tapjoyCurrencyUpdated"], (std::vector<int>{0, 30}));

    tapjoy->ConsumeCurrency(50);
    RunFrames(2);
    EXPECT_TRUE(amounts["tapjoyCurrencyConsumed"].empty()) << "more than the balance is refused";
    tapjoy->ConsumeCurrency(20);
    // 20 and 10 together would fit in the balance of 30; the refusal comes from the running spend
    // alone.
    tapjoy->ConsumeCurrency(10);   // refused: a spend is in progress
    RunFrames(2);
    EXPECT_EQ(amounts["tapjoyCurrencyConsumed"], std::vector<int>{20});
    EXPECT_EQ(tapjoy->currencyCurrentlyBeingSpent(), 0);

    // Until the backend confirms the claim, it still holds the full 30; the claim of 20 leaves 10.
    const auto claimed = Cloud("ConfirmOfferwallSpend", {{"amount", 20}, {"currencyName", "Gems"}});
    ASSERT_TRUE(claimed);
    EXPECT_EQ((*claimed)["confirmedAmount"], 20);
    Balance();
    EXPECT_EQ(amounts["tapjoyCurrencyUpdated"].back(), 10) << "a claimed spend leaves the backend's balance";
    // The drop from 30 to 10 produces no earned event.
    EXPECT_EQ(amounts["tapjoyCurrencyEarned"], std::vector<int>{30}) << "only the credit was earned";
    EXPECT_EQ(Ads::SimulatedAdService::Instance().earnedNoticesShown(), 1);
}

TEST_F(OfferwallCurrency, RegainingFocusAsksForTheBalanceOnlyWhenSetTo) {
    Credit(7);
    for (const bool onFocus : {false, true}) {
        tapjoy->requestCurrencyOnFocus = onFocus;
        const auto before = amounts["tapjoyCurrencyUpdated"].size();
        // Losing focus first makes the second call a real return to the application.
        runtime().SetApplicationFocus(false);
        runtime().SetApplicationFocus(true);
        if (onFocus) {
            ASSERT_TRUE(WaitFor([&] { return amounts["tapjoyCurrencyUpdated"].size() > before; }));
            EXPECT_EQ(amounts["tapjoyCurrencyUpdated"].back(), 7);
        } else {
            // There is no event to wait for in this case, so a number of frames gives a wrong
            // request time to show up.
            RunFrames(30);
            EXPECT_EQ(amounts["tapjoyCurrencyUpdated"].size(), before) << "not asked for";
        }
    }
}

TEST_F(OfferwallCurrency, SignedOutNoBalanceIsAskedFor) {
    // The session is cleared and the client replaced, so the request is made with nobody signed
    // in.
    PlayFab::PlayFabSettings::ResetSession();
    client = Hexling::Unity::VuPlayFabClient::Create("ZEPH");
    tapjoy->RequestCurrencyBalance();
    RunFrames(3);
    EXPECT_TRUE(amounts["tapjoyCurrencyUpdated"].empty());
}

} // namespace
