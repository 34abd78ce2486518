/*
 * Checks the PlayFab client's calls for server time, display names, friends, player events, push
 * registration and player lookup against a simulated server. A test logs a client in, makes a
 * call, and compares the callbacks and the client's own state with what the server received. The
 * Async calls are carried to their end by Run, whereas RequestCurrentTime just takes a callback
 * and needs a HexlingLoader in the scene to reach the server.
 */
#include "tests/backend/BackendFixture.h"

#include "core/loader/HexlingLoader.h"
#include "engine/scene/SceneObject.h"

namespace {

using BackendTesting::BackendTest;
using Hexling::Core::DateTime;
using Hexling::Unity::VuPlayFabClient;

class SocialAndTime : public BackendTest {};

TEST_F(SocialAndTime, RequestCurrentTimeAnswersTheZeroTimeAtOnceWithoutASessionOrALoader) {
    auto client = VuPlayFabClient::Create("ZEPH");
    std::vector<DateTime> answers;
    client->RequestCurrentTime([&](DateTime t) { answers.push_back(t); });
    // Nothing is run or waited for in between, so the callback must have been called inside
    // RequestCurrentTime itself.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], DateTime());

    auto signedIn = LoggedInClient("cat-1");   // logged in, but no loader to run the call on
    signedIn->RequestCurrentTime([&](DateTime t) { answers.push_back(t); });
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], DateTime());
    // Shows that both zero times came from the client and not from a server answer.
    EXPECT_EQ(server().callCount("GetTime"), 0);
}

TEST_F(SocialAndTime, RequestCurrentTimeAsksTheServerOnTheLoaderAndAnswersZeroWhenItFails) {
    Engine::SceneObject::Create("HexlingLoader")->AddComponent<Hexling::Unity::HexlingLoader>();
    auto client = LoggedInClient("cat-1");
    std::vector<DateTime> answers;
    client->RequestCurrentTime([&](DateTime t) { answers.push_back(t); });
    ASSERT_TRUE(WaitFor([&] { return answers.size() == 1; }));
    // Five seconds either way leave room for the time that passes between the server's answer and
    // this comparison.
    EXPECT_NEAR((answers[0] - DateTime::UtcNow()).TotalSeconds(), 0.0, 5.0);

    int errors = 0;
    client->onErrorOccured.Add([&](const auto&) { ++errors; });
    server().SetFault("GetTime", {.httpStatus = 500});
    client->RequestCurrentTime([&](DateTime t) { answers.push_back(t); });
    ASSERT_TRUE(WaitFor([&] { return answers.size() == 2; }));
    // The condition cannot come true; the wait just lets a moment pass, so that a second answer to
    // the failed call would show.
    WaitFor([] { return false; }, 0.05);
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], DateTime());
    EXPECT_EQ(errors, 1);
}

TEST_F(SocialAndTime, RenamingToTheSameNameRaisesNothingButAnswersTheName) {
    auto client = LoggedInClient("cat-1");
    int changes = 0;
    client->onDisplayNameChanged.Add([&](const auto&, const auto&) { ++changes; });
    std::vector<std::string> names;
    ASSERT_TRUE(Run(client->SetDisplayNameAsync("Whiskers", [&](const auto& n, const auto&) { names.push_back(n.value_or("?")); })));
    ASSERT_TRUE(Run(client->SetDisplayNameAsync("Whiskers", [&](const auto& n, const auto&) { names.push_back(n.value_or("?")); })));
    EXPECT_EQ(names, (std::vector<std::string>{"Whiskers", "Whiskers"}));
    // Two renames but one change: the first sets the name, the second finds it already in place
    // and still answers its callback.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(client->displayName(), "Whiskers");
}

TEST_F(SocialAndTime, FriendsAreListedAfterAddingAndAFailedListEmptiesThem) {
    auto other = LoggedInClient("cat-2");
    ASSERT_TRUE(Run(other->SetDisplayNameAsync("Mittens")));
    auto client = LoggedInClient("cat-1");
    ASSERT_TRUE(Run(client->AddFriendAsync(*other->playFabID())));
    // Adding a friend changes the server's list, not the client's copy, which is filled when the
    // list is fetched below.
    EXPECT_TRUE(client->friends().empty());
    ASSERT_TRUE(Run(client->SetFriendTagsAsync(*other->playFabID(), {"rival"})));
    ASSERT_TRUE(Run(client->GetFriendsListAsync(std::nullopt, false)));
    ASSERT_EQ(client->friends().size(), 1u);
    EXPECT_EQ(client->friends()[0].TitleDisplayName, "Mittens");
    EXPECT_EQ(client->friends()[0].Tags, (std::vector<std::string>{"rival"}));
    // The argument given as nullopt leaves no field in the request, while false is sent as a
    // value.
    EXPECT_EQ(LastRequest("GetFriendsList"), (nlohmann::json{{"IncludeFacebookFriends", false}}));

    // The friend is still on the server when the fetch fails, so an empty list afterwards does not
    // mean that the player has no friends.
    server().SetFault("GetFriendsList", {.errorCode = 1123});
    ASSERT_TRUE(Run(client->GetFriendsListAsync(std::nullopt, std::nullopt)));
    EXPECT_TRUE(client->friends().empty());
}

TEST_F(SocialAndTime, PlayerEventsAndPushRegistrationReachTheServer) {
    auto client = LoggedInClient("cat-1");
    ASSERT_TRUE(Run(client->SendPlayerEventAsync("battle_won", {{"turns", 7}})));
    // Starts out holding an error, so the check below passes only if the callback ran and cleared
    // it.
    std::optional<PlayFab::PlayFabError> pushError = PlayFab::PlayFabError{};
    ASSERT_TRUE(Run(client->RegisterForPushNotificationsAsync("device-token", [&](const auto& e) { pushError = e; })));
    EXPECT_FALSE(pushError.has_value());
    EXPECT_EQ(server().PlayerEvents(*client->playFabID()), (std::vector<std::string>{"battle_won"}));
    EXPECT_EQ(LastRequest("AndroidDevicePushNotificationRegistration")["ConfirmationMessage"], "[PlayFab Sandbox] Device registered successfully");
}

TEST_F(SocialAndTime, FindPlayerSendsAllFourFields) {
    auto client = LoggedInClient("cat-1");
    std::optional<PlayFab::ClientModels::UserAccountInfo> found;
    ASSERT_TRUE(Run(client->FindPlayerAsync([&](const auto& info, const auto&) { found = info; }, *client->playFabID(), "", "", "")));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->PlayFabId, *client->playFabID());
    // Empty strings are sent as fields of their own and not left out.
    EXPECT_EQ(LastRequest("GetAccountInfo"), (nlohmann::json{{"PlayFabId", *client->playFabID()}, {"Username", ""}, {"TitleDisplayName", ""}, {"Email", ""}}));
}

} // namespace
