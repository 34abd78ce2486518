// Offerwall currency against the local backend: the offerwall's server credits the player, and
// a reported spend is granted only up to what was credited and not yet claimed.
#include <httplib.h>

#include "backend/client/VuPlayFabClient.h"
#include "tests/rewards/RewardsTestSupport.h"
#include "tests/support/LocalBackend.h"

using namespace RewardsTests;

namespace {

// Plays both sides of the offerwall against a backend on this machine: Credit posts as the
// offerwall's server, and ReportSpend sends the event by which the game learns of a spend. The
// manager then asks the backend before it grants hard currency, so the outcome arrives later and
// the tests wait for it. The backend must run and the client have a session before the manager is
// loaded.
constexpr const char* kSecret = TestSupport::kBackendTestSecret;

class OfferwallLedgerTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        ASSERT_TRUE(backend.Start(env().root()));
        client = Hexling::Unity::VuPlayFabClient::Create("ZEPH");
        const auto login = backend.LogIn("cat-1", [this](const auto& done) { return WaitFor(done); });
        ASSERT_TRUE(login.has_value());
        client->StartSession(login->SessionTicket, login->PlayFabId, Hexling::Unity::VuPlayFabClient::LoginMethod::Custom);
        Hexling::Core::LoadModuleContext context;
        const auto load = runtime().StartRoutine(manager->LoadModule(context), "reward manager load");
        ASSERT_TRUE(RunUntilDone(load));
    }
    void TearDown() override {
        // Teardown goes in reverse: the client is released while its backend still runs.
        client.reset();
        backend.Stop();
        RewardsTest::TearDown();
    }

    int Credit(int amount, const char* secret = kSecret) {
        httplib::Client http("127.0.0.1", backend.port());
        const nlohmann::json body{{"PlayFabId", *client->playFabID()}, {"Amount", amount}};
        auto res = http.Post("/Server/CreditOfferwallCurrency", httplib::Headers{{"X-SecretKey", secret}}, body.dump(), "application/json");
        // 0 stands for no reply at all, which no HTTP status can be confused with.
        return res ? res->status : 0;
    }
    void ReportSpend(int amount) {
        Hexling::Core::VuEvents::DispatchEventWithNamedParameters("tapjoyCurrencyConsumed", "currencyName", "Gems", "amount", amount);
    }

    TestSupport::LocalBackend backend;
    std::shared_ptr<Hexling::Unity::VuPlayFabClient> client;
};

}  // namespace

TEST_F(OfferwallLedgerTest, SpendsAreGrantedUpToWhatTheOfferwallCredited) {
    ReportSpend(40);   // nothing credited yet
    // A refused spend changes nothing in the profile, so the log line is the one sign that the
    // answer has come; checking the balance earlier would prove nothing.
    ASSERT_TRUE(WaitFor([&] { return Logged("did not confirm the offerwall spend of 40"); }));
    EXPECT_EQ(profile->HardCurrency(), 0);

    EXPECT_EQ(Credit(25), 200);
    EXPECT_EQ(Credit(25, "wrong"), 401);   // only the offerwall's server, with the title secret, credits
    // Of the 40 reported, the 25 credited are granted. Had the rejected credit counted, 50 would
    // be open and the full 40 would arrive.
    ReportSpend(40);
    ASSERT_TRUE(WaitFor([&] { return profile->HardCurrency() > 0; }));
    EXPECT_EQ(profile->HardCurrency(), 25);

    ReportSpend(10);   // the credit is used up
    // 25 - 25 = 0 remains, so even a smaller spend is refused and the balance stays.
    ASSERT_TRUE(WaitFor([&] { return Logged("did not confirm the offerwall spend of 10"); }));
    EXPECT_EQ(profile->HardCurrency(), 25);
}
