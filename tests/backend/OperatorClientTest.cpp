// The server-side client exists only in operator builds.
#ifdef ZEPH_OPERATOR_TOOLS

#include "backend/operator/VuPlayFabServer.h"
#include "services/backend/operator/PlayFabServerAPI.h"
#include "tests/backend/BackendFixture.h"

namespace {

using BackendTesting::BackendTest;
using Hexling::Unity::VuPlayFabServer;

// Keeps the answers of the operator calls as pairs of success and message, so that a test can
// compare a whole series at once, in the order in which the callbacks ran.
class OperatorClient : public BackendTest {
protected:
    using Outcome = std::pair<bool, std::optional<std::string>>;
    // The callback refers to the given vector and does not own it, so the vector must outlive the
    // routine that was given the callback.
    std::function<void(bool, const std::optional<std::string>&)> Into(std::vector<Outcome>& out) {
        return [&out](bool ok, const std::optional<std::string>& message) { out.emplace_back(ok, message); };
    }
    // Reads the stored value back through a direct server call, independent of the client under
    // test. Lists are kept as JSON text, so the tests compare them as strings.
    std::string ReadOnly(const std::string& player, const std::string& key) {
        return ServerCall("GetUserReadOnlyData", {{"PlayFabId", player}})["data"]["Data"][key].value("Value", "");
    }
};

// The stored list goes from one command to none. Adding the same command twice and removing one
// that is not there are both refused, as is a player the backend does not know.
TEST_F(OperatorClient, CommandsAreAddedOnceAndRemovedOneOccurrenceAtATime) {
    auto [player, ticket] = SignIn("cat-1");
    VuPlayFabServer operatorClient("ZEPH", BackendTesting::kSecret);
    std::vector<Outcome> outcomes;
    ASSERT_TRUE(Run(operatorClient.AddLiveOpsCommandAsync(player, "Command:ClearSave", Into(outcomes))));
    EXPECT_EQ(ReadOnly(player, "DashboardCommands"), "[\"Command:ClearSave\"]");
    ASSERT_TRUE(Run(operatorClient.AddLiveOpsCommandAsync(player, "Command:ClearSave", Into(outcomes))));
    ASSERT_TRUE(Run(operatorClient.RemoveLiveOpsCommandAsync(player, "Command:ForceCloudSave", Into(outcomes))));
    ASSERT_TRUE(Run(operatorClient.RemoveLiveOpsCommandAsync(player, "Command:ClearSave", Into(outcomes))));
    ASSERT_TRUE(Run(operatorClient.AddLiveOpsCommandAsync("NOBODY", "Command:ClearSave", Into(outcomes))));
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{true, std::nullopt},
                                              {false, "Command already in player's list"},
                                              {false, "Command not in player's list"},
                                              {true, std::nullopt},
                                              {false, "Unable to find player and get readonly data"}}));
    EXPECT_EQ(ReadOnly(player, "DashboardCommands"), "[]");
}

TEST_F(OperatorClient, CompensationsAreKeyedByGuidAndRevokedTogether) {
    auto [player, ticket] = SignIn("cat-1");
    VuPlayFabServer operatorClient("ZEPH", BackendTesting::kSecret);
    // Seeds the list directly with guid 4 twice and guid 9 once, a duplicate that AddCompensation
    // would refuse to create.
    ServerCall("UpdateUserReadOnlyData", {{"PlayFabId", player}, {"Data", {{"DashboardCompensations", R"([{"guid":4},{"guid":4},{"guid":9}])"}}}});
    std::vector<Outcome> outcomes;
    VuPlayFabServer::VuCompensation compensation;
    compensation.guid = 9;
    ASSERT_TRUE(Run(operatorClient.AddCompensation(player, compensation, Into(outcomes))));
    // One revoke takes out both entries with guid 4, so the same call right after finds none, and
    // guid 9 is all that is left.
    ASSERT_TRUE(Run(operatorClient.RevokeCompensations(player, 4, Into(outcomes))));
    ASSERT_TRUE(Run(operatorClient.RevokeCompensations(player, 4, Into(outcomes))));
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{false, "Player already has a compensation with the provided guid"},
                                              {true, std::nullopt},
                                              {false, "Player does not have a compensation with the provided guid"}}));
    std::optional<std::vector<VuPlayFabServer::VuCompensation>> left;
    ASSERT_TRUE(Run(operatorClient.GetCompensations(player, [&](const auto& list) { left = list; })));
    ASSERT_TRUE(left && left->size() == 1);
    EXPECT_EQ((*left)[0].guid, 9u);
}

TEST_F(OperatorClient, WithoutTheSecretNothingIsSentAndTheCallbackSaysNone) {
    auto [player, ticket] = SignIn("cat-1");
    // The secret is a static setting shared by all clients, so it has to be empty before the
    // client without credentials is tried.
    PlayFab::PlayFabServerSettings::DeveloperSecretKey.clear();
    VuPlayFabServer unconfigured;
    // Starts out holding an empty table, so that an empty optional afterwards proves the callback
    // ran and passed none.
    std::optional<VuPlayFabServer::StringTable> data = VuPlayFabServer::StringTable{};
    ASSERT_TRUE(Run(unconfigured.GetReadonlyDataAsync(player, [&](const auto& d) { data = d; })));
    EXPECT_FALSE(data.has_value());
    EXPECT_EQ(server().callCount("GetPlayerCombinedInfo"), 0);
    EXPECT_TRUE(Logged(LogType::Error, "[VuPlayFabServer] Unable to find user: InvalidSecretKey")) << AllLines();

    // A call on the configured client leaves its credentials in the shared settings, and the other
    // client then works with them.
    VuPlayFabServer configured("ZEPH", BackendTesting::kSecret);
    ASSERT_TRUE(Run(configured.GetPlayerProfileAsync(player, [&](const auto&) {})));
    std::optional<std::vector<VuPlayFabServer::ItemInstance>> items;
    ASSERT_TRUE(Run(unconfigured.GetUserInventory(player, [&](const auto& i) { items = i; })));   // relies on the credentials applied before
    EXPECT_TRUE(items.has_value());
    // Clears the shared secret again so that it does not carry over into the next test.
    PlayFab::PlayFabServerSettings::DeveloperSecretKey.clear();
}

} // namespace

#endif
