// Faults set from outside the server's process: the stand-alone server's faults file and the
// operator's "SetFaults" call, behind the title secret.
#include "tests/backend/BackendFixture.h"

#include <fstream>

#include "tests/support/ServerProcess.h"

namespace {

using BackendTesting::BackendTest;
using BackendTesting::kSecret;

// ParseFaults turns a JSON text into a map from call name to fault, or returns no value and puts
// the reason in the string it is given. A cloud function is named with the prefix "cloud:", apart
// from the client calls.
TEST(FaultsText, ReadsEveryFieldAndRefusesWhatItDoesNotKnow) {
    std::string error;
    const auto faults = Zeph::Server::ParseFaults(R"({"GetUserData": {"delayMilliseconds": 250, "errorCode": 1123},
        "LoginWithCustomID": {"httpStatus": 503, "garbageBody": false, "closeConnection": true}, "cloud:GetLoginReport": {"scriptError": true}})",
                                                  &error);
    ASSERT_TRUE(faults.has_value()) << error;
    ASSERT_EQ(faults->size(), 3u);
    EXPECT_EQ(faults->at("GetUserData").delayMilliseconds, 250);
    EXPECT_EQ(faults->at("GetUserData").errorCode, 1123);
    EXPECT_EQ(faults->at("LoginWithCustomID").httpStatus, 503);
    EXPECT_TRUE(faults->at("LoginWithCustomID").closeConnection);
    EXPECT_FALSE(faults->at("LoginWithCustomID").garbageBody);
    EXPECT_TRUE(faults->at("cloud:GetLoginReport").scriptError);
    EXPECT_TRUE(Zeph::Server::ParseFaults("{}")->empty());

    // Each text breaks one rule, and its reason need only occur somewhere in the message.
    // 4294967296 is 2 to the power 32: cut down to 32 bits it would become 0 and pass the range of
    // 0 to 120000, so the range has to be checked on the full number.
    const struct {
        const char* text;
        const char* reason;
    } refused[] = {
        {"not json", "not JSON"},
        {"[]", "not an object"},
        {R"({"GetTime": 5})", "GetTime is not an object"},
        {R"({"GetTime": {"delay": 5}})", "GetTime.delay is not a fault's field"},
        {R"({"GetTime": {"delayMilliseconds": -1}})", "GetTime.delayMilliseconds must be a whole number from 0 to 120000"},
        {R"({"GetTime": {"delayMilliseconds": 4294967296}})", "GetTime.delayMilliseconds must be"},
        {R"({"GetTime": {"httpStatus": 200}})", "GetTime.httpStatus must be a whole number from 400 to 599"},
        {R"({"GetTime": {"errorCode": "1123"}})", "GetTime.errorCode must be"},
        {R"({"GetTime": {"garbageBody": 1}})", "GetTime.garbageBody must be true or false"},
        {R"({"": {}})", "a call name is 1 to 128 characters"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        std::string reason;
        EXPECT_FALSE(Zeph::Server::ParseFaults(c.text, &reason).has_value());
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
}

class OutsideFaults : public BackendTest {};

TEST_F(OutsideFaults, TheOperatorsCallSetsAndClearsFaultsBehindTheSecret) {
    auto [alice, ticket] = SignIn("alice");
    const nlohmann::json faults{{"Faults", {{"GetUserData", {{"errorCode", 1123}}}, {"GetTime", {{"httpStatus", 503}}}}}};
    EXPECT_EQ(ServerCall("SetFaults", faults, "")["errorCode"], 1300);
    // The refused SetFaults must have set nothing, so the call named in it still works.
    EXPECT_EQ(ClientCall("GetUserData", {}, ticket)["code"], 200);

    const auto set = ServerCall("SetFaults", faults);
    ASSERT_EQ(set["code"], 200) << set.dump();
    // The answer lists the names in sorted order, GetTime first, although they were given the
    // other way round.
    EXPECT_EQ(set["data"]["Faults"], (nlohmann::json{"GetTime", "GetUserData"}));
    // The two kinds of fault show in different fields: an errorCode fault comes back as errorCode,
    // an httpStatus fault as code.
    EXPECT_EQ(ClientCall("GetUserData", {}, ticket)["errorCode"], 1123);
    EXPECT_EQ(ClientCall("GetTime", {}, ticket)["code"], 503);

    // A bad set leaves the faults as they were; an empty one clears them.
    const auto bad = ServerCall("SetFaults", {{"Faults", {{"GetTime", {{"delayMilliseconds", 999999}}}}}});
    // 999999 is above the limit of 120000. The message names the call and the field, and GetTime
    // keeps its earlier 503 because the bad set is refused before it replaces anything.
    EXPECT_EQ(bad["errorCode"], 1000);
    EXPECT_NE(bad["errorMessage"].get<std::string>().find("GetTime.delayMilliseconds"), std::string::npos) << bad.dump();
    EXPECT_EQ(ClientCall("GetTime", {}, ticket)["code"], 503);
    EXPECT_EQ(ServerCall("SetFaults", {{"Faults", nlohmann::json::object()}})["code"], 200);
    EXPECT_EQ(ClientCall("GetUserData", {}, ticket)["code"], 200);
    EXPECT_EQ(ClientCall("GetTime", {}, ticket)["code"], 200);
    EXPECT_TRUE(logs().Contains(Engine::LogLevel::Warning, "Faults set from outside"));
}

TEST_F(OutsideFaults, TheStandAloneServerTakesItsFaultsFromAFileAndRefusesABadOne) {
    const auto folder = env().root() / "standalone";
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // server starts and reads it.
    std::ofstream(folder / "faults.json") << R"({"GetTime": {"httpStatus": 502}, "LoginWithCustomID": {"garbageBody": true}})";
    TestSupport::ServerProcess process;
    TestSupport::ServerProcessOptions options;
    options.executable = ZEPH_SERVER_EXECUTABLE;
    options.database = folder / "server.db";
    options.faultsFile = folder / "faults.json";
    options.titleSecret = kSecret;
    ASSERT_TRUE(process.Start(options)) << process.error();
    httplib::Client http("127.0.0.1", process.port());
    auto login = http.Post("/Client/LoginWithCustomID", R"({"TitleId":"ZEPH","CustomId":"cat","CreateAccount":true})", "application/json");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->status, 200);
    // A garbageBody fault keeps the status at 200 and spoils the content. With exceptions turned
    // off, parse returns a discarded value for text that is not JSON, which is what is expected
    // here.
    EXPECT_TRUE(nlohmann::json::parse(login->body, nullptr, false).is_discarded());   // garbage
    // Sent without a ticket, yet the answer is the fault's 502 and not a refusal for the missing
    // credential.
    auto time = http.Post("/Client/GetTime", "{}", "application/json");
    ASSERT_TRUE(time);
    EXPECT_EQ(time->status, 502);
    // Cleared from outside while it runs.
    auto cleared = http.Post("/Server/SetFaults", httplib::Headers{{"X-SecretKey", kSecret}}, R"({"Faults":{}})", "application/json");
    ASSERT_TRUE(cleared);
    EXPECT_EQ(cleared->status, 200);
    login = http.Post("/Client/LoginWithCustomID", R"({"TitleId":"ZEPH","CustomId":"cat","CreateAccount":true})", "application/json");
    ASSERT_TRUE(login);
    // The same login now parses, so SetFaults also clears faults that came from the file.
    EXPECT_EQ(nlohmann::json::parse(login->body)["code"], 200);
    EXPECT_TRUE(process.Stop());

    std::ofstream(folder / "faults.json", std::ios::trunc) << R"({"GetTime": {"httpStatus": "soon"}})";
    // The same options now point at a file with text where a number belongs. Start has to fail
    // rather than run without faults, and the reason must reach the process's log, where an
    // operator can find it.
    EXPECT_FALSE(process.Start(options));
    EXPECT_NE(process.Log().find("GetTime.httpStatus must be a whole number from 400 to 599"), std::string::npos) << process.Log();
}

} // namespace
