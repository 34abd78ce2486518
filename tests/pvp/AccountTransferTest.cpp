// The account transfer end to end: the queue's TransferData against the in-process backend.
// An older account moves into the player's only once an operator allowed it, only once, and
// never from an id the player merely names; a moved account brings its statistics, PvP
// standing and data. A transfer in flight outlives the end of the queue's pump.
#include "tests/pvp/PvpBackendTest.h"

namespace PvpTests {
namespace {

using Code = Hexling::Server::PlayFabControl::TransferDataCode;
using Hexling::Server::PlayFabControl;
using Hexling::Server::SERVER_OP;
using Hexling::Server::ServerOperation;

// Registers a second account over plain HTTP, then runs transfers from it through the queue's
// coroutine and reads the outcome back with server calls. SetUp must have filled olderId before a
// test allows or asks for a transfer. Allow records the consent, Transfer waits for the result
// code, and SaveData shows which account holds which save, so a code is checked against the data
// as well.
class AccountTransferTest : public PvpBackendTest {
protected:
    void SetUp() override {
        PvpBackendTest::SetUp();
        // The older account: a cloud save, a defending deck and a PvP standing of its own.
        httplib::Client http("127.0.0.1", backend.port());
        // The answer holds both the account's id and the session ticket that the next two calls
        // must carry.
        auto login = http.Post("/Client/LoginWithCustomID", R"({"TitleId":"ZEPH","CustomId":"older-install","CreateAccount":true})", "application/json");
        ASSERT_TRUE(login);
        const auto older = nlohmann::json::parse(login->body)["data"];
        olderId = older["PlayFabId"].get<std::string>();
        const httplib::Headers session{{"X-Authorization", older["SessionTicket"].get<std::string>()}};
        ASSERT_TRUE(http.Post("/Client/UpdateUserData", session, R"({"Data":{"save-data":"OLDER-SAVE"},"Permission":"Private"})", "application/json"));
        ASSERT_TRUE(http.Post("/Client/GetPlayerStatistics", session, "{}", "application/json"));   // joins the league
    }

    // Gives an empty string when the login gets no answer.
    std::string NewAccount(const std::string& customId) {
        httplib::Client http("127.0.0.1", backend.port());
        auto login = http.Post("/Client/LoginWithCustomID", nlohmann::json{{"TitleId", "ZEPH"}, {"CustomId", customId}, {"CreateAccount", true}}.dump(),
                               "application/json");
        return login ? nlohmann::json::parse(login->body)["data"].value("PlayFabId", std::string()) : std::string();
    }
    // Starts the transfer and waits until the callback has set the code. Without an answer the
    // result is nullopt, which equals none of the expected codes, so the caller's comparison fails
    // too.
    std::optional<Code> Transfer(const std::string& from) {
        std::optional<Code> code;
        auto& queue = PlayFabControl::Instance();
        queue.StartCoroutine(queue.TransferData(from, [&](Code c) { code = c; }), "transfer");
        EXPECT_TRUE(WaitFor([&] { return code.has_value(); }));
        return code;
    }
    // An account without the key gives an empty string, so accounts with and without a save can be
    // compared by the same call.
    std::string SaveData(const std::string& id) {
        const auto data = ServerCall("GetUserData", {{"PlayFabId", id}, {"Keys", {"save-data"}}})["data"]["Data"];
        return data.contains("save-data") ? data["save-data"]["Value"].get<std::string>() : std::string();
    }
    void Allow(const std::string& from) { EXPECT_EQ(ServerCall("AllowAccountTransfer", {{"PlayFabId", playerId}, {"FromID", from}})["code"], 200); }

    std::string olderId;
};

TEST_F(AccountTransferTest, OnlyAnAllowedOlderAccountMovesAndOnlyOnce) {
    const std::string ownSave = SaveData(playerId);
    struct Case {
        const char* name;
        // A function rather than a string, so that Allow and NewAccount run when their case is
        // reached. The first case needs this: olderId must still be without an allowance when it
        // is refused.
        std::function<std::string()> from;   // the id asked for, after any set-up
        Code expected;
    };
    const Case refused[] = {
        {"an id the player merely names", [&] { return olderId; }, Code::Failed_BadRequest},
        {"an unknown account", [&] { return std::string("NOSUCHACCOUNT"); }, Code::Failed_BadRequest},
        {"the player's own account, which moves nothing", [&] { return playerId; }, Code::Succeeded},
        {"an account other than the allowed one",
         [&] {
             Allow(olderId);
             return NewAccount("another-install");
         },
         Code::Failed_BadRequest},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Transfer(c.from()), c.expected);
        EXPECT_EQ(SaveData(playerId), ownSave) << "nothing moved";
    }

    // Allowed afresh, so the success does not rest on what the refused attempts left of the
    // earlier allowance.
    Allow(olderId);
    EXPECT_EQ(Transfer(olderId), Code::Succeeded);
    EXPECT_EQ(SaveData(playerId), "OLDER-SAVE");
    EXPECT_EQ(SaveData(olderId), "OLDER-SAVE") << "the older account keeps its copy";
    EXPECT_TRUE(Logged("Moved " + olderId + " into " + playerId));

    EXPECT_EQ(Transfer(olderId), Code::Failed_BadRequest) << "the allowance is used up";
    // With a new allowance in place, the refusal that follows is not the one for a used-up
    // allowance.
    Allow(olderId);
    EXPECT_EQ(Transfer(olderId), Code::Failed_BadRequest) << "an account moved once never moves again";
}

TEST_F(AccountTransferTest, ATransferInFlightOutlivesTheEndOfThePump) {
    Allow(olderId);
    // Completes its operation at once, which gives the pump one short piece of work to run and
    // finish after the transfer was started.
    auto token = PlayFabControl::RegisterHandler(SERVER_OP::LDR_Get, [](const ServerOperation&, PlayFabControl::Completion done) { done(); });
    std::optional<Code> code;
    auto& queue = PlayFabControl::Instance();
    queue.StartCoroutine(queue.TransferData(olderId, [&](Code c) { code = c; }), "transfer");
    ASSERT_TRUE(queue.Add(ServerOperation(SERVER_OP::LDR_Get)));
    // The pump's end is awaited before the code, so the transfer's result is checked with the pump
    // already stopped.
    ASSERT_TRUE(WaitFor([&] { return !queue.isPumping(); })) << "the pump ran and ended";
    ASSERT_TRUE(WaitFor([&] { return code.has_value(); }));
    EXPECT_EQ(code, Code::Succeeded);
}

}  // namespace
}  // namespace PvpTests
