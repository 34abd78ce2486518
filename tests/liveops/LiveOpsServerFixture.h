/*
 * Puts a server test on top of the shipped data and gives it signed-in players. SetUp copies the
 * data under the seed folder and then restarts the server. Tests get a player from Join, which
 * holds the same ticket twice: as text for the direct calls made through Cloud, and inside the
 * client object.
 */
#pragma once
// The in-process backend with the shipped live-ops data (letter templates, login
// calendars), a mailbox and a reward manager that records grants.
#include <filesystem>

#include "core/json/VuUnityJsonSerializer.h"
#include "engine/scene/SceneObject.h"
#include "liveops/mail/VuMailMan.h"
#include "tests/backend/BackendFixture.h"
#include "tests/liveops/LiveOpsTestSupport.h"

namespace LiveOpsTesting {

class LiveOpsServerTest : public BackendTesting::BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // This serializer is shared by the whole process, so TearDown takes it out again.
        Hexling::Core::VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();
        const std::filesystem::path shipped = std::filesystem::path(ZEPH_SOURCE_DIR) / "data" / "Server";
        const auto seed = env().root() / "seed";
        // Neither copy may overwrite, so both throw if the seed folder already holds one of these
        // files.
        std::filesystem::copy(shipped / "LiveOps", seed / "LiveOps", std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(shipped / "LoginCalendars.json", seed / "LoginCalendars.json");
        // The restart must follow both copies, so that the files are in place when the server
        // starts.
        StopServer();
        StartServer();
        mailbox = Engine::SceneObject::Create("Mail")->AddComponent<Hexling::Unity::LiveOps::VuMailMan>();
    }
    void TearDown() override {
        Hexling::Core::VuTextTools::jsonSerializer.reset();
        BackendTest::TearDown();
    }

    struct Player {
        std::string id;
        std::string ticket;
        std::shared_ptr<Hexling::Unity::VuPlayFabClient> client;
    };
    Player Join(const std::string& customId) {
        auto [id, ticket] = SignIn(customId);
        auto client = Hexling::Unity::VuPlayFabClient::Create("ZEPH");
        client->StartSession(ticket, id, Hexling::Unity::VuPlayFabClient::LoginMethod::Custom);
        return {id, ticket, client};
    }
    nlohmann::json Cloud(const Player& player, const std::string& function, const nlohmann::json& parameter) {
        auto answer = ClientCall("ExecuteCloudScript", {{"FunctionName", function}, {"FunctionParameter", parameter}}, player.ticket);
        // An answer without one of these keys gives null JSON, not an exception.
        return answer["data"]["FunctionResult"];
    }

    RecordingRewardManager rewards;
    Hexling::Unity::LiveOps::VuMailMan* mailbox = nullptr;
};

}  // namespace LiveOpsTesting
