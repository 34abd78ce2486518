#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Engine {
class HttpClient;
}

namespace Collector {

// EngageClient asks the backend for the engagement of one decision point
// (POST <baseUrl>/Client/GetEngagement with the player's session ticket) and
// answers exactly once on the main thread: the engagement object (possibly
// empty), or none with an error text. Every request has a time-out and a
// bounded answer. Owned by the engagement destination; main thread only.
class EngageClient {
public:
    using Answer = std::function<void(std::optional<nlohmann::json> engagement, const std::string& error)>;

    EngageClient();
    ~EngageClient();                                     // answers pending requests with an error
    EngageClient(const EngageClient&) = delete;
    EngageClient& operator=(const EngageClient&) = delete;

    // Ask for an engagement; `answer` runs once, later, never inside this call.
    void Request(const std::string& baseUrl, const std::string& sessionTicket, const nlohmann::json& engagement, Answer answer);

    double timeoutSeconds = 10.0;

private:
    std::unique_ptr<Engine::HttpClient> m_http;
};

} // namespace Collector
