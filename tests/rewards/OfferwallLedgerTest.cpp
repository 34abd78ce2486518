// Offerwall currency against the local backend: the offerwall's server credits the player, and
// a reported spend is granted only up to what was credited and not yet claimed.
#include <httplib.h>

#include "backend/client/VuPlayFabClient.h"
#include "server/LocalBackendServer.h"
#include "services/backend/PlayFabClientAPI.h"
#include "services/backend/PlayFabHttp.h"
#include "services/backend/PlayFabSettings.h"
#include "tests/rewards/RewardsTestSupport.h"

using namespace RewardsTests;

namespace {

constexpr const char* kSecret = "TESTSECRET0123456789TESTSECRET0123456789TESTSECRET";

class OfferwallLedgerTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        Zeph::Server::ServerOptions options;
        options.databasePath = env().root() / "server.db";
        options.seedFolder = env().root() / "seed";
        std::filesystem::create_directories(options.seedFolder);
        options.titleSecret = kSecret;
        server = std::make_unique<Zeph::Server::LocalBackendServer>(options);
        ASSERT_TRUE(server->Start());
        PlayFab::PlayFabSettings::ServerUrl = server->url();
        PlayFab::PlayFabSettings::TimeoutSeconds = 5.0;
        client = Hexling::Unity::VuPlayFabClient::Create("ZEPH");
        std::optional<PlayFab::ClientModels::LoginResult> login;
        PlayFab::PlayFabClientAPI::LoginWithCustomID({"ZEPH", "cat-1", true}, [&](const auto& r) { login = r; },
                                                     [](const PlayFab::PlayFabError& e) { ADD_FAILURE() << e.GenerateErrorReport(); });
        ASSERT_TRUE(WaitFor([&] { return login.has_value(); }));
        client->StartSession(login->SessionTicket, login->PlayFabId, Hexling::Unity::VuPlayFabClient::LoginMethod::Custom);
        Hexling::Core::LoadModuleContext context;
        const auto load = runtime().StartRoutine(manager->LoadModule(context), "reward manager load");
        ASSERT_TRUE(RunUntilDone(load));
    }
    void TearDown() override {
        client.reset();
        PlayFab::PlayFabHttp::Shutdown();
        server.reset();
        PlayFab::PlayFabSettings::ServerUrl.clear();
        PlayFab::PlayFabSettings::ResetSession();
        PlayFab::PlayFabSettings::TimeoutSeconds = 15.0;
        RewardsTest::TearDown();
    }

    int Credit(int amount, const char* secret = kSecret) {
        httplib::Client http("127.0.0.1", server->port());
        const nlohmann::json body{{"PlayFabId", *client->playFabID()}, {"Amount", amount}};
        auto res = http.Post("/Server/CreditOfferwallCurrency", httplib::Headers{{"X-SecretKey", secret}}, body.dump(), "application/json");
        return res ? res->status : 0;
    }
    void ReportSpend(int amount) {
        Hexling::Core::VuEvents::DispatchEventWithNamedParameters("tapjoyCurrencyConsumed", "currencyName", "Gems", "amount", amount);
    }

    std::unique_ptr<Zeph::Server::LocalBackendServer> server;
    std::shared_ptr<Hexling::Unity::VuPlayFabClient> client;
};

}  // namespace

TEST_F(OfferwallLedgerTest, SpendsAreGrantedUpToWhatTheOfferwallCredited) {
    ReportSpend(40);   // nothing credited yet
    ASSERT_TRUE(WaitFor([&] { return Logged("did not confirm the offerwall spend of 40"); }));
    EXPECT_EQ(profile->HardCurrency(), 0);

    EXPECT_EQ(Credit(25), 200);
    EXPECT_EQ(Credit(25, "wrong"), 401);   // only the offerwall's server, with the title secret, credits
    ReportSpend(40);
    ASSERT_TRUE(WaitFor([&] { return profile->HardCurrency() > 0; }));
    EXPECT_EQ(profile->HardCurrency(), 25);

    ReportSpend(10);   // the credit is used up
    ASSERT_TRUE(WaitFor([&] { return Logged("did not confirm the offerwall spend of 10"); }));
    EXPECT_EQ(profile->HardCurrency(), 25);
}
