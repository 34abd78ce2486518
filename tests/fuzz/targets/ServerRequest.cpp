// The local backend's request handler, in process: the input's first line names a call
// ("GetUserData", or "Server/GrantItemsToUser" for a server call, made with the title secret)
// and the rest is its body, sent as a signed-in player. Every answer is the backend's JSON
// envelope with the answer's status as its code, nothing escapes the handler, and the server
// answers the next call.
// seeds: tests/fuzz/seeds/server_request/*
// links: server

#include <filesystem>

#include <nlohmann/json.hpp>

#include "server/LocalBackendServer.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr const char* kSecret = "FUZZSECRET0123456789FUZZSECRET0123456789FUZZSECRET";

struct Backend {
    std::unique_ptr<Zeph::Server::LocalBackendServer> server;
    std::string ticket;
};

Backend& TheBackend() {
    static Backend backend = [] {
        Backend made;
        Zeph::Server::ServerOptions options;
        options.databasePath = ":memory:";
        options.seedFolder = std::filesystem::path(ZEPH_SOURCE_DIR) / "data" / "Server";
        options.titleSecret = kSecret;
        made.server = std::make_unique<Zeph::Server::LocalBackendServer>(options);
        if (!made.server->Start()) Fuzz::Fail("the backend does not start");
        const auto login = made.server->HandleCall("Client", "LoginWithCustomID", R"({"TitleId":"ZEPH","CustomId":"fuzz","CreateAccount":true})", {});
        const auto answer = nlohmann::json::parse(login.body, nullptr, false);
        if (login.status != 200 || !answer.is_object()) Fuzz::Fail("the fuzzing player cannot sign in", login.body);
        made.ticket = answer["data"]["SessionTicket"].get<std::string>();
        return made;
    }();
    return backend;
}

void CheckEnvelope(const Zeph::Server::LocalBackendServer::Answer& answer, const std::string& call) {
    const auto body = nlohmann::json::parse(answer.body, nullptr, false);
    Fuzz::Check(body.is_object() && body.contains("code") && body["code"] == answer.status, "an answer is not the backend's envelope",
                call + ": " + std::to_string(answer.status) + " " + answer.body.substr(0, 300));
    if (answer.status != 200)
        Fuzz::Check(body.contains("error") && body.contains("errorCode") && body.contains("errorMessage"), "an error answer lacks its fields",
                    call + ": " + answer.body.substr(0, 300));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Setup();
    auto& backend = TheBackend();
    const std::string_view input = Fuzz::AsText(data, size);
    const auto lineEnd = input.find('\n');
    std::string name(input.substr(0, lineEnd));
    const std::string body(lineEnd == std::string_view::npos ? std::string_view() : input.substr(lineEnd + 1));
    std::string kind = "Client";
    if (name.rfind("Server/", 0) == 0) {
        kind = "Server";
        name.erase(0, 7);
    }
    if (kind == "Server" && name == "SetFaults") return 0;   // faults make calls wait on purpose
    Zeph::Server::LocalBackendServer::Answer answer;
    Fuzz::NeverThrows("the request handler", [&] {
        answer = backend.server->HandleCall(kind, name, body, {{"X-Authorization", backend.ticket}, {"X-SecretKey", kSecret}});
    });
    CheckEnvelope(answer, kind + "/" + name);
    const auto next = backend.server->HandleCall("Client", "GetTime", "{}", {{"X-Authorization", backend.ticket}});
    if (next.status == 401) {   // the input banned the player or ended the session: sign in again
        static int players = 0;
        const nlohmann::json request{{"TitleId", "ZEPH"}, {"CustomId", "fuzz-" + std::to_string(++players)}, {"CreateAccount", true}};
        const auto login = backend.server->HandleCall("Client", "LoginWithCustomID", request.dump(), {});
        const auto again = nlohmann::json::parse(login.body, nullptr, false);
        Fuzz::Check(login.status == 200 && again.is_object(), "the server does not sign a player in after a call", login.body);
        backend.ticket = again["data"]["SessionTicket"].get<std::string>();
        return 0;
    }
    Fuzz::Check(next.status == 200, "the server does not answer the next call", next.body.substr(0, 300));
    return 0;
}
