/*
 * Checks what the client's sign-in and link calls send to the backend and what state they leave in
 * the client. Tests run a routine to its end, then compare the recorded request or call count, the
 * session fields and what the callback received. Google and Facebook tokens are issued by the test
 * backend first, because it refuses made-up ones. One test posts raw login bodies without the
 * client to see the backend's own answers. The last part covers moving a custom id from one
 * account to another.
 */
#include "tests/backend/BackendFixture.h"

#include "engine/platform/Application.h"

namespace {

using BackendTesting::BackendTest;
using Hexling::Unity::PFAccountAuthenticationInfo;
using Hexling::Unity::VuPlayFabClient;
using LoginMethod = VuPlayFabClient::LoginMethod;

class SignInCalls : public BackendTest {
protected:
    // Provider tokens for an identity, as the simulated provider gets them.
    nlohmann::json Issue(const std::string& provider, const std::string& identity) {
        httplib::Client http("127.0.0.1", server().port());
        auto res = http.Post("/Client/IdentityIssueToken", nlohmann::json{{"Provider", provider}, {"Identity", identity}}.dump(), "application/json");
        // Without a response the result is a null JSON value; otherwise it is the data part of the
        // answer, which holds the tokens.
        return res ? nlohmann::json::parse(res->body, nullptr, false)["data"] : nlohmann::json();
    }
    nlohmann::json OpenCall(const std::string& name, const nlohmann::json& body) { return ClientCall(name, body, ""); }
};

// An absent id and an empty one are different inputs: the first is replaced by the device id, the
// second goes out unchanged and the sign-in fails. Both run on one client, so the second also
// shows what a failure does to an existing session.
TEST_F(SignInCalls, AbsentCustomIdSignsInWithTheDeviceIdAndAnEmptyOneIsSentAsItIs) {
    auto client = VuPlayFabClient::Create("ZEPH");
    std::optional<std::string> id;
    ASSERT_TRUE(Run(client->LoginWithCustomIDAsync(std::nullopt, true, [&](const auto& playFabID, const auto&) { id = playFabID; })));
    EXPECT_EQ(LastRequest("LoginWithCustomID")["CustomId"], Engine::SystemInfo::deviceUniqueIdentifier());
    EXPECT_EQ(LastRequest("LoginWithCustomID")["InfoRequestParameters"], (nlohmann::json{{"GetPlayerProfile", true}}));
    EXPECT_TRUE(id && client->isLoggedIn());
    EXPECT_EQ(client->lastLoginMethod, LoginMethod::Custom);
    EXPECT_TRUE(client->isNewAccount);

    std::optional<PlayFab::PlayFabError> error;
    ASSERT_TRUE(Run(client->LoginWithCustomIDAsync(std::string(), true, [&](const auto&, const auto& e) { error = e; })));
    EXPECT_EQ(LastRequest("LoginWithCustomID")["CustomId"], "");
    ASSERT_TRUE(error.has_value());
    // A failed sign-in leaves the client logged out with the earlier identity and no method.
    EXPECT_FALSE(client->isLoggedIn());
    // The id still equals the one from the first sign-in, so having a playFabID does not mean
    // being logged in; callers have to ask isLoggedIn.
    EXPECT_EQ(client->playFabID(), id);
    EXPECT_EQ(client->lastLoginMethod, LoginMethod::None);
    EXPECT_FALSE(client->isNewAccount);
    // The first sign-in did send the device id, so its absence here shows that requests are not
    // logged with it.
    EXPECT_FALSE(Logged(LogType::Info, Engine::SystemInfo::deviceUniqueIdentifier())) << "the device id is a credential";
}

TEST_F(SignInCalls, TheSecondSignInOfAnAccountIsNotNew) {
    auto client = VuPlayFabClient::Create("ZEPH");
    ASSERT_TRUE(Run(client->LoginWithCustomIDAsync(std::string("cat-7"), true, {})));
    EXPECT_TRUE(client->isNewAccount);
    // Creation is switched off here, yet the sign-in works because the account exists from the
    // call before. The flag matters only for unknown ids such as the one below.
    ASSERT_TRUE(Run(client->LoginWithCustomIDAsync(std::string("cat-7"), false, {})));
    EXPECT_FALSE(client->isNewAccount);
    std::optional<PlayFab::PlayFabError> error;
    ASSERT_TRUE(Run(client->LoginWithCustomIDAsync(std::string("cat-unknown"), false, [&](const auto&, const auto& e) { error = e; })));
    ASSERT_TRUE(error.has_value()) << "no account is created when creation is not allowed";
    EXPECT_EQ(error->Error, PlayFab::PlayFabErrorCode::AccountNotFound);
}

TEST_F(SignInCalls, GoogleSignInSendsOnlyTheNonEmptyCredentials) {
    struct Case {
        std::string code, token;
        bool sendsCode, sendsToken;
    };
    const auto tokens = Issue("google", "tabby@example.com");
    // The code and the access token come from the same issue, and each is used in one case only,
    // because the backend takes a code just once. The last case sends neither field and has to end
    // logged out.
    const Case cases[] = {
        {tokens["ServerAuthCode"], "", true, false},
        {"", tokens["AccessToken"], false, true},
        {"", "", false, false},
    };
    for (const auto& c : cases) {
        // A new client for each case keeps the login of an earlier one from showing up in the
        // isLoggedIn check.
        auto client = VuPlayFabClient::Create("ZEPH");
        ASSERT_TRUE(Run(client->LoginWithGoogleAsync(c.code, c.token, true, {})));
        const auto sent = LastRequest("LoginWithGoogleAccount");
        EXPECT_EQ(sent.contains("ServerAuthCode"), c.sendsCode);
        EXPECT_EQ(sent.contains("AccessToken"), c.sendsToken);
        EXPECT_EQ(client->isLoggedIn(), c.sendsCode || c.sendsToken);
        if (client->isLoggedIn()) {
            EXPECT_EQ(client->lastLoginMethod, LoginMethod::Google);
        }
    }
}

TEST_F(SignInCalls, TheServerRefusesForgedReusedAndForeignProviderTokens) {
    const auto google = Issue("google", "tabby@example.com");
    // Both providers get the same address, so when the Facebook token is refused as a Google one,
    // the provider is the only difference.
    const auto facebook = Issue("facebook", "tabby@example.com");
    const nlohmann::json base{{"TitleId", "ZEPH"}, {"CreateAccount", true}};
    // Works on a copy of the base body, so the fields of one case do not leak into the next.
    auto with = [&](nlohmann::json extra) {
        auto body = base;
        body.update(extra);
        return body;
    };
    // This successful login spends the code. The first refused case below relies on it, since it
    // sends the same code again.
    EXPECT_EQ(OpenCall("LoginWithGoogleAccount", with({{"ServerAuthCode", google["ServerAuthCode"]}}))["code"], 200);
    struct Case {
        const char* what;
        const char* call;
        nlohmann::json fields;
    };
    const Case refused[] = {
        {"a reused code", "LoginWithGoogleAccount", {{"ServerAuthCode", google["ServerAuthCode"]}}},
        {"a forged code", "LoginWithGoogleAccount", {{"ServerAuthCode", "0123456789abcdef0123456789abcdef"}}},
        {"another provider's token", "LoginWithGoogleAccount", {{"AccessToken", facebook["AccessToken"]}}},
        {"a forged Facebook token", "LoginWithFacebook", {{"AccessToken", "forged"}}},
        {"a made-up games player", "LoginWithAndroidDeviceID", {{"AndroidDeviceId", "player-1"}}},
        {"the desktop store", "LoginWithSteam", {{"SteamTicket", "ticket"}}},
    };
    for (const auto& c : refused) {
        const auto answer = OpenCall(c.call, with(c.fields));
        EXPECT_NE(answer["code"], 200) << c.what;
    }
    // The Facebook token is accepted by its own call, which shows that it was valid all along and
    // that the refusal above did not use it up.
    EXPECT_EQ(OpenCall("LoginWithFacebook", with({{"AccessToken", facebook["AccessToken"]}}))["code"], 200);
}

// The flag describes the latest sign-in attempt and not the account: it is set by the refused
// login and cleared as soon as another one begins, whichever id that uses.
TEST_F(SignInCalls, ABannedAccountSetsBannedUntilTheNextSignInStarts) {
    auto client = VuPlayFabClient::Create("ZEPH");
    ASSERT_TRUE(Run(client->LoginWithCustomIDAsync(std::string("cat-9"), true, {})));
    // The ban needs the id of the account, so the player has to have signed in once before; the
    // optional is empty until then.
    ServerCall("BanUsers", {{"Bans", {{{"PlayFabId", *client->playFabID()}}}}});
    std::vector<int> errors;
    client->onErrorOccured.Add([&](const auto& e) { errors.push_back(static_cast<int>(e.Error)); });
    ASSERT_TRUE(Run(client->LoginWithCustomIDAsync(std::string("cat-9"), true, {})));
    EXPECT_TRUE(client->isBanned);
    // The whole list is compared, so the error has to be reported exactly once.
    EXPECT_EQ(errors, std::vector<int>{1002});
    auto routine = client->LoginWithCustomIDAsync(std::string("cat-10"), true, {});
    // One step takes the routine only to its first pause, so the flag is seen before the login has
    // finished. Running it to the end straight away could not tell an early reset from a late one.
    routine.MoveNext();
    EXPECT_FALSE(client->isBanned) << "cleared before the next sign-in is sent";
    ASSERT_TRUE(Run(std::move(routine)));
}

// Pins down the order in which listeners are told. With a custom id the client already counts as
// logged in when the id change is raised, with Google it does not yet, and in both cases the
// callback comes last. A listener for the id change must therefore not rely on isLoggedIn.
TEST_F(SignInCalls, ListenersSeeTheSessionCompleteAfterACustomIdSignInButNotAfterOthers) {
    struct Case {
        const char* kind;
        bool loggedInWhenIdChanges;
    };
    for (const auto& c : {Case{"custom", true}, Case{"google", false}}) {
        // A new client has no id yet, so each sign-in raises the change once.
        auto client = VuPlayFabClient::Create("ZEPH");
        std::vector<std::string> order;
        client->onPlayFabIDChanged.Add([&](const auto&, const auto&) { order.push_back(client->isLoggedIn() ? "id, logged in" : "id, not yet logged in"); });
        Engine::Routine routine = std::string(c.kind) == "custom"
                                      ? client->LoginWithCustomIDAsync(std::string("order-cat"), true, [&](const auto&, const auto&) { order.push_back("callback"); })
                                      : client->LoginWithGoogleAsync(Issue("google", "order@example.com")["ServerAuthCode"], "", true,
                                                                     [&](const auto&, const auto&) { order.push_back("callback"); });
        ASSERT_TRUE(Run(std::move(routine)));
        EXPECT_EQ(order, (std::vector<std::string>{c.loggedInWhenIdChanges ? "id, logged in" : "id, not yet logged in", "callback"})) << c.kind;
    }
}

TEST_F(SignInCalls, ALinkRefusedBecauseTheIdentityBelongsElsewhereReportsThatItExists) {
    auto owner = LoggedInClient("owner-cat");
    const auto tokens = Issue("google", "shared@example.com");
    // Starts as true so that the false expected below can only have come from the callback.
    bool ownerExists = true;
    std::optional<PlayFab::PlayFabError> ownerError;
    ASSERT_TRUE(Run(owner->LinkGoogleAsync(tokens["ServerAuthCode"], "", false, [&](const auto& e, bool exists) {
        ownerError = e;
        ownerExists = exists;
    })));
    EXPECT_FALSE(ownerError.has_value());
    EXPECT_FALSE(ownerExists);

    auto other = LoggedInClient("other-cat");
    struct Case {
        std::string code;
        bool exists;
    };
    // Each code fails for its own reason. The new code for the shared identity is genuine, but
    // that identity is linked to the first account, so exists is true. The forged one names no
    // identity, so exists is false.
    for (const auto& c : {Case{Issue("google", "shared@example.com")["ServerAuthCode"], true}, Case{"forged", false}}) {
        // Left empty until the callback runs, so a callback that never came fails the comparison
        // as well.
        std::optional<bool> exists;
        ASSERT_TRUE(Run(other->LinkGoogleAsync(c.code, "", false, [&](const auto& e, bool alreadyExists) {
            EXPECT_TRUE(e.has_value());
            exists = alreadyExists;
        })));
        EXPECT_EQ(exists, c.exists);
        EXPECT_FALSE(other->isBanned) << "a failed link leaves the sign-in state";
    }
}

// The number of GetAccountInfo calls tells where an answer came from. It goes 1, 1, 2, 3, 3:
// asked, cached, asked without the cache, asked again after a link, and not asked once logged out.
TEST_F(SignInCalls, TheIdentitiesQueryUsesItsCacheOnlyForTheSameSessionAndAccount) {
    auto client = LoggedInClient("query-cat");
    std::vector<PFAccountAuthenticationInfo> answers;
    auto keep = [&](const PFAccountAuthenticationInfo& info, const auto&) { answers.push_back(info); };
    ASSERT_TRUE(Run(client->GetAuthenticationInfoAsync(true, keep)));
    ASSERT_TRUE(Run(client->GetAuthenticationInfoAsync(true, keep)));
    EXPECT_EQ(server().callCount("GetAccountInfo"), 1) << "the second answer came from the cache";
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].playFabID, client->playFabID());
    // The cache and the backend are not the place to read a custom id back from; code that needs
    // it has to keep it.
    EXPECT_NE(answers[0].customID, std::optional<std::string>("query-cat")) << "the backend keeps the custom id hashed and never shows it";
    EXPECT_FALSE(answers[0].facebookID.has_value());
    ASSERT_TRUE(Run(client->GetAuthenticationInfoAsync(false, keep)));
    EXPECT_EQ(server().callCount("GetAccountInfo"), 2) << "without the cache it asks";
    // The new link would be missing from the cached answer, so the next query has to ask even
    // though it allows the cache.
    ASSERT_TRUE(Run(client->LinkGoogleAsync(Issue("google", "q@example.com")["ServerAuthCode"], "", false, {})));
    ASSERT_TRUE(Run(client->GetAuthenticationInfoAsync(true, keep)));
    EXPECT_EQ(server().callCount("GetAccountInfo"), 3) << "a link empties the cache";
    EXPECT_EQ(answers.back().googleID, std::optional<std::string>("q@example.com"));

    client->DropAuthentication();
    // The query still calls back after the logout, with empty info, so a waiting caller gets an
    // answer.
    ASSERT_TRUE(Run(client->GetAuthenticationInfoAsync(false, keep)));
    EXPECT_EQ(server().callCount("GetAccountInfo"), 3) << "logged out: no backend call";
    EXPECT_TRUE(answers.back().empty()) << "the dropped account's identities are not handed out";
}

} // namespace

namespace {

using BackendTesting::BackendTest;
using Hexling::Unity::VuPlayFabClient;

class DeviceLinks : public BackendTest {};

// Without force the link is refused and reported as already existing. With force it succeeds and
// the flag is false, although the id did belong to another account.
TEST_F(DeviceLinks, ADeviceIdOfAnotherAccountMovesOnlyWhenForced) {
    auto owner = LoggedInClient("device-1");
    auto other = LoggedInClient("device-2");
    struct Case {
        bool force;
        bool linked;
        bool alreadyExists;
    };
    // The unforced case has to come first: once the id has moved, there would be no foreign owner
    // left to refuse it.
    for (const auto& c : {Case{false, false, true}, Case{true, true, false}}) {
        std::optional<PlayFab::PlayFabError> error;
        bool exists = false;
        ASSERT_TRUE(Run(other->LinkCustomIDAsync(std::string("device-1"), c.force, [&](const auto& e, bool alreadyExists) {
            error = e;
            exists = alreadyExists;
        })));
        EXPECT_EQ(!error.has_value(), c.linked);
        EXPECT_EQ(exists, c.alreadyExists);
    }
    // The device id now signs in to the account it was moved to.
    auto again = VuPlayFabClient::Create("ZEPH");
    // Creation is off, so this login can only succeed on an existing account, and the id shows
    // which one that is.
    ASSERT_TRUE(Run(again->LoginWithCustomIDAsync(std::string("device-1"), false, {})));
    EXPECT_EQ(again->playFabID(), other->playFabID());
}

} // namespace
