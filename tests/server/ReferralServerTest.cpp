// The referral service of the local backend: identities proven by backend-issued tokens,
// invites kept by the service, one referral per player and none by oneself.
#include "tests/backend/BackendFixture.h"

#include "engine/platform/FileUtil.h"

namespace {

using BackendTesting::BackendTest;

// The rewards are JSON text held in one string, since a link parameter that is not a string, such
// as the number 25, is refused further down.
constexpr const char* kRewards = R"([{"Category":"Currency","Item":"Hard","Value":"25","MetaData":null}])";

struct Player {
    std::string id, ticket;
    nlohmann::json identity;
};

class ReferralServer : public BackendTest {
protected:
    // Signs in, trades the session ticket for an identity token and packs both id and token into
    // the identity that referral calls send. The check is an EXPECT because the ASSERT macros
    // return without a value and cannot be used in a function that returns one.
    Player Join(const std::string& customId) {
        auto [id, ticket] = SignIn(customId);
        const auto token = ClientCall("GetReferralIdentityToken", {}, ticket);
        EXPECT_EQ(token["code"], 200) << token.dump();
        return {id, ticket, {{"Provider", "playfab"}, {"UserId", id}, {"AccessToken", token["data"].value("AccessToken", "")}}};
    }
    // A referral call: no session ticket, the identity proves the player.
    nlohmann::json Call(const std::string& name, nlohmann::json body) { return ClientCall(name, body, ""); }
    std::string Invite(const Player& inviter, const nlohmann::json& params) {
        const auto answer = Call("ReferralCreateInvite", {{"Identity", inviter.identity}, {"LinkParams", params}, {"Channel", "copy"}});
        EXPECT_EQ(answer["code"], 200) << answer.dump();
        return answer["data"].value("Link", "");
    }
    // The first valid link binds the invitee to its inviter. Later calls return that same
    // referral, whatever link they bring.
    nlohmann::json Accept(const Player& invitee, const std::string& link) {
        return Call("ReferralGetReferralData", {{"Identity", invitee.identity}, {"Link", link}});
    }
};

TEST_F(ReferralServer, AnInviteeIsToldWhatTheServiceStoredAndIsReferredOnceNeverByThemselves) {
    const auto alice = Join("alice");
    const auto bob = Join("bob");
    const auto carol = Join("carol");
    // The parameters claim another referrer on purpose; the service must put alice's id in its
    // place and leave the rewards as they were.
    const auto link = Invite(alice, {{"rewards", kRewards}, {"referrer_playfab_id", "SOMEONE-ELSE"}, {"referrer_game_version", "1.2.3"}});
    ASSERT_EQ(link.rfind("zephyra://invite/", 0), 0u) << link;

    const auto referral = Accept(bob, link);
    ASSERT_EQ(referral["code"], 200) << referral.dump();
    const auto& data = referral["data"]["ReferralData"];
    EXPECT_EQ(data["LinkParams"]["rewards"], kRewards);
    EXPECT_EQ(data["LinkParams"]["referrer_playfab_id"], alice.id) << "the inviter is the service's record, not the link's claim";
    EXPECT_EQ(data["ReferrerChannelId"], "copy");
    EXPECT_FALSE(data["IsReinstall"].get<bool>()) << "bob joined no earlier than the invite (the test clock stands still)";

    EXPECT_EQ(Accept(alice, link)["error"], "SelfReferral");
    const auto secondLink = Invite(carol, {{"rewards", kRewards}});
    EXPECT_EQ(Accept(bob, secondLink)["data"]["ReferralData"]["LinkParams"]["referrer_playfab_id"], alice.id) << "referred once, for good";
    // Without a Link the call reads back the referral already stored for bob.
    EXPECT_EQ(Call("ReferralGetReferralData", {{"Identity", bob.identity}})["data"]["ReferralData"]["ReferrerChannelId"], "copy");

    const auto referred = Call("ReferralGetReferredUsers", {{"Identity", alice.identity}});
    // Bob asked three times with two different links and still counts once, for alice; carol's
    // list stays empty.
    ASSERT_EQ(referred["data"]["ReferredUsers"].size(), 1u) << referred.dump();
    EXPECT_TRUE(Call("ReferralGetReferredUsers", {{"Identity", carol.identity}})["data"]["ReferredUsers"].empty());
}

TEST_F(ReferralServer, APlayerWhoseAccountPredatesTheInviteIsAReinstall) {
    const auto bob = Join("bob");
    // Bob's account is now 60 seconds older than the invite, which makes him a reinstall. In the
    // test above both times are equal and the answer is false, so an account must be strictly
    // older than the invite to count.
    AdvanceWallClock(60);
    const auto alice = Join("alice");
    const auto referral = Accept(bob, Invite(alice, {}));
    EXPECT_TRUE(referral["data"]["ReferralData"]["IsReinstall"].get<bool>()) << referral.dump();
}

TEST_F(ReferralServer, OnlyTokensTheBackendIssuedToAnOpenSessionProveAPlayer) {
    const auto alice = Join("alice");
    const auto bob = Join("bob");
    // Each bad identity is a copy of alice's valid one with a single field changed, so a refusal
    // can be traced to that field.
    auto claimBob = alice.identity;
    claimBob["UserId"] = bob.id;
    auto madeUp = alice.identity;
    madeUp["AccessToken"] = std::string(32, 'a');
    auto otherProvider = alice.identity;
    otherProvider["Provider"] = "facebook";
    struct Case {
        const char* name;
        nlohmann::json identity;
    } cases[] = {
        {"no identity", nullptr},
        {"alice's token naming bob", claimBob},
        {"a made-up token", madeUp},
        {"another provider", otherProvider},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json body{{"Channel", "copy"}};
        // A null identity stands for leaving the field out of the body altogether.
        if (!c.identity.is_null()) body["Identity"] = c.identity;
        EXPECT_EQ(Call("ReferralGetReferredUsers", body)["error"], "InvalidReferralIdentity");
        EXPECT_EQ(Call("ReferralCreateInvite", body)["error"], "InvalidReferralIdentity");
    }
    EXPECT_EQ(ClientCall("GetReferralIdentityToken", {}, "")["errorCode"], 1074) << "a token needs a session";

    StopServer();
    const auto db = Engine::FileUtil::ReadFile(env().root() / "server.db");
    ASSERT_TRUE(db.has_value());
    EXPECT_EQ(db->find(alice.identity["AccessToken"].get<std::string>()), std::string::npos) << "tokens are kept hashed";
    StartServer();
    // The token still proves alice after the restart, so it is matched against what the database
    // kept.
    EXPECT_EQ(Call("ReferralGetReferredUsers", {{"Identity", alice.identity}})["code"], 200);
    AdvanceWallClock(25 * 3600);   // the session is over, and its tokens with it
    EXPECT_EQ(Call("ReferralGetReferredUsers", {{"Identity", alice.identity}})["error"], "InvalidReferralIdentity");
}

TEST_F(ReferralServer, InviteLinksAndLinkParametersAreReadStrictly) {
    const auto alice = Join("alice");
    const auto bob = Join("bob");
    // The empty braces make a null JSON value here, so an invite without link parameters is
    // accepted.
    const auto link = Invite(alice, {});
    const std::string id = link.substr(std::string("zephyra://invite/").size());
    struct Case {
        const char* name;
        std::string link;
    } links[] = {
        {"unknown invite", "zephyra://invite/" + std::string(32, '0')},
        {"upper-case id", "zephyra://invite/" + std::string(32, 'A')},
        {"short id", link.substr(0, link.size() - 1)},
        {"trailing text", link + "&rewards=x"},
        {"another scheme", "https://invite/" + id},
        {"very long", link + std::string(100000, 'a')},
    };
    // The bad links differ from a good one in one respect each. Trailing text must not be cut off
    // to leave a valid id, and a link over 100000 characters long gets the same plain refusal as a
    // short one.
    for (const auto& c : links) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Accept(bob, c.link)["error"], "InvalidInviteLink");
    }
    // An empty link is no error. The null also shows that none of the refused links above left a
    // referral on bob.
    EXPECT_TRUE(Accept(bob, "")["data"]["ReferralData"].is_null()) << "no link, no referral";

    // In order: a value that is not a string, a key with a space and an exclamation mark, a value
    // of 9000 characters, and a list where an object is expected.
    const nlohmann::json badParams[] = {
        {{"rewards", 25}},
        {{"bad key!", "x"}},
        {{"rewards", std::string(9000, 'x')}},
        nlohmann::json::array({"rewards"}),
    };
    for (const auto& params : badParams) {
        // Cut to 40 characters so that a failure does not print the 9000-character value.
        SCOPED_TRACE(params.dump().substr(0, 40));
        EXPECT_EQ(Call("ReferralCreateInvite", {{"Identity", alice.identity}, {"LinkParams", params}, {"Channel", "copy"}})["error"], "InvalidParams");
    }
}

} // namespace
